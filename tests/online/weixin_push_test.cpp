// The WeChat push service: the SOAP envelopes as its test peer reads them,
// every attempt in the server's push table (-1 when unreachable, sent again
// later), empty texts neither sent nor recorded, and the two URL encodings.
#include <gtest/gtest.h>

#include <QSet>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "online/short_url.h"
#include "online/weixin_push.h"
#include "platform/ini_file.h"
#include "tests/online/qstring_print.h"
#include "tests/support/ipush_peer.h"
#include "tests/support/proxy_suite.h"

namespace weixin_push_test {

QString Q(const char* a) { return QString::fromUtf8(a); }

TEST(UrlEncode, ThePushServiceFormAndTheWebForm) {
  struct Case {
    const char* text;
    bool plus;
    const char* encoded;
  };
  for (const Case& c : std::initializer_list<Case>{{"a b", true, "a+b"},
                                                   {"a b", false, "a%20b"},
                                                   {"x={id}", false, "x%3D{id}"},
                                                   {"/|~", false, "%2F%7C%7E"},
                                                   {"中", false, "%4E2D"},
                                                   {"A-z.0_9", false, "A-z.0_9"}})
    EXPECT_EQ(URLEncode(Q(c.text), c.plus), Q(c.encoded)) << c.text;
  // Links with Chinese text keep the web's UTF-8 form.
  EXPECT_EQ(URLEncodeUtf8(Q("8号房 a~")), Q("8%E5%8F%B7%E6%88%BF%20a~"));
  EXPECT_EQ(URLEncodeUtf8(Q("a b"), true), Q("a+b"));
}

class WeiXinPushTest : public ProxyServerSuite {
 protected:
  void SetUp() override {
    CurrentShopID = Q("001");
    Db().Exec(Q("DELETE FROM T_WEIXINPUSHMSG"));
    FPeer.Use();
  }
  void TearDown() override {
    TIniFile(WexoAppFile(Q("System.ini"))).EraseSection(Q("WeiXinPush"));
    TWeiXinPush::ResetAddress();
  }
  static TDatabase& Db() { return FServer->Server().Database(); }
  static int Rows(const char* aWhere = "1 = 1") {
    return Db().Scalar(Q("SELECT COUNT(*) FROM T_WEIXINPUSHMSG WHERE %1").arg(Q(aWhere))).toInt();
  }
  // A call the service never got is recorded as -1 and sent again, under
  // its GUID, once the service is back; another shop's row stays.
  void ResendRoad() {
    TIniFile(WexoAppFile(Q("System.ini"))).WriteString(Q("WeiXinPush"), Q("Port"), Q("1"));
    TWeiXinPush::ResetAddress();
    EXPECT_EQ(TWeiXinPush::SendMessage(Q("SN1"), Q("open-1"), Q("m1")), -1);
    EXPECT_EQ(Rows("State = -1"), 1);
    Db().Exec(Q("INSERT INTO T_WEIXINPUSHMSG (GUID, OpenId, SnId, Msg, State, ShopId) VALUES ('g2', 'o2', 'S', 'x', -1, '002')"));
    // Empty texts (the builders' own) go nowhere.
    EXPECT_TRUE(TWeiXinPush::GetCheckoutMsg({}).isEmpty());
    EXPECT_EQ(TWeiXinPush::SendMessage(Q("SN2"), Q("open-1"), TWeiXinPush::GetSupplementMsg({})), -1);
    EXPECT_EQ(TWeiXinPush::SendMultipleMessage(Q("SN3"), {{Q("o1"), QString()}}), -1);
    EXPECT_EQ(Rows(), 2);

    // Back on line: this shop's failed row goes again under its GUID.
    FPeer.Use();
    FPeer.SetResult(1);
    TWeiXinPush::SendToBeMessage();
    ASSERT_EQ(FPeer.Calls().size(), 1u);
    EXPECT_EQ(FPeer.Calls()[0].Param(Q("msg")), Q("m1"));
    EXPECT_EQ(Rows("State = 1 AND SnId = 'SN1'"), 1);
    EXPECT_EQ(Rows("GUID = 'g2' AND State = -1"), 1);  // another shop's
    TWeiXinPush::SendToBeMessage();
    EXPECT_EQ(FPeer.Calls().size(), 1u);  // nothing left to send
  }

  TIPushPeer FPeer;
};

TEST_F(WeiXinPushTest, EachOperationsEnvelopeIsReadAndItsAttemptRecorded) {
  FPeer.SetResult(7);
  EXPECT_EQ(TWeiXinPush::SendMessage(Q("SN1"), Q("open-1"), Q("结账<1> & \"ok\"")), 7);
  std::vector<TIPushPeer::Call> calls = FPeer.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].action, Q("\"http://tempuri.org/IPush/SendMessage\""));
  EXPECT_EQ(calls[0].operation, Q("SendMessage"));
  EXPECT_EQ(calls[0].Param(Q("snId")), Q("SN1"));
  EXPECT_EQ(calls[0].Param(Q("userOpenId")), Q("open-1"));
  EXPECT_EQ(calls[0].Param(Q("msg")), Q("结账<1> & \"ok\""));
  const QString guid = calls[0].Param(Q("guid"));
  EXPECT_FALSE(guid.isEmpty());
  EXPECT_EQ(Db().Scalar(Q("SELECT OpenId || '|' || SnId || '|' || Msg || '|' || State || '|' || ShopId "
                          "FROM T_WEIXINPUSHMSG WHERE GUID = ?"),
                        {guid})
                .toString(),
            Q("open-1|SN1|结账<1> & \"ok\"|7|001"));

  // Three ids with the result 5: three rows, each its own GUID; 0 records none.
  FPeer.SetResult(5);
  EXPECT_EQ(TWeiXinPush::SendMessageToMultipleUser(Q("SN2"), {Q("o1"), Q("o2"), Q("o3")}, Q("m")), 5);
  calls = FPeer.Calls();
  EXPECT_EQ(calls.back().operation, Q("SendMessageToMultipleUser"));
  QStringList ids;
  for (const auto& [n, v] : calls.back().params)
    if (n == Q("string")) ids << v;
  EXPECT_EQ(ids, (QStringList{Q("o1"), Q("o2"), Q("o3")}));
  EXPECT_EQ(Rows("SnId = 'SN2' AND State = 5"), 3);
  EXPECT_EQ(Db().Scalar(Q("SELECT COUNT(DISTINCT GUID) FROM T_WEIXINPUSHMSG WHERE SnId = 'SN2'")).toInt(), 3);
  FPeer.SetResult(0);
  EXPECT_EQ(TWeiXinPush::SendMessageToMultipleUser(Q("SN3"), {Q("o1")}, Q("m")), 0);
  EXPECT_EQ(Rows("SnId = 'SN3'"), 0);

  // Pairs of id and message.
  FPeer.SetResult(2);
  EXPECT_EQ(TWeiXinPush::SendMultipleMessage(Q("SN4"), {{Q("o1"), Q("m1")}, {Q("o2"), Q("m2")}}), 2);
  calls = FPeer.Calls();
  EXPECT_EQ(calls.back().operation, Q("SendMultipleMessage"));
  QStringList pairs;
  for (const auto& [n, v] : calls.back().params)
    if (n == Q("Key") || n == Q("Value")) pairs << v;
  EXPECT_EQ(pairs, (QStringList{Q("o1"), Q("m1"), Q("o2"), Q("m2")}));
  EXPECT_EQ(Db().Scalar(Q("SELECT Msg FROM T_WEIXINPUSHMSG WHERE SnId = 'SN4' AND OpenId = 'o2'")).toString(), Q("m2"));

  // A fault is a failed call.
  FPeer.SetFault(true);
  EXPECT_EQ(TWeiXinPush::SendMessage(Q("SN5"), Q("open-1"), Q("m")), -1);
  EXPECT_EQ(Rows("SnId = 'SN5' AND State = -1"), 1);
}

TEST_F(WeiXinPushTest, AnUnreachableServiceRecordsMinusOneAndTheRowIsSentAgain) { ResendRoad(); }

// The same server on PostgreSQL.
using WeiXinPushPostgres = PostgresSuite<WeiXinPushTest>;

TEST_F(WeiXinPushPostgres, AnUnreachableServiceRecordsMinusOneAndTheRowIsSentAgain) { ResendRoad(); }

}  // namespace weixin_push_test
