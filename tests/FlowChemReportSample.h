// A flow-chemisorption sample for the report tests: the report list
// registered, the model's document options set, and samples the program
// writes and opens again from its own files with the experiments a test
// puts into them (tests/FlowChemSampleFile.h).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/reports/ChemLibReportGen.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/UnitTypes.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTextExport.h"
#include "tests/FlowChemSampleFile.h"

namespace zadtest::flowchem {

class ReportSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
    SetOptions({});
    GetDocumentShell().SetAppFlag(12);
    // The reports' temperatures follow the user's unit: these tests read
    // them in degrees Celsius.
    savedTemperatureUnit_ = UnitSelection_AbsTemp()->GetCurrent();
    UnitSelection_AbsTemp()->Select(53);
  }
  void TearDown() override {
    UnitSelection_AbsTemp()->Select(savedTemperatureUnit_);
    GetDocumentShell().ClearAppFlag(12);
    sample.reset();
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // The document options of the instrument model.
  void SetOptions(std::initializer_list<int> on) {
    auto o = std::make_shared<CSubsetOptions>();
    for (int f : on) o->Flags()[f] = 1;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
  }
  int32_t savedTemperatureUnit_ = 0;
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  // A new sample file written by the program, then the content added.
  bool Write(const std::string& name, const SSampleContent& content) {
    {
      auto s = Open(name);
      if (!s || !s->SaveAs(CFileSpec())) return false;
    }
    return AddFlowChemData(dir.File(name), content);
  }
  // Opens the sample with only the report of list id `report` selected.
  bool OpenWithReport(const std::string& name, ReportID report) {
    sample = Open(name);
    if (!sample || !sample->GetChemCollectedData()) return false;
    options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
    if (!options) return false;
    for (uint16_t i = 0; i < options->GetReports().GetCount(); ++i)
      options->DeselectReport(options->GetReports().GetAt(i)->GetReportListId());
    return options->SelectReport(report);
  }
  template <class T>
  T* Find(ReportID id) {
    return dynamic_cast<T*>(options->GetReportList()->FindById(id));
  }
  // The report run's page titles; the pages' text in `text`.
  std::vector<std::string> Run() {
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    std::vector<std::string> t;
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) t.push_back((*p)->GetTitle().ToUtf8());
    text = CStr(BuildReportModelText(model)).ToUtf8();
    columnTitles.clear();
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p)
      for (size_t i = 0; i < (*p)->GetItemCount(); ++i)
        if (auto* table = dynamic_cast<CReportTableData*>((*p)->GetItem(i)))
          for (size_t c = 0; c < table->GetColumnCount(); ++c)
            columnTitles.push_back(table->GetColumn(c)->GetTitleText(true).ToUtf8());
    return t;
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CFlowChemSample> sample;
  CNexilReportOptions* options = nullptr;
  std::string text;
  // Every table column's title as shown, its format's unit included.
  std::vector<std::string> columnTitles;
};

}  // namespace zadtest::flowchem
