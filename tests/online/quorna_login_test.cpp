// The cloud login, the token and the error replies against the cloud peer.
#include <QJsonDocument>

#include "online/cloud_http.h"
#include "foundation/json_value.h"
#include "online/quorna_auth.h"
#include "tests/online/cloud_fixture.h"

namespace {

using QuornaLogin = CloudFixture;

TEST_F(QuornaLogin, TheLoginSendsTheShopsRecordAndKeepsTheToken) {
  QString message;
  ASSERT_TRUE(TQuornaAuth().Login(TLoginWexoDTO::Current(), message));
  EXPECT_EQ(message, "token-1");
  EXPECT_EQ(GetQuornaToken(), "token-1");
  const auto req = FCloud.Peer().LastRequest();
  EXPECT_EQ(req->path, "/auth/auth/wexo/login");
  EXPECT_FALSE(req->HasHeader("Authorization"));
  EXPECT_EQ(req->body, "{\"userId\":\"admin\",\"tenantId\":\"tenant-9\",\"shopCode\":\"code-9\",\"shopId\":\"001\",\"sign\":\"\"}");
  QString testMessage;
  EXPECT_TRUE(TQuornaAuth().Test(testMessage));
  EXPECT_EQ(FCloud.Peer().LastRequest()->Header("Authorization"), "token-1");
  EXPECT_TRUE(FBoxes.Calls().empty());
}

TEST_F(QuornaLogin, BeforeAnyLoginACallFailsAndSendsNothing) {
  QString message;
  try {
    TQuornaAuth().Test(message);
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"Quorna服务未登录"));
  }
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
}

TEST_F(QuornaLogin, ARefusedLoginShowsTheReplyAndKeepsTheOldToken) {
  LogIn();
  FCloud.RefuseLogins(QStringLiteral(" no such tenant \n"));
  FBoxes.Answer(1);
  QuornaReLogin();
  ASSERT_EQ(FBoxes.Texts().size(), 1);
  EXPECT_EQ(FBoxes.Texts()[0], QStringLiteral(u"Quorna登录失败: no such tenant"));
  EXPECT_EQ(FBoxes.Last().caption, QStringLiteral(u"岚舟软件提示"));
  EXPECT_EQ(GetQuornaToken(), "token-1");
  // A 200 without data.token fails too and keeps it.
  FCloud.RefuseLogins(QString());
  FCloud.Peer().SetScript("/auth/auth/wexo/login", {200, "{\"data\":{}}"});
  EXPECT_THROW(QuornaReLogin(), EQuornaException);
  EXPECT_EQ(GetQuornaToken(), "token-1");
}

TEST_F(QuornaLogin, ReLoginDoesNothingOutsideCloudMode) {
  ShopParameter.EnableOnlineMemberService = false;
  QuornaReLogin();
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineAuthServiceURI.clear();
  EXPECT_THROW(QuornaReLogin(), HTTPException);
}

TEST_F(QuornaLogin, ErrorRepliesGiveTheirFourLinesOrTheRawReply) {
  struct TCase {
    const char* body;
    int status;
    QString record, text;
  };
  const std::vector<TCase> cases = {
      {"{\"path\":\"/a\",\"error\":\"E\",\"exception\":\"X\",\"message\":\"M\"}", 500,
       QStringLiteral(u"请求路径: /a\r\n错误: E \r\n异常: X \r\n信息: M "),
       QStringLiteral(u"请求路径: /a\r\n错误: E \r\n异常: X \r\n信息: M ")},
      {"{\"error\":\"E\",\"exception\":\"X\"}", 400, QStringLiteral(u"请求路径: \r\n错误: E \r\n异常: X \r\n信息:  "),
       QStringLiteral(u"请求路径: \r\n错误: E \r\n异常: X \r\n信息:  ")},
      {"oops %1", 502, QStringLiteral(u"非法的返回体\r\n请求异常: oops %1\r\n状态码: 502 \r\n状态信息: Bad Gateway "),
       QStringLiteral(u"非法的返回内容")},
  };
  struct TBase : TQuornaBase {};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.body);
    FCloud.Peer().SetScript("/x", {c.status, c.body});
    THTTP http(FCloud.Peer().BaseUrl());
    THTTPResult r;
    http.GetSync(QStringLiteral("x"), r);
    TBase base;
    try {
      base.HandleError(r);
    } catch (const EQuornaException& e) {
      EXPECT_EQ(e.Message(), c.record);
    }
    try {
      base.HandleError(r.Response);
    } catch (const EQuornaException& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

TEST_F(QuornaLogin, ShopIdsAndNoticesOfAReply) {
  EXPECT_EQ(TQuornaBase::GetShopID(nullptr), QStringList({"001", "002"}));
  DefaultShopList = QStringLiteral("'007'");
  EXPECT_EQ(TQuornaBase::GetShopID(nullptr), QStringList({"007"}));
  DefaultShopList.clear();
  EXPECT_TRUE(TQuornaBase::GetShopID(nullptr).isEmpty());

  auto reply = TJsonValue::Parse(R"({"timeStamp":"2024-03-05 14:30","messages":[]})");
  TQuornaBase::HandleQuornaMessage(&*reply);
  TQuornaBase::HandleQuornaMessage(nullptr);
  EXPECT_TRUE(FBoxes.Calls().empty());
  reply = TJsonValue::Parse(R"({"timeStamp":"2024-03-05 14:30","messages":["a","b"]})");
  FBoxes.Answer(1);
  TQuornaBase::HandleQuornaMessage(&*reply);
  EXPECT_EQ(FBoxes.Last().text, QStringLiteral(u"时间:2024-03-05 14:30\r\n信息:\r\na\r\nb\r\n"));
}

}  // namespace
