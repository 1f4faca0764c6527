/*
 * Reads a guest's locker card, finds the hand tag it belongs to and reports whether that tag's
 * bills should be merged for checkout. Poll takes the reading guard, reads the card and passes its
 * ID to Take, which looks it up in the cached hand tags, compares the tag with the bills in
 * cdsReceive and has the card collected. On Merge, Poll hands the tag's shown number to the
 * callback while still holding the guard.
 */
#include "reception/locker_card_poll.h"

#include "checkout/cash_assist_behavior.h"
#include "devices/cabinet_lock.h"
#include "devices/hand_brand_dispenser.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "reception/reception_messages.h"
#include "roomboard/room_devices.h"
#include "serverlink/cds_dssm.h"

namespace {

constexpr int LockerCardIssuer = 0;
constexpr int BoxDispenser = 2;

QString ReadCardOnLockReader() {
  QString card;
  try {
    if (ShopParameter.CabinetLockType == LockerCardIssuer) {
      TCabinetLock lock;
      if (!lock.ReadCardId(card)) return QString();
    } else {
      RF003ReadCardID(card);
    }
  } catch (const std::exception&) {
    // Tried again on the next tick.
    return QString();
  }
  return card.trimmed();
}

}  // namespace

TLockerCardPoll::TResult TLockerCardPoll::Poll(const std::function<void(const QString&)>& aMerge, QString* aShowID) {
  TLockerCardReading reading;
  if (!reading.Acquired()) return TResult::Busy;
  const QString card = ReadCardOnLockReader();
  if (card.isEmpty()) return TResult::None;
  QString show;
  const TResult result = Take(card, show);
  if (aShowID) *aShowID = show;
  if (result == TResult::Merge && aMerge) aMerge(show);
  return result;
}

TLockerCardPoll::TResult TLockerCardPoll::Take(const QString& aCardID, QString& aShowID) {
  TClientDataSet* all = CdsDSSM->cdsHandBrand;
  TClientDataSet* bills = CdsDSSM->cdsReceive;
  if (aCardID.isEmpty() || !all->Active() || all->FindField(QStringLiteral("F_CABINETLOCKCARDID")) == nullptr || !bills->Active())
    return TResult::None;
  TClientDataSet tags;
  // The clone has a cursor of its own, so the search leaves the shared dataset's current row where
  // it was.
  tags.CloneCursor(all, true);
  QString tag;
  for (tags.First(); !tags.Eof(); tags.Next()) {
    if (tags.FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->AsString() != aCardID) continue;
    // A card ID recorded for another shop is skipped; where the dataset has no F_SHOPID column the
    // card ID alone decides.
    if (TField* shop = tags.FindField(QStringLiteral("F_SHOPID")); shop && shop->AsString() != CurrentShopID) continue;
    tag = tags.FieldByName(QStringLiteral("F_ID"))->AsString();
    aShowID = tags.FieldByName(QStringLiteral("F_SHOWID"))->AsString();
    break;
  }
  if (tag.isEmpty()) return TResult::None;
  bool merged = false;
  {
    TClientDataSet view;
    view.CloneCursor(bills, true);
    for (view.First(); !view.Eof() && !merged; view.Next())
      merged = view.FieldByName(QStringLiteral("F_HANDBRANDID"))->AsString() == tag;
  }
  // A tag already among the bills needs no question to the server. For others a true answer ends
  // here, before the card is collected.
  if (!merged) {
    QString message;
    if (THandBrandRuleClient(nullptr).CheckHandBrand(CurrentShopID, QString(), tag, message)) {
      ReceptionInfo(QStringLiteral("手牌[") + aShowID + QStringLiteral("]没有接待单"));
      return TResult::Free;
    }
  }
  // This test comes before the one for merged tags: with type 2 a tag already in cdsReceive still
  // has its card collected and gives Merge, while with type 1 the same tag gives None and the card
  // stays.
  if (ShopParameter.CabinetLockType == BoxDispenser) {
    QString qr;
    TCashAssistBehavior::CollectCardsWithBoxId(aCardID, aShowID, qr);
    if (!qr.isEmpty() && RoomBoardLockers().PrintQrCodeTicket) RoomBoardLockers().PrintQrCodeTicket(qr, aShowID);
    return TResult::Merge;
  }
  if (merged) return TResult::None;
  TCashAssistBehavior::CollectCards(aCardID);
  return TResult::Merge;
}
