#include "sim/script_runner.h"

#include <gtest/gtest.h>
