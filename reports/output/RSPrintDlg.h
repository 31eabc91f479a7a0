// CRSPrintDlg: the print dialog of a report view. Besides the printer and
// the number of copies it lists the document's pages: all of them, none,
// the pages open as tabs, or the page shown now can be chosen with its
// buttons; OK with no page chosen says so and keeps the dialog open. The
// chosen names come out in list (page) order.
#pragma once
#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/ui/Dialog.h"

class CReportModel;
class CReportPageData;
namespace plat {
class ListView;
}

enum : int {
  IDD_RS_PRINT = 1022,
  IDC_RSP_PRINTER = 1001,
  IDC_RSP_COPIES = 1002,
  IDC_RSP_PAGES = 1008,
  IDC_RSP_ALL = 1009,
  IDC_RSP_NONE = 1010,
  IDC_RSP_TABS = 1011,
  IDC_RSP_CURRENT = 1013,
};
enum : unsigned {
  IDS_RSP_COLUMN = 3067,
  IDS_RSP_NOTHING_CHOSEN = 3075,
};

class CRSPrintDlg : public plat::Dialog {
 public:
  // tabs: the pages open as tabs; current: the page on screen (may be null).
  CRSPrintDlg(const CReportModel& model, std::vector<CReportPageData*> tabs, CReportPageData* current,
              plat::Window* parent = nullptr);

  const std::vector<CStr>& GetChosenNames() const { return chosen_; }
  const std::string& GetPrinterName() const { return printer_; }
  int GetCopies() const { return copies_; }

  void SelectAll(bool on);
  void SelectTabs();
  void SelectCurrent();
  plat::ListView* GetPageList() const;
  // Rebuilds the chosen names from the selected rows.
  void UpdateChosen();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  void OnOK() override;

 private:
  void SelectWhere(const std::vector<CReportPageData*>& pages);
  const CReportModel& model_;
  std::vector<CReportPageData*> tabs_;
  CReportPageData* current_;
  std::vector<CReportPageData*> rows_;
  std::vector<CStr> chosen_;
  std::string printer_;
  int copies_ = 1;
};
