// The member found by his app code: the member-code service (a web peer)
// names the member, the in-process server loads him; unknown codes,
// message replies, a missing address and the window.
// Both roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "online/forms/slash_bar_code_form.h"
#include "online/member_code.h"
#include "platform/client_data_set.h"
#include "tests/online/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/web_peer.h"

namespace {

// The server is started once for each suite and shared by its tests, while the web peer and the
// shop parameters are fresh for each test.
class MemberCode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::SQLite); }
  static void StartServer(TSqlDialect::Kind aKind) {
    FServer = new TProxyFixture([](TRuleRegistry&) {}, 4, {}, aKind);
    // Removes members left by an earlier run, so that AC1 is there just once after the insert.
    FServer->Server().Database().Exec(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID LIKE 'AC%'"));
    FServer->Server().Database().Exec(
        QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, "
                       "F_SEX, F_SHOPID) VALUES ('AC1', '%1', '13900000001', '%2', '001')")
            .arg(QStringLiteral(u"王五"), QStringLiteral(u"男")));
  }
  static void TearDownTestSuite() {
    // Both suites use the same static pointer. It is freed and cleared here before the other suite
    // starts its own server.
    delete FServer;
    FServer = nullptr;
  }
  void SetUp() override {
    FSaved = ShopParameter;
    ShopParameter.LorVaneServiceApi = FPeer.BaseUrl() + QStringLiteral("/codes/");
    ShopParameter.OnlineDestineTenantId = QStringLiteral("tenant-9");
    // Codes the service knows: the member id, or a message for one it
    // knows but the shop does not.
    FPeer.AddHandler("/codes/", [](const TWebPeer::Request& q, TWebPeer::Answer& a) {
      const std::string prefix = "/codes/member/shoping_code/client/tenant-9/";
      // True only where the path starts with the prefix. Returning false leaves a request with
      // another tenant or path unanswered by this handler.
      if (q.path.rfind(prefix, 0) != 0) return false;
      // The path arrives decoded, so the code can be compared as "good/1+2". The raw form is in
      // the request's target.
      const std::string code = q.path.substr(prefix.size());
      a.contentType = "text/plain";
      // The id and the message both come as plain text with the same status, so the caller has to
      // tell them apart by more than the status.
      if (code == "good/1+2") a.body = "AC1";
      else if (code == "other") a.body = "\xE4\xBC\x9A\xE5\x91\x98\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8";  // 会员不存在
      else a.status = 404;
      return true;
    });
  }
  void TearDown() override { ShopParameter = FSaved; }

  TWebPeer FPeer;
  TShopWorkerQueueParameter FSaved;
  static TProxyFixture* FServer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheCodeNamesTheMemberLoadedFromTheServer();
  void TheWindowStaysOpenAfterAFailureAndClosesWithTheMember();
};
// Hides the base's SetUpTestSuite to start the other database. The teardown, the per-test setup
// and the test bodies are inherited.
class MemberCodeOnPostgres : public MemberCode {
 protected:
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::PostgreSQL); }
};
TProxyFixture* MemberCode::FServer = nullptr;

}  // namespace

// The body is a member function, not a TEST_F, so that both fixtures below can run it.
void MemberCode::TheCodeNamesTheMemberLoadedFromTheServer() {
  TClientDataSet client;
  const TMemberCodeAnswer found = QueryClientByCode(QStringLiteral("good/1+2"), &client);
  ASSERT_TRUE(found.Found) << found.Message.toStdString() << found.Notice.toStdString();
  EXPECT_EQ(found.ClientID, QStringLiteral("AC1"));
  EXPECT_EQ(client.FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral(u"王五"));
  // The code is one path segment, encoded.
  EXPECT_NE(FPeer.LastRequest()->target.find("good%2F1%2B2"), std::string::npos);

  struct {
    const char* code;
    QString notice, message;
  } cases[] = {{"gone", MemberCodeNoticeText, QString()}, {"other", QString(), QStringLiteral(u"会员不存在")}};
  // The two failures use different fields: the 404 for "gone" fills Notice, the reply to "other"
  // fills Message, and the field not used stays empty.
  for (const auto& c : cases) {
    const TMemberCodeAnswer a = QueryClientByCode(QString::fromLatin1(c.code), &client);
    EXPECT_FALSE(a.Found) << c.code;
    EXPECT_TRUE(a.ClientID.isEmpty());
    EXPECT_EQ(a.Notice, c.notice) << c.code;
    EXPECT_EQ(a.Message, c.message) << c.code;
  }
  ShopParameter.LorVaneServiceApi.clear();
  // Without an address the error comes back as the answer's message, with the text of a default
  // HTTPException; nothing is thrown to the caller.
  const TMemberCodeAnswer noService = QueryClientByCode(QStringLiteral("good/1+2"), &client);
  EXPECT_EQ(noService.Message, HTTPException().message());
}

TEST_F(MemberCode, TheCodeNamesTheMemberLoadedFromTheServer) { TheCodeNamesTheMemberLoadedFromTheServer(); }
TEST_F(MemberCodeOnPostgres, TheCodeNamesTheMemberLoadedFromTheServer) { TheCodeNamesTheMemberLoadedFromTheServer(); }

void MemberCode::TheWindowStaysOpenAfterAFailureAndClosesWithTheMember() {
  TDialogAnswerer boxes;
  TSlashBarCodeForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"请扫客人二维码/条码"));
  form.cxButton1Click();  // empty: nothing asked
  EXPECT_TRUE(FPeer.Requests().empty());
  form.cxTextEdit1->setText(QStringLiteral("other"));
  // The answer is set before the click, because the box opens and closes within the click handler.
  boxes.Answer(ID::OK);
  form.cxButton1Click();
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"会员不存在"));
  EXPECT_TRUE(form.isVisible());
  // The edit is cleared after a failure, so the next scan does not get appended to the old code.
  EXPECT_TRUE(form.cxTextEdit1->text().isEmpty());
  EXPECT_TRUE(form.ClientID.isEmpty());
  // The second scan asks for its own code; the scanner ends it with Enter.
  form.cxTextEdit1->setText(QStringLiteral("good/1+2"));
  // The window is made active and the edit focused before the key is sent, as they would be for a
  // real scanner.
  QApplication::setActiveWindow(&form);
  form.cxTextEdit1->setFocus();
  QTest::keyClick(form.cxTextEdit1, Qt::Key_Return);
  // The form was opened with show, so there is no return value from exec; the outcome is read from
  // result.
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(form.ClientID, QStringLiteral("AC1"));
  EXPECT_EQ(form.lblName->text(), QStringLiteral(u"王五"));
}

TEST_F(MemberCode, TheWindowStaysOpenAfterAFailureAndClosesWithTheMember) { TheWindowStaysOpenAfterAFailureAndClosesWithTheMember(); }
TEST_F(MemberCodeOnPostgres, TheWindowStaysOpenAfterAFailureAndClosesWithTheMember) { TheWindowStaysOpenAfterAFailureAndClosesWithTheMember(); }
