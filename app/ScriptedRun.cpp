#include "app/ScriptedRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "app/ApplicationTypeChoice.h"
#include "app/BaseApp.h"
#include "app/DocumentsFile.h"
#include "app/GasAdsFamily.h"
#include "app/MainFrameBase.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "pycnometry/ui/PycInteractiveEditors.h"
#include "core/ClassicNumber.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/UnitSelectionDialog.h"
#include "gasads/ui/CombineIsotherms.h"
#include "gasads/ui/CombineView.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/IsothermInteractiveEditor.h"
#include "forms/QdMenu.h"
#include "forms/QdViewFrame.h"
#include "forms/TabPanel.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DesktopStandIn.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/WindowImage.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/output/Interactive.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportViewToolbar.h"
#include "services/ui/FileListSelector.h"
#include "services/ui/SelectedFilesCtrl.h"
#include "pycnometry/netimport/ui/ResultImportCommand.h"
#include "pycnometry/netimport/ui/UpdateDlg.h"
#include "pycnometry/netimport/ui/WarningsDlg.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Utf8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

// A number of a script line (an id, a key code): all of the text, in range.
bool ScriptNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && at == end && !text.empty();
}

// A line that cannot be run ends the run, naming the line, whatever is wrong
// with it (an unknown verb, a number that is none).
void CannotRun(const std::string& line) {
  std::fprintf(stderr, "script: cannot run \"%s\"\n", line.c_str());
  plat::QuitMessageLoop(1);
}

int SafeAnswer(unsigned type) {
  switch (type & plat::MB_TYPEMASK) {
    case plat::MB_YESNO: return static_cast<int>(plat::IDNO);
    case plat::MB_OKCANCEL:
    case plat::MB_YESNOCANCEL:
    case plat::MB_RETRYCANCEL: return static_cast<int>(plat::IDCANCEL);
    default: return static_cast<int>(plat::IDOK);
  }
}

// The answers queued for the next questions ("reply yes", "reply no").
std::deque<std::string>& Replies() {
  static std::deque<std::string> replies;
  return replies;
}

// A question asked inside a step (the program closed at once, say) comes
// before the script's next line is run: a "reply" line right after the
// step answers it, as a person answers the box in front of them. Without
// this the box took its safe answer (Cancel), the program stayed open and
// the script ended on a program that never closed.
std::function<void()>& TakeNextReplyLine() {
  static std::function<void()> take;
  return take;
}

int AnswerBox(const CStr& text, unsigned type) {
  CBaseApp* app = CBaseApp::Instance();
  Say(std::string("guard: ") + (app && app->HoldsSingleInstance() ? "held" : "free"));
  // The sign the box carries, on a line of its own before the box.
  switch (type & plat::MB_ICONMASK) {
    case plat::MB_ICONINFORMATION: Say("icon: information"); break;
    case plat::MB_ICONWARNING: Say("icon: warning"); break;
    case plat::MB_ICONERROR: Say("icon: error"); break;
    default: break;
  }
  Say("box: " + text.ToUtf8());
  const unsigned buttons = type & plat::MB_TYPEMASK;
  if (Replies().empty() && TakeNextReplyLine()) TakeNextReplyLine()();
  // "reply none": the box stays up, unanswered, as in front of a person away
  // from the screen; only a click or a cancel from the program ends it.
  if (!Replies().empty() && Replies().front() == "none") {
    Replies().pop_front();
    Say("reply: none");
    return plat::kBoxLeftOpen;
  }
  if ((buttons == plat::MB_YESNO || buttons == plat::MB_YESNOCANCEL) && !Replies().empty()) {
    const std::string reply = Replies().front();
    Replies().pop_front();
    Say("reply: " + reply);
    if (reply == "yes") return static_cast<int>(plat::IDYES);
    if (reply == "no") return static_cast<int>(plat::IDNO);
  }
  if (buttons == plat::MB_OKCANCEL && !Replies().empty() && Replies().front() == "ok") {
    Replies().pop_front();
    Say("reply: ok");
    return static_cast<int>(plat::IDOK);
  }
  return SafeAnswer(type);
}

// What a person sees of a file dialog, in one line.
std::string Describe(plat::FileDialog& d) {
  std::string s = "dialog: " + Utf8(d.GetWindowText());
  const auto& types = d.GetFileTypes();
  const int t = d.GetFileTypeIndex();
  s += " | filter: " + (t >= 1 && t <= int(types.size()) ? Utf8(types[t - 1].first) : std::string());
  s += " | folder: " + CFileSpec(CStr(d.GetFolder())).GetDisplayPath().ToUtf8();
  std::u16string name;
  if (plat::Window* w = d.GetDlgItem(plat::IDC_FD_NAME)) name = w->GetWindowText();
  s += " | name: " + Utf8(name) + " | listed:";
  for (const auto& n : d.GetListedNames()) s += " " + Utf8(n);
  return s;
}

// The verbs that act on a control of the active dialog or document window.
bool IsControlVerb(const std::string& line) {
  const std::string verb = line.substr(0, line.find(' '));
  return verb == "check" || verb == "choose" || verb == "type" || verb == "typein" || verb == "press" || verb == "read" || verb == "focus" ||
         verb == "rows" || verb == "grab" || verb == "cell" || verb == "cellmenu" || verb == "rangedrag" || verb == "doubleclick";
}

// A text as a person reads it on one line: line breaks as spaces, without
// the mnemonic marks.
std::u16string OneLine(std::u16string s) {
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size() && s[i + 1] != u'&') continue;
    if (s[i] == u'\r') continue;
    out.push_back(s[i] == u'\n' ? u' ' : s[i]);
  }
  return out;
}

// One control's state, as a person reads it off the screen.
std::string DescribeControl(plat::Window& c) {
  std::string s = c.IsWindowEnabled() ? "enabled" : "greyed";
  switch (plat::GetControlKind(c)) {
    case plat::ControlKind::CheckBox:
    case plat::ControlKind::RadioButton: s += plat::GetControlCheck(c) == 1 ? " | on" : " | off"; break;
    default: break;
  }
  s += " | text: " + Utf8(OneLine(c.GetWindowText()));
  const auto entries = plat::GetControlEntries(c);
  if (!entries.empty()) {
    s += " | selected: " + std::to_string(plat::GetControlSelection(c)) + " | entries:";
    for (size_t i = 0; i < entries.size(); ++i) {
      const int mark = plat::GetControlCheck(c, static_cast<int>(i));
      s += (i ? "; " : " ") + std::string(mark == 1 ? "[x] " : mark == 0 ? "[ ] " : "") + Utf8(OneLine(entries[i]));
    }
  }
  // Last, so that what a greyed button says of itself follows its state.
  if (const std::u16string tip = plat::GetControlToolTip(c); !tip.empty()) s += " | tip: " + Utf8(OneLine(tip));
  // A grid's headings, as the user reads them above its columns.
  if (const auto* grid = dynamic_cast<const plat::Grid*>(&c); grid && grid->GetFixedRowCount() > 0) {
    s += " | headings:";
    for (int k = grid->GetFixedColumnCount(); k < grid->GetColumnCount(); ++k)
      s += (k > grid->GetFixedColumnCount() ? "; " : " ") + Utf8(OneLine(grid->GetItemText(0, k)));
  }
  const auto columns = plat::GetControlColumnTitles(c);
  if (!columns.empty()) {
    s += " | columns:";
    for (size_t i = 0; i < columns.size(); ++i) s += (i ? "; " : " ") + Utf8(OneLine(columns[i]));
  }
  return s;
}

// The entry of that text (exact, else the first that begins with it), or -1.
int FindEntry(const std::vector<std::u16string>& entries, const std::string& text) {
  const std::u16string want = CStr::FromUtf8(text).Std();
  for (size_t i = 0; i < entries.size(); ++i)
    if (OneLine(entries[i]) == want) return static_cast<int>(i);
  for (size_t i = 0; i < entries.size(); ++i)
    if (!want.empty() && OneLine(entries[i]).rfind(want, 0) == 0) return static_cast<int>(i);
  return -1;
}

// The range end shown at from on win taken with the mouse and dropped at
// to, as a person drags it, through the points between as the hand moves;
// what is said afterwards: the range the window then holds.
std::string DragRangeEnd(CReportGraphRangeWin& win, const std::string& verb, const std::string& name, double from,
                         double to) {
  CAxisGraphView* xa = win.FindXAxis();
  CAxisGraphView* ya = xa ? win.FindYAxis() : nullptr;
  if (!xa || !ya) return verb + ": no range window " + name;
  bool inFrom = false, inTo = false;
  const plat::Rect plot = win.GetPlotRect();
  const int y = (plot.top + plot.bottom) / 2;
  const plat::Point start{GraphValueToPixel(*xa, from, inFrom), y}, end{GraphValueToPixel(*xa, to, inTo), y};
  std::ostringstream said;
  said.precision(9);
  if (!inFrom || !inTo) {
    said << verb << ": not shown " << name << " " << from << " " << to;
    return said.str();
  }
  win.SimulateMouseMove(start, 0);
  win.SimulateMouse(plat::MouseButton::Left, start, plat::MK_LBUTTON, true);
  if (win.GetDragState() != kRangeDragLow && win.GetDragState() != kRangeDragHigh) {
    win.SimulateMouse(plat::MouseButton::Left, start, 0, false);
    return verb + ": no range end at " + std::to_string(from);
  }
  const int steps = 4;
  for (int i = 1; i <= steps; ++i)
    win.SimulateMouseMove({start.x + (end.x - start.x) * i / steps, y}, plat::MK_LBUTTON);
  win.SimulateMouse(plat::MouseButton::Left, end, 0, false);
  plat::ProcessPendingEvents();
  said << verb << ": " << name << " " << std::min(win.GetLow(), win.GetHigh()) << " "
       << std::max(win.GetLow(), win.GetHigh());
  return said.str();
}

// The first range graph shown inside root, searched breadth first.
CReportGraphRangeWin* FindShownRangeWindow(const plat::Window& root) {
  std::vector<plat::Window*> level = root.GetChildren();
  while (!level.empty()) {
    std::vector<plat::Window*> next;
    for (plat::Window* w : level) {
      if (!w->IsWindowVisible()) continue;
      if (auto* range = dynamic_cast<CReportGraphRangeWin*>(w); range && range->Exists()) return range;
      for (plat::Window* c : w->GetChildren()) next.push_back(c);
    }
    level.swap(next);
  }
  return nullptr;
}

// The shown control below root whose text reads label as a person reads it
// (its mnemonic marks left out); null for none.
plat::Window* FindShownControlByText(const plat::Window& root, const std::u16string& label) {
  std::vector<plat::Window*> level = root.GetChildren();
  while (!level.empty()) {
    std::vector<plat::Window*> next;
    for (plat::Window* w : level) {
      if (!w->IsWindowVisible()) continue;
      std::u16string text;
      for (char16_t ch : w->GetWindowText())
        if (ch != u'&') text += ch;
      const size_t from = text.find_first_not_of(u' ');
      if (from != std::u16string::npos && text.substr(from) == label) return w;
      for (plat::Window* c : w->GetChildren()) next.push_back(c);
    }
    level.swap(next);
  }
  return nullptr;
}

// check ID on|off, check ID ENTRY on|off (ENTRY * for every entry),
// choose ID ENTRY, type ID TEXT, press ID, read ID, on a control of root.
// In place of the ID a "quoted text" names the control by the words it shows.
void RunControlStep(plat::Window& root, const std::string& verb, const std::string& arg) {
  const bool quoted = !arg.empty() && arg[0] == '"' && arg.find('"', 1) != std::string::npos;
  const size_t space = quoted ? arg.find('"', 1) + 1 : arg.find(' ');
  const std::string idText = arg.substr(0, space);
  const std::string rest =
      space == std::string::npos || space >= arg.size() ? std::string() : arg.substr(space + 1);
  const bool numeric = !idText.empty() && idText.find_first_not_of("0123456789") == std::string::npos;
  int id = 0;
  if (numeric && !ScriptNumber(idText, id)) {
    CannotRun(verb + " " + arg);
    return;
  }
  plat::Window* c = numeric ? plat::FindShownControl(root, id)
                    : quoted ? FindShownControlByText(root, CStr::FromUtf8(idText.substr(1, idText.size() - 2)).Std())
                             : nullptr;
  if (verb == "rangedrag") {
    // rangedrag FROM TO: on the range graph of a dialog (or of the window).
    std::istringstream in(arg);
    double from = 0, to = 0;
    in >> from >> to;
    CReportGraphRangeWin* win = FindShownRangeWindow(root);
    Say(win ? DragRangeEnd(*win, verb, "graph", from, to) : verb + ": no range window");
    return;
  }
  if (verb == "grab") {
    // grab FILE: the whole window; grab ID FILE: one of its controls.
    const bool saved = numeric ? c && plat::SaveWindowImage(*c, rest) : plat::SaveWindowImage(root, arg);
    Say("grab: " + std::string(saved ? "saved " : "failed ") + (numeric ? rest : arg));
    return;
  }
  if (verb == "rows") {
    std::vector<std::u16string> titles;
    const auto rows = plat::GetListRows(root, id, &titles);
    std::string head = "rows: " + idText + " | " + std::to_string(rows.size()) + " | columns:";
    for (size_t i = 0; i < titles.size(); ++i) head += (i ? "; " : " ") + Utf8(OneLine(titles[i]));
    Say(head);
    for (const auto& row : rows) {
      std::string line = "row: " + idText;
      for (const std::u16string& cell : row) line += " | " + Utf8(OneLine(cell));
      Say(line);
    }
    return;
  }
  if (!c) {
    Say(verb + ": no control " + idText);
    return;
  }
  if (verb == "read") {
    Say("read: " + idText + " | " + DescribeControl(*c));
    return;
  }
  bool done = false;
  if (verb == "press") {
    done = plat::ClickControl(*c);
  } else if (verb == "focus") {
    done = plat::FocusAsUser(*c);
  } else if (verb == "type" || verb == "typein") {
    done = plat::TypeAsUser(*c, CStr::FromUtf8(rest).Std(), verb == "type");
  } else if (verb == "cell") {
    // cell ID ROW COL TEXT: a data cell of a grid (counted from 0 below and
    // right of its headings) edited, typed into and closed with Enter.
    auto* grid = dynamic_cast<plat::Grid*>(c);
    std::istringstream in(rest);
    int row = -1, col = -1;
    in >> row >> col;
    std::string text;
    std::getline(in >> std::ws, text);
    if (grid && row >= 0 && col >= 0 && grid->GetCellType(row + grid->GetFixedRowCount(),
                                                          col + grid->GetFixedColumnCount()) == plat::GridCellType::Check) {
      // A check cell: on or off, clicked as a person clicks its box.
      const int r = row + grid->GetFixedRowCount(), k = col + grid->GetFixedColumnCount();
      const bool on = text == "on";
      if (grid->GetCellCheck(r, k) != on) grid->ClickCell(r, k);
      plat::ProcessPendingEvents();
      done = (text == "on" || text == "off") && grid->GetCellCheck(r, k) == on;
    } else if (grid && row >= 0 && col >= 0) {
      const int r = row + grid->GetFixedRowCount(), k = col + grid->GetFixedColumnCount();
      grid->SetFocusCell(r, k);
      if (grid->EditCell(r, k)) {
        if (plat::Window* editor = grid->GetEditor()) editor->SetWindowText(CStr::FromUtf8(text).View());
        grid->EndEditing(true);
        plat::ProcessPendingEvents();
        done = true;
      }
    }
  } else if (verb == "cellmenu") {
    // cellmenu ID ROW COL COMMAND: the right-click menu of a data cell, its
    // command chosen when the menu offers it.
    auto* grid = dynamic_cast<plat::Grid*>(c);
    std::istringstream in(rest);
    int row = -1, col = -1, command = 0;
    in >> row >> col >> command;
    std::string offered;
    bool chosen = false;
    plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
      for (const auto& it : items) {
        if (!it.id) continue;
        offered += " " + std::to_string(it.id);
        if (it.id == command && it.enabled) chosen = true;
      }
      return chosen ? command : 0;
    });
    if (grid && row >= 0 && col >= 0) grid->RightClickCell(row + grid->GetFixedRowCount(), col + grid->GetFixedColumnCount());
    plat::PaintWindow::SetPopupMenuScript(nullptr);
    plat::ProcessPendingEvents();
    if (!chosen) {
      Say("cellmenu: not offered " + arg + " | menu:" + offered);
      return;
    }
    done = true;
  } else if (verb == "doubleclick") {
    // doubleclick ID ENTRY: a list's entry double-clicked as a person does.
    auto* list = dynamic_cast<plat::ListBox*>(c);
    const int at = list ? FindEntry(plat::GetControlEntries(*c), rest) : -1;
    if (at < 0) {
      Say("doubleclick: not offered " + arg + " | " + DescribeControl(*c));
      return;
    }
    done = plat::SimulateListDoubleClick(*list, at);
    plat::ProcessPendingEvents();
  } else if (verb == "choose") {
    const int at = FindEntry(plat::GetControlEntries(*c), rest);
    if (at < 0) {
      Say("choose: not offered " + arg + " | " + DescribeControl(*c));
      return;
    }
    done = plat::ChooseEntryAsUser(*c, at);
  } else if (verb == "check") {
    const size_t last = rest.rfind(' ');
    const std::string mark = last == std::string::npos ? rest : rest.substr(last + 1);
    const std::string entry = last == std::string::npos ? std::string() : rest.substr(0, last);
    if (mark != "on" && mark != "off") {
      std::fprintf(stderr, "script: check needs on or off: \"%s\"\n", arg.c_str());
      plat::QuitMessageLoop(1);
      return;
    }
    const bool on = mark == "on";
    if (entry.empty()) {
      done = plat::SetControlCheckAsUser(*c, on);
    } else if (entry == "*") {
      const size_t n = plat::GetControlEntries(*c).size();
      done = n > 0;
      for (size_t i = 0; i < n; ++i) {
        if (plat::GetControlCheck(*c, static_cast<int>(i)) < 0) continue;
        done = plat::SetEntryCheckAsUser(*c, static_cast<int>(i), on) && done;
        plat::ProcessPendingEvents();
      }
    } else {
      const int at = FindEntry(plat::GetControlEntries(*c), entry);
      if (at < 0) {
        Say("check: not offered " + arg);
        return;
      }
      done = plat::SetEntryCheckAsUser(*c, at, on);
    }
  }
  if (!done) Say("greyed: " + verb + " " + arg);
  else Say(verb + ": " + arg);
}

}  // namespace

std::unique_ptr<CScriptedRun> CScriptedRun::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "script: %s cannot be read\n", path.c_str());
    return nullptr;
  }
  std::unique_ptr<CScriptedRun> run(new CScriptedRun());
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // The first start's question comes before the main window is up.
    if (line.rfind("settings ", 0) == 0) run->settingsFolder_ = line.substr(9);
    else run->lines_.push_back(line);
  }
  return run;
}

CScriptedRun::~CScriptedRun() {
  TakeNextReplyLine() = nullptr;
  CBaseApp::SetMessageAnswerer(nullptr);
  plat::SetDesktopStandIn({});
}

void CScriptedRun::Install() {
  TakeNextReplyLine() = [this] {
    if (lines_.empty()) return;
    const std::string& line = lines_.front();
    if (line != "reply yes" && line != "reply no" && line != "reply ok" && line != "reply none") return;
    Say("step: " + line);
    Replies().push_back(line.substr(6));
    lines_.pop_front();
  };
  CBaseApp::SetMessageAnswerer(&AnswerBox);
  plat::DesktopStandIn standIn;
  standIn.dialog = [this](plat::Dialog& d) { AnswerDialog(d); };
  standIn.messageBox = [](const plat::MessageBoxInfo& info) { return AnswerBox(CStr(info.text), info.type); };
  standIn.progress = [this](plat::ProgressDialog& p) {
    Say("progress: " + Utf8(p.GetTitle()) + " | " + std::to_string(p.GetValue()) + " of " +
        std::to_string(p.GetSteps()) + " | " + Utf8(OneLine(p.GetLabel())));
    if (progressCancels_.empty() || p.GetValue() < progressCancels_.front() || p.WasCancelled()) return;
    progressCancels_.pop_front();
    Say("progress: cancel");
    p.Cancel();
  };
  plat::SetDesktopStandIn(std::move(standIn));
  SetDocumentsFilePicker([this](const SDocumentsFileRequest& request, CFileSpec& chosen) {
    Say("dialog: " + request.title.ToUtf8());
    if (settingsFolder_.empty()) return false;
    plat::MakeDirs(settingsFolder_);
    CFileSpec file = CFileSpec::FromNative(settingsFolder_ + "/");
    file.SetFileName(request.fileName);
    if (!file.FileExists() && plat::WriteFileAtomic(file.NativePath(), "") != 0) return false;
    chosen = file;
    return true;
  });
}

void CScriptedRun::AnswerDialog(plat::Dialog& dialog) {
  if (auto* choice = dynamic_cast<CApplicationTypeChoice*>(&dialog); choice && !families_.empty()) {
    // The family choice, answered with the queued data id as a person clicks its button.
    const int wanted = families_.front();
    families_.pop_front();
    const auto& types = choice->GetTypes();
    for (size_t i = 0; i < types.size() && i < CApplicationTypeChoice::kMaxChoices; ++i) {
      if (types[i] != wanted) continue;
      Say("dialog: " + Utf8(dialog.GetWindowText()) + " | family: " + std::to_string(wanted));
      zEvent click;
      click.id = static_cast<uint32_t>(CApplicationTypeChoice::IDC_FIRST_CHOICE + static_cast<int>(i));
      click.code = 1;
      choice->OnTypeButton(&click);
      return;
    }
    Say("dialog: " + Utf8(dialog.GetWindowText()) + " | family not offered: " + std::to_string(wanted));
    dialog.EndDialog(plat::IDCANCEL);
    return;
  }
  if (auto* list = dynamic_cast<CFileListSelector*>(&dialog);
      list && !answers_.empty() && !answers_.front().empty() && answers_.front()[0] == '"') {
    // The files moved into the chosen list, as a person adds them, then OK.
    const std::string answer = answers_.front();
    answers_.pop_front();
    std::vector<CStr> paths;
    for (size_t at = answer.find('"'); at != std::string::npos;) {
      const size_t end = answer.find('"', at + 1);
      if (end == std::string::npos) break;
      paths.push_back(CFileSpec::FromNative(answer.substr(at + 1, end - at - 1)).GetFullPath());
      at = answer.find('"', end + 1);
    }
    Say("dialog: " + Utf8(dialog.GetWindowText()) + " | chosen: " + std::to_string(paths.size()));
    list->GetChosenList().InsertFiles(paths);
    dialog.EndDialog(plat::IDOK);
    return;
  }
  auto* fd = dynamic_cast<plat::FileDialog*>(&dialog);
  if (!fd) {
    Say("dialog: " + Utf8(dialog.GetWindowText()));
    // The lines that act on its controls run on it, as a person works in
    // the dialog, until one of them ends it (press 1, its OK) or the script
    // goes on with something else.
    ++dialogDepth_;
    while (!dialog.IsEnded() && !lines_.empty() && IsControlVerb(lines_.front())) {
      const std::string line = lines_.front();
      lines_.pop_front();
      Say("step: " + line);
      const auto space = line.find(' ');
      RunControlStep(dialog, line.substr(0, space), space == std::string::npos ? std::string() : line.substr(space + 1));
      plat::ProcessPendingEvents();
    }
    --dialogDepth_;
    if (dialog.IsEnded()) {
      Say("dialog: ended " + Utf8(dialog.GetWindowText()));
      return;
    }
    if (dialog.EndsByItself()) {
      // A wait for the program's own work: left up, as a person waits in
      // front of it, so the step lasts until that work ends (or its time
      // limit ends it); only a line pressing its Stop ends it sooner.
      Say("dialog: left up " + Utf8(dialog.GetWindowText()));
      return;
    }
    if (!okDialogs_.empty()) {
      // Accepted with what it proposes, as a person clicks OK: the
      // dialog's own checks and its taking of the fields run.
      okDialogs_.pop_front();
      Say("dialog: ok");
      plat::Window* ok = dialog.GetDlgItem(plat::IDOK);
      if (!ok || !ok->PostMnemonic()) dialog.EndDialog(plat::IDOK);
      return;
    }
    dialog.EndDialog(plat::IDCANCEL);
    return;
  }
  Say(Describe(*fd));
  // The file types of its type list, as a person sees them when opening it.
  std::string filters = "filters:";
  for (size_t i = 0; i < fd->GetFileTypes().size(); ++i)
    filters += (i ? " | " : " ") + Utf8(fd->GetFileTypes()[i].first);
  Say(filters);
  // Its list as shown, one line a row: the cells of the visible columns.
  if (auto* list = dynamic_cast<plat::ListView*>(fd->GetDlgItem(plat::IDC_FD_LIST))) {
    for (int r = 0; r < list->GetItemCount(); ++r) {
      std::string row = "row:";
      for (int c = 0; c < list->GetColumnCount(); ++c) row += (c ? " | " : " ") + Utf8(list->GetItemText(r, c));
      Say(row);
    }
  }
  if (answers_.empty()) {
    fd->EndDialog(plat::IDCANCEL);
    return;
  }
  std::string answer = answers_.front();
  answers_.pop_front();
  if (answer.rfind("type ", 0) == 0) {
    // The type list first, as a person picks a file type.
    // By number (from 1) or by its pattern ("*.TXT").
    std::istringstream in(answer.substr(5));
    std::string which, rest;
    in >> which;
    std::getline(in >> std::ws, rest);
    int type = 0;
    if (!which.empty() && which.find_first_not_of("0123456789") == std::string::npos) type = std::stoi(which);
    for (size_t i = 0; type == 0 && i < fd->GetFileTypes().size(); ++i)
      if (Utf8(fd->GetFileTypes()[i].second) == which) type = static_cast<int>(i) + 1;
    auto* types = fd->GetDlgItem(plat::IDC_FD_TYPE);
    if (type < 1 || !types || !plat::ChooseEntryAsUser(*types, type - 1)) {
      Say("dialog: no file type " + which);
      fd->EndDialog(plat::IDCANCEL);
      return;
    }
    std::string listed = "dialog: type " + Utf8(fd->GetFileTypes()[static_cast<size_t>(fd->GetFileTypeIndex() - 1)].first) +
                         " | listed:";
    for (const auto& n : fd->GetListedNames()) listed += " " + Utf8(n);
    Say(listed);
    // Nothing more asked: the dialog is cancelled, as a person who only looked.
    if (rest.empty()) {
      fd->EndDialog(plat::IDCANCEL);
      return;
    }
    answer = rest;
  }
  if (answer.rfind("place ", 0) == 0) {
    // A place of the dialog's list clicked, as a person goes to a library
    // or folder there; "place NAME | ANSWER" answers the dialog afterwards.
    std::string place = answer.substr(6), rest;
    if (const size_t bar = place.find(" | "); bar != std::string::npos) {
      rest = place.substr(bar + 3);
      place = place.substr(0, bar);
    }
    int at = -1;
    for (size_t i = 0; at < 0 && i < fd->GetPlaces().size(); ++i)
      if (Utf8(fd->GetPlaces()[i].first) == place) at = static_cast<int>(i);
    auto* places = fd->GetDlgItem(plat::IDC_FD_PLACES);
    if (at < 0 || !places || !plat::ChooseEntryAsUser(*places, at)) {
      Say("dialog: no place " + place);
      fd->EndDialog(plat::IDCANCEL);
      return;
    }
    // What the dialog does on its own after the click (a posted accept) runs.
    plat::ProcessPendingEvents();
    Say(Describe(*fd));
    if (rest.empty()) {
      fd->EndDialog(plat::IDCANCEL);
      return;
    }
    answer = rest;
  }
  std::u16string name;
  if (answer == "first") {
    // The first file the dialog lists, as a person picks the one file shown.
    for (const auto& n : fd->GetListedNames()) {
      plat::FileStat st;
      if (plat::Stat(CFileSpec(CStr(fd->GetFolder() + n)).NativePath(), st) == 0 && st.isRegular) {
        name = n;
        break;
      }
    }
  } else if (answer.rfind("all ", 0) == 0) {
    // Every file of a folder, as a person opens the folder and selects all
    // its files in the list (Ctrl+A): the folder typed as the name opens it.
    if (plat::Window* w = fd->GetDlgItem(plat::IDC_FD_NAME))
      w->SetWindowText(CFileSpec::FromNative(answer.substr(4) + "/").GetFolder().Std());
    fd->Accept();
    Say("dialog: selected " + std::to_string(fd->IsEnded() ? 0 : fd->SelectAllFiles()) + " files");
  } else if (!answer.empty() && answer[0] == '"') {
    // Several names, each in quotes, as a person selects several files.
    name = CStr::FromUtf8(answer).Std();
  } else if (answer != "accept") {
    name = CFileSpec::FromNative(answer).GetFullPath().Std();
  }
  if (!name.empty())
    if (plat::Window* w = fd->GetDlgItem(plat::IDC_FD_NAME)) w->SetWindowText(name);
  // Accepted as the OK button accepts: the program's checks of the name run.
  fd->Accept();
  if (!fd->IsEnded()) {
    Say("dialog: refused " + answer);
    fd->EndDialog(plat::IDCANCEL);
  }
}

namespace {

CDocumentContainer* ActiveDocumentWindow(CBaseApp* app) {
  CMainFrameBase* frame = app ? app->GetMainFrame() : nullptr;
  return frame ? dynamic_cast<CDocumentContainer*>(frame->GetActiveChild()) : nullptr;
}

// The interactive editor of the window's page, with its isotherm graph
// (where points are Ctrl+clicked), of whichever family the page is.
struct SActiveInteractive {
  CInteractive* editor = nullptr;
  CReportGraphRangeWin* isothermWin = nullptr;
  CReportGraphData* isothermGraph = nullptr;
};

SActiveInteractive ActiveInteractive(CDocumentContainer* window) {
  SActiveInteractive out;
  if (!window) return out;
  for (CQdEditor* p : window->GetPages()) {
    if (auto* page = dynamic_cast<CInteractiveReportPage*>(p); page && page->GetInteractive()) {
      CInteractiveReport* e = page->GetInteractive();
      return {e, e->GetIsothermWin(), e->GetIsothermGraph()};
    }
    if (auto* page = dynamic_cast<CChemStatInteractivePage*>(p); page && page->GetInteractive()) {
      CChemStatInteractiveReport* e = page->GetInteractive();
      return {e, e->GetRangeWindow(), e->GetIsothermGraph()};
    }
    // The isotherm editor: its graphs and its live results pane.
    if (auto* page = dynamic_cast<CIsothermInteractiveEditor*>(p)) {
      CIsothermInteractive& e = page->GetInteractive();
      return {&e, e.GetIsothermWin(), e.GetIsothermGraph()};
    }
    // A pycnometry editor: its runs' volumes, where runs are Ctrl+clicked.
    if (auto* page = dynamic_cast<NPyc::CPycInteractiveEditor*>(p))
      return {page, page->GetRunWindow(), page->GetRunGraph()};
    // Any other family's interactive editor: its panes' ranges.
    if (auto* page = dynamic_cast<CInteractive*>(p)) return {page, nullptr, nullptr};
  }
  return out;
}

}  // namespace

// The steps on the active document window and its interactive report editor.
void CScriptedRun::RunWindowStep(const std::string& verb, const std::string& arg) {
  CDocumentContainer* window = ActiveDocumentWindow(app_);
  std::istringstream in(arg);
  if (verb == "view") {
    // Chosen in the view chooser as a person chooses it.
    // By number, or by the entry's text.
    plat::ComboBox* chooser = window ? window->GetViewChooser() : nullptr;
    const bool byNumber = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
    int view = -1;
    if (byNumber && !ScriptNumber(arg, view)) view = -1;
    int index = -1;
    for (int i = 0; chooser && i < chooser->GetCount() && index < 0; ++i)
      if (byNumber ? static_cast<int>(chooser->GetItemData(i)) == view : CStr(chooser->GetLBText(i)).ToUtf8() == arg)
        index = i;
    if (index < 0 || !chooser->IsWindowEnabled()) {
      Say("greyed: view " + arg);
      return;
    }
    chooser->SetCurSel(index);
    const bool shown = window->ShowView(true);
    Say("view: " + std::string(shown ? "" : "not shown ") + CStr(chooser->GetLBText(index)).ToUtf8());
    return;
  }
  if (verb == "window") {
    // What a person sees of the window: its title, the view chooser's
    // entries and whether Save and Report can be pressed.
    if (!window) {
      Say("window: no document window");
      return;
    }
    std::string s = "window: " + Utf8(window->GetWindowText()) + " | views:";
    plat::ComboBox* chooser = window->GetViewChooser();
    for (int i = 0; chooser && i < chooser->GetCount(); ++i)
      s += (i ? " | " : " ") + CStr(chooser->GetLBText(i)).ToUtf8();
    for (const auto& [id, name] : {std::pair{ID_CONTAINER_SAVE, "save"}, std::pair{ID_CONTAINER_REPORT, "report"}}) {
      plat::Window* button = window->GetDlgItem(id);
      s += std::string(" | ") + name + ": " + (button && button->IsWindowEnabled() ? "on" : "off");
    }
    Say(s);
    return;
  }
  if (verb == "tab") {
    // The page's tab clicked, by its text (or the first beginning with it).
    CTabPanel* tabs = window ? window->GetTabPanel() : nullptr;
    const int at = tabs ? FindEntry(plat::GetControlEntries(*tabs), arg) : -1;
    if (at < 0 || !plat::ChooseEntryAsUser(*tabs, at)) {
      Say("greyed: tab " + arg + (tabs ? " | " + DescribeControl(*tabs) : std::string()));
      return;
    }
    plat::ProcessPendingEvents();
    Say("tab: " + arg);
    return;
  }
  if (verb == "resize") {
    int w = 0, h = 0;
    in >> w >> h;
    if (!window || w <= 0 || h <= 0) {
      Say("resize: no document window");
      return;
    }
    const plat::Rect r = window->GetFrameRect();
    window->MoveFrame({r.left, r.top, r.left + w, r.top + h});
    Say("resize: " + std::to_string(w) + " " + std::to_string(h));
    return;
  }
  if (verb == "graphmenu") {
    // The right-click menu of graph 0 of the active interactive page, the
    // entry of that text chosen when the menu offers it.
    CInteractive* page = nullptr;
    CReportGraphWin* graph = nullptr;
    if (window)
      for (CQdEditor* p : window->GetPages()) {
        if ((page = dynamic_cast<CInteractive*>(p))) break;
        // A static-chemisorption editor's page holds its editor; without a
        // graph of its own the menu is the isotherm window's.
        if (auto* chem = dynamic_cast<CChemStatInteractivePage*>(p); chem && chem->GetInteractive()) {
          page = chem->GetInteractive();
          if (!page->GetGraphWin(0) || !page->GetGraphWin(0)->Exists()) graph = chem->GetInteractive()->GetRangeWindow();
          break;
        }
        // So does a gas-adsorption report's page, and the isotherm editor.
        if (auto* gas = dynamic_cast<CInteractiveReportPage*>(p); gas && gas->GetInteractive()) {
          page = gas->GetInteractive();
          break;
        }
        if (auto* iso = dynamic_cast<CIsothermInteractiveEditor*>(p)) {
          page = &iso->GetInteractive();
          break;
        }
      }
    if (!graph && page) graph = page->GetGraphWin(0);
    if (!graph || !graph->Exists()) {
      Say("graphmenu: no graph");
      return;
    }
    std::string offered;
    bool chosen = false;
    plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
      int id = 0;
      for (const auto& it : items) {
        if (!it.id) continue;
        offered += " | " + Utf8(OneLine(it.text));
        if (!id && it.enabled && Utf8(OneLine(it.text)) == arg) id = it.id;
      }
      chosen = id != 0;
      return id;
    });
    const plat::Rect plot = graph->GetPlotRect();
    const plat::Point centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    graph->SimulateMouse(plat::MouseButton::Right, centre, 0, false);
    plat::PaintWindow::SetPopupMenuScript(nullptr);
    plat::ProcessPendingEvents();
    Say(chosen ? "graphmenu: " + arg : "graphmenu: not offered " + arg + " | menu:" + offered);
    return;
  }
  if (verb == "graphcurves") {
    // What a person reads off graph 0 of the active interactive page: each
    // curve with its number of points and the numbers at the apexes of
    // the marks drawn with it (shown or hidden).
    CInteractive* page = nullptr;
    if (window)
      for (CQdEditor* p : window->GetPages()) {
        if ((page = dynamic_cast<CInteractive*>(p))) break;
        // A static-chemisorption editor's page holds its editor.
        if (auto* chem = dynamic_cast<CChemStatInteractivePage*>(p); chem && chem->GetInteractive()) {
          page = chem->GetInteractive();
          break;
        }
        // So does a gas-adsorption report's page, and the isotherm editor.
        if (auto* gas = dynamic_cast<CInteractiveReportPage*>(p); gas && gas->GetInteractive()) {
          page = gas->GetInteractive();
          break;
        }
        if (auto* iso = dynamic_cast<CIsothermInteractiveEditor*>(p)) {
          page = &iso->GetInteractive();
          break;
        }
      }
    // graphcurves PANE: that pane's graph, each curve's points listed too.
    int pane = 0;
    const bool listed = !arg.empty() && ScriptNumber(arg, pane);
    CReportGraphWin* graph = page ? page->GetGraphWin(pane) : nullptr;
    CReportGraphData* data = graph && graph->Exists() ? graph->GetGraph() : nullptr;
    if (!data) {
      Say("graphcurves: no graph");
      return;
    }
    auto number = [](double v) {
      std::ostringstream t;
      t.imbue(std::locale::classic());
      t.precision(6);
      t << v;
      return t.str();
    };
    for (const auto& curve : data->GetCurves()) {
      const auto& y = curve->GetYData();
      std::string points;
      if (listed && y && curve->GetXData()) {
        const auto& xs = curve->GetXData()->GetNumbers();
        const auto& ys = y->GetNumbers();
        for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
          points += (points.empty() ? " | xy: " : "; ") + number(xs[i]) + " " + number(ys[i]);
      }
      std::string marks;
      bool shown = false;
      for (const CReportGraphCurve* m = curve->GetTwin(); m; m = m->GetTwin()) {
        shown = shown || m->IsVisible();
        const CReportGraphCurve::SSlot& labels = m->GetSlot(3);
        if (!labels.present || !labels.data) continue;
        // As drawn: a label's quantities in the units shown.
        for (const CFormattedText& t : labels.data->GetTexts())
          if (!t.GetText().IsEmpty())
            marks += (marks.empty() ? "" : ",") + CUnitsContext::GetDefault()->FormatText(t).ToUtf8();
      }
      // "graphcurves values": also the lowest and highest value each curve
      // draws, as a person reads them off its trace.
      std::string values;
      if (arg == "values" && y && !y->GetNumbers().empty()) {
        const auto& v = y->GetNumbers();
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        std::ostringstream t;
        t.imbue(std::locale::classic());
        t.precision(6);
        t << " | y: " << *lo << " to " << *hi;
        values = t.str();
      }
      Say("curve: " + curve->GetTitle().ToUtf8() + " | points: " + std::to_string(y ? y->GetNumbers().size() : 0) +
          " | marks: " + marks + (curve->GetTwin() ? (shown ? " (shown)" : " (hidden)") : "") + values + points);
    }
    Say("graphcurves: " + std::to_string(data->GetCurves().size()));
    // Then the ends of its axes as their tick labels read, in the units the
    // axis names ("auto" for an end the graph finds itself).
    for (const auto& [id, axis] : data->GetAxes()) {
      if (!axis) continue;
      auto end = [](bool automatic, double v) {
        if (automatic) return std::string("auto");
        std::ostringstream t;
        t.imbue(std::locale::classic());
        t.precision(6);
        t << v;
        return t.str();
      };
      Say("axis: " + std::to_string(id) + " | " + axis->FormatTitle(true).ToUtf8() + " | " +
          end(axis->IsAutoMin(), axis->GetRangeMin()) + " to " + end(axis->IsAutoMax(), axis->GetRangeMax()));
    }
    return;
  }
  if (verb == "page") {
    // What a person sees of the window's page: its tab's text, whether the
    // window shows the whole form (or scrolls over it: the form's size, then
    // the room it has) and how many rows of OK and Cancel are on show.
    CQdEditor* page = window ? window->GetActivePage() : nullptr;
    if (!page) {
      Say("page: no page");
      return;
    }
    const int index = window->GetActivePageIndex();
    CTabPanel* tabs = window->GetTabPanel();
    std::string tab = tabs && tabs->Exists() ? Utf8(tabs->GetItemText(index)) : std::string();
    std::replace(tab.begin(), tab.end(), '\n', ' ');
    const plat::Size need = window->GetPageExtent(index);
    const plat::Rect shown = page->GetWindowRect();
    const bool whole = shown.Width() >= need.cx && shown.Height() >= need.cy;
    int rows = 0;
    if (plat::Window* ok = window->GetDlgItem(ID_CONTAINER_SAVE); ok && ok->IsWindowVisible()) ++rows;
    if (plat::Window* ok = page->GetDlgItem(plat::IDOK); ok && ok->IsWindowVisible()) ++rows;
    Say("page: " + tab + " | " + (whole ? "whole " : "scrolls ") + std::to_string(need.cx) + " " +
        std::to_string(need.cy) + " in " + std::to_string(shown.Width()) + " " + std::to_string(shown.Height()) +
        " | ok rows: " + std::to_string(rows));
    return;
  }
  if (verb == "framesize") {
    // The size the active document window's frame has on screen.
    if (!window) {
      Say("framesize: no document window");
      return;
    }
    const plat::Rect r = window->GetFrameRect();
    Say("framesize: " + std::to_string(r.Width()) + " " + std::to_string(r.Height()));
    return;
  }
  if (verb == "graphmouse" || verb == "graphkey") {
    // The hands on graph 0 of the active interactive page: a mouse event at
    // a point in the graph's data units, or a key.
    CInteractive* page = nullptr;
    if (window)
      for (CQdEditor* p : window->GetPages())
        if ((page = dynamic_cast<CInteractive*>(p))) break;
    // graphmouse ACTION X Y PANE: on graph PANE (0 unless given).
    std::string action;
    double x = 0, y = 0;
    int pane = 0;
    if (verb == "graphmouse") {
      in >> action >> x >> y;
      if (!(in >> pane)) pane = 0;
    }
    CReportGraphWin* graph = page ? page->GetGraphWin(pane) : nullptr;
    if (!graph || !graph->Exists()) {
      Say(verb + ": no graph");
      return;
    }
    if (verb == "graphkey") {
      int key = 0;
      if (!ScriptNumber(arg, key)) {
        CannotRun(verb + " " + arg);
        return;
      }
      graph->TakeFocus();
      graph->SimulateKey(key, 0);
      plat::ProcessPendingEvents();
      Say("graphkey: " + arg);
      return;
    }
    CAxisGraphView* xa = graph->FindXAxis();
    CAxisGraphView* ya = graph->FindYAxis();
    if (!xa || !ya) {
      Say("graphmouse: no axes");
      return;
    }
    const plat::Point p{xa->ValueToPixel(xa->ToDisplay(x)), ya->ValueToPixel(ya->ToDisplay(y))};
    if (action == "move") graph->SimulateMouseMove(p, 0);
    else if (action == "down") graph->SimulateMouse(plat::MouseButton::Left, p, plat::MK_LBUTTON, true);
    else if (action == "shiftdown")
      graph->SimulateMouse(plat::MouseButton::Left, p, plat::MK_LBUTTON | plat::MK_SHIFT, true);
    else if (action == "up") graph->SimulateMouse(plat::MouseButton::Left, p, 0, false);
    else if (action == "dblclick") graph->SimulateMouse(plat::MouseButton::Left, p, plat::MK_LBUTTON, true, true);
    else if (action == "rup") graph->SimulateMouse(plat::MouseButton::Right, p, 0, false);
    else {
      Say("graphmouse: unknown action " + action);
      return;
    }
    plat::ProcessPendingEvents();
    Say("graphmouse: " + action + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    return;
  }
  SActiveInteractive active = ActiveInteractive(window);
  // The combine window is no document window: its view is the editor.
  if (!window && app_ && app_->GetMainFrame())
    if (auto* combine = dynamic_cast<CCombineIsotherms*>(app_->GetMainFrame()->GetActiveChild()))
      active.editor = combine->GetView();
  CInteractive* editor = active.editor;
  if (!editor) {
    Say(verb + ": no interactive editor");
    return;
  }
  if (verb == "range") {
    // A range dragged on graph PANE, as its window reports the drag.
    int pane = 0;
    double low = 0, high = 0;
    in >> pane >> low >> high;
    // The dragged window shows the range where it was dropped.
    editor->SetGraphRange(pane, low, high);
    editor->OnRangeChanged(pane, true, low, high);
    Say("range: " + arg);
  } else if (verb == "drag") {
    // drag PANE FROM TO (PANE a graph's number or "iso", the isotherm
    // graph): the range end shown at FROM taken with the mouse and dropped
    // at TO, as a person drags it; the range the window then holds is said.
    std::string pane;
    double from = 0, to = 0;
    in >> pane >> from >> to;
    CReportGraphRangeWin* win = pane == "iso" ? active.isothermWin
                                              : dynamic_cast<CReportGraphRangeWin*>(editor->GetGraphWin(std::atoi(pane.c_str())));
    if (!win || !win->Exists()) {
      Say("drag: no range window " + pane);
      return;
    }
    Say(DragRangeEnd(*win, "drag", pane, from, to));
  } else if (verb == "ctrlclick") {
    // Ctrl+click on the isotherm point nearest the relative pressure.
    const double x = ClassicStrtod(arg.c_str(), nullptr);
    CReportGraphRangeWin* iso = active.isothermWin;
    CReportGraphData* graph = active.isothermGraph;
    if (!iso || !iso->Exists() || !graph || graph->GetCurves().empty()) {
      Say("ctrlclick: no isotherm");
      return;
    }
    const std::vector<double>& xs = graph->GetCurve(0)->GetXData()->GetNumbers();
    const std::vector<double>& ys = graph->GetCurve(0)->GetYData()->GetNumbers();
    size_t best = 0;
    for (size_t i = 1; i < xs.size() && i < ys.size(); ++i)
      if (std::abs(xs[i] - x) < std::abs(xs[best] - x)) best = i;
    bool inX = false, inY = false;
    if (xs.empty() || ys.empty() || !iso->FindXAxis() || !iso->FindYAxis()) return;
    const plat::Point p{GraphValueToPixel(*iso->FindXAxis(), xs[best], inX),
                        GraphValueToPixel(*iso->FindYAxis(), ys[best], inY)};
    if (!inX || !inY) {
      Say("ctrlclick: point not shown");
      return;
    }
    iso->SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, true);
    iso->SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, false);
    Say("ctrlclick: point " + std::to_string(best));
  } else if (verb == "interactivetext") {
    plat::WriteFileAtomic(arg, CStr(BuildReportModelText(editor->GetModel())).ToUtf8());
    Say("interactivetext: " + arg);
  }
}

void CScriptedRun::Start(CBaseApp& app) {
  app_ = &app;
  timer_ = std::make_unique<plat::Timer>();
  timer_->Start(50, true, [this] { Step(); });
}

bool CScriptedRun::TakeAnswer(const std::string& line) {
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (arg.empty() || (verb != "answer" && verb != "family" && verb != "cancelprogress")) return false;
  // A number that does not read is a line that cannot be run: its turn comes.
  int number = 0;
  if ((verb == "family" || verb == "cancelprogress") && !ScriptNumber(arg, number)) return false;
  Say("step: " + line);
  if (verb == "family") families_.push_back(number);
  else if (verb == "cancelprogress") progressCancels_.push_back(number);
  else if (arg == "ok") okDialogs_.push_back(1);
  else answers_.push_back(arg);
  return true;
}

void CScriptedRun::Step() {
  // A dialog being worked on runs the lines itself; a step that opened a
  // dialog is still under way while it is up.
  if (dialogDepth_ > 0 || inStep_ || *clickPending_) return;
  // The answers for the dialogs ahead are noted, not acted on: they take
  // no turn of their own, so the step they prepare runs at once.
  while (!lines_.empty() && TakeAnswer(lines_.front())) lines_.pop_front();
  if (lines_.empty()) {
    timer_->Stop();
    return;
  }
  // A window just closed: the next one takes its place once the window
  // system has activated it, and a person acts on the window in front.
  if (CMainFrameBase* frame = app_ ? app_->GetMainFrame() : nullptr; frame && !frame->GetActiveChild()) {
    bool shown = false;
    for (plat::ChildFrame* c : frame->GetChildFrames()) shown = shown || c->IsWindowVisible();
    if (shown && ++activationWaits_ < 40) return;
  }
  activationWaits_ = 0;
  const std::string line = lines_.front();
  if (line.rfind("wait ", 0) == 0) {
    // Holds the remaining lines until the file exists.
    if (!waitAnnounced_) {
      Say("step: " + line);
      waitAnnounced_ = true;
    }
    plat::FileStat st;
    if (plat::Stat(line.substr(5), st) != 0 || !st.exists) return;
    waitAnnounced_ = false;
    lines_.pop_front();
    // The file is there: the next line takes this turn rather than the next.
    Step();
    return;
  }
  if (line.rfind("waittext ", 0) == 0) {
    // waittext ID MS TEXT: holds the remaining lines until the control of
    // the active document window shows the text (a reading arriving from a
    // device, a value filled in later), or MS milliseconds have passed.
    static bool waiting = false;
    static std::chrono::steady_clock::time_point since;
    if (!waiting) {
      Say("step: " + line);
      waiting = true;
      since = std::chrono::steady_clock::now();
    }
    std::istringstream in(line.substr(9));
    int id = 0;
    long ms = 0;
    std::string want;
    in >> id >> ms;
    std::getline(in >> std::ws, want);
    CMainFrameBase* mainFrame = app_ ? app_->GetMainFrame() : nullptr;
    plat::ChildFrame* child = mainFrame ? mainFrame->GetActiveChild() : nullptr;
    plat::Window* control = child ? plat::FindShownControl(*child, id) : nullptr;
    const std::string shown = control ? Utf8(OneLine(control->GetWindowText())) : std::string();
    const bool found = control && shown.find(want) != std::string::npos;
    const bool late = std::chrono::steady_clock::now() - since > std::chrono::milliseconds(ms);
    if (!found && !late) return;
    waiting = false;
    lines_.pop_front();
    Say("waittext: " + std::to_string(id) + (found ? " | shown" : " | timed out") + " | text: " + shown);
    return;
  }
  // Holds the remaining lines until the editors' idle calculations are done
  // (two minutes at most).
  if (line == "settle" && DFTEditorStepsPending() && ++settleWaits_ < 2400) return;
  // Holds the remaining lines until the result import's run has ended (two
  // minutes at most).
  if (line == "importdone") {
    static int importWaits = 0;
    const NRestImport::CUpdateDlg* d = NRestImport::GetOpenImportDialog();
    if (d && d->IsRunning() && ++importWaits < 2400) return;
    importWaits = 0;
  }
  settleWaits_ = 0;
  // Holds the remaining lines until a report window is on the screen.
  if (line == "reportshown") {
    const auto& frames = GetReportFrames();
    const bool shown = !frames.empty() && frames.back()->IsWindowVisible();
    if (!shown && ++reportShownWaits_ < 12000) return;
    reportShownWaits_ = 0;
  }
  if ((line.rfind("reporttext ", 0) == 0 || line.rfind("reportbutton ", 0) == 0) && GetReportFrames().empty() &&
      ++reportWaits_ < 100)
    return;
  reportWaits_ = 0;
  lines_.pop_front();
  struct SInStep {
    bool& flag;
    explicit SInStep(bool& f) : flag(f) { flag = true; }
    ~SInStep() { flag = false; }
  } inStep(inStep_);
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
  CMainFrameBase* frame = app_ ? app_->GetMainFrame() : nullptr;
  CQdMenu* menu = app_ ? app_->GetMenu() : nullptr;
  int number = 0;  // the id or code of the verbs that take one
  Say("step: " + line);
  // A command is chosen as a person chooses it: the menu opens first (its
  // enabling rules run), and a greyed item cannot be chosen.
  auto choose = [menu](int id) {
    if (!menu) return;
    menu->AnnounceOpening(-1);
    menu->AnnounceOpening(0);
    if (!menu->Choose(id)) Say("greyed: " + std::to_string(id));
  };
  if (verb == "open" || verb == "saveas") {
    answers_.push_back(arg);
    choose(verb == "open" ? ID_FILE_OPEN : ID_FILE_SAVE_AS);
  } else if (verb == "clipboard" && !arg.empty()) {
    std::string text;
    if (plat::ReadFile(arg, text) != 0) Say("failed clipboard: " + arg);
    else plat::SetClipboardText(plat::Utf8ToUtf16(text));
  } else if (verb == "reply" && (arg == "yes" || arg == "no" || arg == "ok" || arg == "none")) {
    Replies().push_back(arg);
  } else if (verb == "command" && ScriptNumber(arg, number)) {
    choose(number);
  } else if (verb == "click" && ScriptNumber(arg, number)) {
    plat::ChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
    plat::Window* control = child ? child->GetDlgItem(number) : nullptr;
    // Pages of one window may share ids: a button on a page out of view
    // gives way to the one of the page in view.
    if (control && !control->IsWindowVisible())
      if (plat::Window* shown = plat::FindShownControl(*child, number)) control = shown;
    if (!control || !control->IsWindowEnabled()) Say("greyed: " + arg);
    else *clickPending_ = control->PostMnemonic([pending = clickPending_] { *pending = false; });
  } else if (verb == "where" && ScriptNumber(arg, number)) {
    // Where a person finds the control on the screen, for a click from outside.
    plat::ChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
    plat::Window* control = child ? plat::FindShownControl(*child, number) : nullptr;
    int l = 0, t = 0, r = 0, b = 0;
    if (!control || !plat::GetControlScreenRect(*control, l, t, r, b))
      Say("where: " + arg + " | not shown");
    else
      Say("where: " + arg + " | " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
          std::to_string(b) + " | needs " + std::to_string(plat::GetControlNeededWidth(*control)) +
          (plat::IsControlUncovered(*control) ? "" : " | covered"));
  } else if (verb == "reportbutton" && ScriptNumber(arg, number)) {
    const auto& frames = GetReportFrames();
    CReportModelFrame* last = frames.empty() ? nullptr : frames.back();
    CReportModelViewToolBar* bar = last && last->GetView() ? last->GetView()->GetToolBar() : nullptr;
    plat::Window* button = bar ? bar->GetDlgItem(number) : nullptr;
    if (!button || !button->IsWindowEnabled()) Say("greyed: " + arg);
    else *clickPending_ = button->PostMnemonic([pending = clickPending_] { *pending = false; });
  } else if (verb == "reporttext" && !arg.empty()) {
    const auto& frames = GetReportFrames();
    CReportModelFrame* last = frames.empty() ? nullptr : frames.back();
    if (!last || !last->GetView() || !last->GetView()->GetModel()) {
      Say("reporttext: no report window");
    } else {
      const std::u16string text = BuildReportModelText(*last->GetView()->GetModel());
      plat::WriteFileAtomic(arg, CStr(text).ToUtf8());
      Say("reporttext: " + arg);
    }
  } else if (verb == "reportlines") {
    // The straight lines drawn over each graph of the newest report window
    // (fit lines and markers), which its text leaves out: one line each,
    // "line: <graph title> | <colour RRGGBB> | y(0) <a> | slope <b>".
    const auto& frames = GetReportFrames();
    CReportModelFrame* last = frames.empty() ? nullptr : frames.back();
    if (!last || !last->GetView() || !last->GetView()->GetModel()) {
      Say("reportlines: no report window");
    } else {
      size_t count = 0;
      const CReportModel& model = *last->GetView()->GetModel();
      for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it)
        for (auto item = (*it)->ItemsBegin(); item != (*it)->ItemsEnd(); ++item) {
          const auto* graph = dynamic_cast<const CReportGraphData*>(item->get());
          if (!graph) continue;
          for (const auto& line : graph->GetLines()) {
            if (!line || !line->visible || line->Kind() != CReportGraphLine::Polynomial) continue;
            const double a = line->GetPolynomial().Evaluate(0), b = line->GetPolynomial().Evaluate(1) - a;
            char colour[8];
            std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(line->colour) & 0xFFFFFFu);
            std::ostringstream t;
            t.imbue(std::locale::classic());
            t.precision(8);
            t << "line: " << graph->GetTitleItem()->GetText().ToUtf8() << " | " << colour << " | y(0) " << a
              << " | slope " << b;
            Say(t.str());
            ++count;
          }
        }
      Say("reportlines: " + std::to_string(count));
    }
  } else if (verb == "reportshown") {
    const auto& frames = GetReportFrames();
    CReportModelFrame* last = frames.empty() ? nullptr : frames.back();
    if (!last || !last->IsWindowVisible()) {
      Say("reportshown: no report window");
    } else {
      // Painted now, as the screen shows it, so the time it takes counts.
      last->UpdateNow();
      const CReportModel* model = last->GetView() ? last->GetView()->GetModel().get() : nullptr;
      Say("reportshown: " + Utf8(last->GetWindowText()) +
          " | pages: " + std::to_string(model ? model->GetPageCount() : 0));
    }
  } else if (IsControlVerb(line)) {
    // On the active document window (its editor's controls).
    plat::ChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
    if (!child) Say(verb + ": no document window");
    else RunControlStep(*child, verb, arg);
  } else if (verb == "view" || verb == "tab" || verb == "range" || verb == "drag" || verb == "ctrlclick" || verb == "resize" || verb == "framesize" ||
             verb == "page" || verb == "interactivetext" || verb == "window" || verb == "graphmouse" || verb == "graphkey" ||
             verb == "graphmenu" || verb == "graphcurves") {
    RunWindowStep(verb, arg);
  } else if (verb == "importdialog" || verb == "importwarnings") {
    // A control verb on the result import's dialog, or on the warnings
    // dialog of its last run.
    NRestImport::CUpdateDlg* d = NRestImport::GetOpenImportDialog();
    plat::Window* target = d;
    if (d && verb == "importwarnings") target = d->GetWarningsDialog();
    const auto inner = arg.find(' ');
    const std::string innerVerb = arg.substr(0, inner);
    if (!target || !target->Exists() || !IsControlVerb(arg)) Say(verb + ": no dialog");
    else RunControlStep(*target, innerVerb, inner == std::string::npos ? std::string() : arg.substr(inner + 1));
  } else if (verb == "unitdialog") {
    // A control verb on the unit dialog, which stays open beside the windows.
    CUnitSelDlg* d = CBaseUnitsDialogHandler::Get().GetOpenDialog();
    const auto inner = arg.find(' ');
    const std::string innerVerb = arg.substr(0, inner);
    if (!d || !d->Exists() || !IsControlVerb(arg)) Say(verb + ": no dialog");
    else RunControlStep(*d, innerVerb, inner == std::string::npos ? std::string() : arg.substr(inner + 1));
  } else if (verb == "importdone") {
    const NRestImport::CUpdateDlg* d = NRestImport::GetOpenImportDialog();
    Say(std::string("importdone: ") + (d && d->IsRunning() ? "still running" : "done"));
  } else if (verb == "settle") {
    Say(std::string("settle: ") + (DFTEditorStepsPending() ? "still busy" : "done"));
  } else if (verb == "fail") {
    throw std::runtime_error("scripted failure");
  } else if (verb == "drop" && !arg.empty()) {
    // Files dropped on the main window, each native path in quotes.
    std::vector<std::string> paths;
    for (size_t at = arg.find('"'); at != std::string::npos;) {
      const size_t end = arg.find('"', at + 1);
      if (end == std::string::npos) break;
      paths.push_back(arg.substr(at + 1, end - at - 1));
      at = arg.find('"', end + 1);
    }
    if (frame) frame->DeliverDroppedFiles(paths);
  } else if (verb == "maximise" || verb == "minimise") {
    // The active document window's maximise or minimise button.
    plat::ChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
    if (!child) Say(verb + ": no document window");
    else if (verb == "maximise") child->Maximize();
    else child->Minimize();
  } else if (verb == "frames") {
    // Every document window as a person sees it: its title, where it lies
    // in the client area (and the area's size), maximised, minimised or
    // neither, and which one is active and holds the keyboard focus (what
    // typing reaches).
    plat::Window* focus = plat::GetFocusWindow();
    plat::ChildFrame* active = frame ? frame->GetActiveChild() : nullptr;
    const plat::Size area = frame ? frame->GetChildAreaSize() : plat::Size{};
    Say("frames: area " + std::to_string(area.cx) + " " + std::to_string(area.cy));
    for (plat::ChildFrame* c : frame ? frame->GetChildFrames() : std::vector<plat::ChildFrame*>()) {
      if (!c->IsFrameVisible()) continue;
      bool holdsFocus = plat::HoldsKeyboardFocus(*c);
      for (plat::Window* w = focus; w && !holdsFocus; w = w->GetParent()) holdsFocus = w == c;
      const plat::Rect r = c->GetFrameRect();
      Say("frame: " + Utf8(c->GetWindowText()) + " | " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
          std::to_string(r.right) + " " + std::to_string(r.bottom) +
          (c->IsMaximized() ? " | maximised" : c->IsMinimized() ? " | minimised" : " | normal") +
          (c == active ? " | active" : "") + (holdsFocus ? " | focus" : ""));
    }
  } else if (verb == "statusbar") {
    // The main window's status bar as a person reads it, and the active
    // document window's own status line when it has one.
    std::string text = "statusbar: " + (frame ? Utf8(frame->GetStatusText()) : std::string());
    if (auto* view = dynamic_cast<CQdViewFrame*>(frame ? frame->GetActiveChild() : nullptr);
        view && view->GetStatusBar().Exists())
      text += " | window: " + Utf8(view->GetStatusBar().GetSimpleText());
    Say(text);
  } else if (verb == "close") {
    if (frame) frame->SendClose();
  } else {
    CannotRun(line);
  }
}
