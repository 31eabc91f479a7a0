#include "platform/ui/DateTimePicker.h"

#include <QDateTimeEdit>

#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {
QDateTimeEdit* E(const Window* w) { return qobject_cast<QDateTimeEdit*>(WidgetOf(w)); }

QWidget* MakePicker(const ControlTemplate& t, QWidget* parent) {
  auto* e = new QDateTimeEdit(parent);
  e->setCalendarPopup(true);
  if ((t.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  else if (t.style & DTS_LONGDATEFORMAT) e->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
  else e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [e] { Notify(e, DTN_DATETIMECHANGE); });
  return e;
}
}  // namespace

void RegisterDateTimeClass() {
  RegisterControlClass("SysDateTimePick32", {MakePicker, [] { return static_cast<Window*>(new DateTimePicker()); }});
}

bool DateTimePicker::Create(Window& parent, const Rect& px, int id, uint32_t style) {
  RegisterDateTimeClass();
  return CreateChild(*this, parent, "SysDateTimePick32", id, u"", px, style);
}

bool DateTimePicker::SetTime(const DateTime& t) {
  QDateTimeEdit* e = E(this);
  if (!e) return false;
  QDateTime dt(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
  if (!dt.isValid()) return false;
  Link* l = LinkOf(e);
  bool was = l->quiet;
  l->quiet = true;
  e->setDateTime(dt);
  l->quiet = was;
  return true;
}

DateTime DateTimePicker::GetTime() const {
  QDateTimeEdit* e = E(this);
  if (!e) return {};
  QDateTime dt = e->dateTime();
  return {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(), dt.time().second()};
}

void DateTimePicker::SetFormat(std::u16string_view format) {
  if (QDateTimeEdit* e = E(this)) e->setDisplayFormat(ToQ(format));
}

}  // namespace plat
