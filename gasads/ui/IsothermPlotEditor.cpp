#include "gasads/ui/IsothermPlotEditor.h"

#include <tuple>

#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "documents/HrxHub.h"
#include "forms/CheckField.h"
#include "forms/FieldContainer.h"
#include "forms/QdNumericEditField.h"
#include "reports/framework/PlotData.h"

namespace {

const CUnits* RelativeUnits() { return &PressureRelFmt().units; }
const CUnits* AbsoluteUnits() { return &PressureAbsFmt().units; }
const CUnits* QuantityUnits() { return &VolumeAdsFmt().units; }

constexpr SIsoPlotAxis kQuantityAxis{9, 4, -10000, 10000, &QuantityUnits};

const SIsoPlotSpec kSpecs[kIsoPlotKinds] = {
    {5080, {11, 9, 0, 1, &RelativeUnits}, kQuantityAxis},
    {5081, {11, 9, 1e-9, 1, &RelativeUnits}, kQuantityAxis},
    {5082, {10, 5, 0, 1000, &AbsoluteUnits}, kQuantityAxis},
    {5083, {10, 5, 1e-5, 1000, &AbsoluteUnits}, kQuantityAxis},
    // The composition plot: weight percent across, pressure up.
    {5084, {6, 2, 2, 120, nullptr}, {10, 5, 1e-5, 1000, &AbsoluteUnits}},
};

CQdNumericEditField<double>* LimitField(CQdFieldContainerBase& c, int id, double& value, const SIsoPlotAxis& axis,
                                        int label, int unit) {
  const CUnits units = axis.units ? *axis.units() : NoUnits();
  auto* f = static_cast<CQdNumericEditField<double>*>(
      c.AddField(new CQdNumericEditField<double>(id, value, axis.width, axis.decimals, label, unit, units)));
  if (f) f->SetRange(axis.minimum, axis.maximum);
  return f;
}

void ApplyStatus(CQdEditor& editor) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || editor.GetKey().IsNull()) return;
  const auto answer = hub->GetStatusRequest(&editor, editor.GetKey());
  if (answer.response == HRX_ACCEPTED) editor.ApplySampleStatus(answer.status, false);
}

}  // namespace

const SIsoPlotSpec& IsothermPlotSpec(int kind) {
  return kSpecs[kind >= 0 && kind < kIsoPlotKinds ? kind : 0];
}

void BuildPlotOptionFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CPlotData& plot, const SIsoPlotSpec& spec) {
  auto check = [&](int flag, int id) { return c.AddShortCheckField(reinterpret_cast<short&>(plot.Flag(flag)), id); };
  check(kPlotFirstBranch, IDC_ISOPLOT_LINES);
  check(kPlotSecondBranch, IDC_ISOPLOT_SYMBOLS);
  CQdCheckField* autoX = check(kPlotAutoX, IDC_ISOPLOT_AUTO_X);
  CQdNumericEditField<double>* x0 =
      LimitField(c, IDC_ISOPLOT_X_MIN, plot.Corner(kPlotMinCorner).x, spec.x, IDC_ISOPLOT_X_LABEL, 0);
  CQdNumericEditField<double>* x1 =
      LimitField(c, IDC_ISOPLOT_X_MAX, plot.Corner(kPlotMaxCorner).x, spec.x, 0, IDC_ISOPLOT_X_UNIT);
  CQdCheckField* autoY = check(kPlotAutoY, IDC_ISOPLOT_AUTO_Y);
  CQdNumericEditField<double>* y0 =
      LimitField(c, IDC_ISOPLOT_Y_MIN, plot.Corner(kPlotMinCorner).y, spec.y, IDC_ISOPLOT_Y_LABEL, 0);
  CQdNumericEditField<double>* y1 =
      LimitField(c, IDC_ISOPLOT_Y_MAX, plot.Corner(kPlotMaxCorner).y, spec.y, 0, IDC_ISOPLOT_Y_UNIT);
  // The manual range only counts while the automatic scale is off.
  for (auto [box, lo, hi] : {std::tuple{autoX, x0, x1}, std::tuple{autoY, y0, y1}}) {
    if (box && lo) box->DisableWhenChecked(lo, false);
    if (box && hi) box->DisableWhenChecked(hi, false);
    if (lo && hi) c.AddMinMaxSubEditor(editor, lo, hi, 0);
  }
}

CIsothermPlotOptionsEditor::CIsothermPlotOptionsEditor(int kind, CPlotData& plot, CContainer* frame,
                                                       const CFileSpec& file)
    : CQdEditor(IDD_ISO_PLOT_OPTIONS, frame, &plot, file), kind_(kind), plot_(plot) {
  BuildPlotOptionFields(*this, this, plot_, IsothermPlotSpec(kind_));
  InitFields();
  SetTitle(CStr(IsothermPlotSpec(kind_).title));
  ApplyStatus(*this);
}

CIsothermPlotOptionsEditor* CreatePlotOptionsEditor(int kind, CPlotData& plot, CContainer* frame,
                                                    const CFileSpec& file) {
  switch (kind) {
    case kIsoPlotLog: return new CLogPlotOptionsEditor(plot, frame, file);
    case kIsoPlotAbsLinear: return new CAbsLinearPlotOptionsEditor(plot, frame, file);
    case kIsoPlotAbsLog: return new CAbsLogPlotOptionsEditor(plot, frame, file);
    case kIsoPlotComposition: return new CPressCompPlotOptionsEditor(plot, frame, file);
    default: return new CLinearPlotOptionsEditor(plot, frame, file);
  }
}

CIsothermPlotOptionsDlg::CIsothermPlotOptionsDlg(plat::Window* parent, CQdEditorBase* editor, int kind,
                                                 CPlotData& plot)
    : CInteractiveModalDialog(parent, editor, IDD_ISO_PLOT_OPTIONS, &plot), kind_(kind) {
  BuildPlotOptionFields(*this, this, plot, IsothermPlotSpec(kind_));
}

bool CIsothermPlotOptionsDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  SetWindowText(CStr(IsothermPlotSpec(kind_).title).Std());
  return ok;
}
