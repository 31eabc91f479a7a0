// A report of every gas-adsorption report type over the MCM-41 isotherm in
// the real program, taken out through its report window as a user takes it:
// the PDF and XML buttons into an export folder of their own, then Print with
// the program closed at once after OK. The files are read with a lab's tools
// (poppler, xmllint, qpdf).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportStyles.h"
#include "core/FormatText.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

constexpr const char* kLogEntry = "Degassed 12 h at 250 C before the analysis";

// Writes the sample as the program's records write it, outside the program:
// the MCM-41 isotherm, every report type of the list ticked, and a sample
// log of two entries (as an analyzer's control program leaves it).
bool WriteSample(const std::string& folder, const std::string& path) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    auto* info = ok ? dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo()) : nullptr;
    auto* data = ok ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    auto* options = ok ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    ok = info && data && options && s->GetSampleLog();
    if (ok) {
      s->SetStatus(1);
      info->SetDescription(CStr(u"MCM-41"));
      std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
      std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
      std::getline(csv, line);
      while (std::getline(csv, line)) text += line + "\n";
      std::istringstream in(text);
      CLogQuietScope quiet;
      ok = data->ImportTextIsotherm(in, nullptr) == 67;
      for (const SGasAdsReportRow& row : GasAdsReportRows()) options->SelectReport(row.listId);
      CTimeDate when;
      when.SetNow();
      s->GetSampleLog()->AddEntry(when, CStr(u"Analysis started"));
      s->GetSampleLog()->AddEntry(when, CStr::FromUtf8(kLogEntry));
      ok = ok && s->SaveAs(CFileSpec()) != 0;
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

struct SRun {
  int status = -1;
  std::string out;
};

SRun Shell(const std::string& command) {
  SRun r;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = pclose(p);
  }
  return r;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> Listed(const std::string& folder) {
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  return names;
}

// A 100 x 50 metafile logo drawn one to one: a red square on the left with
// a hole left out of its clip, then, with the clip back to the whole
// picture, a gradient from green on the left to blue on the right over the
// right half.
std::string LogoMetafile() {
  std::string b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  // Header: bounds in pixels, frame in 0.01 mm (100 x 50 at 96 per inch).
  for (uint32_t v : {1u, 88u, 0u, 0u, 99u, 49u, 0u, 0u, 2645u, 1322u, 0x464D4520u, 0x10000u, 0u, 8u}) u32(v);
  u16(2);
  u16(0);
  for (int i = 0; i < 7; ++i) u32(0);
  for (uint32_t v : {39u, 24u, 1u, 0u, 0x0000FFu, 0u}) u32(v);        // a red brush
  for (uint32_t v : {37u, 12u, 1u, 37u, 12u, 0x80000008u}) u32(v);    // selected, no pen
  for (uint32_t v : {29u, 24u, 15u, 15u, 35u, 35u}) u32(v);           // the hole
  for (uint32_t v : {43u, 24u, 0u, 0u, 50u, 50u}) u32(v);             // the square
  for (uint32_t v : {75u, 16u, 0u, 5u}) u32(v);                       // no clip of its own again
  for (uint32_t v : {118u, 36u + 32u + 8u, 0u, 0u, 0u, 0u, 2u, 1u, 0u}) u32(v);
  for (uint32_t v : {50u, 0u}) u32(v);
  u16(0), u16(0xFF00), u16(0), u16(0);                                 // green
  for (uint32_t v : {100u, 50u}) u32(v);
  u16(0), u16(0), u16(0xFF00), u16(0);                                 // blue
  for (uint32_t v : {0u, 1u}) u32(v);
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) u32(v);                 // end
  return b;
}

// Page 1 of a PDF rendered at 96 per inch (a binary PPM): the pixel at x, y.
struct SPage {
  std::string ppm;
  int width = 0, height = 0;
  size_t data = 0;
  bool Read(const std::string& path) {
    ppm = Slurp(path);
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255) return false;
    data = static_cast<size_t>(in.tellg()) + 1;
    return ppm.size() >= data + static_cast<size_t>(width) * height * 3;
  }
  int C(int x, int y, int channel) const {
    return static_cast<uint8_t>(ppm[data + (static_cast<size_t>(y) * width + x) * 3 + channel]);
  }
};

int PdfPages(const std::string& pdf) {
  const std::string info = Shell("pdfinfo " + Quoted(pdf)).out;
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class ReportOutputEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    data = box.Data();
    plat::MakeDirs(data);
    sample = data + "/mcm41.SMP";
    ASSERT_TRUE(WriteSample(data, sample));
    exportDir = box.File("export");
    jobs = box.File("jobs");
    plat::MakeDirs(exportDir);
    // Print jobs go to files there, whether or not this machine has printers.
    setenv("ZAD_PRINT_FOLDER", jobs.c_str(), 1);
  }
  void TearDown() override { unsetenv("ZAD_PRINT_FOLDER"); }

  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 240), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }

  CProgramSandbox box;
  std::string data, sample, exportDir, jobs;
};

}  // namespace

TEST_F(ReportOutputEndToEnd, PdfAndXmlFromTheReportWindowIntoAnExportFolder) {
  const std::string pdf = exportDir + "/mcm41.PDF", xml = exportDir + "/mcm41.XML";
  const std::string said = Run("open " + sample + "\nclick 1428\n" +                                //
                                   "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +     //
                                   "answer " + xml + "\nreportbutton 107\nwait " + xml + "\nclose\n",
                               "files.out");
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;

  // Both files are in the event log (the audit trail).
  const std::vector<std::string> logged = box.LogMessages();
  EXPECT_EQ(std::count(logged.begin(), logged.end(),
                       CStr(FormatFromStringId(27410) % CFileSpec::FromNative(xml).GetDisplayPath().ToWide()).ToUtf8()),
            1);
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [&](const std::string& m) { return m.find("mcm41.PDF") != std::string::npos; }),
            1);
  // Each as the user reads the path here, native, in the stored row and in
  // the audit trail over it: no drive path.
  EXPECT_EQ(std::count(logged.begin(), logged.end(),
                       CStr(FormatFromStringId(3004) % CFileSpec::FromNative(pdf).GetDisplayPath().ToWide()).ToUtf8()),
            1);
  for (const std::string& m : logged) EXPECT_EQ(m.find("Z:\\"), std::string::npos) << m;
  const std::string audit = exportDir + "/audit.txt";
  const std::string trailSaid = Run("answer ok\ncommand 1295\nreporttext " + audit + "\nclose\n", "audit.out");
  const std::string trail = Slurp(audit);
  EXPECT_NE(trail.find("mcm41.PDF"), std::string::npos) << trail << trailSaid;
  EXPECT_EQ(trail.find("Z:\\"), std::string::npos) << trail;
  plat::RemoveFile(audit);

  // The export folder holds what was exported and nothing else.
  std::vector<std::string> names = Listed(exportDir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mcm41.PDF", "mcm41.XML"}));

  // The PDF: a title, words a search finds, one line per page number.
  const std::string info = Shell("pdfinfo " + Quoted(pdf)).out;
  const std::regex title("Title: +([^\n]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, title)) << info;
  EXPECT_NE(m[1].str().find("mcm41"), std::string::npos) << info;
  const int pages = PdfPages(pdf);
  ASSERT_GT(pages, 10) << info;
  const std::string text = Shell("pdftotext -layout " + Quoted(pdf) + " -").out;
  EXPECT_NE(text.find("Differential"), std::string::npos);
  for (const char* ligature : {"\xEF\xAC\x80", "\xEF\xAC\x81", "\xEF\xAC\x82", "\xEF\xAC\x83"})
    EXPECT_EQ(text.find(ligature), std::string::npos) << "a ligature character in the text";
  const std::regex pageOf("Page ([0-9]+) of ([0-9]+)");
  int counted = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pageOf); it != std::sregex_iterator(); ++it) {
    ++counted;
    EXPECT_EQ(std::atoi((*it)[1].str().c_str()), counted) << it->str();
    EXPECT_EQ(std::atoi((*it)[2].str().c_str()), pages) << it->str();
  }
  EXPECT_EQ(counted, pages) << "every page's header names its number and the total on one line";

  // The sample-log page lists the log; the summary shows results by default.
  EXPECT_NE(text.find(kLogEntry), std::string::npos);
  EXPECT_EQ(text.find(CStr(6161u).ToUtf8()), std::string::npos) << "the default summary has results";

  // The XML is well-formed and is the same report.
  const SRun lint = Shell("xmllint --noout " + Quoted(xml));
  EXPECT_EQ(lint.status, 0) << lint.out;
  const std::string doc = Slurp(xml);
  EXPECT_NE(doc.find("<reportmodel>"), std::string::npos);
  EXPECT_NE(doc.find(kLogEntry), std::string::npos);

  // A page of the PDF as a picture, to be looked at.
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  const std::string png = plat::JoinPath(pictures, "report-output-pdf-page");
  Shell("pdftoppm -r 80 -png -f 12 -l 12 -singlefile " + Quoted(pdf) + " " + Quoted(png));
  plat::WriteFileAtomic(plat::JoinPath(pictures, "report-output.pdf"), Slurp(pdf));
}

TEST_F(ReportOutputEndToEnd, APrintJobAcceptedJustBeforeTheProgramClosesIsWritten) {
  const std::string said = Run("open " + sample + "\nclick 1428\nanswer ok\nreportbutton 105\nclose\n", "print.out");
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  const std::string job = jobs + "/print-0001.pdf";
  ASSERT_TRUE(zadtest::Slurp(job).size() > 0) << said;
  EXPECT_GT(PdfPages(job), 10);
  if (Shell("command -v qpdf").status == 0) {
    const SRun check = Shell("qpdf --check " + Quoted(job));
    EXPECT_EQ(check.status, 0) << check.out;
  }
}

// A metafile logo chosen in the report style is drawn from its records into
// the PDF: the hole its clip leaves out stays empty, and its gradient is
// there, shaded from one end to the other.
TEST_F(ReportOutputEndToEnd, AMetafileLogoKeepsItsHoleAndItsGradientInThePdf) {
  const std::string logo = box.File("logo.emf");
  ASSERT_EQ(plat::WriteFileAtomic(logo, LogoMetafile()), 0);
  // The report style the program reads from the settings file's folder: the
  // logo one inch high and two wide.
  ResetReportStyleDataForTest();
  SetStyleFilePath(CStr::FromUtf8(box.Docs() + "/reportstyle.dta"));
  GetReportStyleData().header.showLogo = true;
  GetReportStyleData().header.logoFile = CStr::FromUtf8(logo);
  GetReportStyleData().header.logoHeight = 1.0;
  GetReportStyleData().header.logoWidth = 2.0;
  ASSERT_TRUE(SaveReportStyleData());
  ResetReportStyleDataForTest();

  const std::string pdf = exportDir + "/logo.PDF";
  const std::string said =
      Run("open " + sample + "\nclick 1428\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n", "logo.out");
  ASSERT_FALSE(Slurp(pdf).empty()) << said;
  const std::string page = box.File("page1");
  const SRun rendered = Shell("pdftoppm -r 96 -f 1 -l 1 -singlefile " + Quoted(pdf) + " " + Quoted(page));
  ASSERT_EQ(rendered.status, 0) << rendered.out;
  SPage p;
  ASSERT_TRUE(p.Read(page + ".ppm"));
  // The red square: the red pixels of the page's top quarter.
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height / 4; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.C(x, y, 0) > 200 && p.C(x, y, 1) < 60 && p.C(x, y, 2) < 60) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no logo on the first page\n" << said;
  const int side = right - left + 1;
  // One inch high: about 96 pixels, and as wide.
  EXPECT_NEAR(side, 96, 6);
  EXPECT_NEAR(bottom - top + 1, 96, 6);
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  for (int c = 0; c < 3; ++c) EXPECT_GT(p.C(cx, cy, c), 220) << "the hole is empty, channel " << c;
  // The gradient beside the square: green first, blue at its end.
  const int nearX = right + side / 4, farX = right + side * 3 / 4;
  ASSERT_LT(farX, p.width);
  EXPECT_GT(p.C(nearX, cy, 1), p.C(nearX, cy, 2) + 60) << "green near the square";
  EXPECT_LT(p.C(nearX, cy, 0), 60);
  EXPECT_GT(p.C(farX, cy, 2), p.C(farX, cy, 1) + 60) << "blue at the far end";
  EXPECT_LT(p.C(farX, cy, 0), 60);
}
