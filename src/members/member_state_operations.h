// The card state operations on the selected member of the member view
// (the browser's cdsVClient): stop, restore and cancel the card with one
// state-log row each, rewrite the inner card id, and switch the SMS monthly
// fee on. The server path goes through TClientRule; the cloud path
// (EnableOnlineMemberService) through the cloud member service, whose
// answer alone changes the row.
#pragma once
#include <QString>

class TClientDataSet;

namespace MemberState {

inline constexpr const char16_t* Normal = u"正常";
inline constexpr const char16_t* Stopped = u"停用";

// Operation 0 stop, 1 restore, 2 cancel; true when done. aView's current
// row is the member; it changes only after the server or the service
// agreed.
bool StopCard(TClientDataSet& aView);
bool RestoreCardState(TClientDataSet& aView);
bool CancelCard(TClientDataSet& aView);
bool ChangeCardStateOnline(TClientDataSet& aView, int aOperation);
// "修改卡内码": asks for the swiped id until one is free or the member's own.
bool RewriteInternalCardId(TClientDataSet& aView);
// "开启短信月费" for every member of the view with a stored mobile and a
// stored balance not below the shop's limit; the number switched on.
int SwitchOnSMSMonthFee(TClientDataSet& aView);

// "退卡返现" before the recharge window opens in its card-return mode: right
// 252, and in the hand-tag member mode the member's consumption card
// settled (no card type, no hand tag bound, its open orders checked out
// after the question); true when the window may open.
bool CanReturnCardWithCashBack(TClientDataSet& aView);

// "删除(&D)": after the question, the member deleted on the server (with
// IsDataUpLoad a "删除会员" change-log row committed after it), then its row
// from aView and from the shared member cache; false when not deleted.
bool DeleteMember(TClientDataSet& aView);

// The state-log dataset (T_CLIENTSTATECHANGELOG's fields) made anew with
// one posted row: the login user, now and the current shop beside these.
void FillStateLog(TClientDataSet& log, int aAutoID, const QString& aClientID, const QString& aContent);

// The state-log row's text of an operation.
QString StopText(const QString& aInternalCardId);
QString CancelText(const QString& aInternalCardId);

}  // namespace MemberState
