// Test main: every test runs in the "C" locale unless it sets another, and
// finds the resource module of the build beside the test executables.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
