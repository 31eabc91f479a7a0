#include "reports/spc/SPCReportOpt.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "forms/QdMenu.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "services/IniSettings.h"
#include "reports/spc/testing/SPCTestOptions.h"

using spctest::CTestSPCOpt;
using spctest::CTestVariable;
using spctest::SSample;

namespace {

class SPCOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(580, CStr(u"Zadoravo SPC"));
    spctest::FillSPCPrototypes(prototypes);
    ini = CFileSpec::FromNative(dir.File("settings.ini"));
    const CFileSpec iniFile = ini;
    CSPCReportOpt::SetSettingsFileSource([iniFile] { return iniFile; });
  }
  void TearDown() override {
    CSPCReportOpt::SetSettingsFileSource(nullptr);
    CSPCReportOpt::SetSaveQuestion(nullptr);
    CSPCReportOpt::SetLoadQuestion(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CTestSPCOpt> Open(const std::string& name) {
    return std::make_unique<CTestSPCOpt>(Spec(name), HRX_EDIT, &prototypes);
  }
  // n records in the data of the options, from fixture samples.
  void Fill(CTestSPCOpt& o, int n) {
    std::vector<CFileSpec> files;
    for (int i = 0; i < n; ++i) {
      const std::string path = dir.File("s" + std::to_string(i) + ".smp");
      spctest::WriteSample(path, {"S" + std::to_string(i), 1700000000 + i, 0, {{101, 10.0 + i}}});
      files.push_back(CFileSpec::FromNative(path));
    }
    o.GetVarList()->AddVariable(CTestVariable(101));
    o.GetSampleList().SetFiles(files);
    ASSERT_TRUE(o.GetData().Recalculate());
    ASSERT_EQ(o.GetData().GetCount(), static_cast<size_t>(n));
  }
  int IniInt(const char16_t* key) const {
    int v = -1;
    CIniSettings(ini).ReadInt(CStr(u"public"), CStr(key), v, -1);
    return v;
  }
  size_t StoredRecords(const std::string& name) {
    auto back = Open(name);
    return back->GetData().GetCount();
  }
  plat::testing::TempDir dir;
  CReportListBase prototypes;
  CFileSpec ini;
};

}  // namespace

TEST_F(SPCOptionsTest, WholeDocumentRoundTripWithAttributes) {
  CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  {
    auto o = Open("doc.SPC");
    ASSERT_TRUE(o->IsValid());
    Fill(*o, 3);
    o->GetVarList()->AddVariable(CTestVariable(120, 4.0));
    o->SetRecalculateAlways(false);
    o->SetLabelPoints(true);
    o->SetDescription(u"Batch 7 BET");
    o->GetSampleList().SetWholeFolder(false);
    ASSERT_TRUE(o->SelectReport(CSPCGraphSet::kFirstListId));
    o->Graph(0)->SetYVariable(0, 101);
    o->Table()->AddVariableId(120);
    o->GetDefaultDestination().SetDefaults();
    ASSERT_TRUE(o->SaveAs(CFileSpec()));
    CSubsetFile* f = o->GetSubsetFile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo SPC"));
    EXPECT_EQ(f->GetAttribute(FATTR_VERSION), CStr(u"V01.00"));
    EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"SPCOpts"));
    EXPECT_EQ(f->GetAttribute(FATTR_SAMPLE_ID), CStr(u"Batch 7 BET"));
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  auto back = Open("doc.SPC");
  ASSERT_TRUE(back->IsValid());
  EXPECT_FALSE(back->IsRecalculateAlways());
  EXPECT_TRUE(back->IsLabelPoints());
  EXPECT_EQ(back->GetDescription(), CStr(u"Batch 7 BET"));
  EXPECT_EQ(back->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 101, 120}));
  EXPECT_DOUBLE_EQ(back->GetVarList()->FindVariable(120)->GetParameter(), 4.0);
  EXPECT_EQ(back->GetSampleList().GetStoredFiles().size(), 3u);
  EXPECT_TRUE(back->IsReportSelected(CSPCGraphSet::kFirstListId));
  EXPECT_EQ(back->Graph(0)->GetYVariable(0), 101);
  EXPECT_TRUE(back->Table()->IsVariableSelected(120));
  ASSERT_EQ(back->GetData().GetCount(), 3u);
  EXPECT_EQ(back->GetData().GetText(2, NSPC::kSortFile), CStr(u"S2"));
  EXPECT_EQ(back->GetData().GetRecord(1, NSPC::kSortFile)->GetValue(101).second, 11.0);
  EXPECT_EQ(back->GetData().GetFirstTime(), 1700000000);
}

TEST_F(SPCOptionsTest, SavePolicy) {
  struct Case {
    const char* what;
    bool recalculateAlways;
    int ask, write;  // -1: the key is not in the file
    bool answer, checkBox;
    int questions;
    size_t stored;
    int askAfter, writeAfter;
  } cases[] = {
      {"recalculate always: no question, no data", true, -1, -1, true, false, 0, 0, -1, -1},
      {"keys at 0: no question, data dropped", false, 0, 0, true, false, 0, 0, 0, 0},
      {"keys at 0 and write 1: no question, data kept", false, 0, 1, false, false, 0, 20, 0, 1},
      {"asked and accepted", false, -1, -1, true, false, 1, 20, 1, 1},
      {"asked, box checked, cancelled", false, 1, 1, false, true, 1, 0, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    plat::RemoveFile(ini.NativePath());
    if (c.ask >= 0) CIniSettings(ini).WriteInt(CStr(u"public"), CStr(kAskAboutSPCWriteKey), c.ask);
    if (c.write >= 0) CIniSettings(ini).WriteInt(CStr(u"public"), CStr(kWriteSPCRecalcKey), c.write);
    int questions = 0;
    CSPCReportOpt::SetSaveQuestion([&](bool* dontAsk) {
      ++questions;
      *dontAsk = c.checkBox;
      return c.answer;
    });
    const std::string name = "policy" + std::to_string(n++) + ".SPC";
    {
      auto o = Open(name);
      Fill(*o, 20);
      o->SetRecalculateAlways(c.recalculateAlways);
      ASSERT_TRUE(o->SaveAs(CFileSpec())) << c.what;
    }
    EXPECT_EQ(questions, c.questions) << c.what;
    EXPECT_EQ(StoredRecords(name), c.stored) << c.what;
    EXPECT_EQ(IniInt(kAskAboutSPCWriteKey), c.askAfter) << c.what;
    EXPECT_EQ(IniInt(kWriteSPCRecalcKey), c.writeAfter) << c.what;
  }
  // After "do not ask again" with cancel, later saves drop the data without asking.
  int asked = 0;
  CSPCReportOpt::SetSaveQuestion([&](bool*) { return ++asked, true; });
  auto o = Open("later.SPC");
  Fill(*o, 2);
  o->SetRecalculateAlways(false);
  ASSERT_TRUE(o->SaveAs(CFileSpec()));
  EXPECT_EQ(asked, 0);
  o.reset();
  EXPECT_EQ(StoredRecords("later.SPC"), 0u);
}

TEST_F(SPCOptionsTest, SaveQuestionDialogCheckedAndCancelled) {
  plat::testing::UiHarness ui;
  ui.OnNextModal([&ui](plat::Dialog& d) {
    ui.Click(d, IDC_SPC_DONT_ASK);
    ui.Click(d, plat::IDCANCEL);
  });
  auto o = Open("dialog.SPC");
  Fill(*o, 2);
  o->SetRecalculateAlways(false);
  ASSERT_TRUE(o->SaveAs(CFileSpec()));
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_EQ(IniInt(kAskAboutSPCWriteKey), 0);
  EXPECT_EQ(IniInt(kWriteSPCRecalcKey), 0);
  o.reset();
  EXPECT_EQ(StoredRecords("dialog.SPC"), 0u);
}

TEST_F(SPCOptionsTest, SixteenBitLimitsAreCheckedBeforeAByteIsWritten) {
  CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  {
    auto o = Open("limit.SPC");
    Fill(*o, 2);
    o->SetRecalculateAlways(false);
    ASSERT_TRUE(o->SaveAs(CFileSpec()));
  }
  std::string before;
  ASSERT_EQ(plat::ReadFile(Spec("limit.SPC").NativePath(), before), 0);
  {
    auto o = Open("limit.SPC");
    ASSERT_EQ(o->GetData().GetCount(), 2u);
    o->GetSampleList().SetFiles(std::vector<CFileSpec>(65536, CFileSpec(u"C:\\s\\a.smp")));
    ResetLogFrontEndForTests();
    EXPECT_FALSE(o->SaveAs(CFileSpec()));
    EXPECT_FALSE(o->SaveAs(Spec("other.SPC")));
    EXPECT_FALSE(Spec("other.SPC").FileExists()) << "no new file either";
    ASSERT_FALSE(LogStartupQueue().empty());
    EXPECT_NE(LogStartupQueue().back().text.Std().find(u"65536"), std::u16string::npos);
  }
  std::string after;
  ASSERT_EQ(plat::ReadFile(Spec("limit.SPC").NativePath(), after), 0);
  EXPECT_EQ(after, before) << "the file on disk is byte-identical";

  // Too many records: the settings are saved, the records left out, and the user told.
  auto o = Open("records.SPC");
  o->SetRecalculateAlways(false);
  std::vector<std::shared_ptr<CSPCData>> many;
  for (int i = 0; i < 65536; ++i) many.push_back(std::make_shared<CSPCData>(CFileSpec(u"C:\\s\\a.smp")));
  o->GetData().Assign(std::move(many));
  ResetLogFrontEndForTests();
  ASSERT_TRUE(o->SaveAs(CFileSpec()));
  EXPECT_EQ(LogStartupQueue().size(), 1u);
  o.reset();
  EXPECT_EQ(StoredRecords("records.SPC"), 0u);
}

TEST_F(SPCOptionsTest, DuplicateGraphSetsAreNumbered) {
  auto o = Open("dup.SPC");
  o->Graph(0)->SetYVariable(0, 101);
  o->Graph(1)->SetYVariable(0, 102);
  o->Graph(2)->SetYVariable(0, 101);
  o->NumberDuplicateGraphSets();
  EXPECT_EQ(o->Graph(0)->GetDuplicateNumber(), 1u);
  EXPECT_EQ(o->Graph(1)->GetDuplicateNumber(), 0u);
  EXPECT_EQ(o->Graph(2)->GetDuplicateNumber(), 2u);
}

TEST_F(SPCOptionsTest, DefaultFileNamesOfTheFamilies) {
  SetSPCProgramFile(CFileSpec(u"C:\\prog\\P.exe"));
  const CFileSpec gas = MakeSPCFileSpec(2);
  EXPECT_EQ(gas.GetFileName(), CStr(u"PSPC.SPC"));
  EXPECT_EQ(MakeSPCFileSpec(4).GetFileName(), CStr(u"PSPC_") + CStr(2918u) + CStr(u".SPC"));
  EXPECT_EQ(MakeSPCFileSpec(7).GetStem(), CStr(u"PSPC_") + CStr(2920u));
  EXPECT_EQ(MakeSPCFileSpec(6).GetStem(), CStr(u"PSPC_") + CStr(2921u));
  EXPECT_EQ(MakeSPCFileSpec(5).GetStem(), CStr(u"PSPC"));
  SetSPCProgramFile(CFileSpec());
}

TEST_F(SPCOptionsTest, LoadingSettingsFromAnotherFile) {
  CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  {
    auto other = Open("other.SPC");
    other->GetVarList()->AddVariable(CTestVariable(150));
    other->SetLabelPoints(true);
    Fill(*other, 1);
    other->SetRecalculateAlways(false);
    ASSERT_TRUE(other->SaveAs(CFileSpec()));
  }
  auto o = Open("mine.SPC");
  Fill(*o, 2);
  int asked = 0;
  CSPCReportOpt::SetLoadQuestion([&] { return ++asked, false; });
  EXPECT_TRUE(o->LoadSettingsFrom(Spec("other.SPC")));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(o->GetData().GetCount(), 2u) << "cancelled: unchanged";
  EXPECT_FALSE(o->IsLabelPoints());

  CSPCReportOpt::SetLoadQuestion([&] { return ++asked, true; });
  EXPECT_TRUE(o->LoadSettingsFrom(Spec("other.SPC")));
  EXPECT_TRUE(o->IsLabelPoints());
  EXPECT_NE(o->GetVarList()->FindVariable(150), nullptr);
  EXPECT_EQ(o->GetData().GetCount(), 0u) << "the other file's records belong to another data set";
  // Without records nothing is asked.
  EXPECT_TRUE(o->LoadSettingsFrom(Spec("other.SPC")));
  EXPECT_EQ(asked, 2);
}

TEST_F(SPCOptionsTest, OpenCommandConvertsLegacyDataGreysForRestrictedUsersAndOpensTheChoice) {
  // The program's menu with its SPC item, and a file subsystem with the
  // gas-adsorption family's file kind registered.
  plat::testing::UiHarness ui;
  auto shell = std::make_shared<CDocumentShell>();
  InstallDocumentShell(shell);
  WriteProfileInt(CStr(u"private"), CStr(u"RestrictUser"), 1);
  auto fs = std::make_unique<CFileSubsystem>(u"Zadoravo");
  fs->InitDirectoryInfos();
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  CQdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(plat::Resources().Define("IDR_MAINFRAME", 128)));
  ASSERT_TRUE(menu.HasItem(ID_CMD_OPEN_SPC));
  std::vector<CFileSpec> opened;
  CSPCReportOpt::SetupMenuProcessing(menu, [&opened](const std::vector<CFileSpec>& f) { opened = f; });
  menu.FireMenuInit(nullptr, 0, 0, nullptr);
  EXPECT_FALSE(menu.IsItemEnabled(ID_CMD_OPEN_SPC)) << "greyed while RestrictUser is on";
  fs.reset();
  WriteProfileInt(CStr(u"private"), CStr(u"RestrictUser"), 0);
  fs = std::make_unique<CFileSubsystem>(u"Zadoravo");
  fs->InitDirectoryInfos();
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  menu.FireMenuInit(nullptr, 0, 0, nullptr);
  EXPECT_TRUE(menu.IsItemEnabled(ID_CMD_OPEN_SPC));

  // Legacy settings of the gas-adsorption family are converted before the choice.
  plat::MakeDirs(dir.File("spc"));
  SetSPCDataDir(CFileSpec::FromNative(dir.Path() + "/"));
  SetSPCProgramFile(CFileSpec(u"C:\\prog\\P.exe"));
  CReportListBase* protos = &prototypes;
  RegisterSampleType(
      580, [protos](const CFileSpec& p, EHrxState m) { return new CTestSPCOpt(p, m, protos, 580); },
      SAMPLE_KIND_DOCUMENT);
  {
    CFileManager* fm = CFileManager::Get();
    CSubsetFile* f = fm->OpenSubsetFile(nullptr, CFileSpec::FromNative(dir.File("SPC_DATA.dat")), HRX_EDIT, false,
                                        CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    CTestSPCOpt scratch(CFileSpec(), HRX_NONE, nullptr);
    std::ostringstream body(std::ios::binary);
    scratch.GetDefaultDestination().Save(body);
    zad::WriteLE<int16_t>(body, 1);
    CStr().Write(body);
    zad::WriteLE<int16_t>(body, 0);
    CStr().Write(body);
    zad::WriteLE<int16_t>(body, 0);  // tabular
    zad::WriteLE<int16_t>(body, 1);  // recalculate always
    zad::WriteLE<double>(body, 0.2);
    zad::WriteLE<double>(body, 2.5);
    CSPCSampleList().Save(body);
    zad::WriteLE<uint16_t>(body, 0);  // label points
    zad::WriteLE<int16_t>(body, 101);
    for (int i = 0; i < 2; ++i) zad::WriteLE<double>(body, 0);
    CGraphAxisOptions axis;
    axis.Save(body);
    for (int g = 0; g < 3; ++g) {
      zad::WriteLE<int16_t>(body, g == 0 ? 102 : 0);
      for (int i = 0; i < 2; ++i) zad::WriteLE<double>(body, 0);
      axis.Save(body);
    }
    struct CRaw : CFileHrx {
      std::string b;
      EFMDataID GetTypeId() const override { return kOldRegressionType; }
      void Reset() override {}
      bool Write(std::ostream& os) override { return static_cast<bool>(os.write(b.data(), b.size())); }
    } raw;
    raw.b = body.str();
    ASSERT_TRUE(f->WriteSubset(raw));
    ASSERT_TRUE(f->Flush());
    fm->ReleaseSubsetFile(nullptr, f);
  }
  // The converted file exists by the time the selector shows: the user picks it.
  ui.AnswerNextFileDialog(LegacySPCTargetFile(2, 0).GetFullPath().Std());
  menu.FireCommand(nullptr, ID_CMD_OPEN_SPC);
  EXPECT_TRUE(LegacySPCTargetFile(2, 0).FileExists());
  // The file holds no control chart: that part is the default document.
  EXPECT_TRUE(LegacySPCTargetFile(2, 1).FileExists());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].GetFileName(), CStr(u"PSPC_Regress.SPC"));
  EXPECT_TRUE(ui.Unscripted().empty());

  ResetSampleTypesForTests();
  SetSPCDataDir(CFileSpec());
  SetSPCProgramFile(CFileSpec());
  fs.reset();
  InstallDocumentShell(nullptr);
}

TEST_F(SPCOptionsTest, SettingsRowsOfTheOptionsTable) {
  auto o = Open("rows.SPC");
  o->GetSampleList().SetFiles({CFileSpec(u"C:\\lab\\a.smp"), CFileSpec(u"C:\\lab\\b.smp")});
  o->GetVarList()->AddVariable(CTestVariable(101));
  o->GetVarList()->AddVariable(CTestVariable(120, 3.0));
  o->SetRecalculateAlways(false);
  o->SetLabelPoints(true);
  CReportPageData page(CStr(u"p"));
  o->AddReportTable(page, true, nullptr);
  auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(table, nullptr);
  std::vector<std::u16string> labels, values;
  for (size_t i = 0; i < table->GetColumn(0)->GetData()->GetCount(); ++i) {
    labels.push_back(table->GetColumn(0)->GetCellText(i).Std());
    values.push_back(table->GetColumn(1)->GetCellText(i).Std());
  }
  const std::u16string kBlank = u"  ";  // the table's blank row
  // After the title row: blank, the files, blank, the variables but the none entry, blank, two yes/no rows.
  const std::vector<std::u16string> expectedLabels = {
      CStr(3740u).Std(), kBlank, CStr(3742u).Std(), u"", u"", kBlank, CStr(3741u).Std(), u"", u"", kBlank,
      CStr(3743u).Std(), CStr(3744u).Std()};
  EXPECT_EQ(labels, expectedLabels);
  EXPECT_EQ(values[3], u"C:\\lab\\a.smp");
  EXPECT_EQ(values[4], u"C:\\lab\\b.smp");
  EXPECT_EQ(values[7], u"Var 101");
  EXPECT_EQ(values[8], u"Var 1203");
  EXPECT_EQ(values[10], CStr(10349u).Std());
  EXPECT_EQ(values[11], CStr(10348u).Std());
}

TEST_F(SPCOptionsTest, NewFileIsMarkedAsSPCOptionsAtOnce) {
  auto o = Open("new.SPC");
  CSubsetFile* f = o->GetSubsetFile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"SPCOpts"));
  EXPECT_EQ(f->GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo SPC"));
  EXPECT_EQ(&o->GetDefaultDestination(), o->GetDestination());
  EXPECT_EQ(o->GetSampleList().GetFamily(), 2) << "the family of the variable list";
  EXPECT_TRUE(o->IsRecalculateAlways());
  EXPECT_FALSE(o->IsLabelPoints());
}
