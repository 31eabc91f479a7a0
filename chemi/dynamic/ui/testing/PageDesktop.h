// The desktop an options page opens on in the tests: a main window with one
// document frame. A test puts its page into the frame; Show brings up the
// frame's first page as the report-options page does and lets the window
// events settle.
#pragma once
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Types.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace zadtest {

struct PageDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;

  explicit PageDesktop(const plat::Rect& frameRect = {0, 0, 700, 500}) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame(frameRect, &main);
  }
  ~PageDesktop() { plat::SetMainWindow(nullptr); }

  void Show(plat::testing::UiHarness& ui) {
    frame.ShowPage(0);
    frame.ShowFrame(true);
    ui.Show(main);
    frame.ActivateFrame();
    ui.Process();
    ui.Process();
  }
  template <class Page>
  Page* Open(Page* page, plat::testing::UiHarness& ui) {
    Show(ui);
    return page;
  }
};

}  // namespace zadtest
