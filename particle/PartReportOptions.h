// The options that every particle report of a sample shares (the basis, the
// test shown, the reference, limit and overlay files, the
// peak-finding options), the table and row-graph options that report types
// add, and the file lists they hold.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "documents/SpecAndID.h"
#include "particle/PeakFindingOptions.h"
#include "reports/output/GraphAxisOptions.h"

namespace NPartlib {

class CPreparedData;
}  // namespace NPartlib
class CReportDataItemBase;
class CReportPageData;
namespace NPartlib {

// The stored choices: distribution basis (0 volume, 1 area, 2 number,
// 3 mass), table sorting, plot type and overlay type of a graph.
using EDistType = uint16_t;
using ESorting = uint16_t;
using EPlotType = uint16_t;
using EOverlayType = uint16_t;

// The number of values of each stored choice. Their names are string ids
// "first + 2 x value", so a value read from a file beyond them would name
// an unrelated text: a record holding one is refused as damaged.
enum : uint16_t {
  kBasisCount = 4,
  kTestSelectionCount = 11,
  kSortingCount = 2,
  kPlotTypeCount = 2,
  kOverlayTypeCount = 9,
  kXAxisKindCount = 3,
};
// False (and the stream failed) when the value is not below the count.
bool CheckStoredChoice(std::istream& is, uint16_t value, uint16_t count);

// One comparison file: a sample file's path and an identifier text, and
// while a report uses it the file's prepared data from the shared cache.
// Nested locks share one hold on the data; editing, reading or resetting
// the entry lets go of it.
class CRefFile : public CSpecAndID {
 public:
  CRefFile() = default;
  // Copies the path and identifier only: a copy is never locked.
  CRefFile(const CRefFile& other) : CSpecAndID(other) {}
  CRefFile& operator=(const CRefFile& other) {
    if (this != &other) {
      Reset();
      CSpecAndID::operator=(other);
    }
    return *this;
  }
  ~CRefFile() override;
  void Reset() override;
  bool Read(std::istream& is) override {
    Reset();
    return CSpecAndID::Read(is);
  }
  bool NamesFile() const { return !File.IsEmpty(); }
  static const CRefFile& GetEmpty();

  // The data, or null when the file gives none (the lock is then undone).
  CPreparedData* Lock();
  void Unlock();
  unsigned GetLockCount() const { return locks_; }
  CPreparedData* GetData() const { return data_.get(); }
  // The combined tests' cumulative value at a size; 0 without data. The
  // last query is kept and answered again without computing.
  double GetCumulativeValue(uint16_t basis, double size);
  unsigned GetComputeCount() const { return computed_; }

 private:
  unsigned locks_ = 0;
  std::shared_ptr<CPreparedData> data_;
  uint16_t cachedBasis_ = 3;
  double cachedSize_ = -1;
  double cachedValue_ = 0;
  unsigned computed_ = 0;
};

// An ordered list of comparison files and the empty entry that every access
// out of range answers. Stored: u16 count, u16 0, the empty entry, then the
// entries; a list takes the number of entries stored.
class CReferenceFileTable : public CDataContainer {
 public:
  CReferenceFileTable(unsigned count, unsigned titleId) : titleId_(titleId), entries_(count) {}
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  unsigned GetCount() const { return static_cast<unsigned>(entries_.size()); }
  const CRefFile& GetAt(unsigned i) const { return i < entries_.size() ? entries_[i] : empty_; }
  // The entry, or the list's empty entry, to lock.
  CRefFile& At(unsigned i) { return i < entries_.size() ? entries_[i] : empty_; }
  CRefFile* GetEditable(unsigned i) { return i < entries_.size() ? &entries_[i] : nullptr; }
  void Resize(unsigned n) { entries_.resize(n, empty_); }
  unsigned GetTitleId() const { return titleId_; }
  // The value the owner hands to the list's table page (non-zero: the page
  // shows the files read-only); 0 for report descriptions.
  unsigned GetPassThrough() const { return passThrough_; }
  void SetPassThrough(unsigned value) { passThrough_ = value; }

 private:
  unsigned titleId_;
  unsigned passThrough_ = 0;
  std::vector<CRefFile> entries_;
  CRefFile empty_;
};

class CRefFileList : public CReferenceFileTable {
 public:
  CRefFileList() : CReferenceFileTable(1, 15800) {}
};
class CSpecFileList : public CReferenceFileTable {
 public:
  CSpecFileList() : CReferenceFileTable(2, 15801) {}
};
class COverlayFileList : public CReferenceFileTable {
 public:
  COverlayFileList() : CReferenceFileTable(8, 15802) {}
};

class CPartReportOpt : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 3;
  CPartReportOpt();
  // Basis 3, test 0, every file entry emptied, peak finding at its defaults.
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetDistType() const { return basis_; }
  void SetDistType(uint16_t basis) { basis_ = basis; }
  uint16_t& DistTypeRef() { return basis_; }
  uint16_t& TestSelectionRef() { return test_; }
  uint16_t GetTestSelection() const { return test_; }
  void SetTestSelection(uint16_t test) { test_ = test; }
  const CRefFile& GetRefFile() const { return reference_.GetAt(0); }
  const CRefFile& GetFirstSpecFile() const { return spec_.GetAt(0); }
  // The empty entry when the list holds fewer than two.
  const CRefFile& GetSecondSpecFile() const { return spec_.GetCount() > 1 ? spec_.GetAt(1) : spec_.GetAt(~0u); }
  unsigned GetOverlayCount() const { return overlay_.GetCount(); }
  const CRefFile& GetOverlayFile(unsigned i) const { return overlay_.GetAt(i); }
  CRefFile& RefFile() { return reference_.At(0); }
  CRefFile& FirstSpecFile() { return spec_.At(0); }
  CRefFile& SecondSpecFile() { return spec_.GetCount() > 1 ? spec_.At(1) : spec_.At(~0u); }
  CRefFile& OverlayFile(unsigned i) { return overlay_.At(i); }
  CRefFileList& GetReferenceList() { return reference_; }
  CSpecFileList& GetSpecList() { return spec_; }
  COverlayFileList& GetOverlayList() { return overlay_; }
  CPeakFindingOptions& GetPeakFinding() { return peaks_; }
  const CPeakFindingOptions& GetPeakFinding() const { return peaks_; }

  // The old form of the report descriptions: one file-path record per entry
  // of the reference, limit and overlay lists, in that order; false at the
  // first that does not read (the paths read so far stay).
  bool ReadLegacyFilePaths(std::istream& is);

  // The rows that print these options (basis, test, the three file lists,
  // peak finding) after an item; the last item added, or the given one
  // while the report pages' builder is not installed.
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;
  using OptionsTableBuilder =
      std::function<CReportDataItemBase*(const CPartReportOpt&, CReportPageData&, bool, CReportDataItemBase*)>;
  static void SetOptionsTableBuilder(OptionsTableBuilder builder);

 private:
  uint16_t basis_ = 3;
  uint16_t test_ = 9;
  CRefFileList reference_;
  CSpecFileList spec_;
  COverlayFileList overlay_;
  CPeakFindingOptions peaks_;
};

// What a table or a row graph takes from the shared options, with its own
// overrides resolved.
class CRowOpt : public CDataContainer {
 public:
  explicit CRowOpt(CPartReportOpt& owner) : owner_(owner) {}
  virtual uint16_t GetTrimUnchanged() const = 0;
  virtual uint16_t GetSorting() const = 0;
  virtual uint16_t GetDistType() const = 0;
  virtual uint16_t GetTestSelection() const = 0;
  const CRefFile& GetRefFile() const { return owner_.GetRefFile(); }
  const CRefFile& GetFirstSpecFile() const { return owner_.GetFirstSpecFile(); }
  const CRefFile& GetSecondSpecFile() const { return owner_.GetSecondSpecFile(); }
  unsigned GetOverlayCount() const { return owner_.GetOverlayCount(); }
  const CRefFile& GetOverlayFile(unsigned i) const { return owner_.GetOverlayFile(i); }
  // The entries to lock; a row option without its own files answers those
  // of the shared options.
  virtual CRefFile& RefFile() { return owner_.RefFile(); }
  virtual CRefFile& FirstSpecFile() { return owner_.FirstSpecFile(); }
  virtual CRefFile& SecondSpecFile() { return owner_.SecondSpecFile(); }
  CRefFile& OverlayFile(unsigned i) { return owner_.OverlayFile(i); }
  void SetTestSelection(uint16_t test) { owner_.SetTestSelection(test); }
  CPartReportOpt& GetOwner() { return owner_; }

 protected:
  CPartReportOpt& owner_;
};

class CTableOpt : public CRowOpt {
 public:
  CTableOpt(CPartReportOpt& owner, uint16_t trim) : CRowOpt(owner), trim_(trim) {}
  void Reset() override {
    sorting_ = 0;
    trim_ = 0;
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTrimUnchanged() const override { return trim_; }
  uint16_t GetSorting() const override { return sorting_; }
  uint16_t GetDistType() const override { return ownBasisFlag_ ? ownBasis_ : owner_.GetDistType(); }
  uint16_t GetTestSelection() const override { return owner_.GetTestSelection(); }
  void SetTrimUnchanged(uint16_t on) { trim_ = on; }
  void SetSorting(uint16_t s) { sorting_ = s; }
  // Bound by the table editors.
  uint16_t& TrimRef() { return trim_; }
  uint16_t& SortingRef() { return sorting_; }

 private:
  uint16_t sorting_ = 0;
  uint16_t trim_ = 0;
  uint16_t ownBasisFlag_ = 0;
  uint16_t ownBasis_ = 4;
};

class CGraphOpt : public CRowOpt {
 public:
  static constexpr uint8_t kVersion = 2;
  enum EXAxisType : uint16_t { kParticleSize = 0, kPhiSize = 1, kSettlingVelocity = 2 };
  CGraphOpt(CPartReportOpt& owner, const TFormattedNumeric<double>& yQuantity);
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTrimUnchanged() const override { return 1; }
  uint16_t GetSorting() const override { return 0; }
  uint16_t GetDistType() const override { return ownBasisFlag_ ? ownBasis_ : owner_.GetDistType(); }
  uint16_t GetTestSelection() const override { return ownTestFlag_ ? ownTest_ : owner_.GetTestSelection(); }
  void SetDistType(uint16_t basis) {
    ownBasisFlag_ = 1;
    ownBasis_ = basis;
  }
  void SetOwnTestSelection(uint16_t test) {
    ownTestFlag_ = 1;
    ownTest_ = test;
  }
  void ClearTestSelection() { ownTestFlag_ = 0; }
  uint16_t GetXAxisKind() const { return xKind_; }
  void SetXAxisKind(uint16_t kind) { xKind_ = kind; }
  uint16_t GetPlotType() const { return plotType_; }
  void SetPlotType(uint16_t type) { plotType_ = type; }
  uint16_t GetOverlayType() const { return overlayType_; }
  void SetOverlayType(uint16_t type) { overlayType_ = type; }
  CGraphAxisOptions& GetXAxisOptions();
  CGraphAxisOptions& GetYAxisOptions() { return yAxis_; }
  // The x-axis setting of a kind (size, phi, settling velocity).
  CGraphAxisOptions& GetXAxisOptionsOf(uint16_t kind) {
    return kind == kPhiSize ? phiAxis_ : kind == kSettlingVelocity ? velocityAxis_ : sizeAxis_;
  }
  // Bound by the graph editors.
  uint16_t& XAxisKindRef() { return xKind_; }
  uint16_t& PlotTypeRef() { return plotType_; }
  uint16_t& OverlayTypeRef() { return overlayType_; }

 private:
  uint16_t xKind_ = 0;
  uint16_t plotType_ = 0;
  uint16_t overlayType_ = 2;
  CGraphAxisOptions sizeAxis_;
  CGraphAxisOptions phiAxis_;
  CGraphAxisOptions velocityAxis_;
  CGraphAxisOptions yAxis_;
  uint16_t ownBasisFlag_ = 0, ownBasis_ = 4;
  uint16_t ownTestFlag_ = 0, ownTest_ = 9;
};

}  // namespace NPartlib
