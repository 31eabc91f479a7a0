#include "reports/python/PyManager.h"

namespace {
struct SHome {
  bool set = false;
  CFileSpec path;
};
SHome& Home() {
  static SHome h;
  return h;
}
}  // namespace

bool CPyManager::SetPythonHome(const CFileSpec& home) {
  if (Home().set) return false;
  Home().set = true;
  Home().path = home;
  return true;
}

CFileSpec CPyManager::GetPythonHome() { return Home().path; }
bool CPyManager::IsPythonHomeSet() { return Home().set; }
void CPyManager::ResetForTests() { Home() = SHome(); }
