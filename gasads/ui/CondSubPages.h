// The pages the conditions' editors open beside their option sub-editors:
// the saturation-pressure table of the Psat gas and the property editor of
// an adsorptive record, each in a child window of the same document
// container (a second request shows the open one); the Psat table's span
// texts; and the combo of an adsorptive record on a form.
#pragma once
#include <functional>

#include "adsorptive/PsatVsTDC.h"
#include "core/FileSpec.h"
#include "core/Str.h"

namespace plat {
class Window;
}
class CAdsorptiveDataSubset;
class CCoordSubset;
class CAdsorptiveFileCombo;
class PoAndTDC;
class CContainer;
class CLocalAdsorptiveCombo;
class CQdEditor;
class CQdEditorBase;
class CQdField;
class CSubsetOptions;

namespace NCondPages {

enum : unsigned {
  IDS_PSAT_PRESSURES = 6250,
  IDS_PSAT_TEMPERATURES = 6251,
  IDS_NO_GAS = 3202,
  IDS_PSAT_GAS_TITLE = 8247,
  IDS_ADSORPTIVE_TITLE = 8248,
  IDS_OTHER_MODEL = 1400,
  IDS_PO_TITLE = 6247,
  IDS_PO_UPPER = 10114,
  IDS_PO_LOWER = 10118,
};
enum : int { IDD_PSAT_TABLE_PAGE = 1379 };

// Installs the making of a gas's property page on the form of its model
// (the family's window layer, at start-up).
void InstallGasPropertyPages();

// Whether the Po and temperature form holds the Po group of its own (the
// separate page's controls) rather than the one group of pairs.
bool IsSeparatePoForm(int templateId);

// The child window of the owner's document container that shows the page,
// -1 when none does.
int FindChildShowing(const CContainer& doc, const CQdEditor* page);

// Opens the Psat table page on the table (or shows the open one): the index
// of its child window, -1 when the owner has no document container.
int OpenPsatTablePage(CQdEditor& owner, CPsatVsTDC& table, const CStr& title, const CFileSpec& file);

// Opens the adsorptive editor on the record (or shows the one in 'tracked').
// The page is registered as a modeless owner with the main window while it
// is open; when it closes, 'tracked' is cleared, the registration removed
// and onClosed runs, after which the owner's sample-status lock is applied
// again (onClosed gives back fields that a status received meanwhile may
// lock). Returns the child window's index, -1 when nothing opened.
int OpenAdsorptivePage(CQdEditor& owner, CAdsorptiveDataSubset& record, const CSubsetOptions& options,
                       const CStr& title, const CFileSpec& file, CQdEditor*& tracked,
                       std::function<void()> onClosed);

// Opens an option sub-editor of the conditions in a child window of the
// owner's document container, or shows the window already open on that
// template. make builds the page in the new window; 'tracked', when given,
// points at the page until it closes. Returns the child window's index, -1
// when the owner has no document container.
int OpenConditionsSubEditor(CQdEditor& owner, const CFileSpec& file, int templateId,
                            const std::function<CQdEditor*(CContainer*, const CFileSpec&)>& make,
                            CQdEditor** tracked);

// Whether the dialog template holds a control of that id.
bool TemplateHasControl(int templateId, int controlId);

// The Po and temperature button's caption, naming the Po symbol of the
// pressure unit in use.
void ShowPoButtonCaption(CQdEditor& page, int buttonId, unsigned captionId);

// After a change of the Po symbol: the page's title names it, and every
// caption of the page that names the other symbol names the current one.
void FollowPoSymbol(CQdEditor& page, int templateId);

// The texts of the table's first and last pressure and temperature, on the
// two controls when the page has them.
void ShowPsatSpans(CQdEditor& page, const CPsatVsTDC& table, int pressuresId, int temperaturesId);

// The Psat gas a Po page found on opening: choosing the entry without a
// file gives it back.
struct SPsatGasBackup {
  CStr formula;
  CStr name;
  CPsatVsTDC table;
  double maxPressure = 0;
  static SPsatGasBackup Of(const PoAndTDC& record);
};

// The record takes the Psat gas of the combo's selected file (mnemonic,
// name, table, maximum pressure), or the backup when the entry without a
// file is chosen. A file that cannot be read is reported, the combo set
// back to the record's gas (boundName is the combo's bound text) and false
// answered: the record is left as it was.
bool ApplyPsatGasChoice(PoAndTDC& record, CAdsorptiveFileCombo& combo, const SPsatGasBackup& backup,
                        CStr& boundName);

// A combo of the adsorptive files bound to the record, handed to the form;
// null when the form has no such control or no record.
CLocalAdsorptiveCombo* AddLocalAdsorptiveCombo(CQdEditorBase& editor, int controlId, CAdsorptiveDataSubset* record);

// The Po and temperature settings of conditions written on the models
// "Drux" and "Vorb" do not carry over to the models "Hilp" and "Rozb": with
// such a default sample the page is refused with message 1400 (the default
// sample's model named) and true answered. Anything else answers false.
bool RefusePoAndTForModel(plat::Window* parent, const CCoordSubset& conditions);

}  // namespace NCondPages
