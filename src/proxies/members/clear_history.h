// Clearing history data: the ticked kinds in a fixed order, in one server
// call that clears all of them or, on a refusal, none.
#pragma once
#include <QString>
#include <vector>

#include "platform/date_time.h"

// The kinds in the order they are cleared.
enum class TClearKind {
  Attemper,    // transfer notes
  Destine,     // reservations
  Gathering,   // takings
  Integral,    // the members' points
  Supplement,  // recharges
  Attendance,
  StopCard,          // card stops; only with "清空历史数据"
  IntegralChange,    // points exchanges
  MemberCost,        // counted-item consumption
  SupplementAmount,  // counted-item purchases
  ConsumeByTime,     // timed consumption
  StockIn,
  TakeOut,
  Adjust,
  CardChangeData,  // card transfers and replacements
  Arrearage,
};
inline constexpr int ClearKindCount = 16;

struct TClearHistoryRequest {
  bool Kinds[ClearKindCount] = {};  // ticked kinds, by TClearKind
  QString StartDateTime;            // see ClearPeriodStart / ClearPeriodEnd
  QString EndDateTime;
  QString ShopID;
  QString MemberID;                  // the member's card number, or empty for all
  bool WhetherClearHistory = false;  // "清空历史数据"
  int GatheringType = 1;             // 0 all bills ("全部"), 1 bills without a member ("非会员")
  bool& operator[](TClearKind k) { return Kinds[int(k)]; }
};

struct TClearHistoryResult {
  bool Ok = true;
  QString Message;                  // the failed kind's text followed by the server's message
  std::vector<TClearKind> Cleared;  // the kinds cleared, in order; none on a refusal
};

// The period ends: "yyyy-MM-dd HH:mm:ss" of a ticked box, else "1900-01-01"
// and "3000-01-01".
QString ClearPeriodStart(bool ticked, TDateTime value);
QString ClearPeriodEnd(bool ticked, TDateTime value);

// The kinds that do not belong to members are left out when a member is given.
bool ClearKindBelongsToMembers(TClearKind kind);
// The text shown before the server's message when the kind is refused.
QString ClearKindFailureText(TClearKind kind, bool forOneMember);

// The kinds a request clears, in order: a member's own only when a member
// is given, the card stops only with "清空历史数据".
std::vector<TClearKind> ClearedKinds(const TClearHistoryRequest& request);
// The name of a kind in the server's call.
QString ClearKindName(TClearKind kind);
// Runs the clearing on a proxy of its own. Server failures raise.
TClearHistoryResult RunClearHistory(const TClearHistoryRequest& request);
