// The font programs a PDF document embeds: a face cut down to the glyphs its
// pages use (a TrueType face's own outlines, or a TrueType font made of the
// glyphs converted from other outlines), named by a tag of the subset, and
// kept deflated for the next document of the same glyphs.
#include "platform/ui/detail/PdfFontFace.h"

#include <algorithm>

#include "platform/ui/PdfEngine.h"
#include "platform/ui/detail/PdfSyntax.h"
#include "platform/ui/detail/TrueTypeSubset.h"

namespace plat::pdf {

using detail::SfntTag;

std::string SubsetTag(const std::set<uint16_t>& glyphs, const std::string& name) {
  uint64_t h = Fnv(name);
  for (uint16_t g : glyphs) {
    const char b[2] = {char(g >> 8), char(g & 0xFF)};
    h = Fnv(std::string_view(b, 2), h);
  }
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += char('A' + h % 26);
    h /= 26;
  }
  return tag;
}

namespace {

std::string FontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs) {
  auto table = [&](uint32_t tag) -> std::string {
    auto it = face.tables.find(tag);
    return it == face.tables.end() ? std::string() : it->second;
  };
  if (face.truetype) return detail::SubsetTrueType(table, glyphs);
  // Other outlines: a TrueType font of the glyphs converted, the font's
  // own metrics where its tables give them.
  std::map<uint16_t, std::pair<std::string, uint16_t>> learned;
  {
    std::lock_guard<std::mutex> lock(face.learnedMutex);
    learned = face.learned;
  }
  const uint32_t count = (glyphs.empty() ? 0u : glyphs.back()) + 1u;
  auto put16 = [](std::string& s, int v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, int(v >> 16));
    put16(s, int(v & 0xFFFF));
  };
  std::string glyf, loca, hmtx;
  int maxPoints = 0, maxContours = 0, advanceMax = 0;
  for (uint32_t g = 0; g < count; ++g) {
    put32(loca, uint32_t(glyf.size()));
    auto it = learned.find(uint16_t(g));
    const bool used = it != learned.end() && (g == 0 || std::binary_search(glyphs.begin(), glyphs.end(), uint16_t(g)));
    const std::string& record = used ? it->second.first : std::string();
    glyf += record;
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
    const int advance = used ? it->second.second : 0;
    advanceMax = std::max(advanceMax, advance);
    put16(hmtx, advance);
    put16(hmtx, record.size() >= 10 ? GetS16(record, 2) : 0);
    if (record.size() >= 10) {
      const int contours = GetS16(record, 0);
      maxContours = std::max(maxContours, contours);
      maxPoints = std::max(maxPoints, int(Get16(record, 10 + 2 * (contours - 1))) + 1);
    }
  }
  put32(loca, uint32_t(glyf.size()));
  std::string head;
  put32(head, 0x00010000);
  put32(head, 0x00010000);
  put32(head, 0);
  put32(head, 0x5F0F3CF5);
  put16(head, 0x000B);
  put16(head, face.unitsPerEm);
  head.append(16, '\0');  // created, modified
  for (int v : {face.xMin, face.yMin, face.xMax, face.yMax}) put16(head, v);
  put16(head, 0);
  put16(head, 8);
  put16(head, 2);
  put16(head, 1);  // long loca
  put16(head, 0);
  std::string hhea;
  put32(hhea, 0x00010000);
  put16(hhea, face.ascent);
  put16(hhea, face.descent);
  put16(hhea, 0);           // line gap
  put16(hhea, advanceMax);
  hhea.append(6, '\0');     // side bearings and extent
  put16(hhea, 1);           // caret slope rise
  hhea.append(14, '\0');    // run, offset, reserved, metric data format
  put16(hhea, int(count));  // numberOfHMetrics
  std::string maxp;
  put32(maxp, 0x00010000);
  put16(maxp, int(count));
  put16(maxp, maxPoints);
  put16(maxp, maxContours);
  put16(maxp, 0);
  put16(maxp, 0);
  put16(maxp, 2);
  maxp.resize(32, '\0');
  auto made = [&](uint32_t tag) -> std::string {
    if (tag == SfntTag("glyf")) return glyf;
    if (tag == SfntTag("loca")) return loca;
    if (tag == SfntTag("head")) return head;
    if (tag == SfntTag("hhea")) return hhea;
    if (tag == SfntTag("hmtx")) return hmtx;
    if (tag == SfntTag("maxp")) return maxp;
    return std::string();
  };
  return detail::SubsetTrueType(made, glyphs);
}

}  // namespace

// A report run writes one PDF per sample with the same few faces and mostly
// the same glyphs: the subset and its compression are kept for the next
// document. Faces live as long as the process, so the face's address with
// the glyph list names one program. Only TrueType outlines are kept: the
// programs of other outlines grow with the glyphs learned from drawing.
std::shared_ptr<const DeflatedProgram> CachedFontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs) {
  auto make = [&] {
    auto p = std::make_shared<DeflatedProgram>();
    const std::string program = FontProgram(face, glyphs);
    p->size = program.size();
    p->deflated = Deflate(program);
    return std::shared_ptr<const DeflatedProgram>(std::move(p));
  };
  if (!face.truetype) return make();
  using Key = std::pair<const FontFace*, std::vector<uint16_t>>;
  static std::mutex mutex;
  static std::map<Key, std::shared_ptr<const DeflatedProgram>> cache;
  Key key{&face, glyphs};
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
  }
  std::shared_ptr<const DeflatedProgram> made = make();
  std::lock_guard<std::mutex> lock(mutex);
  // A bound on what a long session keeps: a few dozen distinct subsets.
  if (cache.size() >= 64) cache.clear();
  cache.emplace(std::move(key), made);
  return made;
}

}  // namespace plat::pdf
