// What a copy of a porosimetry report keeps of its base: the selected
// word, name, stored version, the three ranges and the range kind, the
// instance suffix and the overlay switch. The report interface itself (its
// messages) is not copied; the summary works on such copies. And the
// opener of the report types' options editors, which the program's editors
// install.
#pragma once
#include <functional>

class CJaxtilReport;
class CQdEditor;
class CQdEditorBase;

namespace NHgPoro {
void CopyReportBase(const CJaxtilReport& from, CJaxtilReport& to);
// Opens a report's options editor beside the report-options editor (false:
// the type has none).
using ReportEditorOpener = std::function<bool(CJaxtilReport& report, CQdEditor& opener)>;
void SetReportEditorOpener(ReportEditorOpener opener);
// The opener installed, for an installer that adds report types to it.
ReportEditorOpener GetReportEditorOpener();
bool OpenReportEditor(CJaxtilReport& report, CQdEditor* opener);
// The modal dialogs of the report types, which the program's editors
// install: the pressure-range dialog and the options dialog over an
// interactive editor. Each answers true when the user accepted a change.
using PressureRangeDialog = std::function<bool(CJaxtilReport& report, CQdEditorBase* editor)>;
void SetPressureRangeDialog(PressureRangeDialog dialog);
bool RunPressureRangeDialog(CJaxtilReport& report, CQdEditorBase* editor);
// context: the interactive editor's own value (the user-defined report's
// views pass their script slot).
using OptionsDialog = std::function<bool(CJaxtilReport& report, CQdEditor* view, int context)>;
void SetOptionsDialog(OptionsDialog dialog);
OptionsDialog GetOptionsDialog();
bool RunOptionsDialog(CJaxtilReport& report, CQdEditor* view, int context);
}  // namespace NHgPoro
