// CRSGraphCurveDlg: the dialog in which the user changes how one curve of a
// report graph is drawn: draw mode, symbol, smoothing, pen style, line and
// fill colour. It edits the curve item of the report document, so the
// change is stored and printed as shown. Lists are enabled by the draw mode:
// smoothing with lines, the symbol with symbols, the line colour with either,
// the pen style with lines drawn one pixel wide, the fill colour with bars.
#pragma once
#include "forms/QdFormDialog.h"

class CReportGraphCurve;
class CQdComboBoxField;

enum : int {
  IDD_GRAPH_CURVE = 1051,
  IDC_CURVE_DRAW_MODE = 1510,
  IDC_CURVE_SYMBOL = 1511,
  IDC_CURVE_SMOOTH = 1512,
  IDC_CURVE_LINE_COLOUR = 1515,
  IDC_CURVE_FILL_COLOUR = 1519,
  IDC_CURVE_PEN_STYLE = 1522,
  IDC_CURVE_SYMBOL_LABEL = 1540,
  IDC_CURVE_PEN_LABEL = 1541,
  IDC_CURVE_SMOOTH_LABEL = 1543,
};

class CRSGraphCurveDlg : public CMessageFormDlg {
 public:
  CRSGraphCurveDlg(plat::Window* parent, const CReportGraphCurve& curve);
  ~CRSGraphCurveDlg() override;
  bool InitFields() override;

  // Writes the choices into the curve (and the twins styled like it).
  void ApplyTo(CReportGraphCurve& curve) const;
  void ApplyEnabling();

  int drawMode = 1;
  int symbol = 0;
  int smoothing = 0;
  int penStyle = 0;
  plat::Color lineColour = 0;
  plat::Color fillColour = 0;

 private:
  void ReadLists();
  void ChooseColour(plat::Color& colour);
  CQdComboBoxField* mode_ = nullptr;
  CQdComboBoxField* smooth_ = nullptr;
  CQdComboBoxField* symbol_ = nullptr;
  CQdComboBoxField* pen_ = nullptr;
};

// Runs the dialog for a curve and applies it on OK; the dialog result
// (IDOK or IDCANCEL).
int EditCurveStyle(CReportGraphCurve& curve, plat::Window* parent);
