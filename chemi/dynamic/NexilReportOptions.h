// CNexilReportOptions: the report options of a flow-chemisorption sample,
// method or report-options file (record type 702; the selective-adsorption
// samples use the same record as type 908). On top of the common options
// they keep the peak-integration settings all the family's reports share
// (a child record of type 906) and an experiment selection.
//
// Body (version 7): the common report-options body, then the integration
// settings record (its version byte, then the integration options' own
// record). Version 6 has no integration settings (they keep their
// defaults); bodies older than 6 are the older report-options form.
//
// CSelectedExperiments body: u16 count, u16 reserved, the default entry,
// then the entries, each as a record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/RecordList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NFlowChem {
struct SImportedHeader;
}
namespace plat {
class Window;
}


// The peak-integration settings as a record of their own (type 906).
class CIntegrationOptionsSubset : public CCoordSubset {
 public:
  enum : unsigned {
    IDS_TITLE = 22764,
    IDS_ROW_BASELINE = 22765,
    IDS_BASELINE_OFF = 22766,
    IDS_BASELINE_ON = 22767,
    IDS_ROW_HEIGHT = 22768,
    IDS_ROW_SMOOTHING = 22769,
    IDS_ROW_SENSITIVITY = 22770,
    IDS_ROW_SKIM = 22771,
    IDS_ROW_CLUSTER = 22772,
    IDS_ROW_AREA = 22773,
    IDS_ROW_SLOPE = 22774,
    IDS_POINTS = 10324,
  };
  explicit CIntegrationOptionsSubset(CCoordSubset* owner);
  EFMDataID GetTypeId() const override { return 906; }
  void Reset() override { options_->Reset(); }
  bool Read(std::istream& is) override { return options_->Load(is); }
  bool Write(std::ostream& os) override { return options_->Save(os); }
  // The parameter/value table of the settings, after the anchor.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor);
  using CCoordSubset::AddReportTable;

  std::shared_ptr<CIntegrationOptions> GetOptions() const { return options_; }

 private:
  std::shared_ptr<CIntegrationOptions> options_;
};

class CNexilReportOptions : public CReportOptionsBase {
 public:
  static constexpr uint8_t kVersion = 7;
  static constexpr uint16_t kReportList = 901;
  enum : int { IDD_OPTIONS_EDITOR = 21022, IDC_INTEGRATION = 115 };
  enum : ReportID {
    kSummaryList = 2000,
    kExcludedWithout6157 = 2001,
    kPulseList = 2004,
    kTprList = 2006,
    kDefaultList1 = 2007,
    kDefaultList2 = 2008,
    kSelectiveList = 2500,
  };

  // Owned by a sample or method; the prototypes are the family's report
  // list (none: no report types).
  CNexilReportOptions(CCoordSubset* owner, const CReportListBase* prototypes);
  // The root record of a report-options file.
  CNexilReportOptions(const CFileSpec& file, EHrxState state, const CReportListBase* prototypes);
  ~CNexilReportOptions() override;

  EFMDataID GetTypeId() const override { return 702; }
  uint8_t GetVersion() const override { return kVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

  // The report ids the document's options leave out of the offered types.
  std::set<ReportID> ExcludedReports() const;

  std::shared_ptr<CIntegrationOptionsSubset> GetIntegrationSettings() const { return integration_; }
  std::shared_ptr<CIntegrationOptions> GetIntegrationOptions() const { return integration_->GetOptions(); }
  std::shared_ptr<CSelectedExperiments> GetSelectedExperiments() const { return selection_; }
  uint8_t GetEditorFlag1() const { return editorFlag1_; }
  void SetEditorFlag1(uint8_t f) { editorFlag1_ = f; }
  uint8_t GetEditorFlag2() const { return editorFlag2_; }
  void SetEditorFlag2(uint8_t f) { editorFlag2_ = f; }

  // Every report's experiment selection, then the options' own, brought in
  // step with the experiments of the sample file.
  void SyncExperimentSelections(const CExperimentList& experimentList, const CFileSpec& file);

  // A sample imported from an instrument text file reports its summary,
  // and the pulse or TPR report its analysis kind (4, 8) calls for.
  void SelectImportDefaults(const NFlowChem::SImportedHeader& importHeader);

  // The base answer for the sample status word; the graphs of the list are
  // numbered in any case.
  bool IsValidForState(uint16_t context) override;

  // The options table, then the integration settings' table.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  // The integration settings' table alone.
  CReportDataItemBase* AddIntegrationReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
    return integration_->AddReportTable(page, showLabels, anchor);
  }

  // The integration settings' dialog, installed by the window layer: true
  // when the user confirmed it.
  using IntegrationEditor = std::function<bool(CIntegrationOptions& options)>;
  static void SetIntegrationEditor(IntegrationEditor editor);
  static bool EditIntegration(CIntegrationOptions& options);

  // The options' page in the parent window (a document container), installed
  // by the window layer: false when it could not be made.
  using OptionsEditor = std::function<bool(CNexilReportOptions& options, plat::Window* parent)>;
  static void SetOptionsEditor(OptionsEditor editor);
  bool EditOptions(plat::Window* parent);

 protected:
  void Initialize(const CReportListBase* reportList);

 private:
  std::shared_ptr<CIntegrationOptionsSubset> integration_;
  std::shared_ptr<CSelectedExperiments> selection_;
  uint8_t editorFlag1_ = 1;
  uint8_t editorFlag2_ = 1;
};

class CSelectiveAdsReportOptions : public CNexilReportOptions {
 public:
  using CNexilReportOptions::CNexilReportOptions;
  EFMDataID GetTypeId() const override { return 908; }
};

// The family's report list (registered as list 901), or null before the
// start-up registered it.
const CReportListBase* FlowChemReportPrototypes();
std::unique_ptr<CNexilReportOptions> CreateSampleReportOptions(CCoordSubset* sample);
std::unique_ptr<CNexilReportOptions> CreateSelectiveAdsSampleReportOptions(CCoordSubset* sample);
std::unique_ptr<CNexilReportOptions> CreateNexilReportOptions(const CFileSpec& file, EHrxState state);
std::unique_ptr<CNexilReportOptions> CreateSelectiveAdsReportOptions(const CFileSpec& file, EHrxState state);
