// CHOAEditorBase: what the interactive editors of the heat-of-adsorption
// notebook reports share. Each edits a report with one isotherm set: the
// grid of isotherms with its add-files and remove buttons, the picked
// isotherm, the recalculation after every change, and the document window
// that sizes itself to the editor (its size remembered under the editor's
// own settings key). A report type adds its own fields, graphs and what a
// changed isotherm set sets off.
#pragma once
#include <functional>
#include <memory>

#include "core/Str.h"
#include "forms/QdEditor.h"
#include "gasads/IsothermSet.h"
#include "reports/output/Interactive.h"

class CContainer;
class CInteractiveSize;
class CNotebookReport;
class ISettingsAccess;
namespace NIASTEditorParts {
struct SGrid;
}

class CHOAEditorBase : public CQdEditor, public CInteractive {
 public:
  enum : int { IDC_GRID = 120, IDC_FILES = 121, IDC_REMOVE = 2164 };
  enum : unsigned { IDS_NOT_A_SAMPLE = 26619 };

  ~CHOAEditorBase() override;

  // Calculates the report and refreshes the graphs.
  virtual void Recalculate();
  // The isotherm picked in the grid, which the remove button takes out.
  void OnIsothermPicked(std::shared_ptr<NGasNotebook::CIso> iso) { picked_ = std::move(iso); }
  int OnFiles();
  // A sample path typed into the isotherm grid: its isotherms join the set.
  void OnPathTyped(const CStr& path);
  int OnRemove();
  int GetRecalculationCount() const { return recalculations_; }
  void Layout();
  // The remembered window size, or the default, within the main window.
  plat::Size GetPreferredSize() const;

 protected:
  // Marks the report as being edited and adds the isotherm grid and its
  // buttons; sizeKey names the remembered window size (no settings: the
  // default size, not remembered).
  // The set is the report's own, alive as long as the report.
  CHOAEditorBase(int dialogId, CContainer* frame, CNotebookReport* report, NGasNotebook::CIsothermSet* set,
                 ISettingsAccess* settings, const CStr& sizeKey, int defaultWidth, int defaultHeight);

  // Once the editor is built: the document window sizes itself to it and
  // lays it out whenever its size changes.
  void AttachToHost();
  // Undoes what the editor did to its host and report; a derived editor
  // calls it before it frees its own parts. Done once.
  void ReleaseEditing();
  // The isotherm set changed: the grid is refilled, the editor marked
  // modified, then OnSetChanged.
  void AfterSetChanged();
  virtual void OnSetChanged() = 0;
  void RefillGrid();


 private:
  CNotebookReport* notebookReport_;
  NGasNotebook::CIsothermSet* set_;
  CContainer* host_ = nullptr;
  std::unique_ptr<CInteractiveSize> size_;
  const int defaultWidth_, defaultHeight_;
  // Cleared when the editor goes, for the layouts it queued.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  NIASTEditorParts::SGrid* grid_ = nullptr;
  std::shared_ptr<NGasNotebook::CIso> picked_;
  int recalculations_ = 0;
  bool released_ = false;
};

namespace NHOAEditor {
// Opens the editor make() builds in the document window `parent` when the
// editor's dialog template exists; 1 when it was made.
int OpenEditor(plat::Window* parent, int dialogId,
               const std::function<CHOAEditorBase*(CContainer* frame, ISettingsAccess* settings)>& make);
}  // namespace NHOAEditor
