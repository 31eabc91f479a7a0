// Resource scripts: string tables, defines, dialogs, menus, accelerators
// and icons, read into a module of their own.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/Resources.h"
#include "platform/ui/DialogTemplate.h"

ZAD_FUZZ_TARGET(resources) {
  plat::ResourceModule m;
  m.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.rc");
  for (int64_t id : plat::ResourceIdsOfKind(m, "MENU")) (void)plat::FindMenuTemplate(m, id);
  for (int64_t id : plat::ResourceIdsOfKind(m, "DIALOG")) (void)plat::FindDialogTemplate(m, id);
  return 0;
}
