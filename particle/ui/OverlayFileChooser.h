// The overlay files of the particle report options, picked with the
// family's file chooser. The options hold eight; when more are chosen the
// first eight are kept and the user is told how many were left out.
#pragma once

namespace plat {
class Window;
}

namespace NPartlib {

class COverlayFileList;

class COverlayFileChooser {
 public:
  enum : unsigned { IDS_OVERLAYS_LEFT_OUT = 16605 };
  static constexpr int kChooserMode = 6;
  static constexpr int kChooserFlags = 5;

  // Runs the chooser over the list's files; true when the user confirmed
  // (the list then holds the chosen files). The warning box belongs to
  // parent.
  static bool Choose(COverlayFileList& list, plat::Window* parent);
};

}  // namespace NPartlib
