#include "chemi/dynamic/schematic/PipePieces.h"

#include "documents/DocumentShell.h"

namespace NFlow {

CMCCtrlColorMapPipe::CMCCtrlColorMapPipe(std::shared_ptr<CColorGraph> graph, uint16_t bitmapId)
    : CMCCtrlBitmap(bitmapId, 1, 0, 0, 0, 1, 0), CGraphUser(std::move(graph)) {}

int CMCCtrlColorMapPipe::Cell() const {
  const plat::Point p = GetPosition();
  return graph_ ? (graph_->Width() * p.y + p.x) / 8 : 0;
}

void CMCCtrlColorMapPipe::Draw(plat::DrawContext& dc) {
  if (graph_) SetColor(graph_->ColourOf(Cell()));
  CMCCtrlBitmap::Draw(dc);
}

CMCControl* CMCCtrlColorMapPipe::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlColorMapPipe(graph_, bitmapId_);
  i->SetEnabled(enabled_ != 0);
  PlaceInstance(cell, subKey, i);
  return i;
}

CMCCtrlColorMapPipe* MakePipe(char keyLetter, std::shared_ptr<CColorGraph> graph, uint16_t bitmapId) {
  auto* p = new CMCCtrlColorMapPipe(std::move(graph), bitmapId);
  p->SetKeyLetter(keyLetter);
  return p;
}

CMCCtrlBitmap* MakePicture(char keyLetter, uint16_t bitmapId) {
  auto* p = new CMCCtrlBitmap(bitmapId, 1, 0, 0, 0, 0, 0);
  p->SetKeyLetter(keyLetter);
  return p;
}

}  // namespace NFlow

namespace NFlowTvor {

CMCCtrlPortPiece::CMCCtrlPortPiece(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph, uint16_t bitmapId,
                                   uint32_t overlays)
    : CMCCtrlBitmap(bitmapId, 1, 0, 0, 0, 0, overlays), CGraphUser(std::move(graph)) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

COLORREF CMCCtrlPortPiece::Port(int port) const {
  return graph_ ? graph_->PortColour(port, GetKeyString()) : NFlow::CColorGraph::kDefaultColour;
}

COLORREF CMCCtrlPortPiece::Default() const {
  return graph_ ? graph_->DefaultColour() : NFlow::CColorGraph::kDefaultColour;
}

CMCCtrlColorCross::CMCCtrlColorCross(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlPortPiece(keyLetter, std::move(graph), 3008, 3) {}

COLORREF CMCCtrlColorCross::GetOverlayColor(uint32_t i) const {
  if (i == 0 || i == 2) return Port(3);
  if (i == 1) return Port(7);
  return Default();
}

CMCControl* CMCCtrlColorCross::CreateInstance(const plat::Point& cell, char subKey) {
  return MakeInstance<CMCCtrlColorCross>(cell, subKey);
}

CMCCtrlNovkAnlsPipes::CMCCtrlNovkAnlsPipes(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlPortPiece(keyLetter, std::move(graph), 3110, 3) {}

COLORREF CMCCtrlNovkAnlsPipes::GetOverlayColor(uint32_t i) const {
  if (i == 0) return Port(1);
  if (i == 1) return Port(5);
  if (i == 2) return Port(8);
  return Default();
}

CMCControl* CMCCtrlNovkAnlsPipes::CreateInstance(const plat::Point& cell, char subKey) {
  return MakeInstance<CMCCtrlNovkAnlsPipes>(cell, subKey);
}

CMCCtrlBlendTeeRuvk::CMCCtrlBlendTeeRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlPortPiece(keyLetter, std::move(graph), 3115, 2) {}

COLORREF CMCCtrlBlendTeeRuvk::GetOverlayColor(uint32_t i) const {
  if (i == 0) return Port(3);
  if (i == 1) return Port(2) == Default() ? Port(3) : Port(2);
  return Default();
}

CMCControl* CMCCtrlBlendTeeRuvk::CreateInstance(const plat::Point& cell, char subKey) {
  return MakeInstance<CMCCtrlBlendTeeRuvk>(cell, subKey);
}

CMCCtrlRuvkRefTCD::CMCCtrlRuvkRefTCD(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlPortPiece(keyLetter, std::move(graph), 3120, 1) {}

COLORREF CMCCtrlRuvkRefTCD::GetOverlayColor(uint32_t) const { return Port(1); }

CMCControl* CMCCtrlRuvkRefTCD::CreateInstance(const plat::Point& cell, char subKey) {
  return MakeInstance<CMCCtrlRuvkRefTCD>(cell, subKey);
}

void CMCCtrlRuvkRefTCD::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  // The reference-detector mark is shown to service staff only.
  if (GetLinkIndex() != 7 || !GetDocumentShell().GetAppFlag(6)) return;
  const int saved = dc.Save();
  dc.SetFont(SchematicFont());
  const std::u16string text = u"R";
  const plat::Size s = dc.GetTextExtent(text);
  const plat::Point p = GetPosition();
  plat::Rect box{p.x + 20, p.y - 18, p.x + 20 + s.cx, p.y - 18 + s.cy};
  dc.DrawText(text, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  dc.Restore(saved);
}

CMCCtrlVirtualConnection::CMCCtrlVirtualConnection(char keyLetter) : CMCCtrlBitmap(0, 1, 0, 0, 0, 0, 0) {
  keyLetter_ = keyLetter;
  MarkLinkable();
}

CMCControl* CMCCtrlVirtualConnection::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlVirtualConnection(GetKeyLetter());
  PlaceInstance(cell, subKey, i);
  return i;
}

}  // namespace NFlowTvor
