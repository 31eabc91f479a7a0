// The thickness-curve file (*.THK) of a user-defined thickness curve: one
// point per line, relative pressure, a TAB and the thickness. Both the writer
// and the reader use the stored units (relative pressure as a fraction,
// thickness in angstroms) and the decimal point whatever the user's locale,
// so a curve saved and loaded again is the same curve whatever unit is shown.
// The reader takes the first two tokens of a line (separated by blanks,
// commas or TABs), keeps points with 0 < p < 1 and 0 < t < the thickness
// maximum, and skips other lines; it reads at most kMaxFileBytes and stops
// at a line longer than kMaxLine characters (its first kMaxLine are used).
// A failed write reports the error and leaves an existing file as it was.
#pragma once
#include <string>
#include <vector>

#include "core/Str.h"

namespace NThicknessCurveFile {

constexpr size_t kMaxLine = 999;
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
enum : unsigned { IDS_CANNOT_OPEN = 5593, IDS_CANNOT_WRITE = 5594, IDS_NO_POINTS = 5595 };

struct SPoints {
  std::vector<double> pressures;    // relative pressure
  std::vector<double> thicknesses;  // angstroms
};

// The file's text for the points ("%g"-style, 6 significant digits).
std::string Format(const SPoints& points);
// The points of a file's text.
SPoints Parse(const std::string& text);

enum class EResult { kOk, kCannotOpen, kCannotWrite, kNoPoints };
// The message for a result about the file at path (empty for kOk).
CStr Message(EResult result, const std::string& path);

EResult Write(const std::string& path, const SPoints& points);
// kNoPoints when the file was read but held no usable line.
EResult Read(const std::string& path, SPoints& points);

}  // namespace NThicknessCurveFile

// The row rules of the thickness-curve grid over the curve's points.
namespace NThicknessCurve {

constexpr double kMinPressure = 1e-9;
constexpr double kMinThickness = 0.001;
constexpr double kMaxPressure = 1.0;
constexpr double kMaxThickness = 100;

// Whether v may stand in row a of column 0 (relative pressure) or 1
// (thickness): the first row only needs to reach the minimum point, the
// last relative pressure only to stay at or below 1; every other value lies
// strictly between its neighbours.
bool AcceptsValue(const NThicknessCurveFile::SPoints& curve, int a, int column, double v);
// A point before row a, halfway to the row before (the minimum point
// before row 0); false when row a is at the minimum point already.
bool InsertPoint(NThicknessCurveFile::SPoints& curve, int a);
// A point after the last, on the line through the last two rows (twice the
// single row); false without rows.
bool AppendPoint(NThicknessCurveFile::SPoints& curve);
// Refused at the one row the grid always keeps.
bool DeletePoint(NThicknessCurveFile::SPoints& curve, int a);

}  // namespace NThicknessCurve
