// The porosimetry table's rows at the user's own values: a prepared data
// built from a computed one by interpolating pressure, cumulative volume,
// cumulative area and time at the values of a tabular list.
#include <algorithm>
#include <vector>

#include "core/QdPoint.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/TabularDataSet.h"
#include "reports/framework/PointInterpolator.h"

namespace {

enum : uint16_t { kResampleNoList = 33, kResampleReversed = 66, kResampleCovered = 2, kResampleShort = 82 };

// One interpolated column of a run: y over x, built on the run's records.
class CRunColumn {
 public:
  CRunColumn(const std::vector<const CPorosityInfo*>& run, unsigned xColumn, unsigned yColumn, bool descending) {
    std::vector<CQdPoint> pts;
    for (const CPorosityInfo* r : run) pts.push_back(CQdPoint{r->At(xColumn), r->At(yColumn)});
    ok_ = interp_.Build(pts, static_cast<uint16_t>(std::min<size_t>(pts.size(), 65535)), descending ? 1 : 0, 0,
                        false, false, 2500);
    single_ = run.empty() ? 0.0 : run.front()->At(yColumn);
  }
  double At(double x) { return ok_ ? interp_.Interpolate(x) : single_; }

 private:
  CPointInterpolator interp_;
  bool ok_ = false;
  double single_ = 0;
};

}  // namespace

CJaxtilPreparedData::CJaxtilPreparedData(const CJaxtilPreparedData& source, const CTabularDataSet& list)
    : m_sample(source.m_sample) {
  m_origin = 1;
  m_rangeKind = source.m_rangeKind;
  m_status = kPrepared;
  if (source.GetState() <= kPrepared || !m_sample) {
    m_status = source.m_status;
    m_origin = 2;
    return;
  }
  m_fileSpec = source.m_fileSpec;
  m_assemblyMass = source.m_assemblyMass;
  m_sampleMass = source.m_sampleMass;
  m_description = source.m_description;
  ResetResults();
  m_mercuryDensity = NHgPoro::HgDensityFmt().defaultValue;
  m_status = ResampleFrom(source, list);
  if (GetState() != kPrepared) m_origin = 2;
}

uint16_t CJaxtilPreparedData::ResampleFrom(const CJaxtilPreparedData& source, const CTabularDataSet& list) {
  const auto current = list.GetCurrentList();
  if (!current) return kResampleNoList;
  m_firstPressure = source.m_firstPressure;
  const uint16_t kind = list.GetKind();
  std::vector<double> L = current->values;
  bool reversed = false;
  std::vector<double> xIn, xEx;
  unsigned c = CPorosityInfo::pressure;
  if (kind == CTabularDataSet::kPoreSizes) {
    if (L.size() > 1 && L[1] > L[0]) {
      std::reverse(L.begin(), L.end());
      reversed = true;
    }
    for (double d : L) {
      xIn.push_back(d != 0 ? source.m_washburnIntrusion / d : 0.0);
      xEx.push_back(d != 0 ? source.m_washburnExtrusion / d : 0.0);
    }
  } else {
    if (L.size() > 1 && L[0] > L[1]) {
      std::reverse(L.begin(), L.end());
      reversed = true;
    }
    xIn = xEx = L;
    if (kind == CTabularDataSet::kPercents) c = CPorosityInfo::cumVolumePercent;
  }
  if (L.empty()) return kResampleNoList;
  m_points.Clear();
  m_segmentCount = 0;
  size_t cursor = 0;
  bool added = false, firstEnd = false, lastEnd = false;
  auto addRecord = [&](double p, double v, double a, double t) {
    CPorosityInfo r;
    r.At(CPorosityInfo::pressure) = static_cast<float>(p);
    r.At(CPorosityInfo::cumVolume) = static_cast<float>(v);
    r.At(CPorosityInfo::cumArea) = static_cast<float>(a);
    r.At(CPorosityInfo::elapsedMinutes) = static_cast<float>(t);
    m_points.Add(r);
    added = true;
  };
  bool topAdded = false;
  for (unsigned s = 0; s < source.m_segmentCount; ++s) {
    const bool even = s % 2 == 0;
    if (even) topAdded = false;
    if (m_segmentCount < kMaxSegments) m_segmentStart[m_segmentCount++] = static_cast<uint32_t>(m_points.GetCount());
    std::vector<const CPorosityInfo*> run;
    if (s > 0 && source.GetPointCount(s - 1) > 0 && source.GetPointCount(s) > 0)
      run.push_back(&source.GetPoint(s - 1, source.GetPointCount(s - 1) - 1u));
    for (unsigned i = 0; i < source.GetPointCount(s); ++i) run.push_back(&source.GetPoint(s, i));
    const bool hasPoints = source.GetPointCount(s) > 0;
    const std::vector<double>& xs = even ? xIn : xEx;
    // The list values this run takes: rising for an intrusion, falling for
    // an extrusion; a run without points takes them too and adds nothing.
    const size_t from = cursor;
    if (cursor < xs.size()) {
      ++cursor;
      while (cursor < xs.size() && (even ? xs[cursor] >= xs[cursor - 1] : xs[cursor] <= xs[cursor - 1])) ++cursor;
    }
    if (!hasPoints) continue;
    CRunColumn V(run, c, CPorosityInfo::cumVolume, !even), A(run, c, CPorosityInfo::cumArea, !even),
        T(run, c, CPorosityInfo::elapsedMinutes, !even), P(run, c, CPorosityInfo::pressure, !even);
    const CPorosityInfo& first = *run.front();
    const CPorosityInfo& last = *run.back();
    double pLow = first.At(CPorosityInfo::pressure), pHigh = last.At(CPorosityInfo::pressure);
    bool lowDone = false, highDone = false;
    for (size_t k = from; k < cursor; ++k) {
      const double x = xs[k];
      const double p = c == CPorosityInfo::cumVolumePercent ? P.At(x) : x;
      if (even) {
        if (p <= pLow) {
          if (!lowDone) addRecord(pLow, first.At(1), first.At(8), first.At(26));
          lowDone = true;
        } else if (p >= pHigh) {
          if (!highDone) addRecord(pHigh, last.At(1), last.At(8), last.At(26));
          highDone = true;
          topAdded = true;
        } else {
          addRecord(p, V.At(x), A.At(x), T.At(x));
        }
      } else {
        // An extrusion starts at the top and falls to its lowest pressure.
        const double top = first.At(CPorosityInfo::pressure), bottom = last.At(CPorosityInfo::pressure);
        if (p <= bottom) {
          if (!lowDone) addRecord(bottom, last.At(1), last.At(8), last.At(26));
          lowDone = true;
        } else if (p >= top) {
          if (!highDone && !topAdded) addRecord(top, first.At(1), first.At(8), first.At(26));
          highDone = true;
        } else {
          addRecord(p, V.At(x), A.At(x), T.At(x));
        }
      }
    }
    if (s == 0) {
      firstEnd = lowDone;
      lastEnd = highDone;
    }
  }
  for (unsigned i = 0; i < m_segmentCount; ++i) {
    const uint32_t end = i + 1 < m_segmentCount ? m_segmentStart[i + 1] : static_cast<uint32_t>(m_points.GetCount());
    m_segmentSize[i] = end - m_segmentStart[i];
  }
  if (!added) return kResampleNoList;
  if (reversed) return kResampleReversed;
  return firstEnd && lastEnd ? kResampleCovered : kResampleShort;
}
