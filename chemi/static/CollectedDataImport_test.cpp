#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

namespace {

class StatImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    root = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File("i.smp")), HRX_EDIT, 501);
    data = std::make_unique<CollectedData>(root.get(), SChemStatConditionsLink{});
    info = std::make_unique<CChemStatSampleInfo>(nullptr);
    info->GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data->SetSampleInformation(info.get());
    data->GetFreeSpace().SetColdFreeSpace(15.2, 0);
  }
  void TearDown() override {
    data.reset();
    root.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // The tables before an import, to see that a refused one leaves them.
  void Preload() {
    data->GetFirstTable().Add(CPressureData(1, 0, 2, 3, 0));
    data->GetRepeatTable().Add(CPressureData(4, 0, 5, 6, 0));
  }
  bool Untouched() const {
    return data->GetFirstTable().GetCount() == 1 && data->GetFirstTable().GetRow(0).Value(0) == 1 &&
           data->GetRepeatTable().GetCount() == 1 && data->GetRepeatTable().GetRow(0).Value(0) == 4;
  }
  static std::string Lines(size_t n, const char* sep = " ") {
    std::string s;
    for (size_t i = 1; i <= n; ++i) s += std::to_string(i) + sep + "0.5\n";
    return s;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<doctest::CTestRecord> root;
  std::unique_ptr<CollectedData> data;
  std::unique_ptr<CChemStatSampleInfo> info;
};

}  // namespace

TEST_F(StatImport, ResultCodesLeaveTheTablesAloneOnEveryFailure) {
  const std::string longLine(1000, '7');
  struct Case {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"no header", "1 2\n3 4\n", 3},
      {"two pressure units", "P (kPa or mbar) n (mmol/g)\n1 2\n", 3},
      {"second header with other units", "P (mmHg) n (cm3/g STP)\n1 2\nP (kPa) n (mmol/g)\n3 4\n", 3},
      {"no points", "P (mmHg) n (cm3/g STP)\n# nothing\n", 4},
      {"10000 lines", "P (mmHg) n (cm3/g STP)\n" + Lines(10000), 1},
      {"over-long line in the first block", "P (mmHg) n (cm3/g STP)\n1 2\n" + longLine + "\n3 4\n", 5},
      {"over-long line in the second block",
       "P (mmHg) n (cm3/g STP)\n1 2\nP (mmHg) n (cm3/g STP)\n3 4\n" + longLine + "\n", 6},
      {"over-long second block", "P (mmHg) n (cm3/g STP)\n1 2\nP (mmHg) n (cm3/g STP)\n" + Lines(10000), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data->GetFirstTable().Clear();
    data->GetRepeatTable().Clear();
    Preload();
    EXPECT_EQ(data->ReadPointsText(c.text), c.code);
    EXPECT_TRUE(Untouched());
    EXPECT_FALSE(CollectedData::GetImportErrorText(c.code).Std().empty());
  }
  // Without a sample mass the amounts could not be reduced back: refused.
  info->GetMass() = CSampleMass(CSampleMass::kDirect, 0, 0, 1.0);
  data->GetFirstTable().Clear();
  data->GetRepeatTable().Clear();
  Preload();
  EXPECT_EQ(data->ReadPointsText("P (mmHg) n (cm3/g STP)\n1 2\n"), CollectedData::kImportNoMass);
  EXPECT_TRUE(Untouched());
  EXPECT_TRUE(CollectedData::GetImportErrorText(0).Std().empty());
}

TEST_F(StatImport, UnitsSeparatorsAndBlocks) {
  struct Case {
    const char* text;
    double pressure;  // mmHg of the first point
    double amount;    // cm3 STP/g
    size_t repeat;
  } cases[] = {
      {"P (mmHg)\tn (cm3/g STP)\n10\t1.5\n", 10, 1.5, 0},
      {"p in kPa, n in umol/g\n\n2.0,100\n# comment\n3 200\n", 2 * 7.500617, 100 * 0.022414, 0},
      {"P (mbar) n (\xB5mol/g)\r\n10 50\r\n", 10 * 0.7500617, 50 * 0.022414, 0},
      {"P (mbar) n (\xC2\xB5mol/g)\n10 50\n", 10 * 0.7500617, 50 * 0.022414, 0},
      {"P (mmHg) n (mmol/g)\n10 0.1\nP (mmHg) n (mmol/g)\n5 0.05\n6 0.06\n", 10, 0.1 * 22.414, 2},
      {"P (mmHg) n (cm\xB3/g STP)\n1e1 +2.5\n", 10, 2.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Preload();
    ASSERT_EQ(data->ReadPointsText(c.text), 0);
    const CPressureData& r = data->GetFirstTable().GetRow(0);
    EXPECT_NEAR(r.Value(0), c.pressure, 1e-6 * c.pressure);
    EXPECT_EQ(r.Value(3), r.Value(0));
    EXPECT_NEAR(r.Value(4), c.amount, 1e-5 * c.amount);
    // Dosed: the gas in the free space at that pressure and what the sample holds.
    EXPECT_NEAR(r.Value(2), r.Value(0) / 760 * 15.2 + r.Value(4) * 0.5, 1e-9);
    EXPECT_EQ(data->GetRepeatTable().GetCount(), c.repeat);
  }
  // 9999 lines are taken, and the reduction gives the amounts back.
  ASSERT_EQ(data->ReadPointsText("P (mmHg) n (cm3/g STP)\n" + Lines(9999, ",")), 0);
  ASSERT_EQ(data->GetFirstTable().GetCount(), 9999);
  ASSERT_EQ(data->RecomputeTables(), 0);
  EXPECT_NEAR(data->GetFirstTable().GetRow(9998).Value(4), 0.5, 1e-9);
}

TEST(StatImportClipboard, TextNarrowsAsLatin1) {
  EXPECT_EQ(CollectedData::NarrowClipboardText(u"P (mbar) n (\u00B5mol/g)"), std::string("P (mbar) n (\xB5mol/g)"));
  EXPECT_EQ(CollectedData::NarrowClipboardText(u"\u20AC"), std::string("\xE2\x82\xAC"));
}

// Lines whose numbers read as "nan" or "inf" are no points; the points are
// taken at the analysis temperature the conditions give (the text has none).
TEST(StatImportPoints, NotANumberIsNoPointAndTheTemperatureIsTheConditions) {
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    plat::testing::TempDir dir;
    doctest::CTestRecord root(CFileSpec::FromNative(dir.File("t.smp")), HRX_EDIT, 501);
    NChemStat::CTemperatureOptions temperature(nullptr);
    temperature.SetTemperature(DTaskTemperature(35.0));
    SChemStatConditionsLink link;
    link.temperature = &temperature;
    CollectedData data(&root, link);
    CChemStatSampleInfo info(nullptr);
    info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data.SetSampleInformation(&info);
    ASSERT_EQ(data.ReadPointsText("P (mmHg) n (cm3/g STP)\n10 1\nnan 2\n20 inf\n-inf 3\n30 NaN\n40 4\n"), 0);
    ASSERT_EQ(data.GetFirstTable().GetCount(), 2);
    EXPECT_EQ(data.GetFirstTable().GetRow(0).Value(0), 10);
    EXPECT_EQ(data.GetFirstTable().GetRow(1).Value(0), 40);
    EXPECT_DOUBLE_EQ(data.GetAnalysisTemperature(), 35.0);
    // Nothing but such lines: no points at all.
    EXPECT_EQ(data.ReadPointsText("P (mmHg) n (cm3/g STP)\nnan nan\ninf 1\n"), CollectedData::kImportNoPoints);
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

// The first import takes the conditions' free space (entered, as a text of
// points carries no measurement); an import into a sample that holds points
// keeps the free space the sample was given since, and its doses give the
// imported quantities back with it.
TEST(StatImportPoints, OnlyTheFirstPointsTakeTheConditionsFreeSpace) {
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    plat::testing::TempDir dir;
    doctest::CTestRecord root(CFileSpec::FromNative(dir.File("f.smp")), HRX_EDIT, 501);
    NChemStat::CFreeSpaceOptions options(nullptr);
    options.mode = CChemStatCollFreespace::kEntered;
    options.value3.SetValue(20);
    SChemStatConditionsLink link;
    link.freeSpace = &options;
    CollectedData data(&root, link);
    CChemStatSampleInfo info(nullptr);
    info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data.SetSampleInformation(&info);
    const char* text = "P (mmHg) n (cm3/g STP)\n100 1\n200 2\n";
    ASSERT_EQ(data.ReadPointsText(text), 0);
    EXPECT_EQ(data.GetFreeSpace().GetMethod(), CChemStatCollFreespace::kEntered);
    EXPECT_DOUBLE_EQ(data.GetFreeSpace().GetColdFreeSpace().GetValue(), 20);
    // Typed for the sample afterwards, then points imported again.
    data.GetFreeSpace().ColdEnteredMember().SetValue(2);
    ASSERT_EQ(data.ReadPointsText(text), 0);
    EXPECT_EQ(data.GetFreeSpace().GetMethod(), CChemStatCollFreespace::kEntered);
    EXPECT_DOUBLE_EQ(data.GetFreeSpace().GetColdFreeSpace().GetValue(), 2);
    const CPressureData& r = data.GetFirstTable().GetRow(1);
    EXPECT_NEAR(r.Value(2), 200.0 / 760 * 2 + 2 * 0.5, 1e-9);
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

namespace {

// The message boxes of the log front end, as texts.
class CStatShownLog : public CLogUIInterface {
 public:
  explicit CStatShownLog(std::vector<std::u16string>* shown) : shown_(shown) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown_->push_back(e.text.GetString());
    return 0;
  }

 private:
  std::vector<std::u16string>* shown_;
};

}  // namespace

// Points written with the decimal comma would read as their integer parts
// ("12,5<TAB>3,2" as 12 and 5): the text is refused, in either block, the
// tables kept, and the message names the decimal comma. Comma-separated
// points with decimal points still read.
TEST_F(StatImport, DecimalCommaPointsAreRefusedAsAWhole) {
  std::vector<std::u16string> shown;
  InstallLogUI(std::make_unique<CStatShownLog>(&shown));
  for (const char* text : {"P (mmHg)\tn (cm3/g STP)\n12,5\t3,2\n20,5\t4,5\n",
                           "P (mmHg) n (cm3/g STP)\n10 1.5\nP (mmHg) n (cm3/g STP)\n12,5;3,2\n"}) {
    SCOPED_TRACE(text);
    data->GetFirstTable().Clear();
    data->GetRepeatTable().Clear();
    Preload();
    std::istringstream in(text);
    EXPECT_EQ(data->ImportPointsText(in, CStr(u"points.txt")), CollectedData::kImportDecimalComma);
    EXPECT_TRUE(Untouched());
    ASSERT_EQ(shown.size(), 1u);
    const std::string said = CStr(shown.back()).ToUtf8();
    EXPECT_NE(said.find("decimal comma"), std::string::npos) << said;
    EXPECT_NE(said.find("points.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("12,5"), std::string::npos) << said;
    shown.clear();
  }
  ASSERT_EQ(data->ReadPointsText("P (mmHg) n (cm3/g STP)\n12.5,3.2\n"), CollectedData::kImportOk);
  EXPECT_DOUBLE_EQ(data->GetFirstTable().GetRow(0).Value(0), 12.5);
}
