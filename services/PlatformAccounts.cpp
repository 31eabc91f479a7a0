#include "services/PlatformAccounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "platform/Locale.h"
#include "platform/UserAccount.h"

namespace NAccounts {
namespace {

// Buffer size for the reentrant database calls; grown on ERANGE.
constexpr size_t kFirstBuffer = 4096;
constexpr size_t kMaxBuffer = 1 << 20;

bool LookUpName(const std::string& name, uid_t& uid, gid_t& gid) {
  std::vector<char> buf(kFirstBuffer);
  for (;;) {
    passwd pw{}, *res = nullptr;
    int e = ::getpwnam_r(name.c_str(), &pw, buf.data(), buf.size(), &res);
    if (e == ERANGE && buf.size() < kMaxBuffer) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (e != 0 || !res) return false;
    uid = pw.pw_uid;
    gid = pw.pw_gid;
    return true;
  }
}

bool LookUpGroup(const std::string& name, gid_t& gid, std::vector<std::string>& members) {
  std::vector<char> buf(kFirstBuffer);
  for (;;) {
    group gr{}, *res = nullptr;
    int e = ::getgrnam_r(name.c_str(), &gr, buf.data(), buf.size(), &res);
    if (e == ERANGE && buf.size() < kMaxBuffer) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (e != 0 || !res) return false;
    gid = gr.gr_gid;
    members.clear();
    for (char** m = gr.gr_mem; m && *m; ++m) members.emplace_back(*m);
    return true;
  }
}

bool InGroupList(const std::string& user, gid_t primary, gid_t wanted) {
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 8; ++tries) {
    int n = static_cast<int>(groups.size());
    if (::getgrouplist(user.c_str(), primary, groups.data(), &n) >= 0) {
      for (int i = 0; i < n; ++i)
        if (groups[i] == wanted) return true;
      return false;
    }
    if (n <= static_cast<int>(groups.size())) n = static_cast<int>(groups.size()) * 2;
    groups.resize(static_cast<size_t>(n));
  }
  return false;
}

}  // namespace

CStr RealUserName() {
  plat::PlatformAccount a = plat::AccountOfUid(::getuid());
  return a.known ? CStr::FromUtf8(a.name) : CStr();
}

CStr EffectiveUserName() {
  plat::PlatformAccount a = plat::AccountOfUid(::geteuid());
  return a.known ? CStr::FromUtf8(a.name) : CStr();
}

CStr ComputerName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return CStr();
  std::string host(buf);
  host = host.substr(0, host.find('.'));
  return CStr::FromUtf8(host.substr(0, 30));
}

bool EqualsIgnoreCase(const CStr& a, const CStr& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i)
    if (plat::ToUpper(a.GetAt(i)) != plat::ToUpper(b.GetAt(i))) return false;
  return true;
}

bool IsLocalGroupMember(const CStr& account, const CStr& groupName) {
  if (account.IsEmpty() || groupName.IsEmpty()) return false;
  gid_t gid = 0;
  std::vector<std::string> members;
  if (!LookUpGroup(groupName.ToUtf8(), gid, members)) return false;
  std::string user = account.ToUtf8();
  uid_t uid = 0;
  gid_t primary = 0;
  if (LookUpName(user, uid, primary) && InGroupList(user, primary, gid)) return true;
  for (const std::string& m : members)
    if (EqualsIgnoreCase(CStr::FromUtf8(m), account)) return true;
  return false;
}

bool IsSuperUser(const CStr& account) {
  uid_t uid = 1;
  gid_t gid = 0;
  return !account.IsEmpty() && LookUpName(account.ToUtf8(), uid, gid) && uid == 0;
}

}  // namespace NAccounts
