// Writes the seed corpora (fuzz/corpus/NAME) and the reproducers of fixed
// faults (fuzz/repro/NAME) with the program's own writers. Not part of the
// normal run: scripts/fuzz.sh --seeds runs it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/Directory.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "documents/testing/TestSample.h"
#include "models/GasCompressibilityTable.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/ProfileFile.h"
#include "services/RegistryFile.h"
#include "services/ui/testing/GifWriter.h"

namespace {

std::string Root() { return plat::JoinPath(plat::testing::SourceDir(), "fuzz"); }

void Put(const char* kind, const char* target, const std::string& name, const std::string& bytes) {
  std::string folder = plat::JoinPath(plat::JoinPath(Root(), kind), target);
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), bytes), 0);
}
void Seed(const char* target, const std::string& name, const std::string& bytes) { Put("corpus", target, name, bytes); }
void Repro(const char* target, const std::string& name, const std::string& bytes) { Put("repro", target, name, bytes); }

std::string Bytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}
std::string Utf16Le(const std::u16string& s) {
  std::string out("\xFF\xFE", 2);
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}
template <class T>
std::string Le(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}
template <class T>
std::string Saved(T& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

class CSeedData : public CollectedDataBase {
 public:
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override { return 1; }
};

class FuzzSeeds : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(FuzzSeeds, DISABLED_Write) {
  // Record files: a sample as a family saves it, and a small file of two
  // records of which one moved (a free list with an extent).
  {
    samptest::CTestSample s(Spec("sample.smp"), HRX_EDIT);
    s.GetSampleInfo()->SetUserText(1, u"Alumina 7");
    s.GetCollectedData()->SetOrigin(u"SN 1234");
    CTimeDate t;
    t.FromTime(1600000000);
    s.AddLogEntry(t, u"analysis finished");
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(Spec("two.smp"), CHrxKey(0, Spec("two.smp")), CSubsetFile::kCreate);
    doctest::CBlobRecord a(300, doctest::BlobOfSize(60, 'a')), b(301, doctest::BlobOfSize(40, 'b'));
    ASSERT_TRUE(f.WriteSubset(a));
    ASSERT_TRUE(f.WriteSubset(b));
    a.data_ += "grown";
    ASSERT_TRUE(f.WriteSubset(a));
  }
  const std::string sample = Bytes(dir.File("sample.smp")), two = Bytes(dir.File("two.smp"));
  Seed("record_file", "sample.smp", sample);
  Seed("record_file", "two.smp", two);
  Seed("sample_file", "sample.smp", sample);
  Seed("record_roundtrip", "sample-grow", std::string("\x01\x20\x05", 3) + sample);
  Seed("record_roundtrip", "two-update", std::string("\x81\x01\x00", 3) + two);

  // The free list stored with capacity 0: accepted when read, and once
  // unreadable after the next in-place directory write.
  {
    std::string bytes = two;
    uint32_t dirOffset;
    std::memcpy(&dirOffset, bytes.data() + 24, 4);
    const uint32_t fixed = 1 + 2 + 10 * 1410;
    std::string body = bytes.substr(dirOffset + 18, fixed + 5 + 16);
    body[fixed + 1] = body[fixed + 2] = body[fixed + 3] = body[fixed + 4] = 0;
    const uint32_t at = static_cast<uint32_t>(bytes.size()), length = static_cast<uint32_t>(body.size());
    bytes += NSubsetFile::BlockHeader(true, 101, length) + body;
    std::memcpy(bytes.data() + 24, &at, 4);
    std::memcpy(bytes.data() + 28, &length, 4);
    Repro("record_roundtrip", "free-list-capacity-0", std::string("\x02\x00\x10", 3) + bytes);
  }

  // Stored records of each kind the persisted-records target knows.
  {
    CSeedData d;
    d.SetOrigin(u"SN 1234");
    d.SetStartTime(1600000000);
    Seed("persisted_records", "collected-data", "\x00" + Saved(d));
    CFreeList fl;
    fl.Add(100, 50);
    fl.Add(400, 18);
    Seed("persisted_records", "free-list", "\x01" + Saved(fl));
    CTimeDate t;
    t.FromTime(1600000000);
    CSampleLogItem item(t, u"entry µ");
    Seed("persisted_records", "log-item", "\x02" + Saved(item));
    CFAttrGroup g;
    g.SetValue(0, u"Zadoravo");
    g.SetValue(3, u"4");
    Seed("persisted_records", "attributes", "\x03" + Saved(g));
  }

  // Gas tables in both forms.
  {
    CGasCompressibilityTable t;
    t.pressures_ = CNumVector<double>{0, 100, 760};
    t.temperatures_ = CNumVector<double>{77, 300};
    t.z_.Resize(3, 2);
    for (uint32_t i = 0; i < 3; ++i)
      for (uint32_t j = 0; j < 2; ++j) t.z_(i, j) = 1.0 - 0.01 * i * (j + 1);
    t.psat_ = CNumVector<double>{760, 1034};
    t.psub_ = CNumVector<double>{0, 0};
    t.surfaceTension_ = CNumVector<double>{8.9, 0};
    t.liquidVolume_ = CNumVector<double>{34.7, 0};
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(t.Write(os));
    Seed("gas_table", "binary", "\x00" + os.str());
    rapidjson::Document doc;
    doc.SetObject();
    t.WriteJson(doc, doc.GetAllocator());
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    doc.Accept(w);
    Seed("gas_table", "json", "\x01" + std::string(sb.GetString()));
    // 17 bytes: version 1, no pressures, no temperatures, 357,913,941 rows of
    // no columns (5.7 GB of rows once).
    Repro("gas_table", "no-columns", "\x00" + Le<uint8_t>(1) + Le<uint32_t>(0) + Le<uint32_t>(0) +
                                         Le<uint32_t>(357913941) + Le<uint32_t>(0));
  }

  // A kernel table: the head of the reference kernel.
  {
    std::ifstream in(plat::testing::SharedDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv");
    std::string line, head;
    for (int i = 0; i < 8 && std::getline(in, line); ++i) {
      // The first ten columns of each line.
      size_t cut = 0;
      for (int c = 0; c < 10 && cut != std::string::npos; ++c) cut = line.find(',', cut + 1);
      head += line.substr(0, cut) + "\n";
    }
    Seed("dft_kernel", "carbon-head", "\x00" + head);
    Seed("dft_kernel", "carbon-head-cylinders", "\x01" + head);
  }

  // Settings as the program writes them.
  {
    CFileSpec ini = Spec("p.ini");
    ASSERT_TRUE(NProfile::WriteString(ini, u"Public", u"LogSize", u"35000"));
    ASSERT_TRUE(NProfile::WriteString(ini, u"Public", u"Text", u"Grüße – ±0.5 µm"));
    ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"Balances", u"1"));
    Seed("settings", "profile.ini", Bytes(dir.File("p.ini")));
    CRegistryFile reg(dir.File("r.ini"));
    ASSERT_TRUE(reg.SetString(u"SOFTWARE\\Quorvane\\zadoravo\\documents", u"Folder", u"Z:\\data\\"));
    ASSERT_TRUE(reg.SetDword(u"SOFTWARE\\Quorvane\\zadoravo\\documents", u"Flags", 0xA5));
    Seed("settings", "registry.ini", Bytes(dir.File("r.ini")));
  }

  // Resource scripts of the program, and the nesting and number faults.
  for (const char* rc : {"settings.rc", "reports.rc", "services.rc", "opening.rc", "logwin.rc"})
    Seed("resources", rc, Bytes(plat::JoinPath(plat::testing::SourceDir(), std::string("resources/") + rc)));
  {
    std::string popups = "5 MENU BEGIN ", parens(20000, '(');
    for (int i = 0; i < 20000; ++i) popups += "POPUP \"p\" BEGIN ";
    for (int i = 0; i < 20001; ++i) popups += "END ";
    Repro("resources", "deep-popups", popups);
    Repro("resources", "deep-parentheses", "9 DIALOG 0, 0, " + parens + "1" + std::string(20000, ')') + ", 1 BEGIN END");
    Repro("resources", "numbers-out-of-range",
          "7 DIALOGEX 9223372036854775807, -9223372036854775807, 9223372036854775807, 40 BEGIN END\n"
          "8 DIALOG 0, 0, 10 + 9223372036854775807 + 9223372036854775807, 10 BEGIN END\n");
  }

  // The old text log and import texts.
  Seed("text_import", "old-log", "\x00" + Utf16Le(u"3/5/19 1:02:03 PM Started\r\ndetails\r\n"
                                                u"12/31/2020 11:59:58 AM Stopped\r\n1/2/2021 7:08:09 plain\r\n"));
  Seed("text_import", "number-pairs", std::string("\x01") + "0.05, 12.5\n0.10\t13.25\n# note\n0.2 14\n");
  Repro("text_import", "long-line",
        "\x00" + Utf16Le(u"2/2/2020 1:00:00 AM " + std::u16string(30000, u'w') + u"\r\n"));

  // Formulas.
  Seed("expression", "simple", "2 * (x + 1) ^ 2 - log(pi) / exp(-0.5)");
  Seed("expression", "numbers", "1.5e3 + .25 - 7");
  {
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    Repro("expression", "long-chain", chain);
  }

  // Pictures: GIFs of one and of three frames.
  {
    auto str = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
    Seed("gif", "still.gif", str(testgif::Make(4, 4, {{0, 0, 4, 4, 1}})));
    Seed("gif", "animated.gif", str(testgif::Make(6, 4, {{0, 0, 6, 4, 1, true, 10, 0}, {1, 1, 2, 2, 2, true, 5, 2},
                                                          {0, 0, 3, 3, 3, false}})));
  }

  // Paths.
  Seed("path", "drive", "C:\\data\\lab\\Sample 1.SMP");
  Seed("path", "network", "\\\\server\\share\\methods\\bet.mth");
  Seed("path", "posix", "/home/lab/data/x.smp");
  Repro("path", "trailing-dots", "C:\\d\\a.b..");
  Repro("path", "trailing-tab", "C:\\d\\name\t.");
}
