// CScriptedRun: the program driven by a script file instead of a person, for
// the end-to-end tests (option --script FILE). The script stands in for the
// person at the desktop: every message box is answered with its safe answer
// (OK, No, Cancel) and written to the standard output as "box: <text>"; the
// event log's popups are written as "popup: <text>"; every file dialog is
// described ("dialog: <title> | filter: <type> | folder: <folder> | name:
// <proposed name> | listed: <names>", then "filters: <type> | <type>" with
// every file type its type list offers, then "row: <cell> | <cell>" for each
// row of its list as shown) and answered with the next answer the
// script queued, or cancelled when none is queued; any other modal dialog is
// written as "dialog: <title>" and cancelled.
// The script's lines run one after the other once the main window is up:
//     settings FOLDER  (read before the start) the first start's question
//                      where the settings file is to be, answered with FOLDER
//     open PATH        the open command, its dialog answered with PATH
//     saveas PATH      the save-as command, its dialog answered with PATH
//     answer PATH      queues PATH as the answer of the next file dialog
//     answer accept    queues accepting what the next file dialog proposes
//     answer first     queues picking the first file the next dialog lists
//     answer all DIR   queues opening folder DIR and selecting every file it lists
//     answer type N A  queues choosing file type N (from 1, or the type whose
//                      pattern is N, such as *.TXT) in the next file
//                      dialog's type list, then answering it with A (any
//                      of the answers above; none cancels the dialog)
//     answer "A" "B"   queues choosing several files (native paths, quoted),
//                      in a file dialog or into the list of the file-list
//                      dialog, which is then accepted
//     answer ok        queues accepting the next dialog that is no file
//                      dialog with what it proposes (OK)
//     cancelprogress N queues pressing Cancel of the next progress dialog
//                      once N of its steps are done; every step of a
//                      progress dialog is said ("progress: <title> | N of M
//                      | <line>", then "progress: cancel")
//     reply yes|no     queues the answer of the next yes/no question
//     reply ok         queues OK as the answer of the next OK/Cancel question
//     family ID        queues choosing the document type of data id ID in the
//                      next family choice (the new-sample question)
//     clipboard PATH   puts the text of the UTF-8 file PATH on the clipboard,
//                      as text copied in another program
//     command ID       any menu command
//     click ID         clicks control ID of the active document window (its
//                      Report button, for one)
//     where ID         writes where control ID of the active document window
//                      is on the screen ("where: ID | LEFT TOP RIGHT BOTTOM |
//                      needs W", W the width its caption needs; "| covered"
//                      after it when another window lies over its middle)
//     reportbutton ID  presses button ID of the newest report window's bar
//                      (its PDF, spreadsheet, text and print buttons; waiting
//                      up to 5 s for one to open)
//     reporttext PATH  writes the text of the newest report window's document
//                      to PATH (waiting up to 5 s for one to open)
//     reportlines      writes the straight lines over each graph of the
//                      newest report window ("line: <graph title> |
//                      <colour RRGGBB> | y(0) A | slope B", then
//                      "reportlines: N")
//     reportshown      the next lines wait (ten minutes at most) until a
//                      report window is on the screen; it is painted at
//                      once and named ("reportshown: <title> | pages: N")
//     view N           chooses view N (0 overview, 1 edit view, 2... the
//                      interactive report editors) in the active document
//                      window's view chooser; view TEXT the entry of that text
//     tab TEXT         clicks the tab of that text (or the first beginning
//                      with it) of the active document window's pages
//     range P LOW HIGH the active interactive editor's graph P reports a
//                      range dragged to LOW-HIGH
//     ctrlclick X      Ctrl+click on the isotherm point of the active
//                      interactive editor nearest relative pressure X
//     graphmouse ACTION X Y  a mouse event on graph 0 of the active
//                      interactive page at the point (X, Y) in the graph's
//                      data units: move, down, up, dblclick (left button)
//                      or rup (right button released)
//     graphkey CODE    the key of that virtual-key code pressed on that graph
//     graphcurves      every curve of that graph: "curve: <title> | points:
//                      N | marks: <apex numbers of its marks> (shown|hidden)",
//                      then "graphcurves: <count>"
//     graphcurves P    the same for graph P of that page, each curve's
//                      points added ("| xy: X Y; X Y ...")
//     interactivetext PATH  writes the text of the active interactive
//                      editor's result page to PATH
//     resize W H       sizes the active document window's frame
//     framesize        says the size of the active document window's frame
//     page             says "page: <tab text> | whole|scrolls <form W H> in
//                      <room W H> | ok rows: N" of that window's page: whether
//                      it shows the form whole, and the rows of OK and
//                      Cancel on show (the window's and the form's own)
//     fail             an exception escapes a handler of the message loop
//     check ID on|off  ticks (or clears) check box ID as a person clicks it
//     check ID ENTRY on|off  the check mark of the entry of that text (or the
//                      first beginning with it; * for every entry) in check
//                      list ID
//     choose ID ENTRY  picks the entry of that text in combo or list ID
//     doubleclick ID ENTRY  double-clicks the entry of that text in list ID
//     type ID TEXT     types TEXT into field ID (replacing what it held) and
//                      leaves it
//     press ID         clicks button ID (1 is OK, 2 Cancel)
//     typein ID TEXT   types TEXT into field ID and stays in it (the next
//                      line a menu command, say)
//     focus ID         clicks into field ID, which keeps the focus
//     read ID          writes control ID's state ("read: ID | enabled |
//                      on | text: ... | selected: N | entries: [x] a; [ ] b")
//     rows ID          writes list ID's row count and headings ("rows: ID |
//                      N | columns: a; b"), then each row ("row: ID | cell
//                      | cell ...")
//     rangedrag FROM TO  the end of the selected range shown at FROM on the
//                      range graph of the dialog taken with the mouse and
//                      dropped at TO (x in the graph's units); the range it
//                      then holds is said ("rangedrag: graph LOW HIGH")
//                      These act on the modal dialog that is up: a
//                      dialog that opens runs the lines of these verbs that
//                      follow, until one ends it (press 1); one they do not
//                      end is then cancelled (or accepted after answer ok).
//                      With no dialog up, on the active document window.
//                      A greyed or hidden control: "greyed: <line>".
//     drop "A" "B"     the files (native paths, quoted) dropped on the main
//                      window
//     maximise         the active document window's maximise button
//     frames           every shown document window: "frame: <title> | LEFT
//                      TOP RIGHT BOTTOM | maximised|normal[ | active][ |
//                      focus]" after "frames: area WIDTH HEIGHT"
//     statusbar        says the main window's status bar text
//                      ("statusbar: <text>")
//     close            the main window's close
//     wait PATH        the next lines wait until the file exists
//     waittext ID MS TEXT  the next lines wait until control ID of the active
//                      document window shows TEXT (a balance reading, say), at
//                      most MS milliseconds: "waittext: ID | shown" or
//                      "| timed out", with the text it shows
//     settle           the next lines wait until the interactive editors'
//                      calculations in idle steps are done
//     importdialog VERB ...  one of the control verbs above on the result
//                      import's dialog (opened by its menu command)
//     importwarnings VERB ...  the same on the warnings dialog of its last run
//     importdone       the next lines wait until the import's run has ended
// After the last line the program goes on running like any other start.
// A line that cannot be run ends the program with "script: ..." on stderr.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include "core/FileSpec.h"

namespace plat {
class Timer;
class Dialog;
}
class CBaseApp;

class CScriptedRun {
 public:
  // Reads the script; null (with the reason on stderr) when it cannot be read.
  static std::unique_ptr<CScriptedRun> Load(const std::string& path);
  ~CScriptedRun();

  // Installs the answers of the message boxes and dialogs.
  void Install();
  // Starts running the lines from the message loop.
  void Start(CBaseApp& app);

 private:
  CScriptedRun() = default;
  void Step();
  // Notes an "answer" or "family" line for the dialogs ahead; false for any
  // other line.
  bool TakeAnswer(const std::string& line);
  void AnswerDialog(plat::Dialog& dialog);
  void RunWindowStep(const std::string& verb, const std::string& arg);

  std::deque<std::string> lines_;
  // The answers of the next file dialogs: a native path, or "accept".
  std::deque<std::string> answers_;
  // The data ids that answer the next family choices.
  std::deque<int> families_;
  // Accept the next non-file dialogs with OK.
  std::deque<int> okDialogs_;
  // Steps done at which the next progress dialogs are cancelled.
  std::deque<int> progressCancels_;
  std::string settingsFolder_;
  CBaseApp* app_ = nullptr;
  std::unique_ptr<plat::Timer> timer_;
  // Dialogs whose controls the script is working on (nested dialogs count).
  int dialogDepth_ = 0;
  bool inStep_ = false;
  // A clicked button's handlers have not yet run (the click is posted).
  // Shared with the posted click, which may outlive this run at exit.
  std::shared_ptr<bool> clickPending_ = std::make_shared<bool>(false);
  int activationWaits_ = 0;
  bool waitAnnounced_ = false;
  int reportWaits_ = 0;
  int reportShownWaits_ = 0;
  int settleWaits_ = 0;
};
