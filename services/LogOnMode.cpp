#include "services/LogOnMode.h"

#include <boost/format.hpp>
#include <cstdlib>
#include <cstring>
#include <ctime>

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
  EnvironmentList list = inherited;
  for (int index : {0, 1, 2, 3, 5, 4, 6}) InsertEnvironmentEntry(list, 0, FormatAccountVariable(index, record).Std());
  return list;
}

CStr MakeRandomPassword(unsigned length) {
  constexpr unsigned kFirst = 0x21, kCount = 0x7E - 0x21 + 1;  // "!" to "~"
  constexpr unsigned kLimit = 256 - 256 % kCount;              // no bias towards the first characters
  std::u16string out;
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

void EndProgram(const LogOnContext& c, int code) {
  if (c.endProgram)
    c.endProgram(code);
  else
    std::exit(code);
}

}  // namespace

bool RestartAsApplicationUser(const CFileSpec&, const CFileSpec&) {
  Warn(CStr(IDS_LOGON_RESTART_NOT_SUPPORTED));
  return false;
}

bool RenewApplicationUserPassword(const LogOnContext& context, const CStr& user, CStr& password, const CStr& domain,
                                  const CStr& developerGroup, const CStr& analystGroup) {
  const CStr service = NSecurity::GetPamService(context.installation);
  const NSecurity::SPasswordExpiry expiry =
      context.readPasswordExpiry ? context.readPasswordExpiry(user) : NSecurity::ReadPasswordExpiry(user);
  // Without a readable expiry the account check says whether the password
  // must be changed now.
  int status = 0;
  if (!expiry.known) CheckUserPasswordEitherDomain(domain, user, password, service, &status);
  if (!NSecurity::PasswordNeedsRenewal(expiry, static_cast<int64_t>(::time(nullptr)), status)) return false;

  CStr fresh = MakeRandomPassword(20);
  if (fresh.IsEmpty()) {
    Warn(CStr(IDS_LOGON_NO_RANDOM));
    EndProgram(context, 1);
    return false;
  }
  if (ChangeUserPassword(user, password, fresh, service) != 0) {
    Wipe(fresh);
    Warn(Fill(IDS_LOGON_CHANGE_FAILED, user.ToWide()));
    EndProgram(context, 1);
    return false;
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

// The restart's own record: the person from the system's variables, the rest
// from the credential file when there is one. False when the file cannot be
// read (shown with its error code).
bool ReadAccountRecord(const LogOnContext& context) {
  CStr user = ReadBoundedVariable(u"USERNAME", kVariableBuffer[0]);
  CStr domain = ReadBoundedVariable(u"USERDOMAIN", kVariableBuffer[1]);
  CFileSpec credentials = CredentialFileOf(context);
  if (!credentials.FileExists()) return true;
  std::array<CStr, 6> values;  // application user, password, domain, developer group, analyst group, folder
  int32_t error = 0;
  OpenCrypto(context)->Decrypt(credentials, values, error);
  Wipe(values[1]);
  if (error != 0) {
    Warn(Fill(IDS_LOGON_READ_FAILED, error));
    return false;
  }
  if (values[5].IsEmpty()) values[5] = CFileSpec::FromNative(plat::ProgramDir()).GetFullPath();
  CAccountInfo::Instance().Assign(user, domain, values[0], values[2], values[3], values[4], values[5]);
  return true;
}

}  // namespace

SAccountVariables ReadAccountVariables() {
  SAccountVariables v;
  for (int i = 0; i < 7; ++i) v.text[i] = ReadBoundedVariable(GetAccountVariableName(i), kVariableBuffer[i]);
  return v;
}

bool AccountVariablesPresent(const SAccountVariables& v, const CStr& runningUser, const CStr& runningDomain) {
  if (v.text[0].IsEmpty() || v.text[2].IsEmpty() || v.text[4].IsEmpty() || v.text[5].IsEmpty()) return false;
  if (!NAccounts::EqualsIgnoreCase(runningUser, v.text[2])) return false;
  // A local account names no domain or this computer.
  return v.text[3].IsEmpty() || NAccounts::EqualsIgnoreCase(runningDomain, v.text[3]);
}

bool LogOnUser(const LogOnContext& context) {
  // The instance that the log-on started learns who started it from the
  // variables the restart put in front of its environment; they count only
  // when this process really runs under the application account they name.
  SAccountVariables v = ReadAccountVariables();
  if (v.text[6].IsEmpty()) v.text[6] = CFileSpec::FromNative(plat::ProgramDir()).GetFullPath();
  const bool present = AccountVariablesPresent(v, NAccounts::EffectiveUserName(), NAccounts::ComputerName());
  CAccountInfo& record = CAccountInfo::Instance();
  // Variable order: user, domain, application user, its domain, analyst group, developer group, folder.
  record.Assign(v.text[0], v.text[1], v.text[2], v.text[3], v.text[5], v.text[4], v.text[6]);
  if (!present) {
    // A person started the program: it would start again under the
    // application account, which needs rights this platform does not give.
    if (!ReadAccountRecord(context)) return false;
    RestartAsApplicationUser(CFileSpec::FromNative(plat::ProgramPath()), CredentialFileOf(context));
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
