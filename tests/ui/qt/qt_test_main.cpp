// One QApplication for every Qt test of this binary, set up as the
// simulator sets up its own.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/korvane_app.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests, as CTest does at build time, needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  korvane::SetUpApplication(app);
  return RUN_ALL_TESTS();
}
