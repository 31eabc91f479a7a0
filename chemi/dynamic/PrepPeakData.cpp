#include "chemi/dynamic/PrepPeakData.h"

#include <algorithm>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/PeakSignalSource.h"

const COLORREF_t CPrepPeakData::kFitColours[19] = {0x0000C0, 0xE10000, 0x808000, 0x800080, 0x008080, 0x000000, 0x4080FF,
                                                   0xFFC000, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x808000, 0x800080, 0x008000,
                                                   0x0000FF, 0x00DC00, 0x820000, 0x808080, 0x696969};

namespace {

constexpr uint16_t kChannelFive = SRecordedData::kFirstChannelId + 5;
constexpr uint16_t kChannelSix = SRecordedData::kFirstChannelId + 6;

bool SmoothingPossible(const CExperiment& x) {
  return x.GetSmoothing() != 0 && x.GetSmoothingOrder() != 0 && x.GetSmoothingOrder() < x.GetSmoothingWindow();
}

}  // namespace

CPrepPeakData::CPrepPeakData(CPeakEditorData& editorData) : prepared_(editorData.GetPreparedDataList()) {
  if (prepared_) Build(editorData);
}

void CPrepPeakData::Append(CPeakEditorData& editorData) {
  std::shared_ptr<NFlowChem::CPreparedDataList> other = editorData.GetPreparedDataList();
  if (!other) return;
  if (!prepared_) prepared_ = std::make_shared<NFlowChem::CPreparedDataList>();
  prepared_->Append(*other);
  Build(editorData);
}

void CPrepPeakData::Build(CPeakEditorData& e) {
  const size_t n = e.GetPreparedDataList() ? e.GetPreparedDataList()->GetCount() : 0;
  if (n == 0 || !prepared_ || prepared_->GetCount() < n || e.GetExperimentCount() != n) return;
  const size_t offset = prepared_->GetCount() - n;
  for (size_t k = 0; k < n; ++k) {
    const CExperiment* x = e.GetExperiment(k);
    signal_.push_back(CDataSetColumn::Create());
    time_.push_back(CDataSetColumn::Create());
    temperature_.push_back(CDataSetColumn::Create());
    channel5_.push_back(x && x->HasChannel(kChannelFive) ? CDataSetColumn::Create() : nullptr);
    channel6_.push_back(x && x->HasChannel(kChannelSix) ? CDataSetColumn::Create() : nullptr);
    segmentEnds_.emplace_back();
    startValues_.push_back(0.0);
  }
  const uint32_t current = e.GetCurrentIndex();
  for (size_t k = 0; k < n; ++k) {
    CExperiment* x = e.GetExperiment(k);
    if (x == nullptr) continue;
    e.SetCurrentExperiment(static_cast<uint32_t>(k));
    SViewState view = e.GetViewState();
    view.index = static_cast<uint32_t>(view.index + offset);
    RefreshSeries(*x, view, view.calibrationInverted != 0);
    RefreshTemperatures(*x, view.index);
  }
  e.SetCurrentExperiment(current);
}

void CPrepPeakData::RefreshSeries(CExperiment& x, const SViewState& view, bool calibrationInverted) {
  const size_t i = view.index;
  if (i >= GetEntryCount() || i >= segmentEnds_.size() || i >= startValues_.size() || !GetSignalColumn(i) ||
      !GetTimeColumn(i) || !x.HasChannel(103))
    return;
  const bool invalid = NPeakSource::UsesInvalidCalibration(x), smooth = SmoothingPossible(x);
  const int kind = invalid ? (smooth ? 7 : 5) : (smooth ? 2 : 0);
  std::vector<double> values, times;
  segmentEnds_[i] = x.GetSeries(kind, values, times, false, true);
  startValues_[i] = values.empty() ? 0.0 : values.front();
  if (Column c = GetChannelFiveColumn(i)) {
    std::vector<double> v;
    x.GetChannelAtTimes(kChannelFive, v, times);
    c->SetNumbers(v);
  }
  if (Column c = GetChannelSixColumn(i)) {
    std::vector<double> v;
    x.GetChannelAtTimes(kChannelSix, v, times);
    c->SetNumbers(v);
  }
  TransformSeries(values, view, i, calibrationInverted);
  signal_[i]->SetNumbers(values);
  time_[i]->SetNumbers(times);
}

void CPrepPeakData::RefreshTemperatures(const CExperiment& x, size_t i) {
  if (i >= GetEntryCount() || !GetTemperatureColumn(i) || !GetTimeColumn(i)) return;
  std::vector<double> t = NPeakSource::TemperaturesAt(x, time_[i]->GetNumbers());
  ConvertVectorUnits(t, Celsius0Fmt());
  temperature_[i]->SetNumbers(t);
}

const std::vector<uint32_t>& CPrepPeakData::GetSegmentEnds(size_t i) const {
  static const std::vector<uint32_t> none;
  return i < segmentEnds_.size() ? segmentEnds_[i] : none;
}

size_t CPrepPeakData::GetMassSpecEntryCount() const {
  size_t n = 0;
  for (size_t i = 0; i < GetEntryCount(); ++i) n += Entry(i).IsMassSpecSignal() ? 1 : 0;
  return n;
}

bool CPrepPeakData::IsPlottable(size_t i) const {
  const Column s = GetSignalColumn(i), t = GetTimeColumn(i), c = GetTemperatureColumn(i);
  return s && t && c && s->GetCount() == t->GetCount() && t->GetCount() == c->GetCount() && s->GetCount() != 0;
}

NFlowChem::CPreparedData::SChannelSeries CPrepPeakData::GetFitSeries(bool invalidCalibration, size_t i) const {
  return Entry(i).GetChannelSeries(invalidCalibration ? 6 : 1);
}

void CPrepPeakData::ReloadChannelSix(CExperiment& x, size_t i) {
  if (i < GetEntryCount()) prepared_->GetAt(i).ReloadChannel(x, 6);
}

void CPrepPeakData::ReloadSignal(CExperiment& x, size_t i) {
  if (i >= GetEntryCount()) return;
  prepared_->GetAt(i).ReloadChannel(x, 1);
  if (NPeakSource::UsesInvalidCalibration(x)) prepared_->GetAt(i).ReloadChannel(x, 6);
}

void CPrepPeakData::TransformSeries(std::vector<double>& values, const SViewState& view, size_t i,
                                    bool calibrationInverted) const {
  double c = view.startValue && i < startValues_.size() ? startValues_[i] : 0.0;
  if (view.invalidCalibration) {
    ConvertVectorUnits(values, FlowRateChemLFmt());
    std::vector<double> one{c};
    ConvertVectorUnits(one, FlowRateChemLFmt());
    c = one[0];
    if (calibrationInverted) return;
  }
  const double s = view.inverted ? -1.0 : 1.0;
  for (double& v : values) v = (v - c) * s;
}

double CPrepPeakData::TransformValue(double value, const SViewState& view, bool calibrationInverted) const {
  std::vector<double> one{value};
  TransformSeries(one, view, view.index, calibrationInverted);
  return one[0];
}

double CPrepPeakData::GetRecordX(const SPeakRecord& r, int kind, bool timeAxis) {
  if (kind < 0 || kind > 2) return 0.0;
  if (timeAxis) return kind == 0 ? r.startTime : kind == 1 ? r.endTime : r.maxTime;
  const double t = kind == 0 ? r.startTemperature : kind == 1 ? r.endTemperature : r.maxTemperature;
  return DCelsius2(t).ToDisplay();
}

std::shared_ptr<CReportGraphCurve> CPrepPeakData::NewCurve(const std::vector<double>& x, const std::vector<double>& y,
                                                          int yAxis, COLORREF_t colour, int drawMode) {
  Column xs = Keep(CDataSetColumn::Create()), ys = Keep(CDataSetColumn::Create());
  if (!x.empty() && !y.empty()) {
    xs->SetNumbers(x);
    ys->SetNumbers(y);
  }
  auto curve = std::make_shared<CReportGraphCurve>();
  curve->SetXData(xs, 1);
  curve->SetYData(ys, yAxis);
  curve->SetLineColor(colour);
  curve->SetFillColor(colour);
  curve->SetLineWidth(1);
  curve->SetUseStyleLineWidth(false);
  curve->SetPenStyle(0);
  curve->SetDrawMode(drawMode);
  curve->SetSmooth(0);
  curve->Show();
  return curve;
}

CPrepPeakData::Curves CPrepPeakData::BuildFitCurves(const std::vector<CPeakSet>& sets, int a, int c, int h) {
  ClearKeptColumns();
  Curves out;
  for (size_t n = 0; n < sets.size(); ++n) {
    const CPeakSet& s = sets[n];
    const bool selected = a != -1 && a == static_cast<int>(n);
    std::vector<double> t(s.GetWindowLength());
    for (size_t k = 0; k < t.size(); ++k) t[k] = s.GetTimeAt(k);
    for (size_t j = 0; j < s.GetCurveCount(); ++j) {
      std::vector<double> y(t.size());
      for (size_t k = 0; k < t.size(); ++k) y[k] = s.GetBaselineAt(t[k]) + s.GetCurve(j).Evaluate(t[k]);
      const bool lit = (selected && c != -1 && c == static_cast<int>(j)) || h == static_cast<int>(n);
      out.push_back(NewCurve(t, y, 2, lit ? kHighlight : kFitColours[(j + 2) % 19], 1));
    }
    std::vector<double> residual(t.size());
    for (size_t k = 0; k < t.size(); ++k)
      residual[k] = s.GetCorrected()[k] - s.GetModelAt(k) + s.GetBaselineAt(t[k]);
    const bool lit = selected || h == static_cast<int>(n);
    out.push_back(NewCurve(t, residual, 2, lit ? kHighlight : kResidualColour, 1));
  }
  return out;
}

CPrepPeakData::Curves CPrepPeakData::BuildPeakMarkCurves(const std::vector<SPeakRecord>& records,
                                                         const SViewState& view, bool timeAxis, int yAxis,
                                                         bool baselineOnly) {
  Curves out;
  const Column sc = GetSignalColumn(view.index), tc = GetTimeColumn(view.index);
  const bool calInverted = view.calibrationInverted != 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const SPeakRecord& rec = records[r];
    struct SPoint {
      double x, y;
    } p[5];
    p[1] = {GetRecordX(rec, 0, timeAxis), TransformValue(rec.baselineStart, view, calInverted)};
    p[2] = {GetRecordX(rec, 2, timeAxis), TransformValue(rec.signalAtMax, view, calInverted)};
    p[3] = {GetRecordX(rec, 1, timeAxis), TransformValue(rec.baselineEnd, view, calInverted)};
    if (sc && tc) {
      p[0] = {p[1].x, LookUpNearest(rec.startTime, sc->GetNumbers(), tc->GetNumbers())};
      p[4] = {p[3].x, LookUpNearest(rec.endTime, sc->GetNumbers(), tc->GetNumbers())};
    } else {
      p[0] = {p[1].x, p[1].y};
      p[4] = {p[3].x, p[3].y};
    }
    struct SMark {
      std::vector<int> points;
      int drawMode;
      bool used;
      COLORREF_t colour;
    };
    std::vector<SMark> marks;
    if (baselineOnly) {
      marks.push_back({{1, 3}, 2, true, 0x000000});
    } else {
      marks = {{{1, 0}, 1, false, 0xA0A0A0}, {{3, 4}, 1, false, 0xA0A0A0}, {{0, 4}, 2, true, 0xA0A0A0},
               {{1, 3}, 1, false, 0x000000}, {{1, 2, 3}, 2, true, 0x000000}};
    }
    for (const SMark& m : marks) {
      std::vector<double> xs, ys;
      for (int k : m.points) {
        xs.push_back(p[k].x);
        ys.push_back(p[k].y);
      }
      auto curve = NewCurve(xs, ys, yAxis, m.colour, m.drawMode);
      curve->SetActive(m.used);
      curve->SetSymbol(4, false);
      if (std::find(m.points.begin(), m.points.end(), 2) != m.points.end()) {
        Column labels = Keep(CDataSetColumn::Create());
        for (int k : m.points) labels->AddText(k == 2 ? CStr::FromUtf8(std::to_string(r + 1)) : CStr());
        curve->SetExtraData(labels);
      }
      out.push_back(curve);
    }
  }
  return out;
}
