// Cabinet-lock cards: issued when a reception opens, collected when the
// guest leaves, on the lock reader (type 0) or the hand-tag card dispenser
// (type 1; type 2 with cards bound to a box).
#include <optional>

#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "devices/lockers/cabinet_lock.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"

namespace {

// The values are those of ShopParameter.CabinetLockType; with any other number the methods below
// do nothing.
enum TLockType { LockReader = 0, Dispenser = 1, BoxDispenser = 2 };

struct THandTag {
  QString LockCardID;  // F_CABINETLOCKCARDID
  QString ShowID;      // F_SHOWID
};

// The hand tag whose field holds the value; the cursor does not move.
std::optional<THandTag> FindTag(const QString& aField, const QString& aValue) {
  TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr;
  if (!tags || !tags->Active() || aValue.isEmpty()) return std::nullopt;
  const std::vector<Variant> v =
      tags->LookupValues(aField, {Variant(aValue)}, QStringLiteral("F_CABINETLOCKCARDID;F_SHOWID"));
  // Fewer than two values means that no tag matched. A tag that is found but has null fields is
  // still returned, with empty texts.
  if (v.size() < 2) return std::nullopt;
  auto text = [](const Variant& x) { return x.isEmptyOrNull() ? QString() : x.toString(); };
  return THandTag{text(v[0]), text(v[1])};
}

QString ShowIDOf(const QString& aField, const QString& aValue) {
  const std::optional<THandTag> tag = FindTag(aField, aValue);
  return tag ? tag->ShowID : QString();
}

// Callers judge only by the text: empty means there is no card to work on.
QString CardInDispenser() {
  QString card;
  RF003ReadCardID(card);
  return card;
}

// Letter case is ignored, so "0a1f" and "0A1F" are the same card.
bool SameCard(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One pass on the lock reader; true when the operator asks for another.
// The driver is freed when the pass ends.
bool LockReaderPass(const QString& aID, bool aIssue) {
  TCabinetLock lock;
  // With an id, the card on the reader must be the expected one before anything is written or
  // cleared. Without an id the check is skipped and whatever card lies there is used.
  if (!aID.isEmpty()) {
    QString read;
    if (!lock.ReadCardId(read))
      return AppAsk(aIssue ? QStringLiteral(u"柜锁发卡失败，是否重新发卡？")
                           : QStringLiteral(u"柜锁收卡失败，是否重新收卡？"),
                    true);
    // The id is an F_CARDID when issuing and an F_CABINETLOCKCARDID when collecting, so each
    // message looks up the tag's number through a different field.
    if (!SameCard(read, aID)) {
      if (aIssue)
        return AppAsk(QStringLiteral(u"柜锁发卡失败，请放置号码为[") +
                          ShowIDOf(QStringLiteral("F_CARDID"), aID) + QStringLiteral(u"]的手牌"),
                      true);
      return AppAsk(QStringLiteral(u"柜锁收卡失败，请放置号码为[") +
                        ShowIDOf(QStringLiteral("F_CABINETLOCKCARDID"), aID) + QStringLiteral(u"]的手牌"),
                    true);
    }
  }
  QString message;
  // The question is asked only when the write failed. Success and a declined retry both give
  // false, which ends the caller's loop.
  if (aIssue)
    return !lock.IssuingCards(message) && AppAsk(QStringLiteral(u"柜锁信息未写入,请把卡放回感应位置!"), true);
  return !lock.CollectCards(message) && AppAsk(QStringLiteral(u"柜锁收卡失败，是否重新收卡？"), true);
}

void IssueOnDispenser(const QString& aID, bool aWithBox) {
  QString message;
  bool ok = true;
  // Without an id the card already in the dispenser is written under its own number. The box
  // variant needs the tag's F_SHOWID as box number, so it does nothing here.
  if (aID.isEmpty()) {
    if (aWithBox) return;
    const QString card = CardInDispenser();
    if (card.isEmpty()) return;
    ok = RF003SetCard(card, message);
  } else {
    const std::optional<THandTag> tag = FindTag(QStringLiteral("F_CARDID"), aID);
    // An unknown tag or an empty dispenser ends the call silently; the operator sees a message
    // only when a write was tried and failed.
    if (!tag || CardInDispenser().isEmpty()) return;
    ok = aWithBox ? RF003SetCardWithBoxID(tag->LockCardID, tag->ShowID, message) : RF003SetCard(tag->LockCardID, message);
  }
  if (!ok) AppInfo(QStringLiteral(u"发卡失败：") + message);
}

}  // namespace

void TCashAssistBehavior::IssuingCards(const QString& aID) {
  CHECKOUT_TRACE("TCashAssistBehavior.IssuingCards");
  if (!ShopParameter.IsUseCabinetLock) return;
  switch (ShopParameter.CabinetLockType) {
    case LockReader:
      // The pass itself does the work and the body stays empty. Each turn opens a new reader
      // object, until a pass succeeds or the operator declines.
      while (LockReaderPass(aID, true)) {
      }
      break;
    case Dispenser:
      IssueOnDispenser(aID, false);
      break;
    case BoxDispenser:
      IssueOnDispenser(aID, true);
      break;
    default:
      break;
  }
}

void TCashAssistBehavior::CollectCards(const QString& aID) {
  CHECKOUT_TRACE("TCashAssistBehavior.CollectCards");
  if (!ShopParameter.IsUseCabinetLock) return;
  QString message;
  switch (ShopParameter.CabinetLockType) {
    case LockReader:
      while (LockReaderPass(aID, false)) {
      }
      break;
    case Dispenser:
      if (CardInDispenser().isEmpty()) return;
      if (!RF003ClearCard(aID, message)) AppInfo(QStringLiteral(u"收卡失败:") + message);
      break;
    case BoxDispenser: {
      // The box number comes from the tag that belongs to the card lying in the dispenser, not
      // from aID. When no tag matches, an empty number is passed on.
      const QString card = CardInDispenser();
      if (card.isEmpty()) return;
      // This text is dropped when the method ends; CollectCardsWithBoxId is the way to get it
      // back.
      QString code;
      if (!RF003ClearCardAndMakeQrCode(aID, ShowIDOf(QStringLiteral("F_CABINETLOCKCARDID"), card), message, code))
        AppInfo(QStringLiteral(u"收卡失败:") + message);
      break;
    }
    default:
      break;
  }
}

void TCashAssistBehavior::CollectCardsWithBoxId(const QString& aID, const QString& aBoxId, QString& oQrcode) {
  CHECKOUT_TRACE("TCashAssistBehavior.CollectCardsWithBoxId");
  // Cleared before the first check, so an early return cannot leave a code from a previous guest
  // in the caller's variable.
  oQrcode.clear();
  if (!ShopParameter.IsUseCabinetLock || ShopParameter.CabinetLockType != BoxDispenser) return;
  if (CardInDispenser().isEmpty()) return;
  QString message;
  // The caller supplies the box number here, so unlike CollectCards no hand tag is looked up.
  if (!RF003ClearCardAndMakeQrCode(aID, aBoxId, message, oQrcode))
    AppInfo(QStringLiteral(u"收卡失败:") + message);
}
