// The four size-table reports: classes between the standard class
// boundaries (40 per decade), between the user's selected sieves, between a
// list of sizes kept with the report, or between the sizes at a list of
// cumulative values kept with the report. Each shows the columns the user
// chose, one row per class.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"
#include "particle/ParticleSizeList.h"
#include "particle/ReportVariables.h"
#include "particle/StdSieveTable.h"

namespace NPartlib {

class CTableRow;

// The column slots of a table; a slot of type 0 is empty. Stored (version
// 2): u32 count and the variables; version 1: u16 count, u16, a variable
// that is skipped, then the variables.
class CTableColumns : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v == 1 || v == 2; }
  void Reset() override { columns_.clear(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  std::vector<CRowVariable>& Columns() { return columns_; }
  const std::vector<CRowVariable>& Columns() const { return columns_; }
  void Set(std::initializer_list<CRowVariable> columns) { columns_ = columns; }

 private:
  std::vector<CRowVariable> columns_;
};

class CBaseTable : public CParticleReport {
 public:
  CBaseTable(CPartReportOpt& options, CCoordSubset* link);
  ~CBaseTable() override;

  void SetDefaults() override;
  void SetCombinedDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) override;
  // The page from the prepared data alone (what BuildPage adds).
  CReportDataItemBase* BuildDataPage(CPreparedData& data, CReportPageData& page, CReportDataItemBase* after);
  int GetEditorTemplateId() const override { return 24014 + GetReportId(); }

  // The table's title for a basis.
  virtual CStr GetTableTitle(uint16_t basis) const = 0;
  virtual std::unique_ptr<CTableRow> CreateRows(CPreparedData& data, CRowOpt& options) = 0;
  // The choices of a column of this table.
  virtual const std::vector<CRowVariable>& GetDictionary() const;

  CTableOpt& GetTableOpt() { return tableOpt_; }
  CTableColumns& GetColumns() { return columns_; }
  CPartReportOpt& GetOptions() { return options_; }

  static const std::vector<CRowVariable>& FirstDictionary();
  static const std::vector<CRowVariable>& SecondDictionary();

 protected:
  virtual bool ReadList(std::istream&) { return true; }
  virtual bool WriteList(std::ostream&) { return true; }
  // Added below the table (the cumulative table's out-of-range line).
  virtual CReportDataItemBase* AddAfterTable(CPreparedData&, CReportPageData&, CReportDataItemBase* last) {
    return last;
  }
  virtual CReportDataItemBase* AddListTable(CReportPageData&, bool, CReportDataItemBase* last) { return last; }

  CPartReportOpt& options_;
  CTableOpt tableOpt_;
  CTableColumns columns_;
};

class CStdClassTable : public CBaseTable {
 public:
  CStdClassTable(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CStdClassTable"); }
  int GetReportId() const override { return 1; }
  CStr GetTableTitle(uint16_t basis) const override;
  std::unique_ptr<CTableRow> CreateRows(CPreparedData& data, CRowOpt& options) override;
  // The class boundaries: 40 per decade from 0.1 µm to 1000 µm, each class
  // centred on its grid point.
  static const CParticleSizeList& Boundaries();
};

class CSieveTable : public CBaseTable {
 public:
  CSieveTable(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CSieveTable"); }
  int GetReportId() const override { return 2; }
  void SetDefaults() override;
  void SetCombinedDefaults() override;
  CStr GetTableTitle(uint16_t basis) const override;
  std::unique_ptr<CTableRow> CreateRows(CPreparedData& data, CRowOpt& options) override;
  const std::vector<CRowVariable>& GetDictionary() const override { return SecondDictionary(); }

 private:
  CSelectedSieves sieves_;
};

class CSizeTable : public CBaseTable {
 public:
  CSizeTable(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CSizeTable"); }
  int GetReportId() const override { return 3; }
  void SetDefaults() override;
  void SetCombinedDefaults() override;
  CStr GetTableTitle(uint16_t basis) const override;
  std::unique_ptr<CTableRow> CreateRows(CPreparedData& data, CRowOpt& options) override;
  CParticleSizeList& GetSizes() { return sizes_; }

 protected:
  bool ReadList(std::istream& is) override { return sizes_.Load(is); }
  bool WriteList(std::ostream& os) override { return sizes_.Save(os); }
  CReportDataItemBase* AddListTable(CReportPageData& page, bool showLabels, CReportDataItemBase* last) override;

 private:
  CParticleSizeList sizes_;
};

class CCumulativeTable : public CBaseTable {
 public:
  CCumulativeTable(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CCumulativeTable"); }
  // Follows the "Relation" selection as it is now.
  CStr GetDisplayName() const override;
  int GetReportId() const override { return 4; }
  void SetDefaults() override;
  void SetCombinedDefaults() override;
  CStr GetTableTitle(uint16_t basis) const override;
  std::unique_ptr<CTableRow> CreateRows(CPreparedData& data, CRowOpt& options) override;
  CCumulativeList& GetValues() { return values_; }

 protected:
  bool ReadList(std::istream& is) override { return values_.Load(is); }
  bool WriteList(std::ostream& os) override { return values_.Save(os); }
  CReportDataItemBase* AddAfterTable(CPreparedData& data, CReportPageData& page, CReportDataItemBase* last) override;
  CReportDataItemBase* AddListTable(CReportPageData& page, bool showLabels, CReportDataItemBase* last) override;

 private:
  CCumulativeList values_;
};

// The note on fractions strictly between 0 and 1 that the selected test's
// curve does not reach; empty when it reaches them all.
CStr GetOutOfRangeNote(CPreparedData& data, uint16_t test, uint16_t basis, const std::vector<double>& fractions);

// A centred one-line message item below the item (or at the top).
CReportDataItemBase* AddParticleMessage(CReportPageData& page, CReportDataItemBase* after, const CStr& text);

}  // namespace NPartlib
