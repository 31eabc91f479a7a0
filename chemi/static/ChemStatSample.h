// The documents of the static-chemisorption family: a sample file (*.SMP),
// a method file (*.MTH) and the family's default sample. A sample owns, in
// the order they are stored, its sample information, the degas conditions,
// the analysis conditions (with their adsorptives), the report options and
// the collected data, then its log; a method and the default sample store
// their naming settings first.
//
// A file that cannot be read whole resets the sample to its defaults; such
// a sample is never written over the file it came from.
#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "documents/FamilySample.h"

class CChemStatSampleInfo;
class CDegasCond;
class CAnalysisConditions;
class CollectedData;
class CChemStatPressureRange;
class CReportTypeBase;
class CChemStatReportOptions;
class CContainer;
class CReportModel;
class CReportPageData;
class CReportDataItemBase;

class CChemStatSample : public CFamilySample {
 public:
  static constexpr EFMDataID kTypeId = 501;
  static constexpr EFMDataID kDegasTypeId = 725;
  // The model has degas conditions.
  static constexpr int kOptDegas = 4096;

  CChemStatSample(const CFileSpec& path, EHrxState mode);
  ~CChemStatSample() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int SaveAs(const CFileSpec& path) override;
  void InitNew() override;
  void AddScriptParameters(CScriptParameters*) override {}
  int WriteRecordsTo(CSubsetFile* file) override { return WriteAnalysisData(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& source) override {
    PrepareNewSample(out, path, source);
  }
  int LoadSetupFrom(const CFileSpec& path, int force) override { return CopyFromSampleFile(path, force); }
  // The set-up of another sample or method file (information, degas and
  // analysis conditions, report options, naming), never its data: refused
  // (0, nothing changed) while the sample holds analysis data unless forced.
  int CopyFromSampleFile(const CFileSpec& path, int force = 0);
  // The naming of a sample made from source, a method file or the default
  // sample: the id control and the target path of the new sample.
  void PrepareNewSample(NewSampleIDControl& control, CFileSpec& target, const CFileSpec& source);
  void GenerateReports(std::shared_ptr<CReportModel> model) override;
  int CountOutputReports() override;
  std::vector<int> ListOutputReports() override;
  // The settings table of an export (File > Export of the sample): the
  // information, degas conditions (on the models that have them), analysis
  // conditions and report options under their headings; then the collected
  // or entered data while the sample holds them, and the sample log.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  struct SSettingsFlags {
    bool headers = true, log = true, records = true;
    // The conditions' target pressures; the collected data as measured
    // (times, free space, quantities dosed) and as reduced (quantities
    // adsorbed).
    bool targets = true, measured = true, reduced = true;
  };
  CReportItem* AddSettingsTables(CReportPageData& page, CReportItem* anchor, SSettingsFlags flags);
  // The same as the user's export options choose: flag 0 headers (and the
  // tables' labels), flag 1 the sample log, flag 2 the settings records,
  // flag 5 the conditions' target pressures with them, flag 3 the collected
  // data as measured, flag 4 as reduced.
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;
  // The page of the options report: its centred title on one line, then
  // under their headings the information, the degas conditions (on the
  // models that have them), the analysis conditions without their
  // description and the collected or entered data while the sample holds
  // them. The last item placed, or the anchor.
  CReportDataItemBase* AddOptionsReport(CReportPageData& page, CReportDataItemBase* anchor);
  // A change of the records reported by the window: flags 4 or 8 (a new
  // set-up or data kind) leave the collected data of another analysis.
  void OnDataChanged(plat::Window* window, int flags);
  // The sample-information page's change of the data kind (status 4 or 8
  // next): the points held go.
  void OnClearData(const std::function<void(bool show)>& showView, unsigned flags) override;
  // The report-selection dialog of the sample's report options.
  bool SelectReports() override;

  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;

  CChemStatSampleInfo* GetChemStatSampleInfo() const { return info_.get(); }
  CDegasCond* GetDegasConditions() const { return degas_.get(); }
  CAnalysisConditions* GetAnalysisConditions() const { return conditions_.get(); }
  CollectedData* GetChemStatCollectedData() const { return collected_.get(); }
  CChemStatReportOptions* GetReportOptions() const { return reportOptions_.get(); }

  // A sample file opened to be reported beside another (an overlay); the
  // caller checks that it was read.
  static std::unique_ptr<CCoordSubset> OpenForReport(const CFileSpec& path);

  // The sample log, then (only when that was written) the collected data.
  int WriteAnalysisData(CSubsetFile* file);

  // The pages of the document window and the report run; installed by the
  // window and report layers.
  using PageFactory = std::function<bool(CChemStatSample& sample, CContainer* parent)>;
  static void SetPageFactory(PageFactory factory);
  bool CreateEditPages(CContainer* parent);
  // The one-page overview of the sample, method or default sample.
  using BasicEditorFactory = std::function<bool(CChemStatSample& sample, CContainer* parent)>;
  static void SetBasicEditorFactory(BasicEditorFactory factory);
  bool OpenBasicEditor(CContainer* parent);
  using ReportRun = std::function<void(CChemStatSample& sample, CReportModel& model)>;
  static void SetReportRun(ReportRun run);
  // The interactive report editors offered as views of the sample's
  // window: every editor of the report types in its list; opened by the
  // report layer's opener.
  using InteractiveOpener = std::function<bool(CChemStatSample& sample, plat::Window* parent, int view)>;
  static void SetInteractiveOpener(InteractiveOpener opener);
  int GetInteractiveEditorCount() override { return GetReportPageCount(); }
  CStr GetInteractiveEditorName(int n) override { return GetReportPageName(n); }
  // The report views: the pages of every report type of the list, in list
  // order; the name of view n, empty past the last.
  int GetReportPageCount();
  CStr GetReportPageName(int n);
  bool OpenInteractiveEditor(plat::Window* parent, int n) override;

  // Made by the factories: links between the records, then registration
  // (with reading the file, or the key alone for a method); points stored
  // before version 5 of the collected data are recomputed.
  void InitAfterCreate(bool read) override;
  // What older files kept elsewhere: the metal table of report options
  // before version 7 goes to the sample information; the free space typed
  // into conditions before version 5 becomes the cold free space of a
  // sample analysed with them (status 4). Run after every read.
  void FixUpAfterRead();
  // Where the report layer keeps the pressure ranges of a report type, for
  // the conversion of the point selections of older files.
  using RangeFinder =
      std::function<std::pair<CChemStatPressureRange*, CChemStatPressureRange*>(CReportTypeBase& type)>;
  static void SetRangeFinder(RangeFinder finder);

 protected:
  bool AllRecordsValid() const;
  bool DegasOn() const;
  uint16_t ReadRecords(CSubsetFile* file, bool withData, bool degasAlways);
  int WriteDocument(CSubsetFile* file);

  std::unique_ptr<CChemStatSampleInfo> info_;
  std::unique_ptr<CDegasCond> degas_;
  std::unique_ptr<CAnalysisConditions> conditions_;
  std::unique_ptr<CollectedData> collected_;
  std::unique_ptr<CChemStatReportOptions> reportOptions_;
};

class CChemStatMethod : public CChemStatSample {
 public:
  static constexpr EFMDataID kTypeId = 341;
  using CChemStatSample::CChemStatSample;
  EFMDataID GetTypeId() const override { return kTypeId; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

class CChemStatDefaultSample : public CChemStatSample {
 public:
  using CChemStatSample::CChemStatSample;
  // The default sample of a model: its options selected first, then read.
  static CChemStatDefaultSample* CreateDefault(const CFileSpec& path, const CStr& modelName, EHrxState mode);
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

CCoordSubset* CreateChemStatSample(const CFileSpec& path, EHrxState mode);
CCoordSubset* CreateChemStatMethod(const CFileSpec& path, EHrxState mode);
CSampleBase* CreateChemStatDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode);

// The options report's page of any sample of the family, laid out from the
// records it holds (CChemStatSample::AddOptionsReport).
CReportDataItemBase* AddChemStatOptionsReport(CSampleBase& sample, CReportPageData& page, CReportDataItemBase* anchor);

// Start-up: the sample and method as document types.
void RegisterChemStatDocumentTypes();
