// CReportOptionsBase: the report options of a sample — which report types a
// report run produces (up to 30 report-list ids, in selection order), the
// family's report types cloned for this sample (their settings are records
// of their own in the same sample file, read and written with the options),
// a title, an option flag and the overlay sample files. The concrete options
// of each family derive from it, clone their prototypes (CreateReports) and
// then register, which reads the record.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "documents/CoordSubset.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportListBase.h"

class CReportTypeBase;
class CReportPageData;
class CReportDataItemBase;
class CReportOptionsTable;
namespace plat {
class Window;
}

class CReportOptionsBase : public CCoordSubset {
 public:
  static constexpr int kMaxSelected = 30;
  static constexpr uint16_t kInnerVersion = 4;
  enum : unsigned { IDS_NAME = 1894, IDS_OVERLAY_FILE = 1896, IDS_DEFAULT_TITLE = 1898, IDS_YES = 10348, IDS_NO = 10349 };

  CReportOptionsBase(const CFileSpec& path, EHrxState mode, bool requireDatabase);
  explicit CReportOptionsBase(CCoordSubset* owner);
  ~CReportOptionsBase() override;

  void CreateReports(const CReportListBase& prototypes, CCoordSubset* owner, const std::set<ReportID>& excluded = {});
  // The same clones, each made when its type is first handed out
  // (CReportListBase::CloneOnDemandFrom): for options opened only to compute
  // a few results.
  void CreateReportsOnDemand(const CReportListBase& prototypes, CCoordSubset* owner);

  // Selection.
  // False (and nothing changes) when the id is selected already, has no
  // report type in the list, or all 30 entries are in use.
  bool SelectReport(ReportID id);
  void DeselectReport(ReportID id);
  void ClearSelection();
  // Keeps the first place of an id selected more than once; the others
  // close up in their order, and the places left free hold 0.
  void KeepFirstOfRepeatedIds();
  bool IsReportSelected(ReportID id) const;
  bool IsSelectedAt(uint16_t listIndex) const;
  virtual CReportTypeBase* GetSelectedReport(uint16_t n) const;
  int CountSelectedReports() override;
  // The list places of the reports a run produces: selected and with output.
  std::vector<int> ListSelectedReports() const override;
  void AddToSelectedIds(int delta);
  uint16_t GetSelectedCount() const { return count_; }
  const std::array<ReportID, kMaxSelected>& GetSelectedIds() const { return ids_; }
  // The report-selection dialog over the main window; true when confirmed.
  // False without the installed dialog.
  bool RunReportSelectDialog();
  using SelectDialogRunner = std::function<bool(CReportOptionsBase&)>;
  static void SetSelectDialogRunner(SelectDialogRunner runner);

  // Accessors.
  virtual CReportListBase* GetReportList() { return &reports_; }
  const CReportListBase& GetReports() const { return reports_; }
  OverlayList* GetOverlayList() { return &overlays_; }
  CStr GetOverlayFile(int i) const { return i >= 0 && i < OverlayList::kMaxFiles ? overlays_.GetFile(i) : CStr(); }
  bool HasExtraFlag() const { return flag_ != 0; }
  uint16_t GetOptionFlag() const { return flag_; }
  void SetOptionFlag(uint16_t f) { flag_ = f; }
  // For a check box bound to the flag.
  uint16_t& OptionFlag() { return flag_; }
  CStr GetLogoFileName() const;
  virtual CStr GetNameText() const { return CStr(IDS_NAME); }
  const CStr& GetDescription() const override { return title_; }
  void SetDescription(const CStr& text) override { title_ = text; }

  virtual void ConvertOldIds() {}
  // Whether the options may serve the reports of a sample in the given
  // status word; families add their own preparation (the base accepts).
  virtual bool IsValidForState(uint16_t context) { return true; }
  virtual void AddOptionRows(CReportOptionsTable& table) {}
  virtual bool LoadFromFile(const CFileSpec& path) { return Load(path, HRX_REPORT) != 0; }
  using CCoordSubset::Load;

  // The record and its report types.
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  // The options record, then each report type's own record of the file: a
  // type whose record the file lacks starts from its defaults, one whose
  // record does not read fails the whole read.
  bool CollectSubsets(CSubsetFile* file);
  // The options record, then each report type's own; true when all were written.
  bool ValidateAll(CSubsetFile* file);
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

 protected:
  // Each report type is a record of the file of its own: it takes a key of
  // its own with the options', so that a report made while the document is
  // open reads the settings its window holds, not those last saved.
  int OnRegistered() override;

 public:
  // The options table: the title, the options' own rows, the overlay files,
  // then a line per report type, each selected one followed by its table.
  virtual CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor);
  using CCoordSubset::AddReportTable;
  static void RegisterMeta();

 private:
  void DropUnknownIds();

  uint16_t count_ = 0;
  std::array<ReportID, kMaxSelected> ids_{};
  CStr title_;
  uint16_t flag_ = 0;
  OverlayList overlays_;
  CReportListBase reports_;
};
