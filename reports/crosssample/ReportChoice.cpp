#include "reports/crosssample/ReportChoice.h"

#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WindowPlacement.h"

CReportChoice::CReportChoice(plat::Window* parent, const std::vector<SReportChoiceEntry>& choices)
    : CQdFormDialog(parent, IDD), choices_(&choices) {
  SetTitle(CStr(IDS_TITLE));
}

int CReportChoice::FittedHeight(int windowHeight, int clientHeight, size_t choices) {
  if (choices == static_cast<size_t>(kTemplateRows) || clientHeight < 4) return windowHeight;
  const unsigned row = static_cast<unsigned>(clientHeight - 4) / kTemplateRows;
  return windowHeight - clientHeight + 4 + static_cast<int>(choices * row);
}

bool CReportChoice::InitFields() {
  const std::vector<SReportChoiceEntry>& choices = *choices_;
  buttonFont_ = plat::Font{};
  buttonFont_.face = u"MS Shell Dlg 2";
  buttonFont_.height = 120;
  const plat::Rect client = GetClientRect();
  const int row = (client.Height() - 4) / kTemplateRows;
  plat::Rect last;
  for (size_t i = 0; i < choices.size(); ++i) {
    const int id = kFirstRow + static_cast<int>(i);
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::BS_LEFT;
    CQdButtonField* button = nullptr;
    if (plat::Window* placeholder = GetDlgItem(id)) {
      last = placeholder->GetWindowRect();
      button = CQdButtonField::CreateIconButton(this, id, kIconId, style);
    } else {
      // More kinds than the template's rows: further rows below the last one.
      last = plat::Rect{last.left, last.top + row, last.right, last.bottom + row};
      button = CQdButtonField::CreateButton(this, last, style, CStr(), id);
    }
    if (!button || !AddField(button)) continue;
    button->SetText(CStr(u" ") + choices[i].name);
    button->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CReportChoice::OnChoiceClicked);
    button->SetFont(buttonFont_);
  }
  for (size_t i = choices.size(); i < static_cast<size_t>(kTemplateRows); ++i)
    if (plat::Window* placeholder = GetDlgItem(kFirstRow + static_cast<int>(i))) placeholder->ShowWindow(false);
  if (choices.size() != static_cast<size_t>(kTemplateRows)) {
    const plat::Rect window = GetWindowRect();
    plat::SetWindowSize(*this, {window.Width(), FittedHeight(window.Height(), client.Height(), choices.size())});
  }
  return CQdFormDialog::InitFields();
}

uint16_t DetectNotebookKind(const std::vector<SNotebookKind>& kinds, const std::set<uint16_t>& recordTypes) {
  uint16_t id = 0;
  for (const SNotebookKind& k : kinds)
    if (recordTypes.count(k.recordTypeId)) id = k.reportListId;
  return id;
}

int CReportChoice::OnChoiceClicked(zEvent* e) {
  const int i = e ? static_cast<int>(e->id) - kFirstRow : -1;
  if (i >= 0 && static_cast<size_t>(i) < choices_->size()) chosen_ = (*choices_)[static_cast<size_t>(i)].reportListId;
  OnAccept();
  return 1;
}
