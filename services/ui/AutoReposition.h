// CAutoReposition: remembers a window's position, size and show state under
// a key of the settings file and restores them when the window is attached
// again. Stored as eleven integers: the open flag, then the placement's
// flags, show command, minimised x y, maximised x y and normal rectangle.
#pragma once
#include <cstdint>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "platform/ui/WindowPlacement.h"

namespace plat {
class Window;
}

class CAutoReposition {
 public:
  CAutoReposition() = default;
  CAutoReposition(const CFileSpec& file, const CStr& section, const CStr& key, uint16_t openFlag);
  virtual ~CAutoReposition();
  CAutoReposition(const CAutoReposition&) = delete;
  CAutoReposition& operator=(const CAutoReposition&) = delete;

  // Hook for a window without stored placement; base: nothing.
  virtual void OnDefaultPlacement(plat::Window& window) {}

  void Load(const CFileSpec& file, const CStr& section, const CStr& key, uint16_t openFlag);
  void Attach(plat::Window* window, bool show);
  void Detach(bool keepOpen);
  void Save();

  bool IsFound() const { return found_ != 0; }
  uint16_t GetOpenFlag() const { return openFlag_; }
  const plat::WindowPlacement& GetPlacement() const { return placement_; }
  plat::Window* GetWindow() const { return window_; }

 private:
  uint16_t found_ = 0;
  uint16_t openFlag_ = 0;
  plat::WindowPlacement placement_{0, 0, 0, {0, 0}, {0, 0}, {0, 0, 0, 0}};
  plat::Window* window_ = nullptr;
  CFileSpec file_;
  CStr section_;
  CStr key_;
};
