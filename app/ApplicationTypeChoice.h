// CApplicationTypeChoice: the family choice (template 1371). One large
// button per document type of the list (at most six), captioned with the
// type's instrument family; a click chooses that type and closes the
// dialog. Cancelling chooses nothing (0).
#pragma once
#include <vector>

#include "core/Str.h"
#include "platform/ui/Dialog.h"

class CApplicationTypeChoice : public plat::Dialog {
 public:
  // The list must outlive the dialog; an empty title keeps the template's caption.
  CApplicationTypeChoice(const std::vector<uint16_t>& types, const CStr& title, plat::Window* parent = nullptr);
  uint16_t GetChosenType() const { return chosen_; }
  // Runs the dialog: the chosen type, 0 when cancelled.
  static uint16_t Choose(const std::vector<uint16_t>& types, const CStr& title);
  // The caption string of a family code (0 for none).
  static unsigned CaptionOfFamily(int familyCode);

  enum : int { IDD = 1371, IDC_FIRST_CHOICE = 100, kMaxChoices = 6 };

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code) override;

 private:
  const std::vector<uint16_t>& types_;
  CStr title_;
  uint16_t chosen_ = 0;
};
