#include "app/PycnometryFamily.h"

#include "app/FamilyServices.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycReportRun.h"
#include "pycnometry/ui/PycnometryPages.h"
#include "pycnometry/netimport/ResultSample.h"
#include "pycnometry/netimport/ui/ResultImportCommand.h"
#include "app/BaseApp.h"
#include "app/MainFrameBase.h"

void InstallPycnometryFamily() {
  SFamilyServices& f = FamilyServices();
  // Report options made from here on hold the family's report list.
  NPyc::InstallPycReportLists();
  // The models' option sets; the family's own set is current after it.
  if (!f.registerPycFamily) f.registerPycFamily = [](const CStr& name) { NPyc::RegisterPycModels(name); };
  // Samples, methods and the option files open as their records. The
  // registry picks the class by the record the file holds, so another
  // family's conditions file (also "*.ANC") never reaches this reader.
  {
    auto previous = f.registerPycSampleTypes;
    f.registerPycSampleTypes = [previous] {
      if (previous) previous();
      NPyc::RegisterPycDocumentTypes();
    };
  }
  if (!f.pycDefaultSample)
    f.pycDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NPyc::CreatePycDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // The result import of networked pycnometers: File > Import Instrument
  // Results, with its settings file beside the profile.
  if (!f.setupResultImport)
    f.setupResultImport = [](unsigned commandId, const CFileSpec& settingsFile) {
      CBaseApp* app = CBaseApp::Instance();
      CQdMenu* menu = app ? app->GetMenu() : nullptr;
      if (!menu) return;
      NRestImport::SetupDownload(commandId, settingsFile, NRestImport::SupportedModels(), *menu, app->GetMainFrame());
    };
  // Their pages, once the frame has made the containers' own.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      NPyc::InstallPycnometryPages();
      NPyc::InstallPycReportRun();
    };
  }
}
