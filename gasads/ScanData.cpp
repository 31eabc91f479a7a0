#include "gasads/ScanData.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/CollectedDataBase.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsQuantities.h"

namespace {
// Temperatures of the log default to the temperature quantity's 25.
constexpr double kDefaultTemperature = 25;

template <class T>
void Put(uint8_t*& p, const T& v) {
  std::memcpy(p, &v, sizeof v);  // the program runs little-endian only
  p += sizeof v;
}
template <class T>
void Take(const uint8_t*& p, T& v) {
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
}
}  // namespace

SScanRecord::SScanRecord() {
  const double pressure = DPressure().GetValue();
  const double volume = DPortVolume().GetValue();
  const double ambient = DAmbientTemperature().GetValue();
  const double dosed = DQuantityDosed().GetValue();
  press = port_press = last_press = last_Po = pressure;
  vol = port_vol = volume;
  temp = port_temp = anl_temp = anl_fs = kDefaultTemperature;
  amb_temp = amb_fs = ambient;
  qdose = qads = last_qdose = last_qads = dosed;
}

void SScanRecord::ToBytes(uint8_t* out) const {
  uint8_t* p = out;
  Put(p, press), Put(p, vol), Put(p, temp), Put(p, time), Put(p, port_press), Put(p, port_vol);
  Put(p, port_temp), Put(p, amb_temp), Put(p, anl_temp), Put(p, amb_fs), Put(p, anl_fs);
  Put(p, qdose), Put(p, qads), Put(p, active), Put(p, port_open), Put(p, points), Put(p, table_index);
  Put(p, last_time), Put(p, last_press), Put(p, last_qdose), Put(p, last_qads), Put(p, last_Po);
}

void SScanRecord::FromBytes(const uint8_t* in) {
  const uint8_t* p = in;
  Take(p, press), Take(p, vol), Take(p, temp), Take(p, time), Take(p, port_press), Take(p, port_vol);
  Take(p, port_temp), Take(p, amb_temp), Take(p, anl_temp), Take(p, amb_fs), Take(p, anl_fs);
  Take(p, qdose), Take(p, qads), Take(p, active), Take(p, port_open), Take(p, points), Take(p, table_index);
  Take(p, last_time), Take(p, last_press), Take(p, last_qdose), Take(p, last_qads), Take(p, last_Po);
}

bool CScanData::Read(std::istream& is) {
  uint16_t id = 0;
  if (zad::ReadLE(is, id)) segmentId_ = id;
  return is.good();
}

bool CScanData::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, segmentId_);
  return os.good();
}

std::vector<SScanRecord> CScanData::GetScanRecords() const {
  std::vector<SScanRecord> list;
  if (segmentId_ == 0 || owner_ == nullptr) return list;
  CSubsetFile* file = owner_->GetSubsetFile();
  CCoordSubset* root = owner_->GetRootRecord();
  if (file == nullptr || root == nullptr) return list;
  std::shared_ptr<CReadSegment> segment = file->OpenReadSegment(root, segmentId_, true);
  if (!segment || !segment->IsOpen()) return list;
  uint8_t lead = 0;
  uint32_t got = 0;
  if (segment->Read(&lead, 1, &got) != SEG_OPEN || got != 1) return list;
  uint8_t bytes[SScanRecord::kStoredSize];
  for (;;) {
    got = 0;
    if (segment->Read(bytes, sizeof bytes, &got) != SEG_OPEN || got != sizeof bytes) break;
    SScanRecord r;
    r.FromBytes(bytes);
    list.push_back(r);
  }
  return list;
}
