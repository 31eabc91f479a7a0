#include "gasads/reports/GasAdsCurveExport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/QdPoint.h"
#include "documents/SampleInformation.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "core/PressureQuantities.h"
#include "platform/FileSystem.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NGasAdsCurveExport {
namespace {

ThicknessWriter& Thickness() {
  static ThicknessWriter writer;
  return writer;
}

bool Refuse(unsigned id, const CFileSpec& path) {
  LogMessageBox(FormatTextWith(CStr(id), path.GetDisplayPath().ToWide()), nullptr, 2);
  return false;
}

// Writes text to path whole through a temporary renamed over it: a failed
// write leaves the file that was there (or none), never a curve cut short.
bool WriteWhole(const CFileSpec& path, const std::string& text) {
  const std::string native = path.NativePath();
  if (native.empty()) return false;
  return plat::WriteFileAtomic(native, text) == 0;
}

}  // namespace

std::vector<std::pair<int, CStr>> RegisterExportKinds() {
  return {{kKindThickness, CStr(u"*.THK")}, {kKindAlphaS, CStr(u"*.ALS")}};
}

void SetThicknessWriter(ThicknessWriter writer) { Thickness() = std::move(writer); }

bool ExportToFile(CGasAdsSample& sample, const CFileSpec& path) {
  // The sample asked is the one exported, whichever document is active.
  if (path.SameExtension(CFileSpec(u"*.THK"))) {
    if (Thickness()) return Thickness()(sample, path);
    return WriteThicknessFile(sample, path, ComputeBETArea(sample));
  }
  if (path.SameExtension(CFileSpec(u"*.ALS"))) return WriteAlphaSFile(sample, path);
  return false;
}

bool WriteAlphaSFile(CGasAdsSample& sample, const CFileSpec& path) {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  const uint16_t n = data ? data->GetAdsorptionPointCount() : 0;
  // Nothing to write is told, and is no failure of the export.
  if (n == 0) return !Refuse(IDS_NO_ADSORPTION_POINTS, path);

  std::vector<CQdPoint> points;
  {
    CGasAdsSampleSource source(sample);
    GAD gad(source);
    data->FillGAD(gad);
    const CPressureTable& rows = gad.MainIsotherm();
    for (uint16_t i = 0; i < n && i < rows.GetCount(); ++i)
      points.push_back(CQdPoint(rows.GetRow(i).Value(1), rows.GetRow(i).Value(4)));
  }
  if (points.empty()) return !Refuse(IDS_NO_ADSORPTION_POINTS, path);

  // The quantity at 0.4 is read off the curve; outside the measured range
  // the curve holds its nearest end value. A zero or undefined one would
  // make every value meaningless, so that alone is refused.
  double reference = NAN;
  {
    CPointInterpolator interpolator;
    if (interpolator.Build(points, static_cast<uint16_t>(points.size()), 0, 0, false, false, 2500))
      reference = interpolator.Interpolate(0.4);
  }
  if (!std::isfinite(reference)) return Refuse(IDS_UNDEFINED_REFERENCE, path);
  if (reference == 0) return Refuse(IDS_BAD_REFERENCE, path);

  // Point lines only, as the programs that read these curves expect them.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  for (const CQdPoint& p : points) {
    text.precision(9);
    text << p.x << '\t';
    text.precision(4);
    text << p.y / reference << '\n';
  }
  if (!WriteWhole(path, text.str())) return Refuse(IDS_CANNOT_WRITE, path);
  return true;
}

double ComputeBETArea(CGasAdsSample& sample) {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  if (!data || data->GetAdsorptionPointCount() == 0) return 0;
  CGasAdsSampleSource source(sample);
  GAD gad(source);
  data->FillGAD(gad);
  auto* bet = dynamic_cast<CBETReportType*>(gad.FindReportType(CBETReportType::kListId));
  if (!bet) return 0;
  const double area = bet->ComputeSurfaceArea(gad);
  return std::isfinite(area) && area > 0 ? area : 0;
}

bool WriteThicknessFile(CGasAdsSample& sample, const CFileSpec& path, double area) {
  // Only an analysed sample (or one whose data were entered) has a curve
  // worth handing to another program.
  // The degas-unit link adds its own bits (32, 64) beside the analysis
  // state; they do not make an analysed sample unexportable.
  const SampleStatus status = sample.GetStatusBits() & ~SampleStatus(32 | 64);
  if (status != 1 && status != 2 && status != 4) return Refuse(IDS_NOT_ANALYSED, path);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  const uint16_t n = data ? data->GetAdsorptionPointCount() : 0;
  if (n == 0) return Refuse(IDS_NO_ADSORPTION_POINTS, path);
  if (!std::isfinite(area) || !(area > 0)) return Refuse(IDS_NO_SURFACE_AREA, path);

  std::ostringstream text;
  {
    CGasAdsSampleSource source(sample);
    GAD gad(source);
    data->FillGAD(gad);
    const double factor = gad.densityConversion * 10000 / area;
    // Without the liquid density of the adsorptive every thickness would be
    // zero: a curve of zeros is refused, not handed on.
    if (!std::isfinite(factor) || !(factor > 0)) return Refuse(IDS_NO_DENSITY_CONVERSION, path);
    // Stored units (relative pressure as a fraction, thickness in
    // angstroms) with the decimal point, whatever is displayed: the file
    // reads back as the same curve under any unit choice.
    text.imbue(std::locale::classic());
    const CPressureTable& rows = gad.MainIsotherm();
    uint16_t written = 0;
    for (uint16_t i = 0; i < n && i < rows.GetCount(); ++i, ++written)
      text << rows.GetRow(i).Value(1) << '\t' << factor * rows.GetRow(i).Value(4) << '\n';
    if (written == 0) return Refuse(IDS_NO_ADSORPTION_POINTS, path);
  }
  if (!WriteWhole(path, text.str())) return Refuse(IDS_CANNOT_WRITE, path);
  return true;
}

}  // namespace NGasAdsCurveExport
