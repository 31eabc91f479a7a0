// The window pieces of the isotherm sets: the sample-file chooser behind
// CIsothermSet::ChooseIsothermSampleFiles (the program's file-list dialog
// over the samples folder, gas-adsorption samples only), the grid that lists
// a set's isotherms and tells its owner which one was picked, and the
// sub-editor of two order choices (0 to 5) of the reports that fit models
// over a set.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "forms/QdGridField.h"
#include "forms/SubEditor.h"
#include "gasads/IsothermSet.h"

class CQdComboBoxField;
class CQdStaticField;

namespace NGasNotebook {

// Installs the file-list dialog as the set's file chooser.
void InstallIsothermFileChooser();

class IIsothermPickOwner {
 public:
  virtual ~IIsothermPickOwner() = default;
  // The isotherm of the picked row, or empty for a row past the list.
  virtual void OnIsothermPicked(std::shared_ptr<CIso> iso) = 0;
  // A sample file's path typed into the empty row below the isotherms.
  virtual void OnPathTyped(const CStr& path) {}
};

class CIsothermGrid : public CQdGridSubEditor {
 public:
  static constexpr int kNameWidth = 30;

  CIsothermGrid(CQdEditorBase* parent, int gridId, IIsothermPickOwner* owner, CIsothermSet::Isotherms* isotherms);
  ~CIsothermGrid() override;

  void DefineColumns() override { InitGrid(); }
  void OnSelectionChangedHook() override { OnPick(); }
  // A path typed into the name column of the empty row is handed to the
  // owner, which adds that sample's isotherm.
  void StoreCellValue(int row, int col, const CStr& text) override;
  void InitGrid();
  void FillRows();
  void OnPick();
  // Names of 31 characters or more: the first 30 and "...".
  static CStr ShownName(const CStr& name);

 private:
  IIsothermPickOwner* owner_;
  CIsothermSet::Isotherms* isos_;
};

class CVTTEOrderSubEditor : public CSubEditor {
 public:
  struct SOrderSpec {
    uint16_t minimum = 0;
    uint16_t maximum = 5;
    int comboId = 0;
    int labelId = 0;  // 0: none
  };

  // recalc: the owner's recalculation, run after either order changed.
  CVTTEOrderSubEditor(CQdEditorBase* container, uint16_t* first, uint16_t* second, const SOrderSpec& firstSpec,
                      const SOrderSpec& secondSpec, int extraStaticId, std::function<void()> recalc);
  ~CVTTEOrderSubEditor() override;

  void InitFields();
  void Refresh() override { InitFields(); }
  void ShowAll(bool show);
  CQdComboBoxField* GetFirstCombo() const { return combos_[0]; }
  CQdComboBoxField* GetSecondCombo() const { return combos_[1]; }

 private:
  void Fill(int which, uint16_t from, uint16_t to, uint16_t current);
  void OnPicked(int which);

  std::array<uint16_t*, 2> orders_;
  std::array<SOrderSpec, 2> specs_;
  std::array<CQdComboBoxField*, 2> combos_{};
  std::array<CQdField*, 2> labels_{};
  CQdField* extra_ = nullptr;
  std::function<void()> recalc_;
};

}  // namespace NGasNotebook
