#include "adsorptive/CompressibilityDataContainer.h"

#include <istream>
#include <ostream>

#include "adsorptive/MetaBuilders.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"

void CopyCompressibilityTable(CGasCompressibilityTable& to, const CGasCompressibilityTable& from) {
  if (&to == &from) return;
  to.flag = from.flag;
  to.atoms_ = from.atoms_;
  to.molarMass_ = from.molarMass_;
  to.valueA_ = from.valueA_;
  to.usesKalrez_ = from.usesKalrez_;
  to.valueB_ = from.valueB_;
  to.valueC_ = from.valueC_;
  to.specificHeat_ = from.specificHeat_;
  to.tCrit_ = from.tCrit_;
  to.pCrit_ = from.pCrit_;
  to.tTrip_ = from.tTrip_;
  to.pTrip_ = from.pTrip_;
  to.pressures_ = from.pressures_;
  to.temperatures_ = from.temperatures_;
  to.psat_ = from.psat_;
  to.psub_ = from.psub_;
  to.surfaceTension_ = from.surfaceTension_;
  to.liquidVolume_ = from.liquidVolume_;
  to.z_ = from.z_;
  to.pressureHint_ = from.pressureHint_;
  to.temperatureHint_ = from.temperatureHint_;
  to.name_ = from.name_;
}

namespace {
bool SameVector(const CNumVector<double>& a, const CNumVector<double>& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

bool SameCompressibilityTable(const CGasCompressibilityTable& a, const CGasCompressibilityTable& b) {
  if (a.atoms_ != b.atoms_ || a.molarMass_ != b.molarMass_ || a.valueA_ != b.valueA_ ||
      a.usesKalrez_ != b.usesKalrez_ || a.valueB_ != b.valueB_ || a.valueC_ != b.valueC_ ||
      a.specificHeat_ != b.specificHeat_ || a.tCrit_ != b.tCrit_ || a.pCrit_ != b.pCrit_ ||
      a.tTrip_ != b.tTrip_ || a.pTrip_ != b.pTrip_)
    return false;
  if (!SameVector(a.pressures_, b.pressures_) || !SameVector(a.temperatures_, b.temperatures_) ||
      !SameVector(a.psat_, b.psat_) || !SameVector(a.psub_, b.psub_) ||
      !SameVector(a.surfaceTension_, b.surfaceTension_) || !SameVector(a.liquidVolume_, b.liquidVolume_))
    return false;
  if (a.z_.GetRows() != b.z_.GetRows()) return false;
  for (uint32_t i = 0; i < a.z_.GetRows(); ++i)
    if (!SameVector(a.z_[i], b.z_[i])) return false;
  return true;
}

CCompressibilityDataContainer& CCompressibilityDataContainer::operator=(const CCompressibilityDataContainer& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  CopyCompressibilityTable(table, o.table);
  CorrectFreeSpace = o.CorrectFreeSpace;
  return *this;
}

CCompressibilityDataContainer& CCompressibilityDataContainer::operator=(const CGasCompressibilityTable& t) {
  CopyCompressibilityTable(table, t);
  return *this;
}

void CCompressibilityDataContainer::Reset() {
  CopyCompressibilityTable(table, CGasCompressibilityTable());
  CorrectFreeSpace = 0;
}

bool CCompressibilityDataContainer::Write(std::ostream& os) {
  if (table.Write(os)) zad::WriteLE(os, CorrectFreeSpace);
  return os.good();
}

bool CCompressibilityDataContainer::Read(std::istream& is) {
  if (table.Read(is)) zad::ReadLE(is, CorrectFreeSpace);
  return is.good();
}

void NCompressibility::RegisterMeta() {
  using namespace NMeta;
  using T = CGasCompressibilityTable;
  Register<T>({
      MakeMemberMeta<T, int32_t>(SMemberLabel(uint16_t{3488}), &T::atoms_),
      MakeMemberMeta<T, double>(SMemberLabel(uint16_t{3489}), &T::molarMass_),
      MakeMemberMeta<T, double>(SMemberLabel(uint16_t{3490}), &T::valueA_),
      MakeMemberMeta<T, int32_t>(SMemberLabel(uint16_t{3511}), &T::usesKalrez_, YesNoLongText),
      MakeMemberMeta<T, double>(SMemberLabel(uint16_t{3486}), &T::valueB_),
      MakeMemberMeta<T, double>(SMemberLabel(uint16_t{3503}), &T::valueC_),
      MakeMemberMeta<T, double>(SMemberLabel(uint16_t{3504}), &T::specificHeat_),
      MakeMemberMeta<T, double>(ParenLabel(SMemberLabel(uint16_t{3509}), SMemberLabel(uint16_t{3512})), &T::tCrit_),
      MakeMemberMeta<T, double>(ParenLabel(SMemberLabel(uint16_t{3514}), SMemberLabel(uint16_t{3512})), &T::pCrit_),
      MakeMemberMeta<T, double>(ParenLabel(SMemberLabel(uint16_t{3509}), SMemberLabel(uint16_t{3513})), &T::tTrip_),
      MakeMemberMeta<T, double>(ParenLabel(SMemberLabel(uint16_t{3514}), SMemberLabel(uint16_t{3513})), &T::pTrip_),
      // The grids, curves and the Z table are not described.
  });
  SMemberDesc tableMember;
  tableMember.accessor = NAdsMeta::DynamicRecord<T>();
  tableMember.label = SMemberLabel(uint16_t{10400}).func;
  tableMember.offset = MemberOffset(&CCompressibilityDataContainer::table);
  Register<CCompressibilityDataContainer>({
      tableMember,
      MakeMemberMeta<CCompressibilityDataContainer, int16_t>(SMemberLabel(uint16_t{3510}),
                                                             &CCompressibilityDataContainer::CorrectFreeSpace,
                                                             YesNoShortText),
      },
      SMemberLabel(uint16_t{3498}));
}

namespace {
const bool registered = (NCompressibility::RegisterMeta(), true);
}
