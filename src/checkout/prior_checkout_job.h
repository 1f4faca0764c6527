// The background service's job "自动预结完成转结账": the shop's finished
// prior checkouts become checkouts, their rooms and hand tags are freed and
// the rooms left without an open bill are sent for cleaning. It shows no
// window: every outcome goes to the job's log line.
#pragma once
#include <QString>
#include <QStringList>

struct TBackgroundJobContext;
class TClientDataSet;

namespace checkout {

void RunPriorCheckoutJob(TBackgroundJobContext& aContext);

// The rooms' and hand tags' states after the change: the result text
// ("房态已更新!" / "房态出错!", "手牌已更新!" / "手牌出错!"); each id once.
QString UpdateRoomStates(const QStringList& aRoomIDs, bool aIsCheckoutState);
QString UpdateHandBrandStates(const QStringList& aHandBrandIDs);
// A cleaning for each bill's room that has no open bill left; bills
// without a room are passed over.
void DispatchCleaning(TClientDataSet& aBills, const TBackgroundJobContext& aContext);

}  // namespace checkout
