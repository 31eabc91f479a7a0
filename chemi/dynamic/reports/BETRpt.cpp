#include "chemi/dynamic/reports/BETRpt.h"

#include "chemi/dynamic/reports/CalibrationInUse.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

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
// cm3 STP per mole, with the nm2 to m2 step folded in.
constexpr double kMolarVolumeNm = 2.2414e22;

double MassOf(CFlowChemSample& sample) {
  const CSampleInformationBase* info = sample.GetSampleInfo();
  const double m = info ? info->GetSampleMass().GetValue() : 0;
  return m > 0 ? m : 1;
}

CStr WithUnit(unsigned id, const CUnits& units) {
  return FormatTextWith(CStr(id), units.GetLabel().ToWide());
}

}  // namespace

double ChemiBETTransform(double x, double quantity) {
  double d = (1 - x) * quantity;
  if (std::fabs(d) < 1e-30) d = 1e-30;
  return x / d;
}

std::vector<SBETPoint> MakeBETPoints(const std::vector<double>& concentrations, const std::vector<double>& volumes,
                                     double ambient, double saturation, double mass) {
  std::vector<SBETPoint> points;
  double sum = 0;
  for (size_t k = 0; k < concentrations.size() && k < volumes.size(); ++k) {
    const double c = concentrations[k];
    const double x = saturation > 0 ? ambient / saturation * (c / 100) : std::numeric_limits<double>::quiet_NaN();
    sum += volumes[k] / mass;
    points.push_back({c, x, sum, ChemiBETTransform(x, sum)});
  }
  return points;
}

std::vector<SBETPoint> MakeFlowingGasPoints(CExperiment& experiment, double ambient, double saturation, double mass) {
  std::vector<double> c, v;
  const size_t n = NExperimentPeaks::PeakCount(experiment);
  for (size_t k = 0; k < n; ++k) {
    c.push_back(experiment.ComputeActiveGasConcentration(NExperimentPeaks::PeakMaxTime(experiment, k)));
    v.push_back(NExperimentPeaks::PeakVolume(experiment, k));
  }
  return MakeBETPoints(c, v, ambient, saturation, mass);
}

bool CheckSaturationPressure(CReport& report, CExperiment& experiment, int32_t index,
                             const CChemLibCollectedData* data) {
  if (NExperimentPeaks::AmbientSaturationPressure(experiment, data) > 0) return true;
  report.AddMessage(FormatTextWith(CStr(static_cast<unsigned>(CBETRpt::IDS_SATURATION_NOT_POSITIVE)), index + 1,
                                   experiment.GetDescription().ToWide()));
  return false;
}

// ------------------------------------------------------------ calculations

CSingleExpBETCalc::CSingleExpBETCalc(CExperiment& experiment, int32_t index, const CChemLibCollectedData* data,
                                     double mass)
    : saturationPressure(NExperimentPeaks::AmbientSaturationPressure(experiment, data)),
      ambientPressure(NExperimentPeaks::AmbientPressure(experiment.GetStartMinutes(), experiment, data)),
      crossSection(experiment.GetAdsorbateCrossSection().GetValue()),
      points(MakeFlowingGasPoints(experiment, ambientPressure, saturationPressure, mass)),
      heading(experiment, index) {}

double CSingleExpBETCalc::GetSinglePointMonolayerVolume() const {
  if (points.empty()) return 0;
  return (1 - points.back().relativePressure) * points.back().quantity;
}

double CSingleExpBETCalc::GetSinglePointSurfaceArea() const {
  if (points.empty()) return 0;
  return GetSinglePointMonolayerVolume() * crossSection * kAvogadro / kMolarVolumeNm;
}

CMultiExpBETCalc::CMultiExpBETCalc(const CExperimentList& experiments, const CSelectedExperiments& selection,
                                   const CChemLibCollectedData* data, double mass) {
  for (size_t i = 0; i < experiments.GetCount(); ++i) {
    CExperiment* e = experiments.GetAt(i);
    if (!e || !selection.IsExperimentIncluded(i) || e->GetExperimentType() != CBETRpt::kExperimentType) continue;
    const double ps = NExperimentPeaks::AmbientSaturationPressure(*e, data);
    if (!(ps > 0)) {
      skipped.push_back(static_cast<int32_t>(i));
      continue;
    }
    headings.emplace_back(*e, static_cast<int32_t>(i));
    saturationPressure = ps;
    ambientPressure = NExperimentPeaks::AmbientPressure(e->GetStartMinutes(), *e, data);
    crossSection = e->GetAdsorbateCrossSection().GetValue();
    for (const SBETPoint& p : MakeFlowingGasPoints(*e, ambientPressure, saturationPressure, mass)) points.push_back(p);
  }
  CNumBETData input;
  for (const SBETPoint& p : points) {
    input.relativePressures.Append(p.relativePressure);
    input.quantities.Append(p.quantity);
    input.flags.Append(short{7});
  }
  input.crossSection = crossSection;
  regression = std::make_shared<CNumBETCalculation>(input);
}

const CNumBETCalculation& CMultiExpBETCalc::GetCalculation() const {
  static const CNumBETCalculation none;
  return regression ? *regression : none;
}

CStr CMultiExpBETCalc::GetStatusText() const {
  if (!regression) return CStr(static_cast<unsigned>(IDS_NOT_COMPUTED));
  const int s = regression->GetStatus();
  if ((s & 0xF) > 2) return CStr();
  if (s < 16) return CStr(static_cast<unsigned>(IDS_TOO_FEW));
  if ((s >> 4) == 1) return CStr(static_cast<unsigned>(IDS_ZERO_INTERCEPT));
  return CStr(static_cast<unsigned>(IDS_NOT_COMPUTED));
}

// ------------------------------------------------------------ the record

CBETRpt::CBETRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CBETRpt::CBETRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CBETRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CBETRpt(owner);
  copy->Register();
  return copy;
}

void CBETRpt::Reset() {
  CNexilReport::Reset();
  legacyConcentration = DActiveGasPctConc();
  legacyCrossSection = DAdsorbateCSArea();
  mode = kSingle;
  switches = {};
}

bool CBETRpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  Reset();
  if (!CNexilReport::Read(is)) return false;
  if (v <= 3) {
    double cs = 0;
    if (!zad::ReadLE(is, cs)) return false;
    legacyCrossSection = DAdsorbateCSArea(cs);
  }
  if (v <= 2) {
    double c = 0;
    if (!zad::ReadLE(is, c)) return false;
    legacyConcentration = DActiveGasPctConc(c);
  }
  if (v >= 2) {
    uint16_t m = 0;
    std::array<uint16_t, kSwitchCount> s{};
    if (!zad::ReadLE(is, m)) return false;
    for (uint16_t& x : s)
      if (!zad::ReadLE(is, x)) return false;
    mode = m;
    switches = s;
  }
  return !is.fail();
}

bool CBETRpt::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  zad::WriteLE(os, mode);
  for (uint16_t s : switches) zad::WriteLE(os, s);
  return os.good();
}

void CBETRpt::MoveLegacySettingsToExperiment(CExperiment& experiment) const {
  const uint8_t v = GetStoredVersion();
  if (v == 0 || v >= 4) return;
  if (v < 3) experiment.SetActiveGasConcentration(legacyConcentration.GetValue(), true);
  experiment.SetAdsorbateCrossSection(legacyCrossSection.GetValue());
}

// ------------------------------------------------------------ the run

bool CBETRpt::PrepareCalcs(CFlowChemSample& sample) {
  multi_.reset();
  singles_.clear();
  ClearMessages();
  noCalibration_ = false;
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data) return true;
  const double m = MassOf(sample);
  std::shared_ptr<CExperimentList> list = data->BuildExperimentGroups();
  if (!list) return true;
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  auto candidate = [&](size_t i) -> CExperiment* {
    CExperiment* e = list->GetAt(i);
    return e && selection.IsExperimentIncluded(i) && e->GetExperimentType() == kExperimentType ? e : nullptr;
  };
  bool anyCalibrated = false;
  for (size_t i = 0; i < list->GetCount(); ++i)
    if (CExperiment* e = candidate(i)) anyCalibrated = anyCalibrated || NExperimentPeaks::UsesCalibration(*e);
  noCalibration_ = !anyCalibrated;

  if (mode == kSingle) {
    for (size_t i = 0; i < list->GetCount(); ++i) {
      CExperiment* e = candidate(i);
      if (!e || !NExperimentPeaks::UsesCalibration(*e)) continue;
      if (!CheckSaturationPressure(*this, *e, static_cast<int32_t>(i), data)) continue;
      singles_.push_back(std::make_shared<CSingleExpBETCalc>(*e, static_cast<int32_t>(i), data, m));
    }
    return true;
  }
  if (mode == kMultipleAndBest) {
    double best = 1.0;
    CExperiment* chosen = nullptr;
    size_t at = 0;
    for (size_t i = 0; i < list->GetCount(); ++i) {
      CExperiment* e = candidate(i);
      if (!e) continue;
      const double ps = NExperimentPeaks::AmbientSaturationPressure(*e, data);
      if (!(ps > 0)) continue;
      const double x = e->ComputeActiveGasConcentration(0.0) / 100 *
                       NExperimentPeaks::AmbientPressure(e->GetStartMinutes(), *e, data) / ps;
      if (kBestBelow > x && best > kBestBelow - x) {
        best = kBestBelow - x;
        chosen = e;
        at = i;
      }
    }
    if (chosen && NExperimentPeaks::UsesCalibration(*chosen))
      singles_.push_back(std::make_shared<CSingleExpBETCalc>(*chosen, static_cast<int32_t>(at), data, m));
  }
  multi_ = std::make_shared<CMultiExpBETCalc>(*list, selection, data, m);
  for (int32_t i : multi_->skipped)
    CheckSaturationPressure(*this, *list->GetAt(static_cast<size_t>(i)), i, data);
  if (multi_->headings.empty()) AddMessageId(IDS_NO_EXPERIMENTS);
  if (noCalibration_) AddMessageId(IDS_NO_CALIBRATION);
  if (multi_->points.empty()) AddMessageId(IDS_NO_POINTS);
  return true;
}

bool CBETRpt::HasMultiData() const { return multi_ && !multi_->points.empty() && !multi_->headings.empty(); }

// Output codes: 0..2 the switch outputs, 3 the single pages, 4 the messages.
std::vector<int> CBETRpt::Outputs() {
  std::vector<int> out;
  if (mode == kSingle) return {3};
  if (mode != kMultiple && mode != kMultipleAndBest) return out;
  if (HasMultiData()) {
    for (int s = 0; s < kSwitchCount; ++s)
      if (switches[static_cast<size_t>(s)]) out.push_back(s);
  } else {
    out.push_back(4);
  }
  if (mode == kMultipleAndBest) out.push_back(3);
  return out;
}

uint16_t CBETRpt::GetOutputCount() { return static_cast<uint16_t>(Outputs().size()); }

CStr CBETRpt::GetPageTitle(uint16_t output) {
  const std::vector<int> out = Outputs();
  if (output >= out.size()) return GetDisplayName();
  static const unsigned titles[] = {IDS_SUMMARY_PAGE, IDS_PLOT_PAGE, IDS_ISOTHERM_PAGE, IDS_SINGLE_PAGE,
                                    IDS_MESSAGES_PAGE};
  return CStr(titles[out[output]]);
}

CReportDataItemBase* CBETRpt::BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                        CReportDataItemBase* after) {
  const std::vector<int> out = Outputs();
  if (output >= out.size()) return after;
  switch (out[output]) {
    case kSummary: return BuildSummary(page, after);
    case kBETPlot: return BuildGraph(page, after, false);
    case kIsotherm: return BuildGraph(page, after, true);
    case 3: return BuildSinglePages(page, after);
    default: return AddMessagesTable(page, after);
  }
}

// ------------------------------------------------------------ pages

CReportDataItemBase* CBETRpt::AddPageTitle(CReportPageData& page, unsigned textId, CReportDataItemBase* after) {
  CReportTextData* text = page.AddText();
  text->SetText(CFormattedText(CStr(textId)));
  text->SetRect(CRect4{30, 0, 775, 50}, true);
  text->Center();
  text->SetHeightForLines(1);
  if (after) text->PlaceAfter(after, 12);
  else text->ClearAnchor();
  return text;
}

CReportDataItemBase* CBETRpt::AddHeadingRows(CReportOptionsTable& table, const SExperimentHeading& h) {
  table.AddIdRow(IDS_ROW_TYPE, h.typeName);
  table.AddIdRow(IDS_ROW_CALIBRATION, h.calibrationName);
  if (h.experiment) AddCalibrationCurveRows(table, *h.experiment);
  table.AddIdRow(IDS_ROW_START, DFlowRateChemL(h.startValue).FormatWithUnit());
  table.AddIdRow(IDS_ROW_INITIAL, DTCDSignal(h.initialValue).Format());
  table.AddBoolRow(IDS_ROW_INVERTED, h.inverted);
  return nullptr;
}

CReportDataItemBase* CBETRpt::AddPointsTable(CReportPageData& page, const std::vector<SBETPoint>& points,
                                             CReportDataItemBase* after) {
  CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_POINTS_TABLE))), 5, 75, 775);
  CReportTableData* item = table.GetItem(after);
  if (!after) item->ClearAnchor();
  table.SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_POINT))));
  table.SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_CONCENTRATION))));
  table.SetColumnTitle(2, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_RELATIVE))));
  table.SetColumnTitle(3, CFormattedText(UnitColumnTitle(CStr(IDS_COL_QUANTITY))));
  table.SetColumnTitle(4, CFormattedText(UnitColumnTitle(CStr(IDS_COL_TRANSFORM))));
  table.SetColumnFormat(0, GetPlainNumberFormat(0));
  table.SetColumnFormat(1, GetPlainNumberFormat(4));
  table.SetColumnFormat(2, GetPlainNumberFormat(4));
  // The last two are rendered through their quantities: the user's unit
  // when the page is drawn.
  table.SetColumnFormat(3, ChemiSpecificVolumeFmt());
  table.SetColumnFormat(4, ChemiBETTransformFmt());
  for (uint16_t c = 0; c < 5; ++c) table.RightAlignColumn(c);
  for (size_t k = 0; k < points.size(); ++k) {
    table.AddColumnNumber(0, static_cast<double>(k + 1));
    table.AddColumnNumber(1, points[k].concentration);
    table.AddColumnNumber(2, points[k].relativePressure);
    table.AddColumnNumber(3, points[k].quantity);
    table.AddColumnNumber(4, points[k].transform);
  }
  return item;
}

CReportDataItemBase* CBETRpt::BuildSummary(CReportPageData& page, CReportDataItemBase* after) {
  CReportDataItemBase* last = AddPageTitle(page, IDS_SUMMARY_PAGE, after);
  const CMultiExpBETCalc& calc = *multi_;
  CReportOptionsTable experiments(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_EXPERIMENTS_TABLE))), 75, 775);
  for (const SExperimentHeading& h : calc.headings) {
    AddHeadingRows(experiments, h);
    experiments.AddBlankRow();
  }
  last = experiments.GetItem(last);
  last = AddPointsTable(page, calc.points, last);
  CReportOptionsTable results(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
  results.AddIdRow(IDS_AMBIENT, DAmbPress(calc.ambientPressure).FormatWithUnit());
  results.AddIdRow(IDS_SATURATION, DAmbSatPress(calc.saturationPressure).FormatWithUnit());
  results.AddNumberRow(IDS_CROSS_SECTION, 4, calc.crossSection, CStr(static_cast<unsigned>(IDS_CROSS_SECTION_UNIT)).Std().c_str());
  const CNumBETCalculation& r = calc.GetCalculation();
  if ((r.GetStatus() & 0xF) < 3) {
    results.AddTextRow(CStr(), calc.GetStatusText());
  } else {
    results.AddValueWithErrorRowById(IDS_SLOPE, DChemiBETTransform(r.GetSlope()), DChemiBETTransform(r.GetSlopeError()),
                                     nullptr);
    results.AddValueWithErrorRowById(IDS_INTERCEPT, DChemiBETTransform(r.GetIntercept()),
                                     DChemiBETTransform(r.GetInterceptError()), nullptr);
    results.AddNumberRow(IDS_CORRELATION, 5, r.GetCorrelationCoefficient(), nullptr);
    results.AddNumberTextRow(CStr(u"C:"), 3, r.GetC(), nullptr);
    AddReportValueRowById(results, IDS_MONOLAYER, DMonolayerVolume(r.GetVm()), nullptr);
    results.AddValueWithErrorRowById(IDS_AREA, DMetalSurfaceArea(r.GetSurfaceArea()),
                                     DMetalSurfaceArea(r.GetSurfaceAreaError()), nullptr);
  }
  return results.GetItem(last);
}

CReportDataItemBase* CBETRpt::BuildGraph(CReportPageData& page, CReportDataItemBase* after, bool isotherm) {
  const CMultiExpBETCalc& calc = *multi_;
  const CNumBETCalculation& r = calc.GetCalculation();
  const bool computed = (r.GetStatus() & 0xF) > 2;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(isotherm ? IDS_ISOTHERM_PAGE : IDS_PLOT_PAGE))));
  if (!computed) graph->SetSubtitle(CFormattedText(calc.GetStatusText()));
  else if (!isotherm) graph->SetSubtitle(CFormattedText(CStr(static_cast<unsigned>(IDS_PLOT_SUBTITLE))));
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  const CStr yTitle = isotherm ? WithUnit(IDS_ISOTHERM_AXIS, DChemiSpecificVolume().GetUnits())
                               : CStr(static_cast<unsigned>(IDS_AXIS_Y));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(static_cast<unsigned>(IDS_AXIS_X)));
  CReportGraphAxis* y = graph->AddAxis(2, 2, yTitle);
  x->SetScale(true, false, true, 0, 1);
  y->SetScale(true, false, true, 0, 1);
  CNumVector<double> xs, ys;
  for (const SBETPoint& p : calc.points) {
    xs.Append(p.relativePressure);
    ys.Append(isotherm ? DChemiSpecificVolume(p.quantity).ToDisplay() : p.transform);
  }
  CReportGraphCurve* curve =
      graph->AddCurve(isotherm ? yTitle : CStr(static_cast<unsigned>(IDS_CURVE)), 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  curve->SetPoints(xs, ys);
  curve->SetSmooth(false);
  curve->SetLineColor(GetSeriesColor(0));
  curve->SetFillColor(GetSeriesColor(0));
  curve->SetPenStyle(0);
  curve->SetSymbol(4, false);
  curve->SetDrawMode(isotherm ? 3 : 2);
  curve->Show();
  if (!isotherm && computed && r.GetSlope() != std::numeric_limits<double>::max()) {
    if (CReportGraphLine* line = graph->AddCurveLine(r.GetSlope(), r.GetIntercept(), 1, 2)) {
      line->colour = static_cast<int32_t>(GetSeriesColor(2));
      line->penStyle = 0;
    }
  }
  return graph;
}

CReportDataItemBase* CBETRpt::BuildSinglePages(CReportPageData& page, CReportDataItemBase* after) {
  CReportDataItemBase* last = AddPageTitle(page, IDS_SINGLE_PAGE, after);
  const std::vector<CStr> kept = GetMessages();
  ClearMessages();
  if (singles_.empty() || noCalibration_) {
    for (const CStr& m : kept) AddMessage(m);
    if (singles_.empty()) {
      if (mode == kMultipleAndBest)
        AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_BEST)), kBestBelow));
      else
        AddMessageId(IDS_NO_EXPERIMENTS);
    }
    if (noCalibration_) AddMessageId(IDS_NO_CALIBRATION);
    return AddMessagesTable(page, last);
  }
  for (const std::shared_ptr<CSingleExpBETCalc>& c : singles_) {
    CReportOptionsTable head(&page,
                             CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_EXPERIMENT_TITLE)),
                                                           c->heading.index + 1, c->heading.description.ToWide())),
                             75, 775);
    AddHeadingRows(head, c->heading);
    last = head.GetItem(last);
    last = AddPointsTable(page, c->points, last);
    CReportOptionsTable results(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
    results.AddIdRow(IDS_AMBIENT, DAmbPress(c->ambientPressure).FormatWithUnit());
    results.AddIdRow(IDS_SATURATION, DAmbSatPress(c->saturationPressure).FormatWithUnit());
    results.AddNumberRow(IDS_CROSS_SECTION, 4, c->crossSection, CStr(static_cast<unsigned>(IDS_CROSS_SECTION_UNIT)).Std().c_str());
    AddReportValueRowById(results, IDS_MONOLAYER, DMonolayerVolume(c->GetSinglePointMonolayerVolume()), nullptr);
    AddReportValueRowById(results, IDS_AREA, DMetalSurfaceArea(c->GetSinglePointSurfaceArea()), nullptr);
    last = results.GetItem(last);
  }
  return last;
}

CReportDataItemBase* CBETRpt::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  table->AddIdRow(IDS_OPT_MODE, CStr(static_cast<unsigned>(IDS_MODE_FIRST + (mode <= 2 ? mode : 0))));
  if (mode == kMultiple || mode == kMultipleAndBest) {
    table->AddBoolRow(IDS_OPT_SUMMARY, switches[kSummary] != 0);
    table->AddBoolRow(IDS_OPT_PLOT, switches[kBETPlot] != 0);
    table->AddBoolRow(IDS_OPT_ISOTHERM, switches[kIsotherm] != 0);
  }
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}
