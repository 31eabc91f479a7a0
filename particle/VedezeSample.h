// The documents of the particle-sizing family: a sample file (*.SMP), a
// method file (*.MTH) and the family's default sample. A sample owns, in
// the order they are stored, its sample information, the analysis
// conditions (with their options and liquid), the report descriptions, the
// collected data, the entered data and its log; a method stores the
// default sample's collected data, entered data and log after its settings,
// and its naming control last.
//
// Every report, script and SPC value reads the sample's distributions
// through PrepareData; the report run walks the report list of the
// descriptions and lets each selected type build its pages.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "documents/FamilySample.h"

class CContainer;
class CExportOptions;
class CReportDest;
class CReportPageData;
class CReportHeaderData;
class CReportModel;
class CParticleSampleInfo;
class CEnteredData;
class CBaseReportDesc;
class CVedezeReportList;

namespace NPartlib {

class CVedezeAnalysisCond;
class CVedezeCollectedData;
class CVedezeReportDesc;
class CPreparedData;
class CPartReportOpt;
class CVedezeTestDataList;

class CVedezeSample : public CFamilySample {
 public:
  enum : unsigned {
    IDS_COMMENTS_PAGE = 3752,
    IDS_DESCRIPTIVE_TABLE = 18363,
    IDS_REDUCTION_FAILED_TEST = 18448,
  };

  CVedezeSample(const CFileSpec& path, EHrxState mode);
  ~CVedezeSample() override;

  EFMDataID GetTypeId() const override { return SUBSET_PSIZE_SAMPLE; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  void InitNew() override;
  void AddScriptParameters(CScriptParameters*) override {}
  int WriteRecordsTo(CSubsetFile* file) override { return WriteCollectedData(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) override;
  // The naming of a new sample made from source: a method's folder,
  // sequence and name template (the default method's template and counter
  // unless the method has its own folder and sequence), or the default
  // sample's in the sample folder. False when the method cannot be opened.
  static bool MakeIdControl(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source);
  int LoadSetupFrom(const CFileSpec& path, int force) override;
  // The hub's edit-disable notice for this document: a sample that becomes
  // new (8) or entered (4) drops its collected data; one that becomes
  // entered also starts with an empty entered table.
  void OnEditDisable(SampleStatus status);
  bool SelectReports() override { return ChooseReports(); }
  int CountOutputReports() override { return GetSelectedReportCount(); }
  std::vector<int> ListOutputReports() override;
  void GenerateReports(std::shared_ptr<CReportModel> model) override;
  // Every descriptive table: labels, set-up and report descriptions, the
  // data and the sample log.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The descriptive tables an export asked for: flag 0 shows the row
  // labels, flag 1 adds the sample log, flag 2 the analysis conditions and
  // report descriptions.
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options);
  CReportItem* AddDescriptiveTables(CReportModel* model, CReportItem* anchor, bool labels, bool log, bool setup);

  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;

  CParticleSampleInfo* GetParticleSampleInfo() const { return sampleInfo_.get(); }
  CVedezeAnalysisCond* GetAnalysisCond() const { return analysisCond_.get(); }
  CVedezeReportDesc* GetReportDesc() const { return reportDesc_.get(); }
  CVedezeCollectedData* GetVedezeCollectedData() const { return collectedData_.get(); }
  CEnteredData* GetEnteredData() const { return enteredData_.get(); }
  CPartReportOpt& GetReportOptions() const;
  CVedezeReportList& GetReportList() const;
  CVedezeTestDataList& GetTestDataList() const;

  bool ChooseReports();
  int GetSelectedReportCount() const;
  // The interactive views of the report types, in list order: every type
  // counts its views, names them and opens them in the document's window.
  int GetReportPageCount();
  CStr GetReportPageName(int n);
  bool OpenReportPage(plat::Window* parent, int n);
  int GetInteractiveEditorCount() override { return GetReportPageCount(); }
  CStr GetInteractiveEditorName(int n) override { return GetReportPageName(n); }
  bool OpenInteractiveEditor(plat::Window* parent, int n) override { return OpenReportPage(parent, n); }
  // The distributions of the sample: tests as stored (reduced ones) or
  // reduced now, or the entered data; null without usable data. A test
  // whose reduction fails is left out, and its number is in failedTests.
  std::unique_ptr<CPreparedData> PrepareData(std::vector<unsigned>* failedTests = nullptr);
  // The header of a report page.
  void BuildHeader(CReportHeaderData& header, bool noComments) const;

  // A cumulative distribution read from text: into the entered data of an
  // entered sample, else into the merge data. False, with the reader's
  // messages, when the text is not a distribution; nothing changes then.
  // With a source (a file's path, "the clipboard") the import is written to
  // the sample log and the event log.
  bool ImportCumulativeText(const std::u16string& text, CStr& messages, const CStr* source = nullptr);
  // The merge data back to their defaults, without a table.
  void ClearMergeData();

  // The collected data alone (with the log), into another file.
  int WriteCollectedData(CSubsetFile* file);

  // The pages of the document window; installed by the window layer.
  using PageFactory = std::function<bool(CVedezeSample& sample, CContainer* parent)>;
  static void SetPageFactory(PageFactory factory);
  // The sample's text table for a destination that asks for it: the kind
  // from the destination's export option (1 raw points, 2 reduced data, 3
  // size/fraction pairs; any other value the writer's default). False while
  // no writer is installed.
  bool AddExportContent(CReportPageData& page, int unused, const CReportDest& destination) const override;
  // The text table of that kind on the page: status, description and the
  // rows of the kind. False while no writer is installed.
  bool ExportText(CReportPageData& page, uint16_t kind) const;
  using TextExporter = std::function<void(const CVedezeSample& sample, CReportPageData& page, uint16_t kind)>;
  static void SetTextExporter(TextExporter exporter);
  // The editor pages after the first: sample information, analysis
  // conditions with their options, and the report descriptions.
  bool CreateEditors(CContainer* parent);

  void InitAfterCreate(bool read) override;

 protected:
  // The instrument's model text, as every file of the family carries it.
  CStr FixedAppName() const override { return CStr(u"Vizi"); }
  bool AllRecordsValid() const;
  void ApplyEntryMode();
  uint16_t ReadSettings(CSubsetFile* file);
  int WriteDocument(CSubsetFile* file);

  std::unique_ptr<CParticleSampleInfo> sampleInfo_;
  std::unique_ptr<CVedezeAnalysisCond> analysisCond_;
  std::unique_ptr<CVedezeReportDesc> reportDesc_;
  std::unique_ptr<CVedezeCollectedData> collectedData_;
  std::unique_ptr<CEnteredData> enteredData_;
};

class CVedezeMethod : public CVedezeSample {
 public:
  using CVedezeSample::CVedezeSample;
  EFMDataID GetTypeId() const override { return SUBSET_PSIZE_METHOD; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

class CVedezeDefaultSample : public CVedezeSample {
 public:
  using CVedezeSample::CVedezeSample;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
};

// The particle Reynolds number of a sphere of the size (micrometres)
// settling at its Stokes velocity (densities in g/cm³, viscosity in mPa·s);
// false when it has no finite value (a viscosity of 0).
bool ComputeReynoldsNumber(double size, double sampleDensity, double liquidDensity, double viscosity, double& out);

CCoordSubset* CreateVedezeSample(const CFileSpec& path, EHrxState mode);
CCoordSubset* CreateVedezeMethod(const CFileSpec& path, EHrxState mode);
// A method document; with read, its records are read from its file.
CCoordSubset* OpenVedezeMethod(const CFileSpec& path, EHrxState mode, bool read);
CSampleBase* CreateVedezeDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode);
std::unique_ptr<CSampleBase> MakeVedezeSample(const CFileSpec& path, EHrxState mode);

// Samples, liquids, conditions, report descriptions and methods with their
// factories, in the family's order.
// The family's files carry the instrument's model text where others carry
// the program's name; once the file manager exists, those files are made
// the program's own, so that they save in place.
void RegisterVedezeOwnFileNames();
void RegisterVedezeFileTypes();

}  // namespace NPartlib

// Fills the header of every page of a sample's report run.
class CParticleHeaderBuilder {
 public:
  explicit CParticleHeaderBuilder(const NPartlib::CVedezeSample& sample) : sample_(sample) {}
  void BuildHeader(CReportHeaderData& header, bool noComments) const { sample_.BuildHeader(header, noComments); }

 private:
  const NPartlib::CVedezeSample& sample_;
};
