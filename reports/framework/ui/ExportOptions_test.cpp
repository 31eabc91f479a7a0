#include "reports/framework/ui/ExportOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/testing/TestSample.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ui/ExportOptionsEditor.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniSettings.h"

using plat::testing::UiHarness;
using samptest::CTestSample;
using Ed = CExportOptionsEditor;
const CReportDestSubEditor::SIds& Dest = CReportDestSubEditor::kReportIds;

namespace {

// The program's profile file: an INI file on disk.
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
  std::shared_ptr<CReportModel> CreateReportModel(const CStr& title, bool) override {
    return std::make_shared<CReportModel>(title);
  }
  void OutputReportModel(unsigned id, std::shared_ptr<CReportModel> model, CReportDest& dest,
                         const CFileSpec& out) override {
    outputs.push_back({id, model->GetTitle(), out.GetFileName(), dest.kind, model->GetPageCount()});
  }
  struct SOutput {
    unsigned frame;
    CStr title, file;
    uint16_t destination;
    size_t pages;
  };
  CIniSettings ini;
  std::vector<SOutput> outputs;
};

// A family with four flags of its own in the value.
class CFamilyOptions : public CExportOptions {
 public:
  bool extra[4] = {};
  void OnFlagsLoaded() override {
    for (int i = 0; i < 4; ++i) extra[i] = (value_ >> i) & 1;
  }
  void OnFlagsSaving() override {
    value_ = 0;
    for (int i = 0; i < 4; ++i)
      if (extra[i]) value_ |= static_cast<uint16_t>(1u << i);
  }
};

class ExportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<CIniShell>(IniFile());
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    exportDir = CFileSpec::FromNative(dir.Path()).GetFullPath();
    Write(u"ExportDirectory", exportDir.Std().c_str());
  }
  void TearDown() override {
    plat::SetMainWindow(nullptr);
    ResetSampleTypesForTests();
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec IniFile() const { return CFileSpec::FromNative(dir.File("zadoravo.ini")); }
  std::string IniText() const {
    std::ifstream in(dir.File("zadoravo.ini"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const char16_t* key, const char16_t* value) { shell->ini.WriteString(CStr(u"private"), CStr(key), CStr(value)); }
  CFileSpec File(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }

  plat::testing::TempDir dir;
  CStr exportDir;
  std::shared_ptr<CIniShell> shell;
  std::unique_ptr<CFileSubsystem> fs;
  UiHarness ui;
};

TEST_F(ExportOptionsTest, PackedFlagsReadAndWrittenInTheProfileFile) {
  Write(u"CExportFlags", u"65571");  // 0x10023
  CExportOptions o;
  o.LoadFlags();
  const bool expected[6] = {true, true, false, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o.GetFlag(i), expected[i]) << "flag " << i;
  EXPECT_EQ(o.GetValue(), 1);

  // The base class keeps no value of its own.
  o.SetFlag(3, true);
  o.SaveFlags();
  EXPECT_NE(IniText().find("CExportFlags=43"), std::string::npos) << IniText();

  CFamilyOptions fam;
  fam.extra[0] = fam.extra[3] = true;
  fam.SetFlag(2, true);
  fam.SaveFlags();
  EXPECT_NE(IniText().find("CExportFlags=589828"), std::string::npos) << "0x90004: " << IniText();
  CFamilyOptions again;
  again.LoadFlags();
  EXPECT_TRUE(again.extra[0]);
  EXPECT_FALSE(again.extra[1]);
  EXPECT_TRUE(again.extra[3]);
  EXPECT_TRUE(again.GetFlag(2));

  CExportOptions copy;
  copy.CopyFrom(again);
  EXPECT_EQ(copy.GetPacked(), again.GetPacked());
}

TEST_F(ExportOptionsTest, DestinationKeysAcceptOnlyTheirRanges) {
  struct {
    const char16_t *dest, *type, *copies;
    uint16_t wantDest, wantType, wantCopies;
  } cases[] = {
      {u"1", u"4", u"9", 1, 4, 9},
      {u"1", u"4", u"10", 1, 4, 10},  // ten, the most the copies field takes, is kept
      {u"4", u"2", u"0", 4, 2, 3},    // kind 4 is read; 0 copies keep the previous
      {u"7", u"5", u"11", 2, 1, 3},   // out of range: the current values stay
      {u"-1", u"0", u"1", 2, 0, 1},
  };
  for (const auto& c : cases) {
    Write(u"ExportDest", c.dest);
    Write(u"ExportType", c.type);
    Write(u"ExportCopies", c.copies);
    CReportDest d;
    d.exportType = 1;
    d.copies = 3;
    CExportOptions().Load(d);
    EXPECT_EQ(d.kind, c.wantDest) << "ExportDest=" << CStr(c.dest).ToUtf8();
    EXPECT_EQ(d.exportType, c.wantType) << "ExportType=" << CStr(c.type).ToUtf8();
    EXPECT_EQ(d.copies, c.wantCopies) << "ExportCopies=" << CStr(c.copies).ToUtf8();
  }

  // Kind 4 is not written back; the other keys are.
  Write(u"ExportDest", u"1");
  CReportDest d;
  d.kind = 4;
  d.FileSpec().SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
  d.exportType = 2;
  d.copies = 10;
  CExportOptions().Save(d);
  EXPECT_EQ(fs->GetExportDest(), 4);
  const std::string text = IniText();
  EXPECT_NE(text.find("ExportDest=1"), std::string::npos) << text;
  EXPECT_NE(text.find("ExportType=2"), std::string::npos);
  EXPECT_NE(text.find("ExportCopies=10"), std::string::npos) << "the copies typed are kept";
  CReportDest back;
  CExportOptions().Load(back);
  EXPECT_EQ(back.GetFileSpec().GetFolder(), d.GetFileSpec().GetFolder()) << "the export folder comes back from the file";
  EXPECT_EQ(back.copies, 10);

  // A stored folder longer than any path is cut, not trusted whole.
  Write(u"ExportDirectory", std::u16string(2000, u'x').c_str());
  CReportDest longOne;
  CExportOptions().Load(longOne);
  EXPECT_LT(longOne.GetFileSpec().GetFolder().GetLength(), 530) << "520 characters and the folder's own separators";
}

TEST_F(ExportOptionsTest, ChosenFilesAreClassifiedInListOrder) {
  struct {
    std::vector<const char*> files;
    bool s, sm, smc;
  } cases[] = {
      {{"a.SMP"}, true, true, true},
      {{"a.mth"}, false, true, true},
      {{"a.ANC"}, false, false, true},
      {{"a.ANC", "b.MTH"}, false, false, true},  // a method after conditions does not count
      {{"a.MTH", "b.SMP"}, true, true, true},
      {{"a.RPO", "b.TXT"}, false, false, false},
  };
  for (const auto& c : cases) {
    std::vector<CFileSpec> files;
    for (const char* f : c.files) files.push_back(File(f));
    SExportFileKinds k = ClassifyExportFiles(files);
    EXPECT_EQ(k.samples, c.s) << c.files[0];
    EXPECT_EQ(k.samplesOrMethods, c.sm) << c.files[0];
    EXPECT_EQ(k.samplesMethodsOrConditions, c.smc) << c.files[0];
  }
}

TEST_F(ExportOptionsTest, EditorOffersTheFlagsOfTheChosenFilesAndOkStoresThem) {
  Write(u"CExportFlags", u"4");  // flag 2 only
  CReportDest dest;
  CExportOptions options;
  auto fn = NExportOptions::GetExportFn(Ed::IDD_GASADS, CStr(u"Export Sample Files"));
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(CStr(d.GetWindowText()), u"Export Sample Files");
    for (int id : Ed::kFlagControls) EXPECT_TRUE(ui.IsEnabled(d, id)) << id;
    EXPECT_EQ(ui.Check(d, 120), plat::BST_CHECKED);
    ui.Click(d, 120);  // flag 5 follows flag 2
    EXPECT_FALSE(ui.IsEnabled(d, 121));
    ui.Click(d, 120);
    EXPECT_TRUE(ui.IsEnabled(d, 121));
    ui.Click(d, 122);
    ui.Click(d, Dest.printer);
    EXPECT_TRUE(ui.IsEnabled(d, Dest.buddy));
    EXPECT_FALSE(ui.IsEnabled(d, Dest.folder));
    ui.ClearText(d, Dest.buddy);
    ui.Type(d, Dest.buddy, u"4");
    ui.Process();
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("export-options.png")));
    ui.Click(d, plat::IDOK);
  });
  // Without the program's main frame nothing is exported, but the options were accepted and kept.
  EXPECT_FALSE(fn({File("a.SMP")}, &dest, &options));
  EXPECT_TRUE(options.GetFlag(3));
  EXPECT_EQ(dest.kind, CReportDest::kPrinter);
  EXPECT_EQ(dest.copies, 4);
  const std::string text = IniText();
  EXPECT_NE(text.find("CExportFlags=12"), std::string::npos) << text;
  EXPECT_NE(text.find("ExportDest=1"), std::string::npos);
  EXPECT_NE(text.find("ExportCopies=4"), std::string::npos);
}

TEST_F(ExportOptionsTest, ConditionsAloneResetTheFlagsAndStoreNothing) {
  Write(u"CExportFlags", u"26");  // flags 1, 3, 4
  const std::string before = IniText();
  CReportDest dest;
  CExportOptions options;
  auto fn = NExportOptions::GetExportFn(Ed::IDD_GASADS, CStr());
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(d, 125));
    for (int id : {124, 120, 122, 123}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    EXPECT_TRUE(ui.IsEnabled(d, 121));
    EXPECT_EQ(ui.Check(d, 121), plat::BST_CHECKED);
    ui.Click(d, plat::IDOK);
  });
  fn({File("a.ANC")}, &dest, &options);
  EXPECT_TRUE(options.GetFlag(0));
  EXPECT_TRUE(options.GetFlag(1)) << "flag 1 keeps its stored value";
  EXPECT_TRUE(options.GetFlag(2));
  EXPECT_FALSE(options.GetFlag(3));
  EXPECT_FALSE(options.GetFlag(4));
  EXPECT_TRUE(options.GetFlag(5));
  EXPECT_EQ(IniText(), before) << "nothing is written for conditions alone";

  // Cancel: false and nothing stored either.
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDCANCEL); });
  EXPECT_FALSE(fn({File("b.SMP")}, &dest, &options));
  EXPECT_EQ(IniText(), before);
}

TEST_F(ExportOptionsTest, EachFileThatOpensBecomesOneReportDocument) {
  CFileManager::Create(CStr(u"Zadoravo"));
  RegisterSampleType(300, [](const CFileSpec& p, EHrxState m) { return new CTestSample(p, m); }, SAMPLE_KIND_SAMPLE);
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  const CFileSpec path = File("quartz.SMP");
  {
    CTestSample s(path, HRX_EDIT);
    s.InitNew();
    ASSERT_TRUE(s.SaveAs(path));
    if (CSubsetFile* f = s.GetSubsetFile()) {
      f->SetAttribute(0, u"Zadoravo");
      f->Flush();
    }
  }
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 800, 600});
  plat::SetMainWindow(&main);
  CReportDest dest;
  CExportOptions options;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, Dest.file);
    ui.Click(d, plat::IDOK);
  });
  ASSERT_TRUE(NExportOptions::GetExportFn(Ed::IDD_GASADS, CStr())({path, File("missing.SMP")}, &dest, &options));
  ASSERT_EQ(shell->outputs.size(), 1u) << "a file that does not open is skipped";
  EXPECT_EQ(shell->outputs[0].frame, ReportFrameResourceId(2)) << "the report window of the file's family";
  EXPECT_EQ(shell->outputs[0].title, FormatStringId(NExportOptions::IDS_EXPORT_PAGE_TITLE, {CStr(u"quartz.SMP")}));
  EXPECT_EQ(shell->outputs[0].file, CStr(u"quartz") + CStr(NExportOptions::IDS_EXPORT_FILE_SUFFIX) + u".SMP");
  EXPECT_EQ(shell->outputs[0].destination, CReportDest::kFile);
  EXPECT_EQ(shell->outputs[0].pages, 1u) << "one page, titled like the document";
}

}  // namespace
