// The checkout and its payment rows as the cashier window prints them when
// a bill was checked out at another desk. This server has one database for
// every desk: the local rows are the stored ones.
#include "appserver/database.h"
#include "srv/frontdesk/check_out_rule.h"

Variant srv::TCheckOutRule::GetLocalByID(const QString& aID) { return GetByID(aID); }

Variant srv::TCheckOutRule::GetLocalCheckOutPaymentByCheckID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CHECKOUTPAYMENT");
  return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aID))}, o);
}
