// The gas of an older sample file is looked up in every folder of the
// adsorptives' library, not only in its default save folder: a lab that
// keeps a gas of its own in a folder it added to the library gets that gas,
// not an unidentified one, when it imports an older SK file naming it; a
// gas that no folder holds leaves the sample's gas unidentified, and the
// import names the gas it did not find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FileSpec.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "documents/ui/FileLibraries.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string FindFile(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  plat::ListDir(folder, entries);
  for (const std::string& e : entries) {
    const std::string path = folder + "/" + e;
    if (e == name) return path;
    plat::FileStat st;
    if (plat::Stat(path, st) == 0 && st.isDir) {
      const std::string found = FindFile(path, name);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

TEST(GasLibraryFoldersEndToEnd, AnOlderFilesGasIsFoundInASecondFolderOfTheLibrary) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string library = FindFile(box.Docs(), "Adsorptive Properties.library-ms");
  ASSERT_FALSE(library.empty()) << Slurp(first);
  std::vector<CFileSpec> folders;
  int defaultSave = -1;
  ASSERT_TRUE(ReadLibraryFolders(CFileSpec::FromNative(library), folders, defaultSave));
  ASSERT_FALSE(folders.empty());
  const std::string shipped = FindFile(folders.front().NativePath(), "N2.ADP");
  ASSERT_FALSE(shipped.empty());

  // An older SK record whose gas byte names another gas ("OTH").
  std::string record;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SK_STATE3.DAT"), record),
            0);
  ASSERT_GT(record.size(), 717u);
  ASSERT_EQ(record[717], 2);
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  ASSERT_EQ(plat::WriteFileAtomic(src + "/SK005.DAT", record), 0);
  ASSERT_EQ(plat::WriteFileAtomic(src + "/SK004.DAT", record), 0);

  // No folder of the library holds that gas yet: the sample's gas is
  // unidentified, and the import says which gas it did not find.
  {
    const std::string out = box.File("missing.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + src + "/SK005.DAT\"\ncommand 1017\nclose\n", out), 90), 0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    EXPECT_NE(said.find("The adsorptive OTH of the older file is not among the adsorptive files."), std::string::npos)
        << said;
    zadtest::CGasAdsRecordScope records(box.Data());
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(box.Data() + "/SK005.SMP", true) : nullptr;
    ASSERT_NE(s, nullptr) << said;
    ASSERT_NE(s->GetAdsorptive(), nullptr);
    EXPECT_EQ(s->GetAdsorptive()->GetMnemonic().ToUtf8(), "??") << said;
  }

  // The lab's own gas (the shipped nitrogen's properties under the mnemonic
  // the older files give any other gas) in a folder that joins the library.
  const std::string own = box.Docs() + "/lab gases";
  plat::MakeDirs(own);
  {
    zadtest::CGasAdsRecordScope records(box.Data());
    ASSERT_TRUE(records.IsReady());
    CGasAdsAdsorptiveData gas(CFileSpec::FromNative(shipped), HRX_EDIT, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
    ASSERT_TRUE(gas.IsValid());
    gas.SetMnemonic(CStr(u"OTH"));
    gas.SetName(CStr(u"Lab gas"));
    ASSERT_NE(gas.SaveAs(CFileSpec::FromNative(own + "/LAB.ADP")), 0);
  }
  ASSERT_TRUE(CFileSpec::FromNative(own + "/LAB.ADP").FileExists());
  folders.push_back(CFileSpec::FromNative(own + "/"));
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(library), folders, defaultSave));

  const std::string out = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + src + "/SK004.DAT\"\ncommand 1017\nclose\n", out), 90), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  zadtest::CGasAdsRecordScope records(box.Data());
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(box.Data() + "/SK004.SMP", true) : nullptr;
  ASSERT_NE(s, nullptr) << said;
  ASSERT_NE(s->GetAdsorptive(), nullptr);
  EXPECT_EQ(s->GetAdsorptive()->GetMnemonic().ToUtf8(), "OTH") << said;
  EXPECT_EQ(s->GetAdsorptive()->GetName().ToUtf8(), "Lab gas") << said;
}

// The gas files the adsorptive editor offers as blend components come from
// every folder of the library, not only from its default save folder: a gas
// the lab keeps in a folder it added is on offer, and the edited file itself
// is not, while a file whose name differs from it only in case is.
TEST(GasLibraryFoldersEndToEnd, TheBlendGasCombosListTheGasesOfEveryFolderOfTheLibrary) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string library = FindFile(box.Docs(), "Adsorptive Properties.library-ms");
  ASSERT_FALSE(library.empty()) << Slurp(first);
  std::vector<CFileSpec> folders;
  int defaultSave = -1;
  ASSERT_TRUE(ReadLibraryFolders(CFileSpec::FromNative(library), folders, defaultSave));
  ASSERT_FALSE(folders.empty());
  const std::string shipped = FindFile(folders.front().NativePath(), "N2.ADP");
  ASSERT_FALSE(shipped.empty());

  // The lab's own gas in a folder that joins the library behind its default
  // save folder, and a copy of nitrogen, to be edited, beside it.
  const std::string own = box.Docs() + "/lab gases";
  plat::MakeDirs(own);
  {
    zadtest::CGasAdsRecordScope records(box.Data());
    ASSERT_TRUE(records.IsReady());
    CGasAdsAdsorptiveData gas(CFileSpec::FromNative(shipped), HRX_EDIT, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
    ASSERT_TRUE(gas.IsValid());
    gas.SetMnemonic(CStr(u"LAB"));
    gas.SetName(CStr(u"Lab gas"));
    ASSERT_NE(gas.SaveAs(CFileSpec::FromNative(own + "/LAB.ADP")), 0);
    gas.SetMnemonic(CStr(u"MIX"));
    gas.SetName(CStr(u"Edited mix"));
    ASSERT_NE(gas.SaveAs(CFileSpec::FromNative(own + "/MIX.ADP")), 0);
    // Another file, whose name differs from the edited one's only in case.
    gas.SetMnemonic(CStr(u"MX2"));
    gas.SetName(CStr(u"Other mix"));
    ASSERT_NE(gas.SaveAs(CFileSpec::FromNative(own + "/mix.ADP")), 0);
  }
  folders.push_back(CFileSpec::FromNative(own + "/"));
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(library), folders, defaultSave));

  const std::string out = box.File("edit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + own + "/MIX.ADP\nread 165\nread 167\nclose\n", out), 90), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::vector<std::string> reads = zadtest::LinesStarting(Slurp(out), "read: ");
  ASSERT_EQ(reads.size(), 2u) << Slurp(out);
  for (const std::string& r : reads) {
    EXPECT_NE(r.find("Lab gas"), std::string::npos) << r << " (the gas of the added folder)";
    EXPECT_NE(r.find("Nitrogen"), std::string::npos) << r << " (a shipped gas)";
    EXPECT_EQ(r.find("Edited mix"), std::string::npos) << r << " (never the edited file itself)";
    EXPECT_NE(r.find("Other mix"), std::string::npos) << r << " (a file whose path differs only in case is another)";
  }
}

}  // namespace
