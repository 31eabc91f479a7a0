#include "pycnometry/reports/PycSummaryReport.h"

#include <algorithm>
#include <string>

#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_SUMMARY_REPORT = 23850,
  IDS_RESULT_FIRST = 23851,
  IDS_MEAN = 23861,
  IDS_STD_DEV = 23862,
  IDS_REL_STD_DEV = 23863,
  IDS_LIMITS = 23864,
  IDS_PASS = 23865,
  IDS_FAIL = 23866,
  IDS_CHECK_LIMITS = 23867,
  IDS_LOWER_LIMIT = 23868,
  IDS_UPPER_LIMIT = 23869,
  IDS_NO_CONCENTRATION = 23870,
  IDS_NO_POROSITY = 23871,
  IDS_DENSITY_AT_DEFAULT = 23872,
  IDS_RUNS_FAILED = 23874,
  // The program's shared string 3140 reads "Other: " (a category of the gas
  // adsorption summary): the statistics that are not computed say so in a
  // string of their own.
  IDS_NOT_COMPUTED = 23875,
  IDS_ENVELOPE_BASIS = 25043,
  IDS_BULK_BASIS = 25044,
};

constexpr int kShow60FFlag = 15;
constexpr int kLeft = 75, kRight = 775;

CStr Text(unsigned id) { return CStr(id); }

}  // namespace

int GetPycResultCount() { return GetDocumentShell().GetAppFlag(kShow60FFlag) ? 10 : 7; }

SPycRunInputs SPycRunInputs::FromSample(const CSampleZiri& sample) {
  SPycRunInputs in;
  in.density = sample.MakeDensityCalc();
  const SPycCycleData d = sample.GetCycleData();
  in.volumes = d.volumes;
  in.excluded = d.excluded;
  in.p1 = d.p1;
  in.p2 = d.p2;
  in.times = d.times;
  for (float t : sample.GetPycCollectedData()->GetAnalysisBlockTemps()) in.temperatures.push_back(t);
  in.temperatures.resize(in.volumes.size(), 0.0);
  in.porosityInRange = sample.ArePorosityResultsInRange();
  in.densityType = sample.GetPycSampleInfo()->Material.densityType;
  return in;
}

std::vector<uint8_t> SPycRunInputs::FailedRuns() const { return CDensityCalc::FailedRuns(volumes); }

std::vector<uint8_t> SPycRunInputs::LeftOutOfStatistics() const { return CDensityCalc::LeftOutRuns(volumes, excluded); }

CStr SPycRunInputs::FailedRunsNote() const {
  const std::vector<uint8_t> failed = FailedRuns();
  CStr runs;
  for (size_t r = 0; r < failed.size(); ++r) {
    if (!failed[r]) continue;
    if (!runs.IsEmpty()) runs += CStr(u", ");
    runs += CStr::FromUtf8(std::to_string(r + 1));
  }
  return runs.IsEmpty() ? CStr() : FormatStringId(IDS_RUNS_FAILED, {runs});
}

bool IsPycResultFromVolume(int slot) { return slot >= 1 && slot != 6; }

std::vector<double> ResultSeries(int slot, const SPycRunInputs& in) {
  const CDensityCalc& c = in.density;
  const std::vector<double>& v = in.volumes;
  const std::vector<double>& t = in.temperatures;
  switch (slot) {
    case 0: return v;
    case 1: return c.Densities(v);
    case 2: return c.SpecificGravities(v, t);
    case 3: return c.PoreVolumes(v);
    case 4: return c.Concentrations(v);
    case 5: return c.Porosities(v);
    case 6: return t;
    case 7: return c.VolumesAt60F(v, t);
    case 8: return c.DensitiesAt60F(v, t);
    default: return c.SpecificGravities60F(v, t);
  }
}

CStr CSummaryReportDataEdit::GetDisplayName() const { return Text(IDS_SUMMARY_REPORT); }

bool CSummaryReportDataEdit::AddStatisticsRows(const SPycRunInputs& in, CReportOptionsTable& table) {
  // A failed run counts no more than an excluded one: its volume is
  // impossible and its results do not exist.
  const std::vector<uint8_t> leftOut = in.LeftOutOfStatistics();
  const bool allExcluded =
      leftOut.empty() || std::all_of(leftOut.begin(), leftOut.end(), [](uint8_t e) { return e != 0; });
  bool densityBased = false;
  for (int i = 0; i < GetPycResultCount(); ++i) {
    if (!showMean[i] && !showStdDev[i] && !showRelStdDev[i] && !checkLimits[i]) continue;
    if (i == 3 || i == 5) densityBased = true;
    const CStr label = Text(IDS_RESULT_FIRST + static_cast<unsigned>(i));
    if (i == 4 && !in.density.HasValidConcentration()) {
      table.AddTextRow(label + CStr(u":"), Text(IDS_NO_CONCENTRATION));
      continue;
    }
    if (i == 5 && !in.porosityInRange) {
      table.AddTextRow(label + CStr(u":"), Text(IDS_NO_POROSITY));
      continue;
    }
    const CNumStats stats = CDensityCalc::RunStatisticsIncluded(ResultSeries(i, in), leftOut);
    table.AddTextRow(label, CStr());
    const CFmtNum& fmt = LowerLimit(i).GetFmt();
    // The limits row: its label carries both limits in the result's unit.
    CFormattedText limits(Text(IDS_LIMITS) + CStr(u" {%0-v%} - {%1-v%} {%0-u%}"));
    limits.AddValue(LowerLimit(i));
    limits.AddValue(UpperLimit(i));
    if (allExcluded) {
      if (showMean[i]) table.AddIdIdRow(IDS_MEAN, IDS_NOT_COMPUTED);
      if (showStdDev[i]) table.AddIdIdRow(IDS_STD_DEV, IDS_NOT_COMPUTED);
      if (showRelStdDev[i]) table.AddIdIdRow(IDS_REL_STD_DEV, IDS_NOT_COMPUTED);
      if (checkLimits[i]) table.AddRow(limits, Text(IDS_FAIL));
    } else {
      const double mean = stats.Mean();
      const double sd = stats.StdDev();
      const double rsd = mean > 0 ? sd / mean : 0.0;
      if (showMean[i]) AddReportValueRowById(table, IDS_MEAN, TFormattedNumeric<double>(&fmt, mean), nullptr);
      if (showStdDev[i]) AddReportValueRowById(table, IDS_STD_DEV, TFormattedNumeric<double>(&fmt, sd), nullptr);
      if (showRelStdDev[i]) {
        // A ratio of two values of the result: its digits, no unit.
        CFormattedText ratio(CStr(u"{%0-v%}"));
        ratio.AddValue(TFormattedNumeric<double>(&ResultSlotRatioFmt(i), rsd));
        table.AddRow(CFormattedText(Text(IDS_REL_STD_DEV)), ratio);
      }
      if (checkLimits[i]) {
        // Both ends belong to the range: a mean on a limit passes.
        const bool pass = LowerLimit(i).GetValue() <= mean && mean <= UpperLimit(i).GetValue();
        table.AddRow(limits, Text(pass ? IDS_PASS : IDS_FAIL));
      }
    }
    table.AddBlankRow();
  }
  return densityBased;
}

CReportDataItemBase* CSummaryReportDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  return BuildPage(SPycRunInputs::FromSample(sample), page, after);
}

CReportDataItemBase* CSummaryReportDataEdit::BuildPage(const SPycRunInputs& in, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  CReportOptionsTable table(&page, GetDisplayName() + nameSuffix, kLeft, kRight);
  CReportDataItemBase* item = table.GetItem(after);
  const bool densityBased = AddStatisticsRows(in, table);
  if (const CStr failed = in.FailedRunsNote(); !failed.IsEmpty()) {
    CReportTextData* note = page.AddText();
    note->SetText(failed);
    note->SetLayoutFlag2(true);
    note->SetRect(CRect4{kLeft, 0, kRight, 50}, false);
    note->PlaceAfter(item, 12);
    item = note;
  }
  if (!densityBased) return item;
  CReportTextData* note = page.AddText();
  CStr text = Text(in.densityType != 0 ? IDS_BULK_BASIS : IDS_ENVELOPE_BASIS);
  if (in.density.referenceDensity == DensityFmt().defaultValue) text += Text(IDS_DENSITY_AT_DEFAULT);
  note->SetText(text);
  note->SetLayoutFlag2(true);
  note->SetRect(CRect4{kLeft, 0, kRight, 50}, false);
  note->PlaceAfter(item, 12);
  return note;
}

CReportDataItemBase* CSummaryReportDataEdit::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                             CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, kLeft, kRight);
  CReportDataItemBase* item = table->GetItem(after);
  table->SetTitle(GetDisplayName());
  for (int i = 0; i < GetPycResultCount(); ++i) {
    table->AddTextRow(Text(IDS_RESULT_FIRST + static_cast<unsigned>(i)), CStr());
    table->AddBoolRow(IDS_MEAN, showMean[i] != 0);
    table->AddBoolRow(IDS_STD_DEV, showStdDev[i] != 0);
    table->AddBoolRow(IDS_REL_STD_DEV, showRelStdDev[i] != 0);
    table->AddBoolRow(IDS_CHECK_LIMITS, checkLimits[i] != 0);
    if (checkLimits[i]) {
      table->AddIdRow(IDS_LOWER_LIMIT, LowerLimit(i).FormatWithUnit());
      table->AddIdRow(IDS_UPPER_LIMIT, UpperLimit(i).FormatWithUnit());
    }
  }
  return item;
}

}  // namespace NPyc
