// The reminder counts of the main window's labels: one server query per
// kind for the current shop, over a date window made from today and the
// shop's reminder parameters.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

namespace Awoke {

// The server call of a kind: "TRule.Method", its arguments as sent (dates
// as text, day counts as decimal text) and whether the answer is a packet
// whose rows are counted.
struct TAwokeCall {
  QString Method;
  QStringList Args;
  bool Rows = false;
};

// The call of the kind aName on aToday; an empty Method for a name that is
// not one of the nineteen (compared exactly).
TAwokeCall AwokeCall(const QString& aName, const QDate& aToday);
// The count of the kind now; 0 without a server call for an unknown name.
// Server errors pass to the caller.
int GetAwokeCount(const QString& aName);

// "MMDD" of a date and of its lunar month and day.
QString MonthDay(const QDate& aDate);
QString LunarMonthDay(const QDate& aDate);
// The same day of the previous month, at most that month's last day.
QDate MonthBack(const QDate& aDate);

// The kinds the server answers; the others keep their labels empty.
const QStringList& ServedKinds();

}  // namespace Awoke
