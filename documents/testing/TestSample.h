// A sample of a made-up family for the tests of the sample classes: sample
// information, collected data and log nested in it, all written by its
// WriteToFile in the way the families write theirs.
#pragma once
#include <memory>

#include "documents/CollectedDataBase.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"

namespace samptest {

class CTestInfo : public CSampleInformationBase {
 public:
  explicit CTestInfo(CCoordSubset* parent) : CSampleInformationBase(parent) {
    InitNew();
    Register();
  }
  EFMDataID GetTypeId() const override { return 301; }
};

class CTestData : public CollectedDataBase {
 public:
  explicit CTestData(CCoordSubset* parent) : CollectedDataBase(parent) { Register(); }
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override { return 1; }
};

class CTestSample : public CSampleBase {
 public:
  CTestSample(const CFileSpec& path, EHrxState mode, bool* destroyed = nullptr)
      : CSampleBase(path, mode), destroyed_(destroyed) {
    info_ = std::make_unique<CTestInfo>(this);
    data_ = std::make_unique<CTestData>(this);
    CreateSampleLog();
    Register();
  }
  ~CTestSample() override {
    if (destroyed_) *destroyed_ = true;
  }
  EFMDataID GetTypeId() const override { return 300; }
  void InitNew() override {
    CSampleBase::InitNew();
    if (info_) info_->InitNew();
    if (data_) data_->Reset();
  }
  int WriteToFile(CSubsetFile* f) override {
    if (!f) return 0;
    int r = CCoordSubset::WriteToFile(f);
    r = r && GetNamingControl().WriteToFile(f);
    r = r && info_->WriteToFile(f);
    r = r && data_->WriteToFile(f);
    r = r && GetSampleLog()->WriteToFile(f);
    return r && CSampleBase::WriteToFile(f);
  }
  CSampleInformationBase* GetSampleInfo() override { return info_.get(); }
  const CSampleInformationBase* GetSampleInfo() const override { return info_.get(); }
  CollectedDataBase* GetCollectedData() override { return data_.get(); }
  const CollectedDataBase* GetCollectedData() const override { return data_.get(); }
  void AddScriptParameters(CScriptParameters*) override { ++scriptCalls; }
  int WriteRecordsTo(CSubsetFile* f) override { return WriteToFile(f); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec&, const CFileSpec&) override {
    out.CopySettings(GetNamingControl());
  }
  bool SelectReports() override { return selectAnswer; }
  int CountOutputReports() override { return outputReports; }
  void GenerateReports(std::shared_ptr<CReportModel> model) override { ++generated; }

  std::unique_ptr<CTestInfo> info_;
  std::unique_ptr<CTestData> data_;
  bool selectAnswer = true;
  int outputReports = 1;
  int generated = 0;
  int scriptCalls = 0;

 private:
  bool* destroyed_;
};

}  // namespace samptest
