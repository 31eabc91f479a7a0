#include "chemi/dynamic/schematic/InstrumentControls.h"

namespace NFlowTvor {

namespace {

// Every text of these controls: the dialog font, transparent, black pen.
class CTextState {
 public:
  explicit CTextState(plat::DrawContext& dc) : dc_(dc), saved_(dc.Save()) {
    dc.SetFont(SchematicFont());
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, kBlack});
  }
  ~CTextState() { dc_.Restore(saved_); }
  CTextState(const CTextState&) = delete;
  CTextState& operator=(const CTextState&) = delete;

 private:
  plat::DrawContext& dc_;
  int saved_;
};

template <class Q>
bool TextDiffers(const TFormattedNumeric<Q>& a, const TFormattedNumeric<Q>& b, const CFmtNum& in) {
  return in.Format(static_cast<double>(a.GetValue())) != in.Format(static_cast<double>(b.GetValue()));
}

}  // namespace

std::pair<CStr, CStr> FormatRefluxTexts(bool off, const DRefluxTemp& reflux, const DFlaskTemp& flask) {
  if (off) return {CStr(IDS_SCHEMATIC_OFF), CStr(IDS_SCHEMATIC_OFF)};
  return {flask.FormatWithUnit(), reflux.FormatWithUnit()};
}

// ---------------------------------------------------------------- heat zone

CMCCtrlHeatZone::CMCCtrlHeatZone(char keyLetter) : CMCCtrlBitmap(0, 1, 0, 0, 0, 0, 0) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

void CMCCtrlHeatZone::Draw(plat::DrawContext& dc) {
  if (!current_) return;
  CTextState state(dc);
  const CStr text = std::get<0>(*current_).FormatWithUnit();
  const plat::Size t = dc.GetTextExtent(text.Std());
  const plat::Point p = GetPosition();
  dc.FillRect(plat::Rect{p.x, p.y, p.x + 2 + t.cx, p.y + t.cy + 1}, GetColor());
  plat::Rect box{p.x + 1, p.y, p.x + 2 + t.cx, p.y + t.cy};
  dc.DrawText(text.Std(), box, plat::DT_SINGLELINE);
}

CMCControl* CMCCtrlHeatZone::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlHeatZone(GetKeyLetter());
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- mass flow

CMCCtrlMassFlow::CMCCtrlMassFlow(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlBitmap(0, 1, 0, 0, 0, 0, 0), CGraphUser(std::move(graph)) {
  keyLetter_ = keyLetter;
  MarkLinkable();
  size_ = {48, 16};
}

bool CMCCtrlMassFlow::IsFlowing() const { return current_ && std::get<0>(*current_).GetValue() > 0; }

void CMCCtrlMassFlow::Apply() {
  if (!graph_) return;
  const std::string key = GetKeyString();
  if (current_ && std::get<0>(*current_).GetValue() > 0) graph_->Connect(5, 4, key, key);
  else graph_->Disconnect(5, 4, key, key);
  if (current_ && !std::get<1>(*current_).IsEmpty()) graph_->Connect(3, 4, key, key);
  else graph_->Disconnect(3, 4, key, key);
}

void CMCCtrlMassFlow::Draw(plat::DrawContext& dc) {
  if (!HasBoth()) return;
  CTextState state(dc);
  const DFlowRate100& flow = std::get<0>(*current_);
  const CStr& gas = std::get<1>(*current_);
  const plat::Point p = GetPosition();
  const plat::Size s = GetSize();
  plat::Rect box{p.x, p.y - 4, p.x + s.cx - 1, p.y + s.cy - 5};
  dc.FillRect(box, TextDiffers(flow, std::get<0>(*initial_), flow.GetFmt()) ? kYellow : kWhite);
  for (int i = 0; i < 2; ++i) {
    dc.MoveTo(box.left + i, box.top + i);
    dc.LineTo(box.left + i, box.bottom - i);
    dc.LineTo(box.right - i, box.bottom - i);
    dc.LineTo(box.right - i, box.top + i);
    dc.LineTo(box.left + i, box.top + i);
  }
  const CStr flowText = flow.Format();
  const plat::Size ft = dc.GetTextExtent(flowText.Std());
  plat::Rect textBox{box.left, box.top + 1, box.right - 3, box.top + 1 + ft.cy};
  dc.DrawText(flowText.Std(), textBox, plat::DT_RIGHT);
  if (gas.IsEmpty()) return;
  const plat::Size gt = dc.GetTextExtent(gas.Std());
  const int right = narrowLabelGap_ ? p.x - 8 : p.x - 16;
  plat::Rect gasBox{right - gt.cx - 2, p.y - 3, right, p.y - 2 + gt.cy};
  dc.FillRect(gasBox, SchematicValueDiffers(std::get<1>(*initial_), gas) ? kYellow : kWhite);
  plat::Rect gasText{gasBox.left, gasBox.top, gasBox.right - 1, gasBox.bottom};
  dc.DrawText(gas.Std(), gasText, plat::DT_RIGHT | plat::DT_SINGLELINE);
}

CMCControl* CMCCtrlMassFlow::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlMassFlow(GetKeyLetter(), graph_);
  PlaceInstance(cell, subKey, i);
  const plat::Size s = GetSize();
  i->SetSize(s.cx, s.cy);
  return i;
}

// ---------------------------------------------------------------- reflux

CMCCtrlRefluxZone::CMCCtrlRefluxZone(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlBitmap(3127, 1, 0, 0, 0, 0, 3), CGraphUser(std::move(graph)) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

COLORREF CMCCtrlRefluxZone::GetOverlayColor(uint32_t i) const {
  if (i <= 1) return 0x000EC9FF;
  if (i == 2) return graph_ ? graph_->PortColour(4, GetKeyString()) : NFlow::CColorGraph::kDefaultColour;
  return kWhite;
}

void CMCCtrlRefluxZone::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  if (!HasBoth()) return;
  CTextState state(dc);
  const auto before = FormatRefluxTexts(std::get<0>(*initial_), std::get<1>(*initial_), std::get<2>(*initial_));
  const auto now = FormatRefluxTexts(std::get<0>(*current_), std::get<1>(*current_), std::get<2>(*current_));
  const plat::Point p = GetPosition();
  auto one = [&](const CStr& text, const CStr& was, int offset) {
    const plat::Size t = dc.GetTextExtent(text.Std());
    plat::Rect box{p.x + 20, p.y + offset, p.x + 20 + t.cx, p.y + offset + t.cy};
    dc.FillRect(plat::Rect{box.left - 1, box.top, box.right + 1, box.bottom}, text.Collate(was) != 0 ? kYellow : kWhite);
    dc.DrawText(text.Std(), box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  };
  one(now.second, before.second, 16);
  one(now.first, before.first, 57);
}

CMCControl* CMCCtrlRefluxZone::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlRefluxZone(GetKeyLetter(), graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- sample tube

CMCCtrlSampleTube::CMCCtrlSampleTube(char keyLetter) : CMCCtrlSampleTube(keyLetter, 3118, 1, 1) {}

CMCCtrlSampleTube::CMCCtrlSampleTube(char keyLetter, uint16_t bitmapId, uint8_t hasBaseFrame, uint32_t overlays)
    : CMCCtrlBitmap(bitmapId, 1, 0, 0, 0, hasBaseFrame, overlays) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

void CMCCtrlSampleTube::DrawLabel(plat::DrawContext& dc, plat::Rect origin, unsigned stateOneText,
                                  unsigned otherStateText) {
  CTextState state(dc);
  const auto& [tempA, rateA, stateA] = *initial_;
  const auto& [temp, rate, control] = *current_;
  const bool stateChanged = control != stateA;
  if (control == 0) {
    const bool tempChanged = TextDiffers(temp, tempA, temp.GetFmt());
    const bool rateChanged = TextDiffers(rate, rateA, rate.GetFmt());
    const CStr t1 = temp.FormatWithUnit(), t2 = rate.FormatWithUnit();
    const plat::Size s1 = dc.GetTextExtent(t1.Std()), s2 = dc.GetTextExtent(t2.Std());
    const plat::Size s = s1.cx > s2.cx ? s1 : s2;
    DrawTextBox(dc, origin, s.cx, s.cy, t1, tempChanged || stateChanged);
    DrawTextBox(dc, origin, s.cx, s.cy, t2, rateChanged || stateChanged);
    return;
  }
  const CStr t(control == 1 ? stateOneText : otherStateText);
  const plat::Size s = dc.GetTextExtent(t.Std());
  DrawTextBox(dc, origin, s.cx, s.cy, CStr(), false);
  DrawTextBox(dc, origin, s.cx, s.cy, t, stateChanged);
}

void CMCCtrlSampleTube::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  if (!HasBoth()) return;
  const plat::Point p = GetPosition();
  const plat::Size s = GetSize();
  plat::Rect origin{p.x + s.cx + 5, p.y + (2 * s.cy) / 3 - 8, 0, 0};
  DrawLabel(dc, origin, IDS_SAMPLE_STATE_ONE, IDS_SAMPLE_STATE_OTHER);
}

CMCControl* CMCCtrlSampleTube::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlSampleTube(GetKeyLetter());
  PlaceInstance(cell, subKey, i);
  return i;
}

CMCCtrlSampleTubeRuvk::CMCCtrlSampleTubeRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlSampleTube(keyLetter, 3131, 0, 2), CGraphUser(std::move(graph)) {}

COLORREF CMCCtrlSampleTubeRuvk::GetOverlayColor(uint32_t i) const {
  if (!graph_) return NFlow::CColorGraph::kDefaultColour;
  if (i == 0) return graph_->PortColour(6, GetKeyString());
  if (i == 1) return graph_->PortColour(5, GetKeyString());
  return graph_->DefaultColour();
}

void CMCCtrlSampleTubeRuvk::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  // One label serves the three stations.
  if (GetLinkIndex() != 9 || !HasBoth()) return;
  const plat::Point p = GetPosition();
  plat::Rect origin{p.x - 2, p.y + GetSize().cy + 15, 0, 0};
  DrawLabel(dc, origin, IDS_SAMPLE_STATE_ONE_RUVK, IDS_SCHEMATIC_OFF);
}

CMCControl* CMCCtrlSampleTubeRuvk::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlSampleTubeRuvk(GetKeyLetter(), graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- detector

CMCCtrlTCD::CMCCtrlTCD(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlBitmap(3128, 1, 1, 0, 0, 1, 2), CGraphUser(std::move(graph)) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

COLORREF CMCCtrlTCD::GetOverlayColor(uint32_t i) const {
  if (!graph_) return NFlow::CColorGraph::kDefaultColour;
  if (i == 0) return graph_->PortColour(3, GetKeyString());
  if (i == 1) return graph_->PortColour(5, GetKeyString());
  return graph_->DefaultColour();
}

void CMCCtrlTCD::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  if (!current_) return;
  CTextState state(dc);
  const CStr& text = std::get<0>(*current_);
  const plat::Size t = dc.GetTextExtent(text.Std());
  const plat::Point p = GetPosition();
  const int h = GetSize().cy;
  plat::Rect box{p.x + 10, p.y + h - 24, p.x + 10 + t.cx, p.y + h - 24 + t.cy};
  dc.DrawText(text.Std(), box, plat::DT_CENTER | plat::DT_SINGLELINE);
}

CMCControl* CMCCtrlTCD::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlTCD(GetKeyLetter(), graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- mnemonic

CMCCtrlMnemonic::CMCCtrlMnemonic(char keyLetter) : CMCCtrlBitmap(0, 0, 0, 0, 0, 0, 0) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

void CMCCtrlMnemonic::Draw(plat::DrawContext& dc) {
  if (!current_ || std::get<0>(*current_).IsEmpty()) return;
  CTextState state(dc);
  const CStr& text = std::get<0>(*current_);
  const plat::Size t = dc.GetTextExtent(text.Std());
  const plat::Point p = GetPosition();
  const plat::Rect box{p.x + 14 - t.cx, p.y - 3, p.x + 16, p.y + t.cy - 2};
  dc.FillRect(box, GetColor());
  plat::Rect inner{box.left, box.top, box.right - 1, box.bottom};
  dc.DrawText(text.Std(), inner, plat::DT_RIGHT | plat::DT_SINGLELINE);
}

CMCControl* CMCCtrlMnemonic::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlMnemonic(GetKeyLetter());
  PlaceInstance(cell, subKey, i);
  return i;
}

}  // namespace NFlowTvor
