#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"

using statchemreporttest::CReportSample;
using Dlg = CChemStatReportPressuresDialog;

namespace {

struct ChemStatPressures : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CReportSample> sample;
  int modified = 0;

  void SetUp() override {
    ResetLogFrontEndForTests();
    ASSERT_TRUE(frame.Create(u"editor"));
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, Spec("default.SMP")));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
    sample = std::make_unique<CReportSample>(Spec("p.SMP"), HRX_EDIT);
    // A duplicate first row (10 mmHg twice), and a repeat point at 80 mmHg
    // that has no first point beside it.
    sample->SetPoints({{5, 0.70}, {10, 0.72}, {10, 0.72}, {20, 0.74}, {40, 0.78}},
                      {{5, 0.10}, {10, 0.12}, {20, 0.14}, {40, 0.18}, {80, 0.26}});
  }
  void TearDown() override {
    sample.reset();
    frame.DestroyWindow();
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  template <class T>
  T* Report(uint16_t id) {
    return dynamic_cast<T*>(sample->options->GetReportList()->FindById(id));
  }
  // The dialog's grid, found on the open dialog.
  static CChemStatCollDataGrid* Grid(plat::Dialog& d) {
    auto* dlg = dynamic_cast<Dlg*>(&d);
    return dlg ? dlg->GetPointsGrid() : nullptr;
  }
};

}  // namespace

// The grid shows the pairs, the edited report's check column only; a row
// checked leaves out both its points, "Exclude all" every point. On OK the
// bits land on the collected rows the points came from, past the dropped
// duplicate row; the other reports' bits stay as they were.
TEST_F(ChemStatPressures, GridChecksGoOntoTheCollectedRows) {
  auto* sinfelt = Report<CChemStatSinfeltReportType>(1007);
  auto* difference = Report<CChemStatDifferenceReportType>(1001);
  ASSERT_TRUE(sinfelt && difference);
  const auto bit = static_cast<uint32_t>(sinfelt->GetReportBit());
  const auto other = static_cast<uint32_t>(difference->GetReportBit());
  sample->data->GetFirstTable().GetRow(4).SetFlag(other, true);

  ui.OnNextModal([&](plat::Dialog& d) {
    CChemStatCollDataGrid* grid = Grid(d);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(ui.IsVisible(d, Dlg::IDC_FIT_LOWER)) << "the Sinfelt report has a fit range";
    EXPECT_EQ(grid->GetDataRowCount(), 5) << "four pairs and the repeat point alone";
    const int own = grid->GetReportColumn();
    ASSERT_GE(own, CChemStatCollDataGrid::kFirstCheckColumn);
    for (int c = CChemStatCollDataGrid::kFirstCheckColumn; c < grid->GetDataColumnCount(); ++c)
      EXPECT_EQ(grid->GetGrid()->GetColumnWidth(c + 1) > 0, c == own) << c;
    // Row 2 (20 mmHg) left out by a click on its check.
    grid->GetGrid()->ClickCell(3, own + 1);
    EXPECT_TRUE(grid->GetGrid()->GetCellCheck(3, own + 1));
    EXPECT_TRUE(grid->GetCellText(4, 0).IsEmpty()) << "no first point at 80 mmHg";
    ui.Click(d, 1);
  });
  ASSERT_TRUE(RunChemStatPressuresDialog(*sinfelt, &frame, true, [&] { ++modified; }));
  EXPECT_EQ(modified, 1);
  const CChemStatPressureTable& first = sample->data->GetFirstTable();
  const CChemStatPressureTable& repeat = sample->data->GetRepeatTable();
  for (uint16_t r = 0; r < first.GetCount(); ++r) EXPECT_EQ(first.GetRow(r).TestFlag(bit), r == 3) << "first " << r;
  for (uint16_t r = 0; r < repeat.GetCount(); ++r) EXPECT_EQ(repeat.GetRow(r).TestFlag(bit), r == 2) << "repeat " << r;
  EXPECT_TRUE(first.GetRow(4).TestFlag(other));

  // Exclude all, then take the 5 mmHg pair back in.
  ui.OnNextModal([&](plat::Dialog& d) {
    CChemStatCollDataGrid* grid = Grid(d);
    ASSERT_TRUE(grid);
    ui.Click(d, Dlg::IDC_EXCLUDE_ALL);
    const int col = grid->GetReportColumn() + 1;
    EXPECT_TRUE(grid->GetGrid()->GetCellCheck(1, col));
    EXPECT_FALSE(grid->GetGrid()->GetCellCheck(5, col))
        << "a row without a first point shows no check although its repeat point is left out";
    grid->GetGrid()->ClickCell(1, col);
    ui.Click(d, 1);
  });
  ASSERT_TRUE(RunChemStatPressuresDialog(*sinfelt, &frame, true, {}));
  // Collected row 2 is the dropped duplicate: no point of the reports, its bit untouched.
  for (uint16_t r = 0; r < first.GetCount(); ++r)
    EXPECT_EQ(first.GetRow(r).TestFlag(bit), r != 0 && r != 2) << "first " << r;
  for (uint16_t r = 0; r < repeat.GetCount(); ++r) EXPECT_EQ(repeat.GetRow(r).TestFlag(bit), r != 0) << "repeat " << r;
  EXPECT_FALSE(first.GetRow(0).TestFlag(other));
}

// Cancel puts both ranges back and changes no bit; OK keeps a typed range
// in stored units. The isotherm has no fit range: its controls are hidden.
TEST_F(ChemStatPressures, CancelRestoresTheRangesAndOkStoresThem) {
  auto* sinfelt = Report<CChemStatSinfeltReportType>(1007);
  auto* isotherm = Report<CChemiIsothermReport>(1000);
  ASSERT_TRUE(sinfelt && isotherm);
  sinfelt->firstRange.Set(2, 60, 0);
  sinfelt->secondRange.Set(4, 50, 0);
  const auto bit = static_cast<uint32_t>(sinfelt->GetReportBit());
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, Dlg::IDC_EXCLUDE_ALL);
    sinfelt->firstRange.Set(9, 10, 0);
    sinfelt->secondRange.Set(9, 10, 0);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(RunChemStatPressuresDialog(*sinfelt, &frame, true, [&] { ++modified; }));
  EXPECT_EQ(modified, 0);
  EXPECT_DOUBLE_EQ(sinfelt->firstRange.GetLower(), 2);
  EXPECT_DOUBLE_EQ(sinfelt->firstRange.GetUpper(), 60);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetLower(), 4);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetUpper(), 50);
  for (uint16_t r = 0; r < sample->data->GetFirstTable().GetCount(); ++r)
    EXPECT_FALSE(sample->data->GetFirstTable().GetRow(r).TestFlag(bit)) << r;

  isotherm->firstRange.Set(1, 100, 0);
  ui.OnNextModal([&](plat::Dialog& d) {
    for (int id = Dlg::IDC_FIT_FIRST; id <= Dlg::IDC_FIT_LAST; ++id) EXPECT_FALSE(ui.IsVisible(d, id)) << id;
    EXPECT_TRUE(ui.IsVisible(d, Dlg::IDC_LOWER));
    ui.ClearText(d, Dlg::IDC_LOWER);
    ui.Type(d, Dlg::IDC_LOWER, u"2");
    ui.Click(d, 1);
  });
  EXPECT_TRUE(RunChemStatPressuresDialog(*isotherm, &frame, false, {}));
  EXPECT_NEAR(isotherm->firstRange.GetLower(), PressureAbsFmt().units.FromDisplay(2), 1e-9) << "typed in the user's unit";
  EXPECT_DOUBLE_EQ(isotherm->firstRange.GetUpper(), 100);
}

// A sample without points: only the ranges can be edited. A report that is
// not in the data set's list gets no check column and "Exclude all" leaves
// every bit as it was. Without a window nothing runs.
TEST_F(ChemStatPressures, NoDataAndAReportOutsideTheList) {
  auto* sinfelt = Report<CChemStatSinfeltReportType>(1007);
  ASSERT_TRUE(sinfelt);
  EXPECT_FALSE(RunChemStatPressuresDialog(*sinfelt, nullptr, true, [&] { ++modified; }));

  std::unique_ptr<CChemStatDataSet> data = sinfelt->GetAnalysisData();
  ASSERT_TRUE(data);
  CPressureRange range(1, 100, 0);
  Dlg outside(&frame, Dlg::IDD_PRESSURES, data.get(), 1002, CStr(u"Options"), &range, nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    CChemStatCollDataGrid* grid = Grid(d);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetReportColumn(), -1);
    for (int c = CChemStatCollDataGrid::kFirstCheckColumn; c < grid->GetDataColumnCount(); ++c)
      EXPECT_EQ(grid->GetGrid()->GetColumnWidth(c + 1), 0) << c;
    ui.Click(d, Dlg::IDC_EXCLUDE_ALL);
    ui.Click(d, 1);
  });
  EXPECT_TRUE(outside.RunModal());
  for (int kind : {CAD::kFirst, CAD::kRepeat})
    for (uint16_t r = 0; r < data->GetTable(kind).GetCount(); ++r)
      EXPECT_EQ(data->GetTable(kind).GetRow(r).GetFlags(), 0u) << kind << " " << r;

  Dlg rangesOnly(&frame, Dlg::IDD_PRESSURES, nullptr, 1007, CStr(u"Sinfelt"), &range, &range);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(Grid(d)) << "no data set: no grid";
    EXPECT_FALSE(ui.IsEnabled(d, Dlg::IDC_EXCLUDE_ALL));
    EXPECT_FALSE(ui.IsEnabled(d, Dlg::IDC_INCLUDE_ALL));
    EXPECT_FALSE(ui.IsEnabled(d, Dlg::IDC_POINTS));
    EXPECT_TRUE(ui.IsEnabled(d, Dlg::IDC_LOWER));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(rangesOnly.RunModal());

  // No points at all: one empty row whose check cannot be set.
  sample->SetPoints({}, {});
  ui.OnNextModal([&](plat::Dialog& d) {
    CChemStatCollDataGrid* grid = Grid(d);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetDataRowCount(), 1);
    EXPECT_TRUE(grid->GetCellText(0, 0).IsEmpty());
    ui.Click(d, 1);
  });
  EXPECT_TRUE(RunChemStatPressuresDialog(*sinfelt, &frame, true, [&] { ++modified; }));
  EXPECT_EQ(modified, 1);
}
