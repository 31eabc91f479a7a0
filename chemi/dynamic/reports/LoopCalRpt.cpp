#include "chemi/dynamic/reports/LoopCalRpt.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "models/GasLaw.h"
#include "models/NumLinRegress.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

using NGasLaw::kT0;

CStr Text(unsigned id) { return CStr(id); }

// The event code that opens an injection of a kind.
uint32_t EventCode(uint32_t kind) { return kind == 1 ? 2 : 3; }

}  // namespace

SLoopCalInput SLoopCalInput::FromExperiment(CExperiment& x, const CChemLibCollectedData* data) {
  SLoopCalInput in;
  const double t0 = x.GetStartMinutes();
  in.peakAnalysis = x.IsPeakAnalysisOptionOn();
  in.ambientPressure = NExperimentPeaks::AmbientPressure(t0, x, data);
  in.ambientTemperature = NExperimentPeaks::AmbientTemperature(t0, x, data) + kT0;
  in.loopTemperature = NExperimentPeaks::LoopTemperature(t0, x, data) + kT0;
  for (uint16_t i = 0; i < x.GetPeakCount(); ++i)
    in.peaks.push_back({x.GetPeakStartTime(i).GetValue(), x.GetPeakEndTime(i).GetValue(),
                        x.GetPeakAreaValue(i).GetValue()});
  if (in.peakAnalysis) {
    const std::vector<double> v = x.GetInjectionVolumes(true);
    in.volumes = v.empty() ? std::vector<double>{x.GetInjectionVolume(0)} : v;
  } else {
    in.kinds = x.GetInjectionValues3(true);
    for (size_t n = 0; n < in.kinds.size(); ++n) {
      in.volumes.push_back(x.GetInjectionVolume(n));
      in.pressures.push_back(x.GetInjectionPressure(n, in.ambientPressure));
    }
    in.events = x.GetStatusEvents(true);
  }
  in.compressibility = &x.GetGas2().GetCompressibilityTable();
  return in;
}

CLoopCalCalc::CLoopCalCalc(CExperiment& experiment, int32_t index, const CChemLibCollectedData* data)
    : CLoopCalCalc(SLoopCalInput::FromExperiment(experiment, data), SExperimentHeading(experiment, index)) {}

CLoopCalCalc::CLoopCalCalc(const SLoopCalInput& in, const SExperimentHeading& heading)
    : peakAnalysis_(in.peakAnalysis),
      heading_(heading),
      ambientPressure_(in.ambientPressure),
      ambientTemperature_(in.ambientTemperature),
      loopPressure_(in.ambientPressure),
      loopTemperature_(in.loopTemperature) {
  if (peakAnalysis_) ComputePeakAnalysis(in);
  else ComputeMatching(in);
}

void CLoopCalCalc::ComputePeakAnalysis(const SLoopCalInput& in) {
  injectionVolume_ = in.volumes.empty() ? 0 : in.volumes.front();
  // Three calibration peaks, then three loop peaks. The instrument makes
  // three of each; a mean is the group's sum over three whatever the number
  // of peaks found, as the instrument's own reduction takes it.
  constexpr double kPeaksPerGroup = 3;
  double sum = 0;
  for (size_t i = 0; i < 3 && i < in.peaks.size(); ++i) {
    const SLoopCalInput::SPeak& p = in.peaks[i];
    calRows_.push_back({static_cast<uint16_t>(i + 1), p.start, p.end, std::fabs(p.area)});
    sum += std::fabs(p.area);
  }
  calAreaMean_ = sum / kPeaksPerGroup;
  sum = 0;
  for (size_t i = 3; i < 6 && i < in.peaks.size(); ++i) {
    const SLoopCalInput::SPeak& p = in.peaks[i];
    loopRows_.push_back({static_cast<uint16_t>(i - 2), p.start, p.end, std::fabs(p.area)});
    sum += std::fabs(p.area);
  }
  loopAreaMean_ = sum / kPeaksPerGroup;
}

void CLoopCalCalc::ComputeMatching(const SLoopCalInput& in) {
  struct SMatch {
    size_t peak;
    double area, volume, pressure;
    bool calibration;
  };
  std::vector<SMatch> matched;
  const std::vector<SStatusEvent>& ev = in.events;
  size_t c = 0, p = 0;
  for (size_t n = 0; n < in.kinds.size() && p < in.peaks.size(); ++n) {
    const uint32_t code = EventCode(in.kinds[n]);
    while (c < ev.size() && ev[c].code != code) ++c;
    if (c < ev.size()) ++c;
    // The window closes at the next injection's event, at the last event
    // when there is no next injection or no such event; never past the list.
    double end = ev.empty() ? 0 : ev.back().minutes;
    if (n + 1 < in.kinds.size()) {
      const uint32_t next = EventCode(in.kinds[n + 1]);
      for (size_t k = c; k < ev.size(); ++k)
        if (ev[k].code == next) {
          end = ev[k].minutes;
          break;
        }
    }
    if (end > in.peaks[p].start) {
      const double volume = n < in.volumes.size() ? in.volumes[n] : 0;
      const double pressure = n < in.pressures.size() ? in.pressures[n] : in.ambientPressure;
      matched.push_back({p, in.peaks[p].area, volume, pressure, in.kinds[n] == 1});
      ++p;
    }
  }
  // The injections are counted by their kind, and the first
  // calibration-count matched entries, in recording order, are the
  // calibration points (the instrument injects the calibrations first);
  // the entries after them are the loop injections.
  uint16_t calibrations = 0, loops = 0;
  for (const SMatch& m : matched) {
    if (m.calibration) {
      ++calibrations;
      calVolumes_.push_back(m.volume);
    } else {
      ++loops;
    }
  }
  calCount_ = calibrations;
  loopCount_ = loops;
  CNumLinRegress fit(CNumLinRegress::kThroughOrigin);
  double sum = 0;
  for (size_t j = 0; j < calCount_ && j < matched.size(); ++j) {
    const SMatch& m = matched[j];
    const SLoopCalInput::SPeak& pk = in.peaks[m.peak];
    calRows_.push_back({static_cast<uint16_t>(j + 1), pk.start, pk.end, std::fabs(m.area)});
    sum += std::fabs(m.area);
    const double stp = StpVolumeFromPVT(ambientPressure_, m.volume, ambientTemperature_, in.compressibility);
    calVolumesStp_.push_back(stp);
    fit.Add(m.area, stp);
  }
  if (calCount_ == 0) return;
  calAreaMean_ = sum / calCount_;
  const double slope = fit.Slope(), intercept = fit.Intercept();
  double areaSum = 0, volumeSum = 0, pressureSum = 0;
  for (size_t k = calCount_; k < matched.size(); ++k) {
    const SMatch& m = matched[k];
    const SLoopCalInput::SPeak& pk = in.peaks[m.peak];
    loopRows_.push_back({static_cast<uint16_t>(loopRows_.size() + 1), pk.start, pk.end, std::fabs(m.area)});
    areaSum += std::fabs(m.area);
    volumeSum += slope * pk.area + intercept;
    pressureSum += m.pressure;
  }
  if (loopCount_ == 0) return;
  loopAreaMean_ = areaSum / loopCount_;
  meanLoopVolumeStp_ = volumeSum / loopCount_;
  loopPressure_ = pressureSum / loopCount_;
  if (loopPressure_ > 0 && loopTemperature_ > 0)
    loopVolume_ = PhysicalVolumeFromStp(meanLoopVolumeStp_, loopPressure_, loopTemperature_, in.compressibility);
}

double CLoopCalCalc::GetAmbientTemperature() const { return ambientTemperature_ - kT0; }
double CLoopCalCalc::GetLoopTemperature() const { return loopTemperature_ - kT0; }
bool CLoopCalCalc::HasAmbientTemperature() const { return std::fabs(ambientTemperature_) > kZeroKelvin; }

bool CLoopCalCalc::HasVolumes() const {
  if (calRows_.empty() || loopRows_.empty()) return false;
  return calAreaMean_ != 0 && loopPressure_ != 0 && HasAmbientTemperature();
}

double CLoopCalCalc::GetLoopVolume() const {
  if (!HasVolumes()) return 0;
  return injectionVolume_ * loopAreaMean_ / calAreaMean_ * loopTemperature_ / ambientTemperature_ *
         ambientPressure_ / loopPressure_;
}

double CLoopCalCalc::GetLoopVolumeStp() const {
  if (std::fabs(loopTemperature_) <= kZeroKelvin) return 0;
  return GetLoopVolume() * kT0 / loopTemperature_;
}

double CLoopCalCalc::GetCalInjectionVolumeStp() const {
  if (!HasAmbientTemperature()) return 0;
  return injectionVolume_ * kT0 / ambientTemperature_ * ambientPressure_ / 760;
}

CLoopCalRpt::CLoopCalRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CLoopCalRpt::CLoopCalRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CLoopCalRpt::~CLoopCalRpt() = default;

CReportTypeBase* CLoopCalRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CLoopCalRpt(owner);
  copy->Register();
  return copy;
}

void CLoopCalRpt::Reset() {
  CNexilReport::Reset();
  calcs_.clear();
}

bool CLoopCalRpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (!CNexilReport::Read(is)) return false;
  if (v == 2) {
    double dropped = 0;
    if (!zad::ReadLE(is, dropped)) return false;
  }
  return !is.fail();
}

bool CLoopCalRpt::PrepareCalcs(CFlowChemSample& sample) {
  calcs_.clear();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  if (!list) return true;
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  for (size_t i = 0; i < list->GetCount(); ++i) {
    CExperiment* e = list->GetAt(i);
    if (e && selection.IsExperimentIncluded(i) && e->GetExperimentType() == kExperimentType)
      calcs_.push_back(std::make_shared<CLoopCalCalc>(*e, static_cast<int32_t>(i), data));
  }
  return true;
}

namespace {

void BlankRow(CReportOptionsTable& t) { t.AddTextRow(CStr(u" "), CStr(u" ")); }

void ErrorRows(CReportOptionsTable& t, unsigned id) {
  BlankRow(t);
  t.AddTextRow(Text(id), CStr());
  BlankRow(t);
}

void PeakCountRows(CReportOptionsTable& t, const SExperimentHeading& h) {
  const unsigned number = static_cast<unsigned>(h.index + 1);
  const unsigned n = h.peakCount;
  if (n >= 6) return;
  BlankRow(t);
  if (n == 0) t.AddTextRow(FormatTextWith(Text(CLoopCalRpt::IDS_NO_PEAKS_NOTE), number), Text(CLoopCalRpt::IDS_NO_PEAKS));
  else
    t.AddTextRow(FormatTextWith(Text(CLoopCalRpt::IDS_PEAK_NOTE), number),
                 FormatTextWith(Text(CLoopCalRpt::IDS_PEAK_COUNT), n));
  BlankRow(t);
}

CReportDataItemBase* PeakCountNote(CReportPageData& page, const SExperimentHeading& h, CReportDataItemBase* after) {
  CReportOptionsTable note(&page, CFormattedText(CStr(u" ")), 75, 775);
  BlankRow(note);
  note.AddTextRow(FormatTextWith(Text(CLoopCalRpt::IDS_PEAK_NOTE), static_cast<unsigned>(h.index + 1)),
                  FormatTextWith(Text(CLoopCalRpt::IDS_PEAK_COUNT), static_cast<unsigned>(h.peakCount)));
  BlankRow(note);
  return note.GetItem(after);
}

CReportDataItemBase* PeakTable(CReportPageData& page, unsigned title, const std::vector<SLoopCalPeak>& rows,
                               CReportDataItemBase* after) {
  CReportStdTable table(&page, CFormattedText(Text(title)), 4, 75, 775);
  CReportDataItemBase* item = table.GetItem(after);
  const unsigned titles[4] = {CLoopCalRpt::IDS_COL_PEAK, CLoopCalRpt::IDS_COL_START, CLoopCalRpt::IDS_COL_END,
                              CLoopCalRpt::IDS_COL_AREA};
  for (uint16_t c = 0; c < 4; ++c) {
    table.SetColumnTitle(c, CFormattedText(Text(titles[c])));
    table.RightAlignColumn(c);
  }
  // The titles name the minutes themselves: the times' format adds no unit.
  const CFmtNum minutes(NoUnits(), SampleMinutesFmt().editSpec, SampleMinutesFmt().displaySpec);
  table.SetColumnFormat(1, minutes);
  table.SetColumnFormat(2, minutes);
  for (const SLoopCalPeak& r : rows) {
    table.AddColumnText(0, FormatTextWith(CStr(u"%u"), static_cast<unsigned>(r.number)));
    table.AddColumnNumber(1, r.start);
    table.AddColumnNumber(2, r.end);
    table.AddColumnText(3, DSpecificArea(r.area).Format());
  }
  return item;
}

// The results of one calculation; false when they end early with an error row.
bool ResultRows(CReportOptionsTable& t, const CLoopCalCalc& c) {
  const CStr loopT = DMeasuredTemp(c.GetLoopTemperature()).FormatWithUnit();
  t.AddIdRow(CLoopCalRpt::IDS_LOOP_T, loopT);
  t.AddIdRow(CLoopCalRpt::IDS_AMBIENT_T, DAmbTemp(c.GetAmbientTemperature()).FormatWithUnit());
  t.AddIdRow(CLoopCalRpt::IDS_AMBIENT_P, DAmbPress(c.GetAmbientPressure()).FormatWithUnit());
  if (c.IsPeakAnalysisMode()) {
    t.AddIdRow(CLoopCalRpt::IDS_INJECTION_VOLUME, DPhysicalInjectionVol(c.GetInjectionVolume()).FormatWithUnit());
    if (!c.HasAmbientTemperature()) {
      ErrorRows(t, CLoopCalRpt::IDS_NO_AMBIENT_T);
      return false;
    }
    t.AddIdRow(CLoopCalRpt::IDS_INJECTION_STP, DChemiVolume(c.GetCalInjectionVolumeStp()).FormatWithUnit());
  } else {
    const std::vector<double>& v = c.GetCalInjectionVolumes();
    for (size_t i = 0; i < v.size(); ++i)
      t.AddTextRow(i == 0 ? Text(CLoopCalRpt::IDS_INJECTION_VOLUME) : CStr(), DPhysicalVolume(v[i]).FormatWithUnit());
    if (!c.HasAmbientTemperature()) {
      ErrorRows(t, CLoopCalRpt::IDS_NO_AMBIENT_T);
      return false;
    }
    const std::vector<double>& s = c.GetCalInjectionVolumesStp();
    for (size_t i = 0; i < s.size(); ++i)
      t.AddTextRow(i == 0 ? Text(CLoopCalRpt::IDS_INJECTION_STP) : CStr(), DChemiVolume(s[i]).FormatWithUnit());
  }
  t.AddIdRow(CLoopCalRpt::IDS_CAL_MEAN, DSpecificArea(c.GetCalAreaMean()).Format());
  t.AddIdRow(CLoopCalRpt::IDS_LOOP_MEAN, DSpecificArea(c.GetLoopAreaMean()).Format());
  // A group without a peak, or areas of nothing, give no volume.
  if (!c.HasVolumes()) {
    ErrorRows(t, CLoopCalRpt::IDS_NO_AREAS);
    return false;
  }
  BlankRow(t);
  if (c.IsPeakAnalysisMode()) {
    t.AddTextRow(FormatTextWith(Text(CLoopCalRpt::IDS_LOOP_STP_AT), loopT.ToWide()),
                 DChemiVolume(c.GetLoopVolumeStp()).FormatWithUnit());
    t.AddIdRow(CLoopCalRpt::IDS_LOOP_VOLUME, DPhysicalVolume(c.GetLoopVolume()).FormatWithUnit());
  } else {
    t.AddTextRow(FormatTextWith(Text(CLoopCalRpt::IDS_MATCHED_STP_AT), loopT.ToWide()),
                 DChemiVolume(c.GetMeanLoopVolumeStp()).FormatWithUnit());
    t.AddIdRow(CLoopCalRpt::IDS_MATCHED_VOLUME, DPhysicalVolume(c.GetMatchedLoopVolume()).FormatWithUnit());
  }
  return true;
}

}  // namespace

CReportDataItemBase* CLoopCalRpt::BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                            CReportDataItemBase* after) {
  if (output != 0) return after;
  CReportOptionsTable heading(&page, CFormattedText(Text(IDS_HEADING)), 75, 775);
  CReportDataItemBase* last = heading.GetItem(after);
  if (!after) last->ClearAnchor();
  const std::vector<std::shared_ptr<CLoopCalCalc>> calcs = calcs_;
  for (const std::shared_ptr<CLoopCalCalc>& c : calcs) {
    const SExperimentHeading& h = c->GetHeading();
    CReportOptionsTable type(&page, CFormattedText(CStr(u" ")), 75, 775);
    type.AddIdRow(IDS_TYPE_ROW, h.typeName);
    last = type.GetItem(last);
    last = PeakTable(page, IDS_CAL_TABLE, c->GetCalRows(), last);
    if (!c->IsPeakAnalysisMode() && c->GetCalCount() == 0) {
      last = PeakCountNote(page, h, last);
      continue;
    }
    last = PeakTable(page, IDS_LOOP_TABLE, c->GetLoopRows(), last);
    if (!c->IsPeakAnalysisMode() && c->GetLoopCount() == 0) {
      last = PeakCountNote(page, h, last);
      continue;
    }
    CReportOptionsTable results(&page, CFormattedText(CStr(u" ")), 75, 775);
    if (ResultRows(results, *c)) PeakCountRows(results, h);
    last = results.GetItem(last);
  }
  if (calcs.empty()) {
    ClearMessages();
    AddMessageId(IDS_NO_CALCS);
    last = AddMessagesTable(page, last);
  }
  return last;
}

CReportDataItemBase* CLoopCalRpt::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_NAME)), 75, 775);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}
