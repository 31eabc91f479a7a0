// CAdsorptiveDataZadoravo: the adsorptive-data record of this product, so
// that the records the product's factory makes carry its type.
// CreateAdsorptiveData is that factory (data id 320, default adsorptive N2):
// a record of one of the three "Dobz" instrument models gets its own option
// set, each option 8192-8217 on when it is on for any of the three models.
#pragma once
#include "adsorptive/AdsorptiveDataSubset.h"

class CAdsorptiveDataZadoravo : public CAdsorptiveDataSubset {
 public:
  using CAdsorptiveDataSubset::CAdsorptiveDataSubset;
  ~CAdsorptiveDataZadoravo() override;
};

CCoordSubset* CreateAdsorptiveData(const CFileSpec& file, EHrxState mode);
