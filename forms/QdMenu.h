// CQdMenu: the program's main menu with its event server. The main frame
// routes every menu or accelerator command (code 7) and every opening of the
// menu (code 6, id 0) or of a popup (code 6, id 6) into it; owners subscribe
// by command id. The routing rules of the frame are the Route* functions.
#pragma once
#include <functional>

#include "forms/EventServer.h"
#include "platform/ui/Menu.h"

class CQdMenu : public plat::Menu {
 public:
  CQdMenu() = default;
  ~CQdMenu() override = default;

  void FireCommand(plat::Window* frame, uint32_t commandId);
  void FireMenuInit(plat::Window* frame, uint32_t id, int parameter, void* data);

  template <class Owner>
  void AddCommand(Owner* owner, int (Owner::*member)(zEvent*), uint32_t firstId, uint32_t lastId = 0) {
    server_.AddHandler(kEventMenuCommand, firstId, lastId, owner, member);
  }
  void AddCommand(std::function<int(zEvent*)> handler, void* owner, uint32_t firstId, uint32_t lastId = 0);

  CEventServer& GetServer() { return server_; }
  // The frame's own refresh of its commands' state and window list, run
  // when the menu or a popup opens before any subscriber is told, so that
  // the families' handlers see the current state and have the last word.
  void SetFrameRefresh(std::function<void()> refresh) { frameRefresh_ = std::move(refresh); }

  // Shows the menu on the frame and routes its commands and openings here
  // (the frame's rules below); `closing` tells whether the program closes.
  bool AttachToFrame(plat::Window* frame, std::function<bool()> closing);

 private:
  CEventServer server_;
  std::function<void()> frameRefresh_;
};

// The frame's command rule: only commands of a menu or an accelerator
// (notification code 0 or 1) with a non-zero id, while the frame's current
// menu is a CQdMenu and the program is not closing, reach the menu. Answers
// whether the command was fired.
bool RouteFrameCommand(CQdMenu* currentMenu, plat::Window* frame, uint32_t id, int notifyCode, bool closing);
// The menu opens: code 6 with id 0 to every subscription.
void RouteMenuOpening(CQdMenu* currentMenu, plat::Window* frame);
// A popup opens: code 6 with id 6, then the window with the keyboard focus is
// told (posted) that it lost the focus, so that a field being edited stores
// its value before a command of the popup runs; the focus itself stays.
void RoutePopupOpening(CQdMenu* currentMenu, plat::Window* frame);
