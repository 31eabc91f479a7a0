// CGasAdsMethod: a gas-adsorption method file ("*.MTH", data id 338). It has
// the sample's records but no measured data of its own, and it keeps the
// naming settings (sample-id and file-name templates, sequence, folder) that
// the samples made from it inherit; that record is read and written first.
#pragma once
#include "gasads/GasAdsSample.h"

class CGasAdsMethod : public CGasAdsSample {
 public:
  using CGasAdsSample::CGasAdsSample;
  EFMDataID GetTypeId() const override { return GASADS_SUBSET_METHOD; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  void InitNew() override;
};
