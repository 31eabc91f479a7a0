#include "app/RizadevoApp.h"

#include "app/AdsorptiveDataZadoravo.h"
#include "app/AppDocumentShell.h"
#include "app/AppFlags.h"
#include "app/MainFrameBase.h"
#include "app/Defaults.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/InstrumentModelTable.h"
#include "adsorptive/Material.h"
#include "adsorptive/NISTRefProp.h"
#include "adsorptive/ui/AdsorptiveEditorPages.h"
#include "adsorptive/StandardAdsorptives.h"
#include "app/FamilyServices.h"
#include "app/FlowChemFamily.h"
#include "app/GasAdsFamily.h"
#include "degas/ui/DraveltUnitsMenu.h"
#include "app/FileTypeTables.h"
#include "app/FileVersionInfo.h"
#include "app/InstrumentModels.h"
#include "app/PlainSample.h"
#include "app/ProgramVersion.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"
#include "chemi/dynamic/ui/AnalysisCondEditor.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/UnitSelectionDialog.h"
#include "gasads/ui/GasAdsMethodWizardPages.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "reports/python/ui/UDRDFTModelField.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ui/ReportFrameworkUi.h"
#include "reports/python/MultiType.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCReportOpt.h"
#include "documents/SubsetFile.h"
#include "particle/ParticleModels.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"
#include "services/IniSettings.h"

namespace {

int g_defaultCounter = 0;
size_t g_defaultNext = 0;  // the next row of the family table

CFileSpec WithStemSuffix(const CFileSpec& start, unsigned stringId) {
  CFileSpec spec = start;
  spec.SetFileName(start.GetStem() + CStr(stringId) + start.GetExtension());
  return spec;
}

bool RunRegistration(const ReportListRegistration& f, CFileSubsystem& files) { return !f || f(files); }
bool RunRegistration(const DefaultSpecReportListRegistration& f, CFileSubsystem& files, const CFileSpec& spec) {
  return !f || f(files, spec);
}
template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

struct SFamilyDefault {
  unsigned stringId;
  DefaultSampleFactory SFamilyServices::*factory;
  const char16_t* appName;
};

constexpr SFamilyDefault kFamilyDefaults[] = {
    {IDS_DEFAULT_CHEMSTAT, &SFamilyServices::chemStatDefaultSample, u"Zadoravo Chemi"},
    {IDS_DEFAULT_HGPORO, &SFamilyServices::hgPoroDefaultSample, u"Zadoravo Hg Porosimetry"},
    {IDS_DEFAULT_FLOWCHEM, &SFamilyServices::flowChemDefaultSample, u"Zadoravo Dynamic Chemi"},
    {IDS_DEFAULT_SELECTIVE, &SFamilyServices::selectiveAdsDefaultSample, u"Breakthrough"},
    {IDS_DEFAULT_PYC, &SFamilyServices::pycDefaultSample, u"Zadoravo Pycnometry"},
    {IDS_DEFAULT_PARTICLE, &SFamilyServices::particleDefaultSample, u"Zadoravo Particle Sizing"},
};

struct SAppNames {
  const char16_t* name;
  std::initializer_list<uint16_t> ids;
};

const SAppNames kAppNames[] = {
    {u"Zadoravo Chemi", {341, 500, 501, 502, 503, 507, 520}},
    {u"Zadoravo", {300, 301, 302, 304, 342, 580}},
    {u"Zadoravo Hg Porosimetry", {581, 625, 627, 628, 629, 634, 635}},
    {u"Zadoravo Dynamic Chemi", {597, 700, 701, 702, 706, 713, 901, 902, 903}},
    {u"Breakthrough", {907, 908, 970, 971, 972, 973, 974, 975}},
    {u"Zadoravo Pycnometry", {596, 1401, 1402, 1403, 1404, 1405, 1419, 1420}},
    {u"Zadoravo Particle Sizing", {550, 598, 650, 651, 652, 653, 654}},
};

}  // namespace

CRizadevoApp::CRizadevoApp() = default;
CRizadevoApp::~CRizadevoApp() = default;

int CRizadevoApp::DefaultSampleCounter() { return g_defaultCounter; }
void CRizadevoApp::ResetDefaultSampleCounterForTests() {
  g_defaultCounter = 0;
  g_defaultNext = 0;
}

CSampleBase* CRizadevoApp::CreateGasAdsDefaultSample(const CFileSpec& startFile, int mode) {
  CSampleBase* sample = nullptr;
  if (FamilyServices().gasAdsDefaultSample) {
    sample = FamilyServices().gasAdsDefaultSample(startFile, u"Zadoravo", mode);
  } else {
    // No gas-adsorption family yet: the plain sample keeps the general default.
    sample = new CPlainSample(startFile, static_cast<EHrxState>(mode));
  }
  if (sample) {
    if (CSubsetFile* f = sample->GetSubsetFile()) {
      f->SetAttribute(0, u"Zadoravo");
      f->SetAttribute(8, u"Zadoravo");
    }
  }
  return sample;
}

CSampleBase* CRizadevoApp::CreateFamilyDefaultSample(const CFileSpec& startFile, int mode) {
  // Families that are not installed are passed over; the counter counts
  // only the samples made, so it stops when the table is exhausted.
  while (g_defaultNext < std::size(kFamilyDefaults)) {
    const SFamilyDefault& row = kFamilyDefaults[g_defaultNext++];
    const DefaultSampleFactory& factory = FamilyServices().*(row.factory);
    if (!factory) continue;
    CSampleBase* sample = factory(WithStemSuffix(startFile, row.stringId), CStr(row.appName), mode);
    ++g_defaultCounter;
    return sample;
  }
  return nullptr;
}

void CRizadevoApp::RegisterInstrumentFamilies() {
  SFamilyServices& f = FamilyServices();
  RegisterInstrumentModels();
  // Particle sizing registers last: its display name's set becomes current.
  RegisterParticleSizingModels(CStr(u"Zadoravo Particle Sizing"));
  // The gas-adsorption model table lives with the adsorptive records.
  if (!f.buildInstrumentModelTable) f.buildInstrumentModelTable = [](const CStr& name) { BuildInstrumentModelTable(name); };
  // Its DFT models, reference library and material file.
  if (!f.loadDftModels) f.loadDftModels = [](const CFileSpec& folder) { LoadDFTModelFolder(folder); };
  // The reference property library lives in the data folder; from here on
  // the program and its families see whether it is installed.
  if (g_pDefaults) SetRefPropDataDir(g_pDefaults->GetDataDir());
  if (!f.isRefPropInstalled) f.isRefPropInstalled = [] { return IsRefPropInstalled(); };
  // The degas units and the detector calibrations come from the application
  // object once the main frame exists (the file types' registration).
  if (!f.createDegasChain)
    f.createDegasChain = [](CMainFrameBase&) {
      if (auto* app = dynamic_cast<CRizadevoApp*>(CBaseApp::Instance())) app->CreateDegasChain();
    };
  if (!f.createCalibrationMenu)
    f.createCalibrationMenu = [](const CStr& productName) {
      if (auto* app = dynamic_cast<CRizadevoApp*>(CBaseApp::Instance())) app->CreateCalibrationMenu(productName);
    };
  if (!f.createMaterialDocument)
    f.createMaterialDocument = [] {
      if (g_pDefaults) CreateMaterialRecord(g_pDefaults->GetDataDir());
    };
  Call(f.registerChemStatFamily, CStr(u"Zadoravo Chemi"));
  Call(f.buildInstrumentModelTable, CStr(u"Zadoravo"));
  Call(f.registerHgPoroFamily, CStr(u"Zadoravo Hg Porosimetry"));
  Call(f.registerFlowChemFamily, CStr(u"Zadoravo Dynamic Chemi"));
  Call(f.registerPycFamily, CStr(u"Zadoravo Pycnometry"));
  Call(f.registerParticleFamily, CStr(u"Zadoravo Particle Sizing"));

  RegisterNotebookDocument();
  NMultiType::RegisterUnifiedMethodDocument();
  SetNotebookChoiceParent([] { return plat::GetMainWindow(); });
  const AdsorptiveDataFactory adsorptive = &CreateAdsorptiveData;
  if (f.registerGasAdsSampleTypes) f.registerGasAdsSampleTypes(adsorptive);
  else CPlainSample::RegisterSampleType();
  // Adsorptive property files open as their record unless the family registered its own.
  RegisterSampleType(SUBSET_ADSORPTIVE_FILE, adsorptive, SAMPLE_KIND_OTHER);
  Call(f.registerChemStatSampleTypes, adsorptive);
  Call(f.registerHgPoroSampleTypes);
  Call(f.registerFlowChemSampleTypes, adsorptive);
  Call(f.registerSelectiveAdsSampleTypes);
  Call(f.registerPycSampleTypes);
  Call(f.registerMultiTypeUdrType);
  Call(f.registerGasAdsSpcOptType);
  Call(f.registerHgPoroSpcOptType);
  Call(f.registerPycSpcOptType);
  Call(f.registerFlowChemSpcOptType);
  Call(f.registerParticleSpcOptType);
  Call(f.registerParticleSampleTypes);
  Call(f.registerNotebookType);

  SetAppFlag(0);
  SetAppFlag(1);
  ClearAppFlag(3);
  ClearAppFlag(2);
  SetAppFlag(9);
  SetAppFlag(12);
  SetAppFlag(13);
}

CMainFrameBase* CRizadevoApp::CreateMainFrame() {
  auto* frame = new CMainFrameBase(201, [] { OpenGasMethodWizard(nullptr); });
  frame->AddStateCommandIds({ID_HG_SAMPLE_AVERAGE, 0});
  return frame;
}

CFileSubsystem* CRizadevoApp::CreateFileSubsystem() {
  InstallDocumentShell(std::make_shared<CAppDocumentShell>());
  InstallReportFrameworkUi();
  // The folders' browse buttons and the library listings use the program's
  // own file dialog.
  InstallFileSelector();
  // The default folders below the documents root, as an installation lays them out.
  if (g_pDefaults) {
    for (const char16_t* sub : {u"data\\", u"data\\notebooks\\", u"param\\", u"service\\", u"service\\userdiag\\",
                                u"service\\template\\", u"spc\\", u"referenc\\", u"Libraries\\", u"scripts\\",
                                u"models\\"}) {
      CFileSpec folder;
      folder.SetFolder(g_pDefaults->GetDataDir().GetFolder() + sub);
      if (!folder.FolderExists()) folder.CreateFolder();
    }
  }
  auto* files = new CFileSubsystem(u"Zadoravo");
  if (CQdMenu* menu = GetMenu()) {
    menu->AddCommand(this, &CRizadevoApp::ShowHgSampleAverage, ID_HG_SAMPLE_AVERAGE);
    menu->AddCommand(this, &CRizadevoApp::OpenCombineIsotherms, ID_COMBINE_ISOTHERMS);
    menu->AddCommand(this, &CRizadevoApp::OpenMetalDatabase, ID_EDIT_METAL_TABLE);
    menu->AddCommand(this, &CRizadevoApp::ImportMassSpecForSample, ID_IMPORT_MASS_SPEC);
    menu->AddCommand(this, &CRizadevoApp::NewAnalysisConditions, ID_NEW_ANALYSIS_CONDITIONS);
  }
  if (CFileManager* fm = CFileManager::Get()) {
    // In ascending data-id order.
    std::map<uint16_t, const char16_t*> byId;
    for (const auto& row : kAppNames)
      for (uint16_t id : row.ids) byId[id] = row.name;
    for (const auto& [id, name] : byId) fm->RegisterAppName(id, CStr(name));
  }
  return files;
}

bool CRizadevoApp::RegisterReportLists(CFileSubsystem& files) {
  SFamilyServices& f = FamilyServices();
  const CFileSpec start = GetStartFile();
  const CFileSpec chemStat = WithStemSuffix(start, IDS_DEFAULT_CHEMSTAT);
  const CFileSpec flowChem = WithStemSuffix(start, IDS_DEFAULT_FLOWCHEM);
  // All twelve run, also after a failure.
  bool ok = true;
  ok = RunRegistration(f.registerGasAdsReportTypes, files) && ok;
  ok = RunRegistration(f.registerChemStatReportList, files, chemStat) && ok;
  ok = RunRegistration(f.registerFlowChemReportList, files, flowChem) && ok;
  ok = RunRegistration(f.registerGasAdsSpcReportList, files) && ok;
  ok = RunRegistration(f.registerHgPoroSpcReportList, files) && ok;
  ok = RunRegistration(f.registerPycSpcReportList, files) && ok;
  ok = RunRegistration(f.registerParticleSpcReportList, files) && ok;
  ok = RunRegistration(f.registerFlowChemSpcReportList, files) && ok;
  ok = RunRegistration(f.registerNotebookReportList, files) && ok;
  ok = (!f.addHoaNotebookReport || f.addHoaNotebookReport()) && ok;
  ok = (!f.addHoaVtteNotebookReport || f.addHoaVtteNotebookReport()) && ok;
  ok = (!f.addChemStatHoaNotebookReport || f.addChemStatHoaNotebookReport()) && ok;
  ok = (!f.addChemStatHoaVtteNotebookReport || f.addChemStatHoaVtteNotebookReport()) && ok;
  ok = (!f.addIastNotebookReport || f.addIastNotebookReport()) && ok;
  return ok;
}

std::vector<SFileKind> CRizadevoApp::InstrumentModelList() {
  static const std::pair<const char16_t*, int> kModels[] = {
      {u"Zadoravo", 2}, {u"Zadoravo Chemi", 1}, {u"Rizadevo", 2}, {u"Vorb", 2}, {u"Drux", 2}, {u"Felk", 2},
      {u"Gorv", 2}, {u"Rozb", 2}, {u"Jolm", 2}, {u"Murv", 2}, {u"Nolb", 2}, {u"Cosp", 2}, {u"Hilp", 2},
      {u"Jorb", 2}, {u"Pavrune", 2}, {u"Dobz", 2}, {u"Dobz Chemi", 1}, {u"Dobz Dynamic Chemi", 5}, {u"Wruz", 1},
      {u"Gwup", 1}, {u"VorbChemi", 1}, {u"DruxChemi", 1},
      {u"Zadoravo Hg Porosimetry", 4}, {u"Wemb", 4}, {u"JaxtilXX", 4}, {u"SulvekXX", 4},
      {u"Zorp", 5}, {u"Jevk", 5}, {u"Zorp Zadoravo", 5}, {u"Jevk Zadoravo", 5}, {u"Zadoravo Dynamic Chemi", 5},
      {u"Ziri", 7}, {u"ZiriVezavu", 7}, {u"Zuve", 7}, {u"ZuveVezavu", 7}, {u"Zeze", 7}, {u"Zadoravo Pycnometry", 7},
      {u"Viva", 6}, {u"Vizi", 6}, {u"Sorv", 6}, {u"Boxu", 6}, {u"Nuzd", 6}, {u"Zadoravo Particle Sizing", 6},
      {u"Breakthrough", 8}, {u"Tvor", 5},
  };
  std::vector<SFileKind> list;
  for (const auto& [name, code] : kModels) list.emplace_back(0, CStr(name), code);
  return list;
}

void CRizadevoApp::LinkDisplayUnits() { LinkUnitSelections(UnitSelectionLinkTable()); }

void CRizadevoApp::RegisterFileTypes(CMainFrameBase* frame) {
  if (!frame) return;
  // The frame has made its containers' pages: the adsorptive files' editor
  // and the family's editors go before them.
  InstallAdsorptiveEditorPages();
  // The script controls' DFT-model choice lives on the DFT model editor.
  InstallUDRDFTModelField();
  InstallGasAdsPages();
  InstallFlowChemEditors();
  InstallFlowChemSPCPages();
  InstallAnalysisCondEditor();
  InstallPeakEditors();
  SFamilyServices& f = FamilyServices();

  // 1. DFT models below the documents root; the program's own models go
  // into that folder first where it lacks them, as its adsorptive files do.
  CFileSpec models;
  if (g_pDefaults) models.SetFolder(g_pDefaults->GetDataDir().GetFolder() + u"models\\");
  CDFTModelList::Instance().SetFolder(models);
  if (!models.IsEmpty() && models.FolderExists()) {
    InstallShippedDFTModels(CFileSpec::FromNative(plat::JoinPath(plat::ProgramDir(), "models") + "/"), models);
    Call(f.loadDftModels, models);
  } else {
    LogMessageBox(CDFTModelList::Instance().EmptyListText(), nullptr, 2);
  }

  // 2. Instrument models with their family codes.
  if (g_pFileSubsystem)
    for (const SFileKind& kind : InstrumentModelList()) g_pFileSubsystem->RegisterFileKind(kind);
  // The folder listings take a file of any of these programs unless a caller
  // excludes it: without them a chooser that only excludes other families
  // (the SPC sample files, a whole folder of samples) listed nothing at all.
  if (CFileManager* fm = CFileManager::Get()) {
    std::vector<CFAttrDesc> programs;
    for (const SFileKind& kind : InstrumentModelList()) programs.emplace_back(kind.id, kind.text);
    fm->SetAttributeDescs(programs);
  }

  // 3. The program's own adsorptive files, where the adsorptive folder has none of that mnemonic.
  if (g_pFileSubsystem)
    InstallStandardAdsorptives(CFileSpec::FromNative(plat::JoinPath(plat::ProgramDir(), "adsorptives")),
                               CFileSpec(g_pFileSubsystem->GetFileTypeFolder(0)));

  // The file types the import dialog (kind 10) offers: the kinds the import reads.
  SetImportFileTypes(ProductImportFileTypes());

  // 4. The degas-unit chain.
  Call(f.createDegasChain, *frame);

  // 5. Document types of the main frame.
  struct SRow {
    uint16_t family, type;
    const char16_t* wildcard;
    bool sample;
  };
  static const SRow kTypes[] = {
      {300, 300, u"*.SMP", true},   {300, 1021, u"*.STB", false}, {300, 725, u"*.DEG", false},
      {300, 302, u"*.ANC", false},  {300, 320, u"*.ADP", false},  {0, 336, u"*.ADP", false},
      {300, 304, u"*.RPO", false},  {0, 337, u"*.ADP", false},    {580, 580, u"*.SPC", false},
      {581, 581, u"*.SPC", false},  {596, 596, u"*.SPC", false},  {597, 597, u"*.SPC", false},
      {598, 598, u"*.SPC", false},  {501, 501, u"*.SMP", true},   {501, 725, u"*.DEG", false},
      {501, 502, u"*.ANC", false},  {501, 320, u"*.ADP", false},  {501, 503, u"*.RPO", false},
      {625, 625, u"*.SMP", true},   {625, 627, u"*.ANC", false},  {625, 628, u"*.PEN", false},
      {625, 634, u"*.MTP", false},  {625, 629, u"*.RPO", false},  {901, 901, u"*.SMP", true},
      {901, 900, u"*.MTH", false},  {901, 903, u"*.ANC", false},  {901, 702, u"*.RPO", false},  {907, 907, u"*.SMP", true},
      {907, 908, u"*.RPO", false},  {1401, 1401, u"*.SMP", true}, {1401, 1403, u"*.ANC", false},
      {1401, 1404, u"*.RPO", false}, {1401, 1419, u"*.CUP", false}, {650, 650, u"*.SMP", true},
      {650, 651, u"*.ANC", false},  {650, 653, u"*.RPO", false},  {650, 652, u"*.LIQ", false},
      {252, 252, u"*.NBK", false},
  };
  for (const SRow& r : kTypes) {
    if (r.family == 0) frame->RegisterTypeWildcard(r.type, CStr(r.wildcard));
    else frame->RegisterFileType(r.family, r.type, CStr(r.wildcard), r.sample, r.sample);
  }

  // 6. The labels of the file-type commands.
  SetStatusFilterTable(ProductCommandLabelRows());

  // 7. Command flags of the sample types.
  for (uint16_t t : {300, 501, 700, 901, 907}) frame->SetFileTypeFlags(t, 7);
  frame->SetFileTypeFlags(625, 774);
  frame->SetFileTypeFlags(1401, 7);

  // 8. The material table.
  Call(f.createMaterialDocument);

  // 9. The unit-selection dialog on command 1100.
  if (CQdMenu* menu = GetMenu())
    RegisterUnitSelMenu(kUnitSelDlgTemplate, UnitSelDlgRows(), *menu, [] { return plat::GetMainWindow(); },
                        [] { return g_pDefaults ? g_pDefaults->GetIniFile().GetFullPath() : CStr(); });

  // 10. Unit links.
  LinkDisplayUnits();

  // 11. Menus of other subsystems and the flow-rate limits.
  Call(f.setupOtherMenus);
  // The SPC documents: where their settings, default files and legacy data
  // lie, and the open-SPC-files command.
  if (g_pDefaults) {
    SetSPCProgramFile(g_pDefaults->GetProgramDir());
    SetSPCDataDir(g_pDefaults->GetDataDir());
  }
  CSPCReportOpt::SetSettingsFileSource([] { return g_pDefaults ? g_pDefaults->GetIniFile() : CFileSpec(); });
  if (CQdMenu* menu = GetMenu())
    CSPCReportOpt::SetupMenuProcessing(*menu, [frame](const std::vector<CFileSpec>& files) { frame->OpenFiles(files); });
  // The unified method: a window already showing the chosen file comes to the front.
  if (CQdMenu* menu = GetMenu())
    NMultiType::SetupMenuProcessing(*menu, [frame](const CFileSpec& recordFile) {
      CContainer* c = frame->FindContainerByFile(recordFile);
      if (c) c->ActivateFrame();
      return c != nullptr;
    });
  if (f.loadFlowRateLimits && g_pDefaults && g_pDefaults->GetSettings()) {
    int maxFlow = 100, maxLoop = 20;
    g_pDefaults->GetSettings()->ReadSectionInt(1, u"MaxFlowRate", maxFlow, 100);
    g_pDefaults->GetSettings()->ReadSectionInt(1, u"MaxLoopFlowRate", maxLoop, 20);
    f.loadFlowRateLimits(maxFlow, maxLoop);
  }

  // 12. Export functions: the families' own, and the common options of three.
  Call(f.setExportFunctions, *frame);
  frame->SetExportFunctions(ProductExportFunctions(frame->GetExportFunctions()));

  // 13. The shell libraries, laid out where a new installation has none.
  CreateMissingLibraries(ProductLibraryKinds());
  SetupLibraries(ProductLibraryKinds(), true);

  // 14. The detector-calibration menu.
  if (f.createCalibrationMenu) {
    CFileVersionInfo version;
    CStr product;
    if (version.Create(ProgramVersionModule())) version.GetValueByName(CStr(u"ProductName"), product);
    f.createCalibrationMenu(product);
  }

  // 15. The result import of networked instruments.
  if (f.setupResultImport && g_pDefaults) {
    CFileSpec list = g_pDefaults->GetIniFile();
    list.SetFileName(u"import-instrument.dat");
    f.setupResultImport(ID_RESULT_IMPORT, list);
  }
}

void CRizadevoApp::CreateDegasChain() {
  // The gas-adsorption family's units on the line the settings name, with
  // their popup on the main menu (made once for the run).
  if (CQdMenu* menu = GetMenu()) InstallDegasUnits(*menu);
}

void CRizadevoApp::CreateCalibrationMenu(const CStr& productName) {
  // One folder per instrument unit below the params folder and the menu
  // commands, kept until the program ends; an earlier handler goes first.
  tcdCalibration_.reset();
  if (!g_pDefaults) return;
  CFileSpec params;
  params.SetFolder(g_pDefaults->GetDataDir().GetFolder() + u"param\\");
  tcdCalibration_ = InstallTcdCalibration(productName, params, GetMenu());
}

const CTCDCalDirMgr* CRizadevoApp::GetCalibrationMenu() const { return tcdCalibration_.get(); }

int CRizadevoApp::ExitInstance() {
  tcdCalibration_.reset();  // its menu registrations go while the menu is there
  ShutdownDegasUnits();
  return CBaseApp::ExitInstance();
}

int CRizadevoApp::ShowHgSampleAverage(zEvent*) {
  if (FamilyServices().showHgSampleAverage) FamilyServices().showHgSampleAverage();
  return 1;
}

int CRizadevoApp::OpenCombineIsotherms(zEvent*) {
  if (FamilyServices().openCombineIsotherms) FamilyServices().openCombineIsotherms();
  return 1;
}

int CRizadevoApp::OpenMetalDatabase(zEvent* event) {
  if (CMaterial* material = CMaterial::ProcessRecord()) return material->OnEditMetalTable(event);
  return 1;
}

int CRizadevoApp::NewAnalysisConditions(zEvent*) {
  if (CMainFrameBase* frame = GetMainFrame())
    if (auto doc = NewAnalysisConditionsDocument(plat::GetMainWindow())) frame->OpenNewDocument(std::move(doc));
  return 1;
}

int CRizadevoApp::ImportMassSpecForSample(zEvent*) {
  if (FamilyServices().importMassSpecForSample) FamilyServices().importMassSpecForSample();
  return 1;
}
