#include "reports/output/CurveOptionsDlg.h"

#include "forms/ButtonField.h"
#include "forms/QdComboField.h"
#include "platform/ui/ColorDialog.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportStyles.h"
#include "reports/output/CurveGraphView.h"

namespace {

struct SList {
  int control;
  unsigned firstString, lastString;
};
// In the order the lists are filled; the entry index is the stored code.
constexpr SList kLists[] = {
    {IDC_CURVE_DRAW_MODE, 2860, 2863},
    {IDC_CURVE_SMOOTH, 2864, 2865},
    {IDC_CURVE_SYMBOL, 3770, 3781},
    {IDC_CURVE_PEN_STYLE, 2876, 2880},
};

}  // namespace

CRSGraphCurveDlg::CRSGraphCurveDlg(plat::Window* parent, const CReportGraphCurve& curve)
    : CMessageFormDlg(parent, IDD_GRAPH_CURVE) {
  drawMode = curve.GetDrawMode();
  symbol = curve.GetSymbol();
  smoothing = curve.GetSmooth() ? 1 : 0;
  lineColour = curve.GetLineColor();
  fillColour = curve.GetFillColor();
  // A pen style the dialog does not list shows as solid.
  penStyle = curve.GetPenStyle() >= 1 && curve.GetPenStyle() <= 4 ? curve.GetPenStyle() : 0;

  int* members[] = {&drawMode, &smoothing, &symbol, &penStyle};
  CQdComboBoxField** fields[] = {&mode_, &smooth_, &symbol_, &pen_};
  for (size_t k = 0; k < 4; ++k) {
    const SList& l = kLists[k];
    auto* combo = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<int>(l.control, members[k])));
    *fields[k] = combo;
    if (!combo) continue;
    const int last = static_cast<int>(l.lastString - l.firstString);
    for (unsigned id = l.firstString; id <= l.lastString; ++id)
      combo->AddItem(CStr(id), static_cast<int>(id - l.firstString), false);
    // A stored code beyond the list selects nothing rather than a wrong entry.
    if (*members[k] < 0 || *members[k] > last) *members[k] = -1;
    combo->setNotifyChanged([this] {
      ReadLists();
      ApplyEnabling();
    });
  }
  if (CQdButtonField* b = AddButtonField(IDC_CURVE_LINE_COLOUR)) b->setNotifyClicked([this] { ChooseColour(lineColour); });
  if (CQdButtonField* b = AddButtonField(IDC_CURVE_FILL_COLOUR)) b->setNotifyClicked([this] { ChooseColour(fillColour); });
}

CRSGraphCurveDlg::~CRSGraphCurveDlg() = default;

bool CRSGraphCurveDlg::InitFields() {
  const bool r = CMessageFormDlg::InitFields();
  ApplyEnabling();
  return r;
}

void CRSGraphCurveDlg::ReadLists() {
  if (mode_ && mode_->GetCurSel() >= 0) drawMode = mode_->GetCurSel();
  if (smooth_ && smooth_->GetCurSel() >= 0) smoothing = smooth_->GetCurSel();
  if (symbol_ && symbol_->GetCurSel() >= 0) symbol = symbol_->GetCurSel();
  if (pen_ && pen_->GetCurSel() >= 0) penStyle = pen_->GetCurSel();
}

void CRSGraphCurveDlg::ApplyEnabling() {
  const int a = drawMode;
  const bool line = a == 1 || a == 3;
  const bool symbols = a == 2 || a == 3;
  const bool thin = std::get<0>(GetGraphStyleDefaults()) == 1;
  EnableField(IDC_CURVE_SMOOTH, line);
  EnableField(IDC_CURVE_SMOOTH_LABEL, line);
  EnableField(IDC_CURVE_SYMBOL, symbols);
  EnableField(IDC_CURVE_SYMBOL_LABEL, symbols);
  EnableField(IDC_CURVE_LINE_COLOUR, line || symbols);
  EnableField(IDC_CURVE_PEN_STYLE, line && thin);
  EnableField(IDC_CURVE_PEN_LABEL, line && thin);
  EnableField(IDC_CURVE_FILL_COLOUR, a == 0);
}

void CRSGraphCurveDlg::ChooseColour(plat::Color& colour) {
  plat::Color c = colour;
  if (plat::RunColorDialog(this, c)) colour = c;
}

void CRSGraphCurveDlg::ApplyTo(CReportGraphCurve& curve) const {
  if (drawMode >= 0) curve.SetDrawMode(drawMode);
  // The dialog has no hollow choice: symbols come out filled.
  if (symbol >= 0) curve.SetSymbol(symbol, false);
  if (smoothing >= 0) curve.SetSmooth(smoothing);
  curve.SetLineColor(lineColour);
  curve.SetPenStyle(penStyle >= 1 && penStyle <= 4 ? penStyle : 0);
  curve.SetFillColor(fillColour);
}

int EditCurveStyle(CReportGraphCurve& curve, plat::Window* parent) {
  CRSGraphCurveDlg dlg(parent, curve);
  if (!dlg.RunModal()) return plat::IDCANCEL;
  dlg.ApplyTo(curve);
  return plat::IDOK;
}

int CCurveGraphView::EditStyle(plat::Window* parent) { return curve_ ? EditCurveStyle(*curve_, parent) : plat::IDCANCEL; }
