#include "models/GasCompressibilityTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <cmath>
#include <istream>
#include <ostream>

#include <rapidjson/document.h>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"
#include "models/NumInterpTable.h"

namespace {

// Reads a u32 count and that many doubles; a count above the bound or beyond
// what the stream holds fails the stream before anything is allocated.
bool ReadDoubles(std::istream& is, CNumVector<double>& v) {
  v.ReadBinary(is);
  return is.good();
}

bool ReadZTable(std::istream& is, CSharedNumMatrix<double>& z) {
  uint32_t rows = 0, cols = 0;
  if (!zad::ReadLE(is, rows) || !zad::ReadLE(is, cols)) return false;
  // A table without columns or without rows holds no values: it is the empty
  // table, whatever the other count says (its rows were once allocated
  // unchecked, and it reads back the same after a save).
  if (rows == 0 || cols == 0) {
    z = CNumMatrix<double>();
    return true;
  }
  // Rows and columns are bounded together: 60,000 x 60,000 passes each limit
  // on its own but not as a table.
  const uint64_t values = uint64_t{rows} * cols;
  const int64_t left = zad::RemainingBytes(is);
  if (rows > 357'913'941u || cols > 536'870'911u || values > CGasCompressibilityTable::kMaxValues ||
      (left >= 0 && static_cast<uint64_t>(left) < values * 8)) {
    is.clear(std::ios::failbit);
    return false;
  }
  // One read for the whole table: a sample holds two such tables per gas
  // and SPC opens thousands of samples, where a read per value was a third
  // of the time. The values are little-endian doubles, row after row.
  std::string bytes(static_cast<size_t>(values * 8), '\0');
  if (!is.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  CNumMatrix<double> tmp(rows, cols);
  const char* at = bytes.data();
  for (uint32_t i = 0; i < rows; ++i)
    for (uint32_t j = 0; j < cols; ++j, at += 8) std::memcpy(&tmp(i, j), at, 8);
  z = std::move(tmp);
  return true;
}

void WriteDoubles(std::ostream& os, const CNumVector<double>& v) { v.WriteBinary(os); }

// Temperature interpolation of one Z row between columns j and j+1.
double RowValue(const CNumVector<double>& row, uint32_t j, double t, const CNumVector<double>& tg) {
  const double a = row[j], b = row[j + 1];
  if (a > 0 && b > 0) return a + (b - a) * (t - tg[j]) / (tg[j + 1] - tg[j]);
  if (a > 0) return a;
  if (b > 0) return b;
  return -1;
}

// The table of the thread's look-up run and the temperature walks kept in it.
struct STemperatureWalk {
  double t;
  int32_t hint;
  uint32_t interval;
};
constexpr size_t kKeptWalks = 4;
thread_local const CGasCompressibilityTable* t_runTable = nullptr;
thread_local STemperatureWalk t_walks[kKeptWalks];
thread_local size_t t_walkCount = 0;
thread_local size_t t_nextWalk = 0;

// The run's last look-up: the places it left and the value it gave.
struct SLastLookup {
  bool valid = false;
  double p = 0, t = 0;
  int32_t pressureHint = 0, temperatureHint = 0;
  double z = 0;
};
thread_local SLastLookup t_last;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ForgetWalks() {
  t_walkCount = 0;
  t_nextWalk = 0;
  t_last = SLastLookup{};
}

}  // namespace

uint32_t FindGridInterval(double x, const CNumVector<double>& grid, int32_t hint) {
  const int32_t n = static_cast<int32_t>(grid.GetCount());
  if (n < 2) return 0;
  int32_t i = (hint >= 0 && hint + 2 <= n) ? hint : 0;
  while (i > 0 && grid[i] > x) --i;
  while (i + 2 < n && x > grid[i + 1]) ++i;
  return static_cast<uint32_t>(i);
}

CGasCompressibilityTable::CLookupRun::CLookupRun(const CGasCompressibilityTable* table) : previous_(t_runTable) {
  t_runTable = table;
  ForgetWalks();
}

CGasCompressibilityTable::CLookupRun::~CLookupRun() {
  t_runTable = previous_;
  ForgetWalks();
}

CGasCompressibilityTable::CGasCompressibilityTable() { Reset(); }

void CGasCompressibilityTable::Reset() {
  atoms_ = 1;
  molarMass_ = 0;
  valueA_ = 1.0;
  usesKalrez_ = 0;
  valueB_ = valueC_ = 0;
  specificHeat_ = 1.0;
  tCrit_ = pCrit_ = tTrip_ = pTrip_ = 0;
  const uint32_t n = temperatures_.GetCount();
  psat_.Fill(n, 0.0);
  psub_.Fill(n, 0.0);
  surfaceTension_.Fill(n, 0.0);
  liquidVolume_.Fill(n, 0.0);
}

bool CGasCompressibilityTable::IsShapeValid() const {
  const uint32_t nt = temperatures_.GetCount();
  if (z_.GetRows() != pressures_.GetCount()) return false;
  for (uint32_t i = 0; i < z_.GetRows(); ++i)
    if (z_[i].GetCount() != nt) return false;
  return psat_.GetCount() == nt && psub_.GetCount() == nt && liquidVolume_.GetCount() == nt;
}

double CGasCompressibilityTable::LookupZ(double p, double t) {
  if (pressures_.GetCount() < 2 || temperatures_.GetCount() < 2) return 1.0;
  // A Z table that does not match its grids would be read out of bounds.
  if (z_.GetRows() != pressures_.GetCount()) return -1;
  const bool inRun = t_runTable == this;
  // Asked again from the places it left (the same point's Z looked up twice):
  // a walk that starts where it ended stays there, so the value is the same.
  if (inRun && t_last.valid && SameBits(t_last.p, p) && SameBits(t_last.t, t) &&
      t_last.pressureHint == pressureHint_ && t_last.temperatureHint == temperatureHint_)
    return t_last.z;
  const uint32_t i = FindGridInterval(p, pressures_, pressureHint_);
  uint32_t j = 0;
  if (inRun) {
    // The walk is a function of the temperature, the starting place and the
    // grid, which the run does not change.
    size_t k = 0;
    while (k < t_walkCount && !(t_walks[k].t == t && t_walks[k].hint == temperatureHint_)) ++k;
    if (k < t_walkCount) {
      j = t_walks[k].interval;
    } else {
      j = FindGridInterval(t, temperatures_, temperatureHint_);
      t_walks[t_nextWalk] = {t, temperatureHint_, j};
      t_nextWalk = (t_nextWalk + 1) % kKeptWalks;
      t_walkCount = std::min(t_walkCount + 1, kKeptWalks);
    }
  } else {
    j = FindGridInterval(t, temperatures_, temperatureHint_);
  }
  pressureHint_ = static_cast<int32_t>(i);
  temperatureHint_ = static_cast<int32_t>(j);
  const CNumMatrix<double>& zt = z_.Get();
  const double z = [&] {
    if (zt[i].GetCount() != temperatures_.GetCount() || zt[i + 1].GetCount() != temperatures_.GetCount())
      return -1.0;
    const double r0 = RowValue(zt[i], j, t, temperatures_);
    const double r1 = RowValue(zt[i + 1], j, t, temperatures_);
    if (r0 > 0 && r1 > 0) return r0 + (r1 - r0) * (p - pressures_[i]) / (pressures_[i + 1] - pressures_[i]);
    if (r0 > 0) return r0;
    if (r1 > 0) return r1;
    return -1.0;
  }();
  if (inRun) t_last = SLastLookup{true, p, t, pressureHint_, temperatureHint_, z};
  return z;
}

double CGasCompressibilityTable::GetZ(double p, double t, double* tUsed) {
  if (tUsed) *tUsed = t;
  const double z = LookupZ(p, t);
  if (z > 0) return z;
  double ts = t;
  if (!GetSaturationTemperature(ts, p, true)) ts = t;
  if (tUsed) *tUsed = ts;
  if (std::fabs(ts - t) <= 5) return LookupZ(p, ts);
  return z;
}

bool CGasCompressibilityTable::FitSegment(uint32_t i, const CNumVector<double>& curve, double& a,
                                          double& b) const {
  if (i + 1 >= temperatures_.GetCount() || i + 1 >= curve.GetCount()) return false;
  const double t0 = temperatures_[i], t1 = temperatures_[i + 1];
  const double p0 = curve[i], p1 = curve[i + 1];
  if (t0 == 0 || t1 == 0 || t0 == t1 || p0 <= 0 || p1 <= 0 || p0 == p1) return false;
  b = (std::log(p1) - std::log(p0)) / (1 / t1 - 1 / t0);
  a = std::log(p0) - b / t0;
  return true;
}

bool CGasCompressibilityTable::GetSaturationPressure(double& p, double t, bool sublimation) {
  if (pressures_.IsEmpty() || temperatures_.IsEmpty()) return false;
  if (t > tCrit_ || t <= 0) return false;
  const uint32_t j = FindGridInterval(t, temperatures_, 0);
  double a, b;
  if (!FitSegment(j, sublimation ? psub_ : psat_, a, b)) return false;
  p = std::exp(a + b / t);
  return true;
}

bool CGasCompressibilityTable::GetSaturationTemperature(double& t, double p, bool sublimation) {
  if (pressures_.IsEmpty() || temperatures_.IsEmpty()) return false;
  if (p > pCrit_ || p <= 0) return false;
  const CNumVector<double>* curve = &psat_;
  uint32_t j = 0;
  if (sublimation && psub_.GetCount() >= 2) {
    j = FindGridInterval(p, psub_, 0);
    if (psub_[j] != 0 && psub_[j + 1] != 0) curve = &psub_;
  }
  if (curve == &psat_) j = FindGridInterval(p, psat_, 0);
  double a, b;
  if (!FitSegment(j, *curve, a, b)) return false;
  // ln P = A is the line's limit at infinite temperature: no saturation
  // temperature exists there (nor where the result would not be positive).
  const double d = std::log(p) - a;
  const double result = d != 0 ? b / d : 0;
  if (!(result > 0) || !std::isfinite(result)) return false;
  t = result;
  return true;
}

double CGasCompressibilityTable::GetLiquidMolarVolume(double t) {
  const uint32_t n = std::min(liquidVolume_.GetCount(), temperatures_.GetCount());
  uint32_t first = 0;
  while (first < n && !(liquidVolume_[first] > 0)) ++first;
  uint32_t end = first;
  while (end < n && liquidVolume_[end] > 0) ++end;
  if (end == first || t > temperatures_[end - 1]) return 0;
  CNumInterpTable table(end - first, temperatures_.GetData() + first,
                        liquidVolume_.GetData() + first, CNumInterpTable::kLinear);
  return table.Evaluate(t);
}

bool CGasCompressibilityTable::Write(std::ostream& os) const {
  zad::WriteLE<uint8_t>(os, kRecordVersion);
  zad::WriteLE(os, atoms_);
  zad::WriteLE(os, molarMass_);
  zad::WriteLE(os, valueA_);
  zad::WriteLE(os, usesKalrez_);
  zad::WriteLE(os, valueB_);
  zad::WriteLE(os, valueC_);
  zad::WriteLE(os, specificHeat_);
  zad::WriteLE(os, tCrit_);
  zad::WriteLE(os, pCrit_);
  zad::WriteLE(os, tTrip_);
  zad::WriteLE(os, pTrip_);
  WriteDoubles(os, pressures_);
  WriteDoubles(os, temperatures_);
  zad::WriteLE(os, z_.GetRows());
  zad::WriteLE(os, z_.GetColumns());
  for (uint32_t i = 0; i < z_.GetRows(); ++i)
    for (uint32_t j = 0; j < z_.GetColumns(); ++j)
      zad::WriteLE(os, j < z_[i].GetCount() ? z_[i][j] : 0.0);
  WriteDoubles(os, psat_);
  WriteDoubles(os, psub_);
  WriteDoubles(os, surfaceTension_);
  WriteDoubles(os, liquidVolume_);
  return os.good();
}

bool CGasCompressibilityTable::Read(std::istream& is) {
  uint8_t v = 0;
  if (!zad::ReadLE(is, v)) return false;
  Reset();
  bool ok = true;
  auto scalar = [&](auto& field, uint8_t since) {
    if (ok && v >= since) ok = zad::ReadLE(is, field);
  };
  scalar(atoms_, 7);
  scalar(molarMass_, 3);
  scalar(valueA_, 4);
  scalar(usesKalrez_, 5);
  scalar(valueB_, 3);
  scalar(valueC_, 6);
  scalar(specificHeat_, 7);
  scalar(tCrit_, 3);
  scalar(pCrit_, 3);
  scalar(tTrip_, 3);
  scalar(pTrip_, 3);
  ok = ok && ReadDoubles(is, pressures_) && ReadDoubles(is, temperatures_) && ReadZTable(is, z_);
  if (!ok) return false;
  const uint32_t nt = temperatures_.GetCount();
  psat_.Fill(nt, 0.0);
  psub_.Fill(nt, 0.0);
  surfaceTension_.Fill(nt, 0.0);
  liquidVolume_.Fill(nt, 0.0);
  if (v == 2) {
    SStreamRef ref(&is);
    CStr obsolete;
    Serialize(ref, obsolete);
    if (!is.good()) return false;
  }
  if (v >= 2) ok = ReadDoubles(is, psat_);
  if (ok && v >= 3) ok = ReadDoubles(is, psub_);
  if (ok && v >= 2) ok = ReadDoubles(is, surfaceTension_) && ReadDoubles(is, liquidVolume_);
  return ok && is.good();
}

namespace {
void ReadArray(const rapidjson::Value& o, const char* name, CNumVector<double>& v) {
  auto it = o.FindMember(name);
  if (it == o.MemberEnd() || !it->value.IsArray()) return;
  const auto& a = it->value;
  v.SetSize(a.Size());
  for (rapidjson::SizeType i = 0; i < a.Size(); ++i) v[i] = a[i].IsNumber() ? a[i].GetDouble() : 0;
}
double NumberOr(const rapidjson::Value& o, const char* name, double dflt) {
  auto it = o.FindMember(name);
  return it != o.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : dflt;
}
}  // namespace

void CGasCompressibilityTable::ReadJson(const rapidjson::Value& o) {
  if (!o.IsObject()) return;
  auto k = o.FindMember("use Kalrez");
  usesKalrez_ = k != o.MemberEnd() && k->value.IsTrue() ? 1 : 0;
  auto a = o.FindMember("number of atoms");
  if (a == o.MemberEnd() || !a->value.IsNumber())
    atoms_ = 0;
  else if (a->value.IsInt())
    atoms_ = a->value.GetInt();
  else  // a non-integer count of atoms is rounded to the nearest whole atom
    atoms_ = static_cast<int32_t>(std::lround(a->value.GetDouble()));
  specificHeat_ = NumberOr(o, "specific heat capacity", 0);
  auto comp = o.FindMember("compressibility");
  if (comp == o.MemberEnd()) return;
  tCrit_ = NumberOr(o, "Tcrit", tCrit_);
  pCrit_ = NumberOr(o, "Pcrit", pCrit_);
  tTrip_ = NumberOr(o, "Ttrip", tTrip_);
  pTrip_ = NumberOr(o, "Ptrip", pTrip_);
  ReadArray(o, "temperature", temperatures_);
  ReadArray(o, "Psat", psat_);
  ReadArray(o, "Psub", psub_);
  ReadArray(o, "surface tension", surfaceTension_);
  ReadArray(o, "liquid molar volume", liquidVolume_);
  CNumVector<double> p;
  ReadArray(o, "pressure", p);
  pressures_.SetSize(p.GetCount() + 1);
  pressures_[0] = 0;
  for (uint32_t i = 0; i < p.GetCount(); ++i) pressures_[i + 1] = p[i];
  const auto& rows = comp->value;
  if (!rows.IsArray() || rows.Size() == 0) return;
  const rapidjson::SizeType m = rows.Size();
  const uint32_t c = rows[0].IsArray() ? rows[0].Size() : 0;
  // Rows without columns hold no values: the empty table, as the stored form
  // reads it.
  if (c == 0) {
    z_ = CNumMatrix<double>();
    return;
  }
  z_.Resize(m + 1, c);
  for (uint32_t j = 0; j < c; ++j) z_(0, j) = 1.0;
  for (rapidjson::SizeType i = 0; i < m; ++i) {
    const auto& row = rows[i];
    for (uint32_t j = 0; j < c; ++j)
      z_(i + 1, j) = row.IsArray() && j < row.Size() && row[j].IsNumber() ? row[j].GetDouble() : 0;
  }
}

void CGasCompressibilityTable::WriteJson(
    rapidjson::Value& o, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& alloc) const {
  using rapidjson::Value;
  if (!o.IsObject()) o.SetObject();
  auto put = [&](const char* name, Value v) {
    o.RemoveMember(name);
    o.AddMember(Value(name, alloc), v, alloc);
  };
  auto array = [&](const CNumVector<double>& v, uint32_t from) {
    Value a(rapidjson::kArrayType);
    for (uint32_t i = from; i < v.GetCount(); ++i) a.PushBack(v[i], alloc);
    return a;
  };
  put("use Kalrez", Value(usesKalrez_ != 0));
  put("number of atoms", Value(atoms_));
  put("specific heat capacity", Value(specificHeat_));
  put("Tcrit", Value(tCrit_));
  put("Pcrit", Value(pCrit_));
  put("Ttrip", Value(tTrip_));
  put("Ptrip", Value(pTrip_));
  put("temperature", array(temperatures_, 0));
  put("Psat", array(psat_, 0));
  put("Psub", array(psub_, 0));
  put("surface tension", array(surfaceTension_, 0));
  put("liquid molar volume", array(liquidVolume_, 0));
  put("pressure", array(pressures_, pressures_.IsEmpty() ? 0 : 1));
  Value rows(rapidjson::kArrayType);
  for (uint32_t i = 1; i < z_.GetRows(); ++i) rows.PushBack(array(z_[i], 0), alloc);
  put("compressibility", std::move(rows));
}
