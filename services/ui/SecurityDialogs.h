// The window side of the security code: InstallSecurityDialogs connects the
// account messages to message boxes and keeps what the password dialogs need
// of the program (the settings files, the program's name, the switches that
// waive the service-mode access code). The start-up calls it once, before the
// defaults and the log-on; the dialogs work without it, on safe defaults.
#pragma once
#include <functional>

#include "core/Str.h"

class ISettingsAccess;

namespace NSecurityUi {

struct SSecurityUiContext {
  // Caption of the account messages and of the credential prompt.
  CStr applicationName = u"zadoravo";
  // The installation's settings file (the service-mode access code); null:
  // the built-in default code.
  std::function<ISettingsAccess*()> installation;
  // The profile file (the options password).
  std::function<ISettingsAccess*()> profile;
  // True when the access code is waived for this start (application flag 4 or 5).
  std::function<bool()> skipAccessCode;
};

// Installs the message-box handler of ShowAccountMessage (a box on the
// desktop with the program's name as caption and the caller's style bits)
// unless one is installed already, and keeps the context for the dialogs.
void InstallSecurityDialogs(SSecurityUiContext context);
// Removes the handler and forgets the context (shut-down, tests).
void UninstallSecurityDialogs();
const SSecurityUiContext& GetSecurityUiContext();

ISettingsAccess* InstallationSettings();
ISettingsAccess* ProfileSettings();

// Overwrites the characters of a text that held a password, then empties it.
void WipeText(CStr& text);

}  // namespace NSecurityUi
