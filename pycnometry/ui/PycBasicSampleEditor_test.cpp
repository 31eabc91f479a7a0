// The main page of a pycnometer sample in a document window (offscreen):
// which parts it shows by the instrument model, the sample mass from a
// balance on a pseudo-terminal (a good reading, a garbled one, a silent
// balance), the conditions page with its five-cycle rule, and conditions
// taken from a file that does not read.
#include "pycnometry/ui/PycBasicSampleEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/QdNumericEditField.h"
#include "platform/FileSystem.h"
#include "platform/testing/PseudoTerminal.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/ui/PycAnalCondEditor.h"
#include "pycnometry/ui/PycReportOptsEditor.h"
#include "pycnometry/ui/PycnometryPages.h"
#include "services/IniSettings.h"

using NPyc::CAnalCondEditor;
using NPyc::CBasicSampleEditor;
using NPyc::CSampleZiri;
using plat::testing::UiHarness;

namespace {

constexpr const char16_t* kApp = u"Zadoravo";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<CStr> ShownMessages() {
  std::vector<CStr> shown;
  for (const SLogEntry& e : LogStartupQueue())
    if (!e.quiet) shown.push_back(e.text);
  return shown;
}

class PycBasicSampleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(kApp));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS, SUBSET_PYC_ANALYSIS_CONDITIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(kApp));
    UseModel(true, false);
    NPyc::InstallPycReportLists();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    NPyc::InstallPycnometryPages();
  }
  void TearDown() override {
    CDocumentContainer::SetPageProvider(nullptr);
    CCommBalance::SetSettingsSource(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }

  // Foam specimens (7168) and the cup on the instrument (7169) by model.
  void UseModel(bool foam, bool cupOnInstrument) {
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(kApp), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(
                                          {{7168, foam}, {7169, cupOnInstrument}, {7170, true}, {7171, true}})));
    SelectSubsetOptions(CStr(kApp));
  }

  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }

  CFileSpec WriteSample(const char* name, int cycles, bool precision, double mass) {
    const CFileSpec spec = Spec(name);
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Quartz"));
    s->GetPycSampleInfo()->SetSampleMass(mass);
    s->GetAnalysisCond()->Data().numCycles = static_cast<uint16_t>(cycles);
    s->GetAnalysisCond()->Data().useRunPrecision = precision;
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return spec;
  }

  struct SOpen {
    CSampleZiri* sample = nullptr;
    std::unique_ptr<CDocumentContainer> container;
    CQdEditor* page = nullptr;
  };
  SOpen Open(const CFileSpec& spec, int view) {
    SOpen o;
    o.sample = static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT));
    o.container = std::make_unique<CDocumentContainer>(o.sample, true);
    EXPECT_TRUE(o.container->Create({0, 0, 1060, 700}, &main));
    ui.Show(main);
    o.container->ShowWindow(true);
    if (view != 0) o.container->SelectView(view);
    for (int i = 0; i < 3; ++i) ui.Process();
    if (!o.container->GetPages().empty()) o.page = o.container->GetPages().front();
    return o;
  }
  // The page of that kind, shown as its tab shows it.
  template <class T>
  T* PageOf(SOpen& o) {
    const auto& pages = o.container->GetPages();
    for (size_t i = 0; i < pages.size(); ++i)
      if (auto* t = dynamic_cast<T*>(pages[i])) {
        o.container->ShowPage(static_cast<int>(i));
        for (int k = 0; k < 3; ++k) ui.Process();
        return t;
      }
    return nullptr;
  }

  plat::testing::TempDir dir;
  plat::MainFrame main;
  UiHarness ui;
};

TEST_F(PycBasicSampleEditorTest, TheOverviewIsTheMainPageWithThePartsOfTheModel) {
  struct SCase {
    bool foam, cupOnInstrument;
  };
  for (const SCase c : {SCase{true, false}, SCase{false, true}}) {
    UseModel(c.foam, c.cupOnInstrument);
    SOpen o = Open(WriteSample(c.foam ? "foam.SMP" : "plain.SMP", 5, false, 2.0), 0);
    auto* page = dynamic_cast<CBasicSampleEditor*>(o.page);
    ASSERT_NE(page, nullptr) << "the overview is the main page";
    EXPECT_EQ(ui.Text(*page, 1012), u"Quartz");
    EXPECT_TRUE(ui.IsVisible(*page, CBasicSampleEditor::IDC_MASS));
    // The geometry of foam specimens only on models that measure them.
    EXPECT_EQ(ui.IsVisible(*page, CBasicSampleEditor::IDC_GEOMETRY), c.foam);
    // The user picks the cup only where the instrument does not know it
    // (and the program shows cups).
    EXPECT_FALSE(ui.IsVisible(*page, NPyc::CCupSelector::IDC_TITLE) && c.cupOnInstrument);
    // A standard analysis chooses its reports here; the report list has
    // one line per named entry.
    EXPECT_TRUE(ui.IsVisible(*page, CBasicSampleEditor::IDC_REPORTS));
    ASSERT_NE(page->GetReportList(), nullptr);
    EXPECT_GT(page->GetReportList()->GetCount(), 5);
    EXPECT_TRUE(ui.IsEnabled(*page, CBasicSampleEditor::IDC_TAKE_OVER));
    // The report options and the conditions are taken from their files.
    EXPECT_TRUE(ui.IsVisible(*page, CBasicSampleEditor::IDC_REPORT_OPTIONS));
    EXPECT_TRUE(ui.IsVisible(*page, NPyc::CNoviceAnlCondSubEditor::IDC_CONDITIONS));
  }
}

TEST_F(PycBasicSampleEditorTest, AForeignTechniqueHidesTheReportListAndAnAnalysedSampleLocksTheTakeOver) {
  const CFileSpec spec = WriteSample("t.SMP", 5, false, 2.0);
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    s->GetAnalysisCond()->Data().technique = NPyc::EAnalType(1);
    s->SetStatus(2);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  SOpen o = Open(spec, 0);
  auto* page = dynamic_cast<CBasicSampleEditor*>(o.page);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(ui.IsVisible(*page, CBasicSampleEditor::IDC_REPORTS));
  EXPECT_FALSE(ui.IsVisible(*page, CBasicSampleEditor::IDC_REPORTS_LABEL));
  EXPECT_FALSE(ui.IsEnabled(*page, CBasicSampleEditor::IDC_TAKE_OVER));
}

TEST_F(PycBasicSampleEditorTest, TheBalanceFillsTheMassAndAGarbledOrSilentBalanceChangesNothing) {
  plat::testing::PseudoTerminal pty;
  ASSERT_TRUE(pty.IsOpen());
  CIniSettings settings{CFileSpec::FromNative(dir.File("zadoravo.ini"))};
  settings.WriteSectionInt(1, u"Balances", 1);
  settings.WriteSectionString(1, u"BalancePort", CStr::FromUtf8(pty.DevicePath()));
  settings.WriteSectionString(1, u"BalanceParam", u"9600,n,7,2");
  CCommBalance::SetSettingsSource([&settings] { return &settings; });
  // The process's connection may still be open on the line of an earlier
  // test: opened anew, it reads this test's settings.
  CCommBalance::Instance().Open();
  SOpen o = Open(WriteSample("b.SMP", 5, false, 1.0), 0);
  auto* page = dynamic_cast<CBasicSampleEditor*>(o.page);
  ASSERT_NE(page, nullptr);
  CCommBalance& balance = CCommBalance::Instance();
  ASSERT_TRUE(balance.IsOpen());
  ASSERT_EQ(page->GetBalance(), &balance);
  NPyc::CSampleInfoZiri& info = *o.sample->GetPycSampleInfo();
  auto poll = [&](const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds && !done(); ++i) {
      balance.Receive();
      ui.Process();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  ui.Focus(*page, CBasicSampleEditor::IDC_MASS);
  ui.Process();
  ResetLogFrontEndForTests();
  ASSERT_TRUE(pty.Send("12.3456 g\r\n"));
  poll([&] { return info.GetSampleMass().GetValue() != 1.0; }, 20000);
  EXPECT_NEAR(info.GetSampleMass().GetValue(), 12.3456, 1e-9);
  EXPECT_NE(ui.Text(*page, CBasicSampleEditor::IDC_MASS).find(u"12.34"), std::u16string::npos);
  EXPECT_TRUE(o.container->IsModified());
  EXPECT_TRUE(ShownMessages().empty());

  // Garbled: no reading, one message however often it comes.
  ASSERT_TRUE(pty.Send("1.2.3 g\r\n"));
  poll([] { return !ShownMessages().empty(); }, 20000);
  ASSERT_TRUE(pty.Send("--7 g\r\n1.2.3 g\r\n"));
  poll([] { return false; }, 200);
  EXPECT_NEAR(info.GetSampleMass().GetValue(), 12.3456, 1e-9);
  const std::vector<CStr> shown = ShownMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown.front().Std().find(u"1.2.3"), std::u16string::npos) << shown.front().ToUtf8();

  // Silent: the page waits without a reading and without a message.
  ResetLogFrontEndForTests();
  poll([] { return false; }, 300);
  EXPECT_NEAR(info.GetSampleMass().GetValue(), 12.3456, 1e-9);
  EXPECT_TRUE(ShownMessages().empty());
  o.container.reset();
  EXPECT_EQ(balance.GetReceiverCount(), 0) << "the page detached itself";
}

TEST_F(PycBasicSampleEditorTest, RunPrecisionNeedsFiveCyclesWhateverElseIsTicked) {
  // A stored tick with four cycles is put right when the page opens.
  SOpen o = Open(WriteSample("p.SMP", 4, true, 1.0), 1);
  CAnalCondEditor* page = PageOf<CAnalCondEditor>(o);
  ASSERT_NE(page, nullptr);
  NPyc::SAnalCondZiriData& d = o.sample->GetAnalysisCond()->Data();
  EXPECT_FALSE(d.useRunPrecision);
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_TOLERANCE));
  // Another check box ticked: every rule runs again, and the five-cycle
  // rule is one of them.
  ui.Click(*page, CAnalCondEditor::IDC_P1_RECORD);
  ui.Process();
  EXPECT_TRUE(d.p1RecordEquilibration);
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_P1_CYCLES));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  ui.Click(*page, CAnalCondEditor::IDC_END_BY_LAST);
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_INTERVAL));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RATE));

  // Five cycles: the box can be ticked, its tolerance follows the tick.
  ui.ClearText(*page, CAnalCondEditor::IDC_CYCLES);
  ui.Type(*page, CAnalCondEditor::IDC_CYCLES, u"5");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(d.numCycles, 5);
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_TOLERANCE));
  ui.Click(*page, CAnalCondEditor::IDC_RUN_PRECISION);
  ui.Process();
  EXPECT_TRUE(d.useRunPrecision);
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_TOLERANCE));

  // Back to four: the tick goes and both are greyed.
  ui.ClearText(*page, CAnalCondEditor::IDC_CYCLES);
  ui.Type(*page, CAnalCondEditor::IDC_CYCLES, u"4");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(d.numCycles, 4);
  EXPECT_FALSE(d.useRunPrecision);
  EXPECT_EQ(ui.Check(*page, CAnalCondEditor::IDC_RUN_PRECISION), plat::BST_UNCHECKED);
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_TOLERANCE));
  ui.Click(*page, CAnalCondEditor::IDC_P2_RECORD);
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));

  // Five again: the box can be ticked again, but the tick the cycles took
  // away is not put back behind the user's back.
  ui.ClearText(*page, CAnalCondEditor::IDC_CYCLES);
  ui.Type(*page, CAnalCondEditor::IDC_CYCLES, u"5");
  ui.Tab();
  ui.Process();
  EXPECT_FALSE(d.useRunPrecision);
  EXPECT_EQ(ui.Check(*page, CAnalCondEditor::IDC_RUN_PRECISION), plat::BST_UNCHECKED);
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_RUN_PRECISION));
  EXPECT_FALSE(ui.IsEnabled(*page, CAnalCondEditor::IDC_TOLERANCE));
}

TEST_F(PycBasicSampleEditorTest, TheAnalysisTypeShowsItsGroupsOnFoamModels) {
  SOpen o = Open(WriteSample("f.SMP", 5, false, 1.0), 1);
  CAnalCondEditor* page = PageOf<CAnalCondEditor>(o);
  ASSERT_NE(page, nullptr);
  NPyc::SAnalCondZiriData& d = o.sample->GetAnalysisCond()->Data();
  EXPECT_TRUE(ui.IsVisible(*page, CAnalCondEditor::IDC_TYPE));
  EXPECT_TRUE(ui.IsVisible(*page, CAnalCondEditor::IDC_P1_RECORD));
  EXPECT_FALSE(ui.IsVisible(*page, CAnalCondEditor::IDC_RESIN));
  ui.SelectListItem(*page, CAnalCondEditor::IDC_TYPE, 4);
  ui.Process();
  EXPECT_EQ(d.technique, NPyc::EAnalType(4));
  EXPECT_FALSE(ui.IsVisible(*page, CAnalCondEditor::IDC_P1_RECORD));
  EXPECT_TRUE(ui.IsVisible(*page, CAnalCondEditor::IDC_RESIN));
  EXPECT_TRUE(ui.IsVisible(*page, CAnalCondEditor::IDC_INITIAL));
  EXPECT_FALSE(ui.IsVisible(*page, CAnalCondEditor::IDC_LOW));
  ui.SelectListItem(*page, CAnalCondEditor::IDC_TYPE, 5);
  ui.Process();
  EXPECT_FALSE(ui.IsVisible(*page, CAnalCondEditor::IDC_INITIAL));
  EXPECT_TRUE(ui.IsVisible(*page, CAnalCondEditor::IDC_FRACTURE));
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_FRACTURE));

  UseModel(false, true);
  SOpen plain = Open(WriteSample("g.SMP", 5, false, 1.0), 1);
  CAnalCondEditor* other = PageOf<CAnalCondEditor>(plain);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(ui.IsVisible(*other, CAnalCondEditor::IDC_TYPE));
  EXPECT_TRUE(ui.IsVisible(*other, CAnalCondEditor::IDC_P2_RECORD));
  EXPECT_FALSE(ui.IsVisible(*other, CAnalCondEditor::IDC_RESIN));
}

TEST_F(PycBasicSampleEditorTest, ConditionsFromADamagedFileLeaveTheRecordAsItWas) {
  // A conditions file, whole and cut short.
  const CFileSpec good = Spec("good.ANC");
  {
    std::unique_ptr<CCoordSubset> c(NPyc::CreatePycAnalysisCond(good, HRX_EDIT));
    auto* conditions = dynamic_cast<NPyc::CAnalysisCondZiri*>(c.get());
    ASSERT_TRUE(conditions);
    conditions->Data().numCycles = 12;
    conditions->Data().gas = CStr(u"Nitrogen");
    ASSERT_TRUE(conditions->SaveAs(CFileSpec()));
  }
  const std::string whole = ReadAll(dir.File("good.ANC"));
  std::ofstream(dir.File("cut.ANC"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  const CFileSpec spec = WriteSample("n.SMP", 7, true, 1.0);
  std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
  NPyc::CAnalysisCondZiri& record = *s->GetAnalysisCond();
  ResetLogFrontEndForTests();
  EXPECT_FALSE(NPyc::LoadConditionsFrom(record, Spec("cut.ANC")));
  EXPECT_EQ(record.Data().numCycles, 7);
  EXPECT_TRUE(record.Data().useRunPrecision);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_NE(ShownMessages().front().Std().find(u"cut.ANC"), std::u16string::npos);
  EXPECT_TRUE(NPyc::LoadConditionsFrom(record, good));
  EXPECT_EQ(record.Data().numCycles, 12);
  EXPECT_EQ(record.Data().gas, u"Nitrogen");
}

// Conditions read into an open page (another file's, another sample's) keep
// the values of the members the analysis does not use as they were sent,
// outside their range too: the page shows them greyed and changes nothing
// the user did not touch. Such a field stops nothing while greyed; ticked
// into use, it must be given a value first.
TEST_F(PycBasicSampleEditorTest, ConditionsReadIntoTheOpenPageKeepTheirUnusedValues) {
  const CFileSpec sent = Spec("sent.ANC");
  {
    std::unique_ptr<CCoordSubset> c(NPyc::CreatePycAnalysisCond(sent, HRX_EDIT));
    auto* conditions = dynamic_cast<NPyc::CAnalysisCondZiri*>(c.get());
    ASSERT_TRUE(conditions);
    conditions->Data().p2RecordEquilibration = false;
    conditions->Data().p2EquilibrationCycles = 0;
    conditions->Data().p2EquilibrationPoints = 0;
    ASSERT_TRUE(conditions->SaveAs(CFileSpec()));
  }
  SOpen o = Open(WriteSample("u.SMP", 6, false, 1.0), 1);
  CAnalCondEditor* page = PageOf<CAnalCondEditor>(o);
  ASSERT_NE(page, nullptr);
  NPyc::SAnalCondZiriData& d = o.sample->GetAnalysisCond()->Data();
  ASSERT_TRUE(NPyc::LoadConditionsFrom(*o.sample->GetAnalysisCond(), sent));
  o.container->RefreshAll();
  ui.Process();
  EXPECT_EQ(d.p2EquilibrationCycles, 0);
  EXPECT_EQ(d.p2EquilibrationPoints, 0);
  for (int id : {CAnalCondEditor::IDC_P2_CYCLES, CAnalCondEditor::IDC_P2_POINTS}) {
    EXPECT_EQ(ui.Text(*page, id), u"0") << id;
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  }
  EXPECT_FALSE(o.container->HasFieldErrors());
  // Refreshed again, still as sent.
  page->UpdateFields();
  EXPECT_EQ(d.p2EquilibrationCycles, 0);
  ui.Click(*page, CAnalCondEditor::IDC_P2_RECORD);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, CAnalCondEditor::IDC_P2_CYCLES));
  EXPECT_TRUE(o.container->HasFieldErrors()) << "a count of 0 in use";
  EXPECT_EQ(d.p2EquilibrationCycles, 0);
}

TEST_F(PycBasicSampleEditorTest, MethodsAndTheDefaultSampleHaveTheirOwnMainPage) {
  const CFileSpec spec = Spec("m.MTH");
  {
    std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(spec, HRX_EDIT));
    auto* method = dynamic_cast<CSampleZiri*>(m.get());
    ASSERT_TRUE(method);
    method->GetPycSampleInfo()->SetDescription(CStr(u"Beads method"));
    ASSERT_TRUE(method->SaveAs(CFileSpec()));
  }
  auto* method = static_cast<CSampleZiri*>(NPyc::CreatePycMethod(spec, HRX_EDIT));
  method->ReadFromFile(method->GetSubsetFile());
  CDocumentContainer window(method, true);
  ASSERT_TRUE(window.Create({0, 0, 1060, 700}, &main));
  ui.Show(main);
  window.ShowWindow(true);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_FALSE(window.GetPages().empty());
  auto* page = dynamic_cast<NPyc::CBasicMethodEditor*>(window.GetPages().front());
  ASSERT_NE(page, nullptr);
  // Where the method's samples go; a method is never locked by an analysis.
  EXPECT_TRUE(ui.Has(*page, 2400));
  EXPECT_TRUE(ui.IsEnabled(*page, CBasicSampleEditor::IDC_TAKE_OVER));

  std::unique_ptr<CSampleBase> d(NPyc::CreatePycDefaultSample(Spec("default.SMP"), CStr(kApp), HRX_EDIT));
  auto* def = dynamic_cast<CSampleZiri*>(d.get());
  ASSERT_TRUE(def);
  CDocumentContainer defaults(d.release(), true);
  ASSERT_TRUE(defaults.Create({0, 0, 1060, 700}, &main));
  defaults.ShowWindow(true);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_FALSE(defaults.GetPages().empty());
  auto* second = dynamic_cast<NPyc::CBasicDefaultMethodEditor*>(defaults.GetPages().front());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(ui.Has(*second, 1164));
  EXPECT_TRUE(ui.Has(*second, 1165));
}

}  // namespace

// The cup chosen in its own dialog: OK takes title, mass and density into
// the sample (and the page shows the mass); Cancel gives the cup back.
TEST_F(PycBasicSampleEditorTest, TheCupIsEditedInItsModalDialog) {
  GetDocumentShell().SetAppFlag(CCupProperties::kShowCupFlag);
  UseModel(false, false);
  SOpen o = Open(WriteSample("cup.SMP", 5, false, 2.0), 0);
  auto* page = dynamic_cast<CBasicSampleEditor*>(o.page);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ui.IsVisible(*page, NPyc::CCupSelector::IDC_EDIT));
  CCupProperties& cup = o.sample->GetPycSampleInfo()->GetCupProperties();
  bool shown = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    shown = true;
    ui.ClearText(d, NPyc::CCupPropertiesModalEditor::IDC_TITLE);
    ui.Type(d, NPyc::CCupPropertiesModalEditor::IDC_TITLE, u"Cup 7");
    ui.ClearText(d, NPyc::CCupPropertiesModalEditor::IDC_MASS);
    ui.Type(d, NPyc::CCupPropertiesModalEditor::IDC_MASS, u"5.4");
    ui.ClearText(d, NPyc::CCupPropertiesModalEditor::IDC_DENSITY);
    ui.Type(d, NPyc::CCupPropertiesModalEditor::IDC_DENSITY, u"2.7");
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("pyc-cup-dialog.png")));
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*page, NPyc::CCupSelector::IDC_EDIT);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_TRUE(shown);
  EXPECT_EQ(cup.title, CStr(u"Cup 7"));
  EXPECT_DOUBLE_EQ(cup.cupMass.GetValue(), 5.4);
  EXPECT_DOUBLE_EQ(cup.GetVolume(), 2.0);
  EXPECT_EQ(CStr(ui.Text(*page, NPyc::CCupSelector::IDC_MASS)).ToUtf8().find("5.4"), 0u);
  EXPECT_TRUE(page->IsModified());

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, NPyc::CCupPropertiesModalEditor::IDC_MASS);
    ui.Type(d, NPyc::CCupPropertiesModalEditor::IDC_MASS, u"9");
    ui.Click(d, plat::IDCANCEL);
  });
  ui.Click(*page, NPyc::CCupSelector::IDC_EDIT);
  for (int i = 0; i < 3; ++i) ui.Process();
  EXPECT_DOUBLE_EQ(cup.cupMass.GetValue(), 5.4);
  EXPECT_EQ(cup.title, CStr(u"Cup 7"));
  GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
}
