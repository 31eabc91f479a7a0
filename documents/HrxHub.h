// The document hub: every holder of a file's data (records, windows, report
// runs, the degas-unit control...) registers under a key {data id, file} with
// the kind of access it holds, asks the other holders of that key before
// certain actions (requests, with the voting rule) and tells them after certain
// changes (notifications). The hub owns nothing and decides nothing: it keeps
// the registrations in order and walks them. One hub per process: the file
// manager is it. UI thread only.
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "core/FileSpec.h"

// Data id: 0 is the file as a whole, anything else a subset type id.
using EFMDataID = uint16_t;

enum EHrxState : int32_t {
  HRX_NONE = 0,
  HRX_HOLDER = 1,      // plain holder (every record under its own key, editors and windows)
  HRX_READER = 2,      // opened only to read its data
  HRX_EDIT = 3,        // the editing copy
  HRX_DEGAS_ATTACH = 4,
  HRX_DEGAS_CREATE = 5,
  HRX_REPORT = 6,      // report generators
  HRX_EDIT_OTHER = 7,  // treated like 3 where editing and saving are concerned
  HRX_NO_OWNER = 512   // attribute and content readers without an owner
};

enum EHrxResponse : int32_t { HRX_REFUSED = 0, HRX_ACCEPTED = 1, HRX_NO_OBJECTION = 2 };

// Status of a sample; its bit values belong to the sample base.
using SampleStatus = uint16_t;

class CHrxKey {
 public:
  CHrxKey() = default;
  // The path is shared with the last key made on this thread for the same
  // text (a sample's records and their registrations make keys of one path
  // by the dozen), as a copy of the path would be parsed alike.
  CHrxKey(EFMDataID id, const CFileSpec& file);
  // Copies share the path (keys are copied at every registration and walk;
  // a path copied is a path parsed again) and what was worked out of it.
  CHrxKey(const CHrxKey& o) : id_(o.id_), file_(o.file_), hash_(o.hash_.load(std::memory_order_relaxed)) {}
  CHrxKey& operator=(const CHrxKey& o) {
    if (this != &o) {
      id_ = o.id_;
      file_ = o.file_;
      hash_.store(o.hash_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
  }
  EFMDataID GetId() const { return id_; }
  const CFileSpec& GetFile() const { return file_ ? *file_ : EmptyFile(); }
  bool IsNull() const { return id_ == 0 && GetFile().IsEmpty(); }
  // Ids equal and paths equal (with case, as the file system). The hub
  // compares a key with every registration: paths whose hashes (taken
  // without case) differ are told apart without comparing them.
  friend bool operator==(const CHrxKey& a, const CHrxKey& b) {
    return a.id_ == b.id_ && a.PathHash() == b.PathHash() &&
           (a.file_ == b.file_ || a.GetFile() == b.GetFile());
  }
  friend bool operator!=(const CHrxKey& a, const CHrxKey& b) { return !(a == b); }
  static const CHrxKey& Null();

 private:
  static const CFileSpec& EmptyFile();
  // Worked out on the first comparison and kept (copies keep it too).
  uint64_t PathHash() const;

  EFMDataID id_ = 0;
  std::shared_ptr<const CFileSpec> file_;  // never changed once made
  mutable std::atomic<uint64_t> hash_{0};  // 0: not worked out yet
};

class CBaseHrx {
 public:
  CBaseHrx() = default;
  CBaseHrx(const CBaseHrx&) {}  // registrations belong to the object, not its value
  CBaseHrx& operator=(const CBaseHrx&) { return *this; }
  virtual ~CBaseHrx();

  virtual EHrxResponse OnGetReadRequest(const CHrxKey& key, std::stringstream* stream) { return HRX_NO_OBJECTION; }
  virtual EHrxResponse OnGetStatusRequest(const CHrxKey& key, SampleStatus& status) { return HRX_NO_OBJECTION; }
  virtual EHrxResponse OnHubRegister(const CHrxKey& key, EHrxState state) { return HRX_NO_OBJECTION; }
  virtual EHrxResponse OnEndAnalyzeWriteRequest(const CHrxKey& key) { return HRX_NO_OBJECTION; }
  virtual EHrxResponse OnSetStatusRequest(const CHrxKey& key, SampleStatus status) { return HRX_NO_OBJECTION; }
  virtual EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) { return HRX_NO_OBJECTION; }
  virtual void OnDataNewValueNotify(const CHrxKey& key) {}
  virtual void OnNewMassNotify(const CHrxKey& key) {}
  virtual void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {}
  virtual void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) {}
};

class CHrxHub {
 public:
  struct SRegistration {
    CHrxKey key;
    EHrxState state = HRX_NONE;
    CBaseHrx* owner = nullptr;
  };
  struct SGetReadRequest {
    EHrxResponse response = HRX_NO_OBJECTION;
    std::unique_ptr<std::stringstream> stream;
  };
  struct SGetStatusRequest {
    EHrxResponse response = HRX_NO_OBJECTION;
    SampleStatus status = 0;  // stays 0 unless a holder answers 1 and writes it
  };

  CHrxHub();
  virtual ~CHrxHub();
  CHrxHub(const CHrxHub&) = delete;
  CHrxHub& operator=(const CHrxHub&) = delete;

  static CHrxHub* Get();

  CHrxKey HubRegister(CBaseHrx* owner, EFMDataID id, const CFileSpec& file, EHrxState state);
  void HubUnregister(CBaseHrx* owner, const CHrxKey& key);
  void UnregisterAll(CBaseHrx* owner);
  std::optional<SRegistration> FindRegistration(const CBaseHrx* owner, const CHrxKey& key) const;
  EHrxState GetState(const CBaseHrx* owner, const CHrxKey& key) const;
  bool IsRegistered(const CBaseHrx* owner, const CHrxKey& key) const;
  bool SetState(const CBaseHrx* owner, const CHrxKey& key, EHrxState state);
  void GetKeys(const CBaseHrx* owner, std::vector<CHrxKey>& keys) const;
  CHrxKey FindKey(EFMDataID id, const CFileSpec& file) const;
  size_t GetCount() const { return count_; }

  SGetReadRequest GetReadRequest(CBaseHrx* asker, const CHrxKey& key);
  SGetStatusRequest GetStatusRequest(CBaseHrx* asker, const CHrxKey& key);
  EHrxResponse SetStatusRequest(CBaseHrx* asker, const CHrxKey& key, SampleStatus status);
  EHrxResponse EndAnalyzeWriteRequest(CBaseHrx* asker, const CHrxKey& key);
  EHrxResponse CDWriteAllRequest(CBaseHrx* asker, const CHrxKey& key, EHrxState state);

  void DataNewValueNotify(CBaseHrx* sender, const CHrxKey& key);
  void NewMassNotify(CBaseHrx* sender, const CHrxKey& key);
  void EditDisableNotify(CBaseHrx* sender, const CHrxKey& key, SampleStatus status);
  void CDWriteAllNotify(CBaseHrx* sender, const CHrxKey& key, EHrxState state);

 private:
  template <class F>
  EHrxResponse RequestWalk(CBaseHrx* asker, const CHrxKey& key, bool askerMustBeRegistered, F handler);
  template <class F>
  void NotifyWalk(CBaseHrx* sender, const CHrxKey& key, F handler);

  using RegIt = std::list<SRegistration>::iterator;
  // The owner's registrations, in the order they were made.
  const std::vector<RegIt>* OwnRegistrations(const CBaseHrx* owner) const;
  RegIt* FindOwn(const CBaseHrx* owner, const CHrxKey& key);

  std::list<SRegistration> regs_;
  // Every question about one holder's registrations (and a record's
  // destruction, which asks for its own) looks there, not through all.
  std::unordered_map<const CBaseHrx*, std::vector<RegIt>> byOwner_;
  // The registrations of each data id, in the order they were made: a walk
  // over a key's holders visits only those of its id.
  std::unordered_map<EFMDataID, std::vector<RegIt>> byId_;
  void Drop(RegIt reg);
  size_t count_ = 0;
};
