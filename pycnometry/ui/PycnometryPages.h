// The pages of the pycnometry records in a document container: the cup
// editor of a cup file (its title chosen from the cup files, its mass and
// density); the sample's main page in the overview and all its pages in the
// edit view; a conditions file on the conditions page.
#pragma once
#include "forms/QdEditor.h"

class CCupProperties;
class CFileSelectComboField;
class CQdStaticField;
struct zEvent;

namespace NPyc {

class CAnalysisCondZiri;

class CCupPropertiesEditor : public CQdEditor {
 public:
  enum : int { IDD = 23018, IDC_TITLE = 302, IDC_MASS = 306, IDC_DENSITY = 308, IDC_MASS_UNIT = 309, IDC_DENSITY_UNIT = 310 };
  CCupPropertiesEditor(CContainer* frame, CCupProperties& record);

 private:
  int OnFileSelected(zEvent*);
  CCupProperties& record_;
  CFileSelectComboField* combo_ = nullptr;
  CStr displayName_;
};

class CSampleZiri;

// A sample's pages: its information (identifier, texts, mass), its
// conditions and, where the user chooses it, its cup.
bool CreateSamplePages(CSampleZiri& sample, CContainer* parent);

// Document containers show these pages for the family's records; every
// other record goes to the pages installed before.
void InstallPycnometryPages();

}  // namespace NPyc
