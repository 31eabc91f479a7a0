// CChemStatSampleInfo: the sample information of a static-chemisorption
// sample, method or default sample (record type 500): the common sample
// information plus the metal table that the dispersion results use.
//
// Body (version 19): the common body, a form byte (written as 2), the
// metal-table record. Versions 1-14 hold the common body only; 15-17 an old
// mass block after the form byte (u32 mode, f64 sample mass, f64 second
// mass, f64 dropped) that replaces the mass with density 1.0; the metal
// table follows whenever the form byte is 2 or more.
#pragma once
#include <cstdint>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "documents/SampleInformation.h"

class CSampleLog;

class CChemStatSampleInfo : public CSampleInformationBase {
 public:
  static constexpr uint16_t kTypeId = 500;
  static constexpr uint8_t kMetalForm = 2;

  explicit CChemStatSampleInfo(CCoordSubset* sample);
  CChemStatSampleInfo(const CFileSpec& path, EHrxState mode);
  ~CChemStatSampleInfo() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  MetalTable& GetMetalTable() { return *metals_; }
  const MetalTable& GetMetalTable() const { return *metals_; }
  std::shared_ptr<CSampleLog> GetSampleLog() const { return log_; }
  CollectedDataType& DataKindMember() { return dataKind_; }
  void SetSampleLog(std::shared_ptr<CSampleLog> log) { log_ = std::move(log); }
  // The information table, then the metal table under it (its column
  // titles with the labels).
  using CSampleInformationBase::AddReportTable;
  CReportItem* AddReportTable(CReportItem* parent, bool labels, CReportItem* anchor);

 private:
  std::shared_ptr<CSampleLog> log_;
  std::unique_ptr<MetalTable> metals_;
};
