// TWexoWeChatPush: WeChat template messages to members and staff. Each
// message record becomes the JSON body of the template-message service
// ("<host>/weixin-rest/api/tempmsg"), posted in the background, one after
// the other in the order handed over: each post its own request of at most
// 2000 ms, its reply only logged. The host, the
// two template ids and the test samples' support line are settings
// (System.ini [WexoWeChat]); the shop's configuration id and password are
// shop parameters, never logged.
#pragma once
#include <QString>
#include <memory>

namespace online {

struct TCheckOutMsgNew {
  QString UserOpenId, Title, CheckoutDate, CosnumeSum, CostMoney, CanCostMoney, Remark, CardId, CheckoutId;
};
struct TCheckoutCiKa {
  QString UserOpenId, Title, ClientID, CheckoutId, ShopID, ShiJian, GoodsName, CiShu, ShengYuCiShu, YouXiaoQi;
};
struct TSupplementMsgNew {
  QString UserOpenId, Title, AccountType, Account, Amount, Result, Remark;
};
struct TWorkerClockMsgNew {
  QString UserOpenId, WexoUserId, Title, DateTime, RoomId, GoodsName, WorkerId, Remark;
};
struct TWorkerDestineMsgNew {
  QString UserOpenId, WexoUserId, Title, ClientName, ClientMoveTel, GoodsName, DateTime, WorkerID, Remark;
};
struct TUnusualCashierMsgNew {
  int ReCheckoutCount = 0, DelCheckoutCount = 0, UnSupplementCount = 0;
  QString UserOpenId, Title, Remark;
};

// System.ini [WexoWeChat]: Host, DestineTemplateId, UnusualCashierTemplateId,
// SupportLine.
struct TWeChatPushSettings {
  QString Host, DestineTemplateId, UnusualCashierTemplateId, SupportLine;
  static TWeChatPushSettings Load();
  void Save() const;
};

// The name of the workstation's shop (its id when the shop list lacks it).
QString CurrentShopName();

}  // namespace online

// The text, trimmed, is neither empty nor "null".
bool IsValidOpenID(const QString& aID);
// The checked id as it stands.
inline QString GetOpenID(const QString& aID) { return aID; }

class TWexoWeChatPush {
 public:
  static TWexoWeChatPush& GetInstance();
  static void ReleaseInstance();
  // Only GetInstance makes the instance: raises "Error Message".
  TWexoWeChatPush();
  ~TWexoWeChatPush();

  // The JSON texts. A text's backslash-n marks become line breaks before
  // the JSON is written, so that nothing in a text can end its string.
  QString GetCheckoutMsg(const online::TCheckOutMsgNew& m) const;
  QString GetCheckoutCiKaMsg(const online::TCheckoutCiKa& m) const;
  QString GetSupplementMsg(const online::TSupplementMsgNew& m) const;
  QString GetWorkerClockMsg(const online::TWorkerClockMsgNew& m) const;
  QString GetWorkerDestineMsg(const online::TWorkerDestineMsgNew& m) const;
  QString GetUnusualCashierMsg(const online::TUnusualCashierMsgNew& m) const;

  // Posts the text in the background; the result carries no outcome. The
  // diagnostic log gets the text with configPassword masked.
  int PushMessage(const QString& msg);
  // Waits until every post so far has ended (for the program's end).
  void WaitForPosts();
  // A sender's last step: into the server's push table with the shop
  // parameter IsPushWeChatByTable, else posted.
  void Deliver(const QString& msg);
  // One sample of every kind to the open id, or to the cloud user id (the
  // staff samples only; every open id empty); when the id is empty a box,
  // and the member samples are skipped. TestPauseMilliseconds between them.
  void TestAllMessage(const QString& OpenID);
  void TestAllMessageUserId(const QString& WexoUserId);
  static int TestPauseMilliseconds;

  // The log form of a message: configPassword's value masked.
  static QString MaskedForLog(const QString& msg);
  // The endpoint of the current settings; empty without a host.
  static QString Endpoint();

 private:
  struct TPrivate;
  explicit TWexoWeChatPush(int);
  void TestAll(const QString& OpenID, const QString& WexoUserId, const QString& aEmptyText);
  std::unique_ptr<TPrivate> d;
};
