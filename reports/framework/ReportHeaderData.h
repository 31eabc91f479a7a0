// The header item at the top of every report page: the program title, the
// instrument line and page number, the sample's file and description lines,
// label/value pairs two per line, comment lines, an optional preparation
// table and a logo or a banner. It owns its parts, which the header window
// shows as children of the page, in the order of GetParts.
#pragma once
#include <memory>
#include <vector>

#include "reports/framework/ReportImageData.h"
#include "reports/framework/ReportTableData.h"

class CReportHeaderData : public CReportDataItemBase {
 public:
  enum : unsigned {
    IDS_LONG_COMMENTS = 10340,
    IDS_FIRST_NUMBER = 10341,
    IDS_SECOND_NUMBER = 10342,
    IDS_IDENTIFICATION = 10343,
    IDS_PAGE = 10344,
    IDS_FILE = 10345,
    IDS_COMMENTS = 10346,
  };
  static constexpr int kMaxPairLines = 10;
  static constexpr int kMaxCommentLines = 7;

  CReportHeaderData();
  ~CReportHeaderData() override;

  void MoveTo(int left, int top, bool notify) override;
  void SetSize(int width, int height, bool notify) override;

  void SetProgramTitle(const CStr& title);
  void SetInstrumentLine(const CStr& name, const CStr& id, int first, int second, const CStr& extra);
  void SetInstrumentText(const CStr& name, const CStr& id, const CStr& third, const CStr& fourth);
  void SetInstrumentCells(const CStr& name, const CStr& id, const CStr& third, const CStr& fourth, const CStr& extra);
  void SetPageNumber(int n);
  void AddRow(const CStr& label, const CStr& value);
  // A row of a value that may be missing (a time not recorded): left out
  // when the value is empty.
  void AddValueRow(const CStr& label, const CStr& value);
  void AddFileRow(const CStr& path, const CStr& label);
  // Label/value pairs, two to a line. A labelled pair whose value is empty
  // is left out; one with neither label nor value holds its place empty.
  void AddPair(const CFormattedText& label, const CFormattedText& value);
  void AddTextPair(const CStr& label, const CStr& value);
  void AddIdTextPair(unsigned labelId, const CStr& value);
  void AddIdPair(unsigned labelId, unsigned valueId);
  void AddIdFormattedPair(unsigned labelId, const TFormattedNumeric<double>& value);
  void SetComments(const CStr& text);
  void AddCommentLine(const CStr& text);
  void SetPrepColumns(int n);
  // A column index not below the column count is ignored.
  void AddPrepCell(int column, const CStr& text);
  void SetBanner(const CStr& text);
  void ApplyStyleDefaults();
  // A frozen header keeps what it shows: the setters and adders above, the
  // style defaults and the page numbers of a print leave it as it is.
  void Freeze() { frozen_ = true; }
  bool IsFrozen() const { return frozen_; }

  bool IsBannerSet() const { return bannerSet_; }
  bool IsLogoShown() const { return logoShown_; }
  bool IsBannerShown() const { return bannerShown_; }
  int GetPairLines() const { return pairLines_; }
  int GetCommentLines() const { return commentLines_; }
  int GetPrepColumns() const { return prepColumns_; }
  CReportTableData* GetTopLine() const { return topLine_.get(); }
  CReportImageData* GetLogo() const { return logo_.get(); }
  CReportTextData* GetBanner() const { return banner_.get(); }
  CReportTableData* GetLabelTable() const { return labels_.get(); }
  CReportTableData* GetPairsTable() const { return pairs_.get(); }
  CReportTableData* GetCommentTable() const { return commentTable_.get(); }
  CReportTextData* GetComments() const { return comments_.get(); }
  CReportTableData* GetPrepTable() const { return prep_.get(); }
  const std::vector<CReportDataItemBase*>& GetParts() const { return parts_; }

 private:
  std::unique_ptr<CReportTableData> topLine_;
  bool frozen_ = false;
  bool bannerSet_ = false;
  bool logoShown_ = false;
  std::unique_ptr<CReportImageData> logo_;
  bool bannerShown_ = false;
  std::unique_ptr<CReportTextData> banner_;
  std::unique_ptr<CReportTableData> labels_;
  std::unique_ptr<CReportTableData> pairs_;
  int pairLines_ = 0;
  int pairPos_ = 0;
  std::unique_ptr<CReportTableData> commentTable_;
  int commentLines_ = 0;
  std::unique_ptr<CReportTextData> comments_;
  std::unique_ptr<CReportTableData> prep_;
  int prepColumns_ = 0;
  std::vector<CReportDataItemBase*> parts_;
};

// A comment too long for the header (more than five lines, counting a line
// per 80 characters).
bool IsLongReportComment(const CStr& text);
CReportTableData* AddReportCommentsTable(const CStr& text, CReportPageData& page);
