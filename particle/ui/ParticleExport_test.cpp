// The particle text tables of the export: each kind laid out line for line
// on a small sample (two tests, one skipped for its missing full scale, a
// reading without a period and a time beyond 2^31 hundredths), checked
// against a python oracle of the settling law; the rules of the reduced
// rows at both ends; no non-finite value from a damaged reading; the four
// flags inside "CExportFlags" beside the other families' bits.
#include "particle/ui/ParticleExport.h"

#include <gtest/gtest.h>

#include <clocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "services/IniSettings.h"

using NPartlib::CExportOptionsVedeze;
using NPartlib::CVedezeSample;

namespace {

class CIniShell : public CDocumentShell {
 public:
  explicit CIniShell(const CFileSpec& file) : ini(file) {}
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    CStr out;
    ini.ReadString(section, key, out, 4096, def);
    return out;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    ini.WriteString(section, key, value);
  }
  CIniSettings ini;
};

std::string RunPython(const std::string& program) {
  const std::string cmd = "python3 -c '" + program + "'";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

class ParticleExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<CIniShell>(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    InstallDocumentShell(shell);
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    sample.reset(static_cast<CVedezeSample*>(
        NPartlib::CreateVedezeSample(CFileSpec::FromNative(dir.File("lot.SMP")), HRX_EDIT)));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetParticleSampleInfo()->SetDescription(CStr(u"Quartz lot 7"));
    NPartlib::CVedezeAnalysisCond& cond = *sample->GetAnalysisCond();
    cond.GetSampleProperties().Name = CStr(u"Quartz");
    cond.GetSampleProperties().Density = DVedezeSampleDensity(2.65);
    cond.GetLiquidProperties().Name = CStr(u"Water");
    cond.GetLiquidProperties().FixedDensity.SetValue(0.997);
    cond.GetLiquidProperties().FixedViscosity.SetValue(0.89);
    NPartlib::CVedezeCollectedData& c = *sample->GetVedezeCollectedData();
    c.SetAnalysisBaselinePeriod(0.001);
    // Test 1: no full scale, skipped (its number is not reused).
    auto skipped = std::make_shared<NPartlib::CVedezeTestData>();
    skipped->SetFullScalePeriod(0);
    c.GetTestDataList().SetTest(0, skipped);
    auto test = std::make_shared<NPartlib::CVedezeTestData>();
    test->SetCellTemperature(25.0);
    test->SetFullScalePeriod(0.002);
    test->GetRawProfile().Points() = {{6000, 3.0f, 0.0015f}, {3000000000LL, 2.5f, 0.0f}, {120, 0.5f, 0.00125f}};
    test->GetStart() = CReportDateTime::FromTime(1797400800);
    test->GetEnd() = CReportDateTime::FromTime(1797404400);
    const double sizes[5] = {1.0, 2.0, 4.0, 8.0, 16.0};
    const double coarser[5] = {1.0, 0.75, 0.5, 0.2, 0.2};
    SetReduced(*test, std::vector<double>(sizes, sizes + 5), std::vector<double>(coarser, coarser + 5));
    c.GetTestDataList().SetTest(1, test);
    sample->SetStatus(1);
  }
  void TearDown() override {
    sample.reset();
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  static void SetReduced(NPartlib::CVedezeTestData& test, const std::vector<double>& sizes,
                         const std::vector<double>& coarser) {
    test.GetReduced().SetOwnSizes(CParticleSizeList(sizes));
    test.GetReduced().GetCumulative() = CCumulativeList(coarser);
  }
  std::string Text(uint16_t kind) {
    CReportModel model(CStr(u"t"));
    std::shared_ptr<CReportPageData> page = model.AddPage(CStr(u"t"));
    CExportOptionsVedeze options;
    options.SetTextTable(true);
    options.SetKind(kind);
    NPartlib::ExportSampleText(*sample, *page, options);
    return CStr(BuildReportModelText(model)).ToUtf8();
  }
  NPartlib::CVedezeTestData& Test() {
    return *sample->GetVedezeCollectedData()->GetVedezeTests().GetVedezeTest(1);
  }

  plat::testing::TempDir dir;
  std::shared_ptr<CIniShell> shell;
  std::unique_ptr<CVedezeSample> sample;
};

// The rows the table writes, without the text export's margin and the
// padding to the column's width.
std::vector<std::string> TableLines(const std::string& text) {
  std::vector<std::string> all;
  for (std::string l : Lines(text)) {
    if (l.rfind("  ", 0) == 0) l.erase(0, 2);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    all.push_back(l);
  }
  while (!all.empty() && all.back().empty()) all.pop_back();
  const auto first = std::find(all.begin(), all.end(), "1");
  return first == all.end() ? std::vector<std::string>{} : std::vector<std::string>(first, all.end());
}

// The independent oracle: the Stokes diameter of each reading, the mass
// fraction from the logarithms of the periods (1e-9 in place of the
// logarithm of a reading without a period), printed with the formats of the
// table (the time as a whole number); the pairs from the coarsest reading
// down, each with the fraction of the class between it and the one above
// kept; a class below zero (here the two finer readings, whose fractions
// exceed the coarsest one's) is no pair.
std::string OracleRows(bool raw) {
  const std::string program =
      "import math\n"
      "rl,eta,rs=0.997,0.89,2.65\n"
      "L0=math.log10(0.001); L1=math.log10(0.002)\n"
      "import struct\n"
      "f=lambda x: struct.unpack(\"f\",struct.pack(\"f\",x))[0]\n"
      "rows=[]\n"
      "for t,h,p in [(6000,f(3.0),f(0.0015)),(3000000000,f(2.5),0.0),(120,f(0.5),f(0.00125))]:\n"
      "  d=1e4*math.sqrt(18*eta*0.01*h/((rs-rl)*980*t/100.0))\n"
      "  m=((math.log10(p) if p>0 else 1e-9)-L0)/(L1-L0)\n"
      "  rows.append((h,t,p,m,d))\n"
      "if " + std::string(raw ? "True" : "False") + ":\n"
      "  for h,t,p,m,d in rows: print(\"%.12f %d %.12f %.12f %.12f\"%(h,t,p,m,d))\n"
      "else:\n"
      "  above=1.0\n"
      "  for h,t,p,m,d in sorted(rows,key=lambda r:-r[4]):\n"
      "    if above-m<0: continue\n"
      "    print(\"%.12f,     %.12f\"%(d,above-m)); above=m\n";
  return RunPython(program);
}

}  // namespace

TEST_F(ParticleExportTest, EachTextTableLineForLine) {
  CReportDateTime start = Test().GetStart(), end = Test().GetEnd();
  const std::string head = "1\n\"Quartz lot 7\"\n";
  auto block = [&](unsigned header) {
    char intensities[256];
    std::snprintf(intensities, sizeof intensities, "%.12f\n%.12f\n%.12f\n%.12f\n%.12f\n", 2.65, 0.997, 0.89, 1e6,
                  5e5);
    return "\"" + CStr(header).ToUtf8() + "\"\n\"\"\n\"Quartz\"\n\"Water\"\n\n2\n\"" + start.Format().ToUtf8() +
           "\"\n\"" + end.Format().ToUtf8() + "\"\n" + intensities;
  };
  struct SCase {
    uint16_t kind;
    unsigned header;
    std::string rows;
  } cases[] = {
      {CExportOptionsVedeze::kRawPoints, NPartlib::IDS_EXPORT_RAW_HEADER, OracleRows(true)},
      {CExportOptionsVedeze::kPairs, NPartlib::IDS_EXPORT_PAIRS_HEADER, OracleRows(false)},
      // From the last change (index 3; index 4 repeats it) down to index 0.
      {CExportOptionsVedeze::kReducedData, NPartlib::IDS_EXPORT_REDUCED_HEADER,
       "8.000000000000,     0.800000000000\n4.000000000000,     0.500000000000\n"
       "2.000000000000,     0.250000000000\n1.000000000000,     0.000000000000\n"},
  };
  for (const SCase& c : cases) {
    ASSERT_FALSE(c.rows.empty()) << "python3 oracle";
    std::string got;
    for (const std::string& l : TableLines(Text(c.kind))) got += l + "\n";
    EXPECT_EQ(got, head + block(c.header) + c.rows) << c.kind;
  }
  // The time beyond 2^31 prints whole.
  EXPECT_NE(Text(CExportOptionsVedeze::kRawPoints).find(" 3000000000 "), std::string::npos);
}

TEST_F(ParticleExportTest, ReducedRowsEndAtTheFirstRepeatOfTheFirstValueAndNoBaselineWritesOnlyTheHead) {
  // Values equal to the first one at the fine end: the rows stop before them.
  SetReduced(Test(), {1, 2, 4, 8}, {1.0, 1.0, 0.6, 0.3});
  std::vector<std::string> lines = TableLines(Text(CExportOptionsVedeze::kReducedData));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "8.000000000000,     0.700000000000");
  EXPECT_EQ(lines.back(), "4.000000000000,     0.400000000000");
  // An empty distribution: no rows after the block's head.
  SetReduced(Test(), {}, {});
  lines = TableLines(Text(CExportOptionsVedeze::kReducedData));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "500000.000000000000");
  // Without a baseline only the status and the description.
  sample->GetVedezeCollectedData()->SetAnalysisBaselinePeriod(0);
  for (uint16_t kind : {1, 2, 3})
    EXPECT_EQ(TableLines(Text(kind)), (std::vector<std::string>{"1", "\"Quartz lot 7\""})) << kind;
}

// An entered-data sample has no readings: the reduced data and the
// size/fraction pairs are its entered sizes with their fractions finer and
// the fractions of their classes, in one block laid out as a test's; raw
// points only the head.
TEST_F(ParticleExportTest, AnEnteredSampleWritesItsEnteredSizes) {
  sample->GetParticleSampleInfo()->SetEntryMode(1);
  sample->GetEnteredData()->GetTable().Assign(3, {1.0, 0.7, 0.2, 0.0}, {5.0, 10.0, 20.0, 40.0});
  sample->GetVedezeCollectedData()->SetAnalysisBaselinePeriod(0);
  sample->SetStatus(SAMPLE_STATUS_ENTERED);
  char materials[160];
  std::snprintf(materials, sizeof materials, "%.12f\n%.12f\n%.12f\n%.12f\n%.12f\n", 2.65, 0.997, 0.89, 0.0, 0.0);
  // Reduced data: the fraction finer at each size; pairs: the fraction of
  // each class, from the size above down to it (nothing above 40).
  const std::string finer = "40.000000000000,     1.000000000000\n20.000000000000,     0.800000000000\n"
                            "10.000000000000,     0.300000000000\n5.000000000000,     0.000000000000\n";
  const std::string classes = "40.000000000000,     0.000000000000\n20.000000000000,     0.200000000000\n"
                              "10.000000000000,     0.500000000000\n5.000000000000,     0.300000000000\n";
  for (auto [kind, header] : {std::pair{CExportOptionsVedeze::kReducedData, NPartlib::IDS_EXPORT_REDUCED_HEADER},
                              std::pair{CExportOptionsVedeze::kPairs, NPartlib::IDS_EXPORT_PAIRS_HEADER}}) {
    const std::string& rows = kind == CExportOptionsVedeze::kPairs ? classes : finer;
    std::string got;
    for (const std::string& l : TableLines(Text(kind))) got += l + "\n";
    EXPECT_EQ(got, "1\n\"\"\n\"\"\n" + std::string(materials) + rows) << kind;
    EXPECT_NE(Text(kind).find("\"" + CStr(header).ToUtf8() + "\""), std::string::npos) << kind;
  }
  std::vector<std::string> raw;
  for (std::string l : Lines(Text(CExportOptionsVedeze::kRawPoints))) {
    l.erase(0, l.find_first_not_of(' '));
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (!l.empty()) raw.push_back(l);
  }
  EXPECT_EQ(raw, (std::vector<std::string>{"4", "\"Quartz lot 7\""}));
}

TEST_F(ParticleExportTest, ADamagedReadingNeverPrintsANonNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Test().GetRawProfile().Points() = {{100, nan, 0.0015f}, {100, 3.0f, inf}, {0, 3.0f, -1.0f}};
  for (uint16_t kind : {1, 3}) {
    const std::string text = Text(kind);
    for (const char* bad : {"nan", "inf", "NAN", "INF"}) EXPECT_EQ(text.find(bad), std::string::npos) << kind << text;
  }
}

TEST_F(ParticleExportTest, TextFlagsTravelInCExportFlagsBesideOtherBits) {
  // Flags 0 and 5, value bits 5 and 9 of other families, the particle's
  // raw-points bit from an earlier export.
  shell->ini.WriteSectionInt(1, u"CExportFlags", 0x21 | ((0x220 | 0x2) << 16));
  CExportOptionsVedeze o;
  o.LoadFlags();
  EXPECT_TRUE(o.IsRawPoints());
  EXPECT_FALSE(o.IsTextTable());
  o.SetTextTable(true);
  o.SetKind(CExportOptionsVedeze::kReducedData);
  o.SaveFlags();
  const int32_t saved = shell->ini.ReadSectionInt(1, u"CExportFlags", 0);
  EXPECT_EQ(saved, 0x21 | ((0x220 | 0x1 | 0x4) << 16));
  EXPECT_EQ(saved & (1 << 16 | 1 << 18), 1 << 16 | 1 << 18);
  CExportOptionsVedeze back;
  back.LoadFlags();
  EXPECT_TRUE(back.IsTextTable());
  EXPECT_TRUE(back.IsReducedData());
  EXPECT_FALSE(back.IsRawPoints());
  EXPECT_EQ(back.GetWrittenKind(), CExportOptionsVedeze::kReducedData);
}

// A destination that asks the sample for its text table gets the one its
// export option names; before the windows are installed there is none.
TEST_F(ParticleExportTest, ADestinationAskingForTheTextTableGetsTheKindItsOptionNames) {
  CVedezeSample::SetTextExporter(nullptr);
  {
    CReportModel model(CStr(u"t"));
    CReportDest destination;
    EXPECT_FALSE(sample->AddExportContent(*model.AddPage(CStr(u"t")), 0, destination));
  }
  NPartlib::InstallParticleTextExporter();
  const struct {
    uint16_t option, kind;
  } cases[] = {{1, CExportOptionsVedeze::kRawPoints},
               {2, CExportOptionsVedeze::kReducedData},
               {3, CExportOptionsVedeze::kPairs},
               {7, CExportOptionsVedeze::kPairs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    CReportModel model(CStr(u"t"));
    CReportDest destination;
    destination.exportOption = c.option;
    ASSERT_TRUE(sample->AddExportContent(*model.AddPage(CStr(u"t")), 0, destination));
    EXPECT_EQ(CStr(BuildReportModelText(model)).ToUtf8(), Text(c.kind));
  }
  CVedezeSample::SetTextExporter(nullptr);
}

namespace {

// The text table is a file other programs read: the same bytes under a
// decimal-comma locale as under "C".
TEST_F(ParticleExportTest, TheTextTableIsTheSameUnderADecimalCommaLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  const std::string saved = before ? before : "C";
  std::vector<std::string> inC;
  for (uint16_t kind : {CExportOptionsVedeze::kRawPoints, CExportOptionsVedeze::kPairs, CExportOptionsVedeze::kReducedData})
    inC.push_back(Text(kind));
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  std::vector<std::string> inGerman;
  for (uint16_t kind : {CExportOptionsVedeze::kRawPoints, CExportOptionsVedeze::kPairs, CExportOptionsVedeze::kReducedData})
    inGerman.push_back(Text(kind));
  std::setlocale(LC_ALL, saved.c_str());
  // The dates are texts in the user's own form; every number is as in "C".
  auto numbers = [](const std::string& text) {
    std::string kept;
    for (const std::string& l : TableLines(text))
      if (l.find('"') == std::string::npos) kept += l + "\n";
    return kept;
  };
  ASSERT_EQ(inGerman.size(), inC.size());
  for (size_t i = 0; i < inC.size(); ++i) EXPECT_EQ(numbers(inGerman[i]), numbers(inC[i])) << i;
  EXPECT_NE(numbers(inC[2]).find("8.000000000000,     0.800000000000"), std::string::npos) << inC[2];
}

}  // namespace
