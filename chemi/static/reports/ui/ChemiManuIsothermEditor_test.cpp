#include "chemi/static/reports/ui/ChemiManuIsothermEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "chemi/static/reports/ChemiManuIsothermReport.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "documents/FileManager.h"
#include "platform/ui/testing/UiHarness.h"

using namespace NChemiManuIsothermFields;

// The options page from the report list binds the two graphs; in the
// "DruxChemi" edition the second graph's box is hidden.
TEST(ChemiManuIsothermOptions, PageAndEdition) {
  plat::testing::UiHarness ui;
  for (const char16_t* edition : {u"Zadoravo", u"DruxChemi"}) {
    CFileManager::Create(CStr(edition));
    zadtest::PageDesktop desk;
    InstallChemStatAnalysisEditors();
    CChemiManuIsothermReport report(static_cast<CCoordSubset*>(nullptr));
    ASSERT_EQ(report.EditWithDialogs(&desk.frame), 1);
    desk.Show(ui);
    auto* page = dynamic_cast<CChemiManuIsothermEditor*>(desk.frame.GetActivePage());
    ASSERT_TRUE(page);
    const bool drux = edition[0] == u'D';
    EXPECT_EQ(ui.IsVisible(*page, IDC_SECOND_GRAPH), !drux);
    ui.Click(*page, IDC_FIRST_GRAPH);
    EXPECT_EQ(report.showGraph[0], 0);
    EXPECT_EQ(report.GetOutputCount(), drux ? 0 : 1);
  }
  CFileManager::Destroy();
}
