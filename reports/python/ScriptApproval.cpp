#include "reports/python/ScriptApproval.h"

#include <boost/format.hpp>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Types.h"
#include "services/Digest.h"

namespace NScriptApproval {

namespace {
const CStr kPrivate(u"private");

Handler& HandlerSlot() {
  static Handler h;
  return h;
}

std::vector<CStr> AllowList(const char16_t* key = kKeyAllowList) {
  std::vector<CStr> out;
  const CStr list = GetDocumentShell().ReadProfileString(kPrivate, CStr(key), CStr());
  int start = 0;
  while (start < list.GetLength()) {
    int end = list.Find(u';', start);
    if (end < 0) end = list.GetLength();
    CStr d = list.Mid(start, end - start);
    d.Trim();
    if (!d.IsEmpty()) out.push_back(d);
    start = end + 1;
  }
  return out;
}

class CScriptApprovalDlg : public plat::Dialog {
 public:
  enum : int { kQuestionId = 100, kDetailsId = 101, kRunOnceId = 102, kAlwaysId = 103 };
  explicit CScriptApprovalDlg(const std::vector<SScriptApprovalItem>& items)
      : plat::Dialog(IDD_SCRIPT_APPROVAL, plat::GetMainWindow()), items_(items) {}

 protected:
  bool OnInitDialog() override {
    bool r = plat::Dialog::OnInitDialog();
    if (plat::Window* w = GetDlgItem(kQuestionId)) w->SetWindowText(CStr(IDS_APPROVAL_QUESTION).View());
    if (plat::Window* w = GetDlgItem(kDetailsId)) w->SetWindowText(DescribeItems(items_).View());
    // The safe answer has the focus: Enter alone never runs anything.
    if (plat::Window* w = GetDlgItem(plat::IDCANCEL)) GotoDlgCtrl(w);
    (void)r;
    return false;
  }
  bool OnCommand(int id, int code) override {
    if (id == kRunOnceId || id == kAlwaysId) {
      EndDialog(id);
      return true;
    }
    return plat::Dialog::OnCommand(id, code);
  }

 private:
  const std::vector<SScriptApprovalItem>& items_;
};
}  // namespace

CStr DigestOf(const CStr& text) {
  const std::string utf8 = text.ToUtf8();
  return CStr::FromUtf8(NSecurity::Base64Encode(NSecurity::Sha3_256(utf8)));
}

SScriptApprovalItem MakeItem(const CStr& name, const CStr& text, const CFileSpec& source) {
  SScriptApprovalItem item;
  item.name = name;
  item.source = source;
  item.size = text.ToUtf8().size();
  item.digest = DigestOf(text);
  item.text = text;
  return item;
}

bool AreScriptsFromFilesEnabled() { return ReadProfileInt(kPrivate, CStr(kKeyEnabled), 1) != 0; }

bool IsAllowed(const CStr& digest) {
  for (const CStr& d : AllowList())
    if (d.Std() == digest.Std()) return true;
  return false;
}

namespace {
void AppendTo(const char16_t* key, const CStr& digest) {
  CStr list = GetDocumentShell().ReadProfileString(kPrivate, CStr(key), CStr());
  list.Trim();
  if (!list.IsEmpty() && list.GetAt(list.GetLength() - 1) != u';') list += u';';
  list += digest;
  GetDocumentShell().WriteProfileString(kPrivate, CStr(key), list);
}

// The path goes into a digest, so the settings name no files. An approval
// for one file is stored as the file's key, "|" and the script's digest:
// the approvals of a file can then be found by its key alone (a copy saved
// under a new name takes them along). Older settings hold the digest of the
// script's digest and the path, which is still honoured.
CStr SourceDigest(const CStr& digest, const CFileSpec& source) {
  return DigestOf(digest + CStr(u"|") + source.GetFullPath());
}

CStr FileKey(const CFileSpec& source) { return DigestOf(CStr(u"file|") + source.GetFullPath()); }

CStr FileEntry(const CStr& digest, const CFileSpec& source) { return FileKey(source) + CStr(u"|") + digest; }

bool InList(const char16_t* key, const CStr& digest) {
  for (const CStr& d : AllowList(key))
    if (d.Std() == digest.Std()) return true;
  return false;
}
}  // namespace

void Allow(const CStr& digest) {
  if (digest.IsEmpty() || IsAllowed(digest)) return;
  AppendTo(kKeyAllowList, digest);
}

void AllowForSource(const CStr& digest, const CFileSpec& source) {
  if (digest.IsEmpty() || IsAllowedFor(digest, source)) return;
  AppendTo(kKeyAllowedInFiles, FileEntry(digest, source));
}

bool IsAllowedFor(const CStr& digest, const CFileSpec& source) {
  if (IsAllowed(digest)) return true;
  if (digest.IsEmpty() || source.IsEmpty()) return false;
  return InList(kKeyAllowedInFiles, FileEntry(digest, source)) ||
         InList(kKeyAllowedInFiles, SourceDigest(digest, source));
}

int CarryApprovals(const CFileSpec& from, const CFileSpec& to) {
  if (from.IsEmpty() || to.IsEmpty() || from.GetFullPath().Std() == to.GetFullPath().Std()) return 0;
  const CStr prefix = FileKey(from) + CStr(u"|");
  int carried = 0;
  for (const CStr& entry : AllowList(kKeyAllowedInFiles)) {
    if (entry.GetLength() <= prefix.GetLength() || entry.Left(prefix.GetLength()).Std() != prefix.Std()) continue;
    const CStr digest = entry.Mid(prefix.GetLength());
    if (InList(kKeyAllowedInFiles, FileEntry(digest, to))) continue;
    AppendTo(kKeyAllowedInFiles, FileEntry(digest, to));
    ++carried;
  }
  return carried;
}

CStr DescribeItems(const std::vector<SScriptApprovalItem>& items) {
  CStr out;
  for (const SScriptApprovalItem& item : items) {
    CStr head(IDS_APPROVAL_ITEM);
    head.ReplaceAll(CStr(u"%1%"), item.name);
    // The path as this computer's file system names it.
    head.ReplaceAll(CStr(u"%2%"), item.source.GetDisplayPath());
    head.ReplaceAll(CStr(u"%3%"), CStr::FromUtf8(std::to_string(item.size)));
    head.ReplaceAll(CStr(u"%4%"), item.digest);
    CStr text = item.text;
    text.ReplaceAll(CStr(u"\r\n"), CStr(u"\n"));
    text.ReplaceAll(CStr(u"\n"), CStr(u"\r\n"));
    out += head + CStr(u"\r\n\r\n") + text + CStr(u"\r\n\r\n");
  }
  return out;
}

void SetHandler(Handler h) { HandlerSlot() = std::move(h); }

namespace {
EScriptApproval AskOnce(const std::vector<SScriptApprovalItem>& items) {
  if (HandlerSlot()) return HandlerSlot()(items);
  if (!plat::HasGuiApplication()) return EScriptApproval::kDontRun;
  CScriptApprovalDlg dlg(items);
  switch (dlg.DoModal()) {
    case CScriptApprovalDlg::kRunOnceId: return EScriptApproval::kRunOnce;
    case CScriptApprovalDlg::kAlwaysId: return EScriptApproval::kAlwaysAllow;
    default: return EScriptApproval::kDontRun;
  }
}
}  // namespace

void LogAnswer(const std::vector<SScriptApprovalItem>& items, EScriptApproval answer) {
  const unsigned id = answer == EScriptApproval::kAlwaysAllow ? IDS_APPROVAL_LOG_ALWAYS
                      : answer == EScriptApproval::kRunOnce   ? IDS_APPROVAL_LOG_ONCE
                                                              : IDS_APPROVAL_LOG_REFUSED;
  for (const SScriptApprovalItem& item : items) {
    CStr line(id);
    line.ReplaceAll(CStr(u"%1%"), item.name);
    line.ReplaceAll(CStr(u"%2%"), item.source.GetDisplayPath());
    line.ReplaceAll(CStr(u"%3%"), item.digest);
    LogInfo(line);
  }
}

EScriptApproval Ask(const std::vector<SScriptApprovalItem>& items) {
  if (items.empty()) return EScriptApproval::kRunOnce;
  // Whoever answers, the event log keeps what was let run and what not.
  const EScriptApproval answer = AskOnce(items);
  LogAnswer(items, answer);
  return answer;
}

}  // namespace NScriptApproval
