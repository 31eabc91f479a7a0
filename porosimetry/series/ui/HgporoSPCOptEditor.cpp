#include "porosimetry/series/ui/HgporoSPCOptEditor.h"

#include "core/FmtNum.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/QdFormView.h"
#include "forms/RadioField.h"
#include "documents/UserParameters.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"

// ---------------------------------------------------------------- document page

CHgporoSPCOptEditor::CHgporoSPCOptEditor(int templateId, CHgporoSPCOpt* options, CContainer* frame)
    : CSPCReportOptEditor(templateId, options, frame), options_(options) {}

CHgporoSPCOptEditor::~CHgporoSPCOptEditor() = default;

int CHgporoSPCOptEditor::OnEditVariables(zEvent*) {
  CBaseSPCVarList* list = options_ ? options_->GetVarList() : nullptr;
  if (list && list->EditVariables(this)) AfterVariablesEdited();
  return 0;
}

// ---------------------------------------------------------------- variables

CSulvekSPCOptionsEditor::CSulvekSPCOptionsEditor(plat::Window* parent, CSulvekSPCVarList& list)
    : CMessageFormDlg(parent, IDD), list_(list) {
  const auto& order = NHgPoroSPC::DialogOrder();
  for (size_t k = 0; k < order.size(); ++k) flags_[k] = list_.FindVariable(order[k]) ? 1 : 0;
  const CBaseSPCVariable* density = list_.FindVariable(NHgPoroSPC::kDensityAtPressureId);
  pressure_ = DJaxtilPressure(density ? density->GetParameter() : NHgPoro::JaxtilPressureFmt().minimum);
}

bool CSulvekSPCOptionsEditor::InitFields() {
  if (!bound_) {
    bound_ = true;
    CQdCheckField* densityBox = nullptr;
    for (size_t k = 0; k < flags_.size(); ++k) {
      const int id = IDC_FIRST + static_cast<int>(k);
      if (!GetDlgItem(id)) continue;
      CQdCheckField* box = AddShortCheckField(flags_[k], id);
      if (static_cast<int>(k) == kPressurePosition) densityBox = box;
    }
    if (GetDlgItem(IDC_PRESSURE)) {
      CQdNumericEditField<double>* field =
          AddNumericEditField(IDC_PRESSURE, pressure_, IDC_PRESSURE_LABEL, IDC_PRESSURE_UNIT);
      // The pressure counts only for a ticked variable.
      if (field && densityBox) densityBox->EnableWhenChecked(field, false);
    }
  }
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText((list_.GetTitle() + CStr(u" ") + CStr(GetWindowText().c_str())).Std());
  // The user parameters as the default sample names them; a parameter the
  // default sample does not use is not offered.
  for (size_t k = 0; k < 3; ++k) {
    const int id = IDC_FIRST + static_cast<int>(NHgPoroSPC::kVariableCount - 3 + k);
    const CUserParameter* p = NHgPoroSPC::DefaultSampleUserParameter(k);
    plat::Window* box = GetDlgItem(id);
    if (!p || !box) continue;
    box->SetWindowText(p->Name.View());
    if (p->DisplayFlag != 0) EnableField(id, false);
  }
  return ok;
}

bool CSulvekSPCOptionsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  list_.GetTable().Reset();
  const auto& order = NHgPoroSPC::DialogOrder();
  for (size_t k = 0; k < order.size(); ++k) {
    if (!flags_[k]) continue;
    const double parameter = order[k] == NHgPoroSPC::kDensityAtPressureId ? pressure_.GetValue() : 0.0;
    list_.AddVariable(CSulvekSPCVariable(order[k], parameter, 0));
  }
  return true;
}

// ---------------------------------------------------------------- history page

CSulvekSPCPSDHistoryEditor::CSulvekSPCPSDHistoryEditor(CSulvekSPCPSDHistory* history, CContainer* frame)
    : CQdEditor(IDD, frame, history, history ? history->GetFileSpec() : CFileSpec()), history_(history) {
  if (!history_) return;
  struct SGroup {
    uint16_t& member;
    int first, last;
  };
  const SGroup groups[] = {{history_->TitleKindRef(), IDC_TITLE_FIRST, IDC_TITLE_LAST},
                           {history_->VarRef(), IDC_VAR_FIRST, IDC_VAR_LAST},
                           {history_->ShowIntExtRef(), IDC_RUN_FIRST, IDC_RUN_LAST},
                           {history_->CalcRangeRef(), IDC_RANGE_FIRST, IDC_RANGE_LAST}};
  for (const SGroup& g : groups) {
    // A stored value without its button shows (and becomes) the first.
    if (g.member > static_cast<uint16_t>(g.last - g.first)) g.member = 0;
    AddField(new CQdRadioField(g.first, g.last, MakeFieldData(&g.member)));
  }
  InitFields();
}

CSulvekSPCPSDHistoryEditor::~CSulvekSPCPSDHistoryEditor() = default;

// ---------------------------------------------------------------- installation

void InstallHgporoSPCEditors() {
  CSulvekSPCVarList::SetEditor([](CSulvekSPCVarList& list, plat::Window* parent) {
    if (!GetDialogTemplateSize(CSulvekSPCOptionsEditor::IDD).created) return false;
    CSulvekSPCOptionsEditor dialog(parent, list);
    return dialog.RunModal();
  });
  CHgporoSPCOpt::SetOptionsEditorOpener([](CHgporoSPCOpt& options, plat::Window* parent) {
    return OpenSPCOptionsEditor<CHgporoSPCOptEditor>(options, parent);
  });
  CSulvekSPCPSDHistory::SetEditorFactory([](CSulvekSPCPSDHistory& history, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame) return;
    new CSulvekSPCPSDHistoryEditor(&history, frame);  // the frame owns its pages
    frame->ShowPage(0);
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* spc = dynamic_cast<CHgporoSPCOpt*>(&record)) return spc->EditOptions(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}
