#include "platform/ui/DialogTemplate.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <mutex>

#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/ui/Styles.h"

namespace plat {
namespace {

bool g_registered = false;
ResourceModule* g_parsing = nullptr;  // the module whose script is being read
ResourceModule& Module() { return g_parsing ? *g_parsing : Resources(); }

const char kDialogKind[] = "DIALOG";
const char kMenuKind[] = "MENU";
const char kAccelKind[] = "ACCELERATORS";

bool IsWord(const ResToken& t, const char* w) { return t.kind == ResToken::Word && t.text == w; }
bool IsOpen(const ResToken& t) { return IsWord(t, "BEGIN") || (t.kind == ResToken::Punct && t.text == "{"); }
bool IsClose(const ResToken& t) { return IsWord(t, "END") || (t.kind == ResToken::Punct && t.text == "}"); }
bool IsComma(const ResToken& t) { return t.kind == ResToken::Punct && t.text == ","; }

// Skips the rest of a block whose BEGIN was read, nested blocks included.
void SkipNested(ResTokenizer& tk) {
  for (int depth = 1; depth > 0;) {
    ResToken t = tk.Next();
    if (t.kind == ResToken::End) return;
    if (IsOpen(t)) ++depth;
    else if (IsClose(t)) --depth;
  }
}

void SkipComma(ResTokenizer& tk) {
  if (IsComma(tk.Peek())) tk.Next();
}

// A number that must fit [lo, hi]: one outside is an error and is clamped,
// so that sums and differences of them stay far inside int.
int Bounded(ResTokenizer& tk, int64_t v, const char* what, int lo, int hi) {
  if (v >= lo && v <= hi) return static_cast<int>(v);
  tk.Error(std::string(what) + " out of range");
  return v < lo ? lo : hi;
}
// Coordinates and sizes in dialog units are 16-bit numbers.
int ToUnits(ResTokenizer& tk, int64_t v, const char* what) { return Bounded(tk, v, what, INT16_MIN, INT16_MAX); }
int ToInt(ResTokenizer& tk, int64_t v, const char* what) { return Bounded(tk, v, what, INT16_MIN, INT16_MAX); }

bool ReadNumber(ResTokenizer& tk, int64_t& v, const char* what) {
  SkipComma(tk);
  if (tk.ReadValue(v)) return true;
  tk.Error(std::string(what) + " expected, found " + tk.Peek().text);
  return false;
}

// A style expression: terms joined by '|' (or '+'), each optionally "NOT";
// NOT removes the bits from the defaults.
uint32_t ReadStyle(ResTokenizer& tk, uint32_t defaults, uint32_t* added = nullptr) {
  SkipComma(tk);
  uint32_t add = 0, remove = 0;
  for (;;) {
    bool neg = false;
    if (IsWord(tk.Peek(), "NOT")) {
      tk.Next();
      neg = true;
    }
    int64_t v = 0;
    // one term: a value without operators, so that NOT binds to it alone
    ResToken t = tk.Peek();
    if (t.kind == ResToken::Number) {
      v = t.number;
      tk.Next();
    } else if (t.kind == ResToken::Word) {
      tk.Next();
      v = Module().Define(t.text, INT64_MIN);
      if (v == INT64_MIN) {
        tk.Error("unknown name " + t.text);
        v = 0;
      }
    } else if (t.kind == ResToken::Punct && t.text == "(") {
      tk.Next();
      if (!tk.ReadValue(v)) tk.Error("value expected");
      if (tk.Peek().text == ")") tk.Next();
    } else {
      break;
    }
    auto bits = static_cast<uint32_t>(v);
    if (neg) remove |= bits;
    else add |= bits;
    ResToken n = tk.Peek();
    if (n.kind == ResToken::Punct && (n.text == "|" || n.text == "+")) {
      tk.Next();
      continue;
    }
    break;
  }
  if (added) *added = add;
  return (defaults & ~remove) | add;
}

std::u16string ReadText(ResTokenizer& tk) {
  SkipComma(tk);
  ResToken t = tk.Peek();
  if (t.kind == ResToken::String) {
    tk.Next();
    return Utf8ToUtf16(t.text);
  }
  int64_t v = 0;
  if (tk.ReadValue(v)) return Utf8ToUtf16(std::to_string(v));  // an image id
  tk.Error("text expected, found " + t.text);
  return {};
}

struct KindInfo {
  const char* keyword;
  const char* className;
  uint32_t defaults;
  bool hasText;
};

const KindInfo kKinds[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", "Button", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "ScrollBar", 0, false},
};

bool ReadRect(ResTokenizer& tk, Rect& r, bool sizeOptional = false) {
  int64_t x = 0, y = 0, cx = 0, cy = 0;
  if (!ReadNumber(tk, x, "x") || !ReadNumber(tk, y, "y")) return false;
  const int ix = ToUnits(tk, x, "x"), iy = ToUnits(tk, y, "y");
  if (sizeOptional && !IsComma(tk.Peek())) {
    r = {ix, iy, ix, iy};
    return true;
  }
  if (!ReadNumber(tk, cx, "width") || !ReadNumber(tk, cy, "height")) return false;
  r = {ix, iy, ix + ToUnits(tk, cx, "width"), iy + ToUnits(tk, cy, "height")};
  return true;
}

// Reads an optional ", style [, exstyle]" tail of a control statement.
void ReadStyleTail(ResTokenizer& tk, ControlTemplate& c) {
  if (!IsComma(tk.Peek())) return;
  uint32_t added = 0;
  c.style = ReadStyle(tk, c.style, &added);
  // A combo box's default kind (simple) holds only when the style names
  // none: a drop-down stays one that can be typed into, not a drop-list.
  if (c.kind == "COMBOBOX" && (added & CBS_DROPDOWNLIST) != 0)
    c.style = (c.style & ~CBS_DROPDOWNLIST) | (added & CBS_DROPDOWNLIST);
  if (!IsComma(tk.Peek())) return;
  c.exStyle = ReadStyle(tk, 0);
}

bool ReadControl(ResTokenizer& tk, const std::string& keyword, ControlTemplate& c) {
  c.kind = keyword;
  int64_t id = 0;
  if (keyword == "CONTROL") {
    c.text = ReadText(tk);
    if (!ReadNumber(tk, id, "control id")) return false;
    c.id = static_cast<int>(id);
    SkipComma(tk);
    ResToken cls = tk.Next();
    c.className = cls.text;
    c.style = ReadStyle(tk, WS_CHILD | WS_VISIBLE);
    if (!ReadRect(tk, c.rect)) return false;
    if (IsComma(tk.Peek())) c.exStyle = ReadStyle(tk, 0);
    return true;
  }
  if (keyword == "ICON") {
    c.text = ReadText(tk);
    if (!ReadNumber(tk, id, "control id")) return false;
    c.id = static_cast<int>(id);
    c.className = "Static";
    c.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    if (!ReadRect(tk, c.rect, true)) return false;
    ReadStyleTail(tk, c);
    return true;
  }
  for (const KindInfo& k : kKinds) {
    if (keyword != k.keyword) continue;
    c.className = k.className;
    c.style = WS_CHILD | WS_VISIBLE | k.defaults;
    if (k.hasText) c.text = ReadText(tk);
    if (!ReadNumber(tk, id, "control id")) return false;
    c.id = static_cast<int>(id);
    if (!ReadRect(tk, c.rect)) return false;
    ReadStyleTail(tk, c);
    return true;
  }
  tk.Error("unknown control statement " + keyword);
  return false;
}

void ParseDialog(ResourceModule& m, int64_t id, ResTokenizer& tk, bool extended) {
  g_parsing = &m;
  auto t = std::make_shared<DialogTemplate>();
  t->id = id;
  t->extended = extended;
  t->style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  // memory options of old scripts
  while (tk.Peek().kind == ResToken::Word &&
         (tk.Peek().text == "DISCARDABLE" || tk.Peek().text == "MOVEABLE" || tk.Peek().text == "PURE" ||
          tk.Peek().text == "PRELOAD" || tk.Peek().text == "LOADONCALL" || tk.Peek().text == "FIXED" ||
          tk.Peek().text == "IMPURE"))
    tk.Next();
  if (!ReadRect(tk, t->rect)) {
    tk.SkipBlock();
    return;
  }
  if (extended && IsComma(tk.Peek())) {
    int64_t help = 0;
    ReadNumber(tk, help, "help id");
  }
  for (;;) {
    ResToken o = tk.Peek();
    if (o.kind == ResToken::End) {
      tk.Error("dialog without body");
      return;
    }
    if (IsOpen(o)) {
      tk.Next();
      break;
    }
    tk.Next();
    if (IsWord(o, "STYLE")) {
      t->style = ReadStyle(tk, 0);
    } else if (IsWord(o, "EXSTYLE")) {
      t->exStyle = ReadStyle(tk, 0);
    } else if (IsWord(o, "CAPTION")) {
      t->caption = ReadText(tk);
    } else if (IsWord(o, "FONT")) {
      int64_t pt = 8;
      ReadNumber(tk, pt, "font size");
      t->fontPointSize = ToInt(tk, pt, "font size");
      t->fontFace = ReadText(tk);
      if (IsComma(tk.Peek())) {
        int64_t w = 400, it = 0, cs = 0;
        ReadNumber(tk, w, "font weight");
        t->fontWeight = w == 0 ? 400 : ToInt(tk, w, "font weight");
        if (IsComma(tk.Peek()) && ReadNumber(tk, it, "italic")) t->fontItalic = it != 0;
        if (IsComma(tk.Peek())) ReadNumber(tk, cs, "character set");
      }
    } else if (IsWord(o, "MENU")) {
      ReadNumber(tk, t->menuId, "menu id");
    } else if (IsWord(o, "CLASS")) {
      ReadText(tk);
    } else if (IsWord(o, "LANGUAGE")) {
      int64_t a, b;
      tk.ReadValue(a);
      SkipComma(tk);
      tk.ReadValue(b);
    } else if (IsWord(o, "CHARACTERISTICS") || IsWord(o, "VERSION")) {
      int64_t v;
      tk.ReadValue(v);
    } else {
      tk.Error("unknown dialog option " + o.text);
    }
  }
  for (;;) {
    ResToken k = tk.Next();
    if (k.kind == ResToken::End) {
      tk.Error("dialog body not closed");
      break;
    }
    if (IsClose(k)) break;
    if (k.kind != ResToken::Word) {
      tk.Error("control statement expected, found " + k.text);
      continue;
    }
    ControlTemplate c;
    if (ReadControl(tk, k.text, c)) t->controls.push_back(std::move(c));
  }
  if (id < 0) {
    tk.Error("dialog without a defined id");
    return;
  }
  auto key = std::make_pair(std::string(kDialogKind), id);
  if (m.Items().count(key)) tk.Error("dialog id " + std::to_string(id) + " defined twice");
  m.Items()[key] = t;
}

// Popups nest at most this deep; a deeper one is an error and its body is
// skipped instead of being read by ever deeper recursion.
constexpr int kMaxMenuDepth = 32;

void ParseMenuItems(ResTokenizer& tk, std::vector<MenuItemTemplate>& items, int depth = 0) {
  for (;;) {
    ResToken k = tk.Next();
    if (k.kind == ResToken::End) {
      tk.Error("menu not closed");
      return;
    }
    if (IsClose(k)) return;
    MenuItemTemplate it;
    auto readOptions = [&] {
      for (;;) {
        SkipComma(tk);
        ResToken o = tk.Peek();
        if (IsWord(o, "GRAYED")) it.grayed = true;
        else if (IsWord(o, "INACTIVE")) it.inactive = true;
        else if (IsWord(o, "CHECKED")) it.checked = true;
        else if (IsWord(o, "MENUBARBREAK") || IsWord(o, "MENUBREAK") || IsWord(o, "HELP")) {
        } else break;
        tk.Next();
      }
    };
    if (IsWord(k, "MENUITEM")) {
      if (IsWord(tk.Peek(), "SEPARATOR")) {
        tk.Next();
        it.separator = true;
      } else {
        it.text = ReadText(tk);
        int64_t id = 0;
        if (!ReadNumber(tk, id, "command id")) continue;
        it.id = static_cast<int>(id);
        readOptions();
      }
      items.push_back(std::move(it));
    } else if (IsWord(k, "POPUP")) {
      it.text = ReadText(tk);
      readOptions();
      if (!IsOpen(tk.Next())) {
        tk.Error("popup without BEGIN");
        return;
      }
      if (depth >= kMaxMenuDepth) {
        tk.Error("popups nested too deeply");
        SkipNested(tk);
        continue;
      }
      ParseMenuItems(tk, it.items, depth + 1);
      items.push_back(std::move(it));
    } else {
      tk.Error("menu statement expected, found " + k.text);
    }
  }
}

void ParseMenu(ResourceModule& m, int64_t id, ResTokenizer& tk) {
  g_parsing = &m;
  auto t = std::make_shared<MenuTemplate>();
  t->id = id;
  while (tk.Peek().kind == ResToken::Word && !IsOpen(tk.Peek())) tk.Next();  // memory options
  if (!IsOpen(tk.Next())) {
    tk.Error("menu without BEGIN");
    return;
  }
  ParseMenuItems(tk, t->items);
  if (id < 0) {
    tk.Error("menu without a defined id");
    return;
  }
  auto key = std::make_pair(std::string(kMenuKind), id);
  if (m.Items().count(key)) tk.Error("menu id " + std::to_string(id) + " defined twice");
  m.Items()[key] = t;
}

void ParseAccelerators(ResourceModule& m, int64_t id, ResTokenizer& tk) {
  auto t = std::make_shared<AcceleratorTable>();
  t->id = id;
  while (tk.Peek().kind == ResToken::Word && !IsOpen(tk.Peek())) tk.Next();
  if (!IsOpen(tk.Next())) {
    tk.Error("accelerators without BEGIN");
    return;
  }
  for (;;) {
    ResToken k = tk.Peek();
    if (k.kind == ResToken::End) {
      tk.Error("accelerators not closed");
      break;
    }
    if (IsClose(k)) {
      tk.Next();
      break;
    }
    AcceleratorEntry e;
    bool ctrlChar = false, fromText = false;
    if (k.kind == ResToken::String) {
      fromText = true;
      tk.Next();
      std::u16string s = Utf8ToUtf16(k.text);
      if (s.size() == 2 && s[0] == u'^') {
        e.key = std::toupper(static_cast<unsigned char>(s[1]));
        ctrlChar = true;
      } else if (!s.empty()) {
        e.key = s[0];
      }
    } else {
      int64_t v = 0;
      if (!tk.ReadValue(v)) {
        tk.Error("accelerator key expected, found " + k.text);
        tk.Next();
        continue;
      }
      e.key = static_cast<int>(v);
    }
    int64_t cmd = 0;
    if (!ReadNumber(tk, cmd, "command id")) continue;
    e.id = static_cast<int>(cmd);
    while (IsComma(tk.Peek())) {
      tk.Next();
      ResToken o = tk.Next();
      if (IsWord(o, "VIRTKEY")) e.virtKey = true;
      else if (IsWord(o, "ASCII") || IsWord(o, "NOINVERT")) {
      } else if (IsWord(o, "SHIFT")) e.shift = true;
      else if (IsWord(o, "CONTROL")) e.control = true;
      else if (IsWord(o, "ALT")) e.alt = true;
      else tk.Error("unknown accelerator option " + o.text);
    }
    if (ctrlChar) e.control = true;
    if (fromText && e.virtKey && e.key >= 'a' && e.key <= 'z') e.key -= 32;
    t->entries.push_back(e);
  }
  auto key = std::make_pair(std::string(kAccelKind), id);
  if (m.Items().count(key)) tk.Error("accelerator table " + std::to_string(id) + " defined twice");
  m.Items()[key] = t;
}


void Register() {
  if (g_registered) return;
  g_registered = true;
  ResourceModule::RegisterStatement("DIALOG", [](ResourceModule& m, int64_t id, ResTokenizer& tk) { ParseDialog(m, id, tk, false); });
  ResourceModule::RegisterStatement("DIALOGEX", [](ResourceModule& m, int64_t id, ResTokenizer& tk) { ParseDialog(m, id, tk, true); });
  ResourceModule::RegisterStatement("MENU", ParseMenu);
  ResourceModule::RegisterStatement("ACCELERATORS", ParseAccelerators);
}

// Registered while the program starts, before the module's first use.
const bool g_autoRegistered = (Register(), true);

template <class T>
std::shared_ptr<const T> Find(ResourceModule& m, const char* kind, int64_t id) {
  auto it = m.Items().find(std::make_pair(std::string(kind), id));
  if (it == m.Items().end()) return nullptr;
  return std::static_pointer_cast<const T>(it->second);
}

}  // namespace

const ControlTemplate* DialogTemplate::FindControl(int cid) const {
  for (const auto& c : controls) {
    if (c.id == cid) return &c;
  }
  return nullptr;
}

void EnsureUiResourceKinds() {
  static std::once_flag once;
  std::call_once(once, [] {
    bool late = !g_registered;
    Register();
    if (late && !Resources().Folder().empty()) Resources().LoadFolder(Resources().Folder());
  });
}

std::shared_ptr<const DialogTemplate> FindDialogTemplate(int64_t id) {
  EnsureUiResourceKinds();
  return Find<DialogTemplate>(Resources(), kDialogKind, id);
}
std::shared_ptr<const DialogTemplate> FindDialogTemplate(ResourceModule& m, int64_t id) {
  return Find<DialogTemplate>(m, kDialogKind, id);
}
std::shared_ptr<const MenuTemplate> FindMenuTemplate(int64_t id) {
  EnsureUiResourceKinds();
  return Find<MenuTemplate>(Resources(), kMenuKind, id);
}
std::shared_ptr<const MenuTemplate> FindMenuTemplate(ResourceModule& m, int64_t id) {
  return Find<MenuTemplate>(m, kMenuKind, id);
}
std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(int64_t id) {
  EnsureUiResourceKinds();
  return Find<AcceleratorTable>(Resources(), kAccelKind, id);
}
std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(ResourceModule& m, int64_t id) {
  return Find<AcceleratorTable>(m, kAccelKind, id);
}

std::vector<int64_t> ResourceIdsOfKind(ResourceModule& m, const std::string& kind) {
  std::vector<int64_t> out;
  for (const auto& [key, v] : m.Items()) {
    if (key.first == kind) out.push_back(key.second);
  }
  return out;
}

}  // namespace plat
