// CInteractiveSize: remembers the size of an editor's window in the
// settings file as "width height". A stored size is used only when both
// numbers read and are above 0; otherwise the defaults. The size recorded
// while the window lives is written back when it differs from the stored one.
#pragma once
#include "core/Str.h"
#include "platform/ui/Types.h"
#include "services/SettingsAccess.h"

class CInteractiveSize {
 public:
  CInteractiveSize(ISettingsAccess* settings, const CStr& key, int defaultWidth = 0, int defaultHeight = 0);
  ~CInteractiveSize();
  CInteractiveSize(const CInteractiveSize&) = delete;
  CInteractiveSize& operator=(const CInteractiveSize&) = delete;

  plat::Size GetInitialSize() const { return initial_; }
  void RecordSize(int width, int height) { recorded_ = {width, height}; }

 private:
  ISettingsAccess* settings_;
  CStr key_;
  plat::Size stored_;
  plat::Size initial_;
  plat::Size recorded_;
};
