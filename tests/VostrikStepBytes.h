// The stored bodies of the "Dobz Dynamic Chemi" family's steps put together
// field by field from their layouts (version byte, then the fields in order,
// little-endian; a gas is the gas's own record, a text its binary form).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tests/StepProgramBytes.h"

namespace zadtest::vostrik {

using zadtest::steps::GasRecord;

inline std::string GasCal(const std::u16string& label, const GasDescription& g1, double flow,
                          const GasDescription& g2, double concentration, uint16_t trigger, double filament,
                          uint16_t constant = 1) {
  CRecordBytes b;
  b.U8(1).Str(label).Raw(GasRecord(g1)).F64(flow).Raw(GasRecord(g2)).F64(concentration);
  b.U16(constant).U16(trigger).F64(filament);
  return b.Get();
}

inline std::string LoopCal(const std::u16string& label, const GasDescription& g1, double flow1,
                           const GasDescription& g2, double flow2, uint16_t trigger, double filament, double hold,
                           uint16_t injections) {
  CRecordBytes b;
  b.U8(1).Str(label).Raw(GasRecord(g1)).F64(flow1).Raw(GasRecord(g2)).F64(flow2);
  b.U16(1).U16(trigger).F64(filament).F64(hold).U16(injections);
  return b.Get();
}

// Experiment, version 3; versions 1 and 2 hold one more u16 after the
// detector flag, and version 1 no metal table.
inline std::string Experiment(uint8_t version, const std::u16string& label, uint16_t type, uint16_t detector,
                              double filament, const std::string& metals, uint16_t extra = 0) {
  CRecordBytes b;
  b.U8(version).Str(label).U16(type).U16(detector);
  if (version <= 2) b.U16(extra);
  b.F64(filament);
  if (version >= 2) b.Raw(metals);
  return b.Get();
}

inline std::string Termination(uint16_t option, const GasDescription& g1, double flow1, const GasDescription& g2,
                               double flow2, uint16_t detector, uint16_t trigger, double filament) {
  CRecordBytes b;
  b.U8(1).U16(option).Raw(GasRecord(g1)).F64(flow1).Raw(GasRecord(g2)).F64(flow2);
  b.U16(detector).U16(trigger).F64(filament);
  return b.Get();
}

inline std::string FlowRamp(const GasDescription& gas, double flow, double duration, double target, double rate,
                            uint16_t trigger) {
  CRecordBytes b;
  b.U8(1).Raw(GasRecord(gas)).F64(flow).F64(duration).F64(target).F64(rate).U16(trigger);
  return b.Get();
}

inline std::string GasFlow(uint16_t blending, double mix, const GasDescription& g1, double flow1,
                           const GasDescription& g2, double flow2, uint16_t trap, uint16_t loop, uint16_t third) {
  CRecordBytes b;
  b.U8(1).U16(blending).F64(mix).Raw(GasRecord(g1)).F64(flow1).Raw(GasRecord(g2)).F64(flow2);
  b.U16(trap).U16(loop).U16(third);
  return b.Get();
}

inline std::string SetValves(uint16_t trap, uint16_t loop, uint16_t third) {
  return CRecordBytes().U8(1).U16(trap).U16(loop).U16(third).Get();
}
inline std::string SetDetector(uint16_t on, double filament) { return CRecordBytes().U8(1).U16(on).F64(filament).Get(); }
inline std::string SetTrigger(uint16_t on) { return CRecordBytes().U8(1).U16(on).Get(); }
inline std::string TempRamp(uint16_t type, double target, double rate, double hold) {
  return CRecordBytes().U8(1).U16(type).F64(target).F64(rate).F64(hold).Get();
}
inline std::string Dose(uint16_t injection, uint16_t wait, double h1, double h2, double h3) {
  return CRecordBytes().U8(1).U16(injection).U16(wait).F64(h1).F64(h2).F64(h3).Get();
}
// The wait type is four bytes.
inline std::string Wait(uint32_t type, double h1, double h2, const std::u16string& message) {
  return CRecordBytes().U8(1).U32(type).F64(h1).F64(h2).Str(message).Get();
}
inline std::string StartRecord(double interval) { return CRecordBytes().U8(1).F64(interval).Get(); }
inline std::string StartRepeat(uint16_t type, std::array<uint16_t, 4> counts) {
  CRecordBytes b;
  b.U8(1).U16(type);
  for (uint16_t c : counts) b.U16(c);
  return b.Get();
}
// The stop markers: their version byte alone.
inline std::string StopMarker() { return CRecordBytes().U8(2).Get(); }

}  // namespace zadtest::vostrik
