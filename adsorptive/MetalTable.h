// The metal library of the chemisorption tables: per metal its constants
// (atomic weight, cross-sectional area of a surface atom, density), loading,
// oxide composition and the stoichiometry of analysis gases on it. Metal,
// StoParameters and MetalTable are stored records; MetalSubset is the record
// of the metal database inside the material file.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"

const CFmtNum& AtomicWeightFmt();
const CFmtNum& MetalCrossSectAreaFmt();
const CFmtNum& PercentOfSampleFmt();
const CFmtNum& PercentReducedFmt();
const CFmtNum& MetalAtomsFmt();
const CFmtNum& OxygenAtomsFmt();
const CFmtNum& MetalDensityFmt();
const CFmtNum& StoichiometryFactorFmt();

#define ZAD_METAL_QUANTITY(Name, Base, FmtFn)                        \
  class Name : public TFormattedNumeric<Base> {                      \
   public:                                                           \
    Name() : TFormattedNumeric<Base>(&FmtFn(), static_cast<Base>(FmtFn().defaultValue)) {} \
    explicit Name(Base v) : TFormattedNumeric<Base>(&FmtFn(), v) {}  \
  };
ZAD_METAL_QUANTITY(DAtomicWeight, double, AtomicWeightFmt)
ZAD_METAL_QUANTITY(DMetalCrossSectArea, double, MetalCrossSectAreaFmt)
ZAD_METAL_QUANTITY(DPercentOfSample, double, PercentOfSampleFmt)
ZAD_METAL_QUANTITY(DPercentReduced, double, PercentReducedFmt)
ZAD_METAL_QUANTITY(IMetalAtoms, short, MetalAtomsFmt)
ZAD_METAL_QUANTITY(IOxygenAtoms, short, OxygenAtomsFmt)
ZAD_METAL_QUANTITY(DMetalDensity, double, MetalDensityFmt)
ZAD_METAL_QUANTITY(DStoichiometryFactor, double, StoichiometryFactorFmt)
#undef ZAD_METAL_QUANTITY

class CReportStdTable;
class CReportPageData;
class CReportItem;

struct StoichiometryItem {
  GasDescription gas;
  double factor = 1.0;
  bool IsSet() const { return !gas.GetName().IsEmpty() && !gas.IsDefault(); }
  void Reset();
  bool Read(std::istream& is);
  void Write(std::ostream& os) const;
};

class StoParameters : public CDataContainer {
 public:
  static constexpr uint16_t kCount = 12;
  static constexpr uint16_t kNotFound = 9999;
  StoParameters() { Reset(); }
  StoParameters(const StoParameters& o) : CDataContainer(o), items_(o.items_) {}
  StoParameters& operator=(const StoParameters& o) {
    CDataContainer::operator=(o);
    items_ = o.items_;
    return *this;
  }
  static const StoichiometryItem& DefaultItem();

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  uint16_t GetCount() const { return kCount; }
  const StoichiometryItem& GetItem(uint16_t i) const { return i < kCount ? items_[i] : DefaultItem(); }
  StoichiometryItem& Item(uint16_t i) { return items_[i % kCount]; }
  uint16_t FindItem(const CStr& name) const;
  // The slot written, or the shared default item when none was free.
  const StoichiometryItem& SetItem(const GasDescription& gas, double factor);
  void CopyItems(const StoParameters& o) { items_ = o.items_; }
  bool HasItems() const;
  // The stoichiometry block under a metal's row of the 8-column metal table:
  // a blank row, a heading, one row per set slot, a closing blank row.
  void AddReportRows(CReportStdTable& table) const;

 private:
  std::array<StoichiometryItem, kCount> items_;
};

struct SMetalOxideData {
  double oxideMolecularWeight = 0, atomicWeight = 0, fractionReduced = 0;
  int32_t metalAtoms = 0, oxygenAtoms = 0;
  double percentOfSample = 0;
  CStr name;
  double crossSectionalArea = 0, stoichiometryFactor = 0;
  uint8_t defaultFactor = 0;
  double density = 0;
};

class Metal : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 5;
  Metal() = default;
  explicit Metal(const CStr& n) : name(n) {}

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  void SetDefaultStoichiometry(double f) {
    if (f > 0) defaultFactor = f;
  }
  bool IsLoaded() const { return percentOfSample.GetValue() > 0; }
  // (found, factor) of the gas on this metal.
  std::pair<bool, double> LookupStoichiometry(const CStr& gasName) const;
  double OxideMolecularWeight() const;
  SMetalOxideData ComputeOxideData(const CStr& gasName) const;
  // A loaded metal's row of the sample-information table (with its
  // stoichiometry block), and its row of the active-metal result table.
  void AddReportRow(CReportStdTable& table) const;
  void AddResultRow(CReportStdTable& table, const CStr& gasName) const;

  CStr name;
  DAtomicWeight atomicWeight;
  DMetalCrossSectArea crossSectArea;
  DPercentOfSample percentOfSample;
  DPercentReduced percentReduced;
  IMetalAtoms metalAtoms;
  IOxygenAtoms oxygenAtoms;
  DMetalDensity density;
  StoParameters sto;
  double defaultFactor = 1.0;
};

class MetalTable : public CDataContainer {
 public:
  static constexpr uint16_t kNotFound = 1020;
  using StoMap = std::map<CStr, StoParameters, bool (*)(const CStr&, const CStr&)>;
  MetalTable();
  MetalTable(const MetalTable& o) = default;
  MetalTable& operator=(const MetalTable& o);

  // The built-in metals.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  uint16_t GetCount() const { return static_cast<uint16_t>(metals_.size()); }
  const Metal& GetAt(uint16_t i) const { return i < metals_.size() ? metals_[i] : prototype_; }
  Metal& At(uint16_t i) { return metals_.at(i); }
  void Append(const Metal& m) { metals_.push_back(m); }
  void Clear() { metals_.clear(); }
  void Assign(const MetalTable& o) { metals_ = o.metals_; }
  uint16_t FindMetal(const CStr& name) const;
  bool HasMetalLoading() const;
  // Density of the first metal of that name (database look-up for old records).
  double DensityOf(const CStr& name) const;
  const StoMap& RebuildStoichiometryMap();
  void ApplyStoichiometryMap(const StoMap& map);
  // The loaded metals as a table after the anchor of the page (the anchor
  // itself, nothing added, when no metal is loaded).
  CReportItem* AddMetalReportItems(CReportPageData* page, CReportItem* anchor, bool showTitles) const;
  // Fills the caller's 9-column result table for the analysis gas.
  void FillMetalReportTable(CReportStdTable& table, const CStr& gasName) const;

 private:
  Metal prototype_;
  std::vector<Metal> metals_;
  StoMap map_;
};

// The database used to complete version-1 metal records (their density).
void SetMetalDatabase(const MetalTable* table);

enum : uint16_t { SUBSET_METAL_DATABASE = 507 };

class MetalSubset : public CCoordSubset {
 public:
  explicit MetalSubset(CCoordSubset* parent);
  EFMDataID GetTypeId() const override { return SUBSET_METAL_DATABASE; }
  void Reset() override { table.Reset(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  MetalTable table;
};
