// The PDF document target: pages drawn straight into the file's own page
// device, or recordings converted into pages in the process's worker pool
// (page sets converting while the caller goes on drawing), and the file
// written whole and flushed to disk.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/WorkerPool.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/PdfEngine.h"
#include "platform/ui/detail/PaintSinks.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

namespace {

// A painter over a page of ours, in a thread of the pool: the fonts and
// pictures it is handed are its own copies, so that no two threads share
// the font or picture state Qt keeps inside them.
class PageSink : public PainterSink {
 public:
  PageSink(QPainter* p, pdf::PageDevice* device) : PainterSink(p), device_(device) {}
  // Text goes to the page as glyphs shaped once per font and string.
  void drawText(const QPoint& at, const QString& s) override {
    if (!device_->DrawPlainText(*p_, QPointF(at), s)) p_->drawText(at, s);
  }
  void setFont(const QFont& font) override {
    // The last few fonts set, and their own copies: a recording's fonts
    // are copies of a few, which compare equal at once.
    struct Recent {
      QFont font, own;
      bool set = false;
    };
    thread_local auto* recent = new std::array<Recent, 8>;
    thread_local size_t next = 0;
    for (const Recent& r : *recent)
      if (r.set && font == r.font) {
        p_->setFont(r.own);
        return;
      }
    thread_local auto* fonts = new std::unordered_map<QString, QFont>;
    const QString key = font.toString();
    auto it = fonts->find(key);
    if (it == fonts->end()) {
      if (fonts->size() > 4096) fonts->clear();
      QFont own(font);
      // A setter that changes something detaches the copy from the shared
      // description (one that changes nothing returns early); the second
      // puts the value back.
      own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() ^ QFont::NoSubpixelAntialias));
      own.setStyleStrategy(font.styleStrategy());
      it = fonts->emplace(key, own).first;
    }
    (*recent)[next++ % recent->size()] = Recent{font, it->second, true};
    p_->setFont(it->second);
  }
  void playPicture(const QPicture& picture) override {
    QPicture own;
    own.setData(picture.data(), picture.size());
    p_->drawPicture(0, 0, own);
  }

 private:
  pdf::PageDevice* device_;
};

}  // namespace

namespace {

// A sheet of a size in hundredths of an inch at a resolution: the page in
// whole points and the drawing area in whole pixels, as a page layout of
// that size answers them.
struct Sheet {
  int dpi = 96;
  Size pixels;
  double widthPt = 0, heightPt = 0;

  Sheet(int dpiIn, int widthHundredths, int heightHundredths) : dpi(dpiIn) {
    const QPageLayout layout(QPageSize(QSizeF(widthHundredths / 100.0, heightHundredths / 100.0), QPageSize::Inch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const QRect px = layout.paintRectPixels(dpi);
    pixels = Size{px.width(), px.height()};
    const QRectF pt = layout.fullRectPoints();
    widthPt = pt.width();
    heightPt = pt.height();
  }
  bool operator==(const Sheet& o) const {
    return dpi == o.dpi && pixels.cx == o.pixels.cx && pixels.cy == o.pixels.cy && widthPt == o.widthPt &&
           heightPt == o.heightPt;
  }
};

// A recording played into the rectangle of a page of its own, in the
// calling thread (throws what the painting throws).
pdf::PageContent ConvertPage(const Sheet& sheet, const Recording* rec, const Rect& r) {
  pdf::PageDevice device(sheet.pixels.cx, sheet.pixels.cy, sheet.dpi, sheet.widthPt, sheet.heightPt);
  {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PageSink sink(&painter, &device);
    const Size frame = rec ? rec->GetFrame() : Size{};
    if (rec && !rec->IsEmpty() && frame.cx > 0 && frame.cy > 0 && r.right > r.left && r.bottom > r.top) {
      painter.save();
      painter.translate(r.left, r.top);
      if (r.right - r.left != frame.cx || r.bottom - r.top != frame.cy)
        painter.scale(static_cast<double>(r.right - r.left) / frame.cx,
                      static_cast<double>(r.bottom - r.top) / frame.cy);
      sink.play(*rec);
      painter.restore();
    }
  }
  return device.TakePage();
}

// One page of a set: queued, taken by a thread, done (its content, or a
// failure).
struct SetPage {
  const Recording* recording = nullptr;
  Rect to;
  std::atomic<int> state{0};
  std::optional<pdf::PageContent> content;
};

}  // namespace

// The state a set shares with the jobs it queued: a job outlives the set
// when no thread took it before the set was gone.
struct PdfPageSet::Impl {
  explicit Impl(const Sheet& s) : sheet(s) {}
  Sheet sheet;
  std::deque<SetPage> pages;  // only the adding thread grows it; a page stays where it is
  std::mutex mutex;
  std::condition_variable done;

  enum : int { kQueued = 0, kTaken = 1, kDone = 2 };

  // Converts the page when no thread has taken it yet.
  bool Take(SetPage& page) {
    int queued = kQueued;
    if (!page.state.compare_exchange_strong(queued, kTaken)) return false;
    try {
      page.content = ConvertPage(sheet, page.recording, page.to);
    } catch (...) {
      page.content.reset();
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      page.state = kDone;
    }
    done.notify_all();
    return true;
  }
  void Await(SetPage& page) {
    if (Take(page)) return;
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return page.state == kDone; });
  }
};

PdfPageSet::PdfPageSet(int dpi, int widthHundredths, int heightHundredths) {
  EnsureGuiApplication();
  impl_ = std::make_shared<Impl>(Sheet(dpi, widthHundredths, heightHundredths));
}

PdfPageSet::~PdfPageSet() {
  // Pages still queued are left; those under way are waited for, since
  // they read their recordings.
  for (SetPage& page : impl_->pages) {
    int queued = Impl::kQueued;
    if (page.state.compare_exchange_strong(queued, Impl::kDone)) continue;
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->done.wait(lock, [&] { return page.state == Impl::kDone; });
  }
  // The pages' contents (plain memory, no recording's) are let go in the
  // background: a long report's thousands of streams and font maps.
  std::shared_ptr<Impl> contents = std::move(impl_);
  RunInBackground([contents] {});
}

void PdfPageSet::Add(const Recording& recording, const Rect& to) {
  SetPage& page = impl_->pages.emplace_back();
  page.recording = &recording;
  page.to = to;
  std::shared_ptr<Impl> state = impl_;
  SetPage* at = &page;
  // Without a processor to spare, the page is converted by the document.
  RunInBackground([state, at] { state->Take(*at); });
}

size_t PdfPageSet::Count() const { return impl_->pages.size(); }

// The pages of a document as they come: drawn straight into a page of the
// document's own device (BeginPage), a recording converted when the
// document is finished, in a pool of threads, or a page of a set.
struct PdfDocument::Impl {
  std::string path;
  Sheet sheet{96, 827, 1169};
  std::u16string title;
  long long created = 0;  // when the document was begun, seconds since 1970
  int fd = -1;
  bool failed = false;  // the file could not be opened
  bool finished = false;
  struct Page {
    std::optional<pdf::PageContent> content;
    const Recording* recording = nullptr;
    Rect to;
    PdfPageSet::Impl* set = nullptr;  // the page is set->pages[index]
    size_t index = 0;
  };
  std::vector<Page> pages;
  size_t openPage = 0;  // the page the device draws, when there is a painter
  std::unique_ptr<pdf::PageDevice> device;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<DrawContext> context;

  bool Open() {
    if (fd >= 0) return true;
    if (failed || finished) return false;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    failed = fd < 0;
    return !failed;
  }
  // Room for further pages, answering the first one's index: after the
  // page drawn straight so far, if any, the device going on with a page
  // after them.
  size_t Append(size_t count) {
    const size_t at = pages.size();
    if (!context) {
      pages.resize(at + count);
      return at;
    }
    pages[openPage].content = device->TakePage();
    openPage = at + count;
    pages.resize(at + count + 1);
    return at;
  }
};

PdfDocument::PdfDocument(const std::string& path, int dpi, int widthHundredths, int heightHundredths)
    : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  impl_->path = path;
  impl_->created = static_cast<long long>(std::time(nullptr));
  impl_->sheet = Sheet(dpi, widthHundredths, heightHundredths);
}

PdfDocument::~PdfDocument() { Finish(); }

void PdfDocument::SetTitle(const std::u16string& title) { impl_->title = title; }

DrawContext* PdfDocument::BeginPage() {
  if (impl_->context) return impl_->context.get();
  if (!impl_->Open()) return nullptr;
  const Sheet& sheet = impl_->sheet;
  impl_->device = std::make_unique<pdf::PageDevice>(sheet.pixels.cx, sheet.pixels.cy, sheet.dpi, sheet.widthPt,
                                                    sheet.heightPt);
  impl_->painter = std::make_unique<QPainter>();
  if (!impl_->painter->begin(impl_->device.get())) return nullptr;
  impl_->openPage = impl_->pages.size();
  impl_->pages.emplace_back();
  impl_->context =
      detail::MakeTargetContext(impl_->painter.get(), sheet.dpi, sheet.dpi, GetPageSize(), false, -1);
  return impl_->context.get();
}

bool PdfDocument::NewPage() {
  if (!impl_->context) return false;
  impl_->pages[impl_->openPage].content = impl_->device->TakePage();
  impl_->openPage = impl_->pages.size();
  impl_->pages.emplace_back();
  return true;
}

bool PdfDocument::AddRecordedPage(const Recording& recording, const Rect& to) {
  if (!impl_->Open()) return false;
  Impl::Page& page = impl_->pages[impl_->Append(1)];
  page.recording = &recording;
  page.to = to;
  return true;
}

bool PdfDocument::AddPages(const PdfPageSet& set) {
  PdfPageSet::Impl& from = set.GetImpl();
  if (!(from.sheet == impl_->sheet)) return false;
  if (!impl_->Open()) return false;
  const size_t count = from.pages.size();
  if (count == 0) return true;
  const size_t at = impl_->Append(count);
  for (size_t i = 0; i < count; ++i) {
    impl_->pages[at + i].set = &from;
    impl_->pages[at + i].index = i;
  }
  return true;
}

bool PdfDocument::Finish() {
  Impl& in = *impl_;
  if (in.finished) return false;
  in.finished = true;
  if (in.context) {
    in.context.reset();
    in.pages[in.openPage].content = in.device->TakePage();
    in.painter->end();
    in.painter.reset();
  }
  if (in.fd < 0) return false;
  bool ok = !in.pages.empty();
  try {
    // Recorded pages, each played into a page of its own.
    std::vector<size_t> todo;
    for (size_t i = 0; i < in.pages.size(); ++i)
      if (!in.pages[i].content && !in.pages[i].set) todo.push_back(i);
    std::atomic<bool> failed{false};
    RunParallel(todo.size(), [&](size_t k) {
      Impl::Page& page = in.pages[todo[k]];
      try {
        page.content = ConvertPage(in.sheet, page.recording, page.to);
      } catch (...) {
        failed = true;
      }
    });
    // Pages of sets: those no thread has taken yet are converted here, then
    // those under way waited for.
    for (Impl::Page& page : in.pages)
      if (page.set) page.set->Take(page.set->pages[page.index]);
    for (Impl::Page& page : in.pages)
      if (page.set) page.set->Await(page.set->pages[page.index]);
    std::vector<const pdf::PageContent*> pages;
    pages.reserve(in.pages.size());
    for (const Impl::Page& page : in.pages) {
      const std::optional<pdf::PageContent>& content =
          page.set ? page.set->pages[page.index].content : page.content;
      if (!content) failed = true;
      else pages.push_back(&*content);
    }
    ok = ok && !failed;
    if (ok) {
      const std::string bytes = pdf::WriteDocument(pages, in.title, "zadoravo", in.created);
      pages.clear();
      in.pages.clear();
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::write(in.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          ok = false;
          break;
        }
        done += static_cast<size_t>(n);
      }
    }
  } catch (...) {
    ok = false;
  }
  // A full disk or a quota fails the write itself, and a network file
  // system reports what its write-back could not store at the close. The
  // file is written in place, not swapped in, so waiting for the disk here
  // would make it no more whole after a crash: a report run over a hundred
  // files waited a hundred times for nothing.
  ok = ::close(in.fd) == 0 && ok;
  in.fd = -1;
  return ok && IsWholePdfFile(in.path);
}

bool IsWholePdfFile(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 16) return false;
  char head[5] = {};
  in.seekg(0);
  if (!in.read(head, 5) || std::memcmp(head, "%PDF-", 5) != 0) return false;
  const std::streamoff tailSize = std::min<std::streamoff>(size, 1024);
  std::string tail(static_cast<size_t>(tailSize), '\0');
  in.seekg(size - tailSize);
  if (!in.read(tail.data(), tailSize)) return false;
  const size_t eof = tail.rfind("%%EOF");
  if (eof == std::string::npos) return false;
  // Nothing but line ends may follow the mark.
  if (tail.find_first_not_of("\r\n \t", eof + 5) != std::string::npos) return false;
  const size_t xref = tail.rfind("startxref");
  return xref != std::string::npos && xref < eof;
}

Size PdfDocument::GetPageSize() const { return impl_->sheet.pixels; }

}  // namespace plat
