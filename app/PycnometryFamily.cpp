#include "app/PycnometryFamily.h"

#include <map>

#include "app/FamilyServices.h"
#include "documents/FileSubsystem.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycReportRun.h"
#include "pycnometry/ui/PycInteractiveEditors.h"
#include "pycnometry/ui/PycExport.h"
#include "pycnometry/ui/PycExportOptionsEditor.h"
#include "pycnometry/ui/PycSPCEditors.h"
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
  // The family's SPC documents: their type and their report list.
  if (!f.registerPycSpcOptType) f.registerPycSpcOptType = [] { NPyc::RegisterPycSPCOptions(); };
  if (!f.registerPycSpcReportList)
    f.registerPycSpcReportList = [](CFileSubsystem& files) { return NPyc::CreatePycSPCPrototypes(&files); };
  // The export of the family's samples and methods; other families' export
  // functions stay.
  {
    auto previous = f.setExportFunctions;
    f.setExportFunctions = [previous](CMainFrameBase& frame) {
      if (previous) previous(frame);
      std::map<int, ExportFunction> functions = frame.GetExportFunctions();
      functions[7] = NPyc::GetExportFn();
      frame.SetExportFunctions(functions);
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
      NPyc::InstallPycSPCEditors();
      // The interactive report editors, the sample window's extra views.
      NPyc::InstallPycInteractiveEditors();
      NPyc::InstallPycReportRun();
      // The sections of an export chosen by a content code.
      NPyc::InstallPycExport();
    };
  }
}
