// The approval of scripts that came inside a file. A script is code that
// runs with the user's rights, so one read from a sample, method or options
// file runs only when its text's digest is on the allow-list of the private
// settings or the user answered the question (name, source file, size,
// digest, the text itself) with Run once or Always allow. A setting switches
// scripts from files off altogether. Without a window system (and in the
// scripted run, which cancels the question) the answer is Don't run.
#pragma once
#include <functional>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

enum : unsigned {
  IDS_APPROVAL_QUESTION = 1773,
  IDS_APPROVAL_DISABLED = 1774,
  IDS_APPROVAL_NOT_RUN = 1775,
  IDS_APPROVAL_ITEM = 1779,
  IDS_APPROVAL_LOG_ONCE = 1760,
  IDS_APPROVAL_LOG_ALWAYS = 1761,
  IDS_APPROVAL_LOG_REFUSED = 1762,
  IDD_SCRIPT_APPROVAL = 1777,
};

enum class EScriptApproval { kDontRun = 0, kRunOnce = 1, kAlwaysAllow = 2 };

struct SScriptApprovalItem {
  CStr name;
  CFileSpec source;
  size_t size = 0;  // bytes of its UTF-8 text
  CStr digest;
  CStr text;
};

namespace NScriptApproval {

// Settings of section "private".
inline constexpr char16_t kKeyEnabled[] = u"PythonScriptsFromFiles";   // 0 switches them off
inline constexpr char16_t kKeyAllowList[] = u"PythonApprovedScripts";   // digests joined by ";"
// Scripts approved for one file only, as digests of (script digest, path).
inline constexpr char16_t kKeyAllowedInFiles[] = u"PythonScriptsApprovedInFiles";

// SHA3-256 of the UTF-8 text in Base64.
CStr DigestOf(const CStr& text);
SScriptApprovalItem MakeItem(const CStr& name, const CStr& text, const CFileSpec& source);

bool AreScriptsFromFilesEnabled();
bool IsAllowed(const CStr& digest);
void Allow(const CStr& digest);
// A script the user put into a file's report options himself (added,
// replaced or edited in the script list) is approved for that file by the
// act; the same text arriving in another file is still asked about.
void AllowForSource(const CStr& digest, const CFileSpec& source);
// On the allow-list, or approved for this file.
bool IsAllowedFor(const CStr& digest, const CFileSpec& source);
// A copy of a file saved under a new name: the scripts approved for the file
// are approved for the copy, each by its digest, so a script whose text
// differs is still asked about there. The number of approvals carried.
// (Approvals stored by an older version, which name the file only inside
// one digest with the script, cannot be found by the file and stay behind.)
int CarryApprovals(const CFileSpec& from, const CFileSpec& to);

// The details the question shows, one block per script.
CStr DescribeItems(const std::vector<SScriptApprovalItem>& items);

using Handler = std::function<EScriptApproval(const std::vector<SScriptApprovalItem>&)>;
// The question; the default one is the dialog when a window system is up.
void SetHandler(Handler h);
// The question, its answer written to the event log, one line a script.
EScriptApproval Ask(const std::vector<SScriptApprovalItem>& items);
void LogAnswer(const std::vector<SScriptApprovalItem>& items, EScriptApproval answer);

}  // namespace NScriptApproval
