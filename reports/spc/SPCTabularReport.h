// CSPCTabularReport: the SPC records of a document as a table, one row per
// record: the position in the chosen order and in the other, the sample
// file, the sample's text, the analysis date, and one column per selected
// variable. Paper and screen take four variable columns per page (one
// instance per group of four); a spreadsheet file takes them all in one.
//
// Record (version 1, little-endian): u16 sort, u32 count n, n u16 variable
// ids ascending. A count above 10,000,000 fails the read.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCReport.h"

class CReportTableData;

enum : unsigned {
  IDS_SPC_TABLE_FILE = 2290,  // shared text "File"
  IDS_SPC_TABLE_TEXT = 2291,
  IDS_SPC_TABLE_DATE = 2292,
  IDS_SPC_TABLE_TITLE = 2322,
  IDS_SPC_TABULAR_NAME = 2323,
  IDS_SPC_TABLE_FILE_NUMBER = 2325,
  IDS_SPC_TABLE_TIME_NUMBER = 2326,
  IDS_SPC_TABLE_TITLE_ARG = 3071,  // shared text " - Results"
  IDS_SPC_TABLE_NO_VARIABLES = 13661,
};

class CSPCTabularReport : public CSPCReport {
 public:
  static constexpr uint16_t kTypeId = 582;
  static constexpr uint16_t kListId = 3000;
  static constexpr uint32_t kTemplateId = 1141;
  static constexpr uint32_t kMaxStoredIds = 10000000;
  static constexpr size_t kColumnsPerPage = 4;

  CSPCTabularReport(const CFileSpec& path, EHrxState mode);
  explicit CSPCTabularReport(CCoordSubset* owner);
  ~CSPCTabularReport() override;

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kTypeId); }
  CStr GetClassName() const override { return CStr(u"CSPCTabularReport"); }
  CStr GetDisplayName() const override { return CStr(IDS_SPC_TABULAR_NAME); }
  uint32_t GetOptionsTemplateId() const override { return kTemplateId; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CSPCTabularReport(owner); }
  int EditWithDialogs(plat::Window* parent) override;
  using EditorFactory = std::function<void(CSPCTabularReport& report, plat::Window* parent)>;
  static void SetEditorFactory(EditorFactory f);

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetInstanceCount() override;
  CStr GetInstanceTitle(uint16_t index) override;
  // The table's variables are ticked on its own page, not under Variables...
  unsigned GetNoInstanceMessageId() const override { return IDS_SPC_TABLE_NO_VARIABLES; }
  void BuildInstance(uint16_t index, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) override {
    BuildTable(index, data, page);
  }
  void BuildTable(uint16_t index, CSPCAllData& data, CReportPageData& page);

  // 0 is never added.
  void AddVariableId(uint16_t id);
  void RemoveVariableId(uint16_t id) { selected_.erase(id); }
  bool IsVariableSelected(uint16_t id) const { return selected_.count(id) != 0; }
  const std::set<uint16_t>& GetSelectedIds() const { return selected_; }
  // The selected ids that the document's list holds, ascending.
  std::vector<uint16_t> GetPresentVariableIds() const;

  uint16_t GetSort() const { return sort_; }
  void SetSort(uint16_t s) { sort_ = s; }
  uint16_t& SortRef() { return sort_; }

  // Widths of the file and text columns from their longest texts (in
  // characters): the text takes the rest of 284.
  static int FileColumnWidth(size_t longestFile, size_t longestText);
  // Shrinks every column in proportion when together they are wider than
  // the table's rectangle.
  static void FitColumnsToWidth(CReportTableData& table);
  // The width (page units) a column needs to show its title's widest word
  // and its widest cell (in the table's cell style), at least atLeast.
  static int FittedColumnWidth(const CStr& title, const std::vector<CStr>& cells, int cellStyle, int atLeast);

 private:
  // A spreadsheet file takes every column in one instance.
  bool ToSpreadsheet() const;

  uint16_t sort_ = NSPC::kSortTime;
  std::set<uint16_t> selected_;
};
