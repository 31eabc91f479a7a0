// CChemStatConditionsEditor: the page of a static-chemisorption
// analysis-conditions record — its description, the evacuation before the
// analysis and the second evacuation — with the button that brings up the
// preparation page beside it.
#pragma once
#include "forms/QdEditor.h"

class CAnalysisConditions;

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
  };
  static constexpr int kDescriptionChars = 40;

  CChemStatConditionsEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);

  bool InitFields() override;
  // Shows the preparation page of the same window.
  void ShowPreparation();

 private:
  CAnalysisConditions& conditions_;
};

// The pages of an analysis-conditions file (its conditions and its
// preparation), in the document window's page provider.
void InstallChemStatConditionsPages();
