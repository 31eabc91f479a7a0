// NFlowTvor::CSchematic: the child window that shows one instrument model's
// plumbing in the instrument-settings step dialog, and the list of its
// control instances. It only displays: values come in from the edited step,
// nothing goes back, and the mouse and keys change nothing. Each paint fills
// the client area white and draws every control and the model's overlays;
// the platform's window buffer keeps the repaint free of flicker.
#pragma once
#include "chemi/dynamic/schematic/ManualControlGraph.h"
#include "platform/ui/PaintWindow.h"

namespace NFlowTvor {

class CSchematic : public plat::PaintWindow, public CManualControlGraph {
 public:
  ~CSchematic() override = default;
  virtual void DrawSchematic(plat::DrawContext& dc, const plat::Rect& client) = 0;
  // Takes the place of the dialog's control with the id (a frame of the
  // template) at its position and size.
  bool ReplaceDlgItem(plat::Window& dialog, int controlId);
  // Repaints the whole client area at once, without erasing.
  void Refresh();

 protected:
  CSchematic() = default;
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
};

}  // namespace NFlowTvor
