#include "adsorptive/MassSpecList.h"

#include <gtest/gtest.h>

namespace {

SMassSpecTableEntry Gas(const char16_t* name, double mass, double intensity) {
  SMassSpecTableEntry e;
  e.name = CStr(name);
  e.masses[0] = mass / 2;
  e.intensities[0] = intensity / 4;
  e.masses[1] = mass;
  e.intensities[1] = intensity;
  return e;
}

// A library built pattern by pattern keeps the names in the order they came
// and one entry per name: a repeated name replaces its entry in place.
TEST(MassSpecList, AddOrReplaceKeepsOrderAndOneEntryPerName) {
  CMassSpecList list;
  for (const SMassSpecTableEntry& e : {Gas(u"N2", 28, 100), Gas(u"Ar", 40, 100), Gas(u"CO2", 44, 100)})
    ASSERT_TRUE(list.AddOrReplace(e));
  ASSERT_TRUE(list.AddOrReplace(Gas(u"Ar", 40, 80)));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0).name, CStr(u"N2"));
  EXPECT_EQ(list.GetAt(1).name, CStr(u"Ar"));
  EXPECT_EQ(list.GetAt(2).name, CStr(u"CO2"));
  // The replacing pattern, its peaks sorted by falling intensity.
  EXPECT_EQ(list.GetAt(1).intensities[0], 80);
  EXPECT_EQ(list.GetAt(1).masses[0], 40);
  EXPECT_EQ(list.GetAt(1).masses[1], 20);
  EXPECT_FALSE(list.AddOrReplace(SMassSpecTableEntry()));
  EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace
