#include "platform/ui/Spin.h"

#include <algorithm>
#include <climits>
#include <clocale>

#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

class SpinWidget : public QWidget {
 public:
  explicit SpinWidget(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      b->setAutoRepeat(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      lay->addWidget(b);
    }
  }
  QToolButton *up, *down;
  QPointer<QWidget> buddy;
  int lower = 0, upper = 100, pos = 0;
};

SpinWidget* W(const Window* w) { return dynamic_cast<SpinWidget*>(WidgetOf(w)); }

void WriteBuddy(SpinWidget* s) {
  if (!s->buddy) return;
  if (Window* b = HandleOf(s->buddy)) b->SetWindowText(FromQ(QString::number(s->pos)));
}

// Whether the grouping characters of a whole number stand only where they
// group: between threes of digits from the right, the leftmost group of one
// to three digits not starting with 0. "1.5" under a German locale is no
// fifteen.
bool GroupsInThrees(const QString& text, const QString& sep) {
  QString digits = text;
  if (digits.startsWith(u'-') || digits.startsWith(u'+')) digits.remove(0, 1);
  const QStringList groups = digits.split(sep);
  if (groups.size() < 2) return false;
  for (qsizetype i = 0; i < groups.size(); ++i) {
    const QString& g = groups[i];
    const bool allDigits = !g.isEmpty() && std::all_of(g.begin(), g.end(), [](QChar c) { return c.isDigit(); });
    if (!allDigits) return false;
    if (i == 0 ? (g.size() > 3 || g[0] == u'0') : g.size() != 3) return false;
  }
  return true;
}

void ReadBuddy(SpinWidget* s) {
  if (!s->buddy) return;
  Window* b = HandleOf(s->buddy);
  if (!b) return;
  QString text = ToQ(b->GetWindowText()).trimmed();
  bool ok = false;
  int v = text.toInt(&ok);
  if (!ok) {
    // The user's digit grouping, as the program's number fields take it
    // ("1.234" under a German locale, "1,234" under an English one): the C
    // library runs in the user's locale from start-up on.
    const lconv* lc = std::localeconv();
    const QString sep = QString::fromLocal8Bit(lc->thousands_sep);
    const QString mark = QString::fromLocal8Bit(lc->decimal_point);
    const bool grouped = lc->grouping && *lc->grouping > 0 && *lc->grouping != CHAR_MAX;
    if (grouped && !sep.isEmpty() && sep != mark && text.contains(sep) && GroupsInThrees(text, sep))
      v = text.remove(sep).toInt(&ok);
  }
  if (ok) s->pos = v;
}

void Step(SpinWidget* s, int delta) {
  ReadBuddy(s);
  int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
  // A reversed range (upper below lower) counts down on the up arrow.
  if (s->upper < s->lower) delta = -delta;
  s->pos = std::clamp(s->pos + delta, lo, hi);
  WriteBuddy(s);
}

QWidget* MakeSpin(const ControlTemplate& t, QWidget* parent) { return new SpinWidget(parent); }

}  // namespace

void RegisterSpinClass() {
  RegisterControlClass("msctls_updown32", {MakeSpin, [] { return static_cast<Window*>(new Spin()); }});
}

bool Spin::Create(Window& parent, const Rect& px, int id, uint32_t style) {
  RegisterSpinClass();
  if (!CreateChild(*this, parent, "msctls_updown32", id, u"", px, style)) return false;
  SpinWidget* s = W(this);
  QObject::connect(s->up, &QToolButton::clicked, s, [s] { Step(s, 1); });
  QObject::connect(s->down, &QToolButton::clicked, s, [s] { Step(s, -1); });
  return true;
}

void Spin::SetBuddy(Window* buddy) {
  SpinWidget* s = W(this);
  if (!s) return;
  s->buddy = WidgetOf(buddy);
  if (!s->buddy) return;
  // The arrows sit at the right edge of the buddy.
  QRect g = s->buddy->geometry();
  if (s->parentWidget() == s->buddy->parentWidget()) s->setGeometry(g.right() + 1, g.top(), std::max(12, s->width()), g.height());
}

Window* Spin::GetBuddy() const {
  SpinWidget* s = W(this);
  return s && s->buddy ? HandleOf(s->buddy) : nullptr;
}

void Spin::SetRange(int lower, int upper) {
  if (SpinWidget* s = W(this)) {
    s->lower = lower;
    s->upper = upper;
  }
}

void Spin::GetRange(int& lower, int& upper) const {
  SpinWidget* s = W(this);
  lower = s ? s->lower : 0;
  upper = s ? s->upper : 0;
}

void Spin::SetPos(int pos) {
  SpinWidget* s = W(this);
  if (!s) return;
  s->pos = std::clamp(pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
  WriteBuddy(s);
}

int Spin::GetPos() const {
  SpinWidget* s = W(this);
  if (!s) return 0;
  ReadBuddy(s);
  return s->pos;
}

void Spin::StepUp() {
  if (SpinWidget* s = W(this)) Step(s, 1);
}
void Spin::StepDown() {
  if (SpinWidget* s = W(this)) Step(s, -1);
}

}  // namespace plat
