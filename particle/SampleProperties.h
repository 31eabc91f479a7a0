// The sample material of a sedimentation analysis (a name and a density) and
// the application's library of such materials, kept in the material file.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "particle/ParticleQuantities.h"

enum : unsigned {
  IDS_DEFAULT_MATERIAL_NAME = 18274,
  IDS_MATERIAL_NAME_LABEL = 18364,
  IDS_MATERIAL_DENSITY_LABEL = 18365,
};

namespace NPartlib {

class CSampleProperties : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  CSampleProperties() = default;
  CSampleProperties(const CStr& name, double density) : Name(name), Density(density) {}

  void Reset() override { SetDefaults(); }
  void SetDefaults() { *this = CSampleProperties(); }
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr Name;
  DVedezeSampleDensity Density;
};

class CSamplePropList : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr unsigned kNotFound = ~0u;

  void Reset() override { SetDefaults(); }
  // One material: the default name with density 3.88.
  void SetDefaults();
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void Assign(const CSamplePropList& other) { Items = other.Items; }
  // The first material of that name ignoring case; kNotFound when none.
  unsigned FindByName(const CStr& name) const;
  // By name in the user's collation, case-sensitive.
  void Sort();
  std::vector<CStr> Names() const;
  // Into the list: a material of that name (any case) takes the name and
  // density given, else it is appended.
  void Store(const CSampleProperties& material);
  // False when no material has that name.
  bool Remove(const CStr& name);

  std::vector<CSampleProperties> Items;
};

}  // namespace NPartlib
