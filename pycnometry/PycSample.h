// The documents of the pycnometry family: a sample file (*.SMP), a method
// file (*.MTH) and the family's default sample. A sample owns, in the order
// they are stored, its sample information (with the cup), the analysis
// conditions, the report options and the collected data, then its log; a
// method stores the default sample's (empty) collected data and log after
// its settings, and its naming control last.
//
// A file that cannot be read whole resets the sample to its defaults; such
// a sample is never written over the file it came from.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "documents/FamilySample.h"
#include "pycnometry/PycCalculations.h"

class CContainer;
class CReportModel;

namespace NPyc {

// One cycle series of a sample: volume, gauge P1 and P2, time and whether
// the cycle is excluded (0/1), one entry per cycle.
struct SPycCycleData {
  std::vector<double> volumes, p1, p2;
  std::vector<uint32_t> times;
  std::vector<uint8_t> excluded;
};

class CSampleInfoZiri;
class CAnalysisCondZiri;
class CReportOptionsZiri;
class CCollectedDataZiri;

class CSampleZiri : public CFamilySample {
 public:
  CSampleZiri(const CFileSpec& path, EHrxState mode);
  ~CSampleZiri() override;

  EFMDataID GetTypeId() const override { return SUBSET_PYC_SAMPLE; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int SaveAs(const CFileSpec& path) override;
  void InitNew() override;
  bool IsFamilyEnabled() override;
  void AddScriptParameters(CScriptParameters*) override {}
  int WriteRecordsTo(CSubsetFile* file) override { return WriteCollectedData(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) override {
    PrepareNewSampleNaming(out, path, methodPath);
  }
  // A new sample's naming: from the method's own sequence (advanced and
  // saved), else from the default method's id template and counter.
  void PrepareNewSampleNaming(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath);
  int LoadSetupFrom(const CFileSpec& path, int force) override;
  // The pages of the reports, through the run the report layer installs.
  void GenerateReports(std::shared_ptr<CReportModel> model) override;
  int CountOutputReports() override;
  std::vector<int> ListOutputReports() override;
  // The entries switched on in the report options' list.
  int GetSelectedReportCount() const;
  bool SelectReports() override;

  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;

  CSampleInfoZiri* GetPycSampleInfo() const { return sampleInfo_.get(); }
  CAnalysisCondZiri* GetAnalysisCond() const { return analysisCond_.get(); }
  CReportOptionsZiri* GetReportOptions() const { return reportOptions_.get(); }
  CCollectedDataZiri* GetPycCollectedData() const { return collectedData_.get(); }

  // The results of the current records, computed afresh on every call:
  // volumes of the expansion and repeat series (the real-gas form for a
  // network result, else the simple form over the chamber volumes in force
  // and the cup), of equilibration pressures against a cycle's P1, the
  // series as bundles, and the density and foam calculations.
  std::vector<double> GetCycleVolumes() const;
  std::vector<double> GetRepeatVolumes() const;
  std::vector<double> GetEquilibrationVolumes(unsigned cycle, const std::vector<float>& pressures) const;
  SPycCycleData GetCycleData() const;
  SPycCycleData GetRepeatCycleData() const;
  SPycDensityCalc MakeDensityCalc() const;
  SPycFoamCalc MakeFoamCalc() const;
  // The specimen's geometry into the foam state (its mass and resin
  // density stay); with cutCells also its cut surface and cut-cell volume,
  // without them both are 0.
  void FillFoamGeometry(SPycFoamCalc& foam, bool cutCells) const;
  // The foam specimen as its geometry gives it: geometric volume, cut
  // surface area and cut-cell volume.
  CFoamGeometryCalc GetSpecimenGeometry() const;
  bool IsStandardTechnique() const;
  // Every cycle's porosity within 0-100 % and its density not negative.
  bool ArePorosityResultsInRange() const;

  // The collected data alone, into another file.
  int WriteCollectedData(CSubsetFile* file);
  // The user changed the document; a switch to the status of entered (4) or
  // new (8) data puts the collected data record back to its defaults.
  void OnDocumentChanged(plat::Window* window, unsigned changeFlags);
  // A confirmed change of the kind of data (the page's own path to the above).
  void OnClearData(const std::function<void(bool show)>& showView, unsigned flags) override {
    OnDocumentChanged(nullptr, flags);
  }

  // The pages of the document window; installed by the window layer.
  using PageFactory = std::function<bool(CSampleZiri& sample, CContainer* parent)>;
  static void SetPageFactory(PageFactory factory);
  bool CreateEditorPages(CContainer* parent);
  using ReportRun = std::function<void(CSampleZiri& sample, CReportModel& model)>;
  static void SetReportRun(ReportRun run);
  // The export sections a content code chooses (0 everything with the
  // headers and the log, 1 the equilibration sets, 2 the cycle data), the
  // saved export choices otherwise; laid out by the window layer, which
  // installs the layout.
  CReportItem* ExportForStatus(CReportItem* item, uint16_t contentCode) override;
  using ExportSections = std::function<CReportItem*(CSampleZiri& sample, CReportItem* item, uint16_t contentCode)>;
  static void SetExportSections(ExportSections sections);
  // The interactive report editors of the entries of the current list,
  // numbered over all entries in list order; installed by the window layer.
  struct SInteractiveEditors {
    std::function<int(CSampleZiri&)> count;
    std::function<CStr(CSampleZiri&, int)> name;
    std::function<bool(CSampleZiri&, plat::Window*, int)> open;
  };
  static void SetInteractiveEditors(SInteractiveEditors editors);
  // The interactive editors of the report entries, numbered over the
  // entries of the active list in order.
  int GetReportPageCount();
  CStr GetReportPageName(CStr& out, int n);
  bool OpenReportPageEditor(plat::Window* parent, int n);
  int GetInteractiveEditorCount() override { return GetReportPageCount(); }
  CStr GetInteractiveEditorName(int n) override {
    CStr name;
    return GetReportPageName(name, n);
  }
  bool OpenInteractiveEditor(plat::Window* parent, int n) override { return OpenReportPageEditor(parent, n); }
  // The form editor of the overview page (sample, method or default
  // sample), made by the window layer; false when its template is missing.
  using MainEditorFactory = std::function<bool(CSampleZiri& sample, CContainer* parent)>;
  static void SetMainEditorFactory(MainEditorFactory factory);
  bool CreateMainEditor(CContainer* parent);

  // Made by the factories: the records, then registration (with reading
  // the file, or the key alone for a method, which its opener reads).
  void InitAfterCreate(bool read) override;

 protected:
  void BuildRecords();
  bool AllRecordsValid() const;
  void ApplyStatusChoice();
  uint16_t ReadSettings(CSubsetFile* file);
  int WriteDocument(CSubsetFile* file);
  // The method and the default sample keep the naming of new samples (the
  // sequence and the file-name template) in their own file, whatever its
  // extension.
  virtual bool KeepsNaming() const { return false; }

  std::unique_ptr<CSampleInfoZiri> sampleInfo_;
  std::unique_ptr<CAnalysisCondZiri> analysisCond_;
  std::unique_ptr<CReportOptionsZiri> reportOptions_;
  std::unique_ptr<CCollectedDataZiri> collectedData_;
};

class CMethodZiri : public CSampleZiri {
 public:
  using CSampleZiri::CSampleZiri;
  EFMDataID GetTypeId() const override { return SUBSET_PYC_METHOD; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

 protected:
  bool KeepsNaming() const override { return true; }
};

class CDefaultSampleZiri : public CSampleZiri {
 public:
  using CSampleZiri::CSampleZiri;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

 protected:
  bool KeepsNaming() const override { return true; }
};

CCoordSubset* CreatePycSample(const CFileSpec& path, EHrxState mode);
CCoordSubset* CreatePycMethod(const CFileSpec& path, EHrxState mode);
CSampleBase* CreatePycDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode);

// Start-up: the option sets of the family's models (the given name's set
// current), and the document types with their factories.
void RegisterPycModels(const CStr& familyName);
void RegisterPycDocumentTypes();

}  // namespace NPyc
