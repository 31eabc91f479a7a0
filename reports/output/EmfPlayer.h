// Plays an enhanced metafile (the record stream a header picture of that
// kind holds) into a drawing context: the shapes, lines, texts and bitmaps
// of the common records, mapped from the picture's bounds to a rectangle.
// Paths, Bezier curves, world transforms, saved and restored states, bitmap
// transfers and rectangular clipping are drawn; records it does not know
// are skipped and counted, and a damaged record ends the playing.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/ui/DrawContext.h"

namespace NEmf {

// True when bytes begin with an enhanced-metafile header.
bool IsEnhancedMetafile(std::string_view bytes);
// The picture's size in pixels at 96 per inch (from its frame, else its
// bounds); {0, 0} when the header cannot be read.
plat::Size PictureSize(std::string_view bytes);
struct SPlayStats {
  int records = 0;       // records read
  int unknown = 0;       // records of kinds not drawn
  int approximated = 0;  // clip records kept only as their bounds (or not at all)
};

// Plays the records into dc, the picture's bounds filling target. False
// when the header cannot be read or a record is damaged (what came before
// it is drawn). With stats, what was played.
bool Play(std::string_view bytes, plat::DrawContext& dc, const plat::Rect& target, SPlayStats* stats = nullptr);

}  // namespace NEmf
