// The row rules of the two grids that edit a size list and a cumulative list
// one value per row: the value a new row gets, whether a row may be inserted
// or a typed value accepted, how a typed value is stored, and the reset.
// Kept apart from the grid widgets so that the rules can be checked alone;
// the lists stay ordered (sizes rising, stored cumulative values falling).
#pragma once

#include "core/Str.h"
#include "particle/ParticleSizeList.h"

namespace NPartlib {

// A grid holds at least one and at most this many data rows.
constexpr unsigned kMaxGridRows = 500;

// The sense the cumulative column is shown in: the stored sense, or one
// minus the stored value (the other "Cumulative" choice).
enum class ECumulativeSense { Stored, Inverted };

double DefaultSizeForRow(const CParticleSizeList& list, unsigned row);
double DefaultCumulativeForRow(const CCumulativeList& list, unsigned row);

// Inserts the row's default value at row (row <= count) when it keeps the
// list in order and the grid is not full; false, nothing changed, otherwise.
bool InsertSizeRow(CParticleSizeList& list, unsigned row);
bool InsertCumulativeRow(CCumulativeList& list, unsigned row);

// Removes value row; false when the list is empty afterwards (the grid then
// clears its rows) or row lay past the end.
bool DeleteSizeRow(CParticleSizeList& list, unsigned row);
bool DeleteCumulativeRow(CCumulativeList& list, unsigned row);

// A typed text for row: rows at or past the end are always valid; the value
// must lie in the quantity's range and strictly between its neighbours.
bool ValidateSizeCell(const CParticleSizeList& list, unsigned row, const CStr& text);
bool ValidateCumulativeCell(const CCumulativeList& list, unsigned row, const CStr& text, ECumulativeSense sense);

// Stores a typed text into row; a row past the end first gets its default.
void StoreSizeCell(CParticleSizeList& list, unsigned row, const CStr& text);
void StoreCumulativeCell(CCumulativeList& list, unsigned row, const CStr& text, ECumulativeSense sense);

// The single row a reset leaves: size 0.1, or a cumulative value shown as 1.
void ResetSizeRows(CParticleSizeList& list);
void ResetCumulativeRows(CCumulativeList& list, ECumulativeSense sense);

}  // namespace NPartlib
