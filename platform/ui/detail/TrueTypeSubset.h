// The font parts of a PDF file's CID-keyed fonts (Type 0 over CIDFontType2,
// Identity encoding, so a 2-byte code is a glyph id): the TrueType program cut
// down to the glyphs a document uses, the /ToUnicode CMap that lets readers
// take the text back, and the /W widths array. Plain byte work on the font's
// tables: no font engine loads a glyph here.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

// A table tag from its four letters ("glyf", "cvt "; a shorter name is
// filled with spaces), and back.
constexpr uint32_t SfntTag(std::string_view name) {
  uint32_t tag = 0;
  for (size_t i = 0; i < 4; ++i) tag = (tag << 8) | (i < name.size() ? uint8_t(name[i]) : uint8_t(' '));
  return tag;
}
std::string SfntTagName(uint32_t tag);

// A TrueType font file (sfnt 1.0: glyf, loca, head, hhea, hmtx, maxp, and the
// hinting tables cvt, fpgm and prep where the font has them) holding glyph 0,
// the given glyphs and every glyph their composites use, each at its own id;
// every other glyph is empty, so the PDF maps codes to glyph ids by Identity.
// The glyph count ends after the highest glyph kept. `table` answers a table
// of the original font by tag, empty when the font has none. Answers empty for
// a font without glyf outlines (CFF: embed it otherwise) and for damaged
// tables (offsets past a table's end, a falling loca, a composite loop).
// Glyph ids past the font's count are ignored. From a loaded font:
//   [&](uint32_t tag) { return raw.fontTable(SfntTagName(tag).c_str()).toStdString(); }
std::string SubsetTrueType(const std::function<std::string(uint32_t tag)>& table,
                           const std::vector<uint16_t>& glyphs);

// One table of a font file (of a collection's first font), empty when the file
// has no such table or is damaged.
std::string SfntTable(const std::string& fontFile, uint32_t tag);

// The /ToUnicode CMap stream of a font whose codes are its 2-byte glyph ids:
// each glyph's text in UTF-16BE, runs of glyphs with consecutive one-unit
// texts as ranges, in blocks of at most 100 entries. Glyphs with empty text
// are left out.
std::string ToUnicodeCMap(const std::map<uint16_t, std::u16string>& glyphText);

// The /W array of a CID font: consecutive ids as one run, widths in 1/1000 of
// the em with three decimals (the same bytes on every run and locale).
std::string WidthsArray(const std::map<uint16_t, double>& widths);

}  // namespace plat::detail
