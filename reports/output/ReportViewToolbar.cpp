#include "reports/output/ReportViewToolbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawTargets.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Styles.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ExportToFile.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportStyleDialog.h"

namespace {

struct SButtonRow {
  int control;
  int normalImage;
  int hoverImage;
  double ratio;
};
// By position: reopen, PDF, spreadsheet, text, print, style, XML.
constexpr SButtonRow kButtonTable[CReportModelViewToolBar::kButtons] = {
    {IDC_REPORT_REOPEN, 400, 401, 1.0},    {IDC_REPORT_SAVE_PDF, 402, 403, 0.769},
    {IDC_REPORT_SAVE_XLS, 404, 405, 0.769}, {IDC_REPORT_SAVE_TEXT, 406, 407, 0.769},
    {IDC_REPORT_PRINT, 408, 409, 0.769},    {IDC_REPORT_STYLE, 410, 411, 1.0},
    {IDC_REPORT_SAVE_XML, 412, 413, 0.769},
};
constexpr int kXmlButton = 6;

constexpr plat::Color kHover = plat::Rgb(0xE5, 0xF1, 0xFB);
constexpr plat::Color kGrey = plat::Rgb(0x80, 0x80, 0x80);
constexpr plat::Color kBlue = plat::Rgb(0, 0, 0xFF);

plat::Color BarColour() { return plat::GetSysColor(plat::SysColor::ButtonFace); }

bool Inside(const plat::Rect& r, plat::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

plat::Size CBitmapButtonCustom::SizeForWidth() const {
  return {width_, ratio_ > 0 ? static_cast<int>(width_ / ratio_) : width_};
}

// The strip.

void CReportTabStrip::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Size size = GetClientSize();
  const int R = size.cx;
  const int H = size.cy;
  const int mid = H / 2;
  CReportPageTabs& tabs = owner_.Tabs();
  plat::MeasureContext* none = nullptr;
  (void)none;
  tabs.Layout(R, H, [&](const CStr& name, bool semibold) {
    dc.SetFont(CReportModelViewToolBar::TabFont(semibold));
    return dc.GetTextExtent(name.Std()).cx;
  });
  const plat::Color bar = BarColour();
  dc.FillRect({0, 0, R, H}, bar);
  const bool over = mouse_.x != 0 || mouse_.y != 0;
  auto fillFor = [&](const plat::Rect& r) { return over && Inside(r, mouse_) ? kHover : bar; };

  // Arrows.
  const plat::Rect left{0, 0, 18, H}, right{R - 18, 0, R, H};
  dc.FillRect(left, fillFor(left));
  dc.FillRect(right, fillFor(right));
  dc.SetPen({plat::PenStyle::Solid, 2, 0});
  dc.Polyline({{14, mid - 5}, {4, mid}, {14, mid + 5}});
  dc.Polyline({{R - 14, mid - 5}, {R - 4, mid}, {R - 14, mid + 5}});
  dc.FillRect({18, 4, 19, H - 4}, kGrey);

  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SetTextColor(0);
  const CReportPageTabs::STab* selected = nullptr;
  for (const CReportPageTabs::STab& t : tabs.GetLaidOutTabs()) {
    dc.SetFont(CReportModelViewToolBar::TabFont(t.selected));
    const plat::Rect band{t.text.left, 0, t.text.right, H};
    dc.FillRect(band, fillFor(t.text));
    if (t.text.Width() > 0) {
      plat::Rect r = t.text;
      dc.Save();
      dc.IntersectClipRect(r);
      dc.DrawText(CReportPageTabs::NameOf(tabs.GetTabs()[static_cast<size_t>(t.index)]).Std(), r,
                  plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
      dc.Restore();
    }
    dc.FillRect({t.right, 4, t.right + 1, H - 4}, kGrey);
    if (t.closeBox) {
      dc.FillRect(t.close, fillFor(t.close));
      const int m = (H + 2) / 2;
      const int A = t.right;
      dc.SetPen(t.selected ? plat::Pen{plat::PenStyle::Solid, 2, 0} : plat::Pen{plat::PenStyle::Solid, 1, kGrey});
      dc.MoveTo(A - 14, m - 6);
      dc.LineTo(A - 4, m + 3);
      dc.MoveTo(A - 4, m - 6);
      dc.LineTo(A - 14, m + 3);
    }
    if (t.selected) selected = &t;
  }
  if (selected) dc.FillRect({selected->left + 1, 0, selected->right - 2, 3}, kBlue);
}

void CReportTabStrip::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left && (keys & (plat::MK_RBUTTON | plat::MK_MBUTTON)) == 0)
    owner_.OnTabStripClick(p.x, p.y);
}

void CReportTabStrip::OnMouseMove(plat::Point p, unsigned) {
  mouse_ = p;
  InvalidateWindow(false);
}

void CReportTabStrip::OnMouseLeave() {
  mouse_ = {0, 0};
  InvalidateWindow(false);
}

// The bar.

CReportModelViewToolBar::CReportModelViewToolBar(CReportModelView& view) : view_(view) {}

CReportModelViewToolBar::~CReportModelViewToolBar() {
  strip_.reset();
  for (auto& b : buttons_) b.reset();
  if (Exists()) DestroyWindow();
}

plat::FontSpec CReportModelViewToolBar::TabFont(bool semibold) {
  plat::FontSpec f;
  f.face = plat::SystemUiFace();
  // 8 points at 96 per inch.
  f.height = 11;
  f.weight = semibold ? 600 : 400;
  return f;
}

bool CReportModelViewToolBar::CreateBar(plat::Window& parent) {
  if (!Create(parent, IDD_REPORT_TOOLBAR, {}, 0, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
  templateWidth_ = GetClientRect().Width();
  for (int i = 0; i < kButtons; ++i) {
    const SButtonRow& row = kButtonTable[i];
    auto b = std::make_unique<CBitmapButtonCustom>(row.ratio);
    if (!b->SubclassDlgItem(row.control, *this)) continue;
    plat::Icon image = plat::Icon::Load(row.normalImage);
    if (!image.IsNull()) b->SetImage(image);
    if (row.hoverImage != 0) b->SetHoverImage(plat::Icon::Load(row.hoverImage));
    b->SetToolTip(b->GetWindowText());
    b->SetImageWidth(b->GetClientRect().Width());
    if (i == 0) b->ShowWindow(false);
    buttons_[i] = std::move(b);
  }
  strip_ = std::make_unique<CReportTabStrip>(*this);
  const int H = GetStripHeight();
  if (!strip_->Create(*this, {0, 0, GetClientRect().Width(), H}, kReportTabStripId, plat::WS_VISIBLE))
    strip_.reset();
  return true;
}

CBitmapButtonCustom* CReportModelViewToolBar::GetButton(int position) const {
  return position >= 0 && position < kButtons ? buttons_[position].get() : nullptr;
}

int CReportModelViewToolBar::GetStripHeight() const {
  const CBitmapButtonCustom* b = GetButton(1);
  return b && b->Exists() ? std::max(0, b->GetWindowRect().top - 2) : 20;
}

int CReportModelViewToolBar::GetBarHeight() const { return Exists() ? GetWindowRect().Height() : 0; }

void CReportModelViewToolBar::AppendTab(CReportPageData* page) {
  tabs_.Append(page);
  InvalidateStrip();
}

void CReportModelViewToolBar::InvalidateStrip() {
  if (strip_ && strip_->Exists()) strip_->InvalidateWindow(true);
}

void CReportModelViewToolBar::PlaceReopen() {
  CBitmapButtonCustom* b = GetButton(0);
  if (!b || !b->Exists()) return;
  b->ShowWindow(tabs_.CanReopen());
  if (tabs_.CanReopen()) {
    const plat::Size s = b->SizeForWidth();
    const int x = GetClientRect().right - 52;
    b->MoveWindow({x, 1, x + s.cx, 1 + s.cy});
  }
}

void CReportModelViewToolBar::CloseTab(CReportPageData* page) {
  CReportPageData* show = tabs_.CloseTab(page);
  view_.ShowPage(show);
  PlaceReopen();
  InvalidateStrip();
}

void CReportModelViewToolBar::ReopenTab() {
  CReportPageData* page = tabs_.ReopenTab();
  if (!page) return;
  view_.ShowPage(page);
  PlaceReopen();
  InvalidateStrip();
}

void CReportModelViewToolBar::OnTabStripClick(int x, int y) {
  CReportPageData* show = nullptr;
  switch (tabs_.Click(x, y, show)) {
    case CReportPageTabs::kClosed:
      view_.ShowPage(show);
      PlaceReopen();
      InvalidateStrip();
      break;
    case CReportPageTabs::kSelected:
      view_.ShowPage(show);
      InvalidateStrip();
      break;
    case CReportPageTabs::kScrolled: InvalidateStrip(); break;
    case CReportPageTabs::kNothing: break;
  }
}

void CReportModelViewToolBar::LockOutput() {
  for (int i : {1, 2, 3, 4, kXmlButton})
    if (CBitmapButtonCustom* b = GetButton(i)) b->EnableWindow(false);
}

void CReportModelViewToolBar::PlaceButtons(int cx) {
  if (strip_ && strip_->Exists()) strip_->MoveWindow({0, 0, cx, GetStripHeight()});
  for (int i = 1; i < kButtons; ++i)
    if (!GetButton(i) || !GetButton(i)->Exists()) return;
  auto rectOf = [&](int i) {
    plat::Rect r = GetButton(i)->GetWindowRect();
    const plat::Size s = GetButton(i)->SizeForWidth();
    return plat::Rect{r.left, r.top, r.left + s.cx, r.top + s.cy};
  };
  const plat::Rect b1 = rectOf(1), b2 = rectOf(2), b3 = rectOf(3), b6 = rectOf(kXmlButton);
  plat::Rect b4 = rectOf(4), b5 = rectOf(5);
  const int w4 = b4.Width(), w5 = b5.Width();
  // The save buttons stay where the template puts them; print keeps clear of the last.
  b4.left = std::max(cx / 2 - w4 / 2, std::max(b3.right, b6.right) + b1.left);
  b4.right = b4.left + w4;
  b5.left = std::max(cx - w5 - b1.left, b4.right + b1.left);
  b5.right = b5.left + w5;
  GetButton(1)->MoveWindow(b1);
  GetButton(2)->MoveWindow(b2);
  GetButton(3)->MoveWindow(b3);
  GetButton(kXmlButton)->MoveWindow(b6);
  GetButton(4)->MoveWindow(b4);
  GetButton(5)->MoveWindow(b5);
  PlaceReopen();
}

bool CReportModelViewToolBar::OnCommand(int id, int code) {
  if (code != plat::BN_CLICKED) return false;
  switch (id) {
    case IDC_REPORT_SAVE_PDF: view_.SaveAs(28); return true;
    case IDC_REPORT_SAVE_XLS: view_.SaveAs(31); return true;
    case IDC_REPORT_SAVE_TEXT: view_.SaveAs(29); return true;
    case IDC_REPORT_SAVE_XML: view_.SaveAs(kSaveKindXml); return true;
    case IDC_REPORT_PRINT: view_.PrintCommand(); return true;
    case IDC_REPORT_STYLE: RunReportStyleDialog(&view_); return true;
    case IDC_REPORT_REOPEN: ReopenTab(); return true;
    default: return false;
  }
}
