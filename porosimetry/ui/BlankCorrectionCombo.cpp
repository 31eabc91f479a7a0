#include "porosimetry/ui/BlankCorrectionCombo.h"

#include <vector>

#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "porosimetry/JaxtilPenetrometerProp.h"

CBlankCorrectionCombo::CBlankCorrectionCombo(CJaxtilPenetrometerProp& record, int controlId)
    : CQdComboBoxField(controlId), record_(record) {}

bool CBlankCorrectionCombo::SetContainer(CQdEditorBase* container) {
  if (!CQdComboBoxField::SetContainer(container)) return false;
  Load();
  return true;
}

void CBlankCorrectionCombo::Load() {
  if (!Exists()) return;
  SetRedraw(false);
  ResetContent();
  const uint16_t type = record_.CorrectionType;
  int select = -1;
  int i = plat::ComboBox::AddString(CStr(static_cast<unsigned>(IDS_NONE)).View());
  plat::ComboBox::SetItemData(i, kNone);
  if (type == CJaxtilPenetrometerProp::kCorrection2) select = i;
  i = plat::ComboBox::AddString(CStr(static_cast<unsigned>(IDS_COMPUTED)).View());
  plat::ComboBox::SetItemData(i, kComputed);
  if (type == CJaxtilPenetrometerProp::kCorrection1) select = i;
  const bool haveBlank = !record_.BlankFile.GetFileName().IsEmpty();
  if (haveBlank) {
    i = plat::ComboBox::AddString(record_.BlankFile.GetFileName().View());
    plat::ComboBox::SetItemData(i, kBlankRun);
    if (type == CJaxtilPenetrometerProp::kBlankRun) select = i;
  }
  const CStr choose = CStr(u"\u2022 ") + CStr(static_cast<unsigned>(haveBlank ? IDS_CHOOSE_OTHER : IDS_CHOOSE_FIRST)) +
                      CStr(u" ") + CStr(static_cast<unsigned>(IDS_CHOOSE_BLANK));
  i = plat::ComboBox::AddString(choose.View());
  plat::ComboBox::SetItemData(i, kChoose);
  plat::ComboBox::SetCurSel(select);
  currentIndex_ = select;
  SetRedraw(true);
}

bool CBlankCorrectionCombo::Save() {
  const int sel = GetCurSel();
  if (sel < 0) return false;
  const int data = GetItemData(sel);
  if (data == kChoose) {
    CFileSpec file;
    // A cancelled choice or an unusable blank sample leaves the record as
    // it was; the list shows its correction again.
    if (!ChooseBlankSampleFile(file) || !record_.SetBlankFromSample(file, true)) {
      Load();
      return false;
    }
  } else {
    record_.CorrectionType = data == kNone       ? CJaxtilPenetrometerProp::kCorrection2
                             : data == kComputed ? CJaxtilPenetrometerProp::kCorrection1
                                                 : CJaxtilPenetrometerProp::kBlankRun;
  }
  CQdComboBoxField::Save();
  Load();
  return true;
}

bool ChooseBlankSampleFile(CFileSpec& chosen) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(19050);
  params.SetActionTextId(2421);
  params.SetFilter(CStr(u"*.SMP"));
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  chosen = files.front();
  return true;
}
