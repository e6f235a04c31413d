#include "ui/frontend/dialog_handlers.h"

#include <gtest/gtest.h>
