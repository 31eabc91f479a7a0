#include "gasads/GasAdsReportHeader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsSample.h"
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
  // The string ids of the label rows of a fresh sample's header, made under
  // the given high-pressure option.
  std::set<unsigned> LabelRows(bool highPressure) {
    ResetSubsetOptionsForTests();  // a second registration would merge, not replace
    RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(
                                                 {{CGasAdsReportHeader::kOptionHighPressure, highPressure}})));
    SelectSubsetOptions(CStr(u"Zadoravo"));
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(
        CreateGasAdsSample(CFileSpec::FromNative(dir.File(highPressure ? "high.SMP" : "low.SMP")), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    std::set<unsigned> ids;
    if (!s) return ids;
    for (unsigned id : kWatched) EXPECT_FALSE(CStr(id).IsEmpty()) << "no text for row " << id;
    EXPECT_EQ(highPressure, s->GetSubsetOptions().IsOn(CGasAdsReportHeader::kOptionHighPressure));
    CReportHeaderData header;
    CGasAdsReportHeader(*s).FillHeader(header, false, 1);
    CReportTableData* t = header.GetLabelTable();
    const size_t rows = t->GetColumn(0)->GetData()->GetCount();
    for (size_t r = 0; r < rows; ++r) {
      const CStr label = t->GetColumn(0)->GetCellText(r);
      if (label.IsEmpty()) continue;
      for (unsigned id : kWatched)
        if (label == CStr(id)) ids.insert(id);
      values[label.ToUtf8()] = t->GetColumn(1)->GetCellText(r).ToUtf8();
    }
    CReportTableData* p = header.GetPairsTable();
    for (size_t col = 0; col + 1 < p->GetColumnCount(); col += 2)
      for (size_t r = 0; r < p->GetColumn(col)->GetData()->GetCount(); ++r)
        pairs[p->GetColumn(col)->GetCellText(r).ToUtf8()] = p->GetColumn(col + 1)->GetCellText(r).ToUtf8();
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
