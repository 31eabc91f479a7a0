#include "services/ui/SecurityDialogs.h"

#include "platform/ui/MessageBox.h"
#include "services/AccountMessage.h"

namespace NSecurityUi {
namespace {

SSecurityUiContext& Context() {
  static SSecurityUiContext context;
  return context;
}

}  // namespace

void InstallSecurityDialogs(SSecurityUiContext context) {
  Context() = std::move(context);
  // A handler the caller put in place (a tool's, a test's) stays.
  if (HasAccountMessageBoxHandler()) return;
  SetAccountMessageBoxHandler([](const CStr& text, int type) {
    // Before the event log exists there is no main window to own the box.
    return plat::MessageBox(nullptr, text.View(), Context().applicationName.View(), static_cast<unsigned>(type));
  });
}

void UninstallSecurityDialogs() {
  SetAccountMessageBoxHandler(nullptr);
  Context() = SSecurityUiContext();
}

const SSecurityUiContext& GetSecurityUiContext() { return Context(); }

ISettingsAccess* InstallationSettings() { return Context().installation ? Context().installation() : nullptr; }

ISettingsAccess* ProfileSettings() { return Context().profile ? Context().profile() : nullptr; }

void WipeText(CStr& text) {
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, u'\0');
  text.Empty();
}

}  // namespace NSecurityUi
