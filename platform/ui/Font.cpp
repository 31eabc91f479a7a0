#include "platform/ui/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
namespace {

bool IsClassicDialogFace(const std::u16string& f) {
  static const char16_t* names[] = {u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Microsoft Sans Serif",
                                    u"Tahoma", u"Segoe UI", u"System", u"Helv"};
  for (const char16_t* n : names) {
    if (f == n) return true;
  }
  return f.empty();
}

}  // namespace

std::u16string SystemUiFace() {
  EnsureGuiApplication();
  return detail::FromQ(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

int Font::PixelHeight() const {
  if (height < 0) return -height;
  // tenths of a point at 96 pixels per inch, rounded
  return static_cast<int>((static_cast<int64_t>(height) * 96 + 360) / 720);
}

TextMetrics Font::Metrics() const {
  EnsureGuiApplication();
  QFont q = detail::ToQFont(*this);
  QFontMetrics fm(q);
  TextMetrics m;
  m.height = fm.height();
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.internalLeading = std::max(0, fm.height() - PixelHeight());
  m.externalLeading = fm.leading();
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  m.aveCharWidth = (w / 26 + 1) / 2;
  m.maxCharWidth = fm.maxWidth();
  return m;
}

int Font::TextWidth(std::u16string_view text) const {
  EnsureGuiApplication();
  return QFontMetrics(detail::ToQFont(*this)).horizontalAdvance(detail::ToQ(text));
}

namespace detail {

QFont ToQFont(const Font& f) {
  QFont q;
  q.setFamily(IsClassicDialogFace(f.face) ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : ToQ(f.face));
  q.setPixelSize(std::max(1, f.PixelHeight()));
  q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  return q;
}

Font FromQFont(const QFont& q) {
  Font f;
  f.face = FromQ(q.family());
  if (q.pixelSize() > 0) f.height = -q.pixelSize();
  else f.height = static_cast<int>(std::lround(q.pointSizeF() * 10));
  f.weight = static_cast<int>(q.weight());
  f.italic = q.italic();
  f.underline = q.underline();
  f.strikeOut = q.strikeOut();
  return f;
}

}  // namespace detail
}  // namespace plat
