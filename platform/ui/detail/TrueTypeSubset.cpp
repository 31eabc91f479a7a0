#include "platform/ui/detail/TrueTypeSubset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace plat::detail {
namespace {

// Big-endian fields; every caller has checked that the bytes are there.
uint16_t Get16(std::string_view s, size_t at) {
  return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1]));
}
uint32_t Get32(std::string_view s, size_t at) {
  return (uint32_t(Get16(s, at)) << 16) | Get16(s, at + 2);
}
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v >> 8);
  s[at + 1] = char(v & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, uint16_t(v >> 16));
  Put16(s, at + 2, uint16_t(v & 0xFFFF));
}
void Append16(std::string& s, uint16_t v) {
  s.push_back(char(v >> 8));
  s.push_back(char(v & 0xFF));
}
void Append32(std::string& s, uint32_t v) {
  Append16(s, uint16_t(v >> 16));
  Append16(s, uint16_t(v & 0xFFFF));
}
void PadTo4(std::string& s) {
  s.append((4 - s.size() % 4) % 4, '\0');
}

// The sum of a table's big-endian 32-bit words, the last one zero-filled.
uint32_t Checksum(std::string_view s) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= s.size(); i += 4) sum += Get32(s, i);
  if (i < s.size()) {
    uint32_t last = 0;
    for (size_t k = 0; k < 4; ++k) last = (last << 8) | (i + k < s.size() ? uint8_t(s[i + k]) : 0u);
    sum += last;
  }
  return sum;
}

// The glyph ids a composite glyph's components name, in order; a simple or
// empty glyph has none. False when the glyph is damaged: a header cut short,
// a component record past the glyph's end, or a component past the count.
bool ComponentsOf(std::string_view glyph, uint32_t numGlyphs, std::vector<uint16_t>& out) {
  out.clear();
  if (glyph.empty()) return true;
  if (glyph.size() < 10) return false;
  if (int16_t(Get16(glyph, 0)) >= 0) return true;
  constexpr uint16_t kArgsAreWords = 0x0001, kScale = 0x0008, kMoreComponents = 0x0020,
                     kXYScale = 0x0040, kTwoByTwo = 0x0080;
  size_t at = 10;
  for (;;) {
    if (at + 4 > glyph.size()) return false;
    const uint16_t flags = Get16(glyph, at);
    const uint16_t id = Get16(glyph, at + 2);
    if (id >= numGlyphs) return false;
    out.push_back(id);
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kScale)
      at += 2;
    else if (flags & kXYScale)
      at += 4;
    else if (flags & kTwoByTwo)
      at += 8;
    if (at > glyph.size()) return false;
    if (!(flags & kMoreComponents)) return true;
  }
}

// Marks the requested glyphs, glyph 0 and everything their composites use.
// False on a damaged glyph or a composite that reaches itself again.
bool CloseOverComponents(std::string_view glyf, const std::vector<uint32_t>& loca,
                         const std::vector<uint16_t>& glyphs, std::vector<uint8_t>& kept) {
  const uint32_t numGlyphs = uint32_t(loca.size() - 1);
  enum : uint8_t { kNew = 0, kOpen = 1, kDone = 2 };
  std::vector<uint8_t> state(numGlyphs, kNew);
  struct Frame {
    uint16_t id;
    std::vector<uint16_t> components;
    size_t next = 0;
  };
  std::vector<Frame> stack;  // explicit, so a deep chain cannot exhaust the call stack
  auto open = [&](uint16_t id) {
    Frame f{id, {}, 0};
    if (!ComponentsOf(glyf.substr(loca[id], loca[id + 1] - loca[id]), numGlyphs, f.components)) return false;
    state[id] = kOpen;
    stack.push_back(std::move(f));
    return true;
  };
  std::vector<uint16_t> roots{0};
  roots.insert(roots.end(), glyphs.begin(), glyphs.end());
  for (uint16_t root : roots) {
    if (root >= numGlyphs || state[root] != kNew) continue;
    if (!open(root)) return false;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.components.size()) {
        const uint16_t c = top.components[top.next++];
        if (state[c] == kOpen) return false;
        if (state[c] == kNew && !open(c)) return false;
      } else {
        state[top.id] = kDone;
        stack.pop_back();
      }
    }
  }
  kept.assign(numGlyphs, 0);
  for (uint32_t g = 0; g < numGlyphs; ++g) kept[g] = state[g] == kDone;
  return true;
}

// Four upper-case hex digits, a code or a UTF-16 unit as CMaps write them.
void AppendHex(std::string& out, uint16_t v) {
  static const char digits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(v >> shift) & 0xF]);
}

}  // namespace

std::string SfntTagName(uint32_t tag) {
  return {char(tag >> 24), char((tag >> 16) & 0xFF), char((tag >> 8) & 0xFF), char(tag & 0xFF)};
}

std::string SubsetTrueType(const std::function<std::string(uint32_t tag)>& table,
                           const std::vector<uint16_t>& glyphs) {
  const std::string glyf = table(SfntTag("glyf"));
  if (glyf.empty()) return {};
  std::string head = table(SfntTag("head"));
  std::string maxp = table(SfntTag("maxp"));
  std::string hhea = table(SfntTag("hhea"));
  const std::string loca = table(SfntTag("loca"));
  const std::string hmtx = table(SfntTag("hmtx"));
  if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36) return {};
  const int16_t locaFormat = int16_t(Get16(head, 50));
  if (locaFormat != 0 && locaFormat != 1) return {};
  const uint32_t numGlyphs = Get16(maxp, 4);
  if (numGlyphs == 0) return {};

  // The glyphs' places in glyf, rising and inside it.
  const size_t entry = locaFormat ? 4 : 2;
  if (loca.size() / entry < numGlyphs + 1) return {};
  std::vector<uint32_t> offsets(numGlyphs + 1);
  for (uint32_t g = 0; g <= numGlyphs; ++g) {
    offsets[g] = locaFormat ? Get32(loca, g * 4) : uint32_t(Get16(loca, g * 2)) * 2;
    if (offsets[g] > glyf.size() || (g > 0 && offsets[g] < offsets[g - 1])) return {};
  }

  // Long metrics for the first numberOfHMetrics glyphs, left side bearings
  // after them; a font that stops short of the bearings gets zeros there.
  const uint32_t longMetrics = std::min<uint32_t>(Get16(hhea, 34), numGlyphs);
  if (longMetrics == 0 || hmtx.size() < size_t(longMetrics) * 4) return {};

  std::vector<uint8_t> kept;
  if (!CloseOverComponents(glyf, offsets, glyphs, kept)) return {};
  uint32_t count = numGlyphs;
  while (count > 1 && !kept[count - 1]) --count;

  std::string newGlyf;
  std::vector<uint32_t> newOffsets(count + 1);
  for (uint32_t g = 0; g < count; ++g) {
    newOffsets[g] = uint32_t(newGlyf.size());
    if (kept[g]) {
      newGlyf.append(glyf, offsets[g], offsets[g + 1] - offsets[g]);
      PadTo4(newGlyf);
    }
  }
  newOffsets[count] = uint32_t(newGlyf.size());
  // The short form holds half the offset in 16 bits.
  const bool longLoca = locaFormat == 1 || newGlyf.size() > 0x1FFFEu;
  std::string newLoca;
  for (uint32_t off : newOffsets) {
    if (longLoca)
      Append32(newLoca, off);
    else
      Append16(newLoca, uint16_t(off / 2));
  }

  const uint32_t newLongMetrics = std::min(longMetrics, count);
  std::string newHmtx = hmtx.substr(0, size_t(newLongMetrics) * 4);
  for (uint32_t g = newLongMetrics; g < count; ++g) {
    const size_t at = size_t(longMetrics) * 4 + size_t(g - longMetrics) * 2;
    Append16(newHmtx, at + 2 <= hmtx.size() ? Get16(hmtx, at) : 0);
  }

  Put32(head, 8, 0);  // checkSumAdjustment, set once the file is whole
  Put16(head, 50, longLoca ? 1 : 0);
  Put16(maxp, 4, uint16_t(count));
  Put16(hhea, 34, uint16_t(newLongMetrics));

  struct Table {
    uint32_t tag;
    std::string data;
  };
  std::vector<Table> tables;
  // The hinting programs and values the glyphs' instructions call on.
  for (uint32_t tag : {SfntTag("cvt "), SfntTag("fpgm"), SfntTag("prep")}) {
    std::string data = table(tag);
    if (!data.empty()) tables.push_back({tag, std::move(data)});
  }
  tables.push_back({SfntTag("glyf"), std::move(newGlyf)});
  tables.push_back({SfntTag("head"), std::move(head)});
  tables.push_back({SfntTag("hhea"), std::move(hhea)});
  tables.push_back({SfntTag("hmtx"), std::move(newHmtx)});
  tables.push_back({SfntTag("loca"), std::move(newLoca)});
  tables.push_back({SfntTag("maxp"), std::move(maxp)});
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });

  const uint16_t n = uint16_t(tables.size());
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  std::string out;
  Append32(out, 0x00010000);
  Append16(out, n);
  Append16(out, uint16_t(power * 16));
  Append16(out, log2);
  Append16(out, uint16_t(n * 16 - power * 16));
  size_t offset = 12 + size_t(n) * 16;
  size_t headAt = 0;
  for (const Table& t : tables) {
    Append32(out, t.tag);
    Append32(out, Checksum(t.data));
    Append32(out, uint32_t(offset));
    Append32(out, uint32_t(t.data.size()));
    if (t.tag == SfntTag("head")) headAt = offset;
    offset += (t.data.size() + 3) / 4 * 4;
  }
  for (const Table& t : tables) {
    out += t.data;
    PadTo4(out);
  }
  Put32(out, headAt + 8, 0xB1B0AFBAu - Checksum(out));
  return out;
}

std::string SfntTable(const std::string& fontFile, uint32_t tag) {
  const std::string_view f(fontFile);
  if (f.size() < 12) return {};
  size_t base = 0;
  if (Get32(f, 0) == SfntTag("ttcf")) {
    if (f.size() < 16 || Get32(f, 8) == 0) return {};
    base = Get32(f, 12);
    if (base > f.size() || f.size() - base < 12) return {};
  }
  const size_t n = Get16(f, base + 4);
  if ((f.size() - base - 12) / 16 < n) return {};
  for (size_t i = 0; i < n; ++i) {
    const size_t rec = base + 12 + i * 16;
    if (Get32(f, rec) != tag) continue;
    const size_t at = Get32(f, rec + 8), length = Get32(f, rec + 12);
    if (at > f.size() || length > f.size() - at) return {};
    return fontFile.substr(at, length);
  }
  return {};
}

std::string ToUnicodeCMap(const std::map<uint16_t, std::u16string>& glyphText) {
  // A reader takes at most 512 bytes of text for one code.
  constexpr size_t kMaxUnits = 256;
  std::vector<std::pair<uint16_t, std::u16string>> chars;
  struct Range {
    uint16_t first, last;
    char16_t text;
  };
  std::vector<Range> ranges;
  auto isSingle = [](const std::u16string& t) { return t.size() == 1 && (t[0] < 0xD800 || t[0] > 0xDFFF); };
  // A range runs over glyph ids that differ only in the low byte, each text
  // one unit past the last, its low byte not wrapping.
  auto flush = [&](const Range& r) {
    if (r.last > r.first)
      ranges.push_back(r);
    else
      chars.emplace_back(r.first, std::u16string(1, r.text));
  };
  bool open = false;
  Range run{};
  for (const auto& [glyph, text] : glyphText) {
    if (text.empty()) continue;
    if (open && isSingle(text) && glyph == run.last + 1 && (glyph >> 8) == (run.first >> 8) &&
        text[0] == char16_t(run.text + (run.last - run.first) + 1) && (text[0] >> 8) == (run.text >> 8)) {
      run.last = glyph;
      continue;
    }
    if (open) flush(run);
    open = false;
    if (isSingle(text)) {
      run = {glyph, glyph, text[0]};
      open = true;
      continue;
    }
    std::u16string t = text.substr(0, kMaxUnits);
    if (t.size() < text.size() && t.back() >= 0xD800 && t.back() <= 0xDBFF) t.pop_back();
    chars.emplace_back(glyph, std::move(t));
  }
  if (open) flush(run);
  std::sort(chars.begin(), chars.end());

  std::string out =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n"
      "<0000> <FFFF>\n"
      "endcodespacerange\n";
  constexpr size_t kBlock = 100;
  for (size_t i = 0; i < chars.size(); i += kBlock) {
    const size_t end = std::min(chars.size(), i + kBlock);
    out += std::to_string(end - i) + " beginbfchar\n";
    for (size_t k = i; k < end; ++k) {
      out += '<';
      AppendHex(out, chars[k].first);
      out += "> <";
      for (char16_t u : chars[k].second) AppendHex(out, uint16_t(u));
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  for (size_t i = 0; i < ranges.size(); i += kBlock) {
    const size_t end = std::min(ranges.size(), i + kBlock);
    out += std::to_string(end - i) + " beginbfrange\n";
    for (size_t k = i; k < end; ++k) {
      out += '<';
      AppendHex(out, ranges[k].first);
      out += "> <";
      AppendHex(out, ranges[k].last);
      out += "> <";
      AppendHex(out, uint16_t(ranges[k].text));
      out += ">\n";
    }
    out += "endbfrange\n";
  }
  out +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return out;
}

std::string WidthsArray(const std::map<uint16_t, double>& widths) {
  constexpr int kPerLine = 16;
  std::string out = "[";
  int prev = -2, inRun = 0;
  for (const auto& [glyph, width] : widths) {
    if (glyph != prev + 1) {
      if (prev >= 0) out += "]\n";
      out += std::to_string(glyph) + " [";
      inRun = 0;
    } else {
      out += (inRun % kPerLine == 0) ? '\n' : ' ';
    }
    char buf[64];
    const double w = std::isfinite(width) ? width : 0.0;
    const auto res = std::to_chars(buf, buf + sizeof buf, w, std::chars_format::fixed, 3);
    std::string_view text = res.ec == std::errc() ? std::string_view(buf, size_t(res.ptr - buf)) : "0.000";
    if (text == "-0.000") text = "0.000";
    out += text;
    prev = glyph;
    ++inRun;
  }
  if (prev >= 0) out += "]";
  out += "]";
  return out;
}

}  // namespace plat::detail
