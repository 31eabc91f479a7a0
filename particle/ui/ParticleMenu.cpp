#include "particle/ui/ParticleMenu.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "forms/ButtonField.h"
#include "forms/FieldData.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMenu.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "particle/ParticleAppData.h"
#include "particle/ui/SieveSizesDlg.h"
#include "platform/ui/Application.h"
#include "services/AccountInfo.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_MATERIAL_FILE_HELD = 18220,
  IDD_ADVANCED_OPTIONS = 7148,
  IDD_BASELINE_METHOD = 7149,
  IDD_HIGH_SPEED = 7150,
  IDD_REYNOLDS_NUMBER = 24048,
};
enum : int {
  IDC_BASELINE_BUTTON = 7138,
  IDC_HIGH_SPEED_BUTTON = 7139,
  IDC_BASELINE_TEXT1 = 7140,
  IDC_BASELINE_TEXT2 = 7141,
  IDC_BASELINE_FIRST = 7142,
  IDC_BASELINE_LAST = 7143,
  IDC_HIGH_SPEED_TEXT1 = 7144,
  IDC_HIGH_SPEED_TEXT2 = 7145,
  IDC_HIGH_SPEED_FIRST = 7146,
  IDC_HIGH_SPEED_LAST = 7147,
  IDC_REYNOLDS_NUMBER = 6647,
  kAppFlagAdminOnly = 7,
};

bool IsRestrictUser() { return g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser(); }

CStr Texts(const char16_t* pattern, std::initializer_list<unsigned> ids) {
  boost::wformat f = FormatFromText(CStr(pattern));
  for (unsigned id : ids) f % CStr(id).ToWide();
  return CStr(f);
}

// A two-way choice of the settings shown with its explaining texts.
bool RunSwitchDialog(plat::Window* parent, int templateId, int text1, const CStr& t1, int text2, const CStr& t2,
                     int first, int last, bool& value) {
  int choice = value ? 1 : 0;
  CQdFormDialog dlg(parent, templateId);
  dlg.AddField(new CQdRadioField(first, last, MakeFieldData(&choice)));
  dlg.SetOpenCallback([&dlg, text1, t1, text2, t2] {
    if (plat::Window* w = dlg.GetDlgItem(text1)) w->SetWindowText(t1.View());
    if (plat::Window* w = dlg.GetDlgItem(text2)) w->SetWindowText(t2.View());
  });
  if (!dlg.RunModal()) return false;
  value = choice != 0;
  return true;
}

}  // namespace

CAdvancedOptionsDlg::CAdvancedOptionsDlg(plat::Window* parent, CParticleAppData& app)
    : CQdFormDialog(parent, IDD_ADVANCED_OPTIONS), app_(app) {
  AddField(new CQdButtonField(IDC_BASELINE_BUTTON, [this] { EditBaselineMethod(); }));
  AddField(new CQdButtonField(IDC_HIGH_SPEED_BUTTON, [this] { EditHighSpeed(); }));
}

void CAdvancedOptionsDlg::EditBaselineMethod() {
  bool on = app_.IsMeanBLFSMethod();
  if (RunSwitchDialog(this, IDD_BASELINE_METHOD, IDC_BASELINE_TEXT1,
                      Texts(u"%s %s\r\n\r\n%s %s", {18456, 18457, 18458, 18459}), IDC_BASELINE_TEXT2,
                      Texts(u"%s\r\n\r\n%s %s %s", {18460, 18461, 18462, 18463}), IDC_BASELINE_FIRST,
                      IDC_BASELINE_LAST, on))
    app_.SetMeanBLFSMethod(on);
}

void CAdvancedOptionsDlg::EditHighSpeed() {
  bool on = app_.IsAdjustHighSpeed();
  // The first text's second place stays empty; the next text follows it directly.
  const CStr first = Texts(u"%s %s", {18464}) + CStr(18465u);
  if (RunSwitchDialog(this, IDD_HIGH_SPEED, IDC_HIGH_SPEED_TEXT1, first, IDC_HIGH_SPEED_TEXT2,
                      Texts(u"%s %s\r\n\r\n%s %s", {18466, 18467, 18468, 18469}), IDC_HIGH_SPEED_FIRST,
                      IDC_HIGH_SPEED_LAST, on))
    app_.SetAdjustHighSpeed(on);
}

CReynoldsNumberMenu::CReynoldsNumberMenu(CQdMenu& menu) {
  CQdMenu* m = &menu;
  menu.GetServer().AddHandler(SEventRegistration{
      0, 0,
      [m](zEvent*) {
        m->EnableItem(ID_PARTICLE_REYNOLDS_NUMBER, !IsRestrictUser());
        return 0;
      },
      kEventMenuOpened, this});
  menu.AddCommand([](zEvent*) {
    Edit();
    return 1;
  }, this, ID_PARTICLE_REYNOLDS_NUMBER);
}

void CReynoldsNumberMenu::RemoveFrom(CQdMenu& menu) {
  menu.GetServer().RemoveHandlers(kEventMenuOpened, this);
  menu.GetServer().RemoveHandlers(kEventMenuCommand, this);
}

bool CReynoldsNumberMenu::Edit() {
  CParticleAppData* app = CParticleAppData::Get();
  if (!app) return false;
  DVedezeReynoldsNumber value = app->GetReynoldsNumber();
  CMessageFormDlg dlg(plat::GetMainWindow(), IDD_REYNOLDS_NUMBER);
  dlg.AddField(new CQdNumericEditField<double>(IDC_REYNOLDS_NUMBER, value));
  if (!dlg.RunModal()) return false;
  app->SetReynoldsNumber(value.GetValue());
  return true;
}

namespace {

std::unique_ptr<CReynoldsNumberMenu>& ReynoldsMenu() {
  static std::unique_ptr<CReynoldsNumberMenu> menu;
  return menu;
}

int g_menuOwner = 0;

}  // namespace

bool EditStandardSieves() {
  CParticleAppData* app = CParticleAppData::Get();
  if (!app) return false;
  auto record = std::make_unique<CParticleAppData::CSubset>(app->GetMaterialFile(), HRX_EDIT);
  if (record->GetHubState() != HRX_EDIT) {
    LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_MATERIAL_FILE_HELD)),
                                 app->GetMaterialFile().GetFullPath().ToWide()),
                  nullptr, 2);
    return false;
  }
  if (!record->GetSieves().EditInDialog(plat::GetMainWindow())) return false;
  return record->SaveInPlaceOrReload();
}

void RegisterParticleMenu(CQdMenu& menu) {
  CSelectedSieves::SetDialogRunner(EditSelectedSievesInDialog);
  CQdMenu* m = &menu;
  menu.GetServer().AddHandler(SEventRegistration{
      0, 0,
      [m](zEvent*) {
        CParticleAppData* app = CParticleAppData::Get();
        m->CheckItem(ID_PARTICLE_INVERT_SIZE_AXIS, app && app->IsInvertSizeAxis());
        if (GetDocumentShell().GetAppFlag(kAppFlagAdminOnly)) {
          const bool admin = IsAdministratorAccount();
          m->EnableItem(ID_PARTICLE_STD_SIEVES, admin);
          m->EnableItem(ID_PARTICLE_INVERT_SIZE_AXIS, admin);
        } else {
          m->EnableItem(ID_PARTICLE_STD_SIEVES, !IsRestrictUser());
        }
        return 0;
      },
      kEventMenuOpened, &g_menuOwner});
  menu.AddCommand([](zEvent*) {
    EditStandardSieves();
    return 1;
  }, &g_menuOwner, ID_PARTICLE_STD_SIEVES);
  menu.AddCommand([](zEvent*) {
    if (CParticleAppData* app = CParticleAppData::Get()) app->SetInvertSizeAxis(!app->IsInvertSizeAxis());
    return 1;
  }, &g_menuOwner, ID_PARTICLE_INVERT_SIZE_AXIS);
  menu.AddCommand([](zEvent*) {
    if (CParticleAppData* app = CParticleAppData::Get()) CAdvancedOptionsDlg(plat::GetMainWindow(), *app).RunModal();
    return 1;
  }, &g_menuOwner, ID_PARTICLE_ADVANCED_OPTIONS);
}

void CreateReynoldsNumberMenu(CQdMenu& menu) {
  // A menu bound again replaces the older object; its handlers are taken off
  // this menu (an older menu may be gone already and is not touched).
  if (ReynoldsMenu()) ReynoldsMenu()->RemoveFrom(menu);
  ReynoldsMenu() = std::make_unique<CReynoldsNumberMenu>(menu);
}

}  // namespace NPartlib
