// The member birthday and absence lists without their window: the period
// of each kind, the list's server read, the mobiles the SMS button hands
// on, the days not come, and the daily SMS jobs' recipients.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/currency.h"

class TClientDataSet;

namespace BirthdayList {

enum class TFormType { Birthday, NotComeDays };

struct TPeriod {
  QDate Start, End;
};
// The window's dates for a kind on aToday from the shop's reminder days.
TPeriod PeriodOf(TFormType aType, const QDate& aToday, int aBirthdayDays, int aNotComeDays);
// The list of the kind for the period and the quoted shop list.
void Load(TFormType aType, const TPeriod& aPeriod, const QString& aShops, TClientDataSet& oList);
// The server's count of the same list.
int Count(TFormType aType, const TPeriod& aPeriod, const QString& aShops);
// F_NotComeDays, a calculated field, added before the packet is loaded.
void AddNotComeDays(TClientDataSet& aList);
// Fills the row's F_NotComeDays: the days since the last visit, else since
// the last recharge; unset when the member has neither.
void CalcNotComeDays(TClientDataSet* aRow);
// The mobiles of the members who take system SMS (with aOnlyAbove, only
// those whose balance exceeds aLimit), ";"-joined in row order.
QString SmsNumbers(TClientDataSet& aList, bool aOnlyAbove, Currency aLimit);
// Every row's mobile that is not empty.
QStringList Mobiles(TClientDataSet& aList);

// The daily jobs' recipients.
QStringList BirthdayNumbers(const QDate& aDate);
QStringList NotComeNumbers(const QDate& aSince);
// The members whose card ends on aDate.
void MatureMembers(const QDate& aDate, TClientDataSet& oList);

}  // namespace BirthdayList
