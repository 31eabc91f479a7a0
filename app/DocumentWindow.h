// CDocumentWindow: the MDI child window of one open document. It shows what
// the record file says of itself (path, document type, instrument model,
// status, description) and carries the container state the document
// commands need: new file, modified, whether it owns the document. It is the
// least document container; the families' editor pages take its place when
// they exist.
#pragma once
#include <memory>

#include "core/FileSpec.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Controls.h"

class CCoordSubset;
class CAppFrame;

class CDocumentWindow : public plat::ChildFrame {
 public:
  // Takes the document; with owns false it is left to its owner (default samples).
  CDocumentWindow(CAppFrame& frame, CCoordSubset* document, bool owns);
  ~CDocumentWindow() override;

  bool Open();  // creates and shows the window
  CCoordSubset* GetDocument() const { return document_; }
  // Hands the document over (the window keeps showing nothing).
  CCoordSubset* ReleaseDocument();

  // Saves the document in place (new documents through save-as); 1 saved.
  int Save(int flag);
  // Asks to close; with send the window closes now, else later.
  bool RequestCloseDocument(bool send);
  void OnSaved();
  void Refresh();

  void SetNewFile(bool on) { newFile_ = on; }
  bool IsNewFile() const { return newFile_; }
  void SetOwnsDocument(bool owns) { owns_ = owns; }
  bool OwnsDocument() const { return owns_; }
  void SetModified(bool on) { modified_ = on; }
  void MarkModified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  bool HasFieldErrors() const { return false; }
  bool HasForeignAppName() const;
  bool IsClosed() const { return closed_; }
  CDocumentWindow* GetRootContainer() { return this; }
  void LinkSuccessor(CDocumentWindow* next) { successor_ = next; }

 protected:
  void OnClose() override;
  void OnActivateFrame(bool active) override;

 private:
  CAppFrame& frame_;
  CCoordSubset* document_;
  bool owns_;
  bool newFile_ = false;
  bool modified_ = false;
  bool closed_ = false;
  CDocumentWindow* successor_ = nullptr;
  std::unique_ptr<plat::Static> lines_[5];
};
