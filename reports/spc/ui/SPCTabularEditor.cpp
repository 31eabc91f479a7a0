#include "reports/spc/ui/SPCTabularEditor.h"

#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCTabularReport.h"

CSPCTabularEditor::CSPCTabularEditor(CSPCTabularReport* report, CContainer* frame)
    : CQdEditor(IDD_TABULAR, frame, report, report ? report->GetFileSpec() : CFileSpec()), report_(report) {
  if (!report_) return;
  list_ = new CQdCheckListBoxField(IDC_VARIABLES);
  if (!AddField(list_)) list_ = nullptr;
  if (list_) list_->GetCheckedServer().AddHandler(kEventChecked, 0, 0, this, &CSPCTabularEditor::OnItemChecked);
  uint16_t& sort = report_->SortRef();
  if (sort > 1) sort = 0;
  AddField(new CQdRadioField(IDC_SORT_FIRST, IDC_SORT_LAST, MakeFieldData(&sort)));
  InitFields();
}

CSPCTabularEditor::~CSPCTabularEditor() = default;

bool CSPCTabularEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  FillVariables();
  return ok;
}

void CSPCTabularEditor::FillVariables() {
  // Filled once: the ticks are the user's from then on.
  if (filled_ || !list_ || !list_->GetWnd() || !report_) return;
  filled_ = true;
  const CSPCReportOpt* options = report_->GetSPCOptions();
  const CBaseSPCVarList* vars = options ? options->GetVarList() : nullptr;
  if (!vars) return;
  for (uint16_t id : vars->GetVariableIds()) {
    if (id == 0) continue;
    list_->AddItem(report_->GetVariableName(id), id, report_->IsVariableSelected(id));
  }
}

int CSPCTabularEditor::OnItemChecked(zEvent*) {
  if (!list_ || !report_) return 0;
  // A tick need not move the selection: every line's tick is taken, not
  // only the current line's, so that no ticked variable is left out.
  for (int line = 0; line < list_->GetCount(); ++line) {
    const auto id = static_cast<uint16_t>(list_->GetItemData(line));
    if (list_->IsItemChecked(line)) report_->AddVariableId(id);
    else report_->RemoveVariableId(id);
  }
  SetModified(true);
  return 0;
}
