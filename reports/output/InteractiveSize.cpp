#include "reports/output/InteractiveSize.h"

#include <cstdio>
#include <string>

namespace {
constexpr int kPrivate = 1;
constexpr int kMaxText = 512;
}  // namespace

CInteractiveSize::CInteractiveSize(ISettingsAccess* settings, const CStr& key, int defaultWidth, int defaultHeight)
    : settings_(key.IsEmpty() ? nullptr : settings), key_(key) {
  initial_ = {defaultWidth, defaultHeight};
  if (settings_) {
    const std::string text = settings_->ReadSectionString(kPrivate, key_, kMaxText, CStr()).ToUtf8();
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d %d", &w, &h) == 2 && w > 0 && h > 0) {
      stored_ = {w, h};
      initial_ = stored_;
    }
  }
  recorded_ = stored_;
}

CInteractiveSize::~CInteractiveSize() {
  if (!settings_ || recorded_ == stored_) return;
  char text[64];
  std::snprintf(text, sizeof text, "%d %d", recorded_.cx, recorded_.cy);
  settings_->WriteSectionString(kPrivate, key_, CStr::FromUtf8(text));
}
