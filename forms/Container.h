// CContainer: the MDI child frame of one document. It adopts editor pages,
// shows one at a time under its tab panel (pane 0; the page shown is pane
// 1), tracks whether the pages were modified or hold field errors (the tab
// of a page in error is red) and asks before it closes. Derived frames of
// the document kinds build their pages in CreateContents and decide what a
// close with unsaved edits asks (CanClose).
#pragma once
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdViewFrame.h"

class CQdEditor;
class CTabPanel;
class CCoordSubset;

class CContainer : public CQdViewFrame {
 public:
  CContainer();
  ~CContainer() override;

  // Adopts a page: hides it, makes the tab panel on the first page, adds a
  // tab and grows the page size. The container owns its pages.
  void AddPage(CQdEditor* page);
  void ShowPage(int index, bool activate = true);
  CQdEditor* GetActivePage() const;
  int GetActivePageIndex() const { return activePage_; }
  const std::vector<CQdEditor*>& GetPages() const { return pages_; }
  void OnPageDestroyed(CQdEditor* page);
  void UpdateButtons(CQdEditor* page);
  void OnPageError(CQdEditor* page);
  // The tab follows the page's title.
  void OnPageTitleChanged(CQdEditor* page);
  bool HasFieldErrors() const;
  bool CanSave() const { return canSave_; }

  // Asks the close query; when it agrees the container closes (send) or
  // posts its close (not send). Answers the query's result.
  bool RequestClose(bool send);
  CContainer* FindContainerOfWindow(const plat::Window* window);
  CContainer* GetRootContainer() { return parent_ ? parent_->GetRootContainer() : this; }
  void SetParentContainer(CContainer* parent) { parent_ = parent; }

  void SetDocument(CCoordSubset* doc, uint16_t typeId, const CFileSpec& file);
  CCoordSubset* GetDocument() const { return document_; }
  uint16_t GetDocumentType() const { return typeId_; }
  const CFileSpec& GetDocumentFile() const { return file_; }
  bool HasDocument() const { return hasDocument_; }

  void SetModified(bool modified);
  bool IsModified() const;
  CTabPanel* GetTabPanel() const { return tabPanel_.get(); }

  void OnPaneErrorState(bool hasError, CQdFrameInterface* pane) override;
  bool CreateContents() override;

 protected:
  void OnSizeHook(int type, int cx, int cy) override;
  void OnDestroying() override;
  void Layout();

 private:
  std::vector<CQdEditor*> pages_;  // owned
  std::unique_ptr<CTabPanel> tabPanel_;
  int activePage_ = -1;
  plat::Size pageSize_;
  CContainer* parent_ = nullptr;
  CCoordSubset* document_ = nullptr;
  uint16_t typeId_ = 0;
  CFileSpec file_;
  bool hasDocument_ = false;
  bool modified_ = false;
  bool canSave_ = true;
};
