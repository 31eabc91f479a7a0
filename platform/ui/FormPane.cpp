#include "platform/ui/FormPane.h"

#include <QWidget>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {
QWidget* MakePane(Window& self, Window& parent, const Rect& r, int id, uint32_t style, const char* cls) {
  QWidget* pw = WidgetOf(&parent);
  if (!pw) return nullptr;
  auto* w = new QWidget(pw);
  AdoptWidget(self, w, id, style | WS_CHILD, cls);
  w->setGeometry(r.left, r.top, r.Width(), r.Height());
  w->setAutoFillBackground(true);
  SetFaceBackground(w);
  w->setFocusPolicy(Qt::ClickFocus);
  return w;
}
}  // namespace

FormPane::~FormPane() { DestroyWindow(); }

bool FormPane::Create(Window& parent, int64_t templateId, const Rect& rect, int childId, uint32_t style) {
  if (Exists()) return false;
  auto t = FindDialogTemplate(templateId);
  if (!t) return false;
  templateId_ = templateId;
  DialogUnits du = DialogUnits::ForTemplate(*t);
  Rect r = rect;
  if (r.Width() <= 0 && r.Height() <= 0) r = {0, 0, du.X(t->rect.Width()), du.Y(t->rect.Height())};
  QWidget* w = MakePane(*this, parent, r, childId, style, "FormPane");
  if (!w) return false;
  Font f;
  f.face = t->fontFace;
  f.height = t->fontPointSize * 10;
  f.weight = t->fontWeight;
  w->setFont(ToQFont(f));
  Link* l = LinkOf(w);
  l->quiet = true;
  BuildControls(w, *t, du);
  l->quiet = false;
  w->setVisible(style & WS_VISIBLE);
  return true;
}

bool FormPane::CreatePlain(Window& parent, const Rect& rect, int childId, uint32_t style) {
  if (Exists()) return false;
  QWidget* w = MakePane(*this, parent, rect, childId, style, "View");
  if (!w) return false;
  w->setVisible(style & WS_VISIBLE);
  return true;
}

void FormPane::PlaceInTabOrder(Window& control, bool first) {
  QWidget* pane = WidgetOf(this);
  QWidget* c = WidgetOf(&control);
  if (!pane || !c || c->parentWidget() != pane) return;
  QList<QWidget*> kids;
  for (QObject* o : pane->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != c && !w->isWindow()) kids << w;
  if (first) {
    c->lower();
    if (!kids.isEmpty()) QWidget::setTabOrder(c, kids.first());
  } else {
    c->raise();
    if (!kids.isEmpty()) QWidget::setTabOrder(kids.last(), c);
  }
}

Rect FormPane::MapDialogRect(const Rect& r) const {
  auto t = FindDialogTemplate(templateId_);
  if (!t) return r;
  return DialogUnits::ForTemplate(*t).ToPixels(r);
}

}  // namespace plat
