// The adsorptive property editor (form 1380): the record's molecular data,
// manifold and dosing settings, non-ideality and the blend switch, shown and
// limited as the record's instrument model allows. The blend and
// mass-spectrum dialogs open from it.
#pragma once
#include "adsorptive/AdsorptiveEditorRules.h"
#include "forms/QdEditor.h"

class CAdsorptiveDataSubset;
template <class T>
class CQdNumericEditField;
class CQdRadioField;
class CQdCheckField;

enum : int { IDD_ADSORPTIVE_EDITOR = 1380 };
enum : unsigned { IDS_ADS_MNEMONIC_EMPTY = 1713 };

class CAdsorptiveDataEditor : public CQdEditor {
 public:
  CAdsorptiveDataEditor(CContainer* frame, CAdsorptiveDataSubset& record, const CFileSpec& file,
                        const CSubsetOptions& options, const SAdsEditorContext& context = {});

  // The model's rules applied again after the dosing mode or the manifold
  // pressure changed.
  void OnDosingModeChanged();
  void OnMaxManifoldPressureChanged();
  void OnMnemonicChanged();
  void OnBlendChanged();
  int OnBlendEditorButton();
  int OnMassSpectrumButton();
  // The interchange-file buttons (110, 121): the file asked for, the work
  // and its messages in adsorptive/ui/InterchangeCommands.
  int ImportInterchangeFile();
  int ExportInterchangeFile();

  const std::set<int>& HiddenControls() const { return hidden_; }
  double ManifoldMaximum() const { return manifoldMax_; }

 private:
  CAdsorptiveDataSubset& record_;
  CSubsetOptions options_;
  SAdsEditorContext context_;
  std::set<int> hidden_;
  double manifoldMax_ = 0;
  CQdNumericEditField<double>* manifold_ = nullptr;
  CQdRadioField* dosing_ = nullptr;
};
