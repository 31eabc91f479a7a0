#include "services/ui/PictureEx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/ui/testing/GifWriter.h"

namespace {

constexpr plat::Color kRed = plat::Rgb(255, 0, 0), kGreen = plat::Rgb(0, 255, 0), kBlue = plat::Rgb(0, 0, 255);

struct Counter : CPictureEx::CNotify {
  std::atomic<int> calls{0};
  void OnPictureNotify() override { ++calls; }
};

// Polls (never asserts on time) until the condition holds or a generous limit passes.
template <class F>
bool WaitFor(F f) {
  for (int i = 0; i < 1000 && !f(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return f();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
}

// Red screen, a green square that is cleared again (disposal 2), a blue
// square whose area is restored (disposal 3).
std::vector<testgif::Frame> ThreeFrames() {
  return {{0, 0, 8, 8, 1, true, 0, 0}, {2, 2, 4, 4, 2, true, 4, 2}, {1, 1, 3, 3, 3, true, 7, 3}};
}

}  // namespace

TEST(PictureExTest, FilesAreSplashBesideTheGivenPath) {
  CPictureEx p(CFileSpec(u"Z:\\opt\\zadoravo\\zadoravo.exe"));
  EXPECT_EQ(p.GetPictureFile().GetFullPath().Std(), u"Z:\\opt\\zadoravo\\splash.gif");
  EXPECT_EQ(p.GetSoundFile().GetFullPath().Std(), u"Z:\\opt\\zadoravo\\splash.wav");
  CPictureEx folder(CFileSpec(u"Z:\\opt\\zadoravo\\"));
  EXPECT_EQ(folder.GetPictureFile().GetFileName().Std(), u"splash.gif");
}

TEST(PictureExTest, FrameWaitsFollowTheDelay) {
  struct { int32_t delay; uint64_t ms; } cases[] = {{0, 100}, {4, 100}, {5, 50}, {7, 70}, {250, 2500}};
  for (auto c : cases) EXPECT_EQ(CPictureEx::FrameWaitMs(c.delay), c.ms) << c.delay;
  EXPECT_GT(CPictureEx::FrameWaitMs(-1), uint64_t{INT32_MAX}) << "no control extension: until stopped";
}

TEST(PictureExTest, FramesAreSplitWithTheirDelaysDisposalsAndPlaces) {
  plat::EnsureGuiApplication();
  auto gif = testgif::Make(8, 8, ThreeFrames());
  CPictureEx p(CFileSpec(u"Z:\\tmp\\x"));
  ASSERT_TRUE(p.LoadPictureData(gif.data(), gif.size()));
  EXPECT_TRUE(p.IsAnimatedGif());
  EXPECT_EQ(p.GetPictureSize(), (plat::Size{8, 8}));
  ASSERT_EQ(p.GetFrameCount(), 3u);
  EXPECT_EQ(p.GetFrame(1).left, 2);
  EXPECT_EQ(p.GetFrame(1).width, 4);
  EXPECT_EQ(p.GetFrame(1).disposal, 2);
  EXPECT_EQ(p.GetFrame(2).delay, 7);
  EXPECT_EQ(p.GetFrame(2).disposal, 3);
  EXPECT_EQ(p.GetFrame(0).picture.GetSize(), (plat::Size{8, 8}));
  EXPECT_EQ(p.GetBackgroundColor(), plat::GetSysColor(plat::SysColor::ButtonFace));

  // Without control extensions a frame has delay -1 and disposal 0.
  std::vector<testgif::Frame> bare = {{0, 0, 4, 4, 1, false}, {0, 0, 4, 4, 2, false}};
  auto g2 = testgif::Make(4, 4, bare, false);
  ASSERT_TRUE(p.LoadPictureData(g2.data(), g2.size()));
  ASSERT_EQ(p.GetFrameCount(), 2u);
  EXPECT_EQ(p.GetFrame(0).delay, -1);
  EXPECT_EQ(p.GetFrame(0).disposal, 0);

  p.ReleasePicture();
  EXPECT_FALSE(p.IsLoaded());
  EXPECT_EQ(p.GetBackgroundColor(), plat::Rgb(255, 255, 255));
}

TEST(PictureExTest, DamagedDataLoadsOnlyWhatEndsWithinIt) {
  plat::EnsureGuiApplication();
  auto gif = testgif::Make(8, 8, ThreeFrames());
  CPictureEx p(CFileSpec(u"Z:\\tmp\\x"));
  // Cut inside the third frame's image data: two frames remain.
  std::vector<uint8_t> cut(gif.begin(), gif.end() - 6);
  ASSERT_TRUE(p.LoadPictureData(cut.data(), cut.size()));
  EXPECT_EQ(p.GetFrameCount(), 2u);

  struct Case { const char* what; std::vector<uint8_t> data; } bad[] = {
      {"header only", std::vector<uint8_t>(gif.begin(), gif.begin() + 13)},
      {"table cut", std::vector<uint8_t>(gif.begin(), gif.begin() + 20)},
      {"first image cut", std::vector<uint8_t>(gif.begin(), gif.begin() + 50)},
      {"not a picture", {'G', 'I', 'X', 1, 2, 3}},
      {"GIF signature alone", {'G', 'I', 'F'}},
  };
  for (auto& c : bad) {
    EXPECT_FALSE(p.LoadPictureData(c.data.data(), c.data.size())) << c.what;
    EXPECT_FALSE(p.IsLoaded()) << c.what;
    EXPECT_FALSE(p.StartShow()) << c.what;
  }
  EXPECT_FALSE(p.LoadPictureFile(CFileSpec(u"Z:\\nonexistent\\splash.gif")));
}

TEST(PictureExTest, OneImageIsAStillPictureWithoutSound) {
  plat::testing::TempDir dir;
  plat::EnsureGuiApplication();
  WriteFile(dir.File("splash.gif"), testgif::Make(6, 5, {{0, 0, 6, 5, 3, true, 10, 0}}));
  WriteFile(dir.File("splash.wav"), {'R', 'I', 'F', 'F'});
  CPictureEx p(CFileSpec::FromNative(dir.File("zadoravo")));
  std::string soundBefore = plat::LastSoundRequested();
  ASSERT_TRUE(p.LoadPictureFile(p.GetPictureFile()));
  EXPECT_FALSE(p.IsAnimatedGif());
  EXPECT_EQ(p.GetPictureSize(), (plat::Size{6, 5}));
  EXPECT_TRUE(p.StartShow());
  EXPECT_EQ(p.GetSurface().GetPixel(3, 2), kBlue);
  EXPECT_FALSE(p.IsAnimationRunning());
  EXPECT_EQ(plat::LastSoundRequested(), soundBefore);
}

TEST(PictureExTest, AnAnimationRunsOnceDisposesAndNotifiesOnce) {
  plat::testing::TempDir dir;
  plat::EnsureGuiApplication();
  CPictureEx p(CFileSpec::FromNative(dir.File("zadoravo")));
  auto gif = testgif::Make(8, 8, ThreeFrames());
  ASSERT_TRUE(p.LoadPictureData(gif.data(), gif.size()));
  Counter a, b;
  p.AddNotifyTarget(&a);
  p.AddNotifyTarget(&b);
  EXPECT_FALSE(p.StartShow()) << "an animation answers false: it runs on its thread";
  ASSERT_TRUE(WaitFor([&] { return a.calls == 1 && !p.IsAnimationRunning(); }));
  p.HaltAnimation();
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(p.GetCurrentFrame(), 3u);
  EXPECT_EQ(plat::LastSoundRequested(), p.GetSoundFile().NativePath());
  const plat::Color face = plat::GetSysColor(plat::SysColor::ButtonFace);
  EXPECT_EQ(p.GetSurface().GetPixel(0, 0), kRed);
  EXPECT_EQ(p.GetSurface().GetPixel(1, 1), kRed) << "disposal 3 restores what was under the frame";
  EXPECT_EQ(p.GetSurface().GetPixel(3, 3), face) << "disposal 2 clears to the background";
  EXPECT_EQ(p.GetSurface().GetPixel(6, 6), kRed);

  // After a complete run a new start shows nothing more and notifies at once.
  p.AddNotifyTarget(&a);
  p.StartShow();
  ASSERT_TRUE(WaitFor([&] { return a.calls == 2; }));
  p.NotifyTargets();
  EXPECT_EQ(a.calls, 2) << "the list was emptied";
}

TEST(PictureExTest, AHaltEndsTheWaitAndSkipsTheTargets) {
  plat::EnsureGuiApplication();
  CPictureEx p(CFileSpec(u"Z:\\tmp\\x"));
  // The second frame would stay 60 s.
  std::vector<testgif::Frame> frames = {{0, 0, 4, 4, 1, true, 5, 0}, {0, 0, 4, 4, 2, true, 6000, 0},
                                        {0, 0, 4, 4, 3, true, 5, 0}};
  auto gif = testgif::Make(4, 4, frames);
  ASSERT_TRUE(p.LoadPictureData(gif.data(), gif.size()));
  Counter c;
  p.AddNotifyTarget(&c);
  p.StartShow();
  ASSERT_TRUE(WaitFor([&] { return p.GetCurrentFrame() == 1 && p.GetSurface().GetPixel(0, 0) == kGreen; }));
  p.HaltAnimation();
  EXPECT_FALSE(p.IsAnimationRunning());
  EXPECT_EQ(c.calls, 0);
  EXPECT_EQ(p.GetCurrentFrame(), 1u) << "a halt keeps the place";
  p.ReleasePicture();
  EXPECT_EQ(c.calls, 0);
}
