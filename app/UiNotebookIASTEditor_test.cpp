// A notebook holding the IAST mixture report, opened in the started
// program: its window offers the report's editor in the view chooser and
// opens on it; the editor shows the default pressure and temperature (they
// are not stored), a change made there is saved with the notebook and is
// there again when the notebook is opened anew.
#include <gtest/gtest.h>

#include "app/FamilyServices.h"
#include "app/GasAdsFamily.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdComboField.h"
#include "gasads/IsothermSet.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "gasads/ui/IASTCompositionReportEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/crosssample/Notebook.h"

using NGasNotebook::CIso;
using plat::testing::UiHarness;

namespace {

std::shared_ptr<CIso> LangmuirIso(const char16_t* name, double b) {
  auto iso = std::make_shared<CIso>();
  iso->SetName(CStr(name));
  iso->SetBathTemp(77.3);
  std::vector<double> p, q;
  for (double x = 5; x <= 900; x *= 1.25) {
    p.push_back(x);
    q.push_back(5 * b * x / (1 + b * x));
  }
  iso->SetPoints(p, q);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

CIASTCompositionReportEditor* EditorOf(CContainer* c) {
  return c ? dynamic_cast<CIASTCompositionReportEditor*>(c->GetActivePage()) : nullptr;
}

std::u16string Text(plat::Window& w, int id) {
  plat::Window* item = w.GetDlgItem(id);
  return item ? item->GetWindowText() : std::u16string(u"(missing)");
}

// Total pressure and mixture temperature are not stored: every opening
// starts from 760 mmHg and 77.3 K, shown in the display units.
void ExpectDefaults(CIASTCompositionReportEditor& editor, CContainer& container) {
  auto* nb = dynamic_cast<CNotebook*>(container.GetDocument());
  auto* report = nb ? dynamic_cast<CIASTCompositionReport*>(nb->GetReport()) : nullptr;
  ASSERT_NE(report, nullptr);
  EXPECT_DOUBLE_EQ(report->TotalPressure().GetValue(), 760);
  EXPECT_DOUBLE_EQ(report->Temperature().GetValue(), 77.3);
  CStr pressure = report->TotalPressure().FormatField(), temperature = report->Temperature().FormatField();
  EXPECT_EQ(CStr(Text(editor, CIASTCompositionReportEditor::IDC_PRESSURE)), pressure.Trim());
  EXPECT_EQ(CStr(Text(editor, CIASTCompositionReportEditor::IDC_TEMPERATURE)), temperature.Trim());
}

}  // namespace

TEST(NotebookIASTEditor, OpensInTheNotebookWindowAndKeepsItsChanges) {
  apptest::CAppSandbox box;
  UiHarness ui;
  // The gas-adsorption family as the program's start installs it.
  ResetFamilyServicesForTests();
  InstallGasAdsFamily();
  CNotebookKinds::Get().ResetForTests();
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  // As the program ends, the application lets go of what it installed (the
  // next test of the run installs its own).
  struct SExitAtEnd {
    CRizadevoApp& app;
    ~SExitAtEnd() { app.ExitInstance(); }
  } exitAtEnd{app};
  ASSERT_NE(CNotebookKinds::Get().Find(CIASTCompositionReport::kReportListId), nullptr)
      << "the start-up registers the IAST notebook kind";
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);
  const CFileSpec file = CFileSpec::FromNative(box.dir.File("docs/data") + "/mixture.NBK");
  {
    CNotebook nb(file, HRX_EDIT, CIASTCompositionReport::kReportListId);
    auto* r = dynamic_cast<CIASTCompositionReport*>(nb.GetReport());
    ASSERT_NE(r, nullptr);
    CStr errors;
    r->GetIsothermSet(0)->AddIso(LangmuirIso(u"gas one", 0.01), errors);
    r->GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", 0.002), errors);
    ASSERT_TRUE(nb.SaveAs(CFileSpec()));
  }

  frame->OpenFiles({file});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  auto* container = dynamic_cast<CDocumentContainer*>(frame->GetContainers()[0]);
  ASSERT_NE(container, nullptr);
  // The chooser offers the overview, the edit view and the report's editor,
  // and the window opens on the editor.
  const auto entries = container->GetViewEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].first, CStr(CIASTCompositionReport::IDS_NAME));
  ASSERT_NE(container->GetViewChooser(), nullptr);
  CIASTCompositionReportEditor* editor = EditorOf(container);
  ASSERT_NE(editor, nullptr) << "the notebook window shows the IAST editor";
  ui.Process();
  ExpectDefaults(*editor, *container);
  ASSERT_NE(editor->GetGraphItem(0), nullptr);
  EXPECT_FALSE(editor->IsTableShown(0)) << "two filled sets give a mixture";
  // The window took the editor's size (within the main window).
  EXPECT_GT(container->GetFrameRect().Width(), 600);
  ui.Grab(*frame, UiHarness::OutputPath("iast_notebook_window.png"));

  // The overview and back: the editor is made again.
  container->SelectView(0);
  ui.Process();
  EXPECT_EQ(EditorOf(container), nullptr);
  container->SelectView(2);
  ui.Process();
  editor = EditorOf(container);
  ASSERT_NE(editor, nullptr);

  // A change in the editor marks the window modified and is saved with it.
  ui.SelectListItem(*editor, CIASTCompositionReportEditor::IDC_MODEL_1, CIASTCompositionReport::kToth);
  ui.Process();
  EXPECT_TRUE(container->IsModified());
  ASSERT_TRUE(container->Save(1)) << (box.boxes.empty() ? "" : box.boxes.back());
  ui.Process();
  frame->CloseAllContainers(true);
  ui.Process();
  ASSERT_TRUE(frame->GetContainers().empty());
  // The editor's window size is kept for the next opening.
  EXPECT_FALSE(ProgramSettingsAccess()->ReadSectionString(1, u"IASTReportSize", 64, CStr()).IsEmpty());

  frame->OpenFiles({file});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  editor = EditorOf(frame->GetContainers()[0]);
  ASSERT_NE(editor, nullptr);
  ui.Process();
  EXPECT_EQ(editor->GetModelCombo(0)->GetCurSel(), CIASTCompositionReport::kToth);
  ExpectDefaults(*editor, *frame->GetContainers()[0]);
  frame->CloseAllContainers(true);
  ui.Process();
  CNotebookKinds::Get().ResetForTests();
  ResetFamilyServicesForTests();
}
