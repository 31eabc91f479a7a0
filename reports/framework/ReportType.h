// CReportType: the base of every gas-adsorption report type. It adds to a
// report type the protocol the family's report generator and interactive
// editors drive — count the data sets, compute and plot, title and build
// each page, take part in validation — and what all of them share: the
// report's pressure range, two view flags of the editors, the point
// exclusions stored after the record, and recurring page pieces.
//
// The family's own classes (its data sets, collected pressure table,
// validation report and pressures dialogs) live above this library. The base
// reaches them through the interfaces below, which the family implements and
// installs (SetFamilyHooks); until it does, the pressures dialog and the
// validation warning do nothing, MakeDataSet answers null and no exclusion
// part is stored.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/PressureRange.h"
#include "reports/framework/ReportID.h"
#include "reports/framework/ReportTypeBase.h"

class CReportOptionsBase;
class CReportListBase;
class CReportGraphData;
class CReportGraphCurve;
class CReportTextData;
class CReportTableData;
class CQdEditor;
class CInteractive;
// A gas-adsorption report type's taker-over of older report settings
// (defined by the family).
class COldReportConverter;
namespace plat {
class Window;
}

// One data set of a report run (the sample or an overlay), as the report
// types see it; the family's data sets implement it.
class CReportDataSet {
 public:
  virtual ~CReportDataSet() = default;
  virtual CFileSpec GetSampleFile() const = 0;
  // The sample's report options (null when it has none).
  virtual CReportOptionsBase* GetReportOptions() const = 0;
};
using GADList = std::vector<std::shared_ptr<CReportDataSet>>;

// The sample's collected pressure table as far as the point exclusions need
// it: a row per point and an exclusion bit per report of the report list it
// refers to.
class CPointExclusionTable {
 public:
  virtual ~CPointExclusionTable() = default;
  virtual uint32_t GetRowCount() const = 0;
  virtual bool GetExclusionBit(uint32_t row, int bit) const = 0;
  virtual void SetExclusionBit(uint32_t row, int bit, bool on) = 0;
  // The bit of each row from the first to the last of both the table and
  // bits, as SetExclusionBit sets it row by row.
  virtual void SetExclusionColumn(int bit, const std::vector<bool>& bits);
  virtual const CReportListBase* GetReportList() const = 0;
};

class CReportType;

// What the gas-adsorption family supplies to the base.
struct SGasAdsReportHooks {
  // The collected pressure table of the sample whose gas-adsorption report
  // options hold the report type; null when it is not held so.
  std::function<CPointExclusionTable*(const CReportType&)> exclusionTable;
  // A data set of that sample filled from its collected data.
  std::function<std::shared_ptr<CReportDataSet>(const CReportType&)> makeDataSet;
  // The pressures dialog (with BET settings when given); true when accepted.
  std::function<bool(CReportType&, plat::Window* parent, const std::shared_ptr<CReportDataSet>& data,
                     CPressureRange& range, void* betSettings, uint16_t* value)>
      pressuresDialog;
  // Copies the data set's exclusion bits for the report back into the sample.
  std::function<void(CReportType&, const std::shared_ptr<CReportDataSet>& data)> storeExclusions;
  // Whether the validation report type checks the report of this id.
  std::function<bool(CReportTypeBase& validation, ReportID id)> validationChecks;
};

// The editors of one report type, installed by the family's editor layer
// under the report-list id (the report types live below the window layer).
// options: the type's options form in the given frame (a child document
// frame of the sample or report-options window), true when it was shown;
// interactive: the type's interactive editor as a page of the sample's
// document frame, for the type's own view index, true when created;
// dialog: the modal options dialog that an interactive editor opens, true
// on OK. Each measures its dialog template first and opens nothing when
// the template is missing.
struct SReportEditors {
  std::function<bool(CReportType& report, plat::Window* frame)> options;
  std::function<bool(CReportType& report, plat::Window* parent, CReportType* isotherm, std::shared_ptr<void> generator,
                     uint16_t view)>
      interactive;
  std::function<bool(CReportType& report, CInteractive* editor, int value)> dialog;
};

class CReportType : public CReportTypeBase {
 public:
  enum : unsigned {
    IDS_SAMPLE_TABLE = 6461, IDS_VALIDATION_WARNING = 8054, IDS_SAMPLE_LOG_ALT = 3724, IDS_SAMPLE_LOG = 3313,
    IDS_COMPANION = 5062,
  };
  static void SetFamilyHooks(SGasAdsReportHooks hooks);
  static const SGasAdsReportHooks& GetFamilyHooks();
  // Installs (or, with an empty set, removes) the editors of a list id.
  static void SetEditors(uint16_t listId, SReportEditors editors);
  // Null when none are installed for the id.
  static const SReportEditors* FindEditors(uint16_t listId);

  CReportType(const CFileSpec& path, EHrxState mode);
  explicit CReportType(CCoordSubset* owner);
  ~CReportType() override = default;

  // The record is followed by the point exclusions (files and snapshots).
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;

  virtual CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                         CReportDataItemBase* last);
  virtual uint16_t GetDataSetCount(const GADList& data);
  virtual bool PlotsAllDataSets() { return false; }
  virtual CStr GetPageTitle(uint16_t pageIndex);
  virtual void SetAllDataSets(bool on) { allDataSets_ = on ? 1 : 0; }
  // The user's own Show Overlays choice of the interactive editor: it shows
  // or hides the overlays now and is kept with the sample's record, so that
  // the editor opens as it was left.
  void ChooseOverlaysShown(bool on) {
    SetAllDataSets(on);
    overlaysHidden_ = on ? 0 : 1;
  }
  bool AreOverlaysChosenHidden() const { return overlaysHidden_ != 0; }
  virtual void SetShowImportedData(bool on) { importedData_ = on ? 1 : 0; }
  // The installed editors of the report's list id; without them nothing
  // opens and the answer is false (0).
  virtual bool OpenInteractiveEditor(plat::Window* parent, CReportType* isotherm, std::shared_ptr<void> generator,
                                     uint16_t view);
  // One interactive view when an interactive editor is installed for the
  // report's list id, else none (types with several views say so).
  uint16_t GetInteractiveViewCount() override;
  int EditWithDialogs(plat::Window* parent) override;
  bool RunInteractiveDialog(CInteractive* editor, int value) override;
  virtual CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                                    CReportDataItemBase* last) {
    return last;
  }
  virtual bool TakesPartInValidation() { return false; }
  virtual bool RunChecks(const GADList& data) = 0;
  virtual void SetStaticOption(bool on) {}
  // Created with new; the caller deletes it. Null: nothing to take over.
  virtual COldReportConverter* CreateOldSettingsConverter() { return nullptr; }
  virtual bool DoPlotReport(const GADList& data, uint16_t count) = 0;

  CReportDataItemBase* RunPlotReport(const GADList& data, CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* AddValidationWarning(const GADList& data, CReportPageData& page, CReportDataItemBase* last);
  CReportGraphCurve* AddSampleCurve(CReportGraphData& graph, const CStr& title, int xAxis, int yAxis, uint16_t series,
                                    int companionKind, bool fitLine, uint16_t alternateSeries);
  void EditReportPressures(plat::Window* editorWindow, CPressureRange& range, void* betSettings, uint16_t* value,
                         const std::function<void()>& markModified = {});
  std::shared_ptr<CReportDataSet> MakeDataSet() const;

  CPressureRange& GetPressureRange() { return range_; }
  bool GetAllDataSets() const { return allDataSets_ != 0; }
  bool GetShowImportedData() const { return importedData_ != 0; }

  // The point-exclusion part: written after the record when the report type
  // sits in the options of a sample; the bit is this report's position in
  // the report list the pressure table refers to.
  void SerializeWithExclusions(SStreamRef& ref);
  // The sample reads its report options before its collected data: the
  // exclusions read with the record are applied again once the pressure
  // table holds its rows (and then forgotten).
  void ApplyStoredExclusions();
  // A record read once the pressure table holds its rows has applied its
  // exclusions as it was read: nothing is left to apply again.
  void ForgetStoredExclusions() {
    storedExclusions_.clear();
    hasStoredExclusions_ = false;
  }
  static void RegisterMeta();

 private:
  void Init();
  void ApplyExclusions(const std::vector<bool>& bits);

  CPressureRange range_;
  std::vector<bool> storedExclusions_;
  bool hasStoredExclusions_ = false;
  uint8_t allDataSets_ = 1;
  uint8_t importedData_ = 1;
  uint8_t overlaysHidden_ = 0;
};

// The page title string of a gas-adsorption report-list id (0 when none).
unsigned GasAdsPageTitleId(ReportID id, bool sampleLogOption);
