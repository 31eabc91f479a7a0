// CInteractivePage: what the pages of every family's interactive report
// editors share. The page is a form view in a sample's document frame on
// the editor's template; the family's page makes its editor (a CInteractive)
// and hands it over here. The page then:
//   - marks itself and its document frame modified (not while the editor
//     is being built: showing the stored range again is no change);
//   - saves the sample through the document frame;
//   - opens the frame at the editor's remembered size, at most the main
//     window's child area, and has the editor write the frame's size on
//     closing only when the user changed it;
//   - lays the editor's panes out for its client size whenever the frame
//     lays the page out, and once more after the frame is done.
#pragma once
#include <functional>
#include <memory>

#include "forms/QdEditor.h"
#include "platform/ui/Types.h"

class CContainer;
class CInteractive;

class CInteractivePage : public CQdEditor {
 public:
  ~CInteractivePage() override;

  // An option field changed: the editor computes and draws again.
  void OnOptionsChanged();
  // Places the graph panes for the page's current client size.
  void LayoutPanes();

 protected:
  CInteractivePage(int templateId, CContainer* frame, CDataContainer* edited, const CFileSpec& file);

  // The family's editor, made (and owned) by the family's page, and where
  // it writes the frame's size on closing.
  void SetEditor(CInteractive* editor, std::function<void(plat::Size)> recordSize);
  // The frame opens at the editor's size and lays the page out through it.
  void TakeFrameLayout(CContainer* frame, plat::Size initialFrame);
  // Before the family's page lets its editor go: the frame's callbacks
  // end and its size is written when the user changed it.
  void DetachEditor();
  // The frame laid the page out again: its size is remembered and the
  // panes are placed.
  void FrameLaidOut();
  // What the hooks of the families' editors do.
  void MarkModified();
  bool SaveThroughFrame();
  // After the panes are placed (a family's own adjustment of its page).
  virtual void AfterPanesLaidOut() {}

  bool building_ = false;
  std::shared_ptr<bool> alive_;

 private:
  plat::Size PreferredFrameSize();

  CInteractive* editor_ = nullptr;
  std::function<void(plat::Size)> recordSize_;
  plat::Size initialFrame_;
  plat::Size lastFrame_;
  plat::Size givenFrame_;  // what the frame was last asked to take
};
