// The header of every page of a particle-sizing report: which sample, test
// and material values the page rests on, warnings where the stored values
// disagree, and the particle Reynolds number at the largest size.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/FormatText.h"
#include "documents/FileManager.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_COUNTER_SET = 18291,
  IDS_SAMPLE_DENSITY_DIFFERS = 18292,
  IDS_LIQUID_DENSITY_DIFFERS = 18293,
  IDS_VISCOSITY_DIFFERS = 18294,
  IDS_SELECTED_BASELINE = 18295,
  IDS_REPORTED_NOT_REDUCED = 18296,
  IDS_OTHER_NOT_REDUCED = 18297,
  IDS_MATERIALS = 18301,
  IDS_TEST = 18302,
  IDS_ANALYSIS = 18303,
  IDS_STARTED = 18304,
  IDS_DURATION = 18305,
  IDS_REPORTED = 18306,
  IDS_SAMPLE_DENSITY = 18307,
  IDS_VISCOSITY = 18308,
  IDS_LIQUID_DENSITY = 18309,
  IDS_CELL_TEMPERATURE = 18310,
  IDS_MEAN_BASE_FULL_SCALE = 18311,
  IDS_BASE_FULL_SCALE = 18312,
  IDS_WARNINGS = 18313,
  IDS_NO_TEST = 18314,
  IDS_FRACTION = 18315,
  IDS_REYNOLDS = 18316,
  IDS_ROW_A = 18317,
  IDS_ROW_B = 18318,
  IDS_ROW_A_TEXT = 18319,
  IDS_ROW_B_TEXT = 18320,
  IDS_REYNOLDS_UNAVAILABLE = 18472,
  IDS_ANALYSIS_NOTE = 18160,
  IDS_DURATION_TEXT = 18473,
  IDS_SELECTION0 = 15257,
  IDS_SUFFIX_REMOVED = 2557,
};

constexpr double kSameValue = 1e-4;
constexpr size_t kMaxWarnings = 10;

// Whole hours and the remaining minutes.
CStr HoursAndMinutes(int64_t minutes) {
  std::u16string text = CStr(static_cast<unsigned>(IDS_DURATION_TEXT)).GetString();
  const std::u16string h = CStr::FromUtf8(std::to_string(minutes / 60)).GetString();
  const std::u16string m = CStr::FromUtf8(std::to_string(minutes % 60)).GetString();
  for (const auto& [key, value] : {std::pair{std::u16string(u"%1"), h}, std::pair{std::u16string(u"%2"), m}}) {
    const size_t at = text.find(key);
    if (at != std::u16string::npos) text.replace(at, key.size(), value);
  }
  return CStr(text);
}

CStr Pair(const CStr& a, const CStr& b) { return a + CStr(u" / ") + b; }

}  // namespace

// Re of a sphere settling at its Stokes velocity: d in micrometres, the
// densities in g/cm³ and the viscosity in mPa·s (the quotient in cgs units).
// False (no value) when the viscosity is 0 or the quotient is not finite.
bool ComputeReynoldsNumber(double size, double sampleDensity, double liquidDensity, double viscosity, double& out) {
  const double d = size / 10000.0;
  const double eta = 0.01 * viscosity;
  if (!(eta > 0)) return false;
  const double re = d * d * d * liquidDensity * (sampleDensity - liquidDensity) * 980.0 / (18.0 * eta * eta);
  if (!std::isfinite(re)) return false;
  out = re;
  return true;
}

void CVedezeSample::BuildHeader(CReportHeaderData& header, bool noComments) const {
  const CParticleSampleInfo& info = *sampleInfo_;
  const CVedezeAnalysisCond& cond = *analysisCond_;
  const CVedezeCollectedData& c = *collectedData_;
  const CVedezeTestDataList& tests = c.GetVedezeTests();
  CFileManager* fm = CFileManager::Get();
  CStr program = fm ? fm->GetAppName(GetTypeId()) : CStr();
  program.Replace(CStr(static_cast<unsigned>(IDS_SUFFIX_REMOVED)), CStr());
  header.SetProgramTitle(program);

  auto sampleRows = [&] {
    header.SetPageNumber(1);
    header.AddRow(info.GetUserTextLabel(1), info.GetUserText(1));
    for (int n = 2; n <= 3; ++n)
      if (info.GetUserTextOption(n) == 0) header.AddRow(info.GetUserTextLabel(n), info.GetUserText(n));
    header.AddFileRow(info.GetFileSpec().GetCompactPath(54), CStr());
    header.AddRow(CStr(static_cast<unsigned>(IDS_MATERIALS)),
                  Pair(cond.GetSampleProperties().Name, cond.GetLiquidProperties().Name));
    header.AddRow(CStr(static_cast<unsigned>(IDS_ROW_A)), CStr(static_cast<unsigned>(IDS_ROW_A_TEXT)));
    header.AddRow(CStr(static_cast<unsigned>(IDS_ROW_B)), CStr(static_cast<unsigned>(IDS_ROW_B_TEXT)));
  };

  if (GetStatus() == SAMPLE_STATUS_ENTERED) {
    sampleRows();
    const double t = DVedezeCellTemperature().GetValue();
    header.AddIdTextPair(IDS_REPORTED, CReportDateTime::Now().Format());
    header.AddIdFormattedPair(IDS_SAMPLE_DENSITY, cond.GetSampleProperties().Density);
    header.AddIdFormattedPair(IDS_VISCOSITY, cond.GetLiquidProperties().GetViscosityAt(t));
    header.AddIdFormattedPair(IDS_LIQUID_DENSITY, cond.GetLiquidProperties().GetDensityAt(t));
    if (!noComments) header.SetComments(info.GetComment());
    return;
  }

  DVedezeCellTemperature cell;
  DVedezeSampleDensity reducedSample, collectedSample;
  DVedezeLiquidDensity reducedLiquid, collectedLiquid;
  DVedezeViscosity reducedViscosity, collectedViscosity;
  DVedezeKiloCounts baseline, fullScale;
  int64_t minutes = 0;
  CReportDateTime start;
  DVedezeReynoldsNumber reynolds;
  bool reynoldsComputed = false, reynoldsUnavailable = false, reportedNotReduced = false, otherNotReduced = false;
  std::vector<CStr> warnings;
  auto warn = [&](const CStr& text) {
    if (warnings.size() < kMaxWarnings) warnings.push_back(text);
  };

  const uint16_t s = tests.ResolveIndex(reportDesc_->GetReportOptions().GetTestSelection());
  if (s == 10) {
    baseline = c.GetActiveBaselineIntensity();
    fullScale = tests.GetMeanFullScaleIntensity();
    cell = tests.GetMeanCellTemperature();
    minutes = tests.GetMeanDurationMinutes();
    start = CReportDateTime::FromTime(c.GetStartTime().ToTime());
    reducedSample = tests.GetMeanSampleDensity();
    reducedLiquid = tests.GetMeanLiquidDensity();
    reducedViscosity = tests.GetMeanViscosity();
    collectedSample = c.GetSampleProperties().Density;
    collectedLiquid = c.GetMeanLiquidDensity();
    collectedViscosity = c.GetMeanViscosity();
  } else if (std::shared_ptr<CVedezeTestData> test = tests.GetVedezeTest(s)) {
    const CRawDensityProfile& raw = test->GetRawProfile();
    minutes = raw.GetCount() ? raw.GetPoint(raw.GetCount() - 1).time / 6000 : 0;
    baseline = c.GetActiveBaselineIntensity();
    fullScale = test->GetFullScaleIntensity();
    cell = test->GetCellTemperature();
    start = const_cast<CVedezeTestData&>(*test).GetStart();
    const double t = cell.GetValue();
    if (test->IsReduced()) {
      reducedSample = test->GetSampleDensity();
      reducedLiquid = test->GetLiquidDensity();
      reducedViscosity = test->GetViscosity();
    } else {
      reducedSample = cond.GetSampleProperties().Density;
      reducedLiquid = cond.GetLiquidProperties().GetDensityAt(t);
      reducedViscosity = cond.GetLiquidProperties().GetViscosityAt(t);
    }
    collectedSample = c.GetSampleProperties().Density;
    collectedLiquid = c.GetLiquidProperties().GetDensityAt(t);
    collectedViscosity = c.GetLiquidProperties().GetViscosityAt(t);
    double re = 0;
    if (ComputeReynoldsNumber(cond.GetStartingSize().GetValue(), reducedSample.GetValue(), reducedLiquid.GetValue(),
                              reducedViscosity.GetValue(), re)) {
      const CFmtNum& f = reynolds.GetFmt();
      reynolds.SetValue(re < f.minimum ? f.minimum : re > f.maximum ? f.maximum : re);
      reynoldsComputed = true;
    } else {
      reynoldsUnavailable = true;
    }
    reportedNotReduced = !test->IsReduced();
  } else {
    warn(CStr(static_cast<unsigned>(IDS_NO_TEST)));
  }
  for (unsigned k = 0; k < tests.GetCount() && !otherNotReduced; ++k)
    if (auto t = tests.GetVedezeTest(k)) otherNotReduced = !t->IsReduced();

  if (c.GetCount() != 0) warn(CStr(static_cast<unsigned>(IDS_COUNTER_SET)));
  if (std::fabs(collectedSample.GetValue() - reducedSample.GetValue()) > kSameValue)
    warn(FormatTextWith(CStr(static_cast<unsigned>(IDS_SAMPLE_DENSITY_DIFFERS)), collectedSample.GetTextWithUnit().ToWide()));
  if (std::fabs(collectedLiquid.GetValue() - reducedLiquid.GetValue()) > kSameValue)
    warn(FormatTextWith(CStr(static_cast<unsigned>(IDS_LIQUID_DENSITY_DIFFERS)), collectedLiquid.GetTextWithUnit().ToWide()));
  if (std::fabs(collectedViscosity.GetValue() - reducedViscosity.GetValue()) > kSameValue)
    warn(FormatTextWith(CStr(static_cast<unsigned>(IDS_VISCOSITY_DIFFERS)), collectedViscosity.GetTextWithUnit().ToWide()));
  if (c.UsesSelectedBaseline()) {
    CReportDateTime when = const_cast<CVedezeCollectedData&>(c).GetSelectedBaseline().GetDateTime();
    warn(FormatTextWith(CStr(static_cast<unsigned>(IDS_SELECTED_BASELINE)), when.Format().ToWide()));
  }
  if (reportedNotReduced) warn(CStr(static_cast<unsigned>(IDS_REPORTED_NOT_REDUCED)));
  if (otherNotReduced) warn(CStr(static_cast<unsigned>(IDS_OTHER_NOT_REDUCED)));

  sampleRows();
  header.SetInstrumentLine(program, c.GetOrigin(), GetStatus() == SAMPLE_STATUS_ENTERED ? 0 : c.GetMode(), 0, CStr());
  header.AddIdPair(IDS_TEST, IDS_SELECTION0 + 2u * s);
  CStr analysis(static_cast<unsigned>(CVedezeAnalysisCond::IDS_ANALYSIS_TYPE0 + 2u * cond.GetAnalysisType()));
  if (cond.GetAnalysisType() == 0 && c.HasAnalysisTypeNote()) analysis += CStr(static_cast<unsigned>(IDS_ANALYSIS_NOTE));
  header.AddIdTextPair(IDS_ANALYSIS, analysis);
  header.AddIdTextPair(IDS_STARTED, start.Format());
  header.AddIdTextPair(IDS_DURATION, HoursAndMinutes(minutes));
  header.AddIdTextPair(IDS_REPORTED, CReportDateTime::Now().Format());
  header.AddIdFormattedPair(IDS_SAMPLE_DENSITY, reducedSample);
  header.AddIdFormattedPair(IDS_VISCOSITY, reducedViscosity);
  header.AddIdFormattedPair(IDS_LIQUID_DENSITY, reducedLiquid);
  header.AddIdFormattedPair(IDS_CELL_TEMPERATURE, cell);
  header.AddIdTextPair(c.UsesMeanBaseFullScale() ? IDS_MEAN_BASE_FULL_SCALE : IDS_BASE_FULL_SCALE,
                       baseline.Format() + CStr(u" /") + fullScale.Format() + CStr(u" ") + fullScale.GetUnits().GetLabel());
  auto reynoldsPair = [&] {
    if (reynoldsComputed) header.AddIdTextPair(IDS_REYNOLDS, reynolds.Format());
    else if (reynoldsUnavailable) header.AddIdPair(IDS_REYNOLDS, IDS_REYNOLDS_UNAVAILABLE);
  };
  if (!c.IsMergeEnabled()) {
    header.AddIdTextPair(IDS_FRACTION, c.GetFraction().GetTextWithUnit());
    if (reynoldsComputed || reynoldsUnavailable) reynoldsPair();
    else header.AddTextPair(CStr(), CStr());
  } else if (reynoldsComputed || reynoldsUnavailable) {
    header.AddTextPair(CStr(), CStr());
    reynoldsPair();
  }
  if (!warnings.empty()) {
    header.AddCommentLine(CStr(static_cast<unsigned>(IDS_WARNINGS)));
    for (const CStr& w : warnings) header.AddCommentLine(w);
  }
  if (!noComments) header.SetComments(info.GetComment());
}

}  // namespace NPartlib
