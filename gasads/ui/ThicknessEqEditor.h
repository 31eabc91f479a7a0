// The editors of the five formula thickness equations (Halsey, Harkins and
// Jura, Kruk-Jaroniec-Sayari, carbon black, Broekhoff-de Boer): the three
// coefficients of the equation, each a number with its own width, decimals
// and limits, stored in the equation at every valid keystroke. Each kind has
// a form view (EquationEditor, a page in a child window of the report
// editor's document frame, whose formula statics follow the relative-
// pressure unit) and a modal dialog (CThicknessEqDlg) over one template.
//
// In the form view a coefficient that changed tells the owner (an
// interactive report editor recalculates there) when the field is left; the
// dialog tells nobody: its OK or Cancel keeps or restores the equation.
#pragma once
#include <functional>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "models/ThicknessFunction.h"
#include "reports/output/InteractiveModalDialog.h"

class CQdFieldContainerBase;
class Equation;

enum : int {
  IDD_THICKNESS_HALSEY = 5153, IDD_THICKNESS_HARKINS = 5154, IDD_THICKNESS_KJS = 5155, IDD_THICKNESS_CARBON = 5156,
  IDD_THICKNESS_BROEKHOFF = 5275, IDD_THICKNESS_CURVE = 5274,
};

namespace NThicknessEq {

struct SCoefficient {
  int controlId;
  CThicknessFunction::EField field;
  int width;
  int decimals;
  double minimum;
  double maximum;
};
struct SFormulaStatic {
  int controlId;
  unsigned formatId;  // "%s": the relative-pressure unit
};

// The template of a kind's editors (0 for a type outside 0..5).
int TemplateId(CThicknessFunction::EType kind);
// The coefficient fields of a formula kind in creation order (none for the
// user-defined curve).
const std::vector<SCoefficient>& Coefficients(CThicknessFunction::EType kind);
const std::vector<SFormulaStatic>& FormulaStatics(CThicknessFunction::EType kind);

// Creates the coefficient fields over the equation; onChanged (may be
// empty) runs when a changed coefficient's field is left.
void BuildCoefficientFields(CQdFieldContainerBase& container, Equation& equation,
                            std::function<void()> onChanged);

}  // namespace NThicknessEq

class EquationEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  // ownerChanged: the owner editor's reaction to a change (may be empty).
  EquationEditor(Equation& equation, CContainer* frame, const CFileSpec& file,
                 std::function<void()> ownerChanged);
  ~EquationEditor() override;

  void RevertData() override;
  // Rewrites the formula statics in the current relative-pressure unit.
  virtual void UpdateUnitLabels();
  void OnUnitSelectionChange() override { UpdateUnitLabels(); }
  Equation& GetEquation() const { return equation_; }

 private:
  void OnCoefficientChanged();
  Equation& equation_;
  std::function<void()> ownerChanged_;
};

class CThicknessEqDlg : public CInteractiveModalDialog {
 public:
  // editor: the report editor the dialog opens over (may be null).
  CThicknessEqDlg(plat::Window* parent, CQdEditorBase* editor, Equation& equation);
  Equation& GetEquation() const { return equation_; }

 private:
  Equation& equation_;
};

// The user-defined curve's page and dialog (their grid lives in
// ThicknessEqCurveEditor.h, kept out of the report editors' includes).
CQdEditor* CreateThicknessCurvePage(Equation& curve, CContainer* frame, const CStr& text,
                                    const CFileSpec& file, std::function<void()> ownerChanged);
// True on OK.
bool RunThicknessCurveDialog(plat::Window* parent, CQdEditorBase* editor, Equation& curve);
