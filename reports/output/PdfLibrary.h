// CPdfLibrary: the program's PDF library (reports/pdflib), loaded at run
// time from the program's folder for one export: load and bind its entry
// points, create an instance, hand out a canvas per page, turn canvases into
// the first and further pages, save, and say what went wrong in the texts of
// its error codes. A library that is missing, or misses an entry point,
// leaves the wrapper not loaded: no canvas, and saving says so (3005).
#pragma once
#include <cstdint>
#include <string>

#include "core/Str.h"

namespace plat {
class DrawContext;
struct ScreenMetrics;
}

enum : unsigned {
  IDS_PDF_ERROR_FIRST = 2980,   // 2980..3003: texts of the library's error codes
  IDS_PDF_SAVED = 3004,         // "%s" written
  IDS_PDF_NOT_LOADED = 3005,    // the library %s could not be loaded
  IDS_PDF_UNKNOWN_ERROR = 10786,  // error code %d without a text of its own
};

// The library's file name and where it is loaded from: the program's folder,
// unless a test points elsewhere (an empty path restores the default).
const char* PdfLibraryFileName();
std::string GetPdfLibraryPath();
void SetPdfLibraryPathForTests(const std::string& nativePath);
// The library file exists where it is loaded from. (The destination editors
// offer PDF output by the same rule: IsPdfLibraryPresent of the report
// destination editor looks for this file in the program's folder.)
bool PdfLibraryFileExists();

// The message string of a library error code; 0 for a code without one.
unsigned PdfErrorStringId(int code);
// The text of an error code: its string, or the unknown-code text with the number.
CStr PdfErrorText(int code);

class CPdfLibrary {
 public:
  CPdfLibrary();
  ~CPdfLibrary();
  CPdfLibrary(const CPdfLibrary&) = delete;
  CPdfLibrary& operator=(const CPdfLibrary&) = delete;

  // Loads from GetPdfLibraryPath, creates the instance and sizes the canvas
  // as an A4 sheet in logical pixels of the screen the user works on: its
  // horizontal resolution (also the pages' resolution) and the monitor's
  // scale.
  void Init();
  void Init(const plat::ScreenMetrics& screen);
  // Loads the library at the path and binds every entry point; a missing one
  // sets the load-failed flag (the others are still bound).
  void BindEntryPoints(const std::string& nativePath);
  bool IsLoaded() const { return !loadFailed_; }
  bool IsReady() const { return module_ && !loadFailed_ && instance_ > 0; }
  int GetResolution() const { return resolution_; }
  int GetCanvasWidth() const { return canvasWidth_; }
  int GetCanvasHeight() const { return canvasHeight_; }

  // A fresh canvas for one page (owned by the library); null when not ready.
  plat::DrawContext* GetCanvasDC();
  // The current canvas becomes the first or a further page; false on
  // failure (then ReportError has logged why).
  bool LoadFirstPage();
  bool AddPage();
  // The title the saved file's document information gives.
  bool SetTitle(const CStr& title);
  // Saves the pages. Not loaded: message 3005 with the library's file name.
  // A failure logs the error's text and answers false.
  bool SaveToFile(const std::string& nativePath);
  // Logs the text of the last error code (category 2) and answers it.
  CStr ReportError();
  int LastErrorCode() const;

  // The library's entry points as they are called, one each (0 when the
  // library is not ready): a canvas of width x height pixels as a handle;
  // the canvas as the first or a further page at a resolution, with the
  // options the wrapper passes (3); the pages saved to a path; the code of
  // the last failure.
  intptr_t CallGetCanvasDC(int width, int height);
  int CallLoadFromCanvasDC(double dpi, int options);
  int CallNewPageFromCanvasDC(double dpi, int options);
  int CallSaveToFile(const std::u16string& path);
  int CallLastErrorCode() const;
  void Release();

 private:
  struct SEntryPoints;
  void* module_ = nullptr;
  int instance_ = 0;
  bool loadFailed_ = true;
  int resolution_ = 96;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  SEntryPoints* ep_;
};
