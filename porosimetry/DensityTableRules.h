// The rules the density grid of the mercury properties keeps while the user
// edits the table of density by temperature: temperatures strictly rising
// as they show, a proposed row for every insertion, the table never empty.
// Kept beside the record so the grid and its tests share one copy.
#pragma once
#include <cstddef>

#include "porosimetry/MercuryProperties.h"

namespace NHgDensityTable {

constexpr size_t kMaxRows = 2500;

// Whether temperature t may stand in row i: it shows above the row before
// and below the row after.
bool AcceptsTemperature(const CMercuryDensityTable& t, size_t row, double temperature);
// The row proposed for an insertion before index i (i = count: appended),
// extrapolated from the two end rows or the mean of the neighbours, held
// within the limits; false when the table is full or the row would show
// like a neighbour.
bool ProposeRow(const CMercuryDensityTable& t, size_t i, double& temperature, double& density);
// Inserts the proposed row before index i; false when refused.
bool InsertRow(CMercuryDensityTable& t, size_t i);
// Removes row i; the last remaining row stays.
bool DeleteRow(CMercuryDensityTable& t, size_t i);
// One row: 25.2 °C and 13.5335 g/mL.
void ClearTable(CMercuryDensityTable& t);

}  // namespace NHgDensityTable
