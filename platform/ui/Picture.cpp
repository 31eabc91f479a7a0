#include "platform/ui/Picture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <mutex>
#include <sys/stat.h>

#include "platform/ui/Application.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {

struct Picture::Impl {
  QImage image;
};

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

bool Picture::Load(const uint8_t* data, size_t size) {
  impl_.reset();
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  QImage img;
  if (!img.loadFromData(data, static_cast<int>(size)) || img.isNull()) return false;
  impl_ = std::make_unique<Impl>();
  impl_->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

bool Picture::IsLoaded() const { return impl_ != nullptr; }
void Picture::Release() { impl_.reset(); }
Size Picture::GetSize() const { return impl_ ? Size{impl_->image.width(), impl_->image.height()} : Size{}; }

namespace {
QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
}  // namespace

struct Surface::Impl {
  mutable std::mutex mutex;
  QImage image;
};

Surface::Surface() : impl_(std::make_unique<Impl>()) {}
Surface::~Surface() = default;

bool Surface::Create(Size size, Color fill) {
  if (size.cx <= 0 || size.cy <= 0 || size.cx > 16384 || size.cy > 16384) return false;
  QImage img(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return false;
  img.fill(ToQColor(fill));
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->image = std::move(img);
  return true;
}

void Surface::Release() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->image = QImage();
}

bool Surface::IsValid() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return !impl_->image.isNull();
}

Size Surface::GetSize() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return {impl_->image.width(), impl_->image.height()};
}

void Surface::Fill(const Rect& r, Color c) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->image.isNull()) return;
  QPainter p(&impl_->image);
  p.fillRect(ToQRect(r), ToQColor(c));
}

bool Surface::Draw(const Picture& picture, const Rect& dest) {
  if (!picture.IsLoaded()) return false;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->image.isNull()) return false;
  QPainter p(&impl_->image);
  p.drawImage(ToQRect(dest), picture.GetImpl()->image);
  return true;
}

bool Surface::SaveArea(const Rect& r, Surface& to) const {
  QImage part;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->image.isNull() || r.Width() <= 0 || r.Height() <= 0) return false;
    part = impl_->image.copy(ToQRect(r));
  }
  std::lock_guard<std::mutex> lock(to.impl_->mutex);
  to.impl_->image = std::move(part);
  return true;
}

bool Surface::RestoreArea(const Surface& from, Point at) {
  QImage part;
  {
    std::lock_guard<std::mutex> lock(from.impl_->mutex);
    if (from.impl_->image.isNull()) return false;
    part = from.impl_->image;
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->image.isNull()) return false;
  QPainter p(&impl_->image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(at.x, at.y), part);
  return true;
}

Color Surface::GetPixel(int x, int y) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->image.valid(x, y)) return 0;
  QRgb v = impl_->image.pixel(x, y);
  return Rgb(qRed(v), qGreen(v), qBlue(v));
}

struct PictureBox::State {
  std::mutex mutex;
  bool pending = false;
  PictureBox* owner = nullptr;  // UI thread only
};

PictureBox::PictureBox() : state_(std::make_shared<State>()) { state_->owner = this; }

PictureBox::~PictureBox() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->owner = nullptr;
}

void PictureBox::RequestPaint() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->pending) return;
    state_->pending = true;
  }
  PostToUiThread([s = state_] {
    PictureBox* owner;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->pending = false;
      owner = s->owner;
    }
    if (owner && owner->Exists()) owner->OnPaint();
  });
}

void PictureBox::ShowSurface(const Surface& surface, const Rect& part) {
  auto* label = qobject_cast<QLabel*>(detail::WidgetOf(this));
  if (!label) return;
  QImage copy;
  {
    std::lock_guard<std::mutex> lock(surface.GetImpl().mutex);
    const QImage& img = surface.GetImpl().image;
    if (img.isNull()) return;
    copy = part.Width() > 0 && part.Height() > 0 ? img.copy(ToQRect(part)) : img.copy();
  }
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setPixmap(QPixmap::fromImage(copy));
}

namespace {
class LeftButtonWatch : public QObject {
 public:
  LeftButtonWatch(QWidget* top, std::function<void()> f) : QObject(top), f_(std::move(f)) {
    Watch(top);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      f_();
    } else if (e->type() == QEvent::ChildAdded) {
      if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) Watch(w);
    }
    (void)o;
    return false;
  }

 private:
  void Watch(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
  }
  std::function<void()> f_;
};
}  // namespace

void WatchLeftButtonDown(Window& window, std::function<void()> f) {
  if (QWidget* w = detail::WidgetOf(&window)) new LeftButtonWatch(w, std::move(f));
}

void SendLeftButtonDown(Window& window, Point at) {
  QWidget* w = detail::WidgetOf(&window);
  if (!w) return;
  if (QWidget* child = w->childAt(at.x, at.y)) {
    QPoint p = child->mapFrom(w, QPoint(at.x, at.y));
    w = child;
    at = {p.x(), p.y()};
  }
  QPointF local(at.x, at.y);
  QPointF global = w->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

void PostToUiThread(std::function<void()> f) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, [f = std::move(f)] { f(); }, Qt::QueuedConnection);
}

namespace {
std::mutex g_soundMutex;
std::string g_lastSound;
}  // namespace

bool PlaySoundFile(const std::string& nativePath) {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  g_lastSound = nativePath;
  struct stat st {};
  return ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void StopSound() {}

std::string LastSoundRequested() {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  return g_lastSound;
}

}  // namespace plat
