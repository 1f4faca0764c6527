// The booking of a consumption-card checkout inside the caller's write
// transaction, shared by the checkouts of bills, hand tags and direct
// orders on a card.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class TDatabase;
class Variant;
namespace srv {
class TExpenseCardCheckoutRule;
}

struct TCardCheckoutBooking {
  QStringList receiveIDs;
  QString shop, user;
  QString checkoutID;  // reserved before the transaction (numbering kind 28)
  QVariant now;        // the server's time, as stored
  // The lines' voucher parts checked against their vouchers: for lines the
  // workstation saved, not for those a card order booked in this server.
  bool checkVouchers = false;
  // The lines' voucher parts worked out from their vouchers and written,
  // for a checkout no workstation recalculated first.
  bool workOutVouchers = false;
};

// What the receptions' lines leave to pay (with checkVouchers, each line's
// voucher part first checked against its vouchers, with workOutVouchers
// set from them) (F_GATHERINGSUM less
// F_TICKETMONEY) summed per card (the line's card, else its
// reception's), checked and charged to the paying cards (master cards for
// sub cards; a member's card charges the member's stored value, with its
// balance-log row) with the balances read in this transaction; the receptions
// take the checkout id, and the checkout and card-checkout rows are
// written. Raises ESaveRefusal with the card check's refusals, or
// EApplyError for a bill checked out meanwhile.
void BookCardCheckout(srv::TExpenseCardCheckoutRule& rule, TDatabase& db,
                      const TCardCheckoutBooking& booking);

// The booking in a write transaction of its own, its checkout id reserved
// and the server's time read before it: answered as the Save methods answer.
void SaveCardCheckout(srv::TExpenseCardCheckoutRule& rule, TDatabase& db, TCardCheckoutBooking& booking,
                      int& oErrorCount, QString& oMessage);

// The text fields F_SHOPID and F_USERID of a user-info packet's first row.
void UserInfoShopAndUser(const Variant& aUserInfo, QString& shop, QString& user);

constexpr int CardCheckoutIDKind = 28;
