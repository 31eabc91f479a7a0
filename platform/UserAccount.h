// The platform account this process runs under: the user of the real uid,
// looked up in the account database (never taken from the environment, which
// the user can set to anything).
#pragma once
#include <string>

namespace plat {

struct PlatformAccount {
  bool known = false;          // false when the uid has no account entry
  unsigned uid = 0;
  std::string name;            // login name (UTF-8); the uid in decimal when unknown
  bool isAdministrator = false;  // uid 0, or a member of "sudo", "wheel" or "admin"
};

PlatformAccount CurrentAccount();
// The same for any uid (tests, and the lookup behind CurrentAccount).
PlatformAccount AccountOfUid(unsigned uid);

}  // namespace plat
