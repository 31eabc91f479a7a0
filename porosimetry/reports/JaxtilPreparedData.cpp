#include "porosimetry/reports/JaxtilPreparedData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SampleMass.h"
#include "documents/ScriptParameters.h"
#include "models/NumInterpTable.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "reports/framework/PointInterpolator.h"

namespace {

constexpr unsigned kMaxNodes = 2500;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// ---------------------------------------------------------------- point record

const CFmtNum& CPorosityInfo::ColumnFormat(unsigned column) {
  using namespace NHgPoro;
  switch (column) {
    case pressure: return JaxtilPressureFmt();
    case cumVolume: case rawCumVolume: case incVolume: case refVolumeDelta: case specVolumeExcess:
      return JaxtilPoreVolumeFmt();
    case poreDiameter: case meanDiameter: return HGPoreSizeFmt();
    case diffVolume: return JaxtilDiffPoreVolumeFmt();
    case logDiffVolume: return JaxtilLogDiffPoreVolumeFmt();
    case cumArea: case incArea: case diffArea: case refAreaDelta: case specAreaExcess: return JaxtilPoreAreaFmt();
    case cumVolumePercent: case incVolumePercent: case diffVolumePercent: case refPercentDelta:
    case specPercentExcess: case particlePercent: case filledPorosity:
      return PercentFmt();
    case particleSize: return JaxtilParticleSizeFmt();
    case apparentDensity: return JaxtilDensityFmt();
    case cumPoreNumberPercent: case incPoreNumberPercent: return PoreNumberPercentFmt();
    case elapsedMinutes: return TimeMinutesFormat();
    default: return JaxtilPressureFmt();
  }
}

namespace {

// The shortest decimal text of a float, as the plain form writes it (fixed
// or scientific, whichever is shorter), read as the nearest double. Up to 15
// digits and a power of ten of at most 22 are exact in a double, so one
// multiplication or division rounds once, as a full decimal read does; only
// other texts take the general reader.
double ShortestDecimalOf(float v) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, v);
  if (written.ec != std::errc()) return v;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0, fraction = 0;
  bool point = false;
  for (; p < written.ptr && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    ++count;
    if (point) ++fraction;
  }
  int exponent = 0;
  if (p < written.ptr) {
    ++p;
    const bool down = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p < written.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (down) exponent = -exponent;
  }
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int scale = exponent - fraction;
  if (count > 0 && count <= 15 && scale >= -22 && scale <= 22) {
    double d = static_cast<double>(digits);
    d = scale < 0 ? d / kPowers[-scale] : d * kPowers[scale];
    return negative ? -d : d;
  }
  double d = v;
  std::from_chars(text, written.ptr, d);
  return d;
}

}  // namespace

double CPorosityInfo::Decimal(float v) {
  // The shortest decimal text that reads back as this float, read as a
  // double: widening the float itself would carry its binary error into
  // every digit written after the seventh. The graphs and the table ask for
  // the same points' values again and again, so the answers are kept per
  // thread by the float's bits (the answer depends on nothing else), in a
  // table small enough to stay in the processor's cache: a larger one
  // answers more often but costs more time in its misses than it saves.
  if (!std::isfinite(v) || v == 0) return v;
  constexpr unsigned kBits = 14;
  struct SMemo {
    uint32_t keys[1u << kBits] = {};  // 0 is +0, answered above
    double values[1u << kBits] = {};
  };
  thread_local std::unique_ptr<SMemo> memo;
  if (!memo) memo = std::make_unique<SMemo>();
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint32_t slot = (bits * 0x9E3779B1u) >> (32 - kBits);
  if (memo->keys[slot] == bits) return memo->values[slot];
  const double d = ShortestDecimalOf(v);
  memo->keys[slot] = bits;
  memo->values[slot] = d;
  return d;
}

TFormattedNumeric<double> CPorosityInfo::GetColumn(unsigned column) const {
  if (column >= kColumnCount) return TFormattedNumeric<double>(&NHgPoro::JaxtilPressureFmt(), 0.0);
  return TFormattedNumeric<double>(&ColumnFormat(column), values[column]);
}

// ---------------------------------------------------------------- point table

void WriteTableRow(std::ostream& os, const CPorosityInfo& r) {
  for (float v : r.values) zad::WriteLE<float>(os, v);
}

bool ReadTableRow(std::istream& is, CPorosityInfo& r) {
  for (float& v : r.values)
    if (!zad::ReadLE<float>(is, v)) return false;
  return true;
}

// ---------------------------------------------------------------- packed-bed geometry

namespace {

constexpr double kPackingAngles[23] = {60.0,  60.63, 61.0,  61.46, 61.94, 62.0,  62.13, 62.68,
                                       63.0,  63.17, 63.53, 63.84, 64.0,  64.04, 64.12, 65.0,
                                       66.0,  67.0,  70.0,  75.0,  80.0,  85.0,  90.0};
constexpr double kFactorAngles[10] = {100, 110, 117, 120, 130, 140, 150, 160, 170, 180};
constexpr double kFactors[10][23] = {
    {2.89, 2.86, 2.76, 2.65, 2.53, 2.52, 2.49, 2.39, 2.33, 2.3, 2.24, 2.19, 2.17, 2.16, 2.15, 2.03, 1.91, 1.81, 1.59,
     1.35, 1.23, 1.16, 1.14},
    {5.09, 4.99, 4.93, 4.85, 4.64, 4.62, 4.57, 4.37, 4.26, 4.2, 4.09, 4.0, 3.95, 3.94, 3.92, 3.7, 3.48, 3.29, 2.87,
     2.44, 2.2, 2.08, 2.04},
    {6.37, 6.24, 6.16, 6.06, 5.96, 5.92, 5.87, 5.59, 5.44, 5.37, 5.23, 5.11, 5.05, 5.04, 5.01, 4.71, 4.43, 4.19, 3.64,
     3.08, 2.77, 2.61, 2.57},
    {6.87, 6.72, 6.64, 6.53, 6.41, 6.4, 6.37, 6.08, 5.92, 5.84, 5.68, 5.55, 5.48, 5.46, 5.43, 5.12, 4.81, 4.54, 3.94,
     3.33, 2.99, 2.82, 2.77},
    {8.32, 8.14, 8.03, 7.9, 7.76, 7.74, 7.7, 7.54, 7.34, 7.25, 7.04, 6.86, 6.78, 6.76, 6.72, 6.32, 5.93, 5.59, 4.83,
     4.06, 3.63, 3.42, 3.35},
    {9.46, 9.25, 9.13, 8.97, 8.81, 8.79, 8.75, 8.56, 8.46, 8.4, 8.15, 7.95, 7.86, 7.84, 7.79, 7.31, 6.84, 6.44, 5.54,
     4.63, 4.13, 3.88, 3.8},
    {10.32, 10.09, 9.95, 9.79, 9.61, 9.59, 9.54, 9.34, 9.22, 9.16, 9.03, 8.8, 8.7, 8.68, 8.63, 8.08, 7.55, 7.1, 6.08,
     5.06, 4.5, 4.21, 4.13},
    {10.9, 10.65, 10.51, 10.33, 10.14, 10.12, 10.07, 9.85, 9.73, 9.66, 9.52, 9.4, 9.29, 9.27, 9.22, 8.62, 8.05, 7.56,
     6.46, 5.35, 4.75, 4.43, 4.34},
    {11.22, 10.97, 10.82, 10.64, 10.45, 10.43, 10.38, 10.16, 10.03, 9.96, 9.82, 9.7, 9.64, 9.62, 9.57, 8.94, 8.35,
     7.83, 6.68, 5.52, 4.88, 4.56, 4.45},
    {11.32, 11.07, 10.92, 10.74, 10.54, 10.52, 10.47, 10.25, 10.12, 10.05, 9.91, 9.78, 9.72, 9.7, 9.67, 9.04, 8.44,
     7.92, 6.75, 5.57, 4.92, 4.59, 4.49},
};

const std::array<double, 23>& PackingPorosities() {
  static const std::array<double, 23> table = [] {
    std::array<double, 23> t{};
    for (int i = 0; i < 23; ++i) {
      const double c = std::cos(kPackingAngles[i] * kPi / 180.0);
      t[i] = 1.0 - (kPi / 6.0) / std::sqrt(1.0 - 3.0 * c * c + 2.0 * c * c * c);
    }
    return t;
  }();
  return table;
}

}  // namespace

void CPackedBedGeometry::SetUp(double contactAngle, double surfaceTension, double bulk, double skeletal) {
  const std::array<double, 23>& phi = PackingPorosities();
  m_contactAngle = contactAngle;
  m_surfaceTension = surfaceTension;
  if (bulk == 0 || skeletal == 0) {
    m_state = kZeroDensity;
    return;
  }
  if (bulk >= skeletal) {
    m_state = kBulkNotBelowSkeletal;
    return;
  }
  m_voidVolume = 1.0 / bulk - 1.0 / skeletal;
  m_bedPorosity = 1.0 - bulk / skeletal;
  m_porosity = std::clamp(m_bedPorosity, kLowestPorosity, kHighestPorosity);
  double rows[10];
  for (int r = 0; r < 10; ++r) {
    CNumInterpTable t(23, phi.data(), kFactors[r], CNumInterpTable::kAkima);
    rows[r] = t.Evaluate(m_porosity);
  }
  CNumInterpTable byAngle(10, kFactorAngles, rows, CNumInterpTable::kAkima);
  m_factor = byAngle.Evaluate(contactAngle);
  m_state = kValid;
}

double CPackedBedGeometry::ParticleSizeAt(double p) const {
  return m_factor * m_surfaceTension * 2.0 / (std::max(p, 0.001) * 6.89476);
}

// ---------------------------------------------------------------- construction

CJaxtilPreparedData::CJaxtilPreparedData(CJaxtilSample* sample, const CJaxtilReport* rangeSource) : m_sample(sample) {
  Init(rangeSource);
}

CJaxtilPreparedData::CJaxtilPreparedData(const CFileSpec& file, const CJaxtilReport* rangeSource) {
  m_fileSpec = file;
  m_sample = CJaxtilSample::CreateAndLoad(file, HRX_READER);
  m_ownsSample = m_sample != nullptr;
  if (!m_sample || !m_sample->IsValid() || m_sample->IsReadFailed()) {
    m_status = kFailed;
    m_origin = 2;
    return;
  }
  Init(rangeSource);
}

CJaxtilPreparedData::~CJaxtilPreparedData() {
  if (m_ownsSample) delete m_sample;
}

std::shared_ptr<CSampleLog> CJaxtilPreparedData::GetSampleLog() const {
  return m_sample ? m_sample->GetSampleLog() : nullptr;
}

void CJaxtilPreparedData::Init(const CJaxtilReport* rangeSource) {
  if (!m_sample || !m_sample->GetJaxtilSampleInfo() || !m_sample->GetAnalysisCond() ||
      !m_sample->GetJaxtilCollectedData() || !m_sample->GetPenetrometerProp()) {
    m_status = kFailed;
    m_origin = 2;
    return;
  }
  m_fileSpec = m_sample->GetFileSpec();
  const CJaxtilSampleInfo* info = m_sample->GetJaxtilSampleInfo();
  m_sampleMass = info->GetSampleMass().GetValue();
  m_assemblyMass = info->AssemblyMass.GetValue();
  m_description = info->GetDescription();
  Prepare(rangeSource);
}

const CJaxtilReportParams* CJaxtilPreparedData::GetDataOptions() const {
  return m_sample && m_sample->GetReportOptions() ? &m_sample->GetReportOptions()->ReportParams : nullptr;
}
const CJaxtilMaterialProp* CJaxtilPreparedData::GetMaterialProp() const {
  return m_sample ? m_sample->GetMaterialProp() : nullptr;
}
const CJaxtilPenetrometerProp* CJaxtilPreparedData::GetPenetrometerProp() const {
  return m_sample ? m_sample->GetPenetrometerProp() : nullptr;
}
const CJaxtilAnalysisCond* CJaxtilPreparedData::GetAnalysisConditions() const {
  return m_sample ? m_sample->GetAnalysisCond() : nullptr;
}

// ---------------------------------------------------------------- preparation

void CJaxtilPreparedData::ResetResults() {
  m_firstHighPressureIndex = 0;
  m_segmentCount = 0;
  m_firstPointInserted = false;
  m_volumeOffset = 0;
  m_particleLow = NHgPoro::JaxtilParticleSizeFmt().minimum;
  m_particleHigh = NHgPoro::JaxtilParticleSizeFmt().maximum;
  m_blankScaledByMass = false;
  m_compLinear = m_compQuadratic = 0;
  m_segmentStart.fill(0);
  m_segmentSize.fill(0);
  m_droppedRuns = 0;
  m_firstPressure = m_finalPressure = m_totalIntrusion = m_totalPoreArea = 0;
  m_medianVolume = m_medianVolumePressure = m_medianVolumeDiameter = 0;
  m_medianArea = m_medianAreaPressure = m_medianAreaDiameter = 0;
  m_averageDiameter = m_bulkDensity = m_apparentDensity = m_percentStemUsed = 0;
  m_pressureLow = NHgPoro::JaxtilPressureFmt().minimum;
  m_pressureHigh = NHgPoro::JaxtilPressureFmt().maximum;
  m_particleSizesValid = m_particleRangeValid = false;
  m_msPorosity = m_msFactorIntrusion = m_msFactorExtrusion = m_msBedPorosity = 0;
  m_thresholdPressure = 0;
  const CJaxtilAnalysisCond* cond = m_sample->GetAnalysisCond();
  m_washburnIntrusion = cond->GetWashburnFactor(true);
  m_washburnExtrusion = cond->GetWashburnFactor(false);
}

void CJaxtilPreparedData::Prepare(const CJaxtilReport* rangeSource) {
  ResetResults();
  m_points.Clear();
  const CJaxtilCollectedData& data = *m_sample->GetJaxtilCollectedData();
  const CIntrusionData& raw = data.IntrusionData;
  const SPenConstants pen = m_sample->GetPenetrometerProp()->GetConstants();
  if (raw.GetPointCount() == 0) {
    m_status = kStatusNoPoints;
    m_origin = 2;
    return;
  }
  m_firstPressure = raw.GetPressure(0, pen);
  const CJaxtilAnalysisCond* cond = m_sample->GetAnalysisCond();
  std::optional<double> temperature;
  if (data.HasTemperature()) temperature = data.GetTemperature().GetValue();
  m_mercuryDensity = cond->MercuryProperties->GetDensity(temperature, false).GetValue();
  if (pen.stemVolume != 0) {
    double largest = 0;
    const double scale = data.WholeSampleVolumeScale(m_sampleMass);
    for (uint16_t i = 0; i < raw.GetPointCount(); ++i) largest = std::max(largest, raw.GetVolume(i, pen) * scale);
    m_percentStemUsed = largest * 100.0 / pen.stemVolume;
  }
  double low = 0.1, high = 61000;
  if (rangeSource) {
    m_rangeKind = rangeSource->GetRangeKind();
    if (m_rangeKind == kHgRangePressure) {
      low = rangeSource->GetPressureRange().first.GetValue();
      high = rangeSource->GetPressureRange().second.GetValue();
    } else if (m_rangeKind == kHgRangePoreSize) {
      const double d1 = rangeSource->GetPoreSizeRange().first.GetValue();
      const double d2 = rangeSource->GetPoreSizeRange().second.GetValue();
      low = d2 != 0 ? m_washburnIntrusion / d2 : 0;
      high = d1 != 0 ? m_washburnIntrusion / d1 : 0;
    } else if (m_rangeKind == kHgRangeParticleSize) {
      const CJaxtilMaterialProp* mat = m_sample->GetMaterialProp();
      if (mat && mat->HasDensities) {
        double p[2];
        const double d1 = rangeSource->GetParticleSizeRange().first.GetValue();
        const double d2 = rangeSource->GetParticleSizeRange().second.GetValue();
        m_particleRangeValid = ParticleSizeRangeToPressure(false, d1, d2, p);
        if (m_particleRangeValid) {
          low = p[0];
          high = p[1];
          m_particleLow = d1;
          m_particleHigh = d2;
        }
      }
    }
  }
  m_pressureLow = low;
  m_pressureHigh = high;
  m_status = BuildSegments(data, std::min(low, high), std::max(low, high));
  if ((m_status & 15u) != kPrepared) m_origin = 2;
}

uint16_t CJaxtilPreparedData::BuildSegments(const CJaxtilCollectedData& data, double lo, double hi) {
  const CIntrusionData& raw = data.IntrusionData;
  const SPenConstants pen = m_sample->GetPenetrometerProp()->GetConstants();
  const double scale = data.WholeSampleVolumeScale(m_sampleMass);
  // The low-pressure points lead the first run.
  uint16_t lowPressureCount = 0;
  while (lowPressureCount < raw.GetPointCount() && raw.Points[lowPressureCount].HeadCorrected) ++lowPressureCount;
  // A record per raw point and two per run at most.
  m_points.Reserve(raw.Points.size() + 2 * size_t{raw.GetSegmentCount()} + 1);
  auto addRecord = [this](double p, double v, double t) {
    CPorosityInfo r;
    r.At(CPorosityInfo::pressure) = static_cast<float>(p);
    r.At(CPorosityInfo::cumVolume) = static_cast<float>(v);
    r.At(CPorosityInfo::elapsedMinutes) = static_cast<float>(t);
    m_points.Add(r);
  };
  const uint16_t runs = raw.GetSegmentCount();
  for (uint16_t e = 0; e < runs; ++e) {
    // A run past the hundredth has no segment of its own; joined to the last
    // one it would mix an extrusion into an intrusion, so it is left out.
    if (e >= kMaxSegments) {
      ++m_droppedRuns;
      continue;
    }
    if (m_points.GetCount() >= CPorosityInfoTable::kMaxRecords) break;
    const bool intrusion = e % 2 == 0;
    const double S = intrusion ? lo : hi, E = intrusion ? hi : lo;
    const uint32_t s = raw.GetSegmentStart(e), n = raw.GetSegmentLength(e), stop = s + n;
    auto pressure = [&](uint32_t k) { return raw.GetPressure(static_cast<uint16_t>(k), pen); };
    auto before = [&](double p) { return intrusion ? p < S : p > S; };
    auto atOrPast = [&](double p) { return intrusion ? p >= E : p <= E; };
    uint32_t j = stop;
    for (uint32_t k = s; k < stop; ++k) {
      const double p = pressure(k);
      if (!raw.IsExcluded(static_cast<uint16_t>(k)) && (intrusion ? p >= lo : p <= hi)) {
        j = k;
        break;
      }
    }
    uint32_t end = stop;
    for (uint32_t k = j; k < stop; ++k) {
      if (raw.IsExcluded(static_cast<uint16_t>(k))) continue;
      const double p = pressure(k);
      if (!before(p) && !atOrPast(p)) continue;
      const bool continues = k > s && (intrusion ? p >= pressure(k - 1) : p <= pressure(k - 1));
      if (k == j || continues) {
        end = k;
        break;
      }
    }
    m_segmentStart[m_segmentCount] = static_cast<uint32_t>(m_points.GetCount());
    ++m_segmentCount;
    if (j == end) {
      if (e != 0) continue;
      addRecord(S, 0, 0);
      m_firstPointInserted = true;
    }
    if (s < j && (j > s + 1 || !raw.IsExcluded(static_cast<uint16_t>(s)))) {
      const auto [v, t] = InterpolateAtPressure(static_cast<uint16_t>(j), data, S);
      if (v != 0 || t != 0) addRecord(S, v, t);
      m_firstPointInserted = true;
    }
    for (uint32_t k = j; k < end; ++k) {
      if (raw.IsExcluded(static_cast<uint16_t>(k))) continue;
      addRecord(pressure(k), raw.GetVolume(static_cast<uint16_t>(k), pen) * scale,
                raw.GetMinutes(static_cast<uint16_t>(k)));
      if (e == 0 && k + 1 == lowPressureCount) m_firstHighPressureIndex = static_cast<uint16_t>(m_points.GetCount());
    }
    if (end < stop) {
      const double p = pressure(end);
      if (intrusion ? p > hi : p < lo) {
        const auto [v, t] = InterpolateAtPressure(static_cast<uint16_t>(end), data, E);
        if (v != 0 || t != 0) addRecord(E, v, t);
      }
    }
  }
  for (unsigned i = 0; i < m_segmentCount; ++i) {
    const uint32_t next = i + 1 < m_segmentCount ? m_segmentStart[i + 1] : static_cast<uint32_t>(m_points.GetCount());
    m_segmentSize[i] = next - m_segmentStart[i];
  }
  return kPrepared;
}

std::pair<double, double> CJaxtilPreparedData::InterpolateAtPressure(uint16_t a, const CJaxtilCollectedData& data,
                                                                     double x) const {
  const CIntrusionData& raw = data.IntrusionData;
  const SPenConstants pen = m_sample->GetPenetrometerProp()->GetConstants();
  const uint16_t run = raw.GetSegmentOfPoint(a);
  const uint32_t runStart = raw.GetSegmentStart(run), runEnd = runStart + raw.GetSegmentLength(run);
  const uint32_t from = std::max<uint32_t>(a < 11 ? 0 : a - 10u, runStart);
  const uint32_t to = std::min<uint32_t>(a + 11u, runEnd);
  if (to <= from || to - from <= 2) return {0, 0};
  std::vector<double> p, v, t;
  for (uint32_t k = from; k < to; ++k) {
    p.push_back(raw.GetPressure(static_cast<uint16_t>(k), pen));
    v.push_back(raw.GetVolume(static_cast<uint16_t>(k), pen) * data.WholeSampleVolumeScale(m_sampleMass));
    t.push_back(raw.GetMinutes(static_cast<uint16_t>(k)));
  }
  // An extrusion window falls in pressure: read from its end.
  const bool falling = p.back() < p.front();
  CNumInterpTable tv(CNumInterpTable::kAkima), tt(CNumInterpTable::kAkima);
  if (falling) {
    tv.SetPointsReversed(static_cast<uint32_t>(p.size()), p.data(), v.data());
    tt.SetPointsReversed(static_cast<uint32_t>(p.size()), p.data(), t.data());
  } else {
    tv.SetPoints(static_cast<uint32_t>(p.size()), p.data(), v.data());
    tt.SetPoints(static_cast<uint32_t>(p.size()), p.data(), t.data());
  }
  return {tv.Evaluate(x), tt.Evaluate(x)};
}

bool CJaxtilPreparedData::ParticleSizeRangeToPressure(bool advancing, double d1, double d2, double out[2]) const {
  const CJaxtilMaterialProp* mat = m_sample->GetMaterialProp();
  const CMercuryProperties& hg = *m_sample->GetAnalysisCond()->MercuryProperties;
  if (!mat) return false;
  CPackedBedGeometry g;
  g.SetUp(advancing ? hg.AdvancingContactAngle.GetValue() : hg.RecedingContactAngle.GetValue(),
          hg.SurfaceTension.GetValue(), mat->BulkDensity.GetValue(), mat->ParticleDensity.GetValue());
  if (!g.IsValid()) return false;
  const double um = 1e-4;  // angstrom to micrometres
  out[0] = g.ParticleSizeAt(d1 * um);
  out[1] = g.ParticleSizeAt(d2 * um);
  return true;
}

// ---------------------------------------------------------------- corrections

void CJaxtilPreparedData::FillScriptParams(CScriptParameters& dict) const {
  const CJaxtilPenetrometerProp* pen = GetPenetrometerProp();
  dict.SetText("sample description", std::string(m_description.GetAnsi()));
  dict.SetFloat("sample mass", m_sampleMass);
  dict.SetFloat("assembly mass", m_assemblyMass);
  dict.SetFloat("penetrometer mass", pen ? pen->AssemblyMass.GetValue() : 0.0);
  std::vector<double> pressure, diameter, volume, starts;
  const size_t n = m_points.GetCount();
  pressure.reserve(n);
  diameter.reserve(n);
  volume.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const CPorosityInfo& r = m_points.GetAt(i);
    pressure.push_back(r.At(CPorosityInfo::pressure));
    diameter.push_back(r.At(CPorosityInfo::poreDiameter));
    volume.push_back(r.At(CPorosityInfo::cumVolume));
  }
  for (unsigned s = 0; s < m_segmentCount; ++s) starts.push_back(m_segmentStart[s]);
  dict.SetList("pressure", std::move(pressure));
  dict.SetList("diameter", std::move(diameter));
  dict.SetList("volume", std::move(volume));
  dict.SetList("start index", std::move(starts));
}

double CJaxtilPreparedData::MercuryMass() const {
  // A data set whose sample did not load has no masses of its own (they
  // stay 0), and perhaps no penetrometer: no mercury either.
  const CJaxtilPenetrometerProp* pen = GetPenetrometerProp();
  if (!pen || GetState() == kFailed) return 0.0;
  return m_assemblyMass - m_sampleMass - pen->AssemblyMass.GetValue();
}

void CJaxtilPreparedData::BuildBlankCurves() {
  const CJaxtilPenetrometerProp& pen = *m_sample->GetPenetrometerProp();
  const double mult = (!pen.BlankAbsolute && m_sampleMass > 0) ? m_sampleMass : 1.0;
  m_blankScaledByMass = !pen.BlankAbsolute && m_sampleMass > 0;
  const SPenConstants c = pen.GetConstants();
  const CIntrusionData& blank = pen.BlankData;
  auto curve = [&](uint16_t run, int direction) {
    std::vector<CQdPoint> pts;
    if (run < blank.GetSegmentCount())
      for (uint16_t k = 0; k < blank.GetSegmentLength(run); ++k)
        pts.emplace_back(blank.GetSegmentPressure(run, k, c), blank.GetSegmentVolume(run, k, c) * mult);
    if (pts.empty()) pts.emplace_back(0.0, 0.0);
    auto ip = std::make_unique<CPointInterpolator>();
    ip->Build(pts, static_cast<uint16_t>(std::min<size_t>(pts.size(), 65535)), direction, 0, false, false, kMaxNodes);
    return ip;
  };
  m_blankIntrusion = curve(0, 0);
  m_blankExtrusion = blank.GetSegmentCount() > 1 && blank.GetSegmentLength(1) > 0 ? curve(1, 1) : curve(65535, 1);
}

namespace {

double Blank(CPointInterpolator* curve, double p) {
  if (!curve || !curve->IsValid()) return 0;
  if (curve->GetCount() < 2) return curve->GetKeptPoints().empty() ? 0 : curve->GetKeptPoints()[0].y;
  return curve->Interpolate(p);
}

}  // namespace

void CJaxtilPreparedData::CorrectSegment(unsigned segment, uint16_t mode, bool keep) {
  const uint32_t start = m_segmentStart[segment], size = m_segmentSize[segment];
  auto monotonic = [&](uint32_t k) {
    if (k == 0 || keep) return;
    CPorosityInfo& r = m_points.At(k);
    const CPorosityInfo& prev = m_points.GetAt(k - 1);
    const double dv = static_cast<double>(r.At(CPorosityInfo::cumVolume)) - prev.At(CPorosityInfo::cumVolume);
    const double dp = static_cast<double>(r.At(CPorosityInfo::pressure)) - prev.At(CPorosityInfo::pressure);
    if (dv * dp < 0) r.At(CPorosityInfo::cumVolume) = prev.At(CPorosityInfo::cumVolume);
  };
  const bool odd = segment % 2 == 1;
  double s = 0;
  for (uint32_t k = start; k < start + size; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double p = r.At(CPorosityInfo::pressure);
    float& v = r.At(CPorosityInfo::cumVolume);
    if (mode == 1) {
      if (k >= m_firstHighPressureIndex) {
        s = (p * m_compQuadratic + m_compLinear) * p;
        if (odd) s += p >= 1000 ? (1.0 - p / 60000.0) * 0.00885 : p * 8.7e-6;
      }
      v = static_cast<float>(v - s);
      monotonic(k);
    } else if (mode == 0) {
      const double h = Blank(odd ? m_blankExtrusion.get() : m_blankIntrusion.get(), p);
      if (m_blankScaledByMass) {
        monotonic(k);
        v = static_cast<float>(v - h);
      } else {
        v = static_cast<float>(v - h);
        monotonic(k);
      }
    } else if (mode == 2) {
      if (k > start) monotonic(k);
    }
  }
}

void CJaxtilPreparedData::ApplySampleCompressibility() {
  for (size_t k = 0; k < m_points.GetCount(); ++k) {
    CPorosityInfo& r = m_points.At(k);
    if (r.At(CPorosityInfo::rawCumVolume) != 0) return;
    r.At(CPorosityInfo::rawCumVolume) = r.At(CPorosityInfo::cumVolume);
  }
  const CJaxtilReportParams* params = GetDataOptions();
  if (!params || !params->CorrectCompressibility) return;
  double linear = 0, quadratic = 0;
  if (params->CompressibilitySource != 0) {
    const CJaxtilMaterialProp* mat = m_sample->GetMaterialProp();
    if (!mat) return;
    linear = mat->LinearCompressibility.GetValue();
    quadratic = mat->QuadraticCompressibility.GetValue();
  } else {
    // The caller's report, else the one of the sample's report list: every
    // editor and export corrects as the report run does.
    const CMaterialCompressibility* source = m_compressibilityReport;
    if (!source) {
      const CJaxtilReportOptions* options = m_sample->GetReportOptions();
      const CHgReportListBase* list = options ? options->GetReportList() : nullptr;
      source = list ? dynamic_cast<const CMaterialCompressibility*>(list->GetReport(NHgReportList::kMaterialCompressibility))
                    : nullptr;
    }
    if (!source) return;
    // A working copy fits these data; the report itself stays as it is.
    CMaterialCompressibility copy;
    copy.m_fitLow = source->m_fitLow;
    copy.m_fitHigh = source->m_fitHigh;
    const auto range = source->GetPressureRange();
    copy.SetPressureRange(range.first, range.second);
    CQuadraticFit fit;
    fit.status = CQuadraticFit::kNotComputed;
    copy.FitCompressibility(*this, fit);
    if ((fit.status & 15u) < 3) return;
    linear = fit.b;
    quadratic = fit.c;
  }
  for (size_t k = 0; k < m_points.GetCount(); ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double p = r.At(CPorosityInfo::pressure);
    r.At(CPorosityInfo::cumVolume) = static_cast<float>(r.At(CPorosityInfo::cumVolume) + linear * p + quadratic * p * p);
  }
}

// ---------------------------------------------------------------- compute

bool CJaxtilPreparedData::Compute(bool referencePass) {
  if (GetState() < kPrepared || m_origin == 2) return false;
  const bool firstPass = m_origin == 0 && GetState() == kPrepared;
  if (firstPass) {
    const CJaxtilPenetrometerProp& pen = *m_sample->GetPenetrometerProp();
    const uint16_t mode = pen.CorrectionType;
    if (mode == 0) {
      BuildBlankCurves();
    } else if (mode == 1) {
      const CEquilOptions& eq = m_sample->GetAnalysisCond()->HighPressureEquil;
      const double n = eq.interval.GetValue();
      const double c = (eq.equilMode == 1 || n < 6) ? 0.0 : std::log10(n / 6.0);
      const double D = pen.PenVolume.GetValue(), rho = m_mercuryDensity, M = MercuryMass();
      double g = 0;
      if (m_assemblyMass != 1 && D != 1 && M > 0 && rho > 0)
        g = M / rho * (c * 2.4e-8 + 1.64e-7) - (c * 1e-8 + 1.78e-7) * D;
      m_compLinear = c * 2.67e-7 + 1.23e-7 + g;
      m_compQuadratic = -c * 2.78e-12;
    }
    const CJaxtilReportParams* params = GetDataOptions();
    const bool keep = params && params->KeepNonMonotonicVolumes;
    for (unsigned i = 0; i < m_segmentCount; ++i) CorrectSegment(i, mode, keep);
    m_blankIntrusion.reset();
    m_blankExtrusion.reset();
    if (m_firstPointInserted && m_points.GetCount() > 0) {
      const float b = m_points.GetAt(0).At(CPorosityInfo::cumVolume);
      for (size_t k = 0; k < m_points.GetCount(); ++k) m_points.At(k).At(CPorosityInfo::cumVolume) -= b;
      m_volumeOffset = b;
    } else {
      m_volumeOffset = 0;
    }
    if (m_sampleMass > 0)
      for (size_t k = 0; k < m_points.GetCount(); ++k)
        m_points.At(k).At(CPorosityInfo::cumVolume) =
            static_cast<float>(m_points.At(k).At(CPorosityInfo::cumVolume) / m_sampleMass);
    m_status = kComputed;
    ApplySampleCompressibility();
  }
  for (unsigned i = 0; i < m_segmentCount; ++i) ComputeSegmentSizes(i, firstPass);
  for (unsigned i = 0; i < m_segmentCount; ++i) ComputeSegmentPercents(i);
  const CJaxtilReportParams* params = GetDataOptions();
  const bool smooth = params ? params->SmoothDistributions : true;
  for (unsigned i = 0; i < m_segmentCount; ++i) {
    if (smooth) ComputeSmoothedDerivatives(i);
    else ComputeDerivatives(i);
  }
  ComputeSummaryValues();
  if (!referencePass) {
    CompareWithReferences();
    ComputeThresholdPressure();
    for (unsigned i = 0; i < m_segmentCount; ++i) ComputeFilledPorosity(i);
  }
  m_particleSizesValid = ComputeParticleSizes();
  return GetState() > kPrepared;
}

double CJaxtilPreparedData::TotalIntrusion() const {
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) return 0;
  return m_points.GetAt(m_segmentStart[0] + m_segmentSize[0] - 1).At(CPorosityInfo::cumVolume);
}

void CJaxtilPreparedData::ComputeSegmentSizes(unsigned segment, bool firstPass) {
  const double K = segment % 2 == 0 ? m_washburnIntrusion : m_washburnExtrusion;
  const uint32_t start = m_segmentStart[segment], size = m_segmentSize[segment];
  std::vector<double> w;
  const CJaxtilPenetrometerProp& pen = *m_sample->GetPenetrometerProp();
  const double rho = m_mercuryDensity, M = MercuryMass();
  const double massOr1 = m_sampleMass == 0 ? 1.0 : m_sampleMass;
  for (uint32_t k = start; k < start + size; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double P = r.At(CPorosityInfo::pressure);
    const double D = P != 0 ? K / P : 0.0;
    r.At(CPorosityInfo::poreDiameter) = static_cast<float>(D);
    const CPorosityInfo* prev = k > 0 ? &m_points.GetAt(k - 1) : nullptr;
    const double Dm = prev ? (D + prev->At(CPorosityInfo::poreDiameter)) * 0.5 : D;
    r.At(CPorosityInfo::meanDiameter) = static_cast<float>(Dm);
    const double V = r.At(CPorosityInfo::cumVolume);
    const double dV = prev ? V - prev->At(CPorosityInfo::cumVolume) : 0.0;
    r.At(CPorosityInfo::incVolume) = static_cast<float>(dV);
    if (firstPass) {
      const double dA = Dm != 0 ? 40000.0 * dV / Dm : 0.0;
      r.At(CPorosityInfo::incArea) = static_cast<float>(dA);
      r.At(CPorosityInfo::cumArea) = static_cast<float>(dA + (prev ? prev->At(CPorosityInfo::cumArea) : 0.0f));
    } else {
      r.At(CPorosityInfo::incArea) =
          static_cast<float>(prev ? r.At(CPorosityInfo::cumArea) - prev->At(CPorosityInfo::cumArea) : 0.0);
    }
    w.push_back(Dm != 0 ? dV / (Dm * Dm) : 0.0);
    r.At(CPorosityInfo::apparentDensity) = 0;
    if (m_assemblyMass != 0 && m_assemblyMass != 1 && rho > 0 && M >= 0) {
      const double Vb = pen.PenVolume.GetValue() - M / rho;
      if (Vb > 0) {
        const double R = Vb - V * massOr1;
        if (std::fabs(R) > 1e-6) r.At(CPorosityInfo::apparentDensity) = static_cast<float>(m_sampleMass / R);
      }
    }
  }
  double S = 0;
  for (double x : w) S += x;
  if (std::fabs(S) > 1e-18) {
    double c = S > 0 ? 0.0 : 100.0;
    for (uint32_t k = start, i = 0; k < start + size; ++k, ++i) {
      const double inc = std::fabs(w[i]) * 100.0 / S;
      m_points.At(k).At(CPorosityInfo::incPoreNumberPercent) = static_cast<float>(inc);
      c += inc;
      m_points.At(k).At(CPorosityInfo::cumPoreNumberPercent) = static_cast<float>(std::clamp(c, 0.0, 100.0));
    }
  }
}

void CJaxtilPreparedData::ComputeSegmentPercents(unsigned segment) {
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) return;
  const double Vt = TotalIntrusion();
  for (uint32_t k = m_segmentStart[segment]; k < m_segmentStart[segment] + m_segmentSize[segment]; ++k) {
    CPorosityInfo& r = m_points.At(k);
    r.At(CPorosityInfo::cumVolumePercent) =
        Vt != 0 ? static_cast<float>(r.At(CPorosityInfo::cumVolume) * 100.0 / Vt) : 0.0f;
    r.At(CPorosityInfo::incVolumePercent) =
        Vt != 0 ? static_cast<float>(r.At(CPorosityInfo::incVolume) * 100.0 / Vt) : 0.0f;
  }
}

void CJaxtilPreparedData::ComputeDerivatives(unsigned segment) {
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) return;
  const double Vt = TotalIntrusion();
  for (uint32_t k = m_segmentStart[segment]; k < m_segmentStart[segment] + m_segmentSize[segment]; ++k) {
    CPorosityInfo& r = m_points.At(k);
    float& dvd = r.At(CPorosityInfo::diffVolume);
    float& ldv = r.At(CPorosityInfo::logDiffVolume);
    float& dad = r.At(CPorosityInfo::diffArea);
    float& pct = r.At(CPorosityInfo::diffVolumePercent);
    dvd = ldv = dad = pct = 0;
    if (k == 0) continue;
    const CPorosityInfo& prev = m_points.GetAt(k - 1);
    const double D = r.At(CPorosityInfo::poreDiameter), Dp = prev.At(CPorosityInfo::poreDiameter);
    const double dD = D - Dp;
    const double dlog = D > 0 && Dp > 0 ? std::log10(D) - std::log10(Dp) : 0.0;
    const double dV = r.At(CPorosityInfo::incVolume);
    if (std::fabs(dV) < 1e-4) continue;
    const double dA = r.At(CPorosityInfo::incArea);
    dvd = std::fabs(dD) >= 1e-9 ? static_cast<float>(-dV / dD) : 0.0f;
    ldv = std::fabs(dlog) >= 1e-9 ? static_cast<float>(-dV / dlog) : 0.0f;
    dad = std::fabs(dD) >= 1e-9 ? static_cast<float>(-dA / dD) : 0.0f;
    pct = Vt > 0 ? static_cast<float>(dvd * 100.0 / Vt) : 0.0f;
  }
}

void CJaxtilPreparedData::ComputeSmoothedDerivatives(unsigned segment) {
  const uint32_t start = m_segmentStart[segment], size = m_segmentSize[segment];
  auto zero = [&] {
    for (uint32_t k = start; k < start + size; ++k) {
      CPorosityInfo& r = m_points.At(k);
      r.At(CPorosityInfo::diffVolume) = r.At(CPorosityInfo::logDiffVolume) = r.At(CPorosityInfo::diffArea) =
          r.At(CPorosityInfo::diffVolumePercent) = 0;
    }
  };
  const uint32_t first = start > 0 ? start - 1 : start;
  const uint32_t count = start + size - first;
  if (count < 2 || size == 0 ||
      m_points.GetAt(start).At(CPorosityInfo::poreDiameter) ==
          m_points.GetAt(start + size - 1).At(CPorosityInfo::poreDiameter)) {
    zero();
    return;
  }
  auto xOf = [](double D) { return static_cast<double>(static_cast<float>(D > 0 ? std::log10(D) : 1e-9)); };
  std::vector<CQdPoint> pv, pa;
  pv.reserve(count);
  pa.reserve(count);
  for (uint32_t k = first; k < start + size; ++k) {
    const CPorosityInfo& r = m_points.GetAt(k);
    const double x = xOf(r.At(CPorosityInfo::poreDiameter));
    pv.emplace_back(x, r.At(CPorosityInfo::cumVolume));
    pa.emplace_back(x, r.At(CPorosityInfo::cumArea));
  }
  const int dir = segment % 2 == 0 ? 1 : 0;
  CPointInterpolator V, A;
  V.Build(pv, static_cast<uint16_t>(pv.size()), dir, 0, false, false, kMaxNodes);
  A.Build(pa, static_cast<uint16_t>(pa.size()), dir, 0, false, false, kMaxNodes);
  if (!V.IsValid() || !A.IsValid()) {
    zero();
    return;
  }
  constexpr int kSamples = 250;
  const double x0 = pv.front().x, x1 = pv.back().x;
  const double s = (x1 - x0) / (kSamples - 1);
  std::vector<double> xs(kSamples), v(kSamples), a(kSamples);
  double x = x0;
  for (int j = 0; j < kSamples; ++j) {
    xs[j] = x;
    v[j] = V.Interpolate(x);
    a[j] = A.Interpolate(x);
    x += s;
  }
  auto at = [&](const std::vector<double>& y, int j) {
    if (j < 0) return 2 * y[0] - y[-j];
    if (j >= kSamples) return 2 * y[kSamples - 1] - y[2 * (kSamples - 1) - j];
    return y[j];
  };
  auto g = [&](const std::vector<double>& y, int j) {
    double sum = 0;
    for (int m = 1; m <= 4; ++m) sum += m * (at(y, j - m) - at(y, j + m));
    return sum / 60.0;
  };
  std::vector<CQdPoint> pl, pdv, pda;
  for (int j = 0; j < kSamples; ++j) {
    const double gv = g(v, j), ga = g(a, j);
    const double L = gv / s;
    const double delta = std::pow(10.0, xs[j]) - std::pow(10.0, xs[j] - s);
    const double dv = std::fabs(delta) < 1e-9 ? 0.0 : gv / delta;
    const double da = std::fabs(delta) < 1e-9 ? 0.0 : ga / delta;
    pl.emplace_back(xs[j], L);
    pdv.emplace_back(xs[j], dv);
    pda.emplace_back(xs[j], da);
  }
  CPointInterpolator iL, iDv, iDa;
  iL.Build(pl, kSamples, dir, 0, false, false, kMaxNodes);
  iDv.Build(pdv, kSamples, dir, 0, false, false, kMaxNodes);
  iDa.Build(pda, kSamples, dir, 0, false, false, kMaxNodes);
  const double Vt = TotalIntrusion();
  for (uint32_t k = start; k < start + size; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double xk = xOf(r.At(CPorosityInfo::poreDiameter));
    r.At(CPorosityInfo::logDiffVolume) = static_cast<float>(iL.Interpolate(xk));
    r.At(CPorosityInfo::diffVolume) = static_cast<float>(iDv.Interpolate(xk));
    r.At(CPorosityInfo::diffArea) = static_cast<float>(iDa.Interpolate(xk));
    r.At(CPorosityInfo::diffVolumePercent) =
        Vt > 0 ? static_cast<float>(r.At(CPorosityInfo::diffVolume) * 100.0 / Vt) : 0.0f;
  }
}

void CJaxtilPreparedData::ComputeSummaryValues() {
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) {
    m_finalPressure = m_totalIntrusion = m_totalPoreArea = 0;
    return;
  }
  const uint32_t start = m_segmentStart[0], size = m_segmentSize[0];
  const CPorosityInfo& r = m_points.GetAt(start + size - 1);
  m_finalPressure = r.At(CPorosityInfo::pressure);
  m_totalIntrusion = r.At(CPorosityInfo::cumVolume);
  m_totalPoreArea = r.At(CPorosityInfo::cumArea);
  std::vector<CQdPoint> vp, pa;
  for (uint32_t k = start; k < start + size; ++k) {
    const CPorosityInfo& q = m_points.GetAt(k);
    vp.emplace_back(q.At(CPorosityInfo::pressure), q.At(CPorosityInfo::cumVolume));
    pa.emplace_back(q.At(CPorosityInfo::cumArea), q.At(CPorosityInfo::pressure));
  }
  CPointInterpolator V;
  V.Build(vp, static_cast<uint16_t>(vp.size()), 0, 0, false, false, kMaxNodes);
  double lo = m_points.GetAt(0).At(CPorosityInfo::pressure), hi = m_finalPressure;
  const double half = m_totalIntrusion * 0.5;
  if (V.IsValid() && V.GetCount() >= 2)
    for (int guard = 0; std::fabs(lo - hi) > std::fabs(lo + hi) * 1e-6 && guard < 200; ++guard) {
      const double mid = (lo + hi) / 2;
      if (half > V.Interpolate(mid)) lo = mid;
      else hi = mid;
    }
  m_medianVolume = half;
  m_medianVolumePressure = (lo + hi) / 2;
  m_medianVolumeDiameter = m_medianVolumePressure != 0 ? m_washburnIntrusion / m_medianVolumePressure : 0;
  CPointInterpolator P;
  P.Build(pa, static_cast<uint16_t>(pa.size()), 0, 0, false, false, kMaxNodes);
  m_medianArea = m_totalPoreArea * 0.5;
  m_medianAreaPressure = P.IsValid() && P.GetCount() >= 2 ? P.Interpolate(m_medianArea) : 0.0;
  m_medianAreaDiameter = m_medianAreaPressure != 0 ? m_washburnIntrusion / m_medianAreaPressure : 0;
  const CFmtNum& areaFmt = NHgPoro::JaxtilPoreAreaFmt();
  if (areaFmt.Format(m_totalPoreArea) != areaFmt.Format(0.0))
    m_averageDiameter = m_totalIntrusion * 40000.0 / m_totalPoreArea;
  const double M = MercuryMass();
  if (m_assemblyMass != 0 && m_assemblyMass != 1 && M >= 0) {
    const double Vb = m_mercuryDensity > 0 ? m_sample->GetPenetrometerProp()->PenVolume.GetValue() - M / m_mercuryDensity : 0;
    if (Vb > 0) {
      m_bulkDensity = m_sampleMass / Vb;
      const double Vs = Vb - (m_sampleMass == 0 ? 1.0 : m_sampleMass) * m_totalIntrusion;
      if (Vs > 0) m_apparentDensity = m_sampleMass / Vs;
    }
  }
}

void CJaxtilPreparedData::ComputeThresholdPressure() {
  m_thresholdPressure = 0;
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) return;
  std::vector<double> p, v;
  for (uint32_t k = m_segmentStart[0]; k < m_segmentStart[0] + m_segmentSize[0]; ++k) {
    p.push_back(m_points.GetAt(k).At(CPorosityInfo::pressure));
    v.push_back(m_points.GetAt(k).At(CPorosityInfo::cumVolume));
  }
  CNumInterpTable t1(static_cast<uint32_t>(p.size()), p.data(), v.data(), CNumInterpTable::kAkima);
  if (t1.GetCount() < 2) return;
  std::vector<double> xs, ys;
  for (uint32_t i = 0; i < t1.GetCount(); ++i) {
    xs.push_back(t1.GetX()[i]);
    ys.push_back(t1.Derivative(t1.GetX()[i]));
  }
  CNumInterpTable t2(static_cast<uint32_t>(xs.size()), xs.data(), ys.data(), CNumInterpTable::kAkima);
  const double last = xs.back();
  double x = xs.front(), best = -1, bestX = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    const double tp = t2.FindTurningPoint(x);
    if (!(tp < last) || !(tp > x)) break;
    const double y = std::fabs(t2.Evaluate(tp));
    if (y > best) {
      best = y;
      bestX = tp;
    }
    x = tp;
  }
  m_thresholdPressure = best >= 0 ? bestX : 0;
}

void CJaxtilPreparedData::ComputeFilledPorosity(unsigned segment) {
  const uint32_t start = m_segmentStart[segment], size = m_segmentSize[segment];
  for (uint32_t k = start; k < start + size; ++k) m_points.At(k).At(CPorosityInfo::filledPorosity) = 0;
  const double rho = m_mercuryDensity, M = MercuryMass();
  if (!(rho > 0) || M < 0) return;
  const double Vb = m_sample->GetPenetrometerProp()->PenVolume.GetValue() - M / rho;
  if (!(Vb > 0)) return;
  const double phi = PorosityPercent(m_bulkDensity, m_apparentDensity);
  for (uint32_t k = start; k < start + size; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double V = r.At(CPorosityInfo::cumVolume);
    const double R = Vb - V * m_sampleMass;
    if (R > 0 && m_sampleMass > 0)
      r.At(CPorosityInfo::filledPorosity) = static_cast<float>(phi - (m_totalIntrusion - V) / (R / m_sampleMass) * 100.0);
  }
}

bool CJaxtilPreparedData::ComputeParticleSizes() {
  const CJaxtilMaterialProp* mat = m_sample->GetMaterialProp();
  double rb = m_bulkDensity, rs = m_apparentDensity;
  if (mat && mat->HasDensities) {
    rb = mat->BulkDensity.GetValue();
    rs = mat->ParticleDensity.GetValue();
  }
  if (rb <= 0 || rs <= 0 || rb >= rs) return false;
  const CMercuryProperties& hg = *m_sample->GetAnalysisCond()->MercuryProperties;
  for (unsigned i = 0; i < m_segmentCount; ++i) {
    CPackedBedGeometry g;
    g.SetUp(i % 2 == 0 ? hg.AdvancingContactAngle.GetValue() : hg.RecedingContactAngle.GetValue(),
            hg.SurfaceTension.GetValue(), rb, rs);
    if (!g.IsValid()) return false;
    for (uint32_t k = m_segmentStart[i]; k < m_segmentStart[i] + m_segmentSize[i]; ++k) {
      CPorosityInfo& r = m_points.At(k);
      r.At(CPorosityInfo::particleSize) = static_cast<float>(g.ParticleSizeAt(r.At(CPorosityInfo::pressure)) * 10000.0);
      r.At(CPorosityInfo::particlePercent) =
          static_cast<float>(g.UnfilledVoidFraction(r.At(CPorosityInfo::cumVolume)) * 100.0);
    }
    if (i == 0) {
      m_msPorosity = g.m_porosity;
      m_msBedPorosity = g.m_bedPorosity;
      m_msFactorIntrusion = g.m_factor;
    } else if (i == 1) {
      m_msFactorExtrusion = g.m_factor;
    }
  }
  return true;
}

// ---------------------------------------------------------------- accessors

CStr CJaxtilPreparedData::GetStatusText() const {
  if (m_status >= 96) return CStr();
  switch (m_status >> 4) {
    case 1: return CStr(static_cast<unsigned>(IDS_NO_DATA));
    case 2: return CStr(static_cast<unsigned>(IDS_NO_TABLE_POINTS));
    case 4: return CStr(static_cast<unsigned>(IDS_RESAMPLE_1));
    case 5: return CStr(static_cast<unsigned>(IDS_RESAMPLE_2));
    default: return CStr();
  }
}

uint16_t CJaxtilPreparedData::GetPointCount(unsigned segment) const {
  return segment < m_segmentCount ? static_cast<uint16_t>(m_segmentSize[segment]) : 0;
}

const CPorosityInfo& CJaxtilPreparedData::GetPoint(unsigned segment, unsigned index) const {
  static const CPorosityInfo zero{};
  if (segment >= m_segmentCount || index >= m_segmentSize[segment]) return zero;
  return m_points.GetAt(m_segmentStart[segment] + index);
}

TFormattedNumeric<double> CJaxtilPreparedData::GetValue(unsigned segment, unsigned index, unsigned column) const {
  return GetPoint(segment, index).GetColumn(column);
}

bool CJaxtilPreparedData::IsInfinite(unsigned segment, unsigned index, unsigned column) const {
  return std::fabs(GetValue(segment, index, column).GetValue()) > std::numeric_limits<float>::max();
}

bool CJaxtilPreparedData::IsColumnAvailable(unsigned column) const {
  if (column >= CPorosityInfo::refPercentDelta && column <= CPorosityInfo::refAreaDelta) return m_referenceValid;
  if (column >= CPorosityInfo::specPercentExcess && column <= CPorosityInfo::specAreaExcess) return m_specValid;
  return true;
}

bool CJaxtilPreparedData::InterpolateColumn(unsigned segment, unsigned xColumn, unsigned yColumn, double x,
                                            double& y) const {
  y = 0;
  if (segment >= m_segmentCount || m_segmentSize[segment] == 0 || xColumn >= CPorosityInfo::kColumnCount ||
      yColumn >= CPorosityInfo::kColumnCount)
    return false;
  std::vector<CQdPoint> pts;
  for (unsigned i = 0; i < m_segmentSize[segment]; ++i) {
    const CPorosityInfo& r = GetPoint(segment, i);
    pts.emplace_back(r.At(xColumn), r.At(yColumn));
  }
  bool falling = segment % 2 == 1;
  if (xColumn == CPorosityInfo::poreDiameter) falling = !falling;
  CPointInterpolator ip;
  ip.Build(pts, static_cast<uint16_t>(pts.size()), falling ? 1 : 0, 0, false, false, kMaxNodes);
  if (!ip.IsValid()) return false;
  y = ip.GetCount() < 2 ? ip.GetKeptPoints()[0].y : ip.Interpolate(x);
  return true;
}

void CJaxtilPreparedData::GetCurve(std::vector<double>& x, unsigned xColumn, std::vector<double>& y, unsigned yColumn,
                                   unsigned segment, bool asDecimals) const {
  x.clear();
  y.clear();
  if (segment >= m_segmentCount || xColumn >= CPorosityInfo::kColumnCount || yColumn >= CPorosityInfo::kColumnCount)
    return;
  const bool odd = segment % 2 == 1;
  const bool increment = yColumn == 5 || yColumn == 6 || yColumn == 7 || yColumn == 9 || yColumn == 11 ||
                         yColumn == 12 || yColumn == 13;
  const double sign = odd && (yColumn == 5 || yColumn == 9 || yColumn == 11) ? -1.0 : 1.0;
  const uint32_t start = m_segmentStart[segment];
  if (odd && start > 0 && !increment) {
    const CPorosityInfo& r = m_points.GetAt(start - 1);
    x.push_back(asDecimals ? r.Decimal(xColumn) : r.At(xColumn));
    y.push_back(sign * (asDecimals ? r.Decimal(yColumn) : r.At(yColumn)));
  }
  for (uint32_t k = start; k < start + m_segmentSize[segment]; ++k) {
    const CPorosityInfo& r = m_points.GetAt(k);
    x.push_back(asDecimals ? r.Decimal(xColumn) : r.At(xColumn));
    y.push_back(sign * (asDecimals ? r.Decimal(yColumn) : r.At(yColumn)));
  }
}

double CJaxtilPreparedData::GetBulkVolume() const {
  const CJaxtilPenetrometerProp* pen = GetPenetrometerProp();
  const double M = MercuryMass();
  if (!pen || !(m_mercuryDensity > 0) || M < 0) return 0;
  return pen->PenVolume.GetValue() - M / m_mercuryDensity;
}

DJaxtilDensity CJaxtilPreparedData::GetApparentDensityAt(double pressure) const {
  double V = 0;
  InterpolateColumn(0, CPorosityInfo::pressure, CPorosityInfo::cumVolume, pressure, V);
  const double Vb = GetBulkVolume();
  const double d = Vb - m_sampleMass * V - m_volumeOffset;
  return DJaxtilDensity(Vb > 0 && d > 0 ? m_sampleMass / d : 0.0);
}

double PorosityPercent(double bulk, double skeletal) { return skeletal != 0 ? (1.0 - bulk / skeletal) * 100.0 : 0.0; }

DJaxtilPorosity CJaxtilPreparedData::GetPorosity() const {
  return DJaxtilPorosity(PorosityPercent(m_bulkDensity, m_apparentDensity));
}

bool CJaxtilPreparedData::IsMercuryMassNegative() const { return m_sample && MercuryMass() < 0; }

bool CJaxtilPreparedData::GetPorosityForGeometry(DJaxtilPorosity& porosity, double& bulk, double& skeletal) const {
  const CJaxtilMaterialProp* mat = GetMaterialProp();
  if (mat && mat->HasDensities) {
    bulk = mat->BulkDensity.GetValue();
    skeletal = mat->TrueDensity.GetValue();
  } else {
    bulk = m_bulkDensity;
    skeletal = m_apparentDensity;
  }
  if (!(bulk > 0 && skeletal > 0 && bulk < skeletal)) return false;
  porosity = DJaxtilPorosity(PorosityPercent(bulk, skeletal));
  return true;
}

bool CJaxtilPreparedData::IsPorosityOutOfRange() const {
  const double p = GetPorosity().GetValue();
  return !(p > 0 && p < 100);
}

bool CJaxtilPreparedData::IsFirstPressureZero() const {
  if (m_segmentCount == 0 || m_segmentSize[0] == 0) return false;
  const CFmtNum& f = NHgPoro::JaxtilPressureFmt();
  return f.Format(GetPoint(0, 0).At(CPorosityInfo::pressure)) == f.Format(0.0);
}

bool CJaxtilPreparedData::IsDegenerate() const {
  if (m_segmentCount == 0 || m_segmentSize[0] != 2) return false;
  const CFmtNum& f = NHgPoro::JaxtilPressureFmt();
  return f.Format(GetPoint(0, 0).At(0)) == f.Format(GetPoint(0, 1).At(0));
}

std::pair<DHGPoreSize, DHGPoreSize> CJaxtilPreparedData::GetPoreSizeRange() const {
  const double K = m_washburnIntrusion;
  return {DHGPoreSize(m_pressureHigh != 0 ? K / m_pressureHigh : 0.0),
          DHGPoreSize(m_pressureLow != 0 ? K / m_pressureLow : 0.0)};
}

bool CJaxtilPreparedData::GetThresholdPressure(double& p) const {
  const CJaxtilMaterialProp* mat = GetMaterialProp();
  if (mat && mat->HasThresholdPressure) {
    p = mat->ThresholdPressure.GetValue();
    return true;
  }
  p = m_thresholdPressure;
  return false;
}

double CJaxtilPreparedData::PressureToDiameter(bool intrusion, double pressure) const {
  if (pressure == 0) return 0;
  return (intrusion ? m_washburnIntrusion : m_washburnExtrusion) / pressure;
}
