#include "services/DebugShowState.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace {
std::unique_ptr<CDebugShowState> g_showState;
}

CDebugShowState* CDebugShowState::Instance() { return g_showState.get(); }

bool CDebugShowState::Create() {
  if (g_showState) return false;
  g_showState = std::make_unique<CDebugShowState>();
  return true;
}

void CDebugShowState::Destroy() { g_showState.reset(); }

bool CDebugShowState::AddReporter(const IShowStateReporter* reporter) {
  if (!reporter || count_ >= kMaxReporters) return false;
  reporters_[count_++] = reporter;
  return true;
}

std::string CDebugShowState::BuildText() const {
  std::ostringstream os;
  os << "CDebugShowState::OnShowStatus\n";
  for (uint16_t i = 0; i < count_; ++i) {
    os << reporters_[i]->Name() << '\n';
    reporters_[i]->WriteState(os);
  }
  return os.str();
}

int CDebugShowState::OnShowStatus() {
  std::cerr << BuildText() << std::flush;
  return 1;
}
