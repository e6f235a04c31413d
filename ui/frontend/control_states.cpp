#include "ui/frontend/control_states.h"

namespace korvane {

ControlStates::ControlStates() { Set(Command::Roll, true); }

}  // namespace korvane
