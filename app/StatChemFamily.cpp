#include "app/StatChemFamily.h"

#include "app/FamilyServices.h"
#include "chemi/static/StatChemModels.h"
#include "chemi/static/StatChemRegistration.h"

void InstallStatChemFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.registerChemStatFamily) f.registerChemStatFamily = [](const CStr& model) { RegisterChemStatModels(model); };
  if (!f.registerChemStatSampleTypes)
    f.registerChemStatSampleTypes = [](const AdsorptiveDataFactory& adsorptive) { RegisterChemStatTypes(adsorptive); };
}
