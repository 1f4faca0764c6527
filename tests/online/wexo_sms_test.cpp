// The SMS gateway client against the web peer: the request body and its
// account and template settings, the reply's outcomes and the low-balance
// warning, the account check's box, and the outage settings' defaults.
#include <gtest/gtest.h>

#include "tests/online/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "foundation/json_value.h"
#include "online/wexo_sms.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/web_peer.h"

namespace wexo_sms_test {

QString Q(const char* aText) { return QString::fromUtf8(aText); }

class WexoSMSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWexoAppPath(FDir.path());
    FPeer.AddHandler("/sms-rest/", [this](const TWebPeer::Request&, TWebPeer::Answer& a) {
      a.body = FReply;
      return true;
    });
  }
  void TearDown() override { SetWexoAppPath(QString()); }
  // The settings file with the gateway's address (and so the account's keys).
  void WriteSettings(const QString& aUser, const QString& aPassword) {
    TIniFile ini(online::TWexoSMS::SettingsFile());
    ini.WriteString(Q("WexoTolvikSMS"), Q("BaseURL"), FPeer.BaseUrl() + Q("/sms-rest/"));
    if (!aUser.isNull()) ini.WriteString(Q("WexoTolvikSMS"), Q("UserName"), aUser);
    if (!aPassword.isNull())
      ini.WriteString(Q("WexoTolvikSMS"), Q("Password"), TWexoSystem::ZarnEncry(aPassword, SettingsKey()));
  }
  TJsonValue LastBody() {
    const auto req = FPeer.LastRequest();
    EXPECT_TRUE(req.has_value());
    return req ? TJsonValue::Parse(QByteArray::fromStdString(req->body)).value_or(TJsonValue()) : TJsonValue();
  }

  QTemporaryDir FDir;
  TWebPeer FPeer;
  std::string FReply = R"({"success":"true","msg":null,"amount":"500"})";
};

TEST_F(WexoSMSTest, TheBodyCarriesTheAccountTheTemplateCodeAndTheOtherPairsAsText) {
  WriteSettings(Q("shop9"), Q("s3cret"));
  TIniFile(online::TWexoSMS::TemplateFile()).WriteString(Q("VCODE"), Q("TemplateID"), Q("STMS_10"));
  online::TWexoSMS sms;
  QString message;
  ASSERT_TRUE(sms.SendPhoneMsg(Q("13900000001"),
                               Q("{\"template_type\":\"2\",\"SMSTYPE\":\"VCODE\",\"cardid\":\"K1\",\r\n"
                                 "\"code\":\"第一行\r\n第二行\"}"),
                               message));
  EXPECT_TRUE(message.isEmpty());
  const auto req = FPeer.LastRequest();
  ASSERT_TRUE(req);
  EXPECT_EQ(req->method, "POST");
  EXPECT_EQ(req->path, "/sms-rest/sms/");
  EXPECT_EQ(req->Header("Content-Type").rfind("application/json", 0), 0u);
  // Pairs in their order, line breaks sent as blanks.
  EXPECT_EQ(QString::fromStdString(req->body),
            Q(R"({"type":"2","account_name":"shop9","account_password":"s3cret","telphone":"13900000001",)"
              R"("sms_template_code":"STMS_10","sms_param":"{\"cardid\":\"K1\",\"code\":\"第一行 第二行\"}"})"));

  // A type without a section gets the default code; a section without the
  // key gets none.
  sms.SendPhoneMsg(Q("1"), Q(R"({"template_type":"1","SMSTYPE":"OTHER"})"), message);
  EXPECT_EQ(LastBody().Find(Q("sms_template_code"))->AsString(), Q("QUV_8742086"));
  TIniFile(online::TWexoSMS::TemplateFile()).WriteString(Q("BARE"), Q("Other"), Q("x"));
  sms.SendPhoneMsg(Q("1"), Q(R"({"template_type":"1","SMSTYPE":"BARE"})"), message);
  EXPECT_EQ(LastBody().Find(Q("sms_template_code"))->AsString(), QString());
}

TEST_F(WexoSMSTest, TheAccountComesFromTheSettingsOrItsDefaults) {
  // No settings file: "qlsw" and the installation's password as it stands,
  // which is no password of the program's own.
  EXPECT_EQ(online::TWexoSMS::AccountName(), Q("qlsw"));
  EXPECT_EQ(online::TWexoSMS::AccountPassword(), QString());
  TIniFile(TAppInfo().SystemFile()).WriteString(Q("WexoTolvikSMS"), Q("DefaultPassword"), Q("00AA00AA00AA00AA"));
  EXPECT_EQ(online::TWexoSMS::AccountPassword(), Q("00AA00AA00AA00AA"));
  // A file without the keys: "qlsw" and no password.
  WriteSettings(QString(), QString());
  EXPECT_EQ(online::TWexoSMS::AccountName(), Q("qlsw"));
  EXPECT_EQ(online::TWexoSMS::AccountPassword(), QString());
  // The stored password is kept enciphered.
  WriteSettings(Q("a"), Q("pw"));
  EXPECT_NE(TIniFile(online::TWexoSMS::SettingsFile()).ReadString(Q("WexoTolvikSMS"), Q("Password"), QString()),
            Q("pw"));
  EXPECT_EQ(online::TWexoSMS::AccountPassword(), Q("pw"));
}

TEST_F(WexoSMSTest, TheReplyDecidesTheOutcomeAndTheWarning) {
  WriteSettings(Q("a"), Q("b"));
  const struct {
    const char* name;
    std::string reply;
    bool ok;
    const char* message;
  } cases[] = {
      {"plenty", R"({"success":"true","msg":null,"amount":"97"})", true, ""},
      {"low", R"({"success":"true","msg":null,"amount":"96"})", true, "您的短信余额仅剩下96条了"},
      {"low number", R"({"success":true,"msg":null,"amount":3})", true, "您的短信余额仅剩下3条了"},
      {"refused", R"({"success":"false","msg":"余额不足"})", false, "余额不足"},
      {"other object", R"({"success":"true","msg":"?"})", false, ""},
      {"not json", "<html>busy</html>", false, "解析返回的JSON失败\r<html>busy</html>"},
  };
  online::TWexoSMS sms;
  for (const auto& c : cases) {
    FReply = c.reply;
    QString message = Q("old");
    EXPECT_EQ(sms.SendPhoneMsg(Q("1"), Q(R"({"template_type":"1","SMSTYPE":"A"})"), message), c.ok) << c.name;
    EXPECT_EQ(message, Q(c.message)) << c.name;
  }
  // Unreachable gateway, and a content that is no JSON object.
  QString message;
  TIniFile(online::TWexoSMS::SettingsFile()).WriteString(Q("WexoTolvikSMS"), Q("BaseURL"), Q("http://127.0.0.1:1/"));
  online::TWexoSMS unreachable;
  EXPECT_FALSE(unreachable.SendPhoneMsg(Q("1"), Q(R"({"template_type":"1"})"), message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_FALSE(message.contains(Q("b\""))) << message.toStdString();
  EXPECT_FALSE(sms.SendPhoneMsg(Q("1"), Q("[1]"), message));
  EXPECT_EQ(message, Q("短信内容不是JSON对象"));
}

TEST_F(WexoSMSTest, TheAccountCheckShowsItsAnswerInOneBox) {
  WriteSettings(Q("a"), Q("b"));
  const struct {
    std::string reply;
    bool ok;
    const char* text;
  } cases[] = {
      {R"({"success":"true","amount":"120","lastSendDate":1700000000123,"sendAmount":"80","totalAmount":"200"})",
       true,
       "剩余短信条数: 120 条\r最后一次发送时间: 2023-11-14 22:13:20\r已发短信条数: 80 条\r总充值短信数: 200 条\r"
       "查询结果: 成功"},
      {R"({"success":"true","amount":"1","lastSendDate":null,"sendAmount":"0","totalAmount":"1"})", true,
       "剩余短信条数: 1 条\r最后一次发送时间: null\r已发短信条数: 0 条\r总充值短信数: 1 条\r查询结果: 成功"},
      {R"({"success":"false","msg":"帐号不存在"})", false,
       "剩余短信条数:  条\r最后一次发送时间: \r已发短信条数:  条\r总充值短信数:  条\r查询结果: 帐号不存在"},
      {"oops", false, "剩余短信条数:  条\r最后一次发送时间: \r已发短信条数:  条\r总充值短信数:  条\r查询结果: 解析JSON失败"},
  };
  online::TWexoSMS sms;
  for (const auto& c : cases) {
    FReply = c.reply;
    TDialogAnswerer answerer;
    answerer.Answer(1);
    EXPECT_EQ(sms.SendAccountCheck(Q(" user "), Q(" pass ")), c.ok);
    ASSERT_EQ(answerer.Calls().size(), 1u);
    EXPECT_EQ(answerer.Calls()[0].text, Q(c.text));
    EXPECT_EQ(answerer.Calls()[0].caption, Q("岚舟软件提示"));
  }
  EXPECT_EQ(FPeer.LastRequest()->path, "/sms-rest/api/account/sms/");
  EXPECT_EQ(FPeer.LastRequest()->body, R"({"username":"user","password":"pass"})");
}

TEST_F(WexoSMSTest, TheOutageSettingsReadTheirDefaultsAndRoundTrip) {
  online::TWexoSMS sms;
  EXPECT_FALSE(sms.IsQlswSend());
  EXPECT_TRUE(sms.QlswMsg().isEmpty());
  EXPECT_FALSE(sms.QlswMsgSendedToday());
  EXPECT_FALSE(sms.QlswMsgSendLastTime().isEmpty());
  EXPECT_EQ(sms.QlswOffLineSendMsg(), 20);
  EXPECT_TRUE(sms.QlswMoveTel().isEmpty());
  TIniFile(online::TWexoSMS::SettingsFile()).WriteString(Q("QLSWSMS"), Q("IsQlswSend"), Q("2"));
  EXPECT_FALSE(sms.IsQlswSend());  // only 1 is on
  sms.SetIsQlswSend(true);
  sms.SetQlswMsg(Q("摄像头离线"));
  sms.SetQlswMsgSendedToday(true);
  sms.SetQlswMsgSendLastTime(Q("2026-12-19 10:00:00"));
  sms.SetQlswOffLineSendMsg(5);
  sms.SetQlswMoveTel(Q("13900000009"));
  EXPECT_TRUE(sms.IsQlswSend());
  EXPECT_EQ(sms.QlswMsg(), Q("摄像头离线"));
  EXPECT_TRUE(sms.QlswMsgSendedToday());
  EXPECT_EQ(sms.QlswMsgSendLastTime(), Q("2026-12-19 10:00:00"));
  EXPECT_EQ(sms.QlswOffLineSendMsg(), 5);
  EXPECT_EQ(sms.QlswMoveTel(), Q("13900000009"));
  EXPECT_EQ(TIniFile(online::TWexoSMS::SettingsFile()).ReadString(Q("QLSWSMS"), Q("IsQlswSend"), QString()), Q("1"));
}

}  // namespace wexo_sms_test
