// The particle-sizing settings in the real program, walked as a user walks
// them: View > Options > Particle Sizing > Standard Sieves opens the sieve
// list, sieves ticked and cleared there are saved in the material file of
// the documents folder and ticked again at the next start; a liquid file of
// the oldest layout, built by hand, opens from File > Open with its name,
// and saved under another name holds the current layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"
#include "tests/RecordBytes.h"

using zadtest::CProgramSandbox;
using zadtest::CRecordBytes;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string ReadRecord(const std::string& path, uint16_t type) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(type);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

// The sizes of the selected sieves in the material file's record: its
// version byte, then the size list (version 2: u32 count, doubles).
std::vector<double> StoredSieves(const std::string& record) {
  std::vector<double> out;
  if (record.size() < 6 || record[0] != 1 || record[1] != 2) return out;
  uint32_t n = 0;
  std::memcpy(&n, record.data() + 2, 4);
  if (record.size() < 6 + 8 * static_cast<size_t>(n)) return out;
  for (uint32_t i = 0; i < n; ++i) {
    double v = 0;
    std::memcpy(&v, record.data() + 6 + 8 * i, 8);
    out.push_back(v);
  }
  return out;
}

bool Has(const std::vector<double>& v, double x) {
  for (double e : v)
    if (e == x) return true;
  return false;
}

TEST(ParticleSettingsEndToEnd, SievesTickedInTheDialogPersistInTheMaterialFile) {
  CProgramSandbox box;
  const std::string png = box.File("sieves.png");
  // The default selection is every fifth sieve from the first (20 µm): 20 is
  // ticked, 25 and 32 are not.
  const std::string first =
      RunScript(box,
                "command 3000\nread 6101\ncheck 6101    20  off\ncheck 6101    25  on\ncheck 6101    32  on\n"
                "read 6101\nread 6102\ngrab " + png + "\npress 1\nclose\n",
                "first.out");
  EXPECT_NE(first.find("read: 6101 | enabled"), std::string::npos) << first;
  EXPECT_NE(first.find("[ ]    25 "), std::string::npos) << first;
  EXPECT_NE(first.find("[x]    25 "), std::string::npos) << first;
  EXPECT_NE(first.find("grab: saved"), std::string::npos) << first;
  EXPECT_NE(first.find("dialog: ended"), std::string::npos) << first;
  EXPECT_EQ(first.find("box:"), std::string::npos) << first;

  const std::string material = box.Docs() + "/matrlVedeze.dat";
  const std::vector<double> sieves = StoredSieves(ReadRecord(material, 556));
  ASSERT_FALSE(sieves.empty()) << first;
  EXPECT_FALSE(Has(sieves, 20.0));
  EXPECT_TRUE(Has(sieves, 25.0));
  EXPECT_TRUE(Has(sieves, 32.0));

  // The next start shows the saved ticks; Cancel changes nothing.
  const std::string again =
      RunScript(box, "command 3000\nread 6101\ncheck 6101    45  on\npress 2\nclose\n", "again.out");
  EXPECT_NE(again.find("[ ]    20 "), std::string::npos) << again;
  EXPECT_NE(again.find("[x]    25 "), std::string::npos) << again;
  EXPECT_NE(again.find("[x]    32 "), std::string::npos) << again;
  EXPECT_EQ(StoredSieves(ReadRecord(material, 556)), sieves);
}

// A double-click on a sieve ticks it or clears it at once; OK keeps what the
// double-clicks left, Cancel after them changes nothing.
TEST(ParticleSettingsEndToEnd, ADoubleClickedSieveTogglesAndIsSavedWithOk) {
  CProgramSandbox box;
  const std::string material = box.Docs() + "/matrlVedeze.dat";
  const std::string first = RunScript(box,
                                      "command 3000\ndoubleclick 6101    25\ndoubleclick 6101    20\n"
                                      "doubleclick 6101    32\ndoubleclick 6101    32\nread 6101\npress 1\nclose\n",
                                      "first.out");
  for (const char* bad : {"greyed:", "not offered", "box:"}) EXPECT_EQ(first.find(bad), std::string::npos) << first;
  // 25 ticked, 20 cleared, 32 ticked and cleared again, before OK.
  EXPECT_NE(first.find("[x]    25 "), std::string::npos) << first;
  EXPECT_NE(first.find("[ ]    20 "), std::string::npos) << first;
  EXPECT_NE(first.find("[ ]    32 "), std::string::npos) << first;
  const std::vector<double> sieves = StoredSieves(ReadRecord(material, 556));
  ASSERT_FALSE(sieves.empty()) << first;
  EXPECT_TRUE(Has(sieves, 25.0));
  EXPECT_FALSE(Has(sieves, 20.0));
  EXPECT_FALSE(Has(sieves, 32.0));

  const std::string again =
      RunScript(box, "command 3000\ndoubleclick 6101    45\ndoubleclick 6101    25\nread 6101\npress 2\nclose\n",
                "again.out");
  EXPECT_NE(again.find("[x]    45 "), std::string::npos) << again;
  EXPECT_NE(again.find("[ ]    25 "), std::string::npos) << again;
  EXPECT_EQ(StoredSieves(ReadRecord(material, 556)), sieves);
}

// A liquid record of the first layout: a 41-byte name, the table kind, five
// bytes and a row nothing reads, three rows, the fixed density and viscosity.
std::string LiquidV1(const std::string& name) {
  CRecordBytes b;
  b.U8(1).Ansi(name, 41).U16(1).U8(0).U16(0).U16(0).F64(0).F64(0).F64(0);
  b.F64(20.0).F64(0.9982).F64(1.002);
  b.F64(30.0).F64(0.9957).F64(0.7972);
  b.F64(40.0).F64(0.9922).F64(0.6527);
  b.F64(1.1).F64(1.3);
  return b.Get();
}

TEST(ParticleSettingsEndToEnd, OldLiquidFileOpensAndSavesInTheCurrentLayout) {
  CProgramSandbox box;
  const std::string path = box.Data() + "/water.LIQ";
  plat::MakeDirs(box.Data());
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Vizi"));
    f.SetAttribute(FATTR_KIND, CStr(u"LiqProp"));
    f.SetAttribute(FATTR_SAMPLE_ID, CStr(u"Water 20-40"));
    CRawSubset raw(652);
    raw.SetBytes(LiquidV1("Water 20-40"));
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  CFileManager::Destroy();

  const std::string copy = box.Data() + "/copy.LIQ";
  const std::string out =
      RunScript(box, "open " + path + "\nread 6688\nread 6696\nread 6715\nsaveas " + copy + "\nwindow\nclose\n", "liquid.out");
  // The liquid's own page: its name and the temperature table it holds.
  EXPECT_NE(out.find("read: 6688 | enabled | text: Water 20-40"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6696 | enabled | on"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 6715 | enabled | text: 20.0"), std::string::npos) << out;
  EXPECT_TRUE(zadtest::SomeLineShowsPath(out, "window: ", copy)) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;

  // The copy: version 3, the name as a text record, the table kind, the
  // three rows, the fixed values and the X-ray choice 0 of the first layout.
  CRecordBytes want;
  want.U8(3).Str(u"Water 20-40").U16(1);
  want.F64(20.0).F64(0.9982).F64(1.002);
  want.F64(30.0).F64(0.9957).F64(0.7972);
  want.F64(40.0).F64(0.9922).F64(0.6527);
  want.F64(1.1).F64(1.3).U16(0);
  EXPECT_TRUE(ReadRecord(copy, 652) == want.Get());

  const std::string reopened = RunScript(box, "open " + copy + "\nread 6688\nclose\n", "reopened.out");
  EXPECT_NE(reopened.find("read: 6688 | enabled | text: Water 20-40"), std::string::npos) << reopened;
}

}  // namespace
