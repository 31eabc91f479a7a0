// SurfaceAreaSelector: the dialog of a gas-adsorption sample's save-as to a
// thickness curve ("*.THK"): it computes the sample's BET and Langmuir
// surface areas, lets the user take one of them or type an area, and on OK
// writes the file with the chosen area. It works on the sample that save-as
// hands over, never on whichever document happens to be active.
//
// A file that cannot be written is reported and the dialog stays open (the
// user may cancel); the target is written through a temporary renamed over
// it, so nothing half-written is left.
#pragma once
#include <cstdint>

#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/GasAdsReportFormats.h"

class CGasAdsSample;
class CQdRadioField;
class CQdStaticField;
template <class T>
class CQdNumericEditField;

class SurfaceAreaSelector : public CMessageFormDlg {
 public:
  enum EAreaType : int32_t { kBET = 0, kLangmuir = 1, kEntered = 2 };
  enum : int {
    IDD_SURFACE_AREA = 5278,
    IDC_BET = 100,
    IDC_LANGMUIR = 101,
    IDC_ENTERED = 102,
    IDC_BET_AREA = 103,
    IDC_LANGMUIR_AREA = 104,
    IDC_ENTERED_AREA = 105,
    IDC_BET_UNIT = 106,
    IDC_LANGMUIR_UNIT = 107,
    IDC_ENTERED_UNIT = 108,
  };

  SurfaceAreaSelector(plat::Window* parent, CGasAdsSample& sample, const CFileSpec& target);
  ~SurfaceAreaSelector() override;

  bool InitFields() override;
  // Writes the file with the chosen area; false (the dialog stays open)
  // when the sample cannot be exported or the file cannot be written.
  bool CanAccept() override;
  void Refresh();

  double GetBETArea() const { return betArea_; }
  double GetLangmuirArea() const { return langmuirArea_; }
  bool IsBETAvailable() const { return betAvailable_ != 0; }
  bool IsLangmuirAvailable() const { return langmuirAvailable_ != 0; }
  EAreaType GetChoice() const { return static_cast<EAreaType>(choice_); }
  double GetChosenArea() const;

  // The BET and Langmuir areas of a sample (0 when its report list lacks
  // the type or the result is not a positive number).
  static double ComputeBETArea(CGasAdsSample& sample);
  static double ComputeLangmuirArea(CGasAdsSample& sample);

 private:
  CGasAdsSample& sample_;
  CFileSpec target_;
  double betArea_ = 0;
  double langmuirArea_ = 0;
  DSurfaceArea entered_;
  uint8_t betAvailable_ = 0;
  uint8_t langmuirAvailable_ = 0;
  short choice_ = kBET;
  CQdRadioField* choiceField_ = nullptr;
  CQdStaticField* betText_ = nullptr;
  CQdStaticField* langmuirText_ = nullptr;
};

// Installs the dialog as the way "*.THK" files are written from a sample.
void InstallSurfaceAreaSelector();
