#include "platform/ui/DrawTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"

namespace plat {
namespace {

struct SInk {
  int wanted = 0;  // pixels whose strongest channel is the text's colour
  int other = 0;   // pixels of another colour
};

// The ink inside a box: non-white pixels told apart by their strongest
// channel (the text is smoothed, so its edges are paler shades of it).
SInk InkIn(const ImageBuffer& img, const Rect& box, Color colour) {
  SInk ink;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const Color c = img.GetPixel(x, y);
      const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
      if (r > 235 && g > 235 && b > 235) continue;
      const int strongest = (r <= g || r <= b) ? (g <= b ? 2 : 1) : 0;
      const int want = RedOf(colour) == 255 ? 0 : GreenOf(colour) >= 128 ? 1 : 2;
      (strongest == want ? ink.wanted : ink.other)++;
    }
  return ink;
}

// Texts in the colour they were given, whatever was drawn before them: a
// line of another pen, a turned text in another colour (its state restored
// behind the context), a recording played in between. The context sets the
// painter's pen for a text only when it changed since it last set it, so a
// pen forgotten on a restore would paint the next text in the wrong colour.
TEST(DrawTargets, EveryTextTakesItsOwnColourAfterLinesTurnedTextsAndPlayedRecordings) {
  const Color red = Rgb(255, 0, 0), green = Rgb(0, 160, 0), blue = Rgb(0, 0, 255);
  Recording inner;
  {
    auto dc = inner.Begin(100, 30);
    dc->SetTextColor(blue);
    dc->TextOut(2, 2, u"HHHH");
  }
  struct SText {
    Rect box;
    Color colour;
  };
  std::vector<SText> texts;
  auto draw = [&](DrawContext& dc) {
    texts.clear();
    dc.FillRect(Rect{0, 0, 400, 400}, Rgb(255, 255, 255));
    FontSpec f;
    f.face = u"DejaVu Sans";
    f.height = 20;
    dc.SetFont(f);
    dc.SetBkMode(BkMode::Transparent);
    auto text = [&](int x, int y, Color c) {
      dc.SetTextColor(c);
      dc.TextOut(x, y, u"HHHH");
      texts.push_back({Rect{x, y, x + 50, y + 20}, c});
    };
    text(10, 10, red);
    dc.SetPen(Pen{PenStyle::Solid, 1, blue});
    dc.MoveTo(10, 35);
    dc.LineTo(200, 35);
    text(10, 40, red);
    f.escapement = 900;
    dc.SetFont(f);
    dc.SetTextColor(green);
    dc.TextOut(300, 200, u"HHHH");
    f.escapement = 0;
    dc.SetFont(f);
    text(10, 70, green);
    dc.PlayRecording(inner, Rect{10, 100, 110, 130});
    text(10, 140, green);
    text(10, 170, red);
  };

  ImageBuffer direct(400, 400);
  {
    auto dc = direct.Begin();
    draw(*dc);
  }
  Recording page;
  {
    auto dc = page.Begin(400, 400);
    draw(*dc);
  }
  ImageBuffer played(400, 400);
  {
    auto dc = played.Begin();
    ASSERT_TRUE(dc->PlayRecording(page, Rect{0, 0, 400, 400}));
  }
  for (const ImageBuffer* img : {&direct, &played}) {
    for (size_t i = 0; i < texts.size(); ++i) {
      const SInk ink = InkIn(*img, texts[i].box, texts[i].colour);
      EXPECT_GT(ink.wanted, 20) << "text " << i << (img == &direct ? " drawn" : " played");
      EXPECT_EQ(0, ink.other) << "text " << i << (img == &direct ? " drawn" : " played");
    }
    const SInk played_in = InkIn(*img, Rect{10, 100, 110, 130}, blue);
    EXPECT_GT(played_in.wanted, 20);
  }
  EXPECT_EQ(0, direct.CountDifferences(played));
}


// A text of printable ASCII characters is measured as the sum of its
// characters' advances, rounded once; the layout of the whole text must
// give the very same width on every kind of target, or a table's numbers
// and a paragraph's breaks would move. Faces with TrueType and CFF
// outlines, one that is not installed (substituted), fractional sizes at
// print resolutions, bold, italic and underlined; pairs that kern or
// ligate in other settings; random texts of every length up to 60.
TEST(DrawTargets, AsciiTextsMeasureAsTheirWholeLayoutOnEveryTarget) {
  std::vector<std::u16string> texts = {u"",        u" ",         u"  ",        u"0",         u"-0.000",
                                       u"1.234E-05", u"12,345.678", u"fi ff ffi fl", u"AV To Wa Yo", u"LT\"Ty\"",
                                       u"W.W,W:W;", u"(x)[y]{z}", u"~`!@#$%^&*_+=|\\/<>?", u"Differential",
                                       u"Quantity Adsorbed (cm\u00B3/g STP)"};
  std::mt19937 rng(20261230);
  for (int i = 0; i < 400; ++i) {
    std::u16string t(rng() % 61, u' ');
    for (char16_t& c : t) c = static_cast<char16_t>(0x20 + rng() % 95);
    texts.push_back(t);
  }
  struct SFace {
    const char16_t* face;
    int height, weight;
    bool italic, underline;
  };
  const SFace faces[] = {{u"DejaVu Sans", 13, 400, false, false}, {u"DejaVu Serif", -17, 700, true, false},
                         {u"Nimbus Sans", 11, 400, false, true},  {u"Arial", -47, 400, false, false},
                         {u"Courier New", 29, 700, false, false},  {u"A face that is surely not installed", 9, 400, true, false}};
  auto measure = [&](DrawContext& dc, const SFace& face, bool summed) {
    SetSummedTextWidths(summed);
    FontSpec f;
    f.face = face.face;
    f.height = face.height;
    f.weight = face.weight;
    f.italic = face.italic;
    f.underline = face.underline;
    dc.SetFont(f);
    std::vector<int> w;
    for (const std::u16string& t : texts) w.push_back(dc.GetTextExtent(t).cx);
    return w;
  };
  auto compare = [&](DrawContext& dc, const char* target) {
    for (const SFace& face : faces) {
      const std::vector<int> laidOut = measure(dc, face, false);
      const std::vector<int> summed = measure(dc, face, true);
      for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(laidOut[i], summed[i]) << target << ", text " << i << " of " << texts[i].size()
                                         << " characters, height " << face.height;
    }
  };
  for (int dpi : {96, 300, 600}) {
    ImageBuffer img(10, 10, dpi, dpi);
    auto dc = img.Begin();
    compare(*dc, dpi == 96 ? "image at 96 dpi" : dpi == 300 ? "image at 300 dpi" : "image at 600 dpi");
  }
  Recording rec;
  {
    auto dc = rec.Begin(100, 100, 300, 300);
    compare(*dc, "recording");
  }
  testing::TempDir dir;
  PdfDocument pdf(dir.File("widths.pdf"), 300);
  ASSERT_NE(nullptr, pdf.BeginPage());
  compare(*pdf.BeginPage(), "PDF page");
  SetSummedTextWidths(true);
}

}  // namespace
}  // namespace plat
