// Hand-built bodies of the porosimetry records, field by field from their
// layouts, for the reader tests: no writer of the program makes them.
#pragma once
#include <cstdint>
#include <string>

#include "tests/RecordBytes.h"

namespace poroproto {

using zadtest::CRecordBytes;

inline std::string EquilV3(uint16_t mode, uint16_t interval, double rate, uint16_t scan, uint16_t scanMode) {
  return CRecordBytes().U8(3).U16(mode).U16(interval).F64(rate).U16(scan).U16(scanMode).Get();
}
inline std::string EquilV2(uint16_t code, uint16_t interval, double rate) {
  return CRecordBytes().U8(2).U16(code).U16(interval).F64(rate).Get();
}
inline std::string EvacV3() {
  return CRecordBytes().U8(3).U16(2).F64(4.5).U16(1).F64(0.3).F64(12000).F64(1500).U16(7).F64(60).Get();
}
inline std::string DensityTableV1() {
  return CRecordBytes().U8(1).U16(2).U16(0).U8(1).F64(25).F64(13.5335).U8(1).F64(20).F64(13.5462)
      .U8(1).F64(30).F64(13.5217).Get();
}
inline std::string MercuryV3(double advancing = 130, double receding = 130, double gamma = 485) {
  return CRecordBytes().U8(3).F64(advancing).F64(receding).F64(gamma).U32(0).F64(13.5335)
      .Raw(DensityTableV1()).F64(-2.74e-7).F64(2.85e-13).Get();
}
inline CRecordBytes& PressureRow(CRecordBytes& b, double p, double siv = 0, double psr = 5, double isr = 0.001,
                                 uint16_t ppd = 0) {
  return b.U8(1).F64(0).U16(ppd).F64(p).F64(siv).F64(psr).F64(isr);
}
// A table of the given pressures; rows up to `last` are low-pressure rows.
inline std::string PressureTableV2(std::initializer_list<double> pressures, uint16_t last, double fill = 0.5) {
  CRecordBytes b;
  b.U8(2).U16(static_cast<uint16_t>(pressures.size())).U16(0);
  PressureRow(b, 0.1);
  for (double p : pressures) PressureRow(b, p);
  b.F64(fill).U16(last);
  return b.Get();
}

}  // namespace poroproto
