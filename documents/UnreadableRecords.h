// The records of a document's file that the file lists but that could not be
// read when the document was opened (cut off, damaged). Their readers stand
// empty or on the defaults, so saving the document would put that in place of
// what the file held: the user is told once when the file opens and asked
// before a save writes over them. A record that read but whose data block
// did not read whole is kept by a save as the file holds it, and the
// question says so.
#pragma once
#include "core/Str.h"

class CCoordSubset;
namespace plat {
class Window;
}

bool HasUnreadableRecords(const CCoordSubset& document);
// The records named for the user, e.g. "sample log, collected data".
CStr DescribeUnreadableRecords(const CCoordSubset& document);
// What the user is told when the file opens: the records not read at all
// stand empty or on the defaults; of a record that read but whose data did
// not read whole, everything else is shown as the file holds it.
CStr DescribeOpenedPartly(const CCoordSubset& document);
// True when nothing would be lost or the user agreed to save all the same;
// the safe answer is no.
bool ConfirmSaveOverUnreadable(const CCoordSubset& document, plat::Window* parent);
// After a save that wrote the document whole, nothing of it is unread any more.
void ForgetUnreadableRecords(const CCoordSubset& document);

enum : unsigned {
  IDS_UNREADABLE_SAVE_LOSES = 10760,     // %s file, %s records
  IDS_UNREADABLE_SAVE_KEEPS = 10770,     // %s file, %s notes of what did not read
  IDS_UNREADABLE_SAVE_QUESTION = 10771,
  IDS_RECORD_SAMPLE_INFO = 10761,
  IDS_RECORD_COLLECTED_DATA = 10762,
  IDS_RECORD_SAMPLE_LOG = 10763,
  IDS_RECORD_NAMING = 10764,
  IDS_RECORD_CONDITIONS = 10765,
  IDS_RECORD_REPORT_OPTIONS = 10766,
  IDS_RECORD_OTHER = 10767,  // %d record id
  IDS_RECORD_ATTRIBUTES = 10768,
  IDS_OPENED_UNREAD = 10746,       // %s file, %s records
  IDS_OPENED_PARTLY_READ = 27601,  // %s file, %s notes of what did not read
};
