// Inside the window layer only: the decoded picture of a plat::Icon and its
// Qt forms.
#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/ui/Icon.h"

namespace plat {

struct Icon::Impl {
  QImage image;  // ARGB32, never null
  int64_t resourceId = 0;
};

namespace detail {

QPixmap PixmapOf(const Icon& icon);  // null pixmap for the null icon
QIcon QIconOf(const Icon& icon);
// Shows the icon in a label (the static picture control), or clears it.
void ShowLabelImage(QWidget* label, const Icon& icon);

}  // namespace detail
}  // namespace plat
