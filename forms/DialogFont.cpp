#include "forms/DialogFont.h"

#include <map>
#include <optional>

#include "platform/ui/Application.h"

namespace {

struct Fonts {
  std::optional<plat::Font> dialog;
  std::optional<plat::TextMetrics> dialogMetrics;
  std::map<int, plat::Font> dpiFonts;
  std::map<int, plat::TextMetrics> dpiMetrics;
};
Fonts& Cache() {
  static Fonts f;
  return f;
}

}  // namespace

const plat::Font& GetDialogFont() {
  Fonts& c = Cache();
  if (!c.dialog) {
    plat::Font f;
    f.face = u"MS Shell Dlg 2";
    f.height = 80;
    c.dialog = f;
  }
  return *c.dialog;
}

const plat::TextMetrics& GetDialogTextMetrics() {
  Fonts& c = Cache();
  if (!c.dialogMetrics) c.dialogMetrics = GetDialogFont().Metrics();
  return *c.dialogMetrics;
}

int GetScreenDpi() { return plat::GetScreenDpi(); }
int GetDesignDpi() { return 96; }

const plat::Font& GetDpiFont(int dpi) {
  Fonts& c = Cache();
  if (!c.dpiFonts.count(96)) {
    plat::Font base;
    base.face = u"MS Shell Dlg 2";
    base.height = 80;
    base.weight = 900;
    c.dpiFonts[96] = base;
    c.dpiMetrics[96] = base.Metrics();
  }
  auto it = c.dpiFonts.find(dpi);
  if (it != c.dpiFonts.end()) return it->second;
  if (dpi <= 0) return c.dpiFonts[96];
  plat::Font f = c.dpiFonts[96];
  f.height = static_cast<int>(static_cast<float>((c.dpiFonts[96].height * 96) / dpi) + 0.5f);
  c.dpiMetrics[dpi] = f.Metrics();
  return c.dpiFonts[dpi] = f;
}

const plat::TextMetrics& GetDpiTextMetrics(int dpi) {
  GetDpiFont(dpi);
  Fonts& c = Cache();
  auto it = c.dpiMetrics.find(dpi);
  return it != c.dpiMetrics.end() ? it->second : c.dpiMetrics[96];
}

const plat::Font& GetScreenDpiFont() { return GetDpiFont(GetScreenDpi()); }

void ReleaseDialogFonts() {
  Fonts& c = Cache();
  c.dialog.reset();
  c.dialogMetrics.reset();
  c.dpiFonts.clear();
  c.dpiMetrics.clear();
}
