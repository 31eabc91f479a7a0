#include "core/Units.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "platform/Resources.h"

namespace {

using NBaseUnit::SChoice;
using NBaseUnit::SUnitChoice;

// Label texts of these tests' own, far from the program's ids.
enum : uint16_t { kA = 64001, kSlashB = 64002, kB = 64003, kEmpty = 64004, kC1 = 64005, kC2 = 64006 };

class UnitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& r = plat::Resources();
    r.SetString(kA, u"A");
    r.SetString(kSlashB, u"/B");
    r.SetString(kB, u"B");
    r.SetString(kEmpty, u"");
    r.SetString(kC1, u"first");
    r.SetString(kC2, u"second");
  }
  CUnitSelection::Ptr sel = CUnitSelection::Create(CStr(u"TestSel"), {{1, kC1}, {2, kC2}});
};

TEST_F(UnitsTest, EmptyAndDimensionlessUnits) {
  CUnits empty;
  EXPECT_EQ(4.5, empty.ToDisplay(4.5));
  EXPECT_TRUE(empty.GetLabel().IsEmpty());
  EXPECT_EQ(NoUnits(), NoUnits());
  EXPECT_NE(NoUnits(), empty);
  EXPECT_EQ(-2.0, NoUnits().ToDisplay(-2.0));
  EXPECT_EQ(1.0, NoUnits().GetFactor());
  EXPECT_TRUE(NoUnits().GetLabel().IsEmpty());
  // Same content is not the same unit.
  EXPECT_NE(CUnits("X", kA), CUnits("X", kA));
  CUnits a("X", kA);
  CUnits copy = a;
  EXPECT_EQ(a, copy);
}

TEST_F(UnitsTest, CompoundLabelsAndOrder) {
  CUnits a("A", kA), slashB("B", kSlashB), b("B", kB), empty("E", kEmpty);
  CUnits hidden("H", sel, {{1, kB, 2.0, 0}}, false);
  struct {
    CUnits units;
    const char16_t* label;
  } cases[] = {
      {a.Combine(slashB), u"A/B"},
      {a.Combine(b), u"A\u00B7B"},
      {b.Combine(a), u"B\u00B7A"},
      {a.Combine(hidden).Combine(b), u"A\u00B7B"},
      {a.Combine(empty).Combine(b), u"A\u00B7B"},
      {empty.Combine(a), u"A"},
      {hidden, u"B"},  // one factor: the flag is not asked
  };
  for (auto& c : cases) EXPECT_EQ(CStr(c.label), c.units.GetLabel()) << CStr(c.label);
  EXPECT_NE(a.Combine(b), b.Combine(a));
  EXPECT_TRUE(a.Combine(b).HasCommonFactor(b));
  EXPECT_FALSE(a.HasCommonFactor(b));
}

TEST_F(UnitsTest, CompoundConvertsFactorByFactor) {
  CUnits x2("X", sel, {{1, kA, 1, 0}, {2, kA, 2, 0}}, true);
  CUnits x10("Y", sel, {{1, kB, 10, 0}, {2, kB, 100, 0}}, true);
  CUnits ab = x2.Combine(x10), ba = x10.Combine(x2);
  sel->Select(2);
  EXPECT_EQ(200.0, ab.ToDisplay(1.0));
  EXPECT_EQ(ab.ToDisplay(3.0), ba.ToDisplay(3.0));
  EXPECT_EQ(200.0, ab.GetFactor());
  EXPECT_DOUBLE_EQ(3.0, ab.FromDisplay(ab.ToDisplay(3.0)));
  // Override: convert with choice 1 without touching the selection.
  EXPECT_EQ(10.0, ab.ToDisplayWith(1.0, {{sel, 1}}));
  EXPECT_EQ(2, sel->GetCurrent());
}

TEST_F(UnitsTest, UnlistedIdFallsBackAndHasNoChoiceLabel) {
  CUnits u("U", sel, {{2, kB, 5, 1}, {1, kA, 3, 0}}, true);
  sel->Select(1);
  EXPECT_EQ(CStr(u"first"), sel->GetChoiceLabel());
  EXPECT_EQ(3.0, u.ToDisplay(1.0));
  sel->Select(99);
  EXPECT_EQ(99, sel->GetCurrent());
  EXPECT_TRUE(sel->GetChoiceLabel().IsEmpty());
  EXPECT_EQ(6.0, u.ToDisplay(1.0));  // first entry of the unit: x5 + 1
  EXPECT_EQ(CStr(u"B"), u.GetLabel());
}

TEST_F(UnitsTest, SelectByLabel) {
  EXPECT_TRUE(sel->SelectByLabel(CStr(u"second")));
  EXPECT_EQ(2, sel->GetCurrent());
  EXPECT_FALSE(sel->SelectByLabel(CStr(u"Second")));  // case counts
  EXPECT_FALSE(sel->SelectByLabel(CStr(u"kPa per fortnight")));
  EXPECT_EQ(2, sel->GetCurrent());
}

TEST_F(UnitsTest, LinksPropagateOneWayAndKeepUnmapped) {
  auto a = CUnitSelection::Create(CStr(u"LinkA"), {{1, kC1}, {2, kC2}, {3, kC1}});
  auto b = CUnitSelection::Create(CStr(u"LinkB"), {{10, kC1}, {20, kC2}});
  auto c = CUnitSelection::Create(CStr(u"LinkC"), {{100, kC1}, {200, kC2}});
  LinkUnitSelections({{a, b, {{1, 10}, {2, 20}}}, {b, c, {{20, 200}}}});
  a->Select(2);
  EXPECT_EQ(20, b->GetCurrent());
  EXPECT_EQ(200, c->GetCurrent());  // further through b's own link
  a->Select(3);                     // not mapped: b keeps its choice
  EXPECT_EQ(20, b->GetCurrent());
  c->Select(100);
  EXPECT_EQ(20, b->GetCurrent());
  // Linking again replaces the mapping.
  a->Link(b, {{3, 10}});
  a->Select(3);
  EXPECT_EQ(10, b->GetCurrent());
  EXPECT_EQ(1u, a->GetLinks().size());
}

TEST_F(UnitsTest, CyclicLinksEnd) {
  auto a = CUnitSelection::Create(CStr(u"CycA"), {{1, kC1}, {2, kC2}});
  auto b = CUnitSelection::Create(CStr(u"CycB"), {{1, kC1}, {2, kC2}});
  auto c = CUnitSelection::Create(CStr(u"CycC"), {{1, kC1}, {2, kC2}});
  // a -> b -> c -> a, with swapping mappings that would never settle, and a
  // selection linked to itself.
  a->Link(b, {{1, 2}, {2, 1}});
  b->Link(c, {{1, 2}, {2, 1}});
  c->Link(a, {{1, 2}, {2, 1}});
  c->Link(c, {{1, 2}, {2, 1}});
  a->Select(1);
  EXPECT_EQ(1, a->GetCurrent());  // the caller's choice stands
  EXPECT_EQ(2, b->GetCurrent());
  EXPECT_EQ(1, c->GetCurrent());
  c->Select(2);
  EXPECT_EQ(2, c->GetCurrent());
  EXPECT_EQ(1, a->GetCurrent());
  EXPECT_EQ(2, b->GetCurrent());
}

TEST_F(UnitsTest, RegistryHoldsLiveSelectionsOnly) {
  auto count = [](const CStr& name) {
    int n = 0;
    ForEachUnitSelection(CStr(u"ctx"), [&](const CStr& ctx, const CUnitSelection::Ptr& s) {
      EXPECT_EQ(CStr(u"ctx"), ctx);
      if (s->GetName() == name) ++n;
    });
    return n;
  };
  {
    auto temp = CUnitSelection::Create(CStr(u"Transient"), {{1, kC1}});
    EXPECT_EQ(1, count(CStr(u"Transient")));
    // A link to a selection that has gone is not followed.
    auto gone = CUnitSelection::Create(CStr(u"Gone"), {{1, kC1}, {2, kC2}});
    temp->Link(gone, {{1, 2}});
    gone.reset();
    temp->Select(1);
    EXPECT_TRUE(temp->GetLinks().empty());
  }
  EXPECT_EQ(0, count(CStr(u"Transient")));
}

TEST_F(UnitsTest, DialogRowsAreCopied) {
  std::vector<SUnitSelDlgEntry> rows = {{sel, 100, {2, 1}}};
  SetUnitSelDlgEntries(rows);
  rows[0].firstControl = 7;
  ASSERT_EQ(1u, UnitSelDlgEntries().size());
  EXPECT_EQ(100, UnitSelDlgEntries()[0].firstControl);
  SetUnitSelDlgEntries(UnitSelDlgEntries());
  EXPECT_EQ(1u, UnitSelDlgEntries().size());
  SetUnitSelDlgEntries({});
}

struct SRecorder : CUnitSelectionChangeNotify {
  SRecorder(std::vector<int>& log, int id) : log(log), id(id) {}
  void OnUnitSelectionChange() override {
    log.push_back(id);
    if (victim) {
      delete victim;
      victim = nullptr;
    }
  }
  std::vector<int>& log;
  int id;
  SRecorder* victim = nullptr;
};

TEST(UnitSelectionChangeNotifyTest, OrderAndLifetime) {
  std::vector<int> log;
  SRecorder first(log, 1);
  auto* second = new SRecorder(log, 2);
  SRecorder third(log, 3);
  NotifyUnitSelectionChange();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), log);
  delete second;
  log.clear();
  NotifyUnitSelectionChange();
  EXPECT_EQ((std::vector<int>{1, 3}), log);
  // An observer destroyed by an earlier one during the walk is not called.
  first.victim = new SRecorder(log, 4);
  log.clear();
  NotifyUnitSelectionChange();
  EXPECT_EQ((std::vector<int>{1, 3}), log);
}

}  // namespace
