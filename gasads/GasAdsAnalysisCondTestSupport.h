// Test support of the analysis conditions and their option records
// (included by tests only): a record file whose model options the tests
// choose, stored bodies read and written, and a report document made of
// the tables a record builds, as the text export writes it.
#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace anlcondtest {

using Options = std::vector<std::pair<int, bool>>;

inline std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

inline bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

// The text export of a document holding one page with what build adds.
inline std::string ReportText(const std::function<void(CReportPageData*)>& build) {
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));
  build(page.get());
  return CStr(BuildReportModelText(model)).ToUtf8();
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
inline bool HasId(const std::string& text, unsigned id) { return Has(text, CStr(id).ToUtf8()); }

// A file manager, a temporary folder and pressures shown in mmHg.
class CRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(302, CStr(u"Zadoravo"));
    pressure_ = UnitSelection_GasPressure();
    oldPressure_ = pressure_->GetCurrent();
    pressure_->Select(34);  // mmHg
  }
  void TearDown() override {
    pressure_->Select(oldPressure_);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  void SelectKPa() { pressure_->Select(32); }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A record of the model options given, on a file of its own.
  std::unique_ptr<doctest::CTestRecord> Owner(const Options& options, const char* name = "owner.smp") {
    auto s = std::make_unique<doctest::CTestRecord>(Spec(name), HRX_EDIT);
    s->SetSubsetOptions(options);
    return s;
  }
  plat::testing::TempDir dir;

 private:
  CUnitSelection::Ptr pressure_;
  int32_t oldPressure_ = 0;
};

}  // namespace anlcondtest
