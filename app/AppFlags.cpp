#include "app/AppFlags.h"

namespace {
bool g_flags[kAppFlagCount] = {};
bool InRange(int index) { return index >= 0 && index < kAppFlagCount; }
}  // namespace

void SetAppFlag(int index) {
  if (InRange(index)) g_flags[index] = true;
}

void ClearAppFlag(int index) {
  if (InRange(index)) g_flags[index] = false;
}

bool GetAppFlag(int index) { return InRange(index) && g_flags[index]; }

void ResetAppFlagsForTests() {
  for (bool& f : g_flags) f = false;
}
