#include "platform/ui/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/ui/Application.h"

// The metrics are those of the screen the program shows on: its logical
// pixels per inch and how many of the monitor's pixels one of them covers.
TEST(ScreenMetrics, AreTheScreensLogicalResolutionAndScale) {
  plat::EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const plat::ScreenMetrics m = plat::GetActiveScreenMetrics();
  EXPECT_EQ(m.dpiX, static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
  EXPECT_EQ(m.dpiY, static_cast<int>(std::lround(screen->logicalDotsPerInchY())));
  EXPECT_DOUBLE_EQ(m.scaleX, screen->devicePixelRatio());
  EXPECT_DOUBLE_EQ(m.scaleY, screen->devicePixelRatio());
  EXPECT_GT(m.dpiX, 0);
  EXPECT_GT(m.scaleX, 0);
}
