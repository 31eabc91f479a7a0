#include "reports/spc/SPCSampleList.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"

namespace {

struct Bytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  Bytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  Bytes& u8(uint8_t v) { return put(v); }
  Bytes& u16(uint16_t v) { return put(v); }
  Bytes& i16(int16_t v) { return put(v); }
  Bytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  Bytes& spec(const char16_t* path) {
    CFileSpec(path).Write(os);
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

std::vector<std::u16string> Paths(const CSPCSampleList& l) {
  std::vector<std::u16string> out;
  for (const CFileSpec& f : l.GetStoredFiles()) out.push_back(f.GetFullPath().Std());
  return out;
}

}  // namespace

TEST(SPCSampleListTest, EveryStoredVersionReads) {
  struct Case {
    const char* what;
    std::string bytes;
    bool folder;
  } cases[] = {
      {"version 3", Bytes().u8(3).i16(0).u16(2).spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(), false},
      {"version 2: a byte, the count, a word and a spec are passed over",
       Bytes().u8(2).i16(1).u8(0x55).u16(2).u16(0x1234).spec(u"C:\\old\\x.smp").spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(),
       true},
      {"version 1: a text after the flag, then as version 2",
       Bytes().u8(1).i16(0).str(u"old title").u8(7).u16(2).u16(9).spec(u"C:\\old\\x.smp").spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(),
       false},
  };
  for (const Case& c : cases) {
    CSPCSampleList l;
    l.SetFiles({CFileSpec(u"C:\\before.smp")});
    std::istringstream is(c.bytes, std::ios::binary);
    ASSERT_TRUE(l.Load(is)) << c.what;
    EXPECT_EQ(Paths(l), (std::vector<std::u16string>{u"C:\\s\\a.smp", u"C:\\s\\b.smp"})) << c.what;
    EXPECT_EQ(l.IsWholeFolder(), c.folder) << c.what;
    EXPECT_EQ(is.peek(), std::char_traits<char>::eof()) << c.what << ": everything consumed";
  }
}

TEST(SPCSampleListTest, WritesVersion3AndRefusesWhatItCannotHold) {
  CSPCSampleList l;
  l.SetWholeFolder(true);
  l.SetFiles({CFileSpec(u"C:\\s\\a.smp")});
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(l.Save(os));
  EXPECT_EQ(os.str(), Bytes().u8(3).i16(1).u16(1).spec(u"C:\\s\\a.smp").bytes());

  const std::string bad[] = {
      Bytes().u8(4).i16(0).u16(0).bytes(),                    // a later version
      Bytes().u8(0).i16(0).u16(0).bytes(),                    // version 0
      Bytes().u8(3).i16(0).u16(40000).spec(u"C:\\a").bytes(),  // count beyond the bytes left
      Bytes().u8(3).i16(0).u16(2).spec(u"C:\\a").bytes(),      // cut short
  };
  for (const std::string& b : bad) {
    CSPCSampleList r;
    std::istringstream is(b, std::ios::binary);
    EXPECT_FALSE(r.Load(is));
  }

  // 65,536 files do not fit the count: no count and no file is written.
  CSPCSampleList big;
  big.SetFiles(std::vector<CFileSpec>(65536, CFileSpec(u"C:\\s\\a.smp")));
  EXPECT_FALSE(big.CanStore());
  std::ostringstream bos(std::ios::binary);
  EXPECT_FALSE(big.Save(bos));
  EXPECT_LE(bos.str().size(), 3u);
}

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/spc/testing/SPCTestOptions.h"
#include "services/ui/FileListSelector.h"

using plat::testing::UiHarness;

namespace {

// A sample folder of two families: analysed and never analysed samples of
// the tests' family (gas adsorption), a porosimetry sample and a record file
// that is no sample.
class SampleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    InstallDocumentShell(shell);
    // The file subsystem makes the file manager.
    fs = std::make_unique<CFileSubsystem>(u"Zadoravo");
    fs->InitDirectoryInfos();
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo")), CFAttrDesc(0, CStr(kHg))});
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
    fs->RegisterFileKind(SFileKind(0, CStr(kHg), 4));
    plat::MakeDirs(dir.File("samples"));
    spctest::WriteSample(Path("a.smp"), {"A", 1700000000, 1, {{101, 1.0}}});
    spctest::WriteSample(Path("never.smp"), {"N", -1, 8, {}});
    spctest::WriteSample(Path("hg.smp"), {"H", 1700000000, 1, {}, "Zadoravo Hg Porosimetry"});
    spctest::WriteSample(Path("notes.anc"), {"X", 1700000000, 1, {}});
    fs->GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(Folder().GetFolder());
  }
  void TearDown() override {
    fs.reset();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::string Path(const std::string& name) const { return dir.File("samples/" + name); }
  CFileSpec Folder() const { return CFileSpec::FromNative(dir.File("samples") + "/"); }
  static std::vector<std::u16string> Names(const std::vector<CFileSpec>& files) {
    std::vector<std::u16string> out;
    for (const CFileSpec& f : files) out.push_back(f.GetFileName().Std());
    return out;
  }
  static constexpr char16_t kHg[] = u"Zadoravo Hg Porosimetry";
  std::shared_ptr<CDocumentShell> shell = std::make_shared<CDocumentShell>();
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
};

}  // namespace

TEST_F(SampleFolderTest, FolderModeListsTheFolderAgainAtEachRebuild) {
  EXPECT_EQ(Names(CSPCSampleList::ListFolderSamples(Folder(), 2)), std::vector<std::u16string>{u"a.smp"});
  EXPECT_EQ(Names(CSPCSampleList::ListFolderSamples(Folder(), 4)), std::vector<std::u16string>{u"hg.smp"});
  EXPECT_TRUE(CSPCSampleList::ListFolderSamples(CFileSpec::FromNative(dir.File("gone") + "/"), 2).empty());

  CReportListBase prototypes;
  spctest::FillSPCPrototypes(prototypes);
  spctest::CTestSPCOpt o(CFileSpec::FromNative(dir.File("f.SPC")), HRX_EDIT, &prototypes);
  o.GetVarList()->AddVariable(spctest::CTestVariable(101));
  o.GetSampleList().SetWholeFolder(true);
  o.GetSampleList().SetFiles({CFileSpec::FromNative(Path("a.smp"))});
  ASSERT_TRUE(o.GetData().Recalculate());
  EXPECT_EQ(o.GetData().GetCount(), 1u);
  // A sample analysed after the list was made takes part in the next rebuild.
  spctest::WriteSample(Path("b.smp"), {"B", 1700000100, 1, {{101, 2.0}}});
  ASSERT_TRUE(o.GetData().Recalculate());
  EXPECT_EQ(o.GetData().GetCount(), 2u);
  EXPECT_EQ(o.GetData().GetText(1, NSPC::kSortFile), CStr(u"B"));
  // An explicit list is taken as it is.
  o.GetSampleList().SetWholeFolder(false);
  EXPECT_EQ(o.GetSampleList().GetFiles().size(), 1u);
  // The same files without a copy: the stored list itself, or the folder as
  // it is now.
  std::vector<CFileSpec> listed;
  EXPECT_EQ(&o.GetSampleList().Files(listed), &o.GetSampleList().GetStoredFiles());
  o.GetSampleList().SetWholeFolder(true);
  spctest::WriteSample(Path("c.smp"), {"C", 1700000200, 1, {{101, 3.0}}});
  EXPECT_EQ(Names(o.GetSampleList().Files(listed)), (std::vector<std::u16string>{u"a.smp", u"b.smp", u"c.smp"}));
  EXPECT_EQ(Names(listed), Names(o.GetSampleList().GetFiles()));
}

TEST_F(SampleFolderTest, SelectionDialogAcceptsCancelsAndSwitchesToFolderMode) {
  UiHarness ui;
  CSPCSampleList l;
  l.SetFamily(2);
  l.SetFiles({CFileSpec::FromNative(Path("a.smp"))});

  ui.OnNextModal([&ui](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, IDC_FLIST_SEVERAL);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(l.SelectFiles(CStr(u"SPC samples")));
  EXPECT_FALSE(l.IsWholeFolder()) << "a cancelled dialog changes nothing";
  EXPECT_EQ(l.GetStoredFiles().size(), 1u);

  ui.OnNextModal([&ui](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, kAcceptButtonId);
  });
  EXPECT_TRUE(l.SelectFiles(CStr(u"SPC samples")));
  EXPECT_EQ(Names(l.GetStoredFiles()), std::vector<std::u16string>{u"a.smp"});

  // Clearing "several files" makes the folder shown the source.
  spctest::WriteSample(Path("b.smp"), {"B", 1700000100, 1, {}});
  ui.OnNextModal([&ui](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(ui.Check(d, IDC_FLIST_SEVERAL), 1) << "an explicit list: several files";
    ui.Click(d, IDC_FLIST_SEVERAL);
    ui.Process();
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("spc-sample-dialog.png")));
    ui.Click(d, kAcceptButtonId);
  });
  EXPECT_TRUE(l.SelectFiles(CStr(u"SPC samples")));
  EXPECT_TRUE(l.IsWholeFolder());
  EXPECT_EQ(Names(l.GetStoredFiles()), (std::vector<std::u16string>{u"a.smp", u"b.smp"}));
  EXPECT_TRUE(ui.Unscripted().empty());
}
