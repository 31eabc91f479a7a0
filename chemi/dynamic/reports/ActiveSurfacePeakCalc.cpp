#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"

#include "chemi/dynamic/reports/CalibrationInUse.h"

#include "chemi/dynamic/reports/ExtrapolatedPeaks.h"

#include <algorithm>
#include <cmath>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/FormatText.h"
#include "core/GenericQuantities.h"
#include "models/ActiveSurfaceCalc.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

// The kelvin offset as the instruments store it (single precision).
constexpr double kKelvin = static_cast<double>(273.15f);
constexpr double kStandardPressure = 760;

bool IsInjection(uint32_t code) { return code == 1 || code == 2 || code == 3; }

}  // namespace

CStr UptakeGasName(const GasDescription& gas) {
  return gas.GetBlendComponentName().IsEmpty() ? gas.GetName() : gas.GetBlendComponentName();
}

// ------------------------------------------------------------ construction

void CActiveSurfacePeakCalc::Start(CExperiment& experiment, int32_t index, std::shared_ptr<const MetalTable> metals,
                                   const CStr& gasName, double sampleMass) {
  heading_ = SExperimentHeading(experiment, index);
  metals_ = metals ? std::make_shared<MetalTable>(*metals) : nullptr;
  gasName_ = gasName;
  status_ = kNoPeaks;
  usesCalibration_ = NExperimentPeaks::UsesCalibration(experiment);
  if (usesCalibration_) {
    extrapolationNote_ = ExtrapolatedPeaksNote(experiment, FindExtrapolatedPeaks(experiment));
    negativeNote_ = NegativeAmountPeaksNote(experiment);
  }
  sampleMass_ = sampleMass == 0 ? 1 : sampleMass;
  injectionPressure_ = kStandardPressure;
}

CActiveSurfacePeakCalc::CActiveSurfacePeakCalc(CExperiment& experiment, int32_t index,
                                               const CChemLibCollectedData* data,
                                               std::shared_ptr<const MetalTable> metals, const CStr& gasName,
                                               uint16_t referenceChoice, uint16_t saturationPeaks, double sampleMass) {
  Start(experiment, index, std::move(metals), gasName, sampleMass);
  pulseForm_ = true;
  volumeReference_ = referenceChoice == 1;
  const uint16_t n = experiment.GetPeakCount();
  saturationPeaks_ = std::min(saturationPeaks, n);
  const double m = sampleMass_;
  const double t0 = experiment.GetStartMinutes();

  loopTemperature_ = NExperimentPeaks::LoopTemperature(t0, experiment, data);
  const std::vector<double>& pressures = experiment.GetInjectionPressures();
  if (!pressures.empty()) {
    double sum = 0;
    for (double p : pressures) sum += p;
    injectionPressure_ = sum / static_cast<double>(pressures.size());
  } else {
    injectionPressure_ = NExperimentPeaks::AmbientPressure(t0, experiment, data);
  }
  const double loop = experiment.GetInjectionVolume(0);
  const double c = experiment.ComputeActiveGasConcentration(t0);
  activeGasConcentration_ = c;
  injectionVolumeStp_ =
      loop * injectionPressure_ / kStandardPressure * kKelvin / (loopTemperature_ + kKelvin) * c / 100;
  if (n == 0) return;

  std::vector<double> injections;
  for (const SStatusEvent& e : experiment.GetStatusEvents(false))
    if (IsInjection(e.code)) injections.push_back(e.minutes);
  std::stable_sort(injections.begin(), injections.end());

  // Each peak belongs to the last injection at or before its maximum. An
  // injection that no peak belongs to left none: the sample took up its
  // whole dose.
  std::vector<int64_t> owner(n, 0);
  for (size_t j = 0; j < n; ++j) {
    const double at = experiment.GetPeakMaxTime(j).GetValue();
    int64_t walked = 0;
    for (double t : injections) {
      if (t > at) break;
      ++walked;
    }
    owner[j] = std::max<int64_t>(walked - 1, 0);
  }
  beforeFirst_ = static_cast<uint32_t>(owner[0]);

  auto area = [&experiment](size_t j) { return experiment.GetPeakAreaValue(j).GetValue(); };
  firstPeakDominant_ = std::fabs(area(0)) >= std::fabs(kDominantRatio * area(n - 1u)) && beforeFirst_ == 0;

  // The saturated peaks: the first ones when the first peak dominates, else
  // the last ones.
  double meanArea = 0;
  if (!usesCalibration_) {
    const size_t k = saturationPeaks_;
    size_t from = 0, to = 0;
    if (firstPeakDominant_) {
      to = std::min<size_t>(k, n);
    } else {
      from = n > k ? n - k : 0;
      to = n;
    }
    double sum = 0;
    for (size_t j = from; j < to; ++j) sum += std::fabs(area(j));
    meanArea = to > from ? sum / static_cast<double>(to - from) : 0;
  }

  double s = 0;
  if (usesCalibration_) {
    if (!volumeReference_) s = std::fabs(experiment.GetPeakVolume(n - 1u).GetValue());
    else s = firstPeakDominant_ ? 0 : injectionVolumeStp_;
  } else if (!firstPeakDominant_) {
    s = injectionVolumeStp_;
  } else {
    s = meanArea == 0 ? 0 : std::fabs(area(n - 1u) * injectionVolumeStp_) / meanArea;
  }
  referenceVolume_ = s;

  // One row an injection, in order: an injection without a peak reads no
  // gas at the detector and its whole dose taken up, at the sample's
  // temperature when it was made. (A first peak above the saturated ones
  // gives gas back: its rows are its peaks.)
  injectionRows_ = !firstPeakDominant_ && !injections.empty();
  int64_t next = 0;
  auto addPoint = [&](SUptakePoint p) {
    totalUptake_ += p.uptake;
    p.cumulative = totalUptake_;
    points_.push_back(p);
  };
  for (size_t j = 0; j < n; ++j) {
    if (!firstPeakDominant_)
      for (; next < owner[j] && next < static_cast<int64_t>(injections.size()); ++next) {
        SUptakePoint missing;
        missing.temperature = experiment.GetSampleTemperatureAt(injections[static_cast<size_t>(next)]);
        missing.uptake = s / m;
        missing.withoutPeak = true;
        missing.injectionVolume = experiment.GetInjectionVolume(static_cast<size_t>(next));
        addPoint(missing);
        ++unmatched_;
      }
    next = std::max(next, owner[j] + 1);
    double u = 0;
    if (usesCalibration_) u = std::fabs(experiment.GetPeakVolume(j).GetValue());
    else u = meanArea == 0 ? 0 : std::fabs(area(j) * injectionVolumeStp_) / meanArea;
    SUptakePoint p;
    p.temperature = experiment.GetPeakMaxTemperature(j).GetValue();
    p.volume = u;
    p.uptake = firstPeakDominant_ ? std::max(0.0, u - s) / m : std::max(0.0, s - u) / m;
    // Without the injections' times, peak j is the j-th injection's.
    p.injectionVolume = experiment.GetInjectionVolume(injections.empty() ? j : static_cast<size_t>(owner[j]));
    addPoint(p);
  }
  status_ = LinkMetals(experiment);
}

CActiveSurfacePeakCalc::CActiveSurfacePeakCalc(CExperiment& experiment, int32_t index,
                                               std::shared_ptr<const MetalTable> metals, const CStr& gasName,
                                               double sampleMass) {
  Start(experiment, index, std::move(metals), gasName, sampleMass);
  pulseForm_ = false;
  volumeReference_ = true;
  saturationPeaks_ = 0;
  const uint16_t n = experiment.GetPeakCount();
  if (n == 0) return;
  if (!usesCalibration_) {
    status_ = kNotCalibrated;
    return;
  }
  for (size_t j = 0; j < n; ++j) {
    const double v = std::fabs(experiment.GetPeakVolume(j).GetValue());
    const double d = v / sampleMass_;
    totalUptake_ += d;
    points_.push_back({experiment.GetPeakMaxTemperature(j).GetValue(), v, d, totalUptake_});
  }
  status_ = LinkMetals(experiment);
}

CActiveSurfacePeakCalc::~CActiveSurfacePeakCalc() = default;

std::vector<SUptakePoint> CActiveSurfacePeakCalc::GetPeakPoints() const {
  std::vector<SUptakePoint> peaks;
  for (const SUptakePoint& p : points_)
    if (!p.withoutPeak) peaks.push_back(p);
  return peaks;
}

int CActiveSurfacePeakCalc::LinkMetals(CExperiment& experiment) {
  if (!metals_) metals_ = std::make_shared<MetalTable>();
  metals_->ApplyStoichiometryMap(experiment.GetMetalTable().RebuildStoichiometryMap());
  if (!metals_->HasMetalLoading()) return kNoLoading;
  std::vector<SMetalData> records;
  for (uint16_t i = 0; i < metals_->GetCount(); ++i) {
    const SMetalOxideData d = metals_->GetAt(i).ComputeOxideData(gasName_);
    SMetalData r;
    r.oxideMolecularWeight = d.oxideMolecularWeight;
    r.atomicWeight = d.atomicWeight;
    r.reducedFraction = d.fractionReduced;
    r.metalAtoms = d.metalAtoms;
    r.oxygenAtoms = d.oxygenAtoms;
    r.percentOfSample = d.percentOfSample;
    r.name = d.name;
    r.crossSection = d.crossSectionalArea;
    r.stoichiometry = d.stoichiometryFactor;
    r.stoichiometryDefaulted = d.defaultFactor != 0;
    r.density = d.density;
    records.push_back(r);
  }
  metalCalc_ = std::make_shared<CActiveSurfaceCalc>(records);
  if (metalCalc_->GetWeightFraction() == 0) return kNoLoading;
  if (metalCalc_->GetMetalAmount() == 0) return kNoMetalAmount;
  return kValid;
}

double CActiveSurfacePeakCalc::GetDispersion() const {
  return metalCalc_ ? metalCalc_->Dispersion(totalUptake_) : 0;
}
double CActiveSurfacePeakCalc::GetMetalAreaPerSample() const {
  return metalCalc_ ? metalCalc_->MetalSurfaceArea(totalUptake_) : 0;
}
double CActiveSurfacePeakCalc::GetMetalAreaPerMetal() const {
  return metalCalc_ ? metalCalc_->MetalSurfaceAreaPerMetal(totalUptake_) : 0;
}
double CActiveSurfacePeakCalc::GetCrystalliteSizeFactor6() const {
  return metalCalc_ ? metalCalc_->CrystalliteSize6(totalUptake_) : 0;
}
double CActiveSurfacePeakCalc::GetCrystalliteSizeFactor5() const {
  return metalCalc_ ? metalCalc_->CrystalliteSize5(totalUptake_) : 0;
}

const MetalTable& CActiveSurfacePeakCalc::GetMetalTable() const {
  static const MetalTable empty = [] {
    MetalTable t;
    t.Clear();
    return t;
  }();
  return metals_ ? *metals_ : empty;
}

// ------------------------------------------------------------ the page

namespace {

using namespace NUptakePage;

CStr Text(unsigned id) { return CStr(id); }

template <typename Q>
CStr NumberAndUnit(const Q& q) {
  return q.Format() + CStr(u" ") + q.GetUnits().GetLabel();
}

CReportDataItemBase* Place(CReportTableData* item, CReportDataItemBase* after) {
  if (after) item->PlaceAfter(after, 12);
  else item->ClearAnchor();
  return item;
}

CReportDataItemBase* AddNote(CReportPageData& page, const CStr& text, CReportDataItemBase* after, int left = 30) {
  CReportTextData* note = page.AddText();
  note->SetText(CFormattedText(text));
  note->SetRect(CRect4{left, 0, 775, 25}, true);
  note->Center();
  note->SetHeightForLines(1);
  note->SetLayoutFlag1(true);
  note->SetLayoutFlag2(true);
  if (after) note->PlaceAfter(after, 12);
  else note->ClearAnchor();
  return note;
}

CReportDataItemBase* AddPoints(CReportPageData& page, const CActiveSurfacePeakCalc& c, bool markedFirst,
                               CReportDataItemBase* after) {
  CReportStdTable table(&page, CFormattedText(Text(IDS_POINTS)), 4, 75, 775);
  CReportDataItemBase* item = Place(table.GetItem(after), after);
  table.SetColumnTitle(0, CFormattedText(Text(c.HasInjectionRows() ? IDS_COL_INJECTION : IDS_COL_PEAK)));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_COL_TEMPERATURE))));
  table.SetColumnTitle(2, CFormattedText(UnitColumnTitle(Text(IDS_COL_UPTAKE))));
  table.SetColumnTitle(3, CFormattedText(UnitColumnTitle(Text(IDS_COL_CUMULATIVE))));
  // Rendered through their quantities: the user's unit when drawn.
  table.SetColumnFormat(1, DMeasuredTemp().GetFmt());
  table.SetColumnFormat(2, ChemiSpecificVolumeFmt());
  table.SetColumnFormat(3, ChemiSpecificVolumeFmt());
  for (uint16_t col = 0; col < 4; ++col) table.RightAlignColumn(col);
  unsigned r = 0;
  for (const SUptakePoint& p : c.GetPoints()) {
    ++r;
    const bool marked = (r == 1 && markedFirst) || p.withoutPeak;
    table.AddColumnText(0, FormatTextWith(CStr(u"%u%s"), r, marked ? L"*" : L""));
    table.AddColumnNumber(1, p.temperature);
    table.AddColumnNumber(2, p.uptake);
    table.AddColumnNumber(3, p.cumulative);
  }
  return item;
}

}  // namespace

void AddMetalResultRows(CReportOptionsTable& table, const CActiveSurfaceCalc& calc, double totalUptake) {
  table.AddIdRow(IDS_TOTAL, DSpecificVolume(totalUptake).GetTextWithUnit());
  const double dispersion = calc.Dispersion(totalUptake);
  // More surface atoms than atoms: the number is kept, and said to be one
  // that cannot be.
  const bool impossible = dispersion > 100;
  auto beside = [&](CStr value) {
    return impossible ? FormatTextWith(CStr(u"%s    %s"), value.ToWide(), Text(IDS_DISPERSION_ABOVE_100).ToWide()) : value;
  };
  table.AddIdRow(IDS_DISPERSION, beside(DMetalDispersion(dispersion).GetTextWithUnit()));
  const CStr remark = Text(IDS_DISPERSION_ABOVE_100);
  AddReportValueRow(table, Text(IDS_DISPERSION_FRACTION), DGeneric6(dispersion / 100),
                    impossible ? remark.Std().c_str() : nullptr);
  table.AddIdRow(IDS_AREA, FormatTextWith(CStr(u"%s %s"),
                                          DMetalSurfaceArea(calc.MetalSurfaceArea(totalUptake)).GetTextWithUnit().ToWide(),
                                          Text(IDS_PER_SAMPLE).ToWide()));
  table.AddIdRow(IDS_AREA,
                 FormatTextWith(CStr(u"%s %s"),
                                DMetalSurfaceArea(calc.MetalSurfaceAreaPerMetal(totalUptake)).GetTextWithUnit().ToWide(),
                                Text(IDS_PER_METAL).ToWide()));
  table.AddIdRow(IDS_SIZE_6, DCrystalliteSize(calc.CrystalliteSize6(totalUptake)).GetTextWithUnit());
  table.AddIdRow(IDS_SIZE_5, DCrystalliteSize(calc.CrystalliteSize5(totalUptake)).GetTextWithUnit());
}

CReportDataItemBase* BuildUptakePages(CReportPageData& page, CReportDataItemBase* after, ActiveSurfaceCalcs calcs,
                                      CNexilReport& report) {
  if (calcs.empty()) {
    report.AddMessageId(IDS_NO_EXPERIMENTS);
    return report.AddMessagesTable(page, after);
  }
  CReportDataItemBase* current = after;
  for (const std::shared_ptr<CActiveSurfacePeakCalc>& calc : calcs) {
    const CActiveSurfacePeakCalc& c = *calc;
    const SExperimentHeading& h = c.GetHeading();
    const bool pulse = c.IsPulseForm();
    CReportOptionsTable head(&page, CFormattedText(CStr(u" ")), 75, 775);
    head.AddTextRow(FormatTextWith(CStr(u"%s %u"), Text(IDS_EXPERIMENT).ToWide(), static_cast<unsigned>(h.index + 1)),
                    h.description);
    head.AddIdRow(IDS_TYPE, h.typeName);
    if (!h.hasChannel100) {
      head.AddTextRow(CStr(), Text(IDS_NO_DETECTOR));
      current = Place(head.GetItem(current), current);
      continue;
    }
    head.AddIdRow(IDS_CALIBRATION, h.calibrationName);
    if (h.experiment) AddCalibrationCurveRows(head, *h.experiment);
    head.AddIdRow(IDS_FLOW, DFlowRateChemL(h.startValue).FormatWithUnit());
    head.AddIdRow(IDS_INITIAL, DTCDSignal(h.initialValue).Format());
    head.AddBoolRow(IDS_INVERTED, h.inverted);
    if (pulse)
      head.AddIdRow(IDS_SATURATION_ROW, h.usesCalibration
                                            ? Text(IDS_CALIBRATED)
                                            : NumberAndUnit(ISaturationPeaks(static_cast<short>(c.GetSaturationPeakCount()))));
    // A dose of no active gas gives no uptake: say why the numbers are 0.
    if (pulse && !(c.GetActiveGasConcentration() > 0)) head.AddTextRow(CStr(), Text(IDS_ZERO_CONCENTRATION));
    const bool volumeOnly = c.IsVolumeReference() && !h.usesCalibration;
    if (!pulse && volumeOnly) {
      head.AddTextRow(CStr(), Text(IDS_NOT_CALIBRATED));
      current = Place(head.GetItem(current), current);
      continue;
    }
    if (c.GetPoints().empty()) {
      head.AddTextRow(CStr(), Text(IDS_NO_PEAKS));
      current = Place(head.GetItem(current), current);
      continue;
    }
    current = Place(head.GetItem(current), current);
    if (pulse && volumeOnly) current = AddNote(page, Text(IDS_VOLUME_REFERENCE), current);

    const bool m1 = pulse && c.IsFirstPeakDominant();
    const uint32_t unmatched = pulse ? c.GetUnmatchedInjections() : 0;
    current = AddPoints(page, c, m1 || (pulse && volumeOnly), current);
    if (!c.GetNegativeAmountNote().IsEmpty()) current = AddNote(page, c.GetNegativeAmountNote(), current);
    if (!c.GetExtrapolationNote().IsEmpty()) current = AddNote(page, c.GetExtrapolationNote(), current);
    if (m1) current = AddNote(page, Text(IDS_DOMINANT), current);
    if (unmatched != 0) {
      // Each such injection's own dose, not the doses together.
      const DSpecificVolume dose(c.GetReferenceVolume() / c.GetSampleMass());
      current = AddNote(page,
                        FormatTextWith(Text(unmatched == 1 ? IDS_UNMATCHED_ONE : IDS_UNMATCHED_MANY), unmatched,
                                       NumberAndUnit(dose).ToWide()),
                        current, 220);
    }

    const MetalTable& metals = c.GetMetalTable();
    const CStr resultsTitle =
        FormatTextWith(CStr(u"%s %s"), report.GetReportName().ToWide(), Text(IDS_RESULTS).ToWide());
    CStr title = resultsTitle;
    if (metals.HasMetalLoading()) {
      CReportStdTable metalTable(&page, CFormattedText(resultsTitle), 9, 75, 775);
      current = Place(metalTable.GetItem(current), current);
      metals.FillMetalReportTable(metalTable, c.GetGasName());
      if (const std::shared_ptr<CActiveSurfaceCalc> mc = c.GetActiveSurfaceCalc())
        for (const CStr& name : mc->DefaultedNames())
          current = AddNote(page, FormatTextWith(Text(IDS_NO_STOICHIOMETRY), c.GetGasName().ToWide(), name.ToWide()),
                            current);
      title = CStr();
    } else {
      current = AddNote(page, Text(IDS_NO_LOADING), current);
    }
    CReportOptionsTable results(&page, CFormattedText(title), 75, 775);
    if (pulse)
      results.AddTextRow(FormatTextWith(Text(IDS_INJECTION), NumberAndUnit(DMeasuredTemp(c.GetLoopTemperature())).ToWide()),
                         NumberAndUnit(DChemiVolume(c.GetInjectionVolumeStp())));
    if (metals.HasMetalLoading() && c.GetActiveSurfaceCalc() && c.GetStatus() == CActiveSurfacePeakCalc::kValid) {
      AddMetalResultRows(results, *c.GetActiveSurfaceCalc(), c.GetTotalUptake());
      results.AddBlankRow();
    } else {
      results.AddTextRow(CStr(), Text(IDS_NO_LOADING));
    }
    current = Place(results.GetItem(current), current);
  }
  return current;
}
