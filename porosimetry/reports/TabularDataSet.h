// The user's own lists of values at which a porosimetry table is produced
// instead of at the measured points: pressures, pore sizes or percents of
// the total intrusion, and which of them is in use (kind 2: none).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

class CReportDataItemBase;
class CReportPageData;

class CTabularList : public CDataContainer {
 public:
  static constexpr size_t kMaxRows = 2500;
  CTabularList(unsigned headingId, unsigned unitId, unsigned titleId, unsigned editorTitleId, const CFmtNum& fmt,
               double newRowValue);

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The value proposed for a row inserted before index (count: appended).
  double SuggestValue(size_t index) const;
  // Whether text is a valid value for row: parses, lies in the format's
  // range and shows differently from its neighbours.
  bool ValidateCell(size_t row, const CStr& text) const;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool withLabels, CReportDataItemBase* anchor) const;
  CStr GetTitleText() const { return CStr(titleId_); }
  CStr GetEditorTitleText() const { return CStr(editorTitleId_); }
  const CFmtNum& GetFormat() const { return *fmt_; }
  unsigned GetHeadingId() const { return headingId_; }
  unsigned GetUnitId() const { return unitId_; }
  // The value of the list's format: what a new, emptied or unreadable row
  // takes (a tenth of the largest pore size for pore sizes).
  double GetNewRowValue() const { return newRowValue_; }

  std::vector<double> values;
  double defaultValue = 0;

 private:
  unsigned headingId_, unitId_, titleId_, editorTitleId_;
  const CFmtNum* fmt_;
  double newRowValue_;
};

class CTabularDataSet : public CDataContainer {
 public:
  enum EKind : uint16_t { kPressures = 0, kPoreSizes = 1, kNone = 2, kPercents = 3 };
  static constexpr uint8_t kVersion = 2;

  explicit CTabularDataSet(uint16_t kind = kPressures);
  CTabularDataSet(const CTabularDataSet& o);
  CTabularDataSet& operator=(const CTabularDataSet& o);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetKind() const { return kind; }
  std::shared_ptr<CTabularList> GetCurrentList() const;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool withLabels, CReportDataItemBase* anchor) const;

  uint16_t kind;
  std::shared_ptr<CTabularList> pressures, poreSizes, percents;
};
