#include "services/LogOnMode.h"

#include <boost/format.hpp>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/CryptoLibrary.h"
#include "services/Digest.h"
#include "services/PlatformAccounts.h"
#include "services/SettingsAccess.h"

namespace NLogOn {
namespace {

const char16_t* const kVariableNames[] = {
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

CStr GetAccountVariableName(int index) { return index >= 0 && index < 7 ? CStr(kVariableNames[index]) : CStr(); }

CStr FormatAccountVariable(int index, const CAccountInfo& record) {
  if (index < 0 || index >= 7) return CStr();
  return GetAccountVariableName(index) + u"=" + record.GetText(kVariableText[index]);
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

}  // namespace

bool RestartAsApplicationUser(const CFileSpec&, const CFileSpec&) {
  Warn(CStr(IDS_LOGON_RESTART_NOT_SUPPORTED));
  return false;
}

bool RenewApplicationUserPassword(const CStr&, CStr&, const CStr&) {
  Warn(CStr(IDS_LOGON_RENEW_NOT_SUPPORTED));
  return false;
}

bool LogOnUser(const LogOnContext& context) {
  // Who sits at the keyboard and which account the program runs under come
  // from the process's user ids; the environment is the user's to change.
  CStr loggedOnUser = NAccounts::RealUserName();
  CStr loggedOnDomain = NAccounts::ComputerName();
  std::array<CStr, 6> values;  // application user, password, domain, developer group, analyst group, folder
  CFileSpec credentials = CredentialFileOf(context);
  if (credentials.FileExists()) {
    int32_t error = 0;
    OpenCrypto(context)->Decrypt(credentials, values, error);
    Wipe(values[1]);
    if (error != 0) {
      Warn(Fill(IDS_LOGON_READ_FAILED, error));
      return false;
    }
  }
  if (values[5].IsEmpty()) values[5] = CFileSpec::FromNative(plat::ProgramDir()).GetFullPath();

  CAccountInfo& record = CAccountInfo::Instance();
  CStr running = NAccounts::EffectiveUserName();
  bool present = !loggedOnUser.IsEmpty() && !values[0].IsEmpty() && !values[3].IsEmpty() && !values[4].IsEmpty() &&
                 NAccounts::EqualsIgnoreCase(running, values[0]);
  record.Assign(loggedOnUser, loggedOnDomain, values[0], values[2], values[3], values[4], values[5]);
  if (!present) {
    RestartAsApplicationUser(CFileSpec::FromNative(plat::ProgramPath()), credentials);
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
               loggedOnDomain.ToWide(), loggedOnUser.ToWide()),
          2);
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
  RenewApplicationUserPassword(record.GetText(CAccountInfo::ApplicationUser), values[1],
                               record.GetText(CAccountInfo::ApplicationDomain));
  Wipe(values[1]);
}

}  // namespace NLogOn
