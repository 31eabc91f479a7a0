#include "gasads/GasTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "documents/DocumentShell.h"

namespace {

namespace fs = std::filesystem;

// Writes the tables byte by byte after their published layout, so a reader
// that takes a field from the wrong place or width reads wrong values.
class CTableBytes {
 public:
  void Name(const std::u16string& text, size_t units) {
    for (size_t i = 0; i < units; ++i) U16(i < text.size() ? text[i] : 0);
  }
  void U16(char16_t c) {
    bytes_.push_back(static_cast<char>(c & 0xFF));
    bytes_.push_back(static_cast<char>(c >> 8));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(u >> (8 * i) & 0xFF));
  }
  void Byte(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string GasDatBytes(const std::u16string& name, const std::u16string& shortName) {
  CTableBytes b;
  b.Name(name, 16);
  b.Name(shortName, 4);
  for (int i = 0; i < 3; ++i) b.F32(10.0f + static_cast<float>(i));
  for (int g = 0; g < 30; ++g)
    for (int i = 0; i < 4; ++i) b.F32(static_cast<float>(100 * g + i));
  return b.Bytes();
}

std::string GasDatMBytes(int entries) {
  CTableBytes b;
  b.Name(u"Argon", 16);
  b.Name(u"Ar", 4);
  for (int i = 0; i < 16; ++i) b.Byte(static_cast<uint8_t>(i + 1));
  for (int e = 0; e < entries; ++e)
    for (int i = 0; i < 11; ++i) b.F32(static_cast<float>(1000 * e + i) + 0.5f);
  return b.Bytes();
}

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The usual installation: the data folder with the tables one level above.
class GasTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gastable_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "elsewhere");
    shell_ = std::make_shared<CDataShell>();
    shell_->dataDir = CFileSpec::FromNative((root_ / "data").string() + "/");
    InstallDocumentShell(shell_);
    oldCwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    InstallDocumentShell(nullptr);
    fs::remove_all(root_);
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  fs::path root_;
  fs::path oldCwd_;
  std::shared_ptr<CDataShell> shell_;
};

void ExpectGasDatDefaults(const SGasDatRecord& r) {
  EXPECT_EQ(std::u16string(r.name.data(), 5), u"Other");
  EXPECT_EQ(r.name[5], 0);
  EXPECT_EQ(std::u16string(r.shortName.data(), 3), u"oth");
  EXPECT_EQ(r.shortName[3], 0);
  EXPECT_FLOAT_EQ(r.constants[0], 0.0015468f);
  EXPECT_FLOAT_EQ(r.constants[2], 9.53f);
  EXPECT_FLOAT_EQ(r.groups[0][0], 0.162f);
  EXPECT_FLOAT_EQ(r.groups[2][3], -3.744f);
  EXPECT_FLOAT_EQ(r.groups[3][2], 1.25f);
  EXPECT_FLOAT_EQ(r.groups[4][3], -11.82f);
  EXPECT_FLOAT_EQ(r.groups[29][1], 6.6e-5f);
  EXPECT_EQ(GasDatNames().name, CStr(u"Other"));
  EXPECT_EQ(GasDatNames().shortName, CStr(u"oth"));
}

TEST_F(GasTableTest, FullGasDatGivesFileValuesAndNames) {
  Write("GASDAT.DAT", GasDatBytes(u"Nitrogen", u"N2"));
  SGasDatRecord r;
  ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
  EXPECT_FLOAT_EQ(r.constants[0], 10.0f);
  EXPECT_FLOAT_EQ(r.constants[2], 12.0f);
  EXPECT_FLOAT_EQ(r.groups[0][0], 0.0f);
  EXPECT_FLOAT_EQ(r.groups[4][3], 403.0f);
  EXPECT_FLOAT_EQ(r.groups[29][3], 2903.0f);
  EXPECT_EQ(GasDatNames().name, CStr(u"Nitrogen"));
  EXPECT_EQ(GasDatNames().shortName, CStr(u"N2"));
}

// The names fill their fields without a terminator: exactly their code
// units are taken, nothing of the floats behind them.
TEST_F(GasTableTest, NamesFillingTheirFieldsStopAtTheField) {
  Write("GASDAT.DAT", GasDatBytes(u"ABCDEFGHIJKLMNOP", u"WXYZ"));
  SGasDatRecord r;
  ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
  EXPECT_EQ(GasDatNames().name, CStr(u"ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(GasDatNames().shortName, CStr(u"WXYZ"));
}

TEST_F(GasTableTest, ShortEmptyOrMissingGasDatGivesEveryDefault) {
  const std::string full = GasDatBytes(u"Nitrogen", u"N2");
  for (const std::string& bytes : {full.substr(0, 531), std::string(), std::string("\x01")}) {
    SCOPED_TRACE(bytes.size());
    Write("GASDAT.DAT", bytes);
    SGasDatRecord r;
    r.constants[0] = 99;
    ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
    ExpectGasDatDefaults(r);
  }
  fs::remove(root_ / "GASDAT.DAT");
  Write("GASDAT.DAT", full);  // a previous read's names are replaced
  SGasDatRecord first;
  ReadGasDat(first, CFileSpec(u"..\\GASDAT.DAT"));
  fs::remove(root_ / "GASDAT.DAT");
  SGasDatRecord r;
  ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
  ExpectGasDatDefaults(r);
}

TEST_F(GasTableTest, GasDatMReadsTenEntriesOrKeepsEveryDefault) {
  Write("GASDATM.DAT", GasDatMBytes(10));
  SGasDatMRecord r;
  ReadGasDatM(r, CFileSpec(u"..\\GASDATM.DAT"));
  EXPECT_EQ(r.block[0], 1);
  EXPECT_EQ(r.block[15], 16);
  EXPECT_FLOAT_EQ(r.entries[0][0], 0.5f);
  EXPECT_FLOAT_EQ(r.entries[9][10], 9010.5f);
  EXPECT_EQ(GasDatMNames().name, CStr(u"Argon"));
  EXPECT_EQ(GasDatMNames().shortName, CStr(u"Ar"));
  // The other table's names are not touched by this one.
  EXPECT_NE(GasDatNames().name, CStr(u"Argon"));

  // Header and nine whole entries, or a file cut inside the header.
  const std::string full = GasDatMBytes(10);
  for (const std::string& bytes : {GasDatMBytes(9), full.substr(0, 495), full.substr(0, 40)}) {
    SCOPED_TRACE(bytes.size());
    Write("GASDATM.DAT", bytes);
    SGasDatMRecord m;
    ReadGasDatM(m, CFileSpec(u"..\\GASDATM.DAT"));
    EXPECT_EQ(std::u16string(m.name.data(), 6), std::u16string(u"Other\0", 6));
    EXPECT_EQ(m.block[0], 0);
    EXPECT_FLOAT_EQ(m.entries[0][1], 0.142f);
    EXPECT_FLOAT_EQ(m.entries[2][2], 0.00181589f);
    EXPECT_FLOAT_EQ(m.entries[3][6], 3.86f);
    EXPECT_FLOAT_EQ(m.entries[9][4], 2.53f);
    EXPECT_EQ(GasDatMNames().name, CStr(u"Other"));
    EXPECT_EQ(GasDatMNames().shortName, CStr(u"oth"));
  }
}

// What is read does not depend on the folder the program was started in:
// a table beside the working folder is never taken for the data folder's.
TEST_F(GasTableTest, RelativePathFollowsTheDataFolderNotTheWorkingFolder) {
  Write("GASDAT.DAT", GasDatBytes(u"Krypton", u"Kr"));
  fs::create_directories(root_ / "elsewhere" / "sub");
  std::ofstream(root_ / "elsewhere" / "GASDAT.DAT", std::ios::binary) << GasDatBytes(u"Wrong", u"W");
  for (const fs::path& cwd : {root_ / "data", root_ / "elsewhere" / "sub", root_}) {
    SCOPED_TRACE(cwd.string());
    fs::current_path(cwd);
    SGasDatRecord r;
    ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
    EXPECT_EQ(GasDatNames().name, CStr(u"Krypton"));
  }
  EXPECT_EQ(ResolveGasTablePath(CFileSpec(u"..\\GASDAT.DAT")).NativePath(), (root_ / "GASDAT.DAT").string());

  // Without a data folder a relative name opens nothing.
  shell_->dataDir = CFileSpec();
  fs::current_path(root_ / "elsewhere" / "sub");
  SGasDatRecord r;
  ReadGasDat(r, CFileSpec(u"..\\GASDAT.DAT"));
  ExpectGasDatDefaults(r);
}

}  // namespace
