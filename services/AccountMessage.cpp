#include "services/AccountMessage.h"

#include <iostream>

#include "core/Log.h"

namespace {
std::function<int(const CStr&, int)> g_handler;
}

void SetAccountMessageBoxHandler(std::function<int(const CStr&, int)> handler) { g_handler = std::move(handler); }
bool HasAccountMessageBoxHandler() { return static_cast<bool>(g_handler); }

int ShowAccountMessage(const CStr& text, int type) {
  if (IsLogUIReady()) {
    if (type == 0) return LogYesNo(text, nullptr, 2).IsNo() ? kIdNo : kIdYes;
    LogMessageBox(text, nullptr, 2);
    return kIdOk;
  }
  if (g_handler) return g_handler(text, type);
  std::cerr << text << std::endl;
  // Questions (the Yes/No styles) get the safe answer.
  return (type & 0x0F) == 4 || type == 0 ? kIdNo : kIdOk;
}
