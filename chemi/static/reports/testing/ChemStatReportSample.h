// A static-chemisorption sample for the report tests: the family's records
// (sample information with its metals, analysis conditions, report options
// with the family's report list, collected data) nested in one sample file
// and written by its WriteToFile, so that a test writes a sample, opens it
// again from its own file and runs its reports.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/SampleMass.h"
#include "documents/SubsetFile.h"

namespace statchemreporttest {

class CReportSample : public CSampleBase {
 public:
  static constexpr EFMDataID kTypeId = 501;
  CReportSample(const CFileSpec& path, EHrxState mode) : CSampleBase(path, mode) {
    info = std::make_unique<CChemStatSampleInfo>(this);
    info->Register();
    conditions = std::make_unique<CAnalysisConditions>(this);
    conditions->Register();
    options = std::make_unique<CChemStatReportOptions>(this, ChemStatReportPrototypes());
    options->Register();
    SChemStatConditionsLink link;
    link.adsorptive = conditions->analysisAdsorptive.get();
    data = std::make_unique<CollectedData>(this, link);
    data->SetSampleInformation(info.get());
    data->Register();
    CreateSampleLog();
    Register();
  }
  EFMDataID GetTypeId() const override { return kTypeId; }
  int WriteToFile(CSubsetFile* f) override {
    if (!f) return 0;
    int r = CCoordSubset::WriteToFile(f);
    r = r && GetNamingControl().WriteToFile(f);
    r = r && info->WriteToFile(f);
    r = r && conditions->WriteToFile(f);
    r = r && options->WriteToFile(f);
    r = r && data->WriteToFile(f);
    r = r && GetSampleLog()->WriteToFile(f);
    return r && CSampleBase::WriteToFile(f);
  }
  CSampleInformationBase* GetSampleInfo() override { return info.get(); }
  const CSampleInformationBase* GetSampleInfo() const override { return info.get(); }
  CollectedDataBase* GetCollectedData() override { return data.get(); }
  const CollectedDataBase* GetCollectedData() const override { return data.get(); }
  void AddScriptParameters(CScriptParameters*) override {}
  int WriteRecordsTo(CSubsetFile* f) override { return WriteToFile(f); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec&, const CFileSpec&) override {
    out.CopySettings(GetNamingControl());
  }

  // The sample's points: (pressure, quantity) rows with their minutes; the
  // reduction turns them into the same quantities (1 g, no free space).
  void SetPoints(const std::vector<std::pair<double, double>>& first,
                 const std::vector<std::pair<double, double>>& repeat, uint16_t minutes = 0) {
    info->GetMass() = CSampleMass(CSampleMass::kDirect, 1.0, 0, 1.0);
    data->GetFreeSpace().SetMethod(1);
    data->GetFreeSpace().SetColdFreeSpace(0, 0);
    data->GetFirstTable().Clear();
    data->GetRepeatTable().Clear();
    for (const auto& [p, v] : first) data->GetFirstTable().Add(CPressureData(p, 0, v, v, minutes));
    for (const auto& [p, v] : repeat) data->GetRepeatTable().Add(CPressureData(p, 0, v, v, minutes));
  }

  std::unique_ptr<CChemStatSampleInfo> info;
  std::unique_ptr<CAnalysisConditions> conditions;
  std::unique_ptr<CChemStatReportOptions> options;
  std::unique_ptr<CollectedData> data;
};

}  // namespace statchemreporttest
