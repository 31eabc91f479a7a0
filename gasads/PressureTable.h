// CPressureTableBase and CPressureTable: the persistent ordered list of
// pressure rows of the gas-adsorption model (the target-pressure table of the
// analysis conditions and the measured points of the collected pressure
// table), with a default row answered for every index out of range, the
// pressure mode (0 relative, 1 absolute), the report list whose positions the
// rows' exclusion bits refer to, and the mass-spectrometer channel list of
// the collected data (not stored).
//
// Body (inside the version byte): u16 n, u16 0, the default row record, n row
// records, u16 pressure mode; CPressureTable appends u16 entered flag
// (version 7). Versions 3 and 4 used the older layout (an extra byte before
// the rows, and one selection byte after each row); versions 2-6 carry tails
// of retired fields that are skipped.
#pragma once
#include <cstdint>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "adsorptive/MassSpecList.h"
#include "core/DataContainer.h"
#include "core/QdPoint.h"
#include "gasads/PressureData.h"

class CReportListBase;
class CReportPageData;
class CReportDataItemBase;

// The assignment state a table sets for all its rows.
class AssignmentTable {
 public:
  virtual ~AssignmentTable() = default;
  virtual const AssignmentData& GetAssignment(uint16_t index) const = 0;
  virtual void SetCurrentIndex(uint16_t n) = 0;
  virtual uint16_t GetRowCount() const = 0;

 protected:
  uint16_t currentIndex_ = 0;
  uint8_t assignmentSwitch_ = 1;
};

class CPressureTableBase : public CDataContainer, public AssignmentTable {
 public:
  // The table keeps its own view of the report types of the given list that
  // take part in point selection, in the list's order.
  explicit CPressureTableBase(const CReportListBase* reports);
  CPressureTableBase(const CPressureTableBase& o);
  CPressureTableBase& operator=(const CPressureTableBase& o) {
    if (this != &o) Assign(o);
    return *this;
  }
  ~CPressureTableBase() override;

  // Rows.
  uint16_t GetCount() const { return static_cast<uint16_t>(rows_.size()); }
  uint16_t GetRowCount() const override { return GetCount(); }
  CPressureData& GetRow(uint16_t index) { return index < rows_.size() ? rows_[index] : defaultRow_; }
  const CPressureData& GetRow(uint16_t index) const { return index < rows_.size() ? rows_[index] : defaultRow_; }
  CPressureData& GetDefaultRow() { return defaultRow_; }
  // Appends a copy (its assignment state starts fresh); answers 1.
  int Add(const CPressureData& row);
  bool RemoveAt(uint16_t index);
  void RemoveAll() { rows_.clear(); }
  // Truncates, or appends copies of the default row; answers the new count.
  uint16_t SetCount(uint16_t n);

  const AssignmentData& GetAssignment(uint16_t index) const override;
  void SetCurrentIndex(uint16_t n) override;
  virtual void SetAssignmentSwitch(uint8_t b);

  // Persistence.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  virtual bool ReadOlderLayout(std::istream& is);
  virtual void AfterRead() {}

  // Pressure mode.
  virtual uint16_t SetPressureModeIfEmpty(uint16_t m);
  virtual uint16_t GetPressureMode() const { return pressureMode_; }
  virtual bool IsRelativeMode() const { return pressureMode_ == 0; }
  virtual bool HasAbsolutePressures() const { return pressureMode_ != 0; }
  virtual bool ShowsRelativePressures() const { return pressureMode_ == 0; }
  void SetPressureMode(uint16_t m) { pressureMode_ = m; }
  virtual bool IsEntered() const { return false; }

  virtual void Assign(const CPressureTableBase& o);
  static const std::array<int32_t, 10>& FixedList1();
  static const std::array<int32_t, 10>& FixedList2();

  // One point per row: x = the column, y = quantity adsorbed (no exclusions).
  void GetPoints(std::vector<CQdPoint>& points, uint16_t column) const;
  void SetAllFlags(bool on);
  void ScaleEnteredPressures();
  void SyncChannels(const CMassSpecList& channels);

  const CReportListBase& GetReportList() const { return *reports_; }
  CMassSpecList& GetChannels() { return channels_; }

  static void RegisterMeta();

  // The printable target-pressure table after the given item; null
  // destination page: nothing.
  CReportDataItemBase* BuildTableText(CReportPageData* page, CReportDataItemBase* after, bool absolute,
                                      bool showDosing, bool useTitle) const;
  // The collected-points table: the options' title flag, isotherm switch and
  // dosing switch choose the columns.
  CReportDataItemBase* AddPointsTable(CReportPageData* page, CReportDataItemBase* after, uint16_t titleSelector,
                                      bool useTitle, bool isotherm, bool dosing) const;

 protected:
  // Room for the rows of a stored table about to be read.
  void ReserveRows(uint16_t count);

  // The record part shared by both layouts' readers: count, default row, rows.
  std::vector<CPressureData> rows_;
  CPressureData defaultRow_;
  uint16_t pressureMode_ = 1;
  std::unique_ptr<CReportListBase> reports_;
  CMassSpecList channels_;
};

class CPressureTable : public CPressureTableBase {
 public:
  explicit CPressureTable(const CReportListBase* reports) : CPressureTableBase(reports) {}
  CPressureTable(const CPressureTable& o) : CPressureTableBase(o.reports_.get()) { AssignAll(o); }
  CPressureTable& operator=(const CPressureTable& o) = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 7; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsEntered() const override { return entered_ != 0; }
  void SetEntered(uint16_t on) { entered_ = on; }
  uint16_t GetEntered() const { return entered_; }
  void Assign(const CPressureTableBase& o) override;
  void AssignAll(const CPressureTable& o);
  int ClearModeForOldVersion();
  // Where the entered flag lies, for the reflection of the table.
  static int32_t EnteredOffset();

  // Point marks of older instrument records turned into flags. Every read is
  // bounded by the record: a row whose bytes lie outside it gets no mark.
  void FlagsFromRecordKind1(std::span<const uint8_t> record);
  void FlagsFromPointBits(std::span<const uint8_t> record, size_t markStart);
  void FlagsFromPointBitsAlt(std::span<const uint8_t> record, size_t markStart);

 private:
  bool ReadVersioned(std::istream& is);
  void FlagsFromMarks(std::span<const uint8_t> record, size_t markStart, const ReportID (&ids)[6]);
  uint16_t entered_ = 0;
};
