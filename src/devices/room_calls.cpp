/*
 * Numbers call bells from typed text and ends or delays open room calls. The numbering functions
 * work on their arguments alone and report problems in their result. Closing a call goes to the
 * rule services first and to the smart devices afterwards, with the call's kind choosing the
 * service.
 */
#include "devices/room_calls.h"

#include "foundation/app_info.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "serverlink/wexo_service.h"

int BellReceivingNumber(const QString& aNumber) {
  bool ok = false;
  const qlonglong n = aNumber.trimmed().toLongLong(&ok);
  // The range is checked before narrowing to int: "1048575" is kept, while "1048576", "-1" and
  // "12a" give 0.
  return ok && n >= 0 && n <= 1048575 ? int(n) : 0;
}

TBellBatch BellBatchNumbers(const QString& aLength, const QString& aStart, const QString& aCount, const QString& aRoomID,
                            const QStringList& aPresent) {
  TBellBatch b;
  if (aLength.trimmed().isEmpty()) {
    b.Message = QStringLiteral("长度不能为空!");
    return b;
  }
  if (aStart.trimmed().isEmpty()) {
    b.Message = QStringLiteral("起始编号不能为空!");
    return b;
  }
  if (aCount.trimmed().isEmpty()) {
    b.Message = QStringLiteral("数量不能为空!");
    return b;
  }
  if (aRoomID.trimmed().isEmpty()) {
    b.Message = QStringLiteral("请选择映射的房间!");
    return b;
  }
  const int length = aLength.trimmed().toInt();
  const qlonglong start = aStart.trimmed().toLongLong();
  const qlonglong count = aCount.trimmed().toLongLong();
  for (qlonglong i = start; i < start + count; ++i) {
    const QString digits = QString::number(i);
    // With length 2, start 98 and count 4, the numbers 98 and 99 are kept and 100 ends the batch
    // with the message, so a result can hold both numbers and a message.
    if (digits.size() > length) {
      b.Message = QStringLiteral("此长度内的可用设备数量不足！请检查！");
      break;
    }
    // Padding comes before the comparison, so aPresent must hold padded numbers: 7 with length 4
    // is looked up as "0007".
    const QString number = digits.rightJustified(length, u'0');
    if (!aPresent.contains(number) && !b.DeviceNumbers.contains(number)) b.DeviceNumbers << number;
  }
  return b;
}

int RoomCallReminderType(const QString& aMessage) { return aMessage.trimmed() == u"催单" ? 2 : 0; }

bool CloseRoomCall(int aKind, const QString& aRoomID, const QString& aMessage, QString& oNotice) {
  switch (aKind) {
    case RoomCallKind::Call: {
      QString type;
      // The server is told first; an exception here leaves the room devices without the cancel
      // message.
      TRoomCallRuleClient().SucceedRoom(CurrentShopID, aRoomID, QString(), type);
      TRoomCallRuleClient().AsyncNotifyGenerateRoom(CurrentShopID);
      TWexoService::SendCanelCallToSmart(aRoomID);
      return true;
    }
    case RoomCallKind::Reminder:
      // The same service call as in DelayRoomCall, but with zero minutes instead of a delay.
      TRemindSchemeRuleClient().CancelrccessRemindState(aRoomID, RoomCallReminderType(aMessage), 0);
      TWexoService::SendCanelCallToSmart(aRoomID);
      return true;
    case RoomCallKind::AddClock:
      TRoomCallRuleClient().CancelWorkerAddClockAwake(aRoomID, LoginUserName);
      TRoomCallRuleClient().AsyncNotifyGenerateRoom(CurrentShopID);
      TWexoService::SendCanelCallToSmart(aRoomID);
      return true;
    case RoomCallKind::BoardCleared:
      // The one kind that fills oNotice; no service is called for it.
      oNotice = QStringLiteral("请直接在房态上【设为空闲】");
      return false;
    default:
      return true;
  }
}

void DelayRoomCall(const QString& aRoomID, const QString& aMessage, int aMinutes) {
  TRemindSchemeRuleClient().CancelrccessRemindState(aRoomID, RoomCallReminderType(aMessage), aMinutes);
}
