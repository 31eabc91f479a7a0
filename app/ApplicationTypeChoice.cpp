#include "app/ApplicationTypeChoice.h"

#include <algorithm>

#include "app/MainFrameBase.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "forms/ButtonField.h"
#include "platform/ui/Application.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WindowPlacement.h"

namespace {

// The families a choice button can stand for, with their caption strings;
// each shows its family's report-window icon.
struct SFamilyButton {
  int family;
  unsigned caption;
};

constexpr SFamilyButton kFamilyButtons[] = {
    {1, 3105},  // static chemisorption
    {2, 3104},  // gas adsorption
    {4, 3106},  // mercury porosimetry
    {5, 3107},  // dynamic chemisorption
    {6, 3109},  // particle sizing
    {7, 3108},  // pycnometry
};

const SFamilyButton* FindFamily(int code) {
  for (const auto& b : kFamilyButtons) {
    if (b.family == code) return &b;
  }
  return nullptr;
}

}  // namespace

CApplicationTypeChoice::CApplicationTypeChoice(const std::vector<uint16_t>& types, const CStr& title,
                                               plat::Window* parent)
    : CQdFormDialog(parent ? parent : plat::GetMainWindow(), IDD), types_(types) {
  if (!title.IsEmpty()) SetTitle(title);
}

unsigned CApplicationTypeChoice::CaptionOfFamily(int code) {
  const SFamilyButton* b = FindFamily(code);
  return b ? b->caption : 0;
}

int CApplicationTypeChoice::IconOfFamily(int code) { return FindFamily(code) ? GetReportFrameResourceId(code) : 0; }

bool CApplicationTypeChoice::InitFields() {
  buttonFont_ = plat::Font{};
  buttonFont_.face = u"MS Shell Dlg 2";
  buttonFont_.height = 120;
  const int count = static_cast<int>(std::min<size_t>(types_.size(), kMaxChoices));
  for (int i = 0; i < count; ++i) {
    int family = 0;
    if (g_pFileSubsystem && CFileManager::Get())
      family = g_pFileSubsystem->GetKindCategory(CFileManager::Get()->GetAppName(types_[static_cast<size_t>(i)]));
    const unsigned caption = CaptionOfFamily(family);
    auto* button = CQdButtonField::CreateIconButton(
        this, IDC_FIRST_CHOICE + i, IconOfFamily(family),
        plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::BS_LEFT);
    if (!AddField(button)) continue;
    button->SetText(caption ? CStr(caption) : CStr());
    button->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CApplicationTypeChoice::OnTypeButton);
    button->SetFont(buttonFont_);
  }
  for (int i = count; i < kMaxChoices; ++i) ShowField(IDC_FIRST_CHOICE + i, false);
  // The dialog keeps exactly count rows of its six, with Cancel below them.
  plat::Window* first = GetDlgItem(IDC_FIRST_CHOICE);
  plat::Window* second = GetDlgItem(IDC_FIRST_CHOICE + 1);
  plat::Window* cancel = GetDlgItem(plat::IDCANCEL);
  if (count != kMaxChoices && count > 0 && first && second) {
    const int row = second->GetWindowRect().top - first->GetWindowRect().top;
    const int shift = (kMaxChoices - count) * row;
    if (cancel) {
      const plat::Rect c = cancel->GetWindowRect();
      cancel->MoveWindow({c.left, c.top - shift, c.right, c.bottom - shift});
    }
    const plat::Rect client = GetClientRect();
    plat::SetWindowSize(*this, {client.Width(), client.Height() - shift});
  }
  // The caption is read whole: the dialog is at least as wide as its title
  // with the window's caption buttons beside it, and the rows follow the width.
  const int captionChrome = 4 * GetDpi() / 3;  // icon and three caption buttons
  const int wanted = MeasureText(GetWindowText()) * 6 / 5 + captionChrome;
  const plat::Rect client = GetClientRect();
  if (wanted > client.Width()) {
    const int grow = wanted - client.Width();
    for (int i = 0; i < kMaxChoices; ++i)
      if (plat::Window* b = GetDlgItem(IDC_FIRST_CHOICE + i)) {
        const plat::Rect r = b->GetWindowRect();
        b->MoveWindow({r.left, r.top, r.right + grow, r.bottom});
      }
    if (cancel) {
      const plat::Rect c = cancel->GetWindowRect();
      cancel->MoveWindow({c.left + grow, c.top, c.right + grow, c.bottom});
    }
    plat::SetWindowSize(*this, {wanted, client.Height()});
  }
  return CQdFormDialog::InitFields();
}

int CApplicationTypeChoice::OnTypeButton(zEvent* event) {
  const int index = static_cast<int>(event->id) - IDC_FIRST_CHOICE;
  const int count = static_cast<int>(std::min<size_t>(types_.size(), kMaxChoices));
  if (index >= 0 && index < count) chosen_ = types_[static_cast<size_t>(index)];
  CloseWith(plat::IDOK);
  return 1;
}

uint16_t CApplicationTypeChoice::Choose(const std::vector<uint16_t>& types, const CStr& title) {
  CApplicationTypeChoice dlg(types, title);
  return dlg.RunModal() ? dlg.GetChosenType() : 0;
}
