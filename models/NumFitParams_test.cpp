#include "models/NumFitParams.h"

#include <gtest/gtest.h>

#include "models/ReportGraphLine.h"

namespace {

TEST(NumFitParams, EvaluatesTermsAndAnswersDegreeAndCoefficients) {
  CNumFitParams line(2, 3);
  EXPECT_EQ(line.Evaluate(4), 14);
  EXPECT_EQ(line.Degree(), 1);
  EXPECT_EQ(line.Coefficient(2), 0);
  EXPECT_EQ(CNumFitParams(1, 0, 2).Evaluate(3), 19);
  EXPECT_EQ(CNumFitParams(CNumVector<double>{1, 1, 1}).Evaluate(2), 7);

  // Repeated powers add up, but Coefficient returns the first only.
  CNumFitParams repeated(CNumVector<short>{1, 1, 0}, CNumVector<double>{2, 5, 1});
  EXPECT_EQ(repeated.Evaluate(2), 15);
  EXPECT_EQ(repeated.Coefficient(1), 2);

  CNumFitParams empty;
  EXPECT_EQ(empty.Evaluate(3), 0);
  EXPECT_EQ(empty.Degree(), 0);
}

TEST(NumFitState, UsesTheEndLinesAtAndBeyondTheirLimits) {
  CNumFitState s(CNumFitParams(0, 0, 1));
  s.SetLowEnd(true, 1, 10, 100);
  s.SetHighEnd(true, 5, -1, 0);
  EXPECT_EQ(s.Evaluate(1), 110);  // the limit belongs to the line
  EXPECT_EQ(s.Evaluate(2), 4);
  EXPECT_EQ(s.Evaluate(5), -5);
  CNumFitState plain(CNumFitParams(0, 0, 1));
  EXPECT_EQ(plain.Evaluate(-3), 9);
}

TEST(ReportGraphLine, StartsVisibleAndCopiesThePolynomial) {
  CReportGraphLine line(CReportGraphLine::Polynomial, 1, 2);
  EXPECT_EQ(line.visible, 1);
  EXPECT_EQ(line.colour, 0);
  CNumFitState s(CNumFitParams(1, 2));
  s.SetHighEnd(true, 3, 0, 7);
  line.SetPolynomial(s);
  EXPECT_EQ(line.GetPolynomial().Evaluate(1), 3);
  EXPECT_EQ(line.GetPolynomial().Evaluate(4), 7);
}

}  // namespace
