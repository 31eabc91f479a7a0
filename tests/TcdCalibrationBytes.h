// The stored forms of detector calibration files put together field by
// field from their layouts: the body of the current *.TCD record (version
// 5) with its points and source files, and the older calibration file that
// begins with a text marker (file versions 0 to 4, the old and the marked
// peak items). No writer of the program makes these bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/FlowChemRecordBytes.h"
#include "tests/RecordBytes.h"

namespace zadtest::tcd {

struct SPoint {
  std::u16string label1 = u"run", label2 = u"1: Gas";
  double x = 1, y = 2, vaporT = -277.0, loopV = 1.0, loopT = -277.0;
};

// A point: marker 0x80, two texts, x, y, 56 reserved bytes, vapour
// temperature, loop volume, loop temperature.
inline std::string Point(const SPoint& p, uint8_t marker = 0x80) {
  CRecordBytes b;
  b.U8(marker).Str(p.label1).Str(p.label2).F64(p.x).F64(p.y);
  for (int i = 0; i < 7; ++i) b.F64(0);
  return b.F64(p.vaporT).F64(p.loopV).F64(p.loopT).Get();
}

// The 18-byte date: nine u16 fields (seconds first).
inline std::string Date(uint16_t year = 126, uint16_t month = 11, uint16_t day = 17) {
  CRecordBytes b;
  for (uint16_t v : {uint16_t(5), uint16_t(4), uint16_t(3), day, month, year, uint16_t(4), uint16_t(350), uint16_t(0)})
    b.U16(v);
  return b.Get();
}

struct SFile {
  uint16_t type = 0;
  double quality = 0.5;
  std::u16string serial = u"1234";
  flowchem::SCalibration calibration;
  std::vector<SPoint> points;
  std::vector<std::u16string> sources;
};

// The record with its version byte (5 unless given).
inline std::string File(const SFile& f, uint8_t version = 5) {
  CRecordBytes b;
  b.U8(version).U16(f.type).F64(f.quality).Str(f.serial).Raw(flowchem::Calibration(f.calibration)).Raw(Date());
  b.U32(static_cast<uint32_t>(f.points.size()));
  for (const SPoint& p : f.points) b.Raw(Point(p));
  b.U32(static_cast<uint32_t>(f.sources.size()));
  for (const auto& s : f.sources) b.Raw(flowchem::FileSpec(s));
  return b.Get();
}

// The older calibration file: 16-byte marker, version byte, u16 type, f64
// quality, u16 serial length and narrow serial, the calibration record, the
// date, the peak table and the source-file table (each table: version 1,
// u16 count, u16 0, one prototype item, the items).
struct SLegacy {
  uint8_t version = 3;
  uint16_t type = 1;
  double quality = 0.75;
  std::string serial = "1234";
  flowchem::SCalibration calibration;
  std::vector<SPoint> points;
  std::vector<std::u16string> sources;
  bool markedItems = true;  // versions 2 and up: the extended form with 0x80
};

inline std::string NarrowBlock(const std::u16string& s, size_t n) {
  std::string narrow(s.begin(), s.end());
  return CRecordBytes().Ansi(narrow, n).Get();
}

inline std::string LegacyItem(const SPoint& p, uint8_t version, bool marked) {
  CRecordBytes b;
  if (version >= 2 && marked) b.U8(0x80);
  b.Raw(NarrowBlock(p.label1, 32)).Raw(NarrowBlock(p.label2, 51)).F64(p.x).F64(p.y);
  if (version >= 2) {
    for (int i = 0; i < 7; ++i) b.F64(0);
    if (marked) b.F64(p.vaporT).F64(p.loopV).F64(p.loopT);
  }
  return b.Get();
}

inline std::string Legacy(const SLegacy& l) {
  CRecordBytes b;
  b.Ansi("XXYelkCALDATAXX", 16).U8(l.version).U16(l.type).F64(l.quality);
  b.U16(static_cast<uint16_t>(l.serial.size())).Ansi(l.serial, l.serial.size());
  b.Raw(flowchem::Calibration(l.calibration)).Raw(Date());
  b.U8(1).U16(static_cast<uint16_t>(l.points.size())).U16(0).Raw(LegacyItem(SPoint{}, l.version, l.markedItems));
  for (const SPoint& p : l.points) b.Raw(LegacyItem(p, l.version, l.markedItems));
  b.U8(1).U16(static_cast<uint16_t>(l.sources.size())).U16(0).Raw(flowchem::FileSpec(u""));
  for (const auto& s : l.sources) b.Raw(flowchem::FileSpec(s));
  return b.Get();
}

}  // namespace zadtest::tcd
