#include "particle/PartReportOptions.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"
#include "particle/RefCache.h"

namespace NPartlib {

namespace {
CPartReportOpt::OptionsTableBuilder& InstalledOptionsTableBuilder() {
  static CPartReportOpt::OptionsTableBuilder builder;
  return builder;
}
}  // namespace

CReportDataItemBase* CPartReportOpt::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                       CReportDataItemBase* after) const {
  const OptionsTableBuilder& b = InstalledOptionsTableBuilder();
  return b ? b(*this, page, showLabels, after) : after;
}

void CPartReportOpt::SetOptionsTableBuilder(OptionsTableBuilder builder) {
  InstalledOptionsTableBuilder() = std::move(builder);
}

bool CheckStoredChoice(std::istream& is, uint16_t value, uint16_t count) {
  if (value < count) return true;
  is.setstate(std::ios::failbit);
  return false;
}

const CRefFile& CRefFile::GetEmpty() {
  static const CRefFile empty;
  return empty;
}

CRefFile::~CRefFile() = default;

void CRefFile::Reset() {
  data_.reset();
  locks_ = 0;
  cachedBasis_ = 3;
  cachedSize_ = -1;
  cachedValue_ = 0;
  CSpecAndID::Reset();
}

CPreparedData* CRefFile::Lock() {
  if (locks_++ == 0) {
    data_ = CRefCache::Instance().Get(File);
    cachedSize_ = -1;
  }
  if (!data_) {
    --locks_;
    return nullptr;
  }
  return data_.get();
}

void CRefFile::Unlock() {
  if (locks_ == 0) return;
  if (--locks_ == 0) data_.reset();
}

double CRefFile::GetCumulativeValue(uint16_t basis, double size) {
  if (!data_) return 0.0;
  if (basis == cachedBasis_ && size == cachedSize_) return cachedValue_;
  cachedBasis_ = basis;
  cachedSize_ = size;
  cachedValue_ = data_->InterpolateAtSize(kSelectAverage, basis, size);
  ++computed_;
  return cachedValue_;
}

// --- file lists ---

void CReferenceFileTable::Reset() {
  for (CRefFile& e : entries_) e.Reset();
}

bool CReferenceFileTable::Read(std::istream& is) {
  uint16_t n = 0, zero = 0;
  if (!zad::ReadLE(is, n) || !zad::ReadLE(is, zero)) return false;
  CRefFile empty;
  if (!empty.Load(is)) return false;
  // Every entry takes at least its marker, version and two empty texts.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && int64_t(n) * 5 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<CRefFile> got(n);
  for (CRefFile& e : got)
    if (!e.Load(is)) return false;
  entries_ = std::move(got);
  return true;
}

bool CReferenceFileTable::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint16_t>(entries_.size()));
  zad::WriteLE<uint16_t>(os, 0);
  if (!empty_.Save(os)) return false;
  for (CRefFile& e : entries_)
    if (!e.Save(os)) return false;
  return os.good();
}

// --- shared options ---

CPartReportOpt::CPartReportOpt() = default;

void CPartReportOpt::Reset() {
  basis_ = 3;
  test_ = 0;
  reference_.Reset();
  spec_.Reset();
  overlay_.Reset();
  peaks_.Reset();
}

bool CPartReportOpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  uint16_t test = 0, basis = 0;
  if (!zad::ReadLE(is, test) || !zad::ReadLE(is, basis)) return false;
  // Older files meant mass by basis 0.
  if (v <= 2 && basis == 0) basis = 3;
  if (!CheckStoredChoice(is, basis, kBasisCount) || !CheckStoredChoice(is, test, kTestSelectionCount)) return false;
  if (!ReadNestedRecord(is, reference_) || !ReadNestedRecord(is, spec_) || !ReadNestedRecord(is, overlay_))
    return false;
  if (v >= 2) {
    if (!ReadNestedRecord(is, peaks_)) return false;
  } else {
    peaks_.Reset();
  }
  test_ = test;
  basis_ = basis;
  return true;
}

bool CPartReportOpt::ReadLegacyFilePaths(std::istream& is) {
  for (CReferenceFileTable* list : {static_cast<CReferenceFileTable*>(&reference_),
                                    static_cast<CReferenceFileTable*>(&spec_), static_cast<CReferenceFileTable*>(&overlay_)})
    for (unsigned i = 0; i < list->GetCount(); ++i) {
      CFileSpec path;
      if (!path.Load(is)) return false;
      list->GetEditable(i)->File = path;
    }
  return true;
}

bool CPartReportOpt::Write(std::ostream& os) {
  zad::WriteLE(os, test_);
  zad::WriteLE(os, basis_);
  return os.good() && WriteNestedRecord(os, reference_) && WriteNestedRecord(os, spec_) &&
         WriteNestedRecord(os, overlay_) && WriteNestedRecord(os, peaks_);
}

// --- table and graph options ---

bool CTableOpt::Read(std::istream& is) {
  uint16_t sorting = 0, trim = 0;
  if (!zad::ReadLE(is, sorting) || !zad::ReadLE(is, trim)) return false;
  if (!CheckStoredChoice(is, sorting, kSortingCount)) return false;
  sorting_ = sorting;
  trim_ = trim;
  return true;
}

bool CTableOpt::Write(std::ostream& os) {
  zad::WriteLE(os, sorting_);
  zad::WriteLE(os, trim_);
  return os.good();
}

CGraphOpt::CGraphOpt(CPartReportOpt& owner, const TFormattedNumeric<double>& yQuantity)
    : CRowOpt(owner),
      sizeAxis_(DParticleSizeGraphRange()),
      phiAxis_(DPhiSize()),
      velocityAxis_(DSettlingVelocity()),
      yAxis_(yQuantity) {}

void CGraphOpt::Reset() {
  xKind_ = 0;
  plotType_ = 0;
  overlayType_ = 2;
  sizeAxis_.Reset();
  phiAxis_.Reset();
  velocityAxis_.Reset();
  yAxis_.Reset();
}

CGraphAxisOptions& CGraphOpt::GetXAxisOptions() {
  if (xKind_ == kPhiSize) return phiAxis_;
  if (xKind_ == kSettlingVelocity) return velocityAxis_;
  return sizeAxis_;
}

bool CGraphOpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  uint16_t kind = 0, plot = 0, overlay = 0;
  if (v >= 2 && !zad::ReadLE(is, kind)) return false;
  if (!zad::ReadLE(is, plot) || !zad::ReadLE(is, overlay)) return false;
  if (!CheckStoredChoice(is, kind, kXAxisKindCount) || !CheckStoredChoice(is, plot, kPlotTypeCount) ||
      !CheckStoredChoice(is, overlay, kOverlayTypeCount))
    return false;
  if (!ReadNestedRecord(is, sizeAxis_)) return false;
  if (v >= 2) {
    if (!ReadNestedRecord(is, phiAxis_) || !ReadNestedRecord(is, velocityAxis_)) return false;
  } else {
    phiAxis_.Reset();
    velocityAxis_.Reset();
  }
  if (!ReadNestedRecord(is, yAxis_)) return false;
  xKind_ = kind;
  plotType_ = plot;
  overlayType_ = overlay;
  return true;
}

bool CGraphOpt::Write(std::ostream& os) {
  zad::WriteLE(os, xKind_);
  zad::WriteLE(os, plotType_);
  zad::WriteLE(os, overlayType_);
  return os.good() && WriteNestedRecord(os, sizeAxis_) && WriteNestedRecord(os, phiAxis_) &&
         WriteNestedRecord(os, velocityAxis_) && WriteNestedRecord(os, yAxis_);
}

}  // namespace NPartlib
