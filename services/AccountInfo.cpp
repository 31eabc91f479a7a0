#include "services/AccountInfo.h"

#include <boost/format.hpp>

#include "core/Log.h"
#include "platform/Clock.h"
#include "services/PlatformAccounts.h"
#include "services/SettingsAccess.h"

namespace {

bool (*g_appFlagReader)(int) = nullptr;

CStr Fill(unsigned id, const CStr& a) {
  try {
    return CStr(boost::wformat(CStr(id).ToWide()) % a.ToWide());
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

}  // namespace

CAccountInfo::CAccountInfo() { SetEnvironment({}); }

CAccountInfo& CAccountInfo::Instance() {
  static CAccountInfo record;
  return record;
}

void CAccountInfo::SetEnvironment(Environment env) {
  if (!env.isGroupMember) env.isGroupMember = NAccounts::IsLocalGroupMember;
  if (!env.isSuperUser) env.isSuperUser = NAccounts::IsSuperUser;
  if (!env.nowMs) env.nowMs = plat::MonotonicMs;
  env_ = std::move(env);
}

void CAccountInfo::Reset() {
  for (CStr& t : texts_) t.Empty();
  status_ = kNoRefusal;
  accountType_ = kUndetermined;
  editReports_ = previewPreAnalysis_ = false;
  renewalDueMs_ = -1;
}

CStr GetAdministratorsGroup(ISettingsAccess* installation) {
  CStr group;
  if (installation)
    group = installation->ReadSectionString(NSecurity::kPrivateSection, NSecurity::kKeyAdministratorsGroup, 100,
                                            kDefaultAdministratorsGroup);
  return group.IsEmpty() ? CStr(kDefaultAdministratorsGroup) : group;
}

bool CAccountInfo::IsMember(const CStr& account, const CStr& group) const {
  return !account.IsEmpty() && !group.IsEmpty() && env_.isGroupMember(account, group);
}

bool CAccountInfo::IsAdministratorAccountName(const CStr& account) const {
  // The superuser is a local administrator whatever its groups.
  return !account.IsEmpty() &&
         (env_.isSuperUser(account) || IsMember(account, GetAdministratorsGroup(env_.installation)));
}

void CAccountInfo::Assign(const CStr& loggedOnUser, const CStr& loggedOnDomain, const CStr& applicationUser,
                          const CStr& applicationDomain, const CStr& developerGroup, const CStr& analystGroup,
                          const CStr& repositoryFolder) {
  texts_[LoggedOnUser] = loggedOnUser;
  texts_[LoggedOnDomain] = loggedOnDomain;
  texts_[ApplicationUser] = applicationUser;
  texts_[ApplicationDomain] = applicationDomain;
  texts_[DeveloperGroup] = developerGroup;
  texts_[AnalystGroup] = analystGroup;
  texts_[RepositoryFolder] = repositoryFolder;

  if (env_.installation) {
    editReports_ = env_.installation->ReadSectionInt(NSecurity::kPrivateSection, u"CanAnalystsEditReports", 0) != 0;
    previewPreAnalysis_ =
        env_.installation->ReadSectionInt(NSecurity::kPrivateSection, u"CanAnalystsPreviewPreAnalysisFiles", 0) != 0;
  } else {
    editReports_ = previewPreAnalysis_ = false;
  }

  // Decided afresh from these texts: a record assigned before (the person's
  // variables, then the credential file) keeps nothing of that decision.
  status_ = kNoRefusal;
  accountType_ = kUndetermined;
  const bool a = IsAdministratorAccountName(loggedOnUser);
  const bool b = IsAdministratorAccountName(applicationUser);
  const bool d = IsMember(loggedOnUser, developerGroup);
  const bool n = IsMember(loggedOnUser, analystGroup);
  const bool c = IsMember(applicationUser, developerGroup) || IsMember(applicationUser, analystGroup);
  if (a)
    status_ = kLoggedOnIsAdmin;
  else if (b)
    status_ = kApplicationIsAdmin;
  else if (d && n)
    status_ = kBothGroups;
  else if (!d && !n)
    status_ = kNoGroup;
  else if (c)
    status_ = kApplicationInGroup;
  else
    accountType_ = d ? kAdministrator : kAnalyst;

  renewalDueMs_ = env_.nowMs() + kRenewalMs;
  SetLogSource(loggedOnUser, GetAccountTypeText());
}

void CAccountInfo::AssignPlatformUser(const CStr& loggedOnUser) {
  texts_[LoggedOnUser] = loggedOnUser;
  SetLogSource(loggedOnUser, GetAccountTypeText());
}

void CAccountInfo::PollRenewal() {
  if (renewalDueMs_ < 0 || env_.nowMs() < renewalDueMs_) return;
  renewalDueMs_ = -1;  // fires once per Assign
  if (renewal_) renewal_(*this);
}

CStr CAccountInfo::GetStatusText() const {
  if (status_ >= 0 && status_ <= 3) return Fill(IDS_STATUS_LOGGED_ON_ADMIN + status_, texts_[LoggedOnUser]);
  if (status_ == kApplicationInGroup) return Fill(IDS_STATUS_APPLICATION_IN_GROUP, texts_[ApplicationUser]);
  return CStr();
}

CStr CAccountInfo::GetAccountTypeText() const {
  switch (accountType_) {
    case kAdministrator: return CStr(IDS_ACCOUNT_TYPE_ADMINISTRATOR);
    case kAnalyst: return CStr(IDS_ACCOUNT_TYPE_ANALYST);
    default: return CStr(IDS_ACCOUNT_TYPE_UNKNOWN);
  }
}

void SetAppFlagReader(bool (*reader)(int)) { g_appFlagReader = reader; }

bool IsAnalystAccount() { return CAccountInfo::Instance().GetAccountType() == CAccountInfo::kAnalyst; }
bool IsAdministratorAccount() { return CAccountInfo::Instance().GetAccountType() == CAccountInfo::kAdministrator; }
bool IsAdministratorOrType300(uint16_t type) { return IsAdministratorAccount() || type == 300; }
bool CanAnalystEditReports() { return IsAnalystAccount() && CAccountInfo::Instance().AnalystsMayEditReports(); }
bool CanAnalystPreviewPreAnalysisFiles() {
  return IsAnalystAccount() && CAccountInfo::Instance().AnalystsMayPreviewPreAnalysisFiles();
}
bool MayUseAdministratorCommands() {
  bool logOnMode = g_appFlagReader && g_appFlagReader(7);
  return !(logOnMode && !IsAdministratorAccount());
}

CStr GetUserDisplayName() {
  const CAccountInfo& r = CAccountInfo::Instance();
  const CStr& user = r.GetText(CAccountInfo::LoggedOnUser);
  if (user.IsEmpty()) return CStr(IDS_NO_USER_LOGGED_ON);
  return CStr(boost::wformat(L"%s (%s)") % user.ToWide() % r.GetAccountTypeText().ToWide());
}

CStr GetCustomRepositoryDir() { return CAccountInfo::Instance().GetText(CAccountInfo::RepositoryFolder); }
