// Stored particle-sizing setup records put together field by field from
// their layouts: the conditions of each version, the shared report options
// and the report lists and descriptions of each version.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/RecordBytes.h"

namespace parttest {

using zadtest::CRecordBytes;

// A material record: version 2, name, density.
inline std::string MaterialBytes(const std::u16string& name, double density) {
  return CRecordBytes().U8(2).Str(name).F64(density).Get();
}

// The conditions of version v (1 with the fixed narrow fields), the
// version byte first.
inline std::string ConditionsBytes(uint8_t v, const std::string& instrument = "Vizi 12") {
  CRecordBytes b;
  b.U8(v);
  if (v == 1) b.Ansi("Clay fraction", 41);
  else b.Str(u"Clay fraction");
  b.U16(2);
  if (v == 1) b.Ansi(instrument, 16);
  else b.Str(std::u16string(instrument.begin(), instrument.end()));
  b.F64(120.0).F64(0.5);
  b.Raw(MaterialBytes(u"Kaolin", 2.6));
  if (v == 2) b.Raw(MaterialBytes(u"Dropped", 9.9));
  return b.Get();
}

// One entry of a comparison-file list: marker, version, path, identifier.
inline void RefEntry(CRecordBytes& b, const std::u16string& path, const std::u16string& id) {
  b.U8(0xE0).U16(1).U8(0xE0).U16(1).Str(path).Str(id);
}

inline void RefList(CRecordBytes& b, unsigned n, const std::u16string& first = u"") {
  b.U8(1).U16(static_cast<uint16_t>(n)).U16(0);
  RefEntry(b, u"", u"");
  for (unsigned i = 0; i < n; ++i) RefEntry(b, i == 0 ? first : u"", u"");
}

// The shared report options of version 3: test 9, basis 3, one reference,
// two limit files, eight overlays, peak finding of minimum 2 % and 7 %.
inline std::string ReportOptionsBytes(const std::u16string& reference = u"") {
  CRecordBytes b;
  b.U8(3).U16(9).U16(3);
  RefList(b, 1, reference);
  RefList(b, 2);
  RefList(b, 8);
  b.U8(1).U32(0).F64(2.0).F64(7.0).U32(0).U16(0);
  for (int i = 0; i < 20; ++i) b.F64(0);
  return b.Get();
}

// A report list of the given version as the library alone makes it (every
// report a plain report record: version 1 and the enabled word), with the
// enabled words given in list order.
inline std::string ReportListBytes(uint8_t v, const std::vector<uint16_t>& enabled) {
  CRecordBytes b;
  b.U8(v);
  if (v == 1) b.U16(static_cast<uint16_t>(enabled.size()));
  for (uint16_t e : enabled) {
    if (v == 1) b.U16(0);
    b.U8(1).U16(e);
  }
  return b.Get();
}

}  // namespace parttest
