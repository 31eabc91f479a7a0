// The stored forms of older static-chemisorption analysis conditions put
// together from their byte layouts: the combined task list of versions 1-4
// with its tasks (evacuation, analysis), gases, pressure rows and tables.
// Used by the record tests and the sample's tests of older files.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Str.h"
#include "documents/testing/SampleTestSupport.h"

namespace statchemtest {

using samptest::Bytes;

// The oldest gas form: a 41-byte name and a 4-byte mnemonic.
inline std::string Gas(const char* name, const char* mnemonic) {
  std::string n(name), m(mnemonic);
  n.resize(41, '\0');
  m.resize(4, '\0');
  return n + m;
}

inline std::string CommonTask(uint8_t v, double temperature, double rate, const char* gas = "Hydrogen",
                              const char* mnemonic = "H2") {
  Bytes b;
  b.U8(v).Blob(Gas(gas, mnemonic));
  if (v <= 5) b.U16(0);
  if (v == 1) b.I16(static_cast<int16_t>(temperature));
  else b.F64(temperature);
  b.F64(rate);
  return b.str();
}

// A pressure row (version 5) with the given report ids.
inline std::string Row(double target, std::initializer_list<uint16_t> ids, double dose = 0, uint16_t interval = 5) {
  Bytes b;
  b.U8(0xE0).F64(std::numeric_limits<double>::quiet_NaN()).U16(5).F64(target).F64(0).F64(0).U16(0);
  b.U16(static_cast<uint16_t>(ids.size()));
  for (uint16_t id : ids) b.U16(id);
  b.U8(0).F64(0).F64(0).F64(dose).U16(interval);
  return b.str();
}

// Version 5, or version 1: the table body alone.
inline std::string PressureTable(const std::vector<std::string>& rows, uint8_t version = 5) {
  Bytes b;
  b.U8(version).U16(static_cast<uint16_t>(rows.size())).U16(0).Blob(Row(0, {}));
  for (const std::string& r : rows) b.Blob(r);
  b.U16(1);  // absolute pressures
  if (version == 1) return b.str();
  for (int i = 0; i < 1000; ++i) b.F64(0);  // no point temperatures
  b.F64(0).F64(0).F64(0);                   // owner's values
  return b.str();
}

inline std::string FreeSpace(double v1, double v3, double hours) {
  return Bytes().U8(4).U16(0).F64(v1).F64(20).F64(v3).F64(20).F64(hours).str();
}

// An evacuation task of version 3 (inline settings).
inline std::string EvacuationV3(uint16_t minutes, const char* gas = "Hydrogen", const char* mnemonic = "H2") {
  return Bytes().Blob(CommonTask(3, 120, 10, gas, mnemonic)).F64(5).U16(minutes).F64(10).F64(50).str();
}

// An analysis task of version 2: one equilibration interval, the inline
// evacuation of version 2, free space, low pressure and the table.
inline std::string AnalysisV2(uint16_t evacMinutes, const std::vector<std::string>& rows, uint8_t tableVersion = 5) {
  Bytes b;
  b.Blob(CommonTask(2, 35, 5)).U16(7).F64(2.5).F64(3.5).U16(1);
  b.U16(0).F64(5).U16(evacMinutes).F64(10);  // inline evacuation v2
  b.Blob(FreeSpace(11, 13, 2));
  b.U8(2).U16(1).F64(0.25).U16(20);  // low pressure
  b.Blob(PressureTable(rows, tableVersion));
  return b.str();
}

inline std::string TaskList(const std::vector<std::pair<uint16_t, std::string>>& tasks) {
  Bytes b;
  b.U8(2).U16(static_cast<uint16_t>(tasks.size()));
  for (const auto& [code, body] : tasks) b.U16(code).Blob(body);
  b.U32(40);
  return b.str();
}

// The combined layout of versions 1-4.
inline std::string Combined(uint8_t v, const std::string& description, const std::string& tasks) {
  Bytes b;
  b.U8(v);
  if (v <= 2) b.Blob(description.substr(0, 41) + std::string(41 - std::min<size_t>(41, description.size()), '\0'));
  else b.Str(CStr::FromUtf8(description));
  b.U16(1).U16(0);  // second flag, backfill
  if (v == 4) b.U16(0).U16(1);
  if (v == 1) b.I16(-78);
  else b.F64(45);
  b.F64(33.5);  // manual free space
  b.Blob(Gas("Helium", "He")).Blob(Gas("Hydrogen", "H2"));
  b.Blob(tasks);
  return b.str();
}

}  // namespace statchemtest
