// CScanData: the scan records of an analysis, a raw log of the dosing
// written by the instrument into a sequential segment of the sample file.
// The record stores only the segment's id (0: none); GetScanRecords reads
// the log back on every call. A missing file or segment, or a damaged one,
// gives a shorter or empty list, never an error.
//
// Body (version 1): u16 segment id. Segment: one leading byte, then records
// of 156 bytes (the fields of SScanRecord in order, little-endian, packed).
#pragma once
#include <cstdint>
#include <vector>

#include "core/DataContainer.h"

class CollectedDataBase;

struct SScanRecord {
  static constexpr uint32_t kStoredSize = 156;
  SScanRecord();

  double press;       // DPressure
  double vol;         // DPortVolume
  double temp;        // temperature (K)
  uint64_t time = 0;  // stored and returned unchanged
  double port_press;
  double port_vol;
  double port_temp;
  double amb_temp;    // DAmbientTemperature
  double anl_temp;
  double amb_fs;
  double anl_fs;
  double qdose;       // DQuantityDosed
  double qads;
  uint16_t active = 0;
  uint16_t port_open = 0;
  uint32_t points = 0;
  uint32_t table_index = 0;
  uint64_t last_time = 0;
  double last_press;
  double last_qdose;
  double last_qads;
  double last_Po;

  // The 156 stored bytes, and back; FromBytes needs kStoredSize bytes.
  void ToBytes(uint8_t* out) const;
  void FromBytes(const uint8_t* in);
  friend bool operator==(const SScanRecord&, const SScanRecord&) = default;
};

class CScanData : public CDataContainer {
 public:
  static constexpr uint16_t kFirstSegment = 2000;
  static constexpr uint16_t kLastSegment = 3409;

  explicit CScanData(CollectedDataBase* owner) : owner_(owner) {}

  void Reset() override { segmentId_ = 0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetSegmentId() const { return segmentId_; }
  void SetSegmentId(uint16_t id) { segmentId_ = id; }
  void SetOwner(CollectedDataBase* owner) { owner_ = owner; }
  std::vector<SScanRecord> GetScanRecords() const;

 private:
  uint16_t segmentId_ = 0;
  CollectedDataBase* owner_;
};
