#include "services/ui/PictureEx.h"

#include <chrono>

#include "platform/FileSystem.h"

namespace {

constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Size of a run of sub-blocks from `at`, with its zero terminator; 0 when it
// would end beyond the data.
size_t SubBlocks(const uint8_t* data, size_t size, size_t at) {
  size_t pos = at;
  while (pos < size) {
    size_t n = data[pos];
    if (n == 0) return pos + 1 - at;
    pos += n + 1;
  }
  return 0;
}

size_t ColourTableBytes(uint8_t flags) { return (flags & 0x80) ? 3u * (2u << (flags & 7)) : 0; }

}  // namespace

CPictureEx::EGifBlock CPictureEx::BlockKind(const uint8_t* data, size_t size, size_t at) {
  if (at >= size) return EGifBlock::Unknown;
  if (data[at] == 0x2C) return EGifBlock::Image;
  if (data[at] == 0x3B) return EGifBlock::Trailer;
  if (data[at] == 0x21 && at + 1 < size) {
    switch (data[at + 1]) {
      case 0xFF: return EGifBlock::Application;
      case 0xFE: return EGifBlock::Comment;
      case 0xF9: return EGifBlock::Control;
      case 0x01: return EGifBlock::PlainText;
    }
  }
  return EGifBlock::Unknown;
}

size_t CPictureEx::BlockSize(const uint8_t* data, size_t size, size_t at) {
  auto withSubBlocks = [&](size_t header) -> size_t {
    if (at + header > size) return 0;
    size_t sub = SubBlocks(data, size, at + header);
    return sub ? header + sub : 0;
  };
  switch (BlockKind(data, size, at)) {
    case EGifBlock::Application: return withSubBlocks(14);
    case EGifBlock::Comment: return withSubBlocks(2);
    case EGifBlock::Control: return at + 8 <= size ? 8 : 0;
    case EGifBlock::PlainText: return withSubBlocks(15);
    case EGifBlock::Image: {
      if (at + 11 > size) return 0;
      return withSubBlocks(11 + ColourTableBytes(data[at + 9]));
    }
    case EGifBlock::Trailer: return 1;
    case EGifBlock::Unknown: break;
  }
  return 0;
}

uint64_t CPictureEx::FrameWaitMs(int32_t delay) {
  uint64_t d = static_cast<uint32_t>(delay);
  return d >= 5 ? d * 10 : 100;
}

CPictureEx::CPictureEx(const CFileSpec& path) : path_(path), background_(kWhite) {
  path_.SetStem(CStr(u"splash"));
  stopEvent_.Create();
}

CPictureEx::~CPictureEx() {
  plat::StopSound();
  ReleasePicture();
  stopEvent_.Close();
}

CFileSpec CPictureEx::GetPictureFile() {
  path_.SetExtension(CStr(u"gif"));
  return path_;
}

CFileSpec CPictureEx::GetSoundFile() {
  path_.SetExtension(CStr(u"wav"));
  return path_;
}

bool CPictureEx::LoadPictureFile(const CFileSpec& file) {
  std::string data;
  if (plat::ReadFile(file.NativePath(), data, kMaxFileBytes + 1) != 0) return false;
  if (data.empty() || static_cast<int64_t>(data.size()) > kMaxFileBytes) return false;
  return LoadPictureData(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

bool CPictureEx::LoadPictureData(const uint8_t* data, size_t size) {
  ReleasePicture();
  if (!data || size == 0) return false;
  bool gif = size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
  if (!gif) {
    if (!still_.Load(data, size)) return false;
    size_ = still_.GetSize();
    return FinishLoad();
  }
  if (size < 13) return false;
  size_t table = ColourTableBytes(data[10]);
  size_ = {U16(data + 6), U16(data + 8)};
  const size_t start = 13 + table;
  if (start > size) return false;

  // Counting pass: one frame per image descriptor or plain-text extension
  // that ends within the data.
  size_t frameCount = 0;
  for (size_t pos = start;;) {
    EGifBlock kind = BlockKind(data, size, pos);
    size_t n = BlockSize(data, size, pos);
    if (kind == EGifBlock::Trailer || kind == EGifBlock::Unknown || n == 0) break;
    if (kind == EGifBlock::Image || kind == EGifBlock::PlainText) ++frameCount;
    pos += n;
  }
  if (frameCount == 0) return false;
  if (frameCount == 1) {
    if (!still_.Load(data, size)) return false;
    return FinishLoad();
  }

  // Each frame becomes a small GIF of its own: the header and global colour
  // table, the frame's blocks from its control extension through its image
  // data, and the trailer.
  size_t frameStart = std::string::npos;
  SPictureFrame pending;
  for (size_t pos = start;;) {
    EGifBlock kind = BlockKind(data, size, pos);
    size_t n = BlockSize(data, size, pos);
    if (kind == EGifBlock::Trailer || kind == EGifBlock::Unknown || n == 0) break;
    if (kind == EGifBlock::Control) {
      if (frameStart == std::string::npos) frameStart = pos;
      pending.disposal = (data[pos + 3] >> 2) & 7;
      pending.delay = U16(data + pos + 4);
    } else if (kind == EGifBlock::Image || kind == EGifBlock::PlainText) {
      if (frameStart == std::string::npos) frameStart = pos;
      if (kind == EGifBlock::Image) {
        pending.left = U16(data + pos + 1);
        pending.top = U16(data + pos + 3);
        pending.width = U16(data + pos + 5);
        pending.height = U16(data + pos + 7);
      } else {
        // A plain-text frame brings no position of its own: the whole screen.
        pending.left = pending.top = 0;
        pending.width = size_.cx;
        pending.height = size_.cy;
      }
      std::vector<uint8_t> one;
      one.reserve(start + (pos + n - frameStart) + 1);
      one.insert(one.end(), data, data + start);
      one.insert(one.end(), data + frameStart, data + pos + n);
      one.push_back(0x3B);
      if (pending.picture.Load(one.data(), one.size())) frames_.push_back(std::move(pending));
      pending = SPictureFrame();
      frameStart = std::string::npos;
    } else if (frameStart == std::string::npos) {
      // Application and comment extensions outside a frame are skipped.
    }
    pos += n;
  }
  if (frames_.empty()) return false;
  animated_ = true;
  return FinishLoad();
}

bool CPictureEx::FinishLoad() {
  if (Exists()) {
    plat::Rect r = GetWindowRect();
    MoveWindow({r.left, r.top, r.left + size_.cx, r.top + size_.cy});
  }
  background_ = plat::GetSysColor(plat::SysColor::ButtonFace);
  if (!surface_.Create(size_, background_)) {
    ReleasePicture();
    return false;
  }
  loaded_ = true;
  return true;
}

bool CPictureEx::StartShow() {
  if (!loaded_) return false;
  if (animated_ && frames_.size() > 1) {
    EndThread();
    {
      std::lock_guard<std::mutex> lock(doneMutex_);
      threadDone_ = false;
    }
    running_ = true;
    std::string sound = GetSoundFile().NativePath();
    thread_ = std::thread([this, sound] {
      running_ = true;
      RunAnimation(sound);
      running_ = false;
      std::lock_guard<std::mutex> lock(doneMutex_);
      threadDone_ = true;
      doneCv_.notify_all();
    });
    return false;
  }
  bool drawn = surface_.Draw(still_, {0, 0, size_.cx, size_.cy});
  RequestPaint();
  return drawn;
}

void CPictureEx::ApplyDisposal(const SPictureFrame& f) {
  if (f.disposal == 2) {
    surface_.Fill({f.left, f.top, f.left + f.width, f.top + f.height}, background_);
  } else if (f.disposal == 3) {
    surface_.RestoreArea(saved_, {f.left, f.top});
    saved_.Release();
  }
}

void CPictureEx::RunAnimation(const std::string& soundFile) {
  plat::PlaySoundFile(soundFile);
  if (current_ < frames_.size()) ApplyDisposal(frames_[current_]);
  for (; current_ < frames_.size() && !stop_; ++current_) {
    const SPictureFrame& f = frames_[current_];
    plat::Rect r{f.left, f.top, f.left + f.width, f.top + f.height};
    if (f.disposal == 3) surface_.SaveArea(r, saved_);
    if (surface_.Draw(f.picture, r)) RequestPaint();
    if (stop_) break;
    // Without a control extension the frame stays until the animation is stopped.
    uint64_t wait = FrameWaitMs(f.delay);
    stopEvent_.Wait(wait > INT32_MAX ? -1 : static_cast<int>(wait));
    if (stop_) break;
    ApplyDisposal(f);
  }
  if (stop_) return;
  plat::StopSound();
  NotifyTargets();
}

bool CPictureEx::WaitThread(int timeoutMs) {
  if (!thread_.joinable()) return true;
  std::unique_lock<std::mutex> lock(doneMutex_);
  if (timeoutMs < 0) {
    doneCv_.wait(lock, [this] { return threadDone_; });
  } else if (!doneCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return threadDone_; })) {
    return false;
  }
  lock.unlock();
  thread_.join();
  return true;
}

void CPictureEx::HaltAnimation() {
  running_ = false;
  stop_ = true;
  stopEvent_.Set();
  // A thread that does not end in time keeps its handle and its stop request;
  // whoever starts or releases the picture next waits for it, so nothing it
  // uses goes away under it.
  if (WaitThread(300)) {
    stopEvent_.Reset();
    stop_ = false;
  }
}

void CPictureEx::EndThread() {
  if (!thread_.joinable()) return;
  stop_ = true;
  stopEvent_.Set();
  WaitThread(-1);
  stopEvent_.Reset();
  stop_ = false;
}

void CPictureEx::ReleasePicture() {
  HaltAnimation();
  EndThread();
  still_.Release();
  frames_.clear();
  surface_.Release();
  saved_.Release();
  paintRect_ = {};
  loaded_ = false;
  animated_ = false;
  background_ = kWhite;
  current_ = 0;
}


void CPictureEx::AddNotifyTarget(CNotify* target) {
  std::lock_guard<std::mutex> lock(targetsMutex_);
  targets_.push_back(target);
}

void CPictureEx::NotifyTargets() {
  std::vector<CNotify*> targets;
  {
    std::lock_guard<std::mutex> lock(targetsMutex_);
    targets.swap(targets_);
  }
  for (CNotify* t : targets)
    if (t) t->OnPictureNotify();
}

void CPictureEx::OnPaint() {
  if (!surface_.IsValid()) return;
  ShowSurface(surface_, paintRect_.Width() > 0 ? paintRect_ : plat::Rect{0, 0, size_.cx, size_.cy});
}

void CPictureEx::OnDestroy() {
  HaltAnimation();
  plat::PictureBox::OnDestroy();
}
