#include "services/PasswordCheck.h"

#include <fcntl.h>
#include <security/pam_appl.h>
#include <shadow.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "services/PlatformAccounts.h"
#include "services/SettingsAccess.h"

namespace NSecurity {
namespace {

std::mutex g_folderLock;
std::string g_authLogFolder;

}  // namespace

CStr GetPamService(ISettingsAccess* installation) {
  CStr service;
  if (installation) service = installation->ReadSectionString(kPrivateSection, kKeyPamService, 100, kDefaultPamService);
  return service.IsEmpty() ? CStr(kDefaultPamService) : service;
}

void SetAuthLogFolder(const std::string& folder) {
  std::lock_guard<std::mutex> g(g_folderLock);
  g_authLogFolder = folder;
}

std::string GetAuthLogPath() {
  std::lock_guard<std::mutex> g(g_folderLock);
  return plat::JoinPath(g_authLogFolder.empty() ? plat::ConfigDir() : g_authLogFolder, "auth.log");
}

}  // namespace NSecurity

void AppendAuthLogAt(const CStr& text, int64_t when) {
  std::string path = NSecurity::GetAuthLogPath();
  plat::FileStat st;
  int flags = O_RDWR | O_CREAT | O_CLOEXEC;
  if (plat::Stat(path, st) == 0 && st.exists && st.size > NSecurity::kAuthLogLimit)
    flags |= O_TRUNC;
  else
    flags |= O_APPEND;
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return;
  time_t t = static_cast<time_t>(when);
  char stamp[64] = {};
  tm local{};
  if (::localtime_r(&t, &local)) ::asctime_r(&local, stamp);  // ctime's form: 24 characters and a line feed
  std::string entry = std::string(stamp) + "  " + text.GetAnsi();
  const char* p = entry.data();
  size_t left = entry.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  ::close(fd);
}

void AppendAuthLog(const CStr& text) { AppendAuthLogAt(text, static_cast<int64_t>(::time(nullptr))); }

void SplitQualifiedUserName(const CStr& text, CStr& user, CStr& domain) {
  int slash = text.Find(u'\\');
  if (slash >= 0) {
    user = text.Mid(slash + 1);
    domain = text.Left(slash);
    return;
  }
  domain = NAccounts::ComputerName();
}

namespace {

CStr Filled(unsigned id, int status) {
  try {
    return CStr(boost::wformat(CStr(id).ToWide()) % status);
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

// Answers PAM's prompts: the password for hidden prompts, nothing for others.
// The reply buffers are PAM's to free; the copy of the password is wiped by PAM.
struct Conversation {
  std::string password;
};

int Converse(int count, const pam_message** msgs, pam_response** out, void* data) {
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* conv = static_cast<Conversation*>(data);
  auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    switch (msgs[i]->msg_style) {
      case PAM_PROMPT_ECHO_OFF: {
        replies[i].resp = ::strdup(conv->password.c_str());
        if (!replies[i].resp) {
          for (int j = 0; j < i; ++j) {
            if (replies[j].resp) {
              std::memset(replies[j].resp, 0, std::strlen(replies[j].resp));
              std::free(replies[j].resp);
            }
          }
          std::free(replies);
          return PAM_BUF_ERR;
        }
        break;
      }
      case PAM_PROMPT_ECHO_ON:  // the user name was given at the start; nothing else is asked
      case PAM_ERROR_MSG:
      case PAM_TEXT_INFO:
      default:
        break;
    }
  }
  *out = replies;
  return PAM_SUCCESS;
}

}  // namespace

bool IsAccountLockedStatus(int status) {
  // Too many failures (a lock-out module), an expired account, an account
  // that may not log on, or whose password has expired.
  return status == PAM_MAXTRIES || status == PAM_ACCT_EXPIRED || status == PAM_PERM_DENIED ||
         status == PAM_NEW_AUTHTOK_REQD || status == PAM_AUTHTOK_EXPIRED;
}

bool CheckUserPassword(const CStr& domain, const CStr& user, const CStr& password, const CStr& service,
                       int* status) {
  if (status) *status = PAM_USER_UNKNOWN;
  if (user.IsEmpty()) return false;
  CStr account = user;
  if (!domain.IsEmpty() && !NAccounts::EqualsIgnoreCase(domain, NAccounts::ComputerName()))
    account = domain + u"\\" + user;
  std::string name = account.ToUtf8();
  std::string serviceName = (service.IsEmpty() ? NSecurity::GetPamService(nullptr) : service).ToUtf8();

  Conversation conv;
  NSecurity::PutUtf8(password, conv.password);
  pam_conv pc{&Converse, &conv};
  pam_handle_t* pamh = nullptr;
  int rc = ::pam_start(serviceName.c_str(), name.c_str(), &pc, &pamh);
  bool ok = false;
  if (rc != PAM_SUCCESS) {
    AppendAuthLog(Filled(IDS_AUTH_START_FAILED, rc));
  } else {
    rc = ::pam_authenticate(pamh, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    if (rc != PAM_SUCCESS) {
      AppendAuthLog(Filled(IDS_AUTH_AUTHENTICATE_FAILED, rc));
    } else {
      rc = ::pam_acct_mgmt(pamh, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
      if (rc != PAM_SUCCESS) {
        AppendAuthLog(Filled(IDS_AUTH_ACCOUNT_FAILED, rc));
      } else {
        // A module may map the name to another account (as a guest mapping
        // would); only the account asked for counts.
        const void* item = nullptr;
        if (::pam_get_item(pamh, PAM_USER, &item) == PAM_SUCCESS && item &&
            name == static_cast<const char*>(item)) {
          ok = true;
        } else {
          AppendAuthLog(CStr(IDS_AUTH_OTHER_ACCOUNT));
        }
      }
    }
  }
  if (pamh) ::pam_end(pamh, rc);
  NSecurity::WipeBytes(conv.password);
  if (status) *status = ok ? 0 : rc == PAM_SUCCESS ? PAM_USER_UNKNOWN : rc;
  return ok;
}

bool CheckUserPasswordEitherDomain(const CStr& domain, const CStr& user, const CStr& password, const CStr& service,
                                   int* status) {
  int first = 0, second = 0;
  if (CheckUserPassword(CStr(), user, password, service, &first)) {
    if (status) *status = 0;
    return true;
  }
  const bool ok = CheckUserPassword(domain, user, password, service, &second);
  if (status) *status = ok ? 0 : first == PAM_USER_UNKNOWN ? second : first;
  return ok;
}

namespace NSecurity {

SPasswordExpiry ReadPasswordExpiry(const CStr& user) {
  SPasswordExpiry e;
  const std::string name = user.ToUtf8();
  spwd entry{};
  spwd* found = nullptr;
  std::vector<char> buf(4096);
  if (name.empty() || ::getspnam_r(name.c_str(), &entry, buf.data(), buf.size(), &found) != 0 || !found) return e;
  e.known = true;
  constexpr int64_t kDay = 86'400;
  if (found->sp_lstchg == 0) {
    e.expires = 0;  // the password must be changed at the next log-on
  } else if (found->sp_max < 0 || found->sp_max >= 99'999 || found->sp_lstchg < 0) {
    e.never = true;
  } else {
    e.expires = (static_cast<int64_t>(found->sp_lstchg) + found->sp_max) * kDay;
  }
  std::fill(buf.begin(), buf.end(), '\0');
  return e;
}

bool PasswordNeedsRenewal(const SPasswordExpiry& expiry, int64_t now, int checkStatus) {
  if (!expiry.known) return checkStatus == PAM_NEW_AUTHTOK_REQD || checkStatus == PAM_AUTHTOK_EXPIRED;
  if (expiry.never) return false;
  return expiry.expires - now < kRenewAhead;
}

void WipeBytes(std::string& s) {
  // Through a volatile pointer, so the wipe is not left out as a store to a
  // buffer about to be freed.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

void PutUtf8(const CStr& text, std::string& out) {
  WipeBytes(out);
  // Room for the longest form: a converted temporary moved in, or a growth
  // on the way, would leave a copy of the secret behind.
  out.reserve(text.Std().size() * 3 + 1);
  plat::AppendUtf8(out, text.Std());
}

}  // namespace NSecurity
