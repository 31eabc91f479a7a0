// The units context every particle report item carries: the particle-size
// (diameter or radius), "Cumulative" and "Relation" selections by the codes
// the family's texts use ("{%US:CircleArea%}" and so on).
#pragma once
#include "reports/framework/FormattedText.h"

namespace NPartlib {

const CUnitsContext::Ptr& GetPartLibUnitsContext();
// The "Cumulative" selection shows the finer fraction (1 - value).
bool IsCumulativeMirrored();
// The label of the current choice of the "Relation" selection.
CStr GetRelationLabel();
int GetRelationChoice();
// The label of the current particle-size choice (diameter or radius).
CStr GetSizeChoiceLabel();

}  // namespace NPartlib
