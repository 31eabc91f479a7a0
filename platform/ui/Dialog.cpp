#include "platform/ui/Dialog.h"
#include "platform/ui/DesktopStandIn.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <mutex>

#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/IconImage.h"

namespace plat {
namespace detail {
namespace {

class CheckWidget : public QCheckBox {
 public:
  CheckWidget(QWidget* parent, bool autoToggle) : QCheckBox(parent), auto_(autoToggle) {}
  void nextCheckState() override {
    if (auto_) QCheckBox::nextCheckState();
  }

 private:
  bool auto_;
};

class RadioWidget : public QRadioButton {
 public:
  RadioWidget(QWidget* parent, bool autoToggle) : QRadioButton(parent), auto_(autoToggle) {
    if (!auto_) setAutoExclusive(false);
  }
  void nextCheckState() override {
    if (auto_) QRadioButton::nextCheckState();
  }

 private:
  bool auto_;
};

// A push button that lays out its picture as the button styles ask: the
// picture alone with BS_ICON, picture and text at the left or right edge
// with BS_LEFT or BS_RIGHT (Qt itself centres both). A picture taller than
// the button's inside is drawn smaller rather than cut.
class PushWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    Link* l = LinkOf(this);
    const uint32_t bits = l ? l->style : 0;
    QStyle* st = style();
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect inside = QStyle::visualRect(layoutDirection(), rect(), st->subElementRect(QStyle::SE_PushButtonContents, &opt, this));
    if (!opt.icon.isNull() && opt.iconSize.height() > inside.height()) {
      const int side = std::max(1, inside.height());
      opt.iconSize = opt.iconSize.scaled(side, side, Qt::KeepAspectRatio);
    }
    const uint32_t side = bits & BS_CENTER;
    if ((bits & BS_ICON) && !opt.icon.isNull()) opt.text.clear();
    if ((side != BS_LEFT && side != BS_RIGHT) || opt.text.isEmpty() || opt.icon.isNull()) {
      p.drawControl(QStyle::CE_PushButton, opt);
      return;
    }
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const int gap = 6;
    QRect r = inside.adjusted(gap, 0, -gap, 0);
    if (opt.state & QStyle::State_Sunken)
      r.translate(st->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                  st->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    flags |= st->styleHint(QStyle::SH_UnderlineShortcut, &opt, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const QSize is = opt.iconSize;
    const int textWidth = opt.fontMetrics.horizontalAdvance(QString(opt.text).remove(QLatin1Char('&')));
    const int block = is.width() + gap + textWidth;
    int x = side == BS_LEFT ? r.left() : std::max(r.left(), r.right() + 1 - block);
    p.drawPixmap(x, r.top() + (r.height() - is.height()) / 2,
                 opt.icon.pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    x += is.width() + gap;
    st->drawItemText(&p, QRect(x, r.top(), r.right() + 1 - x, r.height()), flags, opt.palette, isEnabled(), opt.text,
                     QPalette::ButtonText);
    if (opt.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect f;
      f.QStyleOption::operator=(opt);
      f.rect = st->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
      p.drawPrimitive(QStyle::PE_FrameFocusRect, f);
    }
  }
};

class ComboWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    QPointer<QComboBox> guard(this);
    Notify(this, CBN_DROPDOWN);
    if (!guard) return;
    QComboBox::showPopup();
    dropped_ = true;
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!dropped_) return;
    dropped_ = false;
    Notify(this, CBN_CLOSEUP);
  }

 private:
  bool dropped_ = false;
};

class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, Dialog* /*owner*/) : QDialog(parent) {}
  void reject() override { Command(IDCANCEL); }
  void accept() override { Command(IDOK); }

 protected:
  void changeEvent(QEvent* e) override {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    Link* l = LinkOf(this);
    auto* d = l && !l->dying ? dynamic_cast<Dialog*>(l->attached) : nullptr;
    if (!d) return;
    const bool active = isActiveWindow();
    // Losing the activation, the window that has it now is the other one.
    QWidget* other = active ? nullptr : QApplication::activeWindow();
    Dispatch::Activate(d, active ? 1 : 0, other ? HandleOf(other) : nullptr, isMinimized());
  }

 private:
  void Command(int id) {
    Link* l = LinkOf(this);
    if (!l || l->dying || !l->attached) return;
    Dispatch::Command(l->attached, id, BN_CLICKED);
  }
};

std::map<std::string, ControlClass>& Classes() {
  static std::map<std::string, ControlClass> m;
  return m;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

QWidget* MakeStatic(const ControlTemplate& t, QWidget* parent) {
  uint32_t kind = t.style & SS_TYPEMASK;
  switch (kind) {
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      auto* f = new QFrame(parent);
      f->setFrameShape(kind == SS_ETCHEDHORZ ? QFrame::HLine : kind == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
      f->setFrameShadow(kind >= SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
      return f;
    }
    default:
      break;
  }
  auto* l = new QLabel(parent);
  Qt::Alignment h = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(h | ((t.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
  l->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
  if (kind != SS_ICON && kind != SS_BITMAP) l->setText(ToQ(t.text));
  if (t.style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setTextFormat(Qt::PlainText);
  return l;
}

QWidget* MakeButton(const ControlTemplate& t, QWidget* parent) {
  uint32_t kind = t.style & BS_TYPEMASK;
  QAbstractButton* b = nullptr;
  switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* c = new CheckWidget(parent, kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE);
      c->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
      b = c;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      b = new RadioWidget(parent, kind == BS_AUTORADIOBUTTON);
      break;
    case BS_GROUPBOX: {
      auto* g = new QGroupBox(ToQ(t.text), parent);
      return g;
    }
    default: {
      auto* p = new PushWidget(parent);
      p->setAutoDefault(true);
      p->setDefault(kind == BS_DEFPUSHBUTTON);
      b = p;
      break;
    }
  }
  b->setText(ToQ(t.text));
  return b;
}

QWidget* MakeEdit(const ControlTemplate& t, QWidget* parent) {
  if (t.style & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setLineWrapMode((t.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    e->setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy((t.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setPlainText(ToQ(t.text));
    return e;
  }
  auto* e = new QLineEdit(parent);
  e->setFrame((t.style & WS_BORDER) || (t.exStyle & WS_EX_CLIENTEDGE));
  e->setText(ToQ(t.text));
  e->setMaxLength(32767);
  return e;
}

QWidget* MakeCombo(const ControlTemplate& t, QWidget* parent) {
  auto* c = new ComboWidget(parent);
  uint32_t kind = t.style & 3;
  c->setEditable(kind != CBS_DROPDOWNLIST);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setDuplicatesEnabled(true);
  return c;
}

QWidget* MakeList(const ControlTemplate& t, QWidget* parent) {
  auto* l = new QListWidget(parent);
  if (t.style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (t.style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (t.style & LBS_NOSEL) l->setSelectionMode(QAbstractItemView::NoSelection);
  else l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSortingEnabled(t.style & LBS_SORT);
  return l;
}

QWidget* MakePlaceholder(const ControlTemplate& t, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  return f;
}

void RegisterBuiltins() {
  static std::once_flag once;
  std::call_once(once, [] {
    Classes()["static"] = {MakeStatic, [] { return static_cast<Window*>(new Static()); }};
    Classes()["button"] = {MakeButton, [] { return static_cast<Window*>(new Button()); }};
    Classes()["edit"] = {MakeEdit, [] { return static_cast<Window*>(new Edit()); }};
    Classes()["combobox"] = {MakeCombo, [] { return static_cast<Window*>(new ComboBox()); }};
    Classes()["listbox"] = {MakeList, [] { return static_cast<Window*>(new ListBox()); }};
  });
}


}  // namespace

void RegisterControlClass(const std::string& className, ControlClass c) {
  RegisterBuiltins();
  Classes()[Lower(className)] = std::move(c);
}

const ControlClass* FindControlClass(const std::string& className) {
  RegisterBuiltins();
  auto it = Classes().find(Lower(className));
  return it == Classes().end() ? nullptr : &it->second;
}

// Builds the controls of a template into a widget.
void BuildControls(QWidget* dw, const DialogTemplate& t, const DialogUnits& du) {
  QButtonGroup* group = nullptr;
  bool prevAutoRadio = false;
  std::vector<std::pair<QLabel*, QWidget*>> labels;  // labels waiting for a buddy
  QLabel* pendingLabel = nullptr;
  for (const ControlTemplate& c : t.controls) {
    const ControlClass* cc = FindControlClass(c.className);
    QWidget* w = cc ? cc->create(c, dw) : MakePlaceholder(c, dw);
    Rect px = du.ToPixels(c.rect);
    int h = px.Height();
    if (qobject_cast<QComboBox*>(w)) h = std::min(h, du.Y(14));
    w->setGeometry(px.left, px.top, px.Width(), h);
    Link& l = EnsureLink(w, c.id, c.style, c.className);
    l.exStyle = c.exStyle;
    bool statik = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || (!qobject_cast<QAbstractButton*>(w) && w->metaObject() == &QFrame::staticMetaObject);
    if (statik) w->setFocusPolicy(Qt::NoFocus);
    else w->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    auto* radio = dynamic_cast<RadioWidget*>(w);
    bool autoRadio = radio && (c.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (autoRadio) {
      if (!group || !prevAutoRadio || (c.style & WS_GROUP)) {
        group = new QButtonGroup(dw);
        group->setExclusive(true);
      }
      group->addButton(radio);
    }
    prevAutoRadio = autoRadio;
    if (pendingLabel && !statik) {
      pendingLabel->setBuddy(w);
      pendingLabel = nullptr;
    }
    if (auto* lab = qobject_cast<QLabel*>(w)) {
      if (!(c.style & SS_NOPREFIX) && lab->text().contains(QLatin1Char('&'))) {
        if (pendingLabel) pendingLabel->setText(pendingLabel->text());
        pendingLabel = lab;
      }
    }
    if (qobject_cast<QLabel*>(w) && (c.style & SS_TYPEMASK) == SS_ICON && !c.text.empty()) {
      // The text of an icon control names its icon: an id or a defined name.
      const QString text = ToQ(c.text);
      bool number = false;
      int64_t id = text.toLongLong(&number);
      if (!number) id = Resources().Define(text.toStdString(), 0);
      l.image = Icon::Load(id);
      ShowLabelImage(w, l.image);
    }
    w->setEnabled(!(c.style & WS_DISABLED));
    w->setVisible(c.style & WS_VISIBLE);
    ApplyStyle(w);
    WireControl(w);
  }
  (void)labels;
}

bool CreateChild(Window& self, Window& parent, const std::string& className, int id, std::u16string_view text,
                 const Rect& px, uint32_t style) {
  QWidget* pw = WidgetOf(&parent);
  if (!pw || self.Exists()) return false;
  const ControlClass* cc = FindControlClass(className);
  if (!cc) return false;
  ControlTemplate t;
  t.className = className;
  t.text = std::u16string(text);
  t.id = id;
  t.style = style | WS_CHILD;
  QWidget* w = cc->create(t, pw);
  w->setGeometry(px.left, px.top, px.Width(), px.Height());
  AdoptWidget(self, w, id, t.style, className);
  bool statik = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w);
  w->setFocusPolicy(statik ? Qt::NoFocus : (style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  w->setEnabled(!(style & WS_DISABLED));
  ApplyStyle(w);
  WireControl(w);
  w->setVisible(style & WS_VISIBLE);
  return true;
}

}  // namespace detail

using namespace detail;

DialogUnits DialogUnits::ForFont(const std::u16string& face, int pointSize, int weight, bool italic) {
  Font f;
  f.face = face;
  f.height = pointSize * 10;
  f.weight = weight;
  f.italic = italic;
  TextMetrics m = f.Metrics();
  DialogUnits du;
  du.cx = m.aveCharWidth > 0 ? m.aveCharWidth : 6;
  du.cy = m.height > 0 ? m.height : 13;
  return du;
}

DialogUnits DialogUnits::ForTemplate(const DialogTemplate& t) {
  return ForFont(t.fontFace, t.fontPointSize, t.fontWeight, t.fontItalic);
}

static int MulDiv(int a, int b, int c) {
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}

int DialogUnits::X(int du) const { return MulDiv(du, cx, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, cy, 8); }
Rect DialogUnits::ToPixels(const Rect& r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }

bool GetDialogTemplateSize(int64_t id, Size& size) {
  auto t = FindDialogTemplate(id);
  if (!t) return false;
  DialogUnits du = DialogUnits::ForTemplate(*t);
  size = {du.X(t->rect.Width()), du.Y(t->rect.Height())};
  return true;
}

Dialog::Dialog(int64_t templateId, Window* parent) : templateId_(templateId), parent_(parent) {}

void Dispatch::Activate(Dialog* d, int state, Window* other, bool minimized) { d->OnActivate(state, other, minimized); }

void Dialog::SetMinimumTrackSize(int width, int height) {
  QWidget* w = WidgetOf(this);
  if (!w || !(GetStyle() & WS_THICKFRAME)) return;
  w->setMinimumSize(std::max(0, width), std::max(0, height));
}

Size Dialog::GetMinimumTrackSize() const {
  QWidget* w = WidgetOf(this);
  if (!w) return {};
  return {w->minimumWidth(), w->minimumHeight()};
}

Dialog::~Dialog() { DestroyBuilt(); }

std::shared_ptr<const DialogTemplate> Dialog::GetTemplate() const { return FindDialogTemplate(templateId_); }

bool Dialog::Build() {
  if (Exists()) return true;
  EnsureGuiApplication();
  auto t = GetTemplate();
  if (!t) return false;
  QWidget* pw = WidgetOf(parent_);
  if (!pw && GetMainWindow()) pw = WidgetOf(GetMainWindow());
  if (pw) pw = pw->window();
  auto* dw = new DialogWidget(pw, this);
  AdoptWidget(*this, dw, 0, t->style, "Dialog");
  Link* l = LinkOf(dw);
  l->exStyle = t->exStyle;
  l->quiet = true;
  Font f;
  f.face = t->fontFace;
  f.height = t->fontPointSize * 10;
  f.weight = t->fontWeight;
  f.italic = t->fontItalic;
  dw->setFont(ToQFont(f));
  DialogUnits du = DialogUnits::ForTemplate(*t);
  dw->setWindowTitle(ToQ(t->caption));
  int w = du.X(t->rect.Width()), h = du.Y(t->rect.Height());
  if (t->style & WS_THICKFRAME) dw->resize(w, h);
  else dw->setFixedSize(w, h);
  BuildControls(dw, *t, du);
  l->quiet = false;
  return true;
}

void Dialog::DestroyBuilt() {
  if (Exists()) DestroyWindow();
}

int Dialog::DoModal() {
  if (!Build()) return -1;
  modal_ = true;
  ended_ = false;
  result_ = -1;
  auto* dw = static_cast<QDialog*>(WidgetOf(this));
  bool focusFirst = OnInitDialog();
  if (initHook_) initHook_(*this);
  if (!Exists()) {
    modal_ = false;
    return result_;
  }
  if (focusFirst) {
    if (Window* first = GetNextTabItem(nullptr)) GotoDlgCtrl(first);
  }
  ModalScripts& s = Scripts();
  if (!s.dialogs.empty()) {
    auto script = std::move(s.dialogs.front());
    s.dialogs.pop_front();
    QPointer<QDialog> guard(dw);
    QTimer::singleShot(0, dw, [this, guard, script] {
      if (guard) script(*this);
    });
  } else if (const auto& standIn = GetDesktopStandIn().dialog) {
    auto answer = standIn;
    QPointer<QDialog> guard(dw);
    QTimer::singleShot(0, dw, [this, guard, answer] {
      if (guard) answer(*this);
    });
  } else if (s.unscripted) {
    auto un = s.unscripted;
    QPointer<QDialog> guard(dw);
    std::u16string what = u"dialog " + FromQ(QString::number(templateId_));
    QTimer::singleShot(0, dw, [this, guard, un, what] {
      if (guard) EndDialog(un(what));
    });
  }
  if (!ended_) {
    dw->setModal(true);
    ModalStateScope state(this);
    dw->exec();
  }
  DestroyBuilt();
  modal_ = false;
  return result_;
}

bool Dialog::Create() {
  if (!Build()) return false;
  modal_ = false;
  bool focusFirst = OnInitDialog();
  if (initHook_) initHook_(*this);
  if (!Exists()) return false;
  QWidget* dw = WidgetOf(this);
  if (focusFirst) {
    if (Window* first = GetNextTabItem(nullptr)) GotoDlgCtrl(first);
  }
  dw->show();
  return true;
}

bool Dialog::Create(int64_t templateId, Window* parent) {
  if (Exists()) return false;
  templateId_ = templateId;
  parent_ = parent;
  return Create();
}

void Dialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  auto* dw = qobject_cast<QDialog*>(WidgetOf(this));
  if (!dw) return;
  if (modal_) dw->done(result);
  else dw->hide();
}

bool Dialog::IsModal() const { return modal_; }

struct ModalStateScope::Entered {
  std::vector<std::pair<QPointer<QWidget>, Dialog*>> dialogs;
};

ModalStateScope::ModalStateScope(const Window* running) : entered_(std::make_unique<Entered>()) {
  if (!HasGuiApplication()) return;
  // The running window and its owners stay as they are: Qt disables the
  // windows a window owns with it, and the modality blocks the owners already.
  std::vector<const QWidget*> owners;
  for (const QWidget* a = running ? WidgetOf(running) : nullptr; a; a = a->parentWidget()) owners.push_back(a);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || std::find(owners.begin(), owners.end(), w) != owners.end()) continue;
    auto* d = dynamic_cast<Dialog*>(detail::HandleOf(w));
    if (!d || d == running || d->IsModal() || d->inModalState_) continue;
    d->inModalState_ = true;
    entered_->dialogs.emplace_back(w, d);
  }
  // Entered only once all are marked: a dialog's own handling may open
  // windows of its own.
  for (auto& [w, d] : entered_->dialogs)
    if (w) d->BeginModalState();
}

ModalStateScope::~ModalStateScope() {
  for (auto& [w, d] : entered_->dialogs) {
    if (!w || detail::HandleOf(w) != d) continue;  // gone while the loop ran
    d->inModalState_ = false;
    d->EndModalState();
  }
}

bool Dialog::OnInitDialog() { return true; }

bool Dialog::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::CheckRadioButton(int first, int last, int check) {
  // check the chosen one first, so an exclusive group never passes through "none"
  if (Window* c = GetDlgItem(check); c && check >= first && check <= last) SetButtonChecked(WidgetOf(c), true);
  for (int id = first; id <= last; ++id) {
    if (id == check) continue;
    if (Window* b = GetDlgItem(id)) SetButtonChecked(WidgetOf(b), false);
  }
}

int Dialog::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id) {
    auto* b = qobject_cast<QAbstractButton*>(WidgetOf(GetDlgItem(id)));
    if (b && b->isChecked()) return id;
  }
  return 0;
}

void Dialog::SetDefID(int id) {
  QWidget* dw = WidgetOf(this);
  if (!dw) return;
  for (QPushButton* p : dw->findChildren<QPushButton*>()) {
    Link* l = LinkOf(p);
    bool def = l && l->id == id;
    p->setDefault(def);
    if (l) l->style = (l->style & ~BS_TYPEMASK) | (def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  }
}

int Dialog::GetDefID() const {
  QWidget* dw = WidgetOf(this);
  if (!dw) return 0;
  for (QPushButton* p : dw->findChildren<QPushButton*>()) {
    if (p->isDefault()) {
      Link* l = LinkOf(p);
      return l ? l->id : 0;
    }
  }
  return 0;
}

void Dialog::GotoDlgCtrl(Window* control) {
  QWidget* w = WidgetOf(control);
  if (!w) return;
  w->setFocus(Qt::TabFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

Rect Dialog::MapDialogRect(const Rect& r) const {
  auto t = GetTemplate();
  if (!t) return r;
  return DialogUnits::ForTemplate(*t).ToPixels(r);
}

}  // namespace plat
