// The print job target: pages drawn on a printer, or into a PDF file as
// print-to-file does, through a painting context.
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

struct PrinterJob::Impl {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<DrawContext> context;
};

PrinterJob::PrinterJob(const std::string& name) : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!name.empty()) impl_->printer->setPrinterName(QString::fromStdString(name));
}

PrinterJob::~PrinterJob() { End(); }

bool PrinterJob::IsValid() const { return impl_->printer && impl_->printer->isValid(); }

void PrinterJob::SetOutputFile(const std::string& path) {
  impl_->printer->setOutputFormat(QPrinter::PdfFormat);
  impl_->printer->setOutputFileName(QString::fromStdString(path));
}

void PrinterJob::SetCopies(int copies) { impl_->printer->setCopyCount(std::max(1, copies)); }

void PrinterJob::SetGrayscale(bool on) { impl_->printer->setColorMode(on ? QPrinter::GrayScale : QPrinter::Color); }

DrawContext* PrinterJob::Begin(const std::u16string& jobName) {
  if (impl_->context) return impl_->context.get();
  impl_->printer->setDocName(detail::ToQ(jobName));
  impl_->painter = std::make_unique<QPainter>();
  if (!impl_->painter->begin(impl_->printer.get())) return nullptr;
  const int dpi = impl_->printer->resolution();
  const int colours = impl_->printer->colorMode() == QPrinter::GrayScale ? 2 : -1;
  impl_->context = detail::MakeTargetContext(impl_->painter.get(), dpi, dpi,
                                             Size{impl_->printer->width(), impl_->printer->height()}, true, colours);
  return impl_->context.get();
}

bool PrinterJob::NewPage() { return impl_->context && impl_->printer->newPage(); }

bool PrinterJob::End() {
  impl_->context.reset();
  bool ok = true;
  if (impl_->painter && impl_->painter->isActive()) ok = impl_->painter->end();
  impl_->painter.reset();
  return ok;
}

}  // namespace plat
