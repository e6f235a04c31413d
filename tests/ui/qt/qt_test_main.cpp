// One QApplication for every Qt test of this binary, the simulator's own
// guarded one, set up as the simulator sets it up.

#include <gtest/gtest.h>

#include "ui/qt/guarded_application.h"
#include "ui/qt/korvane_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests, as CTest does at build time, needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  korvane::GuardedApplication app(argc, argv);
  korvane::SetUpApplication(app);
  return RUN_ALL_TESTS();
}
