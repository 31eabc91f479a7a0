// A pycnometer sample opened in a document window: its information page,
// the material and geometry pages it opens with their relevance rules, the
// balance on a pseudo-terminal and the take-over from other sample files.
#include "pycnometry/ui/PycSampleInfoEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <memory>
#include <string>
#include <thread>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "platform/FileSystem.h"
#include "platform/testing/PseudoTerminal.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "forms/QdNumericEditField.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/ui/PycBasicSampleEditor.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/ui/PycMaterialPages.h"
#include "pycnometry/ui/PycnometryPages.h"
#include "services/IniSettings.h"

using NPyc::CDeclaredStructEditor;
using NPyc::CSampleInfoZiriEditor;
using NPyc::CSampleZiri;
using plat::testing::UiHarness;

namespace {

constexpr const char16_t* kApp = u"Zadoravo";

class CRecordingReceiver : public CCommBalanceEvH {
 public:
  void OnReading(double value) override { values.push_back(value); }
  std::vector<double> values;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PycSampleInfoEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(kApp));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(kApp));
    // A model with foam specimens: the geometry button is shown.
    RegisterSubsetOptions(CStr(kApp), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{7168, true}})));
    SelectSubsetOptions(CStr(kApp));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    NPyc::InstallPycnometryPages();
  }
  void TearDown() override {
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }

  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }

  CFileSpec WriteSample(const char* name, const char16_t* description, int cycles, double mass) {
    const CFileSpec spec = Spec(name);
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(description));
    s->GetPycSampleInfo()->SetSampleMass(mass);
    s->GetAnalysisCond()->Data().numCycles = static_cast<uint16_t>(cycles);
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return spec;
  }

  // The sample in a document window, its information page first.
  struct SOpen {
    CSampleZiri* sample = nullptr;
    std::unique_ptr<CDocumentContainer> container;
    CSampleInfoZiriEditor* page = nullptr;
  };
  SOpen Open(const CFileSpec& spec) {
    SOpen o;
    o.sample = static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT));
    o.container = std::make_unique<CDocumentContainer>(o.sample, true);
    EXPECT_TRUE(o.container->Create({0, 0, 1060, 700}, &main));
    ui.Show(main);
    o.container->ShowWindow(true);
    // The edit view: the overview shows the sample's main page instead.
    o.container->SelectView(1);
    for (int i = 0; i < 3; ++i) ui.Process();
    if (!o.container->GetPages().empty())
      o.page = dynamic_cast<CSampleInfoZiriEditor*>(o.container->GetPages().front());
    return o;
  }

  plat::testing::TempDir dir;
  plat::MainFrame main;
  UiHarness ui;
};

TEST_F(PycSampleInfoEditorTest, MaterialAndGeometryPagesFollowTheirChoices) {
  SOpen o = Open(WriteSample("a.SMP", u"Foam A", 5, 2.5));
  ASSERT_NE(o.page, nullptr);
  NPyc::CSampleInfoZiri& info = *o.sample->GetPycSampleInfo();
  // A shape past the last button (an old record) becomes a cube when built.
  info.Geometry.shape = static_cast<NPyc::EShape>(3);

  ui.Click(*o.page, CSampleInfoZiriEditor::IDC_MATERIAL);
  ui.Process();
  const int mi = o.container->FindChildWithPage(CDeclaredStructEditor::kMaterialTemplate);
  ASSERT_GE(mi, 0);
  CContainer& material = *o.container->GetChild(mi);
  auto* mpage = dynamic_cast<CDeclaredStructEditor*>(material.GetPages().back());
  ASSERT_NE(mpage, nullptr);
  EXPECT_TRUE(ui.IsEnabled(*mpage, 230));
  EXPECT_FALSE(ui.IsEnabled(*mpage, 232));
  ui.Click(*mpage, 229);
  ui.Process();
  EXPECT_EQ(info.Material.densityType, NPyc::SMaterialProperties::Bulk);
  EXPECT_FALSE(ui.IsEnabled(*mpage, 230));
  EXPECT_TRUE(ui.IsEnabled(*mpage, 232));
  EXPECT_TRUE(ui.IsEnabled(*mpage, 234));
  EXPECT_TRUE(ui.IsEnabled(*mpage, 235));
  // Every density shows its unit beside it.
  const std::string densityUnit = NPyc::DensityFmt().units.GetLabel().ToUtf8();
  for (int unit : {240, 241, 242, 243}) {
    const std::string shown = CStr(ui.Text(*mpage, unit)).ToUtf8();
    EXPECT_FALSE(shown.empty()) << unit << " want " << densityUnit;
    EXPECT_NE(densityUnit.find(shown), std::string::npos) << unit << ": " << shown;
  }
  EXPECT_TRUE(ui.Grab(material, UiHarness::OutputPath("pyc-material-page.png")));

  ui.Click(*o.page, CSampleInfoZiriEditor::IDC_GEOMETRY);
  ui.Process();
  const int gi = o.container->FindChildWithPage(CDeclaredStructEditor::kGeometryTemplate);
  ASSERT_GE(gi, 0);
  CContainer& geometry = *o.container->GetChild(gi);
  auto* gpage = dynamic_cast<CDeclaredStructEditor*>(geometry.GetPages().back());
  ASSERT_NE(gpage, nullptr);
  EXPECT_EQ(info.Geometry.shape, NPyc::Cube);
  // A second press shows the open page again.
  const int children = o.container->GetChildCount();
  ui.Click(*o.page, CSampleInfoZiriEditor::IDC_GEOMETRY);
  ui.Process();
  EXPECT_EQ(o.container->GetChildCount(), children);

  struct SCase {
    const char* what;
    int click;
    std::vector<int> enabled, disabled;
  };
  const std::vector<SCase> cases = {
      {"cube from dimensions", 237, {249, 252, 277, 237, 279}, {243, 246, 254, 257, 260, 262, 271, 282}},
      {"cylinder", 238, {254, 257, 260, 277}, {249, 252, 262, 265, 268, 271, 273, 275}},
      {"block", 239, {262, 265, 268, 271, 273, 275}, {249, 254, 260}},
      {"cells per length", 241, {282, 240}, {279}},
      {"volume entered", 236, {243, 246, 282}, {237, 238, 239, 249, 254, 262, 271, 277, 279}},
      {"cell size again", 240, {279}, {282}},
  };
  for (const SCase& c : cases) {
    ui.Click(*gpage, c.click);
    ui.Process();
    for (int id : c.enabled) EXPECT_TRUE(ui.IsEnabled(*gpage, id)) << c.what << ": " << id;
    for (int id : c.disabled) EXPECT_FALSE(ui.IsEnabled(*gpage, id)) << c.what << ": " << id;
  }
  EXPECT_EQ(info.Geometry.computeVolume, NPyc::Entered);
  EXPECT_TRUE(ui.Grab(geometry, UiHarness::OutputPath("pyc-geometry-page.png")));
  // Typed dimensions land in the live structure.
  ui.Click(*gpage, 235);
  ui.Click(*gpage, 238);
  ui.ClearText(*gpage, 254);
  ui.Type(*gpage, 254, u"2.5");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(info.Geometry.cylinderDiameter, 2.5);
  EXPECT_TRUE(o.container->IsModified());
  // The user parameters are edited on the information page itself, once
  // the row's "Show" box is ticked (a new parameter is hidden).
  ui.Click(*o.page, 2190);
  ui.Process();
  EXPECT_EQ(info.UserParameters[0].DisplayFlag, 0);
  ui.ClearText(*o.page, 2184);
  ui.Type(*o.page, 2184, u"Cell count");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(info.UserParameters[0].Name, u"Cell count");
}

TEST_F(PycSampleInfoEditorTest, ABalanceReadingFillsTheMassOnlyWhileItsFieldHasTheFocus) {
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
  SOpen o = Open(WriteSample("b.SMP", u"Quartz", 3, 1.0));
  ASSERT_NE(o.page, nullptr);
  CCommBalance& balance = CCommBalance::Instance();
  ASSERT_TRUE(balance.IsOpen());
  ASSERT_EQ(o.page->GetBalance(), &balance);
  NPyc::CSampleInfoZiri& info = *o.sample->GetPycSampleInfo();
  auto feed = [&](const std::string& line, const std::function<bool()>& done) {
    EXPECT_TRUE(pty.Send(line));
    for (int i = 0; i < 30000 && !done(); ++i) {
      balance.Receive();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // The focus in a text field: the reading is dropped.
  ui.Focus(*o.page, 1012);
  ui.Process();
  CRecordingReceiver probe;
  probe.Attach(balance);
  feed("7.125 g\r\n", [&] { return !probe.values.empty(); });
  ASSERT_EQ(probe.values.size(), 1u);
  EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 1.0);
  EXPECT_FALSE(o.container->IsModified());
  // In the mass field it is taken, shown and marks the sample modified.
  ui.Focus(*o.page, CSampleInfoZiriEditor::IDC_MASS);
  ui.Process();
  feed("3.4567 g\r\n", [&] { return probe.values.size() == 2; });
  EXPECT_NEAR(info.GetSampleMass().GetValue(), 3.4567, 1e-9);
  EXPECT_NE(ui.Text(*o.page, CSampleInfoZiriEditor::IDC_MASS).find(u"3.45"), std::u16string::npos);
  EXPECT_TRUE(o.container->IsModified());
  probe.Detach();
  o.container.reset();
  EXPECT_EQ(balance.GetReceiverCount(), 0) << "the page detached itself";
  CCommBalance::SetSettingsSource(nullptr);
}

TEST_F(PycSampleInfoEditorTest, TakeOverReadsAnotherSampleAndADamagedOneKeepsTheValues) {
  const CFileSpec other = WriteSample("other.SMP", u"Taken over", 9, 4.75);
  // The same file cut short: its records cannot be read whole.
  const std::string whole = Slurp(dir.File("other.SMP"));
  std::ofstream(dir.File("cut.SMP"), std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
  SOpen o = Open(WriteSample("c.SMP", u"Mine", 3, 1.5));
  ASSERT_NE(o.page, nullptr);
  NPyc::CSampleInfoZiri& info = *o.sample->GetPycSampleInfo();

  ResetLogFrontEndForTests();
  EXPECT_FALSE(o.page->TakeOverFrom(Spec("cut.SMP")));
  EXPECT_EQ(info.GetDescription(), u"Mine");
  EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 1.5);
  EXPECT_EQ(o.sample->GetAnalysisCond()->Data().numCycles, 3);
  EXPECT_EQ(ui.Text(*o.page, 1012), u"Mine");
  EXPECT_FALSE(o.container->IsModified());
  std::vector<CStr> shown;
  for (const SLogEntry& e : LogStartupQueue())
    if (!e.quiet) shown.push_back(e.text);
  ASSERT_EQ(shown.size(), 1u) << "one message for the damaged file";
  EXPECT_NE(shown.front().Std().find(u"cut.SMP"), std::u16string::npos);

  EXPECT_TRUE(o.page->TakeOverFrom(other));
  EXPECT_EQ(info.GetDescription(), u"Taken over");
  EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 4.75);
  EXPECT_EQ(o.sample->GetAnalysisCond()->Data().numCycles, 9);
  EXPECT_EQ(ui.Text(*o.page, 1012), u"Taken over");
  EXPECT_TRUE(o.container->IsModified());
}

// Methods and the default sample open their own page on the naming page's
// base: the mass, the take-over (not locked by any status), the material
// and geometry buttons; the geometry button is hidden on models without
// foam specimens, on the sample's page as well.
TEST_F(PycSampleInfoEditorTest, MethodsAndTheDefaultSampleHaveTheirOwnPage) {
  for (const bool foam : {true, false}) {
    SCOPED_TRACE(foam ? "foam model" : "model without foam");
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(kApp), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{7168, foam}})));
    SelectSubsetOptions(CStr(kApp));
    const CFileSpec spec = Spec(foam ? "m.MTH" : "n.MTH");
    {
      std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(spec, HRX_EDIT));
      ASSERT_TRUE(m && m->SaveAs(CFileSpec()));
    }
    {
      auto* method = static_cast<CSampleZiri*>(NPyc::CreatePycMethod(spec, HRX_EDIT));
      ASSERT_TRUE(method);
      method->ReadFromFile(method->GetSubsetFile());
      EXPECT_EQ(CSampleInfoZiriEditor::TemplateFor(*method), CSampleInfoZiriEditor::IDD_METHOD);
      method->SetStatus(SampleStatus(2));
      auto container = std::make_unique<CDocumentContainer>(method, true);
      ASSERT_TRUE(container->Create({0, 0, 1060, 700}, &main));
      ui.Show(main);
      container->ShowWindow(true);
      container->SelectView(1);
      for (int i = 0; i < 3; ++i) ui.Process();
      ASSERT_FALSE(container->GetPages().empty());
      auto* page = dynamic_cast<NPyc::CDefSampleInfoEditorZiri*>(container->GetPages().front());
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->GetResourceId(), NPyc::CDefSampleInfoEditorZiri::IDD_METHOD);
      EXPECT_NE(page->GetMassField(), nullptr);
      EXPECT_TRUE(ui.IsEnabled(*page, NPyc::CDefSampleInfoEditorZiri::IDC_TAKE_OVER));
      EXPECT_TRUE(ui.IsVisible(*page, NPyc::CDefSampleInfoEditorZiri::IDC_MATERIAL));
      EXPECT_EQ(ui.IsVisible(*page, NPyc::CDefSampleInfoEditorZiri::IDC_GEOMETRY), foam);
      if (foam) {
        ui.Click(*page, NPyc::CDefSampleInfoEditorZiri::IDC_GEOMETRY);
        ui.Process();
        EXPECT_GE(container->FindChildWithPage(CDeclaredStructEditor::kGeometryTemplate), 0);
        const int children = container->GetChildCount();
        ui.Click(*page, NPyc::CDefSampleInfoEditorZiri::IDC_GEOMETRY);
        ui.Process();
        EXPECT_EQ(container->GetChildCount(), children);
      }
    }
    std::unique_ptr<CSampleBase> d(NPyc::CreatePycDefaultSample(Spec(foam ? "default.SMP" : "other.SMP"), CStr(kApp), HRX_EDIT));
    auto* def = dynamic_cast<CSampleZiri*>(d.get());
    ASSERT_TRUE(def);
    EXPECT_EQ(CSampleInfoZiriEditor::TemplateFor(*def), CSampleInfoZiriEditor::IDD_DEFAULT_SAMPLE);
    {
      CContainer frame;
      ASSERT_TRUE(frame.Create(main, u"info", {0, 0, 900, 700}));
      ASSERT_TRUE(NPyc::CreatePycSampleInfoPage(*def, &frame));
      auto* page = dynamic_cast<NPyc::CDefSampleInfoEditorZiri*>(frame.GetPages().back());
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->GetResourceId(), NPyc::CDefSampleInfoEditorZiri::IDD_DEFAULT_SAMPLE);
    }
    SOpen o = Open(WriteSample(foam ? "f.SMP" : "g.SMP", u"Plain", 3, 1.0));
    ASSERT_NE(o.page, nullptr);
    EXPECT_EQ(ui.IsVisible(*o.page, CSampleInfoZiriEditor::IDC_GEOMETRY), foam);
  }
}

TEST_F(PycSampleInfoEditorTest, TakeOverIsLockedWhileTheSampleIsAnalysed) {
  const CFileSpec spec = WriteSample("d.SMP", u"Done", 3, 1.0);
  for (SampleStatus bit : {SampleStatus(1), SampleStatus(2), SampleStatus(4)}) {
    SOpen o = Open(spec);
    ASSERT_NE(o.page, nullptr);
    o.sample->SetStatus(bit);
    o.page->RefreshSampleStatus(false);
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(*o.page, CSampleInfoZiriEditor::IDC_TAKE_OVER)) << bit;
  }
}

}  // namespace

// The information page carries the cup where the user chooses it: its file,
// its own dialog and its mass; on a model that knows its cup it is hidden.
TEST_F(PycSampleInfoEditorTest, TheCupIsChosenOnTheInformationPageUnlessTheInstrumentKnowsIt) {
  GetDocumentShell().SetAppFlag(CCupProperties::kShowCupFlag);
  for (const bool cupOnInstrument : {false, true}) {
    SCOPED_TRACE(cupOnInstrument ? "cup on the instrument" : "cup chosen by the user");
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(kApp), std::make_shared<CSubsetOptions>(
                                          CSubsetOptions::FromFlags({{7168, true}, {7169, cupOnInstrument}})));
    SelectSubsetOptions(CStr(kApp));
    SOpen o = Open(WriteSample(cupOnInstrument ? "k.SMP" : "u.SMP", u"Cupped", 3, 1.5));
    ASSERT_NE(o.page, nullptr);
    for (int id : {NPyc::CCupSelector::IDC_TITLE, NPyc::CCupSelector::IDC_EDIT, NPyc::CCupSelector::IDC_MASS})
      EXPECT_EQ(ui.IsVisible(*o.page, id), !cupOnInstrument) << id;
    if (cupOnInstrument) continue;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.ClearText(d, NPyc::CCupPropertiesModalEditor::IDC_MASS);
      ui.Type(d, NPyc::CCupPropertiesModalEditor::IDC_MASS, u"3.5");
      ui.Click(d, plat::IDOK);
    });
    ui.Click(*o.page, NPyc::CCupSelector::IDC_EDIT);
    for (int i = 0; i < 3; ++i) ui.Process();
    EXPECT_DOUBLE_EQ(o.sample->GetPycSampleInfo()->GetCupProperties().cupMass.GetValue(), 3.5);
    EXPECT_TRUE(o.page->IsModified());
  }
  GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
}
