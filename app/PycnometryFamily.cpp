#include "app/PycnometryFamily.h"

#include "app/FamilyServices.h"
#include "documents/SampleTypeRegistry.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/ui/PycnometryPages.h"

void InstallPycnometryFamily() {
  SFamilyServices& f = FamilyServices();
  // A conditions file and a cup file open as their records. The registry
  // picks the class by the record the file holds, so another family's
  // conditions file (also "*.ANC") never reaches this reader.
  {
    auto previous = f.registerPycSampleTypes;
    f.registerPycSampleTypes = [previous] {
      if (previous) previous();
      RegisterSampleType(SUBSET_PYC_ANALYSIS_CONDITIONS, &NPyc::CreatePycAnalysisCond, SAMPLE_KIND_CONDITIONS);
      RegisterSampleType(SUBSET_PYC_CUP_PROPERTIES, &CreateCupProperties, SAMPLE_KIND_OTHER);
    };
  }
  // Their pages, once the frame has made the containers' own.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      NPyc::InstallPycnometryPages();
    };
  }
}
