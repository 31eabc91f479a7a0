// Test main: every test runs in the "C" locale unless it sets another, and
// finds the resource module of the build beside the test executables.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  // Window tests run headless unless the caller chose a platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Without a runtime folder the window system's library makes one of its
  // own directly in the temporary folder; a test program keeps to a folder
  // of its own, removed when it ends.
  std::string runtime;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); !r || !*r) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "zadrun-XXXXXX").string();
    if (!ec && mkdtemp(tmpl.data())) {
      runtime = tmpl;
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!runtime.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
