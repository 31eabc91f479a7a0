// The nested records that the gas-adsorption records carry (pressure range,
// pressure rows and tables, the old report title block), put together from
// their stored layouts with CRecordBytes, so that a fixture of a report or
// collected-data record holds no bytes that a writer of the program made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/RecordBytes.h"

namespace zadtest {

// A pressure range record: version byte 2, lower, upper, relative flag.
inline std::string PressureRangeBytes(double lower, double upper, uint16_t relative = 1) {
  return CRecordBytes().U8(2).F64(lower).F64(upper).U16(relative).Get();
}
// Version 1 had no flag and two unused words after the bounds.
inline std::string PressureRangeBytesV1(double lower, double upper) {
  return CRecordBytes().U8(1).F64(lower).F64(upper).U16(0).U16(0).Get();
}

// One row of a pressure table in the current row layout (marker, quiet NaN,
// row version 5), 66 bytes plus two per report id.
struct SRowBytes {
  double c0 = 0, c1 = 0, c2 = 0;
  uint16_t minutes = 0;
  std::vector<uint16_t> ids;
  uint8_t selected = 0;
  double start = 0, increment = 0, dose = 0;
  uint16_t interval = 5;
};

inline std::string PressureRowBytes(const SRowBytes& r) {
  CRecordBytes b;
  b.U8(0xE0).U32(0).U32(0x7FF80000u).U16(5).F64(r.c0).F64(r.c1).F64(r.c2).U16(r.minutes);
  b.U16(static_cast<uint16_t>(r.ids.size()));
  for (uint16_t id : r.ids) b.U16(id);
  b.U8(r.selected).F64(r.start).F64(r.increment).F64(r.dose).U16(r.interval);
  return b.Get();
}

// The row as a table's own rows are usually filled: one pressure in both
// pressure columns is not stored; column 0 absolute, column 1 relative.
inline SRowBytes Row(double absolute, double relative, double dosed = 0, uint16_t minutes = 0) {
  SRowBytes r;
  r.c0 = absolute;
  r.c1 = relative;
  r.c2 = dosed;
  r.minutes = minutes;
  return r;
}

// The body of a pressure table without its version byte: row count, a zero
// word, the default row, the rows, the pressure mode.
inline std::string PressureTableBodyBytes(const std::vector<SRowBytes>& rows, uint16_t mode = 1,
                                          const SRowBytes& defaultRow = SRowBytes()) {
  CRecordBytes b;
  b.U16(static_cast<uint16_t>(rows.size())).U16(0).Raw(PressureRowBytes(defaultRow));
  for (const SRowBytes& r : rows) b.Raw(PressureRowBytes(r));
  return b.U16(mode).Get();
}

// A target-pressure table record of the current version 7: the table body
// and the entered flag.
inline std::string PressureTableBytes(const std::vector<SRowBytes>& rows, uint16_t mode = 1, uint16_t entered = 0,
                                      const SRowBytes& defaultRow = SRowBytes()) {
  return CRecordBytes().U8(7).Raw(PressureTableBodyBytes(rows, mode, defaultRow)).U16(entered).Get();
}

// The title block that older report records begin with: two texts (CStr
// records, or two 80-byte ANSI fields in the oldest files), then 4, 2 and 2
// bytes.
inline std::string LegacyTitlesBytes(bool ansi = false, const std::u16string& title = u"Old title") {
  CRecordBytes b;
  if (ansi) {
    std::string narrow(title.begin(), title.end());
    b.Ansi(narrow, 80).Ansi("", 80);
  } else {
    b.Str(title).Str(u"");
  }
  return b.U32(0x01020304u).U16(7).U16(9).Get();
}

// A point list as the report records store their axis limits: u16 2, x, y.
inline std::string PointBytes(double x, double y) { return CRecordBytes().Point(x, y).Get(); }

// The default regularisation values of choices 0 to 14 (choice 15 is never
// stored).
inline std::vector<double> DefaultRegularizationValues() {
  return {0.0, 1e-05, 3.16e-05, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1.0, 3.16, 10.0, 0.2};
}

// A DFT regularisation record of version 4: selection, the values of
// choices 0 to 14, the flag.
inline std::string RegularizationBytes(uint16_t selection, const std::vector<double>& values, uint16_t flag = 1) {
  CRecordBytes b;
  b.U8(4).U16(selection);
  for (double v : values) b.F64(v);
  return b.U16(flag).Get();
}

// A DFT model choice of version 2 (category, type, geometry, temperature and
// four CStr texts), or of version 1 with fixed ANSI fields of 4, 40, 40 and
// 128 bytes.
struct SModelBytes {
  uint16_t category = 0, type = 0, geometry = 0;
  double temperature = 77.35;
  std::u16string adsorptive = u"N2", name = u"N2 slit", title = u"Slit pores", description = u"A kernel";
};

inline std::string ModelSpecBytes(const SModelBytes& m, bool version1 = false) {
  CRecordBytes b;
  b.U8(version1 ? 1 : 2).U16(m.category).U16(m.type).U16(m.geometry).F64(m.temperature);
  if (version1) {
    auto narrow = [](const std::u16string& t) { return std::string(t.begin(), t.end()); };
    b.Ansi(narrow(m.adsorptive), 4).Ansi(narrow(m.name), 40).Ansi(narrow(m.title), 40).Ansi(narrow(m.description), 128);
  } else {
    b.Str(m.adsorptive).Str(m.name).Str(m.title).Str(m.description);
  }
  return b.Get();
}

// The body of a plot-settings record (five u16 flags, then the minimum and
// maximum corners as points), and the record of version 1.
struct SPlotBytes {
  uint16_t flags[5] = {1, 1, 1, 1, 0};
  double minX = 0, minY = 0, maxX = 1.0, maxY = 1000.0;
};

inline std::string PlotDataBodyBytes(const SPlotBytes& p) {
  CRecordBytes b;
  for (uint16_t f : p.flags) b.U16(f);
  return b.Point(p.minX, p.minY).Point(p.maxX, p.maxY).Get();
}

inline std::string PlotDataBytes(const SPlotBytes& p) {
  return CRecordBytes().U8(1).Raw(PlotDataBodyBytes(p)).Get();
}

// The adsorbate table: version 1, eight entries of marker 0xE0, the name
// and two doubles; entries past the given ones are empty.
struct SAdsEntry {
  std::u16string name;
  double first = 0, second = 0;
};

inline std::string AdsParametersBytes(const std::vector<SAdsEntry>& entries) {
  CRecordBytes b;
  b.U8(1);
  for (size_t i = 0; i < 8; ++i) {
    const SAdsEntry e = i < entries.size() ? entries[i] : SAdsEntry();
    b.U8(0xE0).Str(e.name).F64(e.first).F64(e.second);
  }
  return b.Get();
}

// A six-column choice of a tabular page: version 1, six u16 codes.
inline std::string ColumnArrayBytes(std::initializer_list<uint16_t> kinds) {
  CRecordBytes b;
  b.U8(1);
  for (uint16_t k : kinds) b.U16(k);
  return b.Get();
}

// The micropore plot settings of version 2: the plot body, the overlay
// (16 bits) and the plotted quantity (32 bits).
inline std::string OverlayPlotBytes(const SPlotBytes& p, int16_t overlay, int32_t quantity) {
  return CRecordBytes()
      .U8(2)
      .Raw(PlotDataBodyBytes(p))
      .U16(static_cast<uint16_t>(overlay))
      .U32(static_cast<uint32_t>(quantity))
      .Get();
}

// One set of micropore interaction parameters (version 2: the name, five
// values), a table of eight such sets after its prototype set (version 1),
// and the whole parameter record (version 3: the adsorbate's name, the
// chosen adsorbent, the adsorbent and adsorbate tables).
struct SPhysBytes {
  std::u16string name;
  double values[5] = {2.0, 1.0, 1e14, 1e-24, 1e-29};
};

inline std::string PhysParameterBytes(const SPhysBytes& p) {
  CRecordBytes b;
  b.U8(2).Str(p.name);
  for (double v : p.values) b.F64(v);
  return b.Get();
}

inline std::string PhysTableBytes(const std::vector<SPhysBytes>& rows) {
  CRecordBytes b;
  b.U8(1).U16(8).U16(0).Raw(PhysParameterBytes(SPhysBytes()));
  for (size_t i = 0; i < 8; ++i) b.Raw(PhysParameterBytes(i < rows.size() ? rows[i] : SPhysBytes()));
  return b.Get();
}

inline std::string PhysicalParamsBytes(const std::u16string& adsorbate, uint16_t selected,
                                       const std::vector<SPhysBytes>& adsorbents,
                                       const std::vector<SPhysBytes>& adsorbates) {
  return CRecordBytes()
      .U8(3)
      .Str(adsorbate)
      .U16(selected)
      .Raw(PhysTableBytes(adsorbents))
      .Raw(PhysTableBytes(adsorbates))
      .Get();
}

}  // namespace zadtest
