#include "app/StatChemFamily.h"

#include "app/FamilyServices.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/StatChemModels.h"
#include "chemi/static/StatChemRegistration.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/ChemStatSamplePages.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

void InstallStatChemFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.registerChemStatFamily) f.registerChemStatFamily = [](const CStr& model) { RegisterChemStatModels(model); };
  if (!f.registerChemStatSampleTypes)
    f.registerChemStatSampleTypes = [](const AdsorptiveDataFactory& adsorptive) {
      RegisterChemStatTypes(adsorptive);
      // Samples and methods open as their records.
      RegisterChemStatDocumentTypes();
    };
  if (!f.chemStatDefaultSample)
    f.chemStatDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return CreateChemStatDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // The pages of the family's analysis-conditions files, over the pages
  // the frame made.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      InstallChemStatConditionsPages();
      InstallChemStatSamplePages();
      // A sample's reports: every selected type of the family over its data.
      CChemStatSample::SetReportRun([](CChemStatSample& sample, CReportModel& model) { CChemStatReportGen run(sample, &model); });
      // The options pages of the family's report types.
      InstallChemStatAnalysisEditors();
    };
  }
  // The report list the samples' report options are made from.
  if (!f.registerChemStatReportList)
    f.registerChemStatReportList = [](CFileSubsystem& files, const CFileSpec& defaultFile) {
      return RegisterChemStatReportTypes(files, defaultFile);
    };
}
