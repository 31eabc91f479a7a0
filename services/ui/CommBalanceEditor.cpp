#include "services/ui/CommBalanceEditor.h"

#include <algorithm>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "forms/EditField.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"
#include "services/IniSettings.h"
#include "services/ProfileFile.h"
#include "services/ui/CommBalance.h"

namespace {
enum : unsigned { IDS_BALANCE_SETTINGS_NOT_SAVED = 10642 };
constexpr uint32_t kPrintable = 0x20;
constexpr int kSection = CCommBalance::kSettingsSection;
}  // namespace

CCommBalanceEditor::CCommBalanceEditor(plat::Window* parent, CIniSettings* settings)
    : CMessageFormDlg(parent ? parent : plat::GetMainWindow(), IDD_BALANCE_SETTINGS, false, true),
      settings_(settings ? settings : CCommBalance::InstalledSettings()) {
  configuredPort_ = CCommBalance::kDefaultPort;
  param_ = CCommBalance::kDefaultParam;
  if (settings_) {
    settings_->ReadSectionInt(kSection, CCommBalance::kKeyBalances, connected_, 0);
    settings_->ReadSectionString(kSection, CCommBalance::kKeyParam, param_, CCommBalance::kParamRoom,
                                 CCommBalance::kDefaultParam);
    settings_->ReadSectionString(kSection, CCommBalance::kKeyPort, configuredPort_, CCommBalance::kPortRoom,
                                 CCommBalance::kDefaultPort);
  }
  connected_ = std::clamp(connected_, 0, 1);
  AddField(new CQdRadioField(IDC_BALANCE_NONE, IDC_BALANCE_CONNECTED, MakeFieldData(&connected_)));
  AddTextEditField(param_, kParamLength, kPrintable, IDC_BALANCE_PARAM);
  port_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_BALANCE_PORT)));
  RunModal();
}

bool CCommBalanceEditor::InitFields() {
  const bool result = CMessageFormDlg::InitFields();
  // The entries go into the bound control: items waiting for it are matched
  // by text without regard to case, and "com7" must stay apart from "COM7".
  if (port_ && port_->Exists()) {
    bool found = false;
    for (int n = 1; n <= kListedPorts; ++n) {
      const CStr entry = CStr::FromUtf8("COM" + std::to_string(n));
      const bool select = !found && entry == configuredPort_;
      found = found || select;
      port_->AddItem(entry, n, select);
    }
    // A port the list does not offer (a device path, a higher number) stays choosable.
    if (!found) port_->AddItem(configuredPort_, 0, true);
  }
  return result;
}

bool CCommBalanceEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (settings_) {
    const CFileSpec& file = settings_->GetFile();
    const CStr section = CIniSettings::SectionName(kSection);
    bool written = settings_->WriteInt(section, CCommBalance::kKeyBalances, connected_);
    written = NProfile::WriteString(file, section, CCommBalance::kKeyParam, param_) && written;
    const int selected = port_ ? port_->GetCurSel() : -1;
    if (selected >= 0)
      written = NProfile::WriteString(file, section, CCommBalance::kKeyPort, port_->GetText(selected)) && written;
    if (!written) {
      // The dialog stays open: the user may correct the file's rights or cancel.
      LogMessageBox(CStr(FormatFromStringId(IDS_BALANCE_SETTINGS_NOT_SAVED) % file.GetDisplayPath().ToWide()), this, 2);
      return false;
    }
  }
  accepted_ = true;
  return true;
}
