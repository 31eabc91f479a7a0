#include "chemi/dynamic/ZoltImport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

using namespace NFlowChem;

// A Zolt file as the instrument writes it, CR LF line ends.
std::string ZoltText(const std::string& analysis, const std::string& injections, const std::string& points) {
  std::string s =
      "Description:\tPt on alumina\tignored\r\n"
      "Operator:\tAnna\r\n"
      "Comments:\tReduced at 400 C\r\n"
      "Mass:\t0,25\r\n"
      "Analysis:\t" + analysis + "\r\n"
      "Date:\t2024-03-15\r\n"
      "Time:\t10:00:00\r\n"
      "Duration:\t01:30:00\r\n"
      "Amb. Temperature:\t22.5\r\n"
      "At. Pressure:\t1.01325\r\n"
      "Mass\t99\r\n"
      "\r\n"
      "No.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n" + injections + "\r\n"
      "Time\tTCD\tSample T\tLoop T\tFlow\tx\r\n" + points;
  return s;
}

const char* const kInjections = "1 12.5 20.0 0 0 0 0.5\r\n2 30 41 1 1.01325 0 0.75\r\n";
const char* const kPoints = "1.5 250 35 30 20 0\r\n2.0 260 36 30 20,5 0\r\n3 270 37 31 21 0\r\n";

TEST(ZoltReading, NumbersClockAndTypesReadTheSameUnderEveryLocale) {
  struct SNumber {
    const char* text;
    bool ok;
    double value;
  } const numbers[] = {{"0,5", true, 0.5}, {"0.5", true, 0.5},   {" +2 ", true, 2},   {"1e-3", true, 0.001},
                       {"-7", true, -7},   {"1,000.5", false, 0}, {"1,2,3", false, 0}, {"1.5x", false, 0},
                       {"", false, 0},     {"inf", false, 0},     {"12:30:05", false, 0}};
  // Under a German desktop locale the same texts give the same numbers.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, name)) continue;
    SCOPED_TRACE(name);
    for (const SNumber& n : numbers) {
      double v = -99;
      EXPECT_EQ(ParseLocaleFreeNumber(n.text, v), n.ok) << n.text;
      if (n.ok) {
        EXPECT_DOUBLE_EQ(v, n.value) << n.text;
      }
    }
    SZoltFile z;
    SZoltError error;
    ASSERT_TRUE(ReadZoltFile(ZoltText("TPR", kInjections, kPoints), z, error)) << error.line;
    EXPECT_DOUBLE_EQ(z.header.mass, 0.25);
    EXPECT_DOUBLE_EQ(z.carrierFlow[1], 20.5);
  }
  std::setlocale(LC_ALL, saved.c_str());

  EXPECT_EQ(ParseClockSeconds("01:02:03"), 3723);
  EXPECT_EQ(ParseClockSeconds("23:59:59"), 86399);
  EXPECT_EQ(ParseClockSeconds("42"), 42);
  EXPECT_EQ(ParseClockSeconds(" 1: 30"), 90);
  EXPECT_EQ(ParseClockSeconds(""), 0);

  const int64_t start = ParseZoltDateTime("2024-03-15", "10:00:00", "");
  EXPECT_NE(start, 0);
  EXPECT_EQ(ParseZoltDateTime("2024/03/15", "10.00.00", "01:30:00") - start, 5400);
  EXPECT_EQ(ParseZoltDateTime("15 March", "10:00:00", ""), 0);
  // Fields out of range are unreadable dates, and a huge duration adds its
  // seconds without overflowing.
  EXPECT_EQ(ParseZoltDateTime("2024-13-15", "10:00:00", ""), 0);
  EXPECT_EQ(ParseZoltDateTime("2024-03-15", "10:00:2147483647", ""), 0);
  EXPECT_EQ(ParseZoltDateTime("2024-03-15", "10:00:00", "2147483647") - start, 2147483647);

  struct SType {
    const char* word;
    uint16_t type;
  } const types[] = {{"LoopCal", 8}, {"PulseChem", 4}, {"GasCal", 6}, {"TPR", 0},
                     {"TPD", 1},     {"TPO", 2},       {"tpr", 5},    {"Other", 5}};
  for (const SType& t : types) EXPECT_EQ(ZoltExperimentType(t.word), t.type) << t.word;
}

// Every fault names its line; nothing of a damaged file is taken.
TEST(ZoltReading, DamagedFilesFailAtTheirLine) {
  const std::string good = ZoltText("TPR", kInjections, kPoints);
  struct SCase {
    const char* name;
    std::string text;
    size_t line;
  } const cases[] = {
      {"empty", "", 0},
      {"ends inside the header", good.substr(0, good.find("Date:")), 5},
      {"header without its closing empty line", good.substr(0, good.find("\r\n\r\n") + 2), 11},
      {"no analysis", ZoltText("", kInjections, kPoints), 0},
      {"bad mass", "Mass:\tabc\r\nAnalysis:\tTPR\r\n\r\n", 1},
      {"bad number in a data row", ZoltText("TPR", kInjections, "1.5 250 35 30 20 0\r\n2 2x0 3 3 3 0\r\n"), 19},
      {"short data row", ZoltText("TPR", kInjections, "1.5 250 35 30 20 0\r\n2 250 35\r\n"), 19},
      {"time going back", ZoltText("TPR", kInjections, "2 1 1 1 1 0\r\n1 1 1 1 1 0\r\n"), 18 + 1},
      {"injection ending before it starts", ZoltText("TPR", "1 20 10 0 0 0 0.5\r\n", kPoints), 14},
      {"negative time", ZoltText("TPR", kInjections, "-1 1 1 1 1 0\r\n"), 18},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SZoltFile z;
    SZoltError error;
    EXPECT_FALSE(ReadZoltFile(c.text, z, error));
    EXPECT_EQ(error.line, c.line);
  }
  // A file that ends right after the header's empty line, or without a line
  // end after its last point, is complete.
  SZoltFile z;
  SZoltError error;
  EXPECT_TRUE(ReadZoltFile("Analysis:\tTPD\n\n", z, error));
  EXPECT_TRUE(z.timesMs.empty());
  ASSERT_TRUE(ReadZoltFile(ZoltText("TPR", kInjections, "1.5 250 35 30 20 0"), z, error));
  EXPECT_EQ(z.timesMs, std::vector<uint32_t>{1500});
}

class ZoltImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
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
  CFileSpec Source(const std::string& name, const std::string& text) {
    plat::WriteFileAtomic(dir.File(name), text);
    return Spec(name);
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
};

TEST_F(ZoltImportTest, EachAnalysisKindGivesItsExperimentAndReportDefaults) {
  struct SKind {
    const char* analysis;
    uint16_t type;
    ReportID second;
  } const kinds[] = {{"PulseChem", 4, CNexilReportOptions::kPulseList},
                     {"LoopCal", 8, CNexilReportOptions::kTprList},
                     {"GasCal", 5, 0},
                     {"TPR", 0, 0},
                     {"TPD", 1, 0},
                     {"TPO", 2, 0}};
  for (const SKind& k : kinds) {
    SCOPED_TRACE(k.analysis);
    const std::string stem = k.analysis;
    {
      auto s = Open(stem + ".SMP");
      ASSERT_TRUE(s && s->IsValid());
      CStr message;
      ASSERT_EQ(s->ImportForeignFile(message, Source(stem + ".Zolt", ZoltText(k.analysis, kInjections, kPoints)), 0), 1)
          << message;
      EXPECT_TRUE(message.IsEmpty()) << message;
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    // What the file holds after the save.
    auto s = Open(stem + ".SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetStatus(), 1);
    CChemLibCollectedData* data = s->GetChemCollectedData();
    ASSERT_EQ(data->GetExperimentCount(), 1u);
    CExperiment* e = data->GetExperiment(0);
    ASSERT_TRUE(e && e->LoadRecordedData(s.get()));
    EXPECT_EQ(e->GetExperimentType(), k.type);
    EXPECT_EQ(e->GetChannelName(), CStr(u"Zolt"));
    EXPECT_EQ(e->GetDescription(), CStr(u"Pt on alumina"));
    bool entered = false;
    EXPECT_DOUBLE_EQ(e->GetAmbientTemperature(&entered).GetValue(), 22.5);
    EXPECT_TRUE(entered);
    EXPECT_DOUBLE_EQ(e->GetAmbientPressure(&entered).GetValue(), 760.0);
    // Flag 0: the atmosphere only, status 1; flag 1 at 1.01325 bar: 1520 mmHg.
    EXPECT_EQ(e->GetLoopVolumes(), (std::vector<double>{0.5, 0.75}));
    ASSERT_EQ(e->GetInjectionPressures().size(), 2u);
    EXPECT_DOUBLE_EQ(e->GetInjectionPressures()[0], 760.0);
    EXPECT_DOUBLE_EQ(e->GetInjectionPressures()[1], 1520.0);
    EXPECT_EQ(e->GetInjectionStatus(), (std::vector<uint32_t>{1, 2}));
    const SRecordedData& r = e->Recorded();
    EXPECT_EQ(r.statusCodes, (std::vector<uint32_t>{2, 14, 3, 14}));
    EXPECT_EQ(r.statusTimes, (std::vector<uint32_t>{12500, 20000, 30000, 41000}));
    const std::vector<uint32_t> times{1500, 2000, 3000};
    EXPECT_EQ(r.Channel(100).times, times);
    ASSERT_EQ(r.Channel(100).values.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<float>(r.Channel(100).values[0]), 0.25f);
    EXPECT_EQ(r.Channel(101).values, (std::vector<double>{35, 36, 37}));
    EXPECT_EQ(r.Channel(107).values, (std::vector<double>{30, 30, 31}));
    EXPECT_EQ(r.Channel(103).values, (std::vector<double>{20, 20.5, 21}));
    EXPECT_EQ(r.Channel(103).times, times);

    auto* info = dynamic_cast<CSampleInfo*>(s->GetSampleInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetUserText(1), CStr(u"Pt on alumina"));
    EXPECT_EQ(info->GetUserText(2), CStr(u"Anna"));
    auto* options = dynamic_cast<CNexilReportOptions*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsReportSelected(CNexilReportOptions::kSummaryList));
    for (ReportID other : {CNexilReportOptions::kPulseList, CNexilReportOptions::kTprList})
      EXPECT_EQ(options->IsReportSelected(other), other == k.second) << other;
    EXPECT_EQ(data->GetEndTime().ToTime() - data->GetStartTime().ToTime(), 5400);
    EXPECT_EQ(s->GetSubsetFile()->GetAttribute(FATTR_SECOND_NAME), CStr(u"Zadoravo Dynamic Chemi"));
  }
}

// A damaged file changes nothing of the sample: no experiment, no status,
// no texts; the message names the file and the line.
TEST_F(ZoltImportTest, DamagedFileLeavesTheSampleAsItWas) {
  auto s = Open("bad.SMP");
  ASSERT_TRUE(s && s->IsValid());
  const SampleStatus before = s->GetStatus();
  CStr message;
  EXPECT_EQ(s->ImportForeignFile(
                message, Source("bad.Zolt", ZoltText("PulseChem", kInjections, "1.5 250 35 30 20 0\r\n2 2x0 3 3 3 0\r\n")),
                0),
            0);
  EXPECT_NE(message.Find(CStr(u"bad.Zolt")), -1) << message;
  EXPECT_NE(message.Find(CStr(u"19")), -1) << message;
  EXPECT_NE(message.Find(CStr(u"2x0")), -1) << message;
  EXPECT_EQ(s->GetChemCollectedData()->GetExperimentCount(), 0u);
  EXPECT_EQ(s->GetStatus(), before);
  EXPECT_TRUE(s->GetSampleInfo()->GetUserText(2).IsEmpty());
  // A file that is not there fails the same way.
  message = CStr();
  EXPECT_EQ(s->ImportForeignFile(message, Spec("missing.Zolt"), 0), 0);
  EXPECT_NE(message.Find(CStr(u"missing.Zolt")), -1);
}

// The default documents of the test: the family's default sample only.
class COneDefault : public CDefaultDocumentSource {
 public:
  explicit COneDefault(CSampleBase* doc) : doc_(doc) {}
  CSampleBase* CreateFirstDefault(CFileSpec&) override { return std::exchange(doc_, nullptr); }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CSampleBase* doc_;
};

MetalTable PlatinumTable(double percent) {
  zadtest::flowchem::SMetal pt;
  pt.percent = percent;
  MetalTable t;
  std::istringstream is(zadtest::flowchem::MetalTable({pt}), std::ios::binary);
  EXPECT_TRUE(t.Load(is));
  return t;
}

// A Zolt file names no metals: the imported pulses get the default
// sample's loadings, so the pulse report has a metal to report a
// dispersion for; a sample with loadings of its own keeps them.
TEST_F(ZoltImportTest, MetalsComeFromTheDefaultSampleWhenTheSampleHasNone) {
  RegisterFlowChemModelOptions(CStr(u"Zadoravo Dynamic Chemi"));
  CSampleBase* def = NewFlowChemDefaultSample(Spec("default.DEF"), CStr(u"Zadoravo Dynamic Chemi"), HRX_EDIT);
  ASSERT_TRUE(def && def->IsValid());
  dynamic_cast<CSampleInfo*>(def->GetSampleInfo())->SetMetalTable(PlatinumTable(1.5));
  COneDefault source(def);
  ASSERT_TRUE(fs->CreateDefaultDocuments(source));
  ASSERT_EQ(::GetDefaultSample(FLOWCHEM_SUBSET_SAMPLE), def);

  struct SCase {
    const char* stem;
    double own;  // the sample's own metal loading: 0 keeps the built-in metals, -1 empties the table
    double want;
  } const cases[] = {{"plain", 0, 1.5}, {"empty", -1, 1.5}, {"loaded", 4.0, 4.0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string stem = c.stem;
    {
      auto s = Open(stem + ".SMP");
      ASSERT_TRUE(s && s->IsValid());
      auto* info = dynamic_cast<CSampleInfo*>(s->GetSampleInfo());
      // A new sample's table lists the built-in metals, none of them loaded.
      ASSERT_GT(info->GetMetalTable()->GetCount(), 1u);
      EXPECT_FALSE(info->GetMetalTable()->HasMetalLoading());
      MetalTable none;
      none.Clear();
      if (c.own != 0) info->SetMetalTable(c.own > 0 ? PlatinumTable(c.own) : none);
      CStr message;
      ASSERT_EQ(s->ImportForeignFile(message, Source(stem + ".Zolt", ZoltText("PulseChem", kInjections, kPoints)), 0), 1)
          << message;
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    auto s = Open(stem + ".SMP");
    ASSERT_TRUE(s && s->IsValid());
    const std::shared_ptr<MetalTable> metals = dynamic_cast<CSampleInfo*>(s->GetSampleInfo())->GetMetalTable();
    ASSERT_TRUE(metals);
    ASSERT_EQ(metals->GetCount(), 1u);
    EXPECT_EQ(metals->GetAt(0).name, CStr(u"Platinum"));
    EXPECT_DOUBLE_EQ(metals->GetAt(0).percentOfSample.GetValue(), c.want);
  }
}

}  // namespace
