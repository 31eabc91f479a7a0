// The entries of a pycnometry report list: each report the family can
// produce is a small stored record of the options the user chose for it,
// with the operations through which the sample builds its pages, the
// options report lists its settings and the options editor opens it.
// CReportZiri is their common base; the tabular and summary records hold
// the run table's columns and statistics choices and the summary's limit
// checks.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/Str.h"
#include "reports/framework/BaseReport.h"

class CReportDataItemBase;
class CReportPageData;

namespace NPyc {

class CSampleZiri;

// The results computed for every run; the per-result arrays of the entry
// records are indexed by these slots and always hold ten.
inline constexpr int kResultSlots = 10;
// The display format of the quantity of a result slot (0-9).
const CFmtNum& ResultSlotFmt(int slot);

class CReportZiri : public CBaseReport {
 public:
  CReportZiri() = default;
  ~CReportZiri() override = default;

  virtual CStr GetInstanceTitle(int instance) const;
  virtual void OpenEditor(void* editor) {}
  virtual CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                         CReportDataItemBase* after) {
    return after;
  }
  virtual CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                               CReportDataItemBase* after) {
    return after;
  }
  virtual bool OpenInteractiveEditor(void* parent, CSampleZiri& sample, int index) { return false; }

  virtual int HasEditor() const { return 0; }
  virtual int GetPageCount() const { return 1; }
  virtual CStr GetInteractiveTitle(int index) const { return CStr(); }
  virtual int GetInteractiveCount() const { return 0; }

  // Set by the owning list just before the record is read: the stored list
  // is of a version above 1. Old record versions choose their layout by it.
  bool listFormatFlag = false;
  // " 2" for the second entry with the same display name; appended to the
  // titles of the entry's option tables.
  CStr nameSuffix;
};

class CTabularReportData : public CReportZiri {
 public:
  // The run table's column choices; 0 is no column.
  enum ETableColumn : uint16_t { kNoColumn = 0, kLastColumn = 25 };
  static constexpr uint8_t kRecordVersion = 3;
  static constexpr int kColumns = 7;

  CTabularReportData();
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  CStr GetDisplayName() const override { return title; }

  CStr title;
  std::array<ETableColumn, kColumns> columns{};
  std::array<uint16_t, kResultSlots> showMean{};
  std::array<uint16_t, kResultSlots> showStdDev{};
  std::array<uint16_t, kResultSlots> showRelStdDev{};
};

// The label of a column choice; a value outside 0-25 gives "not available".
CStr TableColumnText(const CTabularReportData::ETableColumn& v);

class CSummaryReportData : public CReportZiri {
 public:
  static constexpr uint8_t kRecordVersion = 2;

  CSummaryReportData();
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // The limits of a result slot, each of the slot's quantity type.
  TFormattedNumeric<double>& LowerLimit(int slot) { return limits_[2 * slot]; }
  TFormattedNumeric<double>& UpperLimit(int slot) { return limits_[2 * slot + 1]; }

  std::array<uint16_t, kResultSlots> showMean{};
  std::array<uint16_t, kResultSlots> showStdDev{};
  std::array<uint16_t, kResultSlots> showRelStdDev{};
  std::array<uint16_t, kResultSlots> checkLimits{};

 private:
  std::vector<TFormattedNumeric<double>> limits_;
};

}  // namespace NPyc
