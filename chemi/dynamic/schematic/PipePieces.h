// The pipes of a schematic: single-cell tiles drawn in the colour of the gas
// that reaches their own cell, plain pictures, and the pieces that show
// several streams at once (crossings, the pipe group at the Novk analysis
// valve, the Ruvk blend tee and reference detector) by colouring their
// overlay frames from chosen ports of their own key. The virtual connection
// draws nothing: it only gives the layout a key the model wires by hand.
#pragma once
#include <memory>

#include "chemi/dynamic/schematic/ColorGraph.h"
#include "chemi/dynamic/schematic/SchematicControl.h"

namespace NFlowTvor {

// The instance of a prototype's ring with the link index, of the
// prototype's own class; null when none has it.
template <class T>
T* LinkedInstance(T* prototype, uint16_t index) {
  if (!prototype) return nullptr;
  CMCCtrlBitmap* m = prototype->FindLinked(index);
  if (m == prototype) return nullptr;
  return dynamic_cast<T*>(m);
}

// A control that reads or changes the model's colour graph.
class CGraphUser {
 public:
  explicit CGraphUser(std::shared_ptr<NFlow::CColorGraph> graph) : graph_(std::move(graph)) {}
  const std::shared_ptr<NFlow::CColorGraph>& Graph() const { return graph_; }

 protected:
  std::shared_ptr<NFlow::CColorGraph> graph_;
};

}  // namespace NFlowTvor

namespace NFlow {

class CMCCtrlColorMapPipe : public CMCCtrlBitmap, public NFlowTvor::CGraphUser {
 public:
  CMCCtrlColorMapPipe(std::shared_ptr<CColorGraph> graph, uint16_t bitmapId);
  void Draw(plat::DrawContext& dc) override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  // The grid cell under the tile.
  int Cell() const;
};

CMCCtrlColorMapPipe* MakePipe(char keyLetter, std::shared_ptr<CColorGraph> graph, uint16_t bitmapId);
CMCCtrlBitmap* MakePicture(char keyLetter, uint16_t bitmapId);

}  // namespace NFlow

namespace NFlowTvor {

// The base of the four visible pieces: overlays always on, coloured from
// the ports the class names, the state frame in white.
class CMCCtrlPortPiece : public CMCCtrlBitmap, public CGraphUser {
 public:
  CMCCtrlPortPiece(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph, uint16_t bitmapId, uint32_t overlays);
  bool IsOverlayOn(uint32_t) const override { return true; }
  COLORREF GetColor() const override { return kWhite; }

 protected:
  COLORREF Port(int port) const;
  COLORREF Default() const;
  // A new piece of the class T like this one, placed at the cell.
  template <class T>
  CMCControl* MakeInstance(const plat::Point& cell, char subKey) {
    auto* i = new T(GetKeyLetter(), graph_);
    PlaceInstance(cell, subKey, i);
    return i;
  }
};

class CMCCtrlColorCross : public CMCCtrlPortPiece {
 public:
  CMCCtrlColorCross(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlNovkAnlsPipes : public CMCCtrlPortPiece {
 public:
  CMCCtrlNovkAnlsPipes(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlBlendTeeRuvk : public CMCCtrlPortPiece {
 public:
  CMCCtrlBlendTeeRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlRuvkRefTCD : public CMCCtrlPortPiece {
 public:
  CMCCtrlRuvkRefTCD(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  void Draw(plat::DrawContext& dc) override;
};

class CMCCtrlVirtualConnection : public CMCCtrlBitmap {
 public:
  explicit CMCCtrlVirtualConnection(char keyLetter);
  bool IsVisible() const override { return false; }
  void Draw(plat::DrawContext&) override {}
  COLORREF GetColor() const override { return kWhite; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

}  // namespace NFlowTvor
