// WeChat messages to technicians: a clock given or lost and a reservation
// made for them. The message record becomes the template-message text of
// the push service; the text goes out at once over HTTP or, with the shop
// parameter IsPushWeChatByTable, into the server's push table.
#pragma once
#include <QByteArray>
#include <QString>

#include "online/wechat_push.h"

using TWorkerClockMsgNew = online::TWorkerClockMsgNew;
using TWorkerDestineMsgNew = online::TWorkerDestineMsgNew;

// The remark of both messages: two lines joined by a backslash and "n".
extern const QString WorkerMessageRemark;

// The id, trimmed, is neither empty nor "null".
bool IsValidWorkerOpenID(const QString& id);
// An 11-character number keeps its first three and last four characters;
// other lengths stay as they are.
QString MaskedMobile(const QString& mobile);

// aArchivesID the technician's archive id; aGoodsName "item*amount";
// aClockInfo the clock label ("排钟", "点钟", ..., "自动预排-" + kind).
void PushWorkerClockMsgToWeChat(const QString& aArchivesID, const QString& aRoomId, const QString& aGoodsName,
                                const QString& aClockInfo, const QString& aClockTime);
void PushDestineInfoToWeChat(const QString& aArchivesID, const QString& aClientName, const QString& aClientMoveTel,
                             const QString& aDestineTime, const QString& aDestineInfo);
// The older channel: takes the same arguments and does nothing.
inline void PushClockInfoToWeiXin(const QString&, const QString&, const QString&, const QString&, const QString&) {}
inline void PushDestineInfoToWeiXin(const QString&, const QString&, const QString&, const QString&, const QString&) {}
