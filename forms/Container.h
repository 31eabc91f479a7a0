// CContainer: the MDI child frame of one document. It adopts editor pages,
// shows one at a time under its tab panel (pane 0; the page shown is pane
// 1), tracks whether the pages were modified or hold field errors (the tab
// of a page in error is red) and asks before it closes. Derived frames of
// the document kinds build their pages in CreateContents and decide what a
// close with unsaved edits asks (CanClose).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdViewFrame.h"

class CQdEditor;
class CQdField;
class CTabPanel;
class CCoordSubset;

class CContainer;

// The main window's list of open document containers and of the documents
// not yet on disk. The application installs it; without one nothing is
// listed.
class IContainerRegistry {
 public:
  virtual ~IContainerRegistry() = default;
  virtual void AddModelessOwner(CContainer* container) = 0;
  virtual void RemoveModelessOwner(CContainer* container) = 0;
  virtual void UnregisterOpenFile(const CFileSpec& path) = 0;
  // The save of a new document (a name is asked for); true when it saved.
  virtual bool SaveIfRegistered(CContainer* container, bool reopen) = 0;
};
void SetContainerRegistry(IContainerRegistry* registry);
IContainerRegistry* GetContainerRegistry();

// Told of a container's events, in this order of codes: 0 created, 1
// closing, 2 saved, 3 reopened after a save under another type, 4 replaced
// by another container (given). Interactive editors follow their window so.
class IContainerObserver {
 public:
  virtual ~IContainerObserver() = default;
  virtual void OnContainerEvent(int event, CContainer* other) = 0;
};

class CContainer : public CQdViewFrame {
 public:
  enum : int { kEventCreated = 0, kEventClosing = 1, kEventSaved = 2, kEventReopened = 3, kEventReplaced = 4 };
  CContainer();
  ~CContainer() override;

  // Adopts a page: hides it, makes the tab panel on the first page, adds a
  // tab and grows the page size. The container owns its pages.
  void AddPage(CQdEditor* page);
  // Shows page INDEX in place of the one shown; with FOCUS it becomes the
  // frame's current pane.
  void ActivatePage(int index, bool focus = true);
  void ShowPage(int index, bool activate = true) { ActivatePage(index, activate); }
  CQdEditor* GetActivePage() const;
  int GetActivePageIndex() const { return activePage_; }
  const std::vector<CQdEditor*>& GetPages() const { return pages_; }
  void OnPageDestroyed(CQdEditor* page);
  // A page's state changed (modified, errors): the containers up the chain
  // refresh their buttons.
  virtual void UpdateButtons(CQdEditor* page);
  // A field of PAGE holds an error: no Save up the chain, the tab is red.
  void MarkPageError(CQdEditor* page);
  // The tab follows the page's title.
  void OnPageTitleChanged(CQdEditor* page);
  bool HasFieldErrors() const;
  // The first field in error of the pages and child windows, with the page
  // that holds it; null when none.
  CQdField* GetFieldInError(CQdEditor** page = nullptr) const;
  // Message TEXTID ("... %s ...": the field named, then why it is refused)
  // about the first field in error; empty when no field is in error. A
  // field without a caption is named by its page.
  CStr DescribeFieldInError(unsigned textId) const;
  bool CanSave() const { return canSave_; }
  // Told when CanSave changed because a page went into error: a window with
  // save buttons sets them.
  virtual void OnSaveStateChanged() {}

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

  virtual void SetModified(bool modified);
  virtual bool IsModified() const;
  // Sets the container's own modified mark, leaving its pages alone.
  virtual void MarkModified() { modified_ = true; }
  CTabPanel* GetTabPanel() const { return tabPanel_.get(); }

  // Document operations of the containers that hold a document; the base
  // holds none and answers accordingly. Save: the save command passes 1,
  // save-all 0.
  virtual bool Save(int flag) { return true; }
  // Saves the record an editor changed in place (an experiment switch, a
  // display command of an interactive editor); answers whether the
  // container writes at all (false: the document is only viewed, and
  // nothing was written). close: the window closes afterwards.
  virtual bool SaveAndCheck(bool close = false) { return Save(0); }
  virtual void OnSaved() {}
  virtual void SetNewFile(bool on) { newFile_ = on; }
  virtual bool IsNewFile() const { return newFile_; }
  virtual void SetOwnsDocument(bool owns) {}
  virtual bool HasForeignAppName() const { return false; }
  virtual void SetTitle(const CStr& title);
  // Title reset and page refresh.
  virtual void RefreshAll();
  // A container replaced by another after a save under a new name; its
  // observers are told.
  void LinkSuccessor(CContainer* next) {
    successor_ = next;
    NotifyObservers(kEventReplaced, next);
  }
  CContainer* GetSuccessor() const { return successor_; }

  // Interactive report editors size the window themselves: the provider
  // gives its preferred size (used when both sides are positive), the
  // listener hears the client size, less 4 pixels each way, after every
  // layout.
  void SetSizeCallbacks(std::function<plat::Size()> preferred, std::function<void(plat::Size)> listener) {
    preferredSize_ = std::move(preferred);
    sizeListener_ = std::move(listener);
  }
  plat::Size GetPreferredSize() const { return preferredSize_ ? preferredSize_() : plat::Size{}; }

  // Observers, told in the order added; the list is copied before telling,
  // so an observer may leave while it is told.
  void AddObserver(IContainerObserver* observer);
  void RemoveObserver(IContainerObserver* observer);
  void NotifyObservers(int event, CContainer* other = nullptr);

  // Child containers: modeless windows in which a page (the owning editor)
  // shows a sub-record or a part of this record. Their changes count as
  // this container's; they close with it, or with their owning editor.
  // The child is owned by its window (it deletes itself when closed).
  int AttachChild(CQdEditor* owner, CContainer* child);
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  CContainer* GetChildWnd(int index) const;
  CContainer* GetChild(int index) const { return GetChildWnd(index); }
  CContainer* GetParentContainer() const { return parent_; }
  // The first child whose active page comes from the template, or -1.
  int FindChildWithPage(int64_t templateId) const;
  void ShowChild(int index, bool show);
  void ActivateChild(int index);
  // Closes the child at once; the index must be valid.
  void DestroyChild(int index);
  // Closes every child opened by OWNER (a page being destroyed), each asked
  // first what becomes of its changes (CloseAsOwnerGoes).
  void CloseChildrenOf(CQdEditor* owner);
  virtual void CloseAsOwnerGoes() {}
  // A child tells its parent that it is gone.
  void OnChildGone(CContainer* child);
  // Where children open: this far from the parent's window.
  static constexpr int kChildOffsetX = 13, kChildOffsetY = 35;

  void OnPaneErrorState(bool hasError, CQdFrameInterface* pane) override;
  bool CreateContents() override;

  // The size a page had when it was added: what it needs to show all of
  // itself. A page given less scrolls over it.
  plat::Size GetPageExtent(int index) const;
  // The window grows (never shrinks) to show page INDEX whole, up to
  // MOST: a window opened for one page starts at an empty window's size.
  void GrowToShowPage(int index, plat::Size most);
  // A window that shows one page (a child window, or a frame holding a
  // single form) opens large enough to show it whole, the tab strip and the
  // frame's bars included, within the room the main window's client area
  // offers: first grown, then moved in so that all of it can be seen.
  void FitToPage(int index);

 protected:
  void OnSizeHook(int type, int cx, int cy) override;
  void OnDestroying() override;
  void Layout();
  // Page PAGE was just put in front, before the layout: a derived frame
  // shows or hides its parts for it.
  virtual void OnPageActivated(CQdEditor* page) {}
  // Height kept free at the bottom (above the status bar) for a bar of the
  // derived frame; the pages never cover it.
  void SetBottomBarHeight(int height) { bottomBar_ = height; }
  int GetBottomBarHeight() const { return bottomBar_; }

 private:
  std::vector<CQdEditor*> pages_;  // owned
  std::vector<plat::Size> pageExtents_;  // one per page, as added
  std::vector<CQdEditor*> fittedPages_;  // the pages the window was fitted to once
  int bottomBar_ = 0;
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
  bool newFile_ = false;
  CContainer* successor_ = nullptr;
  std::vector<IContainerObserver*> observers_;
  std::function<plat::Size()> preferredSize_;
  std::function<void(plat::Size)> sizeListener_;
  struct SChild {
    CContainer* container;
    CQdEditor* owner;
  };
  std::vector<SChild> children_;
};
