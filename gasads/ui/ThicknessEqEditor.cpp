#include "gasads/ui/ThicknessEqEditor.h"

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/FieldContainer.h"
#include "forms/QdNumericEditField.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ui/RawNumericField.h"

namespace NThicknessEq {

namespace {
using TF = CThicknessFunction;
}  // namespace

int TemplateId(CThicknessFunction::EType kind) {
  switch (kind) {
    case TF::Halsey: return IDD_THICKNESS_HALSEY;
    case TF::Harkins: return IDD_THICKNESS_HARKINS;
    case TF::Carbon: return IDD_THICKNESS_CARBON;
    case TF::BroekhoffDeBoer: return IDD_THICKNESS_BROEKHOFF;
    case TF::UserDefined: return IDD_THICKNESS_CURVE;
    case TF::KrukJaroniecSayari: return IDD_THICKNESS_KJS;
  }
  return 0;
}

const std::vector<SCoefficient>& Coefficients(CThicknessFunction::EType kind) {
  // A is coefficient 0, B 1 and C 2 of the thickness function.
  static const std::vector<SCoefficient> halsey = {
      {11260, TF::C1, 11, 3, -1, 99999},
      {11261, TF::C0, 11, 3, -100, -0.01},
      {11262, TF::C2, 11, 3, 0.01, 1.0},
  };
  static const std::vector<SCoefficient> harkins = {
      {11272, TF::C1, 9, 4, 0.0001, 9999},
      {11270, TF::C0, 9, 4, 0.0001, 9999},
      {11271, TF::C2, 6, 3, 0.01, 10},
  };
  static const std::vector<SCoefficient> kjs = {
      {11272, TF::C1, 10, 5, 0.00001, 9999},
      {11270, TF::C0, 9, 4, 0.0001, 9999},
      {11271, TF::C2, 6, 4, 0.01, 1.0},
  };
  static const std::vector<SCoefficient> carbon = {
      {11200, TF::C2, 9, 4, 0.0001, 9999.9999},
      {11201, TF::C1, 9, 4, 0.0001, 9999.9999},
      {11202, TF::C0, 9, 4, 0.0001, 9999.9999},
  };
  static const std::vector<SCoefficient> broekhoff = {
      {100, TF::C0, 9, 4, -9999.9999, -0.0001},
      {101, TF::C1, 9, 4, 0.0001, 9999.9999},
      {102, TF::C2, 9, 4, -9999.9999, 0.0001},
  };
  static const std::vector<SCoefficient> none;
  switch (kind) {
    case TF::Halsey: return halsey;
    case TF::Harkins: return harkins;
    case TF::Carbon: return carbon;
    case TF::BroekhoffDeBoer: return broekhoff;
    case TF::KrukJaroniecSayari: return kjs;
    default: return none;
  }
}

const std::vector<SFormulaStatic>& FormulaStatics(CThicknessFunction::EType kind) {
  static const std::vector<SFormulaStatic> halsey = {{11263, 6410}};
  static const std::vector<SFormulaStatic> harkins = {{11273, 6411}};
  static const std::vector<SFormulaStatic> carbon = {{11203, 6412}, {11204, 6413}};
  static const std::vector<SFormulaStatic> broekhoff = {{103, 6414}};
  static const std::vector<SFormulaStatic> none;
  switch (kind) {
    case TF::Halsey: return halsey;
    case TF::Harkins:
    case TF::KrukJaroniecSayari: return harkins;
    case TF::Carbon: return carbon;
    case TF::BroekhoffDeBoer: return broekhoff;
    default: return none;
  }
}

void BuildCoefficientFields(CQdFieldContainerBase& c, Equation& equation, std::function<void()> onChanged) {
  for (const SCoefficient& row : Coefficients(equation.Function().GetType())) {
    CQdNumericEditField<double>* f = AddRawNumericField(c, row.controlId, &equation.Function().CoefficientRef(row.field),
                                                        row.width, row.decimals, 0, 0, CUnits());
    if (!f) continue;
    f->SetRange(row.minimum, row.maximum);
    // Every valid keystroke reaches the equation; the owner hears of the
    // change once the field is left.
    f->updateImmediately = true;
    if (onChanged) f->setNotifyChanged(onChanged);
  }
}

}  // namespace NThicknessEq

// ---------------------------------------------------------------- form view

EquationEditor::EquationEditor(Equation& equation, CContainer* frame, const CFileSpec& file,
                               std::function<void()> ownerChanged)
    : CQdEditor(NThicknessEq::TemplateId(equation.Function().GetType()), frame, &equation, file),
      equation_(equation),
      ownerChanged_(std::move(ownerChanged)) {
  NThicknessEq::BuildCoefficientFields(*this, equation_, [this] { OnCoefficientChanged(); });
  UpdateUnitLabels();
  InitFields();
  RefreshSampleStatus(false);
}

EquationEditor::~EquationEditor() = default;

void EquationEditor::OnCoefficientChanged() {
  if (ownerChanged_) ownerChanged_();
}

void EquationEditor::RevertData() {
  CQdEditor::RevertData();
  if (ownerChanged_) ownerChanged_();
}

void EquationEditor::UpdateUnitLabels() {
  const CStr unit = UT_RelativePressure().GetLabel();
  for (const NThicknessEq::SFormulaStatic& s : NThicknessEq::FormulaStatics(equation_.Function().GetType()))
    if (plat::Window* w = GetDlgItem(s.controlId))
      w->SetWindowText(FormatTextWith(CStr(s.formatId), unit.ToWide()).Std());
}

// ---------------------------------------------------------------- dialog

CThicknessEqDlg::CThicknessEqDlg(plat::Window* parent, CQdEditorBase* editor, Equation& equation)
    : CInteractiveModalDialog(parent, editor, NThicknessEq::TemplateId(equation.Function().GetType()), &equation),
      equation_(equation) {
  NThicknessEq::BuildCoefficientFields(*this, equation_, {});
}
