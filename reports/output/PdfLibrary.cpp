#include "reports/output/PdfLibrary.h"

#include <dlfcn.h>

#include "core/Log.h"
#include "forms/FormatId.h"
#include "platform/FileSystem.h"
#include "platform/ui/ScreenGeometry.h"
#include "reports/output/PaperSize.h"
#include "reports/pdflib/ZadPdf.h"

namespace {

bool IsFile(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists && st.isRegular;
}

std::string& PathOverride() {
  static std::string path;
  return path;
}

// Code -> string, in the order of the library's codes.
struct SErrorText {
  int code;
  unsigned id;
};
constexpr SErrorText kErrorTexts[] = {
    {0, 2980},    {101, 2981},  {102, 2982},  {103, 2983},  {104, 2984},  {201, 2985},  {202, 2986},
    {301, 2987},  {302, 2988},  {303, 2989},  {401, 2990},  {402, 2991},  {403, 2992},  {404, 2993},
    {405, 2994},  {406, 2995},  {407, 2996},  {408, 2997},  {409, 2998},  {410, 2999},  {411, 3000},
    {412, 3001},  {501, 3002},  {999, 3003},
};

}  // namespace

struct CPdfLibrary::SEntryPoints {
  ZadPdfCreateLibraryFn create = nullptr;
  ZadPdfGetCanvasDCFn getCanvas = nullptr;
  ZadPdfLoadFromCanvasDCFn loadFromCanvas = nullptr;
  ZadPdfNewPageFromCanvasDCFn newPage = nullptr;
  ZadPdfSaveToFileFn save = nullptr;
  ZadPdfSetTitleFn setTitle = nullptr;
  ZadPdfLastErrorCodeFn lastError = nullptr;
  ZadPdfReleaseLibraryFn release = nullptr;
};

const char* PdfLibraryFileName() { return "libzadpdf.so"; }

std::string GetPdfLibraryPath() {
  if (!PathOverride().empty()) return PathOverride();
  return plat::ProgramDir() + "/" + PdfLibraryFileName();
}

void SetPdfLibraryPathForTests(const std::string& nativePath) { PathOverride() = nativePath; }

bool PdfLibraryFileExists() { return IsFile(GetPdfLibraryPath()); }

unsigned PdfErrorStringId(int code) {
  for (const SErrorText& e : kErrorTexts)
    if (e.code == code) return e.id;
  return 0;
}

CStr PdfErrorText(int code) {
  if (const unsigned id = PdfErrorStringId(code)) return CStr().LoadString(id);
  return FormatStringId(IDS_PDF_UNKNOWN_ERROR, {CStr::FromUtf8(std::to_string(code))});
}

CPdfLibrary::CPdfLibrary() : ep_(new SEntryPoints) {}

CPdfLibrary::~CPdfLibrary() {
  Release();
  delete ep_;
}

void CPdfLibrary::Init() { Init(plat::GetActiveScreenMetrics()); }

void CPdfLibrary::Init(const plat::ScreenMetrics& screen) {
  BindEntryPoints(GetPdfLibraryPath());
  resolution_ = screen.dpiX;
  const plat::Size canvas = GetPdfCanvasSize(screen.dpiX, screen.dpiY, screen.scaleX, screen.scaleY);
  canvasWidth_ = canvas.cx;
  canvasHeight_ = canvas.cy;
}

void CPdfLibrary::BindEntryPoints(const std::string& nativePath) {
  Release();
  loadFailed_ = false;
  instance_ = 0;
  *ep_ = SEntryPoints{};
  // Only a file that is there is opened: dlopen of a bare name would search
  // the system's folders.
  if (nativePath.empty() || nativePath[0] != '/' || !IsFile(nativePath)) {
    loadFailed_ = true;
    return;
  }
  // The library's code stays mapped after the export: what Qt may still
  // hold of it (font engines, cached paint data) must not point into freed
  // pages.
  module_ = ::dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module_) {
    loadFailed_ = true;
    return;
  }
  auto bind = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(module_, name));
    if (!slot) loadFailed_ = true;
  };
  bind(ep_->create, "ZadPdfCreateLibrary");
  bind(ep_->getCanvas, "ZadPdfGetCanvasDC");
  bind(ep_->loadFromCanvas, "ZadPdfLoadFromCanvasDC");
  bind(ep_->newPage, "ZadPdfNewPageFromCanvasDC");
  bind(ep_->save, "ZadPdfSaveToFile");
  bind(ep_->setTitle, "ZadPdfSetTitle");
  bind(ep_->lastError, "ZadPdfLastErrorCode");
  bind(ep_->release, "ZadPdfReleaseLibrary");
  if (ep_->create) instance_ = ep_->create();
  if (instance_ <= 0) loadFailed_ = true;
}

intptr_t CPdfLibrary::CallGetCanvasDC(int width, int height) {
  return IsReady() ? ep_->getCanvas(instance_, width, height) : 0;
}

int CPdfLibrary::CallLoadFromCanvasDC(double dpi, int options) {
  return IsReady() ? ep_->loadFromCanvas(instance_, dpi, options) : 0;
}

int CPdfLibrary::CallNewPageFromCanvasDC(double dpi, int options) {
  return IsReady() ? ep_->newPage(instance_, dpi, options) : 0;
}

int CPdfLibrary::CallSaveToFile(const std::u16string& path) {
  return IsReady() ? ep_->save(instance_, path.c_str()) : 0;
}

int CPdfLibrary::CallLastErrorCode() const {
  if (!module_ || !ep_->lastError) return 0;
  return ep_->lastError(instance_);
}

plat::DrawContext* CPdfLibrary::GetCanvasDC() {
  if (!IsReady()) return nullptr;
  const intptr_t h = CallGetCanvasDC(canvasWidth_, canvasHeight_);
  if (!h) {
    ReportError();
    return nullptr;
  }
  return reinterpret_cast<plat::DrawContext*>(h);
}

bool CPdfLibrary::LoadFirstPage() {
  if (!IsReady()) return false;
  if (CallLoadFromCanvasDC(static_cast<double>(resolution_), 3) != 0) return true;
  ReportError();
  return false;
}

bool CPdfLibrary::AddPage() {
  if (!IsReady()) return false;
  if (CallNewPageFromCanvasDC(static_cast<double>(resolution_), 3) != 0) return true;
  ReportError();
  return false;
}

bool CPdfLibrary::SetTitle(const CStr& title) {
  if (!IsReady()) return false;
  if (ep_->setTitle(instance_, title.Std().c_str()) != 0) return true;
  ReportError();
  return false;
}

bool CPdfLibrary::SaveToFile(const std::string& nativePath) {
  if (!IsReady()) {
    LogMessageBox(FormatStringId(IDS_PDF_NOT_LOADED, {CStr::FromUtf8(PdfLibraryFileName())}), nullptr, 2);
    return false;
  }
  const CStr wide = CStr::FromUtf8(nativePath);
  if (CallSaveToFile(wide.Std()) != 0) return true;
  ReportError();
  return false;
}

int CPdfLibrary::LastErrorCode() const { return CallLastErrorCode(); }

CStr CPdfLibrary::ReportError() {
  if (!module_ || !ep_->lastError) return CStr();
  const CStr text = PdfErrorText(LastErrorCode());
  LogError(text, 2);
  return text;
}

void CPdfLibrary::Release() {
  if (instance_ > 0 && ep_ && ep_->release) ep_->release(instance_);
  instance_ = 0;
  if (module_) ::dlclose(module_);
  module_ = nullptr;
  loadFailed_ = true;
  if (ep_) *ep_ = SEntryPoints{};
}
