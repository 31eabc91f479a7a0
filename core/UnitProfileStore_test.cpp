#include "core/UnitProfileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "platform/testing/TestSupport.h"

namespace {

const CStr kIni(u"Z:\\zadoravo\\ZADORAVO.INI");

struct SCounter : CUnitSelectionChangeNotify {
  void OnUnitSelectionChange() override { ++calls; }
  int calls = 0;
};

class UnitProfileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CreateAllUnitSelections();
    for (auto s : {UnitSelection_GasPressure(), UnitSelection_BJHPoreDim()}) s->Select(s->GetChoices().front().id);
    ForEachUnitSelection(CStr(), [](const CStr&, const CUnitSelection::Ptr& s) {
      if (s != UnitSelection_GasPressure() && s != UnitSelection_BJHPoreDim())
        s->Select(s->GetChoices().front().id);
    });
    InstallUnitProfileStore(nullptr);
  }
  CStr Stored(const char16_t* key) { return store.ReadString(kIni, CStr(u"private"), CStr(key), CStr(u"<none>")); }
  CMemoryUnitProfileStore store;
};

TEST_F(UnitProfileTest, SaveWritesEverySelectionAndLoadRestoresThem) {
  CreateAllUnitSelections();
  UnitSelection_GasPressure()->Select(36);
  UnitSelection_LengthVolume()->Select(58);
  UnitSelection_Pressure()->Select(99);  // not a choice: stored empty
  SaveUnitSelections(store, kIni);
  EXPECT_EQ(CStr(u"bar"), Stored(u"GasPressure"));
  EXPECT_EQ(CStr(u"in/in³"), Stored(u"LengthVolume"));
  EXPECT_EQ(CStr(u"Diameter"), Stored(u"Poresize"));       // no dialog row, still stored
  EXPECT_EQ(CStr(u"psia"), Stored(u"GasPressureFlowChem"));
  EXPECT_EQ(CStr(u"psia per minute"), Stored(u"PressureRate"));
  EXPECT_TRUE(Stored(u"Pressure").IsEmpty());

  TearDown();
  SCounter counter;
  LoadUnitSelections(store, kIni);
  EXPECT_EQ(36, UnitSelection_GasPressure()->GetCurrent());
  EXPECT_EQ(58, UnitSelection_LengthVolume()->GetCurrent());
  EXPECT_EQ(12, UnitSelection_Pressure()->GetCurrent());  // empty value: unchanged
  EXPECT_EQ(1, counter.calls);
}

TEST_F(UnitProfileTest, UnknownOrTooLongLabelsChangeNothing) {
  store.WriteString(kIni, CStr(u"private"), CStr(u"GasPressure"), CStr(u"furlongs"));
  store.WriteString(kIni, CStr(u"private"), CStr(u"AbsTemp"), CStr(u"°C"));
  // The profile is read into 160 characters: a longer value is cut and matches nothing.
  CStr longValue(u"K");
  longValue.Append(u' ', 200);
  store.WriteString(kIni, CStr(u"private"), CStr(u"AbsAnlTemp"), longValue);
  LoadUnitSelections(store, kIni);
  EXPECT_EQ(32, UnitSelection_GasPressure()->GetCurrent());
  EXPECT_EQ(53, UnitSelection_AbsTemp()->GetCurrent());
  EXPECT_EQ(57, UnitSelection_AbsAnlTemp()->GetCurrent());
}

TEST_F(UnitProfileTest, InstalledStoreServesThePathOnlyForms) {
  auto shared = std::make_shared<CMemoryUnitProfileStore>();
  shared->WriteString(kIni, CStr(u"private"), CStr(u"Length"), CStr(u"nm"));
  LoadUnitSelections(kIni);  // nothing installed: nothing read
  EXPECT_EQ(1, UnitSelection_Length()->GetCurrent());
  InstallUnitProfileStore(shared);
  LoadUnitSelections(kIni);
  EXPECT_EQ(0, UnitSelection_Length()->GetCurrent());
  UnitSelection_Length()->Select(18);
  SaveUnitSelections(kIni);
  EXPECT_EQ(CStr(u"µm"), shared->ReadString(kIni, CStr(u"private"), CStr(u"Length"), CStr()));
}

bool IsRegistered(const char16_t* name) {
  bool found = false;
  ForEachUnitSelection(CStr(), [&](const CStr&, const CUnitSelection::Ptr& s) { found = found || s->GetName() == name; });
  return found;
}

// At start-up the stored choices are applied before anything has used
// LengthVolume (no number format follows it). Run in a fresh process, where
// no selection exists yet, to see that start-up order.
TEST_F(UnitProfileTest, StoredLengthVolumeIsRestoredAtStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CMemoryUnitProfileStore fresh;
        fresh.WriteString(kIni, CStr(u"private"), CStr(u"LengthVolume"), CStr(u"in/in³"));
        if (IsRegistered(u"LengthVolume")) std::_Exit(2);  // not a fresh start-up
        LoadUnitSelections(fresh, kIni);
        LinkUnitSelections(UnitSelectionLinkTable());
        SetUnitSelDlgEntries(UnitSelDlgRows());
        std::_Exit(UnitSelection_LengthVolume()->GetCurrent() == 58 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
