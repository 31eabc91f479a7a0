#include "documents/ReadOnceScope.h"

#include <atomic>

namespace {

thread_local int t_depth = 0;
thread_local uint64_t t_scope = 0;
std::atomic<uint64_t> g_lastScope{0};

}  // namespace

CReadOnceScope::CReadOnceScope() {
  if (t_depth++ == 0) t_scope = ++g_lastScope;
}

CReadOnceScope::~CReadOnceScope() {
  if (--t_depth == 0) t_scope = 0;
}

uint64_t CReadOnceScope::Current() { return t_scope; }
