// CReportPageTabs: the page tabs of a report view without any window — the
// pages in the order shown, the selected and the first visible tab, the
// stack of closed tabs and the geometry of the strip (arrows at both ends,
// a close box on each tab while there are two or more, names cut to fit),
// with the hit list a click is looked up in. The toolbar paints what this
// lays out and asks it what a click means.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "core/Str.h"
#include "platform/ui/Types.h"

class CReportPageData;

class CReportPageTabs {
 public:
  // Hit kinds.
  enum EHit : int { kLeftArrow = 0, kRightArrow = 1, kCloseBox = 3, kTab = 4 };
  struct SHit {
    int index = -1;
    int kind = 0;
    plat::Rect rect;  // right and bottom exclusive
  };
  struct STab {
    int index = 0;
    int left = 0, right = 0;  // x and A: the tab spans left..right
    plat::Rect text;          // the name's rectangle
    bool selected = false;
    bool closeBox = false;
    plat::Rect close;
  };
  // What a click did.
  enum EAction { kNothing, kScrolled, kClosed, kSelected };

  // Appends a page (the view does this for every page of the document) and
  // selects tab 0 when none is selected.
  void Append(CReportPageData* page);
  void Clear();

  // Closes the page's tab; answers the page to show now (null when none).
  CReportPageData* CloseTab(CReportPageData* page);
  // Reopens the last closed tab and selects it; null when none was closed.
  CReportPageData* ReopenTab();
  bool CanReopen() const { return !closed_.empty(); }

  // Lays the strip out for a client width R and a strip height H; measure
  // gives a name's width in the normal or the semibold tab font.
  void Layout(int clientRight, int height, const std::function<int(const CStr&, bool semibold)>& measure);
  // Looks a click up in the last layout; the page to show comes back in
  // `show` for kSelected and kClosed.
  EAction Click(int x, int y, CReportPageData*& show);

  const std::vector<CReportPageData*>& GetTabs() const { return tabs_; }
  int GetSelected() const { return selected_; }
  CReportPageData* GetSelectedPage() const;
  int GetFirstVisible() const { return firstVisible_; }
  bool IsLastTabFullyVisible() const { return lastFullyVisible_; }
  const std::vector<SHit>& GetHits() const { return hits_; }
  const std::vector<STab>& GetLaidOutTabs() const { return laidOut_; }
  // Tab names as shown (the page titles).
  static CStr NameOf(const CReportPageData* page);

 private:
  struct SClosed {
    int index;
    CReportPageData* page;
  };
  std::vector<CReportPageData*> tabs_;
  int selected_ = -1;
  int firstVisible_ = 0;
  bool lastFullyVisible_ = true;
  std::vector<SHit> hits_;
  std::vector<STab> laidOut_;
  std::deque<SClosed> closed_;
};
