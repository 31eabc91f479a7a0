// Curve files written from a gas-adsorption sample for other programs: the
// alpha-s reference curve ("*.ALS", relative pressure and the quantity
// adsorbed relative to that at p/p0 = 0.4) and the thickness curve
// ("*.THK", relative pressure and the statistical thickness: the quantity
// adsorbed as a liquid volume spread over a surface area).
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CGasAdsSample;

namespace NGasAdsCurveExport {

enum : unsigned {
  IDS_NO_ADSORPTION_POINTS = 7361,  // %s: the path
  IDS_BAD_REFERENCE = 7362,         // %s: the path
  IDS_CANNOT_WRITE = 7363,          // %s: the path
  IDS_NO_SURFACE_AREA = 7364,       // %s: the path
  IDS_NOT_ANALYSED = 7365,          // %s: the path
  IDS_NO_DENSITY_CONVERSION = 7366, // %s: the path
  IDS_UNDEFINED_REFERENCE = 7368,   // %s: the path
};
enum : int { kKindThickness = 11, kKindAlphaS = 10 };

// The export kinds of a gas-adsorption sample, in the order they are added.
std::vector<std::pair<int, CStr>> RegisterExportKinds();

// Exports the sample itself (never another document's) to path by the
// extension of path; false for an extension of no kind or a failed export.
bool ExportToFile(CGasAdsSample& sample, const CFileSpec& path);

// Writes the alpha-s curve: one line per adsorption point, the relative
// pressure (9 significant digits), a TAB and the quantity adsorbed over the
// one interpolated at p/p0 = 0.4 (4 digits). Without adsorption points the
// user is told and nothing is written, which is no failure (true). With a
// reference quantity at 0.4 that is zero, not finite or outside the data,
// or when the file cannot be written, the user is told, no file is left
// behind and the answer is false.
bool WriteAlphaSFile(CGasAdsSample& sample, const CFileSpec& path);

// The BET surface area of the sample (m²/g) computed on its own data with
// the BET report of its report list; 0 without that report, without data
// or when the result is not a positive number.
double ComputeBETArea(CGasAdsSample& sample);

// Writes the thickness curve with the surface area `area` (m²/g): one line
// per adsorption point, in table order, of the relative pressure and the
// thickness k·V (k = density conversion × 10000 / area), as stored
// (relative pressure as a fraction, thickness in angstroms) whatever units
// are displayed, TAB-separated, in the default notation with the decimal
// point. A sample
// that has not been analysed (status other than 1, 2 or 4), one without
// adsorption points, an area or density conversion that is not a positive
// number, or a file that cannot be written is shown to the user, leaves no
// file behind and answers false.
bool WriteThicknessFile(CGasAdsSample& sample, const CFileSpec& path, double area);

// How "*.THK" is exported. A window layer may install a writer that lets
// the user choose the surface area (it answers whether the file was
// written); without one the sample's BET area is used, and a sample with
// none is refused with a shown message.
using ThicknessWriter = std::function<bool(CGasAdsSample& sample, const CFileSpec& path)>;
void SetThicknessWriter(ThicknessWriter writer);

}  // namespace NGasAdsCurveExport
