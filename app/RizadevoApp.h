// CRizadevoApp: the one application class of zadoravo. It fills in the
// product steps of the start-up: the instrument families and their document
// factories, the main frame, the file subsystem with the application names
// of the data ids and the product commands, the default sample of each
// family, the report lists, and the file types, model list and display
// defaults that depend on the main frame. The families' own calls come
// through FamilyServices(); those no family installed yet are skipped.
#pragma once
#include <memory>

#include "app/BaseApp.h"

class CTCDCalDirMgr;
struct SFileKind;
struct zEvent;

class CRizadevoApp : public CBaseApp {
 public:
  CRizadevoApp();
  ~CRizadevoApp() override;

  CSampleBase* CreateGasAdsDefaultSample(const CFileSpec& startFile, int mode) override;
  CSampleBase* CreateFamilyDefaultSample(const CFileSpec& startFile, int mode) override;
  void RegisterInstrumentFamilies() override;
  CMainFrameBase* CreateMainFrame() override;
  CFileSubsystem* CreateFileSubsystem() override;
  bool RegisterReportLists(CFileSubsystem& files) override;
  void RegisterFileTypes(CMainFrameBase* frame) override;
  void BeforeShowMainWindow() override {}
  bool UsesLogOnMode() override { return false; }
  int ExitInstance() override;

  // The default samples made so far by CreateFamilyDefaultSample (never reset).
  static int DefaultSampleCounter();
  static void ResetDefaultSampleCounterForTests();

  // The instrument models and their family codes handed to the file manager.
  static std::vector<SFileKind> InstrumentModelList();
  // The unit-selection links of the start-up.
  static void LinkDisplayUnits();

  // Application commands.
  int ShowHgSampleAverage(zEvent*);
  int OpenCombineIsotherms(zEvent*);
  int OpenMetalDatabase(zEvent*);
  int ImportMassSpecForSample(zEvent*);
  int NewAnalysisConditions(zEvent*);

  // The degas-unit chain (id 1500) and the detector-calibration menu of the
  // product named in the version data: the start-up's file-type
  // registration makes them through the family services.
  void CreateDegasChain();
  void CreateCalibrationMenu(const CStr& productName);
  const CTCDCalDirMgr* GetCalibrationMenu() const;

 private:
  // The detector calibrations' folders and menu commands, kept for the run
  // (they go before the menu they registered with).
  std::unique_ptr<CTCDCalDirMgr> tcdCalibration_;
};

enum : unsigned {
  IDS_NO_DFT_MODELS = 3351,
  IDS_DEFAULT_CHEMSTAT = 2917,
  IDS_DEFAULT_HGPORO = 2918,
  IDS_DEFAULT_FLOWCHEM = 2919,
  IDS_DEFAULT_PYC = 2920,
  IDS_DEFAULT_PARTICLE = 2921,
  IDS_DEFAULT_SELECTIVE = 3733,
  ID_HG_SAMPLE_AVERAGE = 8000,
  ID_COMBINE_ISOTHERMS = 1010,
  ID_IMPORT_MASS_SPEC = 50000,
  ID_RESULT_IMPORT = 50001,
  ID_NEW_ANALYSIS_CONDITIONS = 50002,
};
