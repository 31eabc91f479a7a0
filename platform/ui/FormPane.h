// plat::FormPane: a child window whose controls come from a dialog template
// of the resource module (the form view of a frame). Its controls notify it
// through OnCommand like a dialog's; it never runs modally and has no OK or
// Cancel handling of its own.
#pragma once
#include <memory>

#include "platform/ui/Window.h"

namespace plat {

struct DialogTemplate;
class PaneScroll;

class FormPane : public Window {
 public:
  FormPane();
  ~FormPane() override;
  // Builds the template's controls into a new child of parent; an empty
  // rectangle takes the template's size at the top-left corner. False when
  // the template is missing.
  bool Create(Window& parent, int64_t templateId, const Rect& rect, int childId, uint32_t style);
  int64_t GetTemplateId() const { return templateId_; }
  // A plain child window without template (views of docked controls).
  bool CreatePlain(Window& parent, const Rect& rect, int childId, uint32_t style);
  Rect MapDialogRect(const Rect& dialogUnits) const;
  // Puts a child control first (or last) in this pane's tab order and z-order.
  void PlaceInTabOrder(Window& control, bool first);

  // The scrolled area, one unit per pixel: while the pane is narrower or
  // lower than the total it shows a scroll bar whose page is the pane's
  // client size and moves its controls when scrolled. A total that fits
  // shows no bar and puts the controls back in place.
  void SetScrollSizes(Size total);
  Size GetScrollTotal() const;
  Point GetScrollPosition() const;
  // Scrolls to the position, kept within the range.
  void ScrollTo(Point position);
  bool HasScrollBar(bool vertical) const;

 private:
  int64_t templateId_ = 0;
  std::unique_ptr<PaneScroll> scroll_;
};

}  // namespace plat
