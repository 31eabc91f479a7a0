// The notebook isotherm set of the static-chemisorption family: it takes
// gas-adsorption sample files as the gas-adsorption set does and, besides,
// static-chemisorption samples, each of which gives two isotherms, its
// first and its repeat analysis. NChemiNotebook::CIso is the isotherm that
// loads itself from such a sample (kind 1 the first, kind 2 the repeat).
#pragma once
#include <cstdint>
#include <memory>

#include "gasads/IsothermSet.h"

namespace NChemiNotebook {

enum : unsigned { IDS_FIRST_ANALYSIS = 13225, IDS_REPEAT_ANALYSIS = 13226 };

class CIso : public NGasNotebook::CIso {
 public:
  // Kinds 1 and 2 are loaded at once and keep their load status.
  static std::shared_ptr<CIso> Create(const CFileSpec& sampleFile, uint16_t kind);

  CIso(const CFileSpec& sampleFile, uint16_t kind) : NGasNotebook::CIso(sampleFile, kind) {}
  // The isotherm of its kind from the sample file: 0 loaded, 2 loaded with a
  // bath temperature not above 0, 3 not a chemisorption kind, 4 no file,
  // 5 not a readable sample, 6 its data set not prepared, 7 fewer than two
  // points.
  int LoadFromChemStatSample();
};

class CIsothermSetChemiPhysi : public NGasNotebook::CIsothermSet {
 public:
  bool AcceptsType(uint16_t kind) const override { return kind == 1 || kind == 2; }
  // Its file chooser offers static-chemisorption samples beside the
  // gas-adsorption ones.
  bool OffersCategory(int category) const override { return category == 1 || category == 2; }
  // A gas-adsorption sample as the base set adds it; a static-chemisorption
  // sample not yet in the set as its first and then its repeat isotherm.
  bool AddFile(const CFileSpec& file, CStr& errors) override;
};

}  // namespace NChemiNotebook
