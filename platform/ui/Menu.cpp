#include "platform/ui/Menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct Menu::Impl {
  int64_t resourceId = 0;
  std::vector<QMenu*> popups;  // owned
  QPointer<QMenuBar> bar;
  Window* frame = nullptr;
  std::vector<QPointer<QShortcut>> shortcuts;
  std::function<void(int, CommandSource)> onCommand;
  std::function<void(int)> onOpen;
  Menu* self = nullptr;

  void Fill(QMenu* m, const std::vector<MenuItemTemplate>& items, int top) {
    for (const auto& it : items) {
      if (it.separator) {
        m->addSeparator();
      } else if (!it.items.empty() || it.id == 0) {
        QMenu* sub = m->addMenu(ToQ(it.text));
        sub->menuAction()->setEnabled(!it.grayed && !it.inactive);
        Fill(sub, it.items, top);
        Hook(sub, top);
      } else {
        AddAction(m, it.id, it.text, !it.grayed && !it.inactive, it.checked);
      }
    }
  }

  QAction* AddAction(QMenu* m, int id, const std::u16string& text, bool enabled, bool checked,
                     QAction* before = nullptr) {
    auto* a = new QAction(ToQ(text), m);
    m->insertAction(before, a);  // no `before`: at the end
    a->setData(id);
    a->setEnabled(enabled);
    a->setCheckable(checked);
    a->setChecked(checked);
    QObject::connect(a, &QAction::triggered, a, [this, id] {
      if (onCommand) onCommand(id, CommandSource::Menu);
    });
    return a;
  }

  // The index of the bar's popup a popup or submenu belongs to, or -1. Taken
  // when it opens: a popup inserted into the bar moves the ones after it.
  int TopOf(QMenu* m) const {
    for (QObject* o = m; o; o = o->parent())
      for (size_t i = 0; i < popups.size(); ++i)
        if (popups[i] == o) return static_cast<int>(i);
    return -1;
  }

  void Hook(QMenu* m, int /*top*/) {
    QObject::connect(m, &QMenu::aboutToShow, m, [this, m] {
      const int top = TopOf(m);
      bool isTop = top >= 0 && popups[static_cast<size_t>(top)] == m;
      if (isTop && onOpen) onOpen(-1);
      if (onOpen) onOpen(top);
    });
  }

  void All(QMenu* m, const std::function<void(QAction*)>& f) const {
    for (QAction* a : m->actions()) {
      f(a);
      if (a->menu()) All(a->menu(), f);
    }
  }

  QAction* Find(int id) const {
    QAction* found = nullptr;
    for (QMenu* p : popups) {
      All(p, [&](QAction* a) {
        if (!found && !a->menu() && !a->isSeparator() && a->data().toInt() == id) found = a;
      });
    }
    return found;
  }

  // The popup of the bar that holds the command (in it or a submenu), or -1.
  int TopPopupOf(int id) const {
    for (size_t i = 0; i < popups.size(); ++i) {
      bool found = false;
      All(popups[i], [&](QAction* a) {
        if (!a->menu() && !a->isSeparator() && a->data().toInt() == id) found = true;
      });
      if (found) return static_cast<int>(i);
    }
    return -1;
  }

  // The popup a path names, or null.
  QMenu* Resolve(const PopupPath& path) const {
    if (path.empty() || path[0] < 0 || path[0] >= static_cast<int>(popups.size())) return nullptr;
    QMenu* m = popups[static_cast<size_t>(path[0])];
    for (size_t level = 1; level < path.size(); ++level) {
      const QList<QAction*> items = m->actions();
      if (path[level] < 0 || path[level] >= items.size()) return nullptr;
      m = items[path[level]]->menu();
      if (!m) return nullptr;
    }
    return m;
  }

  // The popup and the action at a position of it (null action: the end).
  bool At(const PopupPath& path, int position, QMenu*& m, QAction*& before) const {
    m = Resolve(path);
    if (!m) return false;
    const QList<QAction*> items = m->actions();
    if (position < 0 || position > items.size()) return false;
    before = position < items.size() ? items[position] : nullptr;
    return true;
  }

  static void Describe(QMenu* m, std::vector<MenuItemInfo>& out) {
    for (QAction* a : m->actions()) {
      MenuItemInfo info;
      info.isSeparator = a->isSeparator();
      info.enabled = a->isEnabled();
      if (QMenu* sub = a->menu()) {
        info.isPopup = true;
        info.text = FromQ(sub->title());
        Describe(sub, info.children);
      } else if (!info.isSeparator) {
        info.id = a->data().toInt();
        info.text = FromQ(a->text());
        info.checked = a->isChecked();
      }
      out.push_back(std::move(info));
    }
  }

  void Clear() {
    for (QPointer<QShortcut>& s : shortcuts) delete s.data();
    shortcuts.clear();
    if (bar) delete bar.data();
    for (QMenu* p : popups) delete p;
    popups.clear();
    frame = nullptr;
  }
};

Menu::Menu() : impl_(std::make_unique<Impl>()) { impl_->self = this; }
Menu::~Menu() { DestroyMenu(); }

bool Menu::LoadMenu(int64_t resourceId) {
  auto t = FindMenuTemplate(resourceId);
  if (!t) return false;
  EnsureGuiApplication();
  DestroyMenu();
  impl_->resourceId = resourceId;
  int index = 0;
  for (const auto& it : t->items) {
    auto* m = new QMenu(ToQ(it.text));
    m->menuAction()->setEnabled(!it.grayed && !it.inactive);
    impl_->popups.push_back(m);
    impl_->Fill(m, it.items, index);
    impl_->Hook(m, index);
    ++index;
  }
  return true;
}

void Menu::DestroyMenu() {
  impl_->Clear();
  impl_->resourceId = 0;
}

bool Menu::Exists() const { return impl_->resourceId != 0 || !impl_->popups.empty(); }
int64_t Menu::GetResourceId() const { return impl_->resourceId; }

bool Menu::AttachTo(Window* frame) {
  if (impl_->bar) {
    for (QMenu* p : impl_->popups) impl_->bar->removeAction(p->menuAction());
    delete impl_->bar.data();
  }
  impl_->frame = nullptr;
  if (!frame) return true;
  QWidget* w = WidgetOf(frame);
  if (!w) return false;
  QMenuBar* bar = nullptr;
  if (auto* mw = qobject_cast<QMainWindow*>(w)) {
    bar = new QMenuBar(mw);
    mw->setMenuBar(bar);
  } else {
    bar = new QMenuBar(w);
    bar->setGeometry(0, 0, w->width(), bar->sizeHint().height());
    bar->show();
  }
  for (QMenu* p : impl_->popups) bar->addMenu(p);
  impl_->bar = bar;
  impl_->frame = frame;
  return true;
}

Window* Menu::GetFrame() const { return impl_->frame && impl_->frame->Exists() ? impl_->frame : nullptr; }

bool Menu::LoadAccelerators(int64_t resourceId) {
  auto t = FindAcceleratorTable(resourceId);
  QWidget* w = WidgetOf(GetFrame());
  if (!t || !w) return false;
  for (const AcceleratorEntry& e : t->entries) {
    int key = e.key;
    int qk = 0;
    if (e.virtKey) {
      if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) qk = key;
      else if (key >= 0x70 && key <= 0x87) qk = Qt::Key_F1 + (key - 0x70);
      else if (key == 0x2E) qk = Qt::Key_Delete;
      else if (key == 0x2D) qk = Qt::Key_Insert;
      else if (key == 0x0D) qk = Qt::Key_Return;
      else if (key == 0x1B) qk = Qt::Key_Escape;
      else if (key == 0x08) qk = Qt::Key_Backspace;
      else if (key == 0x09) qk = Qt::Key_Tab;
      else continue;
    } else {
      qk = QChar(static_cast<char16_t>(key)).toUpper().unicode();
    }
    int mods = (e.control ? int(Qt::CTRL) : 0) | (e.shift ? int(Qt::SHIFT) : 0) | (e.alt ? int(Qt::ALT) : 0);
    auto* s = new QShortcut(QKeySequence(qk | mods), w);
    s->setContext(Qt::WindowShortcut);
    int id = e.id;
    QObject::connect(s, &QShortcut::activated, s, [this, id] {
      // As before a popup shows, the handlers enable and grey the items
      // first: a command greyed now has no accelerator, one enabled since
      // the menu was last opened has.
      const int top = impl_->TopPopupOf(id);
      if (top >= 0 && impl_->onOpen) {
        impl_->onOpen(-1);
        impl_->onOpen(top);
      }
      QAction* a = impl_->Find(id);
      if (a && !a->isEnabled()) return;
      if (impl_->onCommand) impl_->onCommand(id, CommandSource::Accelerator);
    });
    impl_->shortcuts.push_back(s);
  }
  return true;
}

bool Menu::HasItem(int id) const { return impl_->Find(id) != nullptr; }

bool Menu::EnableItem(int id, bool enable) {
  QAction* a = impl_->Find(id);
  if (!a) return false;
  a->setEnabled(enable);
  return true;
}

bool Menu::IsItemEnabled(int id) const {
  QAction* a = impl_->Find(id);
  return a && a->isEnabled();
}

bool Menu::CheckItem(int id, bool check) {
  QAction* a = impl_->Find(id);
  if (!a) return false;
  a->setCheckable(true);
  a->setChecked(check);
  return true;
}

bool Menu::IsItemChecked(int id) const {
  QAction* a = impl_->Find(id);
  return a && a->isChecked();
}

bool Menu::SetItemText(int id, std::u16string_view text) {
  QAction* a = impl_->Find(id);
  if (!a) return false;
  a->setText(ToQ(text));
  return true;
}

std::u16string Menu::GetItemText(int id) const {
  QAction* a = impl_->Find(id);
  return a ? FromQ(a->text()) : std::u16string();
}

bool Menu::InsertBarPopup(int position, std::u16string_view title) {
  if (position < 0 || position > GetPopupCount()) return false;
  EnsureGuiApplication();
  auto* m = new QMenu(ToQ(title));
  QMenu* before = position < GetPopupCount() ? impl_->popups[static_cast<size_t>(position)] : nullptr;
  impl_->popups.insert(impl_->popups.begin() + position, m);
  if (impl_->bar) impl_->bar->insertMenu(before ? before->menuAction() : nullptr, m);
  impl_->Hook(m, position);
  return true;
}

int Menu::FindPopupOf(int id) const { return impl_->TopPopupOf(id); }

int Menu::GetPopupCount() const { return static_cast<int>(impl_->popups.size()); }

std::u16string Menu::GetPopupText(int index) const {
  if (index < 0 || index >= GetPopupCount()) return {};
  return FromQ(impl_->popups[static_cast<size_t>(index)]->title());
}

bool Menu::AppendItem(int popupIndex, int id, std::u16string_view text) {
  return AppendItem(PopupPath{popupIndex}, id, text);
}

bool Menu::RemoveItem(int id) {
  QAction* a = impl_->Find(id);
  if (!a) return false;
  delete a;
  return true;
}

int Menu::GetItemCount(const PopupPath& popup) const {
  QMenu* m = impl_->Resolve(popup);
  return m ? static_cast<int>(m->actions().size()) : -1;
}

bool Menu::InsertItem(const PopupPath& popup, int position, int id, std::u16string_view text) {
  QMenu* m = nullptr;
  QAction* before = nullptr;
  if (id < 0 || !impl_->At(popup, position, m, before)) return false;
  if (id == 0) m->insertSeparator(before);
  else impl_->AddAction(m, id, std::u16string(text), true, false, before);
  return true;
}

bool Menu::AppendItem(const PopupPath& popup, int id, std::u16string_view text) {
  const int count = GetItemCount(popup);
  return count >= 0 && InsertItem(popup, count, id, text);
}

bool Menu::InsertPopup(const PopupPath& popup, int position, std::u16string_view title) {
  QMenu* m = nullptr;
  QAction* before = nullptr;
  if (!impl_->At(popup, position, m, before)) return false;
  auto* sub = new QMenu(ToQ(title), m);
  m->insertMenu(before, sub);
  impl_->Hook(sub, popup[0]);
  return true;
}

bool Menu::DeleteItemAt(const PopupPath& popup, int position) {
  QMenu* m = nullptr;
  QAction* a = nullptr;
  if (!impl_->At(popup, position, m, a) || !a) return false;
  QMenu* sub = a->menu();
  if (sub && sub->parent() == m) delete sub;  // its menu action leaves with it
  else if (sub) m->removeAction(a);
  else delete a;
  return true;
}

bool Menu::CheckItemAt(const PopupPath& popup, int position, bool check) {
  QMenu* m = nullptr;
  QAction* a = nullptr;
  if (!impl_->At(popup, position, m, a) || !a || a->isSeparator() || a->menu()) return false;
  a->setCheckable(true);
  a->setChecked(check);
  return true;
}

std::vector<MenuItemInfo> Menu::GetItems(const PopupPath& popup) const {
  std::vector<MenuItemInfo> out;
  if (QMenu* m = impl_->Resolve(popup)) Impl::Describe(m, out);
  return out;
}

void Menu::SetCommandHandler(std::function<void(int, CommandSource)> handler) { impl_->onCommand = std::move(handler); }
void Menu::SetOpenHandler(std::function<void(int)> handler) { impl_->onOpen = std::move(handler); }

bool Menu::Choose(int id) {
  QAction* a = impl_->Find(id);
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

void Menu::AnnounceOpening(int popupIndex) {
  if (popupIndex < 0 || popupIndex >= GetPopupCount()) return;
  emit impl_->popups[static_cast<size_t>(popupIndex)]->aboutToShow();
}

}  // namespace plat
