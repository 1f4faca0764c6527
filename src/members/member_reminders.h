// The anniversary reminder and the expiry reminder without their windows:
// the lists by month and day and by end date, the greeting queue of three
// parallel lists, its hand-offs one at a time, and the expiry list's numbers.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TClientDataSet;

namespace MemberReminders {

// "MMDD" of a calendar date, as the anniversary list asks.
QString MonthDay(const QDate& aDate);
void LoadAnniversaries(TClientDataSet& aList, const QDate& aStart, const QDate& aEnd);
void LoadExpiries(TClientDataSet& aList, const QDate& aStart, const QDate& aEnd);
// The mobiles of every row from the first, ";"-joined (empty ones kept).
QString ExpiryNumbers(TClientDataSet& aList);

// The greetings chosen to send: entry i of each list belongs together.
class TGreetingQueue {
 public:
  // Hands one greeting to the SMS program.
  using TSender = std::function<void(const QString& aNumber, const QString& aText)>;
  // Waits until the SMS program took the last hand-off; false when it did not.
  using TTaken = std::function<bool()>;

  // The refusal text when the member is queued already, else empty.
  QString Add(const QString& aName, const QString& aMessage, const QString& aNumber);
  // Removes entry aIndex from all three lists; nothing for a bad index.
  void Remove(int aIndex);
  void Clear();
  // Hands off every entry in order, each after the previous was taken; the
  // queue stays. The count handed off (less than Count() when one stayed).
  int Send(const TSender& aSender, const TTaken& aTaken) const;
  int Count() const { return int(FNames.size()); }
  const QStringList& Names() const { return FNames; }
  const QStringList& Messages() const { return FMessages; }
  const QStringList& Numbers() const { return FNumbers; }

 private:
  QStringList FNames, FMessages, FNumbers;
};

}  // namespace MemberReminders
