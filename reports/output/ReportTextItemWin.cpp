#include "reports/output/ReportTextItemWin.h"

#include "reports/framework/ReportTableData.h"
#include "reports/output/ReportFonts.h"

using namespace NReportLayout;

CReportTextWin::~CReportTextWin() = default;

CReportTextData* CReportTextWin::GetText() const { return dynamic_cast<CReportTextData*>(GetItem()); }

unsigned CReportTextWin::RenderFormat(int alignment) {
  unsigned f = plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_EDITCONTROL;
  if (alignment == 1) f |= plat::DT_CENTER;
  else if (alignment == 2) f |= plat::DT_RIGHT;
  return f;
}

void CReportTextWin::OnItemUpdate(int code) {
  CReportDataItemViewBase::OnItemUpdate(code);
  InvalidateWindow(false);
}

bool CReportTextWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  Init(item, parent);
  if (!Create(parent, GetItem() ? GetScreenRect() : plat::Rect{}, UniqueChildId(parent), plat::WS_VISIBLE)) return false;
  SetFocusable(false, false);
  return true;
}

void CReportTextWin::FitHeight() {
  CReportTextData* text = GetText();
  if (!text) return;
  CWindowMeasureDC dc(GetScreenPpiX(), GetScreenPpiY());
  dc->SetBkMode(plat::BkMode::Transparent);
  CSelectReportFont font(text->GetStyle(), *dc);
  const CRect4& r = text->GetRect();
  const int width = static_cast<int>(static_cast<float>(GetScreenPpiX()) * static_cast<float>(r.Width()) / 100.0f);
  plat::Rect m{0, 0, width, 0};
  dc->DrawText(text->GetText().Std(), m, RenderFormat(text->GetAlignment()) | plat::DT_CALCRECT);
  SetPixelHeight(m.Height() + kFrameAllowance, false);
}

void CReportTextWin::DrawContent(plat::DrawContext& dc, const plat::Rect& r) {
  CReportTextData* text = GetText();
  if (!text) return;
  CSelectReportFont font(text->GetStyle(), dc);
  dc.SetBkMode(plat::BkMode::Transparent);
  plat::Rect t = r;
  dc.DrawText(text->GetText().Std(), t, RenderFormat(text->GetAlignment()));
}

void CReportTextWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  plat::Size s = GetClientSize();
  dc.FillRect(plat::Rect{0, 0, s.cx, s.cy}, plat::GetSysColor(plat::SysColor::Window));
  DrawContent(dc, plat::Rect{0, 0, s.cx, s.cy});
}

plat::Rect CReportTextWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect&) {
  const SPrintSlice* s = FindSlice(pageIndex);
  if (!s || !GetText()) return plat::Rect{};
  DrawContent(dc, s->rect);
  return plat::Rect{};
}
