#include "gasads/ui/GasAdsMethodWizardPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/ui/FileLibraries.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "gasads/DegasCond.h"
#include "gasads/DegasStep.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using namespace NGasAdsMethodWizard;

// The default gas-adsorption sample, whose name sequence names new methods.
class CDefaults : public CDefaultDocumentSource {
 public:
  explicit CDefaults(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return CreateGasAdsDefaultSample(path_, CStr(u"Zadoravo"), HRX_EDIT);
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};
using plat::testing::UiHarness;
using W = CGasMethodWizard;

// The editor window a method opens into, holding the record as the
// program's document windows do.
class CMethodWindow : public CContainer {
 public:
  explicit CMethodWindow(CCoordSubset* record) : record_(record) {}
  CGasAdsMethod* Method() const { return static_cast<CGasAdsMethod*>(record_.get()); }

 private:
  std::unique_ptr<CCoordSubset> record_;
};

class GasMethodWizardPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(338, CStr(u"Zadoravo"));
    if (withDefaultSample) {
      CDefaults source(Spec("default.SMP"));
      ASSERT_TRUE(files->CreateDefaultDocuments(source));
    }

    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    if (withNitrogen) Write("N2.ADP", u"Nitrogen", u"N2");
    Write("Kr.ADP", u"Krypton", u"Kr");
    Write("Ar.ADP", u"Argon", u"Ar");

    ResetLibrariesForTests();
    plat::MakeDir(dir.File("Libs"));
    plat::MakeDir(dir.File("Methods"));
    CFileSpec libs = CFileSpec::FromNative(dir.File("Libs") + "/");
    libs.SetFileName(u"x.library-ms");
    files->GetDirectoryInfo(9).SetPath(libs);
    methods = CFileSpec::FromNative(dir.File("Methods") + "/");
    ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(dir.File("Libs/Methods.library-ms")), {methods}, 0));
    SetupLibraries({3}, true);

    CCoordSubset::SetEditorFactory([this](CCoordSubset* record) -> plat::Window* {
      if (!editorOpens) return nullptr;
      opened.push_back(std::make_unique<CMethodWindow>(record));
      return opened.back().get();
    });

    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    ui.Show(main);
  }
  void TearDown() override {
    if (wizard && wizard->Exists()) wizard->DestroyWindow();
    wizard.reset();
    opened.clear();
    CCoordSubset::SetEditorFactory(nullptr);
    plat::SetMainWindow(nullptr);
    ResetLibrariesForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::vector<std::string> MethodFiles() const {
    std::vector<std::string> out;
    std::vector<std::string> all;
    plat::ListDir(dir.File("Methods"), all);
    for (const std::string& f : all)
      if (f.size() > 4 && f.substr(f.size() - 4) == ".MTH") out.push_back(f);
    return out;
  }
  bool Start() {
    wizard = std::make_unique<W>();
    const bool ok = wizard->Open(&main);
    ui.Process();
    return ok;
  }
  CMethodView& Page(int n) { return *wizard->GetMethodPages().at(static_cast<size_t>(n)); }
  std::vector<std::u16string> Results() {
    std::vector<std::u16string> out;
    for (int i = 0; i < wizard->GetResultList()->GetCount(); ++i)
      out.push_back(wizard->GetResultList()->GetText(i).Std());
    return out;
  }

  // The method as its editor holds it, saved as the user's Save would.
  CGasAdsMethod* SavedFromEditor() {
    if (opened.empty() || !opened.back()->Method()) return nullptr;
    EXPECT_TRUE(opened.back()->IsNewFile());
    EXPECT_TRUE(MethodFiles().empty()) << "nothing is written before the user saves";
    EXPECT_TRUE(opened.back()->Method()->SaveAs(CFileSpec()));
    return opened.back()->Method();
  }

  bool withNitrogen = true;
  bool withDefaultSample = true;
  bool editorOpens = true;
  std::vector<std::unique_ptr<CMethodWindow>> opened;
  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  CFileSpec methods;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<W> wizard;
};

TEST_F(GasMethodWizardPages, KindTwoWithAllResultsThroughThePagesGivesTheRulesMethod) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(ui.Grab(*wizard, UiHarness::OutputPath("gas-method-wizard-kind.png")));
  ui.Click(Page(0), W::IDC_MORPHOLOGY_FIRST + 1);
  ui.SelectListItem(Page(0), W::IDC_KIND, 2);
  ui.Process();
  EXPECT_EQ(wizard->GetMaterialKind(), 2);
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_EQ(wizard->GetCurrentIndex(), 1);
  EXPECT_TRUE(ui.Grab(*wizard, UiHarness::OutputPath("gas-method-wizard-results.png")));
  EXPECT_EQ(Results().size(), 6u) << "kind 2 offers every result";
  EXPECT_EQ(ui.Text(Page(1), W::IDC_DESCRIPTION), CStr().LoadString(IDS_DESCRIPTION_FIRST + 2).Std());
  EXPECT_EQ(wizard->GetAdsorptiveClass(), kNitrogen) << "the default nitrogen file is chosen";

  SAnswers expected;
  expected.morphology = 1;
  expected.kind = 2;
  expected.soakTemperature = 300;
  expected.adsorptive = kNitrogen;
  const SAnswers got = wizard->GetAnswers();
  EXPECT_EQ(got.morphology, 1);
  EXPECT_EQ(got.kind, 2);
  EXPECT_DOUBLE_EQ(got.soakTemperature, 300);
  EXPECT_EQ(got.results, expected.results);

  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_FALSE(wizard->GetCreatedPath().IsEmpty());
  EXPECT_EQ(wizard->GetCreatedPath().GetFolder(), methods.GetFolder());
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_NE(SavedFromEditor(), nullptr);
  ASSERT_EQ(MethodFiles().size(), 1u);
  EXPECT_EQ(wizard->GetCreatedPath().GetFullPath().Find(CStr(u"*")), -1) << "a real, numbered name";

  std::unique_ptr<CGasAdsMethod> m(
      static_cast<CGasAdsMethod*>(CreateGasAdsMethod(wizard->GetCreatedPath(), HRX_READER)));
  ASSERT_TRUE(m && m->IsValid());
  auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(m->GetAnalysisConditions());
  ASSERT_NE(analysis, nullptr);
  const auto rows = PressureRows(expected);
  ASSERT_EQ(analysis->PressureTable.GetCount(), static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_DOUBLE_EQ(analysis->PressureTable.GetRow(static_cast<int>(i)).Value(1), rows[i].relativePressure) << i;
  EXPECT_EQ(analysis->FreeSpace.FreeSpaceType, 2);
  auto* degas = dynamic_cast<CDegasCond*>(m->GetDegasConditions());
  ASSERT_TRUE(degas && degas->Steps);
  ASSERT_EQ(degas->Steps->GetCount(), 2);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(m->GetReportOptions());
  ASSERT_NE(options, nullptr);
  for (uint16_t id : {100, 102, 103, 105, 106, 107, 108, 118}) EXPECT_TRUE(options->IsReportSelected(id)) << id;
  EXPECT_FALSE(options->IsReportSelected(104));
}

// Finish takes the name for good: the default sample's sequence moves on
// and is saved, so the next method gets the next number even when the
// first was closed without saving.
TEST_F(GasMethodWizardPages, FinishAdvancesTheDefaultSamplesSequence) {
  CSampleBase* defaults = files->GetDefaultSample(300);
  ASSERT_NE(defaults, nullptr);
  const uint32_t before = defaults->GetNamingControl().GetSequence();
  std::vector<CFileSpec> made;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(Start());
    ui.Click(Page(0), CMethodView::IDC_NEXT);
    ui.Process();
    ui.Click(Page(1), CMethodView::IDC_NEXT);
    ui.Process();
    ASSERT_FALSE(wizard->GetCreatedPath().IsEmpty());
    made.push_back(wizard->GetCreatedPath());
    EXPECT_EQ(defaults->GetNamingControl().GetSequence(), before + 1 + static_cast<uint32_t>(run));
    ASSERT_EQ(opened.size(), 1u);
    // The method is closed without saving: no file, and its number stays used.
    opened.clear();
    EXPECT_TRUE(MethodFiles().empty());
  }
  EXPECT_FALSE(made[0] == made[1]) << made[0].GetFullPath().ToUtf8();
  // The advanced number is in the default sample's file.
  std::unique_ptr<CSampleBase> reread(CreateGasAdsDefaultSample(Spec("default.SMP"), CStr(u"Zadoravo"), HRX_READER));
  ASSERT_TRUE(reread && reread->IsValid());
  EXPECT_EQ(reread->GetNamingControl().GetSequence(), before + 2);
}

// The new method names its samples into the samples folder, not into the
// folder the default sample's naming held.
TEST_F(GasMethodWizardPages, TheMethodsNamingStartsInTheSamplesFolder) {
  CSampleBase* defaults = files->GetDefaultSample(300);
  ASSERT_NE(defaults, nullptr);
  const CStr samples = files->GetSampleDirectory();
  const CStr elsewhere = CStr::FromUtf8(dir.File("elsewhere") + "/");
  ASSERT_FALSE(samples == elsewhere);
  defaults->GetNamingControl().SetOwnDirectory(true);
  defaults->GetNamingControl().SetDirectory(elsewhere);
  ASSERT_TRUE(defaults->SaveAs(CFileSpec()));
  ASSERT_TRUE(Start());
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_NE(opened.back()->Method(), nullptr);
  EXPECT_EQ(opened.back()->Method()->GetNamingControl().GetDirectory().ToUtf8(), samples.ToUtf8());
}

TEST_F(GasMethodWizardPages, CancelCreatesNothing) {
  ASSERT_TRUE(Start());
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  ui.Click(Page(1), CMethodView::IDC_CANCEL);
  ui.Process();
  EXPECT_TRUE(MethodFiles().empty());
  EXPECT_TRUE(wizard->GetCreatedPath().IsEmpty());
}

TEST_F(GasMethodWizardPages, LowAreaKindOffersNitrogenAndKryptonAndKeepsTicksAcrossKinds) {
  ASSERT_TRUE(Start());
  // Kind 0 is selected at start: argon is not offered.
  auto* combo = wizard->GetAdsorptiveCombo();
  ASSERT_NE(combo, nullptr);
  std::vector<std::u16string> names;
  for (int i = 0; i < combo->GetCount(); ++i) names.push_back(combo->GetText(i).Std());
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Argon"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Krypton"), 1);
  EXPECT_EQ(Results().size(), 4u);

  // The BJH desorption tick (choice 5) is cleared, then the kind changes twice.
  auto* list = wizard->GetResultList();
  for (int i = 0; i < list->GetCount(); ++i)
    if (list->GetItemData(i) == 5) list->SetCheckNotify(i, false);
  ui.SelectListItem(Page(0), W::IDC_KIND, 6);
  ui.Process();
  EXPECT_EQ(Results().size(), 1u);
  EXPECT_DOUBLE_EQ(wizard->GetAnswers().soakTemperature, 40);
  ui.SelectListItem(Page(0), W::IDC_KIND, 1);
  ui.Process();
  names.clear();
  for (int i = 0; i < combo->GetCount(); ++i) names.push_back(combo->GetText(i).Std());
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Argon"), 1) << "the filter is off for kind 1";
  EXPECT_FALSE(wizard->IsResultChecked(5)) << "the cleared tick survives the rebuilds";
  EXPECT_TRUE(wizard->IsResultChecked(4));

  // Krypton on kind 0 leaves the one BET choice.
  ui.SelectListItem(Page(0), W::IDC_KIND, 0);
  ui.Process();
  const int kr = combo->FindStringExact(CStr(u"Krypton"));
  ASSERT_GE(kr, 0);
  ui.SelectListItem(Page(1), W::IDC_ADSORPTIVE, kr);
  ui.Process();
  EXPECT_EQ(wizard->GetAdsorptiveClass(), kKrypton);
  EXPECT_EQ(Results().size(), 1u);

  // Finished with krypton: one row, Po option 2, and the method holds krypton.
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_FALSE(wizard->GetCreatedPath().IsEmpty());
  ASSERT_NE(SavedFromEditor(), nullptr);
  std::unique_ptr<CGasAdsMethod> m(
      static_cast<CGasAdsMethod*>(CreateGasAdsMethod(wizard->GetCreatedPath(), HRX_READER)));
  auto* analysis = m ? dynamic_cast<CGasAdsAnalysisCond*>(m->GetAnalysisConditions()) : nullptr;
  ASSERT_NE(analysis, nullptr);
  ASSERT_EQ(analysis->PressureTable.GetCount(), 1);
  EXPECT_DOUBLE_EQ(analysis->PressureTable.GetRow(0).Value(1), 0.25);
  EXPECT_EQ(analysis->PoAndT.PoOption, 2);
  ASSERT_TRUE(analysis->AnalysisAdsorptive);
  EXPECT_EQ(analysis->AnalysisAdsorptive->GetMnemonic(), CStr(u"Kr"));
}

TEST_F(GasMethodWizardPages, NothingTickedKeepsTheWizardOpenWithoutAFile) {
  ASSERT_TRUE(Start());
  auto* list = wizard->GetResultList();
  for (int i = 0; i < list->GetCount(); ++i) list->SetCheckNotify(i, false);
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  CLogQuietScope quiet;
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_FALSE(quiet.HeldBack().empty());
  EXPECT_EQ(quiet.HeldBack()[0], CStr(IDS_NOTHING_TICKED));
  EXPECT_TRUE(wizard->Exists());
  EXPECT_TRUE(MethodFiles().empty());
}

// An adsorptive combo left with no entry chosen: the method analyses with
// the default nitrogen, as the wizard proposed it, and is written.
TEST_F(GasMethodWizardPages, NoAdsorptiveChosenTakesTheDefaultNitrogen) {
  ASSERT_TRUE(Start());
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_NE(wizard->GetAdsorptiveCombo(), nullptr);
  wizard->GetAdsorptiveCombo()->SetCurSel(-1, false);
  CLogQuietScope quiet;
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_NE(SavedFromEditor(), nullptr);
  ASSERT_EQ(MethodFiles().size(), 1u);
  std::unique_ptr<CGasAdsMethod> m(
      static_cast<CGasAdsMethod*>(CreateGasAdsMethod(wizard->GetCreatedPath(), HRX_READER)));
  ASSERT_TRUE(m && m->IsValid());
  auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(m->GetAnalysisConditions());
  ASSERT_TRUE(analysis && analysis->AnalysisAdsorptive);
  EXPECT_EQ(analysis->AnalysisAdsorptive->GetMnemonic(), CStr(u"N2"));
}

// A method whose editor cannot open is not left behind as a file: the user
// is told, and the wizard closes.
TEST_F(GasMethodWizardPages, AMethodWhoseEditorCannotOpenLeavesNoFile) {
  editorOpens = false;
  ASSERT_TRUE(Start());
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  CLogQuietScope quiet;
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].Find(CStr(u".MTH")), -1) << quiet.HeldBack()[0].ToUtf8();
  EXPECT_TRUE(MethodFiles().empty());
  EXPECT_TRUE(wizard->GetCreatedPath().IsEmpty());
  EXPECT_FALSE(wizard->Exists()) << "the wizard closes";
}

// Another method, new and not yet saved, is open for editing under the
// name the wizard comes to: the wizard's method record cannot be made
// there. The user is told which file, the wizard stays open, and the other
// method is left alone.
TEST_F(GasMethodWizardPages, AMethodThatCannotBeMadeAtItsPathIsSaidAndTheWizardStaysOpen) {
  ASSERT_TRUE(Start());
  ui.Click(Page(0), CMethodView::IDC_NEXT);
  ui.Process();
  CFileSpec next;
  ASSERT_TRUE(wizard->NewMethodFileName(W::kSampleDataId, next));
  std::unique_ptr<CGasAdsMethod> other(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(next, HRX_EDIT)));
  ASSERT_TRUE(other && other->IsValid());
  {
    CLogQuietScope quiet;
    ui.Click(Page(1), CMethodView::IDC_NEXT);
    ui.Process();
    ASSERT_EQ(quiet.HeldBack().size(), 1u);
    EXPECT_EQ(quiet.HeldBack()[0], CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % next.GetDisplayPath().ToWide()));
  }
  EXPECT_TRUE(wizard->Exists()) << "Finish failed: the wizard stays open";
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(wizard->GetCreatedPath().IsEmpty());
  EXPECT_TRUE(other->IsValid());
  EXPECT_TRUE(MethodFiles().empty());

  // The name is used up: the next Finish takes the next one.
  CLogQuietScope quiet;
  ui.Click(Page(1), CMethodView::IDC_NEXT);
  ui.Process();
  EXPECT_TRUE(quiet.HeldBack().empty()) << quiet.HeldBack()[0].ToUtf8();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_FALSE(wizard->GetCreatedPath() == next);
}

class GasMethodWizardNoNitrogen : public GasMethodWizardPages {
 protected:
  void SetUp() override {
    withNitrogen = false;
    GasMethodWizardPages::SetUp();
  }
};

// The message says whether the adsorptive library is there: one that exists
// without a nitrogen file is not reported as missing.
TEST_F(GasMethodWizardNoNitrogen, TheWizardDoesNotStart) {
  for (bool library : {true, false}) {
    SCOPED_TRACE(library ? "with the adsorptive library" : "without it");
    ResetLibrariesForTests();
    if (library) {
      CFileSpec lib = CFileSpec::FromNative(dir.File("Libs/") + GetLibraryFileName(0).ToUtf8());
      ASSERT_TRUE(WriteLibraryFile(lib, {CFileSpec::FromNative(dir.File("ads") + "/")}, 0));
    } else {
      plat::RemoveFile(dir.File("Libs/") + GetLibraryFileName(0).ToUtf8());
    }
    SetupLibraries({0, 3}, true);
    ASSERT_EQ(LibraryExists(0), library);
    CLogQuietScope quiet;
    EXPECT_FALSE(Start());
    ASSERT_FALSE(quiet.HeldBack().empty());
    EXPECT_EQ(quiet.HeldBack()[0], CStr(library ? IDS_NO_NITROGEN_LIBRARY : IDS_NO_NITROGEN));
    EXPECT_FALSE(wizard->Exists());
    EXPECT_TRUE(MethodFiles().empty());
  }
}

class GasMethodWizardNoNameSequence : public GasMethodWizardPages {
 protected:
  void SetUp() override {
    withDefaultSample = false;
    GasMethodWizardPages::SetUp();
  }
};

TEST_F(GasMethodWizardNoNameSequence, NoFileNamedAfterThePatternIsWritten) {
  CLogQuietScope quiet;
  EXPECT_FALSE(Start());
  ASSERT_FALSE(quiet.HeldBack().empty());
  EXPECT_NE(quiet.HeldBack()[0].Find(CStr(u"could not be created")), -1) << quiet.HeldBack()[0].ToUtf8();
  EXPECT_TRUE(MethodFiles().empty());
}

}  // namespace
