// The stored forms of the static-chemisorption collected data put together
// from their byte layouts (header, free space, leak tests, event log, point
// tables, gas, compressibility, scan data), so that a fixture holds no bytes
// that the program's own writers made. Used by the record tests, the fuzz
// seeds and the file-level tests.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "models/GasCompressibilityTable.h"
#include "tests/GasAdsRecordBytes.h"
#include "tests/RecordBytes.h"

namespace statchemtest {

using zadtest::CRecordBytes;

// The common collected-data header (marker, header version 5) of a record
// with the given origin and comment and no dates.
inline std::string HeaderBytes(const std::u16string& origin = u"SN 7", const std::u16string& comment = u"",
                               uint16_t mode = 3, uint16_t flags = 1) {
  CRecordBytes b;
  b.U8(0xE0).U16(5).U8(65).U16(mode).U16(flags);
  b.Str(u"drv").Str(comment).Str(origin).Str(u"");
  b.U16(2);
  for (int t = 0; t < 2 * 9; ++t) b.U16(0);
  b.U32(0).U32(0);
  for (int t = 0; t < 9; ++t) b.U16(0);
  return b.Str(u"").Get();
}

struct SFreeSpace {
  uint16_t method = 0;
  uint8_t warm = 0;
  double coldEntered = 10, warmEntered = 20;
  uint16_t coldPresent = 1;
  double coldMeasured = 12.5;
  uint16_t coldCount = 3;
  uint16_t warmPresent = 0;
  double warmMeasured = 0;
  uint16_t warmCount = 0;
};

inline std::string FreeSpaceV2(const SFreeSpace& f) {
  CRecordBytes b;
  b.U8(2).U16(f.method).U8(f.warm).F64(f.coldEntered).F64(f.warmEntered).U16(f.coldPresent).F64(f.coldMeasured);
  return b.U16(f.coldCount).U16(f.warmPresent).F64(f.warmMeasured).U16(f.warmCount).Get();
}

inline std::string FreeSpaceV1(uint16_t method, double coldMeasured, double coldEntered, uint16_t present,
                               uint16_t count) {
  return CRecordBytes().U8(1).U16(method).F64(coldMeasured).F64(coldEntered).U16(present).U16(count).Get();
}

struct SLeak {
  uint16_t minutes;
  double first, second;
  uint16_t status;
};

// A leak-test table of entries in the given entry version (1: u16 rates).
inline std::string LeakTable(const std::vector<SLeak>& entries, uint8_t entryVersion = 2) {
  auto entry = [&](const SLeak& e) {
    CRecordBytes b;
    b.U8(entryVersion).U16(e.minutes);
    if (entryVersion == 1) b.U16(static_cast<uint16_t>(e.first)).U16(static_cast<uint16_t>(e.second));
    else b.F64(e.first).F64(e.second);
    return b.U16(e.status).Get();
  };
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(entries.size())).U16(0).Raw(entry({0, 0, 0, 2}));
  for (const SLeak& e : entries) b.Raw(entry(e));
  return b.Get();
}

struct SEvent {
  uint16_t number = 1, kind = 3;
  std::string first = "Dose";
  uint16_t minutes = 0;
  std::string second = "ok";
  double t1 = 0, t2 = 0;
  uint16_t number2 = 0;
  double pressure = 0;
};

// An event log; version-1 entries keep their texts in 5 and 4 narrow bytes.
inline std::string LogTable(const std::vector<SEvent>& events, uint8_t entryVersion = 2) {
  auto entry = [&](const SEvent& e) {
    CRecordBytes b;
    b.U8(entryVersion).U16(e.number).U16(e.kind);
    if (entryVersion == 1) b.Ansi(e.first, 5);
    else b.Str(std::u16string(e.first.begin(), e.first.end()));
    b.U16(e.minutes);
    if (entryVersion == 1) b.Ansi(e.second, 4);
    else b.Str(std::u16string(e.second.begin(), e.second.end()));
    return b.F64(e.t1).F64(e.t2).U16(e.number2).F64(e.pressure).Get();
  };
  SEvent reset;
  reset.number = 0;
  reset.kind = 5;
  reset.first.clear();
  reset.second.clear();
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(events.size())).U16(0).Raw(entry(reset));
  for (const SEvent& e : events) b.Raw(entry(e));
  return b.Get();
}

struct SPoint {
  double pressure, dosed;
  double t1 = 0, t2 = 0;
  std::vector<uint16_t> ids = {};
};

// A points table (version 8): the pressure-table body, the first and then
// the second temperatures of 2000 points, the scalar and the pair.
inline std::string PointsTable(const std::vector<SPoint>& points, double scalar = 0, double a = 0, double b2 = 0) {
  std::vector<zadtest::SRowBytes> rows;
  for (const SPoint& p : points) {
    zadtest::SRowBytes r = zadtest::Row(p.pressure, 0, p.dosed);
    r.ids = p.ids;
    rows.push_back(r);
  }
  CRecordBytes b;
  b.U8(8).Raw(zadtest::PressureTableBodyBytes(rows));
  for (int which = 0; which < 2; ++which)
    for (size_t i = 0; i < 2000; ++i)
      b.F64(i < points.size() ? (which == 0 ? points[i].t1 : points[i].t2) : 0.0);
  return b.F64(scalar).F64(a).F64(b2).Get();
}

// The oldest gas-description form: a 41-byte name and a 4-byte mnemonic.
inline std::string OldGas(const std::string& name, const std::string& mnemonic) {
  return CRecordBytes().Ansi(name, 41).Ansi(mnemonic, 4).Get();
}

inline std::string TableRecord(const CGasCompressibilityTable& t) {
  std::ostringstream os(std::ios::binary);
  t.Write(os);
  return os.str();
}

struct SCollected {
  SFreeSpace freeSpace;
  uint16_t v1Present = 1, v1Count = 4;
  double v1Value = 11.0;
  double temperature = -196.5;
  std::vector<SLeak> leaks = {{135, 0.25, -0.5, 0}, {5, 7, 0.2, 7}};
  std::vector<SEvent> events;
  std::vector<SPoint> first, repeat;
  std::u16string comment;
  const CGasCompressibilityTable* table = nullptr;  // the 0xE0 block of versions 3-5
};

// The record body (version byte included) of a stored version 1-10.
inline std::string CollectedBytes(uint8_t v, const SCollected& c) {
  CRecordBytes b;
  b.U8(v).Raw(HeaderBytes(u"SN 7", c.comment));
  if (v == 1) b.U16(c.v1Present).U16(c.v1Count).F64(c.v1Value);
  else b.Raw(FreeSpaceV2(c.freeSpace));
  if (v <= 3) b.U16(static_cast<uint16_t>(static_cast<int16_t>(c.temperature)));
  else b.F64(c.temperature);
  b.Raw(LeakTable(c.leaks, v < 5 ? 1 : 2)).Raw(LogTable(c.events, v < 5 ? 1 : 2));
  b.Raw(PointsTable(c.first)).Raw(PointsTable(c.repeat));
  if (v >= 3) b.Raw(OldGas("Hydrogen", "H2"));
  if (v >= 6) {
    b.Str(u"H2.ADP");
    CRecordBytes container;
    container.U8(1).Raw(TableRecord(c.table ? *c.table : CGasCompressibilityTable())).U16(1);
    b.Raw(container.Get());
  } else if (v >= 3 && c.table) {
    b.U8(0xE0).U8(0).U8(0xE0).U16(1).Str(u"/data/H2.ADP").Raw(TableRecord(*c.table));
  }
  if (v >= 3 && v <= 6) b.Str(u"old driver").Str(c.comment).U16(9);
  if (v >= 10) b.U8(1).U16(0);
  return b.Get();
}

}  // namespace statchemtest
