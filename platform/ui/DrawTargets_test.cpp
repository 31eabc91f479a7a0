#include "platform/ui/DrawTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace plat
