// The background service's job "自动打印技师核对单": one item check sheet
// per technician of each line the server names, sent to the companion
// service's printer, and the sheets printed logged on the server.
#pragma once

struct TBackgroundJobContext;

namespace checkout {

void RunWorkerGoodsPrintJob(TBackgroundJobContext& aContext);

}  // namespace checkout
