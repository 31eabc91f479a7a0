// CGasAdsDoseOpt: how much gas is dosed in successive pressure ranges when
// the isotherm is collected by dosing — up to ten entries (a pressure and
// how its doses are sized) and an optional low-pressure dosing range.
//
// Body (version 2): u16 entry count (0-10), each entry as its own record
// (version byte 2 and 26 bytes: f64 pressure, u16 dose type, f64 dose
// increment, f64 second parameter), then u16 range switch, f64 range dose,
// f64 lower bound, f64 upper bound. Version 1 ends after the entries.
//
// In absolute-pressure mode an entry's pressure holds the absolute pressure
// (mmHg) divided by 1000; the list text and the report show it as absolute.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/AdsorptionQuantities.h"
#include "core/DataContainer.h"
#include "core/PressureQuantities.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

class CGasAdsDoseOptEntry : public CDataContainer {
 public:
  enum EnumDoseType : uint16_t { kDoseIncrement = 0, kSecondParameter = 1 };

  CGasAdsDoseOptEntry() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // One row of the editor's entry list.
  CStr GetListText(bool absolute) const;
  // The pressure as shown: relative, or the absolute pressure in mmHg.
  static unsigned DoseTypeLabel(uint16_t type);

  DPressureRel EntryPressure{0.1};
  DDoseIncrement DoseIncrement;
  double SecondParameter = 10.0;
  uint16_t DoseType = kDoseIncrement;
};

class CGasAdsDoseOpt : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint16_t kMaxEntries = 10;

  explicit CGasAdsDoseOpt(CCoordSubset* link = nullptr);
  CGasAdsDoseOpt(const CGasAdsDoseOpt& o);
  CGasAdsDoseOpt& operator=(const CGasAdsDoseOpt& o);
  ~CGasAdsDoseOpt() override = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void ClearEntries();
  // False (nothing changed) when the table is full or the index past the end.
  bool InsertEntry(std::unique_ptr<CGasAdsDoseOptEntry> entry, uint16_t index);
  bool RemoveEntry(uint16_t index);
  uint16_t GetCount() const { return Count; }
  const CGasAdsDoseOptEntry* GetEntry(uint16_t i) const { return i < Count ? Entries[i].get() : nullptr; }
  CGasAdsDoseOptEntry* GetEntry(uint16_t i) { return i < Count ? Entries[i].get() : nullptr; }

  // The entry table, and with option 1034 the range's options table;
  // absolute is the conditions' pressure mode.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool absolute,
                                      bool showLabels) const;

  uint16_t Count = 0;
  std::array<std::unique_ptr<CGasAdsDoseOptEntry>, kMaxEntries> Entries;
  uint16_t LowPressureRangeOn = 0;
  double LowPressureRangeDose = 0.01;
  double RangeLowerBound = 0.0;
  double RangeUpperBound = 999.0;
  // Edited only (not stored, reported or reflected).
  uint16_t EditLowPressureDoseOn = 0;
  uint16_t EditVolumeIncrementOn = 0;
  double EditLowPressureDose = 0.01;
  double EditMaxVolumeIncrement = 25.0;
  double EditAbsoluteTolerance = 5.0;
  double EditRelativeTolerance = 5.0;

 private:
  void ResetRange();
};
