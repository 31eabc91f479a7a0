#include "services/LogOnMode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <pwd.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <boost/format.hpp>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/CryptoLibrary.h"
#include "services/Digest.h"
#include "services/PasswordCheck.h"
#include "services/PlatformAccounts.h"
#include "services/SettingsAccess.h"

namespace NLogOn {
namespace {

// Account-variable index -> environment-variable name.
const char16_t* const AccountVariableNames[] = {
    u"VQX_LOGGEDIN_USER",          u"VQX_LOGGEDIN_USERDOMAIN",     u"VQX_APPLICATION_USER",
    u"VQX_APPLICATION_USERDOMAIN", u"VQX_CONFIRM_ANALYST_GROUP",   u"VQX_CONFIRM_DEVELOPER_GROUP",
    u"VQX_CUSTOM_REPO_DIR"};
// Variable index -> account text.
const CAccountInfo::Text kVariableText[] = {CAccountInfo::LoggedOnUser,     CAccountInfo::LoggedOnDomain,
                                            CAccountInfo::ApplicationUser,  CAccountInfo::ApplicationDomain,
                                            CAccountInfo::AnalystGroup,     CAccountInfo::DeveloperGroup,
                                            CAccountInfo::RepositoryFolder};

template <class... A>
CStr Fill(unsigned id, const A&... args) {
  try {
    boost::wformat f(CStr(id).ToWide());
    ((f % args), ...);
    return CStr(f);
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

void Warn(const CStr& text) { ShowAccountMessage(text, kAccountWarningStyle); }

void Wipe(CStr& s) {
  for (int i = 0; i < s.GetLength(); ++i) s.SetAt(i, u'\0');
  s.Empty();
}

CFileSpec ProgramFolderFile(const CStr& name) {
  CFileSpec f = CFileSpec::FromNative(plat::ProgramPath());
  f.SetFileName(name);
  return f;
}

}  // namespace

CStr GetAccountVariableName(int index) { return index >= 0 && index < 7 ? CStr(AccountVariableNames[index]) : CStr(); }

CStr FormatAccountVariable(int index, const CAccountInfo& record) {
  if (index < 0 || index >= 7) return CStr();
  // "NAME=value", as the environment holds it.
  return CStr(boost::wformat(L"%s=%s") % GetAccountVariableName(index).ToWide() %
              record.GetText(kVariableText[index]).ToWide());
}

EnvironmentList ParseEnvironmentBlock(const std::u16string& block) {
  EnvironmentList list;
  std::u16string entry;
  size_t n = std::min(block.size(), kMaxBlockUnits);
  for (size_t i = 0; i < n; ++i) {
    char16_t c = block[i];
    if (c != 0) {
      entry += c;
      continue;
    }
    if (entry.empty()) break;  // two zeros end the block
    if (entry.size() + 1 < kMaxEntryUnits) list.push_back(entry);
    entry.clear();
  }
  std::erase_if(list, [](const std::u16string& e) { return e.empty() || e[0] == u'='; });
  return list;
}

void InsertEnvironmentEntry(EnvironmentList& list, size_t position, const std::u16string& text) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), text);
}

EnvironmentBlock BuildEnvironmentBlock(const EnvironmentList& list) {
  EnvironmentBlock out;
  for (const std::u16string& e : list) {
    if (e.size() + 1 > kMaxEntryUnits) out.entryTooLong = true;
    out.block += e;
    out.block += u'\0';
  }
  out.block += u'\0';
  if (out.block.size() > kMaxBlockUnits) out.blockTooLong = true;
  return out;
}

EnvironmentList BuildAccountEnvironment(const CAccountInfo& record, const EnvironmentList& inherited) {
  // The shell keeps the last of two entries of one name: a value the person
  // set for an account variable (or for the start's descriptor) would win
  // over the restart's own, so none of them is inherited.
  EnvironmentList list;
  for (const std::u16string& e : inherited) {
    const std::u16string key = e.substr(0, e.find(u'='));
    const bool ours = key == CStr::FromUtf8(kStartedFdVariable).Std() ||
                      std::any_of(std::begin(AccountVariableNames), std::end(AccountVariableNames),
                                  [&](const char16_t* n) { return key == n; });
    if (!ours) list.push_back(e);
  }
  for (int index : {0, 1, 2, 3, 5, 4, 6}) InsertEnvironmentEntry(list, 0, FormatAccountVariable(index, record).Std());
  return list;
}

CStr MakeRandomPassword(unsigned length) {
  constexpr unsigned kFirst = 0x21, kCount = 0x7E - 0x21 + 1;  // "!" to "~"
  constexpr unsigned kLimit = 256 - 256 % kCount;              // no bias towards the first characters
  std::u16string out;
  out.reserve(length);  // grown in place: no copy of a part of it is left behind
  unsigned char buf[64];
  while (out.size() < length) {
    if (!NSecurity::RandomBytes(buf, sizeof buf)) {
      std::fill(out.begin(), out.end(), u'\0');
      return CStr();
    }
    for (unsigned char b : buf)
      if (b < kLimit && out.size() < length) out += static_cast<char16_t>(kFirst + b % kCount);
  }
  std::fill(std::begin(buf), std::end(buf), 0);
  return CStr(std::move(out));
}

CFileSpec GetCredentialFilePath() { return ProgramFolderFile(u"auinfo.sec"); }

CFileSpec GetCredentialKeyFile(ISettingsAccess* installation) {
  CStr name;
  if (installation)
    name = installation->ReadSectionString(NSecurity::kPrivateSection, NSecurity::kKeyCredentialKeyFile, 260,
                                           kDefaultCredentialKeyFile);
  if (name.IsEmpty()) name = kDefaultCredentialKeyFile;
  CFileSpec key(name);
  if (!key.IsAbsolute()) key = ProgramFolderFile(name);
  return key;
}

namespace {

CFileSpec CredentialFileOf(const LogOnContext& c) {
  return c.credentialFile.IsEmpty() ? GetCredentialFilePath() : c.credentialFile;
}
CFileSpec KeyFileOf(const LogOnContext& c) {
  return c.keyFile.IsEmpty() ? GetCredentialKeyFile(c.installation) : c.keyFile;
}
std::unique_ptr<CCryptoLibrary> OpenCrypto(const LogOnContext& c) {
  if (c.cryptoLibrary.empty()) return std::make_unique<CCryptoLibrary>(KeyFileOf(c));
  return std::make_unique<CCryptoLibrary>(c.cryptoLibrary, KeyFileOf(c));
}

int SwitchUserTimeout(const LogOnContext& c) {
  return c.switchUserTimeoutMs > 0 ? c.switchUserTimeoutMs : kSwitchUserTimeoutMs;
}

void EndProgram(const LogOnContext& c, int code) {
  if (c.endProgram)
    c.endProgram(code);
  else
    std::exit(code);
}

}  // namespace

namespace {

// checkedStatus: the outcome of a log-on of the account just made, when
// there was one. ended: set when the renewal ended the program.
bool RenewPassword(const LogOnContext& context, const CStr& user, CStr& password, const CStr& domain,
                   const CStr& developerGroup, const CStr& analystGroup, const int* checkedStatus,
                   bool* ended = nullptr) {
  auto end = [&] {
    if (ended) *ended = true;
    EndProgram(context, 1);
    return false;
  };
  // The log-on just made was asked for a new password: it is due now,
  // whatever the dates say.
  const bool mustChangeNow = checkedStatus && *checkedStatus == kPasswordMustChange;
  if (!mustChangeNow) {
    const CStr service = NSecurity::GetPamService(context.installation);
    NSecurity::SPasswordExpiry expiry =
        context.readPasswordExpiry ? context.readPasswordExpiry(user) : NSecurity::ReadPasswordExpiry(user);
    // Only administrators read the system's password file: a person's process,
    // or the account's own, asks the account's password-change program, which
    // tells the account its own password's dates.
    if (!expiry.known)
      expiry = ReadPasswordExpiryAsUser(GetSwitchUserProgram(context.installation),
                                        GetPasswordChangeProgram(context.installation), user, password,
                                        SwitchUserTimeout(context));
    // Without a readable expiry the account check says whether the password
    // must be changed now.
    int status = checkedStatus ? *checkedStatus : 0;
    if (!expiry.known && !checkedStatus) CheckUserPasswordEitherDomain(domain, user, password, service, &status);
    if (!NSecurity::PasswordNeedsRenewal(expiry, static_cast<int64_t>(::time(nullptr)), status)) return false;
  }

  CStr fresh = MakeRandomPassword(20);
  if (fresh.IsEmpty()) {
    Warn(CStr(IDS_LOGON_NO_RANDOM));
    return end();
  }
  const std::string changeProgram = GetPasswordChangeProgram(context.installation);
  if (changeProgram.empty() || changeProgram[0] != '/') {
    // A relative name would be looked up wherever the account's shell happens to run.
    Wipe(fresh);
    ShowAccountMessage(Fill(IDS_LOGON_CHANGE_PROGRAM_NOT_ABSOLUTE, CStr::FromUtf8(changeProgram).ToWide()), 0);
    return end();
  }
  if (ChangePasswordAsUser(GetSwitchUserProgram(context.installation), changeProgram, user, password, fresh,
                           SwitchUserTimeout(context)) != 0) {
    Wipe(fresh);
    Warn(Fill(IDS_LOGON_CHANGE_FAILED, user.ToWide()));
    return end();
  }
  Wipe(password);
  password = fresh;
  Wipe(fresh);
  std::array<CStr, 6> values = {user, password, domain, developerGroup, analystGroup,
                                CAccountInfo::Instance().GetText(CAccountInfo::RepositoryFolder)};
  int32_t error = 0;
  OpenCrypto(context)->Encrypt(values, CredentialFileOf(context), error);
  Wipe(values[1]);
  if (error != 0) Warn(Fill(IDS_LOGON_RENEW_WRITE_FAILED, error));
  Warn(Fill(IDS_LOGON_PASSWORD_RENEWED, user.ToWide()));
  return true;
}

}  // namespace

bool RenewApplicationUserPassword(const LogOnContext& context, const CStr& user, CStr& password, const CStr& domain,
                                  const CStr& developerGroup, const CStr& analystGroup) {
  return RenewPassword(context, user, password, domain, developerGroup, analystGroup, nullptr);
}

namespace {

// The working buffers' sizes with their terminating zero: a longer value is
// cut to what the buffer holds.
constexpr size_t kVariableBuffer[] = {513, 31, 513, 31, 100, 100, 260};

CStr ReadBoundedVariable(const CStr& name, size_t buffer) {
  const char* v = std::getenv(name.ToUtf8().c_str());
  if (!v) return CStr();
  std::u16string text = CStr::FromUtf8(std::string(v, strnlen(v, 4 * buffer))).Std();
  if (text.size() > buffer - 1) text.resize(buffer - 1);
  return CStr(std::move(text));
}

}  // namespace

std::string GetSwitchUserProgram(ISettingsAccess* installation) {
  CStr name;
  if (installation)
    name = installation->ReadSectionString(NSecurity::kPrivateSection, kKeySwitchUserProgram, 260, CStr());
  return name.IsEmpty() ? std::string(kDefaultSwitchUserProgram) : name.ToUtf8();
}

namespace {

std::string ShellQuoted(const std::string& text) {
  // Every ' becomes '\''.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace

std::string DetachedStartCommand(const std::string& program, const std::optional<std::string>& locale) {
  // The conversation with the switch-user program runs in the C locale; the
  // program gets the person's own locale back.
  std::string command = locale ? "LC_ALL=" + ShellQuoted(*locale) + " " : std::string("unset LC_ALL; ");
  // The new instance gets its own session: it must outlive the terminal the
  // log-on ran on, which goes when this instance ends. Descriptor 3 is the
  // terminal: the instance says there that it came up (SignalStarted); when
  // it ends first, the shell says with which status (setsid waits for the
  // instance when it has to fork to leave the shell's group).
  command += std::string(kStartedFdVariable) + "=3 " + kSetSessionProgram + " -w " + ShellQuoted(program) +
             " 3>&1 </dev/null >/dev/null 2>&1 & wait $!; echo \"" + kEndedMarker + "$?]\"";
  return command;
}

void SignalStarted() {
  const char* fd = std::getenv(kStartedFdVariable);
  if (!fd) return;
  const bool ours = std::strcmp(fd, "3") == 0;
  ::unsetenv(kStartedFdVariable);
  if (!ours || ::fcntl(3, F_GETFD) < 0) return;
  const std::string marker = kStartedMarker;
  (void)!::write(3, marker.data(), marker.size());
  ::close(3);
}

EnvironmentList InheritedEnvironmentFor(const CStr& user, int& error) {
  error = 0;
  EnvironmentList list;
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  const std::string name = user.ToUtf8();
  int rc = name.empty() ? ENOENT : ::getpwnam_r(name.c_str(), &pw, buf.data(), buf.size(), &found);
  if (rc != 0 || !found) {
    error = rc != 0 ? rc : ENOENT;
    return list;
  }
  // The account's own values in place of the person's.
  const std::pair<std::string, std::string> own[] = {
      {"HOME", pw.pw_dir ? pw.pw_dir : ""}, {"USER", name}, {"LOGNAME", name}, {"SHELL", pw.pw_shell ? pw.pw_shell : ""}};
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    if (std::any_of(std::begin(own), std::end(own), [&](const auto& o) { return o.first == key; })) continue;
    list.push_back(CStr::FromUtf8(entry).Std());
  }
  for (const auto& [key, value] : own) list.push_back(CStr::FromUtf8(key + "=" + value).Std());
  return list;
}

namespace {

bool EchoOff(int master) {
  struct termios t {};
  return ::tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO) == 0;
}

std::string Lower(const std::string& text) {
  std::string lower;
  lower.reserve(text.size());
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The text after the last line end when it reads as a prompt: it ends with
// ":" (blanks after it allowed). A warning line ends with its line end.
std::string PendingPrompt(const std::string& output) {
  const size_t start = output.find_last_of("\r\n");
  std::string line = output.substr(start == std::string::npos ? 0 : start + 1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return !line.empty() && line.back() == ':' ? line : std::string();
}

bool IsPasswordPrompt(const std::string& prompt) { return Lower(prompt).find("password") != std::string::npos; }

using NSecurity::PutUtf8;
using NSecurity::WipeBytes;

// This process's environment, for a switch-user run that is to see it
// (less what the run itself leaves out).
std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  return env;
}

bool WriteAll(int fd, const char* data, size_t size) {
  size_t off = 0;
  while (off < size) {
    const ssize_t w = ::write(fd, data + off, size - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    off += static_cast<size_t>(w);
  }
  return true;
}

// What the shell of an account may take from its environment to run code
// of the person's choosing, and the conversation's locale, which is set anew.
bool UnsafeForTheShell(const std::string& entry) {
  static const char* const names[] = {"BASH_ENV", "ENV",      "SHELLOPTS", "BASHOPTS", "IFS", "CDPATH",
                                      "GLOBIGNORE", "PS4",    "PROMPT_COMMAND", "LC_ALL", kStartedFdVariable,
                                      // What makes the program itself load code of the person's choosing.
                                      "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "PYTHONPATH", "PYTHONHOME",
                                      "LD_PRELOAD", "LD_LIBRARY_PATH"};
  const std::string key = entry.substr(0, entry.find('='));
  if (key.rfind("BASH_FUNC_", 0) == 0) return true;
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
}

int64_t NowMs() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// The code the started instance's exit status was said with, or -1.
int EndedStatus(const std::string& output) {
  const size_t at = output.find(kEndedMarker);
  if (at == std::string::npos) return -1;
  size_t i = at + std::strlen(kEndedMarker);
  int code = 0;
  bool digits = false;
  for (; i < output.size() && std::isdigit(static_cast<unsigned char>(output[i])) && code < 1000; ++i, digits = true)
    code = code * 10 + (output[i] - '0');
  return digits && i < output.size() && output[i] == ']' ? code : -1;
}

}  // namespace

namespace {

// What to type at a question of the switch-user run: 0 and the answer, or
// the error the run stops with. prompt is the question's text, or empty for
// a hidden question asked without words; answered counts the answers given.
using PromptResponder = std::function<int(const std::string& prompt, int answered, std::string& answer)>;

SSwitchUserResult Converse(const std::string& switchUser, const CStr& user, const std::string& command,
                           const std::vector<std::string>& environment, bool confirmStart, int timeoutMs,
                           const PromptResponder& respond, std::string* said = nullptr) {
  SSwitchUserResult result;
  if (switchUser.empty() || switchUser[0] != '/') {
    result.error = kSwitchUserNotAbsolute;
    return result;
  }
  // Everything the child needs is made before the fork. The account's shell
  // is the plain system shell, not whatever the person's SHELL names.
  const std::string name = user.ToUtf8();
  std::vector<std::string> args = {switchUser, "-m", "-s", kSystemShell, "-c", command, "--", name};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (const std::string& e : environment)
    if (!UnsafeForTheShell(e)) env.push_back(e);
  // The prompts and refusals are read in the C locale's words.
  env.emplace_back("LC_ALL=C");
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) {
    result.error = errno;
    return result;
  }
  if (pid == 0) {
    // Nothing this process holds open goes on to the account.
    if (::close_range(3, ~0U, 0) != 0)
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  // What the program said since it started, or since the last answer was
  // typed: the start's word may come with or without a question first (no
  // password is asked of the super-user, or where the system trusts the
  // caller).
  std::string output;
  int status = 0;
  bool ended = false;
  int answered = 0;
  const int64_t deadline = NowMs() + timeoutMs;
  // Ends the program and its conversation with the given outcome.
  auto stop = [&](int error) {
    ::close(master);  // hangs the terminal's session up
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    WipeBytes(output);
    result.error = error;
    return result;
  };
  // Answers the pending question as the responder says; false when the run
  // stopped.
  auto reply = [&](const std::string& prompt) {
    std::string text;
    const int error = respond(prompt, answered, text);
    if (error != 0) {
      WipeBytes(text);
      stop(error);
      return false;
    }
    ++answered;
    result.passwordAsked = true;
    WipeBytes(output);
    WriteAll(master, text.data(), text.size());
    WipeBytes(text);
    WriteAll(master, "\n", 1);
    return true;
  };
  for (;;) {
    if (NowMs() > deadline) return stop(kSwitchUserTimedOut);
    struct pollfd p {master, POLLIN, 0};
    const int ready = ::poll(&p, 1, 200);
    if (ready > 0) {
      char chunk[512];
      const ssize_t n = ::read(master, chunk, sizeof chunk);
      if (n > 0) {
        output.append(chunk, static_cast<size_t>(n));
        if (output.size() > 65536) {
          // A talkative program: its last words are what counts.
          std::string tail = output.substr(output.size() - 32768);
          WipeBytes(output);
          output = std::move(tail);
        }
        if (confirmStart && output.find(kStartedMarker) != std::string::npos) {
          // The instance came up on its own; the switch-user program and its
          // shell, still waiting for it, go with the terminal.
          stop(0);
          return result;
        }
        // A password question is answered at once once the echo is off: a
        // program that turns it off after saying its question throws away
        // what was typed before. Otherwise it waits for the quiet below.
        const std::string prompt = PendingPrompt(output);
        if (IsPasswordPrompt(prompt) && EchoOff(master) && !reply(prompt)) return result;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Every holder of the terminal's other side let it go (EIO). It stays
      // open until the program has ended: closing it would hang the program up.
    } else if (ready < 0 && errno == EINTR) {
      continue;
    } else if (ready == 0) {
      // Nothing said for a while: the program may have ended while
      // something it started still holds the terminal, or it waits at a
      // prompt.
      const pid_t w = ::waitpid(pid, &status, WNOHANG);
      if (w == pid) {
        ended = true;
      } else {
        const std::string prompt = PendingPrompt(output);
        // A hidden answer asked without the words of a prompt, before
        // anything was answered, is the password.
        const bool hiddenAnswer = prompt.empty() && !output.empty() && answered == 0 && EchoOff(master);
        if ((!prompt.empty() || hiddenAnswer) && !reply(prompt)) return result;
        continue;
      }
    }
    break;
  }
  if (!ended)
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  ::close(master);
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // The switch-user program ends with 1 when the account or its password
    // was refused, and says so; the account's shell refusing to run (an
    // account that may not log on) ends it with 1 as well.
    if (code == 1 && output.find("Authentication failure") != std::string::npos) result.error = kLogonFailure;
    else result.error = code;
  } else {
    result.error = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  }
  if (confirmStart && result.error == 0) {
    // The shell ended without the instance saying it came up: it ended first.
    const int code = EndedStatus(output);
    result.error = code > 0 ? code : kStartNotConfirmed;
    result.startEnded = true;
  }
  // What was said after the last answer, for a caller that reads it.
  if (said) *said = output;
  WipeBytes(output);
  return result;
}

// As HasAnyWord, but only where the word stands alone ("new" is not found
// in "renewal").
bool HasAnyWholeWord(const std::string& lower, std::initializer_list<const char*> words) {
  const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (const char* w : words) {
    const size_t n = std::strlen(w);
    for (size_t at = lower.find(w); at != std::string::npos; at = lower.find(w, at + 1))
      if ((at == 0 || !letter(lower[at - 1])) && (at + n >= lower.size() || !letter(lower[at + n]))) return true;
  }
  return false;
}

bool HasAnyWord(const std::string& lower, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

SSwitchUserResult RunAsUser(const std::string& switchUser, const CStr& user, const CStr& password,
                            const std::string& command, const std::vector<std::string>& environment,
                            bool confirmStart, int timeoutMs, std::string* said) {
  return Converse(switchUser, user, command, environment, confirmStart, timeoutMs,
                  [&](const std::string& prompt, int answered, std::string& answer) {
                    // Asked again after the answer: a question about the
                    // current or a new password means the system wants it
                    // changed first. Any other password question comes from a
                    // further check the answer did not pass (a second module
                    // asking again): the password was refused. Anything else (a
                    // code of a second factor) cannot be answered either.
                    // Nobody is there to type it.
                    if (answered > 0) {
                      if (!IsPasswordPrompt(prompt)) return kPromptNotAnswered;
                      return HasAnyWholeWord(Lower(prompt), {"new", "current"}) ? kPasswordMustChange : kLogonFailure;
                    }
                    if (!prompt.empty() && !IsPasswordPrompt(prompt)) return kPromptNotAnswered;
                    PutUtf8(password, answer);
                    return 0;
                  },
                  said);
}

namespace {

// The account's log-on: the switch-user program asked to run nothing, in
// this process's environment (less what RunAsUser leaves out).
SSwitchUserResult LogOnThroughSwitchUser(const std::string& switchUser, const CStr& user, const CStr& password,
                                         int timeoutMs = kSwitchUserTimeoutMs) {
  const std::vector<std::string> env = ThisEnvironment();
  return RunAsUser(switchUser, user, password, "exit 0", env, false, timeoutMs);
}

// The answers to a password change's questions, in this order: the
// account's password for the switch (not asked of the super-user), the
// current password again for the change, the new one and its repetition.
// Any question out of that order means the change was refused (the new
// password did not pass the system's rules, or the two did not agree):
// nothing typed again mends it.
struct SChangeAnswers {
  int oldGiven = 0, newGiven = 0, repeatGiven = 0;
};

PromptResponder ChangeResponder(SChangeAnswers& given, const CStr& oldPassword, const CStr& newPassword) {
  return [&given, &oldPassword, &newPassword](const std::string& prompt, int, std::string& answer) {
    const std::string lower = Lower(prompt);
    if (!prompt.empty() && !IsPasswordPrompt(prompt)) return kPromptNotAnswered;
    if (HasAnyWord(lower, {"retype", "re-enter", "reenter", "repeat", "again", "confirm", "verify"})) {
      if (given.newGiven != 1 || given.repeatGiven != 0) return kPasswordChangeRefused;
      ++given.repeatGiven;
      PutUtf8(newPassword, answer);
    } else if (lower.find("new") != std::string::npos) {
      if (given.newGiven != 0) return kPasswordChangeRefused;
      ++given.newGiven;
      PutUtf8(newPassword, answer);
    } else {
      if (given.newGiven != 0 || given.oldGiven >= 2) return kPasswordChangeRefused;
      ++given.oldGiven;
      PutUtf8(oldPassword, answer);
    }
    return 0;
  };
}

}  // namespace

std::string GetPasswordChangeProgram(ISettingsAccess* installation) {
  CStr name;
  if (installation)
    name = installation->ReadSectionString(NSecurity::kPrivateSection, kKeyPasswordChangeProgram, 260, CStr());
  return name.IsEmpty() ? std::string(kDefaultPasswordChangeProgram) : name.ToUtf8();
}

int ChangePasswordAsUser(const std::string& switchUser, const std::string& changeProgram, const CStr& user,
                         const CStr& oldPassword, const CStr& newPassword, int timeoutMs) {
  if (changeProgram.empty() || changeProgram[0] != '/') return kSwitchUserNotAbsolute;
  if (user.IsEmpty() || newPassword.IsEmpty()) return kPasswordChangeRefused;
  const std::vector<std::string> env = ThisEnvironment();
  // An expired password, or one the administrator wants changed now: the
  // switch-user program makes the account change it before it runs
  // anything. That change is the renewal; the password-change program,
  // run after it, would ask for the current password again and fail on it.
  // So the switch runs nothing first, and the program runs only when the
  // switch asked for no new password.
  SChangeAnswers atSwitch;
  SSwitchUserResult r = Converse(switchUser, user, "exit 0", env, false, timeoutMs,
                                 ChangeResponder(atSwitch, oldPassword, newPassword));
  if (atSwitch.newGiven == 0) {
    if (r.error != 0) return r.error;
    SChangeAnswers byProgram;
    r = Converse(switchUser, user, "exec " + ShellQuoted(changeProgram), env, false, timeoutMs,
                 ChangeResponder(byProgram, oldPassword, newPassword));
    // Ended well without being given the new password: nothing was changed.
    if (r.error == 0) return byProgram.newGiven == 1 ? 0 : kPasswordChangeRefused;
    if (byProgram.newGiven == 0) return r.error;
  } else if (r.error == 0) {
    return 0;
  }
  // The new password was typed but the run did not end well: whether the
  // system took it only a log-on with it tells. Counting a change that
  // happened as refused would lose the account's password.
  // Asked to change it again at once still means the system holds it.
  const int check = LogOnThroughSwitchUser(switchUser, user, newPassword, timeoutMs).error;
  if (check == 0 || check == kPasswordMustChange) return 0;
  return r.error != 0 ? r.error : kPasswordChangeRefused;
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool ParseNumber(const std::string& text, int64_t& value) {
  if (text.empty() || text.size() > 9) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  if (text[0] == '-') value = -value;
  return true;
}

// A date of the status line, "YYYY-MM-DD" or "MM/DD/YYYY", in days since 1970.
bool ParseStatusDate(const std::string& text, int64_t& days) {
  int64_t y = 0, m = 0, d = 0;
  const bool iso = text.size() == 10 && text[4] == '-' && text[7] == '-';
  const bool us = text.size() == 10 && text[2] == '/' && text[5] == '/';
  if (iso) {
    if (!ParseNumber(text.substr(0, 4), y) || !ParseNumber(text.substr(5, 2), m) || !ParseNumber(text.substr(8, 2), d))
      return false;
  } else if (us) {
    if (!ParseNumber(text.substr(6, 4), y) || !ParseNumber(text.substr(0, 2), m) || !ParseNumber(text.substr(3, 2), d))
      return false;
  } else {
    return false;
  }
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  days = DaysFromCivil(y, m, d);
  return true;
}

NSecurity::SPasswordExpiry ParsePasswordStatus(const std::string& said, const CStr& user) {
  NSecurity::SPasswordExpiry e;
  const std::string name = user.ToUtf8();
  for (size_t at = 0; at < said.size();) {
    size_t end = said.find_first_of("\r\n", at);
    if (end == std::string::npos) end = said.size();
    std::vector<std::string> fields;
    for (size_t a = at; a < end;) {
      while (a < end && (said[a] == ' ' || said[a] == '\t')) ++a;
      size_t b = a;
      while (b < end && said[b] != ' ' && said[b] != '\t') ++b;
      if (b > a) fields.emplace_back(said.substr(a, b - a));
      a = b;
    }
    at = end + 1;
    // "NAME STATE LAST-CHANGE MIN MAX WARN INACTIVE", days for the ages.
    int64_t changed = 0, maxAge = 0;
    if (fields.size() < 5 || fields[0] != name || !ParseNumber(fields[4], maxAge)) continue;
    // Changed on the first day of 1970: it must be changed at the next
    // log-on, whatever the maximum age.
    const bool dated = ParseStatusDate(fields[2], changed);
    if (dated && changed == 0) {
      e.known = true;
      e.expires = 0;
      return e;
    }
    if (maxAge < 0 || maxAge >= 99'999) {
      e.known = e.never = true;
      return e;
    }
    if (!dated) continue;
    e.known = true;
    e.expires = (changed + maxAge) * 86'400;
    return e;
  }
  return e;
}

}  // namespace

NSecurity::SPasswordExpiry ReadPasswordExpiryAsUser(const std::string& switchUser, const std::string& changeProgram,
                                                    const CStr& user, const CStr& password, int timeoutMs) {
  if (changeProgram.empty() || changeProgram[0] != '/' || user.IsEmpty()) return {};
  const std::vector<std::string> env = ThisEnvironment();
  std::string said;
  const SSwitchUserResult r = RunAsUser(switchUser, user, password, "exec " + ShellQuoted(changeProgram) + " -S", env,
                                        false, timeoutMs, &said);
  NSecurity::SPasswordExpiry e = r.error == 0 ? ParsePasswordStatus(said, user) : NSecurity::SPasswordExpiry{};
  WipeBytes(said);
  return e;
}

bool CheckPasswordBySwitchUser(ISettingsAccess* installation, const CStr& user, const CStr& password, int* status) {
  const SSwitchUserResult r = user.IsEmpty() ? SSwitchUserResult{kLogonFailure}
                                             : LogOnThroughSwitchUser(GetSwitchUserProgram(installation), user, password);
  if (status) *status = r.error;
  // Asked for a new password after this one: the system took it. The
  // restart renews it next; refusing it here would leave the person no
  // password that passes.
  return r.error == 0 || r.error == kPasswordMustChange;
}

PasswordCheckFunction SwitchUserPasswordCheck(ISettingsAccess* installation) {
  return [installation](const CStr&, const CStr& user, const CStr& password, int* status) {
    return CheckPasswordBySwitchUser(installation, user, password, status);
  };
}

namespace {

constexpr int kYesNoQuestion = 0x24;  // Yes/No with the question mark
constexpr int kErrorLogonFailure = kLogonFailure;
constexpr int kErrorPasswordExpired = kPasswordMustChange;
constexpr int kErrorAccountRestriction = 1327;

// The running account's own values, as the restart sends them along.
struct SRestartRecord {
  CStr user, domain, appUser, password, appDomain, developerGroup, analystGroup, folder;
  ~SRestartRecord() { Wipe(password); }
};

// The person from the system's variables (this account's name and this
// computer when they are not set); when the credential file exists, the
// application account's values from it, and the record assigned. False when
// the file cannot be read (shown with its error code).
bool ReadAccountRecord(const LogOnContext& context, const CFileSpec& credentialFile, SRestartRecord& r) {
  // The person is the account of the real user id, whatever the
  // environment says (anyone may set USERNAME), on this computer.
  r.user = NAccounts::RealUserName();
  const int userBuffer = static_cast<int>(kVariableBuffer[0] - 1);
  if (r.user.GetLength() > userBuffer) r.user = r.user.Left(userBuffer);
  r.domain = NAccounts::ComputerName();
  if (!credentialFile.FileExists()) return true;
  std::array<CStr, 6> values;
  int32_t error = 0;
  OpenCrypto(context)->Decrypt(credentialFile, values, error);
  if (error != 0) {
    Wipe(values[1]);
    Warn(Fill(IDS_LOGON_READ_FAILED, error));
    return false;
  }
  r.appUser = values[0];
  r.password = values[1];
  Wipe(values[1]);
  r.appDomain = values[2];
  r.developerGroup = values[3];
  r.analystGroup = values[4];
  r.folder = values[5].IsEmpty() ? CFileSpec::FromNative(plat::ProgramDir()).GetFullPath() : values[5];
  CAccountInfo::Instance().Assign(r.user, r.domain, r.appUser, r.appDomain, r.developerGroup, r.analystGroup, r.folder);
  return true;
}

}  // namespace

bool RestartAsApplicationUser(const LogOnContext& context, const CFileSpec& program, const CFileSpec& credentialFile) {
  const std::string switchUser = GetSwitchUserProgram(context.installation);
  const std::string programPath = program.NativePath();
  if (switchUser.empty() || switchUser[0] != '/') {
    // A relative name would be looked up wherever this process happens to run.
    ShowAccountMessage(Fill(IDS_LOGON_SWITCH_USER_NOT_ABSOLUTE, CStr::FromUtf8(switchUser).ToWide()), 0);
    EndProgram(context, 1);
    return false;
  }
  for (;;) {
    // 1. The record: the person from the system, the account from the credential file.
    SRestartRecord r;
    if (!ReadAccountRecord(context, credentialFile, r)) {
      EndProgram(context, 1);
      return false;
    }

    // 2. The account's log-on: the switch-user program asked to run nothing.
    SSwitchUserResult logon;
    if (r.appUser.IsEmpty()) logon.error = kErrorLogonFailure;
    else logon = LogOnThroughSwitchUser(switchUser, r.appUser, r.password, SwitchUserTimeout(context));
    if (logon.error != 0 && logon.error != kErrorLogonFailure && logon.error != kErrorPasswordExpired &&
        logon.error != kErrorAccountRestriction) {
      // Not the password: the switch-user program is missing or may not
      // switch, the account may not log on, or it asked what nobody can
      // answer. Typing the password again cannot mend that.
      Wipe(r.password);
      ShowAccountMessage(Fill(IDS_LOGON_START_FAILED, logon.error), 0);
      EndProgram(context, 1);
      return false;
    }
    // The system took the password but wants a new one before anything
    // runs: the renewal below makes that change (typing the same password
    // again would only be refused the same way).
    const bool mustChange = logon.error == kErrorPasswordExpired;
    if (logon.error != 0 && !mustChange) {
      // 3. Refused: the person may type the password again.
      Wipe(r.password);
      const int answer = ShowAccountMessage(
          Fill(IDS_LOGON_LOGON_FAILED, logon.error, r.appDomain.ToWide(), r.appUser.ToWide()), kYesNoQuestion);
      if (!IsLogUIReady() && answer != kIdYes) {
        EndProgram(context, 1);
        return false;
      }
      CStr user = r.appUser, password, domain = r.appDomain;
      const bool stored = PromptAndStoreCredentials(context, user, password, domain);
      Wipe(password);
      if (!stored) {
        EndProgram(context, 1);
        return false;
      }
      continue;
    }

    // 4. A password about to expire, or one the log-on was asked to change,
    // is renewed first. Whether the system wants a new one now the log-on
    // just said (this process cannot check another account's password
    // itself).
    bool renewalEnded = false;
    RenewPassword(context, r.appUser, r.password, r.appDomain, r.developerGroup, r.analystGroup, &logon.error,
                  &renewalEnded);
    if (renewalEnded) return false;

    // 5. The account's environment, inherited from this one.
    int envError = 0;
    EnvironmentList inherited = InheritedEnvironmentFor(r.appUser, envError);
    if (envError != 0) Warn(Fill(IDS_LOGON_ENVIRONMENT_FAILED, envError));
    std::u16string raw;
    for (const std::u16string& e : inherited) raw += e + u'\0';
    raw += u'\0';
    inherited = ParseEnvironmentBlock(raw);

    // 6 and 7. The account variables in front, then the block and its limits.
    const EnvironmentBlock block = BuildEnvironmentBlock(BuildAccountEnvironment(CAccountInfo::Instance(), inherited));
    if (block.entryTooLong || block.blockTooLong) {
      Warn(CStr(block.entryTooLong ? IDS_LOGON_ENTRY_TOO_LONG : IDS_LOGON_ENVIRONMENT_TOO_LARGE));
      EndProgram(context, 1);
      return false;
    }
    std::vector<std::string> env;
    std::u16string entry;
    for (char16_t c : block.block) {
      if (c != 0) {
        entry += c;
        continue;
      }
      if (entry.empty()) break;
      env.push_back(CStr(entry).ToUtf8());
      entry.clear();
    }

    // 8. The start under the account, in the person's locale; it counts once
    // the instance says it came up.
    std::optional<std::string> locale;
    for (const std::string& e : env)
      if (e.rfind("LC_ALL=", 0) == 0) locale = e.substr(7);
    const SSwitchUserResult started =
        RunAsUser(switchUser, r.appUser, r.password, DetachedStartCommand(programPath, locale), env, true,
                  SwitchUserTimeout(context));
    Wipe(r.password);
    // 9. Started.
    if (started.error == 0) return true;
    // 10. The account or its password was refused at the start.
    if (started.error == kErrorLogonFailure || started.error == kErrorPasswordExpired ||
        started.error == kErrorAccountRestriction) {
      const CStr text = Fill(IDS_LOGON_START_RETRY, started.error);
      // The prompt below names the account (it cannot be typed there), so
      // its name is kept for it.
      const CStr appUser = r.appUser, appDomain = r.appDomain;
      r.appUser.Empty();
      r.appDomain.Empty();
      if (IsLogUIReady()) {
        ShowAccountMessage(text, kYesNoQuestion);
        continue;
      }
      if (ShowAccountMessage(text, kYesNoQuestion) == kIdYes) continue;
      CStr user = appUser, password, domain = appDomain;
      const bool stored = PromptAndStoreCredentials(context, user, password, domain);
      Wipe(password);
      if (stored) continue;
      EndProgram(context, 1);
      return false;
    }
    // 11. Any other failure.
    ShowAccountMessage(Fill(started.startEnded ? IDS_LOGON_START_ENDED : IDS_LOGON_START_FAILED, started.error), 0);
    EndProgram(context, 1);
    return false;
  }
}

SAccountVariables ReadAccountVariables() {
  SAccountVariables v;
  for (int i = 0; i < 7; ++i) v.text[i] = ReadBoundedVariable(GetAccountVariableName(i), kVariableBuffer[i]);
  return v;
}

bool AccountVariablesPresent(const SAccountVariables& v, const CStr& runningUser) {
  if (v.text[0].IsEmpty() || v.text[2].IsEmpty() || v.text[4].IsEmpty() || v.text[5].IsEmpty()) return false;
  // The stored domain is not part of a log-on here (the switch-user program
  // takes an account name only), so it cannot tell this instance from one a
  // person started: requiring it to match would restart again and again.
  return NAccounts::EqualsIgnoreCase(runningUser, v.text[2]);
}

bool LogOnUser(const LogOnContext& context) {
  // The instance that the log-on started learns who started it from the
  // variables the restart put in front of its environment; they count only
  // when this process really runs under the application account they name.
  SAccountVariables v = ReadAccountVariables();
  if (v.text[6].IsEmpty()) v.text[6] = CFileSpec::FromNative(plat::ProgramDir()).GetFullPath();
  const bool present = AccountVariablesPresent(v, NAccounts::EffectiveUserName());
  CAccountInfo& record = CAccountInfo::Instance();
  // Variable order: user, domain, application user, its domain, analyst group, developer group, folder.
  record.Assign(v.text[0], v.text[1], v.text[2], v.text[3], v.text[5], v.text[4], v.text[6]);
  if (present) SignalStarted();
  if (!present && !v.text[2].IsEmpty() && NAccounts::EqualsIgnoreCase(NAccounts::EffectiveUserName(), v.text[2])) {
    // Already the application account, started by a restart whose record
    // lacks a group: another restart would find the same and start again,
    // without end.
    Warn(Fill(IDS_LOGON_RESTART_INCOMPLETE, v.text[2].ToWide()));
    return false;
  }
  if (!present) {
    // A person started the program: it starts again under the application
    // account, and this instance ends.
    RestartAsApplicationUser(context, CFileSpec::FromNative(plat::ProgramPath()), CredentialFileOf(context));
    return false;
  }
  int state = context.openEventLog ? context.openEventLog() : (IsLogUIReady() ? 3 : 1);
  if (state != 3) {
    if (state == 2) Warn(CStr(IDS_LOGON_LOG_NOT_READY));
    return false;
  }
  CStr status = record.GetStatusText();
  if (!status.IsEmpty()) {
    Warn(status);
    return false;
  }
  LogInfo(Fill(record.GetAccountType() == CAccountInfo::kAdministrator ? IDS_LOGON_ADMINISTRATOR : IDS_LOGON_ANALYST,
               v.text[1].ToWide(), v.text[0].ToWide()),
          2);
  return true;
}

bool StartLogOnMode(const LogOnContext& context) {
  CAccountInfo::Instance().SetRenewalCallback([context](CAccountInfo& record) { LoadCredentials(context, record); });
  if (!LogOnUser(context)) return false;
  CheckLoggedOnUser();
  return true;
}

void CheckLoggedOnUser() {
  const CAccountInfo& r = CAccountInfo::Instance();
  if (r.GetText(CAccountInfo::LoggedOnUser).IsEmpty() || r.GetText(CAccountInfo::LoggedOnDomain).IsEmpty())
    Warn(CStr(IDS_LOGON_NO_USER));
}

void ApplyAdministratorRights(const LogOnContext& context) {
  if (context.setUserType) context.setUserType(IsAdministratorAccount() ? 1 : 0);
}

bool PromptAndStoreCredentials(const LogOnContext& context, CStr& user, CStr& password, CStr& domain) {
  if (!context.prompt || !context.prompt(user, password, domain)) return false;
  const CAccountInfo& r = CAccountInfo::Instance();
  std::array<CStr, 6> values = {user, password, domain, r.GetText(CAccountInfo::DeveloperGroup),
                                r.GetText(CAccountInfo::AnalystGroup), r.GetText(CAccountInfo::RepositoryFolder)};
  int32_t error = 0;
  OpenCrypto(context)->Encrypt(values, CredentialFileOf(context), error);
  Wipe(values[1]);
  if (error != 0) Warn(Fill(IDS_LOGON_WRITE_FAILED, error));
  return true;
}

void LoadCredentials(const LogOnContext& context, CAccountInfo& record) {
  CFileSpec credentials = CredentialFileOf(context);
  if (!credentials.FileExists()) {
    Warn(Fill(IDS_LOGON_NO_CREDENTIAL_FILE, record.GetText(CAccountInfo::ApplicationUser).ToWide()));
    return;
  }
  std::array<CStr, 6> values;
  int32_t error = 0;
  OpenCrypto(context)->Decrypt(credentials, values, error);
  if (error != 0) Warn(Fill(IDS_LOGON_RENEW_READ_FAILED, error));
  RenewApplicationUserPassword(context, record.GetText(CAccountInfo::ApplicationUser), values[1],
                               record.GetText(CAccountInfo::ApplicationDomain),
                               record.GetText(CAccountInfo::DeveloperGroup), record.GetText(CAccountInfo::AnalystGroup));
  Wipe(values[1]);
}

}  // namespace NLogOn
