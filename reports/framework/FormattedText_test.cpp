#include "reports/framework/FormattedText.h"

#include <gtest/gtest.h>

#include "reports/framework/testing/ReportTestSupport.h"

namespace {

using reporttest::SPressure;

TEST(FormattedText, ValuePlaceholders) {
  SPressure p;
  const CUnitsContext& def = *CUnitsContext::GetDefault();
  EXPECT_EQ(CStr(u"default"), def.GetName());
  CFormattedText one = CFormattedText::FromNumber(TFormattedNumeric<double>(p.format.get(), 760.0));
  EXPECT_EQ(CStr(u"760.00 mmHg"), def.FormatText(one));

  CFormattedText range(CStr(u"{%0-v%} to {%1-v%} {%0-u%}"));
  range.AddValue(p.format.get(), 10.0);
  range.AddValue(p.format.get(), 20.5);
  EXPECT_EQ(CStr(u"10.00 to 20.50 mmHg"), def.FormatText(range));

  CFormattedText missing(CStr(u"{%0-v%} and {%1%}"));
  missing.AddValue(p.format.get(), 1.0);
  EXPECT_EQ(CStr(u"1.00 and {%1%}"), def.FormatText(missing));

  CFormattedText copy = CFormattedText::FromTextAndValues(CStr(u"[{%0-v%}]"), one);
  EXPECT_EQ(CStr(u"[760.00]"), def.FormatText(copy));
}

TEST(FormattedText, ElevenPlaceholdersEachReplacedInTurn) {
  const CFmtNum plain = reporttest::PlainFormat(0);
  // Indices 1 and 10 share a prefix: neither may eat the other.
  SPressure p;
  CFormattedText t(CStr(u"{%10-v%}|{%1-v%}|{%0-v%}|{%10%}|{%1-u%}|{%UT:P%}|{%11%}"));
  for (int i = 0; i <= 9; ++i) t.AddValue(&plain, 100.0 + i);
  t.AddValue(p.format.get(), 110.0);
  EXPECT_EQ(CStr(u"{%10-v%}|101|100|{%10%}||{%UT:P%}|{%11%}"),
            CUnitsContext::GetDefault()->FormatText(CFormattedText::FromTextAndValues(t.GetText(), [&] {
              CFormattedText ten;
              for (int i = 0; i <= 9; ++i) ten.AddValue(&plain, 100.0 + i);
              return ten;
            }())));
  auto ctx = CUnitsContext::Create(CStr(u"ctx"), {}, {{CStr(u"P"), p.format->units}});
  EXPECT_EQ(CStr(u"110.00|101|100|110.00 mmHg||mmHg|{%11%}"), ctx->FormatText(t));
}

TEST(FormattedText, UnitCodesOnlyThroughTheirContext) {
  SPressure p;
  CFormattedText t(CStr(u"Area {%US:CircleArea%} in {%UT:Pressure%} {%US:Other%}"));
  EXPECT_EQ(t.GetText(), CUnitsContext::GetDefault()->FormatText(t));
  auto ctx = CUnitsContext::Create(CStr(u"UnitsContextTest"), {{CStr(u"CircleArea"), p.selection}},
                                   {{CStr(u"Pressure"), p.format->units}});
  EXPECT_EQ(CStr(u"Area mmHg in mmHg {%US:Other%}"), ctx->FormatText(t));
  p.selection->Select(reporttest::kIdKPa);
  EXPECT_EQ(CStr(u"Area kPa in kPa {%US:Other%}"), ctx->ExpandUnitCodes(t.GetText()));
}

TEST(FormattedText, RenderingFollowsTheUsersUnitsWithoutRebuilding) {
  SPressure p;
  CFormattedText t = CFormattedText::FromNumber(TFormattedNumeric<double>(p.format.get(), 750.0));
  CFormattedText kept = t;  // a copy keeps format and number
  EXPECT_EQ(CStr(u"750.00 mmHg"), CUnitsContext::GetDefault()->FormatText(kept));
  p.selection->Select(reporttest::kIdKPa);
  // 750 mmHg = 99.99 kPa, in the display digits the format gives kPa.
  const CStr shown = CUnitsContext::GetDefault()->FormatText(kept);
  EXPECT_EQ(0, shown.Find(CStr(u"99.99"))) << shown;
  EXPECT_EQ(shown.GetLength() - 4, shown.Find(CStr(u" kPa"))) << shown;
}

}  // namespace
