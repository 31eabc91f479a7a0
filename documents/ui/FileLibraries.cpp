#include "documents/ui/FileLibraries.h"

#include <map>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kLibraryDirKind = 9;
constexpr size_t kMaxLibraryBytes = 1 << 20;
constexpr size_t kMaxLibraryFolders = 256;

const char16_t* const kNames[13] = {
    u"Adsorptive Properties.library-ms", u"Analysis Conditions.library-ms", u"Degas Conditions.library-ms",
    u"Methods.library-ms",               u"Report Options.library-ms",      u"Sample Information.library-ms",
    u"Penetrometer.library-ms",          u"Material Properties.library-ms", u"Sample Tube.library-ms",
    u"SPC Reports.library-ms",           u"Sample Cup Properties.library-ms", u"Liquid Properties.library-ms",
    u"Notebook Reports.library-ms",
};

std::map<int, CFileSelectorInfo>& Map() {
  static std::map<int, CFileSelectorInfo> m;
  return m;
}
bool g_setUp = false;


// The text between <tag> and </tag>, from pos on.
bool NextElement(const std::string& xml, const std::string& tag, size_t& pos, std::string& text) {
  size_t open = xml.find("<" + tag + ">", pos);
  if (open == std::string::npos) return false;
  size_t start = open + tag.size() + 2;
  size_t close = xml.find("</" + tag + ">", start);
  if (close == std::string::npos) return false;
  text = xml.substr(start, close - start);
  pos = close + tag.size() + 3;
  return true;
}

std::string XmlUnescape(std::string s) {
  const std::pair<const char*, const char*> map[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                                     {"&amp;", "&"}};
  for (const auto& [from, to] : map) {
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
      s.replace(p, strlen(from), to);
      p += strlen(to);
    }
  }
  return s;
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

struct SLibrary {
  std::vector<CFileSpec> folders;
  int defaultSave = -1;
};

// Reads the folders of a library file; false when it cannot be read.
bool ReadLibrary(const CFileSpec& library, SLibrary& out) {
  std::string xml;
  if (plat::ReadFile(library.NativePath(), xml, kMaxLibraryBytes) != 0) return false;
  size_t pos = 0;
  std::string block;
  while (out.folders.size() < kMaxLibraryFolders && NextElement(xml, "searchConnectorDescription", pos, block)) {
    size_t p = 0;
    std::string url;
    if (!NextElement(block, "url", p, url)) continue;
    // Native folders ("/home/lab/data"), as the program writes them; the
    // stored drive form of libraries written before reads as it was.
    std::string location = XmlUnescape(url);
    CFileSpec folder;
    folder.SetFolder(!location.empty() && location.front() == '/' ? CFileSpec::FromNative(location).GetFullPath()
                                                                   : CStr::FromUtf8(location));
    if (block.find("<isDefaultSaveLocation>true</isDefaultSaveLocation>") != std::string::npos)
      out.defaultSave = static_cast<int>(out.folders.size());
    out.folders.push_back(folder);
  }
  return true;
}

}  // namespace

bool WriteLibraryFile(const CFileSpec& library, const std::vector<CFileSpec>& folders, int defaultSave) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<libraryDescription xmlns=\"http://schemas.microsoft.com/windows/2009/library\">\n"
      "  <searchConnectorDescriptionList>\n";
  for (size_t i = 0; i < folders.size(); ++i) {
    xml += "    <searchConnectorDescription>\n";
    if (static_cast<int>(i) == defaultSave) xml += "      <isDefaultSaveLocation>true</isDefaultSaveLocation>\n";
    // The folder as a program here reads it: its native path.
    std::string native = folders[i].NativePath();
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    xml += "      <simpleLocation><url>" + XmlEscape(native) + "</url></simpleLocation>\n";
    xml += "    </searchConnectorDescription>\n";
  }
  xml += "  </searchConnectorDescriptionList>\n</libraryDescription>\n";
  const bool written = plat::WriteFileAtomic(library.NativePath(), xml) == 0;
  NoteFileTypeLibrariesChanged();
  return written;
}

CStr GetLibraryFileName(int fileType) { return fileType >= 0 && fileType < 13 ? CStr(kNames[fileType]) : CStr(); }

bool IsLibraryPath(const CFileSpec& path) {
  return path.GetExtension().CollateNoCase(u".library-ms") == 0 && path.FileExists();
}

void ResetLibrariesForTests() {
  Map().clear();
  g_setUp = false;
  NoteFileTypeLibrariesChanged();
}

int CreateMissingLibraries(const std::vector<int>& fileTypes) {
  if (!g_pFileSubsystem) return 0;
  CFileSpec folder;
  folder.SetFolder(g_pFileSubsystem->GetDirectoryInfo(kLibraryDirKind).GetPath().GetFolder());
  if (folder.GetFolder().IsEmpty() || !folder.FolderExists()) return 0;
  int made = 0;
  for (int t : fileTypes) {
    if (t < 0 || t >= 13) continue;
    CFileSpec lib = folder;
    lib.SetFileName(kNames[t]);
    // Looked at quietly: SetupLibraries, which comes next at the start,
    // looks at every library file and names one it cannot look at, once.
    plat::FileStat st;
    if (plat::StatWithoutAccess(lib.NativePath(), st) != 0 || st.exists) continue;
    // The library starts with the type's own default folder.
    const int kind = FindFileKindRow(t).kind;
    CFileSpec home;
    home.SetFolder(GetDirectoryInfoDisplay(g_pFileSubsystem->GetDirectoryInfoForKind(kind)));
    if (home.GetFolder().IsEmpty() || !home.FolderExists()) continue;
    if (WriteLibraryFile(lib, {home}, 0)) ++made;
  }
  return made;
}

void SetupLibraries(const std::vector<int>& fileTypes, bool include) {
  if (g_setUp || !g_pFileSubsystem) return;
  g_setUp = true;
  NoteFileTypeLibrariesChanged();
  CFileSelectorInfo templ = g_pFileSubsystem->GetDirectoryInfo(kLibraryDirKind);
  templ.SetEnabled(true);
  CStr folder = templ.GetPath().GetFolder();
  CStr missing;
  for (int t = 0; t < 13; ++t) {
    CFileSpec lib;
    lib.SetFolder(folder);
    lib.SetFileName(kNames[t]);
    bool listed = false;
    for (int f : fileTypes) listed = listed || f == t;
    bool enabled = include ? listed : !listed;
    bool exists = lib.FileExists();
    if (enabled && exists) {
      std::vector<CFileSpec> folders;
      GetLibraryFolders(lib, folders);
    } else if (enabled) {
      missing.AppendWithSeparator(CFileSpec(lib).GetStem(), CStr(u", "));
    }
    if (exists && !Map().count(t)) {
      CFileSelectorInfo info = templ;
      info.SetPath(lib);
      info.SetEnabled(enabled);
      Map()[t] = info;
    }
  }
  if (!missing.IsEmpty()) LogWarning(CStr(3081u) + missing, 2);
}

CStr GetLibraryPath(int fileType) {
  auto it = Map().find(fileType);
  if (fileType == 13 || it == Map().end() || !it->second.IsEnabled()) return CStr();
  return it->second.GetPath().FileExists() ? it->second.GetPath().GetFullPath() : CStr();
}

bool LibraryExists(int fileType) {
  auto it = Map().find(fileType);
  return it != Map().end() && it->second.GetPath().FileExists();
}

bool AnyLibraryExists() {
  for (const auto& [t, info] : Map())
    if (info.GetPath().FileExists()) return true;
  return false;
}

bool IsLibraryEnabled(int fileType) {
  auto it = Map().find(fileType);
  return it != Map().end() && it->second.IsEnabled();
}

CFileSelectorInfo& GetLibraryDirectoryInfo(int fileType) {
  static CFileSelectorInfo none;
  auto it = Map().find(fileType);
  if (it == Map().end()) {
    none = CFileSelectorInfo();
    return none;
  }
  return it->second;
}

int FindFileTypeByLibraryName(const CStr& stem) {
  for (const auto& [t, info] : Map())
    if (IsLibraryPath(info.GetPath()) && info.GetPath().GetStem().CollateNoCase(stem) == 0) return t;
  return 13;
}

int GetLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders) {
  if (!IsLibraryPath(library)) return 1;
  SLibrary lib;
  if (!ReadLibrary(library, lib)) return 1;
  std::vector<CFileSpec> kept;
  int defaultSave = -1;
  for (size_t i = 0; i < lib.folders.size(); ++i) {
    if (lib.folders[i].FolderExists()) {
      if (static_cast<int>(i) == lib.defaultSave) defaultSave = static_cast<int>(kept.size());
      kept.push_back(lib.folders[i]);
    }
  }
  if (kept.size() != lib.folders.size()) WriteLibraryFile(library, kept, defaultSave);
  folders.insert(folders.end(), kept.begin(), kept.end());
  return 0;
}

bool ReadLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders, int& defaultSave) {
  SLibrary lib;
  if (!IsLibraryPath(library) || !ReadLibrary(library, lib)) return false;
  folders = lib.folders;
  defaultSave = lib.defaultSave < static_cast<int>(lib.folders.size()) ? lib.defaultSave : -1;
  return true;
}

CFileSpec GetLibraryDefaultSaveFolder(int fileType) {
  if (!LibraryExists(fileType)) return CFileSpec();
  SLibrary lib;
  if (!ReadLibrary(GetLibraryDirectoryInfo(fileType).GetPath(), lib)) return CFileSpec();
  int i = lib.defaultSave >= 0 ? lib.defaultSave : 0;
  if (i >= static_cast<int>(lib.folders.size()) || !lib.folders[i].FolderExists()) return CFileSpec();
  return lib.folders[i];
}

CFileSpec GetFirstLibraryFolder(int fileType) {
  const CStr library = GetLibraryPath(fileType);
  std::vector<CFileSpec> folders;
  if (library.IsEmpty() || GetLibraryFolders(CFileSpec(library), folders) != 0 || folders.empty()) return CFileSpec();
  return folders.front();
}

void PruneLibraryFolders(const CFileSpec& library) {
  std::vector<CFileSpec> folders;
  GetLibraryFolders(library, folders);
}
