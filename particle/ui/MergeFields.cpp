#include "particle/ui/MergeFields.h"

#include <string>

#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "particle/ParticleCollectedData.h"
#include "particle/VedezeSample.h"
#include "particle/ui/CumulativeImport.h"
#include "documents/SampleBase.h"

namespace NPartlib {

namespace {

short& MergeFlagAsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

CQdCheckField* AddMergeFieldGroup(CQdFieldContainerBase& form, CParticleCollectedData& data,
                                  std::function<void()> paste, std::function<void()> import,
                                  std::function<void()> clear, bool importsAlwaysOpen) {
  CQdCheckField* check = form.AddShortCheckField(MergeFlagAsShort(data.MergeFlagRef()), IDC_MERGE_FLAG);
  CQdNumericEditField<double>* fraction =
      form.AddNumericEditField(IDC_MERGE_FRACTION, data.FractionRef(), 0, IDC_MERGE_FRACTION_UNIT);
  const std::pair<int, std::function<void()>> buttons[] = {
      {IDC_MERGE_PASTE, std::move(paste)}, {IDC_MERGE_IMPORT, std::move(import)}, {IDC_MERGE_CLEAR, std::move(clear)}};
  for (const auto& [id, action] : buttons) {
    auto* b = static_cast<CQdButtonField*>(form.AddField(new CQdButtonField(id, action ? action : [] {})));
    if (b && check && !(importsAlwaysOpen && id != IDC_MERGE_CLEAR)) check->EnableWhenChecked(b, true);
  }
  if (check && fraction) {
    auto show = [fraction, &data] { fraction->Show(data.IsMergeEnabled()); };
    check->setNotifyChanged(show);
    // Before the dialog exists the field keeps the state for its control.
    fraction->Show(data.IsMergeEnabled());
  }
  return check;
}

bool RunMergeDialog(CVedezeSample& sample, plat::Window* parent) {
  CVedezeCollectedData* data = sample.GetVedezeCollectedData();
  if (!data) return false;
  CMessageFormDlg dialog(parent, IDD_MERGE_DATA);
  bool changed = false;
  // Each import that changed the merge data says so; one that did not has
  // said why.
  auto paste = [&] {
    if (!ImportCumulativeClipboard(sample, &dialog)) return;
    changed = true;
    LogMessageBoxId(IDS_MERGE_CHANGED, &dialog, 2);
  };
  auto import = [&] {
    if (!ImportCumulativeFile(sample, &dialog)) return;
    changed = true;
    LogMessageBoxId(IDS_MERGE_CHANGED, &dialog, 2);
  };
  auto clear = [&] {
    sample.ClearMergeData();
    changed = true;
    LogMessageBoxId(IDS_MERGE_CHANGED, &dialog, 2);
  };
  CQdCheckField* check =
      AddMergeFieldGroup(dialog, *data, paste, import, clear, sample.GetStatus() == SAMPLE_STATUS_ENTERED);
  (void)check;
  const bool accepted = dialog.RunModal();
  return accepted || changed;
}

}  // namespace NPartlib
