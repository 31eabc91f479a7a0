#include "documents/HrxHub.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// A holder that answers requests from a fixed value and records what reached it.
class CScriptedHolder : public CBaseHrx {
 public:
  explicit CScriptedHolder(EHrxResponse answer = HRX_NO_OBJECTION) : answer_(answer) {}
  EHrxResponse OnHubRegister(const CHrxKey&, EHrxState s) override {
    ++asked;
    lastState = s;
    return answer_;
  }
  EHrxResponse OnSetStatusRequest(const CHrxKey&, SampleStatus) override {
    ++asked;
    return answer_;
  }
  EHrxResponse OnGetReadRequest(const CHrxKey&, std::stringstream* s) override {
    ++asked;
    if (answer_ == HRX_ACCEPTED) *s << "copy";
    return answer_;
  }
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& st) override {
    ++asked;
    if (answer_ == HRX_ACCEPTED) st = 8;
    return answer_;
  }
  void OnEditDisableNotify(const CHrxKey&, SampleStatus st) override {
    ++notified;
    lastStatus = st;
  }
  int asked = 0, notified = 0;
  EHrxState lastState = HRX_NONE;
  SampleStatus lastStatus = 0;
  EHrxResponse answer_;
};

const CFileSpec kFile(u"Z:\\lab\\sample.smp");

}  // namespace

TEST(HrxHub, RegistrationKeysAndStates) {
  CHrxHub hub;
  EXPECT_EQ(CHrxHub::Get(), &hub);
  CScriptedHolder a;
  EXPECT_TRUE(hub.HubRegister(&a, 0, kFile, HRX_NONE).IsNull());
  EXPECT_EQ(hub.GetCount(), 0u);

  CHrxKey k = hub.HubRegister(&a, 0, kFile, HRX_EDIT);
  EXPECT_FALSE(k.IsNull());
  // Another letter case names another file (the file system tells case apart).
  CHrxKey upper(0, CFileSpec(u"Z:\\LAB\\SAMPLE.SMP"));
  EXPECT_NE(k, upper);
  EXPECT_FALSE(hub.IsRegistered(&a, upper));
  EXPECT_TRUE(hub.IsRegistered(&a, CHrxKey(0, kFile)));

  CScriptedHolder b;
  hub.HubRegister(&b, 300, kFile, HRX_HOLDER);
  // Re-registering replaces the state and keeps the place.
  hub.HubRegister(&a, 0, kFile, HRX_REPORT);
  EXPECT_EQ(hub.GetCount(), 2u);
  std::vector<CHrxKey> keys;
  hub.GetKeys(&a, keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(hub.GetState(&a, k), HRX_REPORT);
  EXPECT_TRUE(hub.SetState(&a, k, HRX_READER));
  EXPECT_FALSE(hub.SetState(&b, k, HRX_READER));
  EXPECT_EQ(hub.FindKey(300, kFile), CHrxKey(300, kFile));
  EXPECT_TRUE(hub.FindKey(301, kFile).IsNull());
  hub.HubUnregister(&a, k);
  EXPECT_FALSE(hub.IsRegistered(&a, k));
}

TEST(HrxHub, VotingRule) {
  CHrxHub hub;
  CScriptedHolder asker;
  CHrxKey key(0, kFile);
  // No holder: 2, but a request that needs registration refuses an unregistered asker.
  EXPECT_EQ(hub.SetStatusRequest(&asker, key, 4), HRX_REFUSED);
  EXPECT_EQ(hub.GetReadRequest(&asker, key).response, HRX_NO_OBJECTION);
  hub.HubRegister(&asker, 0, kFile, HRX_HOLDER);
  EXPECT_EQ(hub.SetStatusRequest(&asker, key, 4), HRX_NO_OBJECTION);

  struct Case {
    std::vector<EHrxResponse> answers;
    EHrxResponse expected;
    std::vector<int> asked;
  };
  const Case cases[] = {
      {{HRX_ACCEPTED, HRX_REFUSED, HRX_ACCEPTED}, HRX_REFUSED, {1, 1, 0}},
      {{HRX_NO_OBJECTION, HRX_ACCEPTED, HRX_NO_OBJECTION}, HRX_ACCEPTED, {1, 1, 1}},
      {{HRX_NO_OBJECTION, HRX_NO_OBJECTION}, HRX_NO_OBJECTION, {1, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<CScriptedHolder>> holders;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      holders.push_back(std::make_unique<CScriptedHolder>(HRX_NO_OBJECTION));
      hub.HubRegister(holders.back().get(), 0, kFile, HRX_HOLDER);
    }
    for (size_t i = 0; i < holders.size(); ++i) {
      holders[i]->answer_ = c.answers[i];
      holders[i]->asked = 0;
    }
    EXPECT_EQ(hub.SetStatusRequest(&asker, key, 4), c.expected);
    for (size_t i = 0; i < holders.size(); ++i) EXPECT_EQ(holders[i]->asked, c.asked[i]) << i;
  }
  EXPECT_EQ(hub.GetCount(), 1u);  // destroyed holders left the hub
}

TEST(HrxHub, RegistrationRefusedByHolder) {
  CHrxHub hub;
  CScriptedHolder editor(HRX_REFUSED), newcomer;
  hub.HubRegister(&editor, 0, kFile, HRX_EDIT);
  EXPECT_TRUE(hub.HubRegister(&newcomer, 0, kFile, HRX_EDIT).IsNull());
  EXPECT_EQ(editor.lastState, HRX_EDIT);
  EXPECT_FALSE(hub.IsRegistered(&newcomer, CHrxKey(0, kFile)));
  // Another file is another key.
  EXPECT_FALSE(hub.HubRegister(&newcomer, 0, CFileSpec(u"Z:\\lab\\other.smp"), HRX_EDIT).IsNull());
}

TEST(HrxHub, ReadAndStatusRequestsAndNotifications) {
  CHrxHub hub;
  CScriptedHolder asker, holder(HRX_ACCEPTED), outsider;
  CHrxKey key(300, kFile);
  auto empty = hub.GetReadRequest(&asker, key);
  EXPECT_EQ(empty.response, HRX_NO_OBJECTION);
  EXPECT_TRUE(empty.stream->str().empty());

  hub.HubRegister(&holder, 300, kFile, HRX_HOLDER);
  auto got = hub.GetReadRequest(&asker, key);
  EXPECT_EQ(got.response, HRX_ACCEPTED);
  EXPECT_EQ(got.stream->str(), "copy");

  hub.HubRegister(&asker, 300, kFile, HRX_HOLDER);
  auto st = hub.GetStatusRequest(&asker, key);
  EXPECT_EQ(st.response, HRX_ACCEPTED);
  EXPECT_EQ(st.status, 8);

  hub.EditDisableNotify(&outsider, key, 3);  // not registered: reaches nobody
  EXPECT_EQ(holder.notified, 0);
  hub.EditDisableNotify(&asker, key, 3);
  EXPECT_EQ(holder.notified, 1);
  EXPECT_EQ(holder.lastStatus, 3);
  EXPECT_EQ(asker.notified, 0);
}

TEST(HrxHub, ParticipantOutlivesHub) {
  auto holder = std::make_unique<CScriptedHolder>();
  {
    CHrxHub hub;
    hub.HubRegister(holder.get(), 0, kFile, HRX_EDIT);
  }
  EXPECT_EQ(CHrxHub::Get(), nullptr);
  holder.reset();  // no hub: the destructor skips the clean-up
}

// Keys tell paths apart by a hash of their case-blind collation key before
// comparing: every pair compares as the paths themselves (as the file
// system, with case), in the C locale and in the user locales the machine
// has (accented and case-folded letters, a path that only extends another,
// the same text copied).
TEST(HrxHub, KeysCompareAsTheirPathsDo) {
  const std::u16string paths[] = {u"Z:\\lab\\sample.smp", u"Z:\\LAB\\SAMPLE.SMP", u"Z:\\lab\\sample.smp2",
                                  u"Z:\\lab\\Sample.SMP", u"Z:\\lab\\s\u00e4mple.smp", u"Z:\\lab\\S\u00c4MPLE.smp",
                                  u"Z:\\lab\\sample.sm", u"",
                                  u"Z:\\lab\\samplE.smp"};
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    SCOPED_TRACE(locale);
    for (const auto& a : paths) {
      for (const auto& b : paths) {
        const bool same = a == b;
        const CHrxKey ka(300, CFileSpec(CStr(a))), kb(300, CFileSpec(CStr(b)));
        EXPECT_EQ(ka == kb, same) << CStr(a).ToUtf8() << " / " << CStr(b).ToUtf8();
        EXPECT_EQ(CHrxKey(ka) == kb, same);  // a copy keeps what it worked out
        EXPECT_FALSE(CHrxKey(301, CFileSpec(CStr(a))) == kb);
      }
    }
  }
  std::setlocale(LC_ALL, saved.c_str());
}

// A key holds its path as a copy of the spec holds it, whether it shares the
// path of the key made before it or not: specs of one text set in different
// ways, texts that differ in case only, one that extends another, and a text
// that is not plain ASCII.
TEST(HrxHub, AKeyHoldsItsPathAsACopyOfTheSpecHoldsIt) {
  auto parts = [](const CFileSpec& s) {
    return std::vector<std::u16string>{s.GetFullPath().Std(), s.GetRoot().Std(),      s.GetDirectory().Std(),
                                       s.GetStem().Std(),     s.GetExtension().Std(), s.GetFolder().Std(),
                                       s.GetFileName().Std(), s.IsNetwork() ? u"network" : u""};
  };
  CFileSpec extended(CStr(u"Z:\\lab\\run.smp"));
  extended.SetExtension(CStr(u"smp2"));
  CFileSpec trailing(CStr(u"Z:\\lab\\run.b."));
  const CFileSpec specs[] = {CFileSpec(CStr(u"Z:\\lab\\run.smp")),
                             CFileSpec(CStr(u"Z:\\lab\\run.smp")),
                             CFileSpec(CStr(u"Z:\\LAB\\RUN.SMP")),
                             extended,
                             CFileSpec(extended.GetFullPath()),
                             trailing,
                             CFileSpec(CStr(u"\\\\server\\share\\run.smp")),
                             CFileSpec(CStr(u"Z:\\lab\\r\u00e4n.smp")),
                             CFileSpec(CStr(u"Z:\\lab\\r\u00e4n.smp")),
                             CFileSpec(),
                             CFileSpec(CStr(u"Z:\\lab\\run.smp"))};
  std::vector<CHrxKey> keys;
  for (const CFileSpec& s : specs) {
    keys.emplace_back(300, s);
    const CFileSpec copy(s);
    EXPECT_EQ(parts(keys.back().GetFile()), parts(copy)) << s.GetFullPath().ToUtf8();
  }
  // Each key still holds its own path once later keys are made.
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(parts(keys[i].GetFile()), parts(CFileSpec(specs[i]))) << i;
  EXPECT_TRUE(keys[0] == keys[1]);
  EXPECT_FALSE(keys[0] == keys[2]) << "another case is another file";
  EXPECT_FALSE(keys[0] == keys[3]);
  EXPECT_TRUE(keys[3] == keys[4]);
}
