// The editors of the sedimentation liquid. The analysis conditions show
// the liquid list (CLiquidListSubEditor): the liquid files of the liquid
// folder by name with the save and delete buttons, and inside it the
// liquid's name field with a details button (CLiquidPropSubEditor) that
// opens every property in a dialog (CLiquidPropDialog) with the density and
// viscosity the liquid gives at the cell temperature. A liquid file opened
// by itself has its own page (CLiquidPropEditor). The dialog and the page
// share the property fields (CDataFieldsSubEditor), which keep the three
// table rows in order while the user types.
#pragma once
#include <array>
#include <functional>

#include "core/Str.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "forms/SubEditor.h"
#include "particle/ParticleQuantities.h"
#include "particle/ui/DescListSubEditor.h"

class CContainer;
class CQdButtonField;
class CQdRadioField;
class CQdTextEditField;
template <class T>
class CQdNumericEditField;

namespace NPartlib {

class CLiquidProperties;

enum : int {
  IDD_LIQUID_FILE = 24052,
  IDD_LIQUID_DETAILS = 24053,
  IDC_LIQUID_LIST = 6610,
  IDC_LIQUID_NAME = 6613,
  IDC_LIQUID_NAME_LABEL = 6614,
  IDC_LIQUID_DETAILS = 6615,
  IDC_LIQUID_XRAY_TEXT = 6616,
  IDC_LIQUID_STATIC = 6617,
  IDC_LIQUID_TITLE = 6688,
  IDC_LIQUID_TITLE_LABEL = 6689,
  IDC_LIQUID_GIVEN_TEXT = 6690,
  IDC_LIQUID_TEMPERATURE = 6691,
  IDC_LIQUID_DENSITY_AT = 6692,
  IDC_LIQUID_VISCOSITY_AT = 6693,
  IDC_LIQUID_VISCOSITY_UNIT = 6694,
  IDC_LIQUID_FIXED = 6695,
  IDC_LIQUID_TABLE = 6696,
  IDC_LIQUID_FIXED_VISCOSITY = 6697,
  IDC_LIQUID_FIXED_DENSITY = 6700,
  IDC_LIQUID_XRAY_FIRST = 6704,
  IDC_LIQUID_XRAY_LAST = 6705,
};
enum : unsigned { IDS_XRAY_STANDARD = 18345, IDS_XRAY_HIGH = 18346, IDS_LIQUID_PAGE = 18366 };

// The X-ray intensity text of the liquid (control 6616).
CStr XRayIntensityText(const CLiquidProperties& liquid);

class CDataFieldsSubEditor : public CSubEditor {
 public:
  // Row fields: temperatures, viscosities, densities of rows 0-2.
  static constexpr std::array<int, 3> kTemperatureIds{6715, 6716, 6717};
  static constexpr std::array<int, 3> kViscosityIds{6720, 6719, 6718};
  static constexpr std::array<int, 3> kDensityIds{6723, 6722, 6721};

  CDataFieldsSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid, std::function<void()> onChange = nullptr);
  void AddLiquidPropertyFields();
  CQdField* GetFirstFocus() const { return firstFocus_; }

  // The row rules: a row-n value typed keeps the rows after it in order.
  void OnTemperatureChanged(unsigned row);
  void OnDensityChanged(unsigned row);
  void OnViscosityChanged(unsigned row);

  CQdNumericEditField<double>* TemperatureField(unsigned row) const { return temperature_[row]; }
  CQdNumericEditField<double>* DensityField(unsigned row) const { return density_[row]; }
  CQdNumericEditField<double>* ViscosityField(unsigned row) const { return viscosity_[row]; }

 private:
  void Changed();

  CLiquidProperties& liquid_;
  std::function<void()> onChange_;
  CQdRadioField* type_ = nullptr;
  CQdField* firstFocus_ = nullptr;
  std::array<CQdNumericEditField<double>*, 3> temperature_{};
  std::array<CQdNumericEditField<double>*, 3> density_{};
  std::array<CQdNumericEditField<double>*, 3> viscosity_{};
};

class CLiquidPropDialog : public CMessageFormDlg {
 public:
  CLiquidPropDialog(plat::Window* parent, CLiquidProperties& liquid, bool readOnly, const CStr* text,
                    const DVedezeCellTemperature* temperature);
  void UpdateComputedValues();
  CDataFieldsSubEditor* GetFields() const { return fields_; }

 protected:
  bool OnInitDialog() override;

 private:
  CLiquidProperties& liquid_;
  DVedezeCellTemperature temperature_;
  CStr text_;
  bool readOnly_;
  CDataFieldsSubEditor* fields_ = nullptr;
};

class CLiquidPropSubEditor : public CSubEditor {
 public:
  CLiquidPropSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid, const CStr* text,
                       const DVedezeCellTemperature* temperature, bool editable, std::function<void()> onNameEdited,
                       std::function<void()> onValueEdited);
  void Init();
  int OnDetails(zEvent*);
  CQdTextEditField* GetNameField() const { return name_; }
  CQdField* GetXRayField() const { return xray_; }

 private:
  CQdEditorBase* editor_;
  CLiquidProperties& liquid_;
  const CStr* text_;
  const DVedezeCellTemperature* temperature_;
  bool editable_;
  std::function<void()> onNameEdited_;
  std::function<void()> onValueEdited_;
  CQdTextEditField* name_ = nullptr;
  CQdField* xray_ = nullptr;
};

class CLiquidListSubEditor : public CDescListSubEditor {
 public:
  CLiquidListSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid, const CStr* text,
                       const DVedezeCellTemperature* temperature, bool editable,
                       std::function<void(int)> onSelection = nullptr);
  ~CLiquidListSubEditor() override;

  void Init();
  void Refill();
  void OnSelectionChanged(int value) override;
  bool OnSave();
  bool OnDelete();
  CLiquidPropSubEditor* GetPropEditor() const { return props_; }
  // Refills every open liquid list.
  static void RefreshEditors();

 private:
  CLiquidProperties& liquid_;
  CLiquidPropSubEditor* props_ = nullptr;
};

// The list, handed to the editor, which owns it.
CLiquidListSubEditor* AddLiquidListSubEditor(CLiquidProperties& liquid, CQdEditorBase& editor, const CStr* text,
                                             const DVedezeCellTemperature* temperature, bool editable,
                                             std::function<void(int)> onSelection = nullptr);

// The page of a liquid file.
class CLiquidPropEditor : public CQdEditor {
 public:
  CLiquidPropEditor(CLiquidProperties& liquid, CContainer* parent);
  CDataFieldsSubEditor* GetFields() const { return fields_; }

 private:
  CLiquidProperties& liquid_;
  CDataFieldsSubEditor* fields_ = nullptr;
};

}  // namespace NPartlib
