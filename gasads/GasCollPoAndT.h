// CGasCollPoAndT: the saturation pressure Po and bath temperature of one
// gas-adsorption analysis — a copy of the conditions' options taken when
// the analysis starts, the Po series measured during it, and the Po source
// that every data reduction and report asks for Po and temperature.
//
// Body (version 7): f64 entered Po, f64 adjustment Po, f64 bath
// temperature, series 1, 3, 2, 5 (each version byte and Po table body), u16
// Po option, u16 adjustment flag, u16 adjustment minute, u16 temperature
// option, f64 ambient temperature, the Psat table, series 8.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "adsorptive/PsatVsTDC.h"
#include "core/DataContainer.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/PoAndTDC.h"
#include "gasads/PoTable.h"

class CCollPsatAdsorptiveData;
class CGasCompressibilityTable;
class CPoAndT;
class CPsatVsT;
class CReportDataItemBase;
class CReportPageData;

// An older record's Po list: a kind byte, a count and the lists it indexes.
// The count is bounded by the lists (and a negative one gives no row).
struct SLegacyPoList {
  uint8_t kind = 0;
  int32_t count = 0;
  std::span<const float> po;
  std::span<const uint16_t> minutes;
};
// An older conditions record's Po and temperatures.
struct SLegacyConditions {
  double ambientTemperature = 0;
  double bathTemperature = 0;
  double enteredPo = 0;
};

class CGasCollPoAndT : public CDataContainer, public CLinkSubsetOptions {
 public:
  CGasCollPoAndT(CCoordSubset* collected = nullptr, CCollPsatAdsorptiveData* psat = nullptr);
  CGasCollPoAndT(const CGasCollPoAndT&) = default;
  CGasCollPoAndT& operator=(const CGasCollPoAndT&) = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 7; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool SameValues(const CGasCollPoAndT& o) const;

  // What the collected data hand over: the analysis gas's compressibility
  // table and saturation relation (null when it has none), and whether the
  // data came from the special instrument line (its ambient temperature is
  // then the stored one).
  void SetAnalysisGasTable(CGasCompressibilityTable* table) { analysisTable_ = table; }
  void SetAnalysisGasRelation(const CPsatVsT* relation) { analysisRelation_ = relation; }
  const CPsatVsT* GetAnalysisGasRelation() const { return analysisRelation_; }
  void SetSpecialInstrument(bool on) { special_ = on; }
  void SetPsatAdsorptive(CCollPsatAdsorptiveData* p) { psat_ = p; }
  CCollPsatAdsorptiveData* GetPsatAdsorptive() const { return psat_; }

  // The Po-and-temperature source of the options and series; empty when
  // they name none (a Po option above 8, or option 7 without a relation).
  std::shared_ptr<CPoAndT> GetTemperatureSource() const;
  void FillPoSeries(std::vector<double>& po, std::vector<uint32_t>& timesMs) const;
  // The series of the Po option evaluated by the source at each moment;
  // without a source the values are left as stored.
  void GetPoSeries(std::vector<double>& po, std::vector<uint32_t>& timesMs) const;
  int GetTemperatureSourceKind() const;
  // The ambient temperature the sources are given.
  double GetSourceAmbientTemperature() const;

  void InitFromConditions(const PoAndTDC& conditions);
  void CopyOptionsFrom(const CGasCollPoAndT& o);
  void CopySeriesFrom(const CGasCollPoAndT& o);
  void SetAdjustmentPoint(double po, uint16_t minute);
  void SetEnteredPo(const CFmtNum& fmt, double value);
  void SetBathTemperature(const CFmtNum& fmt, double value);

  CReportDataItemBase* BuildReportTable(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;
  uint16_t GetEditorTemplateId() const;

  void ClearForImport();
  void FillFromLegacyConditions(const SLegacyConditions& c);
  // False when the count had to be bounded by the lists.
  bool FillFromLegacyPoList(const SLegacyPoList& list);
  // The measured list of an older record (its flag and list).
  bool FillFromLegacyMeasured(bool measuredFlag, const SLegacyPoList& list);

  static void RegisterMeta();

  // Members (bound by the editors).
  CPsatVsTDC PsatTable;
  uint16_t PoOption = kPoEntered;
  DPoPress EnteredPo;
  PoTable Series1;
  PoTable Series3;
  PoTable Series5;
  uint16_t AdjustmentFlag = 0;
  DPoPress AdjustmentPo;
  uint16_t AdjustmentMinute = 0;
  uint16_t TempOption = kTempEntered;
  DBathTemp BathTemperature;
  PoTable Series2;
  PoTable Series8;
  DAmbientTemperature AmbientTemperature;

 private:
  const PoTable* SeriesOfOption(uint16_t po) const;
  bool FillSeries1(const SLegacyPoList& list);

  CCollPsatAdsorptiveData* psat_ = nullptr;
  CGasCompressibilityTable* analysisTable_ = nullptr;
  const CPsatVsT* analysisRelation_ = nullptr;
  bool special_ = false;
};

// The table of a Po series (row, minutes and Po in the user's unit, all
// number cells) after the given report item; returns the new table's item.
CReportDataItemBase* AddPoTableReport(const PoTable& series, CReportPageData* page, CReportDataItemBase* after,
                                      bool showLabels);
