// What the reception rules share: the bill list's statement, the shop
// condition, shop parameters and the rooms' call-back after a change.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "appserver/rules/open_bill.h"
#include "platform/variant.h"

class TDatabase;
class TDeltaCells;
class TPacketService;
struct TDataPacket;

namespace Reception {

// An open bill: no checkout id.
inline constexpr const char16_t* OpenBill = WEXO_OPEN_BILL;

// The mark kept in T_RECEIVE.F_PASSWORD when a member password was given
// with the card: the password itself is never stored in the bill.
inline constexpr const char16_t* PasswordGivenMark = u"******";

// "SELECT <bill columns> FROM T_RECEIVE r LEFT JOIN rooms and tags" with
// the shown numbers of room and hand tag and the women count; the caller
// appends "WHERE ...".
QString BillSelect();

// The shop parameter's text; empty when the shop has no such row.
QString ShopParameter(TDatabase& db, const QString& shop, const QString& id);
bool ShopParameterOn(TDatabase& db, const QString& shop, const QString& id);

// The shop of a bill; empty when the bill is unknown.
QString ShopOfBill(TDatabase& db, const QString& receiveID);
// The shops a delta touches: its F_SHOPID values, else the shops of the
// bills its F_RECEIVEID values name (read before or after the change).
void CollectShops(TDatabase& db, const TDataPacket& delta, QStringList& shops);
void CollectShops(TDatabase& db, const TDeltaCells& delta, QStringList& shops);

// A bill that holds prepayments is not deleted (EApplyError): the money
// taken would be set off against no checkout.
void RefusePrepaidDeletes(TDatabase& db, const TDataPacket& delta);
// A T_RECEIVE delta that checks out a bill another checkout took meanwhile
// (its answer lost, or another workstation's) is refused (EApplyError).
void RefuseCheckedOutBills(TDatabase& db, const TDataPacket& delta);
// A delta of T_RECEIVE applied within the caller's write transaction: a
// bill with prepayments is not deleted, a member password becomes
// PasswordGivenMark, and afterwards no hand tag of the delta may be held
// by two open bills (EApplyError otherwise).
void ApplyReceiveDelta(TDatabase& db, TPacketService packets, const TDataPacket& delta);
// After a T_RECEIVE delta is applied: each bill whose prior-checkout id the
// delta sets or clears gets F_ISPRIORCHECKOUT 1 or 0 to match.
void MarkPriorCheckouts(TDatabase& db, const TDataPacket& delta);

// The bills a T_RECEIVE delta deletes, removed within the caller's write
// transaction with their lines, technicians, free items, reservations and
// taken-out stock; the deleted bill ids.
QStringList DeleteOpenBills(TDatabase& db, const Variant& aReceiveDelta, const Variant& aDestineDelta);

// Ids of the list that name no open bill, with the reason.
QStringList RefusedBills(TDatabase& db, const QStringList& aIDs);

// The technicians of the lines of a checkout's bills, inside the caller's
// write transaction.
void DeleteCheckoutTechnicians(TDatabase& db, const QString& aCheckoutID);

// Whether the technician is on the don't-serve list of the bill (the id a
// reception, a room or a technician row of a line, by the id type).
bool IsDontWorker(TDatabase& db, const QString& id, const QString& worker, const QString& type);

// Refuses (ESaveRefusal) a voucher row of a save whose bill read it free
// (F_STATE 0) when another checkout used or voided it since: told by its
// number, before the row's original values refuse the save in the packet
// service's words.
void RefuseSpentTickets(TDatabase& db, const TDataPacket& aTicketDelta);

// Refuses (ESaveRefusal) the first line whose voucher part (F_TICKETMONEY)
// is not what the vouchers bound to it, or to its bill, come to by the
// rule of platform/voucher_money.h: the lines of the receptions given and
// the lines given, read as stored within the caller's transaction.
void RefuseForgedTicketMoney(TDatabase& db, const QStringList& aReceiveIDs, const QStringList& aLineIDs = {});
// Refuses (ESaveRefusal) a voucher a checkout's save enters at another
// worth than its type allows (a type that may not change its amount, or
// only lower it; no voucher is worth 0 or less) or a stored numbered
// voucher whose amount it changes. Online coupons and package vouchers
// keep the worth they came with.
void RefuseVoucherWorth(TDatabase& db, const TDataPacket& aTicketDelta);
// Sets the voucher part of every line of the receptions to what its
// vouchers come to by the same rule, for a checkout no workstation
// recalculated (a hand tag's unbinding, a card's open orders).
void WorkOutTicketMoney(TDatabase& db, const QStringList& aReceiveIDs);

}  // namespace Reception
