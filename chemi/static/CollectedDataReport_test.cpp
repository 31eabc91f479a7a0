#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTextExport.h"

namespace {

class StatCollectedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CChemStatSample::kTypeId, CStr(u"Zadoravo Chemi"));
    sample.reset(static_cast<CChemStatSample*>(
        CreateChemStatSample(CFileSpec::FromNative(dir.File("t.SMP")), HRX_EDIT)));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetChemStatSampleInfo()->GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data = sample->GetChemStatCollectedData();
  }
  void TearDown() override {
    sample.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  void Import(const std::string& text) {
    std::istringstream in(text);
    ASSERT_EQ(data->ImportPointsText(in, CStr(u"t")), 0);
  }
  std::string Text(const CollectedData::STableOptions* options) {
    CReportModel model(CStr(u"Report"));
    auto page = model.AddPage(CStr(u"Page"));
    data->AddReportTable(*page, options, nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CChemStatSample> sample;
  CollectedData* data = nullptr;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(StatCollectedHoursMinutes, WholeMinutes) {
  EXPECT_EQ(CollectedData::HoursMinutes(135), CStr(u"2:15"));
  EXPECT_EQ(CollectedData::HoursMinutes(5), CStr(u"0:05"));
  EXPECT_EQ(CollectedData::HoursMinutes(0), CStr(u"0:00"));
}

// Parameters, the points of both analyses from the data set (a duplicate
// row taken out), then the log and the leak tests; without a log or leak
// test their tables are left out.
TEST_F(StatCollectedTables, ParametersPointsLogAndLeakTests) {
  Import("Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n50\t0.5\n100\t0.6\n"
         "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.1\n100\t0.15\n");
  std::string text = Text(nullptr);
  for (const char* part : {"Analysis started", "Analysis temperature", "Collected points: First analysis",
                           "Collected points: Repeat analysis", "Quantity", "dosed", "adsorbed", "Flags",
                           "Temperature", "(kPa)", "(mmol/g)"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  // In the user's units; the repeated 50 mmHg point once. The dosed
  // amounts hold the gas of the conditions' 20 cm3 free space.
  EXPECT_TRUE(Has(text, "Cold free space    20.0000")) << text;
  EXPECT_TRUE(Has(text, "13.3322400     0.13079     0.02677")) << text;
  EXPECT_TRUE(Has(text, "13.3322400     0.12075     0.00669")) << text;
  const std::string first = "6.6661200     0.06986";
  ASSERT_TRUE(Has(text, first)) << text;
  EXPECT_EQ(text.find(first, text.find(first) + 1), std::string::npos) << text;
  EXPECT_FALSE(Has(text, "Analysis Log")) << text;
  EXPECT_FALSE(Has(text, "Leak Tests")) << text;

  CExperimentEvent started;
  started.kind = 1;
  started.firstNumber = 1;
  started.firstText = CStr(u"Evacuation");
  started.minutes = 135;
  CExperimentEvent dosed;
  dosed.kind = 3;
  dosed.firstNumber = 2;
  dosed.firstText = CStr(u"Dose");
  dosed.secondText = CStr(u"to 100 mmHg");
  dosed.minutes = 5;
  dosed.pressure = 100;
  data->GetExperimentLog().Add(started);
  data->GetExperimentLog().Add(dosed);
  CLeakTestEntry leak;
  leak.minutes = 75;
  leak.firstRate = 0.002;
  leak.secondRate = -1;
  data->GetLeakTestResults().Add(leak);
  text = Text(nullptr);
  for (const char* part : {"Analysis Log", "Evacuation", "2:15", "to 100 mmHg", "0:05", "Leak Tests", "1:15",
                           "Outgas", "13.3322400  "})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;

  // Without quantity dosed the flags go too; without parameters no start line.
  CollectedData::STableOptions options;
  options.showQuantityDosed = false;
  options.showParameters = false;
  text = Text(&options);
  EXPECT_FALSE(Has(text, "dosed")) << text;
  EXPECT_FALSE(Has(text, "Flags")) << text;
  EXPECT_FALSE(Has(text, "Analysis started")) << text;
  EXPECT_TRUE(Has(text, "adsorbed")) << text;
}

// Without repeat points only the first analysis has a table.
TEST_F(StatCollectedTables, OneAnalysisWithoutRepeatPoints) {
  Import("Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n");
  const std::string text = Text(nullptr);
  EXPECT_TRUE(Has(text, "Collected points: First analysis")) << text;
  EXPECT_FALSE(Has(text, "Repeat analysis")) << text;
}

// The log report's table: each event, a blank row, each leak test; an
// event without pressure leaves its pressure cell empty.
TEST_F(StatCollectedTables, LogReportTable) {
  CExperimentEvent started;
  started.kind = 1;
  started.firstText = CStr(u"Start");
  started.secondText = CStr(u"not shown");
  started.minutes = 65;
  data->GetExperimentLog().Add(started);
  CLeakTestEntry leak;
  leak.minutes = 3;
  leak.secondRate = 0.01;
  data->GetLeakTestResults().Add(leak);
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));
  CReportStdTable table(page.get(), CFormattedText(CStr()), 4, 75, 775);
  CollectedData::FormatLogTableColumns(table);
  data->WriteLogTable(table);
  ASSERT_EQ(table.GetColumn(0)->GetData()->GetCount(), 3u);
  EXPECT_EQ(table.GetColumn(0)->GetCellText(0), CStr(u"1:05"));
  EXPECT_EQ(table.GetColumn(1)->GetCellText(0), CStr(u"Start "));
  EXPECT_EQ(table.GetColumn(3)->GetCellText(0), CStr());
  EXPECT_EQ(table.GetColumn(0)->GetCellText(2), CStr(u"0:03"));
  EXPECT_EQ(table.GetColumn(1)->GetCellText(2), CStr(13157u));
  EXPECT_EQ(table.GetColumn(3)->GetCellText(2).ToUtf8().rfind(CStr(13446u).ToUtf8(), 0), 0u);
}
