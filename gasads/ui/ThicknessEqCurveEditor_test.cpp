#include "gasads/ui/ThicknessEqCurveEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/MainFrame.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/reports/TPlotReportType.h"
#include "models/BJHCalc.h"
#include "models/TPlotCalc.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using NThicknessCurveFile::SPoints;
using Values = std::vector<double>;

namespace {

class LengthUnit {
 public:
  explicit LengthUnit(int32_t choice) : saved_(UnitSelection_Length()->GetCurrent()) {
    UnitSelection_Length()->Select(choice);
    NotifyUnitSelectionChange();
  }
  ~LengthUnit() {
    UnitSelection_Length()->Select(saved_);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};
constexpr int32_t kNanometres = 0;

// Messages and questions of the event log, recorded; questions answered
// from the queue (0: yes).
struct RecordedLog {
  seltest::SLogHandles h = seltest::InstallRecordingLog();
  ~RecordedLog() { ResetLogFrontEndForTests(); }
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    for (const auto& s : *h.shown) texts.push_back(s.text);
    h.shown->clear();
    return texts;
  }
};

// The curve dialog, open without a modal loop.
struct CurveForm {
  UserDefinedEquation curve;
  std::unique_ptr<CTCurveFileDlg> dlg;
  explicit CurveForm(const Values& p = {}, const Values& t = {}) {
    CNumVector<double> x(static_cast<uint32_t>(p.size())), y(static_cast<uint32_t>(t.size()));
    for (size_t i = 0; i < p.size(); ++i) x[static_cast<uint32_t>(i)] = p[i];
    for (size_t i = 0; i < t.size(); ++i) y[static_cast<uint32_t>(i)] = t[i];
    curve.Function().SetTable(x, y);
    dlg = std::make_unique<CTCurveFileDlg>(nullptr, nullptr, curve);
  }
  CTCurveTable& table() { return *dlg->GetTable(); }
  CQdGridField& g() { return *table().GetGrid(); }
  Values P() const {
    const auto& v = curve.Function().GetTablePressures();
    return Values(v.begin(), v.end());
  }
  Values T() const {
    const auto& v = curve.Function().GetTableThicknesses();
    return Values(v.begin(), v.end());
  }
  void Focus(int row) {
    g().TakeFocus();
    g().SetFocusCellTo(row + 1, 1);
  }
  void Type(UiHarness& ui, int row, int col, std::u16string_view text) {
    ASSERT_TRUE(g().EditCell(row + 1, col + 1));
    ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b\b\b");
    ui.TypeKeys(text);
    g().EndEditing(true);
    ui.Process();
  }
};

void ExpectNear(const Values& got, const Values& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " row " << i;
}

}  // namespace

// The row commands over the curve: what each leaves in the curve and in
// the grid, and when one is refused.
TEST(TCurveTable, RowCommandsAsOneTable) {
  plat::EnsureGuiApplication();
  enum Op { kNone, kInsert, kAppend, kDelete, kClear };
  const struct {
    const char* what;
    Values p, t;
    Op op;
    int row;
    Values p2, t2;
    bool message;
  } cases[] = {
      {"an empty curve shows the minimum point", {}, {}, kNone, 0, {1e-9}, {0.001}, false},
      {"append extends the last two rows", {0.1, 0.2}, {3.0, 3.5}, kAppend, 0, {0.1, 0.2, 0.3}, {3.0, 3.5, 4.0}, false},
      {"append doubles a single row", {0.1}, {3.0}, kAppend, 0, {0.1, 0.2}, {3.0, 6.0}, false},
      {"insert before the first row halves toward the minimum", {0.2}, {4.0}, kInsert, 0,
       {(0.2 + 1e-9) / 2, 0.2}, {2.0005, 4.0}, false},
      {"insert between two rows", {0.1, 0.3}, {3.0, 5.0}, kInsert, 1, {0.1, 0.2, 0.3}, {3.0, 4.0, 5.0}, false},
      {"insert before the minimum point is refused", {1e-9, 0.2}, {0.001, 4.0}, kInsert, 0, {1e-9, 0.2},
       {0.001, 4.0}, true},
      {"delete a middle row", {0.1, 0.2, 0.3}, {3.0, 3.5, 4.0}, kDelete, 1, {0.1, 0.3}, {3.0, 4.0}, false},
      {"delete the only row does nothing", {0.1}, {3.0}, kDelete, 0, {0.1}, {3.0}, false},
      {"clear leaves the minimum point", {0.1, 0.2}, {3.0, 3.5}, kClear, 0, {1e-9}, {0.001}, false},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    RecordedLog log;
    CurveForm f(c.p, c.t);
    ASSERT_TRUE(f.dlg->Create());
    ui.Show(*f.dlg);
    f.Focus(c.row);
    if (c.op == kClear) log.h.answers->push_back(0);
    const int buttons[] = {0, IDC_TCURVE_INSERT, IDC_TCURVE_APPEND, IDC_TCURVE_DELETE, IDC_TCURVE_CLEAR};
    if (c.op != kNone) ui.Click(*f.dlg, buttons[c.op]);
    ui.Process();
    ExpectNear(f.P(), c.p2, c.what);
    ExpectNear(f.T(), c.t2, c.what);
    EXPECT_EQ(f.table().GetDataRowCount(), static_cast<int>(c.p2.size())) << c.what;
    const std::vector<std::string> shown = log.Take();
    if (c.op == kClear) continue;  // the clear question is the one box
    ASSERT_EQ(shown.size(), c.message ? 1u : 0u) << c.what;
    if (c.message) { EXPECT_NE(shown[0].find("minimum"), std::string::npos) << shown[0]; }
  }
}

// A table edited down to one row holds no curve: the curve is no longer
// valid, and the t-plot and BJH calculations say they have no thickness
// curve instead of using the one the table held before.
TEST(TCurveTable, ATableDeletedToOneRowIsNoCurve) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CurveForm f({0.1, 0.3}, {3.0, 5.0});
  ASSERT_TRUE(f.dlg->Create());
  ui.Show(*f.dlg);
  const CThicknessFunction& curve = f.curve.Function();
  ASSERT_TRUE(curve.IsValid());
  EXPECT_NEAR(curve.GetThickness(0.2), 4.0, 0.5);

  f.Focus(1);
  ui.Click(*f.dlg, IDC_TCURVE_DELETE);
  ui.Process();
  ASSERT_EQ(f.table().GetDataRowCount(), 1);
  ExpectNear(f.P(), {0.1}, "pressures");
  EXPECT_FALSE(curve.IsValid());
  EXPECT_EQ(curve.GetThickness(0.2), -1);

  CTPlotCalc::SInput t;
  t.relativePressures = CNumVector<double>(3, 0.0);
  t.quantities = CNumVector<double>(3, 0.0);
  for (uint32_t i = 0; i < 3; ++i) {
    t.relativePressures[i] = 0.1 + 0.1 * i;
    t.quantities[i] = 100.0 + 10.0 * i;
  }
  t.densityConversion = 0.0015468;
  t.thickness = &curve;
  t.thicknessMin = 3;
  t.thicknessMax = 5;
  t.referenceArea = 100;
  EXPECT_EQ(CTPlotCalc(t).GetStatus(), CTPlotCalc::kNoThicknessCurve);
  CBJHCalc::SInput b;
  b.relativePressures = t.relativePressures;
  b.quantities = t.quantities;
  b.thickness = &curve;
  EXPECT_EQ(CBJHCalc(b).GetStatus(), CBJHCalc::kNoThicknessCurve);

  // A second row typed back makes it a curve again.
  ui.Click(*f.dlg, IDC_TCURVE_APPEND);
  ui.Process();
  ASSERT_EQ(f.P().size(), 2u);
  EXPECT_TRUE(curve.IsValid());
}

// A typed value is checked against its neighbours before it reaches the
// curve: the first row only needs the minimum, the last pressure only 1;
// a refused value leaves the curve as it was and the cell marked.
TEST(TCurveTable, TypedValuesAreCheckedBeforeTheyAreStored) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CurveForm f({0.1, 0.2, 0.3}, {3.0, 3.5, 4.0});
  ASSERT_TRUE(f.dlg->Create());
  ui.Show(*f.dlg);
  const struct {
    int row, col;
    const char16_t* text;
    bool accepted;
  } cases[] = {
      {0, 0, u"0.25", true},   // the first row may pass the next
      {0, 0, u"0.1", true},
      {2, 0, u"0.15", true},   // the last row may fall below the previous
      {2, 0, u"1.5", false},   // but not above 1
      {2, 0, u"0.3", true},
      {1, 0, u"0.35", false},  // a middle row stays strictly between
      {1, 0, u"0.1", false},
      {1, 1, u"3.8", true},
      {2, 1, u"3.7", false},   // the last thickness still above the previous
      {2, 1, u"abc", false},
  };
  for (const auto& c : cases) {
    const Values p = f.P(), t = f.T();
    f.Type(ui, c.row, c.col, c.text);
    if (c.accepted) {
      double v = 0;
      ASSERT_TRUE(CTCurveTable::ParseCell(c.col, CStr(c.text), v));
      EXPECT_DOUBLE_EQ((c.col == 0 ? f.P() : f.T())[static_cast<size_t>(c.row)], v) << CStr(c.text).ToUtf8();
    } else {
      EXPECT_EQ(f.P(), p) << CStr(c.text).ToUtf8();
      EXPECT_EQ(f.T(), t) << CStr(c.text).ToUtf8();
      EXPECT_TRUE(f.g().IsCellInvalid(c.row + 1, c.col + 1)) << CStr(c.text).ToUtf8();
    }
  }
}

// Exported and imported again with nanometres shown, the curve is the same:
// the file holds angstroms whatever is displayed. The imported curve is
// named after the file.
TEST(TCurveTable, ExportAndImportKeepTheCurveWhateverUnitIsShown) {
  plat::EnsureGuiApplication();
  LengthUnit nm(kNanometres);
  plat::testing::TempDir dir;
  const std::string path = dir.File("a-rather-long-folder-name-for-the-curve/with-another-level/mcm.THK");
  ASSERT_EQ(plat::MakeDirs(dir.File("a-rather-long-folder-name-for-the-curve/with-another-level")), 0);
  UiHarness ui;
  CurveForm out({0.05, 0.2, 0.6}, {3.25, 4.5, 7.75});
  ASSERT_TRUE(out.dlg->Create());
  CTCurveTable::SetPathChooserForTests([&](bool save, std::string& chosen) {
    EXPECT_TRUE(save);
    chosen = path;
    return true;
  });
  ui.Click(*out.dlg, IDC_TCURVE_EXPORT);
  std::string text;
  ASSERT_EQ(plat::ReadFile(path, text, 1 << 20), 0);
  EXPECT_NE(text.find("0.2\t4.5"), std::string::npos) << text;

  CurveForm in({0.1}, {3.0});
  ASSERT_TRUE(in.dlg->Create());
  CTCurveTable::SetPathChooserForTests([&](bool save, std::string& chosen) {
    EXPECT_FALSE(save);
    chosen = path;
    return true;
  });
  ui.Click(*in.dlg, IDC_TCURVE_IMPORT);
  CTCurveTable::SetPathChooserForTests(nullptr);
  EXPECT_EQ(in.P(), out.P());
  EXPECT_EQ(in.T(), out.T());
  EXPECT_LE(in.curve.name.GetLength(), CTCurveTable::kNameLength);
  EXPECT_NE(in.curve.name.ToUtf8().find("mcm.THK"), std::string::npos) << in.curve.name.ToUtf8();
  EXPECT_EQ(ui.Text(*in.dlg, IDC_TCURVE_NAME), in.curve.name.Std());
  EXPECT_EQ(in.table().GetDataRowCount(), 3);
}

// Files that cannot be read or written are reported with their path and
// change nothing.
TEST(TCurveTable, UnreadableAndUnwritableFilesAreReported) {
  plat::EnsureGuiApplication();
  plat::testing::TempDir dir;
  UiHarness ui;
  RecordedLog log;
  CurveForm f({0.1, 0.2}, {3.0, 3.5});
  ASSERT_TRUE(f.dlg->Create());
  const std::string words = dir.File("words.THK");
  ASSERT_EQ(plat::WriteFileAtomic(words, "Relative pressure, thickness\r\n1.0 12\r\n"), 0);
  const std::string blocked = dir.File("words.THK/x.THK");  // its folder is a file
  for (const std::string& path : {dir.File("missing.THK"), words}) {
    EXPECT_FALSE(f.table().ImportFrom(path));
    const auto shown = log.Take();
    ASSERT_EQ(shown.size(), 1u) << path;
    EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
    EXPECT_EQ(f.P(), (Values{0.1, 0.2}));
  }
  EXPECT_FALSE(f.table().ExportTo(blocked));
  const auto shown = log.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("could not be written"), std::string::npos) << shown[0];
  std::string text;
  ASSERT_EQ(plat::ReadFile(words, text, 1 << 20), 0);
  EXPECT_EQ(text.find("Relative pressure"), 0u) << "the file in the way is untouched";
}

// A *.THK file written by the sample's export reads as the same curve, and
// as the same curve again when it was written with nanometres shown.
class TCurveFromSampleTest : public gasspctest::CSampleFolder {};

TEST_F(TCurveFromSampleTest, TheSamplesExportReadsAsTheSameCurve) {
  plat::EnsureGuiApplication();
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, isotherm = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) isotherm += line + "\n";
  auto sample = Make("mcm41.SMP", isotherm.c_str());
  ASSERT_TRUE(sample);
  const std::string path = dir.File("mcm41.THK");
  ASSERT_TRUE(NGasAdsCurveExport::WriteThicknessFile(*sample, CFileSpec::FromNative(path), 359.0));

  std::vector<std::pair<double, double>> rows;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    std::istringstream s(l);
    double p = 0, t = 0;
    if (s >> p >> t && p > 0 && p < 1 && t > 0 && t < 100) rows.emplace_back(p, t);
  }
  ASSERT_GT(rows.size(), 10u);
  CurveForm f;
  ASSERT_TRUE(f.dlg->Create());
  ASSERT_TRUE(f.table().ImportFrom(path));
  ASSERT_EQ(f.P().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_DOUBLE_EQ(f.P()[i], rows[i].first) << i;
    EXPECT_DOUBLE_EQ(f.T()[i], rows[i].second) << i;
  }

  const std::string inNm = dir.File("mcm41-nm.THK");
  {
    LengthUnit nm(kNanometres);
    ASSERT_TRUE(NGasAdsCurveExport::WriteThicknessFile(*sample, CFileSpec::FromNative(inNm), 359.0));
  }
  CurveForm g;
  ASSERT_TRUE(g.dlg->Create());
  ASSERT_TRUE(g.table().ImportFrom(inNm));
  EXPECT_EQ(g.P(), f.P());
  ASSERT_EQ(g.T().size(), f.T().size());
  for (size_t i = 0; i < f.T().size(); ++i) EXPECT_NEAR(g.T()[i], f.T()[i], 1e-9) << i;
}

// The form view of the curve tells its owner of every change (the
// interactive t-plot recalculates there) and marks itself modified; revert
// puts the curve back and tells the owner again.
TEST(TCurveFileEditor, ChangesReachTheOwnerAndRevertRestores) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 600, 500}, &main);
    UiHarness ui;
    UserDefinedEquation curve;
    curve.Function().SetTable(CNumVector<double>{0.1, 0.2}, CNumVector<double>{3.0, 3.5});
    int owner = 0;
    auto* page = new CTCurveFileEditor(curve, &frame, CStr(u"MCM-41"), CFileSpec(), [&] { ++owner; });
    frame.ShowPage(0);
    ui.Show(main);
    frame.ShowWindow(true);
    ui.Process();
    ASSERT_NE(page->GetTable(), nullptr);
    page->GetTable()->GetGrid()->TakeFocus();
    page->GetTable()->GetGrid()->SetFocusCellTo(2, 1);
    ui.Click(*page, IDC_TCURVE_APPEND);
    EXPECT_EQ(curve.Function().GetTablePressures().GetCount(), 3u);
    EXPECT_GE(owner, 1);
    EXPECT_TRUE(page->IsModified());
    const int before = owner;
    page->RevertData();
    EXPECT_EQ(curve.Function().GetTablePressures().GetCount(), 2u);
    EXPECT_EQ(page->GetTable()->GetDataRowCount(), 2);
    EXPECT_GT(owner, before);
  }
  plat::SetMainWindow(nullptr);
}
