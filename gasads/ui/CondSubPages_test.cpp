// The pages the conditions' editors open beside their option sub-editors
// (Psat table, adsorptive editors), the model check of the Po page, and the
// forms of the models whose Po and pressure pages have templates of their own.
#include "gasads/ui/CondSubPages.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "adsorptive/ui/PSatTableEditor.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "documents/testing/TestSample.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "gasads/ui/PressureOptionsEditor.h"
#include "gasads/ui/SeparatePoAndTEditor.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisCondEditor;
using PT = CPTAnalysisCondEditor;
using Po = CCombinedPoAndTEditor;
using Sep = CSeparatePoAndTEditor;

namespace {

class CDefaults : public CDefaultDocumentSource {
 public:
  explicit CDefaults(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return new samptest::CTestSample(path_, HRX_EDIT);
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

// The sample's holder in the hub: it knows the status.
class CStatusHolder : public CBaseHrx {
 public:
  SampleStatus status = 0;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

class CondSubPagesTest : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    log = seltest::InstallRecordingLog();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_NE(nullptr, CFileManager::Get());
    for (uint16_t id : {300, 302}) CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    Write("Ar.ADP", u"Argon", u"Ar");
    Write("Kr.ADP", u"Krypton", u"Kr");
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    container.reset();
    cond.reset();
    owner.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    anlcondtest::CRecordTest::TearDown();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  // The conditions' page of the model: the dosing models' page with option
  // 1028, the target-pressure page otherwise.
  void Open(const anlcondtest::Options& options) {
    owner = Owner(options);
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      const int t = static_cast<int>(cond->GetEditorTemplateId());
      if (t == Ed::IDD_CONDITIONS) page = new Ed(t, cond.get(), &c);
      else page = new PT(t, cond.get(), &c);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  template <class T>
  T* Shown(int index) {
    if (index < 0 || index >= container->GetChildCount()) return nullptr;
    auto* p = dynamic_cast<T*>(container->GetChild(index)->GetActivePage());
    if (p) {
      p->ShowWindow(true);
      ui.Process();
    }
    return p;
  }
  int EditPoAndT() {
    if (auto* e = dynamic_cast<Ed*>(page)) return e->EditPoAndT();
    return dynamic_cast<PT*>(page)->EditPoAndT();
  }

  UiHarness ui;
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CDocumentContainer> container;
  CQdEditor* page = nullptr;
};

// Each model opens the Po page on its own form, and every form the openers
// name has its fields: the choice group and the values it needs.
TEST_F(CondSubPagesTest, PoPagesOpenOnTheFormOfTheirModel) {
  struct SCase {
    anlcondtest::Options options;
    int templateId;
    int choiceControl;  // a choice button the form must have
    bool psatCombo;
  } cases[] = {
      {{{1028, true}, {1024, true}}, 5222, Po::IDC_CHOICE_FIRST + 9, true},
      {{{1028, true}, {1029, true}}, 5030, Po::IDC_1032_ENTERED, true},
      // The Po-tube models' forms hold the Po group and the temperature
      // group: even the dosing page opens the separate page on them.
      {{{1028, true}, {1053, true}}, 5219, Sep::IDC_PO_FIRST + 1, false},
      {{{1028, true}}, 5217, Sep::IDC_PO_FIRST, false},
      {{{1032, true}}, 5030, Po::IDC_1032_FIRST, true},
      {{{1024, true}}, 5222, Po::IDC_CHOICE_LAST, true},
      {{{1043, true}}, 5510, Sep::IDC_PO_FIRST, false},
      {{{1043, true}, {1048, true}}, 5217, Sep::IDC_PO_LAST_1048, false},
      {{{1043, true}, {1048, true}, {1053, true}}, 5219, Sep::IDC_PO_LAST_1048, false},
      {{}, 5216, Po::IDC_CHOICE_LAST, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "template " << c.templateId);
    Open(c.options);
    auto* po = Shown<CQdEditor>(EditPoAndT());
    ASSERT_NE(nullptr, po);
    EXPECT_EQ(c.templateId, po->GetTemplateId());
    EXPECT_TRUE(ui.Has(*po, c.choiceControl));
    EXPECT_TRUE(ui.IsVisible(*po, c.choiceControl));
    const bool separateForm = c.choiceControl >= Sep::IDC_PO_FIRST && c.choiceControl <= Sep::IDC_PO_LAST_1048;
    EXPECT_EQ(separateForm, dynamic_cast<Sep*>(po) != nullptr);
    if (auto* combined = dynamic_cast<Po*>(po)) {
      EXPECT_TRUE(combined->HasFields());
      EXPECT_EQ(c.psatCombo, combined->GetPsatGasCombo() != nullptr);
    }
    container.reset();
    page = nullptr;
  }
}

// The measured-Po form labels its buttons with the choices; the entered Po
// can be typed only while its choice is selected.
TEST_F(CondSubPagesTest, TheMeasuredPoFormLabelsItsButtonsAndEnablesEnteredPoWithItsChoice) {
  Open({{1028, true}, {1029, true}, {1032, true}});
  cond->PoAndT.PoOption = kPoMeasured;
  cond->PoAndT.TempOption = kTempEntered;
  auto* po = Shown<Po>(EditPoAndT());
  ASSERT_NE(nullptr, po);
  ASSERT_EQ(5030, po->GetTemplateId());
  EXPECT_EQ(GetPoSelLabel(static_cast<EPoSel>(5), false).Std(), ui.Text(*po, Po::IDC_1032_ENTERED));
  EXPECT_EQ(GetPoSelLabel(static_cast<EPoSel>(0), false).Std(), ui.Text(*po, Po::IDC_1032_FIRST));
  EXPECT_FALSE(ui.IsEnabled(*po, Po::IDC_ENTERED_PO));
  ui.Click(*po, Po::IDC_1032_ENTERED);
  EXPECT_EQ(kPoEntered, cond->PoAndT.PoOption);
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_ENTERED_PO));
  ui.ClearText(*po, Po::IDC_ENTERED_PO);
  ui.Type(*po, Po::IDC_ENTERED_PO, u"755");
  ui.Tab();
  EXPECT_DOUBLE_EQ(755, cond->PoAndT.EnteredPo.GetValue());
}

// Models with the dosing range open the pressure options on their own form,
// which has the range, the decants and the high-pressure delay.
TEST_F(CondSubPagesTest, DosingRangeModelsOpenTheirPressureOptionsForm) {
  Open({{1046, true}, {8204, true}});
  auto* pt = dynamic_cast<PT*>(page);
  ASSERT_NE(nullptr, pt);
  auto* p = Shown<CGasAdsPressureOptEditor>(pt->EditDoseOpt());
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(5520, p->GetTemplateId());
  using P = CGasAdsPressureOptEditor;
  for (int id : {P::IDC_LOW_DOSE_ON, P::IDC_VOLUME_ON, P::IDC_ABS_TOL, P::IDC_REL_TOL, P::IDC_DELAY, P::IDC_RANGE_ON})
    EXPECT_TRUE(ui.Has(*p, id)) << id;
  // The dose and the range exclude each other on this form too.
  ui.Click(*p, P::IDC_LOW_DOSE_ON);
  ASSERT_EQ(1, cond->PressureOptions.LowPressureDoseOn);
  if (ui.IsEnabled(*p, P::IDC_RANGE_ON)) {
    ui.Click(*p, P::IDC_RANGE_ON);
    EXPECT_EQ(1, cond->PressureOptions.LowPressureRangeOn);
    EXPECT_EQ(0, cond->PressureOptions.LowPressureDoseOn);
  }
  EXPECT_EQ(p, pt->GetPressureOptionsEditor());
}

// The Psat table button opens the gas's table on the record in a window of
// its own, titled with the chosen gas; a second click shows the same window.
TEST_F(CondSubPagesTest, ThePsatTableButtonOpensTheRecordsTableOnce) {
  Open({{1028, true}, {1024, true}});
  cond->PoAndT.PoOption = kPoFromPsatGas;
  cond->PoAndT.TempOption = kTempFromPo;
  cond->PoAndT.PsatVsT.Clear();
  cond->PoAndT.PsatVsT.Add(700, 76);
  cond->PoAndT.PsatVsT.Add(800, 78);
  auto* po = Shown<Po>(EditPoAndT());
  ASSERT_NE(nullptr, po);
  ASSERT_TRUE(ui.IsVisible(*po, Po::IDC_PSAT_TABLE));
  CContainer* frame = po->GetDocumentFrame();
  ASSERT_NE(nullptr, frame);
  ASSERT_EQ(0, frame->GetChildCount());
  ui.Click(*po, Po::IDC_PSAT_TABLE);
  ASSERT_EQ(1, frame->GetChildCount());
  const int index = frame->FindChildWithPage(NCondPages::IDD_PSAT_TABLE_PAGE);
  ASSERT_EQ(0, index);
  auto* table = dynamic_cast<PSatTableEditor*>(frame->GetChild(index)->GetActivePage());
  ASSERT_NE(nullptr, table);
  ASSERT_NE(nullptr, table->GetTable());
  EXPECT_NE(std::u16string::npos, table->GetTitle().Std().find(u"Nitrogen")) << "titled with the chosen gas";
  // The grid edits the conditions' own table.
  table->GetTable()->StoreCellValue(0, 0, CStr(u"650"));
  EXPECT_DOUBLE_EQ(650, cond->PoAndT.PsatVsT.PsatTablePressure(0));
  EXPECT_EQ(index, po->OnPsatTable());
  EXPECT_EQ(1, frame->GetChildCount()) << "a second click shows the open table";
}

// Conditions written on an older model family are not opened on the Po page
// while the default sample is of the newer family: message 1400, nothing
// opened, nothing changed. Other pairs open as usual.
TEST_F(CondSubPagesTest, ThePoPageRefusesConditionsOfAnotherModelFamily) {
  struct SCase {
    const char16_t* current;
    const char16_t* written;
    bool refused;
  } cases[] = {
      {u"Hilp", u"Vorb", true}, {u"Rozb", u"Drux", true},  {u"Hilp", u"Hilp", false},
      {u"Zadoravo", u"Vorb", false}, {u"Rozb", u"vorb", false},
  };
  int n = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.current).ToUtf8() + " / " + CStr(c.written).ToUtf8());
    const std::string name = "default" + std::to_string(n++) + ".SMP";
    CDefaults source(Spec(name.c_str()));
    ASSERT_TRUE(files->CreateDefaultDocuments(source));
    CSampleBase* def = files->GetDefaultSample(300);
    ASSERT_NE(nullptr, def);
    ASSERT_NE(nullptr, def->GetSubsetFile());
    def->GetSubsetFile()->SetAttribute(0, CStr(c.current));
    for (bool pt : {false, true}) {
      // A conditions file of its own: its file records the model that wrote it.
      cond.reset();
      cond = std::make_unique<CGasAdsAnalysisCond>(Spec((name + (pt ? ".pt.ANC" : ".dosing.ANC")).c_str()), HRX_EDIT);
      cond->SetSubsetOptions(pt ? anlcondtest::Options{} : anlcondtest::Options{{1028, true}});
      ASSERT_TRUE(cond->SaveAs(CFileSpec()));
      ASSERT_NE(nullptr, cond->GetSubsetFile());
      cond->GetSubsetFile()->SetAttribute(0, CStr(c.written));
      CDocumentContainer::SetPageProvider([this](CDocumentContainer& cc, CCoordSubset&, int, int) {
        const int t = static_cast<int>(cond->GetEditorTemplateId());
        if (t == Ed::IDD_CONDITIONS) page = new Ed(t, cond.get(), &cc);
        else page = new PT(t, cond.get(), &cc);
        return true;
      });
      container = std::make_unique<CDocumentContainer>(cond.get(), false);
      ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
      ui.Process();
      ASSERT_NE(nullptr, page);
      cond->PoAndT.PoOption = kPoFromTemperature;
      log.shown->clear();
      const int index = EditPoAndT();
      EXPECT_EQ(c.refused, index < 0);
      EXPECT_EQ(c.refused ? 0 : 1, container->GetChildCount());
      ASSERT_EQ(c.refused ? 1u : 0u, log.shown->size());
      if (c.refused) {
        EXPECT_NE(std::string::npos, log.shown->front().text.find(CStr(c.current).ToUtf8()));
      }
      EXPECT_EQ(kPoFromTemperature, cond->PoAndT.PoOption);
      container.reset();
      page = nullptr;
    }
  }
}

// The adsorptive button opens the analysis adsorptive's editor once; the
// adsorptive combo stays disabled while it is open and comes back, filled
// again, when it closes. Both conditions' pages behave alike.
TEST_F(CondSubPagesTest, TheAdsorptiveEditorLocksTheComboWhileOpen) {
  for (bool pt : {false, true}) {
    SCOPED_TRACE(pt ? "target-pressure page" : "dosing page");
    Open(pt ? anlcondtest::Options{} : anlcondtest::Options{{1028, true}});
    auto* ed = dynamic_cast<Ed*>(page);
    auto* ptPage = dynamic_cast<PT*>(page);
    CLocalAdsorptiveCombo* combo = ed ? ed->GetAdsorptiveCombo() : ptPage->GetAdsorptiveCombo();
    ASSERT_NE(nullptr, combo);
    EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE));
    EXPECT_GE(combo->FindStringExact(CStr(u"Krypton")), 0) << "the adsorptive files are listed";
    // The target-pressure page of a model without option 8196 also offers
    // "0", which names no file: choosing it leaves the gas as it is.
    const int zero = combo->FindStringExact(CStr(u"0"));
    if (!pt) {
      EXPECT_LT(zero, 0) << "no entry without a file";
    } else {
      ASSERT_GE(zero, 0);
      const CStr before = cond->AnalysisAdsorptive->GetName();
      combo->SetCurSel(zero, true);
      EXPECT_FALSE(combo->ApplySelection());
      EXPECT_EQ(before, cond->AnalysisAdsorptive->GetName());
      combo->Load();
    }
    ui.Click(*page, Ed::IDC_EDIT_ADSORPTIVE);
    ASSERT_EQ(1, container->GetChildCount());
    CQdEditor* editor = ed ? ed->GetAdsorptiveEditor() : ptPage->GetAdsorptiveEditor();
    ASSERT_NE(nullptr, dynamic_cast<CAdsorptiveDataEditor*>(editor));
    EXPECT_EQ(u"Analysis Adsorptive", editor->GetTitle().Std());
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE));
    ui.Click(*page, Ed::IDC_EDIT_ADSORPTIVE);
    EXPECT_EQ(1, container->GetChildCount()) << "a second click shows the open editor";
    // A change made in the editor reaches the combo once the editor closes.
    cond->AnalysisAdsorptive->SetName(CStr(u"Argon"));
    container->DestroyChild(0);
    ui.Process();
    EXPECT_EQ(nullptr, ed ? ed->GetAdsorptiveEditor() : ptPage->GetAdsorptiveEditor());
    EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE));
    EXPECT_EQ(u"Argon", ui.Text(*page, Ed::IDC_ADSORPTIVE));
    container.reset();
    page = nullptr;
  }
}

// The analysis gas's page is made by the gas record, on the property form
// of the conditions' model (the shell installs the making at start-up), from
// the dosing page and the target-pressure page alike; the first option that
// names a form wins.
TEST_F(CondSubPagesTest, TheAdsorptivePageOpensOnThePropertyFormOfTheModel) {
  InstallGasAdsEditorPages();
  struct SCase {
    anlcondtest::Options options;
    int form;
  } cases[] = {
      {{}, 5178},
      {{{1029, true}, {8193, true}}, 5369},
      {{{8193, true}}, 5177},
      {{{8199, true}, {8196, true}}, 5176},
      {{{8202, true}}, 5177},
      {{{1052, true}}, 5181},
  };
  for (bool pt : {false, true}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(pt ? "target-pressure page, form " : "dosing page, form ") + std::to_string(c.form));
      anlcondtest::Options options = c.options;
      if (!pt) options.push_back({1028, true});
      Open(options);
      cond->AnalysisAdsorptive->SetMnemonic(CStr(u"Kr"));
      ui.Click(*page, Ed::IDC_EDIT_ADSORPTIVE);
      auto* ed = dynamic_cast<Ed*>(page);
      auto* ptPage = dynamic_cast<PT*>(page);
      auto* editor = dynamic_cast<CAdsorptiveDataEditor*>(ed ? ed->GetAdsorptiveEditor() : ptPage->GetAdsorptiveEditor());
      ASSERT_NE(nullptr, editor);
      EXPECT_EQ(c.form, editor->GetResourceId());
      EXPECT_EQ(u"Analysis Adsorptive", editor->GetTitle().Std());
      editor->ShowWindow(true);
      ui.Process();
      EXPECT_EQ(u"Kr", ui.Text(*editor, 114)) << "the page edits the conditions' gas";
      // A model with option 8196 offers no entry without a file.
      CLocalAdsorptiveCombo* combo = ed ? ed->GetAdsorptiveCombo() : ptPage->GetAdsorptiveCombo();
      ASSERT_NE(nullptr, combo);
      const bool offersZero = pt && !cond->GetSubsetOptions().IsOn(8196);
      EXPECT_EQ(offersZero, combo->FindStringExact(CStr(u"0")) >= 0);
      container.reset();
      page = nullptr;
    }
  }
  CGasAdsAdsorptiveData::SetEditorFactory(nullptr);
}

// Conditions that came with data imported from the reference-property kind
// are fixed once the analysis holds that data: description and adsorptive
// are disabled on an analysed sample, and only for such a description.
TEST_F(CondSubPagesTest, ImportedReferenceConditionsCannotBeChosenAgainOnAnAnalysedSample) {
  struct SCase {
    const char16_t* description;
    bool locked;
  } cases[] = {
      {u"Tarvex import (NIST properties)", true},
      {u"Tarvex import  (equations of state of this program)", true},
      {u"Tarvex import", false},
      {u"NIST properties", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.description).ToUtf8());
    owner = Owner({{1028, true}});
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->Description = CStr(c.description);
    CHrxHub hub;
    CStatusHolder holder;
    holder.status = 4;
    hub.HubRegister(&holder, 0, owner->GetFileSpec(), HRX_HOLDER);
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& cc, CCoordSubset&, int, int) {
      page = new Ed(Ed::IDD_CONDITIONS, cond.get(), &cc);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(!c.locked, ui.IsEnabled(*page, Ed::IDC_DESCRIPTION));
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE)) << "its status mask covers the analysis";
    container.reset();
    page = nullptr;
    hub.UnregisterAll(&holder);
  }
}

// The separate Po page chooses the Psat adsorptive itself and edits it in a
// page of its own; its combo is locked meanwhile and every Psat control is
// enabled only while Po comes from the Psat gas.
TEST_F(CondSubPagesTest, TheSeparatePoPageEditsThePsatAdsorptive) {
  Open({{1043, true}});
  cond->PoAndT.PoOption = kPoFromPsatGas;
  auto* sep = Shown<Sep>(EditPoAndT());
  ASSERT_NE(nullptr, sep);
  CLocalAdsorptiveCombo* combo = sep->GetPsatAdsorptiveCombo();
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(nullptr, sep->GetPsatGasCombo()) << "no table button on this form";
  EXPECT_TRUE(ui.IsEnabled(*sep, Sep::IDC_PSAT_GAS));
  EXPECT_TRUE(ui.IsEnabled(*sep, Sep::IDC_EDIT_PSAT_GAS));
  CContainer* frame = sep->GetDocumentFrame();
  ASSERT_NE(nullptr, frame);
  ui.Click(*sep, Sep::IDC_EDIT_PSAT_GAS);
  ASSERT_EQ(1, frame->GetChildCount());
  ASSERT_NE(nullptr, sep->GetPsatGasEditor());
  EXPECT_EQ(u"Psat Gas", sep->GetPsatGasEditor()->GetTitle().Std());
  EXPECT_FALSE(ui.IsEnabled(*sep, Sep::IDC_PSAT_GAS));
  // Choosing another Po way keeps the combo locked while the editor is open.
  ui.Click(*sep, Sep::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered));
  ui.Click(*sep, Sep::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas));
  EXPECT_FALSE(ui.IsEnabled(*sep, Sep::IDC_PSAT_GAS));
  frame->DestroyChild(NCondPages::FindChildShowing(*frame, sep->GetPsatGasEditor()));
  ui.Process();
  EXPECT_EQ(nullptr, sep->GetPsatGasEditor());
  EXPECT_TRUE(ui.IsEnabled(*sep, Sep::IDC_PSAT_GAS));
  ui.Click(*sep, Sep::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered));
  EXPECT_FALSE(ui.IsEnabled(*sep, Sep::IDC_PSAT_GAS));
  EXPECT_FALSE(ui.IsEnabled(*sep, Sep::IDC_EDIT_PSAT_GAS));
}

}  // namespace

namespace {

// A sub-editor window the user closes is forgotten: the conditions' switch
// no longer reaches it, and the button opens a new one.
TEST_F(CondSubPagesTest, AClosedSubEditorIsForgotten) {
  for (bool pt : {false, true}) {
    SCOPED_TRACE(pt ? "target-pressure page" : "dosing page");
    Open(pt ? anlcondtest::Options{} : anlcondtest::Options{{1028, true}});
    auto* ed = dynamic_cast<Ed*>(page);
    auto* ptPage = dynamic_cast<PT*>(page);
    auto equil = [&] { return ed ? ed->GetEquilEditor() : ptPage->GetEquilEditor(); };
    auto po = [&] { return ed ? ed->GetPoAndTEditor() : ptPage->GetPoAndTEditor(); };
    ASSERT_GE(ed ? ed->EditEquil() : ptPage->EditEquil(), 0);
    ASSERT_GE(EditPoAndT(), 0);
    ASSERT_NE(nullptr, equil());
    ASSERT_NE(nullptr, po());
    ASSERT_EQ(2, container->GetChildCount());
    container->DestroyChild(NCondPages::FindChildShowing(*container, equil()));
    container->DestroyChild(NCondPages::FindChildShowing(*container, po()));
    ui.Process();
    EXPECT_EQ(nullptr, equil());
    EXPECT_EQ(nullptr, po());
    ui.Click(*page, Ed::IDC_SWITCH1);
    EXPECT_EQ(1, cond->OptionSwitch1);
    EXPECT_GE(ed ? ed->EditEquil() : ptPage->EditEquil(), 0);
    EXPECT_NE(nullptr, equil());
    container.reset();
    page = nullptr;
  }
}

// Both conditions' pages with two sub-editors open, kept as pictures for a
// look (outside the repository, only when a folder is given).
TEST_F(CondSubPagesTest, PicturesOfBothPagesWithTwoSubEditors) {
  const char* folder = std::getenv("ZAD_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "no picture folder";
  for (bool pt : {false, true}) {
    Open(pt ? anlcondtest::Options{{1027, true}, {8204, true}} : anlcondtest::Options{{1028, true}, {1024, true}});
    cond->IsoCollectType = CGasAdsAnalysisCond::ByDosing;
    page->UpdateFields();
    auto* ed = dynamic_cast<Ed*>(page);
    auto* ptPage = dynamic_cast<PT*>(page);
    auto* a = Shown<CQdEditor>(EditPoAndT());
    auto* b = Shown<CQdEditor>(ed ? ed->EditDoseOpt() : ptPage->EditDoseOpt());
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    const std::string base = std::string(folder) + (pt ? "/target-pressure" : "/dosing");
    EXPECT_TRUE(ui.Grab(*container, base + "-page.png"));
    EXPECT_TRUE(ui.Grab(*container->GetChild(0), base + "-po.png"));
    EXPECT_TRUE(ui.Grab(*container->GetChild(1), base + "-dose.png"));
    container.reset();
    page = nullptr;
  }
}

}  // namespace

namespace {

// A conditions file edited through two sub-editors on either page: Cancel
// (the revert of each sub-editor) gives the values back; edits saved with
// the file stand when it is opened again.
TEST_F(CondSubPagesTest, SubEditorEditsRevertOrSurviveSaveAndReopen) {
  for (bool pt : {false, true}) {
    SCOPED_TRACE(pt ? "target-pressure page" : "dosing page");
    const CFileSpec path = Spec(pt ? "edited.pt.ANC" : "edited.dosing.ANC");
    const anlcondtest::Options options =
        pt ? anlcondtest::Options{} : anlcondtest::Options{{1028, true}, {1024, true}};
    auto openFile = [&] {
      cond = std::make_unique<CGasAdsAnalysisCond>(path, HRX_EDIT);
      cond->SetSubsetOptions(options);
      CDocumentContainer::SetPageProvider([this](CDocumentContainer& cc, CCoordSubset&, int, int) {
        const int t = static_cast<int>(cond->GetEditorTemplateId());
        if (t == Ed::IDD_CONDITIONS) page = new Ed(t, cond.get(), &cc);
        else page = new PT(t, cond.get(), &cc);
        return true;
      });
      container = std::make_unique<CDocumentContainer>(cond.get(), false);
      ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
      ui.Show(main);
      container->ShowWindow(true);
      ui.Process();
      ASSERT_NE(nullptr, page);
    };
    openFile();
    ASSERT_EQ(0, cond->PressureOptions.LowPressureDoseOn);
    const uint16_t poBefore = cond->PoAndT.PoOption;
    auto edit = [&] {
      auto* ed = dynamic_cast<Ed*>(page);
      auto* ptPage = dynamic_cast<PT*>(page);
      auto* po = Shown<Po>(EditPoAndT());
      auto* p = Shown<CGasAdsPressureOptEditor>(ed ? ed->EditPressureOpt() : ptPage->EditDoseOpt());
      EXPECT_NE(nullptr, po);
      EXPECT_NE(nullptr, p);
      if (!po || !p) return std::pair<CQdEditor*, CQdEditor*>{nullptr, nullptr};
      ui.Click(*po, Po::IDC_CHOICE_FIRST + 3);
      ui.Click(*p, CGasAdsPressureOptEditor::IDC_LOW_DOSE_ON);
      EXPECT_EQ(kPoFromTemperature, cond->PoAndT.PoOption);
      EXPECT_EQ(1, cond->PressureOptions.LowPressureDoseOn);
      return std::pair<CQdEditor*, CQdEditor*>{po, p};
    };
    auto [po, p] = edit();
    ASSERT_NE(nullptr, po);
    po->RevertData();
    p->RevertData();
    EXPECT_EQ(poBefore, cond->PoAndT.PoOption);
    EXPECT_EQ(0, cond->PressureOptions.LowPressureDoseOn);
    container->DestroyChild(1);
    container->DestroyChild(0);
    ui.Process();

    edit();
    ASSERT_TRUE(cond->SaveAs(CFileSpec()));
    container.reset();
    page = nullptr;
    cond.reset();
    openFile();
    EXPECT_EQ(kPoFromTemperature, cond->PoAndT.PoOption);
    EXPECT_EQ(1, cond->PressureOptions.LowPressureDoseOn);
    container.reset();
    page = nullptr;
    cond.reset();
  }
}

}  // namespace

namespace {

// A conditions file chosen in a page's description combo: a damaged one
// shows its error and leaves the conditions as they were, a whole one
// replaces them.
class CondDescriptionTest : public CondSubPagesTest {
 protected:
  void Run(const anlcondtest::Options& options, int comboId) {
    plat::MakeDirs(dir.File("anc"));
    const CFileSpec folder = CFileSpec::FromNative(dir.File("anc") + "/");
    files->GetFileTypeDirectoryInfo(FindFileKindRowByKind(4).fileType).SetDirectory(folder.GetFolder());
    {
      CGasAdsAnalysisCond good(CFileSpec::FromNative(dir.File("anc/good.ANC")), HRX_EDIT);
      good.Description = CStr(u"Micropore method");
      good.PoAndT.PoOption = kPoFromTemperature;
      ASSERT_TRUE(good.SaveAs(CFileSpec()));
    }
    std::string bytes;
    ASSERT_EQ(0, plat::ReadFile(dir.File("anc/good.ANC"), bytes));
    ASSERT_EQ(0, plat::WriteFileAtomic(dir.File("anc/cut.ANC"), bytes));
    Open(options);
    // Listed whole, cut short before it is chosen.
    ASSERT_EQ(0, plat::WriteFileAtomic(dir.File("anc/cut.ANC"), bytes.substr(0, bytes.size() / 2)));
    cond->Description = CStr(u"Mine");
    cond->PoAndT.PoOption = kPoSingleValue;
    page->UpdateFields();
    auto* field = dynamic_cast<CFileSelectComboField*>(page->FindField(comboId));
    ASSERT_NE(nullptr, field);
    const int cut = field->FindStringExact(CStr(u"cut"));
    ASSERT_GE(cut, 0);
    log.entries->clear();
    ui.SelectListItem(*page, comboId, cut);
    // The file's error is reported, naming the file.
    bool named = false;
    for (const auto& e : *log.entries) named = named || e.text.find("cut.ANC") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(u"Mine", cond->Description.Std());
    EXPECT_EQ(kPoSingleValue, cond->PoAndT.PoOption);
    const int good = field->FindStringExact(CStr(u"good"));
    ASSERT_GE(good, 0);
    ui.SelectListItem(*page, comboId, good);
    EXPECT_EQ(u"Micropore method", cond->Description.Std());
    EXPECT_EQ(kPoFromTemperature, cond->PoAndT.PoOption);
  }
};

TEST_F(CondDescriptionTest, DosingPageLoadsOnlyAWholeFile) { Run({{1028, true}}, Ed::IDC_DESCRIPTION); }
TEST_F(CondDescriptionTest, TargetPressurePageLoadsOnlyAWholeFile) { Run({}, PT::IDC_DESCRIPTION); }

}  // namespace

namespace {

// Each field is disabled while the sample's status shares a bit with its
// mask: the collection type and adsorptive (7), the option buttons (4), the
// description (3); the adsorptive editor's button has none.
TEST_F(CondSubPagesTest, FieldsFollowTheSampleStatusByTheirMask) {
  struct SCase {
    SampleStatus status;
    bool dosing;
    bool collect, buttons, description;
  } cases[] = {
      {0, false, true, true, true},  {1, false, false, true, false}, {2, false, false, true, false},
      {4, false, false, false, true}, {1, true, false, true, false},  {4, true, false, false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << (c.dosing ? " dosing" : ""));
    owner = Owner({{1028, true}});
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->IsoCollectType = c.dosing ? CGasAdsAnalysisCond::ByDosing : CGasAdsAnalysisCond::AtTargetPressures;
    CHrxHub hub;
    CStatusHolder holder;
    holder.status = c.status;
    hub.HubRegister(&holder, 0, owner->GetFileSpec(), HRX_HOLDER);
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& cc, CCoordSubset&, int, int) {
      page = new Ed(Ed::IDD_CONDITIONS, cond.get(), &cc);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.collect, ui.IsEnabled(*page, Ed::IDC_AT_TARGETS));
    EXPECT_EQ(c.collect, ui.IsEnabled(*page, Ed::IDC_SWITCH1));
    EXPECT_EQ(c.collect, ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE));
    // Only the option buttons of the chosen collection type.
    EXPECT_EQ(c.buttons && !c.dosing, ui.IsEnabled(*page, Ed::IDC_PRESSURE_TABLE));
    EXPECT_EQ(c.buttons && !c.dosing, ui.IsEnabled(*page, Ed::IDC_PRESSURE_OPTIONS));
    EXPECT_EQ(c.buttons && c.dosing, ui.IsEnabled(*page, Ed::IDC_DOSE));
    EXPECT_EQ(c.buttons, ui.IsEnabled(*page, Ed::IDC_EQUILIBRATION));
    EXPECT_EQ(c.buttons, ui.IsEnabled(*page, Ed::IDC_PO_AND_T));
    EXPECT_EQ(c.description, ui.IsEnabled(*page, Ed::IDC_DESCRIPTION));
    EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_EDIT_ADSORPTIVE));
    container.reset();
    page = nullptr;
    hub.UnregisterAll(&holder);
  }
}

}  // namespace
