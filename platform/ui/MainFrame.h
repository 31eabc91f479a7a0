// plat::MainFrame: the program's MDI main window — a top-level frame with a
// menu bar (plat::Menu attaches to it), a status bar and the MDI client area
// in which child frames (plat::ChildFrame) live. It paints the client area
// from a stretched background picture with a nearly transparent centre
// picture over it, accepts files dropped on it, and asks OnClose before it
// closes: the close box, Alt+F4 and PostClose all end in OnClose, whose
// default destroys the window.
//
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

class ChildFrame;

class MainFrame : public Window {
 public:
  MainFrame();
  ~MainFrame() override;

  // Creates the (hidden) frame; an empty rectangle picks a default size.
  bool Create(std::u16string_view title, const Rect& rect = {});

  // Pictures of the client area: answers 0 when loaded, non-zero otherwise
  // (a missing picture is not drawn; without background the client area is
  // filled with the dark shadow colour).
  int LoadBackgroundPicture(const std::string& path);
  int LoadCentrePicture(const std::string& path);
  // Constant alpha of the centre picture (0..255), 37 unless set.
  void SetCentreAlpha(int alpha);

  // The status bar's text (simple mode).
  void SetStatusText(std::u16string_view text);
  // The status text shown at once, painted before the caller goes on (for a
  // wait that keeps the event loop from running).
  void ShowStatusTextNow(std::u16string_view text);
  std::u16string GetStatusText() const;
  Size GetClientSize() const;  // the MDI client area

  // Child frames in creation order, and the active one (or null).
  std::vector<ChildFrame*> GetChildFrames() const;
  ChildFrame* GetActiveChild() const;
  void CascadeChildren();
  void TileChildren();
  void ActivateNextChild(bool previous = false);

  // Dropped files reach OnDropFiles while enabled.
  void DragAcceptFiles(bool accept = true);
  // Files dropped as a person drops them from a file manager (the scripted
  // runs): they reach OnDropFiles only while drops are accepted.
  void DeliverDroppedFiles(const std::vector<std::string>& paths);

  // Runs the close sequence now (OnClose), as a sent close message does.
  void SendClose();
  // Posts the close: OnClose runs later on the UI thread.
  bool PostCloseMessage();

  // The size of the area in which the child frames lie.
  Size GetChildAreaSize() const;
  // Implementation access for the window layer.
  void* MdiArea() const;

 protected:
  // The user or the program asks the frame to close. Default: DestroyWindow.
  virtual void OnClose();
  // Native paths of the dropped files, in the order the drop delivers them.
  virtual void OnDropFiles(const std::vector<std::string>& paths) {}
  virtual void OnSize(int cx, int cy) {}
  virtual void OnChildActivated(ChildFrame* child) {}

 public:
  struct Frame;

 private:
  std::unique_ptr<Frame> frame_;
  friend struct Frame;
  friend struct MainFrameAccess;
};

}  // namespace plat
