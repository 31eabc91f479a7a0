// Opening a notebook in the started program: a new "*.NBK" name opens as a
// notebook, asks for its report kind and, chosen, shows a window; cancelled,
// no window and the name is not left among the open new files.
#include <gtest/gtest.h>

#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "documents/ui/DocumentContainer.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/crosssample/Notebook.h"
#include "reports/crosssample/NotebookReport.h"
#include "reports/output/ReportFrameRegistry.h"

using plat::testing::UiHarness;

namespace {

class CAppTestNotebookReport : public CNotebookReport {
 public:
  CAppTestNotebookReport(CCoordSubset* owner, uint16_t listId) : CNotebookReport(owner), listId_(listId) {}
  EFMDataID GetTypeId() const override { return 599; }
  void Reset() override {}
  CStr GetClassName() const override { return CStr(u"CAppTestNotebookReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test notebook"); }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return listId_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CAppTestNotebookReport(owner, listId_); }
  bool Prepare() override { return true; }
  void BuildPage(int, CReportPageData&, CReportDataItemBase*) override {}
  CStr& GetPageTitle(CStr& out, int) override { return out = CStr(u"Page"); }
  int GetPageCount() override { return 1; }
  bool IsPageSelected(int) override { return true; }

 private:
  uint16_t listId_;
};

}  // namespace

TEST(NotebookOpen, NewNameAsksForTheKindAndCancelLeavesNothingOpen) {
  apptest::CAppSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  // As the program ends, the application lets go of what it installed (the
  // next test of the run installs its own).
  struct SExitAtEnd {
    CRizadevoApp& app;
    ~SExitAtEnd() { app.ExitInstance(); }
  } exitAtEnd{app};
  CNotebookKinds::Get().ResetForTests();
  for (uint16_t id : {1010, 1011})
    CNotebookKinds::Get().Register(
        {id, 599, CStr(id == 1010 ? u"Heats" : u"Heats VT"), std::make_shared<CAppTestNotebookReport>(nullptr, id)},
        true, CFileSpec());
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);
  const std::string data = box.dir.File("docs/data");

  const CFileSpec cancelled = CFileSpec::FromNative(data + "/cancelled.NBK");
  bool asked = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    asked = true;
    d.EndDialog(plat::IDCANCEL);
  });
  frame->OpenFiles({cancelled});
  ui.Process();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(frame->GetContainers().empty());
  EXPECT_FALSE(frame->IsOpenNewFile(cancelled));

  const CFileSpec chosen = CFileSpec::FromNative(data + "/chosen.NBK");
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, 101);
  });
  frame->OpenFiles({chosen});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  auto* nb = dynamic_cast<CNotebook*>(frame->GetContainers()[0]->GetDocument());
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->GetReportListId(), 1011);
  // Its window's Report button runs the notebook's report into a report window.
  CContainer* container = frame->GetContainers()[0];
  plat::Window* report = container->GetDlgItem(ID_CONTAINER_REPORT);
  ASSERT_NE(report, nullptr) << "a notebook's window has a Report button";
  EXPECT_TRUE(report->IsWindowEnabled());
  ui.Click(*container, ID_CONTAINER_REPORT);
  ui.Process();
  EXPECT_FALSE(GetReportFrames().empty()) << (box.boxes.empty() ? "" : box.boxes.back());
  CloseAllReportFrames();
  ui.Process();
  frame->CloseAllContainers(true);
  ui.Process();
  CNotebookKinds::Get().ResetForTests();
}
