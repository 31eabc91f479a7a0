#include "platform/ui/FontDialog.h"

#include <QColor>
#include <QFontDialog>
#include <QPalette>

#include "platform/ui/detail/Bridge.h"

namespace plat {

namespace {
std::function<bool(FontChoice&, std::u16string_view)>& Script() {
  static std::function<bool(FontChoice&, std::u16string_view)> s;
  return s;
}
}  // namespace

void SetFontDialogScript(std::function<bool(FontChoice&, std::u16string_view)> script) { Script() = std::move(script); }

bool RunFontDialog(Window* parent, FontChoice& choice, std::u16string_view styleName) {
  if (Script()) return Script()(choice, styleName);
  QFont start(detail::ToQ(choice.face));
  start.setPixelSize(std::max(1, std::abs(choice.pixelHeight)));
  start.setWeight(static_cast<QFont::Weight>(std::clamp(choice.weight == 0 ? 400 : choice.weight, 1, 1000)));
  start.setItalic(choice.italic);
  start.setUnderline(choice.underline);
  start.setStrikeOut(choice.strikeOut);
  if (!styleName.empty()) start.setStyleName(detail::ToQ(styleName));
  QWidget* owner = parent ? detail::WidgetOf(parent) : nullptr;
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, start, owner);
  if (!ok) return false;
  choice.face = detail::FromQ(chosen.family());
  int px = chosen.pixelSize();
  if (px <= 0) {
    // Point sizes as the screen shows them.
    px = static_cast<int>(chosen.pointSizeF() * 96.0 / 72.0 + 0.5);
  }
  choice.pixelHeight = px;
  choice.weight = chosen.weight();
  choice.italic = chosen.italic();
  choice.underline = chosen.underline();
  choice.strikeOut = chosen.strikeOut();
  return true;
}

}  // namespace plat
