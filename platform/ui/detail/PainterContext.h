// The drawing context of every painting target: plat::DrawContext's calls
// painted through a painter or a paint sink, with the painter's pens,
// brushes, fonts and clip changed only when the context's state changes.
// Internal to platform/ui's drawing targets.
#pragma once
#include <memory>

#include "platform/ui/DrawContext.h"

class QPainter;

namespace plat {

class OpList;

// A context over a painter that someone else began (a window's paint event,
// platform/ui/PaintWindow.cpp); the painter outlives the context.
std::unique_ptr<DrawContext> MakePainterContext(QPainter* painter, int dpiX, int dpiY, Size size);

namespace detail {

// A context of a target over its painter, on a printer when printing, in
// `colours` colours (-1: true colour); the painter, when handed over, ends
// and goes with the context.
std::unique_ptr<DrawContext> MakeTargetContext(QPainter* painter, int dpiX, int dpiY, Size size, bool printing,
                                               int colours, std::unique_ptr<QPainter> owned = nullptr);

// The context of a recording into its list of calls, which notes how long
// the lists grew when it ends (OpList::ReserveAsLast).
std::unique_ptr<DrawContext> MakeRecordingContext(OpList* ops, int dpiX, int dpiY, Size size);

}  // namespace detail
}  // namespace plat
