#include "pycnometry/ui/PycEntryEditors.h"

#include <gtest/gtest.h>

#include "pycnometry/PycQuantities.h"
#include "reports/output/GraphAxisOptions.h"

namespace {

struct SClampCase {
  const char* what;
  double min, max;              // stored before, in the generic axis format
  double wantMin, wantMax;
};

// The axis range of a trend plot or equilibration report drawn into the
// quantity chosen; a value the old format already refuses is left for the
// field to mark.
TEST(PycAxisClamp, RangeDrawnIntoTheQuantityAndShownInItsFormat) {
  const CFmtNum& sg = NPyc::SpecificGravityFmt();
  const SClampCase cases[] = {
      {"wider than the quantity", -50, 500, sg.minimum, sg.maximum},
      {"inside the quantity", 1, 5, 1, 5},
      {"maximum below the quantity's minimum", -5, -1, sg.minimum, -1},
      {"outside its own format", 20000, 30000, 20000, sg.maximum},
  };
  for (const SClampCase& c : cases) {
    CGraphAxisOptions options;
    options.SetMinimumWithFormat(&GraphAxisGenericFmt(), c.min);
    options.SetMaximumWithFormat(&GraphAxisGenericFmt(), c.max);
    NPyc::ClampAxisOptionsToFormat(sg, options);
    EXPECT_DOUBLE_EQ(options.GetMinimum(), c.wantMin) << c.what;
    EXPECT_DOUBLE_EQ(options.GetMaximum(), c.wantMax) << c.what;
    EXPECT_EQ(&options.MinimumRef().GetFmt(), &sg) << c.what;
    EXPECT_EQ(&options.MaximumRef().GetFmt(), &sg) << c.what;
  }
}

}  // namespace
