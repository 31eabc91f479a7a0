// The main frame's commands that create and open documents: the choice of a
// document type for a file pattern, new sample, edit default sample, open,
// and the opening of a list of files (also used by dropped files).
#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "app/AppFlags.h"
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
  std::vector<uint16_t> candidates;
  for (const auto& [family, set] : families_) {
    if (family == 907) continue;
    for (const SFamilyTypeEntry& e : set)
      if (pattern.SameExtension(CFileSpec(e.wildcard))) {
        candidates.push_back(family);
        break;
      }
  }
  uint16_t family = 0;
  if (families_.size() == 1) family = families_.begin()->first;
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

int CMainFrameBase::OnNewSample(zEvent*) {
  bool chosen = false;
  uint16_t type = ChooseTypeForNewSample(chosen);
  if (!chosen) return 0;
  CFileSpec path;
  if (g_pFileSubsystem) path.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  // The next free name of the samples folder.
  for (int n = 1; n < 10000; ++n) {
    path.SetFileName(CStr::FromUtf8("Sample-" + std::to_string(n) + ".SMP"));
    if (!path.FileExists() && !IsFileOpen(path)) break;
  }
  auto doc = CreateSampleForType(type, path, HRX_EDIT, true);
  if (!doc) {
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
    return 1;
  }
  OpenNewDocument(std::move(doc));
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

int CMainFrameBase::OnOpen(zEvent*) {
  SFileChoice choice;
  choice.title = CStr(IDS_OPEN_TITLE);
  if (g_pFileSubsystem) choice.initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  choice.initial.SetFileName(u"*.SMP");
  for (const auto& [id, e] : fileTypes_)
    if (std::find(choice.patterns.begin(), choice.patterns.end(), e.wildcard) == choice.patterns.end())
      choice.patterns.push_back(e.wildcard);
  std::vector<CFileSpec> files = ChooseFiles(choice);
  if (!files.empty()) OpenFiles(files);
  return 1;
}

void CMainFrameBase::OpenFiles(const std::vector<CFileSpec>& files) {
  for (const CFileSpec& path : files) {
    if (CContainer* c = FindContainerByFile(path)) {
      c->ActivateFrame();
      continue;
    }
    std::unique_ptr<CCoordSubset> doc;
    if (path.FileExists()) {
      if (g_pFileSubsystem) {
        bool isDefault = false;
        for (const auto& [type, sample] : g_pFileSubsystem->GetDefaultDocuments()) {
          if (!sample || !(sample->GetFileSpec() == path)) continue;
          isDefault = true;
          if (sample->IsValid())
            if (auto* c = dynamic_cast<CContainer*>(sample->OpenEditor())) c->SetOwnsDocument(false);
          break;
        }
        if (isDefault) continue;
      }
      doc = OpenSampleFile(path, HRX_EDIT, true);
      if (doc && doc->IsValid()) {
        CSubsetFile* f = doc->GetSubsetFile();
        if (f && std::atoi(f->GetAttribute(3).ToUtf8().c_str()) == 0 && !HasExtension(path, u"*.SMP")) {
          f->SetAttribute(3, u"8");
          f->Flush();
          doc->RewindIfNew();
        }
      } else {
        LogMessageBox(CStr(FormatFromStringId(IDS_OPEN_FAILED_PATH) % path.GetCompactPath(54).ToWide()), nullptr, 2);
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
    }
    if (!doc || !doc->IsValid()) {
      if (!doc)
        LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
      // The paths after the first one that gives no document are not opened.
      return;
    }
    CCoordSubset* raw = doc.release();
    if (!dynamic_cast<CContainer*>(raw->OpenEditor())) delete raw;
  }
}
