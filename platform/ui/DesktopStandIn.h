// The person at the desktop replaced by the program itself, for the
// scripted mode that drives the real program from a script: every modal
// dialog and message box that no test script handles is handed to the
// stand-in once it shows, instead of waiting for a click. The dialog
// function must end the dialog it is given (EndDialog, or Accept for a file
// dialog), unless the dialog ends by itself (Dialog::EndsByItself), which it
// may leave up as a person who waits does; the message-box function answers the button id. The progress
// function sees every step of a progress dialog and may cancel it.
#pragma once
#include <functional>

namespace plat {

class Dialog;
class ProgressDialog;
struct MessageBoxInfo;

// What a stand-in's messageBox answers to leave the box up, as a person who
// does not answer: it ends with a click or when it is cancelled.
inline constexpr int kBoxLeftOpen = -1;

struct DesktopStandIn {
  std::function<void(Dialog&)> dialog;
  std::function<int(const MessageBoxInfo&)> messageBox;
  std::function<void(ProgressDialog&)> progress;
};

// Empty functions take the person back.
void SetDesktopStandIn(DesktopStandIn standIn);
const DesktopStandIn& GetDesktopStandIn();

}  // namespace plat
