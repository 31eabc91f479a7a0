// The export of pycnometer samples: the data-section flags inside
// "CExportFlags" beside the bits other families keep there, the sections a
// content code chooses, and the collected data's tables laid out cell for
// cell on fixture samples (a network result with an insert and no cup, an
// older analysis with two series, equilibration sets with and without
// headings).
#include "pycnometry/ui/PycExport.h"

#include <gtest/gtest.h>

#include <clocale>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportDocumentShell.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "documents/SampleLog.h"
#include "reports/framework/ReportTextExport.h"
#include "services/IniSettings.h"
#include "tests/PycRecordBytes.h"

using NPyc::CCollectedDataZiri;
using NPyc::CExportOptionsZiri;
using NPyc::CSampleZiri;

namespace {

constexpr const char16_t* kApp = u"Zadoravo";

// The program's report seams (texts, tables) with a settings file of its own.
class CIniShell : public CReportDocumentShell {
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

class PycExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    shell = std::make_shared<CIniShell>(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    InstallDocumentShell(shell);
    CFileManager::Create(CStr(kApp));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(kApp));
  }
  void TearDown() override {
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  std::string Ini() const {
    std::ifstream in(dir.File("zadoravo.ini"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The tables of the collected data, as the text export writes them.
  std::string Tables(CSampleZiri& sample, const CExportOptionsZiri& options) {
    CReportModel model(CStr(u"t"));
    std::shared_ptr<CReportPageData> page = model.AddPage(CStr(u"t"));
    NPyc::AddCollectedDataTables(sample, *page, options, nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // The text against its stored form, byte for byte (ZAD_WRITE_GOLDEN
  // writes it anew, for a layout changed on purpose).
  void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = plat::testing::SourceDir() + "/tests/data/pycnometry_export/" + name;
    if (std::getenv("ZAD_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(text, want.str()) << name;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<CIniShell> shell;
};

TEST_F(PycExportTest, DataFlagsTravelInCExportFlagsAndTheOtherFamiliesBitsStay) {
  // Flags 0, 2 and 5 (0x25); value bits 3 and 9 belong to other families'
  // options, bit 1 is the P1 section.
  shell->ini.WriteSectionInt(1, u"CExportFlags", 0x25 | ((0x208 | 0x2) << 16));
  CExportOptionsZiri o;
  o.LoadFlags();
  EXPECT_FALSE(o.IsDataSectionOn(0));
  EXPECT_TRUE(o.IsDataSectionOn(1));
  EXPECT_FALSE(o.IsDataSectionOn(2));
  EXPECT_FALSE(o.IsDataSectionOn(3));
  o.SetDataSection(0, true);
  o.SetDataSection(1, false);
  o.SetDataSection(2, true);
  o.SetFlag(1, true);
  o.SaveFlags();
  EXPECT_EQ(shell->ini.ReadSectionInt(1, u"CExportFlags", 0), 0x27 | ((0x208 | 0x5) << 16)) << Ini();
  CExportOptionsZiri back;
  back.LoadFlags();
  EXPECT_TRUE(back.IsDataSectionOn(0));
  EXPECT_FALSE(back.IsDataSectionOn(1));
  EXPECT_TRUE(back.IsDataSectionOn(2));
  EXPECT_TRUE(back.GetFlag(1));
  EXPECT_EQ(back.GetValue() & 0xFFF8, 0x208);
}

TEST_F(PycExportTest, ContentCodesChooseTheSections) {
  struct SCase {
    uint16_t code;
    bool general, cycles, p1, p2;
  };
  for (const SCase c : {SCase{0, true, true, true, true}, SCase{1, false, false, true, true},
                        SCase{2, false, true, false, false}, SCase{3, false, false, false, false}}) {
    CExportOptionsZiri o;
    o.ApplyContentCode(c.code);
    for (int k : {0, 1, 2, 5}) EXPECT_EQ(o.GetFlag(k), c.general) << c.code << " flag " << k;
    EXPECT_TRUE(o.GetFlag(3) && o.GetFlag(4)) << c.code;
    EXPECT_EQ(o.IsDataSectionOn(0), c.cycles) << c.code;
    EXPECT_EQ(o.IsDataSectionOn(1), c.p1) << c.code;
    EXPECT_EQ(o.IsDataSectionOn(2), c.p2) << c.code;
  }
}

TEST_F(PycExportTest, NetworkResultTablesWithTheInsertAndWithoutACup) {
  const CFileSpec spec = Spec("net.SMP");
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetNetworkResult();
    NPyc::SPycCalibration cal;
    cal.cellVolumeForward = 12.5;
    cal.expansionVolumeForward = 8.25;
    NPyc::SPycPartVolume cup;
    NPyc::SPycPartVolume insert;
    insert.volume = 2.5;
    insert.temperature = 20;
    insert.thermalExpansion = 0.0000232;
    insert.name = CStr(u"Insert Al");
    c.SetCalibration(cal, cup, insert);
    c.SetExpansionCycle(34.2f, 22.1f, 14.7f, 25.0f, 26.5f, 125, 0, 0);
    c.SetExpansionCycle(34.3f, 22.2f, 14.7f, 25.1f, 26.5f, 250, 0, 1);
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_READER)));
  ASSERT_TRUE(s && s->IsValid());
  CExportOptionsZiri o;
  o.SetDataSection(0, true);
  const std::string text = Tables(*s, o);
  // Volumes, the insert's part table (its coefficient per million, so in
  // µm per metre and kelvin), the seven-column cycle table; the cup has no
  // volume and no table.
  for (const char* want : {"12.5000 cm³", "2.5000 cm³", "23.2 µm/(m·K)", "2:05", "4:10"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  ExpectGolden(text, "network_headings.txt");
  o.SetFlag(0, false);
  ExpectGolden(Tables(*s, o), "network_plain.txt");
}

TEST_F(PycExportTest, OlderDataTablesOfBothSeriesAndTheEquilibrationSets) {
  const CFileSpec spec = Spec("old.SMP");
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetAnalysisCond()->Data().technique = NPyc::EAnalType(2);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetTechnique(NPyc::EAnalType(2));
    c.SetInsert(0, {CStr(u"Large"), 10.1234, 7.5});
    c.SetInsertChoice(0, 1);
    c.SetExpansionCycle(19.5f, 10.25f, 0, 22.5f, 22.5f, 65, 0, 0);
    c.SetExpansionCycle(19.4f, 10.2f, 0, 22.6f, 22.5f, 125, 0, 1);
    c.SetRepeatCycle(19.6f, 10.5f, 0, 22.7f, 22.5f, 3600, 0, 0);
    ASSERT_TRUE(c.AddEquilibrationSet(0, 61, 1, {19.9f, 19.7f}));
    ASSERT_TRUE(c.AddEquilibrationSet(0, 62, 2, {10.3f, 10.25f, 10.2f}));
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_READER)));
  ASSERT_TRUE(s && s->IsValid());
  CExportOptionsZiri o;
  for (int k = 0; k < 3; ++k) o.SetDataSection(k, true);
  const std::string text = Tables(*s, o);
  for (const char* want : {"10.123400 cm³", "1:05", "60:00", "19.900", "10.250"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  ExpectGolden(text, "older_headings.txt");
  o.SetFlag(0, false);
  const std::string plain = Tables(*s, o);
  EXPECT_NE(plain.find("10.123400    7.500000"), std::string::npos) << plain;
  ExpectGolden(plain, "older_plain.txt");
  {
    // The export is read by other programs: a point under the C library's
    // decimal comma too.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      const std::string german = Tables(*s, o);
      std::setlocale(LC_ALL, saved.c_str());
      EXPECT_EQ(german, plain);
    }
  }
  // Without the P1 section only the P2 sets; without cycles no cycle table.
  o.SetFlag(0, true);
  o.SetDataSection(0, false);
  o.SetDataSection(1, false);
  const std::string p2 = Tables(*s, o);
  EXPECT_EQ(p2.find("Equilibration P1"), std::string::npos) << p2;
  EXPECT_NE(p2.find("Equilibration P2"), std::string::npos) << p2;
  EXPECT_EQ(p2.find("1:05"), std::string::npos) << p2;
  // No data: nothing, whatever the sections.
  s->SetStatus(8);
  EXPECT_EQ(Tables(*s, o), std::string());
}

// What a sample puts on a page for each content code, asked through the
// sample base as any caller does, with the layout the program installs: the
// code overrides the saved choices (here headers and set-up only), 0 gives
// everything with headers and the log, 1 the equilibration sets, 2 the cycle
// data, another code the sample information alone.
TEST_F(PycExportTest, AContentCodeChoosesTheSectionsOfTheSamplesExport) {
  const CFileSpec spec = Spec("coded.SMP");
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Coded beads"));
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(0, {CStr(u"Large"), 10.1234, 7.5});
    c.SetInsertChoice(0, 1);
    c.SetExpansionCycle(19.5f, 10.25f, 0, 22.5f, 22.5f, 65, 0, 0);
    c.SetExpansionCycle(19.4f, 10.2f, 0, 22.6f, 22.5f, 125, 0, 1);
    ASSERT_TRUE(c.AddEquilibrationSet(0, 61, 1, {19.9f, 19.7f}));
    ASSERT_TRUE(c.AddEquilibrationSet(0, 62, 2, {10.3f, 10.25f, 10.2f}));
    CTimeDate when;
    when.FromTime(1700000000);
    s->AddLogEntry(when, CStr(u"Dried at 105 C"));
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  shell->ini.WriteSectionInt(1, u"CExportFlags", 0x05);
  NPyc::InstallPycExport();
  std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_READER)));
  ASSERT_TRUE(s && s->IsValid());
  CSampleBase& sample = *s;
  const std::vector<std::string> allHeaders = {
      CStr(unsigned(NPyc::IDS_EXPORT_INFO)).ToUtf8(),        CStr(unsigned(NPyc::IDS_EXPORT_CUP)).ToUtf8(),
      CStr(unsigned(NPyc::IDS_EXPORT_CONDITIONS)).ToUtf8(),  CStr(unsigned(NPyc::IDS_EXPORT_REPORT_OPTIONS)).ToUtf8(),
      CStr(unsigned(NPyc::IDS_EXPORT_COLLECTED)).ToUtf8(),   CStr(GetSampleLogTitleId()).ToUtf8()};
  struct SCase {
    uint16_t code;
    bool headers, setup, cycles, equilibration, log;
  };
  for (const SCase c : {SCase{0, true, true, true, true, true}, SCase{1, false, false, false, true, false},
                        SCase{2, false, false, true, false, false}, SCase{7, false, false, false, false, false}}) {
    SCOPED_TRACE(c.code);
    CReportModel model(CStr(u"t"));
    std::shared_ptr<CReportPageData> page = model.AddPage(CStr(u"t"));
    CReportItem* last = sample.ExportForStatus(page.get(), c.code);
    ASSERT_TRUE(last);
    EXPECT_EQ(last, page->GetItem(page->GetItemCount() - 1));
    std::vector<std::string> headers;
    for (size_t i = 0; i < page->GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTextData*>(page->GetItem(i))) headers.push_back(t->GetText().ToUtf8());
    EXPECT_EQ(headers, c.headers ? allHeaders : std::vector<std::string>{});
    const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
    EXPECT_NE(text.find("Coded beads"), std::string::npos) << text;
    EXPECT_EQ(text.find("Helium") != std::string::npos, c.setup) << text;
    EXPECT_EQ(text.find("1:05") != std::string::npos, c.cycles) << text;
    EXPECT_EQ(text.find("19.900") != std::string::npos, c.equilibration) << text;
    EXPECT_EQ(text.find("10.300") != std::string::npos, c.equilibration) << text;
    EXPECT_EQ(text.find("Dried at 105 C") != std::string::npos, c.log) << text;
  }
  // Before the window layer has laid out the sections nothing is added.
  CSampleZiri::SetExportSections({});
  CReportModel model(CStr(u"t"));
  std::shared_ptr<CReportPageData> page = model.AddPage(CStr(u"t"));
  EXPECT_EQ(sample.ExportForStatus(page.get(), 0), page.get());
  EXPECT_EQ(page->GetItemCount(), 0u);
}

}  // namespace

namespace {

// A stored record whose lists are not parallel (more times than pressures,
// fewer temperatures still): the cycle tables stop at the shortest list
// instead of reading past one.
TEST_F(PycExportTest, ListsOfDifferentLengthsGiveTheRowsTheyAllHave) {
  CCollectedDataZiri probe;
  std::ostringstream header(std::ios::binary);
  ASSERT_TRUE(probe.CollectedDataBase::Write(header));
  int laidOut = 0;
  for (uint16_t network : {0, 1}) {
    pyctest::SCollectedValues v;
    v.network = network;
    v.technique = 2;
    v.times = {65, 125, 185, 245};
    v.at = {22.5f, 22.6f};
    v.vt = {30.1f};
    v.rtimes = {60, 120, 180};
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(Spec("lists.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetAnalysisCond()->Data().technique = NPyc::EAnalType(2);
    std::istringstream in(pyctest::CollectedBytes(9, header.str(), v), std::ios::binary);
    if (!s->GetPycCollectedData()->Load(in)) continue;  // refused whole: nothing to lay out
    s->SetStatus(1);
    CExportOptionsZiri o;
    o.SetDataSection(0, true);
    const std::string text = Tables(*s, o);
    // Network data read P0 and the valve temperature too: one row; older data two.
    EXPECT_NE(text.find("1:05"), std::string::npos) << network << "\n" << text;
    EXPECT_EQ(text.find("3:05"), std::string::npos) << network << "\n" << text;
    EXPECT_EQ(text.find("4:05"), std::string::npos) << network << "\n" << text;
    EXPECT_EQ(text.find("2:05") != std::string::npos, network == 0) << network << "\n" << text;
    ++laidOut;
  }
  EXPECT_EQ(laidOut, 2) << "both records read";
}

// Writes the seed of the sample-file fuzz target: an analysed sample of two
// series with equilibration sets (run by hand, with
// --gtest_also_run_disabled_tests).
TEST_F(PycExportTest, DISABLED_WriteSampleFileSeed) {
  const std::string seed = plat::testing::SourceDir() + "/fuzz/corpus/pycnometry_sample_file/analysed.SMP";
  const CFileSpec spec = Spec("seed.SMP");
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Seed"));
    s->GetPycSampleInfo()->SetSampleMass(2.5);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(0, {CStr(u"Large"), 10.1234, 7.5});
    c.SetInsertChoice(0, 1);
    c.SetExpansionCycle(19.5f, 10.25f, 0, 22.5f, 22.5f, 65, 0, 0);
    c.SetExpansionCycle(19.4f, 10.2f, 0, 22.6f, 22.5f, 125, 1, 1);
    ASSERT_TRUE(c.AddEquilibrationSet(0, 61, 1, {19.9f, 19.7f}));
    ASSERT_TRUE(c.AddEquilibrationSet(0, 62, 2, {10.3f, 10.25f}));
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::ifstream in(dir.File("seed.SMP"), std::ios::binary);
  std::ofstream(seed, std::ios::binary) << in.rdbuf();
}

}  // namespace

namespace {

// With the headings box off, no table of the export prints its row labels:
// the report options' table follows flag 0 as every other table does.
TEST_F(PycExportTest, WithoutHeadingsTheReportOptionsTablePrintsNoLabels) {
  const CFileSpec spec = Spec("plain.SMP");
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_READER)));
  ASSERT_TRUE(s && s->IsValid());
  const std::string overlayLabel = CStr(1896u).ToUtf8();
  ASSERT_FALSE(overlayLabel.empty());
  for (const bool headings : {true, false}) {
    SCOPED_TRACE(headings);
    NPyc::CExportOptionsZiri options;
    options.SetFlag(0, headings);
    options.SetFlag(1, false);
    options.SetFlag(2, true);
    CReportModel model(CStr(u"t"));
    std::shared_ptr<CReportPageData> page = model.AddPage(CStr(u"t"));
    NPyc::AddSampleExportSections(*s, page.get(), options, nullptr);
    const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
    EXPECT_EQ(text.find(overlayLabel) != std::string::npos, headings) << text;
  }
}

}  // namespace
