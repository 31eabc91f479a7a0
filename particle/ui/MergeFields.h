// The merge controls of a particle sample: whether the merge data join
// every test, the fraction of the sample the tests stand for, and the
// buttons that take a distribution from the clipboard or a text file or
// clear it. The dialog behind the sample page's Merge button holds them.
#pragma once
#include <functional>

class CParticleCollectedData;
class CQdCheckField;
class CQdFieldContainerBase;

namespace plat {
class Window;
}

namespace NPartlib {

class CVedezeSample;

enum : int {
  IDD_MERGE_DATA = 24073,
  IDC_MERGE_FLAG = 6043,
  IDC_MERGE_FRACTION = 6045,
  IDC_MERGE_FRACTION_UNIT = 6046,
  IDC_MERGE_PASTE = 7132,
  IDC_MERGE_IMPORT = 7133,
  IDC_MERGE_CLEAR = 7136,
};
enum : unsigned { IDS_MERGE_CHANGED = 18441, IDS_MERGE_IMPORT_TITLE = 1613, IDS_MERGE_FILE_UNREADABLE = 3050,
                  IDS_MERGE_NO_CLIPBOARD_TEXT = 3132 };

// The check box, the fraction and the three buttons; the buttons are open
// and the fraction shown while the box is checked. Paste and import stay
// open when importsAlwaysOpen (an entered sample takes the distribution as
// its data, merged or not). Returns the check box.
CQdCheckField* AddMergeFieldGroup(CQdFieldContainerBase& form, CParticleCollectedData& data,
                                  std::function<void()> paste, std::function<void()> import,
                                  std::function<void()> clear, bool importsAlwaysOpen = false);

// The merge dialog over the sample; true when the user accepted it or a
// button changed the merge data.
bool RunMergeDialog(CVedezeSample& sample, plat::Window* parent);

}  // namespace NPartlib
