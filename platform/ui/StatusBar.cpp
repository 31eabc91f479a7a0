#include "platform/ui/StatusBar.h"

#include <QStatusBar>

#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

bool StatusBar::Create(Window& parent, const Rect& r, int id, uint32_t style) {
  QWidget* pw = WidgetOf(&parent);
  if (!pw || Exists()) return false;
  auto* sb = new QStatusBar(pw);
  sb->setSizeGripEnabled(false);
  AdoptWidget(*this, sb, id, style | WS_CHILD, "msctls_statusbar32");
  sb->setGeometry(r.left, r.top, r.Width(), r.Height());
  sb->setVisible(true);
  return true;
}

void StatusBar::SetSimpleText(std::u16string_view text) {
  if (auto* sb = qobject_cast<QStatusBar*>(WidgetOf(this))) sb->showMessage(ToQ(text));
}

std::u16string StatusBar::GetSimpleText() const {
  auto* sb = qobject_cast<QStatusBar*>(WidgetOf(this));
  return sb ? FromQ(sb->currentMessage()) : std::u16string();
}

}  // namespace plat
