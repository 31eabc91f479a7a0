// The columns of the summary's peak table (eight peak variables, type 14
// leaving a column out), whether peak tables are shown, the n-sigma
// multipliers and the confidence level, and two values that only older
// records hold and that belong to the peak-finding options.
//
// Construction gives the multipliers and the level their quantities'
// defaults (3, 3 and 95); reset sets all three to 0, so a reset record's
// intervals read 0 until the user sets the level.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "particle/ParticleQuantities.h"
#include "particle/ReportVariables.h"

class CReportDataItemBase;
class CReportPageData;

namespace NPartlib {

// The catalogue of column choices the column combos offer: (14, 0) for
// none, then peak types 2 to 13 each with options 0, 1 and 2 (37 entries).
// One shared catalogue exists while any peak-columns record does: the
// first record makes it, the last one gone deletes it.
class CPeakVariableDictionary : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  CPeakVariableDictionary();
  void Reset() override { entries_.clear(); }
  uint8_t GetVersion() const override { return kVersion; }
  // Version 2: u32 count, then each entry's record. Version 1: u16 count,
  // a u16 and one entry record that are dropped, then the entries. A
  // failing entry fails the read and leaves the list as it was.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  const std::vector<CPeakVariable>& GetEntries() const { return entries_; }

  // The shared catalogue; null while no peak-columns record exists.
  static CPeakVariableDictionary* GetShared();
  // Held by each peak-columns record (copies count too).
  class CUser {
   public:
    CUser();
    CUser(const CUser&) : CUser() {}
    CUser& operator=(const CUser&) { return *this; }
    ~CUser();
  };

 private:
  std::vector<CPeakVariable> entries_;
};

// The shared catalogue's entries; empty while no peak-columns record exists.
const std::vector<CPeakVariable>& PeakVariableCatalogue();

class CPeakColumnTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 7;
  static constexpr unsigned kColumns = 8;

  CPeakColumnTable();
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Two tables titled 16680 after the item, the second listing the eight
  // columns by their option labels; the last item added.
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;

  bool IsShown() const { return shown_ != 0; }
  void SetShown(bool on) { shown_ = on ? 1 : 0; }
  std::array<CPeakVariable, kColumns>& Columns() { return columns_; }
  const std::array<CPeakVariable, kColumns>& Columns() const { return columns_; }
  double GetNSigma1() const { return nSigma1_.GetValue(); }
  double GetNSigma2() const { return nSigma2_.GetValue(); }
  double GetConfidenceLevel() const { return confidence_.GetValue(); }
  double GetLegacyMinimumPercent() const { return legacyMinimum_.GetValue(); }
  double GetLegacySecondValue() const { return legacySecond_; }
  // Bound by the peak-columns editor.
  uint16_t& ShownRef() { return shown_; }
  DPartNSigma& NSigma1Ref() { return nSigma1_; }
  DPartNSigma& NSigma2Ref() { return nSigma2_; }
  DConfidenceLevel& ConfidenceRef() { return confidence_; }

 private:
  void SetDefaultMultipliers();

  CPeakVariableDictionary::CUser dictionaryUser_;
  std::array<CPeakVariable, kColumns> columns_;
  uint16_t shown_ = 0;
  DPartNSigma nSigma1_;
  DPartNSigma nSigma2_;
  DConfidenceLevel confidence_;
  DPartPercentMinimum legacyMinimum_;
  double legacySecond_ = 0;
};

}  // namespace NPartlib
