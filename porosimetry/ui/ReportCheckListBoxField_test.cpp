#include "porosimetry/ui/ReportCheckListBoxField.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/ui/HgPoroEditors.h"

using plat::testing::UiHarness;

namespace {

class CNamedReport : public CBaseReport {
 public:
  CNamedReport(const char16_t* name, bool options) : options_(options) {
    SetName(CStr(name));
    SetEnabled(0);
  }
  bool HasOptions() const override { return options_; }
  void Reset() override { SetEnabled(0); }

 private:
  bool options_;
};

// Two reports of one name, one of another, an empty position and one the
// list does not offer.
class CFourReports : public CHgReportListBase {
 public:
  CFourReports() {
    Resize(5);
    SetAt(0, new CNamedReport(u"Summary", false));
    SetAt(1, new CNamedReport(u"Graph", true));
    SetAt(2, new CNamedReport(u"Graph", true));
    SetAt(4, new CNamedReport(u"Hidden", false));
  }
  CBaseReport* GetReport(unsigned p) const override { return p < GetCount() ? GetAt(static_cast<uint16_t>(p)) : nullptr; }
  CStr GetItemText(unsigned p) const override { return p == 4 ? CStr() : CHgReportListBase::GetItemText(p); }
  CReportDataItemBase* AddOptionsTables(bool, CReportPageData&, CReportDataItemBase* anchor) override { return anchor; }
  bool EditOptions(unsigned p, CQdEditor*) override {
    edited.push_back(p);
    return p == 1;
  }
  std::vector<unsigned> edited;
};

std::vector<std::u16string> Lines(plat::Window& control) { return plat::GetControlEntries(control); }

}  // namespace

// The dialog lists what the list offers, numbered where names repeat; a
// tick selects its report at once; Cancel gives the selection back.
TEST(ReportCheckListBoxField, TheDialogTicksReportsAndCancelGivesThemBack) {
  UiHarness ui;
  plat::EnsureGuiApplication();
  CFourReports list;
  list.GetReport(0)->SetEnabled(1);
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    list.GetReport(2)->SetEnabled(0);
    ui.OnNextModal([&](plat::Dialog& d) {
      plat::Window* c = ui.Control(d, NHgPoroUi::CReportListDlg::IDC_REPORTS);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ((std::vector<std::u16string>{u"Summary", u"Graph 1", u"Graph 2"}), Lines(*c));
      EXPECT_EQ(1, plat::GetControlCheck(*c, 0));
      EXPECT_EQ(0, plat::GetControlCheck(*c, 2));
      ui.SelectListItem(d, NHgPoroUi::CReportListDlg::IDC_REPORTS, 2);
      EXPECT_TRUE(plat::SetEntryCheckAsUser(*c, 2, true));
      ui.Process();
      EXPECT_EQ(1, list.GetReport(2)->GetEnabled()) << "selected at once";
      ui.Click(d, accept ? plat::IDOK : plat::IDCANCEL);
    });
    NHgPoroUi::CReportListDlg dlg(nullptr, list);
    EXPECT_EQ(accept, dlg.RunModal());
    EXPECT_EQ(accept ? 1 : 0, list.GetReport(2)->GetEnabled());
    EXPECT_EQ(1, list.GetReport(0)->GetEnabled());
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

// On the Report Options page the edit button follows the selected report:
// greyed for a report without options, and a report whose options editor
// the program lacks says so.
TEST(ReportCheckListBoxField, TheEditButtonFollowsTheSelectedReport) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  CFourReports* made = nullptr;
  CJaxtilReportOptions::SetListFactory([&made]() -> std::unique_ptr<CHgReportListBase> {
    auto l = std::make_unique<CFourReports>();
    made = l.get();
    return l;
  });
  {
    UiHarness ui;
    CHrxHub hub;
    plat::EnsureGuiApplication();
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 640}, &main);
    CJaxtilReportOptions options(CFileSpec::FromNative(dir.File("r.RPO")), HRX_EDIT);
    ASSERT_NE(made, nullptr);
    auto* page = new NHgPoroUi::CReportOptsEditor(&frame, &options);
    ASSERT_TRUE(page->Exists());
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    using E = NHgPoroUi::CReportOptsEditor;
    plat::Window* c = ui.Control(*page, E::IDC_REPORTS);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(3u, Lines(*c).size());
    EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_EDIT_REPORT));
    ui.SelectListItem(*page, E::IDC_REPORTS, 0);
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_EDIT_REPORT));
    ui.SelectListItem(*page, E::IDC_REPORTS, 1);
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(*page, E::IDC_EDIT_REPORT));
    {
      CLogQuietScope said;
      ui.Click(*page, E::IDC_EDIT_REPORT);
      ui.Process();
      EXPECT_TRUE(said.HeldBack().empty());
      ui.SelectListItem(*page, E::IDC_REPORTS, 2);
      ui.Process();
      ui.Click(*page, E::IDC_EDIT_REPORT);
      ui.Process();
      EXPECT_EQ((std::vector<unsigned>{1, 2}), made->edited);
      ASSERT_EQ(1u, said.HeldBack().size());
      EXPECT_EQ(CStr(static_cast<unsigned>(E::IDS_NO_OPTIONS_EDITOR)), said.HeldBack()[0]);
    }
    // A tick on the page marks the options changed.
    ASSERT_EQ(0, plat::GetControlCheck(*c, 2));
    EXPECT_TRUE(plat::SetEntryCheckAsUser(*c, 2, true));
    ui.Process();
    EXPECT_EQ(1, made->GetReport(2)->GetEnabled());
    EXPECT_TRUE(page->IsModified());
    plat::SetMainWindow(nullptr);
  }
  CJaxtilReportOptions::SetListFactory({});
  CFileManager::Destroy();
}

// The Overlays button runs the overlay chooser: a choice lands in the
// report parameters and marks the page; a cancelled one changes nothing.
TEST(ReportCheckListBoxField, TheOverlaysButtonKeepsOnlyAChoiceMade) {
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
    CJaxtilReportOptions options(CFileSpec::FromNative(dir.File("o.RPO")), HRX_EDIT);
    auto* page = new NHgPoroUi::CReportOptsEditor(&frame, &options);
    ASSERT_TRUE(page->Exists());
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    struct Case {
      bool accept;
      bool wantModified;
      const char16_t* wantFirst;
    } cases[] = {{false, false, u""}, {true, true, u"/data/a.SMP"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.accept);
      page->SetModified(false);
      OverlayList::SetChooser([&](const OverlayList::SChooserRequest&, std::vector<CStr>& chosen) {
        if (c.accept) chosen = {CStr(u"/data/a.SMP"), CStr(u"/data/b.SMP")};
        return c.accept;
      });
      ui.Click(*page, NHgPoroUi::CReptParmsSubEditor::IDC_OVERLAYS);
      ui.Process();
      EXPECT_EQ(page->IsModified(), c.wantModified);
      EXPECT_EQ(options.ReportParams.OverlayFiles.GetFile(0), CStr(c.wantFirst));
    }
    OverlayList::SetChooser({});
    plat::SetMainWindow(nullptr);
  }
  CFileManager::Destroy();
}
