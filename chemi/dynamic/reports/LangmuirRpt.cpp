#include "chemi/dynamic/reports/LangmuirRpt.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SampleInformation.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr double kAvogadro = 6.02214129e23;
constexpr double kMolarVolumeNm = 2.2414e22;

CStr WithUnit(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

}  // namespace

SLangmuirPoint MakeLangmuirPoint(int32_t index, double concentration0, const std::vector<double>& peakVolumes,
                                 double lastConcentration, double saturation, double mass) {
  SLangmuirPoint p;
  p.index = index;
  p.concentration = concentration0;
  p.hasPeaks = !peakVolumes.empty();
  double total = 0;
  for (double v : peakVolumes) {
    total += v;
    p.volumes.push_back(mass != 0 ? v / mass : 0);
  }
  p.uptake = mass != 0 ? total / mass : total;
  p.pressure = p.hasPeaks ? lastConcentration / 100 * saturation : DAmbSatPress().GetValue();
  p.transform = p.uptake != 0 ? p.pressure / p.uptake : 1;
  return p;
}

bool SLangmuirFit::Fit(const std::vector<SLangmuirPoint>& points, double crossSection) {
  *this = SLangmuirFit();
  count = points.size();
  if (count < 2) return false;
  CNumLinRegress r(CNumLinRegress::kLine);
  for (const SLangmuirPoint& p : points)
    r.Add(DAmbSatPress(p.pressure).ToDisplay(), DLangmuirTransformFlowing(p.transform).ToDisplay());
  slope = r.Slope();
  intercept = r.Intercept();
  if (count > 2) {
    correlation = r.CorrelationCoefficient();
    r.ScaleByResidualVariance();
    slopeError = std::sqrt(std::fabs(r.SlopeErrorFactor()));
    interceptError = std::sqrt(std::fabs(r.InterceptErrorFactor()));
  } else {
    correlation = 1;
  }
  const double vm = slope != 0 ? 1 / slope : 0;  // display gas-amount unit
  constant = intercept * vm != 0 ? 1 / (intercept * vm) : 1;
  // The volume and the area are quantities of their own: taken back from
  // the display unit the line was fitted in, so that a page read in mmol/g
  // does not show mmol/g labelled as cm3.
  monolayer = slope != 0 ? DChemiSpecificVolume().GetUnits().FromDisplay(vm) : 0;
  area = slope != 0 ? crossSection * kAvogadro * monolayer / kMolarVolumeNm : 0;
  return true;
}

CLangmuirRpt::CLangmuirRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CLangmuirRpt::CLangmuirRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CLangmuirRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CLangmuirRpt(owner);
  copy->Register();
  return copy;
}

void CLangmuirRpt::Reset() {
  CNexilReport::Reset();
  legacyCrossSection = DAdsorbateCSArea();
  switches = {1, 1, 0};
}

bool CLangmuirRpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  Reset();
  if (!CNexilReport::Read(is)) return false;
  if (v < 2) {
    double cs = 0;
    if (!zad::ReadLE(is, cs)) return false;
    legacyCrossSection = DAdsorbateCSArea(cs);
  }
  std::array<uint16_t, kSwitchCount> s{};
  for (uint16_t& x : s)
    if (!zad::ReadLE(is, x)) return false;
  switches = s;
  return !is.fail();
}

bool CLangmuirRpt::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  for (uint16_t s : switches) zad::WriteLE(os, s);
  return os.good();
}

void CLangmuirRpt::MoveLegacySettingsToExperiment(CExperiment& experiment) const {
  const uint8_t v = GetStoredVersion();
  if (v != 0 && v < 2) experiment.SetAdsorbateCrossSection(legacyCrossSection.GetValue());
}

bool CLangmuirRpt::PrepareCalcs(CFlowChemSample&) {
  calculated_ = false;
  return true;
}

void CLangmuirRpt::Calculate(CFlowChemSample& sample) {
  if (calculated_) return;
  calculated_ = true;
  points_.clear();
  headings_.clear();
  fit_ = SLangmuirFit();
  fitted_ = false;
  noCalibration_ = true;
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  ambient_ = data ? data->GetAmbientPressure().GetValue() : DAmbPress().GetValue();
  saturation_ = data ? data->GetAmbientSaturationPressure().GetValue() : DAmbSatPress().GetValue();
  crossSection_ = DAdsorbateCSArea().GetValue();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  if (!list) return;
  const CSampleInformationBase* info = sample.GetSampleInfo();
  mass_ = info ? info->GetSampleMass().GetValue() : 0;
  if (list->GetCount() > 0 && list->GetAt(0)) headings_.emplace_back(*list->GetAt(0), 0);
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  for (size_t i = 0; i < list->GetCount(); ++i) {
    CExperiment* e = list->GetAt(i);
    if (!e || !selection.IsExperimentIncluded(i) || e->GetExperimentType() != CBETRpt::kExperimentType) continue;
    if (NExperimentPeaks::UsesCalibration(*e)) noCalibration_ = false;
    const size_t n = NExperimentPeaks::PeakCount(*e);
    std::vector<double> volumes;
    for (size_t k = 0; k < n; ++k) volumes.push_back(NExperimentPeaks::PeakVolume(*e, k));
    const double ps = NExperimentPeaks::AmbientSaturationPressure(*e, data);
    const double last = n ? e->ComputeActiveGasConcentration(NExperimentPeaks::PeakMaxTime(*e, n - 1)) : 0;
    points_.push_back(MakeLangmuirPoint(static_cast<int32_t>(i), e->ComputeActiveGasConcentration(0.0), volumes,
                                        last, ps, mass_));
    ambient_ = NExperimentPeaks::AmbientPressure(e->GetStartMinutes(), *e, data);
    saturation_ = ps;
    crossSection_ = e->GetAdsorbateCrossSection().GetValue();
  }
  fitted_ = fit_.Fit(points_, crossSection_);
}

uint16_t CLangmuirRpt::GetOutputCount() {
  uint16_t n = 0;
  for (uint16_t s : switches) n += s ? 1 : 0;
  return n ? n : 1;
}

int CLangmuirRpt::KindOf(uint16_t output) const {
  std::vector<int> kinds;
  for (int s = 0; s < kSwitchCount; ++s)
    if (switches[static_cast<size_t>(s)]) kinds.push_back(s);
  if (kinds.empty()) kinds.push_back(3);
  return output < kinds.size() ? kinds[output] : -1;
}

CStr CLangmuirRpt::GetPageTitle(uint16_t output) {
  static const unsigned titles[] = {IDS_RESULTS_PAGE, IDS_PLOT_PAGE, IDS_ISOTHERM_PAGE, IDS_NO_PAGE};
  const int k = KindOf(output);
  return k < 0 ? CStr() : CStr(titles[k]);
}

CReportDataItemBase* CLangmuirRpt::Note(CReportPageData& page, unsigned id, CReportDataItemBase* after) const {
  CReportTextData* text = page.AddText();
  text->SetText(CFormattedText(CStr(id)));
  text->SetRect(CRect4{30, 0, 775, 25}, true);
  if (after) text->PlaceAfter(after, 12);
  else text->ClearAnchor();
  return text;
}

CReportDataItemBase* CLangmuirRpt::BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                             CReportDataItemBase* after) {
  const int k = KindOf(output);
  if (k < 0) return after;
  if (k == 3) return Note(page, IDS_NO_OUTPUT, after);
  Calculate(sample);
  if (noCalibration_) return Note(page, CBETRpt::IDS_NO_CALIBRATION, after);
  if (k == kResults) return BuildResults(page, after);
  return BuildGraph(page, after, k == kIsotherm);
}

CReportDataItemBase* CLangmuirRpt::BuildResults(CReportPageData& page, CReportDataItemBase* after) {
  if (!fitted_) return Note(page, IDS_TOO_FEW, after);
  // The first experiment of the list describes the run.
  CReportOptionsTable experiments(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_EXPERIMENTS_TABLE))), 75, 775);
  for (const SExperimentHeading& h : headings_) CBETRpt::AddHeadingRows(experiments, h);
  CReportDataItemBase* last = experiments.GetItem(after);
  if (!after) last->ClearAnchor();

  CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_POINTS_TABLE))), 5, 75, 775);
  CReportTableData* item = table.GetItem(last);
  table.SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_COL_POINT))));
  table.SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_COL_CONCENTRATION))));
  table.SetColumnTitle(2, CFormattedText(UnitColumnTitle(CStr(IDS_COL_PRESSURE))));
  table.SetColumnTitle(3, CFormattedText(UnitColumnTitle(CStr(CBETRpt::IDS_COL_QUANTITY))));
  table.SetColumnTitle(4, CFormattedText(WithUnit(IDS_COL_TRANSFORM, DLangmuirTransformFlowing().GetUnits())));
  table.SetColumnFormat(0, GetPlainNumberFormat(0));
  table.SetColumnFormat(1, GetPlainNumberFormat(4));
  // Pressure and quantity are rendered through their quantities (the
  // user's unit when drawn); the transform is the fitted display number.
  table.SetColumnFormat(2, AmbSatPressFmt());
  table.SetColumnFormat(3, ChemiSpecificVolumeFmt());
  table.SetColumnFormat(4, GetPlainNumberFormat(4));
  for (uint16_t c = 0; c < 5; ++c) table.RightAlignColumn(c);
  last = item;
  unsigned withRows = 0;
  for (const SLangmuirPoint& p : points_) {
    if (!p.hasPeaks) {
      last = Note(page, IDS_NO_PEAKS, last);
      continue;
    }
    ++withRows;
    double sum = 0;
    for (double v : p.volumes) {
      sum += v;
      table.AddColumnNumber(0, p.index + 1.0);
      table.AddColumnNumber(1, p.concentration);
      table.AddColumnNumber(2, p.pressure);
      table.AddColumnNumber(3, sum);
      table.AddColumnNumber(4, DLangmuirTransformFlowing(p.transform).ToDisplay());
    }
  }

  CReportOptionsTable results(
      &page, CFormattedText(FormatTextWith(CStr(u"%s: %u"), CStr(static_cast<unsigned>(IDS_RESULTS_TABLE)).ToWide(),
                                           withRows)),
      75, 775);
  results.AddIdRow(CBETRpt::IDS_AMBIENT, DAmbPress(ambient_).FormatWithUnit());
  results.AddIdRow(CBETRpt::IDS_SATURATION, DAmbSatPress(saturation_).FormatWithUnit());
  results.AddIdRow(CBETRpt::IDS_CROSS_SECTION, DAdsorbateCSArea(crossSection_).Format() + CStr(u" ") +
                                                   CStr(static_cast<unsigned>(CBETRpt::IDS_CROSS_SECTION_UNIT)));
  const auto plain = [](double v) { return TFormattedNumeric<double>(&GetPlainNumberFormat(5), v); };
  results.AddValueWithErrorRowById(CBETRpt::IDS_SLOPE, plain(fit_.slope), plain(fit_.slopeError), u"");
  results.AddValueWithErrorRowById(CBETRpt::IDS_INTERCEPT, plain(fit_.intercept), plain(fit_.interceptError), u"");
  results.AddNumberRow(CBETRpt::IDS_CORRELATION, 5, fit_.correlation, nullptr);
  results.AddNumberRow(IDS_CONSTANT, 3, fit_.constant, nullptr);
  AddReportValueRowById(results, CBETRpt::IDS_MONOLAYER, DMonolayerVolume(fit_.monolayer), nullptr);
  AddReportValueRowById(results, IDS_AREA, DMetalSurfaceArea(fit_.area), nullptr);
  return results.GetItem(last);
}

CReportDataItemBase* CLangmuirRpt::BuildGraph(CReportPageData& page, CReportDataItemBase* after, bool isotherm) {
  // The plot without a line has nothing to show; the isotherm keeps its
  // empty graph above the note.
  if (!fitted_ && !isotherm) return Note(page, IDS_TOO_FEW, after);
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!fitted_) return Note(page, IDS_TOO_FEW, graph);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(isotherm ? IDS_ISOTHERM_PAGE : IDS_PLOT_PAGE))));
  if (!isotherm) graph->SetSubtitle(CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_PLOT_SUBTITLE))));
  else graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  const CStr yTitle = isotherm ? WithUnit(CBETRpt::IDS_ISOTHERM_AXIS, DChemiSpecificVolume().GetUnits())
                               : WithUnit(IDS_AXIS_Y, DLangmuirTransformFlowing().GetUnits());
  CReportGraphAxis* x = graph->AddAxis(0, 1, WithUnit(IDS_AXIS_X, DAmbSatPress().GetUnits()));
  CReportGraphAxis* y = graph->AddAxis(2, 2, yTitle);
  x->SetScale(true, !isotherm, true, 0, 1);
  y->SetScale(true, !isotherm, true, 0, 1);
  // Graph data are display values: the axes carry no unit conversion.
  CNumVector<double> xs, ys;
  for (const SLangmuirPoint& p : points_) {
    xs.Append(DAmbSatPress(p.pressure).ToDisplay());
    ys.Append(isotherm ? DChemiSpecificVolume(p.uptake).ToDisplay() : DLangmuirTransformFlowing(p.transform).ToDisplay());
  }
  auto addCurve = [&](const CStr& title) {
    CReportGraphCurve* curve = graph->AddCurve(title, 1, 2, 0);
    curve->SetXData(CDataSetColumn::Create(), 1);
    curve->SetYData(CDataSetColumn::Create(), 2);
    curve->SetPoints(xs, ys);
    curve->SetPenStyle(0);
    curve->Show();
    return curve;
  };
  if (isotherm) {
    // The points in the series colour, then the same data as filled
    // markers under the quantity's title.
    CReportGraphCurve* points = addCurve(CStr());
    points->SetLineColor(GetSeriesColor(0));
    points->SetDrawMode(2);
    CReportGraphCurve* marks = addCurve(yTitle);
    marks->SetLineColor(255);
    marks->SetFillColor(255);
    marks->SetSmooth(0);
    marks->SetSymbol(4, false);
    marks->SetDrawMode(3);
    return graph;
  }
  CReportGraphCurve* curve = addCurve(CStr(static_cast<unsigned>(CBETRpt::IDS_CURVE)));
  curve->SetLineColor(GetSeriesColor(0));
  curve->SetDrawMode(2);
  // The line was fitted in the display units the points are drawn in.
  if (fit_.slope < 1000) {
    if (CReportGraphLine* line = graph->AddCurveLine(fit_.slope, fit_.intercept, 1, 2)) {
      line->colour = 0xFF0000;
      line->penStyle = 0;
    }
  }
  return graph;
}

CReportDataItemBase* CLangmuirRpt::AddReportTable(CReportPageData& page, bool showLabels,
                                                  CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}
