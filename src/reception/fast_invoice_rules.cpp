/*
 * Turns the text of the room and hand-tag edits into ids, keeps the lists of opened bills and
 * checked-out tags, decides whether a bill may be deleted, and retries a card issue. The lookups
 * share Find and Empty and fill a TFastInvoiceHit with either an id pair or a message, so a caller
 * tests Ok() before using the ids. The lists live in memory only, and merging checkouts also moves
 * LastCheckoutTime on. TCardIssueLoop does its work through the caller's hooks and uses FRunning
 * to keep a second run out.
 */
#include "reception/fast_invoice_rules.h"

#include <algorithm>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

const QString DownloadHint = QStringLiteral(u"可尝试重新下载数据再进行操作。");

// Locates by one field: the row's F_ID and F_SHOWID, or false.
bool Find(TClientDataSet* aData, const QString& aField, const QString& aText, TFastInvoiceHit& aHit) {
  if (!aData || !aData->Active() || aData->IsEmpty()) return false;
  // aHit is written only once a row is found, so several calls can be chained with || on the same
  // hit. A row whose F_ID is null or empty counts as no match.
  const Variant id = aData->Lookup(aField, Variant(aText), QStringLiteral("F_ID"));
  if (id.isEmptyOrNull()) return false;
  aHit.ID = id.toString();
  aHit.ShowID = aData->Lookup(aField, Variant(aText), QStringLiteral("F_SHOWID")).toString();
  return true;
}

bool Empty(TClientDataSet* aData) { return !aData || !aData->Active() || aData->IsEmpty(); }

}  // namespace

TFastInvoiceHit TFastInvoiceLookup::Room(const QString& aText, TClientDataSet* aShopRooms, TClientDataSet* aAllRooms) {
  TFastInvoiceHit hit;
  if (aText.isEmpty()) return hit;
  // Only the full room list has to hold rows. When aShopRooms is null, closed or empty, Find
  // passes over it and the text is still tried as an F_ID.
  if (Empty(aAllRooms)) {
    hit.Message = QStringLiteral(u"当前店内没有设置房间请检查！") + u'\r' + DownloadHint;
    return hit;
  }
  if (Find(aShopRooms, QStringLiteral("F_SHOWID"), aText, hit) || Find(aAllRooms, QStringLiteral("F_ID"), aText, hit))
    return hit;
  hit.Message = QStringLiteral(u"您输入的房间店号错误,请检查!");
  return hit;
}

TFastInvoiceHit TFastInvoiceLookup::HandBrand(const QString& aText, TClientDataSet* aShopTags,
                                              TClientDataSet* aAllTags) {
  TFastInvoiceHit hit;
  if (aText.isEmpty()) return hit;
  if (Empty(aAllTags)) {
    hit.Message = QStringLiteral(u"当前店内没有设置手牌，请检查！") + u'\r' + DownloadHint;
    return hit;
  }
  // The order decides when a text fits two tags: if "101" is the F_CARDID of one and the F_SHOWID
  // of another, the tag with that card wins.
  if (Find(aAllTags, QStringLiteral("F_CARDID"), aText, hit) || Find(aShopTags, QStringLiteral("F_SHOWID"), aText, hit) ||
      Find(aAllTags, QStringLiteral("F_ID"), aText, hit))
    return hit;
  hit.Message = QStringLiteral(u"您输入的手牌错误,请检查! ") + u'\r' + QStringLiteral(u"可下载数据再重试。");
  return hit;
}

QString TFastInvoiceLookup::HandBrandByLockerCard(TClientDataSet* aAllTags, const QString& aCardID) {
  // An empty card id is turned away before the lookup, where it could match a tag that has no
  // locker card.
  if (aCardID.isEmpty() || Empty(aAllTags)) return QString();
  return aAllTags->Lookup(QStringLiteral("F_CABINETLOCKCARDID"), Variant(aCardID), QStringLiteral("F_SHOWID")).toString();
}

QString TFastInvoiceLookup::LockerCardOf(TClientDataSet* aAllTags, const QString& aShowID) {
  if (aShowID.isEmpty() || Empty(aAllTags)) return QString();
  return aAllTags->Lookup(QStringLiteral("F_SHOWID"), Variant(aShowID), QStringLiteral("F_CABINETLOCKCARDID")).toString();
}

bool TFastInvoiceLists::AddOpened(const TOpened& aRow) {
  if (HasOpened(aRow.ReceiveID)) return false;
  FOpened.push_back(aRow);
  return true;
}

bool TFastInvoiceLists::HasOpened(const QString& aReceiveID) const {
  return std::any_of(FOpened.begin(), FOpened.end(), [&](const TOpened& o) { return o.ReceiveID == aReceiveID; });
}

bool TFastInvoiceLists::RemoveOpened(const QString& aReceiveID) {
  // AddOpened lets a ReceiveID in only once, so erasing the first match removes the bill
  // completely.
  const auto it =
      std::find_if(FOpened.begin(), FOpened.end(), [&](const TOpened& o) { return o.ReceiveID == aReceiveID; });
  if (it == FOpened.end()) return false;
  FOpened.erase(it);
  return true;
}

bool TFastInvoiceLists::IsOpenWithHandBrand(const QString& aHandBrandShowID) const {
  // A bill without a hand tag has an empty number here, and an empty argument would match it.
  if (aHandBrandShowID.isEmpty()) return false;
  return std::any_of(FOpened.begin(), FOpened.end(),
                     [&](const TOpened& o) { return o.HandBrandShowID == aHandBrandShowID; });
}

void TFastInvoiceLists::MergeCheckouts(TClientDataSet* aRows) {
  if (!aRows || !aRows->Active()) return;
  for (aRows->First(); !aRows->Eof(); aRows->Next()) {
    const QString show = aRows->FieldByName(QStringLiteral("F_SHOWID"))->AsString();
    const TDateTime at = aRows->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime();
    const bool listed = std::any_of(FCheckedOut.begin(), FCheckedOut.end(),
                                    [&](const TCheckedOut& c) { return c.HandBrandShowID == show; });
    // A listed tag keeps its first CheckoutID and Time until TakeCheckedOut removes it; after that
    // a later checkout of the same tag can be listed.
    if (!listed)
      FCheckedOut.push_back({show, aRows->FieldByName(QStringLiteral("F_ID"))->AsString(), at.toTimeString()});
    // This runs for tags already listed too. The last row wins, so the rows must come in ascending
    // time: a last row at 10:00:05 leaves 10:00:06.
    LastCheckoutTime = at.IncSecond(1);
  }
}

bool TFastInvoiceLists::TakeCheckedOut(const QString& aHandBrandShowID) {
  const auto it = std::find_if(FCheckedOut.begin(), FCheckedOut.end(),
                               [&](const TCheckedOut& c) { return c.HandBrandShowID == aHandBrandShowID; });
  if (it == FCheckedOut.end()) return false;
  FCheckedOut.erase(it);
  return true;
}

QString TFastInvoiceRules::CheckDelete(int aMinutes, TDateTime aOpened, TDateTime aNow) {
  if (aMinutes < 1) return QStringLiteral(u"系统不允许删除接待单，如有需要删除，请联系管理员设置.");
  // With 10 minutes and a bill opened at 10:00, a deletion at 10:09 passes and one at 10:11 is
  // refused.
  if (aNow > aOpened.IncMinute(aMinutes))
    return QStringLiteral(u"接待时间已经超过系统设置的可删除时间[%1]分钟，不可以删除.").arg(aMinutes);
  return QString();
}

TCardIssueLoop::TResult TCardIssueLoop::Run(const QString& aCardID, const THooks& aHooks) {
  // This returns before the clearing object exists, so a nested call cannot reset the flag of the
  // loop that is running.
  if (FRunning) return TResult::Busy;
  FRunning = true;
  // The destructor resets the flag on every way out, an exception thrown by a hook included.
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FRunning};
  QString card = aCardID;
  TResult result = TResult::Issued;
  for (;;) {
    QString message;
    // Issue must be set; the other hooks are tested before they are called.
    if (aHooks.Issue(card, message)) break;
    if (aHooks.TakeAbort && aHooks.TakeAbort()) {
      result = TResult::Aborted;
      break;
    }
    if (aHooks.ShowFailure) aHooks.ShowFailure(QStringLiteral(u"操作失败:") + message);
    if (aHooks.Wait) aHooks.Wait();
    // Asked a second time because the operator's key can arrive while Wait lets messages through.
    if (aHooks.TakeAbort && aHooks.TakeAbort()) {
      result = TResult::Aborted;
      break;
    }
    // Without a ReadAgain hook the card stays empty, so the first failure ends the loop as
    // CardGone.
    card = aHooks.ReadAgain ? aHooks.ReadAgain() : QString();
    if (card.isEmpty()) {
      result = TResult::CardGone;
      break;
    }
  }
  if (aHooks.ShowFailure) aHooks.ShowFailure(QString());
  return result;
}
