// The targets of plat::DrawContext: a window back buffer (an off-screen
// image), a printer, the pages of a PDF file, a recording that plays back
// into any context (our stand-in for metafiles), and bitmap files. Each hands
// out a context for drawing; the context must be destroyed before its
// target's result is read (pixels, pages, the recording).
#pragma once
#include <memory>
#include <string>

#include "platform/ui/DrawContext.h"

namespace plat {

// An off-screen image of 32-bit pixels, white when made.
class ImageBuffer {
 public:
  ImageBuffer(int width, int height, int dpiX = 96, int dpiY = 96);
  ~ImageBuffer();
  ImageBuffer(const ImageBuffer&) = delete;
  ImageBuffer& operator=(const ImageBuffer&) = delete;

  std::unique_ptr<DrawContext> Begin();
  int Width() const;
  int Height() const;
  void Fill(Color c);
  Color GetPixel(int x, int y) const;  // 0x00BBGGRR; 0 outside
  bool SavePng(const std::string& nativePath) const;
  // A 24-bit bottom-up bitmap file (BITMAPFILEHEADER, BITMAPINFOHEADER, pixels).
  std::string ToBmp() const;
  bool SaveBmp(const std::string& nativePath) const;
  // Pixels differing from another buffer of the same size (-1 when the sizes differ).
  long CountDifferences(const ImageBuffer& other) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A recorded sequence of drawing that plays into any context, stretched to
// the rectangle it is played into. Its bytes can be stored and read back.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Records in a frame of width x height pixels at the given resolution.
  std::unique_ptr<DrawContext> Begin(int width, int height, int dpiX = 96, int dpiY = 96);
  bool IsEmpty() const;
  Size GetFrame() const;
  std::string GetData() const;
  bool SetData(const std::string& bytes, int width, int height);

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

class PdfPageSet;

// The pages of one PDF file, drawn at a resolution of the caller's choice on
// pages of a size in hundredths of an inch (A4 by default).
class PdfDocument {
 public:
  explicit PdfDocument(const std::string& nativePath, int dpi = 96, int widthHundredths = 827,
                       int heightHundredths = 1169);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The document's title (its information dictionary); set before the first page.
  void SetTitle(const std::u16string& title);
  // The context of the first page; NewPage moves it to a further page.
  DrawContext* BeginPage();
  bool NewPage();
  // A further page: the recording played into the rectangle (in the page's
  // pixels) when the document is finished, the pages in parallel. The
  // recording must last until then. False when the file cannot be opened.
  bool AddRecordedPage(const Recording& recording, const Rect& to);
  // The pages of the set after the pages so far, as they were converted (or
  // are when the document is finished). The set must be of the document's
  // resolution and sheet, and last until Finish. False when the file cannot
  // be opened or the set's pages are of another size.
  bool AddPages(const PdfPageSet& pages);
  // Closes the file; true when it was written whole (every write and the
  // flush to disk succeeded and the file ends with its trailer).
  bool Finish();
  Size GetPageSize() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Recorded pages of PDF files converted while the caller goes on drawing:
// each page added is played into a page of its own in a pool of threads
// from then on, and documents take the pages done (PdfDocument::AddPages),
// converting those no thread has taken yet.
class PdfPageSet {
 public:
  explicit PdfPageSet(int dpi = 96, int widthHundredths = 827, int heightHundredths = 1169);
  // Waits for the pages under way.
  ~PdfPageSet();
  PdfPageSet(const PdfPageSet&) = delete;
  PdfPageSet& operator=(const PdfPageSet&) = delete;

  // The recording played into the rectangle (in the page's pixels); it must
  // last, unchanged, as long as the set.
  void Add(const Recording& recording, const Rect& to);
  size_t Count() const;

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

// Texts of printable ASCII characters are measured by adding up their
// characters' advances (the width the layout gives them); off, every text
// is laid out as a whole, which tests compare with.
void SetSummedTextWidths(bool on);

// True when the file at the path is a PDF that was written to its end: it
// starts with the PDF signature and its last kilobyte holds the
// cross-reference pointer and the end-of-file mark. A write cut off by a
// full disk or a file-size limit leaves a file without them.
bool IsWholePdfFile(const std::string& nativePath);

// A print job on a printer (the default printer when the name is empty), or
// into a PDF file when an output file is set, as print-to-file does.
class PrinterJob {
 public:
  explicit PrinterJob(const std::string& printerName = std::string());
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  bool IsValid() const;
  void SetOutputFile(const std::string& nativePath);
  void SetCopies(int copies);
  void SetGrayscale(bool on);
  DrawContext* Begin(const std::u16string& jobName);
  bool NewPage();
  bool End();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
