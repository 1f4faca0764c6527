// Vouchers looked up by their holder at the checkout's voucher entry.
#include "appserver/packet_service.h"
#include "appserver/server_rule.h"
#include "srv/members/ticket_rule.h"

// The vouchers whose holder's name, telephone or card number is the text,
// whatever their state (the entry refuses used and voided ones itself).
Variant srv::TTicketRule::GetByNameCradIDPhone(const QString& aValue) {
  const QString v = aValue.trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE ? <> '' AND (F_NAME = ? OR F_PHONE = ? OR F_CLIENTID = ?) "
                                        "ORDER BY F_ID"),
                         {Variant(v), Variant(v), Variant(v), Variant(v)}, {QStringLiteral("T_TICKET")});
}
