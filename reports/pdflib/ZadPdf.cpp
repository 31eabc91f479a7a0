#include "reports/pdflib/ZadPdf.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/DrawTargets.h"

namespace {

struct SPage {
  std::unique_ptr<plat::Recording> recording;
  double dpi = 96;
  // The resolution the canvas was drawn at.
  int canvasDpiX = 96, canvasDpiY = 96;
};

// A canvas is an A4 sheet in the caller's pixels (8.27 x 11.7 inches): its
// drawing context has the resolution at which the sheet fills it, so that
// what is laid out for the sheet fits the canvas whatever its size.
int SheetDpi(int pixels, double inches) { return std::max(1, static_cast<int>(std::lround(pixels / inches))); }

struct SInstance {
  std::unique_ptr<plat::Recording> canvas;
  std::unique_ptr<plat::DrawContext> canvasDc;
  int canvasDpiX = 96, canvasDpiY = 96;
  std::vector<SPage> pages;
  // The pages converted for the file from the moment each is added, while
  // the caller draws the next ones: at the first page's resolution, each
  // page's own scaled to it. Gone before the recordings it reads.
  std::unique_ptr<plat::PdfPageSet> converted;
  std::u16string title;
  int lastError = ZADPDF_OK;

  int Dpi() const { return static_cast<int>(pages.front().dpi + 0.5); }
  void Add(SPage&& page) {
    pages.push_back(std::move(page));
    if (!converted) converted = std::make_unique<plat::PdfPageSet>(Dpi(), 827, 1169);
    const plat::Recording& r = *pages.back().recording;
    // A canvas drawn at the file's resolution plays 1:1; one drawn at
    // another (a smaller canvas of a scaled monitor) is scaled to the sheet.
    const plat::Size frame = r.GetFrame();
    const double fx = Dpi() / static_cast<double>(pages.back().canvasDpiX);
    const double fy = Dpi() / static_cast<double>(pages.back().canvasDpiY);
    converted->Add(r, plat::Rect{0, 0, static_cast<int>(frame.cx * fx + 0.5), static_cast<int>(frame.cy * fy + 0.5)});
  }
  void Clear() {
    converted.reset();
    pages.clear();
  }
  ~SInstance() { converted.reset(); }
};

std::map<int, std::unique_ptr<SInstance>>& Instances() {
  static std::map<int, std::unique_ptr<SInstance>> instances;
  return instances;
}
int g_nextId = 1;
int g_orphanError = ZADPDF_OK;  // the last error of a call with an unknown instance

SInstance* Find(int id) {
  auto it = Instances().find(id);
  if (it == Instances().end()) {
    g_orphanError = ZADPDF_NO_INSTANCE;
    return nullptr;
  }
  return it->second.get();
}

int Fail(SInstance& in, int code) {
  in.lastError = code;
  return 0;
}

std::string Utf8Of(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) {
    char32_t c = *s;
    if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
      ++s;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Ends the canvas and answers it as a page.
int TakeCanvas(SInstance& in, double dpi, SPage& page) {
  if (!in.canvas || !in.canvasDc) return Fail(in, ZADPDF_NO_CANVAS);
  if (!(dpi >= 10 && dpi <= 4800)) return Fail(in, ZADPDF_BAD_RESOLUTION);
  in.canvasDc.reset();  // the recording is complete once its context is gone
  page.recording = std::move(in.canvas);
  page.dpi = dpi;
  page.canvasDpiX = in.canvasDpiX;
  page.canvasDpiY = in.canvasDpiY;
  in.lastError = ZADPDF_OK;
  return 1;
}

}  // namespace

extern "C" {

int ZadPdfCreateLibrary() {
  const int id = g_nextId++;
  Instances()[id] = std::make_unique<SInstance>();
  return id;
}

intptr_t ZadPdfGetCanvasDC(int instance, int width, int height) {
  SInstance* in = Find(instance);
  if (!in) return 0;
  if (width < 1 || height < 1 || width > 20000 || height > 20000) return Fail(*in, ZADPDF_BAD_CANVAS);
  try {
    in->canvasDc.reset();
    in->canvas = std::make_unique<plat::Recording>();
    in->canvasDpiX = SheetDpi(width, 8.27);
    in->canvasDpiY = SheetDpi(height, 11.7);
    in->canvasDc = in->canvas->Begin(width, height, in->canvasDpiX, in->canvasDpiY);
    if (!in->canvasDc) return Fail(*in, ZADPDF_INTERNAL);
    in->canvasDc->FillRect(plat::Rect{0, 0, width, height}, plat::Rgb(255, 255, 255));
    in->lastError = ZADPDF_OK;
    return reinterpret_cast<intptr_t>(in->canvasDc.get());
  } catch (...) {
    return Fail(*in, ZADPDF_INTERNAL);
  }
}

int ZadPdfLoadFromCanvasDC(int instance, double dpi, int) {
  SInstance* in = Find(instance);
  if (!in) return 0;
  SPage page;
  if (!TakeCanvas(*in, dpi, page)) return 0;
  in->Clear();
  in->Add(std::move(page));
  return 1;
}

int ZadPdfNewPageFromCanvasDC(int instance, double dpi, int) {
  SInstance* in = Find(instance);
  if (!in) return 0;
  SPage page;
  if (!TakeCanvas(*in, dpi, page)) return 0;
  in->Add(std::move(page));
  return 1;
}

int ZadPdfSetTitle(int instance, const char16_t* title) {
  SInstance* in = Find(instance);
  if (!in) return 0;
  in->title = title ? std::u16string(title) : std::u16string();
  in->lastError = ZADPDF_OK;
  return 1;
}

int ZadPdfSaveToFile(int instance, const char16_t* path) {
  SInstance* in = Find(instance);
  if (!in) return 0;
  if (in->pages.empty()) return Fail(*in, ZADPDF_NO_PAGES);
  const std::string native = Utf8Of(path);
  if (native.empty()) return Fail(*in, ZADPDF_OPEN_FAILED);
  try {
    bool ok = true;
    {
      plat::PdfDocument doc(native, in->Dpi(), 827, 1169);
      if (!in->title.empty()) doc.SetTitle(in->title);
      // The pages were converted as they came, in parallel: the document
      // takes them, converting the last ones not yet done.
      if (!doc.AddPages(*in->converted)) return Fail(*in, ZADPDF_OPEN_FAILED);
      if (!doc.Finish()) ok = false;
    }
    // Finish checked every write and the trailer: a file cut short by a full
    // disk is not taken for a written one.
    if (!ok || !plat::IsWholePdfFile(native)) return Fail(*in, ZADPDF_WRITE_FAILED);
    in->lastError = ZADPDF_OK;
    return 1;
  } catch (...) {
    return Fail(*in, ZADPDF_INTERNAL);
  }
}

int ZadPdfLastErrorCode(int instance) {
  auto it = Instances().find(instance);
  return it == Instances().end() ? g_orphanError : it->second->lastError;
}

int ZadPdfReleaseLibrary(int instance) {
  auto it = Instances().find(instance);
  if (it == Instances().end()) return 0;
  Instances().erase(it);
  return 1;
}
}
