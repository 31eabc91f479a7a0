// The stored materials on an editor: the list of their names with its save
// and delete buttons (controls 6600 to 6602) and the name and density fields
// of the edited material (6603 to 6607). Picking a name copies that material
// into the edited one; saving stores the edited material into the library
// (a name of any case updates that entry) and deleting removes it. Every
// open material list is refilled after a change to the library.
#pragma once

#include <functional>

#include "particle/ParticleAppData.h"
#include "particle/SampleProperties.h"
#include "particle/ui/DescListSubEditor.h"

class CQdTextEditField;
template <class T>
class CQdNumericEditField;

enum : int {
  IDC_MATERIAL_LIST = 6600,
  IDC_MATERIAL_NAME = 6603,
  IDC_MATERIAL_NAME_LABEL = 6604,
  IDC_MATERIAL_DENSITY = 6605,
  IDC_MATERIAL_DENSITY_LABEL = 6606,
  IDC_MATERIAL_DENSITY_UNIT = 6607,
};

enum : unsigned { IDS_MATERIALS_HELD_ELSEWHERE = 18499 };

// The name and density fields of one material; each reports its edits.
class CSamplePropSubEditor : public CSubEditor {
 public:
  CSamplePropSubEditor(CQdEditorBase* editor, NPartlib::CSampleProperties& material, std::function<void()> onDensity,
                       std::function<void()> onName);
  CQdTextEditField* GetNameField() const { return name_; }
  CQdNumericEditField<double>* GetDensityField() const { return density_; }

 private:
  CQdTextEditField* name_ = nullptr;
  CQdNumericEditField<double>* density_ = nullptr;
};

class CSampleListSubEditor : public CDescListSubEditor {
 public:
  // How the library reaches the material file: the application data's store;
  // and how it is read back from there. Each editor holds its own copy of the
  // library: before a change and after every change anywhere, a list with a
  // reader takes the file's library again, so that a save in one open list
  // never writes the file without what another list saved meanwhile.
  using StoreFn = std::function<EMaterialStore(const NPartlib::CSamplePropList&)>;
  using LoadFn = std::function<NPartlib::CSamplePropList()>;

  CSampleListSubEditor(CQdEditorBase* editor, NPartlib::CSamplePropList& library,
                       NPartlib::CSampleProperties& material, StoreFn store, LoadFn load = nullptr,
                       std::function<void(int)> onSelection = nullptr);
  ~CSampleListSubEditor() override;

  void Init();
  void RefillList();
  void OnSelectionChanged(int value) override;
  // The save and delete buttons; false when the material file took nothing
  // (the entry then stays unsaved and the save button on).
  bool OnSave();
  bool OnDelete();
  // Refills every open material list, each from the material file when it
  // has a reader.
  static void RefreshEditors();

  CSamplePropSubEditor* GetPropEditor() const { return props_; }
  EMaterialStore GetLastStore() const { return lastStore_; }

 private:
  bool Store();
  void Reload();

  NPartlib::CSamplePropList& library_;
  NPartlib::CSampleProperties& material_;
  StoreFn store_;
  LoadFn load_;
  CSamplePropSubEditor* props_ = nullptr;
  EMaterialStore lastStore_ = EMaterialStore::kStored;
};
