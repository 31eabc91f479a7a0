#include "gasads/DegasStep.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/testing/SampleTestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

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

CDegasTableEntry Step(double temp, double rate, uint16_t time) {
  CDegasTableEntry e;
  e.SoakTemp = DSoakTemp(temp);
  e.DraveltRampRate = DDraveltRampRate(rate);
  e.OvkRampRate = DOvkRampRate(rate / 2);
  e.HeatingMantleRampRate = DHeatingMantleRampRate(rate / 4);
  e.PrepRampRate = DPrepRampRate(rate / 5);
  e.SoakTime = UISoakTime(time);
  return e;
}

}  // namespace

TEST(DegasTable, ResetHoldsOneDefaultStep) {
  CDegasTable t(DegasUnitPrep);
  t.Reset();
  ASSERT_EQ(1, t.GetCount());
  const CDegasTableEntry& e = t.EntryAt(0);
  EXPECT_DOUBLE_EQ(30, e.SoakTemp);
  EXPECT_DOUBLE_EQ(10, e.DraveltRampRate);
  EXPECT_DOUBLE_EQ(10, e.OvkRampRate);
  EXPECT_DOUBLE_EQ(10, e.HeatingMantleRampRate);
  EXPECT_DOUBLE_EQ(10, e.PrepRampRate);
  EXPECT_EQ(10, e.SoakTime.GetValue());
  EXPECT_EQ(DegasUnitPrep, t.GetUnitType());
}

TEST(DegasTable, ThreeStepsRoundTripWithTheirSizeAndKeepTheReadersType) {
  CDegasTable t(DegasUnitOvk);
  t.RemoveAll();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.Insert(Step(100 + i, 12 + i, static_cast<uint16_t>(30 + i)), static_cast<uint16_t>(i)));
  const std::string bytes = Saved(t);
  EXPECT_EQ(1u + 2 + 3 * (1 + 5 * 8 + 2), bytes.size());
  CDegasTable back(DegasUnitPrep);
  ASSERT_TRUE(LoadFrom(back, bytes));
  EXPECT_EQ(DegasUnitPrep, back.GetUnitType());
  ASSERT_EQ(3, back.GetCount());
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(100 + i, back.EntryAt(i).SoakTemp);
    EXPECT_DOUBLE_EQ(12 + i, back.EntryAt(i).DraveltRampRate);
    EXPECT_DOUBLE_EQ((12 + i) / 2.0, back.EntryAt(i).OvkRampRate);
    EXPECT_DOUBLE_EQ((12 + i) / 4.0, back.EntryAt(i).HeatingMantleRampRate);
    EXPECT_DOUBLE_EQ((12 + i) / 5.0, back.EntryAt(i).PrepRampRate);
    EXPECT_EQ(30 + i, back.EntryAt(i).SoakTime.GetValue());
  }
}

// Every stored step version, with the values each one yields.
TEST(DegasTableEntry, ReadsEveryStoredVersion) {
  struct Case {
    const char* name;
    std::string bytes;
    double temp, dravelt, ovk, mantle, prep;
    uint16_t time;
  };
  const double ovkDefault = DOvkRampRate().GetValue();
  const Case cases[] = {
      {"v1 whole numbers", Bytes().U8(1).U16(150).U16(10).U16(60).str(), 150, 10, ovkDefault, 10, 10, 60},
      {"v2 whole ramp rate", Bytes().U8(2).F64(200.5).U16(15).U16(45).str(), 200.5, 15, ovkDefault, 15, 15, 45},
      {"v3 rates from Dravelt", Bytes().U8(3).F64(120).F64(8).F64(3).U16(20).str(), 120, 8, 3, 8, 8, 20},
      {"v3 mantle rate past its limits kept", Bytes().U8(3).F64(120).F64(25).F64(3).U16(20).str(), 120, 25, 3, 25, 25, 20},
      {"v4 own mantle rate", Bytes().U8(4).F64(120).F64(8).F64(3).F64(2.5).U16(20).str(), 120, 8, 3, 2.5, 8, 20},
      {"v5 every rate", Bytes().U8(5).F64(300).F64(8).F64(3).F64(2.5).F64(1.5).U16(90).str(), 300, 8, 3, 2.5, 1.5, 90},
      {"v5 500 degC clamped", Bytes().U8(5).F64(500).F64(8).F64(3).F64(2.5).F64(1.5).U16(90).str(), 450, 8, 3, 2.5, 1.5, 90},
      {"v5 450 degC kept", Bytes().U8(5).F64(450).F64(8).F64(3).F64(2.5).F64(1.5).U16(90).str(), 450, 8, 3, 2.5, 1.5, 90},
      {"v5 5 degC raised", Bytes().U8(5).F64(5).F64(8).F64(3).F64(2.5).F64(1.5).U16(90).str(), 20, 8, 3, 2.5, 1.5, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDegasTableEntry e;
    e.Reset();
    ASSERT_TRUE(LoadFrom(e, c.bytes));
    EXPECT_DOUBLE_EQ(c.temp, e.SoakTemp);
    EXPECT_DOUBLE_EQ(c.dravelt, e.DraveltRampRate);
    EXPECT_DOUBLE_EQ(c.ovk, e.OvkRampRate);
    EXPECT_DOUBLE_EQ(c.mantle, e.HeatingMantleRampRate);
    EXPECT_DOUBLE_EQ(c.prep, e.PrepRampRate);
    EXPECT_EQ(c.time, e.SoakTime.GetValue());
  }
}

// Older steps read the same whatever unit the user shows temperatures in.
TEST(DegasTableEntry, OlderStepsReadTheSameInKelvinAndCelsius) {
  const std::string bytes[] = {Bytes().U8(1).U16(150).U16(10).U16(60).str(),
                               Bytes().U8(2).F64(450.4).U16(15).U16(45).str(),
                               Bytes().U8(5).F64(450.4).F64(8).F64(3).F64(2.5).F64(1.5).U16(90).str()};
  auto selection = UnitSelection_AbsTemp();
  const int32_t before = selection->GetCurrent();
  for (const std::string& b : bytes) {
    std::string seen[2];
    int k = 0;
    for (int32_t unit : {53, 54}) {
      selection->Select(unit);
      CDegasTableEntry e;
      e.Reset();
      ASSERT_TRUE(LoadFrom(e, b));
      seen[k++] = Saved(e);
    }
    EXPECT_EQ(seen[0], seen[1]);
  }
  selection->Select(before);
}

TEST(DegasTable, ReadsEveryTableVersionAndRefusesSixSteps) {
  const std::string step = Bytes().U8(5).F64(110).F64(9).F64(4).F64(3).F64(2).U16(15).str();
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    uint16_t count;
  };
  const Case cases[] = {
      {"v1 no step", Bytes().U8(1).U16(0).str(), true, 0},
      {"v1 two steps", Bytes().U8(1).U16(2).Blob(step).Blob(step).str(), true, 2},
      {"v2 with its trailing word", Bytes().U8(2).U16(1).Blob(step).U16(7).str(), true, 1},
      {"v2 without the trailing word", Bytes().U8(2).U16(1).Blob(step).str(), false, 1},
      {"v3 five steps", Bytes().U8(3).U16(5).Blob(step).Blob(step).Blob(step).Blob(step).Blob(step).str(), true, 5},
      {"v3 six steps", Bytes().U8(3).U16(6).Blob(step).Blob(step).Blob(step).Blob(step).Blob(step).Blob(step).str(), false, 3},
      // A body that runs out resets the table (one default step).
      {"v3 a step cut short", Bytes().U8(3).U16(2).Blob(step).Blob(step.substr(0, 20)).str(), false, 1},
      {"v4 not known", Bytes().U8(4).U16(1).Blob(step).str(), false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDegasTable t;
    t.RemoveAll();
    for (int i = 0; i < 3; ++i) t.Insert(Step(50, 10, 5), 0);
    EXPECT_EQ(c.ok, LoadFrom(t, c.bytes));
    EXPECT_LE(t.GetCount(), CDegasTable::kMaxSteps);
    if (c.ok || c.count != 3) {
      EXPECT_EQ(c.count, t.GetCount());
    }
    if (c.ok && c.count > 0) {
      EXPECT_DOUBLE_EQ(110, t.EntryAt(0).SoakTemp);
    }
  }
}

TEST(DegasTable, InsertMovesLaterStepsUpAndStopsAtFive) {
  CDegasTable t;
  t.RemoveAll();
  t.Insert(Step(100, 10, 1), 0);
  t.Insert(Step(200, 10, 2), 1);
  ASSERT_TRUE(t.Insert(Step(50, 10, 3), 0));
  ASSERT_EQ(3, t.GetCount());
  EXPECT_DOUBLE_EQ(50, t.EntryAt(0).SoakTemp);
  EXPECT_DOUBLE_EQ(100, t.EntryAt(1).SoakTemp);
  EXPECT_DOUBLE_EQ(200, t.EntryAt(2).SoakTemp);
  t.Insert(Step(60, 10, 4), 3);
  t.Insert(Step(70, 10, 5), 4);
  EXPECT_FALSE(t.Insert(Step(80, 10, 6), 0));
  EXPECT_EQ(5, t.GetCount());
  EXPECT_DOUBLE_EQ(50, t.EntryAt(0).SoakTemp);
  ASSERT_TRUE(t.RemoveAt(0));
  EXPECT_DOUBLE_EQ(100, t.EntryAt(0).SoakTemp);
  EXPECT_EQ(4, t.GetCount());
}

TEST(DegasTableEntry, RampRateColumnByUnitType) {
  const CDegasTableEntry e = Step(100, 16, 1);
  EXPECT_DOUBLE_EQ(16, e.RampRateFor(DegasUnitDravelt));
  EXPECT_DOUBLE_EQ(8, e.RampRateFor(DegasUnitOvk));
  EXPECT_DOUBLE_EQ(8, e.RampRateFor(DegasUnitOvkSteps));
  EXPECT_DOUBLE_EQ(4, e.RampRateFor(DegasUnitHeatingMantle));
  EXPECT_DOUBLE_EQ(3.2, e.RampRateFor(DegasUnitPrep));
  EXPECT_DOUBLE_EQ(8, e.RampRateFor(7));
}

// The report table shows the ramp rate of the table's type; a type above 4 none.
TEST(DegasTable, ReportTableShowsTheRampRateOfItsType) {
  auto selection = UnitSelection_AbsTemp();
  const int32_t before = selection->GetCurrent();
  selection->Select(53);  // degrees Celsius
  auto report = [](uint16_t type) {
    CDegasTable t(type);
    t.RemoveAll();
    t.Insert(Step(123, 16, 77), 0);
    CReportModel model(CStr(u"Report"));
    auto page = model.AddPage(CStr(u"Page"));
    t.AddReportTable(page.get(), nullptr, CStr(u"Evacuation steps"));
    return CStr(BuildReportModelText(model)).ToUtf8();
  };
  const std::string prep = report(DegasUnitPrep);
  EXPECT_NE(std::string::npos, prep.find("Evacuation steps")) << prep;
  EXPECT_NE(std::string::npos, prep.find("123")) << prep;
  EXPECT_NE(std::string::npos, prep.find("3.2")) << prep;  // the prep column (16 / 5)
  EXPECT_NE(std::string::npos, prep.find("77")) << prep;
  const std::string none = report(7);
  EXPECT_NE(std::string::npos, none.find("123")) << none;
  for (const char* rate : {"3.2", "16", "8.0", "4.0"}) EXPECT_EQ(std::string::npos, none.find(rate)) << rate << none;
  selection->Select(before);
}
