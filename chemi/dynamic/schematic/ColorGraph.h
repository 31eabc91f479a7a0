// NFlow::CColorGraph: the gas paths of a schematic over the cells of its
// layout grid (one layout character per 8 x 8 pixel cell). It holds which
// cell conducts to which (directed connections), the nine ports of every
// control key placed in the grid, the gas sources and their colours and,
// after each recolouring, which source's gas reaches each cell. Pipe tiles
// take their colour from it; valves and flow controllers change its
// connections when their settings change.
//
// The layout rows are Windows-1252 bytes, each ending in one zero character.
// Also here: the line overlay a schematic draws over its controls from a
// mask bitmap.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chemi/dynamic/schematic/SchematicControl.h"

namespace NFlow {

// Connection kinds of a cell.
enum : uint32_t {
  kOpenNorth = 0x01,
  kOpenSouth = 0x02,
  kOpenWest = 0x04,
  kOpenEast = 0x08,
  kCrossing = 0x10,
  kKeyCell = 0x20,
  kOpenAll = 0x0F,
};

using CKindTable = std::map<char, uint32_t>;
using CSourceTable = std::map<std::string, COLORREF>;
using CPorts = std::array<int, 9>;

class CColorGraph {
 public:
  // Rows beyond this number place controls but lie outside the graph.
  static constexpr int kMaxRows = 128;
  static constexpr COLORREF kDefaultColour = 0x00A0A0A0;

  CColorGraph(const CSourceTable& sources, COLORREF defaultColour, int rows, int width);

  // Connections and ports from the layout: rows (each ending in its zero),
  // the model's key strings and its character-to-kind table.
  void Build(const std::vector<std::string>& rows, const std::vector<std::string>& keys, const CKindTable& kinds);
  void Connect(int portA, int portB, const std::string& keyA, const std::string& keyB);
  void Disconnect(int portA, int portB, const std::string& keyA, const std::string& keyB);
  bool Isolate(int port, const std::string& key);
  void Recolour();
  COLORREF ColourOf(int cell) const;
  COLORREF PortColour(int port, const std::string& key) const;

  // The cell of a key's port; cell 0 for a key without ports.
  int PortCell(int port, const std::string& key) const;
  bool IsConnected(int from, int to) const;
  bool HasPorts(const std::string& key) const { return ports_.count(key) != 0; }
  int Width() const { return width_; }
  int CellCount() const { return cellCount_; }
  COLORREF DefaultColour() const { return defaultColour_; }
  // The source whose gas reaches the cell; empty when none does.
  std::string SourceOf(int cell) const;

 private:
  void Add(int a, int b);
  CSourceTable sources_;
  std::map<int, std::vector<int>> links_;
  std::map<int, std::string> cellSource_;
  std::map<std::string, CPorts> ports_;
  int width_;
  int cellCount_;
  COLORREF defaultColour_;
};

// A segment of a line overlay, in pixels.
struct SLineSegment {
  int x0, y0, x1, y1;
  friend bool operator==(const SLineSegment&, const SLineSegment&) = default;
};
// The segments of a mask bitmap: runs of 2 x 2 black blocks, found once per
// bitmap id and kept for the process.
const std::vector<SLineSegment>& LineOverlaySegments(uint16_t bitmapId);
std::vector<SLineSegment> FindLineSegments(const plat::MonoBitmap& mask);
void DrawLineOverlay(plat::DrawContext& dc, uint16_t bitmapId, COLORREF colour);

}  // namespace NFlow
