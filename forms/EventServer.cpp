#include "forms/EventServer.h"

void CEventServer::AddHandler(const SEventRegistration& r) { registrations_.push_back(r); }

size_t CEventServer::RemoveHandlers(int code, const void* owner) {
  const size_t before = registrations_.size();
  std::erase_if(registrations_, [&](const SEventRegistration& r) { return r.code == code && r.owner == owner; });
  return before - registrations_.size();
}

void CEventServer::Fire(plat::Window* sender, int code, uint32_t id, int parameter, void* data) {
  Raise(sender, code, id, parameter, data);
}

int CEventServer::RaiseKind3(CEventServer* server, plat::Window* sender, uint32_t id) {
  return server ? server->Raise(sender, kEventChanged, id, 0, nullptr) : 0;
}

int CEventServer::Raise(plat::Window* sender, int code, uint32_t id, int parameter, void* data) {
  if (registrations_.empty() || !enabled_) return 0;
  // Only the subscriptions that exist now are visited; a handler may add more.
  for (size_t i = registrations_.size(); i-- > 0;) {
    // A handler may have removed subscriptions behind the walk.
    if (i >= registrations_.size()) continue;
    if (registrations_[i].code != code) continue;
    const uint32_t first = registrations_[i].firstId, last = registrations_[i].lastId;
    bool match = first == 0 || id == first || id == 0 || (first < id && id <= last);
    if (!match) continue;
    zEvent e;
    e.sender = sender;
    e.code = code;
    e.data = data;
    if (id != 0) {
      e.id = id;
      e.parameter = parameter;
    } else {
      e.id = first;
      e.parameter = static_cast<int>(last);
    }
    // Copy: the list may grow (and move) while the handler runs.
    std::function<int(zEvent*)> handler = registrations_[i].handler;
    if (const int answer = handler(&e); answer != 0) return answer;  // an empty handler throws bad_function_call
  }
  return 0;
}

namespace {
SEventRegistration Plain(int code, std::function<void()> f) {
  return SEventRegistration{0, 0, [f = std::move(f)](zEvent*) {
                              f();
                              return 0;
                            },
                            code, nullptr};
}
}  // namespace

void CQdFieldClickedMixin::setNotifyClicked(std::function<void()> f) { clickedServer_.AddHandler(Plain(kEventClicked, std::move(f))); }

void CQdFieldClickedMixin::setNotifyClicked(std::function<void(unsigned)> f) {
  clickedServer_.AddHandler(SEventRegistration{0, 0, [f = std::move(f)](zEvent* e) {
                                                 f(e->id);
                                                 return 0;
                                               },
                                               kEventClicked, nullptr});
}

void CQdFieldClickedMixin::setNotifyDoubleClick(std::function<void()> f) {
  clickedServer_.AddHandler(Plain(kEventDoubleClick, std::move(f)));
}

void CQdFieldSelChangedMixin::setNotifySelChanged(std::function<void()> f) {
  selChangedServer_.AddHandler(Plain(kEventSelChanged, std::move(f)));
}

void CQdFieldChangedMixin::setNotifyChanged(std::function<void()> f) { changedServer_.AddHandler(Plain(kEventChanged, std::move(f))); }

void CQdFieldCheckedMixin::setNotifyChecked(std::function<void()> f) { checkedServer_.AddHandler(Plain(kEventChecked, std::move(f))); }
