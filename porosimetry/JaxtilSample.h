// The documents of the porosimetry family: a sample file (*.SMP), a method
// file (*.MTH) and the family's default sample, from which new samples and
// methods take their settings. A sample owns, in the order they are stored,
// its sample information (with the material), the analysis conditions, the
// report options and the collected data (with the penetrometer); a method
// and the default sample store neither collected data nor sample log.
//
// A file that cannot be read whole resets the sample to its defaults; such
// a sample is never written over the file it came from (Save is refused
// with the read error, Save As to another file is allowed).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "documents/FamilySample.h"

class CJaxtilSampleInfo;
class CJaxtilAnalysisCond;
class CJaxtilReportOptions;
class CJaxtilCollectedData;
class CJaxtilPenetrometerProp;
class CJaxtilMaterialProp;
class CContainer;
class CReportModel;
class CReportItem;
class CReportPageData;

class CJaxtilSample : public CFamilySample {
 public:
  // Sample statuses of the family besides the base's.
  enum : SampleStatus { kStatusMarkedCopy = 16, kStatusAveraged = 32 };

  CJaxtilSample(const CFileSpec& path, EHrxState mode);
  ~CJaxtilSample() override;
  static CJaxtilSample* CreateAndLoad(const CFileSpec& path, EHrxState mode);

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_SAMPLE; }
  EHrxResponse OnEndAnalyzeWriteRequest(const CHrxKey& key) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int SaveAs(const CFileSpec& path) override;
  void InitNew() override;
  bool IsFamilyEnabled() override;
  // What a user script receives of the sample; filled by the reports library.
  void AddScriptParameters(CScriptParameters* parameters) override;
  // The sample's data reduced (the prepared data of the whole range, computed)
  // into a script's dictionary, through the exporter the report layer installs.
  void FillScriptData(CScriptParameters& dictionary);
  int WriteRecordsTo(CSubsetFile* file) override { return WriteCollectedData(file); }
  // The naming of a new sample made from methodPath (a method file or the
  // family's default sample): the method's own file-name template and
  // sequence when it keeps them (the sequence advanced and saved in the
  // method file), else the default sample's template; path is the file
  // name proposed.
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) override;
  // The naming control and file path of a new sample made from the method:
  // the method's folder, file-name template and sequence, the default
  // sample's where the method has none.
  void MakeNewSampleControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath);
  // Flags 4 (entered data) or 8 (a new sample): the collected data are
  // reset, entered data starting from one point; the view shown over them
  // is hidden meanwhile. Other flags change nothing.
  void OnClearData(const std::function<void(bool show)>& showView, unsigned flags) override;
  int LoadSetupFrom(const CFileSpec& path, int force) override { return LoadMethodFrom(path, force); }
  // The report run is installed by the family's reports library.
  int CountOutputReports() override;
  std::vector<int> ListOutputReports() override;
  // The report-list dialog of the report options; true unless cancelled.
  bool SelectReports() override;
  // The sample's data export on the model's last page, by the export flags
  // the export dialog stored.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The export's description as the options of this export choose (flag k
  // of the options in bit k of the tables' flags).
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;
  // Its sections after anchor by those flags (flag k in bit k): headings
  // (0), the report options (2), the collected data (3 reduced, 4 raw
  // columns) and the sample log (1); the last item.
  CReportItem* AddExportTables(CReportPageData& page, unsigned flags, CReportItem* anchor);
  // The tables an export with the export options' defaults adds after the
  // item, on the item's page; the shared slot of the sample base.
  CReportItem* AddAllTables(CReportItem* item);
  void AddDefaultReportTable(CReportItem* item) override { AddAllTables(item); }
  // What the options report shows of the sample itself: the sample
  // information and the analysis conditions (with the pressure table), each
  // under its heading; the last item.
  CReportItem* AddOptionsTables(CReportPageData& page, CReportItem* anchor);
  void GenerateReports(std::shared_ptr<CReportModel> model) override;

  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;

  CJaxtilSampleInfo* GetJaxtilSampleInfo() const { return SampleInfo.get(); }
  CJaxtilAnalysisCond* GetAnalysisCond() const { return AnalysisCond.get(); }
  CJaxtilReportOptions* GetReportOptions() const { return ReportOptions.get(); }
  CJaxtilCollectedData* GetJaxtilCollectedData() const { return CollectedData.get(); }
  CJaxtilPenetrometerProp* GetPenetrometerProp() const;
  CJaxtilMaterialProp* GetMaterialProp() const;
  bool GetFirstReportFlag() const;

  // The method's settings: information (with the material), penetrometer,
  // conditions and report options, then the naming settings; only while the
  // sample holds no data (status 8). The status choice is kept. 1 when the
  // four records loaded.
  int LoadMethodFrom(const CFileSpec& path, int unused);
  // Points came in from a table: a new sample's data are now entered, in
  // its status and in its information's data choice alike. Any other
  // sample keeps both. The status the sample then has.
  SampleStatus TakeImportedPoints();
  // Entered points (imported or typed) hold their volumes as they came in;
  // the penetrometer constant converts only readings of capacitance. When
  // the penetrometer's constant is no longer the one the entered points'
  // readings were made for (typed, another penetrometer file, a page put
  // back), the readings are written anew so every volume stays. True when
  // there were such points to keep.
  bool KeepEnteredVolumes();
  // True the first time it is asked after volumes were kept: the user is
  // told once a session.
  bool TakeKeptVolumesNote() { return !keptVolumesTold_ && (keptVolumesTold_ = true); }
  // Sample log, then the collected data.
  int WriteCollectedData(CSubsetFile* file);

  // The pages of the document window; installed by the window layer.
  using PageFactory = std::function<bool(CJaxtilSample& sample, CContainer* parent)>;
  using ReportRun = std::function<void(CJaxtilSample& sample, CReportModel& model)>;
  using ScriptExport = std::function<void(CJaxtilSample& sample, CScriptParameters& parameters)>;
  static void SetReportRun(ReportRun run);
  // Carries the data ranges that report parameters older than version 7
  // kept over to the reports, once, when such a sample is created; the
  // reports library installs it.
  using LegacyRangesCarryOver = std::function<void(CJaxtilSample& sample)>;
  static void SetLegacyRangesCarryOver(LegacyRangesCarryOver carry);
  static void SetScriptExport(ScriptExport exporter);
  static void SetPageFactory(PageFactory factory);
  bool CreateEditPages(CContainer* parent);

  // The interactive report editors, the extra views of the sample's
  // window; installed by the reports library.
  struct SInteractiveEditors {
    std::function<int(CJaxtilSample&)> count;
    std::function<CStr(CJaxtilSample&, int)> name;
    std::function<bool(CJaxtilSample&, plat::Window*, int)> open;
  };
  static void SetInteractiveEditors(SInteractiveEditors editors);
  int GetInteractiveEditorCount() override;
  CStr GetInteractiveEditorName(int n) override;
  bool OpenInteractiveEditor(plat::Window* parent, int n) override;

 protected:
  // The records, each only when the one before is valid; then the log.
  void BuildRecords();
  // Registration and the status rules after the records exist; read
  // registers and reads the sample's own block, else only its key.
  void InitAfterCreate(bool read) override;
  void ApplyStatusChoice();
  uint16_t ReadSampleRecords(CSubsetFile* file);
  int WriteDocument(CSubsetFile* file, bool namingFirst);
  bool AllRecordsValid() const;
  static LegacyRangesCarryOver& LegacyCarryOver();

  std::unique_ptr<CJaxtilSampleInfo> SampleInfo;
  std::unique_ptr<CJaxtilAnalysisCond> AnalysisCond;
  std::unique_ptr<CJaxtilReportOptions> ReportOptions;
  std::unique_ptr<CJaxtilCollectedData> CollectedData;
  bool keptVolumesTold_ = false;
  // The constant the points' readings stand for; 0 before any points.
  double pointsConstant_ = 0;
};

class CHgPoroMethod : public CJaxtilSample {
 public:
  using CJaxtilSample::CJaxtilSample;
  static CHgPoroMethod* CreateAndLoad(const CFileSpec& path, EHrxState mode);
  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_METHOD; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

class CJaxtilDefaultSample : public CJaxtilSample {
 public:
  using CJaxtilSample::CJaxtilSample;
  static CJaxtilDefaultSample* CreateAndLoad(const CFileSpec& path, const CStr& modelName, EHrxState mode);
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

// Start-up: the option sets of the family's models (the given name's set
// selected), and the record types that open as documents.
void RegisterHgPoroSubsetOptions(const CStr& modelName);
void RegisterHgPoroFamily();
