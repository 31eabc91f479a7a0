// The log-on's credential file, read as the start-up reads it (the restart's
// account record) and as the daily renewal reads it, through the credential
// cipher library beside the program, under a key of the scratch folder. The
// first byte chooses what the file holds:
//   0: the rest of the input as the file stands (header, nonce, tag, size);
//   1: the rest sealed under the key as the library seals a body, so that the
//      reader of the six counted texts gets the fuzzer's bytes;
//   2: six texts cut from the rest, written by the program's own writer.
// Whatever the file holds, no text the account record takes is longer than
// its buffer, a file that reads is the texts written (cut to their buffers),
// and one that does not read is said once.
#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>

#include <dlfcn.h>

#include <array>
#include <string>

#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/CryptoLibrary.h"
#include "services/LogOnMode.h"
#include "services/SettingsAccess.h"
#include "services/cryptolib/CryptoEntryPoints.h"

namespace {

constexpr char kMagic[8] = {'Z', 'C', 'R', 'E', 'D', '1', 0, 0};
constexpr size_t kNonceBytes = 12, kTagBytes = 16;

// A fixed key, so that the sealed inputs replay.
const std::string& Key() {
  static const std::string key(32, '\x5a');
  return key;
}

std::string Seal(const std::string& body) {
  const std::string nonce(kNonceBytes, '\x11');
  std::string sealed;
  CryptoPP::GCM<CryptoPP::AES>::Encryption enc;
  enc.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(Key().data()), Key().size(),
                   reinterpret_cast<const CryptoPP::byte*>(nonce.data()), nonce.size());
  CryptoPP::AuthenticatedEncryptionFilter f(enc, new CryptoPP::StringSink(sealed), false, kTagBytes);
  f.ChannelPut(CryptoPP::AAD_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(kMagic), sizeof kMagic);
  f.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
  f.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(body.data()), body.size());
  f.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
  return std::string(kMagic, sizeof kMagic) + nonce + sealed;
}

// Six texts of UTF-16 units (two bytes each, lone surrogates and all), cut
// at each pair of zero bytes.
std::array<CStr, 6> TextsOf(const std::string& bytes) {
  std::array<std::u16string, 6> texts;
  size_t t = 0;
  for (size_t i = 0; i + 1 < bytes.size() && t < 6; i += 2) {
    const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (u == 0) ++t;
    else texts[t].push_back(u);
  }
  std::array<CStr, 6> out;
  for (size_t i = 0; i < 6; ++i) out[i] = CStr(texts[i]);
  return out;
}

// What a buffer of the capacity keeps of a text: never a first half of a
// surrogate pair at the end.
std::u16string Cut(const std::u16string& text, int capacity) {
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  return text.substr(0, n);
}

}  // namespace

// The installation's settings of the target: the restart's switch-user
// program refuses every account without asking, so no account of the machine
// is ever tried with the input's names and passwords.
struct SRefusingInstallation : ISettingsAccess {
  int ReadSectionInt(int, const CStr&, int def) override { return def; }
  CStr ReadSectionString(int, const CStr& key, int, const CStr& def) override {
    return key == CStr(NLogOn::kKeySwitchUserProgram) ? CStr(u"/bin/false") : def;
  }
  void WriteSectionString(int, const CStr&, const CStr&) override {}
};

ZAD_FUZZ_TARGET(logon_credentials) {
  // The program loads and frees the library for each operation; held here
  // once for the process, its coverage counters stay mapped for the fuzzer.
  static void* const held =
      ::dlopen(plat::JoinPath(plat::ProgramDir(), kCryptoLibraryName).c_str(), RTLD_NOW | RTLD_NODELETE);
  (void)held;
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string keyFile = plat::JoinPath(zadfuzz::ScratchDir(), "auinfo.key");
  const std::string credentialFile = plat::JoinPath(zadfuzz::ScratchDir(), "auinfo.sec");
  if (plat::WriteFileAtomic(keyFile, Key(), 0600) != 0) return 0;
  plat::RemoveFile(credentialFile);

  NLogOn::LogOnContext context;
  context.credentialFile = CFileSpec::FromNative(credentialFile);
  context.keyFile = CFileSpec::FromNative(keyFile);
  context.openEventLog = [] { return 3; };
  static SRefusingInstallation installation;
  context.installation = &installation;
  // The restart's refusals end the program; here the next input goes on.
  int ended = 0;
  context.endProgram = [&](int code) { ended = code; };
  const int mode = data[0] % 3;
  std::array<CStr, 6> written;
  if (mode == 0) {
    plat::WriteFileAtomic(credentialFile, rest, 0600);
  } else if (mode == 1) {
    plat::WriteFileAtomic(credentialFile, Seal(rest), 0600);
  } else {
    written = TextsOf(rest);
    CCryptoLibrary library(context.keyFile);
    int32_t error = 0;
    library.Encrypt(written, context.credentialFile, error);
    if (error != 0) return 0;
  }

  // Whether the file reads, asked of the library directly.
  std::array<CStr, 6> stored;
  int32_t readError = 0;
  CCryptoLibrary(context.keyFile).Decrypt(context.credentialFile, stored, readError);
  const bool read = readError == 0;

  int messages = 0;
  SetAccountMessageBoxHandler([&](const CStr&, int) {
    ++messages;
    return kIdOk;
  });
  CAccountInfo& record = CAccountInfo::Instance();
  record.Reset();
  // No account variables: the restart's record is read from the file.
  const bool loggedOn = NLogOn::LogOnUser(context);
  ZAD_FUZZ_CHECK(!loggedOn);
  // The record's texts from the file, each within its buffer (application
  // user, domain, developer group, analyst group, folder).
  const std::pair<CAccountInfo::Text, int> fields[] = {
      {CAccountInfo::ApplicationUser, NCryptoLib::kTextCapacity[0]},
      {CAccountInfo::ApplicationDomain, NCryptoLib::kTextCapacity[2]},
      {CAccountInfo::DeveloperGroup, NCryptoLib::kTextCapacity[3]},
      {CAccountInfo::AnalystGroup, NCryptoLib::kTextCapacity[4]},
  };
  for (const auto& [field, capacity] : fields)
    ZAD_FUZZ_CHECK(record.GetText(field).Std().size() < static_cast<size_t>(capacity));
  // One message and the end of the program: the file that does not read, or
  // the account's log-on refused (the person does not type its password).
  ZAD_FUZZ_CHECK(messages == 1);
  ZAD_FUZZ_CHECK(ended == 1);
  if (read) {
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::ApplicationUser) == stored[0]);
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::ApplicationDomain) == stored[2]);
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::DeveloperGroup) == stored[3]);
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::AnalystGroup) == stored[4]);
  } else {
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::ApplicationUser).IsEmpty());
  }
  if (mode == 2) {
    ZAD_FUZZ_CHECK(read);
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::ApplicationUser).Std() ==
                   Cut(written[0].Std(), NCryptoLib::kTextCapacity[0]));
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::ApplicationDomain).Std() ==
                   Cut(written[2].Std(), NCryptoLib::kTextCapacity[2]));
    ZAD_FUZZ_CHECK(record.GetText(CAccountInfo::AnalystGroup).Std() ==
                   Cut(written[4].Std(), NCryptoLib::kTextCapacity[4]));
  }

  // The renewal reads the same file: one message when it does not read.
  // The renewal itself says nothing for an account whose password this
  // machine does not hold or that is not due.
  messages = 0;
  NLogOn::LoadCredentials(context, record);
  ZAD_FUZZ_CHECK(messages == (read ? 0 : 1));

  SetAccountMessageBoxHandler(nullptr);
  record.Reset();
  plat::RemoveFile(credentialFile);
  return 0;
}
