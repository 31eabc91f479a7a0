#include "chemi/dynamic/schematic/ColorGraph.h"

#include <algorithm>

#include "platform/MonoBitmap.h"

namespace NFlow {

CColorGraph::CColorGraph(const CSourceTable& sources, COLORREF defaultColour, int rows, int width)
    : sources_(sources), width_(width), cellCount_(rows * width), defaultColour_(defaultColour) {
  ports_["default"] = CPorts{};
}

void CColorGraph::Add(int a, int b) {
  if (a < 0 || b < 0 || a >= cellCount_ || b >= cellCount_) return;
  auto& list = links_[a];
  if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

int CColorGraph::PortCell(int port, const std::string& key) const {
  auto it = ports_.find(key);
  if (it == ports_.end() || port < 0 || port > 8) return 0;
  return it->second[static_cast<size_t>(port)];
}

bool CColorGraph::IsConnected(int from, int to) const {
  auto it = links_.find(from);
  return it != links_.end() && std::find(it->second.begin(), it->second.end(), to) != it->second.end();
}

void CColorGraph::Build(const std::vector<std::string>& rows, const std::vector<std::string>& keys,
                        const CKindTable& kinds) {
  const int gridRows = std::min<int>(static_cast<int>(rows.size()), kMaxRows);
  auto kindOf = [&](char c) -> uint32_t {
    if (c == ' ' || c == '\0') return 0;
    auto it = kinds.find(c);
    return it == kinds.end() ? kOpenAll : it->second;
  };
  auto isKey = [&](char a, char b) {
    const std::string pair{a, b};
    return std::find(keys.begin(), keys.end(), pair) != keys.end();
  };
  // Kinds per cell; the second cell of a key takes the kind of the first.
  std::vector<std::vector<uint32_t>> kind(static_cast<size_t>(gridRows));
  std::vector<std::vector<uint8_t>> keyStart(static_cast<size_t>(gridRows));
  for (int r = 0; r < gridRows; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    auto& k = kind[static_cast<size_t>(r)];
    auto& ks = keyStart[static_cast<size_t>(r)];
    k.assign(static_cast<size_t>(width_), 0);
    ks.assign(static_cast<size_t>(width_), 0);
    const size_t n = std::min(row.size(), static_cast<size_t>(width_));
    for (size_t p = 0; p < n; ++p) {
      if (p > 0 && ks[p - 1]) {
        k[p] = k[p - 1];
        continue;
      }
      k[p] = kindOf(row[p]);
      if (p + 1 < n && isKey(row[p], row[p + 1])) {
        k[p] |= kKeyCell;
        ks[p] = 1;
      }
    }
  }
  auto cellKind = [&](int r, int c) -> uint32_t {
    if (r < 0 || r >= gridRows || c < 0 || c >= width_) return 0;
    return kind[static_cast<size_t>(r)][static_cast<size_t>(c)];
  };
  for (int r = 0; r < gridRows; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < width_; ++c) {
      const char ch = c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)] : '\0';
      const uint32_t m = cellKind(r, c);
      if (ch == ' ' || ch == '\0' || m == 0) continue;
      const int k = r * width_ + c;
      if ((m & kKeyCell) && keyStart[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
        const int w = width_;
        ports_[std::string{ch, row[static_cast<size_t>(c) + 1]}] =
            CPorts{k - 2 * w - 1, k - 2 * w, k - 2 * w + 1, k - 1, k, k + 1, k + 2 * w - 1, k + 2 * w, k + 2 * w + 1};
      }
      if (c + 1 < width_ && (m & kOpenEast) && (cellKind(r, c + 1) & kOpenWest)) Add(k, k + 1);
      if (c >= 1 && (m & kOpenWest) && (cellKind(r, c - 1) & kOpenEast)) Add(k, k - 1);
      if (m & kCrossing) {
        Add(k - width_, k + width_);
        Add(k + width_, k - width_);
      } else {
        if (r + 1 < gridRows && (m & kOpenSouth) && (cellKind(r + 1, c) & kOpenNorth)) Add(k, k + width_);
        if (r > 0 && (m & kOpenNorth) && (cellKind(r - 1, c) & kOpenSouth)) Add(k, k - width_);
      }
    }
  }
}

void CColorGraph::Connect(int portA, int portB, const std::string& keyA, const std::string& keyB) {
  const int a = PortCell(portA, keyA), b = PortCell(portB, keyB);
  Add(a, b);
  Add(b, a);
}

void CColorGraph::Disconnect(int portA, int portB, const std::string& keyA, const std::string& keyB) {
  auto drop = [&](int from, int to) {
    auto it = links_.find(from);
    if (it == links_.end()) return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), to), it->second.end());
  };
  drop(PortCell(portA, keyA), PortCell(portB, keyB));
  drop(PortCell(portB, keyA), PortCell(portA, keyB));
}

bool CColorGraph::Isolate(int port, const std::string& key) {
  const int cell = PortCell(port, key);
  auto it = links_.find(cell);
  if (it == links_.end()) return false;
  for (int other : it->second) {
    auto ot = links_.find(other);
    if (ot != links_.end()) ot->second.erase(std::remove(ot->second.begin(), ot->second.end(), cell), ot->second.end());
  }
  it->second.clear();
  return true;
}

void CColorGraph::Recolour() {
  cellSource_.clear();
  for (const auto& [key, colour] : sources_) {
    const int start = PortCell(4, key);
    if (cellSource_.count(start)) continue;
    cellSource_[start] = key;
    std::vector<int> stack{start};
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      auto it = links_.find(cell);
      if (it == links_.end()) continue;
      for (int next : it->second) {
        if (cellSource_.count(next)) continue;
        cellSource_[next] = key;
        stack.push_back(next);
      }
    }
  }
}

std::string CColorGraph::SourceOf(int cell) const {
  auto it = cellSource_.find(cell);
  return it == cellSource_.end() ? std::string() : it->second;
}

COLORREF CColorGraph::ColourOf(int cell) const {
  auto it = cellSource_.find(cell);
  if (it == cellSource_.end()) return defaultColour_;
  auto s = sources_.find(it->second);
  return s == sources_.end() ? defaultColour_ : s->second;
}

COLORREF CColorGraph::PortColour(int port, const std::string& key) const { return ColourOf(PortCell(port, key)); }

// ---------------------------------------------------------------- overlay

std::vector<SLineSegment> FindLineSegments(const plat::MonoBitmap& mask) {
  std::vector<SLineSegment> horizontal;
  std::vector<std::pair<int, int>> single;  // x, y of lone blocks
  auto block = [&](int x, int y) {
    return mask.IsBlack(x, y) && mask.IsBlack(x + 1, y) && mask.IsBlack(x, y + 1) && mask.IsBlack(x + 1, y + 1);
  };
  for (int y = 0; y + 1 < mask.height; ++y) {
    int x = 0;
    while (x + 1 < mask.width) {
      if (!block(x, y)) {
        ++x;
        continue;
      }
      int last = x;
      while (last + 2 < mask.width && block(last + 1, y)) ++last;
      if (last > x) horizontal.push_back({x, y, last, y});
      else single.emplace_back(x, y);
      x = last + 1;
    }
  }
  std::sort(single.begin(), single.end());
  std::vector<SLineSegment> out = horizontal;
  for (size_t i = 0; i < single.size();) {
    size_t j = i;
    while (j + 1 < single.size() && single[j + 1].first == single[i].first && single[j + 1].second == single[j].second + 1)
      ++j;
    out.push_back({single[i].first, single[i].second, single[i].first, single[j].second});
    i = j + 1;
  }
  return out;
}

const std::vector<SLineSegment>& LineOverlaySegments(uint16_t bitmapId) {
  static std::map<uint16_t, std::vector<SLineSegment>> cache;
  static const std::vector<SLineSegment> none;
  auto it = cache.find(bitmapId);
  if (it != cache.end()) return it->second;
  auto mask = plat::FindMonoBitmap(bitmapId);
  if (!mask) return none;
  return cache[bitmapId] = FindLineSegments(*mask);
}

void DrawLineOverlay(plat::DrawContext& dc, uint16_t bitmapId, COLORREF colour) {
  const auto& segments = LineOverlaySegments(bitmapId);
  const int saved = dc.Save();
  for (const SLineSegment& s : segments) dc.FillRect(plat::Rect{s.x0, s.y0, s.x1 + 2, s.y1 + 2}, colour);
  dc.Restore(saved);
}

}  // namespace NFlow
