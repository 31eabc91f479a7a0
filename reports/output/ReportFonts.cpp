#include "reports/output/ReportFonts.h"

#include <utility>
#include <vector>

plat::FontSpec SReportLogFont::ToFontSpec() const {
  plat::FontSpec f;
  if (!face.empty()) f.face = face;
  f.height = height < 0 ? -height : height;
  f.weight = weight == 0 ? 400 : weight;
  f.italic = italic != 0;
  f.underline = underline != 0;
  f.strikeOut = strikeOut != 0;
  f.escapement = escapement;
  f.charSet = charSet;
  return f;
}

namespace {
SReportLogFont Common(const NRSDefaults::SSingleFontData& style) {
  SReportLogFont lf;
  lf.weight = style.bold ? 700 : 0;
  lf.italic = style.italic ? 1 : 0;
  lf.underline = style.underline ? 1 : 0;
  lf.strikeOut = style.strikeOut ? 1 : 0;
  lf.charSet = style.charSet;
  lf.face = style.face.Std().substr(0, 32);
  return lf;
}
}  // namespace

SReportLogFont MakeReportLogFont(const NRSDefaults::SSingleFontData& style, int escapement, int dpiY) {
  SReportLogFont lf = Common(style);
  lf.height = static_cast<int>(static_cast<int64_t>(style.size) * dpiY / -100);
  lf.escapement = lf.orientation = escapement;
  return lf;
}

SReportLogFont MakeDialogLogFont(const NRSDefaults::SSingleFontData& style, int dpiY) {
  SReportLogFont lf = Common(style);
  lf.height = static_cast<int>(static_cast<int64_t>(dpiY) * -static_cast<int64_t>(style.size) / 100);
  lf.escapement = lf.orientation = style.angle;
  return lf;
}

int StyleSizeFromPixelHeight(int h, int dpi) {
  if (dpi <= 0) return h;
  int64_t f = static_cast<int64_t>(h) * 100 / dpi;
  // Each step changes f x dpi / 100 by at most dpi / 100 + 1; both loops end.
  while (f * dpi / 100 > h) --f;
  while (f * dpi / 100 < h) ++f;
  return static_cast<int>(f);
}

std::u16string StyleNameOf(const NRSDefaults::SSingleFontData& style) {
  if (style.bold && style.italic) return u"Bold Italic";
  if (style.bold) return u"Bold";
  if (style.italic) return u"Italic";
  return u"Regular";
}

plat::Color StyleColour(const NRSDefaults::SSingleFontData& style) {
  return plat::Rgb(style.red, style.green, style.blue);
}

plat::FontChoice FontChoiceOf(const NRSDefaults::SSingleFontData& style, int dpi) {
  SReportLogFont lf = MakeDialogLogFont(style, dpi);
  plat::FontChoice c;
  c.face = lf.face;
  c.pixelHeight = lf.height < 0 ? -lf.height : lf.height;
  c.weight = lf.weight == 0 ? 400 : lf.weight;
  c.italic = lf.italic != 0;
  c.underline = lf.underline != 0;
  c.strikeOut = lf.strikeOut != 0;
  c.charSet = lf.charSet;
  c.color = StyleColour(style);
  return c;
}

void ApplyFontChoice(NRSDefaults::SSingleFontData& style, const plat::FontChoice& choice, int dpi) {
  style.bold = choice.weight == 700 ? 1 : 0;
  style.italic = choice.italic ? 1 : 0;
  style.underline = choice.underline ? 1 : 0;
  style.strikeOut = choice.strikeOut ? 1 : 0;
  const int h = choice.pixelHeight < 0 ? -choice.pixelHeight : choice.pixelHeight;
  // The font dialog hands back a negative character height; the record keeps
  // the size that gives that height again.
  style.size = StyleSizeFromPixelHeight(h, dpi);
  style.face = CStr(choice.face.substr(0, 32));
  style.red = static_cast<uint8_t>(plat::RedOf(choice.color));
  style.green = static_cast<uint8_t>(plat::GreenOf(choice.color));
  style.blue = static_cast<uint8_t>(plat::BlueOf(choice.color));
  style.charSet = static_cast<uint8_t>(choice.charSet);
}

namespace {

// The font of a style at a resolution, worked out once: a report selects a
// style's font for every table cell it measures and draws. The last few are
// kept per thread, told apart by the record's fields as they stand (a style
// edited in the dialog no longer matches).
const plat::FontSpec& ReportFontSpec(const NRSDefaults::SSingleFontData& style, int escapement, int dpiY) {
  struct SKept {
    int size, escapement, dpiY;
    uint8_t bold, italic, underline, strikeOut, charSet;
    std::u16string face;
    plat::FontSpec spec;
    bool Is(const NRSDefaults::SSingleFontData& s, int e, int d) const {
      return size == s.size && escapement == e && dpiY == d && bold == s.bold && italic == s.italic &&
             underline == s.underline && strikeOut == s.strikeOut && charSet == s.charSet && face == s.face.Std();
    }
  };
  constexpr size_t kKept = 16;
  thread_local std::vector<SKept> kept;
  thread_local size_t next = 0;
  for (const SKept& k : kept)
    if (k.Is(style, escapement, dpiY)) return k.spec;
  SKept k{style.size, escapement, dpiY, style.bold, style.italic, style.underline, style.strikeOut, style.charSet,
          style.face.Std(), MakeReportLogFont(style, escapement, dpiY).ToFontSpec()};
  if (kept.size() < kKept) {
    kept.push_back(std::move(k));
    return kept.back().spec;
  }
  SKept& slot = kept[next];
  next = (next + 1) % kKept;
  slot = std::move(k);
  return slot.spec;
}

}  // namespace

plat::FontSpec ReportStyleFontSpec(int styleIndex, int dpiY) {
  return ReportFontSpec(GetReportStyle(styleIndex), 0, dpiY);
}

CReportFontSelector::CReportFontSelector(int styleIndex, plat::Color colour, int escapement, plat::DrawContext& dc)
    : dc_(&dc) {
  oldFont_ = dc.SetFont(ReportFontSpec(GetReportStyle(styleIndex), escapement, dc.PixelsPerInchY()));
  oldColour_ = dc.SetTextColor(colour);
}

void CReportFontSelector::RestoreReportFont() {
  if (!dc_) return;
  dc_->SetTextColor(oldColour_);
  dc_->SetFont(oldFont_);
  dc_ = nullptr;
}

CSelectReportFont::CSelectReportFont(int styleIndex, plat::DrawContext& dc)
    : CReportFontSelector(styleIndex, StyleColour(GetReportStyle(styleIndex)), 0, dc) {}
