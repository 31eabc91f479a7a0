#include "platform/testing/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace plat::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zadtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ChildTempFolder::ChildTempFolder() {
  if (const char* t = std::getenv("TMPDIR")) {
    saved_ = t;
    hadSaved_ = true;
  }
  setenv("TMPDIR", dir_.Path().c_str(), 1);
}

ChildTempFolder::~ChildTempFolder() {
  if (hadSaved_) setenv("TMPDIR", saved_.c_str(), 1);
  else unsetenv("TMPDIR");
}

std::string SourceDir() {
  const char* s = std::getenv("ZAD_SOURCE_DIR");
  return s && *s ? s : ZAD_SOURCE_DIR_DEFAULT;
}

std::string BinaryDir() {
  const char* s = std::getenv("ZAD_BINARY_DIR");
  return s && *s ? s : ZAD_BINARY_DIR_DEFAULT;
}

std::string SharedDataDir() { return SourceDir() + "/tests/data/reference"; }

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
  return true;
#endif
#endif
  const char* env = std::getenv("ZAD_SANITIZER");
  return env && *env && std::string(env) != "0";
}

std::string RunTool(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace plat::testing
