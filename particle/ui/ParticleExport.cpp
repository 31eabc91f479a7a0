#include "particle/ui/ParticleExport.h"

#include <cinttypes>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClassicNumber.h"
#include "core/Log.h"
#include "forms/FormatId.h"
#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/SampleProperties.h"
#include "particle/Sedimentation.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

constexpr int kTableLeft = 75, kTableRight = 775, kColumnWidth = 700;

// The logarithm of a period, with 1e-9 standing in for a period that is
// not positive.
double LogPeriod(double period) { return period > 0 ? std::log10(period) : 1e-9; }

// A finite value as it stands; anything else (a damaged reading) as 0, so
// no line of the table ever holds "nan" or "inf".
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// A file other programs read: the point is the decimal mark whatever the
// user's locale.
CStr Printed(const char* format, double v) { return CStr::FromUtf8(ClassicPrintf(format, Finite(v))); }

CStr Quoted(const CStr& text) { return CStr(u"\"") + text + CStr(u"\""); }

CStr Fixed12(double v) { return Printed("%.12f", v); }

CStr Pair(double a, double b) {
  return CStr::FromUtf8(ClassicPrintf("%.12f", Finite(a)) + ",     " + ClassicPrintf("%.12f", Finite(b)));
}

CStr RawRow(const SRawPoint& p, double mass, double diameter) {
  // The time is a signed 64-bit count: printed with its own conversion, so
  // a long test prints exactly on every platform.
  return CStr::FromUtf8(ClassicPrintf("%.12f", Finite(p.height)) + " " + std::to_string(p.time) + " " +
                        ClassicPrintf("%.12f", Finite(p.period)) + " " + ClassicPrintf("%.12f", Finite(mass)) + " " +
                        ClassicPrintf("%.12f", Finite(diameter)));
}

CStr Integer(long long v) { return CStr::FromUtf8(std::to_string(v)); }

// Size and fraction-finer rows, from the coarse end down, as pairs of each
// size with the mass fraction of its class: what lies between it and the
// next coarser size kept (above the first, what is coarser than it). A
// class whose fraction comes out below zero (a noisy reading finer than
// the one above it holds more) is no class: it is left out and counted,
// and the next class reaches up to the last size kept. Returns that count.
size_t WriteClassRows(std::vector<std::pair<double, double>> finer, CReportStdTable& table) {
  std::stable_sort(finer.begin(), finer.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  double above = 1.0;
  size_t negative = 0;
  for (const auto& [size, fraction] : finer) {
    if (above - fraction < 0) {
      ++negative;
      continue;
    }
    table.AddColumnText(0, Pair(size, above - fraction));
    above = fraction;
  }
  return negative;
}

// What the pairs of one test left out, in the event log and on screen.
void ReportLeftOutPairs(const CVedezeSample* sample, unsigned test, size_t noDiameter, size_t negative) {
  const CStr name = sample && sample->GetParticleSampleInfo() ? sample->GetParticleSampleInfo()->GetDescription() : CStr();
  const CStr number = CStr::FromUtf8(std::to_string(test));
  if (noDiameter > 0)
    LogWarning(FormatStringId(IDS_EXPORT_NO_DIAMETER, {number, name, CStr::FromUtf8(std::to_string(noDiameter))}));
  if (negative > 0)
    LogWarning(FormatStringId(IDS_EXPORT_NEGATIVE_CLASS, {number, name, CStr::FromUtf8(std::to_string(negative))}));
}

void WriteReducedRows(const std::vector<double>& sizes, const std::vector<double>& c, CReportStdTable& table,
                      bool classes = false) {
  const size_t n = std::min(sizes.size(), c.size());
  if (n == 0) return;
  // From the last change of the coarse end down; the flat start repeats
  // the first value and is left off, index 0 always closes the list.
  size_t s = n - 1;
  while (s > 0 && c[s] == c[s - 1]) --s;
  std::vector<std::pair<double, double>> finer;
  for (size_t i = s + 1; i-- > 0;) {
    if (i > 0 && c[i] == c[0]) break;
    finer.emplace_back(sizes[i], 1.0 - c[i]);
  }
  if (classes) {
    // Entered fractions take the rule of measured ones.
    WriteClassRows(std::move(finer), table);
    return;
  }
  for (const auto& [size, fraction] : finer) table.AddColumnText(0, Pair(size, fraction));
}

void WriteTextHead(const CVedezeCollectedData& data, const CSampleProperties& material, const CLiquidProperties& liquid,
                   CExportOptionsVedeze::EKind kind, CReportStdTable& table) {
  const unsigned header = kind == CExportOptionsVedeze::kRawPoints   ? IDS_EXPORT_RAW_HEADER
                          : kind == CExportOptionsVedeze::kPairs     ? IDS_EXPORT_PAIRS_HEADER
                                                                     : IDS_EXPORT_REDUCED_HEADER;
  table.AddColumnText(0, Quoted(CStr(header)));
  table.AddColumnText(0, Quoted(data.GetOrigin()));
  table.AddColumnText(0, Quoted(material.Name));
  table.AddColumnText(0, Quoted(liquid.Name));
}

}  // namespace

CExportOptionsVedeze::CExportOptionsVedeze() {
  flags_ = {true, false, true, false, false, true};
  value_ = 0;
}

void CExportOptionsVedeze::UnpackTextFlags() {
  textTable_ = (value_ & 1u) != 0;
  raw_ = (value_ & 2u) != 0;
  reduced_ = (value_ & 4u) != 0;
  pairs_ = (value_ & 8u) != 0;
}

void CExportOptionsVedeze::PackTextFlags() {
  uint16_t bits = 0;
  if (textTable_) bits |= 1u;
  if (raw_) bits |= 2u;
  if (reduced_) bits |= 4u;
  if (pairs_) bits |= 8u;
  value_ = static_cast<uint16_t>((value_ & ~kParticleBits) | bits);
}

void CExportOptionsVedeze::CopyWhole(const CExportOptionsVedeze& other) {
  CopyFrom(other);
  textTable_ = other.textTable_;
  raw_ = other.raw_;
  reduced_ = other.reduced_;
  pairs_ = other.pairs_;
}

void CExportOptionsVedeze::SetKind(uint16_t kind) {
  raw_ = kind == kRawPoints;
  reduced_ = kind == kReducedData;
  pairs_ = kind == kPairs;
}

CExportOptionsVedeze::EKind CExportOptionsVedeze::GetWrittenKind() const {
  if (reduced_) return kReducedData;
  if (raw_) return kRawPoints;
  return kPairs;
}


void WriteEnteredTextRows(const CVedezeCollectedData& data, const CCumulativeVsSize& entered,
                          const CSampleProperties& material, const CLiquidProperties& liquid,
                          CExportOptionsVedeze::EKind kind, CReportStdTable& table) {
  // Entered data have no readings: the raw points table stays empty.
  if (kind == CExportOptionsVedeze::kRawPoints) return;
  WriteTextHead(data, material, liquid, kind, table);
  // One block in the layout of a test's, so that a reader of the measured
  // files reads it too: no times, the liquid at the temperature the reports
  // of entered data take, no intensities (nothing was measured).
  const double t = DVedezeCellTemperature(35.0).GetValue();
  table.AddColumnText(0, CStr());
  table.AddColumnText(0, Integer(1));
  table.AddColumnText(0, Quoted(CStr()));
  table.AddColumnText(0, Quoted(CStr()));
  table.AddColumnText(0, Fixed12(material.Density.GetValue()));
  table.AddColumnText(0, Fixed12(liquid.GetDensityAt(t).GetValue()));
  table.AddColumnText(0, Fixed12(liquid.GetViscosityAt(t).GetValue()));
  table.AddColumnText(0, Fixed12(0.0));
  table.AddColumnText(0, Fixed12(0.0));
  WriteReducedRows(entered.GetSizeList().Values(), entered.GetCumulativeList().Values(), table,
                   kind == CExportOptionsVedeze::kPairs);
}

void WriteParticleTextRows(const CVedezeCollectedData& data, const CSampleProperties& material,
                           const CLiquidProperties& liquid, CExportOptionsVedeze::EKind kind, CReportStdTable& table,
                           const CVedezeSample* sample) {
  const double baseline = *data.GetActiveBaselinePeriod();
  if (!(baseline > 0)) return;
  WriteTextHead(data, material, liquid, kind, table);
  const CVedezeTestDataList& tests = data.GetVedezeTests();
  const double l0 = LogPeriod(baseline);
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    const std::shared_ptr<CVedezeTestData> test = tests.GetVedezeTest(k);
    if (!test || !(test->GetFullScalePeriod() > 0)) continue;
    const double t = test->GetCellTemperature().GetValue();
    const double rhoL = liquid.GetDensityAt(t).GetValue();
    const double eta = liquid.GetViscosityAt(t).GetValue();
    const double rhoS = material.Density.GetValue();
    // Copies: formatting a date-time keeps its text in the record.
    CReportDateTime start = const_cast<CVedezeTestData&>(*test).GetStart();
    CReportDateTime end = const_cast<CVedezeTestData&>(*test).GetEnd();
    table.AddColumnText(0, CStr());
    table.AddColumnText(0, Integer(static_cast<long long>(k) + 1));
    table.AddColumnText(0, Quoted(start.Format()));
    table.AddColumnText(0, Quoted(end.Format()));
    table.AddColumnText(0, Fixed12(rhoS));
    table.AddColumnText(0, Fixed12(rhoL));
    table.AddColumnText(0, Fixed12(eta));
    table.AddColumnText(0, Fixed12(data.GetActiveBaselineIntensity().GetValue()));
    table.AddColumnText(0, Fixed12(test->GetFullScaleIntensity().GetValue()));
    if (kind == CExportOptionsVedeze::kReducedData) {
      WriteReducedRows(test->GetReduced().GetSizes().Values(), test->GetReduced().GetCumulative().Values(), table);
      continue;
    }
    size_t noDiameter = 0;
    const double l1 = LogPeriod(test->GetFullScalePeriod());
    const double span = l1 - l0;
    // The fraction of a reading is the mass still in suspension there: the
    // fraction finer than its Stokes diameter.
    std::vector<std::pair<double, double>> finer;
    for (const SRawPoint& p : test->GetRawProfile().Points()) {
      // A reading without a period takes the logarithm's stand-in like the
      // two reference periods, so its fraction is that stand-in scaled.
      const double m = span == 0 ? 0.0 : (LogPeriod(p.period) - l0) / span;
      const std::optional<double> d = StokesDiameter(p.height, p.time, rhoL, eta, rhoS);
      // The raw table keeps every reading as it was measured; a pair is a
      // size, and a reading without a Stokes diameter (at time 0, or with a
      // sample no denser than the liquid) has none.
      if (kind == CExportOptionsVedeze::kRawPoints) table.AddColumnText(0, RawRow(p, m, d.value_or(0.0)));
      else if (d && std::isfinite(*d) && *d > 0) finer.emplace_back(*d, Finite(m));
      else ++noDiameter;
    }
    if (kind == CExportOptionsVedeze::kPairs)
      ReportLeftOutPairs(sample, k + 1, noDiameter, WriteClassRows(std::move(finer), table));
  }
}

void InstallParticleTextExporter() {
  CVedezeSample::SetTextExporter([](const CVedezeSample& sample, CReportPageData& page, uint16_t kind) {
    CExportOptionsVedeze options;
    options.SetTextTable(true);
    options.SetKind(kind);
    ExportSampleText(sample, page, options);
  });
}

void ExportSampleText(const CVedezeSample& sample, CReportPageData& page, const CExportOptionsVedeze& options) {
  CReportStdTable::Ptr table = CReportStdTable::CreateTitled(false, &page, CFormattedText(), 1, kTableLeft, kTableRight);
  table->SetColumnTitle(0, CFormattedText());
  table->LeftAlignColumn(0);
  table->SetColumnWidth(0, kColumnWidth);
  table->AddColumnText(0, Integer(static_cast<long long>(sample.GetStatus())));
  const CParticleSampleInfo* info = sample.GetParticleSampleInfo();
  table->AddColumnText(0, Quoted(info ? info->GetDescription() : CStr()));
  const CVedezeCollectedData* data = sample.GetVedezeCollectedData();
  const CVedezeAnalysisCond* cond = sample.GetAnalysisCond();
  const CEnteredData* entered = sample.GetEnteredData();
  if (data && cond && sample.GetStatus() == SAMPLE_STATUS_ENTERED && entered && entered->HasData())
    WriteEnteredTextRows(*data, entered->GetTable(), cond->GetSampleProperties(), cond->GetLiquidProperties(),
                         options.GetWrittenKind(), *table);
  else if (data && cond)
    WriteParticleTextRows(*data, cond->GetSampleProperties(), cond->GetLiquidProperties(), options.GetWrittenKind(),
                          *table, &sample);
  table->GetItem();
}

}  // namespace NPartlib
