#include "documents/UnreadableRecords.h"

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocText.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"

namespace {

CSubsetFile* FileOf(const CCoordSubset& document) {
  return const_cast<CCoordSubset&>(document).GetSubsetFile();
}

unsigned RecordNameId(uint16_t id) {
  switch (id) {
    case SUBSET_GASADS_SAMPLE_INFO:
    case SUBSET_CHEMSTAT_SAMPLE_INFO:
    case SUBSET_PARTICLE_SAMPLE_INFO:
    case SUBSET_HGPORO_SAMPLE_INFO:
    case SUBSET_FLOWCHEM_SAMPLE_INFO:
    case SUBSET_PYC_SAMPLE_INFO: return IDS_RECORD_SAMPLE_INFO;
    case SUBSET_GASADS_COLLECTED_DATA:
    case SUBSET_CHEMSTAT_COLLECTED_DATA:
    case SUBSET_PARTICLE_COLLECTED_DATA:
    case SUBSET_HGPORO_COLLECTED_DATA:
    case SUBSET_PSIZE_COLLECTED_DATA:
    case SUBSET_PYC_COLLECTED_DATA: return IDS_RECORD_COLLECTED_DATA;
    case SUBSET_SAMPLE_LOG:
    case SUBSET_SAMPLE_LOG_SUBSET: return IDS_RECORD_SAMPLE_LOG;
    case SUBSET_NEW_SAMPLE_ID_CONTROL: return IDS_RECORD_NAMING;
    case SUBSET_ATTRIBUTES: return IDS_RECORD_ATTRIBUTES;
    case SUBSET_GASADS_ANALYSIS_CONDITIONS:
    case SUBSET_CHEMSTAT_ANALYSIS_CONDITIONS:
    case SUBSET_HGPORO_ANALYSIS_CONDITIONS:
    case SUBSET_PSIZE_ANALYSIS_CONDITIONS:
    case SUBSET_FLOWCHEM_ANALYSIS_CONDITIONS:
    case SUBSET_PYC_ANALYSIS_CONDITIONS: return IDS_RECORD_CONDITIONS;
    case SUBSET_GASADS_REPORT_OPTIONS:
    case SUBSET_CHEMSTAT_REPORT_OPTIONS:
    case SUBSET_HGPORO_REPORT_OPTIONS:
    case SUBSET_BREAKTHROUGH_REPORT_OPTIONS:
    case SUBSET_PYC_REPORT_OPTIONS: return IDS_RECORD_REPORT_OPTIONS;
    default: return 0;
  }
}

}  // namespace

bool HasUnreadableRecords(const CCoordSubset& document) {
  CSubsetFile* f = FileOf(document);
  return f && !f->GetUnreadableRecords().empty();
}

namespace {

enum class EWhich { kAll, kUnread, kPartlyRead };

CStr Describe(const CCoordSubset& document, EWhich which) {
  CSubsetFile* f = FileOf(document);
  if (!f) return CStr();
  CStr names;
  std::vector<unsigned> seen;
  for (const auto& [id, code] : f->GetUnreadableRecords()) {
    if (CStr note = f->GetUnreadableNote(id); !note.IsEmpty()) {
      if (which != EWhich::kUnread) names.AppendWithSeparator(note, CStr(u", "));
      continue;
    }
    if (which == EWhich::kPartlyRead) continue;
    const unsigned nameId = RecordNameId(id);
    CStr name = nameId ? CStr(nameId) : FormatStringId(IDS_RECORD_OTHER, {int64_t(id)});
    if (nameId) {
      bool again = false;
      for (unsigned s : seen) again = again || s == nameId;
      if (again) continue;
      seen.push_back(nameId);
    }
    names.AppendWithSeparator(name, CStr(u", "));
  }
  return names;
}

}  // namespace

CStr DescribeUnreadableRecords(const CCoordSubset& document) { return Describe(document, EWhich::kAll); }

CStr DescribeOpenedPartly(const CCoordSubset& document) {
  const CStr path = document.GetFileSpec().GetDisplayPath();
  CStr text;
  if (const CStr unread = Describe(document, EWhich::kUnread); !unread.IsEmpty())
    text = FormatStringId(IDS_OPENED_UNREAD, {path, unread});
  if (const CStr partly = Describe(document, EWhich::kPartlyRead); !partly.IsEmpty())
    text.AppendWithSeparator(FormatStringId(IDS_OPENED_PARTLY_READ, {path, partly}), CStr(u" "));
  return text;
}

bool ConfirmSaveOverUnreadable(const CCoordSubset& document, plat::Window* parent) {
  if (!HasUnreadableRecords(document)) return true;
  // A record not read at all stands on its defaults and a save writes those
  // in its place; a record that read but whose data block did not read
  // whole keeps that block's bytes as the file holds them. The question
  // says which of the two each part meets.
  const CStr path = document.GetFileSpec().GetDisplayPath();
  CStr question;
  if (const CStr unread = Describe(document, EWhich::kUnread); !unread.IsEmpty())
    question = FormatStringId(IDS_UNREADABLE_SAVE_LOSES, {path, unread});
  if (const CStr partly = Describe(document, EWhich::kPartlyRead); !partly.IsEmpty())
    question.AppendWithSeparator(FormatStringId(IDS_UNREADABLE_SAVE_KEEPS, {path, partly}), CStr(u" "));
  question.AppendWithSeparator(CStr(IDS_UNREADABLE_SAVE_QUESTION), CStr(u" "));
  return LogYesNo(question, parent, 2).IsYes();
}

void ForgetUnreadableRecords(const CCoordSubset& document) {
  if (CSubsetFile* f = FileOf(document)) f->ForgetUnreadableRecords();
}
