// Test main: every test runs in the "C" locale unless it sets another, and
// finds the resource module of the build beside the test executables.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  // Window tests run headless unless the caller chose a platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
