#include "app/KnownFolder.h"

#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"

namespace {

struct SFolderInfo {
  const char* variable;
  const char* fallback;
};

SFolderInfo Info(EKnownFolder id) {
  switch (id) {
    case EKnownFolder::kPublicDocuments:
      return {"XDG_PUBLICSHARE_DIR", "Public"};
    case EKnownFolder::kDocuments:
      return {"XDG_DOCUMENTS_DIR", "Documents"};
    case EKnownFolder::kDesktop:
      break;
  }
  return {"XDG_DESKTOP_DIR", "Desktop"};
}

// The home of these folders is what user-dirs.dirs means by $HOME.
std::string Home() {
  const char* h = std::getenv("HOME");
  return (h && *h == '/') ? std::string(h) : plat::HomeDir();
}

// The value of one entry of user-dirs.dirs: "$HOME/..." or an absolute path.
std::string FromUserDirsFile(const char* variable) {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  std::string config = (x && *x == '/') ? std::string(x) : plat::JoinPath(Home(), ".config");
  std::string data;
  if (plat::ReadFile(plat::JoinPath(config, "user-dirs.dirs"), data, 64 * 1024) != 0) return {};
  std::string key = std::string(variable) + "=";
  size_t start = 0;
  while (start < data.size()) {
    size_t e = data.find('\n', start);
    if (e == std::string::npos) e = data.size();
    std::string line = data.substr(start, e - start);
    start = e + 1;
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line.compare(b, key.size(), key) != 0) continue;
    std::string v = line.substr(b + key.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0 && (v.size() == 5 || v[5] == '/')) return Home() + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
  }
  return {};
}

}  // namespace

CFileSpec GetKnownFolderPath(EKnownFolder id) {
  SFolderInfo info = Info(id);
  std::string path;
  const char* env = std::getenv(info.variable);
  if (env && *env == '/') path = env;
  if (path.empty()) path = FromUserDirsFile(info.variable);
  if (path.empty()) path = plat::JoinPath(Home(), info.fallback);
  if (path.empty() || path[0] != '/') return CFileSpec();
  CFileSpec folder;
  folder.SetFolder(CFileSpec::FromNative(path + "/").GetFolder());
  return folder;
}
