// Reflection of the static-chemisorption user-defined report's slot
// record: its stored members by label, for the record views and exports.
#include "chemi/static/reports/ChemiUDRType.h"
#include "core/Meta.h"

namespace {

void RegisterChemiUDRMeta() {
  using NMeta::MakeMemberMeta;
  using NMeta::SMemberLabel;
  using C = NStaticChemi::SUDRConfig;
  // The range is read through its base record, which has the labels.
  const int32_t range = NMeta::MemberOffset<C, CChemStatPressureRange>(&C::range);
  NMeta::Register<C>({
      MakeMemberMeta<C, int32_t>(SMemberLabel(u"Script enabled"), &C::hasScript),
      MakeMemberMeta<C, int16_t>(SMemberLabel(u"Overlays"), &C::useAllDataSets),
      MakeMemberMeta<C, int32_t>(SMemberLabel(u"Script id"), &C::scriptId),
      MakeMemberMeta<C, CStr>(SMemberLabel(u"Title"), &C::title),
      MakeMemberMeta<CPressureRange>(SMemberLabel(u"Pressure range"), range),
  });
}

[[maybe_unused]] const bool g_chemiUDRMeta = (RegisterChemiUDRMeta(), true);

}  // namespace
