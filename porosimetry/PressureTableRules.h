// The rules the pressure-table grid keeps while the user edits: the first
// point at most 50, no point below the fill pressure, the leading run of
// low-pressure points, the point proposed for a new row and the points
// spread evenly on a log scale between two pressures. Kept beside the
// record so the grid and its tests share one copy.
#pragma once
#include <cstddef>

#include "porosimetry/JaxtilPressureTable.h"

namespace NHgPressTable {

// The highest pressure of a low-pressure point and of the first point.
constexpr double kLowPressureLimit = 50.0;
constexpr size_t kMaxRows = 2500;

// The pressure of row i: past the last row the last row's, in an empty
// table the template row's.
double PressureAt(const CJaxtilPressureTable& t, size_t i);
// Whether p may stand in row i: never below the fill pressure, and in row 0
// never above 50.
bool AcceptsPressure(const CJaxtilPressureTable& t, size_t row, double p);
// The last index of the leading run of rows of at most 50 (0 for a table
// whose first row is above 50 or that is empty).
size_t LowRunEnd(const CJaxtilPressureTable& t);
// The pressure proposed for a row inserted before index a (a = count:
// appended); false when the table is full or the point would show like a
// neighbour.
bool ProposePoint(const CJaxtilPressureTable& t, size_t a, double& p);
// Inserts a reset row of pressure p at a; it takes the intrusion volume of
// the row before, and that row's scan rates when it is a high-pressure row.
// The last low-pressure row moves with the rows after it.
bool InsertPoint(CJaxtilPressureTable& t, size_t a, double p);
// Removes row a; refused for the last remaining row and for row 0 while the
// low-pressure run ends there.
bool DeletePoint(CJaxtilPressureTable& t, size_t a);
// One row of pressure 20 as the last low-pressure row.
void ClearTable(CJaxtilPressureTable& t);
// n points from `from` to `to` spread on a log scale after row r, leaving
// out the ends that row r and row r + 1 already hold and any point that
// shows like the one before; the number inserted.
size_t InsertLogPoints(CJaxtilPressureTable& t, size_t r, double from, double to, size_t n);
// After the pressure of row i changed: the last low-pressure row is kept
// inside the leading run.
void AfterPressureChange(CJaxtilPressureTable& t);

}  // namespace NHgPressTable
