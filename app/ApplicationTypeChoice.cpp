#include "app/ApplicationTypeChoice.h"

#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/ui/Application.h"

CApplicationTypeChoice::CApplicationTypeChoice(const std::vector<uint16_t>& types, const CStr& title,
                                               plat::Window* parent)
    : plat::Dialog(IDD, parent ? parent : plat::GetMainWindow()), types_(types), title_(title) {}

unsigned CApplicationTypeChoice::CaptionOfFamily(int code) {
  switch (code) {
    case 1: return 3105;
    case 2: return 3104;
    case 4: return 3106;
    case 5: return 3107;
    case 6: return 3109;
    case 7: return 3108;
    default: return 0;
  }
}

bool CApplicationTypeChoice::OnInitDialog() {
  if (!title_.IsEmpty()) SetWindowText(title_.Std());
  const int count = static_cast<int>(std::min<size_t>(types_.size(), kMaxChoices));
  for (int i = 0; i < kMaxChoices; ++i) {
    plat::Window* button = GetDlgItem(IDC_FIRST_CHOICE + i);
    if (!button) continue;
    if (i >= count) {
      button->ShowWindow(false);
      continue;
    }
    int family = 0;
    if (g_pFileSubsystem && CFileManager::Get())
      family = g_pFileSubsystem->GetKindCategory(CFileManager::Get()->GetAppName(types_[static_cast<size_t>(i)]));
    unsigned caption = CaptionOfFamily(family);
    button->SetWindowText(caption ? CStr(caption).Std() : std::u16string());
  }
  // The dialog keeps exactly count rows of its six.
  if (count != kMaxChoices) {
    plat::Rect w = GetWindowRect();
    const int h = GetClientRect().Height();
    const int height = (w.Height() - h) + count * ((h - 4) / kMaxChoices) + 4;
    MoveWindow(plat::Rect{w.left, w.top, w.right, w.top + height});
  }
  return plat::Dialog::OnInitDialog();
}

bool CApplicationTypeChoice::OnCommand(int id, int code) {
  const int index = id - IDC_FIRST_CHOICE;
  if (index >= 0 && index < kMaxChoices) {
    if (static_cast<size_t>(index) < types_.size()) chosen_ = types_[static_cast<size_t>(index)];
    EndDialog(plat::IDOK);
    return true;
  }
  return plat::Dialog::OnCommand(id, code);
}

uint16_t CApplicationTypeChoice::Choose(const std::vector<uint16_t>& types, const CStr& title) {
  CApplicationTypeChoice dlg(types, title);
  return dlg.DoModal() == plat::IDOK ? dlg.GetChosenType() : 0;
}
