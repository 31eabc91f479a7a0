// CFixedPoreTable: the user's list of pore sizes over which the BJH reports
// can tabulate their distribution instead of the computed intervals. Entries
// are pore sizes in the stored length unit (before the radius/diameter
// choice), largest first; the editor keeps them strictly decreasing and at
// least two long.
//
// Record (version 1; little-endian): u16 count N, u16 0 (ignored when read),
// f64 default entry, N x f64 entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"

class CReportOptionsTable;

// One entry as stored: an 8-byte pore size, no version byte.
class CFixedPoreData : public CBaseDataContainer {
 public:
  enum : unsigned short { IDS_META_PORE_SIZE = 3452 };
  static void RegisterMeta();
  CFixedPoreData() = default;
  explicit CFixedPoreData(double size) : poreSize(size) {}
  void Reset() override { poreSize = 0.0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  double poreSize = 0.0;
};

class CFixedPoreTable : public CDataContainer {
 public:
  static constexpr size_t kMaxEntries = 1000;
  enum : unsigned { IDS_FIXED_TABLE = 5520, IDS_FIXED_UNITS = 5521 };

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  // A record whose body ends early keeps the entries read so far (the
  // failing one becomes 0.0) and still fails the stream: a damaged options
  // record should not throw away a table the user typed in.
  void Serialize(SStreamRef& ref, uint8_t version) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The options-table rows of a report that tabulates over this table.
  void AddOptionsRows(CReportOptionsTable& table) const;

  size_t GetCount() const { return widths.size(); }
  // The entry, or the default entry past the end.
  double GetAt(size_t i) const { return i < widths.size() ? widths[i] : defaultEntry; }
  void Assign(const CFixedPoreTable& o) { widths = o.widths; }
  // 1 when removed, 0 when i is past the end.
  int RemoveAt(size_t i);
  void RemoveAll() { widths.clear(); }
  // Truncates or extends with copies of the default entry; the new count.
  size_t SetSize(size_t n);
  // Inserts before index i (i <= count): 1; otherwise 0 and nothing changes.
  int InsertAt(size_t i, double size);

  // Fills a shown table up to two entries: an empty one gets 10 and 5, one
  // entry gets a second of half its value. True when something was added.
  bool FillUp();
  // The value a new entry gets when appended after the last entry, or when
  // inserted before row r. False when no value keeps the entries strictly
  // decreasing within the pore-size range (then nothing may be added).
  bool NewAppendValue(double& out) const;
  bool NewInsertValue(size_t r, double& out) const;
  // Appends or inserts the new value; false (nothing changes) when refused
  // or the table is at its maximum size.
  bool AppendNew();
  bool InsertNew(size_t r);
  // Whether value may stand in row r without breaking the decreasing order.
  bool FitsAt(size_t r, double value) const;

  std::vector<double> widths{10.0, 5.0};
  double defaultEntry = 0.0;

 private:
  // Set by a failed body read so that the record wrapper's reset that
  // follows it leaves the entries alone.
  bool keepAfterFailedRead_ = false;
};
