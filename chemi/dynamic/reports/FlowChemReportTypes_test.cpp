#include "chemi/dynamic/reports/FlowChemReportTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/FlowChemSampleFile.h"

namespace {

class FlowChemReportTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  static CNexilReportOptions* Options(CFlowChemSample& s) {
    return dynamic_cast<CNexilReportOptions*>(s.GetReportOptions());
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
};

TEST_F(FlowChemReportTypesTest, ListHoldsTheFamilysTypesInTheirOrder) {
  const auto* list = dynamic_cast<const CReportListBase*>(fs->GetReportList(CNexilReportOptions::kReportList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 22);
  const EFMDataID order[22] = {910, 911, 912, 913, 914, 915, 916, 931, 917, 918, 919,
                               920, 921, 922, 923, 924, 925, 926, 927, 930, 928, 929};
  for (uint16_t i = 0; i < 22; ++i) EXPECT_EQ(list->GetAt(i)->GetTypeId(), order[i]) << i;
  EXPECT_EQ(list->FindById(2004)->GetTypeId(), 914);
  EXPECT_EQ(list->FindById(2007)->GetTypeId(), 917);
  EXPECT_EQ(list->FindById(2016)->GetTypeId(), 926);
  EXPECT_EQ(list->FindById(2500)->GetTypeId(), 930);
  EXPECT_EQ(list->FindById(2020)->GetTypeId(), 931);
  EXPECT_EQ(list->FindById(2000)->GetDisplayName(), CStr(u"Summary"));
  EXPECT_EQ(list->FindById(2008)->GetDisplayName(), CStr(u"Temperature vs. Time"));
  EXPECT_EQ(list->FindById(2019)->GetDisplayName(), CStr(u"Sample Log"));
  // A type whose class is still to come offers no options.
  for (uint16_t i = 0; i < list->GetCount(); ++i)
    if (auto* holder = dynamic_cast<const CFlowChemReportTypeHolder*>(list->GetAt(i))) {
      EXPECT_FALSE(holder->HasOptions()) << i;
    }
}

// A sample whose options select the pulse report and hold its settings
// record: opened, saved under another name and opened again, the selection
// and the record are as they were.
TEST_F(FlowChemReportTypesTest, SelectedReportsAndTheirRecordsSurviveASave) {
  {
    auto s = Open("pulse.SMP");
    ASSERT_TRUE(s && Options(*s));
    // The defaults select the first two graphs.
    EXPECT_TRUE(Options(*s)->IsReportSelected(2007));
    EXPECT_TRUE(Options(*s)->IsReportSelected(2008));
    ASSERT_TRUE(Options(*s)->SelectReport(2004));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // The pulse report is a class of its own: it writes its settings.
  EXPECT_FALSE(zadtest::flowchem::ReadRecord(dir.File("pulse.SMP"), 914).empty());
  // The pulse report's settings as the instrument software stored them:
  // version 5, the base word, an empty selection of the first form, the
  // reference choice 1 and 7 saturated peaks.
  const std::string settings = std::string("\x05\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00"
                                           "\x01\x00\x07\x00",
                                           20);
  {
    const CFileSpec spec = Spec("pulse.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset pulse(914);
    pulse.SetBytes(settings);
    ASSERT_TRUE(f.WriteSubset(pulse));
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  {
    auto s = Open("pulse.SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsDamaged());
    EXPECT_TRUE(Options(*s)->IsReportSelected(2004));
    ASSERT_TRUE(s->SaveAs(Spec("copy.SMP")));
  }
  {
    // Written back in the current form with the same settings.
    CPulseChemi back(static_cast<CCoordSubset*>(nullptr));
    std::istringstream is(zadtest::flowchem::ReadRecord(dir.File("copy.SMP"), 914), std::ios::binary);
    ASSERT_TRUE(back.Load(is));
    EXPECT_EQ(back.referenceChoice, 1);
    EXPECT_EQ(back.saturationPeaks.GetValue(), 7);
  }
  auto copy = Open("copy.SMP");
  ASSERT_TRUE(copy && copy->IsValid());
  EXPECT_TRUE(Options(*copy)->IsReportSelected(2004));
  EXPECT_TRUE(Options(*copy)->IsReportSelected(2007));
}

}  // namespace
