#include "core/DataContext.h"

#include <gtest/gtest.h>

namespace {

struct SOwner {
  double mass = 0;
  double density = 0;
  int mode = 0;
  int count = 0;
};
struct SOther {
  double mass = 0;
};

using NDataContext::SMemberKey;

SMemberKey MassKey() { return SMemberKey::Of(&SOwner::mass); }
SMemberKey DensityKey() { return SMemberKey::Of(&SOwner::density); }
SMemberKey ModeKey() { return SMemberKey::Of(&SOwner::mode); }
SMemberKey CountKey() { return SMemberKey::Of(&SOwner::count); }

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  NDataContext::SMemberEntry mass;
  mass.key = MassKey();
  mass.prompt = CStr(u"Mass");
  mass.label = 0;
  NDataContext::AddMember(typeid(SOwner), mass);
  NDataContext::SMemberEntry density;
  density.key = DensityKey();
  density.prompt = 0;
  density.label = CStr(u"rho");
  density.hidden = true;
  NDataContext::AddMember(typeid(SOwner), density);
  NDataContext::SMemberEntry mode;
  mode.key = ModeKey();
  NDataContext::AddMember(typeid(SOwner), mode);
  NDataContext::SMemberEntry count;
  count.key = CountKey();
  NDataContext::AddMember(typeid(SOwner), count);

  // Density relevant only in mode 1; count has no condition but depends on
  // density; mode depends on density and has a condition that always holds.
  NDataContext::AddRelevanceCondition(DensityKey(), [](const void* o) { return static_cast<const SOwner*>(o)->mode == 1; });
  NDataContext::AddDependency(CountKey(), DensityKey());
  NDataContext::AddRelevanceCondition(ModeKey(), [](const void*) { return true; });
  NDataContext::AddDependency(ModeKey(), DensityKey());
  NDataContext::SetStatusMask(MassKey(), 0x12);
  NDataContext::SetStatusMask(MassKey(), 0x34);
  static const int formatter = 0;
  NDataContext::SetFormatter(DensityKey(), &formatter);
  NDataContext::SetDefaultSetter(MassKey(), [](void* o) { static_cast<SOwner*>(o)->mass = 1.5; });
  NDataContext::SetDefaultSetter(CountKey(), [](void* o) { static_cast<SOwner*>(o)->count = 3; });
  NDataContext::AddReportCondition(MassKey(), [](const void* ctx) { return ctx != nullptr; });
}

}  // namespace

TEST(DataContext, RegistriesAnswerEveryQuery) {
  RegisterOnce();
  SOwner mode0, mode1;
  mode1.mode = 1;
  static const int formatterProbe = 0;
  struct Case {
    const char* what;
    bool got;
    bool want;
  };
  NDataContext::SMemberEntry massEntry = NDataContext::GetMembers(typeid(SOwner))[0];
  NDataContext::SMemberEntry countEntry = NDataContext::GetMembers(typeid(SOwner))[3];
  const Case cases[] = {
      {"two members of one type are distinct keys", MassKey() == DensityKey(), false},
      {"the same member is the same key", MassKey() == SMemberKey::Of(&SOwner::mass), true},
      {"another owner is another key", MassKey() == SMemberKey::Of(&SOther::mass), false},
      {"condition false: not relevant", NDataContext::IsRelevant(DensityKey(), &mode0), false},
      {"condition true: relevant", NDataContext::IsRelevant(DensityKey(), &mode1), true},
      {"no condition: dependencies not followed", NDataContext::IsRelevant(CountKey(), &mode0), true},
      {"condition and an irrelevant dependency", NDataContext::IsRelevant(ModeKey(), &mode0), false},
      {"condition and a relevant dependency", NDataContext::IsRelevant(ModeKey(), &mode1), true},
      {"unregistered: relevant", NDataContext::IsRelevant(SMemberKey::Of(&SOther::mass), &mode0), true},
      {"hidden: not reported", NDataContext::IsReported(DensityKey()), false},
      {"shown: reported", NDataContext::IsReported(MassKey()), true},
      {"unregistered: not reported", NDataContext::IsReported(SMemberKey::Of(&SOther::mass)), false},
      {"mask", NDataContext::HasStatusMask(MassKey()), true},
      {"no mask", NDataContext::HasStatusMask(DensityKey()), false},
      {"formatter", NDataContext::HasFormatter(DensityKey()), true},
      {"no formatter", NDataContext::GetFormatter(MassKey()) == nullptr, true},
      {"report condition refuses", NDataContext::PassesReportConditions(massEntry, nullptr), false},
      {"report condition passes", NDataContext::PassesReportConditions(massEntry, &formatterProbe), true},
      {"no report condition", NDataContext::PassesReportConditions(countEntry, nullptr), true},
      {"members", NDataContext::HasMembers(typeid(SOwner)), true},
      {"no members", NDataContext::HasMembers(typeid(SOther)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
  EXPECT_EQ(0x34, NDataContext::GetStatusMask(MassKey()));
  EXPECT_EQ(0, NDataContext::GetStatusMask(DensityKey()));
  EXPECT_EQ(CStr(u"Mass"), NDataContext::GetPrompt(MassKey()));
  EXPECT_EQ(CStr(), NDataContext::GetLabel(MassKey()));     // id 0
  EXPECT_EQ(CStr(), NDataContext::GetPrompt(DensityKey()));  // id 0
  EXPECT_EQ(CStr(u"rho"), NDataContext::GetLabel(DensityKey()));
  EXPECT_EQ(CStr(), NDataContext::GetPrompt(SMemberKey::Of(&SOther::mass)));
  EXPECT_TRUE(NDataContext::GetMembers(typeid(SOther)).empty());
  ASSERT_EQ(4u, NDataContext::GetMembers(typeid(SOwner)).size());

  SOwner fresh;
  NDataContext::ApplyDefaults(typeid(SOwner), &fresh);
  EXPECT_EQ(1.5, fresh.mass);
  EXPECT_EQ(3, fresh.count);
  SOther other;
  NDataContext::ApplyDefaults(typeid(SOther), &other);
  EXPECT_EQ(0.0, other.mass);
}
