#include "appserver/rule_registry.h"
#include "appserver/rules/roomboard/room_board_rules.h"

void RegisterAllRules(TRuleRegistry& registry) {
  RegisterGeneratedRules(registry);
  // Rules still registered by hand.
  RegisterRoomBoardRules(registry);
}
