// CGasCollPressTable: the collected pressure table of the gas-adsorption
// collected data: the measured rows (adsorption branch first, desorption
// after it), the adsorption count, how the points were entered, and the
// switches that decide how the branches share their turning point and how
// point selections of older files are converted.
//
// Body (version 3): the points table as a record (version byte 7 and body),
// u16 adsorption count, u16 entered type; versions 1 and 2 add the u16
// range-conversion word.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/DataContainer.h"
#include "gasads/PressureTable.h"

class CReportListBase;
class CReportType;

namespace NGasCollPressTable {
enum EEnteredType : uint16_t { kEnteredMeasured = 0, kEnteredDoses = 1 };
// The text of an entered type (string 3543, 3544, or 10400 for others).
CStr EnteredTypeText(uint16_t type);
}  // namespace NGasCollPressTable

class CGasCollPressTable : public CDataContainer {
 public:
  // What an import of an older instrument record found.
  enum EImport { kImportOk = 0, kImportDamaged = 1, kImportRefused = 2 };
  // Largest point counts the older records can hold.
  static constexpr uint16_t kMaxKind1Points = 1000;
  static constexpr uint16_t kMaxKind2To4Points = 200;

  explicit CGasCollPressTable(const CReportListBase* reports);

  void InitNew();
  void Reset() override { InitNew(); }
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CPressureTable& Points() { return points_; }
  const CPressureTable& Points() const { return points_; }
  uint16_t GetAdsorptionCount() const { return adsorptionCount_; }
  void SetAdsorptionCount(uint16_t n) { adsorptionCount_ = n; }
  uint8_t GetBranchSplit() const { return branchSplit_; }
  void SetBranchSplit(uint8_t b) { branchSplit_ = b; }
  uint16_t GetEnteredType() const { return enteredType_; }
  void SetEnteredType(uint16_t t) { enteredType_ = t; }
  uint16_t GetRangeConversion() const { return rangeConversion_; }
  void SetRangeConversion(uint16_t w) { rangeConversion_ = w; }

  uint16_t GetDesorptionStart() const;
  static void RegisterMeta();
  void ResetToOneRow();
  int UpdateFrom(const CGasCollPressTable& other);
  void CopyFlagsFrom(const CGasCollPressTable& other);
  // Rows (A[i] absolute, B[i] relative, C[i] adsorbed, D[i] dosed); k is the
  // last adsorption index. Unequal lists or k past them leave the table empty.
  void FillFromLists(std::vector<double> a, std::vector<double> b, std::vector<double> c, std::vector<double> d,
                     uint16_t k);
  void FillFromPressureDoseLists(const std::vector<double>& pressures, const std::vector<double>& doses,
                                 uint16_t lastAdsorption);

  // Older instrument records. Counts and offsets come from the record; every
  // read stays inside it. A negative count refuses the record (table reset);
  // a count beyond what the record holds is clamped and reported as damaged.
  EImport ImportRecordKind1(std::span<const uint8_t> record);
  EImport ImportRecordKind2(std::span<const uint8_t> record, double saturationPressure);
  EImport ImportRecordKind3(std::span<const uint8_t> record);
  EImport ImportRecordKind4(std::span<const uint8_t> record, double saturationPressure);

  // Point selections of older files into report pressure ranges. The
  // options' list supplies the report types; setSinglePoint receives the two
  // single-point pressures of the summary report (id 100).
  using SinglePointSetter = std::function<void(CReportType&, int index, double value)>;
  bool ConvertSelectionsToRanges(const CReportListBase& options, bool force,
                                 const SinglePointSetter& setSinglePoint = {});
  // The setter used without one of the caller's: the summary report type
  // installs its own with its registration.
  static void SetDefaultSinglePointSetter(SinglePointSetter setter);

  CReportDataItemBase* AddPointsTable(CReportPageData* page, CReportDataItemBase* after, uint16_t titleSelector,
                                      bool useTitle, bool isotherm, bool dosing) const {
    return points_.AddPointsTable(page, after, titleSelector, useTitle, isotherm, dosing);
  }

 private:
  static SinglePointSetter& DefaultSinglePointSetter();
  EImport ImportKind2To4(std::span<const uint8_t> record, int kind, double saturationPressure);

  CPressureTable points_;
  uint16_t adsorptionCount_ = 0;
  uint8_t branchSplit_ = 0;
  uint16_t enteredType_ = 0;
  uint16_t rangeConversion_ = 1;
};

// Reads the first 3072 bytes of an older sample file into the buffer; on any
// failure the buffer's first byte becomes 127.
void ReadOlderSampleRecord(std::vector<uint8_t>& buffer, const std::string& path);
