// The page of the Reverberi options of an analysis-conditions record: the
// two pore sizes that bound the range (the first at most the second), the
// number of sizes on each side, and the pressure range the two sizes stand
// for with the record's mercury contact angles.
#pragma once
#include <cstdint>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"

class CJaxtilAnalysisCond;
class CReverberiOptions;
class CDocumentContainer;
namespace plat {
class Window;
}

class CReverberiEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 3143, IDC_FIRST = 3144, IDC_FIRST_UNIT = 3145, IDC_FIRST_LABEL = 3146, IDC_SECOND_LABEL = 3147,
               IDC_SECOND = 3148, IDC_SECOND_UNIT = 3149, IDC_FIRST_COUNT_LABEL = 3150,
               IDC_SECOND_COUNT_LABEL = 3151, IDC_SECOND_COUNT = 3152, IDC_FIRST_COUNT = 3153, IDC_RANGE = 3154 };
  enum : unsigned { IDS_RANGE = 20237, IDS_PAGE_TITLE = 19146, IDS_DIAMETER = 10009, IDS_RADIUS = 10011 };
  // The pore-size word of a display choice (2 diameter, any other radius),
  // in lower case.
  static CStr PoreSizeWord(int32_t choice);
  CReverberiEditor(CContainer* parent, CReverberiOptions* options, CJaxtilAnalysisCond* conditions,
                   const CFileSpec& file);
  // The pressures of the two sizes, lower first.
  void UpdatePressureText();
  CStr GetPressureText() const;
  // The labels name the pore size as the display shows it.
  void OnUnitSelectionChange() override;

 private:
  CReverberiOptions* options_;
  CJaxtilAnalysisCond* conditions_;
};

// Every child window of the form that names the pore size names it as the
// display shows it now ("diameter" or "radius", by the Poresize choice).
void ShowPoreSizeWordIn(plat::Window& form);

// Shows the container's Reverberi page or opens it; null when it cannot.
CReverberiEditor* OpenReverberiEditor(CJaxtilAnalysisCond& conditions, CDocumentContainer& container,
                                      CQdEditor& opener);
