// plat::DateTimePicker: the date-time picker ("SysDateTimePick32"): a date,
// a time or both, edited in place; a change notifies the owner with
// DTN_DATETIMECHANGE.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

enum : int { DTN_DATETIMECHANGE = -759 };
enum : uint32_t { DTS_SHORTDATEFORMAT = 0x0, DTS_LONGDATEFORMAT = 0x4, DTS_TIMEFORMAT = 0x9 };

class DateTimePicker : public Window {
 public:
  bool Create(Window& parent, const Rect& pixels, int id, uint32_t style);
  bool SetTime(const DateTime& t);
  DateTime GetTime() const;
  void SetFormat(std::u16string_view format);  // Qt-style pattern, e.g. u"yyyy-MM-dd HH:mm"
};

}  // namespace plat
