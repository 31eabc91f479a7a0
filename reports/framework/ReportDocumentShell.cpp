#include "reports/framework/ReportDocumentShell.h"

#include "reports/framework/ReportTables.h"

namespace {

// The page an item or page handle stands for, and the item to chain below.
CReportPageData* PageOf(CReportItem* handle, CReportDataItemBase** anchor) {
  *anchor = nullptr;
  if (auto* page = dynamic_cast<CReportPageData*>(handle)) return page;
  if (auto* item = dynamic_cast<CReportDataItemBase*>(handle)) {
    *anchor = item;
    return item->GetPage();
  }
  return nullptr;
}

class CStdTableSink : public CReportTableSink {
 public:
  CStdTableSink(CReportPageData* page, CReportDataItemBase* anchor, const CStr& title, int columns)
      : table_(page, CFormattedText(title), static_cast<uint16_t>(columns), kPageLeft, kPageRight), anchor_(anchor),
        columns_(columns) {}
  void SetColumnTitle(int c, const CStr& title) override {
    if (Valid(c)) table_.SetColumnTitle(static_cast<uint16_t>(c), CFormattedText(title));
  }
  void SetColumnLayout(int c, int width, int align) override {
    if (!Valid(c)) return;
    table_.SetColumnWidth(static_cast<uint16_t>(c), width);
    table_.GetColumn(static_cast<uint16_t>(c))->alignment = align >= 0 && align <= 2 ? align : 0;
  }
  void ClearColumn(int c) override {
    if (Valid(c)) table_.ClearColumn(static_cast<uint16_t>(c));
  }
  void AppendText(int c, const CStr& text) override {
    if (Valid(c)) table_.AddColumnText(static_cast<uint16_t>(c), text);
  }
  CReportItem* GetItem() override { return table_.GetItem(anchor_); }

 private:
  bool Valid(int c) const { return c >= 0 && c < columns_; }
  CReportStdTable table_;
  CReportDataItemBase* anchor_;
  int columns_;
};

class COptionsSink : public CReportOptionsSink {
 public:
  COptionsSink(bool labels, CReportPageData* page, CReportDataItemBase* anchor, const CStr& title, int left, int right)
      : table_(CReportOptionsTable::CreateWithLabels(labels, page, CFormattedText(title), left, right)),
        anchor_(anchor) {}
  void AddTextRow(const CStr& label, const CStr& value) override { table_->AddTextRow(label, value); }
  void AddIdRow(unsigned labelId, const CStr& value) override { table_->AddIdRow(labelId, value); }
  void AddIdIdRow(unsigned labelId, unsigned valueId) override { table_->AddIdIdRow(labelId, valueId); }
  void AddValueRow(unsigned labelId, const TFormattedNumeric<double>& value) override {
    AddReportValueRow(*table_, CStr(labelId), value, nullptr);
  }
  CReportItem* GetItem() override { return table_->GetItem(anchor_); }
  void HideTitle() override { table_->HideTitle(); }

 private:
  CReportOptionsTable::Ptr table_;
  CReportDataItemBase* anchor_;
};

}  // namespace

std::unique_ptr<CReportTableSink> CReportDocumentShell::CreateStdTable(CReportItem* after, const CStr& title,
                                                                       int columns) {
  CReportDataItemBase* anchor;
  CReportPageData* page = PageOf(after, &anchor);
  if (!page || columns <= 0 || columns > 0xFFFF) return nullptr;
  return std::make_unique<CStdTableSink>(page, anchor, title, columns);
}

std::unique_ptr<CReportOptionsSink> CReportDocumentShell::CreateOptionsTable(bool labels, CReportItem* parent,
                                                                             const CStr& title, int left, int right) {
  CReportDataItemBase* anchor;
  CReportPageData* page = PageOf(parent, &anchor);
  if (!page) return nullptr;
  return std::make_unique<COptionsSink>(labels, page, anchor, title, left, right);
}

std::shared_ptr<CReportModel> CReportDocumentShell::CreateReportModel(const CStr& title, bool preliminary) {
  auto model = std::make_shared<CReportModel>(title);
  if (preliminary) model->SetSourceFlag();
  return model;
}

bool CReportDocumentShell::ReportHasPages(const CReportModel& model) { return !model.IsEmpty(); }

CReportItem* CReportDocumentShell::AddReportText(CReportItem* handle, const CStr& text, int style, int left, int top,
                                                 int right, int height, CReportItem* anchorHandle) {
  CReportDataItemBase* ignored;
  CReportPageData* page = PageOf(handle, &ignored);
  if (!page) return nullptr;
  CReportTextData* item = page->AddText();
  item->SetStyle(style);
  item->SetRect(CRect4{left, top, right, top + std::max(1, height) - 1}, true);
  auto* anchor = dynamic_cast<CReportDataItemBase*>(anchorHandle);
  if (anchor && anchor != item) item->PlaceAfter(anchor, 6);
  item->SetText(CFormattedText(text));
  return item;
}
