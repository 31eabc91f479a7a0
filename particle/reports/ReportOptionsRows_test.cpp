#include "particle/reports/ReportOptionsRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "particle/PartReportOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

using namespace NPartlib;

std::vector<CReportTableData*> Tables(const CReportPageData& page) {
  std::vector<CReportTableData*> got;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<CReportTableData*>(it->get())) got.push_back(t);
  return got;
}

TEST(ReportOptionsRows, FileListsAndPeakFinding) {
  CPartReportOpt options;
  options.GetOverlayList().GetEditable(3)->File = CFileSpec(CStr(u"/data/b.SMP"));
  options.GetOverlayList().GetEditable(5)->File = CFileSpec(CStr(u"/data/c.SMP"));
  CReportPageData page(CStr(u"o"));
  BuildReportOptionsRows(options, page, true, nullptr);
  const auto tables = Tables(page);
  // Basis and test, three file lists, the peak block.
  ASSERT_EQ(tables.size(), 5u);
  // An empty list prints one row that says so; the overlays are numbered by
  // the rows printed, not by their slots.
  EXPECT_EQ(tables[1]->GetColumn(0)->GetData()->GetCount(), 1u);
  EXPECT_EQ(tables[1]->GetColumn(0)->GetCellText(0), CStr(15808u));
  EXPECT_EQ(tables[3]->GetColumn(0)->GetCellText(0), CStr(u"1"));
  EXPECT_EQ(tables[3]->GetColumn(0)->GetCellText(1), CStr(u"2"));
  EXPECT_EQ(tables[3]->GetColumn(1)->GetCellText(1), CFileSpec(CStr(u"/data/c.SMP")).GetDisplayPath());
  // Automatic peak finding: its mode, share and valley rows.
  EXPECT_EQ(tables[4]->GetColumn(0)->GetData()->GetCount(), 3u);

  // By ranges: the stored bounds, numbered from 0.
  options.GetPeakFinding().SetUseSizeRanges(true);
  options.GetPeakFinding().SetRangeMode(1);
  options.GetPeakFinding().SetRangeCount(2);
  options.GetPeakFinding().SetRange(0, 4.18879, 10);
  CReportPageData ranges(CStr(u"r"));
  BuildPeakFindingRows(options.GetPeakFinding(), ranges, true, nullptr);
  const auto two = Tables(ranges);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1]->GetColumn(0)->GetCellText(0), CStr(u"0"));
  EXPECT_EQ(two[1]->GetColumn(1)->GetCellText(0), CStr(u"    4.1888"));
  EXPECT_NEAR(options.GetPeakFinding().GetRangeStart(0), 2.0, 1e-5);
}

}  // namespace
