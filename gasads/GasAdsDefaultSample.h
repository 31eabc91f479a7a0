// CGasAdsDefaultSample: the family's default sample, the template from which
// new gas-adsorption samples take their settings and names (data id 300,
// created once at start-up under the product's name). It reads only its
// settings records and the naming control: the tube, the degas conditions,
// the collected data and the log of its file are not read.
#pragma once
#include "gasads/GasAdsSample.h"

class CGasAdsDefaultSample : public CGasAdsSample {
 public:
  using CGasAdsSample::CGasAdsSample;
  uint16_t ReadFromFile(CSubsetFile* file) override { return ReadDefinitionRecords(file); }
  // As a method: the naming control first.
  int WriteToFile(CSubsetFile* file) override {
    return WriteNamingControl(file) && CGasAdsSample::WriteToFile(file) ? 1 : 0;
  }
};
