// CMethodWizard and CMethodView: a method wizard is a document window that
// leads the user through form pages and at the end writes a new method
// file; each page is a CMethodView with the wizard's Back (2602, on pages
// whose form has it), Next/Finish (OK) and Cancel buttons. Only pages that
// report themselves available are stepped through. Finish asks the wizard
// whether it may close and lets it save; a wizard that refuses either stays
// open on its last page.
#pragma once
#include <cstdint>
#include <vector>

#include "core/FileSpec.h"

#include "forms/QdFormView.h"
#include "forms/QdViewFrame.h"

class CMethodView;
struct zEvent;

class CMethodWizard : public CQdViewFrame {
 public:
  CMethodWizard();
  ~CMethodWizard() override;

  // The frame's window at the default place and size, in the main frame.
  bool Create(plat::MainFrame* main = nullptr);
  // The frame takes the window's size as its only size (it cannot be resized
  // or maximised) and moves to the top-left corner of the MDI area.
  void SizeLike(const plat::Window& window);

  // Pages in their order; the first one is shown.
  void AddMethodPage(CMethodView* page);
  const std::vector<CMethodView*>& GetMethodPages() const { return pages_; }
  CMethodView* GetCurrentPage() const;
  int GetCurrentIndex() const { return current_; }
  bool IsFirstAvailable() const;
  bool IsLastAvailable() const;

  // One page back or on; false when there is none.
  bool StepBack();
  bool StepNext();
  // Finish on the last page: the close check, then the save; on success the
  // close is posted. False when the wizard stays open.
  bool Finish();

  // The close check and the save of the new method (the wizards override).
  bool CanClose() override { return true; }
  virtual bool SaveMethod() { return true; }
  // The file of a new method of the data type: the first folder of the
  // method library, named by the type's file-name sequence. False, with
  // message 3083 logged and the path left alone, while the library has no
  // folder.
  bool NewMethodFileName(uint16_t methodType, CFileSpec& path);
  enum : unsigned { IDS_NO_METHOD_LIBRARY = 3083 };

  // The pages come after the window: the wizards add them.
  bool CreateContents() override { return true; }

 protected:
  bool OnCloseQuery() override;

 private:
  int FindAvailable(int from, int step) const;
  void Show(int index);

  std::vector<CMethodView*> pages_;  // owned; their windows are the frame's children
  int current_ = -1;
  bool finishing_ = false;
};

class CMethodView : public CQdFormView {
 public:
  enum : int { IDC_BACK = 2602, IDC_NEXT = 1, IDC_CANCEL = 2 };
  CMethodView(CMethodWizard* wizard, int templateId);
  ~CMethodView() override;

  // A page the wizard skips answers false (the families decide).
  virtual bool IsAvailable() { return true; }
  bool HasBackButton() const { return hasBack_; }

  int OnCancel(zEvent* e);
  int OnBack(zEvent* e);
  int OnNext(zEvent* e);

 private:
  CMethodWizard* wizard_;
  bool hasBack_ = false;
};
