// CChemStatConditionsEditor: the page of a static-chemisorption
// analysis-conditions record — its description, the evacuation before the
// analysis, the second evacuation and the target pressures — with the
// buttons that bring up the preparation, dosing and equilibration pages
// beside it.
#pragma once
#include "forms/QdEditor.h"

class CAnalysisConditions;
namespace NGasAds {
class CPTable;
}

class CChemStatConditionsEditor : public CQdEditor {
 public:
  enum : int {
    IDC_DESCRIPTION = 11501,
    IDC_PREPARATION = 11510,
    IDC_EVACUATION = 14330,
    IDC_EVACUATION_LABEL = 14331,
    IDC_EVACUATION_UNIT = 14332,
    IDC_SECOND_SWITCH = 14333,
    IDC_SECOND_TIME = 14334,
    IDC_SECOND_LABEL = 14335,
    IDC_SECOND_UNIT = 14336,
    IDC_DOSING = 11507,
    IDC_EQUILIBRATION = 11513,
    IDC_TARGETS = 11520,
    IDC_TARGET_INSERT = 11521,
    IDC_TARGET_DELETE = 11522,
    IDC_TARGET_CLEAR = 11523,
    IDC_TARGET_APPEND = 11524,
  };
  static constexpr int kDescriptionChars = 40;

  CChemStatConditionsEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);

  bool InitFields() override;
  // Shows the preparation page of the same window.
  void ShowPreparation();
  // Shows the option page of that kind, made when the window has none.
  template <class Page>
  void ShowOptionPage();

 private:
  CAnalysisConditions& conditions_;
  NGasAds::CPTable* targets_ = nullptr;
};

// The pages of an analysis-conditions file (its conditions, preparation,
// dosing and equilibration), in the document window's page provider.
void InstallChemStatConditionsPages();
