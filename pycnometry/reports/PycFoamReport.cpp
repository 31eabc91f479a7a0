#include "pycnometry/reports/PycFoamReport.h"

#include <cinttypes>
#include <cstdio>

#include "pycnometry/PycCalculations.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_FOAM_REPORT = 25060,
  IDS_FOAM_TITLE_FIRST = 25061,  // + type - 1
  IDS_COL_RUN = 25000,
  IDS_COL_P1 = 25001,
  IDS_COL_P2 = 25002,
  IDS_COL_VOLUME = 25003,
  IDS_COL_TIME = 25010,
  IDS_COL_DEVIATION = 25013,
  IDS_COL_OPEN = 25066,
  IDS_COL_CLOSED = 25067,
  IDS_STAT_MEAN_VOLUME = 25069,
  IDS_STAT_SD = 25070,
  IDS_MATERIAL_VOLUME = 25071,
  IDS_MATERIAL_PERCENT = 25072,
  IDS_OPEN_CELL = 25073,
  IDS_CLOSED_CELL = 25074,
  IDS_OPEN_VOLUME_SECTIONED = 25075,
  IDS_SECTIONED_VOLUME = 25076,
  IDS_CLOSED_SECTIONED = 25077,
  IDS_MATERIAL_PERCENT_SECTIONED = 25078,
  IDS_SLOPE_P1 = 25079,
  IDS_SLOPE_PERCENT = 25080,
  IDS_SLOPE_P2 = 25081,
  IDS_DIFFERENCE = 25082,
  IDS_DIFFERENCE_PERCENT = 25083,
  IDS_DIFFERENCE_MATERIAL = 25084,
  IDS_RUNS_WHOLE = 25089,
  IDS_RUNS_SECTIONED = 25090,
};
constexpr uint16_t kCorrected = 1, kSectioned = 2, kUncorrected = 3, kSlope = 4, kRunDifference = 5;
constexpr int kLeft = 75, kRight = 775;

int RunColumns(uint16_t type) {
  switch (type) {
    case kCorrected: case kUncorrected: return 8;
    case kSectioned: return 6;
    case kSlope: case kRunDifference: return 4;
    default: return 0;
  }
}

void Column(CReportStdTable& t, uint16_t c, unsigned title, int width, const CFmtNum* fmt) {
  t.SetColumnTitle(c, CStr(title));
  t.SetColumnWidth(c, width);
  t.CenterColumn(c);
  if (fmt) t.SetColumnFormat(c, *fmt);
}

void FillStatistics(CReportStdTable& t, const CNumStats& s) {
  t.ClearColumns();
  const int widths[] = {175, 100, 150, 100};
  for (uint16_t c = 0; c < 4; ++c) {
    t.SetColumnWidth(c, widths[c]);
    if (c % 2) t.LeftAlignColumn(c);
    else t.RightAlignColumn(c);
  }
  auto value = [&t](uint16_t c, double v) {
    CFormattedText text(CStr(u"{%0%}"));
    text.AddValue(DPycVolume(v));
    t.AddColumnFormattedText(c, text);
  };
  const bool any = s.n > 0;
  t.AddColumnText(0, CStr(static_cast<unsigned>(IDS_STAT_MEAN_VOLUME)));
  value(1, any ? s.Mean() : 0.0);
  t.AddColumnText(2, CStr(static_cast<unsigned>(IDS_STAT_SD)));
  value(3, any ? s.StdDev() : 0.0);
}

// The runs of one series; returns the mean volume of the included runs.
// With the full layout the two last value columns come from open and closed.
template <class Open, class Closed>
double FillRuns(CReportStdTable& t, CReportStdTable* stats, const SPycCycleData& d, int columns, Open open,
                Closed closed) {
  const CNumStats s = CDensityCalc::RunStatisticsIncluded(d.volumes, d.excluded);
  const double mean = s.n > 0 ? s.Mean() : 0.0;
  t.ClearColumns();
  Column(t, 0, IDS_COL_RUN, 45, &RunNumberFmt());
  Column(t, 1, IDS_COL_P1, 93, &FillPressureFmt());
  Column(t, 2, IDS_COL_P2, 93, &FillPressureFmt());
  Column(t, 3, IDS_COL_VOLUME, 93, &VolumeFmt());
  // Every run has its number, also one whose exclusion byte is missing.
  AddRunNumberCells(t, 0, d.excluded, d.volumes.size());
  t.AddColumnNumbers(1, d.p1);
  t.AddColumnNumbers(2, d.p2);
  t.AddColumnNumbers(3, d.volumes);
  if (columns == 4) return mean;
  Column(t, 4, IDS_COL_DEVIATION, 93, &VolumeFmt());
  for (double v : d.volumes) t.AddColumnNumber(4, v - mean);
  uint16_t last = 5;
  if (columns == 8) {
    Column(t, 5, IDS_COL_OPEN, 93, &VezavuPercentFmt());
    Column(t, 6, IDS_COL_CLOSED, 93, &VezavuPercentFmt());
    for (double v : d.volumes) {
      t.AddColumnNumber(5, open(v));
      t.AddColumnNumber(6, closed(v));
    }
    last = 7;
  }
  Column(t, last, IDS_COL_TIME, 93, nullptr);
  for (uint32_t seconds : d.times) t.AddColumnText(last, ElapsedTimeText(seconds));
  if (stats) FillStatistics(*stats, s);
  return mean;
}

void Result(CReportOptionsTable& t, unsigned label, double value, bool percent) {
  if (percent) AddReportValueRowById(t, label, DVezavuPercent(value), nullptr);
  else AddReportValueRowById(t, label, DPycVolume(value), nullptr);
}

}  // namespace

CStr CReportVezavu::GetDisplayName() const { return CStr(static_cast<unsigned>(IDS_FOAM_REPORT)); }

void CReportVezavu::BuildFoamTables(SFoamTables& t, uint16_t type, CReportPageData& page, CReportDataItemBase* after) {
  const bool known = type >= kCorrected && type <= kRunDifference;
  t.results = std::make_shared<CReportOptionsTable>(&page, CStr(), kLeft, kRight);
  CReportDataItemBase* last = t.results->GetItem(after);
  t.results->SetTitle(known ? CStr(IDS_FOAM_TITLE_FIRST + type - 1u) : CStr());
  auto add = [&](int key, const CStr& title, int columns, int left) {
    auto table = std::make_shared<CReportStdTable>(&page, title, static_cast<uint16_t>(columns), left, kRight);
    last = table->GetItem(last);
    t.tables[key] = table;
  };
  add(1, type == kSectioned ? CStr(static_cast<unsigned>(IDS_RUNS_WHOLE)) : CStr(), RunColumns(type), kLeft);
  if (type == kCorrected || type == kSectioned || type == kUncorrected) add(2, CStr(u" "), 4, kLeft);
  if (type == kSectioned) {
    add(3, CStr(static_cast<unsigned>(IDS_RUNS_SECTIONED)), 6, 120);
    add(4, CStr(u" "), 4, kLeft);
  }
  t.last = last;
}

void CReportVezavu::FillFoamTables(SFoamTables& t, uint16_t type, const CFoamGeometryCalc& full,
                                   const CFoamGeometryCalc& volumeOnly, const SPycCycleData& first,
                                   const SPycCycleData& second) {
  auto table = [&t](int key) -> CReportStdTable* {
    auto it = t.tables.find(key);
    return it == t.tables.end() ? nullptr : it->second.get();
  };
  CReportOptionsTable* results = t.results.get();
  CReportStdTable* runs = table(1);
  if (!results || !runs) return;
  const CFoamGeometryCalc& f = type == kCorrected ? full : volumeOnly;
  switch (type) {
    case kCorrected:
    case kUncorrected: {
      CReportStdTable* stats = table(2);
      if (!stats) return;
      const bool corrected = type == kCorrected;
      auto open = [&f, corrected](double v) { return corrected ? f.OpenCellCorrected(v) : f.OpenCellUncorrected(v); };
      auto closed = [&f, corrected](double v) {
        return corrected ? f.ClosedCellCorrected(v) : f.ClosedCellUncorrected(v);
      };
      const double mean = FillRuns(*runs, stats, first, 8, open, closed);
      results->Clear();
      Result(*results, IDS_MATERIAL_VOLUME, f.MaterialVolume(), false);
      Result(*results, IDS_MATERIAL_PERCENT, f.MaterialVolumePercent(), true);
      Result(*results, IDS_OPEN_CELL, open(mean), true);
      Result(*results, IDS_CLOSED_CELL, closed(mean), true);
      return;
    }
    case kSectioned: {
      CReportStdTable *stats = table(2), *runs2 = table(3), *stats2 = table(4);
      if (!stats || !runs2 || !stats2) return;
      auto none = [](double) { return 0.0; };
      const double v1 = FillRuns(*runs, stats, first, 6, none, none);
      const double v2 = FillRuns(*runs2, stats2, second, 6, none, none);
      results->Clear();
      Result(*results, IDS_OPEN_VOLUME_SECTIONED, f.OpenVolumeSectioned(v1, v2), false);
      Result(*results, IDS_OPEN_CELL, f.OpenCellSectioned(v1, v2), true);
      Result(*results, IDS_SECTIONED_VOLUME, CFoamGeometryCalc::SectionedVolume(v1, v2), false);
      Result(*results, IDS_CLOSED_SECTIONED, f.ClosedCellSectioned(v1, v2), true);
      Result(*results, IDS_MATERIAL_VOLUME, f.MaterialVolume(), false);
      Result(*results, IDS_MATERIAL_PERCENT_SECTIONED, f.MaterialVolumePercent(), true);
      return;
    }
    case kSlope: {
      auto none = [](double) { return 0.0; };
      FillRuns(*runs, nullptr, first, 4, none, none);
      results->Clear();
      const double s1 = CFoamGeometryCalc::AverageSlope(first.volumes, first.p1, first.excluded);
      const double s2 = CFoamGeometryCalc::AverageSlope(first.volumes, first.p2, first.excluded);
      Result(*results, IDS_SLOPE_P1, s1, false);
      Result(*results, IDS_SLOPE_PERCENT, f.VolumePercent(s1), true);
      Result(*results, IDS_SLOPE_P2, s2, false);
      Result(*results, IDS_SLOPE_PERCENT, f.VolumePercent(s2), true);
      return;
    }
    case kRunDifference: {
      auto none = [](double) { return 0.0; };
      FillRuns(*runs, nullptr, first, 4, none, none);
      results->Clear();
      // The first and the third run, excluded or not; fewer than three runs
      // have no difference to show.
      if (first.volumes.size() >= 3) {
        const double a = first.volumes[0], b = first.volumes[2];
        Result(*results, IDS_DIFFERENCE, CFoamGeometryCalc::Difference(a, b), false);
        Result(*results, IDS_DIFFERENCE_PERCENT, f.DifferencePercent(a, b), true);
      }
      Result(*results, IDS_DIFFERENCE_MATERIAL, f.MaterialVolumePercent(), true);
      return;
    }
    default: return;
  }
}

CReportDataItemBase* CReportVezavu::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                              CReportDataItemBase* after) {
  const CCollectedDataZiri* c = sample.GetPycCollectedData();
  const uint16_t type = c ? static_cast<uint16_t>(c->GetTechnique()) : 0;
  SFoamTables t;
  BuildFoamTables(t, type, page, after);
  const CFoamGeometryCalc full = sample.MakeFoamCalc();
  CFoamGeometryCalc volumeOnly = full;
  volumeOnly.surfaceArea = 0;
  volumeOnly.cutCellVolume = 0;
  FillFoamTables(t, type, full, volumeOnly, sample.GetCycleData(), sample.GetRepeatCycleData());
  return t.last;
}

}  // namespace NPyc
