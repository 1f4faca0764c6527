// WeChat template messages: each kind's JSON as the template-message service
// reads it, posted to its test peer (which checks the shop's configuration
// id and password); a quote in a text stays inside its string; the
// password masked in the log form.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "online/qlsw_push.h"
#include "online/wechat_push.h"
#include "platform/ini_file.h"
#include "tests/online/qstring_print.h"
#include "tests/support/push_peer.h"

namespace wechat_push_test {

// Builds WeChat messages, parses them back as JSON and posts them to a local test peer that
// records bodies in order and counts the ones it refuses. The builders read the global
// ShopParameter while they run, so a test sets it before building a message, and the fixtures save
// it in SetUp and restore it in TearDown. Later sections drive the same posts through the module
// registry's slots and through the member editor's key handler. Body indexes and counts accumulate
// within a test, so inserting a post shifts the numbers checked after it.
QString Q(const char* a) { return QString::fromUtf8(a); }

// Text that does not parse gives an empty object, so a broken message shows up as missing members
// in the checks rather than as a crash here.
QJsonObject Json(const QString& aText) { return QJsonDocument::fromJson(aText.toUtf8()).object(); }

// "name=value" of the data items in their order.
QStringList Items(const QJsonObject& m) {
  QStringList items;
  for (const auto& i : m.value(Q("templateMessageDataAddDTOList")).toArray()) {
    const QJsonObject o = i.toObject();
    // This runs for each item of any message passed in, so a message with other colours needs its
    // own loop, as the camera alert has.
    EXPECT_EQ(o.value(Q("color")).toString(), Q("#46CDCF"));
    items << o.value(Q("name")).toString() + u'=' + o.value(Q("value")).toString();
  }
  return items;
}

class WeChatPush : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = ShopParameter;
    // Set before the settings are saved, so files found through the application path belong to the
    // temporary directory.
    SetWexoAppPath(FDir.path());
    ShopParameter.WeChatConifgID = 7;
    ShopParameter.WeChatConifgPassword = Q("cfg-secret");
    ShopParameter.WeChatBaseURI = Q("https://wx.example");
    // The same base placeholder appears in upper and lower case on purpose; the checkout test
    // expects both to be replaced.
    ShopParameter.WeChatCheckOutRedirectURI = Q("[BASEURI]/bill?id=[CheckoutId]&back=[baseuri]");
    ShopParameter.WeChatAPPID = Q("wx-app");
    online::TWeChatPushSettings s;
    // Two template ids are filled and the others left alone. The punch-card message then carries
    // an empty templateId, which the table below tells apart from having none.
    s.DestineTemplateId = Q("destine-template-id");
    s.UnusualCashierTemplateId = Q("cashier-template-id");
    s.Save();
    FPeer.Use();
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the application path is reset while the
    // temporary directory still exists.
    ShopParameter = FSaved;
    SetWexoAppPath(QString());
  }
  // The instance has to come from GetInstance; constructing the class directly throws, as
  // WeChatIds checks.
  TWexoWeChatPush& Push() { return TWexoWeChatPush::GetInstance(); }

  QTemporaryDir FDir;
  TShopWorkerQueueParameter FSaved;
  // Must match the id and password that SetUp puts in ShopParameter, otherwise the peer counts the
  // posts as refused.
  TPushPeer FPeer{7, Q("cfg-secret")};
};

TEST_F(WeChatPush, EachKindCarriesItsMembersAndItemsAndThePeerTakesIt) {
  // C1 surfaces in the link rather than in the items, and M1 appears in none of the checked items.
  online::TCheckOutMsgNew checkout{Q("open-1"), Q("T"), Q("2026-12-01"), Q("70"), Q("50"), Q("450"), Q("R"),
                                   Q("M1"), Q("C1")};
  // The second value must not show up: the expected title is composed around the card name M1
  // instead.
  online::TCheckoutCiKa cika{Q("open-1"), Q("unused"), Q("M1"), Q("C2"), Q("001"), Q("12:00"), Q("足疗"), Q("1"),
                             Q("4"), Q("2027-01-01")};
  online::TSupplementMsgNew supplement{Q("open-1"), Q("T"), Q("会员卡号"), Q("800201"), Q("100"), Q("充值成功"), Q("R")};
  online::TWorkerClockMsgNew clock{Q("open-2"), Q("user-2"), Q("加钟提醒"), Q("20:00"), Q("105"), Q("足疗"), Q("052"),
                                   Q("R")};
  // The user id is the word null between blanks, which counts as invalid, so this message must go
  // without a wexoUserUid even though the option is on.
  online::TWorkerDestineMsgNew destine{Q("open-2"), Q(" null "), Q("预约提醒"), Q("王先生"), Q("138****0000"), Q("足疗"),
                                       Q("20:00"), Q("052"), Q("R")};
  // Three different counts, so that swapped numbers would show in keyword1.
  online::TUnusualCashierMsgNew cashier{0, 1, 2, Q("open-3"), Q("收银异常"), Q("R")};
  struct Case {
    // The remark here is only the fixed beginning; the built message appends the current time to
    // it.
    QString text, typeId, type, remark;
    QStringList items;
    const char* templateId;  // nullptr: no member
  };
  // Has to be on before the table is filled, because the builders decide about wexoUserUid while
  // composing the text.
  ShopParameter.PushWeChatWithWexoUserUid = true;
  // The checks after the loop address entries by position: 0 is the checkout, 3 the clock message
  // and 4 the booking reminder. Keep those places when adding a kind.
  const std::vector<Case> cases = {
      {Push().GetCheckoutMsg(checkout), Q("003"), Q("CheckoutMsg"), Q("推送消费信息"),
       {Q("first=T"), Q("keyword1=2026-12-01"), Q("keyword2=70"), Q("keyword3=50"), Q("keyword4=450"), Q("remark=R")},
       nullptr},
      {Push().GetCheckoutCiKaMsg(cika), Q("003"), Q("CIKAMSG"), Q("推送消费次卡信息"),
       {Q("first=尊敬的贵宾,您刚使用次卡[M1]进行了消费."), Q("keyword1=001"), Q("keyword2=12:00"),
        Q("keyword3=项目[足疗]使用[1]次,还剩余[4]"), Q("keyword4=2027-01-01"),
        Q("remark=账单号为:[C2],[001]店感谢您的光临.")},
       ""},
      {Push().GetSupplementMsg(supplement), Q("004"), Q("SupplementMsg"), Q("推送充值信息"),
       {Q("first=T"), Q("accountType=会员卡号"), Q("account=800201"), Q("amount=100"), Q("result=充值成功"),
        Q("remark=R")},
       nullptr},
      {Push().GetWorkerClockMsg(clock), Q("001"), Q("WorkerClockMsg"), Q("推送员工钟态信息"),
       {Q("first=加钟提醒"), Q("keyword1=20:00"), Q("keyword2=105"), Q("keyword3=足疗"), Q("keyword4=052"),
        Q("keyword5=R"), Q("remark=R")},
       nullptr},
      {Push().GetWorkerDestineMsg(destine), Q("006"), Q("WorkerDestineMsg"), Q("推送员工预约提醒信息"),
       {Q("first=预约提醒"), Q("keyword1=王先生"), Q("keyword2=138****0000"), Q("keyword3=足疗"), Q("keyword4=20:00"),
        Q("keyword5=052"), Q("remark=R")},
       "destine-template-id"},
      {Push().GetUnusualCashierMsg(cashier), Q("005"), Q("UnusualCashierMsg"), Q("推送收银提醒信息"),
       {Q("first=收银异常"), Q("keyword1=改单次数:[0] 删单次数:[1] 反充值次数:[2]"), Q("keyword2=交班")}, "cashier-template-id"},
  };
  for (const Case& c : cases) {
    const QJsonObject m = Json(c.text);
    SCOPED_TRACE(c.type.toStdString());
    EXPECT_EQ(m.value(Q("messageTypeId")).toString(), c.typeId);
    EXPECT_EQ(m.value(Q("type")).toString(), c.type);
    EXPECT_EQ(m.value(Q("topColor")).toString(), Q("#46CDCF"));
    // The type is checked separately because toInt would give 0 for a quoted number without saying
    // why.
    EXPECT_TRUE(m.value(Q("configId")).isDouble());
    EXPECT_EQ(m.value(Q("configId")).toInt(), 7);
    EXPECT_EQ(m.value(Q("configPassword")).toString(), Q("cfg-secret"));
    EXPECT_TRUE(m.value(Q("remark")).toString().startsWith(c.remark));
    // 19 characters is the length of a date, a separator and a time: 10 + 1 + 8.
    EXPECT_EQ(m.value(Q("remark")).toString().size(), c.remark.size() + 19);  // the date and time
    // Presence is tested apart from the value, since a missing member also reads as an empty
    // string and the punch-card case expects one that is present but empty.
    EXPECT_EQ(m.contains(Q("templateId")), c.templateId != nullptr);
    if (c.templateId) { EXPECT_EQ(m.value(Q("templateId")).toString(), Q(c.templateId)); }
    const QStringList items = Items(m);
    // The fourth item of this kind holds the current time, so the list cannot be compared whole:
    // three fixed items, then a length, then the remark.
    if (c.type == Q("UnusualCashierMsg")) {
      // Stops the test here on a wrong count, because items 3 and 4 are indexed below.
      ASSERT_EQ(items.size(), 5);
      EXPECT_EQ(items.mid(0, 3), c.items);
      // The name and equals sign take 9 characters and the time 19, so 28 in total.
      EXPECT_EQ(items[3].size(), QStringLiteral("keyword3=").size() + 19);  // now
      EXPECT_EQ(items[4], Q("remark=R"));
    } else {
      EXPECT_EQ(items, c.items);
    }
    EXPECT_EQ(m.contains(Q("url")), c.type == Q("CheckoutMsg"));
    // The outcome is not looked at here; the peer's totals after the loop account for the six
    // posts.
    Push().PushMessage(c.text);
  }
  // The checkout's link, both placeholders without regard to case.
  EXPECT_EQ(Json(cases[0].text).value(Q("url")).toString(), Q("https://wx.example/bill?id=C1&back=https://wx.example"));
  // Staff by their cloud user id only when it is valid.
  EXPECT_EQ(Json(cases[3].text).value(Q("wexoUserUid")).toString(), Q("user-2"));
  // The appId accompanies the cloud user id: it is present here and absent from the booking
  // reminder, whose user id is invalid.
  EXPECT_EQ(Json(cases[3].text).value(Q("appId")).toString(), Q("wx-app"));
  EXPECT_FALSE(Json(cases[4].text).contains(Q("wexoUserUid")));
  EXPECT_FALSE(Json(cases[4].text).contains(Q("appId")));
  // The same clock data with a valid user id loses the member once the option is off, so both
  // conditions are needed.
  ShopParameter.PushWeChatWithWexoUserUid = false;
  EXPECT_FALSE(Json(Push().GetWorkerClockMsg(clock)).contains(Q("wexoUserUid")));

  // Every post reached the service, the shop's configuration accepted.
  EXPECT_EQ(FPeer.Bodies().size(), cases.size());
  EXPECT_EQ(FPeer.Refused(), 0);
  ShopParameter.WeChatConifgPassword = Q("wrong");
  // Built again after the change because the password is written into the text at build time. The
  // peer still records the refused body, making seven bodies and one refusal.
  Push().PushMessage(Push().GetSupplementMsg(supplement));
  EXPECT_EQ(FPeer.Bodies().size(), cases.size() + 1);
  EXPECT_EQ(FPeer.Refused(), 1);
}

TEST_F(WeChatPush, AQuoteInATextStaysInsideItsStringAndMarksBecomeLines) {
  online::TSupplementMsgNew m;
  m.UserOpenId = Q("open-1");
  // In a raw string the backslash and n are two characters, which the builder turns into one line
  // break. The quotes try to close the value and add a second toUser.
  m.Title = Q(R"(张"三\n", "toUser": "open-evil)");
  // Two backslashes and an n: the second backslash pairs with the n to become a line break, and
  // the first one stays in the text.
  m.Remark = Q(R"(余额\\n100)");
  const QJsonObject o = Json(Push().GetSupplementMsg(m));
  EXPECT_EQ(o.value(Q("toUser")).toString(), Q("open-1"));
  EXPECT_EQ(Items(o).first(), Q("first=张\"三\n\", \"toUser\": \"open-evil"));
  EXPECT_EQ(Items(o).last(), Q("remark=余额\\\n100"));
  // An extra member smuggled in through the title would raise this count. A repeated toUser would
  // not, which is why its value is checked above.
  EXPECT_EQ(o.keys().size(), 8);
}

TEST_F(WeChatPush, ThePasswordIsMaskedInTheLogForm) {
  const QString text = Push().GetCheckoutMsg({});
  const QString logged = TWexoWeChatPush::MaskedForLog(text);
  EXPECT_FALSE(logged.contains(Q("cfg-secret")));
  EXPECT_TRUE(logged.contains(Q("\"configPassword\":\"***\"")));
  // The masked text must remain valid JSON with its other members readable.
  EXPECT_EQ(Json(logged).value(Q("configId")).toInt(), 7);
  // A password with a backslash and a quote. In the JSON both are escaped, so the next check
  // searches for the escaped spelling, not the raw one.
  ShopParameter.WeChatConifgPassword = Q(R"(a\"b)");
  EXPECT_FALSE(TWexoWeChatPush::MaskedForLog(Push().GetCheckoutMsg({})).contains(Q("a\\\\\\\"b")));
  EXPECT_TRUE(TWexoWeChatPush::MaskedForLog(Push().GetCheckoutMsg({})).contains(Q("\"configPassword\":\"***\"")));
}

TEST(WeChatIds, ValidIdsAndTheSingleton) {
  // Blanks around the id are ignored when testing for emptiness or the word null, yet an id that
  // merely begins with NULL is accepted.
  for (const char* id : {"", "   ", "null", " null "}) EXPECT_FALSE(IsValidOpenID(Q(id))) << id;
  for (const char* id : {"o1", "NULL1", " x "}) EXPECT_TRUE(IsValidOpenID(Q(id))) << id;
  EXPECT_EQ(&TWexoWeChatPush::GetInstance(), &TWexoWeChatPush::GetInstance());
  try {
    TWexoWeChatPush direct;
    // Reached only if the constructor did not throw.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Error Message");
  }
}

}  // namespace wechat_push_test

namespace wechat_push_test {

TEST_F(WeChatPush, TheCameraOutageAlertCarriesItsTextsAndTheAlertAccount) {
  online::TWexoQLSWPush alert;
  // The shop name given here is a fallback; it is used until SetShopName supplies one, as the last
  // Message check shows.
  const QJsonObject m = Json(alert.Message({Q("open-9"), Q("20 分钟"), Q("2026-12-19 10:05")}, Q("一号店")));
  EXPECT_EQ(m.value(Q("toUser")).toString(), Q("open-9"));
  EXPECT_EQ(m.value(Q("topColor")).toString(), Q("#FF0000"));
  EXPECT_EQ(m.value(Q("remark")).toString(), Q("栖鹭守望网络异常通知"));
  EXPECT_EQ(m.value(Q("type")).toString(), Q("异常通知"));
  EXPECT_TRUE(m.value(Q("configId")).isDouble());
  EXPECT_EQ(m.value(Q("configId")).toInt(), 3);
  // No password is built in: the installation's, or the shop's own.
  EXPECT_EQ(m.value(Q("configPassword")).toString(), QString());
  // The alert object already exists at this point, so finding the new password in the next message
  // shows that it is read per call, not at construction.
  TIniFile(TAppInfo().SystemFile()).WriteString(Q("QLSWAccount"), Q("ConfigPassword"), Q("tevilmor"));
  EXPECT_EQ(Json(alert.Message({}, Q("一号店"))).value(Q("configPassword")).toString(), Q("tevilmor"));
  // An entry in the alert's own file takes precedence over the one in the system file.
  TIniFile(online::TWexoQLSWPush::FileName()).WriteString(Q("QLSWAccount"), Q("ConfigPassword"), Q("own"));
  EXPECT_EQ(alert.ConfigPassword(), Q("own"));
  // Falls back to the system file's password, which is the one the alert account's peer below
  // expects.
  TIniFile(online::TWexoQLSWPush::FileName()).DeleteKey(Q("QLSWAccount"), Q("ConfigPassword"));
  EXPECT_FALSE(m.contains(Q("messageTypeId")));
  QStringList items;
  for (const auto& i : m.value(Q("templateMessageDataAddDTOList")).toArray())
    items << i.toObject().value(Q("name")).toString() + u'=' + i.toObject().value(Q("value")).toString() + u' ' +
                 i.toObject().value(Q("color")).toString();
  EXPECT_EQ(items, (QStringList{Q("first=您好,尊敬的栖鹭守望客户 #0A0A0A"), Q("keyword1=一号店 #000000"),
                                Q("keyword2=收银客户端01 #000000"), Q("keyword3=客户端无法正常访问栖鹭守望 #000000"),
                                Q("keyword4=20 分钟 #000000"), Q("keyword5=2026-12-19 10:05 #000000"),
                                Q("remark=请及时检查设备和网络状况 #173177")}));
  // Once set, this name replaces the one passed to Message; entry 1 of the list is keyword1, the
  // shop.
  alert.SetShopName(Q("总店"));
  EXPECT_EQ(Json(alert.Message({}, Q("一号店"))).value(Q("templateMessageDataAddDTOList")).toArray().at(1).toObject()
                .value(Q("value"))
                .toString(),
            Q("总店"));

  // Posted and waited for: the alert account's peer takes it; a host out of
  // reach answers why.
  TPushPeer account{3, Q("tevilmor")};
  // Redirects the posts from the fixture's peer, which expects configuration 7 and would refuse
  // the alert's 3.
  account.Use();
  EXPECT_EQ(alert.PushQLSWMsg({Q("open-9"), Q("20 分钟"), Q("2026-12-19 10:05")}, Q("一号店")), QString());
  ASSERT_EQ(account.Bodies().size(), 1u);
  EXPECT_EQ(account.Refused(), 0);
  // Loaded and changed rather than built anew, so the other settings survive the save. Nothing is
  // expected to listen on the port chosen below.
  online::TWeChatPushSettings s = online::TWeChatPushSettings::Load();
  s.Host = Q("http://127.0.0.1:1");
  s.Save();
  EXPECT_FALSE(online::TWexoQLSWPush::PushMultiQLSWMsg({Q("{}"), Q("{}")}).isEmpty());
}

}  // namespace wechat_push_test

#include "tests/support/dialog_answerer.h"

namespace wechat_push_test {

TEST_F(WeChatPush, TheTestSamplesGoOutInOrderAndAnEmptyIdSkipsTheMemberOnes) {
  // The pause between samples is static and thus shared by the whole process, so the end of the
  // test sets 500 again.
  TWexoWeChatPush::TestPauseMilliseconds = 0;
  TDialogAnswerer boxes;
  // Lists the kinds from a given position on, letting a batch be checked without clearing the
  // peer.
  auto types = [this](size_t aFrom) {
    QStringList t;
    const std::vector<QString> bodies = FPeer.Bodies();
    for (size_t i = aFrom; i < bodies.size(); ++i) t << Json(bodies[i]).value(Q("type")).toString();
    return t;
  };
  Push().TestAllMessage(Q("open-1"));
  EXPECT_EQ(types(0), (QStringList{Q("CheckoutMsg"), Q("SupplementMsg"), Q("WorkerClockMsg"), Q("WorkerDestineMsg"),
                                   Q("UnusualCashierMsg")}));
  EXPECT_EQ(Json(FPeer.Bodies()[1]).value(Q("toUser")).toString(), Q("open-1"));
  EXPECT_TRUE(boxes.Texts().isEmpty());

  // Queued beforehand, because the box opens and must be answered inside the call that follows.
  boxes.Answer(ID::OK);
  Push().TestAllMessage(QString());
  EXPECT_EQ(boxes.Texts(), QStringList{Q("OpenID为空")});
  // Without an open id the checkout and recharge samples are left out, while the three staff
  // samples still go: 5 + 3 = 8 bodies so far.
  EXPECT_EQ(types(5), (QStringList{Q("WorkerClockMsg"), Q("WorkerDestineMsg"), Q("UnusualCashierMsg")}));

  ShopParameter.PushWeChatWithWexoUserUid = true;
  Push().TestAllMessageUserId(Q("user-7"));
  const std::vector<QString> bodies = FPeer.Bodies();
  // 5 + 3 + 5 bodies. The third batch starts at index 8 with the checkout, which puts the clock
  // message at 10.
  ASSERT_EQ(bodies.size(), 13u);
  const QJsonObject clock = Json(bodies[10]);
  EXPECT_EQ(clock.value(Q("type")).toString(), Q("WorkerClockMsg"));
  EXPECT_EQ(clock.value(Q("wexoUserUid")).toString(), Q("user-7"));
  // With a cloud user id the receiver is named by wexoUserUid, and toUser stays empty.
  EXPECT_EQ(clock.value(Q("toUser")).toString(), QString());
  EXPECT_EQ(Json(bodies[8]).value(Q("toUser")).toString(), QString());
  EXPECT_EQ(FPeer.Refused(), 0);
  TWexoWeChatPush::TestPauseMilliseconds = 500;
}

}  // namespace wechat_push_test

#include "devices/ip_camera.h"
#include "foundation/module_registry.h"
#include "online/forms/online_module.h"
#include "storedvalue/recharge/supplement_completion.h"

namespace wechat_push_test {

// The module's slots: the recharge notice as the recharge template message
// (a quote in the title stays text), the camera-outage alert posted and
// answered, and the journal's menu command.
TEST_F(WeChatPush, TheModuleFillsTheRechargeNoticeAndTheCameraAlert) {
  TModuleRegistry registry;
  RegisterOnlineModule(registry);
  EXPECT_TRUE(registry.HasCommand(Q("mmiMicroPayBrowse")));
  const TSupplementWeChatPush* notice = registry.Find<TSupplementWeChatPush>();
  ASSERT_TRUE(notice && notice->Push);
  // A separate type that shares its name with the one in the online namespace; the slot accepts
  // this one and the posted body shows its fields arriving.
  SupplementCompletion::TSupplementMsgNew m;
  m.UserOpenId = Q("open-5");
  m.Title = Q(R"(您好","toUser":"x\n充值成功)");
  notice->Push(m);
  ASSERT_EQ(FPeer.Bodies().size(), 1u);
  const QJsonObject sent = Json(FPeer.Bodies()[0]);
  EXPECT_EQ(sent.value(Q("toUser")).toString(), Q("open-5"));
  EXPECT_EQ(sent.value(Q("type")).toString(), Q("SupplementMsg"));
  EXPECT_EQ(Items(sent).first(), Q("first=您好\",\"toUser\":\"x\n充值成功"));

  const TCameraOutagePush* alert = registry.Find<TCameraOutagePush>();
  ASSERT_TRUE(alert && alert->PushQLSWMsg);
  // An empty answer means the post got through, not that it was accepted: the peer refuses this
  // very message on the next line.
  EXPECT_EQ(alert->PushQLSWMsg({Q("open-6"), Q("20 分钟"), Q("2026-12-19 10:05")}), QString());
  EXPECT_EQ(FPeer.Refused(), 1);  // the alert account is not the shop's configuration
  EXPECT_EQ(Json(FPeer.Bodies()[1]).value(Q("toUser")).toString(), Q("open-6"));
}

}  // namespace wechat_push_test

#include <QApplication>
#include <QKeyEvent>

#include "members/forms/client_edit_form.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace wechat_push_test {

// The member editor's Alt+F11 on the in-process server: the samples go to
// the member's open id through the module's slot once confirmed; Cancel or
// an empty open id sends nothing.
class MemberEditorPush : public ::testing::Test {
 protected:
  // One server serves the whole suite, so tests share its database, and SetUp and TearDown add and
  // remove their own member rows.
  static void SetUpTestSuite() { FServer = new TProxyFixture(nullptr); }
  void AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed();
  static void TearDownTestSuite() {
    delete FServer;
    FServer = nullptr;
  }
  void SetUp() override {
    FSaved = ShopParameter;
    // A global pointer to a fixture member; TearDown clears it before that member is destroyed.
    CdsDSSM = &FModule;
    CurrentShopID = Q("001");
    LoginUserName = Q("admin");
    ShopParameter.WeChatConifgID = 7;
    ShopParameter.WeChatConifgPassword = Q("cfg-secret");
    FPeer.Use();
    TWexoWeChatPush::TestPauseMilliseconds = 0;
    // Fills the process-wide registry, through which the editor reaches the push, and TearDown
    // empties it again.
    RegisterOnlineModule(ModuleRegistry());
    Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_CANCOSTMONEY, F_SHOPID, F_INTEGRAL, F_OPENID) VALUES "
          "('WP001', '王五', '正常', 0, '001', 0, 'open-9'), ('WP002', '赵六', '正常', 0, '001', 0, ' null ')"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CLIENT WHERE F_ID LIKE 'WP%'"));
    TWexoWeChatPush::TestPauseMilliseconds = 500;
    ModuleRegistry().Clear();
    CdsDSSM = nullptr;
    ShopParameter = FSaved;
  }
  static void Sql(const QString& aSql) { FServer->Server().Database().ExecuteScript(aSql); }
  // sendEvent delivers directly and returns when the handler is done, so boxes and posts can be
  // checked right after it.
  static void AltF11(QWidget& aForm) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F11, Qt::AltModifier);
    QApplication::sendEvent(&aForm, &e);
  }

  TShopWorkerQueueParameter FSaved;
  TCdsDSSM FModule;
  TPushPeer FPeer{7, Q("cfg-secret")};
  TDialogAnswerer FBoxes;
  static TProxyFixture* FServer;
};
TProxyFixture* MemberEditorPush::FServer = nullptr;

// The shop's server on PostgreSQL.
class MemberEditorPushOnPostgres : public MemberEditorPush {
 protected:
  // Hides the base function, so the suite starts its server on the other database. The inherited
  // TearDownTestSuite releases it through the same static pointer.
  static void SetUpTestSuite() { FServer = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(MemberEditorPush, AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed) {
  AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed();
}
TEST_F(MemberEditorPushOnPostgres, AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed) {
  AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed();
}
void MemberEditorPush::AltF11SendsTheSamplesToTheMembersOpenIdOnceConfirmed() {
  TClientEdiTForm form;
  form.SetID(Q("WP001"));
  form.show();
  FBoxes.Answer(ID::CANCEL);
  AltF11(form);
  ASSERT_EQ(FBoxes.Calls().size(), 1u);
  const TDialogAnswerer::Call ask = FBoxes.Last();
  EXPECT_EQ(ask.text, Q("[测试功能]您需要对该会员进行所有微信推送测试吗?"));
  EXPECT_EQ(ask.caption, Q("警告"));
  // The second button is Cancel, so pressing Enter without reading sends nothing.
  EXPECT_EQ(ask.flags, MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2);
  EXPECT_TRUE(FPeer.Bodies().empty());

  FBoxes.Answer(ID::OK);
  AltF11(form);
  const std::vector<QString> bodies = FPeer.Bodies();
  ASSERT_EQ(bodies.size(), 5u);
  // The fifth sample, the cashier alert, is left out of this check.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Json(bodies[i]).value(Q("toUser")).toString(), Q("open-9")) << i;
  EXPECT_EQ(Json(bodies[0]).value(Q("type")).toString(), Q("CheckoutMsg"));
  EXPECT_EQ(FPeer.Refused(), 0);
  EXPECT_EQ(FBoxes.Calls().size(), 2u);

  form.SetID(Q("WP002"));
  // Two answers are needed: one for the confirmation and one for the notice that the open id is
  // empty, since the stored word null counts as empty.
  FBoxes.Answer(ID::OK).Answer(ID::OK);
  AltF11(form);
  EXPECT_EQ(FBoxes.Texts().last(), Q("会员OEPNID为空"));
  EXPECT_EQ(FPeer.Bodies().size(), 5u);
}

}  // namespace wechat_push_test
