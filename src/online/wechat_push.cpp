/*
 * Builds the JSON texts of six message kinds from plain records and sends them on. The Get...Msg
 * methods go through one helper, Message, which adds the members common to all kinds; a kind
 * passes only its data items and, where needed, a callback for extra members. The finished text
 * goes to Deliver, which either stores it in the push table or queues it on the instance's
 * one-thread pool. The ini settings are not cached: they are read again whenever a message or an
 * address needs them. The single instance must outlive its queued posts, so destroying it waits
 * for them.
 */
#include "online/wechat_push.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"

using namespace online;

namespace {

const QString Section = QStringLiteral("WexoWeChat");
const QString Color = QStringLiteral("#46CDCF");

TIniFile SystemIni() { return TIniFile(WexoAppFile(QStringLiteral("System.ini"))); }

// A text's backslash-n marks as line breaks.
QString Lines(QString aText) { return aText.replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

QString NowText() { return TDateTime::Now().toDateTimeString(); }

using TItems = std::initializer_list<std::pair<const char*, QString>>;

// The members every kind shares, the kind's own, and its data items.
QString Message(const QString& aToUser, const char* aTypeId, const char* aType, const char16_t* aRemark,
                const TItems& aItems, const std::function<void(QJsonObject&)>& aMore = {}) {
  // Two remarks end up in the text: this top-level one, a fixed label with the current time, and
  // the data item named "remark" that a kind may pass. QJsonObject keeps its keys sorted, so the
  // order of these inserts does not show in the result.
  QJsonObject o;
  // The mark must become a real line break before the JSON is written. The writer then escapes it
  // as a line break; left as backslash and n, the backslash itself would be escaped and the reader
  // would see both characters.
  o.insert(QStringLiteral("toUser"), Lines(aToUser));
  o.insert(QStringLiteral("messageTypeId"), QString::fromLatin1(aTypeId));
  o.insert(QStringLiteral("remark"), QString::fromUtf16(aRemark) + NowText());
  o.insert(QStringLiteral("type"), QString::fromLatin1(aType));
  o.insert(QStringLiteral("topColor"), Color);
  // The shop parameters are copied into the text when it is built, so a message already queued
  // keeps the old values. From here on the text holds the password in clear; pass it through
  // MaskedForLog before logging it.
  o.insert(QStringLiteral("configId"), ShopParameter.WeChatConifgID);
  o.insert(QStringLiteral("configPassword"), ShopParameter.WeChatConifgPassword);
  // Runs after the shared members, so a callback that inserts one of their names replaces the
  // shared value. What it inserts does not pass through Lines.
  if (aMore) aMore(o);
  // An array keeps the order of aItems, unlike the sorted keys of the object around it.
  QJsonArray list;
  for (const auto& [name, value] : aItems)
    list.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(name)},
                            {QStringLiteral("value"), Lines(value)},
                            {QStringLiteral("color"), Color}});
  o.insert(QStringLiteral("templateMessageDataAddDTOList"), list);
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Staff addressed by their cloud user id.
void AddUserUid(QJsonObject& o, const QString& aWexoUserId) {
  // Both conditions are needed: the shop parameter and a usable id. Otherwise the message keeps
  // only its toUser address, and neither wexoUserUid nor appId appears.
  if (!ShopParameter.PushWeChatWithWexoUserUid || !IsValidOpenID(aWexoUserId)) return;
  o.insert(QStringLiteral("wexoUserUid"), aWexoUserId);
  o.insert(QStringLiteral("appId"), ShopParameter.WeChatAPPID);
}

// Owned by this file: GetInstance fills it on first use, and ReleaseInstance deletes it and sets
// it back to null.
TWexoWeChatPush* Instance = nullptr;

}  // namespace

QString online::CurrentShopName() {
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    // The search runs on a cloned cursor, because Locate moves the current record and the shared
    // shop list may be in use at another row.
    TClientDataSet shops;
    shops.CloneCursor(CdsDSSM->cdsShop(), true);
    if (shops.Locate(QStringLiteral("F_ID"), Variant(CurrentShopID)))
      return shops.FieldByName(QStringLiteral("F_NAME"))->AsString();
  }
  return CurrentShopID;
}

bool IsValidOpenID(const QString& aID) {
  // The comparison is exact after trimming: " null " is refused, while "NULL" passes.
  const QString t = aID.trimmed();
  return !t.isEmpty() && t != QStringLiteral("null");
}

TWeChatPushSettings TWeChatPushSettings::Load() {
  // A key missing from the ini gives an empty string. An empty Host is what makes Endpoint return
  // nothing and PushMessage skip the post.
  TIniFile ini = SystemIni();
  TWeChatPushSettings s;
  s.Host = ini.ReadString(Section, QStringLiteral("Host"), QString());
  s.DestineTemplateId = ini.ReadString(Section, QStringLiteral("DestineTemplateId"), QString());
  s.UnusualCashierTemplateId = ini.ReadString(Section, QStringLiteral("UnusualCashierTemplateId"), QString());
  s.SupportLine = ini.ReadString(Section, QStringLiteral("SupportLine"), QString());
  return s;
}

void TWeChatPushSettings::Save() const {
  // All four keys are written, whatever changed. Load first, alter a field and then save; saving a
  // freshly made record would blank the other settings.
  TIniFile ini = SystemIni();
  ini.WriteString(Section, QStringLiteral("Host"), Host);
  ini.WriteString(Section, QStringLiteral("DestineTemplateId"), DestineTemplateId);
  ini.WriteString(Section, QStringLiteral("UnusualCashierTemplateId"), UnusualCashierTemplateId);
  ini.WriteString(Section, QStringLiteral("SupportLine"), SupportLine);
}

struct TWexoWeChatPush::TPrivate {
  QThreadPool Posts;
};

TWexoWeChatPush::TWexoWeChatPush() { throw std::runtime_error("Error Message"); }

// One post after the other, in the order handed over.
TWexoWeChatPush::TWexoWeChatPush(int) : d(std::make_unique<TPrivate>()) { d->Posts.setMaxThreadCount(1); }

TWexoWeChatPush::~TWexoWeChatPush() {
  // Lets the queued posts finish before their pool goes. The posts run singly, so the wait grows
  // with the queue.
  if (d) d->Posts.waitForDone();
}

TWexoWeChatPush& TWexoWeChatPush::GetInstance() {
  // The int argument carries no meaning; it only selects the private constructor, since the public
  // one throws. The reference returned is valid until ReleaseInstance.
  if (!Instance) Instance = new TWexoWeChatPush(0);
  return *Instance;
}

void TWexoWeChatPush::ReleaseInstance() {
  // Blocks until the queued posts have ended. Without an instance the delete does nothing, and a
  // later GetInstance makes a new one.
  delete Instance;
  Instance = nullptr;
}

QString TWexoWeChatPush::GetCheckoutMsg(const TCheckOutMsgNew& m) const {
  QString url = ShopParameter.WeChatCheckOutRedirectURI;
  // The base address goes in first, so a [CHECKOUTID] mark inside it is filled by the next line as
  // well. The case of the marks does not matter: "[BaseUri]?id=[CheckoutId]" with id 001-115425
  // ends in "?id=001-115425".
  url.replace(QStringLiteral("[BASEURI]"), ShopParameter.WeChatBaseURI, Qt::CaseInsensitive);
  url.replace(QStringLiteral("[CHECKOUTID]"), m.CheckoutId, Qt::CaseInsensitive);
  return Message(m.UserOpenId, "003", "CheckoutMsg", u"推送消费信息",
                 {{"first", m.Title},
                  {"keyword1", m.CheckoutDate},
                  {"keyword2", m.CosnumeSum},
                  {"keyword3", m.CostMoney},
                  {"keyword4", m.CanCostMoney},
                  {"remark", m.Remark}},
                 [&url](QJsonObject& o) { o.insert(QStringLiteral("url"), url); });
}

QString TWexoWeChatPush::GetCheckoutCiKaMsg(const TCheckoutCiKa& m) const {
  // The heading is composed here from ClientID; the record's Title is not read. With GoodsName 足疗,
  // CiShu 1 and ShengYuCiShu 9, keyword3 becomes "项目[足疗]使用[1]次,还剩余[9]".
  return Message(m.UserOpenId, "003", "CIKAMSG", u"推送消费次卡信息",
                 {{"first", QStringLiteral(u"尊敬的贵宾,您刚使用次卡[") + m.ClientID + QStringLiteral(u"]进行了消费.")},
                  {"keyword1", m.ShopID},
                  {"keyword2", m.ShiJian},
                  {"keyword3", QStringLiteral(u"项目[") + m.GoodsName + QStringLiteral(u"]使用[") + m.CiShu +
                                   QStringLiteral(u"]次,还剩余[") + m.ShengYuCiShu + u']'},
                  {"keyword4", m.YouXiaoQi},
                  {"remark", QStringLiteral(u"账单号为:[") + m.CheckoutId + QStringLiteral(u"],[") + m.ShopID +
                                 QStringLiteral(u"]店感谢您的光临.")}},
                 [](QJsonObject& o) { o.insert(QStringLiteral("templateId"), QString()); });
}

QString TWexoWeChatPush::GetSupplementMsg(const TSupplementMsgNew& m) const {
  // No callback is passed, so Message sees an empty std::function and skips it. The items are
  // named by meaning here, not keyword1 and so on.
  return Message(m.UserOpenId, "004", "SupplementMsg", u"推送充值信息",
                 {{"first", m.Title},
                  {"accountType", m.AccountType},
                  {"account", m.Account},
                  {"amount", m.Amount},
                  {"result", m.Result},
                  {"remark", m.Remark}});
}

QString TWexoWeChatPush::GetWorkerClockMsg(const TWorkerClockMsgNew& m) const {
  // The record's Remark goes out twice, as keyword5 and as the closing remark.
  return Message(m.UserOpenId, "001", "WorkerClockMsg", u"推送员工钟态信息",
                 {{"first", m.Title},
                  {"keyword1", m.DateTime},
                  {"keyword2", m.RoomId},
                  {"keyword3", m.GoodsName},
                  {"keyword4", m.WorkerId},
                  {"keyword5", m.Remark},
                  {"remark", m.Remark}},
                 [&m](QJsonObject& o) { AddUserUid(o, m.WexoUserId); });
}

QString TWexoWeChatPush::GetWorkerDestineMsg(const TWorkerDestineMsgNew& m) const {
  // Read from the ini for each message, so a changed template id holds from the next one. The
  // callback below may capture by reference because Message runs it before returning.
  const QString templateId = TWeChatPushSettings::Load().DestineTemplateId;
  return Message(m.UserOpenId, "006", "WorkerDestineMsg", u"推送员工预约提醒信息",
                 {{"first", m.Title},
                  {"keyword1", m.ClientName},
                  {"keyword2", m.ClientMoveTel},
                  {"keyword3", m.GoodsName},
                  {"keyword4", m.DateTime},
                  {"keyword5", m.WorkerID},
                  {"remark", m.Remark}},
                 [&](QJsonObject& o) {
                   o.insert(QStringLiteral("templateId"), templateId);
                   AddUserUid(o, m.WexoUserId);
                 });
}

QString TWexoWeChatPush::GetUnusualCashierMsg(const TUnusualCashierMsgNew& m) const {
  const QString templateId = TWeChatPushSettings::Load().UnusualCashierTemplateId;
  // The counts fill %1 to %3 in the order of the arg calls: 12, 2 and 9 give "改单次数:[12] 删单次数:[2]
  // 反充值次数:[9]". The time in keyword3 is the moment of building, as the record carries none.
  return Message(m.UserOpenId, "005", "UnusualCashierMsg", u"推送收银提醒信息",
                 {{"first", m.Title},
                  {"keyword1", QStringLiteral(u"改单次数:[%1] 删单次数:[%2] 反充值次数:[%3]")
                                   .arg(m.ReCheckoutCount)
                                   .arg(m.DelCheckoutCount)
                                   .arg(m.UnSupplementCount)},
                  {"keyword2", QStringLiteral(u"交班")},
                  {"keyword3", NowText()},
                  {"remark", m.Remark}},
                 [&templateId](QJsonObject& o) { o.insert(QStringLiteral("templateId"), templateId); });
}

QString TWexoWeChatPush::MaskedForLog(const QString& msg) {
  // Group 2 accepts escaped characters as part of the value. A password a"b stands in the JSON as
  // a\"b; a pattern that stopped at the first quote would leave the b in the log. Groups 1 and 3
  // keep the key and the closing quote.
  static const QRegularExpression password(QStringLiteral(R"re(("configPassword"\s*:\s*")((?:[^"\\]|\\.)*)("))re"));
  QString masked = msg;
  masked.replace(password, QStringLiteral("\\1***\\3"));
  return masked;
}

QString TWexoWeChatPush::Endpoint() {
  QString host = TWeChatPushSettings::Load().Host.trimmed();
  // Only a missing host gives an empty address, which callers take as "not set up". Trailing
  // slashes are cut below so that the path does not start with a double one.
  if (host.isEmpty()) return QString();
  while (host.endsWith(u'/')) host.chop(1);
  return host + QStringLiteral("/weixin-rest/api/tempmsg");
}

int TWexoWeChatPush::PushMessage(const QString& msg) {
  // Logged before the address is checked, so a message that cannot be posted still leaves its text
  // in the log.
  LogInfo(MaskedForLog(msg));
  const QString endpoint = Endpoint();
  if (endpoint.isEmpty()) {
    LogInfo(QStringLiteral(u"[TWexoWeChatPush]未设置模板消息服务地址"));
    return 0;
  }
  const QByteArray body = msg.toUtf8();
  // The task runs later on the pool's thread, so it holds its own copies of address and body;
  // references to these locals would dangle. A host changed meanwhile does not affect posts
  // already queued. A failed post is logged and not queued again.
  d->Posts.start([endpoint, body] {
    const THttpAnswer a = HttpRequest("POST", endpoint, {}, &body, "application/json", 2, 2);
    if (!a.Answered()) LogInfo(QStringLiteral("[TWexoWeChatPush] ") + a.Error);
  });
  return 0;
}

void TWexoWeChatPush::WaitForPosts() { d->Posts.waitForDone(); }

void TWexoWeChatPush::Deliver(const QString& msg) {
  // Asked for every message, so switching the parameter takes effect at once. The table way does
  // not pass through PushMessage and thus needs no Host.
  if (ShopParameter.IsPushWeChatByTable) {
    QStringList errors;
    SaveWeChatPushLog(msg, errors);
  } else {
    PushMessage(msg);
  }
}

int TWexoWeChatPush::TestPauseMilliseconds = 500;

namespace {

// The pause between test samples.
void Pause() {
  // Zero or a negative value turns the pauses off.
  if (TWexoWeChatPush::TestPauseMilliseconds <= 0) return;
  // A local event loop instead of a sleep keeps the windows painting and reacting. It also means
  // that other events, user clicks included, are handled before this returns.
  QEventLoop loop;
  QTimer::singleShot(TWexoWeChatPush::TestPauseMilliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

void TWexoWeChatPush::TestAllMessage(const QString& OpenID) { TestAll(OpenID, QString(), QStringLiteral(u"OpenID为空")); }

void TWexoWeChatPush::TestAllMessageUserId(const QString& WexoUserId) {
  TestAll(QString(), WexoUserId, QStringLiteral(u"WexoUserId为空"));
}

void TWexoWeChatPush::TestAll(const QString& OpenID, const QString& WexoUserId, const QString& aEmptyText) {
  const TWeChatPushSettings settings = TWeChatPushSettings::Load();
  const QString shop = CurrentShopName();
  // The doubled backslashes put literal backslash-n marks into the text, which Message turns into
  // line breaks. An empty SupportLine drops its own break too, leaving no blank line.
  const QString footer = QStringLiteral(u"\\n\\n------[") + shop + QStringLiteral(u"]------") +
                         (settings.SupportLine.isEmpty() ? QString() : QStringLiteral("\\n") + settings.SupportLine) +
                         QStringLiteral(u"\\n------[技术支持:岚舟软件]------");
  const QString workerRemark = QStringLiteral(u"------[微笑在脸,服务在心]------") +
                               (settings.SupportLine.isEmpty() ? QString() : QStringLiteral("\\n") + settings.SupportLine);
  const bool empty = (OpenID.isEmpty() && WexoUserId.isEmpty());
  if (empty) AppMessageBox(aEmptyText, QStringLiteral(u"岚舟软件提示"), MB::OK | MB::ICONINFORMATION);
  if (!empty) {
    TCheckOutMsgNew c;
    c.UserOpenId = OpenID;
    c.CheckoutDate = NowText();
    c.CosnumeSum = QStringLiteral("288");
    c.CostMoney = QStringLiteral("188");
    c.CanCostMoney = QStringLiteral("1776");
    c.CardId = QStringLiteral("800201");
    c.CheckoutId = QStringLiteral("001-115425");
    c.Title = QStringLiteral(u"您的卡号为800201的储值卡刚刚进行了消费\\n结账单号:001-115425");
    c.Remark = shop + QStringLiteral(u"感谢您的光临！\\n\\n欢迎对我们的服务进行评价！") + footer;
    Deliver(GetCheckoutMsg(c));
    Pause();
    TSupplementMsgNew s;
    s.UserOpenId = OpenID;
    s.Title = QStringLiteral(u"您好，您已成功进行会员卡充值。\\n充值时间:") + NowText() +
              QStringLiteral(u"\\n充值单号:001-115424\\n卡类型:金卡1000");
    s.AccountType = QStringLiteral(u"会员卡号");
    s.Account = QStringLiteral("800201");
    s.Amount = QStringLiteral(u"续充  964元");
    s.Result = QStringLiteral(u"充值成功");
    s.Remark = QStringLiteral(u"账户余额:1964元") + footer;
    Deliver(GetSupplementMsg(s));
    Pause();
  }
  TWorkerClockMsgNew k;
  k.UserOpenId = OpenID;
  k.WexoUserId = WexoUserId;
  k.Title = QStringLiteral(u"加钟提醒");
  k.DateTime = NowText();
  k.WorkerId = QStringLiteral("052");
  k.RoomId = QStringLiteral("105");
  k.GoodsName = QStringLiteral(u"尊贵足疗");
  k.Remark = workerRemark;
  Deliver(GetWorkerClockMsg(k));
  Pause();
  TWorkerDestineMsgNew r;
  r.UserOpenId = OpenID;
  r.WexoUserId = WexoUserId;
  r.Title = QStringLiteral(u"预约提醒");
  r.DateTime = NowText();
  r.WorkerID = QStringLiteral("052");
  r.ClientName = QStringLiteral(u"张先生");
  r.ClientMoveTel = QStringLiteral("138****0000");
  r.Remark = workerRemark;
  Deliver(GetWorkerDestineMsg(r));
  Pause();
  // This record has no cloud user id field, so the sample is addressed by the open id alone. Being
  // the last one, it is followed by no pause.
  TUnusualCashierMsgNew u;
  u.UserOpenId = OpenID;
  u.Title = QStringLiteral(u"收银异常相关数据如下:");
  u.ReCheckoutCount = 12;
  u.DelCheckoutCount = 2;
  u.UnSupplementCount = 9;
  u.Remark = QStringLiteral(u"详细内容请查阅程序更新日志.");
  Deliver(GetUnusualCashierMsg(u));
}
