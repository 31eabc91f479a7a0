// Opening a file or a web address with the desktop's default program (in
// place of the shell's default action). The answer follows the classic
// convention the callers check: above 32 when the program was started, else
// an error number (2 file not found, 31 no program for this kind of file).
#pragma once
#include <functional>
#include <string>

namespace plat {

enum : int { kOpenStarted = 42, kOpenFileNotFound = 2, kOpenNoAssociation = 31 };

// A native path (must exist) or an absolute URL ("https://...").
int OpenWithDesktop(const std::string& pathOrUrl);
// Tests replace the desktop's opener (true: a program took the target).
void SetDesktopOpenerForTests(std::function<bool(const std::string& target)> opener);

}  // namespace plat
