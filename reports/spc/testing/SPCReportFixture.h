// An SPC document of the tests' own over the test variable family: its
// record builder takes each sample's text, date and values from a table
// keyed by the file's stem (the sample files only have to exist), and counts
// how often it ran. Its report list holds the tabular report and the twelve
// graph sets, like the families' lists.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "documents/FileManager.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/spc/testing/SPCTestFamily.h"

namespace spcreporttest {

inline const CReportListBase& Prototypes() {
  static CReportListBase* list = [] {
    auto* l = new CReportListBase();
    l->SetOwnsItems(1);
    l->Reset();
    l->Add(new CSPCTabularReport(static_cast<CCoordSubset*>(nullptr)));
    for (uint16_t t = CSPCGraphSet::kFirstTypeId; t <= CSPCGraphSet::kLastTypeId; ++t)
      l->Add(new CSPCGraphSet(static_cast<CCoordSubset*>(nullptr), t));
    return l;
  }();
  return *list;
}

struct SSample {
  CStr text;
  int64_t time = 0;
  std::map<uint16_t, double> values;
};

class CTestSPCOpt : public CSPCReportOpt {
 public:
  explicit CTestSPCOpt(const CFileSpec& path, EHrxState mode = HRX_EDIT)
      : CSPCReportOpt(path, &Prototypes(), mode, std::make_unique<spctest::CTestVarList>(), 580) {
    Register();
  }
  int32_t GetFamilyCode() const override { return 2; }
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override {
    ++builds;
    auto r = std::make_shared<CSPCData>(file);
    auto it = samples.find(file.GetStem().ToUtf8());
    if (it == samples.end()) return r;
    r->AssignText(it->second.text);
    r->ResetWithTime(it->second.time);
    for (const auto& v : vars)
      if (auto value = it->second.values.find(v->GetId()); value != it->second.values.end())
        r->SetVariableValue(*v, value->second);
    return r;
  }
  bool ImportLegacyPart(int) override { return false; }

  // Adds a variable of the test family to the document's list.
  void AddVariable(uint16_t id) { GetVarList()->AddVariable(spctest::CTestVariable(id)); }
  CSPCGraphSet* GraphSet(int n) const {
    return dynamic_cast<CSPCGraphSet*>(GetReports().GetAt(static_cast<uint16_t>(n)));
  }
  CSPCTabularReport* Tabular() const { return dynamic_cast<CSPCTabularReport*>(GetReports().GetAt(0)); }

  std::map<std::string, SSample> samples;
  int builds = 0;
};

// A record made by hand (no file read).
inline std::shared_ptr<CSPCData> MakeRecord(const CFileSpec& file, const CStr& text, int64_t time,
                                            const std::map<uint16_t, double>& values) {
  auto r = std::make_shared<CSPCData>(file);
  r->AssignText(text);
  if (time != 0) r->ResetWithTime(time);
  for (const auto& [id, v] : values) r->SetValue(id, v);
  return r;
}

}  // namespace spcreporttest
