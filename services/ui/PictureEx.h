// CPictureEx: a static control that shows a picture: a still picture of any
// format the picture readers know, or an animated GIF whose frames it plays
// once on a worker thread (with the sound file of the same name). The thread
// draws only into the off-screen surface; the window copies that surface to
// the screen on the UI thread. At the end of the animation, or when the owner
// asks, the control tells its notify targets, once each.
//
// The picture and sound files lie beside the path given at construction:
// stem "splash", extensions gif and wav.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/FileSpec.h"
#include "platform/Event.h"
#include "platform/ui/Picture.h"

// One frame of an animation.
struct SPictureFrame {
  plat::Picture picture;
  int32_t width = 0, height = 0;
  int32_t left = 0, top = 0;
  int32_t delay = -1;    // hundredths of a second; -1 without a graphic control extension
  int32_t disposal = 0;  // 0 without a graphic control extension
};

class CPictureEx : public plat::PictureBox {
 public:
  class CNotify {
   public:
    virtual ~CNotify() = default;
    virtual void OnPictureNotify() = 0;
  };

  // The biggest picture file read (the splash is a few hundred kilobytes).
  static constexpr int64_t kMaxFileBytes = 64 << 20;

  explicit CPictureEx(const CFileSpec& path);
  ~CPictureEx() override;

  CFileSpec GetPictureFile();
  CFileSpec GetSoundFile();
  bool LoadPictureFile(const CFileSpec& file);
  bool LoadPictureData(const uint8_t* data, size_t size);
  // A still picture is drawn (true when that worked); an animation starts on
  // its thread (false).
  bool StartShow();
  void HaltAnimation();
  void ReleasePicture();
  plat::Size GetPictureSize() const { return size_; }
  void AddNotifyTarget(CNotify* target);
  void NotifyTargets();

  bool IsLoaded() const { return loaded_; }
  bool IsAnimatedGif() const { return animated_; }
  bool IsAnimationRunning() const { return running_; }
  size_t GetFrameCount() const { return frames_.size(); }
  const SPictureFrame& GetFrame(size_t i) const { return frames_[i]; }
  size_t GetCurrentFrame() const { return current_; }
  const plat::Surface& GetSurface() const { return surface_; }
  plat::Color GetBackgroundColor() const { return background_; }

  // The wait after a frame, in milliseconds (delay in hundredths of a
  // second; below 5, taken as unsigned, 100 ms).
  static uint64_t FrameWaitMs(int32_t delay);
  // Kinds of GIF blocks and their size within the data (0: the block would
  // end beyond the data).
  enum class EGifBlock { Application, Comment, Control, PlainText, Image, Trailer, Unknown };
  static EGifBlock BlockKind(const uint8_t* data, size_t size, size_t at);
  static size_t BlockSize(const uint8_t* data, size_t size, size_t at);

 protected:
  void OnPaint() override;
  void OnDestroy() override;

 private:
  void RunAnimation(const std::string& soundFile);
  void ApplyDisposal(const SPictureFrame& f);
  bool WaitThread(int timeoutMs);
  // Stops the thread and waits for it, however long it takes.
  void EndThread();
  bool FinishLoad();

  CFileSpec path_;
  bool loaded_ = false, animated_ = false;
  std::atomic<bool> running_{false}, stop_{false};
  plat::Picture still_;
  std::vector<SPictureFrame> frames_;
  std::atomic<size_t> current_{0};
  plat::Size size_;
  plat::Color background_;
  plat::Surface surface_, saved_;
  plat::ManualEvent stopEvent_;
  std::thread thread_;
  std::mutex doneMutex_;
  std::condition_variable doneCv_;
  bool threadDone_ = true;
  plat::Rect paintRect_;
  std::mutex targetsMutex_;
  std::vector<CNotify*> targets_;
};
