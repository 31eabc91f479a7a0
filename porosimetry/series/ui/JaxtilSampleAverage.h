// CJaxtilSampleAverage: the dialog in which the user chooses up to four
// porosimetry sample files (a Browse and a Clear button per slot) and gets
// a new, unsaved sample whose curves are their mean (CJaxtilPointAverage).
// OK stays greyed until a file is chosen; it closes the dialog only when the
// new sample was made.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "forms/QdFormDialog.h"
#include "porosimetry/series/JaxtilPointAverage.h"

class CContainer;
class CCoordSubset;

class CJaxtilSampleAverage : public CQdFormDialog {
 public:
  enum : int {
    IDD = 19076, IDC_FIRST_TEXT = 200, IDC_FIRST_BROWSE = 210, IDC_FIRST_CLEAR = 220,
  };
  enum : unsigned { IDS_CHOOSE_TITLE = 19053 };
  // Opens the new sample's window as a new, unsaved document (the frame's
  // step, which says so when no window could be made).
  using DocumentOpener = std::function<CContainer*(std::unique_ptr<CCoordSubset>)>;

  CJaxtilSampleAverage(plat::Window* parent, DocumentOpener opener);
  ~CJaxtilSampleAverage() override;

  bool InitFields() override;
  bool CanAccept() override;
  void SetFile(size_t slot, const CFileSpec& path);
  const CJaxtilPointAverage& GetRun() const { return run_; }

 private:
  void OnButton(unsigned id);
  void UpdateAccept();

  CJaxtilPointAverage run_;
  std::array<CStr, CJaxtilPointAverage::kSlots> fileTexts_;
  DocumentOpener opener_;
};
