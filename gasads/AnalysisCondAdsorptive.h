// CAnalysisCondAdsorptiveData: the analysis gas of the analysis conditions
// (type 320), as a file of its own or a record inside another's file.
#pragma once
#include "gasads/GasAdsAdsorptiveData.h"

class CAnalysisCondAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  CAnalysisCondAdsorptiveData(const CFileSpec& path, EHrxState state)
      : CGasAdsAdsorptiveData(path, state, SUBSET_ADSORPTIVE_FILE, CStr(u"N2")) {}
  explicit CAnalysisCondAdsorptiveData(CCoordSubset* parent, const CStr& defaultText = CStr(u"N2"))
      : CGasAdsAdsorptiveData(parent, SUBSET_ADSORPTIVE_FILE, defaultText) {}
  // Takes the other record's adsorptive data; type, parent and file stay.
  CAnalysisCondAdsorptiveData& operator=(const CAdsorptiveDataSubset& o) {
    CopyDataFrom(o);
    return *this;
  }
};
