// The records of a gas-adsorption sample whose own classes are still to come
// (tube, degas conditions, analysis conditions, report options, collected
// data), each held by a stand-in that keeps its stored block byte for byte
// and writes it back unchanged. A new sample has no such block: the holder
// then answers its defaults and writes nothing. The analysis-conditions
// holder owns the real adsorptive record (type 320); the sample-information
// holder is the common information record with the family's own fields
// carried behind it.
//
// The sample builds every record through the factory of its slot
// (GasAdsRecordFactories), so a finished record class takes the place of its
// holder by changing that one factory.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/CollectedDataBase.h"
#include "documents/CoordSubset.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"

class CAdsorptiveDataSubset;
class CSubsetFile;

enum : EFMDataID {
  GASADS_SUBSET_SAMPLE = 300,
  GASADS_SUBSET_INFO = 301,
  GASADS_SUBSET_ANALYSIS = 302,
  GASADS_SUBSET_COLLECTED = 303,
  GASADS_SUBSET_REPORT_OPTIONS = 304,
  GASADS_SUBSET_ADSORPTIVE = 320,
  GASADS_SUBSET_METHOD = 338,
  GASADS_SUBSET_DEGAS = 725,
  GASADS_SUBSET_TUBE = 1021,
};


// A record of one type id kept as its stored bytes.
class CGasAdsRecordHolder : public CCoordSubset {
 public:
  CGasAdsRecordHolder(CCoordSubset* parent, EFMDataID typeId);
  EFMDataID GetTypeId() const override { return typeId_; }
  void Reset() override;
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;
  // A missing block is a new record: defaults, success.
  uint16_t ReadFromFile(CSubsetFile* file) override;
  // Nothing to write for a record that was never stored.
  int WriteToFile(CSubsetFile* file) override;

  bool HasStoredBlock() const { return present_; }
  const std::string& StoredBytes() const { return bytes_; }

 private:
  EFMDataID typeId_;
  bool present_ = false;
  std::string bytes_;
};

// The analysis conditions' settings that the sample's fix-ups change. A real
// analysis-conditions class implements it; the holder cannot (its body is
// not read).
class IGasAdsPoOption {
 public:
  virtual ~IGasAdsPoOption() = default;
  virtual uint16_t GetPoOption() const = 0;
  virtual void SetPoOption(uint16_t option) = 0;
};

// What the sample asks of its collected data beyond the common header. The
// holder answers as a sample without readable data does.
class IGasAdsCollectedValues {
 public:
  virtual ~IGasAdsCollectedValues() = default;
  virtual double GetAnalysisTemperature() const = 0;
  virtual CStr GetSerialNumberText() const = 0;
  virtual bool HasPressureRows() const = 0;
  virtual bool HasAdsorptionPoints() const = 0;
  // The relative and absolute pressures and the quantities adsorbed of the
  // adsorption points, in row order; false when the data set has an error.
  virtual bool GetAdsorptionColumns(std::vector<double>& relative, std::vector<double>& absolute,
                                    std::vector<double>& adsorbed) const = 0;
  // Entered data start from one empty row.
  virtual void AddEmptyRow() = 0;
  // The adsorptive's compressibility data, when the data have none of their own.
  virtual void TakeAdsorptive(CAdsorptiveDataSubset& adsorptive) = 0;
};

// The tube's selection word, which a relabelled instrument's files reset.
class IGasAdsTubeSelection {
 public:
  virtual ~IGasAdsTubeSelection() = default;
  virtual void SetTubeSelection(uint16_t selection) = 0;
};

// The analysis conditions: their own block carried, and the adsorptive.
class CGasAdsAnalysisCondHolder : public CGasAdsRecordHolder {
 public:
  explicit CGasAdsAnalysisCondHolder(CCoordSubset* parent);
  ~CGasAdsAnalysisCondHolder() override;
  void Reset() override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  CAdsorptiveDataSubset* GetAdsorptive() const { return adsorptive_.get(); }

 private:
  std::unique_ptr<CAdsorptiveDataSubset> adsorptive_;
};

// The sample information: the common body read and edited, the family's
// fields behind it carried. An unchanged record goes back as it was stored.
class CGasAdsSmpInfoHolder : public CSampleInformationBase {
 public:
  explicit CGasAdsSmpInfoHolder(CCoordSubset* parent);
  EFMDataID GetTypeId() const override { return GASADS_SUBSET_INFO; }
  void InitNew() override;
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CSampleInformationBase::Load;
  bool Read(std::istream& is) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;

 private:
  std::string CommonBody();
  std::string stored_;    // the block as read
  std::string baseline_;  // the common body as read, written again
  std::string tail_;      // the family's fields after the common body
  bool present_ = false;
};

// The collected data: the common header is read (driver, times, origin), the
// whole block carried.
class CGasAdsCollectedDataHolder : public CollectedDataBase, public IGasAdsCollectedValues {
 public:
  explicit CGasAdsCollectedDataHolder(CCoordSubset* parent);
  EFMDataID GetTypeId() const override { return GASADS_SUBSET_COLLECTED; }
  void Reset() override;
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CollectedDataBase::Load;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int WriteOwnPart(CSubsetFile* file) override { return WriteToFile(file); }
  bool HasStoredBlock() const { return present_; }

  double GetAnalysisTemperature() const override { return 0.0; }
  CStr GetSerialNumberText() const override { return CStr(); }
  // Rows of a stored block are not read: they count as present.
  bool HasPressureRows() const override { return present_; }
  bool HasAdsorptionPoints() const override { return present_; }
  bool GetAdsorptionColumns(std::vector<double>&, std::vector<double>&, std::vector<double>&) const override {
    return false;
  }
  void AddEmptyRow() override {}
  void TakeAdsorptive(CAdsorptiveDataSubset&) override {}

 private:
  std::string bytes_;
  bool present_ = false;
};

// The factory of each record slot of the sample; each gets the sample as parent.
struct SGasAdsRecordFactories {
  std::function<std::unique_ptr<CSampleInformationBase>(CCoordSubset* sample)> info;
  std::function<std::unique_ptr<CCoordSubset>(CCoordSubset* sample)> tube, degas, analysis, reportOptions;
  std::function<std::unique_ptr<CollectedDataBase>(CCoordSubset* sample)> collected;
  // The creators of the records as files of their own (empty while a
  // holder stands in: nothing is registered then).
  std::function<CCoordSubset*(const CFileSpec& path, EHrxState state)> tubeCreator, degasCreator, analysisCreator,
      reportOptionsCreator;
  // The report options' adaptation of their report types to the adsorptive.
  std::function<void(CCoordSubset& reportOptions, CAdsorptiveDataSubset& adsorptive)> adaptReportOptions;
};
SGasAdsRecordFactories& GasAdsRecordFactories();
// Test support: the holders' factories again.
void ResetGasAdsRecordFactories();
