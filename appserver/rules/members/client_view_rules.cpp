// The member view of one member (TClientRule.GetVByID): the member row with
// its card type's name.
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "srv/members/client_rule.h"

Variant srv::TClientRule::GetVByID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CLIENT");
  return Packets().Query(QStringLiteral("SELECT c.*, t.F_NAME AS F_CARDTYPENAME FROM T_CLIENT c "
                                        "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID WHERE c.F_ID = ?"),
                         {Variant(NotNullText(aID))}, o);
}
