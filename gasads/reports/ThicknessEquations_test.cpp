// The thickness equations the t-plot record carries, at the pressures the
// published tables quote, to the three decimals they are printed with.
#include <gtest/gtest.h>

#include "gasads/reports/ThicknessEquation.h"

TEST(ThicknessEquations, PublishedValuesAtLowMiddleAndHighPressure) {
  using TF = CThicknessFunction;
  const struct {
    TF::EType type;
    const char* name;
    double at01, at03, at06;
    bool logarithmic;  // the formula takes log p/p0 and so is guarded near 0
  } cases[] = {
      {TF::Harkins, "Harkins-Jura", 3.678, 5.012, 7.395, true},
      {TF::Halsey, "Halsey", 4.583, 5.687, 7.567, true},
      {TF::KrukJaroniecSayari, "KJS", 5.037, 6.447, 8.802, true},
      {TF::Carbon, "carbon black", 3.634, 4.994, 7.167, false},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<Equation> made = MakeThicknessEquation(c.type);
    const Equation& eq = *made;
    EXPECT_NEAR(eq.Function().GetThickness(0.1), c.at01, 5e-4) << c.name << " at 0.1";
    EXPECT_NEAR(eq.Function().GetThickness(0.3), c.at03, 5e-4) << c.name << " at 0.3";
    EXPECT_NEAR(eq.Function().GetThickness(0.6), c.at06, 5e-4) << c.name << " at 0.6";
    // Below 1e-10 the logarithmic equations answer a zero film, never a
    // huge or undefined value from the logarithm; the carbon-black
    // polynomial is defined there and keeps its constant term.
    if (!c.logarithmic) {
      EXPECT_DOUBLE_EQ(eq.Function().GetThickness(0.0), eq.Function().GetCoefficient(TF::C2)) << c.name;
      continue;
    }
    EXPECT_EQ(eq.Function().GetThickness(1e-11), 0.0) << c.name;
    EXPECT_EQ(eq.Function().GetThickness(0.0), 0.0) << c.name;
  }
}
