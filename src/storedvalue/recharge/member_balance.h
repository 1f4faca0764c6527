// What every stored-value save does to the member row: the balance check
// value tested and renewed, the balance row appended, a dataset's delta.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/currency.h"

class TClientDataSet;
class TMoneyLog;
class Variant;

namespace storedvalue {

// Null when the dataset has no changes.
Variant DeltaOf(const TClientDataSet* ds);
// One balance row of aClient's member: aAction, the balance from aOld to
// aNew, numbered by the shop's balance-row numbers.
void AppendMoneyLog(TMoneyLog& aLog, const QString& aAction, TClientDataSet* aClient, Currency aOld, Currency aNew,
                    const QString& aKeyID, const QString& aUnSupplementID);
// The member's balance check value holds (or the shop does not check it).
bool MemberWordChecks(TClientDataSet* aClient);
// The check value of the member's new balance, when the shop checks it.
void RenewMemberWord(TClientDataSet* aClient);
// A card that holds the stored value wins: its 19 content lines into the
// member row (a new member row "正常" when aClient has none), left in edit
// state. The owner shop: line 10, else the shop of aShops whose card prefix
// is the number's first character, else the member's, else CurrentShopID.
void TakeCardIntoMember(TClientDataSet* aClient, const QStringList& aLines, TClientDataSet* aShops);
// The card content after a save: the member's values over the lines read.
QStringList MemberCardLines(const TClientDataSet* aClient, const QStringList& aRead);

}  // namespace storedvalue
