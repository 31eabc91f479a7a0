// One cumulative size distribution: ascending sizes with the stored-sense
// cumulative fraction at each (1 at the smallest size, falling towards 0),
// and its basis (1 area, 2 number, 3 mass; a stored 0 counts as mass).
#pragma once
#include <cstdint>

#include "particle/ParticleSizeList.h"
#include "particle/StdSieveTable.h"
#include "particle/ReducedParticleData.h"

namespace NPartlib {
// The rows of the three-column-pair class table: indexes first..last of the
// cumulative list (largest size first on the page), split over the pairs
// with the first pairs one longer. With trim, a constant run at either end
// keeps one row, and a list that is constant throughout holds no
// distribution and lists nothing.
struct SClassTableRows {
  unsigned first = 0;
  unsigned last = 0;
  unsigned perPair[3] = {0, 0, 0};
  unsigned Total() const { return perPair[0] + perPair[1] + perPair[2]; }
};
SClassTableRows ClassTableRows(const std::vector<double>& cumulative, bool trim);
}  // namespace NPartlib

class CFormattedText;
class CReportDataItemBase;
class CReportPageData;

class CCumulativeVsSize : public CDataContainer {
 public:
  explicit CCumulativeVsSize(uint16_t basis = 3) : basis_(basis) {}
  explicit CCumulativeVsSize(const CReducedParticleData& reduced);
  // The reduced distribution read at the given sizes (a sieve selection).
  CCumulativeVsSize(const CReducedParticleData& reduced, const CParticleSizeList& at);

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetBasis() const { return basis_; }
  unsigned GetCount() const { return sizes_.GetCount(); }
  DParticleSize GetSize(unsigned index) const { return sizes_.GetSize(index); }
  // In the sense the user's "Cumulative" selection shows.
  DCumulativeValue GetCumulative(unsigned index) const;
  const CParticleSizeList& GetSizeList() const { return sizes_; }
  CCumulativeList* GetCumulativeList() { return &cumulative_; }
  const CCumulativeList& GetCumulativeList() const { return cumulative_; }

  void Clear();
  // The size goes in sorted (refused when it shows alike to a neighbour);
  // the value, stored sense, at the same index. -1 when refused.
  int AddPoint(const DParticleSize& size, const DCumulativeValue& value);
  void Assign(uint16_t basis, const std::vector<double>& values, const std::vector<double>& sizes);
  // Basis 3, sizes 0.1 and 0.2, values 1 and 0.
  void SetDefault();
  // Sets the basis; with convert the class fractions are re-weighted by the
  // power of the geometric class means the two bases differ by. False (and
  // the values left as they were) when no class holds anything to convert.
  bool ChangeBasis(uint16_t basis, bool convert);
  // The table read again at the given sizes: each size's value is the
  // curve's value there in the table's basis; a size that shows alike to
  // one already taken is left out.
  void ResampleAt(const CParticleSizeList& sizes);

  // The report tables, placed after the given item; each returns its item.
  // The sieve table: each size with the designation of the selected sieve of
  // that opening ("***" for none) and its cumulative value. Without the
  // title flag the table takes the fixed title.
  CReportDataItemBase* AddSieveTable(CReportPageData* page, CReportDataItemBase* after, bool useTitle,
                                     const CFormattedText& title, const CSelectedSieves& sieves) const;
  // Three column pairs of size and cumulative value, largest size first;
  // with trim, a constant run at either end keeps one row.
  CReportDataItemBase* AddClassTable(CReportPageData* page, CReportDataItemBase* after, bool trim,
                                     const CFormattedText& title) const;

 private:
  uint16_t basis_ = 3;
  CParticleSizeList sizes_;
  CCumulativeList cumulative_;
};
