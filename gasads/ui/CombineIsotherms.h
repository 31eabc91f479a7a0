// CCombineIsotherms: the combine-isotherms window (menu command 1010), a
// child frame holding the combine view and a bar with the OK and Close
// buttons. It asks for the sample files as it opens; OK hands the combined
// sample to the main frame as a new, unsaved sample and closes the window.
// Closing without OK drops the combined sample.
#pragma once
#include <functional>
#include <memory>

#include "forms/QdViewFrame.h"
#include "platform/ui/Controls.h"

class CCombineView;
class CCoordSubset;

class CCombineIsotherms : public CQdViewFrame {
 public:
  enum : int { IDC_OK = 1422, IDC_CLOSE = 2 };
  enum : unsigned { IDS_TITLE = 8632, IDS_OK = 8631, IDS_CLOSE = 1720, ICON_ID = 201 };

  // Where OK puts the combined sample: the main frame opens it in a
  // document window as a new file. False when it could not.
  using SampleOpener = std::function<bool(std::unique_ptr<CCoordSubset> sample)>;
  static void SetSampleOpener(SampleOpener opener);
  // Where the combined sample comes from (the view's factory): an untitled
  // gas-adsorption sample of the main frame.
  using SampleFactory = std::function<std::unique_ptr<CCoordSubset>()>;
  static void SetSampleFactory(SampleFactory factory);

  CCombineIsotherms();
  ~CCombineIsotherms() override;

  bool CreateContents() override;
  void OnSizeHook(int type, int cx, int cy) override;
  void OnDestroying() override;
  bool OnCommand(int id, int code) override;

  // The OK button: the combined sample to the main frame, then the close.
  bool OnAccept();
  void LayoutPanes(int width, int height);

  CCombineView* GetView() const { return view_; }
  plat::Button& GetOkButton() { return ok_; }
  int GetBarHeight() const { return barHeight_; }

 private:
  CCombineView* view_ = nullptr;  // a child window of the frame, deleted with it
  plat::Button ok_, close_;
  int barHeight_ = 30;
};

// Opens the window at 80 % of the main window's size and runs the file
// choice; the window stays open (OK disabled) when nothing was chosen.
// Answers 1, as a menu command handler does.
int OpenCombineIsotherms(plat::MainFrame* main = nullptr);
