// plat::Icon: a small picture by value — an icon of the resource module
// (its ICON statement, by id) or of an image file. Copies share one decoded
// picture; two icons are equal when they show the same picture, so an icon a
// window hands back compares equal to the one it was given.
//
// Where icons are shown: the big and small icon of a top-level window
// (Window::SetIcon), the image of a push button (Button::SetImage) and of a
// static picture control (Static::SetImage).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Types.h"

namespace plat {

class ResourceModule;

class Icon {
 public:
  Icon() = default;

  // The icon with the id in the program's module (or in a given one); a null
  // icon when the module has none or its picture does not decode.
  static Icon Load(int64_t resourceId);
  static Icon Load(const ResourceModule& module, int64_t resourceId);
  // The picture of an image file (PNG, ICO, BMP ...); null when unreadable.
  static Icon FromFile(const std::string& nativePath);

  bool IsNull() const { return !impl_; }
  explicit operator bool() const { return impl_ != nullptr; }
  // The id it was loaded by; 0 for icons from a file and for the null icon.
  int64_t GetResourceId() const;
  Size GetSize() const;  // pixels; 0 x 0 for the null icon
  // The colour and opacity (0..255) of one pixel; transparent black outside.
  Color GetPixel(int x, int y, int* alpha = nullptr) const;

  friend bool operator==(const Icon& a, const Icon& b);

  struct Impl;
  const Impl* GetImpl() const { return impl_.get(); }
  explicit Icon(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

 private:
  std::shared_ptr<const Impl> impl_;
};

}  // namespace plat
