// Pictures of drawings for other programs: the drawing as SVG text, and the
// SVG with a PNG rendering on the clipboard (programs that read neither
// take the PNG).
#pragma once
#include <functional>
#include <string>

#include "platform/ui/DrawContext.h"

namespace plat {
class ImageBuffer;

// Runs draw on a context of width x height pixels at 96 pixels per inch and
// answers the SVG document it made (empty when none could be made).
std::string RenderSvg(int width, int height, const std::u16string& title,
                      const std::function<void(DrawContext&)>& draw);
// Puts the SVG (image/svg+xml) and the picture (image/png) on the clipboard.
bool SetClipboardPicture(const std::string& svg, const ImageBuffer& picture);
}  // namespace plat
