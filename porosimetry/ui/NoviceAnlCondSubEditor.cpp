#include "porosimetry/ui/NoviceAnlCondSubEditor.h"

#include "documents/ui/FileSelectCombo.h"
#include "forms/QdEditor.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/ui/HgPoroEditors.h"

using namespace NHgPoroUi;

CSubEditor* CJaxtilAnalysisCond::AddNoviceSubEditor(CQdEditor* editor) {
  if (!editor) return nullptr;
  return editor->AddSubEditor(new CNoviceAnlCondSubEditor(editor, this));
}

CNoviceAnlCondSubEditor::CNoviceAnlCondSubEditor(CQdEditor* host, CJaxtilAnalysisCond* record) : CSubEditor(host) {
  if (!host || !record) return;
  combo_ = AddRecordFileCombo(*this, *host, IDC_CONDITIONS, kConditionsKind, *record, record->Description);
  if (combo_) host->AddStatusField(combo_, kSettingsMask);
}

CNoviceReportOptionsSubEditor::CNoviceReportOptionsSubEditor(CQdEditor* host, CJaxtilReportOptions* record)
    : CSubEditor(host) {
  if (!host || !record) return;
  combo_ = AddRecordFileCombo(*this, *host, IDC_REPORT_OPTIONS, kReportOptionsKind, *record, record->Description);
}
