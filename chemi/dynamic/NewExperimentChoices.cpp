#include "chemi/dynamic/NewExperimentChoices.h"

#include <algorithm>
#include <iterator>

#include "documents/CoordSubset.h"
#include "documents/SubsetOptions.h"

CStr SNewExperimentChoices::GetText(int i) {
  text = CStr(static_cast<unsigned>(kBaseStringId + 2 * i + 1));
  return text;
}

bool SNewExperimentChoices::IsOffered(int i) const {
  if (i < 1 || i > kCount) return false;
  const bool thirdModel = model && model->GetSubsetOptions().IsOn(6147);
  static const int withheldThird[] = {21, 39, 45, 46, 47};
  static const int withheldOthers[] = {24, 38, 44};
  if (thirdModel) return std::find(std::begin(withheldThird), std::end(withheldThird), i) == std::end(withheldThird);
  return std::find(std::begin(withheldOthers), std::end(withheldOthers), i) == std::end(withheldOthers);
}
