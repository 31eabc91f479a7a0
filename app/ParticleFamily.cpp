#include "app/ParticleFamily.h"

#include "app/BaseApp.h"
#include "app/Defaults.h"
#include "app/FamilyServices.h"
#include "documents/SampleTypeRegistry.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleAppData.h"
#include "particle/ui/ParticleMenu.h"

void InstallParticleFamily() {
  SFamilyServices& f = FamilyServices();
  // A liquid file opens as its liquid record.
  {
    auto previous = f.registerParticleSampleTypes;
    f.registerParticleSampleTypes = [previous] {
      if (previous) previous();
      RegisterSampleType(
          SUBSET_PARTICLE_LIQUID,
          [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* {
            return new NPartlib::CLiquidProperties(path, mode);
          },
          SAMPLE_KIND_OTHER);
    };
  }
  // The settings, the material file and the menu entries once the settings
  // file and the menu exist. No analyzer is configured in this program: the
  // accessor answers none.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      NPartlib::SetAnalyzerAccessor([](int) -> void* { return nullptr; }, 0);
      if (g_pDefaults) CParticleAppData::Install(g_pDefaults->GetIniFile(), g_pDefaults->GetDataDir());
      CBaseApp* app = CBaseApp::Instance();
      if (CQdMenu* menu = app ? app->GetMenu() : nullptr) {
        NPartlib::RegisterParticleMenu(*menu);
        NPartlib::CreateReynoldsNumberMenu(*menu);
      }
    };
  }
}
