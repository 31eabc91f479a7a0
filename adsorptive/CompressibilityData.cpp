#include "adsorptive/CompressibilityData.h"

#include <istream>
#include <ostream>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/Str.h"
#include "documents/SubsetFile.h"

enum : unsigned { IDS_COMPRESSIBILITY_ROWS_MISSING = 3515 };

CCompressibilityData::CCompressibilityData(CCoordSubset* parent, CCompressibilityDataContainer* target,
                                           EFMDataID typeId, uint8_t ownerVersion)
    : CCoordSubset(parent), target_(target), typeId_(typeId), ownerVersion_(ownerVersion) {
  for (int i = 0; i < kSegments; ++i) {
    segments_.push_back(std::make_unique<CCompressibilitySegment>(this, i));
    segments_.back()->RegisterKey();
  }
  RegisterKey();
}

CCompressibilityData::~CCompressibilityData() { segments_.clear(); }

void CCompressibilityData::Reset() {
  if (target_) target_->Reset();
}

bool CCompressibilityData::Read(std::istream& is) {
  if (!target_) return false;
  CGasCompressibilityTable& t = target_->table;
  uint8_t v = GetStoredVersion();
  if (v == 2) {
    if (IsStrRecordNext(is) || IsLegacyStrRecordNext(is)) {
      CStr description;
      description.Read(is);
    } else {
      v = 3;  // a version-2 body without its description has the later layout
    }
  } else if (v >= 3) {
    CStr description;
    description.Read(is);
  }
  if (!is.good()) return false;
  t.Reset();  // scalars to defaults, curves zero-filled to the old grid length
  t.pressures_.ReadBinary(is);
  t.temperatures_.ReadBinary(is);
  if (v >= 3 && is.good()) {
    t.psat_.ReadBinary(is);
    t.surfaceTension_.ReadBinary(is);
    t.liquidVolume_.ReadBinary(is);
  }
  target_->CorrectFreeSpace = 0;
  if (v == 4 && is.good()) {
    uint8_t b = 0;
    if (zad::ReadLE(is, b)) target_->CorrectFreeSpace = b != 0 ? 1 : 0;
  } else if ((v == 5 || v == 6) && is.good()) {
    int16_t s = 0;
    if (zad::ReadLE(is, s)) target_->CorrectFreeSpace = s;
  }
  return is.good();
}

uint16_t CCompressibilityData::ReadFromFile(CSubsetFile* file) {
  if (!file || !target_) return 0;
  if (file->GetSubsetLength(typeId_) == 0) {
    target_->Reset();
    return 0;
  }
  if (!CCoordSubset::ReadFromFile(file)) return 0;
  rowRead_.clear();
  missingRows_ = 0;
  bool all = true;
  for (auto& s : segments_) {
    if (!s->ReadFromFile(file) && ownerVersion_ >= 7) all = false;
  }
  if (!all) return 0;
  // Rows that no segment held stay 0, which the table's lookup treats as no
  // value: the table is usable, but the user is told that it is incomplete.
  const uint32_t rows = target_->table.z_.GetRows();
  for (uint32_t r = 0; r < rows; ++r)
    if (r >= rowRead_.size() || !rowRead_[r]) ++missingRows_;
  if (missingRows_ > 0) LogWarning(CStr(IDS_COMPRESSIBILITY_ROWS_MISSING) + u" " + GetFileSpec().GetDisplayPath());
  return 1;
}

CCompressibilityData::CCompressibilitySegment::CCompressibilitySegment(CCompressibilityData* owner, int index)
    : CCoordSubset(owner), owner_(owner), index_(index) {}

EFMDataID CCompressibilityData::CCompressibilitySegment::GetTypeId() const {
  return static_cast<EFMDataID>(owner_->typeId_ + index_ + 1);
}

uint16_t CCompressibilityData::CCompressibilitySegment::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  if (file->GetSubsetLength(GetTypeId()) == 0) {
    // Files of the oldest layouts lack the later segments.
    return index_ >= 4 ? 1 : 0;
  }
  return CCoordSubset::ReadFromFile(file);
}

bool CCompressibilityData::CCompressibilitySegment::Read(std::istream& is) {
  CNumMatrix<double>& z = owner_->target_->table.z_;
  if (index_ == 0) {
    uint16_t rows = 0, cols = 0;
    zad::ReadLE(is, rows) && zad::ReadLE(is, cols);
    if (!is.good()) return false;
    // The Z table starts zero-filled, so that rows no segment holds are never
    // left as uninitialised storage.
    z.Resize(rows, cols, false);
    z.Fill(0.0);
    owner_->rowRead_.assign(rows, 0);
  }
  uint16_t n = 0, first = 0;
  if (!zad::ReadLE(is, n) || !zad::ReadLE(is, first)) return false;
  const uint32_t rows = z.GetRows(), cols = z.GetColumns();
  if (uint32_t{first} + n > rows) {
    is.setstate(std::ios::failbit);  // rows outside the table
    return false;
  }
  if (owner_->rowRead_.size() < rows) owner_->rowRead_.resize(rows, 0);
  for (uint16_t k = 0; k < n && is.good(); ++k) {
    CNumVector<double> row;
    row.ReadBinary(is);
    if (!is.good()) return false;
    if (row.GetCount() != cols) {
      is.setstate(std::ios::failbit);  // a row of another length than the table
      return false;
    }
    z[first + k].Assign(row);
    owner_->rowRead_[first + k] = 1;
  }
  return is.good();
}

bool CCompressibilityData::CCompressibilitySegment::Write(std::ostream& os) {
  // Kept for building files of the older layout in tests; no record writes it.
  const CNumMatrix<double>& z = owner_->target_->table.z_;
  const uint32_t r = z.GetRows();
  if (index_ == 0) {
    zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(r));
    zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(z.GetColumns()));
  }
  const uint32_t per = r / kSegments;
  const uint32_t n = index_ < kSegments - 1 ? per : r - (kSegments - 1) * per;
  const uint32_t first = static_cast<uint32_t>(index_) * per;
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(n));
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(first));
  for (uint32_t k = 0; k < n && os.good(); ++k) z[first + k].WriteBinary(os);
  return os.good();
}
