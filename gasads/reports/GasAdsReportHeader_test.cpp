#include "gasads/reports/GasAdsReportHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/SampleTube.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportTableData.h"

TEST(GasAdsReportHeader, ModelTextOfEachDataCodeLetter) {
  const struct {
    char letter;
    const char16_t* text;
  } cases[] = {
      {'L', u"Purv"},  {'M', u"Nesk"},    {'N', u"Gulk"},    {'S', u"Lozv"},
      {'T', u"HozmC"}, {'U', u"Hozm"},    {'V', u"Fexo"},    {'a', u"Rozb a"},
      {'p', u"Rozb p"}, {'t', u"Rozb t"}, {'B', u"INTERNAL: Not Pavrune"}, {'b', u"INTERNAL: Not Pavrune"},
  };
  for (const auto& c : cases) EXPECT_EQ(CGasAdsReportHeader::ModelText(c.letter), CStr(c.text)) << c.letter;
}

TEST(GasAdsReportHeader, EvacuationTextJoinsDifferingTimesWithTo) {
  const struct {
    uint16_t first, last;
    const char* text;
  } cases[] = {{5, 5, "5 s"}, {5, 10, "5 to 10 s"}, {0, 0, "0 s"}, {65535, 65535, "65535 s"}};
  for (const auto& c : cases)
    EXPECT_EQ(CGasAdsReportHeader::EvacuationText(c.first, c.last).ToUtf8(), c.text) << c.first << "/" << c.last;
}

namespace {

class GasAdsReportHeaderRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    ResetGasAdsRecordFactories();
    InstallGasAdsRecords();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetGasAdsRecordFactories();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  using Options = std::vector<std::pair<int, bool>>;
  using Tweak = std::function<void(CGasAdsSample&)>;

  // The header of a fresh sample made under the given options, after tweak
  // changed the sample; label rows and pairs are collected into values and
  // pairs (label text to value text).
  std::unique_ptr<CReportHeaderData> Build(const Options& options, const Tweak& tweak = {}) {
    values.clear();
    pairs.clear();
    ResetSubsetOptionsForTests();  // a second registration would merge, not replace
    RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(options)));
    SelectSubsetOptions(CStr(u"Zadoravo"));
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(
        CreateGasAdsSample(CFileSpec::FromNative(dir.File("s" + std::to_string(++made_) + ".SMP")), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    auto header = std::make_unique<CReportHeaderData>();
    if (!s) return header;
    if (tweak) tweak(*s);
    CGasAdsReportHeader(*s).FillHeader(*header, false, 1);
    CReportTableData* t = header->GetLabelTable();
    for (size_t r = 0; r < t->GetColumn(0)->GetData()->GetCount(); ++r) {
      const CStr label = t->GetColumn(0)->GetCellText(r);
      if (!label.IsEmpty()) values[label.ToUtf8()] = t->GetColumn(1)->GetCellText(r).ToUtf8();
    }
    CReportTableData* p = header->GetPairsTable();
    for (size_t col = 0; col + 1 < p->GetColumnCount(); col += 2)
      for (size_t r = 0; r < p->GetColumn(col)->GetData()->GetCount(); ++r)
        pairs[p->GetColumn(col)->GetCellText(r).ToUtf8()] = p->GetColumn(col + 1)->GetCellText(r).ToUtf8();
    return header;
  }
  bool HasRow(unsigned id) const { return values.count(CStr(id).ToUtf8()) != 0; }
  // The string ids of the label rows of a fresh sample's header, made under
  // the given high-pressure option.
  std::set<unsigned> LabelRows(bool highPressure) {
    Build({{CGasAdsReportHeader::kOptionHighPressure, highPressure}});
    std::set<unsigned> ids;
    for (unsigned id : kWatched) {
      EXPECT_FALSE(CStr(id).IsEmpty()) << "no text for row " << id;
      if (HasRow(id)) ids.insert(id);
    }
    return ids;
  }
  std::string Pair(unsigned id) { return pairs.count(CStr(id).ToUtf8()) ? pairs[CStr(id).ToUtf8()] : "(absent)"; }
  std::map<std::string, std::string> pairs;
  std::string Value(unsigned id) { return values[CStr(id).ToUtf8()]; }
  std::map<std::string, std::string> values;
  static constexpr unsigned kWatched[] = {
      CGasAdsReportHeader::IDS_REPORT_TIME, CGasAdsReportHeader::IDS_PO_MEASURED,
      CGasAdsReportHeader::IDS_EVACUATION,  CGasAdsReportHeader::IDS_LOW_DOSE,
      CGasAdsReportHeader::IDS_EVAC_RATE,   CGasAdsReportHeader::IDS_DELAY,
      CGasAdsReportHeader::IDS_DENSITY,     CGasAdsReportHeader::IDS_ENTERED_DENSITY,
      6944,  // port volume: only with a measured warm free space
  };
  plat::testing::TempDir dir;
  int made_ = 0;
};

}  // namespace

// The high-pressure option trades the evacuation, dose and Po-measured rows
// for the timing and evacuation-rate rows; the report date is on both.
TEST_F(GasAdsReportHeaderRows, HighPressureOptionChoosesTheAnalysisRows) {
  using H = CGasAdsReportHeader;
  const struct {
    bool high;
    std::set<unsigned> expected;
  } cases[] = {
      {false,
       {H::IDS_REPORT_TIME, H::IDS_PO_MEASURED, H::IDS_EVACUATION, H::IDS_LOW_DOSE, H::IDS_DENSITY,
        H::IDS_ENTERED_DENSITY}},
      {true, {H::IDS_REPORT_TIME, H::IDS_EVAC_RATE, H::IDS_DELAY, H::IDS_DENSITY}},
  };
  for (const auto& c : cases) {
    values.clear();
    pairs.clear();
    EXPECT_EQ(LabelRows(c.high), c.expected) << "high pressure " << c.high;
    EXPECT_FALSE(Value(H::IDS_REPORT_TIME).empty());
    if (c.high) {
      // A fresh conditions record times its points by the delay in seconds.
      EXPECT_EQ(Value(H::IDS_DELAY), "600 s");
      EXPECT_NE(Pair(H::IDS_COLD_HIGH), "(absent)");
      EXPECT_EQ(Pair(H::IDS_WARM), "(absent)");
    } else {
      EXPECT_EQ(Value(H::IDS_ENTERED_DENSITY), "No");
      // A fresh record enters 1 cm3 each: both pairs with their unit, and
      // no port-volume row while its option is off.
      EXPECT_NE(Pair(H::IDS_WARM).find("1.0000 cm"), std::string::npos) << Pair(H::IDS_WARM);
      EXPECT_NE(Pair(H::IDS_COLD).find("1.0000 cm"), std::string::npos) << Pair(H::IDS_COLD);
      EXPECT_FALSE(Value(H::IDS_LOW_DOSE).empty());
      EXPECT_NE(Value(H::IDS_EVACUATION).find(" s"), std::string::npos);
    }
  }
}

// Which rows the model letter and its two options give.
TEST_F(GasAdsReportHeaderRows, ModelRowByLetterAndOptions) {
  using H = CGasAdsReportHeader;
  const struct {
    uint8_t code;  // data code: below 32 the letters A.., else the character itself
    bool rowOption, textOption;
    unsigned row;  // 0: no model row
    const char* text;
  } cases[] = {
      {'T', true, true, H::IDS_MODEL, "HozmC"},
      {'a', true, true, H::IDS_MODEL, "Rozb a"},
      {'B', true, true, H::IDS_MODEL, "INTERNAL: Not Pavrune"},
      {'L', true, false, H::IDS_MODEL_LETTER, "L"},
      {'Z', true, true, 0, ""},
      {'7', true, true, 0, ""},
      {200, true, true, 0, ""},  // beyond the character range: read as Z
      {'T', false, true, 0, ""},
  };
  for (const auto& c : cases) {
    Build({{H::kOptionModelRow, c.rowOption}, {H::kOptionModelText, c.textOption}},
          [&](CGasAdsSample& s) { s.GetCollectedData()->SetDataCode(c.code); });
    const bool any = HasRow(H::IDS_MODEL) || HasRow(H::IDS_MODEL_LETTER);
    EXPECT_EQ(any, c.row != 0) << int(c.code);
    if (c.row) { EXPECT_EQ(Value(c.row), c.text) << int(c.code); }
  }
}

// The rows that the high-pressure option adds or leaves out, and the free
// space kind text on both lines.
TEST_F(GasAdsReportHeaderRows, HighPressureRowsAndTheFreeSpaceKind) {
  using H = CGasAdsReportHeader;
  const std::string entered = CStr(6935u).ToUtf8();
  const struct {
    bool high;
    std::vector<unsigned> present, absent;
  } cases[] = {
      {true, {H::IDS_FREE_SPACE_KIND, H::IDS_EVAC_RATE, H::IDS_DENSITY},
       {H::IDS_EVACUATION, H::IDS_LOW_DOSE, H::IDS_ENTERED_DENSITY, H::IDS_PO_MEASURED}},
      {false, {H::IDS_EVACUATION, H::IDS_LOW_DOSE, H::IDS_ENTERED_DENSITY},
       {H::IDS_FREE_SPACE_KIND, H::IDS_EVAC_RATE, H::IDS_DELAY}},
  };
  for (const auto& c : cases) {
    Build({{H::kOptionHighPressure, c.high}});
    for (unsigned id : c.present) EXPECT_TRUE(HasRow(id)) << c.high << " " << id;
    for (unsigned id : c.absent) EXPECT_FALSE(HasRow(id)) << c.high << " " << id;
    if (c.high) { EXPECT_EQ(Value(H::IDS_FREE_SPACE_KIND), entered); }
    else EXPECT_EQ(Pair(H::IDS_WARM), CGasAdsReportHeader::WarmPairText(DFreespaceVolume(1.0).FormatWithUnit(),
                                                                      CStr(6935u)).ToUtf8());
  }
}

TEST_F(GasAdsReportHeaderRows, FreeSpacePairsByWhichValuesAreKnown) {
  using H = CGasAdsReportHeader;
  const std::string none = CStr(6690u).ToUtf8();
  const struct {
    double warm, cold;
    bool portOption;
    std::string warmPair, coldPair;
    bool portRow;
  } cases[] = {
      {0, 0, true, none, none, false},
      {0, 12.5, true, "(absent)", CGasAdsReportHeader::ColdOnlyPairText(12.5, CStr(6935u)).ToUtf8(), false},
      {3, 12.5, true, "", DFreespaceVolume(12.5).FormatWithUnit().ToUtf8(), true},
      {3, 12.5, false, "", DFreespaceVolume(12.5).FormatWithUnit().ToUtf8(), false},
  };
  for (const auto& c : cases) {
    Build({{H::kOptionPortVolume, c.portOption}}, [&](CGasAdsSample& s) {
      auto& fs = dynamic_cast<CGasAdsCollectedData&>(*s.GetCollectedData()).GetFreespace();
      fs.method = kFreeSpaceEntered;
      fs.enteredWarm = DFreespaceVolume(c.warm);
      fs.enteredCold = DFreespaceVolume(c.cold);
    });
    if (!c.warmPair.empty()) { EXPECT_EQ(Pair(H::IDS_WARM), c.warmPair) << c.warm << "/" << c.cold; }
    else EXPECT_NE(Pair(H::IDS_WARM).find(CStr(6935u).ToUtf8()), std::string::npos) << Pair(H::IDS_WARM);
    EXPECT_EQ(Pair(H::IDS_COLD), c.coldPair) << c.warm << "/" << c.cold;
    EXPECT_EQ(HasRow(H::IDS_PORT_VOLUME), c.portRow) << c.warm << "/" << c.cold << " " << c.portOption;
  }
}

TEST_F(GasAdsReportHeaderRows, ProgramTitleWithoutTheCopySuffix) {
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo") + CStr(2557u) + CStr(u" 2"));
  auto h = Build({});
  ASSERT_NE(h->GetTopLine(), nullptr);
  EXPECT_EQ(h->GetTopLine()->GetColumn(0)->GetCellText(0), CStr(u"Zadoravo 2"));
}

// The sample's file is named under the family's own label, the generic
// "File" row of the other families does not appear.
TEST_F(GasAdsReportHeaderRows, TheFileRowCarriesTheFamilysLabelAndTheCompactPath) {
  Build({});
  ASSERT_TRUE(HasRow(CGasAdsReportHeader::IDS_FILE));
  EXPECT_FALSE(HasRow(CReportHeaderData::IDS_FILE));
  const std::string path = Value(CGasAdsReportHeader::IDS_FILE);
  EXPECT_NE(path.find("s" + std::to_string(made_) + ".SMP"), std::string::npos) << path;
  EXPECT_LE(CStr(path.c_str()).GetLength(), 100);
}

TEST_F(GasAdsReportHeaderRows, OperatorAndUserRowsFollowTheApplicationFlag) {
  using H = CGasAdsReportHeader;
  for (bool flag : {false, true}) {
    if (flag) GetDocumentShell().SetAppFlag(H::kAppFlagTracked);
    Build({});
    EXPECT_EQ(HasRow(H::IDS_OPERATOR), flag);
    EXPECT_EQ(HasRow(H::IDS_USER), flag);
  }
  GetDocumentShell().ClearAppFlag(H::kAppFlagTracked);
}

TEST_F(GasAdsReportHeaderRows, SecondTitleOfARestartedAnalysisAndTheFirstTitleStays) {
  auto plain = Build({});
  EXPECT_FALSE(plain->IsBannerSet());
  auto restarted = Build({}, [](CGasAdsSample& s) { s.GetCollectedData()->SetCount(2); });
  ASSERT_TRUE(restarted->IsBannerSet());
  EXPECT_EQ(restarted->GetBanner()->GetText(), CStr(1496u) + CStr(6875u));
}

TEST_F(GasAdsReportHeaderRows, PreparationTableOfTheDegasSteps) {
  const struct {
    uint16_t tubeKind, recorded;
    bool table;
  } cases[] = {{2, 1, true}, {0, 1, true}, {1, 1, false}, {2, 0, false}};
  UseSampleTubeRecord();
  for (const auto& c : cases) {
    auto h = Build({}, [&](CGasAdsSample& s) {
      s.GetSampleInfo()->SetExtraWord(c.recorded);
      auto* tube = dynamic_cast<CSampleTube*>(s.GetSampleTube());
      ASSERT_NE(tube, nullptr);
      tube->Data.TubeType = c.tubeKind;
    });
    EXPECT_EQ(h->GetPrepColumns() == 4, c.table) << c.tubeKind << "/" << c.recorded;
    if (!c.table) continue;
    CReportTableData* t = h->GetPrepTable();
    ASSERT_EQ(t->GetColumnCount(), 4u);
    const size_t rows = t->GetColumn(0)->GetData()->GetCount();
    ASSERT_GE(rows, 2u) << "heading row and at least one step";
    EXPECT_EQ(t->GetColumn(0)->GetCellText(0), CStr(8325u));
    EXPECT_EQ(t->GetColumn(3)->GetCellText(0), CStr(8328u));
    for (size_t r = 1; r < rows; ++r) {
      EXPECT_EQ(t->GetColumn(0)->GetCellText(r).ToUtf8(), std::to_string(r));
      EXPECT_FALSE(t->GetColumn(1)->GetCellText(r).IsEmpty());
    }
  }
}

// A sample without an analysis (entered data, a new sample) has no start or
// end time: the rows are left out rather than printed empty; a time that is
// there still prints.
TEST_F(GasAdsReportHeaderRows, TheAnalysisTimeRowsAreLeftOutWhileThereIsNoTime) {
  using H = CGasAdsReportHeader;
  const struct {
    int64_t start, end;
  } cases[] = {{0, 0}, {1700000000, 0}, {1700000000, 1700003600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(c.end);
    Build({}, [&](CGasAdsSample& s) {
      if (c.start) s.GetCollectedData()->SetStartTime(c.start);
      if (c.end) s.GetCollectedData()->SetEndTime(c.end);
    });
    EXPECT_EQ(HasRow(H::IDS_START), c.start != 0);
    EXPECT_EQ(HasRow(H::IDS_END), c.end != 0);
    if (c.start) EXPECT_FALSE(Value(H::IDS_START).empty());
    if (c.end) EXPECT_FALSE(Value(H::IDS_END).empty());
    EXPECT_TRUE(HasRow(H::IDS_REPORT_TIME));
  }
}
