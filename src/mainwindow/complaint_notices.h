// The complaint notices of the main window's heartbeat: the reply to each
// member whose complaint is new, and the handler's notice per complaint,
// both handed to the local SMS sender; the complaint rows keep what was sent.
#pragma once
#include <QString>

struct TComplaintNoticeSwitches {
  bool Reply = false;   // IsMemberIdeaSend
  bool Handle = false;  // IsHandleIdeaSend
};

// One run for the shop; messages go to the message box.
void ProcessComplaintSMS(const TComplaintNoticeSwitches& aSwitches, const QString& aShopID);
