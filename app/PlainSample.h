// CPlainSample: the sample document (data id 300) the program opens, creates
// and saves while no instrument family has installed its own sample class.
// It keeps what every sample file has in common: the naming control, the
// sample information, the collected data's times and origin, and the sample
// log. Records of a family that it does not know are carried over unchanged
// when it is saved under a new name, so a family's file loses nothing.
#pragma once
#include <memory>

#include "documents/SampleBase.h"

class CPlainSampleInfo;
class CPlainSampleData;

class CPlainSample : public CSampleBase {
 public:
  CPlainSample(const CFileSpec& path, EHrxState mode);
  ~CPlainSample() override;

  EFMDataID GetTypeId() const override { return 300; }
  void InitNew() override;
  int WriteToFile(CSubsetFile* file) override;
  int SaveAs(const CFileSpec& path) override;
  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;
  CollectedDataBase* GetCollectedData() override;
  const CollectedDataBase* GetCollectedData() const override;
  void AddScriptParameters(CScriptParameters*) override {}
  int WriteRecordsTo(CSubsetFile* file) override { return WriteToFile(file); }
  void MakeNamingControl(NewSampleIDControl& out, CFileSpec&, const CFileSpec&) override;

  // Registers the document factory of data id 300 (the first registration wins).
  static void RegisterSampleType();

 private:
  std::unique_ptr<CPlainSampleInfo> info_;
  std::unique_ptr<CPlainSampleData> data_;
  // The file this document was read from, while a save-as carries its records over.
  CSubsetFile* carryFrom_ = nullptr;
};
