#include "gasads/reports/SummaryPassFail.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/UnitTypes.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/reports/ResultItems.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"

using gasadsreporttest::Fixture;
using gasadsreporttest::LoadFrom;
using gasadsreporttest::Saved;

TEST(GasAdsReportFormats, SharedFormatsHoldTheirRangesAndDefaults) {
  DGeneric generic;
  EXPECT_EQ(0, generic.GetValue());
  EXPECT_EQ(-10000, GenericFmt().minimum);
  EXPECT_EQ(10000, GenericFmt().maximum);
  EXPECT_EQ(11, GenericFmt().editSpec.width);
  EXPECT_EQ(4, GenericFmt().displaySpec.decimals);
  EXPECT_EQ(NoUnits(), GenericFmt().units);
  EXPECT_EQ(UT_Percentage(), PctPorosityFmt().units);
  EXPECT_EQ(UT_GasPressure(), DPressureAbsFull().GetUnits());
  EXPECT_EQ(760, DPressureAbsFull().GetValue());
  EXPECT_EQ(380000, PressureAbsFullFmt().maximum);

  // A porosity is snapped onto its bounds only when it shows as one.
  struct {
    double given, stored;
  } cases[] = {{150, 150}, {1000.003, 1000}, {1200, 1200}, {-0.001, 0}, {999.99, 999.99}};
  for (const auto& c : cases) {
    DPctPorosity p;
    EXPECT_DOUBLE_EQ(c.stored, p.SetValue(c.given)) << c.given;
  }
  EXPECT_TRUE(DPctPorosity(150).IsInRange());
  EXPECT_FALSE(DPctPorosity(1200).IsInRange());
}

TEST(ResultItems, FormatsCategoriesAndLabelsByItem) {
  struct {
    uint16_t item;
    const CFmtNum* fmt;
    unsigned category;
  } cases[] = {{0, &SurfaceAreaFmt(), 6151},   {6, &SurfaceAreaFmt(), 6151},      {7, &PoreVolumeFmt(), 6152},
               {12, &PoreWidth3Fmt(), 6153},   {15, &NanoparticleSizeFmt(), 10347}, {16, &SurfaceAreaFmt(), 6154},
               {17, &PoreVolumeFmt(), 6154},   {19, &MonolayerCapacityFmt(), 6155}, {22, &PoreWidth3Fmt(), 6156},
               {23, &PoreVolumeFmt(), 6157},   {24, &PoreWidth3Fmt(), 6157},      {26, &SurfaceAreaFmt(), 6151},
               {28, &PoreVolumeFmt(), 6152},   {30, &PoreWidth3Fmt(), 6153},      {31, &GenericFmt(), 3140},
               {500, &GenericFmt(), 3140}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.fmt, &NResultItems::Format(c.item)) << c.item;
    EXPECT_EQ(c.category, NResultItems::CategoryId(c.item)) << c.item;
    EXPECT_EQ(CStr(c.category) + CStr(6091u + c.item), NResultItems::Label(c.item)) << c.item;
  }
  // Each item's source, as the summary switches items on per report type.
  struct {
    uint16_t listId;
    std::initializer_list<uint16_t> items;
  } sources[] = {{103, {0, 1}},          {104, {2}},          {105, {3, 4, 9}},     {106, {5, 10, 13}},
                 {107, {6, 11, 14}},     {108, {23, 24}},     {109, {16, 17, 18, 19}}, {110, {20, 21, 22}},
                 {120, {25, 27, 29}},    {121, {26, 28, 30}}, {100, {}},           {111, {}}};
  for (const auto& s : sources) {
    uint32_t mask = 0;
    for (uint16_t n : s.items) mask |= 1u << n;
    EXPECT_EQ(mask, NResultItems::ItemMaskOfSource(s.listId)) << s.listId;
  }
  EXPECT_EQ(NMeta::ParenLabel(NMeta::SMemberLabel(uint16_t{3627}),
                              NMeta::CommaLabel(NMeta::SMemberLabel(uint16_t{8788}), NMeta::SMemberLabel(uint16_t{3603})))
                .func(),
            GetOptionLabelFn(4).func());
  EXPECT_EQ(CStr(10400u), GetOptionLabelFn(31).func());
}

TEST(LegacyReportSelection, AColumnCountsOnlyWithBothRowsSet) {
  using namespace NLegacyReportSelection;
  Clear();
  SetRecordFlag(kBET, 1);
  EXPECT_FALSE(IsSelected(kBET));
  SetStaticOption(kTPlot, 1);
  EXPECT_FALSE(IsSelected(kTPlot));
  SetStaticOption(kBET, 1);
  EXPECT_TRUE(IsSelected(kBET));
  // The last record read wins; the static option keeps its low byte only.
  SetRecordFlag(kBET, 0);
  EXPECT_FALSE(IsSelected(kBET));
  SetStaticOption(kMP, 0x100);
  EXPECT_EQ(0, GetStaticOption(kMP));
  SetRecordFlag(static_cast<EColumn>(kColumns), 1);  // outside the table: ignored
  EXPECT_EQ(0, GetRecordFlag(static_cast<EColumn>(kColumns)));
  Clear();
}

TEST(SummaryPassFail, FreshTestCarriesTheGenericFormatUntilItsItemIsSet) {
  CSummaryPassFail t;
  EXPECT_EQ(&GenericFmt(), &t.LowerLimit().GetFmt());
  EXPECT_EQ(0, t.UpperLimit().GetValue());
  EXPECT_DOUBLE_EQ(0.3, t.GetItem7Pressure());
  t.SetItem(PF_BET_AREA);
  EXPECT_EQ(&SurfaceAreaFmt(), &t.LowerLimit().GetFmt());
  EXPECT_EQ(1, t.UpperLimit().GetValue());
  EXPECT_EQ(CStr(6151u) + CStr(6092u), t.GetLabel());
  t.SetItem(40);
  EXPECT_EQ(&GenericFmt(), &t.GetLimitFormat().GetFmt());
  EXPECT_EQ(CStr(3140u) + CStr(6131u), t.GetLabel());
  // Messages are bounded to 80 characters.
  t.SetUpperMessage(CStr(std::u16string(100, u'x').c_str()));
  EXPECT_EQ(80, t.GetUpperMessage().GetLength());
  // A reset keeps the limits.
  t.SetItem(PF_TPLOT_MICROPORE_VOLUME);
  t.LowerLimit().SetValue(0.5);
  t.SetEnabled(true);
  t.Reset();
  EXPECT_FALSE(t.IsEnabled());
  EXPECT_EQ(0, t.GetItem());
  EXPECT_DOUBLE_EQ(0.5, t.LowerLimit().GetValue());
}

TEST(SummaryPassFail, BothVersionsReadAndTheCurrentOneWritesItsOwnBytes) {
  for (const char* name : {"passfail_v1.bin", "passfail_v2.bin"}) {
    const std::string stored = Fixture(name);
    CSummaryPassFail t;
    std::stringstream is = samptest::Stream(stored);
    ASSERT_TRUE(t.Read(is)) << name;
    EXPECT_TRUE(t.IsEnabled());
    EXPECT_EQ(PF_BET_AREA, t.GetItem());
    EXPECT_TRUE(t.TestsLower());
    EXPECT_TRUE(t.TestsUpper());
    EXPECT_DOUBLE_EQ(0.25, t.GetItem7Pressure());
    EXPECT_DOUBLE_EQ(0.35, t.GetItem8Pressure());
    EXPECT_EQ(&SurfaceAreaFmt(), &t.LowerLimit().GetFmt());
    EXPECT_DOUBLE_EQ(150.5, t.LowerLimit().GetValue());
    EXPECT_DOUBLE_EQ(400, t.UpperLimit().GetValue());
    // The upper message comes first in both versions.
    EXPECT_EQ(CStr(u"Too high"), t.GetUpperMessage());
    EXPECT_EQ(CStr(u"Too low"), t.GetLowerMessage());
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(t.Write(os));
    EXPECT_EQ(Fixture("passfail_v2.bin"), os.str()) << name;
  }
}

TEST(SummaryPassFail, DamagedTestsFail) {
  const std::string good = Fixture("passfail_v2.bin");
  std::string noText = good.substr(0, 1 + 4 * 2 + 4 * 8) + "xyz";
  for (const std::string& bad : {good.substr(0, 20), good.substr(0, good.size() - 1), noText, std::string()}) {
    CSummaryPassFail t;
    std::stringstream is = samptest::Stream(bad);
    EXPECT_FALSE(t.Read(is)) << bad.size();
  }
}
