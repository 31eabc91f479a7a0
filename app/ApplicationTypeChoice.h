// CApplicationTypeChoice: the family choice (template 1371). One large icon
// button per document type of the list (at most six), captioned with the
// type's instrument family and showing its icon; a click chooses that type
// and closes the dialog. Cancel (the button or Escape) chooses nothing (0).
// The dialog is as wide as its title needs.
#pragma once
#include <vector>

#include "core/Str.h"
#include "forms/EventServer.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/Font.h"

class CApplicationTypeChoice : public CQdFormDialog {
 public:
  // The list must outlive the dialog; an empty title keeps the template's caption.
  CApplicationTypeChoice(const std::vector<uint16_t>& types, const CStr& title, plat::Window* parent = nullptr);
  uint16_t GetChosenType() const { return chosen_; }
  // The types offered, in button order.
  const std::vector<uint16_t>& GetTypes() const { return types_; }
  // Runs the dialog: the chosen type, 0 when cancelled.
  static uint16_t Choose(const std::vector<uint16_t>& types, const CStr& title);
  // The caption string and the icon of a family code's button (0 for none).
  static unsigned CaptionOfFamily(int familyCode);
  static int IconOfFamily(int familyCode);

  bool InitFields() override;
  // The click of every choice button: chooses the button's type and accepts.
  int OnTypeButton(zEvent* event);

  enum : int { IDD = 1371, IDC_FIRST_CHOICE = 100, kMaxChoices = 6 };

 private:
  uint16_t chosen_ = 0;
  plat::Font buttonFont_;
  const std::vector<uint16_t>& types_;
};
