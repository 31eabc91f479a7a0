// The main frame's save under a new name: the command save as and the save
// of a new document. The document layer writes the new file beside an
// existing target and puts it in its place only once it is complete, so a
// failed save never destroys the file that was there.
#include <cerrno>
#include <cstdio>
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
#include "forms/EventServer.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "platform/File.h"
#include "documents/FileKinds.h"
#include "documents/SampleInformation.h"
#include "documents/SampleNaming.h"
#include "documents/UnreadableRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/FileSelectParams.h"
#include "reports/python/ScriptApproval.h"
#include "services/AccountInfo.h"
#include <set>

namespace {

// The question after a failed save: a disk without room for the file and a
// file past the limit on file sizes are said as such (trying again helps once
// room is made); any other failure is the refused access.
CStr SaveFailedQuestion(const CFileSpec& path, int writeError) {
  unsigned id = IDS_SAVE_FAILED;
  if (writeError == EFBIG) id = IDS_SAVE_TOO_LARGE;
  else if (plat::IsNoRoomError(writeError)) id = IDS_SAVE_NO_SPACE;
  return CStr(FormatFromStringId(id) % path.GetCompactPath(54).ToWide());
}

// The curve exports of a sample (alpha-s, thickness) ask for what they need
// (the thickness curve's surface area) and say why they wrote nothing.
bool ExportSpeaksForItself(const CFileSpec& path) {
  const int32_t kind = FindFileKindByPath(path).kind;
  return kind == NGasAdsCurveExport::kKindAlphaS || kind == NGasAdsCurveExport::kKindThickness;
}

}  // namespace

int CMainFrameBase::OnSaveAs(zEvent*) {
  CContainer* c = GetActiveContainer(0, false);
  if (!c || !c->GetDocument()) return 1;
  if (c->HasFieldErrors()) {
    const CStr named = c->DescribeFieldInError(IDS_SAVE_FIELD_IN_ERROR);
    if (named.IsEmpty()) LogMessageBoxId(IDS_SAVE_FIELD_ERROR, this, 2);
    else LogMessageBox(named, this, 2);
    return 1;
  }
  CFileSpec path = c->GetDocument()->GetFileSpec();
  if (!FindTypeByWildcard(path, nullptr).second) {
    LogMessageBox(CStr(FormatFromStringId(IDS_NO_TYPE_FOR_NAME) % path.GetFileName().ToWide()), nullptr, 2);
    return 1;
  }
  int r = SaveContainerAs(c, true);
  if (r == 1) {
    c->SetNewFile(false);
  } else if (r == 2) {
    c->RequestClose(false);
    InvalidateWindow();
  }
  return 1;
}

bool CMainFrameBase::SaveIfRegistered(CContainer* c, bool reopen) {
  if (!c || !c->GetDocument() || !fileTypes_.count(c->GetDocument()->GetTypeId())) return false;
  int r = SaveContainerAs(c, reopen);
  return r == 1 || r == 2;
}

CFileSpec CMainFrameBase::AskSaveName(CCoordSubset* document) {
  CFileSpec path = document->GetFileSpec();
  auto own = fileTypes_.find(document->GetTypeId());
  if (own != fileTypes_.end()) path.SetExtension(CFileSpec(own->second.wildcard).GetExtension());
  SFileSelectParams params;
  CFileSelectorInfo* dir = nullptr;
  auto nameFromDescription = [&] {
    if (path.FileExists()) return;
    if (const CSampleInformationBase* info =
            dynamic_cast<CSampleBase*>(document) ? dynamic_cast<CSampleBase*>(document)->GetSampleInfo() : nullptr)
      if (!info->GetDescription().IsEmpty()) path.SetStem(info->GetDescription());
  };
  if (IsSampleWildcard(path)) {
    CContainer* active = GetActiveContainer(0, false);
    auto* sample = dynamic_cast<CSampleBase*>(document);
    if (active && active->IsNewFile() && sample) {
      // A new sample is proposed under its naming control's next name.
      const NewSampleIDControl& naming = sample->GetNamingControl();
      CFileSpec target;
      // A naming of its own names its folder; otherwise the folder of the
      // sample's family, not the one last chosen for any family's samples.
      target.SetFolder(naming.HasOwnDirectory() ? naming.GetTargetDirectory() : SampleFolderForType(sample->GetTypeId()));
      if (target.FolderExists()) path.SetFolder(target.GetFolder());
      path.SetStem(naming.ExpandFileNameTemplate());
    }
    params = GetFileSelectParams(14);
    params.SetShowColumn2(true);
    params.SetShowColumn3(true);
    if (g_pFileSubsystem) dir = &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE);
  } else if (path.SameExtension(CFileSpec(u"*.QXT")) || path.SameExtension(CFileSpec(u"*.QXT-Ixmolt"))) {
    nameFromDescription();
    params = GetFileSelectParams(15);
    if (g_pFileSubsystem) dir = &g_pFileSubsystem->GetDirectoryInfo(3);
  } else if (path.SameExtension(CFileSpec(u"*.SPC"))) {
    nameFromDescription();
    params = GetFileSelectParams(15);
    if (g_pFileSubsystem) dir = &g_pFileSubsystem->GetDirectoryInfo(21);
  } else {
    nameFromDescription();
    const SFileKindRow& row = FindFileKindByPath(path);
    if (g_pFileSubsystem) {
      dir = &g_pFileSubsystem->GetFileTypeDirectoryInfo(row.fileType);
      CStr folder = g_pFileSubsystem->GetFolderForLookupKey(row.fileType);
      if (!folder.IsEmpty()) path.SetFolder(folder);
    }
    params = GetFileSelectParams(path.SameExtension(CFileSpec(u"*.MTH")) ? 14 : 15);
  }
  params.SetTitleId(IDS_SAVE_AS_TITLE);
  std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, path, dir);
  // The kinds the document can be saved as: its own family's types (every
  // family's for a document that is not a registered sample type).
  std::set<int32_t> kinds;
  const bool ownFamilyOnly = own != fileTypes_.end() && own->second.sampleType;
  for (const auto& [family, set] : families_) {
    if (ownFamilyOnly) {
      bool mine = false;
      for (const SFamilyTypeEntry& e : set) mine = mine || e.typeId == document->GetTypeId();
      if (!mine) continue;
    }
    for (const SFamilyTypeEntry& e : set) {
      CCoordSubset* child = document->MatchesType(e.typeId) ? nullptr : document->FindChild(e.typeId);
      if (!document->MatchesType(e.typeId) && !child) continue;
      if (int32_t k = FindFileKindByPath(CFileSpec(e.wildcard)).kind) kinds.insert(k);
      // What the document or its record of this type also writes itself as.
      if (e.typeId == document->GetTypeId() && IsSampleWildcard(document->GetFileSpec()))
        for (int32_t k : document->GetSubfileKinds()) kinds.insert(k);
      if (child)
        for (int32_t k : child->GetSubfileKinds()) kinds.insert(k);
    }
  }
  if (kinds.empty() && own != fileTypes_.end())
    if (int32_t k = FindFileKindByPath(CFileSpec(own->second.wildcard)).kind) kinds.insert(k);
  for (int32_t k : kinds) selector->SetFileType(k);
  std::vector<CFileSpec> chosen = selector->ChooseFiles();
  if (chosen.empty()) return CFileSpec();
  // Where the user put a sample is where the family's next ones go.
  if (dynamic_cast<CSampleBase*>(document) && IsSampleWildcard(chosen.front()))
    RememberSampleFolder(document->GetTypeId(), chosen.front().GetFolder());
  return chosen.front();
}

int CMainFrameBase::SaveContainerAs(CContainer* c, bool reopen) {
  if (!c) return 0;
  c->ActivateFrame();
  CCoordSubset* doc = c->GetDocument();
  if (!doc || !fileTypes_.count(doc->GetTypeId())) return 0;
  const CFileSpec old = doc->GetFileSpec();
  const uint16_t oldType = doc->GetTypeId();
  CFileSpec path = AskSaveName(doc);
  if (path.IsEmpty()) return 0;
  // In log-on mode only an administrator stores documents of other types
  // than samples.
  if (GetAppFlag(kAppFlagLogOnMode) && !IsAdministratorOrType300(FindTypeByWildcard(path, doc).first)) {
    LogMessageBox(CStr(FormatFromStringId(IDS_SAVE_NOT_ALLOWED) % path.GetFileName().ToWide() %
                       GetUserDisplayName().ToWide()),
                  nullptr, 2);
    return 0;
  }
  if (CFileManager* fm = CFileManager::Get(); fm && fm->IsDefaultSampleFile(path)) {
    LogMessageBox(CStr(FormatFromStringId(IDS_TARGET_IS_DEFAULT) % path.GetFileName().ToWide()), nullptr, 2);
    return 0;
  }
  // A kind the document also writes itself as (a sample's method): written
  // beside the document, which stays where it is.
  if (doc->HasSubfileKindFor(path)) {
    // An export that asks and tells for itself runs in the open: its dialog
    // and its reasons are the user's, and a cancelled or refused export is
    // no failed write to try again.
    if (ExportSpeaksForItself(path)) return doc->SaveSubfile(path) ? 3 : 0;
    auto savedSubfile = [&] {
      CLogQuietScope quiet;
      plat::ClearLastWriteError();
      return doc->SaveSubfile(path);
    };
    while (!savedSubfile()) {
      if (!LogOkCancel(SaveFailedQuestion(path, plat::LastWriteError()), nullptr, 2).IsYes()) return 0;
    }
    return 3;
  }
  auto [type, found] = FindTypeByWildcard(path, doc);
  if (!found) {
    LogMessageBox(CStr(FormatFromStringId(IDS_NO_TYPE_FOR_NAME) % path.GetFileName().ToWide()), nullptr, 2);
    return 0;
  }
  CCoordSubset* record = doc->MatchesType(type) ? doc : doc->FindChild(type);
  if (!record) return 0;
  if (!ConfirmSaveOverUnreadable(*doc, nullptr)) return 0;
  // A failed write leaves the existing target as it was; the user may try
  // again. What failed on the way goes to the event log without a message
  // of its own: the question below is the one message of the failure.
  // A type that carries the family's application name gets it in the same
  // write as the records: a target that cannot take it keeps its old content.
  auto entry = fileTypes_.find(type);
  CFileManager* fm = CFileManager::Get();
  const CStr appName =
      path != old && entry != fileTypes_.end() && entry->second.stampAppName && fm ? fm->GetAppName(oldType) : CStr();
  auto saved = [&] {
    CLogQuietScope quiet;
    plat::ClearLastWriteError();
    record->SetSavedAppName(appName);
    const bool ok = record->SaveAs(path) != 0;
    record->SetSavedAppName(CStr());
    return ok;
  };
  while (!saved()) {
    if (!LogOkCancel(SaveFailedQuestion(path, plat::LastWriteError()), nullptr, 2).IsYes()) return 0;
  }
  LogInfo(CStr(FormatFromStringId(IDS_LOG_FILE_SAVED) % path.GetDisplayPath().ToWide()), 2);
  UnregisterOpenFile(record->GetFileSpec());
  // The copy holds the scripts the user approved for the file it came from:
  // they stay approved there, and only they.
  if (path != old) NScriptApproval::CarryApprovals(old, path);
  if (path == old) {
    c->SetModified(false);
    c->OnSaved();
    return 1;
  }
  if (entry == fileTypes_.end()) {
    c->SetTitle(CStr());
    c->RefreshAll();
    c->SetModified(false);
    return 2;
  }
  if (!appName.IsEmpty()) {
    // The name went into the file with the save; the folder's cache learns it.
    if (CSubsetFile* f = record->GetSubsetFile()) f->UpdateAttributeCache();
    fm->SetCachedAttribute(path, 0, appName);
  }
  if (reopen) {
    // The old window lets go of the new file (it goes back to its own file as
    // a reader) so that the new window can edit it; a default sample stays.
    if (!doc->IsDefaultSample() && !(doc->GetParent() && doc->GetParent()->IsDefaultSample()))
      doc->Attach(old, HRX_REPORT);
    // The record was written as the target type above; the document opened
    // from it holds what the file holds, so the file is written once.
    ReopenAsType(c, type, path);
  }
  return 2;
}

CContainer* CMainFrameBase::ReopenAsType(CContainer* c, uint16_t type, const CFileSpec& path) {
  plat::Rect where = c->GetFrameRect();
  // What the old container showed is saved under the new name. Its own file
  // still does not hold it when it was never written or another application
  // wrote it, so it stays marked; its close asks nothing all the same, since
  // it is replaced by the container of the file just written.
  c->SetModified(false);
  if (c->IsNewFile() || c->HasForeignAppName()) c->MarkModified();
  auto doc = path.FileExists() ? OpenSampleFile(path, HRX_EDIT, true) : CreateSampleForType(type, path, HRX_EDIT, true);
  if (!doc) return nullptr;
  CCoordSubset* raw = doc.release();
  auto* next = dynamic_cast<CContainer*>(raw->OpenEditor());
  if (!next) {
    delete raw;
    return nullptr;
  }
  c->LinkSuccessor(next);
  plat::Rect r = next->GetFrameRect();
  next->MoveFrame(plat::Rect{where.left, where.top, where.left + r.Width(), where.top + r.Height()});
  int page = next->GetActivePageIndex();
  // Saved under a new name as what it was, the window goes on where the user
  // was: the view and page the old window showed, not the view a window
  // opened on a file starts with (the overview, for most users).
  auto* from = dynamic_cast<CDocumentContainer*>(c);
  auto* to = dynamic_cast<CDocumentContainer*>(next);
  if (from && to && from->GetDocument() && from->GetDocument()->GetTypeId() == type) {
    const int view = from->GetView();
    bool offered = false;
    for (const auto& entry : to->GetViewEntries()) offered = offered || entry.second == view;
    if (view >= 0 && offered && view != to->GetView()) to->SelectView(view);
    if (to->GetView() == view && c->GetActivePageIndex() >= 0 &&
        c->GetActivePageIndex() < static_cast<int>(next->GetPages().size()))
      page = c->GetActivePageIndex();
  }
  // Saved as a method: the new document starts its sample names afresh and
  // shows no page past its first editor page.
  if (CDefaults::GetTypeExtension(type).CollateNoCase(CDefaults::GetTypeExtension(338)) == 0) {
    if (auto* sample = dynamic_cast<CSampleBase*>(next->GetDocument())) sample->ResetIdControl();
    if (page >= 2) page = 1;
  }
  if (page >= 0) next->ShowPage(page);
  next->OnSaved();
  return next;
}
