#include "reports/spc/SPCSampleList.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "platform/ui/Dialog.h"
#include "services/ui/FileListSelector.h"

namespace {

constexpr int kMinSpecRecord = 10;  // 0xE0, u16 version, empty CStr record
constexpr int32_t kFirstFamily = 1, kLastFamily = 8;
constexpr char16_t kSampleWildcard[] = u"*.SMP";

}  // namespace

std::vector<CFileSpec> CSPCSampleList::GetFiles() const {
  std::vector<CFileSpec> listed;
  return Files(listed);
}

const std::vector<CFileSpec>& CSPCSampleList::Files(std::vector<CFileSpec>& listed) const {
  if (!IsWholeFolder() || files_.empty()) return files_;
  listed = ListFolderSamples(files_.front(), family_);
  return listed;
}

std::vector<CFileSpec> CSPCSampleList::ListFolderSamples(const CFileSpec& folderSpec, int32_t family) {
  std::vector<CFileSpec> out;
  CFileSpec folder;
  folder.SetFolder(folderSpec.GetFolder().IsEmpty() ? folderSpec.GetFullPath() : folderSpec.GetFolder());
  if (!folder.FolderExists()) return out;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return out;
  // Samples that were never analysed (status 8) and the other families' files.
  std::vector<SFileKind> exclude{SFileKind(3, CStr(u"8"))};
  if (g_pFileSubsystem)
    for (const SFileKind& k : g_pFileSubsystem->GetRegisteredFileKinds())
      if (k.key >= kFirstFamily && k.key <= kLastFamily && k.key != family) exclude.push_back(k);
  CFileSpec pattern = folder;
  pattern.SetFileName(kSampleWildcard);
  std::vector<SFileListEntry> rows;
  fm->ListFiles(pattern, rows, {}, exclude);
  for (const SFileListEntry& row : rows) {
    // The folder's listing holds every record file; the samples are *.SMP.
    if (CFileSpec(row.fileName).GetExtension().CollateNoCase(u".SMP") != 0) continue;
    CFileSpec f = folder;
    f.SetFileName(row.fileName);
    out.push_back(f);
  }
  return out;
}

bool CSPCSampleList::SelectFiles(const CStr& title) {
  std::vector<CStr> chosen;
  for (const CFileSpec& f : files_) chosen.push_back(f.GetFullPath());
  SFileSelectParams params = GetFileListSelectParams();
  params.SetTitle(title);
  params.actionText = CStr();
  params.extraTextField = 0;
  params.SetFilter(CStr(kSampleWildcard));
  CFileSelectorInfo* info = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSpec start;
  if (info) start.SetFolder(GetDirectoryInfoPath(*info));
  start.SetFileName(CStr(kSampleWildcard));
  // The dialog's box reads "use several files": ticked, the user builds the
  // list; cleared, the folder shown is the source. The dialog edits the flag
  // in place, so a cancelled run must leave ours as it was.
  short several = wholeFolder_ ? 0 : 1;
  CFileListSelector selector(params, chosen, several, 0, start.GetFullPath(), info, -1);
  for (const CStr& p : patterns_) selector.AddPattern(p);
  for (int32_t code = kFirstFamily; code <= kLastFamily; ++code)
    if (code != family_) selector.AddKindsOfCategory(code);
  if (selector.DoModal() != plat::IDOK) return false;

  files_.clear();
  wholeFolder_ = several ? 0 : 1;
  if (IsWholeFolder()) {
    CFileSpec folder;
    const CStr current = info ? GetDirectoryInfoPath(*info) : selector.GetCurrentFolder();
    folder.SetFolder(current.IsEmpty() ? selector.GetCurrentFolder() : current);
    files_ = ListFolderSamples(folder, family_);
  } else {
    for (const CStr& p : chosen) files_.emplace_back(p);
  }
  return true;
}

void CSPCSampleList::Reset() {
  files_.clear();
  wholeFolder_ = 0;
}

void CSPCSampleList::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  const bool ok = ref.IsReading() ? ReadBody(ref.GetIStream(), version) : WriteBody(ref.GetOStream());
  if (!ok) ref.SetFail();
}

bool CSPCSampleList::ReadBody(std::istream& is, uint8_t version) {
  int16_t flag = 0;
  if (!zad::ReadLE(is, flag)) return false;
  if (version == 1) {
    CStr ignored;
    ignored.Read(is);
    if (!is) return false;
  }
  if (version <= 2) {
    uint8_t ignored = 0;
    if (!zad::ReadLE(is, ignored)) return false;
  }
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  if (version <= 2) {
    uint16_t word = 0;
    CFileSpec ignored;
    if (!zad::ReadLE(is, word) || !ignored.Read(is)) return false;
  }
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * kMinSpecRecord > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<CFileSpec> files;
  files.reserve(n);
  for (uint16_t i = 0; i < n; ++i) {
    CFileSpec f;
    if (!f.Read(is)) return false;
    files.push_back(std::move(f));
  }
  wholeFolder_ = flag;
  files_ = std::move(files);
  return true;
}

bool CSPCSampleList::WriteBody(std::ostream& os) {
  zad::WriteLE<int16_t>(os, wholeFolder_);
  // More files than the count holds: nothing further is written.
  if (!CanStore()) return false;
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(files_.size()));
  for (CFileSpec& f : files_)
    if (!f.Write(os)) return false;
  return static_cast<bool>(os);
}
