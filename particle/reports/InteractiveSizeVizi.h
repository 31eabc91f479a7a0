// The remembered size of the particle interactive editor's window: 950 by
// 700 until the user has sized it, then the size it last had.
#pragma once
#include <memory>

#include "platform/ui/Types.h"

class CInteractiveSize;
class ISettingsAccess;

namespace NPartlib {

class CInteractiveSizeVizi {
 public:
  static constexpr int kDefaultWidth = 950;
  static constexpr int kDefaultHeight = 700;
  // The settings key of the stored size.
  static const char16_t* const kKey;

  explicit CInteractiveSizeVizi(ISettingsAccess* settings);
  ~CInteractiveSizeVizi();
  CInteractiveSizeVizi(const CInteractiveSizeVizi&) = delete;
  CInteractiveSizeVizi& operator=(const CInteractiveSizeVizi&) = delete;

  plat::Size GetInitialSize() const;
  // The window's size now; stored when the editor closes if it changed.
  void RecordSize(int width, int height);

 private:
  std::unique_ptr<CInteractiveSize> size_;
};

}  // namespace NPartlib
