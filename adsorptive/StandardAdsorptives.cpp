#include "adsorptive/StandardAdsorptives.h"

#include "adsorptive/AdsorptiveDataSubset.h"

const std::vector<CStr>& StandardAdsorptiveMnemonics() {
  static const std::vector<CStr> m = {CStr(u"N2"), CStr(u"Ar"), CStr(u"Kr"), CStr(u"CO2"), CStr(u"He")};
  return m;
}

bool BuildStandardAdsorptive(const CStr&, SAdsorptiveData&) { return false; }

bool WriteStandardAdsorptiveFiles(const std::string&, CStr&) { return true; }

int InstallStandardAdsorptives(const CFileSpec&, const CFileSpec&) { return 0; }
