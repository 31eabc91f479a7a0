#include "platform/MonoBitmap.h"

#include <mutex>
#include <string>

#include "platform/Resources.h"

namespace plat {

namespace {

const char* const kMonoBitmapKind = "MONOBITMAP";
// Larger pictures are refused: a schematic is a few hundred pixels wide.
constexpr int kMaxMonoBitmapSide = 4096;

void ParseMonoBitmap(ResourceModule& module, int64_t id, ResTokenizer& tk) {
  ResToken open = tk.Next();
  if (!(open.kind == ResToken::Word && open.text == "BEGIN") && !(open.kind == ResToken::Punct && open.text == "{")) {
    tk.Error("BEGIN expected after MONOBITMAP " + std::to_string(id));
    return;
  }
  auto bitmap = std::make_shared<MonoBitmap>();
  bitmap->id = id;
  bool ok = true;
  for (;;) {
    ResToken t = tk.Next();
    if (t.kind == ResToken::End) {
      tk.Error("MONOBITMAP " + std::to_string(id) + " not closed");
      return;
    }
    if ((t.kind == ResToken::Word && t.text == "END") || (t.kind == ResToken::Punct && t.text == "}")) break;
    if (t.kind != ResToken::String) {
      tk.Error("row text expected in MONOBITMAP " + std::to_string(id));
      ok = false;
      continue;
    }
    const int w = static_cast<int>(t.text.size());
    if (bitmap->height == 0) bitmap->width = w;
    if (w != bitmap->width || w > kMaxMonoBitmapSide || bitmap->height >= kMaxMonoBitmapSide) {
      ok = false;
      continue;
    }
    for (char c : t.text) bitmap->black.push_back(c == '#' ? 1 : 0);
    ++bitmap->height;
  }
  if (!ok) {
    tk.Error("MONOBITMAP " + std::to_string(id) + ": rows of unequal length or too many");
    return;
  }
  if (module.Items().count({kMonoBitmapKind, id})) tk.Error("MONOBITMAP " + std::to_string(id) + " defined twice");
  module.Items()[{kMonoBitmapKind, id}] = bitmap;
}

bool g_monoBitmapRegistered = false;

void RegisterMonoBitmapKind() {
  if (g_monoBitmapRegistered) return;
  g_monoBitmapRegistered = true;
  ResourceModule::RegisterStatement(kMonoBitmapKind, ParseMonoBitmap);
}

// Registered when the program starts, before any module is read.
const bool g_monoBitmapAtStart = (RegisterMonoBitmapKind(), true);

}  // namespace

void EnsureMonoBitmapKind() {
  static std::once_flag once;
  std::call_once(once, [] {
    const bool late = !g_monoBitmapRegistered;
    RegisterMonoBitmapKind();
    if (late && !Resources().Folder().empty()) Resources().LoadFolder(Resources().Folder());
  });
}

std::shared_ptr<const MonoBitmap> FindMonoBitmap(ResourceModule& module, int64_t id) {
  auto it = module.Items().find({kMonoBitmapKind, id});
  if (it == module.Items().end()) return nullptr;
  return std::static_pointer_cast<const MonoBitmap>(it->second);
}

std::shared_ptr<const MonoBitmap> FindMonoBitmap(int64_t id) {
  EnsureMonoBitmapKind();
  return FindMonoBitmap(Resources(), id);
}

}  // namespace plat
