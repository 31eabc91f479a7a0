#include "particle/TestData.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "particle/LiquidProperties.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"

namespace {

template <class T>
bool Get(std::istream& is, T& v) {
  return static_cast<bool>(is.read(reinterpret_cast<char*>(&v), sizeof v));
}

template <class T>
void Put(std::ostream& os, const T& v) {
  os.write(reinterpret_cast<const char*>(&v), sizeof v);
}

// A stored count read in the width of its version, then checked against
// the bytes the stream still holds before anything is allocated.
bool GetStoredCount(std::istream& is, bool wide, size_t skip, uint64_t pointSize, uint64_t& n) {
  if (wide) {
    uint32_t n32 = 0;
    if (!Get(is, n32)) return false;
    n = n32;
  } else {
    uint16_t n16 = 0;
    if (!Get(is, n16)) return false;
    n = n16;
  }
  if (skip && !is.ignore(static_cast<std::streamsize>(skip))) return false;
  if (is.gcount() != static_cast<std::streamsize>(skip) && skip) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && n * pointSize > static_cast<uint64_t>(left)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

bool ReadCurvePoints(std::istream& is, uint8_t version, std::vector<NPartlib::SCurvePoint>& out) {
  uint64_t n = 0;
  if (!GetStoredCount(is, version >= 2, version >= 2 ? 0 : 8, 8, n)) return false;
  std::vector<NPartlib::SCurvePoint> got;
  for (uint64_t i = 0; i < n; ++i) {
    NPartlib::SCurvePoint p;
    if (!Get(is, p.height) || !Get(is, p.period)) return false;
    got.push_back(p);
  }
  out = std::move(got);
  return true;
}

void WriteCurvePoints(std::ostream& os, const std::vector<NPartlib::SCurvePoint>& points) {
  Put(os, static_cast<uint32_t>(points.size()));
  for (const auto& p : points) {
    Put(os, p.height);
    Put(os, p.period);
  }
}

}  // namespace

// --- CBaseTestData ---

void CBaseTestData::Reset() {
  start_.Clear();
  end_.Clear();
  reduced_.Reset();
}

bool CBaseTestData::Read(std::istream& is) {
  CReportDateTime start, end;
  CReducedParticleData reduced;
  if (!start.Read(is) || !end.Read(is) || !ReadNestedRecord(is, reduced)) return false;
  start_ = start;
  end_ = end;
  reduced_ = std::move(reduced);
  return true;
}

bool CBaseTestData::Write(std::ostream& os) {
  start_.Write(os);
  end_.Write(os);
  return WriteNestedRecord(os, reduced_);
}

// --- CTestDataList ---

bool CTestDataList::Write(std::ostream& os) {
  Put(os, static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    Put(os, static_cast<uint16_t>(e ? 0 : 1));
    if (e && !e->Save(os)) return false;
  }
  return os.good();
}

CTestDataList::Entry CTestDataList::GetTest(unsigned index) const {
  if (index < entries_.size()) return entries_[index];
  if (entries_.empty()) return nullptr;
  if (index == 9) return entries_.back();
  if (index == 8) return entries_.front();
  return nullptr;
}

uint16_t CTestDataList::ResolveIndex(uint16_t selector) const {
  if (selector == 10) return 10;
  int first = -1, last = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  if (selector == 8) return first < 0 ? 8 : static_cast<uint16_t>(first);
  if (selector == 9) return last < 0 ? 9 : static_cast<uint16_t>(last);
  if (selector < entries_.size() && entries_[selector]) return selector;
  return first < 0 ? selector : static_cast<uint16_t>(first);
}

bool CTestDataList::SetTest(unsigned index, Entry test) {
  if (index < entries_.size()) {
    entries_[index] = std::move(test);
    return true;
  }
  if (index == entries_.size() && index < kMaxTests) {
    entries_.push_back(std::move(test));
    return true;
  }
  return false;
}

bool CTestDataList::RemoveSlot(unsigned index) {
  if (index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + index);
  return true;
}

unsigned CTestDataList::CountPresent() const {
  unsigned n = 0;
  for (const Entry& e : entries_) n += e ? 1 : 0;
  return n;
}

void CTestDataList::AssignEntries(const std::vector<Entry>& entries) {
  std::vector<Entry> kept;
  for (size_t i = 0; i < entries.size() && i < kMaxTests; ++i)
    if (entries[i]) kept.push_back(entries[i]);
  entries_ = std::move(kept);
}

void CTestDataList::CopyTest(unsigned a, unsigned b) {
  if (a >= entries_.size() || b >= entries_.size() || a == b || !entries_[a]) return;
  if (!entries_[b]) {
    entries_[b] = entries_[a];
  } else {
    CBaseTestData& to = *entries_[b];
    to.GetStart() = entries_[a]->GetStart();
    to.GetEnd() = entries_[a]->GetEnd();
    to.GetReduced() = entries_[a]->GetReduced();
  }
  entries_[a].reset();
}

namespace NPartlib {

double PeriodToKiloCounts(double period) { return period < 1e-9 ? 0.0 : 1000.0 / period; }

CReportGraphCurve* AddIntensityCurve(CReportGraphData& graph, const std::vector<SCurvePoint>& points, int xAxis,
                                     int yAxis, const CStr& title, bool carryLastRate) {
  auto x = CDataSetColumn::Create();
  auto y = CDataSetColumn::Create();
  // A period too short to be a reading is drawn at 0, wherever it stands in
  // the curve, or at the rate read before it when asked (0 before the first
  // reading, which has nothing to carry).
  double last = 0.0;
  for (const SCurvePoint& p : points) {
    x->AddNumber(p.height < 1e-6 ? 0.01 : p.height);
    const bool reading = p.period > 1e-6;
    const double rate = reading ? 1000.0 / p.period : (carryLastRate ? last : 0.0);
    if (reading) last = rate;
    y->AddNumber(rate);
  }
  return graph.AddCurveWithData(title, x, xAxis, y, yAxis, nullptr, 0, {});
}

// --- CRawDensityProfile ---

bool CRawDensityProfile::Read(std::istream& is) {
  const uint8_t version = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  const bool wide = version >= 2;
  uint64_t n = 0;
  if (!GetStoredCount(is, wide, wide ? 0 : 12, wide ? 16 : 12, n)) return false;
  std::vector<SRawPoint> got;
  for (uint64_t i = 0; i < n; ++i) {
    SRawPoint p;
    if (wide) {
      if (!Get(is, p.time)) return false;
    } else {
      uint32_t t = 0;
      if (!Get(is, t)) return false;
      p.time = t;
    }
    if (!Get(is, p.height) || !Get(is, p.period)) return false;
    got.push_back(p);
  }
  points_ = std::move(got);
  return true;
}

bool CRawDensityProfile::Write(std::ostream& os) {
  Put(os, static_cast<uint32_t>(points_.size()));
  for (const auto& p : points_) {
    Put(os, p.time);
    Put(os, p.height);
    Put(os, p.period);
  }
  return os.good();
}

// --- CFullScale, CBaseline ---

bool CFullScale::Read(std::istream& is) {
  return ReadCurvePoints(is, GetStoredVersion() ? GetStoredVersion() : GetVersion(), points_);
}

bool CFullScale::Write(std::ostream& os) {
  WriteCurvePoints(os, points_);
  return os.good();
}

void CBaseline::Reset() {
  curve_.Reset();
  when_.Clear();
}

bool CBaseline::Read(std::istream& is) {
  std::vector<SCurvePoint> points;
  CReportDateTime when;
  if (!ReadCurvePoints(is, GetStoredVersion() ? GetStoredVersion() : GetVersion(), points) || !when.Read(is))
    return false;
  curve_.Points() = std::move(points);
  when_ = when;
  return true;
}

CReportGraphCurve* CBaseline::AddCurve(CReportGraphData& graph, int xAxis, int yAxis, const CStr& title) const {
  // A period too short to be a reading carries the rate before it, as the
  // baseline graph draws it.
  return AddIntensityCurve(graph, curve_.Points(), xAxis, yAxis, title, true);
}

bool CBaseline::Write(std::ostream& os) {
  WriteCurvePoints(os, curve_.Points());
  when_.Write(os);
  return os.good();
}

// --- CVedezeTestData ---

void CVedezeTestData::Reset() {
  CBaseTestData::Reset();
  reduced_ = 0;
  cellTemperature_ = DVedezeCellTemperature();
  sampleDensity_ = DVedezeSampleDensity();
  liquidDensity_ = DVedezeLiquidDensity();
  viscosity_ = DVedezeViscosity();
  fullScalePeriod_ = 0;
  fullScale_.Reset();
  raw_.Reset();
}

void CVedezeTestData::SetLiquid(double density, double viscosity) {
  reduced_ = 0;
  liquidDensity_.SetValue(density);
  viscosity_.SetValue(viscosity);
}

void CVedezeTestData::SetLiquidFromProperties(const CLiquidProperties& liquid) {
  const double t = cellTemperature_.GetValue();
  SetLiquid(liquid.GetDensityAt(t).GetValue(), liquid.GetViscosityAt(t).GetValue());
}

void CVedezeTestData::SetSampleDensity(const DVedezeSampleDensity& density) {
  sampleDensity_ = density;
  reduced_ = 0;
}

bool CVedezeTestData::Read(std::istream& is) {
  // Every stored version has the same body.
  CVedezeTestData t;
  double temperature = 0, sample = 0, liquid = 0, viscosity = 0;
  if (!t.CBaseTestData::Read(is) || !Get(is, temperature) || !Get(is, sample) || !Get(is, liquid) ||
      !Get(is, viscosity) || !ReadNestedRecord(is, t.fullScale_) || !ReadNestedRecord(is, t.raw_) ||
      !Get(is, t.reduced_) || !Get(is, t.fullScalePeriod_))
    return false;
  t.cellTemperature_ = DVedezeCellTemperature(temperature);
  t.sampleDensity_ = DVedezeSampleDensity(sample);
  t.liquidDensity_ = DVedezeLiquidDensity(liquid);
  t.viscosity_ = DVedezeViscosity(viscosity);
  t.SetStoredVersion(GetStoredVersion());
  *this = t;
  return true;
}

bool CVedezeTestData::Write(std::ostream& os) {
  if (!CBaseTestData::Write(os)) return false;
  Put(os, cellTemperature_.GetValue());
  Put(os, sampleDensity_.GetValue());
  Put(os, liquidDensity_.GetValue());
  Put(os, viscosity_.GetValue());
  if (!WriteNestedRecord(os, fullScale_) || !WriteNestedRecord(os, raw_)) return false;
  Put(os, reduced_);
  Put(os, fullScalePeriod_);
  return os.good();
}

// --- CVedezeTestDataList ---

bool CVedezeTestDataList::Read(std::istream& is) {
  const uint8_t version = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  // Every slot takes at least its 2-byte flag.
  uint64_t n = 0;
  if (!GetStoredCount(is, version >= 2, 0, 2, n)) return false;
  std::vector<Entry> slots;
  for (uint64_t i = 0; i < n; ++i) {
    uint16_t empty = 0;
    if (!Get(is, empty)) return false;
    if (empty == 1) {
      slots.push_back(nullptr);
      continue;
    }
    auto test = std::make_shared<CVedezeTestData>();
    if (!ReadNestedRecord(is, *test)) return false;
    slots.push_back(std::move(test));
  }
  AssignEntries(slots);
  return true;
}

std::shared_ptr<CVedezeTestData> CVedezeTestDataList::GetVedezeTest(unsigned slot) const {
  return std::dynamic_pointer_cast<CVedezeTestData>(GetTest(slot));
}

std::vector<std::shared_ptr<CVedezeTestData>> CVedezeTestDataList::Tests() const {
  std::vector<std::shared_ptr<CVedezeTestData>> out;
  for (const Entry& e : entries_)
    if (auto t = std::dynamic_pointer_cast<CVedezeTestData>(e)) out.push_back(std::move(t));
  return out;
}

void CVedezeTestDataList::GetFullScale(uint16_t selector, CFullScale& out) const {
  out.Reset();
  if (selector != 10) {
    if (auto t = GetVedezeTest(ResolveIndex(selector))) out.Points() = t->GetFullScale().Points();
    return;
  }
  // The first test's points; each further test's periods added where it
  // has the point; every period then divided by the number of tests, in
  // single precision. The heights are the first test's.
  const std::vector<std::shared_ptr<CVedezeTestData>> tests = Tests();
  if (tests.empty()) return;
  std::vector<SCurvePoint>& points = out.Points();
  points = tests.front()->GetFullScale().Points();
  for (size_t i = 1; i < tests.size(); ++i) {
    const std::vector<SCurvePoint>& other = tests[i]->GetFullScale().Points();
    for (size_t j = 0; j < points.size() && j < other.size(); ++j) points[j].period += other[j].period;
  }
  const float n = static_cast<float>(tests.size());
  for (SCurvePoint& p : points) p.period /= n;
}

CReportGraphCurve* CVedezeTestDataList::AddFullScaleCurve(uint16_t selector, CReportGraphData& graph, int xAxis,
                                                          int yAxis, const CReportGraphCurve* copyFrom,
                                                          const CStr& title) const {
  CFullScale scale;
  GetFullScale(selector, scale);
  CReportGraphCurve* curve = AddIntensityCurve(graph, scale.Points(), xAxis, yAxis, title, true);
  if (curve && copyFrom) curve->CopyStyle(*copyFrom);
  return curve;
}

namespace {

template <class Q, class Pick>
Q MeanOf(const std::vector<std::shared_ptr<CVedezeTestData>>& tests, bool reducedOnly, Pick pick) {
  double sum = 0;
  unsigned n = 0;
  for (const auto& t : tests) {
    if (reducedOnly && !t->IsReduced()) continue;
    sum += pick(*t);
    ++n;
  }
  Q q;
  if (n) q.SetValue(sum / n);
  return q;
}

}  // namespace

DVedezeCellTemperature CVedezeTestDataList::GetMeanCellTemperature() const {
  return MeanOf<DVedezeCellTemperature>(Tests(), false, [](const CVedezeTestData& t) { return t.GetCellTemperature().GetValue(); });
}

DVedezeKiloCounts CVedezeTestDataList::GetMeanFullScaleIntensity() const {
  return MeanOf<DVedezeKiloCounts>(Tests(), false, [](const CVedezeTestData& t) { return t.GetFullScaleIntensity().GetValue(); });
}

DVedezeLiquidDensity CVedezeTestDataList::GetMeanLiquidDensity() const {
  return MeanOf<DVedezeLiquidDensity>(Tests(), true, [](const CVedezeTestData& t) { return t.GetLiquidDensity().GetValue(); });
}

DVedezeViscosity CVedezeTestDataList::GetMeanViscosity() const {
  return MeanOf<DVedezeViscosity>(Tests(), true, [](const CVedezeTestData& t) { return t.GetViscosity().GetValue(); });
}

DVedezeSampleDensity CVedezeTestDataList::GetMeanSampleDensity() const {
  return MeanOf<DVedezeSampleDensity>(Tests(), true, [](const CVedezeTestData& t) { return t.GetSampleDensity().GetValue(); });
}

int64_t CVedezeTestDataList::GetMeanDurationMinutes() const {
  const auto tests = Tests();
  if (tests.empty()) return 0;
  int64_t sum = 0;
  for (const auto& t : tests) {
    const auto& raw = t->GetRawProfile();
    if (raw.GetCount()) sum += raw.GetPoint(raw.GetCount() - 1).time / 6000;
  }
  return sum / static_cast<int64_t>(tests.size());
}

}  // namespace NPartlib
