// Which y axis the overlay editor gives each kind of signal.
#include "chemi/dynamic/peakedit/GraphEditBase.h"

#include <gtest/gtest.h>

namespace {

using NFlowChem::CGraphEditBase;
using NFlowChem::COverlayEdit;

TEST(OverlayEdit, RightAxisByTheKindsShown) {
  constexpr int flow = CGraphEditBase::kFlowKind, detector = CGraphEditBase::kDetectorKind,
                mass = CGraphEditBase::kMassSpecKind;
  struct SCase {
    std::vector<int> kinds;
    int kind;
    bool right;
  };
  const SCase cases[] = {
      {{detector, detector}, detector, false},
      {{flow, detector}, detector, true},
      {{flow, detector}, flow, false},
      {{detector, mass}, mass, true},
      {{detector, mass}, detector, false},
      {{flow, mass}, flow, false},
      {{flow, detector, mass}, mass, true},
      {{flow, detector, mass}, detector, false},
      {{flow, detector, mass}, flow, false},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.kind) + " among " + std::to_string(k.kinds.size()));
    EXPECT_EQ(COverlayEdit::IsRightAxis(k.kind, k.kinds), k.right);
  }
}

}  // namespace
