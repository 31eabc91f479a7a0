// The stored bodies of first-generation steps put together field by field
// from their layouts, in every stored version the readers know. A modern
// gas is the gas's own record, an older gas the legacy gas record.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "chemi/dynamic/BaselineOptions.h"
#include "chemi/dynamic/LegacyChemRecords.h"
#include "tests/StepProgramBytes.h"

namespace zadtest::nexil {

using zadtest::steps::GasRecord;

inline std::string LegacyGasRecord(const std::u16string& name, const std::u16string& mnemonic, double constant) {
  CNexilxxGasDescription g;
  g.name = CStr(name);
  g.mnemonic = CStr(mnemonic);
  g.gasConstant = DMFCGasConstant(constant);
  std::ostringstream os(std::ios::binary);
  g.Write(os);
  return os.str();
}

// Pressure change: version 2 (type, valve, pressure) or 1 (one mode word).
inline std::string PressureChange(uint16_t type, uint16_t valve, double pressure) {
  return CRecordBytes().U8(2).U16(type).U16(valve).F64(pressure).Get();
}
inline std::string PressureChangeV1(uint16_t mode, double pressure) {
  return CRecordBytes().U8(1).U16(mode).F64(pressure).Get();
}

struct SFlow {
  uint16_t reserved = 0, thirdSecondFlag = 0, trap = 1, analysis = 0, inject = 0, vapor = 1, blend = 0;
  std::array<std::string, 3> gases;  // records in the version's form
  std::array<uint16_t, 4> rates{10, 10, 10, 10};
  uint16_t p1 = 50, p2 = 50, percentFlag = 0;
  std::string pressure;  // complete pressure-change record (v7 on)
  double concentration = 10;  // v3-v9
  uint16_t extra = 0;         // v4 and v6
};

// A flow body of version v, laid out as that version stored it.
inline std::string Flow(uint8_t v, const SFlow& f) {
  CRecordBytes b;
  b.U8(v).U16(f.reserved).U16(f.thirdSecondFlag).U16(f.trap).U16(f.analysis).U16(f.inject).U16(f.vapor);
  if (v >= 8) b.U16(f.blend);
  if (v == 1) b.Raw(GasRecord()).Raw(GasRecord());
  for (const std::string& g : f.gases) b.Raw(g);
  if (v == 1) b.U16(0xABCD);
  for (uint16_t r : f.rates) b.U16(r);
  if (v >= 2) b.U16(f.p1).U16(f.p2).U16(f.percentFlag);
  if (v >= 3 && v <= 9) b.F64(f.concentration);
  if (v >= 7) b.Raw(f.pressure);
  else if (v == 4 || v == 6) b.U16(f.extra);
  return b.Get();
}

inline std::string Output(std::array<uint16_t, 8> o) {
  CRecordBytes b;
  b.U8(2);
  for (uint16_t w : o) b.U16(w);
  return b.Get();
}

// Valve: version 4 (four words), version 3 with one more word.
inline std::string Valve(uint8_t v, uint16_t trap, uint16_t analysis, uint16_t inject, uint16_t vapor,
                         bool extra = false) {
  CRecordBytes b;
  b.U8(v).U16(trap).U16(analysis).U16(inject).U16(vapor);
  if (extra) b.U16(0x5A5A);
  return b.Get();
}

// The DDE command, version 2: 80 + 80 bytes, a word, 80 + 128 bytes.
inline std::string DDECommand(const std::string& service, const std::string& topic, uint16_t word,
                              const std::string& item, const std::string& command) {
  auto block = [](const std::string& s, size_t n) {
    std::string b = s.substr(0, n);
    b.resize(n, '\0');
    return b;
  };
  CRecordBytes b;
  b.U8(2).Raw(block(service, 80)).Raw(block(topic, 80)).U16(word).Raw(block(item, 80)).Raw(block(command, 128));
  return b.Get();
}

// The baseline options inside dose and wait: the options' own record.
inline std::string BaselineRecord() {
  CBaselineOptions b = MakePlainBaselineOptions();
  std::ostringstream os(std::ios::binary);
  b.Save(os);
  return os.str();
}

// Zone temperatures: version 2 nine words, version 1 without value 6.
inline std::string ZoneTemps(uint8_t v, std::array<uint16_t, 9> z) {
  CRecordBytes b;
  b.U8(v);
  for (size_t i = 0; i < z.size(); ++i)
    if (v >= 2 || i != 5) b.U16(z[i]);
  return b.Get();
}

// Temperature ramp: version 3 with the ramp flag, 1 and 2 without.
inline std::string TempRamp(uint8_t v, uint16_t type, uint16_t legacy, int16_t end, double rate, double hold,
                            uint16_t flag = 0) {
  CRecordBytes b;
  b.U8(v).U16(type).U16(legacy).U16(static_cast<uint16_t>(end)).F64(rate).F64(hold);
  if (v >= 3) b.U16(flag);
  return b.Get();
}

// Wait: version 3 holds the message as a text, 1 and 2 in 80 ANSI bytes.
inline std::string Wait(uint8_t v, uint16_t type, const std::u16string& message, double t1, double t2,
                        uint16_t input, double t3) {
  CRecordBytes b;
  b.U8(v).U16(type);
  if (v >= 3) b.Str(message);
  else b.Ansi(std::string(message.begin(), message.end()), 80);
  b.F64(t1).F64(t2).U16(input).F64(t3).Raw(BaselineRecord());
  return b.Get();
}

// Dose: version 2 ends with the injection volume, version 1 without.
inline std::string Dose(uint8_t v, uint16_t injection, uint16_t wait, double t1, double t2, double t3,
                        double volume = 1) {
  CRecordBytes b;
  b.U8(v).U16(injection).U16(wait).F64(t1).F64(t2).F64(t3).Raw(BaselineRecord());
  if (v >= 2) b.F64(volume);
  return b.Get();
}

inline std::string StartRec(double interval) { return CRecordBytes().U8(2).F64(interval).Get(); }
inline std::string StopMarker() { return CRecordBytes().U8(2).Get(); }
// Start repeat: version 2 with the three limits, version 1 without.
inline std::string StartRpt(uint8_t v, uint16_t type, uint16_t number, std::array<uint16_t, 3> limits = {20, 20, 20}) {
  CRecordBytes b;
  b.U8(v).U16(type).U16(number);
  if (v >= 2)
    for (uint16_t l : limits) b.U16(l);
  return b.Get();
}

// Closing step, version 4: flags A, C, B and the three embedded records;
// older versions: A, C, (v1) a ramp rate, (v1-3) a legacy gas, (v3) B.
inline std::string Done(uint8_t v, uint16_t a, uint16_t b_, uint16_t c, const std::string& zones = {},
                        const std::string& flow = {}, const std::string& output = {}) {
  CRecordBytes b;
  b.U8(v).U16(a).U16(c);
  if (v == 1) b.F64(5);
  if (v <= 3) b.Raw(LegacyGasRecord(u"Nitrogen", u"N2", 1.0));
  if (v >= 3) b.U16(b_);
  if (v >= 4) b.Raw(zones).Raw(flow).Raw(output);
  return b.Get();
}

// The older metal table inside a version 4-6 experiment: the legacy
// table's own record with its ten built-in metals.
inline std::string LegacyMetalTableRecord() {
  CNexilxxMetalTable t;
  t.Reset();
  std::ostringstream os(std::ios::binary);
  t.Save(os);
  return os.str();
}

struct SExperiment {
  uint16_t type = 5, first = 1, second = 2, firstOn = 1, secondOn = 0;
  std::u16string name = u"Pulse";
  std::string zones, flow, output, integration;  // complete records
  std::string pressure;                          // version 5 only
  uint16_t flag1 = 1, flag2 = 0;
  std::string metals;  // complete record: current (v7) or legacy (v4-v6)
};

// A new-experiment body of version v: before version 7 the name is 51 ANSI
// bytes, version 1 has no flags, version 5 a pressure-change record.
inline std::string Experiment(uint8_t v, const SExperiment& e) {
  CRecordBytes b;
  b.U8(v).U16(e.type).U16(e.first).U16(e.second).U16(e.firstOn).U16(e.secondOn);
  if (v < 7) b.Ansi(std::string(e.name.begin(), e.name.end()), 51);
  else b.Str(e.name);
  b.Raw(e.zones).Raw(e.flow).Raw(e.output).Raw(e.integration);
  if (v == 5) b.Raw(e.pressure);
  if (v > 1) b.U16(e.flag1).U16(e.flag2);
  if (v >= 4) b.Raw(e.metals);
  return b.Get();
}

struct SServiceTest {
  std::array<std::array<uint16_t, 4>, 3> flags{{{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}};
  uint16_t reserved = 0;
  std::array<uint16_t, 3> checks{};
  uint16_t trap = 1, analysis = 0, inject = 0, vapor = 1, secondAnalysis = 1;
  std::array<uint16_t, 4> rates{10, 10, 10, 10};
  uint16_t checkD = 0, checkE = 0, number = 0;
};

// Service test of version v: the first three flags of each group, the
// reserved word, checks, valves (the second analysis from v5), rates, check D
// (v2), check E and the number (v3), the d flags (v4).
inline std::string ServiceTest(uint8_t v, const SServiceTest& t) {
  CRecordBytes b;
  b.U8(v);
  for (const auto& g : t.flags) b.U16(g[0]).U16(g[1]).U16(g[2]);
  b.U16(t.reserved);
  for (uint16_t c : t.checks) b.U16(c);
  b.U16(t.trap).U16(t.analysis).U16(t.inject).U16(t.vapor);
  if (v >= 5) b.U16(t.secondAnalysis);
  for (uint16_t r : t.rates) b.U16(r);
  if (v >= 2) b.U16(t.checkD);
  if (v >= 3) b.U16(t.checkE).U16(t.number);
  if (v >= 4)
    for (const auto& g : t.flags) b.U16(g[3]);
  return b.Get();
}

// Calibrations: the embedded records are passed complete. Gases are the
// modern records from version 4 (gas level, loop) and 2 (vapor), the legacy
// ones before, with the name in 51 ANSI bytes.
inline std::string GasLevelCal(uint8_t v, const std::u16string& name, const std::array<std::string, 2>& gases,
                               uint16_t flag, uint16_t r1, uint16_t r2, const std::string& embedded,
                               uint16_t f1 = 0, uint16_t f2 = 1) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 4) b.Str(name);
  else b.Ansi(std::string(name.begin(), name.end()), 51);
  if (v <= 2) b.U32(0);
  b.U16(flag);
  if (v <= 2) b.Raw(LegacyGasRecord(u"Old", u"O", 1)).Raw(LegacyGasRecord(u"Old2", u"O2", 1)).U16(50);
  b.Raw(gases[0]).Raw(gases[1]).U16(r1).U16(r2).Raw(embedded);
  if (v >= 2) b.U16(f1).U16(f2);
  return b.Get();
}

inline std::string LoopCal(uint8_t v, const std::u16string& name, const std::array<std::string, 2>& gases,
                           uint16_t r1, const std::string& embedded, uint16_t r2 = 10, double hold = 2,
                           uint16_t f1 = 1, uint16_t f2 = 1, double volume = 1) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 4) b.Str(name);
  else b.Ansi(std::string(name.begin(), name.end()), 51);
  b.Raw(gases[0]).Raw(gases[1]).U16(r1).Raw(embedded);
  if (v >= 2) b.U16(r2).F64(hold).U16(f1).U16(f2);
  if (v >= 3) b.F64(volume);
  return b.Get();
}

inline std::string VaporCal(uint8_t v, const std::u16string& name, const std::array<std::string, 2>& gases,
                            uint16_t r1, uint16_t r2, const std::string& zonesAndOutput,
                            std::array<uint16_t, 5> temps, uint16_t f1 = 1, uint16_t f2 = 0) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 2) b.Str(name);
  else b.Ansi(std::string(name.begin(), name.end()), 51);
  b.Raw(gases[0]).Raw(gases[1]).U16(r1).U16(r2).Raw(zonesAndOutput);
  for (uint16_t t : temps) b.U16(t);
  b.U16(f1).U16(f2);
  return b.Get();
}

}  // namespace zadtest::nexil
