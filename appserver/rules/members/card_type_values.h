// The check that a save's new members, recharges and timed items carry
// their card types' discounts, amounts and timed items where the operator
// may not change them (the batch of new members, a recharge).
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "appserver/packet_service.h"
#include "platform/data_packet.h"

// What the operator may change.
struct TCardTypeValueRights {
  bool amounts = false;        // paid and spendable amounts, where the card type lets them change
  bool anyAmounts = false;     // paid and spendable amounts whatever the card type (a loan)
  bool rebates = false;        // a new member's discounts
  bool credit = false;         // a new member's credit limit
  bool timedItems = true;      // timed items' prices and numbers, where the card type lets them change
  bool members = true;         // check the new members and their timed items
};

// Raises ESaveRefusal "会员[x]的…与卡类型不符,您没有修改的权限!" for the
// first value that differs. aRows: the save-all packet's tables and deltas.
// A recharge row that is a reversal, a card return or a checkout's top-up,
// or has no card type, is not checked when members is false.
void RefuseChangedCardTypeValues(TPacketService aPackets, const std::vector<std::pair<QString, TDataPacket>>& aRows,
                                 const TCardTypeValueRights& aRights);
