// Text shaped for our PDF pages: the runs of glyphs of a text in a font
// (fallback fonts' glyphs in runs of their own) at their positions from the
// start of the base line, shaped once per thread for each font and string.
// Internal to platform/ui's PDF output.
#pragma once
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat::pdf {

struct FontFace;

// Text shaped once per thread for each distinct font and string: the runs
// of glyphs (a fallback font's glyphs are a run of their own) at their
// positions from the start of the base line.
struct ShapedRun {
  const FontFace* face;
  double pixelSize;
  std::vector<uint16_t> glyphs;
  std::vector<double> widths;  // in thousandths of the size, as the font dictionary gives them
  std::vector<QPointF> positions;
  std::vector<std::pair<uint16_t, std::u16string>> text;  // what glyphs stand for
};
struct Shaped {
  std::vector<ShapedRun> runs;
};

// A hash of a text's characters for the shaped texts: the short texts of a
// report's cells hash in a few multiplications. Not noexcept, so that the
// table keeps each text's hash and compares hashes before characters.
struct TextHash {
  size_t operator()(const QString& s) const {
    uint64_t h = 1469598103934665603ull ^ uint64_t(s.size());
    for (const QChar c : s) {
      h ^= c.unicode();
      h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 32));
  }
};

// The shaped texts of one font in one thread.
struct FontShapes {
  QFont font;
  QRawFont raw;
  const FontFace* face = nullptr;
  // Texts that went through the layout.
  std::unordered_map<QString, Shaped, TextHash> texts;
  // What the font gives each plain character, as met: its glyph and the
  // glyph's advance and width. A glyph of its own does not depend on the
  // characters around it, nor does its advance, so a plain text is shaped
  // from these anew each time (its numbers mostly drawn once) rather than
  // kept.
  struct Plain {
    bool known = false, usable = false;  // usable: a glyph of 16 bits other than 0
    uint16_t glyph = 0;
    double advance = 0, width = 0;
  };
  static constexpr char16_t kPlainEnd = 0x2C00;  // past every plain character
  std::vector<std::unique_ptr<std::array<Plain, 256>>> plain =
      std::vector<std::unique_ptr<std::array<Plain, 256>>>(kPlainEnd / 256);
  Shaped scratch;  // the last plain text shaped


  // The text's glyphs, good until the next text is shaped.
  const Shaped& Shape(const QString& text);

 private:
  const Plain& PlainOf(char16_t c);
  // A text of plain characters that the font has every glyph of: the
  // glyphs at the sums of their advances, as the layout places them.
  bool Quick(const QString& text, Shaped& shaped);
};

// The shapes of a font in this thread, by the font's key.
FontShapes& ShapesOf(const QFont& font);

}  // namespace plat::pdf
