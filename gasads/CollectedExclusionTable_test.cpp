#include "gasads/CollectedExclusionTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "gasads/GasAdsTestSupport.h"
#include "gasads/PressureTable.h"
#include "reports/framework/ReportListBase.h"

namespace {

// Four rows, some flags set beforehand.
CPressureTable Rows(const CReportListBase& list) {
  CPressureTable rows(&list);
  for (int i = 0; i < 4; ++i) rows.Add(CPressureData(100.0 * (i + 1), 0.1 * (i + 1)));
  rows.GetRow(1).SetFlag(2, true);
  rows.GetRow(3).SetFlag(0, true);
  rows.GetRow(2).SetFlag(30, true);
  return rows;
}

}  // namespace

// A whole column set at once leaves every row's flags as setting its bit row
// by row does: only the rows both the table and the bits have, no other
// bit, and nothing for a position no bit can hold.
TEST(CollectedExclusionTable, AColumnSetsWhatItsRowsBitsSetOneByOne) {
  CReportListBase list;
  list.SetOwnsItems(1);
  for (ReportID id = 600; id < 603; ++id) list.Add(new gasadstest::CTestReport(id, true));
  const std::vector<std::vector<bool>> columns = {
      {true, false, true, true}, {true, true}, {false, true, false, true, true, true}, {}};
  for (int bit : {0, 2, 30, 31, -1}) {
    for (const auto& bits : columns) {
      SCOPED_TRACE(std::to_string(bit) + " " + std::to_string(bits.size()));
      CPressureTable byColumn = Rows(list), byRow = Rows(list);
      CCollectedExclusionTable column(byColumn), row(byRow);
      column.SetExclusionColumn(bit, bits);
      for (uint32_t r = 0; r < row.GetRowCount() && r < bits.size(); ++r) row.SetExclusionBit(r, bit, bits[r]);
      ASSERT_EQ(byColumn.GetCount(), 4);
      for (uint16_t r = 0; r < 4; ++r) EXPECT_EQ(byRow.GetRow(r).GetFlags(), byColumn.GetRow(r).GetFlags()) << r;
      if (bit == 0 && bits.size() == 2) {
        EXPECT_TRUE(column.GetExclusionBit(1, 0));
        EXPECT_TRUE(column.GetExclusionBit(3, 0)) << "a row beyond the bits keeps its flag";
      }
    }
  }
}
