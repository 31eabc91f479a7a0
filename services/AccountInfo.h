// CAccountInfo: the process-wide record of who uses the program and in which
// role (analyst or administrator), with two options that widen what analysts
// may do. It is filled only by the log-on mode; with that mode off it keeps
// its initial state, and every query gives that state's answer.
#pragma once
#include <cstdint>
#include <functional>

#include "core/Str.h"

class ISettingsAccess;

class CAccountInfo {
 public:
  enum Text {
    LoggedOnUser,
    LoggedOnDomain,
    ApplicationUser,
    ApplicationDomain,
    DeveloperGroup,  // members are administrators
    AnalystGroup,    // members are analysts
    RepositoryFolder,
    TextCount
  };
  enum Status { kLoggedOnIsAdmin = 0, kApplicationIsAdmin = 1, kBothGroups = 2, kNoGroup = 3,
                kApplicationInGroup = 4, kNoRefusal = 5 };
  enum Type { kAnalyst = 0, kAdministrator = 1, kUndetermined = 2 };

  // What Assign needs of the platform and the installation; the defaults use
  // the system's account database and the monotonic clock.
  struct Environment {
    ISettingsAccess* installation = nullptr;  // the settings file beside the program
    std::function<bool(const CStr& account, const CStr& group)> isGroupMember;
    std::function<bool(const CStr& account)> isSuperUser;
    std::function<int64_t()> nowMs;
  };

  CAccountInfo();
  static CAccountInfo& Instance();

  void SetEnvironment(Environment env);
  // Stores the seven texts and decides status, account type and role options.
  void Assign(const CStr& loggedOnUser, const CStr& loggedOnDomain, const CStr& applicationUser,
              const CStr& applicationDomain, const CStr& developerGroup, const CStr& analystGroup,
              const CStr& repositoryFolder);
  // Without the log-on mode: the person is the account the program runs
  // under, as the system gives it. Only the name is stored (no roles are
  // decided: the account type stays undetermined), and every later entry of
  // the event log and every signed sample-log entry carries it.
  void AssignPlatformUser(const CStr& loggedOnUser);
  // The refusal text of the current status; empty when there is none.
  CStr GetStatusText() const;
  CStr GetAccountTypeText() const;

  const CStr& GetText(Text which) const { return texts_[which]; }
  int32_t GetStatus() const { return status_; }
  int32_t GetAccountType() const { return accountType_; }
  bool AnalystsMayEditReports() const { return editReports_; }
  bool AnalystsMayPreviewPreAnalysisFiles() const { return previewPreAnalysis_; }

  // The renewal of the application user's credentials, once, 24 hours after
  // Assign. The timer service of the UI thread calls PollRenewal.
  void SetRenewalCallback(std::function<void(CAccountInfo&)> callback) { renewal_ = std::move(callback); }
  void PollRenewal();
  bool IsRenewalPending() const { return renewalDueMs_ >= 0; }

  // Back to the initial state (tests, and a process that leaves log-on mode).
  void Reset();

  static constexpr int64_t kRenewalMs = 86'400'000;

 private:
  bool IsAdministratorAccountName(const CStr& account) const;
  bool IsMember(const CStr& account, const CStr& group) const;

  CStr texts_[TextCount];
  int32_t status_ = kNoRefusal;
  int32_t accountType_ = kUndetermined;
  bool editReports_ = false;
  bool previewPreAnalysis_ = false;
  int64_t renewalDueMs_ = -1;
  std::function<void(CAccountInfo&)> renewal_;
  Environment env_;
};

// The group whose members are local administrators, from the installation's
// settings ("AdministratorsGroup"); "sudo" when not set.
CStr GetAdministratorsGroup(ISettingsAccess* installation);
inline constexpr char16_t kDefaultAdministratorsGroup[] = u"sudo";

// Queries over the process-wide record (UI thread; they never fail).
bool IsAnalystAccount();
bool IsAdministratorAccount();
bool IsAdministratorOrType300(uint16_t documentTypeId);
bool CanAnalystEditReports();
bool CanAnalystPreviewPreAnalysisFiles();
bool MayUseAdministratorCommands();
CStr GetUserDisplayName();
CStr GetCustomRepositoryDir();

// The application flags live in the application shell; it installs their
// reader here so that MayUseAdministratorCommands sees flag 7 (log-on mode).
void SetAppFlagReader(bool (*reader)(int index));

enum : unsigned {
  IDS_ACCOUNT_TYPE_UNKNOWN = 3590,
  IDS_REPORT_USER_LABEL = 3659,
  IDS_STATUS_LOGGED_ON_ADMIN = 3691,  // 3691..3694 by status 0..3
  IDS_STATUS_APPLICATION_IN_GROUP = 3709,
  IDS_ACCOUNT_TYPE_ADMINISTRATOR = 3721,
  IDS_ACCOUNT_TYPE_ANALYST = 3722,
  IDS_NO_USER_LOGGED_ON = 3723,
};
