// The adsorptive side of a breakthrough analysis: the adsorptive record of
// each breakthrough gas kept in the sample file (records 970 + gas index),
// the listing of the adsorptive files by their names, and the gases'
// components built from those files (mnemonic, share, the mass-to-charge
// ratio of the strongest peak of the spectrum).
#pragma once
#include <functional>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CContainer;

namespace NFlowChem {

// The adsorptive record of one breakthrough gas, nested in the collected
// data. The sample's status disables none of its editor's fields.
class CSelectiveAdsData : public CAdsorptiveDataSubset {
 public:
  // Makes the adsorptive form of a gas's record in a window (null when the
  // form cannot be made); the program's windows install it.
  using FormMaker = std::function<plat::Window*(CSelectiveAdsData& record, CContainer* parent)>;
  static void SetFormMaker(FormMaker maker);

  CSelectiveAdsData(CCoordSubset* collectedData, EFMDataID typeId, const CStr& mnemonic)
      : CAdsorptiveDataSubset(collectedData, typeId, mnemonic) {}
  uint16_t GetStatusMask() const override { return 0; }
  using CAdsorptiveDataSubset::OpenEditor;
  // The record's adsorptive form in parent, or null.
  plat::Window* OpenEditor(CContainer* parent);
};

// One adsorptive file: its identification (attribute 4, the adsorptive's
// name) and where it is.
struct SAdsorptiveListEntry {
  CStr identification;
  CFileSpec path;
};
// The adsorptive folder's files in name order.
std::vector<SAdsorptiveListEntry> ListAdsorptiveFiles();
// The mnemonic of the adsorptive file named so, else the name itself.
CStr FindAdsorptiveMnemonic(const CStr& name);
CStr FindAdsorptiveMnemonic(const std::vector<SAdsorptiveListEntry>& listing, const CStr& name);

}  // namespace NFlowChem
