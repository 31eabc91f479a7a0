// Helpers of the sample classes' tests: a byte builder for stored forms of
// older versions, and a document shell that records what report tables,
// profile files and questions receive.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/StreamUtil.h"
#include "core/Str.h"
#include "documents/DocumentShell.h"
#include "documents/TimeDate.h"

namespace samptest {

class Bytes {
 public:
  Bytes& U8(uint8_t v) { return Raw(v); }
  Bytes& U16(uint16_t v) { return Raw(v); }
  Bytes& I16(int16_t v) { return Raw(v); }
  Bytes& U32(uint32_t v) { return Raw(v); }
  Bytes& U64(uint64_t v) { return Raw(v); }
  Bytes& F64(double v) { return Raw(v); }
  Bytes& Str(const CStr& s) {
    s.Write(os_);
    return *this;
  }
  Bytes& Strs(int n, const CStr& s = CStr()) {
    for (int i = 0; i < n; ++i) Str(s);
    return *this;
  }
  Bytes& Ansi(const CStr& s, int n) {
    s.WriteAnsiFixed(os_, n);
    return *this;
  }
  Bytes& Time(const CTimeDate& t) {
    t.Write(os_);
    return *this;
  }
  Bytes& Blob(const std::string& b) {
    os_.write(b.data(), static_cast<std::streamsize>(b.size()));
    return *this;
  }
  std::string str() const { return os_.str(); }

 private:
  template <class T>
  Bytes& Raw(T v) {
    zad::WriteLE<T>(os_, v);
    return *this;
  }
  std::ostringstream os_{std::ios::binary};
};

inline std::stringstream Stream(const std::string& bytes) {
  return std::stringstream(bytes, std::ios::in | std::ios::out | std::ios::binary);
}

struct SRow {
  std::string label;
  std::string value;
};

class CRecordingOptionsTable : public CReportOptionsSink {
 public:
  explicit CRecordingOptionsTable(std::vector<SRow>* rows) : rows_(rows) {}
  void AddTextRow(const CStr& label, const CStr& value) override { rows_->push_back({label.ToUtf8(), value.ToUtf8()}); }
  void AddIdRow(unsigned labelId, const CStr& value) override {
    rows_->push_back({std::to_string(labelId), value.ToUtf8()});
  }
  void AddIdIdRow(unsigned labelId, unsigned valueId) override {
    rows_->push_back({std::to_string(labelId), "#" + std::to_string(valueId)});
  }
  void AddValueRow(unsigned labelId, const TFormattedNumeric<double>& value) override;
  CReportItem* GetItem() override { return reinterpret_cast<CReportItem*>(this); }
  void HideTitle() override {}

 private:
  std::vector<SRow>* rows_;
};

class CRecordingStdTable : public CReportTableSink {
 public:
  explicit CRecordingStdTable(std::vector<std::vector<std::string>>* cols) : cols_(cols) { cols_->assign(3, {}); }
  void SetColumnTitle(int c, const CStr& t) override { titles.push_back(t.ToUtf8()); }
  void SetColumnLayout(int c, int w, int a) override {}
  void ClearColumn(int c) override { (*cols_)[c].clear(); }
  void AppendText(int c, const CStr& t) override { (*cols_)[c].push_back(t.ToUtf8()); }
  CReportItem* GetItem() override { return reinterpret_cast<CReportItem*>(cols_); }
  std::vector<std::string> titles;

 private:
  std::vector<std::vector<std::string>>* cols_;
};

class CTestShell : public CDocumentShell {
 public:
  std::unique_ptr<CReportOptionsSink> CreateOptionsTable(bool, CReportItem*, const CStr&, int, int) override {
    optionRows.clear();
    return std::make_unique<CRecordingOptionsTable>(&optionRows);
  }
  std::unique_ptr<CReportTableSink> CreateStdTable(CReportItem*, const CStr& title, int) override {
    tableTitle = title.ToUtf8();
    return std::make_unique<CRecordingStdTable>(&columns);
  }
  bool RunCommentDialog(void*, CStr& text) override {
    text = commentText;
    return commentAccepted;
  }
  bool RunOptionsPassword(int mode) override {
    passwordAsked.push_back(mode);
    return passwordAccepted;
  }
  uint16_t GetFileTypeFlags() override { return fileTypeFlags; }
  uint16_t GetFileTypeFlagsOf(uint16_t typeId) override {
    auto it = fileTypeFlagsOf.find(typeId);
    return it == fileTypeFlagsOf.end() ? 0 : it->second;
  }
  CFileSpec GetDataDir() override { return dataDir; }
  bool IsFileOpenInWindow(const CFileSpec& p) override { return openFiles.count(p.GetFullPath().ToUtf8()) != 0; }

  std::vector<SRow> optionRows;
  std::vector<std::vector<std::string>> columns;
  std::string tableTitle;
  CStr commentText;
  bool commentAccepted = false;
  bool passwordAccepted = false;
  std::vector<int> passwordAsked;
  uint16_t fileTypeFlags = 0;
  std::map<uint16_t, uint16_t> fileTypeFlagsOf;
  CFileSpec dataDir;
  std::set<std::string> openFiles;
};

}  // namespace samptest

inline void samptest::CRecordingOptionsTable::AddValueRow(unsigned labelId, const TFormattedNumeric<double>& value) {
  rows_->push_back({std::to_string(labelId), value.Format().ToUtf8()});
}
