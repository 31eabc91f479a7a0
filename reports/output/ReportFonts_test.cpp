#include "reports/output/ReportFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

TEST(ReportFonts, LogicalFontOfAStyle) {
  NRSDefaults::SSingleFontData s;
  s.face = CStr(u"Arial");
  s.size = 13;
  s.bold = 1;
  s.italic = 1;
  s.charSet = 2;
  SReportLogFont lf = MakeReportLogFont(s, 900, 96);
  EXPECT_EQ(-12, lf.height);  // 13 x 96 / -100 = -12.48, toward zero
  EXPECT_EQ(700, lf.weight);
  EXPECT_EQ(900, lf.escapement);
  EXPECT_EQ(900, lf.orientation);
  EXPECT_EQ(1, lf.italic);
  EXPECT_EQ(2, lf.charSet);
  EXPECT_EQ(u"Arial", lf.face);
  EXPECT_EQ(12, lf.ToFontSpec().height);
  EXPECT_EQ(700, lf.ToFontSpec().weight);
  // Printer resolutions and a face longer than a logical font holds.
  s.size = 20;
  s.bold = 0;
  s.face = CStr(std::u16string(40, u'x'));
  lf = MakeReportLogFont(s, 0, 600);
  EXPECT_EQ(-120, lf.height);
  EXPECT_EQ(0, lf.weight);
  EXPECT_EQ(400, lf.ToFontSpec().weight);
  EXPECT_EQ(32u, lf.face.size());
}

TEST(ReportFonts, SizeOfAChosenHeight) {
  struct Case {
    int h, dpi, size;
  };
  // The stored size gives the chosen height back with integer division.
  for (Case c : {Case{16, 96, 17}, Case{12, 96, 13}, Case{13, 96, 14}, Case{16, 120, 14}, Case{100, 600, 17},
                 Case{0, 96, 0}, Case{1, 96, 2}}) {
    EXPECT_EQ(c.size, StyleSizeFromPixelHeight(c.h, c.dpi)) << c.h << " at " << c.dpi;
    // Above 100 per inch not every height has a size: the next larger one.
    if (c.dpi <= 100) { EXPECT_EQ(c.h, c.size * c.dpi / 100); }
    else EXPECT_GE(c.size * c.dpi / 100, c.h);
  }
}

TEST(ReportFonts, FontDialogChoiceIntoTheRecord) {
  NRSDefaults::SSingleFontData s;
  s.angle = 450;
  s.bold = 1;
  s.italic = 0;
  EXPECT_EQ(u"Bold", StyleNameOf(s));
  s.italic = 1;
  EXPECT_EQ(u"Bold Italic", StyleNameOf(s));
  s.bold = 0;
  EXPECT_EQ(u"Italic", StyleNameOf(s));
  s.italic = 0;
  EXPECT_EQ(u"Regular", StyleNameOf(s));

  plat::FontChoice c;
  c.face = u"Courier New";
  c.pixelHeight = -16;
  c.weight = 600;  // semibold is not bold
  c.underline = true;
  c.color = plat::Rgb(10, 20, 30);
  ApplyFontChoice(s, c, 96);
  EXPECT_EQ(0, s.bold);
  EXPECT_EQ(17, s.size);
  EXPECT_EQ(1, s.underline);
  EXPECT_EQ(450, s.angle);
  EXPECT_EQ(CStr(u"Courier New"), s.face);
  EXPECT_EQ(10, s.red);
  EXPECT_EQ(30, s.blue);
  c.weight = 700;
  ApplyFontChoice(s, c, 96);
  EXPECT_EQ(1, s.bold);
  // And back: the dialog starts from the height the size gives.
  plat::FontChoice back = FontChoiceOf(s, 96);
  EXPECT_EQ(16, back.pixelHeight);
  EXPECT_EQ(700, back.weight);
  EXPECT_EQ(plat::Rgb(10, 20, 30), back.color);
}

TEST(ReportFonts, SelectorPutsTheOldFontBack) {
  plat::MeasureContext dc(96, 96);
  plat::FontSpec before;
  before.face = u"Before";
  before.height = 5;
  dc.SetFont(before);
  dc.SetTextColor(plat::Rgb(1, 2, 3));
  {
    CReportFontSelector sel(3, plat::Rgb(200, 0, 0), 0, dc);
    EXPECT_EQ(plat::Rgb(200, 0, 0), dc.GetTextColor());
    EXPECT_EQ(GetReportStyle(3).size * 96 / 100, dc.GetFont().height);
  }
  EXPECT_EQ(u"Before", dc.GetFont().face);
  EXPECT_EQ(plat::Rgb(1, 2, 3), dc.GetTextColor());
}

namespace {
bool SameSpec(const plat::FontSpec& a, const plat::FontSpec& b) {
  return a.face == b.face && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.strikeOut == b.strikeOut && a.escapement == b.escapement &&
         a.charSet == b.charSet;
}
}  // namespace

TEST(ReportFonts, ASelectedStyleFontIsTheStyleRecordsFontEvenAfterTheRecordChanges) {
  NRSDefaults::SSingleFontData& style = GetReportStyleData().styles[3];
  const NRSDefaults::SSingleFontData saved = style;
  // Each step edits the record the way the style dialog does; every font is
  // selected at three resolutions, straight and turned, twice over (the
  // second round after more fonts than are kept).
  const std::function<void(NRSDefaults::SSingleFontData&)> edits[] = {
      [](auto&) {},
      [](auto& s) { s.size = 21; },
      [](auto& s) { s.bold = 1; },
      [](auto& s) { s.italic = 1; },
      [](auto& s) { s.underline = 1; },
      [](auto& s) { s.strikeOut = 1; },
      [](auto& s) { s.charSet = 2; },
      [](auto& s) { s.face = CStr(u"DejaVu Serif"); },
      [](auto& s) { s.face = CStr(std::u16string(40, u'y')); },
  };
  for (int round = 0; round < 2; ++round) {
    style = saved;
    for (const auto& edit : edits) {
      edit(style);
      for (int dpi : {96, 300, 600}) {
        for (int escapement : {0, 900}) {
          plat::MeasureContext dc(dpi, dpi);
          const plat::FontSpec before = dc.GetFont();
          {
            CReportFontSelector select(3, plat::Rgb(1, 2, 3), escapement, dc);
            EXPECT_TRUE(SameSpec(dc.GetFont(), MakeReportLogFont(style, escapement, dpi).ToFontSpec()))
                << dpi << " " << escapement << " " << dc.GetFont().height;
            EXPECT_EQ(dc.GetTextColor(), plat::Rgb(1, 2, 3));
          }
          EXPECT_TRUE(SameSpec(dc.GetFont(), before));
        }
      }
    }
  }
  style = saved;
}
