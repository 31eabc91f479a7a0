#include "gasads/ui/ModelReportEditors.h"

#include <algorithm>
#include <memory>

#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdFormView.h"
#include "forms/StaticField.h"
#include "forms/UnitText.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "documents/SampleInformation.h"
#include "documents/SampleNaming.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

CFPlotEditor::FileChooser& Chooser() {
  static CFPlotEditor::FileChooser chooser;
  return chooser;
}

// The program's file selector over the sample folder, one existing sample.
bool ChooseSample(CFileSpec& out) {
  if (Chooser()) return Chooser()(out);
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  // The selector opens on the name the next gas-adsorption sample gets;
  // browsing for a reference makes no sample, so the counter stays.
  ProposeSampleFileName(initial, 300);
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CFPlotEditor::IDS_OPEN_SAMPLE);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(1);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

using Field = CQdNumericEditField<double>;

Field* Number(CQdFieldContainerBase& c, int id, double* value, int width, int decimals, int label, int unit,
              const CUnits& units, double lo, double hi) {
  Field* f = AddRawNumericField(c, id, value, width, decimals, label, unit, units);
  if (f) f->SetRange(lo, hi);
  return f;
}

// A plain member in the number format of a quantity (its unit, width,
// decimals, notation and range).
Field* Quantity(CQdFieldContainerBase& c, int id, double* value, const CFmtNum& fmt, int label, int unit) {
  if (!value) return nullptr;
  auto* f = static_cast<Field*>(c.AddField(new Field(id, *value, fmt.editSpec.width, fmt.editSpec.decimals,
                                                     fmt.editSpec.notation, label, unit, fmt.units)));
  if (f) f->SetRange(fmt.minimum, fmt.maximum);
  return f;
}

// How one plot's fields are made.
struct SAxis {
  int width, decimals;
  CUnits units;
  double lo, hi;
};

struct SPlotFields {
  CQdCheckField *plot = nullptr, *overlay = nullptr, *autoX = nullptr, *autoY = nullptr;
  Field *x0 = nullptr, *x1 = nullptr, *y0 = nullptr, *y1 = nullptr;
};

// The label statics of a plot's range fields (0: none); each greys with
// its field.
struct SPlotLabels {
  int x0 = 0, y0 = 0, y1 = 0;
};
constexpr SPlotLabels kFirstPlotLabels{11057, 11060, 0};
constexpr SPlotLabels kSecondPlotLabels{11061, 11062, 0};

// The plot box, its overlay and automatic-scale boxes and the axis ranges.
// withRange: the plot box closes the ranges too (through their automatic
// boxes, so opening the plot again gives them the state those ask for);
// otherwise a range follows its automatic box alone.
SPlotFields BuildPlot(CQdFieldContainerBase& c, uint16_t& output, CPlotData& p, int plotId, int overlayId, int autoXId,
                      int autoYId, int x0Id, int x1Id, int y0Id, int y1Id, const SAxis& x, const SAxis& y,
                      bool withRange, int xUnitStatic, int yUnitStatic, CQdField* xUnitText = nullptr,
                      SPlotLabels labels = {}) {
  SPlotFields f;
  f.plot = Check(c, output, plotId);
  f.overlay = Check(c, p.Flag(kPlotAllDataSets), overlayId);
  f.autoX = Check(c, p.Flag(kPlotAutoX), autoXId);
  f.x0 = Number(c, x0Id, &p.Corner(kPlotMinCorner).x, x.width, x.decimals, labels.x0, 0, x.units, x.lo, x.hi);
  f.x1 = Number(c, x1Id, &p.Corner(kPlotMaxCorner).x, x.width, x.decimals, 0, xUnitStatic, x.units, x.lo, x.hi);
  f.autoY = Check(c, p.Flag(kPlotAutoY), autoYId);
  f.y0 = Number(c, y0Id, &p.Corner(kPlotMinCorner).y, y.width, y.decimals, labels.y0, 0, y.units, y.lo, y.hi);
  f.y1 = Number(c, y1Id, &p.Corner(kPlotMaxCorner).y, y.width, y.decimals, labels.y1, yUnitStatic, y.units, y.lo, y.hi);
  for (CQdField* t : std::initializer_list<CQdField*>{f.overlay, f.autoX, f.autoY})
    if (f.plot && t) f.plot->EnableWhenChecked(t, false);
  for (CQdField* t : std::initializer_list<CQdField*>{f.x0, f.x1, xUnitText})
    if (f.autoX && t) f.autoX->DisableWhenChecked(t, withRange);
  for (CQdField* t : std::initializer_list<CQdField*>{f.y0, f.y1})
    if (f.autoY && t) f.autoY->DisableWhenChecked(t, withRange);
  return f;
}

void Pair(CQdFieldContainerBase& c, CQdEditorBase* editor, Field* lo, Field* hi) {
  if (lo && hi) c.AddMinMaxSubEditor(editor, lo, hi, 0);
}

template <class R>
void AddPressuresButton(CQdEditor& editor, int templateId, R& report) {
  if (!TemplateHas(templateId, IDC_MODEL_PRESSURES)) return;
  if (CQdButtonField* b = editor.AddButtonField(IDC_MODEL_PRESSURES))
    b->setNotifyClicked([&editor, &report] {
      report.EditReportPressures(editor.GetWnd(), report.GetPressureRange(), nullptr, nullptr,
                               [&editor] { editor.SetModified(true); });
    });
}

void FinishForm(CQdEditor& editor) {
  editor.InitFields();
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(&editor, editor.GetKey());
    if (answer.response == HRX_ACCEPTED) editor.ApplySampleStatus(answer.status, true);
  }
}

}  // namespace

// ---------------------------------------------------------------- f-plot

void CFPlotEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CFPlotEditor::CFPlotEditor(CFPlotReportType& report, CContainer* frame)
    : CQdEditor(IDD, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  if (CQdButtonField* b = AddButtonField(IDC_FPLOT_BROWSE)) b->setNotifyClicked([this] { BrowseReference(); });
  AddPressuresButton(*this, IDD, report_);
  Check(*this, report_.tabular, IDC_MODEL_TABULAR);
  SPlotFields p = BuildPlot(*this, report_.plot, report_.plotSettings, IDC_MODEL_PLOT, IDC_MODEL_PLOT_OVERLAY,
                            IDC_MODEL_PLOT_AUTO_X, IDC_MODEL_PLOT_AUTO_Y, IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_X_MAX,
                            IDC_MODEL_PLOT_Y_MIN, IDC_MODEL_PLOT_Y_MAX, {11, 9, UT_RelativePressure(), 0, 1},
                            {9, 4, CUnits(), -1000, 1000}, true, 11051, 0, nullptr, {11057, 11060, 11052});
  AddStaticField(IDC_FPLOT_REFERENCE, report_.referenceFile.GetDisplayPath());
  Pair(*this, this, p.x0, p.x1);
  Pair(*this, this, p.y0, p.y1);
  FinishForm(*this);
}

bool CFPlotEditor::LoadReferenceIsotherm(const CFileSpec& file, std::vector<CQdPoint>& table) {
  std::vector<CQdPoint> points;
  {
    CLogQuietScope quiet;
    std::unique_ptr<CGasAdsSample> sample(static_cast<CGasAdsSample*>(CreateGasAdsSample(file, HRX_READER)));
    auto* data = sample && sample->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
    if (data) {
      CGasAdsSampleSource source(*sample);
      GAD gad(source);
      data->FillGAD(gad);
      const CPressureTable& rows = gad.MainIsotherm();
      for (uint16_t i = 0; i < rows.GetCount(); ++i)
        points.emplace_back(rows.GetRow(i).Value(1), rows.GetRow(i).Value(4));
    }
  }
  // A file that gives no isotherm must not wipe the reference the report
  // has: the user is told and the table stays.
  if (points.empty()) {
    CStr text(static_cast<unsigned>(IDS_NOT_A_REFERENCE));
    text.ReplaceAll(CStr(u"%1%"), file.GetDisplayPath());
    LogMessageBox(text, GetWnd(), 2);
    return false;
  }
  table = std::move(points);
  return true;
}

bool CFPlotEditor::BrowseReference() {
  CFileSpec file;
  if (!ChooseSample(file)) return false;
  if (!LoadReferenceIsotherm(file, report_.reference)) return false;
  report_.referenceFile = file;
  if (CQdField* f = FindField(IDC_FPLOT_REFERENCE)) f->SetText(file.GetDisplayPath());
  UpdateFields();
  SetModified(true);
  return true;
}

// ---------------------------------------------------------------- Freundlich and Temkin

CFreundlichEditor::CFreundlichEditor(CFreundlichReportType& report, CContainer* frame)
    : CQdEditor(IDD, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  CFreundlichReportType& r = report_;
  CQdCheckField* fixed = Check(*this, r.relativeToMonolayer, IDC_MODEL_FIXED_CAPACITY);
  Field* capacity = Quantity(*this, IDC_MODEL_CAPACITY, &r.capacity, MonolayerCapacityFmt(), 0, IDC_MODEL_CAPACITY_UNIT);
  if (fixed && capacity) fixed->EnableWhenChecked(capacity, false);
  AddPressuresButton(*this, IDD, r);
  if (TemplateHas(IDD, IDC_MODEL_OPTION_FIRST))
    for (int i = 0; i < 3; ++i) Check(*this, r.options[static_cast<size_t>(i)], IDC_MODEL_OPTION_FIRST + i);
  Check(*this, r.tabular, IDC_MODEL_TABULAR);
  auto* unitText = static_cast<CQdField*>(AddField(new CUnitText(
      IDC_MODEL_PLOT_X_UNIT, UnitSelection_GasPressureSym(),
      {CUnitText::SChoiceText{38, IDS_LOG_P_UPPER}, CUnitText::SChoiceText{39, IDS_LOG_P_LOWER}, CUnitText::SChoiceText{}})));
  SPlotFields first =
      BuildPlot(*this, r.logLogPlot, r.logLogSettings, IDC_MODEL_PLOT, IDC_MODEL_PLOT_OVERLAY, IDC_MODEL_PLOT_AUTO_X,
                IDC_MODEL_PLOT_AUTO_Y, IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_X_MAX, IDC_MODEL_PLOT_Y_MIN,
                IDC_MODEL_PLOT_Y_MAX, {7, 5, UT_GasLogPressure(), -5, 3}, {6, 4, UT_GasLogAmountAdsorbed(), -4, 4}, true,
                0, 11052, unitText, kFirstPlotLabels);
  const double q = VolumeAdsFmt().maximum;
  SPlotFields second =
      BuildPlot(*this, r.isothermPlot, r.isothermSettings, IDC_MODEL_ISO, IDC_MODEL_ISO_OVERLAY, IDC_MODEL_ISO_AUTO_X,
                IDC_MODEL_ISO_AUTO_Y, IDC_MODEL_ISO_X_MIN, IDC_MODEL_ISO_X_MAX, IDC_MODEL_ISO_Y_MIN, IDC_MODEL_ISO_Y_MAX,
                {11, 6, UT_GasPressure(), 0, 1000}, {10, 4, UT_GasAmountAdsorbed(), -q, q}, false, 11053, 11054, nullptr,
                kSecondPlotLabels);
  Pair(*this, this, first.y0, first.y1);
  Pair(*this, this, second.x0, second.x1);
  Pair(*this, this, second.y0, second.y1);
  FinishForm(*this);
}

CTemkinEditor::CTemkinEditor(CTemkinReportType& report, CContainer* frame)
    : CQdEditor(IDD, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  CTemkinReportType& r = report_;
  CQdCheckField* fixed = Check(*this, r.useCapacity, IDC_MODEL_FIXED_CAPACITY);
  Field* capacity = Quantity(*this, IDC_MODEL_CAPACITY, &r.capacity, MonolayerCapacityFmt(), 0, IDC_MODEL_CAPACITY_UNIT);
  if (fixed && capacity) fixed->EnableWhenChecked(capacity, false);
  CQdCheckField* fixedHeat = Check(*this, r.useHeat, IDC_TEMKIN_FIXED_HEAT);
  // A stored heat below what the field accepts is shown, and kept, at the
  // smallest accepted value.
  r.heat = std::max(r.heat, HeatOfAdsorptionFmt().minimum);
  Field* heat = Quantity(*this, IDC_TEMKIN_HEAT, &r.heat, HeatOfAdsorptionFmt(), IDC_TEMKIN_HEAT_LABEL, 0);
  if (fixedHeat && heat) fixedHeat->EnableWhenChecked(heat, false);
  AddPressuresButton(*this, IDD, r);
  if (TemplateHas(IDD, IDC_MODEL_OPTION_FIRST))
    for (int i = 0; i < 3; ++i) Check(*this, r.options[static_cast<size_t>(i)], IDC_MODEL_OPTION_FIRST + i);
  Check(*this, r.tabular, IDC_MODEL_TABULAR);
  auto* unitText = static_cast<CQdField*>(AddField(new CUnitText(
      IDC_MODEL_PLOT_X_UNIT, UnitSelection_GasPressureSym(),
      {CUnitText::SChoiceText{38, IDS_LN_P_UPPER}, CUnitText::SChoiceText{39, IDS_LN_P_LOWER}, CUnitText::SChoiceText{}})));
  const double q = VolumeAdsFmt().maximum;
  SPlotFields first =
      BuildPlot(*this, r.temkinPlot, r.temkinSettings, IDC_MODEL_PLOT, IDC_MODEL_PLOT_OVERLAY, IDC_MODEL_PLOT_AUTO_X,
                IDC_MODEL_PLOT_AUTO_Y, IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_X_MAX, IDC_MODEL_PLOT_Y_MIN,
                IDC_MODEL_PLOT_Y_MAX, {9, 5, UT_GasLnPressure(), -12, 7}, {9, 4, UT_GasAmountAdsorbed(), -q, q}, true, 0,
                11052, unitText, kFirstPlotLabels);
  SPlotFields second =
      BuildPlot(*this, r.isothermPlot, r.isothermSettings, IDC_MODEL_ISO, IDC_MODEL_ISO_OVERLAY, IDC_MODEL_ISO_AUTO_X,
                IDC_MODEL_ISO_AUTO_Y, IDC_MODEL_ISO_X_MIN, IDC_MODEL_ISO_X_MAX, IDC_MODEL_ISO_Y_MIN, IDC_MODEL_ISO_Y_MAX,
                {11, 6, UT_GasPressure(), 0, 1000}, {9, 4, UT_GasAmountAdsorbed(), -q, q}, false, 11053, 11054, nullptr,
                kSecondPlotLabels);
  Pair(*this, this, first.y0, first.y1);
  Pair(*this, this, second.y0, second.y1);
  FinishForm(*this);
}

// ---------------------------------------------------------------- install

namespace {

template <class E, class R>
void InstallForm(uint16_t listId) {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* r = dynamic_cast<R*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!r || !container || !GetDialogTemplateSize(E::IDD).created) return false;
    return (new E(*r, container))->Exists();
  };
  CReportType::SetEditors(listId, std::move(e));
}

}  // namespace

void InstallModelReportEditors() {
  InstallForm<CFPlotEditor, CFPlotReportType>(CFPlotReportType::kListId);
  InstallForm<CFreundlichEditor, CFreundlichReportType>(CFreundlichReportType::kListId);
  InstallForm<CTemkinEditor, CTemkinReportType>(CTemkinReportType::kListId);
}
