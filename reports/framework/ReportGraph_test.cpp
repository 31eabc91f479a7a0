#include "reports/framework/ReportGraphData.h"

#include <gtest/gtest.h>

#include "reports/framework/testing/ReportTestSupport.h"

namespace {

TEST(ReportGraphPalette, SeriesColoursSymbolsAndPaleColours) {
  EXPECT_EQ(0x002927D6u, GetSeriesColor(13));
  EXPECT_EQ(2, GetSeriesSymbol(13));
  EXPECT_EQ(0, GetSeriesSymbol(11));
  EXPECT_EQ(0x006183A9u, PaleColor(0x000E7FFF, 0.3f));  // RGB (169, 131, 97)
  for (float f : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(0x00808080u, PaleColor(0x00808080, f));
  EXPECT_EQ(0x000E7FFFu, PaleColor(0x000E7FFF, 1.0f));
  EXPECT_EQ(1, DrawModeFor(false, true));
  EXPECT_EQ(1, DrawModeFor(false, false));
  EXPECT_EQ(2, DrawModeFor(true, false));
  EXPECT_EQ(3, DrawModeFor(true, true));
}

TEST(ReportGraphCurve, SeriesStyle) {
  CReportGraphCurve c(CFormattedText(CStr(u"c")), 1, 2, 0);
  c.Hide();
  c.ApplySeriesStyle(3, 3, 0);
  EXPECT_EQ(3, c.GetSymbol());
  EXPECT_EQ(0x002927D6u, c.GetLineColor());
  EXPECT_EQ(0x002927D6u, c.GetFillColor());
  EXPECT_EQ(3, c.GetDrawMode());
  EXPECT_TRUE(c.IsVisible());
  c.ApplySeriesStyle(1, 12, 2);
  EXPECT_EQ(1, c.GetSymbol());
  EXPECT_EQ(0x00476947u, c.GetLineColor());  // RGB (71, 105, 71)
  c.ApplySeriesStyle(1, 1, 1);
  EXPECT_EQ(PaleColor(GetSeriesColor(1), 0.4f), c.GetLineColor());
  c.ApplySeriesStyle(1, 1, 9);
  EXPECT_EQ(PaleColor(GetSeriesColor(1), 0.1f), c.GetLineColor());
}

TEST(ReportGraphCurve, TwinChainsShareStyleAndVisibility) {
  CReportGraphCurve a(CFormattedText(CStr(u"a")), 1, 2, 0);
  CReportGraphCurve* b = a.AddTwin(CFormattedText(CStr(u"b")));
  CReportGraphCurve* c = b->AddTwin(CFormattedText(CStr(u"c")));
  ASSERT_EQ(b, a.GetTwin());
  ASSERT_EQ(c, b->GetTwin());
  a.SetLineColor(0x0000FF);
  EXPECT_EQ(0x0000FFu, b->GetLineColor());
  EXPECT_EQ(0x0000FFu, c->GetLineColor());
  b->SetLineColor(0xFF0000);  // b and c now blue
  a.SetLineColor(0x00FF00);   // stops at b, styled differently
  EXPECT_EQ(0x00FF00u, a.GetLineColor());
  EXPECT_EQ(0xFF0000u, b->GetLineColor());
  EXPECT_EQ(0xFF0000u, c->GetLineColor());

  c->SetFitLine(1, 0);
  b->Show();
  a.Hide();
  EXPECT_FALSE(b->IsVisible());
  EXPECT_FALSE(c->IsVisible());
  EXPECT_EQ(0, c->GetFitLine()->visible);

  // Appended at the end of the chain, or inserted right below.
  CReportGraphCurve d(CFormattedText(CStr(u"d")), 1, 2, 0);
  CReportGraphCurve* e = d.AddTwin(CFormattedText(CStr(u"e")));
  auto f = std::make_unique<CReportGraphCurve>(CFormattedText(CStr(u"f")), 1, 2, 0);
  CReportGraphCurve* fp = f.get();
  d.AttachTwin(std::move(f));
  EXPECT_EQ(fp, e->GetTwin());
  auto g = std::make_unique<CReportGraphCurve>(CFormattedText(CStr(u"g")), 1, 2, 0);
  CReportGraphCurve* gp = g.get();
  d.SetAppendTwins(false);
  d.AttachTwin(std::move(g));
  EXPECT_EQ(gp, d.GetTwin());
  EXPECT_EQ(e, gp->GetTwin());

  // A twin copies the line colour and symbol, not the hollow flag, and gets
  // new empty data.
  CReportGraphCurve h(CFormattedText(CStr(u"h")), 1, 2, 0);
  h.SetSymbol(5, true);
  h.SetLineColor(0x123456);
  h.AddPoint(1, 2);
  CReportGraphCurve* t = h.AddTwin(CFormattedText(CStr(u"t")));
  EXPECT_EQ(5, t->GetSymbol());
  EXPECT_FALSE(t->IsHollow());
  EXPECT_EQ(0x123456u, t->GetLineColor());
  EXPECT_NE(h.GetXData(), t->GetXData());
  EXPECT_EQ(0u, t->GetXData()->GetCount());
  EXPECT_FALSE(h.HasNoPoints(true));
  EXPECT_TRUE(t->HasNoPoints(true));
  h.ClearPoints();
  EXPECT_TRUE(h.HasNoPoints(true));
  t->AddPoint(3, 4);
  EXPECT_FALSE(h.HasNoPoints(true));
  EXPECT_TRUE(h.HasNoPoints(false));
  CReportGraphCurve bare;
  EXPECT_FALSE(bare.HasNoPoints(true));  // no x column: not empty
}

TEST(ReportGraphAxis, MirrorLinkAndScales) {
  CReportGraphAxis axis(0, 1);
  EXPECT_EQ(0, axis.GetTitleEscapement());
  EXPECT_EQ(900, CReportGraphAxis(2, 2).GetTitleEscapement());
  EXPECT_EQ(2700, CReportGraphAxis(3, 3).GetTitleEscapement());
  auto cumulative = CUnitSelection::Create(CStr(u"TestCumulativeAxis"), {{5, 0}, {6, 0}});
  cumulative->Select(6);
  axis.SetMirrorLink(cumulative, 6, 100);
  axis.SetRange(20, 30);
  EXPECT_EQ(70.0, axis.GetRangeMin());
  EXPECT_EQ(80.0, axis.GetRangeMax());
  axis.SetRangeFromDisplay(70, 80);
  EXPECT_EQ(20.0, axis.GetFixedMin());
  EXPECT_EQ(30.0, axis.GetFixedMax());
  axis.SetViewRange(10, 40);
  EXPECT_EQ(60.0, axis.GetViewMin());
  EXPECT_EQ(90.0, axis.GetViewMax());
  cumulative->Select(5);
  EXPECT_EQ(20.0, axis.GetRangeMin());

  axis.RestoreScale();  // nothing saved: nothing changes
  EXPECT_EQ(20.0, axis.GetFixedMin());
  axis.SaveScale();
  axis.SetScale(false, false, false, 1, 2);
  axis.RestoreScale();
  EXPECT_EQ(20.0, axis.GetFixedMin());
  EXPECT_TRUE(axis.IsAutoMin());
  EXPECT_FALSE(axis.IsLinear());  // the scale kind is not part of the saved copy

  reporttest::SPressure p;
  axis.SetUnits(p.format->units);
  axis.SetTitle(CFormattedText(CStr(u"Pressure")));
  EXPECT_EQ(CStr(u"Pressure (mmHg)"), axis.FormatTitle(true));
}

TEST(ReportGraphData, AxesCurvesLinesAndContext) {
  CReportGraphData g;
  EXPECT_EQ(1, g.GetViewFlag());
  EXPECT_TRUE(g.GetAxes().empty());
  EXPECT_TRUE(g.GetCurves().empty());
  EXPECT_TRUE(g.GetLines().empty());
  EXPECT_EQ(5, g.GetTitleItem()->GetStyle());
  EXPECT_EQ(CStr(), g.GetTitleItem()->GetText());
  g.AddAxis(0, 1, CStr(u"first"));
  g.AddAxis(2, 1, CStr(u"second"));
  ASSERT_EQ(1u, g.GetAxes().size());
  EXPECT_EQ(CStr(u"second"), g.GetAxis(1)->FormatTitle(false));
  EXPECT_EQ(2, g.GetAxis(1)->GetKind());
  EXPECT_FALSE(g.HasAxis(7));
  EXPECT_EQ(nullptr, g.GetAxis(7));

  CReportGraphLine* fit = g.AddFitLine(2, 1, 1, 2);
  EXPECT_EQ(5.0, fit->GetPolynomial().Evaluate(2));
  EXPECT_EQ(CReportGraphLine::Vertical, g.AddMarkerLine(3, 1, 2)->Kind());

  auto ctx = CUnitsContext::Create(CStr(u"ctx"), {}, {});
  CReportGraphCurve* before = g.AddCurve(CStr(u"c1"), 1, 2, 0);
  g.SetUnitsContext(ctx);
  EXPECT_EQ(ctx, before->GetUnitsContext());
  EXPECT_EQ(ctx, g.GetTitleItem()->GetUnitsContext());
  EXPECT_EQ(ctx, g.GetSubtitleItem()->GetUnitsContext());
  EXPECT_EQ(ctx, g.GetAxis(1)->GetUnitsContext());
  g.CreateExtraData(1, 2, 3)->AddContour(1.0, {{0, 0}, {1, 1}, {2, 2}});
  EXPECT_FALSE(g.GetExtraData()->HasContours());
  g.GetExtraData()->AddContour(1.0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  EXPECT_TRUE(g.GetExtraData()->HasContours());
  g.Reset();
  EXPECT_TRUE(g.GetCurves().empty());
  EXPECT_EQ(nullptr, g.GetExtraData());
  EXPECT_TRUE(g.GetAxes().empty());
  CReportGraphCurve* after = g.AddCurve(CStr(u"c2"), 1, 2, 0);
  EXPECT_EQ(ctx, after->GetUnitsContext());
  auto x = CDataSetColumn::Create();
  auto y = CDataSetColumn::Create();
  CReportGraphCurve* withData = g.AddCurveWithData(CStr(u"d"), x, 1, y, 2, nullptr, 0, {4});
  EXPECT_EQ(x, withData->GetXData());
  EXPECT_EQ(2, withData->GetYAxis());
  EXPECT_FALSE(withData->GetSlot(2).present);
  EXPECT_EQ((std::vector<int>{4}), withData->GetLineBreaks());
}

}  // namespace
