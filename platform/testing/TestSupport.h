// Small helpers shared by the project's tests.
#pragma once
#include <string>

namespace plat::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// For a death test: the child process ends without running destructors, so
// the folders it makes under the temporary folder would stay. While this
// lives, the temporary folder is a fresh one of the parent's (the child
// inherits it), removed with all the child left when this goes.
class ChildTempFolder {
 public:
  ChildTempFolder();
  ~ChildTempFolder();
  ChildTempFolder(const ChildTempFolder&) = delete;
  ChildTempFolder& operator=(const ChildTempFolder&) = delete;

 private:
  TempDir dir_;
  std::string saved_;
  bool hadSaved_ = false;
};

// The project's source folder (for fixtures in tests/data).
std::string SourceDir();
// The build folder the tests were built in.
std::string BinaryDir();
// The public reference data (NIST regressions, nitrogen isotherms, a DFT
// kernel) kept in tests/data/reference.
std::string SharedDataDir();
// The tests were built with AddressSanitizer or UndefinedBehaviorSanitizer
// (scripts/test.sh --sanitize sets ZAD_SANITIZER). Tests that cannot run
// there skip themselves with the reason.
bool UnderSanitizer();
// The standard output of a shell command (a tool that reads a written file
// back: pdftotext, pdftoppm, pdffonts); empty when it cannot be started.
std::string RunTool(const std::string& command);

}  // namespace plat::testing
