// Curve files written from a gas-adsorption sample for other programs: the
// alpha-s reference curve ("*.ALS", relative pressure and the quantity
// adsorbed relative to that at p/p0 = 0.4) and the thickness curve
// ("*.THK", written by the surface-area selector).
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
};
enum : int { kKindThickness = 11, kKindAlphaS = 10 };

// The export kinds of a gas-adsorption sample, in the order they are added.
std::vector<std::pair<int, CStr>> RegisterExportKinds();

// Exports the sample itself (never another document's) to path by the
// extension of path; false for an extension of no kind or a failed export.
bool ExportToFile(CGasAdsSample& sample, const CFileSpec& path);

// Writes the alpha-s curve. Without adsorption points, with a reference
// quantity at 0.4 that is zero, not finite or outside the data, or when the
// file cannot be written, the user is told, no file is left behind and the
// answer is false.
bool WriteAlphaSFile(CGasAdsSample& sample, const CFileSpec& path);

// The thickness-curve writer lives with the surface-area selector's dialog;
// the window layer installs it (answers whether the dialog ended with 1).
using ThicknessWriter = std::function<bool(CGasAdsSample& sample, const CFileSpec& path)>;
void SetThicknessWriter(ThicknessWriter writer);

}  // namespace NGasAdsCurveExport
