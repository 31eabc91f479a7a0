#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/FlowChemSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetOptions.h"
#include "tests/FlowChemReportSample.h"
#include "reports/framework/OverlayList.h"

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return c.Load(is);
}

// Version 7 ends with the integration settings (version byte 1, then the
// integration options' record); version 6 has none and keeps the defaults.
// The older forms have a reader of their own (TabularRpt_test.cpp).
TEST(NexilReportOptions, IntegrationSettingsFollowTheCommonBody) {
  ResetLogFrontEndForTests();
  CNexilReportOptions options(nullptr, nullptr);
  EXPECT_EQ(options.GetDescription(), CStr(CReportOptionsBase::IDS_DEFAULT_TITLE));
  CIntegrationOptions& io = *options.GetIntegrationOptions();
  io.smoothingWidth = 9;
  io.skimPercent = 12;
  io.baselineMode = 1;
  const std::string v7 = Saved(options);
  ASSERT_GT(v7.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(v7[0]), 7);
  CIntegrationOptions copy = io;
  const std::string tail = std::string(1, '\x01') + Saved(copy);
  ASSERT_GE(v7.size(), tail.size());
  EXPECT_EQ(v7.substr(v7.size() - tail.size()), tail);

  CNexilReportOptions back(nullptr, nullptr);
  ASSERT_TRUE(LoadFrom(back, v7));
  EXPECT_TRUE(*back.GetIntegrationOptions() == io);
  EXPECT_EQ(Saved(back), v7);

  std::string v6 = v7.substr(0, v7.size() - tail.size());
  v6[0] = 6;
  CNexilReportOptions six(nullptr, nullptr);
  six.GetIntegrationOptions()->smoothingWidth = 3;
  ASSERT_TRUE(LoadFrom(six, v6));
  EXPECT_TRUE(*six.GetIntegrationOptions() == CIntegrationOptions());

  CNexilReportOptions cut(nullptr, nullptr);
  EXPECT_FALSE(LoadFrom(cut, v7.substr(0, v7.size() - 4)));
}

TEST(NexilReportOptions, ExcludedReportsFollowTheDocumentOptions) {
  CNexilReportOptions options(nullptr, nullptr);
  const std::set<ReportID> ex = options.ExcludedReports();
  EXPECT_EQ(ex, (std::set<ReportID>{2001, 2002, 2003, 2500}));
  CSelectiveAdsReportOptions selective(nullptr, nullptr);
  EXPECT_EQ(selective.GetTypeId(), 908);
  EXPECT_EQ(options.GetEditorFlag1(), 1);
}

// The overlay chooser lists the family's samples of the statuses the main
// window gives the flow-chemisorption sample type, not those of every
// family together; without a main window, all three. Breakthrough options
// choose among the same samples.
TEST(NexilReportOptions, OverlayChooserTakesTheFlagsOfTheFamilysSamples) {
  {
    CNexilReportOptions options(nullptr, nullptr);
    EXPECT_EQ(options.GetOverlayList()->GetChooserMode(), 5);
    EXPECT_EQ(options.GetOverlayList()->GetChooserFlags() & 7, 7);
  }
  struct Shell : CDocumentShell {
    uint16_t GetFileTypeFlags() override { return 775; }
    uint16_t GetFileTypeFlagsOf(uint16_t type) override { return type == 901 ? 2 : type == 625 ? 774 : 7; }
  };
  InstallDocumentShell(std::make_shared<Shell>());
  {
    CNexilReportOptions options(nullptr, nullptr);
    EXPECT_EQ(options.GetOverlayList()->GetChooserFlags(), 2 | 8);
    CSelectiveAdsReportOptions selective(nullptr, nullptr);
    EXPECT_EQ(selective.GetOverlayList()->GetChooserMode(), 5);
    EXPECT_EQ(selective.GetOverlayList()->GetChooserFlags(), 2 | 8);
  }
  InstallDocumentShell(nullptr);
}

// A model that reads the older instruments' samples (option 6148) lets the
// chooser take their files, which carry the older model names; the chooser
// is asked with them. Other models add none.
class NexilReportOptionsSample : public zadtest::flowchem::ReportSampleTest {};

TEST_F(NexilReportOptionsSample, OlderInstrumentsSamplesAreAcceptedAsOverlaysWhereTheModelReadsThem) {
  const std::vector<CStr> expected = {CStr(u"Zorp"), CStr(u"Jevk"), CStr(u"Zorp Zadoravo"), CStr(u"Jevk Zadoravo")};
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older);
    if (older) SetOptions({6148});
    const std::string name = older ? "older.SMP" : "plain.SMP";
    {
      auto s = Open(name);
      ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
    }
    sample = Open(name);
    auto* options = sample ? dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions()) : nullptr;
    ASSERT_TRUE(options);
    EXPECT_EQ(options->GetOverlayList()->GetAcceptedModels(), older ? expected : std::vector<CStr>{});
    OverlayList::SChooserRequest seen;
    OverlayList::SetChooser([&](const OverlayList::SChooserRequest& r, std::vector<CStr>&) {
      seen = r;
      return false;
    });
    EXPECT_FALSE(options->GetOverlayList()->ChooseFiles());
    EXPECT_EQ(seen.acceptedModels, older ? expected : std::vector<CStr>{});
    OverlayList::SetChooser(nullptr);
    sample.reset();
  }
}

}  // namespace
