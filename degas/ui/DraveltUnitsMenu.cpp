#include "degas/ui/DraveltUnitsMenu.h"

#include "core/FormatText.h"
#include "degas/Dravelt.h"
#include "degas/DraveltChainControl.h"
#include "degas/SimpleCom.h"
#include "degas/ui/DraveltStart.h"
#include "degas/ui/DraveltStatusWnd.h"
#include "documents/FileManager.h"
#include "forms/EventServer.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMenu.h"
#include "forms/StaticField.h"
#include "gasads/DraveltSampleGas.h"
#include "platform/ui/Application.h"

namespace {

struct SDegasState {
  std::shared_ptr<CDraveltChain> family;
  std::unique_ptr<CDraveltChainControl> units;
  CQdMenu* menu = nullptr;
};

SDegasState& State() {
  static SDegasState s;
  return s;
}

// Adds the popup with one submenu per unit and binds the commands.
void BuildMenu(CQdMenu& menu, CDraveltChainControl& units) {
  if (units.GetUnits().empty() || units.IsTcp()) return;
  if (!menu.InsertBarPopup(kDraveltMenuPosition, CStr(IDS_DRAVELT_MENU).View())) return;
  const plat::PopupPath popup{kDraveltMenuPosition};
  for (const auto& unit : units.GetUnits()) {
    const int base = unit->GetMenuBase();
    if (base == 0) continue;
    const int at = menu.GetItemCount(popup);
    menu.InsertPopup(popup, at, FormatTextWith(CStr(IDS_DRAVELT_MENU_UNIT), unit->GetIndex() + 1).View());
    const plat::PopupPath sub{kDraveltMenuPosition, at};
    menu.AppendItem(sub, base, CStr(IDS_DRAVELT_MENU_STATUS).View());
    menu.AppendItem(sub, base + 1, CStr(IDS_DRAVELT_MENU_START).View());
    menu.AppendItem(sub, base + 2, CStr(IDS_DRAVELT_MENU_INFO).View());
    CDravelt* u = unit.get();
    menu.AddCommand([u](zEvent*) { u->ShowStatusWindow(); return 1; }, u, static_cast<uint32_t>(base));
    menu.AddCommand([u](zEvent*) { u->StartDegas(); return 1; }, u, static_cast<uint32_t>(base + 1));
    menu.AddCommand([u](zEvent*) { u->ShowUnitInfo(); return 1; }, u, static_cast<uint32_t>(base + 2));
    menu.GetServer().AddHandler(SEventRegistration{0, 0,
                                                   [&menu, u, base](zEvent*) {
                                                     menu.EnableItem(base, u->IsStatusCommandEnabled());
                                                     menu.EnableItem(base + 1, u->IsStartCommandEnabled());
                                                     menu.EnableItem(base + 2, u->IsStatusCommandEnabled());
                                                     return 0;
                                                   },
                                                   kEventMenuOpened, u});
  }
}

}  // namespace

void InstallDegasUnits(CQdMenu& menu) {
  SDegasState& s = State();
  if (s.family) return;
  s.menu = &menu;
  SDraveltWindows windows;
  windows.createStatusWindow = [](CDravelt& unit, bool toFront) { return CreateDraveltStatusWindow(unit, toFront); };
  windows.runStartDialog = RunDraveltStartDialog;
  windows.showUnitInfo = ShowDraveltUnitInfo;
  SetDraveltWindows(std::move(windows));
  CDraveltChain::MenuInstaller() = [](CDraveltChain& family) {
    SDegasState& st = State();
    st.units = std::make_unique<CDraveltChainControl>(family, CDraveltChainControl::ReadConfig(), DraveltUnitFolder(family));
    st.units->BuildUnits();
    if (st.menu) BuildMenu(*st.menu, *st.units);
  };
  s.family = CreateGasAdsDraveltChain(kDraveltFirstCommand);
}

void ShutdownDegasUnits() {
  SDegasState& s = State();
  if (s.units && s.menu)
    for (const auto& u : s.units->GetUnits()) {
      s.menu->GetServer().RemoveHandlers(kEventMenuCommand, u.get());
      s.menu->GetServer().RemoveHandlers(kEventMenuOpened, u.get());
    }
  s.units.reset();
  s.family.reset();
  s.menu = nullptr;
  CDraveltChain::MenuInstaller() = nullptr;
  SetDraveltWindows({});
}

CDraveltChainControl* GetDegasUnits() { return State().units.get(); }

void ShowDraveltUnitInfo(CDravelt& unit) {
  CMessageFormDlg dialog(plat::GetMainWindow(), IDD_DRAVELT_INFO);
  CDraveltChainControl* chain = unit.GetChain();
  const CStr link = chain && chain->GetChannel() ? chain->GetChannel()->GetDescription() : CStr();
  const bool tcp = chain && chain->IsTcp();
  dialog.AddField(new CQdStaticField(400, FormatTextWith(CStr(tcp ? IDS_DRAVELT_INFO_TCP : IDS_DRAVELT_INFO_SERIAL), link.ToWide())));
  dialog.AddField(new CQdStaticField(401, CStr::FromUtf8(std::to_string(unit.GetComPort()))));
  dialog.AddField(new CQdStaticField(402, unit.GetSerialNumber()));
  dialog.AddField(new CQdStaticField(403, unit.GetVersion()));
  dialog.AddField(new CQdStaticField(404, unit.GetModel()));
  CFileManager* fm = CFileManager::Get();
  dialog.AddField(new CQdStaticField(405, fm ? fm->GetAppName(300) : CStr()));
  dialog.SetOpenCallback([&dialog, &unit] {
    dialog.SetWindowText(
        FormatTextWith(CStr(IDS_DRAVELT_INFO_TITLE), unit.GetComPort(), unit.GetSerialNumber().ToWide()).View());
  });
  dialog.RunModal();
}
