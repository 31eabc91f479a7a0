#include "adsorptive/MassSpecTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::string Pattern(const std::string& name, const std::string& masses, const std::string& intensities) {
  return name + "\t" + masses + "\n" + intensities + "\n";
}

const std::string kMassesN2 = "28\t14\t29\t0\t0\t0\t0\t0\t0\t0";
const std::string kPeaksN2 = "50\t100\t5\t0\t0\t0\t0\t0\t0\t0";
const std::string kMassesCO2 = "44\t28\t16\t12\t45\t46\t0\t0\t0\t0";
const std::string kPeaksCO2 = "100\t11.4\t9.6\t8.7\t1.2\t0.4\t0\t0\t0\t0";

TEST(MassSpecDefaults, PatternsInFileOrderWithSortedPeaksAndARepeatedNameReplaced) {
  const std::string text = "# gas\tmasses\n#\tintensities\n" + Pattern("N2", kMassesN2, kPeaksN2) +
                           Pattern("CO2", kMassesCO2, kPeaksCO2) +
                           Pattern("N2", kMassesN2, "100\t7\t0.7\t0\t0\t0\t0\t0\t0\t0") + "\n" +
                           Pattern("Ar", "40\t20\t0\t0\t0\t0\t0\t0\t0\t0", "100\t10\t0\t0\t0\t0\t0\t0\t0\t0");
  CMassSpecList list;
  ReadMassSpecDefaults(text, list);
  ASSERT_EQ(list.GetCount(), 2) << "the empty line ends the file";
  EXPECT_EQ(list.GetAt(0).name, CStr(u"N2"));
  EXPECT_EQ(list.GetAt(1).name, CStr(u"CO2"));
  // The second N2 in place of the first, largest peak first.
  EXPECT_EQ(list.GetAt(0).masses[0], 28);
  EXPECT_EQ(list.GetAt(0).intensities[0], 100);
  EXPECT_EQ(list.GetAt(0).masses[1], 14);
  const SMassSpecTableEntry& co2 = list.GetAt(1);
  for (int i = 1; i < 10; ++i) EXPECT_GE(co2.intensities[i - 1], co2.intensities[i]) << i;
  EXPECT_DOUBLE_EQ(co2.intensities[1], 11.4);
  EXPECT_EQ(co2.masses[1], 28);
  EXPECT_NEAR(co2.FractionAtMass(44), 100 / 131.3, 1e-12);
}

TEST(MassSpecDefaults, PatternShortOfNumbersEndsTheReading) {
  struct Case {
    const char* what;
    std::string text;
    int count;
  } const cases[] = {
      {"nine masses", Pattern("N2", kMassesN2, kPeaksN2) + Pattern("CO2", "44\t28\t16\t12\t45\t46\t0\t0\t0", kPeaksCO2) +
                          Pattern("Ar", kMassesN2, kPeaksN2),
       1},
      {"nine intensities", Pattern("N2", kMassesN2, kPeaksN2) + Pattern("CO2", kMassesCO2, "100\t11\t9\t8\t1\t0\t0\t0\t0"),
       1},
      {"a word for a mass", Pattern("N2", "28\tfourteen\t29\t0\t0\t0\t0\t0\t0\t0", kPeaksN2), 0},
      {"masses without intensities", "N2\t" + kMassesN2 + "\n", 0},
      // A comma is no decimal mark here, whatever the desktop's locale says.
      {"comma decimals", Pattern("CO2", kMassesCO2, "100\t11,4\t9,6\t8,7\t1,2\t0,4\t0\t0\t0\t0"), 1},
      {"an invalid pattern is dropped", Pattern("He", "4\t0\t0\t0\t0\t0\t0\t0\t0\t0", "100\t5\t0\t0\t0\t0\t0\t0\t0\t0"), 0},
  };
  for (const Case& c : cases) {
    CMassSpecList list;
    ReadMassSpecDefaults(c.text, list);
    EXPECT_EQ(list.GetCount(), c.count) << c.what;
  }
  CMassSpecList list;
  ReadMassSpecDefaults(Pattern("CO2", kMassesCO2, "100\t11,4\t9,6\t8,7\t1,2\t0,4\t0\t0\t0\t0"), list);
  EXPECT_EQ(list.GetAt(0).intensities[1], 11) << "read as far as the C format reads";
}

class MassSpecTableTest : public ::testing::Test {
 protected:
  struct Shell : CDocumentShell {
    CFileSpec GetDataDir() override { return dataDir; }
    CFileSpec dataDir;
  };
  void SetUp() override {
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    ResetMassSpecTableForTests();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
  }
  plat::testing::TempDir dir;
  std::shared_ptr<Shell> shell = std::make_shared<Shell>();
};

// The library fills from the defaults file once and keeps its own copy: a
// later change of the text file does not reach a library already written.
TEST_F(MassSpecTableTest, FilledFromTheDefaultsFileOnFirstUseAndKeptInItsOwnFile) {
  plat::WriteFileAtomic(dir.File("MS-GAS.DEF"), "#\tcomment\n" + Pattern("N2", kMassesN2, kPeaksN2) +
                                                    Pattern("CO2", kMassesCO2, kPeaksCO2));
  CMassSpecTable& table = GetMassSpecTable();
  ASSERT_EQ(table.GetList().GetCount(), 2);
  EXPECT_TRUE(CFileSpec::FromNative(dir.File("MS-GAS.DAT")).FileExists());
  SMassSpecTableEntry probe;
  probe.name = CStr(u"CO2");
  EXPECT_EQ(table.FindByName(probe).masses[0], 44);
  probe.name = CStr(u"Xe");
  EXPECT_EQ(&table.FindByName(probe), &NMassSpecList::EmptyEntry());

  ResetMassSpecTableForTests();
  plat::WriteFileAtomic(dir.File("MS-GAS.DEF"), Pattern("Ar", kMassesN2, kPeaksN2));
  CMassSpecTable& again = GetMassSpecTable();
  ASSERT_EQ(again.GetList().GetCount(), 2);
  EXPECT_EQ(again.GetList().GetAt(1).name, CStr(u"CO2"));
}

TEST_F(MassSpecTableTest, WithoutEitherFileTheLibraryIsEmpty) {
  CMassSpecTable& table = GetMassSpecTable();
  EXPECT_EQ(table.GetList().GetCount(), 0);
  EXPECT_EQ(&table.GetList().GetAt(0), &NMassSpecList::EmptyEntry());
}

// A program without a data folder has an empty library on no file, so it
// writes none in whatever folder it runs in.
TEST_F(MassSpecTableTest, WithoutADataFolderTheLibraryHasNoFile) {
  shell->dataDir = CFileSpec();
  CMassSpecTable& table = GetMassSpecTable();
  EXPECT_EQ(table.GetList().GetCount(), 0);
  EXPECT_TRUE(table.GetFileSpec().IsEmpty());
}

// The stored record: the version, the list's version and count, then per
// entry its name, intensities and masses (count and doubles).
TEST_F(MassSpecTableTest, RecordBytes) {
  plat::WriteFileAtomic(dir.File("MS-GAS.DEF"), Pattern("N2", kMassesN2, kPeaksN2));
  CMassSpecTable& table = GetMassSpecTable();
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(table.Save(os));
  std::ostringstream name(std::ios::binary);
  CStr(u"N2").Write(name);
  auto vector = [](std::initializer_list<double> v) {
    std::string s = {10, 0, 0, 0};
    for (double d : v) s.append(reinterpret_cast<const char*>(&d), sizeof d);
    return s;
  };
  const std::string expected = std::string{1, 1, 1, 0} + name.str() + vector({100, 50, 5, 0, 0, 0, 0, 0, 0, 0}) +
                               vector({14, 28, 29, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(os.str(), expected);
  // A count with its top bit set reads as an empty list.
  CMassSpecTable other(CFileSpec(), HRX_EDIT);
  std::istringstream is(std::string{1, 1, 0, '\x80'} + name.str(), std::ios::binary);
  other.Load(is);
  EXPECT_EQ(other.GetList().GetCount(), 0);
}

}  // namespace
