// The C interface of the program's PDF library (libzadpdf.so). A library
// instance collects pages: each page is drawn on a canvas, a drawing context
// handed out as an integer handle (a plat::DrawContext of the same build),
// and turned into the first or a further page; saving writes every page as
// an A4 page of one PDF file. Results: non-zero on success; the instance's
// last error code says why a call failed.
#pragma once
#include <cstdint>

extern "C" {

// Error codes of ZadPdfLastErrorCode.
enum {
  ZADPDF_OK = 0,
  ZADPDF_NO_INSTANCE = 101,   // the instance id is not one of this library's
  ZADPDF_NO_CANVAS = 102,     // a page was asked for without a drawn canvas
  ZADPDF_BAD_CANVAS = 103,    // canvas size outside 1..20000 pixels
  ZADPDF_NO_PAGES = 201,      // save without any page
  ZADPDF_OPEN_FAILED = 301,   // the file could not be opened for writing
  ZADPDF_WRITE_FAILED = 302,  // the file could not be completed
  ZADPDF_BAD_RESOLUTION = 401,
  ZADPDF_INTERNAL = 999,
};

typedef int (*ZadPdfCreateLibraryFn)();
typedef intptr_t (*ZadPdfGetCanvasDCFn)(int instance, int width, int height);
typedef int (*ZadPdfLoadFromCanvasDCFn)(int instance, double dpi, int options);
typedef int (*ZadPdfNewPageFromCanvasDCFn)(int instance, double dpi, int options);
typedef int (*ZadPdfSaveToFileFn)(int instance, const char16_t* path);
typedef int (*ZadPdfSetTitleFn)(int instance, const char16_t* title);
typedef int (*ZadPdfLastErrorCodeFn)(int instance);
typedef int (*ZadPdfReleaseLibraryFn)(int instance);

// Entry points, by these names.
__attribute__((visibility("default"))) int ZadPdfCreateLibrary();
// A fresh canvas of width x height pixels (an unfinished one is dropped); 0 on
// failure. The canvas stands for an A4 sheet: its context's resolution is the
// one at which the sheet fills it (793 x 1123: 96 dpi), and the page it
// becomes fills the sheet whatever the canvas's size.
__attribute__((visibility("default"))) intptr_t ZadPdfGetCanvasDC(int instance, int width, int height);
// The drawn canvas becomes the only page (the pages before it are dropped);
// dpi is the resolution of the file's pages.
__attribute__((visibility("default"))) int ZadPdfLoadFromCanvasDC(int instance, double dpi, int options);
// The drawn canvas is appended as a further page.
__attribute__((visibility("default"))) int ZadPdfNewPageFromCanvasDC(int instance, double dpi, int options);
// The title the file's document information gives (UTF-16, zero-terminated;
// null or empty: none). Kept for every later save.
__attribute__((visibility("default"))) int ZadPdfSetTitle(int instance, const char16_t* title);
// Writes the pages to the path (UTF-16, zero-terminated).
__attribute__((visibility("default"))) int ZadPdfSaveToFile(int instance, const char16_t* path);
__attribute__((visibility("default"))) int ZadPdfLastErrorCode(int instance);
__attribute__((visibility("default"))) int ZadPdfReleaseLibrary(int instance);
}
