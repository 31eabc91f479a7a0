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

// The project's source folder (for fixtures in tests/data and ../shared/data).
std::string SourceDir();
// The build folder the tests were built in.
std::string BinaryDir();
// ../shared/data beside the project, when present.
std::string SharedDataDir();

}  // namespace plat::testing
