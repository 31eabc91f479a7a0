// Fonts as the window layer hands them out: a small value (face, size,
// weight, italic, underline) with its text metrics measured by the layer.
#pragma once
#include <string>

namespace plat {

struct TextMetrics {
  int height = 0;          // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;    // the classic average: width of A-Z a-z / 52, rounded
  int maxCharWidth = 0;
};

struct Font {
  std::u16string face = u"MS Shell Dlg 2";  // classic names map to the system's UI face
  // Height in tenths of a point at the design resolution (96 per inch), so
  // 80 is the dialog font's 8 points; negative: pixels.
  int height = 80;
  int weight = 400;        // 400 normal, 700 bold, 900 heavy
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;      // tenths of a degree

  bool IsNull() const { return face.empty() && height == 0; }
  int PixelHeight() const;  // font height in pixels at 96 per inch
  TextMetrics Metrics() const;
  int TextWidth(std::u16string_view text) const;
  friend bool operator==(const Font&, const Font&) = default;
};

// The face that stands in for the classic dialog faces ("MS Shell Dlg",
// "MS Sans Serif", "Tahoma", "Segoe UI") on this system.
std::u16string SystemUiFace();

}  // namespace plat
