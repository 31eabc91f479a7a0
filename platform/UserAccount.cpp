#include "platform/UserAccount.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace plat {
namespace {

bool InAdminGroup(const char* user, gid_t primary) {
  // Groups whose members may administer the machine on the common distributions.
  static const char* const kAdminGroups[] = {"sudo", "wheel", "admin"};
  int count = 64;
  std::vector<gid_t> groups(count);
  if (getgrouplist(user, primary, groups.data(), &count) < 0) {
    if (count <= 0 || count > 65536) return false;
    groups.resize(count);
    if (getgrouplist(user, primary, groups.data(), &count) < 0) return false;
  }
  groups.resize(count);
  std::vector<char> buf(16384);
  for (gid_t g : groups) {
    group gr{};
    group* res = nullptr;
    int rc;
    while ((rc = getgrgid_r(g, &gr, buf.data(), buf.size(), &res)) == ERANGE && buf.size() < (1u << 20))
      buf.resize(buf.size() * 2);
    if (rc != 0 || !res || !res->gr_name) continue;
    for (const char* a : kAdminGroups)
      if (std::string(res->gr_name) == a) return true;
  }
  return false;
}

}  // namespace

PlatformAccount AccountOfUid(unsigned uid) {
  PlatformAccount acc;
  acc.uid = uid;
  acc.name = std::to_string(uid);
  acc.isAdministrator = uid == 0;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* res = nullptr;
  int rc;
  while ((rc = getpwuid_r(static_cast<uid_t>(uid), &pw, buf.data(), buf.size(), &res)) == ERANGE &&
         buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (rc != 0 || !res || !res->pw_name) return acc;
  acc.known = true;
  acc.name = res->pw_name;
  if (!acc.isAdministrator) acc.isAdministrator = InAdminGroup(res->pw_name, res->pw_gid);
  return acc;
}

PlatformAccount CurrentAccount() { return AccountOfUid(static_cast<unsigned>(getuid())); }

}  // namespace plat
