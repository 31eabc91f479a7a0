#include "particle/reports/ParticleReportUnits.h"

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"

namespace NPartlib {

const CUnitsContext::Ptr& GetParticleUnitsContext() {
  static const CUnitsContext::Ptr ctx = CUnitsContext::Create(
      CStr(u"UnitsContextPartLib"),
      {{CStr(u"CircleArea"), GetParticleCircleAreaUnitType()},
       {CStr(u"Cumulative"), UnitSelection_Cumulative()},
       {CStr(u"Relation"), UnitSelection_Relation()}},
      {});
  return ctx;
}

bool IsCumulativeMirrored() { return UnitSelection_Cumulative()->GetCurrent() == 7; }

CStr GetRelationLabel() { return UnitSelection_Relation()->GetChoiceLabel(); }
int GetRelationChoice() { return UnitSelection_Relation()->GetCurrent(); }

CStr GetSizeChoiceLabel() { return CStr(GetParticleCircleAreaUnitType()->GetCurrent() == 3 ? 10011u : 10009u); }

}  // namespace NPartlib
