#include "platform/ui/FormPane.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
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

// The pane's scroll bars and the offset of its controls.
class PaneScroll : public QObject {
 public:
  Size total;
  QPoint offset;
  QPointer<QWidget> pane;
  QPointer<QScrollBar> h, v;

  void Attach(QWidget* w) {
    if (pane == w) return;
    if (pane) pane->removeEventFilter(this);
    pane = w;
    offset = {};
    if (pane) pane->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == pane && e->type() == QEvent::Resize) Update();
    return false;
  }
  QScrollBar* Bar(Qt::Orientation orientation) {
    QPointer<QScrollBar>& b = orientation == Qt::Horizontal ? h : v;
    if (!b && pane) {
      b = new QScrollBar(orientation, pane);
      QObject::connect(b.data(), &QScrollBar::valueChanged, this, [this](int) { MoveTo(Wanted()); });
    }
    return b;
  }
  QPoint Wanted() const { return {h && !h->isHidden() ? h->value() : 0, v && !v->isHidden() ? v->value() : 0}; }
  // Moves every control (not the bars) so that the point shows at the top left.
  void MoveTo(QPoint to) {
    if (!pane || to == offset) return;
    QPoint delta = offset - to;
    for (QObject* o : pane->children()) {
      auto* c = qobject_cast<QWidget*>(o);
      if (!c || c == h || c == v || c->isWindow()) continue;
      c->move(c->pos() + delta);
    }
    offset = to;
  }
  void Update() {
    if (!pane) return;
    const int thick = pane->style() ? pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    int w = pane->width(), hgt = pane->height();
    bool needH = total.cx > w, needV = total.cy > hgt;
    if (needH && !needV) needV = total.cy > hgt - thick;
    if (needV && !needH) needH = total.cx > w - thick;
    const int pageW = std::max(0, w - (needV ? thick : 0)), pageH = std::max(0, hgt - (needH ? thick : 0));
    auto place = [&](Qt::Orientation o, bool need, int page, int extent) {
      QPointer<QScrollBar>& b = o == Qt::Horizontal ? h : v;
      if (!need) {
        if (b) b->hide();
        return;
      }
      QScrollBar* bar = Bar(o);
      bar->setRange(0, std::max(0, extent - page));
      bar->setPageStep(std::max(1, page));
      bar->setSingleStep(std::max(1, page / 10));
      if (o == Qt::Horizontal) bar->setGeometry(0, hgt - thick, pageW, thick);
      else bar->setGeometry(w - thick, 0, thick, pageH);
      bar->show();
      bar->raise();
    };
    place(Qt::Horizontal, needH, pageW, total.cx);
    place(Qt::Vertical, needV, pageH, total.cy);
    MoveTo(Wanted());
  }
};

FormPane::FormPane() : scroll_(std::make_unique<PaneScroll>()) {}

FormPane::~FormPane() { DestroyWindow(); }

void FormPane::SetScrollSizes(Size total) {
  scroll_->Attach(WidgetOf(this));
  scroll_->total = total;
  scroll_->Update();
}

Size FormPane::GetScrollTotal() const { return scroll_->total; }

Point FormPane::GetScrollPosition() const { return {scroll_->offset.x(), scroll_->offset.y()}; }

void FormPane::ScrollTo(Point p) {
  scroll_->Attach(WidgetOf(this));
  if (scroll_->h && !scroll_->h->isHidden()) scroll_->h->setValue(p.x);
  if (scroll_->v && !scroll_->v->isHidden()) scroll_->v->setValue(p.y);
  scroll_->MoveTo(scroll_->Wanted());
}

bool FormPane::HasScrollBar(bool vertical) const {
  const QPointer<QScrollBar>& b = vertical ? scroll_->v : scroll_->h;
  return b && !b->isHidden();
}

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
