// Monochrome pictures of the resource module: strips of frames drawn as rows
// of characters in the resource scripts, '#' for a black pixel and any other
// character for a white one:
//     3013 MONOBITMAP
//     BEGIN
//         "...##..."
//         ...
//     END
// Every row of a picture has the same length. Drawing code reads the pixels
// and paints them itself, so the pictures need no image library.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class ResourceModule;

struct MonoBitmap {
  int64_t id = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> black;  // row by row, 1 for a black pixel
  bool IsBlack(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && black[static_cast<size_t>(y) * width + x] != 0;
  }
};

// Registers the MONOBITMAP statement (reloading the program's module when it
// was read before); the lookups do it themselves.
void EnsureMonoBitmapKind();
// The picture of an id, or null.
std::shared_ptr<const MonoBitmap> FindMonoBitmap(int64_t id);
std::shared_ptr<const MonoBitmap> FindMonoBitmap(ResourceModule& module, int64_t id);

}  // namespace plat
