// The sample information of a particle-sizing sample, method or default
// sample: the common information, the user-defined parameters, and the
// entry-mode choice (0 the data come from an analysis, 1 they are entered
// by hand) that decides how the sample's data are obtained.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "documents/SampleInformation.h"
#include "documents/UserParameters.h"

class CReportDataItemBase;
class CReportPageData;
class CSampleLog;

class CParticleSampleInfo : public CSampleInformationBase {
 public:
  enum : unsigned { IDS_TABLE_TITLE = 1821 };

  explicit CParticleSampleInfo(CCoordSubset* sample);
  // In memory only.
  CParticleSampleInfo();
  ~CParticleSampleInfo() override;

  EFMDataID GetTypeId() const override { return SUBSET_PARTICLE_SAMPLE_INFO; }
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The report table: the visible user texts, the shown parameters and
  // the entry mode.
  CReportDataItemBase* AddHeaderTable(CReportPageData& page, CReportDataItemBase* after, bool labels) const;

  // 1825 for entry mode 0, 1828 for 1, 0 for anything else.
  unsigned GetEntryModeTextId() const;
  uint16_t GetEntryMode() const { return dataKind_; }
  void SetEntryMode(uint16_t mode) { dataKind_ = mode; }
  CollectedDataType& EntryModeMember() { return dataKind_; }

  CUserParameterList& GetUserParameters() { return parameters_; }
  const CUserParameterList& GetUserParameters() const { return parameters_; }
  std::shared_ptr<CSampleLog> GetSampleLog() const { return log_; }
  void SetSampleLog(std::shared_ptr<CSampleLog> log) { log_ = std::move(log); }

 private:
  std::shared_ptr<CSampleLog> log_;
  CUserParameterList parameters_;
};
