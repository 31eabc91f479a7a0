// Test support of the graph renderer: a measuring context that records what
// reaches the device, so tests can see lines, shapes, fills and texts.
#pragma once
#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ProgramLocale.h"
#include "platform/ui/DrawContext.h"

// A decimal-comma desktop for the length of a scope: the program locale, the
// C library's and the C++ global locale all de_DE.UTF-8 (Ready() is false
// when the system lacks it); the three are restored afterwards.
class CGermanDesktop {
 public:
  CGermanDesktop() : program_(ProgramLocale()) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    savedC_ = before ? before : "C";
    std::locale german;
    try {
      german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
      return;
    }
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return;
    SetProgramLocale(german);
    std::locale::global(german);
    ready_ = true;
  }
  ~CGermanDesktop() {
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(global_);
    SetProgramLocale(program_);
  }
  CGermanDesktop(const CGermanDesktop&) = delete;
  CGermanDesktop& operator=(const CGermanDesktop&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::locale program_;
  std::locale global_;
  std::string savedC_;
  bool ready_ = false;
};

class CGraphLogContext : public plat::MeasureContext {
 public:
  using plat::MeasureContext::MeasureContext;
  struct SLine {
    int x0, y0, x1, y1;
  };
  struct SFill {
    plat::Rect r;
    plat::Color c;
  };
  std::vector<SLine> lines;
  std::vector<plat::Color> lineColours;
  std::vector<plat::PenStyle> lineStyles;
  std::vector<plat::Rect> rects;
  std::vector<std::vector<plat::Point>> polygons;
  std::vector<plat::Color> polygonBrushes;
  std::vector<plat::Rect> ellipses;
  std::vector<SFill> fills;
  std::vector<std::u16string> texts;
  std::vector<plat::Point> textAt;
  std::vector<plat::Color> textColours;
  bool printing = false;
  bool IsPrinting() const override { return printing; }
  bool IsClipped() const { return State().clipped; }
  plat::Rect Clip() const { return State().clip; }

 protected:
  void DoLine(int x0, int y0, int x1, int y1) override {
    lines.push_back({x0, y0, x1, y1});
    lineColours.push_back(State().pen.color);
    lineStyles.push_back(State().pen.style);
  }
  void DoRectangle(const plat::Rect& r) override { rects.push_back(r); }
  void DoPolygon(const std::vector<plat::Point>& p) override {
    polygons.push_back(p);
    polygonBrushes.push_back(State().brush.color);
  }
  void DoEllipse(const plat::Rect& r) override { ellipses.push_back(r); }
  void DoFillRect(const plat::Rect& r, plat::Color c) override { fills.push_back({r, c}); }
  void DoText(int x, int y, int, int, const std::u16string& t) override {
    texts.push_back(t);
    textAt.push_back({x, y});
    textColours.push_back(GetTextColor());
  }
};
