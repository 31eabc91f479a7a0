#include "services/ui/AutoReposition.h"

#include <cstdio>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "services/ProfileFile.h"

CAutoReposition::CAutoReposition(const CFileSpec& file, const CStr& section, const CStr& key, uint16_t openFlag) {
  Load(file, section, key, openFlag);
}

CAutoReposition::~CAutoReposition() {
  if (window_) Save();
}

void CAutoReposition::Load(const CFileSpec& file, const CStr& section, const CStr& key, uint16_t openFlag) {
  found_ = 0;
  openFlag_ = openFlag;
  window_ = nullptr;
  file_ = file;
  section_ = section;
  key_ = key;
  CStr text;
  NProfile::GetString(file, section, key, CStr(), text, 512);
  if (text.IsEmpty()) return;
  found_ = 1;
  placement_.length = 44;
  // Integers missing from the text leave their fields as they are.
  std::istringstream in(text.ToUtf8());
  long v[11];
  int n = 0;
  while (n < 11 && (in >> v[n])) ++n;
  auto set = [&](int i, auto& field) {
    if (i < n) field = static_cast<std::remove_reference_t<decltype(field)>>(v[i]);
  };
  set(0, openFlag_);
  set(1, placement_.flags);
  set(2, placement_.showCmd);
  set(3, placement_.minPosition.x);
  set(4, placement_.minPosition.y);
  set(5, placement_.maxPosition.x);
  set(6, placement_.maxPosition.y);
  set(7, placement_.normalPosition.left);
  set(8, placement_.normalPosition.top);
  set(9, placement_.normalPosition.right);
  set(10, placement_.normalPosition.bottom);
}

void CAutoReposition::Attach(plat::Window* window, bool show) {
  openFlag_ = 1;
  window_ = window;
  if (!window) return;
  if (found_) {
    plat::WindowPlacement p = placement_;
    p.length = 44;
    if (!show) p.showCmd = plat::SW_HIDE;
    plat::SetWindowPlacement(*window, p);
  } else {
    OnDefaultPlacement(*window);
    if (show) plat::ShowWindowCmd(*window, plat::SW_SHOWNORMAL);
  }
  if (show) {
    if (plat::Window* main = plat::GetMainWindow()) main->InvalidateWindow(true);
    Save();
  }
}

void CAutoReposition::Detach(bool keepOpen) {
  if (!keepOpen) openFlag_ = 0;
  if (!window_) return;
  Save();
  window_ = nullptr;
  if (plat::Window* main = plat::GetMainWindow()) main->InvalidateWindow(true);
}

void CAutoReposition::Save() {
  if (!window_) return;
  plat::WindowPlacement p;
  if (!plat::GetWindowPlacement(*window_, p)) return;
  placement_ = p;
  placement_.length = 44;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%i %i %i %i %i %i %i %i %i %i %i", int(openFlag_), int(p.flags), int(p.showCmd),
                p.minPosition.x, p.minPosition.y, p.maxPosition.x, p.maxPosition.y, p.normalPosition.left,
                p.normalPosition.top, p.normalPosition.right, p.normalPosition.bottom);
  NProfile::WriteString(file_, section_, key_, CStr(buf));
  found_ = 1;
}
