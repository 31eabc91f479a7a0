#include "gasads/ui/AnlCondPoTEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisCondEditor;
using Po = CCombinedPoAndTEditor;

namespace {

class CombinedPoAndTEditorTest : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    log = seltest::InstallRecordingLog();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    Write("Ar.ADP", u"Argon", u"Ar", {{100, 80}, {760, 87.3}});
    Write("Kr.ADP", u"Krypton", u"Kr", {{1.6, 77.3}, {2.5, 79}, {760, 119.8}});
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
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic,
             std::initializer_list<std::pair<double, double>> rows) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.GetPsatVsT().Clear();
    for (const auto& [p, t] : rows) f.GetPsatVsT().Add(p, t);
    f.Data().maxManifoldPressure.SetValue(mnemonic[0] == u'K' ? 850.0 : 920.0);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  // The conditions page of a model whose Po page offers the Psat gas files,
  // its Po page opened and shown on Po from the Psat gas.
  Po* OpenPoPage() {
    owner = Owner({{1028, true}, {1024, true}});
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->PoAndT.PoOption = kPoFromPsatGas;
    cond->PoAndT.TempOption = kTempFromPo;
    cond->PoAndT.PsatGasFormula = CStr(u"N2");
    cond->PoAndT.PsatGasName = CStr(u"Nitrogen");
    cond->PoAndT.PsatVsT.Clear();
    cond->PoAndT.PsatVsT.Add(700, 76);
    cond->PoAndT.PsatVsT.Add(800, 78);
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new Ed(Ed::IDD_CONDITIONS, cond.get(), &c);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    EXPECT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    if (!page) return nullptr;
    const int index = page->EditPoAndT();
    if (index < 0) return nullptr;
    auto* po = dynamic_cast<Po*>(container->GetChild(index)->GetActivePage());
    if (po) {
      po->ShowWindow(true);
      ui.Process();
    }
    return po;
  }
  void Choose(Po& po, const char16_t* text) {
    CAdsorptiveFileCombo* combo = po.GetPsatGasCombo();
    ASSERT_NE(nullptr, combo);
    const int i = combo->FindStringExact(CStr(text));
    ASSERT_GE(i, 0) << CStr(text).ToUtf8();
    ui.SelectListItem(po, Po::IDC_PSAT_GAS, i);
  }
  std::u16string Text(Po& po, int id) { return po.GetDlgItem(id)->GetWindowText(); }

  UiHarness ui;
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
};

// The record takes the chosen gas's mnemonic, name, table and maximum
// pressure; the entry of the name the record had brings back the gas of the
// page's opening even after another gas was chosen.
TEST_F(CombinedPoAndTEditorTest, PsatGasComboCopiesTheChosenGasAndRestoresTheOpeningOne) {
  Po* po = OpenPoPage();
  ASSERT_NE(nullptr, po);
  EXPECT_EQ(0, po->GetChoice());
  CAdsorptiveFileCombo* combo = po->GetPsatGasCombo();
  ASSERT_NE(nullptr, combo);
  EXPECT_TRUE(combo->IsWindowVisible());
  EXPECT_EQ(u"Nitrogen", combo->GetText(combo->GetCurSel()).Std()) << "the record's gas, though no file holds it";
  EXPECT_EQ(u"N2", Text(*po, Po::IDC_PSAT_MNEMONIC));
  EXPECT_NE(std::u16string::npos, Text(*po, Po::IDC_PSAT_PRESSURES).find(u"700"));

  Choose(*po, u"Krypton");
  const PoAndTDC& r = cond->PoAndT;
  EXPECT_EQ(u"Kr", r.PsatGasFormula.Std());
  EXPECT_EQ(u"Krypton", r.PsatGasName.Std());
  ASSERT_EQ(3u, r.PsatVsT.PsatTableSize());
  EXPECT_DOUBLE_EQ(119.8, r.PsatVsT.PsatTableTemperature(2));
  EXPECT_DOUBLE_EQ(850.0, r.MaxManifoldPressure);
  EXPECT_EQ(u"Kr", Text(*po, Po::IDC_PSAT_MNEMONIC));
  EXPECT_NE(std::u16string::npos, Text(*po, Po::IDC_PSAT_TEMPERATURES).find(u"119.8"));
  EXPECT_TRUE(po->IsModified());

  Choose(*po, u"Argon");
  EXPECT_EQ(u"Ar", r.PsatGasFormula.Std());
  EXPECT_EQ(2u, r.PsatVsT.PsatTableSize());

  Choose(*po, u"Nitrogen");
  EXPECT_EQ(u"N2", r.PsatGasFormula.Std());
  EXPECT_EQ(u"Nitrogen", r.PsatGasName.Std());
  ASSERT_EQ(2u, r.PsatVsT.PsatTableSize());
  EXPECT_DOUBLE_EQ(700, r.PsatVsT.PsatTablePressure(0));
  EXPECT_DOUBLE_EQ(PoAndTDC::kDefaultManifoldPressure, r.MaxManifoldPressure);
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

// A Psat gas file that cannot be read is reported once and the record keeps
// its gas, table and maximum pressure.
// Another pressure unit chosen while the page is open: the Psat span is
// shown again in it, and back in the first one when that returns.
TEST_F(CombinedPoAndTEditorTest, ThePsatSpanFollowsTheUnits) {
  Po* po = OpenPoPage();
  ASSERT_NE(nullptr, po);
  const std::u16string before = Text(*po, Po::IDC_PSAT_PRESSURES);
  ASSERT_NE(std::u16string::npos, before.find(u"700")) << CStr(before).ToUtf8();
  auto units = UnitSelection_GasPressure();
  const int32_t first = units->GetCurrent();
  bool changed = false;
  for (const NBaseUnit::SChoice& c : units->GetChoices()) {
    if (c.id == first) continue;
    units->Select(c.id);
    NotifyUnitSelectionChange();
    if (Text(*po, Po::IDC_PSAT_PRESSURES) != before) changed = true;
  }
  units->Select(first);
  NotifyUnitSelectionChange();
  EXPECT_TRUE(changed) << "no other unit changed the span";
  EXPECT_EQ(before, Text(*po, Po::IDC_PSAT_PRESSURES));
}

TEST_F(CombinedPoAndTEditorTest, AnUnreadablePsatGasFileChangesNothing) {
  Po* po = OpenPoPage();
  ASSERT_NE(nullptr, po);
  Choose(*po, u"Argon");
  ASSERT_EQ(u"Ar", cond->PoAndT.PsatGasFormula.Std());
  // The catalogue still names the file; its contents are gone.
  ASSERT_EQ(0, plat::WriteFileAtomic(dir.File("ads/Kr.ADP"), std::string(300, '\x7f')));
  ui.AnswerNextMessageBox(plat::IDOK);
  Choose(*po, u"Krypton");
  EXPECT_EQ(1u, ui.TakeMessageBoxTexts().size());
  const PoAndTDC& r = cond->PoAndT;
  EXPECT_EQ(u"Ar", r.PsatGasFormula.Std());
  EXPECT_EQ(u"Argon", r.PsatGasName.Std());
  ASSERT_EQ(2u, r.PsatVsT.PsatTableSize());
  EXPECT_DOUBLE_EQ(87.3, r.PsatVsT.PsatTableTemperature(1));
  EXPECT_DOUBLE_EQ(920.0, r.MaxManifoldPressure);
  EXPECT_EQ(u"Ar", Text(*po, Po::IDC_PSAT_MNEMONIC));
}

}  // namespace
