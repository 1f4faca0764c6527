// The background service's room jobs: pagers for tea and calls that waited
// too long ("自动超时发送（茶水/呼叫）") and the reminder schemes ("自动提醒").
#pragma once

struct TBackgroundJobContext;

namespace roomboard {

void RunSendXunling(TBackgroundJobContext& aContext);
void RunAutoRemind(TBackgroundJobContext& aContext);

}  // namespace roomboard
