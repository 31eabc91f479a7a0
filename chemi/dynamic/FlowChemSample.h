// CFlowChemSample: the root record of a flow-chemisorption document — a
// sample file (901), and through its subclasses a method file (900), the
// family's default document, and the selective-adsorption (breakthrough)
// sample and default (907). It owns, in the order they are written, the
// sample information (902), the analysis conditions (903), the report
// options (702, or 908 after a breakthrough import) and the collected data
// (703) with its experiments, and reads and writes them as one unit.
//
// Each record slot is made by a factory of its own (FlowChemRecordFactories):
// a record whose class is still to come is held by a stand-in that keeps its
// stored block byte for byte, and a finished class takes its place by
// changing that one factory.
//
// A file whose records cannot all be read keeps what was read; the document
// is marked damaged and a save over its own file is refused, so the good
// file is never replaced by defaults.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"

class CChemLibCollectedData;
class CContainer;
class CReportItem;

enum : EFMDataID {
  FLOWCHEM_SUBSET_DATA_FILE = 700,
  FLOWCHEM_SUBSET_ANALYSIS_LEGACY = 701,
  FLOWCHEM_SUBSET_REPORT_OPTIONS = 702,
  FLOWCHEM_SUBSET_COLLECTED = 703,
  FLOWCHEM_SUBSET_INFO_LEGACY = 706,
  FLOWCHEM_SUBSET_METHOD = 900,
  FLOWCHEM_SUBSET_SAMPLE = 901,
  FLOWCHEM_SUBSET_INFO = 902,
  FLOWCHEM_SUBSET_ANALYSIS = 903,
  FLOWCHEM_SUBSET_SELECTIVE_SAMPLE = 907,
  FLOWCHEM_SUBSET_SELECTIVE_REPORT_OPTIONS = 908,
};

// A record of one type kept as its stored bytes: a missing block is a new
// record (defaults, success), and a record never stored writes nothing.
class CFlowChemRecordHolder : public CCoordSubset {
 public:
  CFlowChemRecordHolder(CCoordSubset* parent, EFMDataID typeId);
  EFMDataID GetTypeId() const override { return typeId_; }
  void Reset() override;
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  bool HasStoredBlock() const { return present_; }
  const std::string& StoredBytes() const { return bytes_; }

 private:
  EFMDataID typeId_;
  bool present_ = false;
  std::string bytes_;
};

struct SFlowChemRecordFactories {
  std::function<std::unique_ptr<CSampleInformationBase>(CCoordSubset* sample)> info;
  std::function<std::unique_ptr<CCoordSubset>(CCoordSubset* sample)> analysis;
  std::function<std::unique_ptr<CCoordSubset>(CCoordSubset* sample, bool selective)> reportOptions;
};
SFlowChemRecordFactories& FlowChemRecordFactories();

class CFlowChemSample : public CSampleBase {
 public:
  enum : unsigned { IDS_EDITOR_OVERLAY = 22746, IDS_EDITOR_STACKED = 22747, IDS_EDITOR_BREAKTHROUGH = 21099,
                    IDS_EDITOR_EXPERIMENT = 21100, IDS_DAMAGED_SAVE_REFUSED = 21773 };
  // Document options of the family that this class tests.
  enum : int { kOptionZorp = 6144, kOptionYelk = 6145, kOptionJevk = 6147, kOptionSelective = 6158 };

  CFlowChemSample(const CFileSpec& path, EHrxState state);
  ~CFlowChemSample() override;

  EFMDataID GetTypeId() const override { return FLOWCHEM_SUBSET_SAMPLE; }
  // Registers with the hub and reads (with read) or only registers the key.
  void InitDocument(bool read);

  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int SaveAs(const CFileSpec& path) override;
  // A sample (not a method or the breakthrough variant) is also saved as a
  // method file beside itself: its settings, naming settings first.
  std::vector<int32_t> GetSubfileKinds() const override;
  void InitNew() override;
  bool IsFamilyEnabled() override;
  int GetInteractiveEditorCount() override;
  CStr GetInteractiveEditorName(int n) override;
  void AddScriptParameters(CScriptParameters* parameters) override {}
  int WriteRecordsTo(CSubsetFile* file) override { return WriteAnalysisRecords(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& source) override;
  int LoadSetupFrom(const CFileSpec& path, int force) override { return LoadDefinitionFrom(path, force != 0); }
  // A new sample set up from a method: the method's information, conditions
  // and report options, only while the sample holds no data (status 8); the
  // model selection of the information stays and the graphs start from their
  // default signals. 1 when all three loaded.
  int LoadFromMethod(const CFileSpec& path) { return LoadDefinitionFrom(path, false) ? 1 : 0; }
  // The report-selection dialog over the report options; true when confirmed.
  bool SelectReports() override;
  int CountOutputReports() override { return reportOptions_ ? reportOptions_->CountSelectedReports() : 0; }
  std::vector<int> ListOutputReports() override {
    return reportOptions_ ? reportOptions_->ListSelectedReports() : std::vector<int>();
  }
  // A Zolt instrument's text file as one new experiment (ZoltImport.cpp):
  // read whole before anything of the sample changes; 1 when taken, else 0
  // with the reason (and the line at fault) appended to message.
  uint16_t ImportDataFile(CStr& message, const CFileSpec& source, int option);
  // A new or imported sample takes the family default sample's metal
  // loadings unless its own table loads a metal; true when it took them.
  bool TakeDefaultLoadings();
  uint16_t ImportForeignFile(CStr& message, const CFileSpec& source, int option) override;
  // The report run of the family, through the generator the report layer
  // installs with the family's report list.
  void GenerateReports(std::shared_ptr<CReportModel> model) override;
  using ReportGenerator = std::function<void(CFlowChemSample& sample, CReportModel& model)>;
  static void SetReportGenerator(ReportGenerator generator);
  // After a sample is read: the settings older bodies of report types kept
  // go to the experiments they describe. The report layer, which knows those
  // types, installs it with the report list (whose types a sample's report
  // options hold only once it is registered).
  using ReportSettingsHandOver = std::function<void(CFlowChemSample& sample)>;
  static void SetReportSettingsHandOver(ReportSettingsHandOver handOver);

  CSampleInformationBase* GetSampleInfo() override { return info_.get(); }
  const CSampleInformationBase* GetSampleInfo() const override { return info_.get(); }
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;
  CChemLibCollectedData* GetChemCollectedData() const { return collected_.get(); }
  CCoordSubset* GetAnalysisConditions() const { return analysis_.get(); }
  CCoordSubset* GetReportOptions() const { return reportOptions_.get(); }
  // Overlay sample i of the report options, opened to be read; null for an
  // empty entry, a missing file, this sample's own file or a file that does
  // not read. A relative entry is taken from this sample's folder.
  std::unique_ptr<CFlowChemSample> OpenOverlaySample(size_t i) const;
  // Every gas the sample uses: its collected data's gases once it holds
  // data (status 1, 2 or 4), then each program step's. Set is the program's
  // gas-description set; the steps are reached through the program layer
  // (these two are defined in program/FlowChemSampleGases.h).
  template <class Set>
  void CollectGasDescriptions(Set& set);
  // Every experiment step of the list (types 0-5, with a metal table of its
  // own) takes a copy of this sample's metal table carrying the step's own
  // stoichiometry by metal name. List is the program's step list.
  template <class List>
  void RefreshStepMetalTables(List& steps);

  // Statuses with bit 2 or 3 set in the flag word reset the collected data.
  void ResetCollectedDataOnFlags(unsigned flags);
  // The settings of a method (or another sample): information, conditions
  // and report options; only while this sample holds no data (status 8)
  // unless forced. The model selection of the information is kept.
  bool LoadDefinitionFrom(const CFileSpec& source, bool force);
  // Sample log, analysis conditions and collected data, in this order.
  int WriteAnalysisRecords(CSubsetFile* file);

  // A file that could not be read whole: what was read is kept, a save over
  // the document's own file is refused.
  bool IsDamaged() const { return damaged_; }
  bool IsSelective() const;

  // The settings pages in sequence in the parent (a document container):
  // the information, then the acquisition settings of a mass-spectrometer
  // data set or else the analysis conditions (neither on the breakthrough
  // instrument), then the report options; a method and the default sample
  // show their naming with the information. 1 when every page of the
  // sequence was made; the pages made before a refused one stay.
  int EditSettings(plat::Window* parent);
  int EditWithDialogs(plat::Window* parent) override { return EditSettings(parent); }
  // The data came from a mass spectrometer: the first experiment has
  // linked mass-spectrometer experiments and no points of its own.
  bool HoldsMassSpecDataSet() const;
  // The window layer's pages of the sequence, each installed by the editor
  // it makes: false when that page cannot be made. The information page is
  // the sample's, the method's or the default sample's (with the naming).
  struct SSettingsPages {
    std::function<bool(CFlowChemSample& sample, plat::Window* parent)> information;
    std::function<bool(CFlowChemSample& sample, plat::Window* parent)> massSpec;
    std::function<bool(CFlowChemSample& sample, plat::Window* parent)> conditions;
  };
  static SSettingsPages& GetSettingsPages();
  // The one-page editor of the document (the sample's with its method
  // choice, the method's, the default sample's), installed by the window
  // layer: false when its form cannot be made. The breakthrough default
  // sample has none and answers true.
  using EditorViewFactory = std::function<bool(CFlowChemSample& sample, CContainer* parent)>;
  static void SetEditorViewFactory(EditorViewFactory factory);
  bool CreateEditorView(CContainer* parent);
  // The options report's sections: the information, the program with the
  // gases it uses, and the integration settings, each under its heading;
  // built by the export layer, which installs how. Answers the last item
  // (after, while none is installed).
  using OptionsSections = std::function<CReportItem*(CFlowChemSample& sample, CReportItem* page, CReportItem* after)>;
  static void SetOptionsSectionsBuilder(OptionsSections builder);
  static bool HasOptionsSectionsBuilder();
  CReportItem* AddOptionsSections(CReportItem* page, CReportItem* after);

  static void RegisterMeta();

 protected:
  uint16_t ReadDefinitionRecords(CSubsetFile* file);
  int WriteSettingsRecords(CSubsetFile* file);
  int WriteDocument(CSubsetFile* file, bool namingFirst);
  bool BuildRecords(bool selective);

  std::unique_ptr<CSampleInformationBase> info_;
  std::unique_ptr<CCoordSubset> analysis_;
  std::unique_ptr<CCoordSubset> reportOptions_;
  std::unique_ptr<CChemLibCollectedData> collected_;
  bool damaged_ = false;
};

class CFlowChemMethod : public CFlowChemSample {
 public:
  using CFlowChemSample::CFlowChemSample;
  EFMDataID GetTypeId() const override { return FLOWCHEM_SUBSET_METHOD; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

class CFlowChemDefaultSample : public CFlowChemSample {
 public:
  using CFlowChemSample::CFlowChemSample;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

class CSelectiveAdsSample : public CFlowChemSample {
 public:
  CSelectiveAdsSample(const CFileSpec& path, EHrxState state);
  EFMDataID GetTypeId() const override { return FLOWCHEM_SUBSET_SELECTIVE_SAMPLE; }
};

class CSelectiveAdsDefaultSample : public CSelectiveAdsSample {
 public:
  using CSelectiveAdsSample::CSelectiveAdsSample;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

// Factories of the file manager.
CCoordSubset* NewFlowChemMethod(const CFileSpec& path, EHrxState state);
CCoordSubset* NewFlowChemSample(const CFileSpec& path, EHrxState state);
CCoordSubset* NewSelectiveAdsSample(const CFileSpec& path, EHrxState state);
CCoordSubset* NewFlowChemSampleFromDataFile(const CFileSpec& path, EHrxState state);
CFlowChemSample* CreateFlowChemSample(const CFileSpec& path, EHrxState state, bool read);
CCoordSubset* NewFlowChemReportOptions(const CFileSpec& path, EHrxState state);
CCoordSubset* NewSelectiveAdsReportOptions(const CFileSpec& path, EHrxState state);
CSampleBase* NewFlowChemDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state);
CSampleBase* NewSelectiveAdsDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state);

// Start-up: the option sets of the family's ten model names (the given
// name's set selected), then the document types.
void RegisterFlowChemModelOptions(const CStr& modelName);
using FlowChemAdsorptiveFactory = std::function<CCoordSubset*(const CFileSpec& path, EHrxState state)>;
void RegisterFlowChemDocumentTypes(const FlowChemAdsorptiveFactory& adsorptive);
void RegisterSelectiveAdsDocumentTypes();
