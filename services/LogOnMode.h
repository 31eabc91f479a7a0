// The log-on mode of the application base: the program, started by a person,
// runs under a dedicated application account whose name and password lie in
// an enciphered credential file beside the program; the person's role follows
// from local group membership (CAccountInfo). The application switches the
// mode on only when it asks for it; with the mode off nothing here runs.
//
// The started instance learns the person and the account texts from the
// environment variables the restart puts in front of its environment; they
// count only when the process runs under the application account they name
// (the effective user id). The restart logs the application account on and
// starts the program under it through the system's switch-user program,
// driven through a pseudo-terminal: the password only ever goes to that
// program's prompt, never onto a command line or into an environment.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "services/CredentialPrompt.h"
#include "services/PasswordCheck.h"

class CAccountInfo;
class ISettingsAccess;

namespace NLogOn {

// Environment-variable names of the account texts by index (empty outside 0..6).
CStr GetAccountVariableName(int index);
// "NAME=value" of the variable and the record's text of that index.
CStr FormatAccountVariable(int index, const CAccountInfo& record);

// An environment as a list of entries, each without its terminating zero.
using EnvironmentList = std::vector<std::u16string>;
inline constexpr size_t kMaxEntryUnits = 2048;  // with the terminating zero
inline constexpr size_t kMaxBlockUnits = 5120;  // with the final zero

// Reads an environment block (entries ended by a zero, the block by two):
// at most kMaxBlockUnits units; entries shorter than kMaxEntryUnits with their
// zero are kept, then the empty ones and those beginning with "=" removed.
EnvironmentList ParseEnvironmentBlock(const std::u16string& block);
void InsertEnvironmentEntry(EnvironmentList& list, size_t position, const std::u16string& text);
struct EnvironmentBlock {
  std::u16string block;  // entries with their zeros and the final zero
  bool entryTooLong = false;
  bool blockTooLong = false;
};
EnvironmentBlock BuildEnvironmentBlock(const EnvironmentList& list);
// The account entries put in front of the inherited ones (indices 6, 4, 5, 3, 2, 1, 0 first).
EnvironmentList BuildAccountEnvironment(const CAccountInfo& record, const EnvironmentList& inherited);

// A password of the given length drawn from the platform's random source over
// its whole length, of printable ASCII characters ("!" to "~") only. Empty
// when the random source fails.
CStr MakeRandomPassword(unsigned length);

// The credential file "auinfo.sec" in the program's folder, and the key file
// of its cipher: the installation's "CredentialKeyFile" setting, a relative
// name taken in the program's folder; "auinfo.key" when not set.
CFileSpec GetCredentialFilePath();
CFileSpec GetCredentialKeyFile(ISettingsAccess* installation);
inline constexpr char16_t kDefaultCredentialKeyFile[] = u"auinfo.key";

// What the log-on needs of the program around it.
struct LogOnContext {
  ISettingsAccess* installation = nullptr;
  CFileSpec credentialFile;  // empty: GetCredentialFilePath
  CFileSpec keyFile;         // empty: GetCredentialKeyFile(installation)
  std::string cryptoLibrary; // empty: beside the program
  // Creates the event log and hands it to the log front end; the log state.
  std::function<int()> openEventLog;
  // The credential prompt (user, password, domain); true when a check passed.
  std::function<bool(CStr& user, CStr& password, CStr& domain)> prompt;
  // Sets the file subsystem's user type (1 administrator, 0 otherwise).
  std::function<void(int)> setUserType;
  // Ends the program with the code (empty: std::exit).
  std::function<void(int)> endProgram;
  // When the account's password expires (empty: the system's shadow entry);
  // when that is unknown, the account's own password-change program is asked.
  std::function<NSecurity::SPasswordExpiry(const CStr& user)> readPasswordExpiry;
  // How long a run of the switch-user program may take (0: kSwitchUserTimeoutMs).
  int switchUserTimeoutMs = 0;
};

// The switch-user program of the restart: the installation's
// "SwitchUserProgram" setting (private section), else the system's.
inline constexpr char16_t kKeySwitchUserProgram[] = u"SwitchUserProgram";
inline constexpr char kDefaultSwitchUserProgram[] = "/bin/su";
std::string GetSwitchUserProgram(ISettingsAccess* installation);

// What a run of the switch-user program came to.
struct SSwitchUserResult {
  int error = 0;  // 0 ran; kLogonFailure: account or password refused; kPasswordMustChange; else the failure's code
  bool passwordAsked = false;
  bool startEnded = false;  // a confirmed start: the instance ended before it said it came up
};
inline constexpr int kLogonFailure = 1326;
inline constexpr int kPasswordMustChange = 1330;  // asked for a new password at the log-on
inline constexpr int kPromptNotAnswered = 1223;   // asked something else that nobody can answer
inline constexpr int kStartNotConfirmed = 1067;   // the instance ended without saying it came up
inline constexpr int kSwitchUserTimedOut = 1460;  // no end and no answer in time
inline constexpr int kSwitchUserNotAbsolute = 161; // the switch-user program is not named by an absolute path
inline constexpr int kSwitchUserTimeoutMs = 120'000;
inline constexpr char kSystemShell[] = "/bin/sh";
inline constexpr char kSetSessionProgram[] = "/usr/bin/setsid";
// The started instance's word on the terminal that it came up, the name of
// the variable that gives it the terminal's descriptor, and the shell's word
// when the instance ended first ("<marker><status>]").
inline constexpr char kStartedMarker[] = "[zad-instance-started]";
inline constexpr char kStartedFdVariable[] = "ZAD_STARTED_FD";
inline constexpr char kEndedMarker[] = "[zad-instance-ended ";
// Runs the switch-user program (an absolute path) for user on a
// pseudo-terminal in the C locale, with the system shell and no descriptor
// but the terminal: answers its password prompt with password, then it runs
// command (a shell command line) under that account with the given
// environment less what lets a shell run code of its own (BASH_ENV, ENV,
// IFS and the like). A prompt after the answer, or no end within
// kSwitchUserTimeoutMs, ends the run. With confirmStart the command is a
// DetachedStartCommand and the run counts only when the instance said it
// came up. said, when given, receives what the program said after the
// answer (no password is in it: the echo was off). Returns once the program
// has ended.
SSwitchUserResult RunAsUser(const std::string& switchUser, const CStr& user, const CStr& password,
                            const std::string& command, const std::vector<std::string>& environment,
                            bool confirmStart = false, int timeoutMs = kSwitchUserTimeoutMs,
                            std::string* said = nullptr);

// The password-change program the renewal runs under the application
// account: the installation's "PasswordChangeProgram" setting (private
// section), else the system's.
inline constexpr char16_t kKeyPasswordChangeProgram[] = u"PasswordChangeProgram";
inline constexpr char kDefaultPasswordChangeProgram[] = "/usr/bin/passwd";
std::string GetPasswordChangeProgram(ISettingsAccess* installation);
inline constexpr int kPasswordChangeRefused = 86;  // asked out of order (the new one refused), or not asked for it
// When the account's password expires, as the account itself may learn it:
// its password-change program's status line ("-S": name, state, date of the
// last change, minimum, maximum, warning and inactive days), run through the
// switch-user program with the account's password. Unknown when the run or
// the line fails.
NSecurity::SPasswordExpiry ReadPasswordExpiryAsUser(const std::string& switchUser, const std::string& changeProgram,
                                                    const CStr& user, const CStr& password,
                                                    int timeoutMs = kSwitchUserTimeoutMs);
// Changes the account's password from oldPassword to newPassword the way
// the account itself may: the switch-user program logs it on with the old
// one, first running nothing. When the system makes the account change an
// expired password at that switch, that change (answered with the new
// password) is the change; otherwise changeProgram (an absolute path) runs
// there, whose questions (the current password, the new one, its
// repetition) are answered on the terminal, as RunAsUser answers the
// log-on's. A question out of that order or of another kind, an end other
// than 0, or an end without the new password asked, is a refusal, unless
// the account then logs on with the new password (the system took it).
// 0 when changed, else the reason's code.
int ChangePasswordAsUser(const std::string& switchUser, const std::string& changeProgram, const CStr& user,
                         const CStr& oldPassword, const CStr& newPassword, int timeoutMs = kSwitchUserTimeoutMs);
// The shell command that starts program detached from the terminal (its own
// session, standard streams on /dev/null, the path quoted for the shell) in
// the given locale (LC_ALL; none: unset), and waits until the instance says
// it came up or ends.
std::string DetachedStartCommand(const std::string& program, const std::optional<std::string>& locale = {});
// In an instance that a restart started: says on the descriptor it was given
// that it came up, and lets it go.
void SignalStarted();
// The inherited environment of the application account: this process's
// environment with the account's HOME, USER, LOGNAME and SHELL (error: the
// account is unknown, the list then empty).
EnvironmentList InheritedEnvironmentFor(const CStr& user, int& error);

// The seven account variables of the environment by index, each cut to its
// working buffer (names 512, domains 30, groups 99, folder 259 characters).
struct SAccountVariables {
  std::array<CStr, 7> text;
};
SAccountVariables ReadAccountVariables();
// Present: the person, the application user and both groups are named and
// the running account is that application user, compared without regard to
// case. The application account's domain is not compared: the log-on takes
// no domain, so whatever the credential file stores there is carried along.
bool AccountVariablesPresent(const SAccountVariables& variables, const CStr& runningUser);

// The start-up log-on; false ends the start-up.
bool LogOnUser(const LogOnContext& context);
// The start-up's whole log-on step: the account record's credential renewal
// is installed (LoadCredentials, once, 24 hours after the record is
// assigned), then LogOnUser and, when it passed, CheckLoggedOnUser. False
// ends the start-up.
bool StartLogOnMode(const LogOnContext& context);
// Shows message 3707 when the logged-on user or domain is unknown.
void CheckLoggedOnUser();
void ApplyAdministratorRights(const LogOnContext& context);
// Starts the program again under the application account, for the person
// who started it: reads the credential file, logs the account on (asking for
// its password again while the person wants), renews its password when due,
// builds the environment (the account variables first) and starts the
// program. Returns once the new instance runs; every failure not retried
// ends the program with exit code 1.
bool RestartAsApplicationUser(const LogOnContext& context, const CFileSpec& program, const CFileSpec& credentialFile);
// Renews the application account's password shortly before it expires: a
// random one of 20 characters, set through the system's password-change
// program run under the account (ChangePasswordAsUser: a process of another
// account, or one without administrator rights, cannot write the system's
// password file itself), stored in the credential file with the other values. True when the password was changed; password
// then holds the new one. A refused change shows 3696 and ends the program.
bool RenewApplicationUserPassword(const LogOnContext& context, const CStr& user, CStr& password, const CStr& domain,
                                  const CStr& developerGroup, const CStr& analystGroup);
// Checks the account's password the way the restart logs the account on:
// the switch-user program of the installation, asked to run nothing (a
// process of another account cannot check it itself). status: 0, or the
// run's error (kLogonFailure for a refused password). A password the system
// took but wants changed now passes (status kPasswordMustChange): the
// restart's renewal changes it.
bool CheckPasswordBySwitchUser(ISettingsAccess* installation, const CStr& user, const CStr& password, int* status);
// The same as the credential prompt takes it; the domain plays no part.
PasswordCheckFunction SwitchUserPasswordCheck(ISettingsAccess* installation);
// The prompt, then the six values stored in the credential file (3718 on failure).
bool PromptAndStoreCredentials(const LogOnContext& context, CStr& user, CStr& password, CStr& domain);
// The renewal timer's work, once 24 hours after the log-on.
void LoadCredentials(const LogOnContext& context, CAccountInfo& record);

}  // namespace NLogOn

enum : unsigned {
  IDS_LOGON_PASSWORD_RENEWED = 3670,
  IDS_LOGON_START_FAILED = 3688,
  IDS_LOGON_ADMINISTRATOR = 3672,
  IDS_LOGON_ANALYST = 3673,
  IDS_LOGON_CHANGE_FAILED = 3696,
  IDS_LOGON_NO_CREDENTIAL_FILE = 3697,
  IDS_LOGON_LOGON_FAILED = 3698,
  IDS_LOGON_START_RETRY = 3699,
  IDS_LOGON_ENVIRONMENT_TOO_LARGE = 3701,
  IDS_LOGON_ENTRY_TOO_LONG = 3702,
  IDS_LOGON_ENVIRONMENT_FAILED = 3703,
  IDS_LOGON_NO_RANDOM = 3705,
  IDS_LOGON_NO_USER = 3707,
  IDS_LOGON_READ_FAILED = 3717,
  IDS_LOGON_WRITE_FAILED = 3718,
  IDS_LOGON_RENEW_WRITE_FAILED = 3719,
  IDS_LOGON_RENEW_READ_FAILED = 3720,
  IDS_LOGON_LOG_NOT_READY = 3763,
  IDS_LOGON_SWITCH_USER_NOT_ABSOLUTE = 10626,
  IDS_LOGON_START_ENDED = 10627,
  IDS_LOGON_CHANGE_PROGRAM_NOT_ABSOLUTE = 10628,
  IDS_LOGON_RESTART_INCOMPLETE = 10629,
};
