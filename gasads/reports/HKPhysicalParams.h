// CHKPhysicalParams: the physical parameter sets of the Horvath-Kawazoe
// micropore analysis — a table of adsorbent sets (one selected by index) and
// a table of adsorbate sets (found by name), each set a named group of the
// five interaction parameters. Reset fills the built-in sets; the user's sets
// are stored by name in the free rows of the adsorbate table.
//
// CPhysParameter body (version 2): the name (string record; a 41-byte narrow
// block in version 1), then the five parameters as f64.
// CHKPhysicalParams body (version 3): the adsorbate name (string record; a
// 41-byte narrow block before version 3), u16 selected adsorbent, the
// adsorbent table, the adsorbate table (each version byte and body). Version
// 1 held no adsorbent table: one set that is skipped, then the adsorbates.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/DynamicTable.h"
#include "core/Str.h"
#include "models/HKCalc.h"

class CPhysParameter : public CDataContainer {
 public:
  CPhysParameter() = default;
  CPhysParameter(const CStr& name, double d, double s, double k, double alpha, double chi);
  CPhysParameter(const CPhysParameter& o) = default;
  CPhysParameter& operator=(const CPhysParameter& o) = default;

  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool SameValues(const CPhysParameter& o) const;

  SHKParameters Params;
  CStr Name;
};

using CPhysParameterTable = TDynamicTableDC<CPhysParameter, 8>;

class CHKPhysicalParams : public CDataContainer {
 public:
  static constexpr uint16_t kDefaultAdsorbent = 2;

  CHKPhysicalParams() = default;

  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Row n of the adsorbents; below 0 the selected row; outside the table the
  // prototype row. Never null.
  CPhysParameter* GetParameter(int n);
  // Selects row n when the table has it.
  void Select(int n);
  // Row n of the adsorbates, or their prototype row.
  CPhysParameter* GetAt(uint16_t n);
  // The first adsorbate row of that name (case-insensitive), or -1.
  int FindByName(const CStr& name) const;
  // The row FindByName finds, else the built-in nitrogen set. Never null.
  const CPhysParameter* GetByName(const CStr& name) const;
  // Into the row of the same name, else the first row without a name;
  // answers the row, or -1 when every row holds another name.
  int StoreParameter(const CPhysParameter& set);
  int GetAdsorbateCount() const { return static_cast<int>(Adsorbates.GetCount()); }

  // The built-in sets: six adsorbents, then three adsorbates.
  static const CPhysParameter& BuiltInAdsorbent(int i);
  static const CPhysParameter& BuiltInAdsorbate(int i);
  static const CPhysParameter& FallbackAdsorbate();
  static constexpr int kBuiltInAdsorbents = 6;
  static constexpr int kBuiltInAdsorbates = 3;

  CPhysParameterTable Adsorbents;
  CPhysParameterTable Adsorbates;
  uint16_t SelectedAdsorbent = 0;
  CStr AdsorbateName;
};
