// The older split layout of an adsorptive's compressibility data: one record
// (type id T) with the grids and curves, and nine segment records (T+1 to
// T+9) that share the rows of the Z table between them. Read only: files of
// that time are read, nothing writes this layout any more. T is 1090 for the
// adsorptive's data and 1600 for the collected data's.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "adsorptive/CompressibilityDataContainer.h"
#include "documents/CoordSubset.h"

class CCompressibilityData : public CCoordSubset {
 public:
  static constexpr int kSegments = 9;

  class CCompressibilitySegment : public CCoordSubset {
   public:
    CCompressibilitySegment(CCompressibilityData* owner, int index);
    EFMDataID GetTypeId() const override;
    void Reset() override {}
    uint8_t GetVersion() const override { return 1; }
    bool Read(std::istream& is) override;
    bool Write(std::ostream& os) override;
    uint16_t ReadFromFile(CSubsetFile* file) override;

   private:
    CCompressibilityData* owner_;
    int index_;
  };

  // ownerVersion: the stored version of the record that holds the data;
  // below 7 a missing segment of index 0 to 3 is forgiven.
  CCompressibilityData(CCoordSubset* parent, CCompressibilityDataContainer* target, EFMDataID typeId,
                       uint8_t ownerVersion);
  ~CCompressibilityData() override;

  EFMDataID GetTypeId() const override { return typeId_; }
  uint8_t GetVersion() const override { return 6; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream&) override { return false; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile*) override { return 0; }

  // Rows of the Z table that no segment supplied (left at 0 and warned of).
  int GetMissingRows() const { return missingRows_; }

 private:
  friend class CCompressibilitySegment;
  CCompressibilityDataContainer* target_;
  EFMDataID typeId_;
  uint8_t ownerVersion_;
  std::vector<std::unique_ptr<CCompressibilitySegment>> segments_;
  std::vector<uint8_t> rowRead_;
  int missingRows_ = 0;
};
