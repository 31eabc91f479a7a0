// The unit codes that particle report texts may carry, expanded through the
// family's units context.
#include "particle/reports/ParticleReportUnits.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/ParticleQuantities.h"

TEST(ParticleReportUnits, EveryCodeOfTheFamilyIsExpanded) {
  const auto& ctx = NPartlib::GetPartLibUnitsContext();
  for (const char16_t* code : {u"{%US:CircleArea%}", u"{%US:Cumulative%}", u"{%US:Relation%}", u"{%UT:CircleArea%}",
                               u"{%UT:ParticleSize%}", u"{%UT:Cumulative%}", u"{%UT:Phi%}", u"{%UT:Velocity%}"}) {
    SCOPED_TRACE(CStr(code).ToUtf8());
    const CStr text = ctx->ExpandUnitCodes(CStr(u"[") + CStr(code) + CStr(u"]"));
    EXPECT_EQ(text.Find(CStr(u"{%")), -1) << text.ToUtf8();
  }
  // The circle-area units follow their selection.
  EXPECT_EQ(ctx->ExpandUnitCodes(CStr(u"{%UT:CircleArea%}")), UT_ParticleCircleArea().GetLabel());
}
