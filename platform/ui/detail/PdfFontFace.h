// The font programs our PDF files embed: a face as the process met it (its
// tables and what the font dictionaries say of it), found once per font, and
// the subset of a face's glyphs that a document embeds. Internal to
// platform/ui's PDF output.
#pragma once
#include <QRawFont>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <algorithm>
#include <string_view>
#include <vector>

namespace plat::pdf {

// A font program as the process met it: its tables and what the file's font
// dictionaries say of it. Made once, by whichever thread draws with the font
// first, and never changed after.
struct FontFace {
  std::string key;
  std::string postScriptName;
  std::map<uint32_t, std::string> tables;
  int unitsPerEm = 1000;
  std::vector<uint16_t> advances;  // of every glyph, in font units
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0, ascent = 0, descent = 0;
  double italicAngle = 0;
  bool truetype = false;  // glyf outlines
  // A font of other outlines (CFF, Type 1) has the glyphs drawn with it
  // converted to TrueType glyph records (in font units) as they are met,
  // with their advances.
  mutable std::mutex learnedMutex;
  mutable std::map<uint16_t, std::pair<std::string, uint16_t>> learned;

  double Width(uint16_t glyph) const {
    if (!truetype) {
      std::lock_guard<std::mutex> lock(learnedMutex);
      auto it = learned.find(glyph);
      return it == learned.end() ? 0 : it->second.second * 1000.0 / unitsPerEm;
    }
    if (advances.empty()) return 0;
    const uint16_t a = advances[std::min<size_t>(glyph, advances.size() - 1)];
    return a * 1000.0 / unitsPerEm;
  }
};

// Big-endian fields of a font table; 0 past its end.
inline uint16_t Get16(std::string_view s, size_t at) {
  return at + 2 <= s.size() ? uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])) : 0;
}
inline int16_t GetS16(std::string_view s, size_t at) { return int16_t(Get16(s, at)); }
inline uint32_t Get32(std::string_view s, size_t at) { return (uint32_t(Get16(s, at)) << 16) | Get16(s, at + 2); }

// The face of a font, made by the first thread that draws with it; faces
// last as long as the process.
const FontFace* FaceOf(const QRawFont& rf);

// The glyphs a run of a font without glyf outlines uses, converted once.
void Learn(const FontFace& face, const QRawFont& rf, const std::vector<uint16_t>& glyphs);

// A six-letter tag of the subset, from the glyphs it holds: the same for
// the same subset, different for most others.
std::string SubsetTag(const std::set<uint16_t>& glyphs, const std::string& name);

// A font program as a document embeds it: its length and its deflated bytes.
struct DeflatedProgram {
  size_t size = 0;
  std::string deflated;
};

// The face's program cut down to the glyphs (sorted), deflated; kept for the
// next document where the same subset comes again.
std::shared_ptr<const DeflatedProgram> CachedFontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs);

}  // namespace plat::pdf
