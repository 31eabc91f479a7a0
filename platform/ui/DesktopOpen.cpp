#include "platform/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>
#include <sys/stat.h>

#include "platform/ui/Application.h"

namespace plat {
namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool IsUrl(const std::string& s) {
  auto colon = s.find("://");
  return colon != std::string::npos && colon > 0 && s.find('/') > colon;
}

}  // namespace

int OpenWithDesktop(const std::string& target) {
  if (target.empty()) return kOpenFileNotFound;
  const bool url = IsUrl(target);
  if (!url) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return kOpenFileNotFound;
  }
  if (Opener()) return Opener()(target) ? kOpenStarted : kOpenNoAssociation;
  EnsureGuiApplication();
  QUrl u = url ? QUrl(QString::fromStdString(target)) : QUrl::fromLocalFile(QString::fromStdString(target));
  return QDesktopServices::openUrl(u) ? kOpenStarted : kOpenNoAssociation;
}

void SetDesktopOpenerForTests(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace plat
