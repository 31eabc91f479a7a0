// The few Python values the program builds and reads, behind handles that
// need no Python header: the parameter dictionary a family fills for its
// script (CPyDict, CPyList) and the helpers the script tasks share. Every
// call here must run on the interpreter thread (inside a task's Run).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Str.h"

struct _object;  // the interpreter's object type

class CPyList;

// A borrowed dictionary: the caller owns the dictionary's reference.
class CPyDict {
 public:
  explicit CPyDict(_object* dict) : dict_(dict) {}
  _object* Handle() const { return dict_; }
  bool IsValid() const { return dict_ != nullptr; }

  void SetFloat(const char* key, double v);
  void SetInt(const char* key, int64_t v);
  void SetBool(const char* key, bool v);
  void SetText(const char* key, const CStr& v);        // UTF-16 to str
  void SetUtf8(const char* key, const std::string& v);  // UTF-8 to str
  void SetFloatList(const char* key, const std::vector<double>& v);
  void SetNone(const char* key);
  // Entries keyed by text (UTF-16) for names that come from data.
  void SetFloat(const CStr& key, double v);
  void SetText(const CStr& key, const CStr& v);
  // A new dictionary or list stored under the key; the handle is borrowed
  // from this dictionary.
  CPyDict AddDict(const char* key);
  CPyDict AddDict(const CStr& key);
  CPyDict AddDictAt(int64_t key);  // keyed by an int (sample and overlay numbers)
  CPyList AddList(const char* key);
  CPyList AddList(const CStr& key);

 private:
  _object* dict_;
};

class CPyList {
 public:
  explicit CPyList(_object* list) : list_(list) {}
  _object* Handle() const { return list_; }
  bool IsValid() const { return list_ != nullptr; }
  void AppendFloat(double v);
  void AppendInt(int64_t v);
  void AppendBool(bool v);
  void AppendText(const CStr& v);
  void AppendUtf8(const std::string& v);
  void AppendFloatList(const std::vector<double>& v);
  void AppendNone();
  CPyDict AppendDict();
  CPyList AppendList();

 private:
  _object* list_;
};

namespace NPyBridge {

// The pending Python error as the formatted traceback, with CRLF line ends
// and the pseudo file name of executed text replaced by scriptName. False
// (and nothing set) when no error is pending or the formatting failed; the
// error indicator is cleared either way.
bool FormatPendingError(const CStr& scriptName, CStr& text);

// Compiles source as a new module registered under name (an earlier module
// of that name is dropped first). A new reference, or null with a Python
// error pending.
_object* ExecFreshModule(const char* name, const std::string& source);

// Runs UTF-8 source as a whole file in a namespace holding only the
// module's built-ins. False with a Python error pending.
bool ExecInClean(_object* module, const std::string& source);

// The text of module.<attr>.getvalue(), empty when there is none.
CStr ReadCapturedText(_object* module, const char* attr);

// Whether a Python error is pending; clearing it.
bool ErrorPending();
void ClearError();

// The interpreter's text of the stop that the waiter raised, when the
// pending error is that stop (the waiter's reason decides the message).
bool PendingIsStop();

}  // namespace NPyBridge
