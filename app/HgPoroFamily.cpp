#include "app/HgPoroFamily.h"

#include "app/FamilyServices.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/ui/HgPoroEditors.h"

void InstallHgPoroFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.registerHgPoroFamily) f.registerHgPoroFamily = [](const CStr& model) { RegisterHgPoroSubsetOptions(model); };
  if (!f.registerHgPoroSampleTypes) f.registerHgPoroSampleTypes = [] { RegisterHgPoroFamily(); };
  if (!f.hgPoroDefaultSample)
    f.hgPoroDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return CJaxtilDefaultSample::CreateAndLoad(file, appName, static_cast<EHrxState>(mode));
    };
  // The pages, once the frame has made the containers' own.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      InstallHgPoroEditors();
    };
  }
  // The samples' report run.
  InstallHgPoroReportRun();
}
