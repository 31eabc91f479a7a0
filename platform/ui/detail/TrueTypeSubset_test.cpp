#include "platform/ui/detail/TrueTypeSubset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"

namespace plat::detail {
namespace {

using Tables = std::map<uint32_t, std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

using plat::testing::RunTool;

// A font of fonts-dejavu-core, where fontconfig says it is if not in the usual place.
std::string FontFile(const std::string& file, const std::string& pattern) {
  const std::string usual = "/usr/share/fonts/truetype/dejavu/" + file;
  std::string data = ReadFile(usual);
  if (data.empty()) data = ReadFile(RunTool("fc-match -f '%{file}' '" + pattern + "'"));
  return data;
}

uint16_t Get16(const std::string& s, size_t at) { return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }
uint32_t Get32(const std::string& s, size_t at) { return (uint32_t(Get16(s, at)) << 16) | Get16(s, at + 2); }
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v >> 8);
  s[at + 1] = char(v);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, uint16_t(v >> 16));
  Put16(s, at + 2, uint16_t(v));
}

const uint32_t kTags[] = {SfntTag("cvt "), SfntTag("fpgm"), SfntTag("glyf"), SfntTag("head"), SfntTag("hhea"),
                          SfntTag("hmtx"), SfntTag("loca"), SfntTag("maxp"), SfntTag("prep"), SfntTag("cmap"),
                          SfntTag("name"), SfntTag("post"), SfntTag("OS/2")};

Tables TablesOf(const std::string& file) {
  Tables t;
  for (uint32_t tag : kTags)
    if (std::string data = SfntTable(file, tag); !data.empty()) t[tag] = data;
  return t;
}

std::string Subset(const Tables& t, const std::vector<uint16_t>& glyphs) {
  return SubsetTrueType(
      [&](uint32_t tag) {
        auto it = t.find(tag);
        return it == t.end() ? std::string() : it->second;
      },
      glyphs);
}

// Where a glyph lies in glyf, by the long or short loca.
std::pair<uint32_t, uint32_t> GlyphSpan(const Tables& t, uint16_t g) {
  const std::string& loca = t.at(SfntTag("loca"));
  if (Get16(t.at(SfntTag("head")), 50)) return {Get32(loca, g * 4u), Get32(loca, g * 4u + 4)};
  return {Get16(loca, g * 2u) * 2u, Get16(loca, g * 2u + 2) * 2u};
}

QRawFont RawFont(const std::string& data, double pixelSize,
                 QFont::HintingPreference hinting = QFont::PreferDefaultHinting) {
  return QRawFont(QByteArray(data.data(), qsizetype(data.size())), pixelSize, hinting);
}

std::vector<uint16_t> GlyphsOf(const QRawFont& font, const QString& text) {
  std::vector<uint16_t> out;
  for (quint32 g : font.glyphIndexesForString(text)) out.push_back(uint16_t(g));
  return out;
}

const QString kText = QString::fromUtf8("Résumé Ångström naïve Çà ÿ");

struct FontCase {
  const char* file;
  const char* pattern;
};
const FontCase kFonts[] = {{"DejaVuSans.ttf", "DejaVu Sans"}, {"DejaVuSans-Bold.ttf", "DejaVu Sans:bold"}};

// DejaVu Sans: its file, its tables, the font loaded at 1000 pixels to the
// em, and the glyphs of the text.
class TrueTypeSubsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    file = FontFile("DejaVuSans.ttf", "DejaVu Sans");
    ASSERT_FALSE(file.empty());
    real = TablesOf(file);
    original = RawFont(file, 1000);
    glyphs = GlyphsOf(original, kText);
  }
  std::string file;
  Tables real;
  QRawFont original;
  std::vector<uint16_t> glyphs;
};

TEST(TrueTypeSubset, KeepsTheTextsGlyphsAndTheirComponentsAtTheirIdsAndEmptiesTheRest) {
  plat::EnsureGuiApplication();
  for (const FontCase& fc : kFonts) {
    SCOPED_TRACE(fc.file);
    const std::string file = FontFile(fc.file, fc.pattern);
    ASSERT_FALSE(file.empty());
    const Tables tables = TablesOf(file);
    const QRawFont original = RawFont(file, 1000);
    ASSERT_TRUE(original.isValid());
    const std::vector<uint16_t> glyphs = GlyphsOf(original, kText);
    const std::string subset = Subset(tables, glyphs);
    ASSERT_FALSE(subset.empty());
    EXPECT_LT(subset.size() * 20, file.size()) << subset.size() << " of " << file.size();

    const std::set<uint16_t> wanted(glyphs.begin(), glyphs.end());
    const uint16_t count = Get16(SfntTable(subset, SfntTag("maxp")), 4);
    const uint16_t dropped = uint16_t(original.glyphIndexesForString("Z").at(0));
    ASSERT_LT(dropped, count);
    ASSERT_FALSE(wanted.count(dropped));
    for (double pixelSize : {11.0, 48.0}) {
      SCOPED_TRACE(pixelSize);
      const QRawFont before = RawFont(file, pixelSize);
      const QRawFont after = RawFont(subset, pixelSize);
      ASSERT_TRUE(after.isValid());
      int drawn = 0, drawnWanted = 0, lastDrawn = -1;
      for (uint16_t g = 0; g < count; ++g) {
        const QPainterPath path = after.pathForGlyph(g);
        if (wanted.count(g)) {
          EXPECT_EQ(before.pathForGlyph(g), path) << "glyph " << g;
          drawnWanted += !path.isEmpty();
        }
        if (!path.isEmpty()) {
          EXPECT_EQ(before.pathForGlyph(g), path) << "glyph " << g;
          ++drawn;
          lastDrawn = g;
        }
      }
      EXPECT_EQ(count - 1, lastDrawn) << "the glyph count ends after the highest glyph kept";
      // The accents and base letters the composites are built of came along.
      EXPECT_GT(drawn, drawnWanted + 1);
      EXPECT_FALSE(before.pathForGlyph(dropped).isEmpty());
      EXPECT_TRUE(after.pathForGlyph(dropped).isEmpty());
    }

    // Small and hinted, the glyphs run the font's programs: the same pixels.
    auto differing = [&](const std::string& font) {
      const QRawFont before = RawFont(file, 11, QFont::PreferFullHinting);
      const QRawFont after = RawFont(font, 11, QFont::PreferFullHinting);
      int n = 0;
      for (uint16_t g : wanted) n += before.alphaMapForGlyph(g) != after.alphaMapForGlyph(g);
      return n;
    };
    EXPECT_EQ(0, differing(subset));
    // Without them some would not be.
    const std::string unhinted = SubsetTrueType(
        [&](uint32_t tag) {
          return tag == SfntTag("fpgm") || tag == SfntTag("prep") || tag == SfntTag("cvt ") ? std::string()
                                                                                             : tables.at(tag);
        },
        glyphs);
    EXPECT_GT(differing(unhinted), 0);
  }
}

TEST_F(TrueTypeSubsetTest, TheFileHasASortedDirectoryAlignedTablesAndRightChecksums) {
  const std::string subset = Subset(real, glyphs);
  ASSERT_GE(subset.size(), 12u);
  EXPECT_EQ(0x00010000u, Get32(subset, 0));
  const uint16_t n = Get16(subset, 4);
  ASSERT_GE(subset.size(), 12u + n * 16u);
  uint16_t power = 1;
  while (power * 2 <= n) power *= 2;
  EXPECT_EQ(power * 16, Get16(subset, 6));
  EXPECT_EQ(n * 16 - power * 16, Get16(subset, 10));
  auto sum = [](const std::string& s, size_t at, size_t length) {
    uint32_t total = 0;
    for (size_t i = 0; i < length; i += 4) {
      uint32_t word = 0;
      for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < length ? uint8_t(s[at + i + k]) : 0u);
      total += word;
    }
    return total;
  };
  std::vector<std::string> names;
  uint32_t lastTag = 0;
  for (uint16_t i = 0; i < n; ++i) {
    const size_t rec = 12 + i * 16u;
    const uint32_t tag = Get32(subset, rec), offset = Get32(subset, rec + 8), length = Get32(subset, rec + 12);
    names.push_back(SfntTagName(tag));
    SCOPED_TRACE(names.back());
    EXPECT_LT(lastTag, tag);
    lastTag = tag;
    EXPECT_EQ(0u, offset % 4);
    ASSERT_LE(size_t(offset) + length, subset.size());
    std::string data = subset.substr(offset, length);
    if (tag == SfntTag("head")) Put32(data, 8, 0);
    EXPECT_EQ(sum(data, 0, data.size()), Get32(subset, rec + 4));
    if (tag == SfntTag("cvt ") || tag == SfntTag("fpgm") || tag == SfntTag("prep")) {
      EXPECT_EQ(real.at(tag), data);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}), names);
  EXPECT_EQ(0u, subset.size() % 4);
  EXPECT_EQ(0xB1B0AFBAu, sum(subset, 0, subset.size()));
}

// A font whose short loca holds it only just: the same glyph many times over,
// each two bytes past a multiple of four, so that the copies, laid out on
// four-byte steps, no longer fit half-offsets of 16 bits.
TEST_F(TrueTypeSubsetTest, AShortLocaTooSmallForTheSubsetBecomesLong) {
  const uint16_t a = uint16_t(original.glyphIndexesForString("a").at(0));
  auto [from, to] = GlyphSpan(real, a);
  std::string glyph = real.at(SfntTag("glyf")).substr(from, to - from);
  glyph.resize((glyph.size() + 3) / 4 * 4 + 2, '\0');
  auto [from0, to0] = GlyphSpan(real, 0);
  std::string notdef = real.at(SfntTag("glyf")).substr(from0, to0 - from0);
  notdef.resize((notdef.size() + 3) / 4 * 4, '\0');
  const size_t copies = (0x1FFFE - notdef.size()) / glyph.size();
  ASSERT_GT(notdef.size() + copies * (glyph.size() + 2), 0x1FFFEu);

  Tables t = real;
  std::string glyf = notdef, loca;
  auto entry = [&] { loca.append({char(glyf.size() / 2 >> 8), char(glyf.size() / 2)}); };
  entry();
  for (size_t i = 0; i < copies; ++i) {
    entry();
    glyf += glyph;
  }
  entry();
  t[SfntTag("glyf")] = glyf;
  t[SfntTag("loca")] = loca;
  Put16(t[SfntTag("head")], 50, 0);
  Put16(t[SfntTag("maxp")], 4, uint16_t(copies + 1));
  Put16(t[SfntTag("hhea")], 34, uint16_t(copies + 1));
  std::string hmtx;
  const std::string& realHmtx = real.at(SfntTag("hmtx"));
  hmtx += realHmtx.substr(0, 4);
  for (size_t i = 0; i < copies; ++i) hmtx += realHmtx.substr(a * 4u, 4);
  t[SfntTag("hmtx")] = hmtx;

  // Kept short while it holds them, long once it cannot.
  const std::string few = Subset(t, {1, 2, 3});
  ASSERT_FALSE(few.empty());
  EXPECT_EQ(0, Get16(SfntTable(few, SfntTag("head")), 50));
  std::vector<uint16_t> all;
  for (size_t i = 1; i <= copies; ++i) all.push_back(uint16_t(i));
  const std::string subset = Subset(t, all);
  ASSERT_FALSE(subset.empty());
  EXPECT_EQ(1, Get16(SfntTable(subset, SfntTag("head")), 50));
  EXPECT_EQ(size_t(copies + 2) * 4, SfntTable(subset, SfntTag("loca")).size());
  const QRawFont after = RawFont(subset, 20);
  const QPainterPath expected = RawFont(file, 20).pathForGlyph(a);
  ASSERT_FALSE(expected.isEmpty());
  for (quint32 g : {quint32(1), quint32(copies / 2), quint32(copies)}) EXPECT_EQ(expected, after.pathForGlyph(g)) << g;
  EXPECT_EQ(expected, RawFont(few, 20).pathForGlyph(3));
}

TEST_F(TrueTypeSubsetTest, DamagedTablesAnswerEmpty) {
  ASSERT_FALSE(Subset(real, glyphs).empty());
  // Two of the text's accented letters that are composites in this font.
  std::vector<uint16_t> composites;
  for (uint16_t g : glyphs) {
    const uint32_t at = GlyphSpan(real, g).first;
    if (GlyphSpan(real, g).second > at && int16_t(Get16(real.at(SfntTag("glyf")), at)) < 0 &&
        std::find(composites.begin(), composites.end(), g) == composites.end())
      composites.push_back(g);
  }
  ASSERT_GE(composites.size(), 2u);
  const uint16_t eAcute = uint16_t(original.glyphIndexesForString(QString::fromUtf8("é")).at(0));
  ASSERT_EQ(eAcute, composites[0]);
  const uint16_t other = composites[1];
  const uint32_t glyf = SfntTag("glyf"), loca = SfntTag("loca"), head = SfntTag("head"), maxp = SfntTag("maxp"),
                 hhea = SfntTag("hhea"), hmtx = SfntTag("hmtx");
  // The first component's glyph id of a composite.
  auto firstComponent = [&](Tables& t, uint16_t g) -> size_t {
    const uint32_t at = GlyphSpan(t, g).first;
    EXPECT_LT(int16_t(Get16(t.at(glyf), at)), 0) << "glyph " << g << " is a composite";
    return at + 12;
  };
  auto setLoca = [&](Tables& t, uint16_t g, uint32_t offset) { Put32(t[loca], g * 4u, offset); };
  ASSERT_EQ(1, Get16(real.at(head), 50)) << "the cases below write a long loca";

  const struct {
    const char* what;
    std::function<void(Tables&)> damage;
  } cases[] = {
      {"no glyf (a CFF font)", [&](Tables& t) { t.erase(glyf); }},
      {"glyf cut short", [&](Tables& t) { t[glyf].resize(t[glyf].size() / 2); }},
      {"loca past glyf", [&](Tables& t) { setLoca(t, Get16(t[maxp], 4), uint32_t(t[glyf].size() + 4)); }},
      {"loca falling", [&](Tables& t) { setLoca(t, eAcute + 1, GlyphSpan(t, eAcute).first - 2); }},
      {"loca shorter than the glyph count", [&](Tables& t) { t[loca].resize(t[loca].size() / 2); }},
      {"no loca", [&](Tables& t) { t.erase(loca); }},
      {"a composite naming itself", [&](Tables& t) { Put16(t[glyf], firstComponent(t, eAcute), eAcute); }},
      {"two composites naming each other",
       [&](Tables& t) {
         Put16(t[glyf], firstComponent(t, eAcute), other);
         Put16(t[glyf], firstComponent(t, other), eAcute);
       }},
      {"a component past the glyph count", [&](Tables& t) { Put16(t[glyf], firstComponent(t, eAcute), 0xFFFF); }},
      {"a composite cut inside its component",
       [&](Tables& t) { setLoca(t, eAcute + 1, GlyphSpan(t, eAcute).first + 14); }},
      {"a glyph shorter than its header", [&](Tables& t) { setLoca(t, eAcute + 1, GlyphSpan(t, eAcute).first + 6); }},
      {"head cut short", [&](Tables& t) { t[head].resize(50); }},
      {"no head", [&](Tables& t) { t.erase(head); }},
      {"an unknown loca format", [&](Tables& t) { Put16(t[head], 50, 2); }},
      {"no glyphs", [&](Tables& t) { Put16(t[maxp], 4, 0); }},
      {"maxp cut short", [&](Tables& t) { t[maxp].resize(5); }},
      {"no long metrics", [&](Tables& t) { Put16(t[hhea], 34, 0); }},
      {"hmtx shorter than its long metrics", [&](Tables& t) { t[hmtx].resize(8); }},
      {"no hhea", [&](Tables& t) { t.erase(hhea); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t = real;
    c.damage(t);
    EXPECT_TRUE(Subset(t, glyphs).empty());
  }
}

// Random bytes changed in the tables the subset reads: an answer or an empty
// one, never a read past a table (the sanitizer builds see those).
TEST_F(TrueTypeSubsetTest, RandomlyDamagedTablesNeverReadPastTheirEnds) {
  const uint16_t eAcute = uint16_t(original.glyphIndexesForString(QString::fromUtf8("é")).at(0));
  const uint32_t composite = GlyphSpan(real, eAcute).first;
  std::mt19937 random(20261229);
  const uint32_t targets[] = {SfntTag("glyf"), SfntTag("loca"), SfntTag("head"), SfntTag("maxp"), SfntTag("hhea"),
                              SfntTag("hmtx")};
  int answered = 0;
  for (int round = 0; round < 400; ++round) {
    Tables t = real;
    const uint32_t tag = targets[random() % std::size(targets)];
    std::string& data = t[tag];
    if (random() % 8 == 0) {
      data.resize(random() % (data.size() + 1));
    } else {
      for (int k = 1 + int(random() % 6); k > 0; --k) {
        // glyf: the bytes of a composite, where the component records are read.
        const size_t at = tag == SfntTag("glyf") ? composite + random() % 24 : random() % data.size();
        data[at] = char(random());
      }
    }
    const std::string subset = Subset(t, glyphs);
    if (!subset.empty()) {
      ++answered;
      EXPECT_FALSE(SfntTable(subset, SfntTag("glyf")).empty());
    }
  }
  EXPECT_GT(answered, 0);

  // The same for the font file's own directory.
  for (int round = 0; round < 400; ++round) {
    std::string damaged = file.substr(0, 12 + 16 * 24);
    for (int k = 1 + int(random() % 4); k > 0; --k) damaged[random() % damaged.size()] = char(random());
    damaged += file.substr(damaged.size());
    if (random() % 4 == 0) damaged.resize(random() % damaged.size());
    for (uint32_t tag : kTags) {
      const std::string table = SfntTable(damaged, tag);
      EXPECT_LE(table.size(), damaged.size());
    }
  }
}

TEST_F(TrueTypeSubsetTest, ReadsTablesOfAFontAndOfACollectionsFirstFont) {
  const QRawFont font = RawFont(file, 12);
  for (const char* name : {"glyf", "head", "cmap", "cvt "}) {
    const QByteArray expected = font.fontTable(name);
    ASSERT_FALSE(expected.isEmpty()) << name;
    const uint32_t tag = SfntTag(name);
    EXPECT_EQ(name, SfntTagName(tag));
    EXPECT_EQ(expected.toStdString(), SfntTable(file, tag)) << name;
  }
  EXPECT_EQ("", SfntTable(file, SfntTag("CFF ")));
  static_assert(SfntTag("cvt") == SfntTag("cvt ") && SfntTag("glyf") == 0x676C7966u);

  // The font as the first of two in a collection: offsets count from the collection's start.
  const std::string bold = FontFile("DejaVuSans-Bold.ttf", "DejaVu Sans:bold");
  ASSERT_FALSE(bold.empty());
  std::string ttc = "ttcf";
  ttc += std::string("\0\1\0\0\0\0\0\2", 8);
  ttc.resize(20);
  Put32(ttc, 12, 20);
  std::string first = file;
  for (uint16_t i = 0; i < Get16(first, 4); ++i) Put32(first, 12 + i * 16u + 8, Get32(first, 12 + i * 16u + 8) + 20);
  Put32(ttc, 16, uint32_t(20 + first.size()));
  ttc += first + bold;
  EXPECT_EQ(SfntTable(file, SfntTag("glyf")), SfntTable(ttc, SfntTag("glyf")));
  EXPECT_EQ(SfntTable(file, SfntTag("name")), SfntTable(ttc, SfntTag("name")));

  const struct {
    const char* what;
    std::string file;
  } damaged[] = {
      {"empty", ""},
      {"cut inside the directory", file.substr(0, 40)},
      {"cut inside the glyf table", file.substr(0, file.size() / 2)},
      {"a collection without fonts", std::string("ttcf\0\1\0\0\0\0\0\0", 12) + file},
      {"a collection pointing past its end", std::string("ttcf\0\1\0\0\0\0\0\1\xFF\0\0\0", 16) + file},
  };
  for (const auto& d : damaged) EXPECT_EQ("", SfntTable(d.file, SfntTag("glyf"))) << d.what;
}

// The CMap read back as a reader does: bfchar entries and bfrange runs, each
// block no longer than 100 entries.
std::map<uint16_t, std::u16string> ReadCMap(const std::string& cmap, std::vector<size_t>& blocks) {
  std::map<uint16_t, std::u16string> out;
  auto hex = [](const std::string& s) {
    std::u16string units;
    for (size_t i = 0; i + 4 <= s.size(); i += 4) units.push_back(char16_t(std::stoul(s.substr(i, 4), nullptr, 16)));
    return units;
  };
  std::istringstream in(cmap);
  std::string line;
  while (std::getline(in, line)) {
    const bool chars = line.ends_with(" beginbfchar"), ranges = line.ends_with(" beginbfrange");
    if (!chars && !ranges) continue;
    const size_t n = std::stoul(line);
    blocks.push_back(n);
    for (size_t i = 0; i < n; ++i) {
      std::getline(in, line);
      std::vector<std::string> fields;
      for (size_t at = 0; (at = line.find('<', at)) != std::string::npos; ++at)
        fields.push_back(line.substr(at + 1, line.find('>', at) - at - 1));
      if (chars) {
        EXPECT_EQ(2u, fields.size()) << line;
        out[hex(fields[0])[0]] = hex(fields[1]);
      } else {
        EXPECT_EQ(3u, fields.size()) << line;
        const char16_t lo = hex(fields[0])[0], hi = hex(fields[1])[0];
        const std::u16string dst = hex(fields[2]);
        // Readers differ on carries: a range keeps within one low byte on both sides.
        EXPECT_EQ(lo >> 8, hi >> 8) << line;
        EXPECT_EQ(1u, dst.size()) << line;
        EXPECT_LE((dst[0] & 0xFF) + (hi - lo), 0xFF) << line;
        for (char16_t g = lo; g <= hi; ++g) out[g] = std::u16string(1, char16_t(dst[0] + (g - lo)));
      }
    }
    std::getline(in, line);
    EXPECT_EQ(chars ? "endbfchar" : "endbfrange", line);
  }
  return out;
}

TEST(TrueTypeSubsetCMap, WritesEveryGlyphsTextInBlocksOfAtMostAHundred) {
  std::map<uint16_t, std::u16string> text;
  // 250 glyphs with texts that run in no order: no ranges.
  for (uint16_t g = 0; g < 250; ++g) text[uint16_t(10 + 2 * g)] = std::u16string(1, char16_t(0x4E00 + (g * 7) % 250));
  std::vector<size_t> blocks;
  const std::string cmap = ToUnicodeCMap(text);
  EXPECT_EQ(text, ReadCMap(cmap, blocks));
  EXPECT_EQ((std::vector<size_t>{100, 100, 50}), blocks);
  EXPECT_TRUE(cmap.starts_with("/CIDInit /ProcSet findresource begin\n")) << cmap;
  EXPECT_NE(std::string::npos, cmap.find("begincmap\n"));
  EXPECT_NE(std::string::npos, cmap.find("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"));
  EXPECT_TRUE(cmap.ends_with("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n")) << cmap;

  // 250 letters at consecutive glyphs: ranges, split where a low byte would carry.
  std::map<uint16_t, std::u16string> run;
  for (uint16_t g = 0; g < 250; ++g) run[uint16_t(0x80 + g)] = std::u16string(1, char16_t(0x3041 + g));
  blocks.clear();
  EXPECT_EQ(run, ReadCMap(ToUnicodeCMap(run), blocks));
  EXPECT_EQ(1u, blocks.size());
}

TEST(TrueTypeSubsetCMap, WritesSurrogatePairsLigaturesAndRunsAsReadersTakeThem) {
  const struct {
    const char* what;
    std::map<uint16_t, std::u16string> text;
    std::vector<std::string> lines;  // lines the CMap holds
  } cases[] = {
      {"a surrogate pair", {{5, u"\U0001D538"}}, {"1 beginbfchar", "<0005> <D835DD38>"}},
      {"a ligature", {{0x01F3, u"fi"}}, {"<01F3> <00660069>"}},
      {"a run of letters", {{0x44, u"a"}, {0x45, u"b"}, {0x46, u"c"}}, {"1 beginbfrange", "<0044> <0046> <0061>"}},
      {"a run across a glyph's low byte",
       {{0xFE, u"x"}, {0xFF, u"y"}, {0x100, u"z"}},
       {"<00FE> <00FF> <0078>", "<0100> <007A>"}},
      {"a run across a text's low byte",
       {{0x10, u"\u00FE"}, {0x11, u"\u00FF"}, {0x12, u"\u0100"}, {0x13, u"\u0101"}},
       {"<0010> <0011> <00FE>", "<0012> <0013> <0100>"}},
      {"letters not one after another", {{1, u"a"}, {2, u"c"}}, {"<0001> <0061>", "<0002> <0063>"}},
      {"a glyph without text", {{7, u""}, {8, u"q"}}, {"1 beginbfchar", "<0008> <0071>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cmap = ToUnicodeCMap(c.text);
    for (const std::string& line : c.lines) EXPECT_NE(std::string::npos, cmap.find("\n" + line + "\n")) << cmap;
    std::vector<size_t> blocks;
    auto expected = c.text;
    std::erase_if(expected, [](const auto& e) { return e.second.empty(); });
    EXPECT_EQ(expected, ReadCMap(cmap, blocks));
  }
}

TEST(TrueTypeSubsetWidths, WritesRunsOfConsecutiveIdsWithThreeDecimals) {
  std::map<uint16_t, double> seventeen;
  for (uint16_t g = 0; g < 17; ++g) seventeen[g] = 500;
  const struct {
    std::map<uint16_t, double> widths;
    std::string expected;
  } cases[] = {
      {{}, "[]"},
      {{{3, 600}}, "[3 [600.000]]"},
      {{{3, 600}, {4, 500.25}, {10, 1000.0 / 3}}, "[3 [600.000 500.250]\n10 [333.333]]"},
      {{{0, -0.0001}, {1, 0.0005}, {2, -12.5}, {3, 2.0 / 3}}, "[0 [0.000 0.001 -12.500 0.667]]"},
      {seventeen,
       "[0 [500.000 500.000 500.000 500.000 500.000 500.000 500.000 500.000 500.000 500.000 500.000 500.000 "
       "500.000 500.000 500.000 500.000\n500.000]]"},
      {{{65535, 1234.5678}}, "[65535 [1234.568]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, WidthsArray(c.widths));
  // The decimal point stays a point whatever locale the program runs in.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    EXPECT_EQ("[3 [600.000 500.250]\n10 [333.333]]", WidthsArray(cases[2].widths));
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// A one-page PDF written by hand around fonts: each font a Type 0 font over a
// CIDFontType2 with Identity encoding, one line of text in each.
class PdfFile {
 public:
  int Add(const std::string& body) {
    objects_.push_back(body);
    return int(objects_.size());
  }
  int AddStream(const std::string& dict, const std::string& data) {
    return Add("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
  }
  // Placeholder for an object written later, so that it can be referred to.
  int Reserve() { return Add(""); }
  void Set(int n, const std::string& body) { objects_[n - 1] = body; }
  std::string Bytes(int root) const {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects_.size(); ++i) {
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
      out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> objects_;
};

std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

struct PdfLine {
  std::string file;     // the font file
  QString text;
  bool subset;          // the subset as the font program, else the whole font
};

std::string PdfOfLines(const std::vector<PdfLine>& lines) {
  PdfFile pdf;
  const int catalog = pdf.Reserve(), pages = pdf.Reserve(), page = pdf.Reserve();
  std::string fonts, content = "BT\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    const PdfLine& l = lines[i];
    const QRawFont font = RawFont(l.file, 1000);
    const std::vector<uint16_t> glyphs = GlyphsOf(font, l.text);
    QList<quint32> ids;
    for (uint16_t g : glyphs) ids.push_back(g);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(ids, QRawFont::UseDesignMetrics);
    std::map<uint16_t, double> widths;
    std::map<uint16_t, std::u16string> text;
    // One glyph per character or surrogate pair in these texts.
    const std::u16string units = l.text.toStdU16String();
    for (size_t g = 0, u = 0; g < glyphs.size(); ++g) {
      const size_t n = (units[u] >= 0xD800 && units[u] <= 0xDBFF) ? 2 : 1;
      text[glyphs[g]] = units.substr(u, n);
      widths[glyphs[g]] = advances[qsizetype(g)].x();
      u += n;
    }
    const std::string program = l.subset ? Subset(TablesOf(l.file), glyphs) : l.file;
    EXPECT_FALSE(program.empty());
    const std::string head = SfntTable(l.file, SfntTag("head"));
    const double em = Get16(head, 18);
    auto design = [&](size_t at) { return std::to_string(int(int16_t(Get16(head, at)) * 1000 / em)); };
    const std::string name = (l.subset ? std::string("ZADAA") + char('A' + i) + "+" : "") +
                             font.familyName().remove(' ').toStdString() +
                             (font.weight() >= QFont::Bold ? "-Bold" : "");
    const int file = pdf.AddStream("/Length1 " + std::to_string(program.size()), program);
    const int descriptor = pdf.Add("<< /Type /FontDescriptor /FontName /" + name +
                                   " /Flags 32 /FontBBox [" + design(36) + " " + design(38) + " " + design(40) + " " +
                                   design(42) + "] /ItalicAngle 0 /Ascent " + std::to_string(int(font.ascent())) +
                                   " /Descent " + std::to_string(-int(font.descent())) +
                                   " /CapHeight 729 /StemV 80 /FontFile2 " + Ref(file) + " >>");
    const int cid = pdf.Add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                            " /FontDescriptor " +
                            Ref(descriptor) + " /W " + WidthsArray(widths) + " /CIDToGIDMap /Identity >>");
    const int toUnicode = pdf.AddStream("", ToUnicodeCMap(text));
    const int type0 = pdf.Add("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                              " /Encoding /Identity-H /DescendantFonts [" + Ref(cid) + "] /ToUnicode " +
                              Ref(toUnicode) + " >>");
    fonts += " /F" + std::to_string(i) + " " + Ref(type0);
    content += "/F" + std::to_string(i) + " 20 Tf\n1 0 0 1 20 " + std::to_string(160 - 40 * int(i)) + " Tm\n<";
    for (uint16_t g : glyphs) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", g);
      content += hex;
    }
    content += "> Tj\n";
  }
  content += "ET";
  const int contents = pdf.AddStream("", content);
  pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(pages) + " >>");
  pdf.Set(pages, "<< /Type /Pages /Kids [" + Ref(page) + "] /Count 1 >>");
  pdf.Set(page, "<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 400 200] /Resources << /Font <<" + fonts +
                    " >> >> /Contents " + Ref(contents) + " >>");
  return pdf.Bytes(catalog);
}

TEST_F(TrueTypeSubsetTest, APdfAroundTheSubsetsShowsTheTextAsTheWholeFontsDo) {
  const std::string& sans = file;
  const std::string bold = FontFile("DejaVuSans-Bold.ttf", "DejaVu Sans:bold");
  ASSERT_FALSE(bold.empty());
  const QString withPair = kText + QString::fromUtf8(" \U0001D538");
  ASSERT_TRUE(RawFont(sans, 12).supportsCharacter(0x1D538u));
  plat::testing::TempDir dir;
  const std::string subsetPdf = dir.File("subset.pdf"), wholePdf = dir.File("whole.pdf");
  WriteFile(subsetPdf, PdfOfLines({{sans, withPair, true}, {bold, kText, true}}));
  WriteFile(wholePdf, PdfOfLines({{sans, withPair, false}, {bold, kText, false}}));
  EXPECT_LT(ReadFile(subsetPdf).size() * 10, ReadFile(wholePdf).size());

  const std::string fonts = RunTool("pdffonts '" + subsetPdf + "' 2>&1");
  std::vector<std::string> rows;
  std::istringstream in(fonts);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("ZADAA")) rows.push_back(line);
  ASSERT_EQ(2u, rows.size()) << fonts;
  for (const std::string& row : rows) {
    std::istringstream fields(row);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    // name, type (two words), encoding, emb, sub, uni, object id
    ASSERT_GE(f.size(), 7u) << row;
    EXPECT_EQ("CID", f[1]) << row;
    EXPECT_EQ("TrueType", f[2]) << row;
    EXPECT_EQ("Identity-H", f[3]) << row;
    EXPECT_EQ("yes", f[4]) << "embedded: " << row;
    EXPECT_EQ("yes", f[5]) << "subset: " << row;
    EXPECT_EQ("yes", f[6]) << "ToUnicode: " << row;
  }
  EXPECT_EQ(std::string::npos, fonts.find("rror")) << fonts;

  const std::string text = RunTool("pdftotext -layout '" + subsetPdf + "' - 2>&1");
  EXPECT_NE(std::string::npos, text.find(withPair.toStdString())) << text;
  EXPECT_NE(std::string::npos, text.find("\n" + kText.toStdString())) << text;
  EXPECT_EQ(std::string::npos, text.find("rror")) << text;

  // Drawn glyph for glyph as the whole fonts draw them.
  EXPECT_EQ("", RunTool("pdftoppm -r 150 -gray -singlefile '" + subsetPdf + "' '" + dir.File("subset") + "' 2>&1"));
  EXPECT_EQ("", RunTool("pdftoppm -r 150 -gray -singlefile '" + wholePdf + "' '" + dir.File("whole") + "' 2>&1"));
  const std::string drawn = ReadFile(dir.File("subset.pgm"));
  ASSERT_GT(drawn.size(), 1000u);
  EXPECT_TRUE(drawn == ReadFile(dir.File("whole.pgm")));
  EXPECT_GT(std::count_if(drawn.begin() + 20, drawn.end(), [](char c) { return uint8_t(c) < 128; }), 2000);
}

}  // namespace
}  // namespace plat::detail
