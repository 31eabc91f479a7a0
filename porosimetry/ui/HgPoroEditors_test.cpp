#include "porosimetry/ui/HgPoroEditors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UnitSelectionChangeNotify.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"

using plat::testing::UiHarness;

namespace {

class COtherHolder : public CBaseHrx {};

}  // namespace

// The penetrometer page stands under its record's key: when the record is
// read again behind it (another holder wrote the file), the page shows the
// new values; a notice for another record leaves it as it is.
TEST(CPenPropEditor, ThePageFollowsItsRecordWhenTheRecordIsReadAgain) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    UiHarness ui;
    CHrxHub hub;
    plat::EnsureGuiApplication();
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 640}, &main);
    const CFileSpec file = CFileSpec::FromNative(dir.File("p.PEN"));
    std::unique_ptr<CJaxtilPenetrometerProp> record(
        dynamic_cast<CJaxtilPenetrometerProp*>(CJaxtilPenetrometerProp::Create(file, HRX_EDIT)));
    ASSERT_TRUE(record);
    record->PenConstant.SetValue(10.79);
    auto* page = new NHgPoroUi::CPenPropEditor(&frame, record.get());
    ASSERT_TRUE(page->Exists());
    ASSERT_FALSE(page->GetRecordKey().IsNull());
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    using E = NHgPoroUi::CPenPropEditor;
    const std::u16string shown = ui.Text(*page, E::IDC_CONSTANT);
    EXPECT_NE(shown.find(u"10.79"), std::u16string::npos);
    record->PenConstant.SetValue(12.5);
    COtherHolder other;
    const CHrxKey elsewhere = hub.HubRegister(&other, SUBSET_HGPORO_PENETROMETER,
                                              CFileSpec::FromNative(dir.File("q.PEN")), HRX_HOLDER);
    hub.DataNewValueNotify(&other, elsewhere);
    ui.Process();
    EXPECT_EQ(shown, ui.Text(*page, E::IDC_CONSTANT)) << "another file's record";
    hub.HubRegister(&other, SUBSET_HGPORO_PENETROMETER, file, HRX_HOLDER);
    hub.DataNewValueNotify(&other, page->GetRecordKey());
    ui.Process();
    EXPECT_NE(ui.Text(*page, E::IDC_CONSTANT).find(u"12.5"), std::u16string::npos);
    plat::SetMainWindow(nullptr);
  }
  CFileManager::Destroy();
}

// The sample information page: the mass is typed on its own control and
// goes into the sample at once; a mass below 0 is refused.
TEST(CHgPoroSampleInfoEditor, TheMassIsTypedOnItsOwnControlAndNeverBelowNothing) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    UiHarness ui;
    CHrxHub hub;
    plat::EnsureGuiApplication();
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 760});
    plat::SetMainWindow(&main);
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 720}, &main);
    std::unique_ptr<CJaxtilSample> sample(
        CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("page.SMP")), HRX_EDIT));
    ASSERT_TRUE(sample && sample->IsValid());
    CJaxtilSampleInfo& info = *sample->GetJaxtilSampleInfo();
    info.GetMass().SetSampleMass(0.5);
    auto* page = new NHgPoroUi::CHgPoroSampleInfoEditor(&frame, &info);
    ASSERT_TRUE(page->Exists());
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    using M = NHgPoroUi::CHgSampleMassSubEditor;
    ASSERT_TRUE(ui.Has(*page, M::IDC_SAMPLE_MASS));
    EXPECT_NE(ui.Text(*page, M::IDC_SAMPLE_MASS).find(u"0.5"), std::u16string::npos);
    ui.ClearText(*page, M::IDC_SAMPLE_MASS);
    ui.Type(*page, M::IDC_SAMPLE_MASS, u"0.8123\t");
    ui.Process();
    EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass().GetValue(), 0.8123);
    ui.ClearText(*page, M::IDC_SAMPLE_MASS);
    ui.Type(*page, M::IDC_SAMPLE_MASS, u"-1\t");
    ui.Process();
    EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass().GetValue(), 0.8123) << "a negative mass is refused";
    ui.ClearText(*page, M::IDC_SAMPLE_MASS);
    ui.Type(*page, M::IDC_SAMPLE_MASS, u"0.8123\t");
    ui.Process();
    // Another unit choice leaves the page fit to be saved.
    NotifyUnitSelectionChange();
    ui.Process();
    EXPECT_FALSE(page->HasFieldErrors());
    plat::SetMainWindow(nullptr);
  }
  CFileManager::Destroy();
}

// The analysis conditions page of a sample whose status locks the
// high-pressure set-up: a refresh of the page (a click elsewhere on it)
// runs the mode's enabling rules, which must not lift that lock.
TEST(CAnlCondEditor, TheModesEnablingNeverLiftsTheStatusLockOfTheHighPressureFields) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    UiHarness ui;
    CHrxHub hub;
    plat::EnsureGuiApplication();
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 640}, &main);
    std::unique_ptr<CJaxtilAnalysisCond> record(
        CJaxtilAnalysisCond::Create(CFileSpec::FromNative(dir.File("c.ANC")), HRX_EDIT));
    ASSERT_TRUE(record);
    record->HighPressureEquil.specialMode = 0;
    record->HighPressureEquil.equilMode = 0;
    auto* page = new NHgPoroUi::CAnlCondEditor(&frame, record.get());
    ASSERT_TRUE(page->Exists());
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    using E = NHgPoroUi::CAnlCondEditor;
    ASSERT_TRUE(ui.IsEnabled(*page, E::IDC_HIGH_INTERVAL));
    page->ApplySampleStatus(2, false);  // analysed at high pressure
    EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_HIGH_INTERVAL));
    frame.RefreshAll();
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_HIGH_INTERVAL));
    EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_HIGH_RATE));
    plat::SetMainWindow(nullptr);
  }
  CFileManager::Destroy();
}
