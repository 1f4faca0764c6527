// Reception bills, their lines and line technicians as the reception
// windows read them: the lookup kinds of open bills, the lock states, and
// how typed text names a room, hand tag or technician. Pure rules over the
// shared lists (QtCore only); the server reads go through the proxies.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/variant.h"
#include "serverlink/dssm_fields.h"

class TClientDataSet;

// How the server's open-bill queries take their identity.
enum class TReceivePriorType : int { Room = 1, HandBrand = 2, Join = 3, Bill = 4, Worker = 5 };

// The timed-money lock of a bill (F_RecieveLockingState).
enum TReceiveLockState : int { rlsNormal = 0, rlsLocked = 1, rlsUnlocked = 2 };
// "锁定", "解锁", or empty for normal.
QString ReceiveLockStateText(int state);

// The words that stand for a technician still to be dispatched.
bool IsPlaceholderWorker(const QString& id);

// "'a','b'": each id in single quotes (quotes inside doubled), the list
// the server methods take.
inline QString QuotedID(const QString& id) { return QuotedFilterText(id); }

// The orders in which typed text is tried against a hand tag's identities.
enum class THandBrandOrder {
  ChipShowID,  // chip id, shown number of the shop, internal id (finding bills)
  IDChipShow,  // internal id, chip id, shown number of the shop (transfer)
};

// The internal id of the room or hand tag that text names; empty when none.
// rooms: F_ID, F_SHOWID, F_SHOPID; a shown number counts only in shop.
QString FindRoomID(TClientDataSet* rooms, const QString& shop, const QString& text);
// tags: F_ID, F_SHOWID, F_CARDID, F_SHOPID.
QString FindHandBrandID(TClientDataSet* tags, const QString& shop, const QString& text, THandBrandOrder order);
// A technician's archive id from his work number (F_ID of the list
// workers, F_ARCHIVESID); empty when unknown.
QString FindWorkerArchivesID(TClientDataSet* workers, const QString& workNumber);
// Whether the tag is handed out: always when activation is not in use.
bool IsHandBrandHandedOut(TClientDataSet* tags, const QString& id, bool activationInUse);

// Consumption cards: the holder of a card read into holder (false when the
// server reports an error or no card), and whether a card type of the
// card-type list is a special card (招待卡, F_IsSpecialCard 1).
bool ReadCardHolder(const QString& cardID, TClientDataSet* holder);
bool IsSpecialCardType(const QString& cardTypeID);
// A bill on this card may not be moved to another bill: its holder is read
// and its type is no special card.
bool CardRefusesTransfer(const QString& cardID);

// The text of a row's field, empty when the dataset lacks it or is closed.
QString RowText(TClientDataSet* ds, const QString& keyField, const Variant& key, const QString& field);

// The open bills the server gives for one identity of a kind (the current
// shop); an empty packet when none.
Variant FindOpenBills(const QString& shop, const QString& id, TReceivePriorType kind);
bool HasOpenBill(const QString& shop, const QString& id, TReceivePriorType kind);

// The captions of the bill, line, prepayment, hang and overtime columns as
// the reception lists show them; with shown given, only those columns stay
// visible, in the dataset's order.
void ApplyReceptionCaptions(TClientDataSet* ds, const QStringList& shown = {});
