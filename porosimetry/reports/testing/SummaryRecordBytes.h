// Hand-built records of the porosimetry summary and its parts, field by
// field from their stored layouts, for the reader tests.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "tests/RecordBytes.h"

namespace hgsumbytes {

using zadtest::CRecordBytes;

// A pass/fail body: leading byte, enabled, variable, switches, limits, texts.
inline std::string PassFail(bool enabled, uint32_t variable, bool lowerOn, bool upperOn, double lower, double upper,
                            const std::u16string& above, const std::u16string& below, uint8_t lead = 1) {
  return CRecordBytes().U8(lead).U16(enabled).U32(variable).U16(lowerOn).U16(upperOn).F64(lower).F64(upper)
      .Str(above).Str(below).Get();
}

// Percentiles with their version byte.
inline std::string Percentiles(uint8_t v, double first) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 3) {
    for (int i = 0; i < 10; ++i) b.F64(first + i);
    for (int i = 0; i < 20; ++i) b.U8(static_cast<uint8_t>(i));
    return b.Get();
  }
  b.U16(7);
  for (int i = 0; i < 10; ++i) b.F64(first + i);
  b.U16(1).U16(2).U16(3).U16(4).U16(5).U16(6);
  if (v == 2) b.U16(8);
  return b.Get();
}

inline std::string Switches(std::initializer_list<uint16_t> words) {
  CRecordBytes b;
  b.U8(1);
  for (uint16_t w : words) b.U16(w);
  return b.Get();
}

inline std::string PeakTable(uint8_t v, uint16_t mode, uint16_t kind, double valley) {
  CRecordBytes b;
  b.U8(v).U16(mode).U16(kind).U32(1).F64(100).F64(1000);
  if (v >= 2) b.U32(2).F64(40).F64(60).F64(10).F64(30);
  b.F64(7.5).F64(valley);
  return b.Get();
}

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  record.Save(os);
  return os.str();
}

// A summary body of version v: selected word 1, shows total intrusion off,
// bulk pressure 2, apparent pressure 30000, shape 1.5, constant 0.005; old
// versions carry every pore-structure and physical-property switch on.
inline std::string Summary(uint8_t v) {
  CRecordBytes b;
  b.U8(v).U16(1);
  if (v == 1) return b.Get();
  if (v <= 5) b.U16(9).U16(9).U16(9).U16(9);
  b.U16(0).U16(1).U16(1).U16(1).U16(1).U16(1).U16(1);
  if (v <= 5) b.U16(9);
  b.F64(2.0);
  if (v >= 7) b.F64(30000);
  if (v <= 5) {
    if (v == 4) b.U16(1);
    b.U16(1).U16(1).U16(1).U16(1).U16(1).U16(1);  // perm .. window-1 fractal
    if (v >= 3) b.U16(0);                          // window-2 fractal off
    b.U16(1).U16(1).U16(1);
  }
  if (v != 10) b.F64(1.5).F64(0.005);
  b.U16(0).U16(1);
  if (v <= 5) b.Raw(std::string(89, '\x5a'));
  b.Raw(Percentiles(3, 20));
  if (v >= 5) {
    b.Raw(PassFail(true, 3, false, true, 10, 40, u"too porous", u""));
    for (int i = 0; i < 3; ++i) b.Raw(PassFail(false, 0, false, false, 0, 0, u"", u""));
  }
  if (v >= 6) {
    b.U16(1).U16(0).U16(0).U16(0).U16(1);
    if (v <= 7) {
      for (int k = 0; k < 2; ++k) b.U8(1).U8(1).U16(2).F64(0).F64(1.5).F64(2.5);
    }
    b.Raw(Switches({1, 0, 0, 0, 0, 0, 1, 1})).Raw(Switches({0, 1, 0, 0})).Raw(PeakTable(2, 1, 0, 9));
    CPorosimetryGraph graph(0, 0, 0, 10, nullptr, false);
    b.Raw(Saved(graph));
  }
  if (v >= 8) {
    CHGSummaryPorosimetryTable t0(0), t1(1);
    t0.columns = {1, 4, 0, 0, 0, 0};
    b.Raw(Saved(t0)).Raw(Saved(t1));
  }
  if (v >= 9) {
    CHGSummaryPorosimetryTable t2(3);
    b.Raw(Saved(t2));
  }
  return b.Get();
}

}  // namespace hgsumbytes
