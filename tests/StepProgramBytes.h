// The stored forms of flow-chemisorption step programs put together field by
// field from their layouts: the step list (u8 version, u16 count, then code
// and record of every step), the records of the three-model family's steps
// in every stored version, the analysis-conditions bodies (903 and the older
// 701) and the baseline options (905). A gas inside a step is the gas's own
// record (marker form, as the gas record writes it).
#pragma once
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "tests/RecordBytes.h"

namespace zadtest::steps {

inline std::string GasRecord(const GasDescription& gas = GasDescription::Default()) {
  std::ostringstream os(std::ios::binary);
  GasDescription copy(gas);
  copy.Write(os);
  return os.str();
}

// A step list of (code, record) entries.
inline std::string StepList(const std::vector<std::pair<uint16_t, std::string>>& steps) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(steps.size()));
  for (const auto& [code, record] : steps) b.U16(code).Raw(record);
  return b.Get();
}

struct SSettings {
  double primary = 10, primary2 = 10, primary3 = 10;
  uint16_t separateFlag = 0;
  double separate = 10;
  double loop100 = 10, loop20 = 10, aux = 10;
  uint16_t vapor = 0, blend = 0, loopValve = 0, analysis = 1, trap = 0;
  double reflux = 20, flask = 20;
  uint16_t refluxFlag = 1;
  double zone = 110, zone2 = 110, sample = 20, rate = 10;
  uint16_t control = 1;
  double tcd = 100;
  uint16_t filament = 0, filamentMode = 1;
  double filamentTemp = 245, filamentCurrent = 30;
};
// Instrument settings (codes 119 and 120), version 1.
inline std::string Settings(const SSettings& s = {}) {
  CRecordBytes b;
  b.U8(1).Raw(GasRecord()).F64(s.primary).F64(s.primary2).F64(s.primary3).U16(s.separateFlag).F64(s.separate);
  b.Raw(GasRecord()).U8(1).F64(s.loop100).F64(s.loop20).Raw(GasRecord()).F64(s.aux);
  b.U16(s.vapor).U16(s.blend).U16(s.loopValve).U16(s.analysis).U16(s.trap);
  b.F64(s.reflux).F64(s.flask).U16(s.refluxFlag).F64(s.zone).F64(s.zone2).F64(s.sample).F64(s.rate);
  b.U16(s.control).F64(s.tcd).U16(s.filament).U16(s.filamentMode).F64(s.filamentTemp).F64(s.filamentCurrent);
  return b.Get();
}

// Experiment (102), version 2 or 1 (no vapor flag and gas); metals is the
// complete metal-table record.
inline std::string Experiment(const std::u16string& name, uint16_t type, const std::string& metals,
                              uint8_t version = 2, uint8_t vaporFlag = 0, double bath = 77.3) {
  CRecordBytes b;
  b.U8(version).Str(name).U16(type);
  if (version >= 2) b.U8(vaporFlag).Raw(GasRecord());
  b.F64(bath).Raw(metals);
  return b.Get();
}

inline std::string StartRecord(double interval = 1, uint16_t flag = 0) {
  return CRecordBytes().U8(1).F64(interval).U16(flag).Get();
}
inline std::string StartRepeat(uint16_t type = 2, uint16_t c0 = 20, uint16_t c1 = 20, uint16_t c2 = 20,
                               uint16_t c3 = 20) {
  return CRecordBytes().U8(1).U16(type).U16(c0).U16(c1).U16(c2).U16(c3).Get();
}
inline std::string StopMarker() { return CRecordBytes().U8(1).Get(); }

// Dose (108), version 2 or 1 (no experiment type word).
inline std::string Dose(uint8_t version = 2, uint16_t experimentType = 5, uint16_t injection = 0, uint16_t wait = 0,
                        double h1 = 2, double h2 = 2, double h3 = 2) {
  CRecordBytes b;
  b.U8(version);
  if (version >= 2) b.U16(experimentType);
  b.U16(injection).U16(wait).F64(h1).F64(h2).F64(h3);
  return b.Get();
}
inline std::string TempRamp(uint16_t type = 0, double target = 20, double rate = 10, double hold = 2) {
  return CRecordBytes().U8(1).U16(type).F64(target).F64(rate).F64(hold).Get();
}
inline std::string Wait(uint16_t type = 0, const std::u16string& text = u"", double h1 = 2, double h2 = 2) {
  return CRecordBytes().U8(1).U16(type).Str(text).F64(h1).F64(h2).Get();
}

// Gas calibration (100), version 2 or 1 (no record flag).
inline std::string GasCal(uint8_t version = 2, double flow = 10, double target = 0, uint16_t filamentMode = 1,
                          uint8_t record = 1) {
  CRecordBytes b;
  b.U8(version).Str(u"").Raw(GasRecord()).F64(flow).Raw(GasRecord()).F64(target).F64(110).F64(100);
  b.U16(filamentMode).F64(245).F64(30);
  if (version >= 2) b.U8(record);
  return b.Get();
}
inline std::string LoopFlow(double f100 = 10, double f20 = 10) { return CRecordBytes().U8(1).F64(f100).F64(f20).Get(); }
inline std::string LoopCal(double f100 = 10, double f20 = 10, uint16_t injections = 3) {
  CRecordBytes b;
  b.U8(1).Str(u"").Raw(GasRecord()).F64(10).Raw(GasRecord()).Raw(LoopFlow(f100, f20));
  b.F64(110).F64(100).U16(1).F64(245).F64(30).U16(injections);
  return b.Get();
}
// Vapor calibration (116, 117), version 3, 2 (no record flag) or 1 (no vapor gas either).
inline std::string VaporCal(uint8_t version = 3) {
  CRecordBytes b;
  b.U8(version).Str(u"").Raw(GasRecord()).F64(10).Raw(GasRecord()).Raw(LoopFlow());
  if (version >= 2) b.Raw(GasRecord());
  b.F64(20).F64(25).F64(20).F64(25).U16(3).F64(110).F64(100).U16(1).F64(245).F64(30);
  if (version >= 3) b.U8(1);
  return b.Get();
}
inline std::string ZeroMFC(std::initializer_list<uint16_t> flags = {0, 0, 0, 0, 0, 0}) {
  CRecordBytes b;
  b.U8(1);
  for (uint16_t f : flags) b.U16(f);
  return b.Get();
}
// Trap regeneration (118), version 1, with its table record.
inline std::string TrapTable(uint16_t count, const std::vector<std::array<double, 3>>& rows) {
  CRecordBytes b;
  b.U8(1).U16(count);
  for (const auto& r : rows) b.F64(r[0]).F64(r[1]).F64(r[2]);
  return b.Get();
}
inline std::string TrapRegeneration(const GasDescription& gas, const std::string& table, double flow = 50) {
  return CRecordBytes().U8(1).Str(u"").Raw(GasRecord(gas)).F64(flow).Raw(table).Get();
}

// Analysis conditions (903) version 3, 2 (no model) or 1 (no tube either).
inline std::string Conditions(const std::u16string& description, const std::string& list, uint16_t tube = 0,
                              uint16_t model = 2, uint8_t version = 3) {
  CRecordBytes b;
  b.U8(version).Str(description).Raw(list);
  if (version >= 2) b.U16(tube);
  if (version >= 3) b.U16(model);
  return b.Get();
}

// Older analysis conditions (701): version 1 (1000-byte description, step
// list) or 2 (51 bytes), 3 and 4 (experiment-storage header, 4 with the tube).
inline std::string OlderConditions(uint8_t version, const std::string& description, uint16_t reserved,
                                   const std::string& list, uint16_t storedCount = 0, uint16_t tube = 1) {
  CRecordBytes b;
  b.U8(version).Ansi(description, version == 1 ? 1000 : 51).U16(reserved);
  if (version <= 2) {
    b.Raw(list);
  } else {
    b.U8(0x80).U16(storedCount);
    if (version >= 4) b.U16(tube);
  }
  return b.Get();
}

// Baseline options (905): the subset's version byte, then the options record.
inline std::string Baseline(double ac, double dc, double ar, double dr, double slope, double ds) {
  return CRecordBytes().U8(1).U8(2).F64(ac).F64(dc).F64(ar).F64(dr).F64(slope).F64(ds).Get();
}

}  // namespace zadtest::steps
