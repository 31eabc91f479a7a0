// The reflection of the gas-adsorption report types whose settings exports
// and scripts walk: each type's root label, its members in their order
// under their labels, arrays element by element with their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Meta.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/ManuIsothermReport.h"
#include "gasads/reports/OptionsReport.h"
#include "gasads/reports/SampleLogReport.h"
#include "gasads/reports/SummaryPassFail.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/ValidationReportType.h"

namespace {

CStr Id(unsigned id) { return CStr(id); }
CStr Paren(const CStr& a, const CStr& b) { return a + CStr(u" (") + b + CStr(u")"); }
CStr Paren(unsigned a, unsigned b) { return Paren(Id(a), Id(b)); }
CStr Comma(const CStr& a, const CStr& b) { return a + CStr(u", ") + b; }

std::vector<CStr> Labels(const NMeta::SMeta& m) {
  std::vector<CStr> out;
  for (const NMeta::SMeta& member : m.members) out.push_back(member.label);
  return out;
}

template <class T>
CStr RootLabel() {
  const NMeta::SMemberDesc& d = NMeta::FindMetaData(typeid(T));
  return d.label ? d.label() : CStr();
}

TEST(ReportTypesMeta, BetSettingsWithTheirElementLabels) {
  CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
  bet.SetBETRange(0.005, 0.03);
  const NMeta::SMeta m = NMeta::Walk(static_cast<const CBETReportType&>(bet));
  EXPECT_EQ(RootLabel<CBETReportType>(), Id(3403));
  const std::vector<CStr> expected = {Id(3561),          Id(3564),          Id(3524),          Paren(3576, 3466),
                                      Paren(3514, 3566), Paren(8769, 3549), Paren(8769, 3550), Id(3576)};
  ASSERT_EQ(Labels(m), expected);
  ASSERT_EQ(m.members[0].members.size(), 6u);
  EXPECT_EQ(m.members[0].members[0].label.Std().find(Comma(Id(3573), CStr(u"X")).Std()), 0u);
  EXPECT_EQ(m.members[0].members[4].label.Std().find(Paren(Comma(Id(3573), CStr(u"X")), CStr(u"2")).Std()), 0u);
  ASSERT_EQ(m.members[1].members.size(), 4u);
  EXPECT_EQ(m.members[1].members[1].label.Std().find(Comma(Id(3568), Id(3579)).Std()), 0u);
  ASSERT_EQ(m.members[2].members.size(), 4u);
  EXPECT_EQ(m.members[2].members[3].label.Std().find(Paren(Id(3575), CStr(u"2")).Std()), 0u);
  EXPECT_NE(m.members[5].text.Std().find(u"0.005"), std::u16string::npos) << m.members[5].text.ToUtf8();
}

TEST(ReportTypesMeta, ModelReportsInTheirOrder) {
  const CStr plot = Id(3569);
  {
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CIsothermReportType&>(r));
    EXPECT_EQ(RootLabel<CIsothermReportType>(), Id(3402));
    ASSERT_EQ(m.members.size(), 12u);
    EXPECT_EQ(m.members[0].label, Paren(plot, Comma(Id(3568), Id(3580))));
    EXPECT_EQ(m.members[5].label, Paren(3569, 3567));
    EXPECT_EQ(m.members[6].label, Paren(3569, 8804));
    EXPECT_EQ(m.members[6].text, Id(8807)) << "the basis by its text";
    EXPECT_EQ(m.members[9].members.size(), 6u) << "the page flags";
    EXPECT_EQ(m.members[11].label, Paren(3465, 3576));
  }
  {
    CLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
    r.flags[CLangmuirReportType::kIsothermAutoX] = 0;
    r.scales[CLangmuirReportType::kIsothermX] = CQdPoint(10, 500);
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CLangmuirReportType&>(r));
    EXPECT_EQ(RootLabel<CLangmuirReportType>(), Id(3404));
    const std::vector<CStr> expected = {Paren(3569, 3568), Id(3567),          Id(3568),          Id(3580),
                                        Paren(3569, 3523), Paren(3576, 3466), Paren(3514, 3566), Paren(8769, 3549),
                                        Paren(8769, 3550), Id(3576)};
    ASSERT_EQ(Labels(m), expected);
    // The isotherm graph's settings as a plot record: its manual x range.
    const NMeta::SMeta plain = NMeta::Walk(CPlotData());
    ASSERT_EQ(m.members[4].members.size(), plain.members.size());
    bool found500 = false;
    std::vector<const NMeta::SMeta*> stack{&m.members[4]};
    while (!stack.empty()) {
      const NMeta::SMeta* s = stack.back();
      stack.pop_back();
      found500 = found500 || s->value.Std().find(u"500") != std::u16string::npos;
      for (const NMeta::SMeta& c : s->members) stack.push_back(&c);
    }
    EXPECT_TRUE(found500);
  }
  {
    CTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CTemkinReportType&>(r));
    EXPECT_EQ(RootLabel<CTemkinReportType>(), Id(3414));
    const std::vector<CStr> expected = {Paren(8808, 3460), Id(8808),          Paren(8809, 3460), Id(8809),
                                        Id(3567),          Id(3568),          Paren(3569, 3568), Id(3580),
                                        Paren(3569, 3523), Paren(3552, 3610), Paren(3552, 3611), Paren(3552, 3612),
                                        Paren(3566, 3514)};
    EXPECT_EQ(Labels(m), expected);
  }
  {
    CFreundlichReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CFreundlichReportType&>(r));
    EXPECT_EQ(RootLabel<CFreundlichReportType>(), Id(3413));
    const std::vector<CStr> expected = {Paren(8808, 3460), Id(8808),          Id(3567),          Id(3568),
                                        Paren(3569, 3568), Id(3580),          Paren(3569, 3523), Paren(3552, 3610),
                                        Paren(3552, 3611), Paren(3552, 3612)};
    EXPECT_EQ(Labels(m), expected);
  }
  {
    CFPlotReportType r(static_cast<CCoordSubset*>(nullptr));
    r.reference = {CQdPoint(0.1, 1.0), CQdPoint(0.2, 1.5)};
    r.referenceText = CStr(u"silica");
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CFPlotReportType&>(r));
    EXPECT_EQ(RootLabel<CFPlotReportType>(), Id(3417));
    const std::vector<CStr> expected = {Paren(3580, 3570), Id(3563), Id(3464),         Id(3567),
                                        Id(3568),          Paren(3569, 3568), Paren(3514, 3566)};
    ASSERT_EQ(Labels(m), expected);
    EXPECT_EQ(m.members[0].members.size(), 2u);
    EXPECT_EQ(m.members[2].value, CStr(u"silica"));
  }
}

TEST(ReportTypesMeta, SelectionReportsShowYesOrNo) {
  {
    COptionsReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const COptionsReportType&>(r));
    EXPECT_EQ(RootLabel<COptionsReportType>(), Id(3401));
    ASSERT_EQ(Labels(m), std::vector<CStr>{Id(3564)});
    ASSERT_EQ(m.members[0].members.size(), 1u);
    EXPECT_EQ(m.members[0].members[0].text, NMeta::YesNoText(true));
    EXPECT_EQ(m.members[0].members[0].label.Std().find(Id(3567).Std()), 0u);
  }
  {
    CSmpLogReportType r(static_cast<CCoordSubset*>(nullptr));
    r.output[0] = 0;
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CSmpLogReportType&>(r));
    EXPECT_EQ(RootLabel<CSmpLogReportType>(), Id(3412));
    ASSERT_EQ(m.members.size(), 1u);
    ASSERT_EQ(m.members[0].members.size(), 1u);
    EXPECT_EQ(m.members[0].members[0].text, NMeta::YesNoText(false));
  }
  {
    CValidationReportType r(static_cast<CCoordSubset*>(nullptr));
    r.selection[CValidationReportType::SelBET] = 1;
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CValidationReportType&>(r));
    EXPECT_EQ(RootLabel<CValidationReportType>(), Id(3422));
    ASSERT_EQ(m.members.size(), 1u);
    ASSERT_EQ(m.members[0].members.size(), 22u);
    EXPECT_EQ(m.members[0].members[3].label.Std().find(Id(3403).Std()), 0u);
    EXPECT_EQ(m.members[0].members[3].text, NMeta::YesNoText(true));
    EXPECT_EQ(r.GetDisplayName(), Id(7989));
  }
  {
    CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CManuIsothermReport&>(r));
    EXPECT_EQ(RootLabel<CManuIsothermReport>(), Id(3411));
    const std::vector<CStr> expected = {Id(3564), Paren(3637, 3434), Paren(3525, 3643)};
    ASSERT_EQ(Labels(m), expected);
    ASSERT_EQ(m.members[0].members.size(), 4u);
    EXPECT_EQ(m.members[0].members[1].label.Std().find(Paren(Id(3465), CStr(u"2")).Std()), 0u);
    EXPECT_EQ(r.GetDisplayName(), Id(6495));
  }
}

// Every label anywhere in a walk, members and array elements alike.
// A label one of whose strings has no text reads with an empty part. The
// report's own members are checked, not the records they hold.
void ExpectNoEmptyPart(const NMeta::SMeta& m, const char* what) {
  std::vector<CStr> labels;
  for (const NMeta::SMeta& member : m.members) labels.push_back(member.label);
  for (const CStr& l : labels) {
    const std::u16string t = l.Std();
    EXPECT_FALSE(t.empty()) << what;
    EXPECT_EQ(t.find(u"()"), std::u16string::npos) << what << ": " << l.ToUtf8();
    EXPECT_EQ(t.find(u", )"), std::u16string::npos) << what << ": " << l.ToUtf8();
    EXPECT_NE(t.front(), u' ') << what << ": " << l.ToUtf8();
    EXPECT_NE(t.front(), u',') << what << ": " << l.ToUtf8();
    EXPECT_EQ(t.find(u", ,"), std::u16string::npos) << what << ": " << l.ToUtf8();
  }
}

bool StartsWith(const CStr& s, const char16_t* prefix) { return s.Std().rfind(prefix, 0) == 0; }

TEST(ReportTypesMeta, LabelsReadAsTheirTexts) {
  {
    CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CBETReportType&>(bet));
    ASSERT_EQ(m.members.size(), 8u);
    EXPECT_EQ(m.members[3].label, CStr(u"Report pressures (From compressibility data)"));
    EXPECT_EQ(m.members[5].label, CStr(u"Fit range (minimum)"));
    EXPECT_EQ(m.members[6].label, CStr(u"Fit range (maximum)"));
    EXPECT_EQ(m.members[7].label, CStr(u"Report pressures"));
    ASSERT_EQ(m.members[1].members.size(), 4u);
    EXPECT_TRUE(StartsWith(m.members[1].members[1].label, u"Graph, transformed")) << m.members[1].members[1].label.ToUtf8();
    EXPECT_TRUE(StartsWith(m.members[1].members[2].label, u"Graph, Isotherm")) << m.members[1].members[2].label.ToUtf8();
    ExpectNoEmptyPart(m, "BET");
    ExpectNoEmptyPart(m.members[0], "BET flags");
    ExpectNoEmptyPart(m.members[1], "BET outputs");
  }
  {
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CIsothermReportType&>(r));
    ASSERT_EQ(m.members.size(), 12u);
    EXPECT_EQ(m.members[0].label, CStr(u"Plot settings (Graph, Isotherm)"));
    EXPECT_EQ(m.members[6].label, CStr(u"Plot settings (Quantity adsorbed)"));
    EXPECT_EQ(m.members[6].text, CStr(u"per gram"));
    ASSERT_EQ(m.members[5].members.size(), 3u);
    EXPECT_TRUE(StartsWith(m.members[5].members[0].label, u"Equilibration intervals, elapsed time"));
    EXPECT_TRUE(StartsWith(m.members[5].members[1].label, u"Equilibration intervals, interval"));
    EXPECT_TRUE(StartsWith(m.members[5].members[2].label, u"Weight percent"));
    ExpectNoEmptyPart(m, "isotherm");
  }
  {
    CLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CLangmuirReportType&>(r));
    ASSERT_EQ(m.members.size(), 10u);
    EXPECT_EQ(m.members[3].label, CStr(u"Isotherm"));
    ExpectNoEmptyPart(m, "Langmuir");
  }
  {
    CFPlotReportType r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CFPlotReportType&>(r));
    ASSERT_FALSE(m.members.empty());
    EXPECT_EQ(m.members[0].label, CStr(u"Isotherm (Reference material)"));
    ExpectNoEmptyPart(m, "f-ratio");
  }
  {
    CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CManuIsothermReport&>(r));
    ASSERT_EQ(m.members.size(), 3u);
    EXPECT_NE(m.members[2].label.Std().find(u"(reference value)"), std::u16string::npos) << m.members[2].label.ToUtf8();
    ExpectNoEmptyPart(m, "manual isotherm");
  }
  {
    CTemkinReportType t(static_cast<CCoordSubset*>(nullptr));
    const NMeta::SMeta m = NMeta::Walk(static_cast<const CTemkinReportType&>(t));
    ExpectNoEmptyPart(m, "Temkin");
    ASSERT_EQ(m.members.size(), 13u);
    EXPECT_EQ(m.members[0].label, CStr(u"Monolayer capacity (Entered)"));
    EXPECT_EQ(m.members[3].label, CStr(u"Heat of adsorption"));
    EXPECT_EQ(m.members[9].label, CStr(u"Option (A)"));
    CFreundlichReportType f(static_cast<CCoordSubset*>(nullptr));
    ExpectNoEmptyPart(NMeta::Walk(static_cast<const CFreundlichReportType&>(f)), "Freundlich");
  }
}

// The records exports and scripts walk on their own carry their class's
// label at the root.
TEST(ReportTypesMeta, RecordsCarryTheirRootLabel) {
  struct Case {
    const char* what;
    CStr label;
    unsigned expected;
  };
  const Case cases[] = {
      {"summary", RootLabel<CSummaryReportType>(), 3400},
      {"pass/fail test", RootLabel<CSummaryPassFail>(), 8783},
      {"differential hysteresis", RootLabel<CDiffHysteresisReport>(), 3647},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.label.IsEmpty()) << c.what;
    EXPECT_EQ(c.label, Id(c.expected)) << c.what;
  }
}

TEST(ReportTypesMeta, UserDefinedReportSlots) {
  NGasAds::SUDRConfig slot;
  slot.title = CStr(u"Pore check");
  const NMeta::SMeta m = NMeta::Walk(slot);
  const std::vector<CStr> expected = {Id(3635), Id(3637), Id(3464), Id(3450), Paren(3566, 3514)};
  ASSERT_EQ(Labels(m), expected);
  EXPECT_EQ(m.members[3].value, CStr(u"Pore check"));
  NGasAds::SUDRState state;
  const NMeta::SMeta s = NMeta::Walk(state);
  // The shared base's script list, then the five slots.
  ASSERT_EQ(s.members.size(), 2u);
  EXPECT_EQ(s.members[0].label, CStr(u"Scripts"));
  EXPECT_EQ(s.members[1].label, CStr(u"Report list"));
  ASSERT_EQ(s.members[1].members.size(), 5u);
  EXPECT_EQ(s.members[1].members[0].members.size(), 5u) << "each slot walked as its record";
  EXPECT_EQ(RootLabel<NGasAds::CUDRType>(), Id(3424));
}

}  // namespace
