// Pictures for windows that show images: a decoded still picture (any format
// the image readers know: PNG, GIF, JPEG, BMP ...), an off-screen surface that
// pictures are drawn into from any thread, a static control that shows such a
// surface, left-click watching, and the program's sound stand-in.
//
// Surface operations lock, so a worker thread may draw while the UI thread
// copies the surface to the screen. PictureBox::RequestPaint may be called
// from any thread; the paint itself always runs on the UI thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Types.h"

namespace plat {

class Picture {
 public:
  Picture();
  ~Picture();
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;

  // Decodes the bytes; false (and nothing loaded) when no reader accepts them.
  bool Load(const uint8_t* data, size_t size);
  bool IsLoaded() const;
  void Release();
  Size GetSize() const;  // pixels

  struct Impl;
  const Impl* GetImpl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

class Surface {
 public:
  Surface();
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool Create(Size size, Color fill);
  void Release();
  bool IsValid() const;
  Size GetSize() const;
  void Fill(const Rect& r, Color c);
  // Draws the picture stretched into the rectangle; false without a surface or picture.
  bool Draw(const Picture& picture, const Rect& dest);
  // Copies the area r of this surface into `to`, which is (re)created with r's size.
  bool SaveArea(const Rect& r, Surface& to) const;
  // Copies all of `from` back with its top-left corner at `at`.
  bool RestoreArea(const Surface& from, Point at);
  Color GetPixel(int x, int y) const;  // 0 outside

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A static control that shows a surface. OnPaint runs on the UI thread when
// the box was asked to paint (RequestPaint, from any thread, coalesced).
class PictureBox : public Static {
 public:
  PictureBox();
  ~PictureBox() override;
  void RequestPaint();
  // Copies the surface (or its part) into the box now; UI thread only.
  void ShowSurface(const Surface& surface, const Rect& part);

 protected:
  virtual void OnPaint() {}

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Calls f on the UI thread whenever the left mouse button goes down on the
// window or any of its children (present and future) while the window exists.
void WatchLeftButtonDown(Window& window, std::function<void()> f);

// Presses and releases the left button over the window at `at` (client
// pixels), as the mouse would; for automation and tests.
void SendLeftButtonDown(Window& window, Point at);

// Runs f on the UI thread later; callable from any thread.
void PostToUiThread(std::function<void()> f);

// Sound: no audio output is wired, so playing is silent; a file that does
// not exist answers false. The last file asked for is kept for diagnostics.
bool PlaySoundFile(const std::string& nativePath);
void StopSound();
std::string LastSoundRequested();

}  // namespace plat
