#include "gasads/GasAdsCurveExport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/QdPoint.h"
#include "documents/SampleInformation.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NGasAdsCurveExport {
namespace {

ThicknessWriter& Thickness() {
  static ThicknessWriter writer;
  return writer;
}

// What a data set reads of the exported sample.
class CSource : public CGadSampleSource {
 public:
  explicit CSource(CGasAdsSample& sample) : sample_(sample) {}
  CFileSpec GetFileSpec() const override { return sample_.GetFileSpec(); }
  CStr GetDescription() const override {
    const CSampleInformationBase* info = sample_.GetSampleInfo();
    return info ? info->GetDescription() : CStr();
  }
  CReportOptionsBase* GetReportOptions() const override {
    return dynamic_cast<CReportOptionsBase*>(sample_.GetReportOptions());
  }
  const CReportListBase* GetReportList() const override {
    CReportOptionsBase* options = GetReportOptions();
    return options ? options->GetReportList() : nullptr;
  }
  CGasCollPressTable* GetCollectedPressTable() override {
    auto* data = dynamic_cast<CGasAdsCollectedData*>(sample_.GetCollectedData());
    return data ? &data->GetPressTable() : nullptr;
  }
  CSampleBase* GetSampleDocument() const override { return &sample_; }

 private:
  CGasAdsSample& sample_;
};

bool Refuse(unsigned id, const CFileSpec& path) {
  LogMessageBox(FormatTextWith(CStr(id), path.GetDisplayPath().ToWide()), nullptr, 2);
  return false;
}

}  // namespace

std::vector<std::pair<int, CStr>> RegisterExportKinds() {
  return {{kKindThickness, CStr(u"*.THK")}, {kKindAlphaS, CStr(u"*.ALS")}};
}

void SetThicknessWriter(ThicknessWriter writer) { Thickness() = std::move(writer); }

bool ExportToFile(CGasAdsSample& sample, const CFileSpec& path) {
  // The sample asked is the one exported, whichever document is active.
  if (path.SameExtension(CFileSpec(u"*.THK"))) return Thickness() && Thickness()(sample, path);
  if (path.SameExtension(CFileSpec(u"*.ALS"))) return WriteAlphaSFile(sample, path);
  return false;
}

bool WriteAlphaSFile(CGasAdsSample& sample, const CFileSpec& path) {
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
  const uint16_t n = data ? data->GetAdsorptionPointCount() : 0;
  if (n == 0) return Refuse(IDS_NO_ADSORPTION_POINTS, path);

  std::vector<CQdPoint> points;
  {
    CSource source(sample);
    GAD gad(source);
    data->FillGAD(gad);
    const CPressureTable& rows = gad.MainIsotherm();
    for (uint16_t i = 0; i < n && i < rows.GetCount(); ++i)
      points.push_back(CQdPoint(rows.GetRow(i).Value(1), rows.GetRow(i).Value(4)));
  }
  if (points.empty()) return Refuse(IDS_NO_ADSORPTION_POINTS, path);

  // The reference quantity must come from inside the data: an
  // extrapolated, zero or undefined one would make every value meaningless.
  double lo = points.front().x, hi = points.front().x;
  for (const CQdPoint& p : points) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  double reference = NAN;
  if (lo <= 0.4 && 0.4 <= hi) {
    CPointInterpolator interpolator;
    if (interpolator.Build(points, static_cast<uint16_t>(points.size()), 0, 0, false, false, 2500))
      reference = interpolator.Interpolate(0.4);
  }
  if (!std::isfinite(reference) || reference == 0) return Refuse(IDS_BAD_REFERENCE, path);

  std::ostringstream text;
  for (const CQdPoint& p : points) {
    text.precision(9);
    text << p.x << '\t';
    text.precision(4);
    text << p.y / reference << '\n';
  }
  const std::string native = path.NativePath();
  bool written = false;
  if (!native.empty()) {
    std::ofstream out(native, std::ios::trunc);
    if (out) {
      out << text.str();
      out.close();
      written = !out.fail();
      // A file cut short by a failed write is not left behind.
      if (!written) std::remove(native.c_str());
    }
  }
  if (!written) return Refuse(IDS_CANNOT_WRITE, path);
  return true;
}

}  // namespace NGasAdsCurveExport
