// The report document: a CReportModel holds pages (CReportPageData), each
// page owns its items (tables, texts, a header, graphs, images, all
// CReportDataItemBase). Pages and items are observable: the report windows
// register as observers and are told by a small update code what changed.
// Items sit in page units (1/100 inch, inclusive rectangles) and can be
// anchored below or to the right of another item; LayoutPage places a page
// from those anchors. No device or toolkit type appears here.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"

// Update codes of the notifications.
enum EReportUpdate : int {
  kUpdateContent = 0,
  kUpdateMoved = 1,
  kUpdateResized = 2,
  kUpdateRectSet = 3,
  kUpdatePlacement = 4,
};

// Page-unit geometry of a page: usable width and centre line.
constexpr int kPageLeft = 75;
constexpr int kPageRight = 775;
constexpr int kPageCentre = 425;

struct CRect4 {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const CRect4& a, const CRect4& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend bool operator!=(const CRect4& a, const CRect4& b) { return !(a == b); }
};

template <class T>
class TUpdateDataBase;

// Observer base of the report windows.
template <class T>
class TUpdateViewBase {
 public:
  TUpdateViewBase() = default;
  TUpdateViewBase(const TUpdateViewBase&) = delete;
  TUpdateViewBase& operator=(const TUpdateViewBase&) = delete;
  virtual ~TUpdateViewBase() { Detach(); }
  virtual void OnUpdate(int code) = 0;
  virtual void Attach(T* observed);
  virtual void Detach();
  T* GetObserved() const { return observed_; }

 private:
  friend class TUpdateDataBase<T>;
  T* observed_ = nullptr;
};

// Observable base of pages and items. Destroying it detaches every observer
// first, so no window keeps a pointer to a destroyed page or item.
template <class T>
class TUpdateDataBase {
 public:
  TUpdateDataBase() = default;
  TUpdateDataBase(const TUpdateDataBase&) = delete;
  TUpdateDataBase& operator=(const TUpdateDataBase&) = delete;
  virtual ~TUpdateDataBase() {
    auto observers = std::move(observers_);
    for (auto* o : observers) o->observed_ = nullptr;
  }
  // Every observer once; an observer detached during the walk is not called.
  void NotifyUpdate(int code) {
    auto copy = observers_;
    for (auto* o : copy)
      if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->OnUpdate(code);
  }
  size_t GetObserverCount() const { return observers_.size(); }

 private:
  friend class TUpdateViewBase<T>;
  std::vector<TUpdateViewBase<T>*> observers_;
};

template <class T>
void TUpdateViewBase<T>::Attach(T* observed) {
  if (observed == observed_) return;
  Detach();
  if (!observed) return;
  auto& list = static_cast<TUpdateDataBase<T>*>(observed)->observers_;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  observed_ = observed;
}

template <class T>
void TUpdateViewBase<T>::Detach() {
  if (!observed_) return;
  auto& list = static_cast<TUpdateDataBase<T>*>(observed_)->observers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  observed_ = nullptr;
}

// The common handle of pages and items that the document layer passes around
// without knowing the report model (it only sees CReportItem*).
class CReportItem {
 public:
  virtual ~CReportItem() = default;
};

class CReportPageData;

class CReportDataItemBase : public TUpdateDataBase<CReportDataItemBase>, public CReportItem {
 public:
  enum EMode : int { kFree = 4, kRightOf = 2, kBelow = 1 };

  CReportDataItemBase();
  ~CReportDataItemBase() override = default;

  virtual void SetRect(const CRect4& r, bool notify);
  virtual void MoveTo(int left, int top, bool notify);
  virtual void SetSize(int width, int height, bool notify);

  // 0 when refused: a null anchor, this item, or an anchor that already
  // depends on this item through any chain of anchors (every cycle is refused,
  // so a layout always ends).
  int PlaceAfter(CReportDataItemBase* anchor, int gap);
  int PlaceRightOf(CReportDataItemBase* neighbour, int gap);
  void ClearAnchor();
  bool IsFreeStanding() const;

  const CRect4& GetRect() const { return rect_; }
  int GetHorzMode() const { return horzMode_; }
  int GetVertMode() const { return vertMode_; }
  CReportDataItemBase* GetAnchor() const { return anchor_; }
  CReportDataItemBase* GetFirstBelow() const { return firstBelow_; }
  CReportDataItemBase* GetFirstRight() const { return firstRight_; }
  CReportDataItemBase* GetLeftNeighbour() const { return leftNeighbour_; }
  int GetVertGap() const { return vertGap_; }
  int GetHorzGap() const { return horzGap_; }

  // The page that owns this item; null for an item outside a page (the
  // parts of a header, the titles of a graph, a table built on its own).
  CReportPageData* GetPage() const { return page_; }

  bool GetFlag1() const { return flag1_; }
  bool IsFocusable() const { return focusable_; }
  bool GetFlag3() const { return flag3_; }
  void SetFlag1(bool on) { flag1_ = on; }
  void SetFocusable(bool on) { focusable_ = on; }
  void SetFlag3(bool on) { flag3_ = on; }

 protected:
  CRect4 rect_;

 private:
  friend class CReportPageData;
  CReportPageData* page_ = nullptr;
  int horzMode_ = kFree;
  int vertMode_ = kFree;
  CReportDataItemBase* anchor_ = nullptr;
  CReportDataItemBase* firstBelow_ = nullptr;
  CReportDataItemBase* firstRight_ = nullptr;
  CReportDataItemBase* leftNeighbour_ = nullptr;
  int vertGap_ = 0;
  int horzGap_ = 0;
  bool flag1_ = true;
  bool focusable_ = true;
  bool flag3_ = false;
};

class CReportTableData;
class CReportTextData;
class CReportHeaderData;
class CReportGraphData;
class CReportImageData;

class CReportPageData : public TUpdateDataBase<CReportPageData>, public CReportItem {
 public:
  using ItemList = std::vector<std::unique_ptr<CReportDataItemBase>>;
  using ItemIterator = ItemList::const_iterator;

  explicit CReportPageData(const CStr& title);
  ~CReportPageData() override;

  const CStr& GetTitle() const { return title_; }
  CReportTableData* AddTable();
  CReportTextData* AddText();
  CReportHeaderData* AddHeader();
  CReportGraphData* AddGraph(CReportDataItemBase* anchor, int left, int right);
  // Takes over an item built elsewhere (the option tables built without a page).
  CReportDataItemBase* AddItem(std::unique_ptr<CReportDataItemBase> item);

  ItemIterator ItemsBegin() const { return items_.begin(); }
  ItemIterator ItemsEnd() const { return items_.end(); }
  size_t GetItemCount() const { return items_.size(); }
  CReportDataItemBase* GetItem(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
  CReportHeaderData* GetHeader() const { return header_; }
  bool HasItem(const CReportDataItemBase* item) const;
  void ClearItems();
  // Header items first, then by top; equal keys keep their order.
  void SortItems();
  void MarkForExport() { marked_ = true; }
  bool IsMarkedForExport() const { return marked_; }

  // Places every anchored item from its anchor or left neighbour (anchors
  // first, each item once); items in free mode keep their coordinates.
  // Moves notify (code 1) when notify is set.
  void LayoutPage(bool notify = true);

 private:
  template <class T>
  T* Append(std::unique_ptr<T> item);
  CStr title_;
  ItemList items_;
  CReportHeaderData* header_ = nullptr;
  bool marked_ = false;
};

// The page a handle stands for: a page itself, or the page that owns a data
// item; null for anything else.
CReportPageData* PageOfItem(CReportItem* item);

class CReportModel {
 public:
  using PageList = std::vector<std::shared_ptr<CReportPageData>>;
  explicit CReportModel(const CStr& title) : title_(title) {}

  std::shared_ptr<CReportPageData> AddPage(const CStr& title);
  const CStr& GetTitle() const { return title_; }
  PageList::const_iterator GetPagesBegin() const { return pages_.begin(); }
  PageList::const_iterator GetPagesEnd() const { return pages_.end(); }
  size_t GetPageCount() const { return pages_.size(); }
  std::shared_ptr<CReportPageData> FindPage(const CStr& title) const;
  bool IsEmpty() const { return pages_.empty(); }
  bool HasMarkedPage() const;
  void SetSourceFlag() { sourceFlag_ = true; }
  bool GetSourceFlag() const { return sourceFlag_; }

 private:
  CStr title_;
  PageList pages_;
  bool sourceFlag_ = false;
};
