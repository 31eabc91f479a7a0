// The main frame's commands that create and open documents: the choice of a
// document type for a file pattern, new sample, edit default sample, open,
// and the opening of a list of files (also used by dropped files).
#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "app/FamilyServices.h"
#include "app/AppFlags.h"
#include "app/Defaults.h"
#include "app/MainFrameBase.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/Directory.h"
#include "documents/FileKinds.h"
#include "documents/FileSelectorInfo.h"
#include "documents/SampleNaming.h"
#include "documents/DocText.h"
#include "documents/UnreadableRecords.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/FileSelectParams.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include <cerrno>

namespace {

CMainFrameBase::TypeChoice& Choice() {
  static CMainFrameBase::TypeChoice choice;
  return choice;
}

bool HasExtension(const CFileSpec& path, const char16_t* wildcard) {
  return path.SameExtension(CFileSpec(CStr(wildcard)));
}

uint16_t RunTypeChoice(const std::vector<uint16_t>& types, const CStr& title) {
  return Choice() ? Choice()(types, title) : 0;
}

}  // namespace

void CMainFrameBase::SetTypeChoice(TypeChoice choice) { Choice() = std::move(choice); }

uint16_t CMainFrameBase::SelectDocumentType(uint16_t family, uint16_t type, bool& chosen) {
  if (family == 0 || type == 0) return 0;
  if (CFileManager* fm = CFileManager::Get()) {
    fm->ReloadSampleType(family);
    SelectSubsetOptions(fm->GetAppName(type));
  }
  chosen = true;
  return type;
}

uint16_t CMainFrameBase::ChooseDocumentType(const CFileSpec& pattern, bool titled, bool& chosen) {
  chosen = false;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  if (HasExtension(pattern, u"*.SPC")) {
    if (!GetAppFlag(kAppFlagSpc)) return 0;
    std::vector<uint16_t> spc;
    for (uint16_t id : {580, 581, 596, 597, 598})
      if (families_.count(id)) spc.push_back(id);
    if (spc.empty()) return 0;
    if (spc.size() == 1) return SelectDocumentType(spc[0], spc[0], chosen);
    uint16_t c = RunTypeChoice(spc, CStr(IDS_SPC_CHOICE_TITLE));
    return c ? SelectDocumentType(c, c, chosen) : 0;
  }
  if (HasExtension(pattern, u"*.NBK")) {
    fm->ReloadSampleType(252);
    SelectSubsetOptions(fm->GetAppName(252));
    chosen = true;
    return 252;
  }
  // Only families this build can make documents for are offered: a family
  // registered without its documents would only answer "could not be
  // created" after the user chose it.
  auto creatable = [](uint16_t type) { return GetSampleTypes().count(type) != 0; };
  std::vector<uint16_t> candidates;
  size_t usableFamilies = 0;
  uint16_t onlyFamily = 0;
  for (const auto& [family, set] : families_) {
    bool usable = false;
    for (const SFamilyTypeEntry& e : set) usable = usable || creatable(e.typeId);
    if (!usable) continue;
    ++usableFamilies;
    onlyFamily = family;
    if (family == 907) continue;
    for (const SFamilyTypeEntry& e : set)
      if (pattern.SameExtension(CFileSpec(e.wildcard)) && creatable(e.typeId)) {
        candidates.push_back(family);
        break;
      }
  }
  uint16_t family = 0;
  if (usableFamilies == 1) family = onlyFamily;
  else if (candidates.size() == 1) family = candidates[0];
  else if ((HasExtension(pattern, u"*.ADP") || HasExtension(pattern, u"*.DEG")) &&
           std::find(candidates.begin(), candidates.end(), 300) != candidates.end())
    family = 300;
  else family = RunTypeChoice(candidates, titled ? CStr(IDS_DEFAULT_CHOICE_TITLE) : CStr());
  if (!family || !families_.count(family)) return 0;
  const CStr wanted = CStr(u"*") + pattern.GetExtension();
  for (const SFamilyTypeEntry& e : families_.at(family))
    if (e.wildcard.CollateNoCase(wanted) == 0) return SelectDocumentType(family, e.typeId, chosen);
  return 0;
}

CContainer* CMainFrameBase::OpenNewDocument(std::unique_ptr<CCoordSubset> document) {
  if (!document) return nullptr;
  CFileSpec path = document->GetFileSpec();
  if (document->IsValid()) {
    if (CSubsetFile* f = document->GetSubsetFile()) RegisterOpenFile(path, f->GetAttributeTable());
    CCoordSubset* raw = document.release();
    if (auto* c = dynamic_cast<CContainer*>(raw->OpenEditor())) {
      c->SetNewFile(true);
      return c;
    }
    document.reset(raw);
  }
  document.reset();
  LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
  return nullptr;
}

uint16_t CMainFrameBase::ChooseTypeForNewSample(bool& chosen) {
  return ChooseDocumentType(defaultOpenFile_, false, chosen);
}

uint16_t CMainFrameBase::ChooseTypeForDefaultSample(bool& chosen) {
  return ChooseDocumentType(defaultOpenFile_, true, chosen);
}

std::unique_ptr<CCoordSubset> CMainFrameBase::NewSampleFromDefault(uint16_t type) {
  CFileSpec path;
  // In the folder of the type's own family: the folder last chosen for
  // another family's samples is not where this one's go.
  path.SetFolder(SampleFolderForType(type));
  path.SetFileName(u"*.SMP");
  NextSampleFileNameForType(path, type);
  CSampleBase* defaultSample = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(type) : nullptr;
  if (defaultSample)
    if (CSubsetFile* f = defaultSample->GetSubsetFile()) f->Reopen();
  auto doc = CreateSampleForType(type, path, HRX_EDIT, true);
  if (!doc) {
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
    return nullptr;
  }
  if (auto* sample = dynamic_cast<CSampleBase*>(doc.get()); sample && sample->IsValid()) {
    // The name just used is taken: the default sample moves on to the next one.
    if (defaultSample) {
      CStr unused;
      defaultSample->RenameWithTemplate(unused, true, CStr());
    }
    sample->SetDefaultDescription();
    sample->SetSampleId(CStr());
  }
  return doc;
}

int CMainFrameBase::OnNewSample(zEvent*) {
  bool chosen = false;
  uint16_t type = ChooseTypeForNewSample(chosen);
  if (!chosen) return 0;
  if (auto doc = NewSampleFromDefault(type)) OpenNewDocument(std::move(doc));
  return 1;
}

int CMainFrameBase::OnEditDefaultSample(zEvent*) {
  if (!g_pFileSubsystem) return 1;
  for (const auto& [type, sample] : g_pFileSubsystem->GetDefaultDocuments()) {
    if (sample && sample->IsValid())
      if (CContainer* c = FindContainerByFile(sample->GetFileSpec())) {
        c->ActivateFrame();
        return 1;
      }
  }
  bool chosen = false;
  uint16_t type = ChooseTypeForDefaultSample(chosen);
  if (!chosen) return 1;
  CSampleBase* sample = g_pFileSubsystem->GetDefaultSample(type);
  if (sample && sample->IsValid())
    if (auto* c = dynamic_cast<CContainer*>(sample->OpenEditor())) c->SetOwnsDocument(false);
  return 1;
}

uint16_t CMainFrameBase::FamilyOfType(uint16_t type) const {
  if (type == 0) return 0;
  if (families_.count(type)) return type;
  for (const auto& [family, set] : families_)
    for (const SFamilyTypeEntry& e : set)
      if (e.typeId == type) return family;
  return 0;
}

CStr CMainFrameBase::SampleFolderForType(uint16_t type) {
  if (!g_pFileSubsystem) return CStr();
  return g_pFileSubsystem->GetFamilySampleFolder(FamilyOfType(type));
}

void CMainFrameBase::RememberSampleFolder(uint16_t type, const CStr& folder) {
  if (g_pFileSubsystem) g_pFileSubsystem->SetFamilySampleFolder(FamilyOfType(type), folder);
}

CFileSpec CMainFrameBase::InitialOpenPath() {
  CFileSpec path;
  const SFileKindRow& kind = FindFileKindByPath(defaultOpenFile_);
  if (g_pFileSubsystem)
    path.SetFolder(GetDirectoryInfoDisplay(g_pFileSubsystem->GetDirectoryInfoForKindWrap(kind.kind)));
  path.SetFileName(defaultOpenFile_.GetFileName());
  return path;
}

int CMainFrameBase::OnOpen(zEvent*) {
  const CFileSpec initial = InitialOpenPath();
  // A user who opens expects to open: the dialog proposes no name, and so
  // no file that is not there. The name the next sample would get is still
  // looked up (every family's default sample looks ahead in this folder):
  // a new sample the user types under it and agrees to make uses it up.
  CFileSpec next = initial;
  NextSampleFileNameForType(next, 0);
  if (g_pFileSubsystem) g_pFileSubsystem->UpdateNextSampleNames(next.GetFolder());
  openInitialPath_ = next;
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_OPEN_TITLE);
  params.SetShowColumn2(true);
  params.SetShowColumn3(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, initial, dir);
  // One filter per file kind the registered types open (the families'
  // "*.SMP" entries give one), the combined one first, all files last.
  for (const auto& [id, e] : fileTypes_) {
    const SFileKindRow& row = FindFileKindByPath(CFileSpec(e.wildcard));
    if (row.kind == 0 || row.fileType == FILETYPE_NONE) continue;
    selector->SetFileType(row.kind);
  }
  if (selector->GetFilters().GetCount() >= 2) selector->AddCombinedFilter(CStr(IDS_COMBINED_FILTER));
  selector->AddAllFilesFilter();
  selector->ProposeNoName();
  std::vector<CFileSpec> files = selector->ChooseFiles();
  if (!files.empty()) OpenFiles(files);
  openInitialPath_.Clear();
  // The folder of each sample opened is the one last chosen for its family.
  for (const CFileSpec& f : files)
    if (CContainer* c = FindContainerByFile(f))
      if (auto* sample = dynamic_cast<CSampleBase*>(c->GetDocument()); sample && IsSampleWildcard(f))
        RememberSampleFolder(sample->GetTypeId(), f.GetFolder());
  return 1;
}

namespace {

// Why a file that exists gave no document, in the user's words. The event
// log holds the record file's own details.
// A record file whose table of contents starts or ends past the end of the
// file was cut off, rather than damaged inside.
bool DirectoryBeyondEnd(const CFileSpec& path, int64_t size) {
  char head[SFileHeader::kSize];
  plat::File file;
  if (file.Open(path.NativePath(), plat::File::ReadOnly) != 0 ||
      file.ReadAt(0, head, sizeof head) != int64_t(sizeof head))
    return false;
  SFileHeader h;
  h.Decode(head);
  return h.IsAccepted() && h.dirOffset != 0xFFFFFFFFu &&
         uint64_t(h.dirOffset) + kBlockHeaderSize + h.dirLength > uint64_t(size);
}

CStr OpenFailureReason(const CFileSpec& path, int32_t code) {
  plat::FileStat st;
  const bool known = plat::Stat(path.NativePath(), st) == 0 && st.exists;
  if (known && st.size == 0) return CStr(IDS_OPEN_REASON_EMPTY);
  if (known && code != 0 && DirectoryBeyondEnd(path, st.size)) return CStr(IDS_OPEN_REASON_TRUNCATED);
  switch (code) {
    case 0: return CStr(IDS_OPEN_REASON_NO_SAMPLE);
    case SUBSET_ERR_FILE_HEADER: return CStr(IDS_OPEN_REASON_FOREIGN);
    case SUBSET_ERR_SEEK:
    case EIO: return CStr(IDS_OPEN_REASON_TRUNCATED);
    case SUBSET_ERR_DIRECTORY_DAMAGED:
    case SUBSET_ERR_BLOCK_HEADER: return CStr(IDS_OPEN_REASON_DIRECTORY);
    default: return ErrorCodeText(code);
  }
}

void ShowOpenFailure(const CFileSpec& path, int32_t code) {
  LogMessageBox(FormatStringId(IDS_OPEN_FAILED_REASON, {path.GetDisplayPath(), OpenFailureReason(path, code)}),
                nullptr, 2);
}

}  // namespace

void CMainFrameBase::OpenFiles(const std::vector<CFileSpec>& files) {
  if (files.empty()) return;
  const bool singleDefault = files.size() == 1 && !openInitialPath_.IsEmpty() && files.front() == openInitialPath_;
  for (const CFileSpec& path : files) {
    if (CContainer* c = FindContainerByFile(path)) {
      c->ActivateFrame();
      continue;
    }
    std::unique_ptr<CCoordSubset> doc;
    if (path.FileExists()) {
      if (g_pFileSubsystem) {
        // The file of a family's default sample: its editor opens on the
        // default sample, which stays with the file subsystem.
        if (const uint16_t type = g_pFileSubsystem->FindDefaultSampleTypeByFile(path)) {
          CSampleBase* sample = g_pFileSubsystem->GetDefaultSample(type);
          if (sample && sample->IsValid())
            if (auto* c = dynamic_cast<CContainer*>(sample->OpenEditor())) c->SetOwnsDocument(false);
          continue;
        }
      }
      int32_t code = 0;
      {
        // The record file reports each damaged part; the user gets one
        // message that names the file and what is wrong with it.
        CLogQuietScope quiet;
        doc = OpenSampleFile(path, HRX_EDIT, true);
        if (!doc || !doc->IsValid()) {
          CFileManager* fm = CFileManager::Get();
          code = fm && fm->GetPendingError() ? fm->GetPendingError() : doc ? doc->GetFileError() : 0;
        }
      }
      if (doc && doc->IsValid()) {
        CSubsetFile* f = doc->GetSubsetFile();
        if (f && std::atoi(f->GetAttribute(3).ToUtf8().c_str()) == 0 && !HasExtension(path, u"*.SMP")) {
          f->SetAttribute(3, u"8");
          f->Flush();
          doc->RewindIfNew();
        }
        // A sample read with records set aside opens with them empty: the
        // user is told which they are.
        if (auto* sample = dynamic_cast<CSampleBase*>(doc.get()); sample && sample->HasReadFailure())
          LogMessageBox(DescribeOpenedPartly(*sample), nullptr, 2);
      } else {
        ShowOpenFailure(path, code);
        // The other paths are still opened (a drop of several files): each
        // is opened or named with what is wrong with it.
        continue;
      }
    } else {
      bool chosen = false;
      uint16_t type = ChooseDocumentType(path, false, chosen);
      if (!chosen) continue;
      doc = CreateSampleForType(type, path, HRX_EDIT, true);
      if (doc && doc->IsValid()) {
        if (CSubsetFile* f = doc->GetSubsetFile()) RegisterOpenFile(path, f->GetAttributeTable());
      } else {
        doc.reset();
      }
      if (!doc) {
        LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
        return;
      }
      if (auto* sample = dynamic_cast<CSampleBase*>(doc.get())) {
        // A new name typed where the open dialog proposed the next sample:
        // that name is used up and the new sample starts as the default says.
        bool advanced = false;
        if (singleDefault && g_pFileSubsystem) {
          CSampleBase* general = g_pFileSubsystem->GetDefaultSample(0);
          if (general && general->GetTypeId() == type) {
            CStr unused;
            general->RenameWithTemplate(unused, true, CStr());
            sample->SetDefaultDescription();
            advanced = true;
          }
        }
        if (CDefaults::GetTypeExtension(type).CollateNoCase(CDefaults::GetTypeExtension(338)) != 0) {
          sample->SetSampleId(CStr());
          // The id is taken as File > New Sample takes it: the family's
          // default sample moves on. A name of the lab's own leaves no file
          // under the proposed name, so nothing else would skip the number.
          CSampleBase* def = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(type) : nullptr;
          if (!advanced && def && def->IsValid() && def->GetTypeId() == type) {
            CStr unused;
            def->RenameWithTemplate(unused, true, CStr());
          }
        }
      }
    }
    CCoordSubset* raw = doc.release();
    if (!dynamic_cast<CContainer*>(raw->OpenEditor())) {
      // A new file whose window did not open (a notebook whose report kind
      // was not chosen) is no longer among the open files.
      if (!path.FileExists()) UnregisterOpenFile(path);
      delete raw;
      continue;
    }
    CheckOpenedModel(*raw);
    // What a family must say of the file as it opens comes with its window
    // in front; a document changed by the answer is one to save.
    if (CContainer* c = FindContainerByFile(path))
      for (const auto& opened : FamilyServices().documentOpened)
        if (opened && opened(*raw, c)) {
          c->MarkModified();
          c->UpdateButtons(nullptr);
        }
  }
}

void CMainFrameBase::CheckOpenedModel(CCoordSubset& doc) {
  CSubsetFile* file = doc.GetSubsetFile();
  if (!file) return;
  // The older name of one model line: the file takes the current one, which
  // its next save writes.
  if (file->GetAttribute(0) == CStr(u"Gwup")) file->SetAttribute(0, u"Wruz");
  CSampleBase* general = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(0) : nullptr;
  CSubsetFile* generalFile = general ? general->GetSubsetFile() : nullptr;
  if (!generalFile) return;
  const CStr ours = generalFile->GetAttribute(0), theirs = file->GetAttribute(0);
  // Files of these models hold conditions the other line's instruments do
  // not run: the user is told before relying on them.
  if ((ours == CStr(u"Hilp") || ours == CStr(u"Rozb")) && (theirs == CStr(u"Drux") || theirs == CStr(u"Vorb")))
    LogMessageBox(FormatStringId(IDS_OTHER_MODEL, {ours}), nullptr, 2);
}
