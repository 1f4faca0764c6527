/*
 * Loads the two reminder lists through the client rule proxy and keeps a queue of greetings that
 * is handed over one at a time. The queue's three lists are changed together, so one index means
 * the same greeting in each; the caller supplies both the sender and the wait.
 */
#include "members/member_reminders.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

namespace MemberReminders {

QString MonthDay(const QDate& aDate) { return aDate.toString(QStringLiteral("MMdd")); }

void LoadAnniversaries(TClientDataSet& aList, const QDate& aStart, const QDate& aEnd) {
  aList.Close();
  aList.SetData(TClientRuleClient().GetCommemoratebyDate(MonthDay(aStart), MonthDay(aEnd)));
}

void LoadExpiries(TClientDataSet& aList, const QDate& aStart, const QDate& aEnd) {
  aList.Close();
  aList.SetData(TClientRuleClient().GetClientMaturebyDate(aStart.toString(QStringLiteral("yyyy-MM-dd")),
                                                          aEnd.toString(QStringLiteral("yyyy-MM-dd"))));
}

QString ExpiryNumbers(TClientDataSet& aList) {
  QStringList numbers;
  if (!aList.Active()) return QString();
  for (aList.First(); !aList.Eof(); aList.Next()) numbers << aList.FieldByName(QStringLiteral("F_MOVETEL"))->AsString();
  // The walk ends past the last row; this puts the cursor back on the first.
  aList.First();
  return numbers.join(QLatin1Char(';'));
}

QString TGreetingQueue::Add(const QString& aName, const QString& aMessage, const QString& aNumber) {
  if (FNames.contains(aName)) return QStringLiteral(u"对不起,同一个会员不能同时发送多条不同的信息！");
  FNames << aName;
  FMessages << aMessage;
  FNumbers << aNumber;
  return QString();
}

void TGreetingQueue::Remove(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) return;
  FNames.removeAt(aIndex);
  FMessages.removeAt(aIndex);
  FNumbers.removeAt(aIndex);
}

void TGreetingQueue::Clear() {
  FNames.clear();
  FMessages.clear();
  FNumbers.clear();
}

int TGreetingQueue::Send(const TSender& aSender, const TTaken& aTaken) const {
  for (int i = 0; i < Count(); ++i) {
    // The wait comes before each hand-off but the first, and none follows the last. If it fails at
    // i = 2, two greetings were handed off and 2 is returned.
    if (i > 0 && !aTaken()) return i;
    aSender(FNumbers[i], FMessages[i]);
  }
  return Count();
}

}  // namespace MemberReminders
