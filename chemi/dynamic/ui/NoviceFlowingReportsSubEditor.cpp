#include "chemi/dynamic/ui/NoviceFlowingReportsSubEditor.h"

#include "chemi/dynamic/NexilReportOptions.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/EditorBase.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

CNoviceFlowingReportsSubEditor::CNoviceFlowingReportsSubEditor(CQdEditorBase* parent, CNexilReportOptions* options,
                                                               int controlId)
    : CSubEditor(parent), options_(options) {
  if (!options_) return;
  displayName_ = options_->GetDisplayName();
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kRpoFileKind) : nullptr;
  auto* combo = new CFileSelectComboField(controlId, directory, &const_cast<CStr&>(options_->GetDescription()),
                                          FindFileKindRow(kRpoFileKind).pattern, true, displayName_, 0, false);
  combo_ = static_cast<CFileSelectComboField*>(AddField(combo));
  if (combo_)
    combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this,
                                             &CNoviceFlowingReportsSubEditor::OnSettingsFileChosen);
}

CNoviceFlowingReportsSubEditor::~CNoviceFlowingReportsSubEditor() = default;

int CNoviceFlowingReportsSubEditor::OnSettingsFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!combo_ || !options_) return 0;
  // The combo writes the chosen entry's name into the title; the title is
  // the file's once it loads, and stays the old one when it does not.
  const CStr title = options_->GetDescription();
  if (!combo_->GetSelectedFile(chosen)) return 0;
  options_->SetDescription(title);
  const bool loaded =
      CROBaseEditor::LoadKeepingOnFailure(*options_, [&] { return options_->Load(chosen, HRX_READER) != 0; });
  if (loaded) {
    if (CQdEditorBase* parent = GetParent()) {
      parent->UpdateFields();
      parent->SetModified(true);
    }
  } else {
    CFileManager* fm = CFileManager::Get();
    const int32_t code = fm && fm->GetPendingError() ? fm->GetPendingError() : options_->GetFileError();
    LogSystemError(code, chosen.GetDisplayPath(), 2);
  }
  return 0;
}

CNoviceFlowingReportsSubEditor* AddNoviceFlowingReportsSubEditor(CNexilReportOptions* options, CQdEditorBase* parent,
                                                                 int controlId) {
  if (!parent || !options) return nullptr;
  auto* panel = new CNoviceFlowingReportsSubEditor(parent, options, controlId);
  if (!panel->GetCombo()) {
    delete panel;
    return nullptr;
  }
  return static_cast<CNoviceFlowingReportsSubEditor*>(parent->AddSubEditor(panel));
}
