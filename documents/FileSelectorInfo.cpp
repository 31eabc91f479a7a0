#include "documents/FileSelectorInfo.h"

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"

namespace {

constexpr unsigned kFolderMissingDefault = 1566;
constexpr int kLogOnModeFlag = 7;

CStr UnsignedText(uint32_t v) { return CStr::FromUtf8(std::to_string(v)); }

uint32_t ReadUnsigned(const CStr& section, const CStr& key) {
  int v = ReadProfileInt(section, key, 0);
  return static_cast<uint32_t>(v);
}

CStr WithBackslash(CStr folder) {
  if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) != u'\\') folder += u'\\';
  return folder;
}

}  // namespace

CFileSelectorInfo::CFileSelectorInfo(const CStr& section, const CStr& defaultSubFolder, const CStr& pattern,
                                     uint32_t status, int32_t messageId)
    : section_(section), status_(status), messageId_(messageId), defaultSubFolder_(defaultSubFolder) {
  path_.SetFolder(defaultSubFolder);
  path_.SetFileName(pattern);
}

CFileSelectorInfo& CFileSelectorInfo::Fallback() {
  static CFileSelectorInfo info(CStr(), CStr(), CStr(u"*.*"), 0, 1944);
  return info;
}

bool CFileSelectorInfo::IsFallback() const {
  const CFileSelectorInfo& f = Fallback();
  return section_.Collate(f.section_) == 0 && path_ == f.path_ && status_ == f.status_ && messageId_ == f.messageId_;
}

bool CFileSelectorInfo::IsLibrary() const {
  return path_.GetExtension().CollateNoCase(CStr(u".library-ms")) == 0 && path_.FileExists();
}

void CFileSelectorInfo::Load() {
  status_ = ReadUnsigned(section_, u"Status");
  sortColumn_ = ReadUnsigned(section_, u"SortColumn");
  sortFlag_ = ReadUnsigned(section_, u"SortAscending");
  CStr folder = GetDocumentShell().ReadProfileString(section_, u"Directory", GetDirectoryBase() + defaultSubFolder_);
  SetDirectory(EnsureValidFolder(folder, messageId_, defaultSubFolder_));
}

void CFileSelectorInfo::Save() const {
  GetDocumentShell().WriteProfileStrings(section_, {{u"Status", UnsignedText(status_)},
                                                    {u"SortColumn", UnsignedText(sortColumn_)},
                                                    {u"SortAscending", UnsignedText(sortFlag_)},
                                                    {u"Directory", path_.GetFolder()}});
}

void CFileSelectorInfo::SetDirectory(const CStr& folder) {
  if (IsFallback() || IsLibrary()) return;
  CStr name = path_.GetFileName();
  path_.SetFolder(folder);
  path_.SetFileName(name);
  Save();
}

CStr GetDirectoryInfoPath(const CFileSelectorInfo& info) {
  return info.IsLibrary() ? info.GetPath().GetFullPath() : CStr();
}

CStr GetDirectoryInfoDisplay(const CFileSelectorInfo& info) {
  return info.IsLibrary() ? info.GetPath().GetFullPath() : info.GetPath().GetFolder();
}

CStr EnsureValidFolder(const CStr& folder, int32_t messageId, const CStr& subFolder) {
  CFileSpec f;
  f.SetFolder(folder);
  if (!folder.IsEmpty() && f.FolderExists() && IsAllowedFolder(f.GetFolder())) return f.GetFolder();
  const unsigned id = messageId ? static_cast<unsigned>(messageId) : kFolderMissingDefault;
  // The user reads the folder as this system names it, not in its stored form.
  LogMessageBox(FormatStringId(id, {folder.IsEmpty() ? folder : f.GetDisplayPath()}), nullptr, 2);
  CStr root = WithBackslash(GetDocumentShell().GetDataDir().GetFolder());
  CFileSpec sub;
  sub.SetFolder(root + subFolder);
  if (!subFolder.IsEmpty() && sub.FolderExists()) return sub.GetFolder();
  return root;
}

CStr GetDirectoryBase() {
  CDocumentShell& shell = GetDocumentShell();
  if (shell.GetAppFlag(kLogOnModeFlag)) return WithBackslash(shell.GetCustomRepositoryDir());
  return WithBackslash(shell.GetDataDir().GetFolder());
}

bool IsAllowedFolder(const CStr& path) {
  CDocumentShell& shell = GetDocumentShell();
  if (!shell.GetAppFlag(kLogOnModeFlag)) return true;
  auto startsWith = [&path](const CStr& root) {
    if (root.IsEmpty() || path.GetLength() < root.GetLength()) return false;
    return path.Left(root.GetLength()).CollateNoCase(root) == 0;
  };
  return startsWith(shell.GetDataDir().GetFolder()) || startsWith(shell.GetCustomRepositoryDir());
}
