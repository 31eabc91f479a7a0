// Printing a report document: each chosen page is laid out in an off-screen
// whole-page window sized for the device, the windows are queued, and the
// printed pages are then served one by one, each by the window at the front
// of the queue until it has given all of its own. The same queue serves the
// PDF export (PdfExport.h).
//
// A print job goes to the printer named (the default printer when the name
// is empty) or, where no printer is installed, to the platform's
// print-to-file target (platform/ui/Printing.h): one PDF file per job.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/ui/Types.h"

namespace plat {
class DrawContext;
class Window;
}  // namespace plat
class CReportModel;
class CReportPageData;
class CReportPageWin;

enum : unsigned {
  IDS_PRINT_NO_PRINTER = 10792,   // the job could not start on printer %s
  IDS_PRINT_TO_FILE = 10793,      // printed to the file %s
  IDS_OUTPUT_LOCKED = 10787,      // the document may not be printed or saved
  IDS_PRINT_NOTHING = 10794,      // no page to print
};

// The names of every page of the document, in page order.
std::vector<CStr> AllPageNames(const CReportModel& model);

class CReportPrintQueue {
 public:
  // The windows are children of parent (never shown).
  explicit CReportPrintQueue(plat::Window& parent);
  ~CReportPrintQueue();
  CReportPrintQueue(const CReportPrintQueue&) = delete;
  CReportPrintQueue& operator=(const CReportPrintQueue&) = delete;

  // Before a page is laid out: false stops the layout (Layout then answers 0).
  using PageCheck = std::function<bool(const CReportPageData&)>;
  // The device rectangle a page is laid out in.
  using PageRect = std::function<plat::Rect(const CReportPageData&)>;

  // Lays out the named pages (names without a page are skipped) for the
  // device and queues them; answers the number of printed pages of all.
  int Layout(const CReportModel& model, const std::vector<CStr>& names, plat::DrawContext& dc,
             const PageRect& rect, const PageCheck& check = {});
  int GetTotal() const { return total_; }
  size_t GetWindowCount() const { return windows_.size(); }
  // The report page that printed page i (0-based over the job) comes from.
  CReportPageData* PageOf(int i) const;
  // Prints printed page i of the job on dc (pages are asked for in order);
  // false past the end.
  bool PrintPage(plat::DrawContext& dc, int i);
  // Destroys the windows.
  void Clear();

 private:
  plat::Window& parent_;
  std::vector<std::unique_ptr<CReportPageWin>> windows_;
  std::vector<int> firstPage_;  // first job page of each window
  int total_ = 0;
};

struct SPrintJobResult {
  bool printed = false;
  int pages = 0;
  std::string outputFile;  // the print-to-file target's file, when it took the job
  CStr message;            // why nothing was printed
};

// One print job of the named pages (every page when the list is empty) in
// list order, on the printer named or the default one; copies > 1 asks the
// printer for that many copies of the job.
SPrintJobResult PrintReportPages(const CReportModel& model, const std::vector<CStr>& names, plat::Window& parent,
                                 const std::string& printerName = std::string(), int copies = 1);
