// Report options of older files: the slot layouts of their two kinds, the
// title, the records of the slots read into today's report types, the
// tabular report read past, and the layouts that make the record unreadable.
#include "chemi/dynamic/TabularRpt.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/reports/OptionsReport.h"
#include "tests/FlowChemReportSample.h"

namespace {

using NFlowChem::MapLegacyReportIndex;

TEST(LegacyReportSlots, BothLayoutsOfKindOneAndTheIdentityOfKindTwo) {
  struct Case {
    uint16_t index, count;
    uint8_t kind;
    uint16_t code;
  };
  const Case cases[] = {
      {0, 12, 1, 0},     {1, 12, 1, 1000}, {3, 12, 1, 4},     {6, 12, 1, 19},    {11, 12, 1, 11},
      {12, 13, 1, 2000}, {3, 20, 1, 2},    {8, 20, 1, 19},    {19, 20, 1, 17},   {3, 14, 1, 2},
      {3, 19, 1, 2},     {3, 15, 1, 4},    {7, 9, 2, 7},      {5, 12, 0, 2000},  {5, 12, 3, 2000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapLegacyReportIndex(c.index, c.count, c.kind), c.code) << c.index << "/" << c.count << " kind " << +c.kind;
}

// An older report-options body, byte by byte.
struct SLegacy {
  std::string b;
  SLegacy& u8(uint8_t v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  SLegacy& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  SLegacy& ansi(const std::string& s, size_t n) {
    std::string f = s;
    f.resize(n, '\0');
    b += f;
    return *this;
  }
  SLegacy& str(const std::u16string& s) {
    u8(0xE0).u16(1).u16(static_cast<uint16_t>(2 * s.size())).u16(0);
    for (char16_t ch : s) u16(ch);
    return *this;
  }
  // A report base record (version 1): the old selection word, an empty selection.
  SLegacy& report(uint16_t selected) {
    u8(1).u16(selected);
    b += std::string("\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 13);
    return *this;
  }
  SLegacy& tabular() {
    u8(1).u16(7);
    b += std::string("\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 13);
    return u16(9).ansi("", 8);
  }
};

class LegacyReportOptionsTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  void SetUp() override {
    ReportSampleTest::SetUp();
    auto* list = dynamic_cast<CReportListBase*>(fs->GetReportList(CNexilReportOptions::kReportList));
    ASSERT_TRUE(list);
    opts = std::make_unique<CNexilReportOptions>(nullptr, list);
    opts->SetDescription(CStr(u"before"));
  }
  bool Read(const std::string& body, uint8_t v, bool* atEnd = nullptr) {
    std::istringstream is(body);
    const bool ok = NFlowChem::ReadLegacyReportOptions(*opts, is, v);
    if (atEnd) *atEnd = is.peek() == EOF;
    return ok;
  }
  std::unique_ptr<CNexilReportOptions> opts;
};

TEST_F(LegacyReportOptionsTest, ShortLayoutSlotSixFillsTheAnalysisLog) {
  SLegacy l;
  l.ansi("Old options", 40).ansi("dropped", 40).u8(1).u16(12);
  for (uint16_t i = 0; i < 12; ++i) {
    if (i == 6) l.u16(0).report(1);
    else if (i == 1) l.u16(0).tabular();  // read whole and forgotten
    else l.u16(1);                        // no record follows
  }
  opts->DeselectReport(CAnalysisLogRpt::kListId);
  bool atEnd = false;
  ASSERT_TRUE(Read(l.b, 2, &atEnd));
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(opts->GetDescription(), CStr(u"Old options"));
  EXPECT_TRUE(opts->IsReportSelected(CAnalysisLogRpt::kListId)) << "the record's old word selected it";
}

TEST_F(LegacyReportOptionsTest, VersionFiveHasRecordTextsAndTheExtraBlock) {
  SLegacy l;
  l.str(u"Titel µmol/g, 25 °C").str(u"x").u16(3).str(u"y").u16(4).ansi("", 16).u8(2).u16(19);
  for (int i = 0; i < 18; ++i) l.u16(1);
  l.u16(0).report(0);
  opts->SelectReport(NFlowChem::COptionsReport::kListId);
  bool atEnd = false;
  ASSERT_TRUE(Read(l.b, 5, &atEnd));
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(opts->GetDescription(), CStr(u"Titel µmol/g, 25 °C"));
  EXPECT_FALSE(opts->IsReportSelected(NFlowChem::COptionsReport::kListId))
      << "kind 2, slot 18: the options report, deselected by its word";
  // Version 4: a fixed text of 41 bytes in the block; version 1 stops after the texts.
  SLegacy four;
  four.ansi("Four", 40).ansi("", 60).u16(0).ansi("", 41).u16(0).ansi("", 16).u8(2).u16(0);
  EXPECT_TRUE(Read(four.b, 4, &atEnd));
  EXPECT_TRUE(atEnd);
  SLegacy one;
  one.ansi("One", 40).ansi("", 40);
  EXPECT_TRUE(Read(one.b, 1, &atEnd));
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(opts->GetDescription(), CStr(u"One"));
}

TEST_F(LegacyReportOptionsTest, UnknownLayoutsAreUnreadableAndChangeNothing) {
  auto head = [](uint8_t kind, uint16_t n) {
    SLegacy l;
    l.ansi("Bad", 40).ansi("", 40).u8(kind).u16(n);
    return l;
  };
  SLegacy kind3 = head(3, 2);
  kind3.u16(1).u16(1);
  SLegacy many = head(1, 21);
  for (int i = 0; i < 21; ++i) many.u16(1);
  SLegacy gap = head(1, 13);  // the short layout has no slot 12
  for (int i = 0; i < 13; ++i) gap.u16(1);
  SLegacy cut = head(1, 12);
  cut.u16(1).u16(0).tabular();
  cut.b.resize(cut.b.size() - 3);
  for (const SLegacy* l : {&kind3, &many}) {
    EXPECT_FALSE(Read(l->b, 2));
    EXPECT_EQ(opts->GetDescription(), CStr(u"before"));
  }
  EXPECT_FALSE(Read(gap.b, 2));
  EXPECT_FALSE(Read(cut.b, 2));
  EXPECT_FALSE(Read(std::string(30, 'x'), 3)) << "a body shorter than its texts";
}

}  // namespace
