// The numbered choices (1 to 50) of the two selection lists of the
// new-experiment step editor: their texts, and which of them the model of
// the document offers.
#pragma once
#include "core/Str.h"

class CCoordSubset;

struct SNewExperimentChoices {
  static constexpr unsigned kBaseStringId = 22400;
  static constexpr int kCount = 50;

  explicit SNewExperimentChoices(const CCoordSubset* model) : model(model) {}
  // The text of choice i (string 22400 + 2i + 1), kept as the cached text.
  CStr GetText(int i);
  bool IsOffered(int i) const;

  const CCoordSubset* model = nullptr;
  CStr text;
};
