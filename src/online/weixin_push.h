// The WeChat push service IPush (SOAP 1.1, document style, UTF-8) and
// TWeiXinPush, which sends through it and records every attempt in the
// server's push table (TWeiXinPushRule): one row per message and recipient
// with the service's result, -1 when the call failed; rows at -1 are sent
// again by SendToBeMessage. The service's host and port are System.ini
// [WeiXinPush] Host and Port (8088); without a host every send fails and is
// recorded at -1.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "online/wechat_push.h"

namespace online {

struct TKeyValueOfstringstring {
  QString Key, Value;
};
using ArrayOfstring = QStringList;
using ArrayOfKeyValueOfstringstring = std::vector<TKeyValueOfstringstring>;

// The request envelopes of the three operations the program calls.
QByteArray SendMessageEnvelope(const QString& guid, const QString& snId, const QString& userOpenId, const QString& msg);
QByteArray SendMessageToMultipleUserEnvelope(const QString& snId, const ArrayOfstring& userOpenIds, const QString& msg);
QByteArray SendMultipleMessageEnvelope(const QString& snId, const ArrayOfKeyValueOfstringstring& userMsg);
// The operation's result from a reply envelope; raises on a SOAP fault or a
// reply without it.
int PushResult(const QByteArray& aReply, const QString& aOperation);

// The service at one address; each call raises when it fails.
class TIPush {
 public:
  explicit TIPush(const QString& aAddress) : FAddress(aAddress) {}
  int SendMessage(const QString& guid, const QString& snId, const QString& userOpenId, const QString& msg);
  int SendMessageToMultipleUser(const QString& snId, const ArrayOfstring& userOpenIds, const QString& msg);
  int SendMultipleMessage(const QString& snId, const ArrayOfKeyValueOfstringstring& userMsg);

 private:
  int Call(const QString& aOperation, const QByteArray& aEnvelope);
  QString FAddress;
};

}  // namespace online

// The older records of the push service's messages (the checkout's is
// online::TCheckOutMsgNew).
struct TSupplementMsg {
  QString UserOpenId, Title, AccountInfo, SupplmentMoney, SupplementType, Remark;
};
struct TWorkerClcokMsg {
  QString UserOpenId, Title, DateTime, RoomId, GoodsName, WorkerId, Remark;
};
struct TWorkerDestineMsg {
  QString UserOpenId, Title, ClientName, ClientMoveTel, GoodsName, DateTime, WorkerID, Remark;
};
struct TUnusualCashierMsg {
  int ReCheckoutCount = 0, DelCheckoutCount = 0, UnSupplementCount = 0;
  QString UserOpenId, Title, Remark;
};

class TWeiXinPush {
 public:
  // Each returns the service's result, -1 when the call failed; an empty
  // message is neither sent nor recorded (-1 and a log line).
  static int SendMessage(const QString& snId, const QString& userOpenId, const QString& msg);
  static int SendMessageToMultipleUser(const QString& snId, const online::ArrayOfstring& userOpenIds, const QString& msg);
  static int SendMultipleMessage(const QString& snId, const online::ArrayOfKeyValueOfstringstring& userMsg);
  // The shop's rows still to send, each sent again and its result saved.
  static void SendToBeMessage();
  // The builders of this channel have no text format: empty texts.
  static QString GetCheckoutMsg(const online::TCheckOutMsgNew&) { return QString(); }
  static QString GetSupplementMsg(const TSupplementMsg&) { return QString(); }
  static QString GetWorkerClcokMsg(const TWorkerClcokMsg&) { return QString(); }
  static QString GetWorkerDestineMsg(const TWorkerDestineMsg&) { return QString(); }
  static QString GetUnusualCashierMsg(const TUnusualCashierMsg&) { return QString(); }
  // "http://<host>:<port>/PushService"; empty without a host. Built once;
  // ResetAddress builds it again at the next send.
  static QString Address();
  static void ResetAddress();
};
