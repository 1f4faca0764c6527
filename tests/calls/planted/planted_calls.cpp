// Never run: its proxy references are what the scan reads.
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/members/user_rule_client.h"

bool PlantedCalls() {
  QString message, rights, shop;
  TSystemRuleClient().GetMiddleWareList(true);
  TCheckOutRuleClient().CreateLocalBillLog(shop, shop, shop, shop);
  return TUserRuleClient().Login(QStringLiteral("a"), QStringLiteral("b"), message, rights, shop);
}
