#include "gasads/ui/DubininPlotEditor.h"

#include "core/UnitTypes.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "forms/UnitText.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/ui/RawNumericField.h"
#include "reports/framework/PlotData.h"

namespace {

CQdNumericEditField<double>* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals,
                                    int label, int unit, const CUnits& units, double lo, double hi) {
  CQdNumericEditField<double>* f = AddRawNumericField(c, id, value, width, decimals, label, unit, units);
  if (f) f->SetRange(lo, hi);
  return f;
}

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

void DisableWhen(CQdCheckField* box, std::initializer_list<CQdField*> targets) {
  if (!box) return;
  for (CQdField* f : targets)
    if (f) box->DisableWhenChecked(f, false);
}

}  // namespace

// ---------------------------------------------------------------- linear plot

void BuildDubininIsoFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CDubXIsoPlotData& plot) {
  CQdCheckField* autoX = c.AddShortCheckField(AsShort(plot.Flag(kPlotAutoX)), IDC_DUBP_AUTO_X);
  auto* x0 = Number(c, IDC_DUBP_X_MIN, &plot.Corner(kPlotMinCorner).x, 12, 6, IDC_DUBP_X_LABEL, 0, CUnits(), 0, 99999);
  auto* x1 = Number(c, IDC_DUBP_X_MAX, &plot.Corner(kPlotMaxCorner).x, 12, 6, 0, 0, CUnits(), 0, 99999);
  // The x of the linear plot is a power of log10(p0/p): the caption names
  // the pressure the quotient is taken of.
  CQdField* xUnit = c.AddField(new CUnitText(IDC_DUBP_X_UNIT, UT_InvRelativePressure()));
  CQdField* xNote = c.AddField(new CQdStaticField(IDC_DUBP_X_NOTE));
  CQdCheckField* autoY = c.AddShortCheckField(AsShort(plot.Flag(kPlotAutoY)), IDC_DUBP_AUTO_Y);
  auto* y0 = Number(c, IDC_DUBP_Y_MIN, &plot.Corner(kPlotMinCorner).y, 7, 5, IDC_DUBP_Y_LABEL, 0,
                    UT_GasLogAmountAdsorbed(), -5, 3);
  auto* y1 = Number(c, IDC_DUBP_Y_MAX, &plot.Corner(kPlotMaxCorner).y, 7, 5, 0, IDC_DUBP_Y_UNIT,
                    UT_GasLogAmountAdsorbed(), -5, 3);
  c.AddShortCheckField(AsShort(plot.Flag(kPlotAllDataSets)), IDC_DUBP_OVERLAY);
  DisableWhen(autoX, {x0, x1, xUnit, xNote});
  DisableWhen(autoY, {y0, y1});
  if (y0 && y1) c.AddMinMaxSubEditor(editor, y0, y1, 0);
}

CDubininIsoDlg::CDubininIsoDlg(plat::Window* parent, CQdEditorBase* owner, CDubXIsoPlotData& plot)
    : CInteractiveModalDialog(parent, owner, IDD_DUBININ_ISO_PLOT, &plot) {
  BuildDubininIsoFields(*this, this, plot);
}

DubininIsoEditor::DubininIsoEditor(CDubXIsoPlotData& plot, CContainer* frame, const CFileSpec& file)
    : CQdEditor(IDD_DUBININ_ISO_PLOT, frame, &plot, file) {
  BuildDubininIsoFields(*this, this, plot);
  InitFields();
  RefreshSampleStatus(false);
}

// ---------------------------------------------------------------- distribution plot

void CDubininBasePlotEditor::BuildFields(CQdFieldContainerBase& c) {
  lines_ = c.AddShortCheckField(AsShort(plot_.Flag(kPlotFirstBranch)), IDC_DUBP_LINES);
  symbols_ = c.AddShortCheckField(AsShort(plot_.Flag(kPlotSecondBranch)), IDC_DUBP_SYMBOLS);
  if (lines_) lines_->setNotifyClicked([this] { OnLinesChecked(); });
  if (symbols_) symbols_->setNotifyClicked([this] { OnSymbolsChecked(); });
  c.AddShortCheckField(AsShort(plot_.Flag(kPlotAllDataSets)), IDC_DUBP_OVERLAY);
  CQdCheckField* autoX = c.AddShortCheckField(AsShort(plot_.Flag(kPlotAutoX)), IDC_DUBP_AUTO_X);
  auto* x0 = Number(c, IDC_DUBP_X_MIN, &plot_.Corner(kPlotMinCorner).x, 7, 1, IDC_DUBP_X_LABEL, 0, UT_SmallLength(),
                    0, 10000);
  auto* x1 = Number(c, IDC_DUBP_X_MAX, &plot_.Corner(kPlotMaxCorner).x, 7, 1, 0, IDC_DUBP_X_UNIT, UT_SmallLength(),
                    0, 10000);
  CQdCheckField* autoY = c.AddShortCheckField(AsShort(plot_.Flag(kPlotAutoY)), IDC_DUBP_AUTO_Y);
  // The y range is typed per small length while the caption names the
  // differential volume it stands for.
  auto* y0 = Number(c, IDC_DUBP_Y_MIN, &plot_.Corner(kPlotMinCorner).y, 9, 4, IDC_DUBP_Y_LABEL, 0,
                    UT_SmallLength_Inv(), -9999, 9999);
  auto* y1 = Number(c, IDC_DUBP_Y_MAX, &plot_.Corner(kPlotMaxCorner).y, 9, 4, 0, 0, UT_SmallLength_Inv(), -9999, 9999);
  CQdField* yUnit = c.AddField(new CUnitText(IDC_DUBP_Y_UNIT, UT_DifferentialVolume()));
  DisableWhen(autoX, {x0, x1});
  DisableWhen(autoY, {y0, y1, yUnit});
  if (x0 && x1) c.AddMinMaxSubEditor(host_, x0, x1, 0);
  if (y0 && y1) c.AddMinMaxSubEditor(host_, y0, y1, 0);
}

// Lines or symbols: the curves always show one of them.
void CDubininBasePlotEditor::OnLinesChecked() {
  if (plot_.GetFlag(kPlotFirstBranch) || plot_.GetFlag(kPlotSecondBranch)) return;
  plot_.SetFlag(kPlotSecondBranch, 1);
  if (symbols_) symbols_->Load();
}

void CDubininBasePlotEditor::OnSymbolsChecked() {
  if (plot_.GetFlag(kPlotFirstBranch) || plot_.GetFlag(kPlotSecondBranch)) return;
  plot_.SetFlag(kPlotFirstBranch, 1);
  if (lines_) lines_->Load();
}

CDubininPlotDlg::CDubininPlotDlg(plat::Window* parent, CQdEditorBase* owner, CPlotData& plot)
    : CInteractiveModalDialog(parent, owner, IDD_DUBININ_PLOT, &plot), CDubininBasePlotEditor(this, plot) {
  BuildFields(*this);
  SetOpenCallback([this] { SetTitle(CStr(static_cast<unsigned>(IDS_DUB_DISTRIBUTION_TITLE))); });
}

DubininPlotEditor::DubininPlotEditor(CPlotData& plot, CContainer* frame, const CFileSpec& file)
    : CQdEditor(IDD_DUBININ_PLOT, frame, &plot, file), CDubininBasePlotEditor(this, plot) {
  BuildFields(*this);
  InitFields();
  SetTitle(CStr(static_cast<unsigned>(IDS_DUB_DISTRIBUTION_TITLE)));
  RefreshSampleStatus(false);
}
