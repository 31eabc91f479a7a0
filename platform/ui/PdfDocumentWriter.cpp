// The bytes of a whole PDF file from its finished pages: the catalogue, the
// pages, the fonts cut down to the glyphs the pages use, shared pictures,
// patterns and graphics states written once, and the cross-reference table.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/ui/PdfEngine.h"
#include "platform/ui/detail/PdfFontFace.h"
#include "platform/ui/detail/PdfSyntax.h"
#include "platform/ui/detail/TrueTypeSubset.h"

namespace plat::pdf {

namespace {

struct Writer {
  std::string out;
  std::vector<size_t> offsets;  // of objects 1..n

  void Begin(int id) {
    if (offsets.size() < size_t(id)) offsets.resize(size_t(id), 0);
    offsets[size_t(id) - 1] = out.size();
    Int(out, id);
    out += " 0 obj\n";
  }
  void Object(int id, const std::string& body) {
    Begin(id);
    out += body;
    out += "\nendobj\n";
  }
  void Stream(int id, const std::string& dict, const std::string& data, bool deflated) {
    Begin(id);
    out += "<<";
    out += dict;
    if (deflated) out += " /Filter /FlateDecode";
    out += " /Length ";
    Int(out, static_cast<long long>(data.size()));
    out += ">>\nstream\n";
    out += data;
    out += "\nendstream\nendobj\n";
  }
};

std::string TextString(const std::u16string& s) {
  std::string out = "<FEFF";
  for (char16_t c : s) Hex4(out, uint16_t(c));
  out += '>';
  return out;
}

std::string Ref(int id) { return std::to_string(id) + " 0 R"; }

}  // namespace

std::string WriteDocument(const std::vector<const PageContent*>& pages, const std::u16string& title,
                          const std::string& creator, long long created) {
  // Resources in the order the pages first use them.
  struct Font {
    const FontFace* face;
    std::set<uint16_t> glyphs;
    std::map<uint16_t, std::u16string> text;
    int id = 0;
    std::vector<uint64_t> used = std::vector<uint64_t>(1024);  // the glyphs, one bit each, as the pages come
  };
  std::vector<Font> fonts;
  std::vector<std::shared_ptr<const ImageData>> images;
  std::vector<int> imageIds;
  std::map<std::string, int> patterns, gstates;  // to their object ids
  std::vector<const std::string*> patternOrder, gstateOrder;
  const int n = static_cast<int>(pages.size());
  int next = 4 + 2 * n;
  std::vector<std::vector<int>> pageFonts(pages.size()), pageImages(pages.size()), pagePatterns(pages.size()),
      pageGstates(pages.size());
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const PageFont& pf : pages[p]->fonts) {
      auto it = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return f.face == pf.face; });
      if (it == fonts.end()) {
        fonts.push_back(Font{pf.face, {}, {}, next});
        next += 5;
        it = fonts.end() - 1;
      }
      for (uint16_t g : pf.glyphs) it->used[g >> 6] |= uint64_t(1) << (g & 63);
      for (const auto& [g, t] : pf.text) it->text.try_emplace(g, t);
      pageFonts[p].push_back(it->id);
    }
    for (const auto& img : pages[p]->images) {
      size_t k = 0;
      while (k < images.size() && !(*images[k] == *img)) ++k;
      if (k == images.size()) {
        images.push_back(img);
        imageIds.push_back(next);
        next += img->alpha.empty() ? 1 : 2;
      }
      pageImages[p].push_back(imageIds[k]);
    }
    for (const std::string& pat : pages[p]->patterns) {
      auto [it, fresh] = patterns.emplace(pat, next);
      if (fresh) {
        ++next;
        patternOrder.push_back(&it->first);
      }
      pagePatterns[p].push_back(it->second);
    }
    for (const std::string& g : pages[p]->gstates) {
      auto [it, fresh] = gstates.emplace(g, next);
      if (fresh) {
        ++next;
        gstateOrder.push_back(&it->first);
      }
      pageGstates[p].push_back(it->second);
    }
  }

  for (Font& f : fonts)
    for (size_t word = 0; word < f.used.size(); ++word)
      for (uint64_t bits = f.used[word]; bits; bits &= bits - 1)
        f.glyphs.insert(f.glyphs.end(), uint16_t(word * 64 + size_t(__builtin_ctzll(bits))));

  Writer w;
  size_t reserve = 4096;
  for (const PageContent* pc : pages) reserve += pc->stream.size() + 512;
  w.out.reserve(reserve);
  w.out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  {
    std::string kids = "<< /Type /Pages /Kids [";
    for (int i = 0; i < n; ++i) {
      kids += Ref(4 + 2 * i);
      kids += ' ';
    }
    kids += "] /Count " + std::to_string(n) + " >>";
    w.Object(2, kids);
  }
  {
    std::u16string creator16(creator.begin(), creator.end());
    std::string info = "<< /Creator " + TextString(creator16) + " /Producer " + TextString(creator16);
    if (!title.empty()) info += " /Title " + TextString(title);
    const time_t when = static_cast<time_t>(created);
    struct tm utc;
    char date[32];
    if (gmtime_r(&when, &utc) && std::strftime(date, sizeof date, "(D:%Y%m%d%H%M%SZ)", &utc))
      info += std::string(" /CreationDate ") + date;
    info += " >>";
    w.Object(3, info);
  }
  for (int i = 0; i < n; ++i) {
    const PageContent& pc = *pages[size_t(i)];
    std::string d = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Nums(d, {pc.widthPt, pc.heightPt});
    d += "] /Contents " + Ref(5 + 2 * i) + " /Resources <<";
    auto dict = [&](const char* name, const char* prefix, const std::vector<int>& ids) {
      if (ids.empty()) return;
      d += ' ';
      d += name;
      d += " <<";
      for (size_t k = 0; k < ids.size(); ++k) d += " /" + std::string(prefix) + std::to_string(k) + ' ' + Ref(ids[k]);
      d += " >>";
    };
    dict("/Font", "F", pageFonts[size_t(i)]);
    dict("/XObject", "I", pageImages[size_t(i)]);
    dict("/Pattern", "P", pagePatterns[size_t(i)]);
    dict("/ExtGState", "G", pageGstates[size_t(i)]);
    d += " >> >>";
    w.Object(4 + 2 * i, d);
    w.Stream(5 + 2 * i, "", pc.stream, true);
  }
  for (const Font& f : fonts) {
    const FontFace& face = *f.face;
    const std::string name = SubsetTag(f.glyphs, face.postScriptName) + '+' + face.postScriptName;
    std::vector<uint16_t> glyphs(f.glyphs.begin(), f.glyphs.end());
    const std::shared_ptr<const DeflatedProgram> program = CachedFontProgram(face, glyphs);
    std::map<uint16_t, double> widths;
    for (uint16_t g : f.glyphs) widths[g] = face.Width(g);
    const double k = 1000.0 / face.unitsPerEm;
    w.Object(f.id, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                       Ref(f.id + 1) + "] /ToUnicode " + Ref(f.id + 4) + " >>");
    w.Object(f.id + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " + Ref(f.id + 2) + " /CIDToGIDMap /Identity /DW 0 /W " +
                           detail::WidthsArray(widths) + " >>");
    std::string desc = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    Nums(desc, {face.xMin * k, face.yMin * k, face.xMax * k, face.yMax * k});
    desc += "] /ItalicAngle ";
    Num(desc, face.italicAngle);
    desc += " /Ascent ";
    Num(desc, face.ascent * k);
    desc += " /Descent ";
    Num(desc, face.descent * k);
    desc += " /CapHeight ";
    Num(desc, face.ascent * k);
    desc += " /StemV 80";
    if (program->size != 0) desc += " /FontFile2 " + Ref(f.id + 3);
    desc += " >>";
    w.Object(f.id + 2, desc);
    w.Stream(f.id + 3, " /Length1 " + std::to_string(program->size), program->deflated, true);
    w.Stream(f.id + 4, "", Deflate(detail::ToUnicodeCMap(f.text)), true);
  }
  for (size_t k = 0; k < images.size(); ++k) {
    const ImageData& img = *images[k];
    std::string d = " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                    std::to_string(img.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    if (!img.alpha.empty()) d += " /SMask " + Ref(imageIds[k] + 1);
    w.Stream(imageIds[k], d, img.rgb, true);
    if (!img.alpha.empty())
      w.Stream(imageIds[k] + 1,
               " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                   std::to_string(img.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
               img.alpha, true);
  }
  for (const std::string* pat : patternOrder) {
    const size_t eol = pat->find('\n');
    w.Stream(patterns[*pat],
             " /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8"
             " /Resources << >> /Matrix " + pat->substr(0, eol),
             pat->substr(eol + 1), false);
  }
  for (const std::string* g : gstateOrder) w.Object(gstates[*g], "<< /Type /ExtGState " + *g + " >>");

  const int count = next - 1;
  w.offsets.resize(size_t(count), 0);
  const size_t xref = w.out.size();
  w.out += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
  char line[32];
  for (size_t off : w.offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    w.out += line;
  }
  w.out += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  return std::move(w.out);
}

}  // namespace plat::pdf
