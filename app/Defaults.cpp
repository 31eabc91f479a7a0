#include "app/Defaults.h"

#include <vector>

#include "app/AppFlags.h"
#include "app/DocumentsFile.h"
#include "core/UnitProfileStore.h"
#include "forms/QdMenu.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "services/IniSettings.h"
#include "services/IniUnitProfileStore.h"

CDefaults* g_pDefaults = nullptr;

namespace {

struct SHooks {
  std::function<void(const CFileSpec&)> setLogoFile;
  std::function<void(const CFileSpec&)> setStyleFile;
  std::function<void()> reportStyleDialog;
  CServiceMode::Hooks serviceMode;
};

SHooks& Hooks() {
  static SHooks hooks;
  return hooks;
}

struct STypePattern {
  uint16_t id;
  const char16_t* pattern;
};

constexpr STypePattern kTypePatterns[] = {
    {252, u"*.NBK"},
    {300, u"*.SMP"},  {501, u"*.SMP"},  {551, u"*.SMP"},  {625, u"*.SMP"},  {650, u"*.SMP"},
    {700, u"*.SMP"},  {706, u"*.SMP"},  {901, u"*.SMP"},  {907, u"*.SMP"},  {1300, u"*.SMP"},
    {1401, u"*.SMP"}, {1451, u"*.SMP"},
    {302, u"*.ANC"},  {502, u"*.ANC"},  {552, u"*.ANC"},  {627, u"*.ANC"},  {651, u"*.ANC"},
    {701, u"*.ANC"},  {903, u"*.ANC"},  {1303, u"*.ANC"}, {1403, u"*.ANC"}, {1453, u"*.ANC"},
    {304, u"*.RPO"},  {503, u"*.RPO"},  {554, u"*.RPO"},  {629, u"*.RPO"},  {653, u"*.RPO"},
    {702, u"*.RPO"},  {908, u"*.RPO"},  {1304, u"*.RPO"}, {1404, u"*.RPO"}, {1454, u"*.RPO"},
    {320, u"*.ADP"},
    {338, u"*.MTH"},  {341, u"*.MTH"},  {635, u"*.MTH"},  {656, u"*.MTH"},  {900, u"*.MTH"},
    {1420, u"*.MTH"},
    {553, u"*.MTP"},  {634, u"*.MTP"},  {1302, u"*.MTP"},
    {580, u"*.SPC"},  {581, u"*.SPC"},  {596, u"*.SPC"},  {597, u"*.SPC"},  {598, u"*.SPC"},
    {628, u"*.PEN"},
    {652, u"*.LIQ"},
    {725, u"*.DEG"},
    {1021, u"*.STB"},
    {1050, u"*.QXT"},
    {1052, u"*.QAC"},
    {1053, u"*.QRO"},
    {1419, u"*.CUP"},
    {1620, u"*.QXT-Ixmolt"},
    {1621, u"*.QAC-Ixmolt"},
    {1622, u"*.QRO-Ixmolt"},
};

}  // namespace

CDefaults::CDefaults() : programFile_(CFileSpec::FromNative(plat::ProgramPath())) { Build(); }

CDefaults::CDefaults(const CFileSpec& programFile) : programFile_(programFile) { Build(); }

CDefaults::~CDefaults() = default;

void CDefaults::Build() {
  settingsFile_ = LocateDocumentsFile(programFile_);
  if (settingsFile_.IsEmpty() || !settingsFile_.FileExists()) {
    settingsFile_.Clear();
    return;
  }
  settings_ = std::make_unique<CIniSettings>(settingsFile_);
  // The unit choices live in the settings file; a store of the program's own
  // making (a test's) is left in place.
  if (!GetUnitProfileStore()) InstallUnitProfileStore(std::make_shared<CIniUnitProfileStore>());
  LoadUnitSelections(settingsFile_.GetFullPath());
  int start = 0;
  settings_->ReadSectionInt(1, u"StartServiceMode", start, 0);
  CServiceMode::Hooks hooks = Hooks().serviceMode;
  if (!hooks.now) hooks.now = [] { return plat::NowSeconds(); };
  if (!hooks.startSetting)
    hooks.startSetting = [this] {
      return settings_ && settings_->ReadSectionInt(1, CStr(u"StartServiceMode"), 0) != 0;
    };
  if (!hooks.setServiceFlag)
    hooks.setServiceFlag = [](bool on) { on ? SetAppFlag(kAppFlagServiceMode) : ClearAppFlag(kAppFlagServiceMode); };
  serviceMode_ = std::make_unique<CServiceMode>(std::move(hooks), start != 0);
  valid_ = 1;
  if (Hooks().setLogoFile) {
    CFileSpec logo = programFile_;
    logo.SetFileName(u"vqxlogo.emf");
    Hooks().setLogoFile(logo);
  }
  if (Hooks().setStyleFile) {
    CFileSpec style = GetDataDir();
    style.SetFileName(u"reportstyle.dta");
    Hooks().setStyleFile(style);
  }
}

CFileSpec CDefaults::GetDataDir() const {
  CFileSpec dir;
  if (!settingsFile_.IsEmpty()) dir.SetFolder(settingsFile_.GetFolder());
  return dir;
}

CFileSpec CDefaults::GetStartFile() const {
  CFileSpec start = GetDataDir();
  // The running program's name, which a tool's program file shares.
  start.SetFileName(programFile_.GetStem() + u".SMP");
  return start;
}

CStr CDefaults::GetTypeExtension(uint16_t typeId) {
  for (const auto& p : kTypePatterns)
    if (p.id == typeId) return CStr(p.pattern);
  return CStr(u"*.$$$");
}

void CDefaults::SetupMenuProcessing(CQdMenu& menu) {
  menu.AddCommand([this](zEvent* e) { return OnReportStyleCommand(e ? static_cast<int>(e->id) : 0); }, this,
                  IDC_REPORT_STYLE);
  menu.AddCommand([this](zEvent*) { return OnServiceModeCommand(); }, this, IDC_SERVICE_MODE);
  CQdMenu* opened = &menu;
  menu.GetServer().AddHandler(
      SEventRegistration{0, 0, [this, opened](zEvent*) { return OnMenuOpened(*opened); }, kEventMenuOpened, this});
}

int CDefaults::OnMenuOpened(CQdMenu& menu) {
  menu.CheckItem(IDC_SERVICE_MODE, IsServiceMode());
  return 0;
}

int CDefaults::OnReportStyleCommand(int eventId) {
  if (eventId == IDC_REPORT_STYLE && Hooks().reportStyleDialog) Hooks().reportStyleDialog();
  return 1;
}

bool CDefaults::IsServiceMode() const { return serviceMode_ && serviceMode_->IsServiceMode(); }

int CDefaults::OnServiceModeCommand() { return serviceMode_ ? serviceMode_->OnServiceModeCommand() : 1; }

void CDefaults::OnServiceModeTimer() {
  if (serviceMode_) serviceMode_->OnServiceModeTimer();
}

void CDefaults::SaveUnitSelections() {
  if (IsValid()) ::SaveUnitSelections(settingsFile_.GetFullPath());
}

CDefaults* CreateDefaults() {
  delete g_pDefaults;
  g_pDefaults = new CDefaults();
  return g_pDefaults;
}

void DeleteDefaults() {
  delete g_pDefaults;
  g_pDefaults = nullptr;
}

void SetReportFileHooks(std::function<void(const CFileSpec&)> setLogoFile,
                        std::function<void(const CFileSpec&)> setStyleFile) {
  Hooks().setLogoFile = std::move(setLogoFile);
  Hooks().setStyleFile = std::move(setStyleFile);
}

void SetReportStyleDialog(std::function<void()> show) { Hooks().reportStyleDialog = std::move(show); }

void SetServiceModeHooks(CServiceMode::Hooks hooks) { Hooks().serviceMode = std::move(hooks); }

void ResetDefaultsHooksForTests() { Hooks() = SHooks(); }
