#include <cstring>
#include <vector>
#include <unistd.h>

#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"

namespace zadfuzz {

std::map<std::string, Entry>& Targets() {
  static std::map<std::string, Entry> targets;
  return targets;
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string base = plat::RuntimeDir();
    std::string templ = plat::JoinPath(base.empty() ? "/tmp" : base, "zadfuzz-XXXXXX");
    if (!::mkdtemp(templ.data())) std::abort();
    // Gone again when the process ends normally.
    static struct SRemove {
      std::string path;
      ~SRemove() {
        std::vector<std::string> names;
        plat::ListDir(path, names);
        for (const auto& n : names) plat::RemoveFile(plat::JoinPath(path, n));
        ::rmdir(path.c_str());
      }
    } remove{templ};
    return templ;
  }();
  return dir;
}

std::string PutScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = plat::JoinPath(ScratchDir(), name);
  plat::RemoveFile(path);
  if (plat::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)) != 0) std::abort();
  return path;
}

}  // namespace zadfuzz
