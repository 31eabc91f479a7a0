#include "platform/ui/MainFrame.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::TempDir;
using plat::testing::UiHarness;

namespace {

// The classic 3-D dark shadow system colour, the fill of a client area
// without background picture.
const QColor kDarkShadow(105, 105, 105);
constexpr int kCentreAlpha = 37;

QWidget* Viewport(MainFrame& f) { return static_cast<QMdiArea*>(f.MdiArea())->viewport(); }

// What the screen shows of the MDI client area now: the window's backing
// store, so a change that was never repainted shows as stale.
QImage ScreenClient(MainFrame& f) {
  QWidget* vp = Viewport(f);
  QWidget* top = vp->window();
  QPoint at = vp->mapTo(top, QPoint(0, 0));
  QPixmap px = top->screen()->grabWindow(top->winId(), at.x(), at.y(), vp->width(), vp->height());
  return px.toImage().convertToFormat(QImage::Format_RGB32);
}

// A freshly rendered picture of the client area, independent of the screen.
QImage RenderClient(MainFrame& f) { return Viewport(f)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

std::string SavePng(const TempDir& dir, const std::string& name, const QImage& img) {
  std::string path = dir.File(name);
  EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG")) << path;
  return path;
}

QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, c.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

// src over dst with the given coverage (0..1), per channel.
QColor Over(QColor dst, QColor src, double a) {
  auto ch = [a](int d, int s) { return static_cast<int>(std::lround(d + (s - d) * a)); };
  return QColor(ch(dst.red(), src.red()), ch(dst.green(), src.green()), ch(dst.blue(), src.blue()));
}

// A translucent background is blended over a fresh (black) surface; an
// opaque one simply covers it.
QColor BackgroundAsShown(std::optional<QColor> bg) {
  if (!bg) return kDarkShadow;
  return Over(QColor(0, 0, 0), QColor(bg->red(), bg->green(), bg->blue()), bg->alpha() / 255.0);
}

QColor CentreOver(QColor shownBg, QColor centre) {
  return Over(shownBg, QColor(centre.red(), centre.green(), centre.blue()),
              kCentreAlpha / 255.0 * centre.alpha() / 255.0);
}

::testing::AssertionResult Near(const QImage& img, int x, int y, QColor want, int tol = 2) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) {
    return ::testing::AssertionFailure() << "(" << x << "," << y << ") outside " << img.width() << "x" << img.height();
  }
  QColor got = img.pixelColor(x, y);
  if (std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
      std::abs(got.blue() - want.blue()) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.red() << "," << got.green()
                                       << "," << got.blue() << ", want " << want.red() << "," << want.green() << ","
                                       << want.blue();
}

// Sizes the frame so that its MDI client area is exactly cx by cy.
void SetClientSize(MainFrame& f, UiHarness& ui, int cx, int cy) {
  for (int i = 0; i < 3; ++i) {
    Size now = f.GetClientSize();
    if (now.cx == cx && now.cy == cy) return;
    Rect r = f.GetWindowRect();
    QWidget* top = Viewport(f)->window();
    int w = top->width() + cx - now.cx, h = top->height() + cy - now.cy;
    f.MoveWindow({r.left, r.top, r.left + w, r.top + h});
    ui.Process();
  }
  ASSERT_EQ(f.GetClientSize(), (Size{cx, cy}));
}

// A shown frame whose client area has a known size; it has painted once
// without pictures, as the program's frame does before its pictures load.
struct ShownFrame {
  UiHarness ui;
  MainFrame frame;
  explicit ShownFrame(int cx = 600, int cy = 400) {
    EXPECT_TRUE(frame.Create(u"zadoravo"));
    ui.Show(frame);
    SetClientSize(frame, ui, cx, cy);
  }
  ~ShownFrame() { frame.DestroyWindow(); }
  QImage Screen() {
    ui.Process();
    return ScreenClient(frame);
  }
};

TEST(MainFramePaintTest, WithoutPicturesTheClientIsTheDarkShadowColour) {
  ShownFrame s;
  QImage img = s.Screen();
  ASSERT_EQ(img.size(), QSize(600, 400));
  for (QPoint p : {QPoint(0, 0), QPoint(599, 0), QPoint(0, 399), QPoint(599, 399), QPoint(300, 200)}) {
    EXPECT_TRUE(Near(img, p.x(), p.y(), kDarkShadow, 0));
  }
}

// The background picture covers the whole client area however large the
// area is: a 2x2 picture shows as four quadrants that follow the size.
TEST(MainFramePaintTest, BackgroundIsStretchedOverTheWholeClientArea) {
  TempDir dir;
  QImage quads(2, 2, QImage::Format_RGB32);
  const QColor tl(220, 30, 30), tr(30, 200, 40), bl(20, 40, 210), br(240, 220, 20);
  quads.setPixelColor(0, 0, tl);
  quads.setPixelColor(1, 0, tr);
  quads.setPixelColor(0, 1, bl);
  quads.setPixelColor(1, 1, br);
  std::string path = SavePng(dir, "Bkgnd.png", quads);

  ShownFrame s(600, 400);
  ASSERT_EQ(s.frame.LoadBackgroundPicture(path), 0);
  for (Size size : {Size{600, 400}, Size{900, 300}, Size{250, 500}}) {
    SetClientSize(s.frame, s.ui, size.cx, size.cy);
    QImage img = s.Screen();
    SCOPED_TRACE(::testing::Message() << size.cx << "x" << size.cy);
    int w = size.cx, h = size.cy;
    EXPECT_TRUE(Near(img, 0, 0, tl, 0));
    EXPECT_TRUE(Near(img, w - 1, 0, tr, 0));
    EXPECT_TRUE(Near(img, 0, h - 1, bl, 0));
    EXPECT_TRUE(Near(img, w - 1, h - 1, br, 0));
    EXPECT_TRUE(Near(img, w / 2 - 3, h / 2 - 3, tl, 0));
    EXPECT_TRUE(Near(img, w / 2 + 3, h / 2 - 3, tr, 0));
    EXPECT_TRUE(Near(img, w / 2 - 3, h / 2 + 3, bl, 0));
    EXPECT_TRUE(Near(img, w / 2 + 3, h / 2 + 3, br, 0));
  }
}

struct BlendCase {
  const char* name;
  std::optional<QColor> background;  // none: no background picture
  QColor centre;                     // alpha < 255: a per-pixel alpha picture
};

// The centre picture is nearly transparent (37 of 255, times its own alpha)
// over what the background shows; a translucent background blends over a
// fresh surface, never over what the area showed before.
TEST(MainFramePaintTest, CentrePictureBlendsOverTheBackground) {
  const BlendCase cases[] = {
      {"no background", std::nullopt, QColor(0, 0, 255)},
      {"opaque background", QColor(200, 180, 40), QColor(0, 0, 255)},
      {"white over black", QColor(0, 0, 0), QColor(255, 255, 255)},
      {"centre with alpha", QColor(200, 180, 40), QColor(10, 20, 250, 128)},
      {"translucent background", QColor(200, 40, 0, 128), QColor(0, 0, 255)},
      {"both translucent", QColor(40, 200, 100, 90), QColor(250, 250, 0, 200)},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ShownFrame s(600, 400);
    if (c.background) { ASSERT_EQ(s.frame.LoadBackgroundPicture(SavePng(dir, "Bkgnd.png", Solid(8, 8, *c.background))), 0); }
    ASSERT_EQ(s.frame.LoadCentrePicture(SavePng(dir, "centre.png", Solid(41, 27, c.centre))), 0);
    QColor bg = BackgroundAsShown(c.background), blended = CentreOver(bg, c.centre);
    // Left 300 - 20 = 280, top 200 - 13 = 187.
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(::testing::Message() << "paint " << pass);
      QImage img = pass == 2 ? RenderClient(s.frame) : s.Screen();
      EXPECT_TRUE(Near(img, 300, 200, blended));
      EXPECT_TRUE(Near(img, 280, 187, blended));
      EXPECT_TRUE(Near(img, 279, 200, bg));
      EXPECT_TRUE(Near(img, 300, 186, bg));
      EXPECT_TRUE(Near(img, 5, 5, bg));
      // Painting again must give the same picture, not a blend over the last one.
      Viewport(s.frame)->update();
    }
  }
}

// The centre picture keeps its own size and its top-left corner at
// width/2 - pictureWidth/2, height/2 - pictureHeight/2 (integer halves); it
// moves to the new centre when the frame is resized, leaving background
// where it was.
TEST(MainFramePaintTest, CentrePictureIsCentredAndFollowsResizing) {
  TempDir dir;
  const QColor bgColour(30, 150, 60), centre(250, 10, 200);
  const QColor bg = bgColour, blended = CentreOver(bg, centre);
  const int pw = 41, ph = 27;  // odd, so that the integer halves matter on even sizes
  ShownFrame s(600, 400);
  ASSERT_EQ(s.frame.LoadBackgroundPicture(SavePng(dir, "Bkgnd.png", Solid(4, 4, bgColour))), 0);
  ASSERT_EQ(s.frame.LoadCentrePicture(SavePng(dir, "centre.png", Solid(pw, ph, centre))), 0);

  std::optional<QPoint> oldCentre;
  for (Size size : {Size{600, 400}, Size{900, 600}, Size{400, 260}, Size{250, 100}}) {
    SetClientSize(s.frame, s.ui, size.cx, size.cy);
    SCOPED_TRACE(::testing::Message() << size.cx << "x" << size.cy);
    QImage img = s.Screen();
    ASSERT_EQ(img.size(), QSize(size.cx, size.cy));
    const int left = size.cx / 2 - pw / 2, top = size.cy / 2 - ph / 2;
    const int right = left + pw, bottom = top + ph;  // exclusive
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < size.cx && y < size.cy; };
    for (QPoint p : {QPoint(left, top), QPoint(right - 1, top), QPoint(left, bottom - 1),
                     QPoint(right - 1, bottom - 1), QPoint(size.cx / 2, size.cy / 2)}) {
      if (inside(p.x(), p.y())) { EXPECT_TRUE(Near(img, p.x(), p.y(), blended)); }
    }
    for (QPoint p : {QPoint(left - 1, top), QPoint(right, top), QPoint(left, top - 1), QPoint(left, bottom),
                     QPoint(right, bottom - 1), QPoint(right - 1, bottom)}) {
      if (inside(p.x(), p.y())) { EXPECT_TRUE(Near(img, p.x(), p.y(), bg)); }
    }
    if (oldCentre && inside(oldCentre->x(), oldCentre->y()) &&
        !(oldCentre->x() >= left && oldCentre->x() < right && oldCentre->y() >= top && oldCentre->y() < bottom)) {
      EXPECT_TRUE(Near(img, oldCentre->x(), oldCentre->y(), bg)) << "the picture stayed where it was";
    }
    oldCentre = QPoint(size.cx / 2, size.cy / 2);
  }
}

TEST(MainFramePaintTest, DefaultConstantAlphaIsSetAndClamped) {
  TempDir dir;
  const QColor bg(20, 20, 20), centre(220, 120, 240);
  ShownFrame s(200, 100);
  ASSERT_EQ(s.frame.LoadBackgroundPicture(SavePng(dir, "Bkgnd.png", Solid(4, 4, bg))), 0);
  ASSERT_EQ(s.frame.LoadCentrePicture(SavePng(dir, "centre.png", Solid(11, 11, centre))), 0);
  EXPECT_TRUE(Near(s.Screen(), 100, 50, Over(bg, centre, 37 / 255.0)));
  const struct {
    int set;
    double coverage;
  } alphas[] = {{255, 1.0}, {128, 128 / 255.0}, {0, 0.0}, {300, 1.0}, {-5, 0.0}};
  for (const auto& a : alphas) {
    SCOPED_TRACE(a.set);
    s.frame.SetCentreAlpha(a.set);
    EXPECT_TRUE(Near(s.Screen(), 100, 50, Over(bg, centre, a.coverage)));
  }
}

// The program's centre picture keeps its historical file name; what counts
// is that its content is a picture the readers know.
TEST(MainFramePaintTest, PictureIsReadByContentNotByFileName) {
  TempDir dir;
  const QColor centre(255, 255, 0);
  std::string path = SavePng(dir, "centre.png", Solid(9, 9, centre));
  std::string named = dir.File("VqxCenterIcon.emf");
  std::filesystem::rename(path, named);
  ShownFrame s(200, 100);
  EXPECT_EQ(s.frame.LoadCentrePicture(named), 0);
  EXPECT_TRUE(Near(s.Screen(), 100, 50, CentreOver(kDarkShadow, centre)));
}

// A picture that cannot be read answers non-zero and is not drawn, also when
// it replaces one that was read before.
TEST(MainFramePaintTest, UnreadablePictureAnswersNonZeroAndIsNotDrawn) {
  TempDir dir;
  QByteArray png;
  {
    QImage img = Solid(64, 64, QColor(250, 0, 0));
    std::string p = SavePng(dir, "full.png", img);
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    png = QByteArray::fromStdString(ss.str());
  }
  auto write = [&](const std::string& name, const QByteArray& bytes) {
    std::string p = dir.File(name);
    std::ofstream(p, std::ios::binary).write(bytes.constData(), bytes.size());
    return p;
  };
  std::filesystem::create_directory(dir.File("folder.png"));
  const struct {
    const char* what;
    std::string path;
  } bad[] = {
      {"empty path", ""},
      {"no such file", dir.File("missing.png")},
      {"empty file", write("empty.png", QByteArray())},
      {"not a picture", write("text.png", QByteArray("this is no picture at all\n"))},
      {"signature only", write("sig.png", png.left(8))},
      {"a folder", dir.File("folder.png")},
  };
  const QColor good(30, 160, 220), goodCentre(255, 255, 255);
  std::string goodBg = SavePng(dir, "good-bg.png", Solid(4, 4, good));
  std::string goodC = SavePng(dir, "good-centre.png", Solid(21, 21, goodCentre));

  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    ShownFrame s(200, 100);
    EXPECT_NE(s.frame.LoadBackgroundPicture(b.path), 0);
    EXPECT_NE(s.frame.LoadCentrePicture(b.path), 0);
    QImage img = s.Screen();
    EXPECT_TRUE(Near(img, 100, 50, kDarkShadow, 0));
    EXPECT_TRUE(Near(img, 0, 0, kDarkShadow, 0));

    // A failed load after a good one leaves no picture behind on screen.
    ASSERT_EQ(s.frame.LoadBackgroundPicture(goodBg), 0);
    ASSERT_EQ(s.frame.LoadCentrePicture(goodC), 0);
    EXPECT_TRUE(Near(s.Screen(), 100, 50, CentreOver(good, goodCentre)));
    EXPECT_NE(s.frame.LoadCentrePicture(b.path), 0);
    EXPECT_TRUE(Near(s.Screen(), 100, 50, good));
    EXPECT_NE(s.frame.LoadBackgroundPicture(b.path), 0);
    EXPECT_TRUE(Near(s.Screen(), 0, 0, kDarkShadow, 0));
    EXPECT_TRUE(Near(s.Screen(), 100, 50, kDarkShadow, 0));
  }
}

TEST(MainFramePaintTest, PicturesNeedTheWindow) {
  TempDir dir;
  MainFrame f;
  std::string path = SavePng(dir, "Bkgnd.png", Solid(4, 4, QColor(1, 2, 3)));
  EXPECT_NE(f.LoadBackgroundPicture(path), 0);
  EXPECT_NE(f.LoadCentrePicture(path), 0);
}

}  // namespace

// The main window disabled while a file is written takes no input, but the
// windows inside it keep their own enabled state (nothing inside is walked
// and disabled one by one), and it takes input again once enabled.
TEST(MainFrameEnableTest, ADisabledMainWindowDropsInputWithoutDisablingItsChildren) {
  ShownFrame s;
  SetMainWindow(&s.frame);
  QWidget* inside = Viewport(s.frame);
  int presses = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress) ++*n;
      return false;
    }
  } counter(&presses);
  inside->installEventFilter(&counter);
  auto press = [&] {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), inside->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(inside, &e);
  };

  press();
  EXPECT_EQ(1, presses);
  s.frame.EnableWindow(false);
  EXPECT_FALSE(s.frame.IsWindowEnabled());
  EXPECT_TRUE(inside->isEnabled()) << "the windows inside keep their own state";
  press();
  EXPECT_EQ(1, presses) << "the press meant for a window inside the disabled main window is dropped";
  s.frame.EnableWindow(true);
  EXPECT_TRUE(s.frame.IsWindowEnabled());
  press();
  EXPECT_EQ(2, presses);
  inside->removeEventFilter(&counter);
  SetMainWindow(nullptr);
}
