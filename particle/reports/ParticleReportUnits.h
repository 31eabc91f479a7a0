// The units context every particle report item carries: the particle-size
// (diameter or radius), "Cumulative" and "Relation" selections by the codes
// the family's texts use ("{%US:CircleArea%}" and so on).
#pragma once
#include <cstdint>

#include "reports/framework/FormattedText.h"

namespace NPartlib {

class CPreparedData;

const CUnitsContext::Ptr& GetPartLibUnitsContext();
// The "Cumulative" selection shows the finer fraction (1 - value).
bool IsCumulativeMirrored();
// The fraction coarser of a test and basis from a cumulative value as the
// "Cumulative" selection shows it: the value itself, or while the finer
// fraction is shown the test's total minus it.
double CoarserFromShown(const CPreparedData& data, uint16_t test, uint16_t basis, double shown);
// The label of the current choice of the "Relation" selection.
CStr GetRelationLabel();
int GetRelationChoice();
// The label of the current particle-size choice (diameter or radius).
CStr GetSizeChoiceLabel();

}  // namespace NPartlib
