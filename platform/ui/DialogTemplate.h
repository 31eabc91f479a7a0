// Dialog templates, menus and accelerator tables of the resource module, as
// the resource scripts describe them (DIALOG/DIALOGEX, MENU, ACCELERATORS).
// The parsers register with the module when this library is linked; the
// lookups answer null for ids the module does not have.
//
// Template coordinates are dialog units; DialogUnits converts them to pixels
// from the template font's average character width and height (x*cx/4, y*cy/8).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

namespace plat {

class ResourceModule;

struct ControlTemplate {
  std::string kind;        // statement keyword: LTEXT, EDITTEXT, PUSHBUTTON, CONTROL ...
  std::string className;   // window class: "Static", "Edit", "Button", "ComboBox", "ListBox", ...
  std::u16string text;
  int id = IDC_STATIC;
  Rect rect;               // dialog units: left, top, right, bottom
  uint32_t style = 0;
  uint32_t exStyle = 0;
};

struct DialogTemplate {
  int64_t id = 0;
  bool extended = false;   // DIALOGEX
  Rect rect;               // dialog units
  uint32_t style = 0;
  uint32_t exStyle = 0;
  std::u16string caption;
  int fontPointSize = 8;
  std::u16string fontFace = u"MS Shell Dlg";
  int fontWeight = 400;
  bool fontItalic = false;
  int64_t menuId = 0;
  std::vector<ControlTemplate> controls;
  const ControlTemplate* FindControl(int id) const;
};

struct MenuItemTemplate {
  std::u16string text;     // with "&" mnemonics; "\t" separates the shortcut text
  int id = 0;              // 0 for popups and separators
  bool separator = false;
  bool grayed = false;
  bool inactive = false;
  bool checked = false;
  std::vector<MenuItemTemplate> items;  // popup: its items
  bool IsPopup() const { return !separator && id == 0 && !items.empty(); }
};

struct MenuTemplate {
  int64_t id = 0;
  std::vector<MenuItemTemplate> items;  // the bar: usually popups
};

struct AcceleratorEntry {
  int key = 0;             // virtual key (VIRTKEY) or character code
  int id = 0;
  bool virtKey = false, shift = false, control = false, alt = false;
};

struct AcceleratorTable {
  int64_t id = 0;
  std::vector<AcceleratorEntry> entries;
};

// Makes sure the statement parsers are registered (they register themselves
// at start-up as well); reloads the program's module when it was loaded
// before they were.
void EnsureUiResourceKinds();

// Lookups in the program's module (Resources()) or in a given one.
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int64_t id);
std::shared_ptr<const DialogTemplate> FindDialogTemplate(ResourceModule& module, int64_t id);
std::shared_ptr<const MenuTemplate> FindMenuTemplate(int64_t id);
std::shared_ptr<const MenuTemplate> FindMenuTemplate(ResourceModule& module, int64_t id);
std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(int64_t id);
std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(ResourceModule& module, int64_t id);
// Every template id of a kind ("DIALOG", "MENU", "ACCELERATORS") in a module.
std::vector<int64_t> ResourceIdsOfKind(ResourceModule& module, const std::string& kind);

// Dialog-unit conversion for a font: the average character width (cx) and
// the character height (cy) of the font in pixels.
struct DialogUnits {
  int cx = 6, cy = 13;
  static DialogUnits ForFont(const std::u16string& face, int pointSize, int weight = 400, bool italic = false);
  static DialogUnits ForTemplate(const DialogTemplate& t);
  int X(int du) const;   // du * cx / 4, rounded as MulDiv does
  int Y(int du) const;   // du * cy / 8
  Rect ToPixels(const Rect& du) const;
};

// The client size of a template in pixels without creating it.
bool GetDialogTemplateSize(int64_t id, Size& size);

}  // namespace plat
