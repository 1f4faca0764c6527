// Clearing history data: one server call per ticked kind, in a fixed order,
// stopping at the first refusal.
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
  std::vector<TClearKind> Cleared;  // the kinds cleared, in order
};

// The period ends: "yyyy-MM-dd HH:mm:ss" of a ticked box, else "1900-01-01"
// and "3000-01-01".
QString ClearPeriodStart(bool ticked, TDateTime value);
QString ClearPeriodEnd(bool ticked, TDateTime value);

// The kinds that do not belong to members are left out when a member is given.
bool ClearKindBelongsToMembers(TClearKind kind);
// The text shown before the server's message when the kind is refused.
QString ClearKindFailureText(TClearKind kind, bool forOneMember);

// Runs the clearing on proxies of its own. Server failures raise.
TClearHistoryResult RunClearHistory(const TClearHistoryRequest& request);
