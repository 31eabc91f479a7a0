// The samples degassing on a unit's six ports, kept in the unit's settings
// file ("DraveltUnit%d.DV") so that a run started before the program closed
// is picked up again. Record 1022, version 1: per port in order a u16 (1
// when the port has a sample, else 0), then for a present port the sample
// object's own versioned record.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "documents/CoordSubset.h"

class CDraveltSample;

enum : EFMDataID { DRAVELT_SAMPLE_ARRAY_TYPE_ID = 1022 };

class CDraveltSampleArray : public CCoordSubset {
 public:
  using SampleMaker = std::function<std::shared_ptr<CDraveltSample>()>;

  // Reads the record from the settings file (hub state 3); makeSample gives
  // the family's empty port sample object for each present port.
  CDraveltSampleArray(const CFileSpec& settingsFile, SampleMaker makeSample, EHrxState state = HRX_EDIT);
  // In memory only (for reading and writing streams).
  explicit CDraveltSampleArray(SampleMaker makeSample);
  ~CDraveltSampleArray() override;

  EFMDataID GetTypeId() const override { return DRAVELT_SAMPLE_ARRAY_TYPE_ID; }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  std::shared_ptr<CDraveltSample> GetPortSample(int port) const;
  void SetPortSample(int port, std::shared_ptr<CDraveltSample> sample);
  void ClearPortSample(int port);
  // Saves onto its own file and rewinds it.
  bool Store();

 private:
  std::array<std::shared_ptr<CDraveltSample>, 6> ports_{};
  SampleMaker makeSample_;
};
