// Inside the window layer only: how plat:: objects meet the Qt widgets. Every
// widget the layer made or knows carries a Link (a child QObject) with its
// control id, its style bits, its default handle and its permanent object.
// New control kinds (list views, grids, tabs ...) register a factory here so
// that dialog templates can name their window class.
#pragma once
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Font.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

namespace plat {

class Dialog;

struct Window::Impl {
  QPointer<QWidget> widget;
  bool owns = false;           // this object created the widget and destroys it
  QObject* receiver = nullptr; // posted messages (owned)
  std::map<std::type_index, std::function<void(const void*)>> posted;
};

namespace detail {

class Link : public QObject {
 public:
  explicit Link(QWidget* w);
  ~Link() override;
  QWidget* widget;
  int id = IDC_STATIC;
  uint32_t style = 0, exStyle = 0;
  std::string className;
  Window* handle = nullptr;    // default handle (owned, deleted with the widget)
  Window* attached = nullptr;  // permanent object (not owned)
  bool dying = false;
  bool destroyNoticed = false;  // OnDestroy of the permanent object has run (or is running)
  bool quiet = false;          // programmatic change under way: no notifications
  bool hasBackground = false;  // a colour set with SetBackgroundColor
  Color background = 0;
  bool applied = false;        // our palette is applied
  Color appliedColor = 0;
  int limitText = 0;           // multi-line edits: our own limit
  bool wired = false;          // signals and event filter installed
  Icon bigIcon, smallIcon;     // the window's icons (top-level windows show them)
  Icon image;                  // the picture of a button or a static control
  Icon hoverImage;             // a button's picture while the mouse is over it
  bool hovering = false;
};

Link* LinkOf(const QWidget* w);
Link& EnsureLink(QWidget* w, int id, uint32_t style, const std::string& className);
// The permanent object of the widget, else its default handle (made on
// demand); null for null or for widgets the layer does not know.
Window* HandleOf(const QWidget* w);
QWidget* WidgetOf(const Window* w);
// Binds a newly created widget to the object that created it.
void AdoptWidget(Window& owner, QWidget* w, int id, uint32_t style, const std::string& className);

// Signals and the event filter of a control, by widget type.
void WireControl(QWidget* w);
// Reflects a notification to the control's permanent object, then tells the
// nearest ancestor with a permanent object through OnCommand.
void Notify(QWidget* control, int code);
void ApplyBackground(QWidget* w);
// The window colour of a pane or frame client: the button face.
void SetFaceBackground(QWidget* w);
void ApplyStyle(QWidget* w);
// Destroys a widget tree the way windows are destroyed: the focus leaves it
// first (kill-focus handlers run while everything exists); the dialogs it
// owns are destroyed whole; OnDestroy runs once for each permanent object of
// the tree, the top's first, parents before their children; then nothing
// more is delivered to it and it is deleted.
void DestroyWidgetTree(QWidget* top);
// A document window about to go away while it is the active one hands the
// front and the keyboard focus to the window just beneath it.
void HandOverFront(QWidget* top);
void DoMnemonic(QWidget* w);
int VirtualKeyOf(int qtKey);
void SetButtonChecked(QWidget* button, bool checked);

QString ToQ(std::u16string_view s);
std::u16string FromQ(const QString& s);
QFont ToQFont(const Font& f);
Font FromQFont(const QFont& f);

// Control classes of dialog templates.
struct ControlClass {
  std::function<QWidget*(const ControlTemplate& t, QWidget* parent)> create;
  std::function<Window*()> makeHandle;  // a typed default handle
};
void RegisterControlClass(const std::string& className, ControlClass c);
const ControlClass* FindControlClass(const std::string& className);
// Builds a template's controls into a widget, converting dialog units.
void BuildControls(QWidget* dialog, const DialogTemplate& t, const DialogUnits& du);
// Creates one control of a class in parent's window at run time, owned by self.
bool CreateChild(Window& self, Window& parent, const std::string& className, int id, std::u16string_view text,
                 const Rect& pixels, uint32_t style);

// Calls into the protected handlers of plat::Window.
struct Dispatch {
  static void SetFocus(Window* w, Window* previous) { w->OnFocusIn(previous); }
  static void KillFocus(Window* w, Window* next) { w->OnFocusOut(next); }
  static void Reflect(Window* w, int code) { w->OnReflectedNotify(code); }
  static bool Command(Window* w, int id, int code) { return w->OnCommand(id, code); }
  static bool Char(Window* w, char32_t c) { return w->OnChar(c); }
  static void KeyDown(Window* w, int vk) { w->OnKeyDown(vk); }
  static void KeyUp(Window* w, int vk) { w->OnKeyUp(vk); }
  static bool Paste(Window* w) { return w->OnPaste(); }
  static bool CtlColor(Window* w, Color& c) { return w->OnCtlColor(c); }
  static void Message(Window* w, unsigned m, int64_t a, int64_t b) { w->OnMessage(m, a, b); }
  static void Destroy(Window* w) { w->OnDestroy(); }
  static void Activate(Dialog* d, int state, Window* other, bool minimized);
  static void Posted(Window* w, std::type_index t, const void* p);
};

// Script hooks of the test harness: the next modal dialogs and message boxes
// are handed to these instead of waiting for a person.
struct ModalScripts {
  std::deque<std::function<void(Dialog&)>> dialogs;
  std::deque<std::function<int(const MessageBoxInfo&)>> boxes;
  // Called when a modal loop starts and no script is queued; answers the
  // result that ends it at once. Unset: the loop waits for the user.
  std::function<int(const std::u16string& what)> unscripted;
  std::vector<MessageBoxInfo> shownBoxes;
};
ModalScripts& Scripts();

}  // namespace detail
}  // namespace plat
