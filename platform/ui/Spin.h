// plat::Spin: the up-down control. Its arrows step a position within a
// range; with a buddy edit the position is written into the buddy as a
// number and read back from it (the classic set-buddy-int behaviour), so
// the buddy's change notifications tell the owner. Template class name
// "msctls_updown32".
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class Spin : public Window {
 public:
  bool Create(Window& parent, const Rect& pixels, int id, uint32_t style);
  void SetBuddy(Window* buddy);
  Window* GetBuddy() const;
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  void SetPos(int pos);
  int GetPos() const;  // from the buddy's text when it has one
  // Steps as a click on an arrow does.
  void StepUp();
  void StepDown();

 public:
  struct Impl2;
};

}  // namespace plat
