#include "gasads/ui/GasAdsSPCChooser.h"

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "gasads/GasAdsSampleInfo.h"

namespace {

constexpr double kNewVariablePressure = 760.0;  // mmHg: every variable the chooser adds starts with it

void BindFlags(CQdFieldContainerBase& form, CGLSPCOptionsEditor::Flags& flags, bool mainTemplate) {
  for (int i = 0; i < CGasLibSPCVariable::kCount; ++i)
    if (CGLSPCOptionsEditor::InMainTemplate(i) == mainTemplate)
      form.AddShortCheckField(flags[static_cast<size_t>(i)], CGLSPCOptionsEditor::IDC_FIRST_VARIABLE + i);
}

}  // namespace

bool CGLSPCOptionsEditor::InMainTemplate(int entry) {
  // The main page: the sample and analysis values, BET, Langmuir, t-plot,
  // the single-point values and the user parameters; the pore-size
  // methods are on the further page.
  if (entry >= 0 && entry <= 24) return true;        // 100-124
  if (entry == 34 || entry == 35) return true;       // the free spaces
  if (entry >= 43 && entry <= 46) return true;       // user parameters, particle size
  if (entry == 53 || entry == 54 || entry == 57) return true;  // 4V/A, port volume
  return false;
}

CGLSPCOptionsEditor::CGLSPCOptionsEditor(plat::Window* parent, CGasLibSPCVarList& list)
    : CMessageFormDlg(parent, IDD_CHOOSER, false, true), list_(list) {
  pressure_.SetValue(kNewVariablePressure);
  for (const auto& v : list_.GetVariables()) {
    const int entry = v ? SPCChooserEntry(v->GetId()) : -1;
    if (entry >= 0) flags_[static_cast<size_t>(entry)] = 1;
  }
  if (auto* more = AddButtonField(IDC_MORE)) more->setNotifyClicked([this] { RunMoreVariables(); });
  BindFlags(*this, flags_, true);
}

CGLSPCOptionsEditor::~CGLSPCOptionsEditor() = default;

bool CGLSPCOptionsEditor::InitFields() {
  // The user parameters: offered only when the default sample shows them.
  const CGasAdsSmpInfo* info = DefaultGasAdsSampleInfo();
  std::array<const CUserParameter*, 3> rows{};
  for (int n = 0; n < 3; ++n) {
    rows[static_cast<size_t>(n)] = info ? &info->GetUserParameterList().GetAt(static_cast<size_t>(n)) : nullptr;
    if (!rows[static_cast<size_t>(n)] || rows[static_cast<size_t>(n)]->DisplayFlag != 0)
      flags_[static_cast<size_t>(IDC_USER_PARAMETER_1 + n - IDC_FIRST_VARIABLE)] = 0;
  }
  const bool ok = CMessageFormDlg::InitFields();
  for (int n = 0; n < 3; ++n) {
    const int id = IDC_USER_PARAMETER_1 + n;
    const CUserParameter* row = rows[static_cast<size_t>(n)];
    if (!row || row->DisplayFlag != 0) ShowField(id, false);
    else if (plat::Window* box = GetDlgItem(id)) box->SetWindowText(row->Name.Std());
  }
  const std::u16string caption = GetWindowText();
  title_ = list_.GetTitle() + CStr(u" ") + CStr(caption.c_str());
  SetWindowText(title_.Std());
  if (ok) SetPoreWidthTexts(*this);
  return ok;
}

void CGLSPCOptionsEditor::SetPoreWidthTexts(plat::Window& dialog) {
  CStr word = UnitSelection_BJHPoreDim()->GetChoiceLabel();
  word.MakeLower();
  const std::pair<int, unsigned> texts[] = {{IDC_BJH_AD_WIDTH, IDS_BJH_AD_WIDTH},
                                            {IDC_BJH_DES_WIDTH, IDS_BJH_DES_WIDTH},
                                            {IDC_DH_AD_WIDTH, IDS_DH_AD_WIDTH},
                                            {IDC_DH_DES_WIDTH, IDS_DH_DES_WIDTH}};
  for (const auto& [id, text] : texts)
    if (plat::Window* w = dialog.GetDlgItem(id)) w->SetWindowText(FormatTextWith(CStr(text), word.ToWide()).Std());
}

bool CGLSPCOptionsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  list_.Reset();
  for (int i = 0; i < CGasLibSPCVariable::kCount; ++i)
    if (flags_[static_cast<size_t>(i)]) list_.AddVariable(CGasLibSPCVariable(SPCChooserId(i), pressure_.GetValue(), 0));
  return true;
}

bool CGLSPCOptionsEditor::RunMoreVariables() {
  CGLSPCMoreOptionsEditor more(*this);
  return more.RunModal();
}

CGLSPCMoreOptionsEditor::CGLSPCMoreOptionsEditor(CGLSPCOptionsEditor& chooser)
    : CMessageFormDlg(&chooser, CGLSPCOptionsEditor::IDD_MORE, false, true), chooser_(chooser), flags_(chooser.GetFlags()) {
  BindFlags(*this, flags_, false);
}

bool CGLSPCMoreOptionsEditor::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText(chooser_.GetTitle().Std());
  if (ok) CGLSPCOptionsEditor::SetPoreWidthTexts(*this);
  return ok;
}

bool CGLSPCMoreOptionsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  // Only an accepted page hands its choices back; Cancel leaves the
  // chooser's flags as they were.
  chooser_.GetFlags() = flags_;
  return true;
}

void InstallGasAdsSPCVariableChooser() {
  SetSPCVariableChooser([](CGasLibSPCVarList& list, plat::Window* parent) {
    CGLSPCOptionsEditor dlg(parent, list);
    return dlg.RunModal();
  });
}
