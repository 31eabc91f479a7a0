// What the DFT model and regularisation controls list and how a choice is
// applied, apart from the controls: the model combo's items for a spec under
// the temperature and adsorptive filters, the copy of a chosen model into the
// spec, and the regularisation combo's sixteen texts.
#pragma once
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/DFTRegularization.h"

struct SDFTModelChoices {
  std::vector<CStr> items;
  int selected = -1;  // -1: none
  bool placeholder = false;  // the single "no model" item
};

struct SDFTModelFilter {
  double temperature = -1.0;  // above 0: models within 2 K only
  CStr adsorptive;            // not empty: models of that adsorptive only (any case)
  // Family code 8 keeps the temperature filter as it was.
  void Set(uint16_t familyCode, double t, const CStr& ads) {
    if (familyCode != 8) temperature = t;
    adsorptive = ads;
  }
};

SDFTModelChoices ListDFTModels(const CDFTModelList& list, const CDFTModelSpec& spec, const SDFTModelFilter& filter);
// Copies the texts and temperature of the last model of the spec's kind whose
// name is the item's text (case-sensitive); the "no model" item and an
// empty selection copy nothing (an empty selection empties the name).
void ApplyDFTModelChoice(const CDFTModelList& list, CDFTModelSpec& spec, const CStr* selectedItem);
// The first installed model of the category that the filter lets through
// (any type and geometry), or -1: what a report takes for a sample when no
// model was chosen for it.
int FindDefaultDFTModel(const CDFTModelList& list, uint16_t category, const SDFTModelFilter& filter);
// The sixteen texts of the regularisation combo.
std::vector<CStr> DFTRegularizationChoiceTexts(const CDFTRegularization& r);
