// The pages of our PDF files: a paint device whose engine writes one page's
// content stream (paths, text as glyph ids of embedded fonts, images), and
// the writer that puts the pages of a document together with the fonts,
// images and patterns they use. A QPainter over the device keeps Qt's own
// state rules (save and restore, transforms, clips); the engine turns each
// call into page operators. Internal to platform/ui: PdfDocument.cpp is its
// user. The parts are in files of their own: the page engine
// (PdfPageEngine.cpp), text shaping (PdfTextShaping.cpp), font faces and
// their subsets (PdfFontFaces.cpp, PdfFontSubset.cpp), pictures
// (PdfImages.cpp), compression (PdfCompression.cpp) and the document writer
// (PdfDocumentWriter.cpp).
#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat::pdf {

struct FontFace;  // a font program, shared by every document of the process

// A font as one page uses it: the glyphs shown and the text each stands for.
struct PageFont {
  const FontFace* face = nullptr;
  std::set<uint16_t> glyphs;
  std::map<uint16_t, std::u16string> text;
};

// A picture drawn on a page, its samples deflated; the same picture drawn
// again anywhere in a document is written once.
struct ImageData {
  int width = 0, height = 0;
  uint64_t hash = 0;
  std::string rgb;    // deflated 8-bit RGB samples
  std::string alpha;  // deflated 8-bit alpha samples; empty when opaque
  bool operator==(const ImageData& o) const {
    return width == o.width && height == o.height && hash == o.hash && rgb == o.rgb && alpha == o.alpha;
  }
};

// One finished page: its deflated content stream and the resources it names
// (/F<i>, /I<i>, /P<i>, /G<i> by their index here).
struct PageContent {
  double widthPt = 0, heightPt = 0;
  std::string stream;
  std::vector<PageFont> fonts;
  std::vector<std::shared_ptr<const ImageData>> images;
  std::vector<std::string> patterns;  // a tiling pattern: its /Matrix array, a line end, its cell's operators
  std::vector<std::string> gstates;   // an ExtGState's dictionary entries
};

// The picture's samples as a page holds them (deflated, hashed).
std::shared_ptr<const ImageData> MakeImage(const QImage& source);

class PageEngine;

// A page of widthPx x heightPx device pixels at dpi pixels per inch on a
// sheet of widthPt x heightPt points.
class PageDevice : public QPaintDevice {
 public:
  PageDevice(int widthPx, int heightPx, int dpi, double widthPt, double heightPt);
  ~PageDevice() override;
  QPaintEngine* paintEngine() const override;
  // The page drawn so far; the device goes on with an empty page, and a
  // painter that is active keeps its state.
  PageContent TakePage();
  // Text drawn by the painter over this device, straight to its page (its
  // state brought up to date first): false when the painter must draw it.
  bool DrawPlainText(QPainter& painter, const QPointF& baseline, const QString& text);

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int width_, height_, dpi_;
  std::unique_ptr<PageEngine> engine_;
};

// zlib's deflate at the level of our page streams.
std::string Deflate(const std::string& data);

// The bytes of a whole PDF file of the pages, in order: the fonts cut down
// to the glyphs all pages use, shared images and patterns written once.
// The bytes depend on the pages and the information alone, never on the
// order the pages were made in. `created` is seconds since 1970 (UTC).
std::string WriteDocument(const std::vector<const PageContent*>& pages, const std::u16string& title,
                          const std::string& creator, long long created);

}  // namespace plat::pdf
