#include "gasads/ui/AnlCondNoviceSubEditor.h"

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/Container.h"
#include "forms/EditorBase.h"
#include "forms/QdEditor.h"
#include "forms/EventServer.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/GasAdsSimpleEditor.h"

namespace {

constexpr int32_t kAncKind = 4;
constexpr uint16_t kDescriptionMask = 3;

CFileSelectorInfo* AncDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FindFileKindRowByKind(kAncKind).fileType)
                          : nullptr;
}

// The record with its gas records, kept to be put back whole.
CDataContainerSnapshot ConditionsImage(CGasAdsAnalysisCond& r) {
  CDataContainerSnapshot s(r);
  s.Add(*r.AnalysisAdsorptive);
  s.Add(*r.PrepBackfillAdsorptive);
  s.Add(*r.PsatAdsorptive);
  s.Add(*r.TermBackfillAdsorptive);
  return s;
}

}  // namespace

CAnlCondNoviceSubEditor::CAnlCondNoviceSubEditor(CQdEditorBase* parent, CGasAdsAnalysisCond* record, int comboId)
    : CSubEditor(parent), record_(record) {
  if (!record_ || !parent) return;
  combo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
      comboId, AncDirectory(), &record_->Description, FindFileKindRowByKind(kAncKind).pattern, true,
      record_->GetDisplayName(), 0, false)));
  if (!combo_) return;
  parent->AddStatusField(combo_, kDescriptionMask);
  combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CAnlCondNoviceSubEditor::OnFileSelected);
}

CAnlCondNoviceSubEditor::~CAnlCondNoviceSubEditor() = default;

bool LoadConditionsFrom(CGasAdsAnalysisCond& record, const CFileSpec& file) {
  // Reading stops part way through a damaged file and resets what it had
  // read: the user's conditions are kept aside and put back whole unless the
  // file gave a complete set.
  CDataContainerSnapshot before = ConditionsImage(record);
  if (record.Load(file, HRX_READER) != 0) return true;
  before.Restore();
  CFileManager* fm = CFileManager::Get();
  int32_t code = record.GetFileError();
  if (code == 0 && fm) code = fm->GetPendingError();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  return false;
}

bool CAnlCondNoviceSubEditor::LoadFrom(const CFileSpec& file) { return record_ && LoadConditionsFrom(*record_, file); }

int CAnlCondNoviceSubEditor::OnFileSelected(zEvent*) {
  if (!combo_ || !record_) return 1;
  const CStr description = record_->Description;
  CFileSpec chosen;
  if (!combo_->GetSelectedFile(chosen)) return 1;
  // The combo wrote the file's name into the description; the file's own
  // description comes with its conditions, a failed load keeps the old one.
  record_->Description = description;
  const bool loaded = LoadFrom(chosen);
  if (CQdEditorBase* parent = GetParent()) {
    parent->UpdateFields();
    if (loaded) parent->SetModified(true);
  }
  return 1;
}

CAnlCondNoviceSubEditor* CreateAnlCondNoviceSubEditor(CGasAdsAnalysisCond* record, CQdEditorBase* parent, int comboId) {
  if (!parent || !record) return nullptr;
  auto* editor = new CAnlCondNoviceSubEditor(parent, record, comboId);
  if (!editor->GetCombo()) {
    delete editor;
    return nullptr;
  }
  return static_cast<CAnlCondNoviceSubEditor*>(parent->AddSubEditor(editor));
}

void InstallAnlCondNoviceEditor() {
  GasAdsSimpleEditorParts().analysis = [](CQdEditor& form, CGasAdsSample& sample, int controlId) -> CSubEditor* {
    auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    return cond ? CreateAnlCondNoviceSubEditor(cond, &form, controlId) : nullptr;
  };
}

void LoadChosenConditions(CQdEditor& page, CFileSelectComboField& combo, CGasAdsAnalysisCond& record) {
  const CStr before = record.Description;
  CFileSpec chosen;
  if (!combo.GetSelectedFile(chosen)) return;
  record.Description = before;
  // A file that does not load leaves the conditions as they were.
  if (LoadConditionsFrom(record, chosen)) {
    if (CContainer* frame = page.GetDocumentFrame()) frame->RefreshAll();
    page.SetModified(true);
  } else {
    page.UpdateFields();
  }
}
