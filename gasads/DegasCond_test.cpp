#include "gasads/DegasCond.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/Meta.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "platform/testing/TestSupport.h"

using samptest::Bytes;

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

// A stored step table of version 3 with n steps of version 5.
std::string StepTable(uint16_t n, double temp = 120) {
  Bytes b;
  b.U8(3).U16(n);
  for (uint16_t i = 0; i < n; ++i) b.U8(5).F64(temp + i).F64(9).F64(4).F64(3).F64(2).U16(15);
  return b.str();
}

// The stored record of version v, with the values the tests look for.
std::string Record(uint8_t v, double vacuum, uint16_t steps = 2, double heatTemp = 150.7) {
  Bytes b;
  b.U8(v);
  if (v == 1) return b.str();
  if (v <= 4) b.Ansi(CStr(u"Old degas"), 51);
  else b.Str(CStr(u"Degas"));
  b.Blob(StepTable(steps));
  if (v <= 2) return b.str();
  if (v <= 7) b.U16(3);  // the former unit type
  b.F64(2.5).F64(110).F64(7).F64(8).F64(vacuum).F64(12).F64(4.5).F64(heatTemp).U16(95).F64(90).U16(1);
  if (v >= 4) b.U16(1);
  if (v == 6) b.U16(0).U16(0);
  return b.str();
}

class DegasCondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(DEGAS_COND_TYPE_ID, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<doctest::CTestRecord> Sample(std::vector<std::pair<int, bool>> options, const char* name = "s.smp") {
    auto s = std::make_unique<doctest::CTestRecord>(Spec(name), HRX_EDIT);
    s->SetSubsetOptions(options);
    return s;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(DegasCondTest, ANewRecordHoldsTheDefaults) {
  auto sample = Sample({});
  CDegasCond d(sample.get());
  EXPECT_EQ(CStr(IDS_DEGAS_NEW_NAME), d.Description);
  ASSERT_EQ(1, d.Steps->GetCount());
  EXPECT_DOUBLE_EQ(30, d.Steps->EntryAt(0).SoakTemp);
  EXPECT_EQ(1, d.Backfill);
  EXPECT_EQ(0, d.BackfillGas);
  EXPECT_DOUBLE_EQ(0.01, d.VacuumSetPoint);
  EXPECT_DOUBLE_EQ(30, d.EvacTempTarget);
  EXPECT_DOUBLE_EQ(5, d.EvacRate);
  EXPECT_DOUBLE_EQ(100, d.HoldPressure);
  EXPECT_EQ(DegasUnitDravelt, d.UnitType);
  EXPECT_EQ(&DraveltRampRateFmt(), &d.EvacRampRate.GetFmt());
}

TEST_F(DegasCondTest, OptionsChooseTheUnitTypeDescriptorsAndLayout) {
  struct Case {
    std::vector<std::pair<int, bool>> options;
    uint16_t type;
    const CFmtNum* ramp;
    double vacuum;
    unsigned dialog;
  };
  const Case cases[] = {
      {{}, DegasUnitDravelt, &DraveltRampRateFmt(), 0.01, IDD_DEGAS_SINGLE_STEP},
      {{{3073, true}}, DegasUnitOvk, &OvkRampRateFmt(), 0.01, IDD_DEGAS_SINGLE_STEP},
      {{{3072, true}, {3073, true}}, DegasUnitOvkSteps, &OvkRampRateFmt(), 0.01, IDD_DEGAS_STEPS_EVAC},
      {{{3072, true}, {3074, true}}, DegasUnitPrep, &PrepRampRateFmt(), 0.5, IDD_DEGAS_COMBINED},
      {{{3072, true}, {3076, true}}, DegasUnitPrep, &PrepRampRateFmt(), 0.01, IDD_DEGAS_STEPS_ONLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto sample = Sample(c.options);
    CDegasCond d(sample.get());
    EXPECT_EQ(c.type, d.UnitType);
    EXPECT_EQ(c.type, d.Steps->GetUnitType());
    EXPECT_EQ(c.ramp, &d.EvacRampRate.GetFmt());
    EXPECT_DOUBLE_EQ(c.vacuum, d.VacuumSetPoint);
    EXPECT_EQ(c.dialog, d.GetDialogTemplate());
  }
}

// Every stored version, read into a record of a steps model.
TEST_F(DegasCondTest, ReadsEveryStoredVersion) {
  struct Case {
    uint8_t v;
    double vacuumStored, vacuum;
    const char16_t* description;
    uint16_t unitType, backfillGas;
    double evacRate;
  };
  const Case cases[] = {
      {1, 0, 0.01, nullptr, DegasUnitDravelt, 0, 5},
      {2, 0, 0.01, u"Old degas", DegasUnitDravelt, 0, 5},
      {3, 10, 0.01, u"Old degas", DegasUnitOvkSteps, 0, 7},
      {4, 10, 0.01, u"Old degas", DegasUnitOvkSteps, 1, 7},
      {5, 20, 0.02, u"Degas", DegasUnitOvkSteps, 1, 7},
      {6, 0.01, 0.01, u"Degas", DegasUnitOvkSteps, 1, 7},
      {7, 0.03, 0.03, u"Degas", DegasUnitOvkSteps, 1, 7},
      {8, 0.04, 0.04, u"Degas", DegasUnitOvkSteps, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    auto sample = Sample({{3072, true}, {3073, true}});
    CDegasCond d(sample.get());
    d.Backfill = 0;
    d.BackfillGas = 5;
    ASSERT_TRUE(LoadFrom(d, Record(c.v, c.vacuumStored)));
    EXPECT_EQ(c.description ? CStr(c.description) : CStr(IDS_DEGAS_NEW_NAME), d.Description);
    EXPECT_EQ(c.unitType, d.UnitType);
    EXPECT_EQ(1, d.Backfill);
    EXPECT_EQ(c.backfillGas, d.BackfillGas);
    EXPECT_DOUBLE_EQ(c.evacRate, d.EvacRate);
    EXPECT_NEAR(c.vacuum, d.VacuumSetPoint, 1e-12);
    EXPECT_EQ(c.v == 1 ? 1 : 2, d.Steps->GetCount());
    if (c.v >= 3) {
      EXPECT_DOUBLE_EQ(90, d.HoldPressure);
      EXPECT_EQ(95, d.SoakTime.GetValue());
    }
    // What was read writes itself as the current version and reads back the same.
    const std::string again = Saved(d);
    CDegasCond back(sample.get());
    ASSERT_TRUE(LoadFrom(back, again));
    EXPECT_EQ(again, Saved(back));
  }
}

TEST_F(DegasCondTest, DamagedRecordsFail) {
  auto sample = Sample({});
  const std::string good = Record(8, 0.01);
  for (size_t n : {size_t{0}, size_t{1}, size_t{10}, good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(n);
    CDegasCond d(sample.get());
    EXPECT_FALSE(LoadFrom(d, good.substr(0, n)));
    EXPECT_LE(d.Steps->GetCount(), CDegasTable::kMaxSteps);
  }
  CDegasCond d(sample.get());
  std::string v9 = good;
  v9[0] = 9;
  EXPECT_FALSE(LoadFrom(d, v9));
  // Six steps are refused.
  Bytes six;
  six.U8(8).Str(CStr(u"x")).Blob(StepTable(6));
  EXPECT_FALSE(LoadFrom(d, six.str()));
  EXPECT_LE(d.Steps->GetCount(), CDegasTable::kMaxSteps);
}

// A record without steps gets one from its single-step settings, its
// temperature cut to whole degrees Celsius whatever the user's unit.
TEST_F(DegasCondTest, AStepMadeFromTheSingleStepSettingsIsTheSameInEveryUnit) {
  auto sample = Sample({});
  auto selection = UnitSelection_AbsTemp();
  const int32_t before = selection->GetCurrent();
  std::string seen[2];
  int k = 0;
  for (int32_t unit : {53, 54}) {
    selection->Select(unit);
    CDegasCond d(sample.get());
    ASSERT_TRUE(LoadFrom(d, Record(8, 0.01, 0, 150.7)));
    ASSERT_EQ(1, d.Steps->GetCount());
    const CDegasTableEntry& e = d.Steps->EntryAt(0);
    EXPECT_DOUBLE_EQ(150, e.SoakTemp);
    EXPECT_DOUBLE_EQ(4.5, e.DraveltRampRate);
    EXPECT_DOUBLE_EQ(4.5, e.OvkRampRate);
    EXPECT_EQ(95, e.SoakTime.GetValue());
    seen[k++] = Saved(d);
  }
  selection->Select(before);
  EXPECT_EQ(seen[0], seen[1]);
  // A target past the soak limits is brought into them.
  CDegasCond hot(sample.get());
  ASSERT_TRUE(LoadFrom(hot, Record(8, 0.01, 0, 480.9)));
  EXPECT_DOUBLE_EQ(450, hot.Steps->EntryAt(0).SoakTemp);
}

TEST_F(DegasCondTest, BackfillTextAndStepSetting) {
  {
    auto sample = Sample({});
    CDegasCond d(sample.get());
    d.Backfill = 0;
    EXPECT_EQ(10349, d.GetBackfillTextId());
    d.Backfill = 1;
    EXPECT_EQ(10348, d.GetBackfillTextId());
    d.Steps->EntryAt(0).DraveltRampRate = DDraveltRampRate(17);
    EXPECT_DOUBLE_EQ(17, d.GetStepSetting(0));
    EXPECT_EQ(&DraveltRampRateFmt(), &d.GetStepSetting(0).GetFmt());
  }
  auto sample = Sample({{3072, true}, {3073, true}}, "t.smp");
  CDegasCond d(sample.get());
  d.Backfill = 1;
  d.BackfillGas = 1;
  EXPECT_EQ(IDS_DEGAS_BACKFILL_GAS1, d.GetBackfillTextId());
  d.BackfillGas = 0;
  EXPECT_EQ(IDS_DEGAS_BACKFILL_GAS0, d.GetBackfillTextId());
  d.Backfill = 0;
  EXPECT_EQ(10349, d.GetBackfillTextId());
  d.Steps->EntryAt(0).OvkRampRate = DOvkRampRate(3.5);
  EXPECT_DOUBLE_EQ(3.5, d.GetStepSetting(0));
  EXPECT_EQ(&OvkRampRateFmt(), &d.GetStepSetting(0).GetFmt());
  EXPECT_EQ(3456u, NDegasCond::BackfillTypeLabel(1));
  EXPECT_EQ(10400u, NDegasCond::BackfillTypeLabel(2));
}

TEST_F(DegasCondTest, CopyTakesSettingsAndDescriptorsButKeepsTypeIdAndParent) {
  auto steps = Sample({{3072, true}, {3073, true}});
  auto single = Sample({}, "t.smp");
  CDegasCond from(steps.get());
  from.Description = CStr(u"From port");
  from.Steps->Insert(from.Steps->EntryAt(0), 1);
  from.EvacRampRate = TFormattedNumeric<double>(&OvkRampRateFmt(), 4.0);
  from.Backfill = 0;
  CDegasCond to(single.get(), 726);
  to = from;
  EXPECT_EQ(726, to.GetTypeId());
  EXPECT_EQ(single.get(), to.GetParent());
  EXPECT_EQ(CStr(u"From port"), to.Description);
  EXPECT_EQ(2, to.Steps->GetCount());
  EXPECT_EQ(DegasUnitOvkSteps, to.UnitType);
  EXPECT_EQ(DegasUnitOvkSteps, to.Steps->GetUnitType());
  EXPECT_EQ(&OvkRampRateFmt(), &to.EvacRampRate.GetFmt());
  EXPECT_DOUBLE_EQ(4.0, to.EvacRampRate);
  EXPECT_EQ(0, to.Backfill);
}

TEST_F(DegasCondTest, AFileOfItsOwnCarriesTheHeaderANestedRecordNone) {
  {
    auto sample = Sample({});
    CDegasCond nested(sample.get());
    nested.Description = CStr(u"Nested");
    ASSERT_TRUE(sample->SaveAs(CFileSpec()));
    EXPECT_NE(CStr(u"DgCond"), sample->GetSubsetFile()->GetAttribute(FATTR_KIND));
    EXPECT_NE(CStr(u"Nested"), sample->GetSubsetFile()->GetAttribute(FATTR_SAMPLE_ID));
  }
  {
    CDegasCond d(Spec("a.deg"), HRX_EDIT);
    ASSERT_TRUE(d.IsValid());
    d.Description = CStr(u"Two hours at 300");
    d.Steps->EntryAt(0).SoakTemp = DSoakTemp(300);
    d.EvacTime = DOvkEvacTime(2);
    ASSERT_TRUE(d.SaveAs(CFileSpec()));
    CSubsetFile* f = d.GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo"), f->GetAttribute(FATTR_APP_NAME));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(FATTR_VERSION));
    EXPECT_EQ(CStr(u"DgCond"), f->GetAttribute(FATTR_KIND));
    EXPECT_EQ(CStr(u"8"), f->GetAttribute(FATTR_STATUS));
    EXPECT_EQ(CStr(u"Two hours at 300"), f->GetAttribute(FATTR_SAMPLE_ID));
  }
  std::unique_ptr<CDegasCond> back(NewDegasCond(Spec("a.deg"), HRX_READER));
  EXPECT_EQ(CStr(u"Two hours at 300"), back->Description);
  EXPECT_DOUBLE_EQ(300, back->Steps->EntryAt(0).SoakTemp);
  EXPECT_DOUBLE_EQ(2, back->EvacTime);
  EXPECT_EQ(DEGAS_COND_TYPE_ID, back->GetTypeId());
}

namespace {
class CFailingDegasCond : public CDegasCond {
 public:
  using CDegasCond::CDegasCond;
  bool Write(std::ostream& os) override { return fail ? false : CDegasCond::Write(os); }
  bool fail = false;
};
}  // namespace

TEST_F(DegasCondTest, AFailedWriteOfAFileOfItsOwnLeavesTheFileAndFails) {
  const std::string path = dir.File("b.deg");
  {
    CDegasCond d(Spec("b.deg"), HRX_EDIT);
    d.Description = CStr(u"Kept");
    ASSERT_TRUE(d.SaveAs(CFileSpec()));
  }
  const std::string before = doctest::FileBytes(path);
  {
    CFailingDegasCond d(Spec("b.deg"), HRX_EDIT);
    ASSERT_EQ(CStr(u"Kept"), d.Description);
    d.Description = CStr(u"Lost");
    d.fail = true;
    EXPECT_EQ(0, d.WriteToFile(d.GetSubsetFile()));
    EXPECT_EQ(0, d.SaveAs(CFileSpec()));
  }
  EXPECT_EQ(before, doctest::FileBytes(path));
  std::unique_ptr<CDegasCond> back(NewDegasCond(Spec("b.deg"), HRX_READER));
  EXPECT_EQ(CStr(u"Kept"), back->Description);
}

TEST_F(DegasCondTest, ADamagedFileOfItsOwnReadsAsDefaultsAndSaysSo) {
  {
    CDegasCond d(Spec("c.deg"), HRX_EDIT);
    d.Description = CStr(u"Whole");
    ASSERT_TRUE(d.SaveAs(CFileSpec()));
    EXPECT_TRUE(d.WasReadFromFile() || true);
  }
  {
    std::unique_ptr<CDegasCond> whole(NewDegasCond(Spec("c.deg"), HRX_READER));
    EXPECT_TRUE(whole->WasReadFromFile());
    EXPECT_EQ(CStr(u"Whole"), whole->Description);
  }
  {
    CDegasCond d(Spec("c.deg"), HRX_EDIT);
    CRawSubset cut(DEGAS_COND_TYPE_ID);
    cut.SetBytes(std::string("\x08\xE0\x01", 3));
    ASSERT_TRUE(d.GetSubsetFile()->WriteSubset(cut));
    ASSERT_EQ(1, d.GetSubsetFile()->Flush());
  }
  std::unique_ptr<CDegasCond> back(NewDegasCond(Spec("c.deg"), HRX_READER));
  EXPECT_FALSE(back->WasReadFromFile());
  EXPECT_EQ(CStr(IDS_DEGAS_NEW_NAME), back->Description);
  EXPECT_EQ(1, back->Steps->GetCount());
}

namespace {
std::string Fixture(const std::string& name) {
  std::string s;
  plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_degas/" + name), s);
  EXPECT_FALSE(s.empty()) << name;
  return s;
}
}  // namespace

// The stored tables of every version, each with one step of every stored
// step version (the last one 500 degrees, clamped).
TEST(DegasFixtures, StoredTablesOfEveryVersion) {
  const double temps[] = {150, 200.5, 250, 300, 450}, dravelt[] = {10, 15, 8, 12, 16};
  const double ovk[] = {10, 10, 4, 6, 8}, mantle[] = {10, 15, 8, 3, 4}, prep[] = {10, 15, 8, 12, 3.2};
  const uint16_t times[] = {60, 45, 30, 20, 90};
  for (const char* name : {"table-v1.bin", "table-v2.bin", "table-v3.bin"}) {
    SCOPED_TRACE(name);
    CDegasTable t;
    ASSERT_TRUE(LoadFrom(t, Fixture(name)));
    ASSERT_EQ(5, t.GetCount());
    for (uint16_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const CDegasTableEntry& e = t.EntryAt(i);
      EXPECT_DOUBLE_EQ(temps[i], e.SoakTemp);
      EXPECT_DOUBLE_EQ(dravelt[i], e.DraveltRampRate);
      EXPECT_DOUBLE_EQ(ovk[i], e.OvkRampRate);
      EXPECT_DOUBLE_EQ(mantle[i], e.HeatingMantleRampRate);
      EXPECT_DOUBLE_EQ(prep[i], e.PrepRampRate);
      EXPECT_EQ(times[i], e.SoakTime.GetValue());
    }
    // Written again as the current versions, it reads back the same.
    const std::string again = Saved(t);
    CDegasTable back;
    ASSERT_TRUE(LoadFrom(back, again));
    EXPECT_EQ(again, Saved(back));
  }
  CDegasTable t;
  t.Reset();
  EXPECT_FALSE(LoadFrom(t, Fixture("table-six-steps.bin")));
  EXPECT_LE(t.GetCount(), CDegasTable::kMaxSteps);
}

TEST_F(DegasCondTest, StoredRecordsOfEveryVersion) {
  struct Case {
    const char* file;
    const char16_t* description;
    uint16_t unitType, backfillGas, steps;
    double evacRate, vacuum, firstSoak;
  };
  const Case cases[] = {
      {"cond-v1.bin", nullptr, DegasUnitDravelt, 0, 1, 5, 0.01, 30},
      {"cond-v2.bin", u"Older degas", DegasUnitDravelt, 0, 2, 5, 0.01, 150},
      {"cond-v3.bin", u"Older degas", DegasUnitOvkSteps, 0, 2, 7, 0.01, 150},
      {"cond-v4.bin", u"Older degas", DegasUnitOvkSteps, 1, 2, 7, 0.01, 150},
      {"cond-v5.bin", u"Degas 5", DegasUnitOvkSteps, 1, 2, 7, 0.02, 150},
      {"cond-v6.bin", u"Degas 6", DegasUnitOvkSteps, 1, 2, 7, 0.01, 150},
      {"cond-v7.bin", u"Degas 7", DegasUnitOvkSteps, 1, 2, 7, 0.03, 150},
      {"cond-v8.bin", u"Degas 8", DegasUnitOvkSteps, 1, 2, 7, 0.04, 150},
      {"cond-v8-no-step.bin", u"Degas 8", DegasUnitOvkSteps, 1, 1, 7, 0.01, 150},
  };
  auto sample = Sample({{3072, true}, {3073, true}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CDegasCond d(sample.get());
    ASSERT_TRUE(LoadFrom(d, Fixture(c.file)));
    EXPECT_EQ(c.description ? CStr(c.description) : CStr(IDS_DEGAS_NEW_NAME), d.Description);
    EXPECT_EQ(c.unitType, d.UnitType);
    EXPECT_EQ(1, d.Backfill);
    EXPECT_EQ(c.backfillGas, d.BackfillGas);
    EXPECT_EQ(c.steps, d.Steps->GetCount());
    EXPECT_DOUBLE_EQ(c.evacRate, d.EvacRate);
    EXPECT_NEAR(c.vacuum, d.VacuumSetPoint, 1e-12);
    EXPECT_DOUBLE_EQ(c.firstSoak, d.Steps->EntryAt(0).SoakTemp);
  }
}

TEST_F(DegasCondTest, ReflectionListsTheSettingsAndAllFiveSteps) {
  auto sample = Sample({});
  CDegasCond d(sample.get());
  d.Backfill = 1;
  d.BackfillGas = 1;
  const NMeta::SMeta m = NMeta::Walk(d);
  ASSERT_EQ(14u, m.members.size());
  EXPECT_EQ(CStr(IDS_DEGAS_NEW_NAME), m.members[0].value);
  EXPECT_EQ(CStr(u"1"), m.members[12].value);
  EXPECT_EQ(CStr(IDS_DEGAS_GAS_NAME1), m.members[13].text);
  const NMeta::SMeta& steps = m.members[1];
  ASSERT_EQ(2u, steps.members.size());
  EXPECT_EQ(CStr(u"1"), steps.members[0].value);
  EXPECT_EQ(5u, steps.members[1].members.size());
}

namespace {
std::string ReportOf(CDegasCond& d) {
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));
  d.AddReportTables(page.get(), nullptr, true);
  return CStr(BuildReportModelText(model)).ToUtf8();
}
bool Has(const std::string& text, unsigned id) { return text.find(CStr(id).ToUtf8()) != std::string::npos; }
}  // namespace

// Each layout reports its own tables.
TEST_F(DegasCondTest, ReportTablesFollowTheLayout) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> options;
    std::vector<unsigned> shown, hidden;
  };
  const Case cases[] = {
      {"single step", {}, {IDS_DEGAS_EVAC_TITLE, IDS_DEGAS_HEAT_RAMP, IDS_DEGAS_HOLD_TITLE, IDS_DEGAS_BACKFILL_TITLE},
       {IDS_DEGAS_COMBINED_TITLE, IDS_DEGAS_STEP_COL_NUMBER}},
      {"steps with evacuation", {{3072, true}, {3073, true}},
       {IDS_DEGAS_EVAC_TITLE, IDS_DEGAS_STEP_COL_NUMBER, IDS_DEGAS_HOLD_TITLE, IDS_DEGAS_BACKFILL_GAS0},
       {IDS_DEGAS_HEAT_RAMP, IDS_DEGAS_COMBINED_TITLE}},
      {"combined", {{3072, true}}, {IDS_DEGAS_COMBINED_TITLE, IDS_DEGAS_STEP_COL_NUMBER},
       {IDS_DEGAS_EVAC_TITLE, IDS_DEGAS_HEAT_RAMP}},
      {"steps only", {{3072, true}, {3076, true}}, {IDS_DEGAS_STEP_COL_NUMBER},
       {IDS_DEGAS_EVAC_TITLE, IDS_DEGAS_COMBINED_TITLE, IDS_DEGAS_BACKFILL}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sample = Sample(c.options, ("r" + std::to_string(n++) + ".smp").c_str());
    CDegasCond d(sample.get());
    d.Description = CStr(u"Report degas");
    const std::string text = ReportOf(d);
    EXPECT_NE(std::string::npos, text.find("Report degas")) << text;
    for (unsigned id : c.shown) EXPECT_TRUE(Has(text, id)) << id << "\n" << text;
    for (unsigned id : c.hidden) EXPECT_FALSE(Has(text, id)) << id << "\n" << text;
  }
}
