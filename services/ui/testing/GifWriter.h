// A tiny GIF writer for tests: solid-colour frames over a four-colour global
// table (0 white, 1 red, 2 green, 3 blue), with or without a graphic control
// extension. The image data uses a clear code every two pixels, so every code
// stays three bits wide.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testgif {

struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  int colour = 1;
  bool control = true;
  int delay = 0;
  int disposal = 0;
};

inline void U16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline std::vector<uint8_t> SolidImageData(int pixels, int colour) {
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= static_cast<uint32_t>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  for (int i = 0; i < pixels; ++i) {
    if (i % 2 == 0) put(4);  // clear
    put(colour);
  }
  put(5);  // end of information
  if (bits > 0) bytes.push_back(static_cast<uint8_t>(acc & 0xFF));
  std::vector<uint8_t> out{2};  // minimum code size
  for (size_t i = 0; i < bytes.size(); i += 255) {
    size_t n = std::min<size_t>(255, bytes.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + n));
  }
  out.push_back(0);
  return out;
}

inline std::vector<uint8_t> Make(int width, int height, const std::vector<Frame>& frames, bool loopExtension = true) {
  std::vector<uint8_t> g{'G', 'I', 'F', '8', '9', 'a'};
  U16(g, width);
  U16(g, height);
  g.push_back(0x81);  // global table of 4 entries
  g.push_back(0);
  g.push_back(0);
  const uint8_t table[12] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  g.insert(g.end(), table, table + 12);
  if (loopExtension) {
    const uint8_t app[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    g.insert(g.end(), app, app + sizeof app);
  }
  for (const Frame& f : frames) {
    if (f.control) {
      g.insert(g.end(), {0x21, 0xF9, 4, static_cast<uint8_t>((f.disposal & 7) << 2)});
      U16(g, f.delay);
      g.insert(g.end(), {0, 0});
    }
    g.push_back(0x2C);
    U16(g, f.left);
    U16(g, f.top);
    U16(g, f.width);
    U16(g, f.height);
    g.push_back(0);
    auto data = SolidImageData(f.width * f.height, f.colour);
    g.insert(g.end(), data.begin(), data.end());
  }
  g.push_back(0x3B);
  return g;
}

}  // namespace testgif
