#include "particle/reports/ParticleReportUnits.h"

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"

namespace NPartlib {

const CUnitsContext::Ptr& GetPartLibUnitsContext() {
  static const CUnitsContext::Ptr ctx = CUnitsContext::Create(
      CStr(u"UnitsContextPartLib"),
      {{CStr(u"CircleArea"), GetParticleCircleAreaUnitType()},
       {CStr(u"Cumulative"), UnitSelection_Cumulative()},
       {CStr(u"Relation"), UnitSelection_Relation()}},
      {{CStr(u"ParticleSize"), ParticleSizeUnits()},
       {CStr(u"CircleArea"), UT_ParticleCircleArea()},
       {CStr(u"Cumulative"), UT_Cumulative_Std()},
       {CStr(u"CumulativeSieve"), UT_Cumulative_Sieve()},
       {CStr(u"Relation"), UT_RelationValue()},
       {CStr(u"SpecificArea"), UT_SpecificArea()},
       {CStr(u"SpecificNumber"), UT_SpecificNumber()},
       {CStr(u"Phi"), UT_PhiSize()},
       {CStr(u"Velocity"), UT_SettlingVelocity()}});
  return ctx;
}

bool IsCumulativeMirrored() { return UnitSelection_Cumulative()->GetCurrent() == 7; }

double CoarserFromShown(const CPreparedData& data, uint16_t test, uint16_t basis, double shown) {
  return IsCumulativeMirrored() ? data.GetTotal(test, basis) - shown : shown;
}

CStr GetRelationLabel() { return UnitSelection_Relation()->GetChoiceLabel(); }
int GetRelationChoice() { return UnitSelection_Relation()->GetCurrent(); }

CStr GetSizeChoiceLabel() { return CStr(GetParticleCircleAreaUnitType()->GetCurrent() == 3 ? 10011u : 10009u); }

}  // namespace NPartlib
