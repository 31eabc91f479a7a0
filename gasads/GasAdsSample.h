// CGasAdsSample: the root record of every gas-adsorption document — a sample
// file ("*.SMP"), and through its subclasses a method file (CGasAdsMethod)
// and the family's default sample (CGasAdsDefaultSample). It owns the
// records of the document (sample information, tube, degas conditions,
// analysis conditions with their adsorptive, report options, collected
// data), builds and wires them, reads and writes them as one unit, repairs
// files that mislabelled instruments left behind (the model fix-ups), and is
// the entry point of the editors, reports and scripts.
//
// The records are made through the factories of GasAdsRecordHolders.h; those
// whose classes are still to come are carried byte for byte.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "documents/SampleBase.h"
#include "gasads/GasAdsRecordHolders.h"

class CAdsorptiveDataSubset;
class CContainer;
class CReportModel;
namespace plat {
class Window;
}

class CGasAdsSample : public CSampleBase {
 public:
  enum : unsigned {
    IDS_MODEL_MISMATCH = 1407,
    IDS_REFPROP_NOT_LOADED = 8624,  // %1% the library file, %2% the loader's reason
    IDS_REPORTS_NOT_AVAILABLE = 10790,
    IDS_HEAD_INFO = 1821,
    IDS_HEAD_TUBE = 6961,
    IDS_HEAD_DEGAS = 8323,
    IDS_HEAD_ANALYSIS = 1835,
    IDS_HEAD_ADSORPTIVE = 3240,
    IDS_HEAD_REPORT_OPTIONS = 1898,
    IDS_HEAD_ENTERED_DATA = 1916,
    IDS_HEAD_COLLECTED_DATA = 1917,
    IDS_TRANSPIRATION_TITLE = 6972,
    IDS_TUBE_DIAMETER_ROW = 6715,
    IDS_MILLIMETRES = 10282,
    IDS_META_ROOT = 3434,
    IDS_META_INFO = 3435,
    IDS_META_TUBE = 8650,
    IDS_META_DEGAS = 8651,
    IDS_META_ANALYSIS = 3436,
    IDS_META_REPORT_OPTIONS = 3437,
    IDS_META_COLLECTED = 3438,
  };
  // Instrument options the sample asks.
  enum : int { kOptionTube = 1035, kOptionKeepPoOption = 1048, kOptionUpgradeCollected = 1031 };
  // The status bits that clear the collected data when the hub announces them.
  static constexpr SampleStatus kResetStatusBits = SAMPLE_STATUS_ENTERED | SAMPLE_STATUS_NEW;

  // readByRegister: the maker registers the sample at once (FinishCreate
  // with a read), which reads every record of the file in its order; the
  // records made here then leave their own first read to it.
  CGasAdsSample(const CFileSpec& path, EHrxState state, bool readByRegister = false);
  ~CGasAdsSample() override;

  EFMDataID GetTypeId() const override { return GASADS_SUBSET_SAMPLE; }
  // The second construction step of every creator: registers (and reads,
  // when read is set) and applies the model fix-ups.
  virtual void FinishCreate(bool read);

  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  // A sample (not a method) is also saved as a method file: its settings
  // with its naming settings first, without its data.
  // A method's file (*.MTH) from the sample and, from a sample of data, its
  // alpha-s reference (*.ALS) and thickness (*.THK) curves.
  std::vector<int32_t> GetSubfileKinds() const override;
  bool SaveSubfile(const CFileSpec& path) override;
  // The writer of the curve files, installed with the family's reports.
  using CurveExporter = std::function<bool(CGasAdsSample& sample, const CFileSpec& path)>;
  static void SetCurveExporter(CurveExporter exporter);
  int SaveAs(const CFileSpec& path) override;
  void InitNew() override;
  void SetStatus(SampleStatus status) override;
  bool IsFamilyEnabled() override;
  void GenerateReports(std::shared_ptr<CReportModel> model) override;
  int LoadSetupFrom(const CFileSpec& path, int force) override { return LoadDefinitionFrom(path, force != 0); }
  void AddScriptParameters(CScriptParameters* parameters) override;
  // The tables of an export of the file: the settings records, the data
  // and the log, each under its heading (on the model's last page, or a new
  // one, when there is no anchor).
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The same chosen by export flags: 0 headings, 1 sample log, 2 settings
  // records, 3 and 4 collected data.
  struct SExportFlags {
    bool headings = true, log = false, settings = false, data = false, reportOptions = true;
    // The conditions' target-pressure table, and their short form for data
    // entered by hand (an export's choice; the options report shows them whole).
    bool pressureTable = true, shortConditionsWhenEntered = false;
    // The tube's table whatever option 1035 says: the options report lists
    // every record the sample holds, an export only a tube the model uses.
    bool everyTube = false;
    // What of the collected data (CGasAdsCollectedData::kReport...).
    uint16_t dataSelection = 1;
  };
  // An export's description, chosen by the user's export options: flag 0
  // headings and labels, flag 1 the sample log, flag 2 the settings records,
  // flag 5 the conditions' target pressures with them, flag 3 the collected
  // data as measured (times, Po and temperature, free space), flag 4 the
  // points with their relative pressures reduced.
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;
  CReportItem* AddReportTables(CReportModel* model, CReportItem* page, CReportItem* anchor, SExportFlags flags);
  // The data tables alone (headings on).
  void AddDefaultReportTable(CReportItem* item) override;
  // The body of the options report: the settings records under their
  // headings, then, where the model corrects for thermal transpiration and
  // the options ask for it, the tube diameter used. Answers the last item.
  CReportItem* AddOptionsReportBody(CReportItem* page, CCoordSubset* reportOptions, CReportItem* anchor);
  // The report selection and the count of selected reports with output are the report options'.
  bool SelectReports() override;
  // The interactive report editors: one view per interactive view of each
  // report type of the report options' list that has its editor installed,
  // in list order. Opening needs the isotherm report (list id 102) in the
  // list; the data sets come from a report run without output, shared with
  // the editor.
  int GetInteractiveEditorCount() override;
  CStr GetInteractiveEditorName(int n) override;
  bool OpenInteractiveEditor(plat::Window* parent, int n) override;
  // Fills the sample from a data file of an older instrument or program
  // (GasAdsLegacyImport.cpp).
  uint16_t ImportForeignFile(CStr& message, const CFileSpec& source, int option) override;
  int CountOutputReports() override { return reportOptions_ ? reportOptions_->CountSelectedReports() : 0; }
  std::vector<int> ListOutputReports() override {
    return reportOptions_ ? reportOptions_->ListSelectedReports() : std::vector<int>();
  }
  int WriteRecordsTo(CSubsetFile* file) override { return WriteCollectedData(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& nextPath, const CFileSpec& source) override {
    PrepareNewSampleName(out, nextPath, source);
  }

  CSampleInformationBase* GetSampleInfo() override { return info_.get(); }
  const CSampleInformationBase* GetSampleInfo() const override { return info_.get(); }
  CollectedDataBase* GetCollectedData() override { return collected_.get(); }
  const CollectedDataBase* GetCollectedData() const override { return collected_.get(); }
  CCoordSubset* GetSampleTube() const { return tube_.get(); }
  CCoordSubset* GetDegasConditions() const { return degas_.get(); }
  CCoordSubset* GetAnalysisConditions() const { return analysis_.get(); }
  CCoordSubset* GetReportOptions() const { return reportOptions_.get(); }
  CAdsorptiveDataSubset* GetAdsorptive() const { return adsorptive_; }

  // Run on every status change of the file (SetStatus): statuses 4 and 8
  // clear the collected data, 4 leaves one empty row for entering data (a
  // view given is hidden meanwhile).
  void OnEditDisable(const std::function<void(bool show)>& showView, SampleStatus status);
  // Takes the settings of another sample or method file (not its data);
  // refused while the sample holds data unless forced.
  bool LoadDefinitionFrom(const CFileSpec& source, bool force);
  // The naming of the next sample made from source (a method file or the
  // default sample).
  void PrepareNewSampleName(NewSampleIDControl& control, CFileSpec& nextPath, const CFileSpec& source);
  // The parameter dictionary of user-defined scripts, ten keys in order.
  void FillPythonParameters(CScriptParameters& parameters);
  int WriteCollectedData(CSubsetFile* file);

  // The pages of the document container: 0 the simple editor, 1 the full
  // editor. The window layer installs how they are made.
  using EditorPageFactory = std::function<bool(CGasAdsSample& sample, CContainer* parent)>;
  static void SetEditorPageFactories(EditorPageFactory simple, EditorPageFactory full);
  virtual bool CreateSimpleEditor(CContainer* parent);
  virtual bool CreateFullEditor(CContainer* parent);

  // The report run of one sample; none is installed until report generation
  // exists, and then GenerateReports says so instead of answering done.
  using ReportGenerator = std::function<void(CGasAdsSample& sample, std::shared_ptr<CReportModel> model)>;
  static void SetReportGenerator(ReportGenerator generator);
  // The data sets an interactive editor starts from (the sample's report run
  // without output), made by the report layer, which installs this with its
  // report list; without it no interactive editor opens.
  using InteractiveDataFactory = std::function<std::shared_ptr<void>(CGasAdsSample& sample)>;
  static void SetInteractiveDataFactory(InteractiveDataFactory factory);

  // The model fix-ups on their own (FinishCreate runs them on a valid record).
  void ApplyModelFixUps();
  // Older stored collected data brought to the current meaning on open.
  void UpgradeOlderCollectedData();
  void TakeStoredMolecularWeight();
  // The collected data take the analysis conditions' Po, temperature and
  // free-space settings and the adsorptive's non-ideality and
  // compressibility data: when the records are wired, once the conditions
  // are read, and before imported older data are converted. What the
  // collected data store of their own is read over it afterwards.
  void GiveCollectedDataAnalysisContext();
  // The sample's gas once its records are read or taken from another file:
  // a record left new is the default gas's, the collected data take its
  // compressibility data, and they the conditions' Po and bath with it.
  void SettleAdsorptive();
  // Whether the collected data state their gas (points entered per gram do
  // not, and leave the gas to the user): known once they are read or set.
  void NoteWhetherDataStateTheGas();
  // The free-space editor's non-ideality choice reaches the adsorptive:
  // true converts densities with its fixed factor (the non-ideality factor
  // applied), false takes the conversion from its compressibility data. The
  // reduction reads the adsorptive, so the next report follows the choice.
  void SetCompressibilityCorrection(bool fixedFactor);

  // The reflection description: the six records in order, each by its own
  // class's description (registered at start-up).
  static void RegisterMeta();

 protected:
  // Reads the records of a default sample (no tube, degas, data or log).
  uint16_t ReadDefinitionRecords(CSubsetFile* file);
  int WriteNamingControl(CSubsetFile* file);
  bool HasModel(const CStr& model) const;

 private:
  bool BuildRecords();
  int WriteSettingsRecords(CSubsetFile* file);
  int CarryUnreadRecords(CSubsetFile& from, CSubsetFile& to);

  std::unique_ptr<CSampleInformationBase> info_;
  std::unique_ptr<CCoordSubset> tube_;
  std::unique_ptr<CCoordSubset> degas_;
  std::unique_ptr<CCoordSubset> analysis_;
  CAdsorptiveDataSubset* adsorptive_ = nullptr;  // inside the analysis conditions
  std::unique_ptr<CCoordSubset> reportOptions_;
  std::unique_ptr<CollectedDataBase> collected_;
  // The file the records were read from, while a save under a new name
  // carries the records no class here reads.
  CSubsetFile* carryFrom_ = nullptr;
};

// Creators of the file manager (data ids 300 and 338).
CCoordSubset* CreateGasAdsSample(const CFileSpec& path, EHrxState state);
CCoordSubset* CreateGasAdsMethod(const CFileSpec& path, EHrxState state);
// The family's default sample, under the option set of the model name.
CSampleBase* CreateGasAdsDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state);

// The family's finished records in the sample's slots (the collected data;
// a file holding only the common header of collected data, as the plain
// sample wrote it, keeps it in the stand-in).
void InstallGasAdsRecords();
bool HoldsOnlyCommonCollectedHeader(CSubsetFile* file);

// Registers the family's record creators; an empty adsorptive creator
// stands for the family's own.
using GasAdsAdsorptiveCreator = std::function<CCoordSubset*(const CFileSpec& path, EHrxState state)>;
void RegisterGasAdsSampleTypes(const GasAdsAdsorptiveCreator& adsorptiveCreator);
