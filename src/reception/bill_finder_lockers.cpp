/*
 * Handles one card read in the bill finder: the card number leads to a tag id, the id to the shown
 * number, and the lock type decides how the card is taken back before the merge. Each action is
 * optional and skipped when unset.
 */
#include "reception/bill_finder_lockers.h"

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// The text of the first row whose column reads aValue, all rows; empty when none.
QString LockerLookup(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  if (!ds || !ds->Active() || !ds->FindField(key) || !ds->FindField(result)) return QString();
  TClientDataSet all;
  // The clone has its own cursor and no filter, so the caller's current row stays put and
  // filtered-out rows are found too.
  all.CloneCursor(ds, true);
  all.SetFiltered(false);
  for (all.First(); !all.Eof(); all.Next())
    if (all.FieldByName(key)->AsString() == value) return all.FieldByName(result)->AsString();
  return QString();
}

}  // namespace

bool HandleBillFinderLockerCard(const QString& card, int lockType, TClientDataSet* tags, TClientDataSet* bills,
                                const TBillFinderLockerActions& a) {
  if (card.isEmpty() || !bills || !bills->Active()) return false;
  const QString tag = LockerLookup(tags, QStringLiteral("F_CABINETLOCKCARDID"), card, QStringLiteral("F_ID"));
  if (tag.isEmpty()) return false;
  const QString shown = LockerLookup(tags, QStringLiteral("F_ID"), tag, QStringLiteral("F_SHOWID"));
  const bool merged = bills->FindField(QStringLiteral("F_HANDBRANDID")) &&
                      !LockerLookup(bills, QStringLiteral("F_HANDBRANDID"), tag, QStringLiteral("F_HANDBRANDID")).isEmpty();
  // A tag already merged is not checked with IsFree.
  if (!merged && a.IsFree && a.IsFree(tag)) {
    if (a.Tell) a.Tell(QStringLiteral(u"手牌[") + shown + QStringLiteral(u"]没有接待单"));
    return false;
  }
  if (lockType == 2) {
    QString qr;
    if (a.CollectWithBox) a.CollectWithBox(card, shown, qr);
    if (a.Merge) a.Merge(shown);
    if (!qr.trimmed().isEmpty() && a.PrintQrTicket) a.PrintQrTicket(qr, shown);
    return true;
  }
  // For types other than 2, a card whose tag is already merged is neither collected nor merged
  // again.
  if (merged) return false;
  if (a.Collect) a.Collect(card);
  if (a.Merge) a.Merge(shown);
  return true;
}
