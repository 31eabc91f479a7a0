// The report-wide settings of a porosimetry sample that belong to no single
// report: the volume corrections, the overlay samples, the limit
// band and the reference sample, and the data ranges older files kept here
// before each report carried its own.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "documents/SpecAndID.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/framework/OverlayList.h"

class CReportDataItemBase;
class CReportPageData;

// A table of referenced sample files (version 1): count, an ignored word,
// the default row, then the rows.
class CJaxtilFileTable : public CDataContainer {
 public:
  explicit CJaxtilFileTable(size_t rows) : defaultRows_(rows), rows_(rows) {}
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  size_t GetCount() const { return rows_.size(); }
  CSpecAndID& GetRow(size_t i) { return rows_[i]; }
  const CSpecAndID& GetRow(size_t i) const { return rows_[i]; }

 private:
  size_t defaultRows_;
  CSpecAndID defaultRow_;
  std::vector<CSpecAndID> rows_;
};

class CJaxtilReportParams : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 8;
  enum : unsigned { IDS_TABLE_TITLE = 20157, IDS_KEEP_NON_MONOTONIC = 19164, IDS_SMOOTH = 19165,
                    IDS_CORRECT_COMPRESSIBILITY = 20212, IDS_COMPRESSIBILITY_SOURCE = 20213,
                    IDS_FROM_MATERIAL_FILE = 20228 };

  CJaxtilReportParams() : SpecificationFiles(2), ReferenceFiles(1) { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v <= kVersion; }
  // The first parameter sets were stored as version 0.
  bool ReadsVersionZero() const override { return true; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The options table of the report run, after anchor.
  CReportDataItemBase* AddOptionsTable(CReportPageData* page, CReportDataItemBase* anchor) const;

  bool KeepNonMonotonicVolumes = false;
  bool SmoothDistributions = true;
  bool CorrectCompressibility = false;
  uint16_t CompressibilitySource = 0;
  OverlayList OverlayFiles;
  CJaxtilFileTable SpecificationFiles;
  CJaxtilFileTable ReferenceFiles;
  // Read from versions below 7 only; never written again.
  bool HasLegacyRanges = false;
  uint16_t LegacyRangeKind = 0;
  DJaxtilPressure LegacyPressureLow, LegacyPressureHigh;
  // Particle sizes in the reduction's internal unit (its quantity type
  // comes with the particle-size reports).
  double LegacyParticleLow = 10.0, LegacyParticleHigh = 50000000.0;
  DHGPoreSize LegacyPoreLow, LegacyPoreHigh;
};
