// Test support of the gas-adsorption records (included by tests only): a
// report type of a given report-list id that does or does not take part in
// point selection, an owning report list of them, and fixture files.
#pragma once
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace gasadstest {

class CTestReport : public CReportType {
 public:
  CTestReport(ReportID id, bool pointSelection) : CReportType(static_cast<CCoordSubset*>(nullptr)), id_(id), sel_(pointSelection) {}
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1800 + id_ % 100); }
  CStr GetClassName() const override { return CStr(u"CTestReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test report"); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CTestReport(id_, sel_); }
  bool UsesReportPressures() const override { return sel_; }
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList&, uint16_t) override { return true; }
  void Reset() override {}

 private:
  ReportID id_;
  bool sel_;
};

// An owning list of report types; ids below 0 (negated) do not take part in
// point selection.
inline void FillList(CReportListBase& list, std::initializer_list<int> ids) {
  list.SetOwnsItems(1);
  for (int id : ids) list.Add(new CTestReport(static_cast<ReportID>(id < 0 ? -id : id), id >= 0));
}

inline std::string Fixture(const std::string& name) {
  const std::string path = plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads/" + name);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace gasadstest
