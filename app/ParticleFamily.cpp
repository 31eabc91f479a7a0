#include "app/ParticleFamily.h"

#include <map>

#include "app/BaseApp.h"
#include "app/Defaults.h"
#include "app/FamilyServices.h"
#include "app/MainFrameBase.h"
#include "documents/SampleTypeRegistry.h"
#include "particle/ParticleAppData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/SPCOpt.h"
#include "particle/ui/ParticleExportEditor.h"
#include "particle/ui/ParticleSPCEditors.h"
#include "particle/ui/ParticleMenu.h"
#include "particle/ui/PartUDREditor.h"
#include "particle/ui/PartlibInteractive.h"
#include "particle/ui/ParticleSamplePages.h"

void InstallParticleFamily() {
  SFamilyServices& f = FamilyServices();
  // Samples, liquids, conditions and report-options files and methods
  // open as their records.
  {
    auto previous = f.registerParticleSampleTypes;
    f.registerParticleSampleTypes = [previous] {
      if (previous) previous();
      // The report types first: every particle document made from here on
      // holds them in its report list.
      NPartlib::RegisterParticleReportTypes();
      NPartlib::RegisterSummaryReportType();
      NPartlib::RegisterVedezeFileTypes();
    };
  }
  // The family's SPC documents: their type and their report list.
  if (!f.registerParticleSpcOptType) f.registerParticleSpcOptType = [] { NPartlib::RegisterSPCOptions(); };
  if (!f.registerParticleSpcReportList)
    f.registerParticleSpcReportList = [](CFileSubsystem& files) { return NPartlib::RegisterSPCReportList(&files); };
  // The export of the family's samples and methods; other families' export
  // functions stay.
  {
    auto previous = f.setExportFunctions;
    f.setExportFunctions = [previous](CMainFrameBase& frame) {
      if (previous) previous(frame);
      std::map<int, ExportFunction> functions = frame.GetExportFunctions();
      functions[6] = NPartlib::GetExportFn();
      frame.SetExportFunctions(functions);
    };
  }
  if (!f.particleDefaultSample)
    f.particleDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NPartlib::CreateVedezeDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // The settings, the material file and the menu entries once the settings
  // file and the menu exist. No analyzer is configured in this program: the
  // accessor answers none.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      NPartlib::SetAnalyzerAccessor([](int) -> const NPartlib::IParticleAnalyzer* { return nullptr; }, 0);
      if (g_pDefaults) CParticleAppData::Install(g_pDefaults->GetIniFile(), g_pDefaults->GetDataDir());
      CBaseApp* app = CBaseApp::Instance();
      if (CQdMenu* menu = app ? app->GetMenu() : nullptr) {
        NPartlib::RegisterParticleMenu(*menu);
        NPartlib::CreateReynoldsNumberMenu(*menu);
      }
      NPartlib::InstallParticleSamplePages();
      NPartlib::InstallParticleUDREditor();
      NPartlib::InstallParticleSPCEditors();
      NPartlib::InstallParticleInteractiveViews();
    };
  }
}
