#include "forms/QdMenu.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

void CQdMenu::FireCommand(plat::Window* frame, uint32_t commandId) { server_.Fire(frame, kEventMenuCommand, commandId, 0, nullptr); }

void CQdMenu::FireMenuInit(plat::Window* frame, uint32_t id, int parameter, void* data) {
  if (frameRefresh_) frameRefresh_();
  server_.Fire(frame, kEventMenuOpened, id, parameter, data);
}

void CQdMenu::AddCommand(std::function<int(zEvent*)> handler, void* owner, uint32_t firstId, uint32_t lastId) {
  server_.AddHandler(SEventRegistration{firstId, lastId, std::move(handler), kEventMenuCommand, owner});
}

bool CQdMenu::AttachToFrame(plat::Window* frame, std::function<bool()> closing) {
  if (!AttachTo(frame)) return false;
  SetCommandHandler([this, frame, closing](int id, plat::CommandSource source) {
    RouteFrameCommand(this, frame, static_cast<uint32_t>(id), static_cast<int>(source), closing && closing());
  });
  SetOpenHandler([this, frame](int popup) {
    if (popup < 0) RouteMenuOpening(this, frame);
    else RoutePopupOpening(this, frame);
  });
  return true;
}

bool RouteFrameCommand(CQdMenu* menu, plat::Window* frame, uint32_t id, int notifyCode, bool closing) {
  if (!menu || id == 0 || (notifyCode != 0 && notifyCode != 1) || closing) return false;
  menu->FireCommand(frame, id);
  return true;
}

void RouteMenuOpening(CQdMenu* menu, plat::Window* frame) {
  if (menu) menu->FireMenuInit(frame, 0, 0, nullptr);
}

void RoutePopupOpening(CQdMenu* menu, plat::Window* frame) {
  if (!menu) return;
  menu->FireMenuInit(frame, 6, 0, nullptr);
  if (plat::Window* focus = plat::GetFocusWindow()) focus->PostKillFocus();
}
