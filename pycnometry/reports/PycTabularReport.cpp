#include "pycnometry/reports/PycTabularReport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "documents/DocText.h"
#include "pycnometry/PycQuantities.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_COLUMN_TITLE_FIRST = 25000,  // choices 1-19; 20-25 from 25023
  IDS_COLUMN_TITLE_60F = 25023,
  IDS_STATISTICS = 25029,
  IDS_STAT_MEAN = 25030,
  IDS_STAT_SD = 25031,
  IDS_STAT_RSD = 25032,
  IDS_STAT_ROW_FIRST = 25033,
  IDS_STAT_ROW_GRAVITY = 23735,
  IDS_NO_CONCENTRATION_COLUMN = 23251,
  IDS_NO_POROSITY_COLUMN = 23252,
  IDS_TAB_ENVELOPE_BASIS = 25043,
  IDS_TAB_BULK_BASIS = 25044,
  IDS_TAB_DENSITY_AT_DEFAULT = 23872,
  IDS_COLUMN_NUMBER = 2100,
  IDS_OPT_MEAN = 23861,
  IDS_OPT_SD = 23862,
  IDS_OPT_RSD = 23863,
  IDS_RUN_FAILED = 23873,
  IDS_STAT_NOT_COMPUTED = 23875,
};

// The result slot whose series a numeric column shows, and whether it
// shows each run's value minus the mean; -1 and -2 the two pressures.
struct SColumnSource {
  int slot;
  bool deviation;
};

SColumnSource SourceOf(int choice) {
  switch (choice) {
    case 2: return {-1, false};
    case 3: return {-2, false};
    case 12: return {-1, true};
    case 13: return {-2, true};
    default: break;
  }
  if (choice >= 4 && choice <= 10) return {choice - 4, false};
  if (choice >= 14 && choice <= 19) return {choice - 14, true};
  if (choice >= 20 && choice <= 22) return {choice - 13, false};
  return {choice - 16, true};  // 23-25
}

unsigned TitleOf(int choice) {
  return choice >= 20 ? IDS_COLUMN_TITLE_60F + static_cast<unsigned>(choice - 20)
                      : IDS_COLUMN_TITLE_FIRST + static_cast<unsigned>(choice - 1);
}

// failed: the runs whose cell says so instead of a number (a result that
// was never computed); a column's cells are then all texts.
void AddNumberColumn(CReportStdTable& t, uint16_t c, unsigned titleId, const CFmtNum& fmt,
                     const std::vector<double>& values, double offset, const std::vector<uint8_t>& failed = {}) {
  t.SetColumnTitle(c, CStr(titleId));
  t.SetColumnWidth(c, 100);
  t.RightAlignColumn(c);
  t.SetColumnFormat(c, fmt);
  const bool anyFailed = std::any_of(failed.begin(), failed.end(), [](uint8_t f) { return f != 0; });
  for (size_t r = 0; r < values.size(); ++r) {
    if (!anyFailed) {
      t.AddColumnNumber(c, values[r] - offset);
    } else if (r < failed.size() && failed[r]) {
      t.AddColumnText(c, CStr(IDS_RUN_FAILED));
    } else {
      CFormattedText text(CStr(u"{%0-v%}"));
      text.AddValue(TFormattedNumeric<double>(&fmt, values[r] - offset));
      t.AddColumnFormattedText(c, text);
    }
  }
}

// A ratio (unitless) is written as its digits alone.
void SetStatisticCell(CReportStdTable& t, uint16_t c, bool on, const CFmtNum& fmt, double v, bool ratio = false) {
  if (c == 0) return;
  if (!on) {
    t.AddColumnText(c, CStr());
    return;
  }
  TFormattedNumeric<double> q(&fmt);
  q.SetValue(v);
  CFormattedText text(CStr(ratio ? u"{%0-v%}" : u"{%0%}"));
  text.AddValue(q);
  t.AddColumnFormattedText(c, text);
}

CReportDataItemBase* AddNote(CReportPageData& page, const CStr& text, CReportDataItemBase* after) {
  CReportTextData* note = page.AddText();
  note->SetText(text);
  note->SetLayoutFlag2(true);
  note->SetRect(CRect4{75, 0, 775, 50}, false);
  note->PlaceAfter(after, 0);
  return note;
}

}  // namespace

void AddRunNumberCells(CReportStdTable& table, uint16_t column, const std::vector<uint8_t>& excluded, size_t runs) {
  // A column's cells are all numbers or all texts: with a run marked, the
  // numbers are texts, but without padding, as a spreadsheet takes them.
  bool marked = false;
  for (size_t r = 0; r < runs && r < excluded.size(); ++r) marked = marked || excluded[r] != 0;
  for (size_t r = 0; r < runs; ++r) {
    if (!marked) {
      table.AddColumnNumber(column, static_cast<double>(r + 1));
      continue;
    }
    const bool out = r < excluded.size() && excluded[r] != 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u%s", static_cast<unsigned>(r + 1), out ? "*" : "");
    table.AddColumnText(column, CStr::FromUtf8(buf));
  }
}

bool AnyRunMarked(const std::vector<uint8_t>& excluded, size_t runs) {
  for (size_t r = 0; r < runs && r < excluded.size(); ++r)
    if (excluded[r] != 0) return true;
  return false;
}

void AddRunNumberAndMarkCells(CReportStdTable& table, uint16_t column, uint16_t markColumn,
                              const std::vector<uint8_t>& excluded, size_t runs) {
  for (size_t r = 0; r < runs; ++r) {
    table.AddColumnNumber(column, static_cast<double>(r + 1));
    table.AddColumnText(markColumn, CStr(r < excluded.size() && excluded[r] != 0 ? u"*" : u""));
  }
}

CStr ElapsedTimeText(uint32_t seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRIu32 ":%02" PRIu32, seconds / 60, seconds % 60);
  return CStr::FromUtf8(buf);
}

CTabularReportDataEdit::CTabularReportDataEdit(const CStr& creation, int32_t type)
    : creationTitle(creation), tableType(type), hasCreationTitle(true) {
  CTabularReportDataEdit::Reset();
}

void CTabularReportDataEdit::Reset() {
  if (tableType != kFirstTable) {
    CTabularReportData::Reset();
  } else {
    // The first table's own columns; the other flags keep what the user set.
    SetEnabled(1);
    const uint16_t first[kColumns] = {1, 4, 14, 5, 15, 11, 10};
    for (int i = 0; i < kColumns; ++i) columns[i] = static_cast<ETableColumn>(first[i]);
    showMean[0] = showMean[1] = 1;
    showStdDev[0] = showStdDev[1] = 1;
  }
  if (hasCreationTitle) title = creationTitle;
}

CReportDataItemBase* CTabularReportDataEdit::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                             CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  for (int i = 0; i < kColumns; ++i)
    table->AddTextRow(FormatStringId(IDS_COLUMN_NUMBER, {static_cast<int64_t>(i + 1)}), TableColumnLabel(static_cast<int>(columns[i])));
  auto stats = CReportOptionsTable::CreateWithLabels(exportOptions, &page, CStr(IDS_STATISTICS), 75, 775);
  last = stats->GetItem(last);
  for (int j = 0; j < kResultSlots; ++j) {
    stats->AddIdRow(IDS_STAT_ROW_FIRST + static_cast<unsigned>(j), CStr());
    stats->AddBoolRow(IDS_OPT_MEAN, showMean[j] != 0);
    stats->AddBoolRow(IDS_OPT_SD, showStdDev[j] != 0);
    stats->AddBoolRow(IDS_OPT_RSD, showRelStdDev[j] != 0);
    stats->AddBlankRow();
  }
  return last;
}

CReportDataItemBase* CTabularReportDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  return BuildPage(SPycRunInputs::FromSample(sample), page, after);
}

CReportDataItemBase* CTabularReportDataEdit::BuildPage(const SPycRunInputs& in, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  uint16_t count = 0;
  for (auto c : columns) count += c != 0 ? 1 : 0;
  // An excluded run's mark stands in a narrow column of its own beside the
  // run numbers, so that those stay numbers in a spreadsheet.
  const bool marked = AnyRunMarked(in.excluded, in.p1.size());
  bool markShown = false;
  for (auto c : columns) markShown = markShown || (marked && c == 1);
  if (markShown) ++count;
  CReportStdTable runs(&page, title, count, 75, 775);
  CReportDataItemBase* last = runs.GetItem(after);
  const bool concentrationOk = in.density.HasValidConcentration();
  const std::vector<uint8_t> failed = in.FailedRuns(), leftOut = in.LeftOutOfStatistics();
  bool concentrationLeftOut = false, porosityLeftOut = false, densityNote = false;
  uint16_t next = 0;
  for (auto choice : columns) {
    const int v = choice;
    if (v == 0 || v > kLastColumn) continue;
    if ((v == 8 || v == 18) && !concentrationOk) {
      concentrationLeftOut = true;
      continue;
    }
    if ((v == 9 || v == 19) && !in.porosityInRange) {
      porosityLeftOut = true;
      continue;
    }
    const uint16_t c = next++;
    if (v == 1) {
      runs.SetColumnTitle(c, CStr(TitleOf(v)));
      runs.SetColumnWidth(c, 50);
      runs.RightAlignColumn(c);
      runs.SetColumnFormat(c, RunNumberFmt());
      if (!markShown) {
        AddRunNumberCells(runs, c, in.excluded, in.p1.size());
        continue;
      }
      const uint16_t mark = next++;
      runs.SetColumnTitle(mark, CStr());
      runs.SetColumnWidth(mark, 12);
      runs.LeftAlignColumn(mark);
      AddRunNumberAndMarkCells(runs, c, mark, in.excluded, in.p1.size());
      markShown = false;  // one mark column, however often the numbers are chosen
      continue;
    }
    if (v == 11) {
      runs.SetColumnTitle(c, CStr(TitleOf(v)));
      runs.SetColumnWidth(c, 100);
      runs.RightAlignColumn(c);
      for (uint32_t t : in.times) runs.AddColumnText(c, ElapsedTimeText(t));
      continue;
    }
    const SColumnSource src = SourceOf(v);
    const std::vector<double> series = src.slot == -1 ? in.p1 : src.slot == -2 ? in.p2 : ResultSeries(src.slot, in);
    const CFmtNum& fmt = src.slot < 0 ? FillPressureFmt() : ResultSlotFmt(src.slot);
    const double offset = src.deviation ? CDensityCalc::RunStatisticsIncluded(series, leftOut).Mean() : 0.0;
    // A failed run shows its impossible volume, not results made up from it.
    AddNumberColumn(runs, c, TitleOf(v), fmt, series, offset,
                    IsPycResultFromVolume(src.slot) || (src.deviation && src.slot == 0) ? failed
                                                                                         : std::vector<uint8_t>{});
    if (src.slot == 3 || src.slot == 5) densityNote = true;
  }

  bool anyMean = false, anySd = false, anyRsd = false;
  for (int i = 0; i < kResultSlots; ++i) {
    anyMean |= showMean[i] != 0;
    anySd |= showStdDev[i] != 0;
    anyRsd |= showRelStdDev[i] != 0;
  }
  if (anyMean || anySd || anyRsd) {
    uint16_t n = 0;
    const uint16_t meanCol = anyMean ? ++n : 0;
    const uint16_t sdCol = anySd ? ++n : 0;
    const uint16_t rsdCol = anyRsd ? ++n : 0;
    CReportStdTable stats(&page, CStr(), static_cast<uint16_t>(n + 1), 175, 675);
    last = stats.GetItem(last);
    const std::pair<uint16_t, unsigned> titles[] = {
        {0, IDS_STATISTICS}, {meanCol, IDS_STAT_MEAN}, {sdCol, IDS_STAT_SD}, {rsdCol, IDS_STAT_RSD}};
    for (const auto& [col, id] : titles) {
      if (col == 0 && id != IDS_STATISTICS) continue;
      stats.SetColumnTitle(col, CStr(id));
      stats.SetColumnWidth(col, 100);
      stats.LeftAlignColumn(col);
    }
    stats.SetColumnWidth(0, 200);
    for (int i = 0; i < kResultSlots; ++i) {
      if (!showMean[i] && !showStdDev[i] && !showRelStdDev[i]) continue;
      if (i == 4 && concentrationLeftOut) continue;
      // Porosity statistics only from valid porosity values, whether or not
      // a porosity column was asked for.
      if (i == 5 && !in.porosityInRange) continue;
      if (i == 3 || i == 5) densityNote = true;
      const CNumStats s = CDensityCalc::RunStatisticsIncluded(ResultSeries(i, in), leftOut);
      const double mean = s.Mean(), sd = s.StdDev();
      const CFmtNum& fmt = ResultSlotFmt(i);
      stats.AddColumnText(0, CStr(i == 2 ? IDS_STAT_ROW_GRAVITY : IDS_STAT_ROW_FIRST + static_cast<unsigned>(i)));
      // Without a counted run there is no statistic to show, only the words.
      if (s.n == 0) {
        for (const auto& [col, on] : {std::pair{meanCol, showMean[i]}, std::pair{sdCol, showStdDev[i]},
                                      std::pair{rsdCol, showRelStdDev[i]}})
          if (col != 0) stats.AddColumnText(col, on ? CStr(IDS_STAT_NOT_COMPUTED) : CStr());
        continue;
      }
      SetStatisticCell(stats, meanCol, showMean[i] != 0, fmt, mean);
      SetStatisticCell(stats, sdCol, showStdDev[i] != 0, fmt, sd);
      SetStatisticCell(stats, rsdCol, showRelStdDev[i] != 0, ResultSlotRatioFmt(i), mean > 0 ? sd / mean : 0.0,
                       true);
    }
  }

  if (const CStr note = in.FailedRunsNote(); !note.IsEmpty()) last = AddNote(page, note, last);
  if (densityNote) {
    CStr text = CStr(in.densityType != 0 ? IDS_TAB_BULK_BASIS : IDS_TAB_ENVELOPE_BASIS);
    if (in.density.referenceDensity == DensityFmt().defaultValue) text += CStr(IDS_TAB_DENSITY_AT_DEFAULT);
    last = AddNote(page, text, last);
  } else if (porosityLeftOut) {
    last = AddNote(page, CStr(IDS_NO_POROSITY_COLUMN), last);
  }
  if (concentrationLeftOut) last = AddNote(page, CStr(IDS_NO_CONCENTRATION_COLUMN), last);
  return last;
}

}  // namespace NPyc
