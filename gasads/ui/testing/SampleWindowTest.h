// CSampleWindowTest: the fixture of the tests that reach a report's editors
// as a user does. A documents folder with the family's report list, the
// main window and the sample's editor pages; the MCM-41 isotherm imported
// into a new sample file (mcm41.SMP) that reports the chosen report types;
// the sample opened in its document window. A test names the editors it
// installs (and whose list ids are cleared afterwards), the reports the
// sample selects, and any last change to the sample before it is saved.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"

namespace gasadsuitest {

// Every file type counts as analysed for the reports.
class CShellWithFlags : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  uint16_t GetFileTypeFlags() override { return 0xFFFF; }
  CFileSpec dataDir;
};

class CSampleWindowTest : public ::testing::Test {
 protected:
  virtual void InstallEditors() = 0;
  virtual std::vector<uint16_t> EditorListIds() const = 0;
  virtual std::vector<uint16_t> SelectedReports() const = 0;
  virtual void PrepareSample(CGasAdsSample& sample) {}

  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<CShellWithFlags>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 1400, 1000}));
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallGasAdsEditorPages();
    InstallEditors();
    WriteMcmSample();
  }
  void TearDown() override {
    if (container) {
      container->SetModified(false);
      container->Close(true);
      delete container;
      container = nullptr;
      ui.Process();
    }
    for (uint16_t id : EditorListIds()) CReportType::SetEditors(id, {});
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
    main.DestroyWindow();
    plat::SetMainWindow(nullptr);
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  void WriteMcmSample() {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("mcm41.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(1);
    s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) text += line + "\n";
    std::istringstream in(text);
    CLogQuietScope quiet;
    ASSERT_GT(data->ImportTextIsotherm(in, nullptr), 10);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    for (uint16_t id : SelectedReports()) options->SelectReport(id);
    PrepareSample(*s);
    ASSERT_TRUE(s->SaveAs(CFileSpec()) != 0);
  }
  void Open() {
    sample = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("mcm41.SMP"), HRX_EDIT));
    container = new CDocumentContainer(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 700, 600}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  // The open sample's own report type of the list id.
  template <class T>
  T& Report(uint16_t listId) const {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
    return *dynamic_cast<T*>(options->GetReportList()->FindById(listId));
  }
  CInteractiveReportPage* Page() const {
    for (CQdEditor* p : container->GetPages())
      if (auto* e = dynamic_cast<CInteractiveReportPage*>(p)) return e;
    return nullptr;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<CShellWithFlags> shell;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  plat::testing::UiHarness ui;
  CDocumentContainer* container = nullptr;
  CGasAdsSample* sample = nullptr;
};

}  // namespace gasadsuitest
