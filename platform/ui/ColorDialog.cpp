#include "platform/ui/ColorDialog.h"

#include <QColor>
#include <QColorDialog>

#include "platform/ui/detail/Bridge.h"

namespace plat {

namespace {
std::function<bool(Color&)>& Script() {
  static std::function<bool(Color&)> s;
  return s;
}
}  // namespace

void SetColorDialogScript(std::function<bool(Color&)> script) { Script() = std::move(script); }

bool RunColorDialog(Window* owner, Color& colour) {
  if (Script()) return Script()(colour);
  QWidget* parent = owner ? detail::WidgetOf(owner) : nullptr;
  const QColor start(RedOf(colour), GreenOf(colour), BlueOf(colour));
  // Solid colours only: no alpha channel.
  const QColor chosen = QColorDialog::getColor(start, parent);
  if (!chosen.isValid()) return false;
  colour = Rgb(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

}  // namespace plat
