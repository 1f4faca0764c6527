// The member browser's rules without its window: the list load of the
// background task "LoadDataSource" (998 start, 3 timed items, 1 members,
// 2 totals, 999 a failed read, 997 the end), the read the operator's rights
// choose, the page count, and the shown texts of the member view (masked
// contact data without right 91, scaled money without right 108).
#pragma once
#include <QString>

class TClientDataSet;
class TTaskContext;

namespace MemberBrowse {

enum : int { MsgMembers = 1, MsgTotals = 2, MsgTimed = 3, MsgFinish = 997, MsgStart = 998, MsgFailed = 999 };

struct TRequest {
  QString SearchValue;
  bool IsShowAllClient = false;
  int TopCount = 50;
  int NextPageCount = 0;
  bool IsOnlyNormal = false;
  QString Shops;        // quoted comma list
  QString CurrentShop;  // the workstation's shop
  QString Rights;       // the operator's rights string
  bool ExpenseCards = false;  // IsUseRURMode: the consumption-card twins
};

// The read of the list the rights choose: "GetVByIDNamePhoneMoveTel",
// "GetVByIDNamePhoneMoveTelOtherShop", "GetVByShopID", "GetVPageByShopID"
// or "" (no list).
QString ListMethod(const TRequest& aRequest);
// The task's body; its failures go out as message 999.
void LoadMembersTask(TTaskContext& aTask, const TRequest& aRequest);
// ⌈members ÷ page⌉ (the stopped left out with aOnlyNormal), 0 at least.
int Pages(int aAll, int aStopped, int aTopCount, bool aOnlyNormal);
// The page size of the shop parameter (50 when 0 or less).
int TopCount(int aParameter);

// Sets the shown texts of the view's fields (OnGetText): contact data as
// "*********" without aInfoBrowse, money × aPercentage ÷ 100 without
// aRight108, rebates with "%", flags as "√", the password as set or not.
void ApplyTexts(TClientDataSet& aView, bool aInfoBrowse, bool aRight108, int aPercentage);

// The member view of the cloud path, empty, with the cloud's JSON keys.
void CreateOnlineView(TClientDataSet& aView);
// The view's calculated fields, added to the closed view once: F_Money,
// the balance at the member's rebate, F_NotComeDays, the whole days since
// the last visit (or the last recharge), and F_ISREGFINGER (指纹), left
// empty.
void AddCalcFields(TClientDataSet& aView);

}  // namespace MemberBrowse
