// The services of the instrument families and cross-sample subsystems that
// the application object calls at start-up. Each family installs its own
// entries here (from its registration function, before the start-up runs);
// an entry nobody installed is skipped, and a report list nobody registers
// counts as registered. So a family slots in without a change to the start-up.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/HrxHub.h"

class CFileSubsystem;
class CSampleBase;
class CCoordSubset;
class CMainFrameBase;
namespace plat {
class Window;
}

// A default sample of a family: (file, application name, mode).
using DefaultSampleFactory = std::function<CSampleBase*(const CFileSpec& file, const CStr& appName, int mode)>;
// The adsorptive-data records of the product (data id 320).
using AdsorptiveDataFactory = std::function<CCoordSubset*(const CFileSpec& file, EHrxState mode)>;
using ReportListRegistration = std::function<bool(CFileSubsystem& files)>;
using DefaultSpecReportListRegistration = std::function<bool(CFileSubsystem& files, const CFileSpec& defaultSpec)>;

struct SFamilyServices {
  // Option sets of a family's models, the display name's set selected.
  std::function<void(const CStr& displayName)> registerChemStatFamily, buildInstrumentModelTable,
      registerHgPoroFamily, registerFlowChemFamily, registerPycFamily, registerParticleFamily;

  // Document factories.
  std::function<void(const AdsorptiveDataFactory&)> registerGasAdsSampleTypes, registerChemStatSampleTypes,
      registerFlowChemSampleTypes;
  std::function<void()> registerHgPoroSampleTypes, registerSelectiveAdsSampleTypes, registerPycSampleTypes,
      registerMultiTypeUdrType, registerGasAdsSpcOptType, registerHgPoroSpcOptType, registerPycSpcOptType,
      registerFlowChemSpcOptType, registerParticleSpcOptType, registerParticleSampleTypes, registerNotebookType;

  // Report lists.
  ReportListRegistration registerGasAdsReportTypes, registerGasAdsSpcReportList, registerHgPoroSpcReportList,
      registerPycSpcReportList, registerParticleSpcReportList, registerFlowChemSpcReportList,
      registerNotebookReportList;
  DefaultSpecReportListRegistration registerChemStatReportList, registerFlowChemReportList;
  // The notebook's report kinds, registered in this order (a file whose
  // stored kind is 0 takes the last kind whose record it holds): the
  // gas-adsorption heat of adsorption and its VTTE form, the
  // static-chemisorption ones, then IAST composition.
  std::function<bool()> addHoaNotebookReport, addHoaVtteNotebookReport, addChemStatHoaNotebookReport,
      addChemStatHoaVtteNotebookReport, addIastNotebookReport;

  // Default samples, in the order the application creates them.
  DefaultSampleFactory gasAdsDefaultSample, chemStatDefaultSample, hgPoroDefaultSample, flowChemDefaultSample,
      selectiveAdsDefaultSample, pycDefaultSample, particleDefaultSample;

  // The rest of the start-up registrations that depend on the main frame.
  std::function<void(const CFileSpec& modelsFolder)> loadDftModels;  // the folder exists
  std::function<bool()> isRefPropInstalled;
  std::function<void(CMainFrameBase& frame)> createDegasChain;             // id 1500, empty name
  std::function<void()> createMaterialDocument;                       // "GASDATA.MDB", command 1185
  std::function<void()> setupOtherMenus;  // heat of adsorption, notebook, SPC, user reports, particle sizing
  std::function<void(int maxFlow, int maxLoopFlow)> loadFlowRateLimits;
  std::function<void(CMainFrameBase& frame)> setExportFunctions;
  std::function<void(const CStr& productName)> createCalibrationMenu;
  std::function<void(unsigned commandId, const CFileSpec& instrumentList)> setupResultImport;

  // Application commands 8000 (sample averaging), 1010 (combine isotherms), 50000 (mass-spectrometer import).
  std::function<int()> showHgSampleAverage, openCombineIsotherms, importMassSpecForSample;

  // A document read from its file has just opened in its window (File >
  // Open, a drop): each family may say what the user must know of it then.
  // Every installed entry is called; one that does not know the document
  // leaves it alone. It returns whether it changed the document.
  std::vector<std::function<bool(CCoordSubset& document, plat::Window* window)>> documentOpened;
};

SFamilyServices& FamilyServices();
// Test support: every entry back to none.
void ResetFamilyServicesForTests();
