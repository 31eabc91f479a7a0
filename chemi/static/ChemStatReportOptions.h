// CChemStatReportOptions: the report options of a static-chemisorption
// sample, method or report-options file (record type 503): the common
// options plus the filler-rod switch and its inside diameter. Records older
// than version 7 also carried the sample's metal table, which is kept here
// after reading until the sample takes it over; it is never written back.
//
// Body (version 7): common report-options body, u16 filler-rod switch, f64
// diameter. Versions 1-6: a metal-table record after the common body;
// versions 1-4 have no switch (0), 1-5 no diameter (default); 1-3 number
// their reports 880 lower when the common body's inner version is below 2.
#pragma once
#include <cstdint>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "chemi/static/StatChemQuantities.h"
#include "reports/framework/ReportOptionsBase.h"

class CChemStatReportOptions : public CReportOptionsBase {
 public:
  static constexpr uint8_t kVersion = 7;
  static constexpr uint16_t kTypeId = 503;
  static constexpr uint16_t kReportList = 501;
  static constexpr int kOldReportIdOffset = 880;
  // IDS_FILLER_ROD_LABEL: the shorter label of the diameter on the options
  // page, below the filler-rod box.
  enum : unsigned { IDS_FILLER_ROD = 13402, IDS_FILLER_ROD_DIAMETER = 13403, IDS_FILLER_ROD_LABEL = 13507 };

  CChemStatReportOptions(CCoordSubset* owner, const CReportListBase* prototypes);
  CChemStatReportOptions(const CFileSpec& file, EHrxState state, const CReportListBase* prototypes);
  ~CChemStatReportOptions() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int WriteToFile(CSubsetFile* file) override;
  void ConvertOldIds() override;
  void AddOptionRows(CReportOptionsTable& table) override;

  // The metal table of an older record, or null; the sample takes it over.
  MetalTable* GetLegacyMetalTable() const { return legacyMetals_.get(); }
  std::unique_ptr<MetalTable> TakeLegacyMetalTable() { return std::move(legacyMetals_); }

  uint16_t fillerRod = 1;
  DInsideDiameterOfFillerRod fillerRodDiameter;

 private:
  void Initialize(const CReportListBase* prototypes);
  std::unique_ptr<MetalTable> legacyMetals_;
};

// The family's report list (list 501), or null before it was registered.
const CReportListBase* ChemStatReportPrototypes();
std::unique_ptr<CChemStatReportOptions> CreateChemStatReportOptions(const CFileSpec& file, EHrxState state);
