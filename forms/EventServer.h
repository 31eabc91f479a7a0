// CEventServer: the small dispatcher of every field and of the program's
// menu. Owners subscribe a handler for one event code and a range of control
// or command ids; firing walks the subscriptions from the newest to the
// oldest and stops at the first handler that answers non-zero.
//
// Event codes: 1 clicked, 2 selection changed, 3 value changed (stored),
// 4 double-click, 5 item checked, 6 menu opened, 7 menu command, 10 edit
// text changed, 11 files dropped; the code space is open.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {
class Window;
}

// One event as a handler sees it; built on the stack per call, not to be kept.
struct zEvent {
  plat::Window* sender = nullptr;
  uint32_t id = 0;
  int parameter = 0;
  void* data = nullptr;
  int code = 0;
};

enum : int {
  kEventClicked = 1,
  kEventSelChanged = 2,
  kEventChanged = 3,
  kEventDoubleClick = 4,
  kEventChecked = 5,
  kEventMenuOpened = 6,
  kEventMenuCommand = 7,
  kEventEditChanged = 10,
  kEventFilesDropped = 11,
};

struct SEventRegistration {
  uint32_t firstId = 0;  // 0: any id
  uint32_t lastId = 0;
  std::function<int(zEvent*)> handler;
  int code = 0;
  void* owner = nullptr;  // consulted only by RemoveHandlers
};

class CEventServer {
 public:
  CEventServer() = default;
  virtual ~CEventServer() = default;

  void AddHandler(const SEventRegistration& registration);
  // Binds a member function of an owner.
  template <class C>
  void AddHandler(int code, uint32_t firstId, uint32_t lastId, C* owner, int (C::*member)(zEvent*)) {
    AddHandler(SEventRegistration{firstId, lastId, [owner, member](zEvent* e) { return (owner->*member)(e); }, code, owner});
  }
  void Fire(plat::Window* sender, int code, uint32_t id, int parameter = 0, void* data = nullptr);
  // Raises "value changed" (code 3) on a server as a field does after it
  // stored a value: nothing when the server is absent, switched off or has no
  // handlers; otherwise the walk of Fire, answering the first non-zero
  // answer (0 when none claims it).
  static int RaiseKind3(CEventServer* server, plat::Window* sender, uint32_t id);
  // Removes every subscription of the code made by the owner, keeping the
  // others in their order; answers how many went.
  size_t RemoveHandlers(int code, const void* owner);

  bool IsEnabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }
  size_t GetCount() const { return registrations_.size(); }

 private:
  int Raise(plat::Window* sender, int code, uint32_t id, int parameter, void* data);

  std::vector<SEventRegistration> registrations_;
  bool enabled_ = true;
};

// The subscription mixins of the field kinds: each installs a plain callable
// that never claims the event.
class CQdFieldClickedMixin {
 public:
  void setNotifyClicked(std::function<void()> f);
  void setNotifyClicked(std::function<void(unsigned)> f);  // called with the id that fired
  void setNotifyDoubleClick(std::function<void()> f);
  CEventServer& GetClickedServer() { return clickedServer_; }

 protected:
  CEventServer clickedServer_;
};

class CQdFieldSelChangedMixin {
 public:
  void setNotifySelChanged(std::function<void()> f);
  CEventServer& GetSelChangedServer() { return selChangedServer_; }

 protected:
  CEventServer selChangedServer_;
};

class CQdFieldChangedMixin {
 public:
  void setNotifyChanged(std::function<void()> f);
  CEventServer& GetChangedServer() { return changedServer_; }

 protected:
  CEventServer changedServer_;
};

class CQdFieldCheckedMixin {
 public:
  void setNotifyChecked(std::function<void()> f);
  CEventServer& GetCheckedServer() { return checkedServer_; }

 protected:
  CEventServer checkedServer_;
};
