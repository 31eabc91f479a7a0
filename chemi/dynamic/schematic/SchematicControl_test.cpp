#include "chemi/dynamic/schematic/SchematicControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/dynamic/schematic/ManualControlGraph.h"
#include "platform/MonoBitmap.h"
#include "platform/Resources.h"
#include "platform/ui/DrawTargets.h"

namespace {

TEST(SchematicControl, StripsAreCutIntoEqualFrames) {
  struct {
    uint16_t states;
    uint8_t twoRows, base;
    uint32_t overlays;
    plat::Size bitmap, frame;
  } const cases[] = {
      {2, 0, 1, 4, {70, 20}, {10, 20}},  // seven frames
      {2, 1, 1, 4, {70, 20}, {10, 10}},  // the second row is the highlighted look
      {0, 0, 0, 0, {33, 8}, {33, 8}},    // no frames: the whole bitmap
  };
  for (const auto& c : cases) {
    CMCCtrlBitmap b(0, c.states, c.twoRows, 0, 0, c.base, c.overlays);
    EXPECT_EQ(b.FrameSize(c.bitmap.cx, c.bitmap.cy), c.frame);
  }
}

TEST(SchematicControl, SubKeysLinkInstancesIntoTheRing) {
  CMCCtrlText proto('q', 0);
  std::unique_ptr<CMCControl> a(proto.CreateInstance({0, 0}, 'a'));
  std::unique_ptr<CMCControl> one(proto.CreateInstance({8, 0}, '1'));
  std::unique_ptr<CMCControl> two(proto.CreateInstance({16, 0}, '2'));
  std::unique_ptr<CMCControl> none(proto.CreateInstance({24, 0}, '#'));
  auto* ia = static_cast<CMCCtrlBitmap*>(a.get());
  EXPECT_EQ(ia->GetLinkIndex(), 10);
  EXPECT_EQ(ia->GetKeyString(), "qA");
  EXPECT_EQ(static_cast<CMCCtrlBitmap*>(none.get())->GetKeyString(), "q ");
  EXPECT_EQ(proto.FindLinked(2), two.get());
  EXPECT_EQ(proto.FindLinked(3), &proto);  // no member has it: the prototype itself
  // A member that goes leaves the ring closed.
  two.reset();
  EXPECT_EQ(proto.FindLinked(2), &proto);
  EXPECT_EQ(proto.FindLinked(1), one.get());
  EXPECT_EQ(CMCCtrlBitmap(0, 1, 0, 0, 0, 0, 0).GetKeyString(), "");  // not linkable
}

TEST(SchematicControl, ValveLabelStandsBySize) {
  CMCCtrlValve v(0, 0, 'V', 0, 0);
  v.SetSize(30, 16);
  EXPECT_EQ(v.GetLabelOffset().x, 20);
  EXPECT_EQ(v.GetLabelOffset().y, -12);
  CMCCtrlValve w(1, 0, 'V', 0, 0);
  w.SetSize(30, 16);
  EXPECT_EQ(w.GetLabelOffset().x, 27);
  EXPECT_EQ(w.GetLabelOffset().y, 0);
  EXPECT_EQ(v.GetColor(), NFlowTvor::kWhite);
  v.OnClick();
  EXPECT_EQ(v.GetState(), 1);
  EXPECT_EQ(v.GetColor(), 0x0000C000u);
}

TEST(ManualControlGraph, RowsPlaceInstancesWithTheirSubKeys) {
  CMCCtrlText keyed('A', 0);                       // takes a sub-key
  CMCCtrlBitmap plain(0, 1, 0, 0, 0, 0, 0);        // does not
  plain.SetKeyLetter('B');
  CMCCtrlText digit('1', 0);
  CManualControlGraph list;
  std::vector<std::string> rows{std::string("A1 B1-B") + '\0', std::string(" A") + '\0'};
  list.Build(rows, {nullptr, &keyed, &plain, &digit});
  // "A1": one instance at A's cell; "B1": B, then '1' as a key of its own;
  // "-" places nothing; B; and an A at the end of its row gets no sub-key.
  ASSERT_EQ(list.GetCount(), 5u);
  EXPECT_EQ(list.GetAt(0)->GetPosition().x, 0);
  EXPECT_EQ(list.GetAt(0)->GetPosition().y, 0);
  EXPECT_EQ(static_cast<CMCCtrlBitmap*>(list.GetAt(0))->GetLinkIndex(), 1);
  EXPECT_EQ(list.GetAt(1)->GetPosition().x, 24);
  EXPECT_EQ(list.GetAt(1)->GetPosition().y, 0);
  EXPECT_EQ(list.GetAt(2)->GetPosition().x, 32);
  EXPECT_EQ(list.GetAt(2)->GetPosition().y, 0);
  EXPECT_EQ(list.GetAt(2)->GetKeyLetter(), '1');
  EXPECT_EQ(list.GetAt(3)->GetPosition().x, 48);
  EXPECT_EQ(list.GetAt(3)->GetPosition().y, 0);
  EXPECT_EQ(list.GetAt(4)->GetPosition().x, 8);
  EXPECT_EQ(list.GetAt(4)->GetPosition().y, 8);
  EXPECT_EQ(static_cast<CMCCtrlBitmap*>(list.GetAt(4))->GetLinkIndex(), CMCCtrlBitmap::kNoLink);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(5), nullptr);
}

// A control whose overlays are on, in colours of its own.
class CTestStrip : public CMCCtrlBitmap {
 public:
  CTestStrip() : CMCCtrlBitmap(60001, 1, 0, 0, 0, 1, 1) {}
  bool IsOverlayOn(uint32_t) const override { return true; }
  COLORREF GetOverlayColor(uint32_t) const override { return 0x000000FF; }
};

TEST(SchematicControl, FramesComposeAsTheRasterOperationsDo) {
  // State frame, base frame, overlay frame, each 3 x 1: pixel 0 black in
  // base and state, pixel 1 black in the base only, pixel 2 in the overlay.
  plat::EnsureMonoBitmapKind();
  plat::Resources().LoadText("60001 MONOBITMAP\nBEGIN\n  \"#..##...#\"\nEND\n", "strip");
  CTestStrip strip;
  std::unique_ptr<CMCControl> i(strip.CreateInstance({0, 0}, 0));
  EXPECT_EQ(i->GetSize(), (plat::Size{3, 1}));
  CMCCtrlBitmap* s = &strip;
  s->SetColor(0x0032C600);
  plat::ImageBuffer image(3, 1);
  {
    auto dc = image.Begin();
    s->Draw(*dc);
  }
  EXPECT_EQ(image.GetPixel(0, 0), 0u);           // colour xor colour
  EXPECT_EQ(image.GetPixel(1, 0), 0x0032C600u);  // the base frame in the control's colour
  EXPECT_EQ(image.GetPixel(2, 0), 0x000000FFu);  // the overlay's colour
  // The plain drawing leaves out the state frame and the overlays.
  plat::ImageBuffer plain(3, 1);
  {
    auto dc = plain.Begin();
    s->DrawPlain(*dc);
  }
  EXPECT_EQ(plain.GetPixel(0, 0), 0x0032C600u);
  EXPECT_EQ(plain.GetPixel(2, 0), NFlowTvor::kWhite);
}

}  // namespace
