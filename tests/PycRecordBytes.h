// Stored pycnometry records put together field by field from their layouts
// (every version a reader accepts), and a reflection dump that two records
// are compared by: the bytes come from the layout, never from the program's
// own writers.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string>
#include <vector>

#include "core/Meta.h"
#include "core/Str.h"
#include "models/NumVector.h"
#include "tests/RecordBytes.h"

namespace pyctest {

using zadtest::CRecordBytes;

template <class T, bool = std::is_enum_v<T>>
struct SListedElement {
  using type = T;
};
template <class T>
struct SListedElement<T, true> {
  using type = std::underlying_type_t<T>;
};

// A record's list as a std::vector (an enumeration's values as numbers), to
// be compared with the values a layout was built from.
template <class T>
std::vector<typename SListedElement<T>::type> Listed(const CNumVector<T>& v) {
  return std::vector<typename SListedElement<T>::type>(v.begin(), v.end());
}

// The conditions of one stored version with distinct values in every field;
// the version byte first.
struct SCondValues {
  std::u16string name = u"He 10 runs";
  std::u16string gas = u"Helium";
  uint16_t numPurges = 7, fillDirection = 2, useVacuumPrep = 1;
  double purgeFill = 17.25;
  uint16_t numCycles = 12;
  double cycleFill = 18.5;
  uint16_t endBy = 1;
  double rate = 0.007, interval = 45;
  uint16_t useRunPrecision = 1;
  double tolerance = 0.08;
  uint16_t p1Record = 1, p1Cycles = 3, p1Points = 250;
  uint16_t p2Record = 1, p2Cycles = 4, p2Points = 120;
  uint16_t technique = 0;
  double resin = 1.18, initial = 2, increment = 3, final = 15, low = 4, fracture = 12;
  uint16_t prePurges = 1;
};

inline std::string ConditionsBytes(uint8_t version, const SCondValues& v = SCondValues()) {
  CRecordBytes b;
  b.U8(version);
  auto text = [&](const std::u16string& s) {
    if (version <= 3) {
      std::string narrow;
      for (char16_t c : s) narrow += static_cast<char>(c);
      b.Ansi(narrow, 41);
    } else {
      b.Str(s);
    }
  };
  text(v.name);
  text(v.gas);
  b.U16(v.numPurges);
  if (version >= 5) b.U16(v.fillDirection).U16(v.useVacuumPrep);
  b.F64(v.purgeFill).U16(v.numCycles).F64(v.cycleFill).U16(v.endBy).F64(v.rate).F64(v.interval);
  b.U16(v.useRunPrecision).F64(v.tolerance);
  if (version >= 2) {
    b.U16(v.p1Record).U16(v.p1Cycles);
    if (version == 2) b.U16(999);  // the first of the two counts, overridden
    b.U16(v.p1Points);
  }
  b.U16(v.p2Record).U16(v.p2Cycles);
  if (version <= 2) b.U16(998);
  b.U16(v.p2Points);
  b.U16(v.technique).F64(v.resin).F64(v.initial).F64(v.increment).F64(v.final).F64(v.low).F64(v.fracture);
  if (version >= 6) b.U16(v.prePurges);
  return b.Get();
}

// A cup of version 1 (41-byte title) or 2.
inline std::string CupBytes(uint8_t version, const std::u16string& title, double mass, double density) {
  CRecordBytes b;
  b.U8(version);
  if (version == 1) {
    std::string narrow;
    for (char16_t c : title) narrow += static_cast<char>(c);
    b.Ansi(narrow, 41);
  } else {
    b.Str(title);
  }
  return b.F64(mass).F64(density).Get();
}

// Material block of a version: 0/1 three densities, 2 four, 3 with the type.
inline std::string MaterialBlock(uint8_t version, uint16_t type, double envelope, double bulk, double liquid,
                                 double solids) {
  CRecordBytes b;
  b.U8(version);
  if (version >= 3) b.U16(type);
  if (version >= 2) b.F64(envelope);
  return b.F64(bulk).F64(liquid).F64(solids).Get();
}

inline std::string GeometryBlock(uint8_t version = 1) {
  CRecordBytes b;
  b.U8(version).U16(0).F64(6.5).F64(21.25).U16(2);
  b.F64(1.5).F64(2.25).F64(3.75).F64(1.1).F64(2.2).F64(3.3);
  b.U16(4).U16(1).F64(0.0114).F64(0.0205);
  return b.U16(2).U16(1).U16(0).U16(1).U16(2).Get();
}

// Collected data of a stored version: three expansion cycles (the second
// excluded by the instrument) and two repeat cycles; the version byte first.
struct SCollectedValues {
  float cellSize = 10.0f;
  uint16_t technique = 2;
  std::vector<float> p1 = {19.6f, 19.4f, 19.5f}, p2 = {10.2f, 10.1f, 10.15f}, p0 = {0.1f, 0.2f, 0.15f};
  std::vector<float> at = {22.5f, 22.6f, 22.7f}, vt = {30.1f, 30.2f, 30.3f};
  std::vector<uint32_t> times = {125, 250, 375};
  std::vector<uint8_t> excluded = {0, 1, 0}, states = {1, 1, 3};
  std::vector<float> rp1 = {18.0f, 18.2f}, rp2 = {9.0f, 9.1f}, rp0 = {0.3f, 0.4f}, rat = {23.0f, 23.5f}, rvt = {31.0f, 31.5f};
  std::vector<uint32_t> rtimes = {60, 120};
  std::vector<uint8_t> rexcluded = {1, 0}, rstates = {2, 0};
  uint16_t insertIndex = 1, insertCount = 3;
  double cells[3] = {10.5, 9.5, 8.5}, expansions[3] = {7.5, 6.5, 5.5};
  std::u16string names[3] = {u"None", u"Small", u"Large"};
  uint16_t p1EquilCount = 2, p2EquilCount = 3, equilKindState = 1, equilSegmentId = 0;
  int16_t reverseFill = 1, tempControlled = 1;
  uint16_t network = 1;
  double calibration[6] = {10.1, 8.1, 10.2, 8.2, 21.0, 1.5e-5};
  double cup[3] = {0.4, 20.5, 2e-5}, insert[3] = {0.6, 19.5, 3e-5};
  std::u16string cupName = u"Al cup", insertName = u"Sleeve";
};

inline CRecordBytes& F32(CRecordBytes& b, float v) {
  char c[4];
  std::memcpy(c, &v, 4);
  return b.Raw(std::string(c, 4));
}

template <class T>
CRecordBytes& List(CRecordBytes& b, const std::vector<T>& v) {
  b.U32(static_cast<uint32_t>(v.size()));
  for (T x : v) {
    if constexpr (sizeof(T) == 1) b.U8(x);
    else if constexpr (std::is_same_v<T, float>) F32(b, x);
    else b.U32(x);
  }
  return b;
}

// header: the common collected-data part as that layer writes it.
inline std::string CollectedBytes(uint8_t v, const std::string& header, const SCollectedValues& d = SCollectedValues()) {
  CRecordBytes b;
  b.U8(v).Raw(header);
  if (v >= 7) b.U16(d.network);
  b.U16(d.equilSegmentId).U16(d.technique);
  F32(b, d.cellSize);
  b.U16(static_cast<uint16_t>(d.tempControlled)).U16(d.insertIndex);
  for (double x : d.cells) b.F64(x);
  for (double x : d.expansions) b.F64(x);
  if (v >= 5) {
    for (const auto& n : d.names) b.Str(n);
    b.U16(d.insertCount);
  }
  auto series = [&](const std::vector<float>& p1, const std::vector<float>& p2, const std::vector<float>& p0,
                    const std::vector<float>& at, const std::vector<float>& vt, const std::vector<uint32_t>& t,
                    const std::vector<uint8_t>& e) {
    List(b, p1);
    List(b, p2);
    if (v >= 7) List(b, p0);
    List(b, at);
    if (v >= 8) List(b, vt);
    List(b, t);
    List(b, e);
  };
  series(d.p1, d.p2, d.p0, d.at, d.vt, d.times, d.excluded);
  series(d.rp1, d.rp2, d.rp0, d.rat, d.rvt, d.rtimes, d.rexcluded);
  if (v >= 4) b.U16(d.p1EquilCount);
  b.U16(d.p2EquilCount);
  if (v >= 2) {
    List(b, d.states);
    List(b, d.rstates);
  }
  if (v >= 3) b.U16(static_cast<uint16_t>(d.reverseFill));
  if (v >= 6) b.U16(d.equilKindState);
  if (v >= 7) {
    b.U8(1);
    for (double x : d.calibration) b.F64(x);
    b.U8(1).F64(d.cup[0]).F64(d.cup[1]).F64(d.cup[2]);
    b.U8(1).F64(d.insert[0]).F64(d.insert[1]).F64(d.insert[2]);
  }
  if (v >= 9) b.Str(d.cupName).Str(d.insertName);
  return b.Get();
}

// The reflection of an object as text: one line per member, indented by
// depth, "label = value | text".
inline void DumpMeta(const NMeta::SMeta& m, int depth, std::string& out) {
  out += std::string(2 * depth, ' ') + m.label.ToUtf8() + " = " + m.value.ToUtf8() + " | " + m.text.ToUtf8() + "\n";
  for (const NMeta::SMeta& c : m.members) DumpMeta(c, depth + 1, out);
  for (const NMeta::SMeta& c : m.entries) DumpMeta(c, depth + 1, out);
}

template <class T>
std::string MetaDump(const T& object) {
  std::string out;
  DumpMeta(NMeta::Walk(object), 0, out);
  return out;
}

}  // namespace pyctest
