// CGasMethodWizard: the gas-adsorption method wizard's window and its two
// pages (morphology and material kind; soak temperature, adsorptive and
// results). Finish turns the page answers into the method and opens it in
// its editor; Cancel builds nothing.
#pragma once
#include <array>
#include <memory>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/ui/MethodView.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/ui/GasAdsMethodWizard.h"

class CContainer;
class CQdListBoxField;
class CQdCheckListBoxField;
class CQdStaticField;
template <class T>
class CQdNumericEditField;
namespace plat {
class MainFrame;
}

// The adsorptive combo of the second page; with the filter on, only nitrogen
// and krypton files are offered.
class CMethodAdsorptiveCombo : public CAdsorptiveFileCombo {
 public:
  CMethodAdsorptiveCombo(int controlId, CStr* boundName) : CAdsorptiveFileCombo(controlId, boundName) {}
  void SetNitrogenKryptonOnly(bool on) { filter_ = on ? 1 : 0; }
  bool IsNitrogenKryptonOnly() const { return filter_ != 0; }

 protected:
  bool AcceptFile(const CFileSpec& file) override;

 private:
  uint8_t filter_ = 0;
};

class CGasMethodWizard : public CMethodWizard {
 public:
  enum : int {
    IDD_KIND_PAGE = 5581,
    IDD_RESULTS_PAGE = 5582,
    IDC_MORPHOLOGY_FIRST = 16700,
    IDC_MORPHOLOGY_LAST = 16702,
    IDC_KIND = 16800,
    IDC_SOAK = 16810,
    IDC_SOAK_LABEL = 16811,
    IDC_SOAK_UNIT = 16812,
    IDC_DESCRIPTION = 16813,
    IDC_ADSORPTIVE = 16820,
    IDC_RESULTS = 16830,
  };
  enum : uint16_t { kSampleDataId = 300 };

  CGasMethodWizard();
  ~CGasMethodWizard() override;

  // Creates the window and both pages; false (the window gone, or never
  // made) when there is no method folder or no nitrogen adsorptive.
  bool Open(plat::MainFrame* main = nullptr);

  int GetMaterialKind();  // 7 without the pages
  NGasAdsMethodWizard::EAdsorptiveClass GetAdsorptiveClass();
  bool IsResultChecked(int choice);
  // The answers as the pages show them.
  NGasAdsMethodWizard::SAnswers GetAnswers();
  // The method made by the last successful Finish (its editor owns it).
  const CFileSpec& GetCreatedPath() const { return created_; }
  // The editor window that Finish opened on it (null when none opened).
  CContainer* GetOpenedEditor() const { return editor_; }

  void OnMaterialKindChanged();
  void RebuildResultList();
  static bool FindDefaultNitrogenFile(CFileSpec& path, CStr& name);

  CMethodAdsorptiveCombo* GetAdsorptiveCombo() const { return combo_; }
  CQdCheckListBoxField* GetResultList() const { return results_; }
  CQdListBoxField* GetKindList() const { return kinds_; }

  bool SaveMethod() override;

 private:
  bool BuildPages();
  // The next free method name; false (message shown) when none can be made.
  bool NewPath(CFileSpec& path);

  CQdListBoxField* kinds_ = nullptr;
  CQdNumericEditField<double>* soakField_ = nullptr;
  CQdStaticField* description_ = nullptr;
  CMethodAdsorptiveCombo* combo_ = nullptr;
  CQdCheckListBoxField* results_ = nullptr;
  int morphology_ = 0;
  DSoakTemp soak_{300};
  CStr adsorptiveText_;
  CFileSpec nitrogenFile_;
  std::array<bool, 6> resultStates_{true, true, true, true, true, true};
  CFileSpec created_;
  CContainer* editor_ = nullptr;
};

// Opens the wizard in a window of its own over the main frame (the
// method-wizard command). Null when it could not start.
CGasMethodWizard* OpenGasMethodWizard(plat::MainFrame* main);
