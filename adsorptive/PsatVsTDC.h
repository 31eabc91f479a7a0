// CPsatVsTDC: the stored saturation-pressure-versus-temperature table of an
// adsorptive (at most ten rows of pressure in mmHg and temperature in K).
// Version 2 stores the rows as pairs of doubles; version 1 files hold the
// older point-table body (x the pressure, y the temperature).
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "adsorptive/MetaBuilders.h"
#include "core/Meta.h"
#include "models/PsatVsT.h"

class CReportItem;
class CReportPageData;

class CPsatVsTDC : public CPsatVsT, public NMeta::IsIterable, public CDataContainer {
 public:
  CPsatVsTDC() { Reset(); }
  CPsatVsTDC(const CPsatVsTDC&) = default;
  CPsatVsTDC& operator=(const CPsatVsTDC&) = default;

  // The ten default rows (nitrogen around its normal boiling point).
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  friend bool operator==(const CPsatVsTDC& a, const CPsatVsTDC& b);

  // The report table of the rows (number, pressure, temperature in the
  // user's units) on the page, below the item; returns the table's item.
  CReportItem* AddReportTable(CReportPageData* page, CReportItem* after, bool showTitle) const;

  // Bytes of one stored row, and of one point of the older body.
  static constexpr uint64_t kRowBytes = 16;
  static constexpr uint64_t kPointBytes = 18;

 private:
  bool ReadPointTable(std::istream& is);
};

namespace NPsatVsT {
void RegisterMeta();
}

// The list member of a saturation table: its rows, each a nested record.
template <class C>
NMeta::SMemberDesc MakePsatTableMemberMeta(const NMeta::SMemberLabel& label, CPsatVsTDC C::*member) {
  return NAdsMeta::ListMember<C, CPsatVsTDC>(label, member, NMeta::GetMetaDataFuncs<NPsatVsT::SElement>(),
                                             [](const CPsatVsTDC& t) {
                                               std::vector<const void*> out;
                                               for (const auto& e : t.GetElements()) out.push_back(&e);
                                               return out;
                                             });
}
