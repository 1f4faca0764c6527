// Messages to technicians through a local test peer of the template-message
// service and the server's push table, the waiting-time history and its
// warning, and the reconnection notice.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rotation/waiting_time_out_form.h"
#include "rotation/wating_form.h"
#include "rotation/worker_wechat_message.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/push_peer.h"
#include "tests/support/table_fill.h"

namespace {

// The three technicians cover the three bindings: A1 has both an open id and a cloud id, A2 has an
// open id with the text null as cloud id, and A3 is given neither. With the cloud id switched on,
// the messages must choose among these.
class WorkerMessageTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    Sql("DELETE FROM T_WECHATPUSHMSG");
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
    Technician("A3", "03", "男", "H1", 3);
    Sql("UPDATE T_WORKER SET F_OPENID = 'open-1', F_WEXOUSERID = 'user-1' WHERE F_ARCHIVESID = 'A1'");
    Sql("UPDATE T_WORKER SET F_OPENID = 'open-2', F_WEXOUSERID = 'null' WHERE F_ARCHIVESID = 'A2'");
    // The technicians' data set is a snapshot, so it is queried after the two updates above. Taken
    // earlier, it would lack the ids the messages are addressed with.
    const Variant rows = TPacketService(FFixture->Server().Database())
                             .Query(QStringLiteral("SELECT F_ID, F_ARCHIVESID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_OPENID, F_WEXOUSERID FROM T_WORKER"));
    FModule.cdsWorkerAllNatural()->SetData(rows);
    FillTable(FModule.cdsRoom(), {{"F_ID", ftWideString, 10}, {"F_SHOWID", ftWideString, 10}}, {{"RM1", "8号房"}});
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.PushWeChatWithWexoUserUid = true;
    p.WeChatAPPID = QStringLiteral("wx-app");
    ReplaceShopParameter(std::move(p));
    Peer.Use();
  }
  // Text that is not valid JSON gives an empty object, so the look-ups in it then fail their
  // comparisons instead of crashing.
  static QJsonObject Json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
  // The value of a template data item.
  static QString Item(const QJsonObject& m, const char* name) {
    for (const auto& i : m.value(QStringLiteral("templateMessageDataAddDTOList")).toArray())
      if (i.toObject().value(QStringLiteral("name")).toString() == QLatin1String(name))
        return i.toObject().value(QStringLiteral("value")).toString();
    return QStringLiteral("<none>");
  }
  TPushPeer Peer;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void ClockMessagesGoToTheServiceByTheCloudIdFirst();
  void ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet();
};
using WorkerMessageOnPostgres = ShopServerOnPostgres<WorkerMessageTest>;

void WorkerMessageTest::ClockMessagesGoToTheServiceByTheCloudIdFirst() {
  // The arguments are technician, room id, goods text, clock kind and time. Ids go in, and the
  // checks below show the shop's own room name and job number coming out.
  PushWorkerClockMsgToWeChat(QStringLiteral("A1"), QStringLiteral("RM1"), QStringLiteral("足浴*1"), QStringLiteral("点钟"),
                             QStringLiteral("2024-05-10 20:00:00"));
  // RMX is not among the rooms filled in SetUp, which is the case of a room that cannot be
  // resolved.
  PushWorkerClockMsgToWeChat(QStringLiteral("A2"), QStringLiteral("RMX"), QStringLiteral("足浴*2"), QStringLiteral("排钟"),
                             QStringLiteral("2024-05-10 20:01:00"));
  PushWorkerClockMsgToWeChat(QStringLiteral("A3"), QStringLiteral("RM1"), QStringLiteral("足浴*1"), QStringLiteral("排钟"),
                             QStringLiteral("2024-05-10 20:02:00"));  // no binding: nothing sent
  const std::vector<QString> bodies = Peer.Bodies();
  // Stops here on a wrong count, since the two bodies are indexed below. Two out of three also
  // proves that A3's message was dropped.
  ASSERT_EQ(bodies.size(), 2u);
  const QJsonObject first = Json(bodies[0]);
  // With the cloud id switched on and present it addresses the message, and toUser stays without a
  // value although A1 has an open id as well.
  EXPECT_EQ(first.value(QStringLiteral("wexoUserUid")).toString(), QStringLiteral("user-1"));
  EXPECT_EQ(first.value(QStringLiteral("appId")).toString(), QStringLiteral("wx-app"));
  EXPECT_EQ(first.value(QStringLiteral("toUser")).toString(), QString());
  EXPECT_EQ(first.value(QStringLiteral("messageTypeId")).toString(), QStringLiteral("001"));
  // The title is the clock kind followed by 提醒; the reservation test gets 预约提醒 from 预约 in the same
  // way.
  EXPECT_EQ(Item(first, "first"), QStringLiteral("点钟提醒"));
  EXPECT_EQ(Item(first, "keyword2"), QStringLiteral("8号房"));
  EXPECT_EQ(Item(first, "keyword4"), QStringLiteral("01"));
  // The remark's break travels as backslash and n: a line break once parsed.
  EXPECT_TRUE(bodies[0].contains(QStringLiteral("------\\n------")));
  // A doubled backslash would mean that the break was escaped twice, and the reader would then see
  // the characters \n instead of a new line.
  EXPECT_FALSE(bodies[0].contains(QStringLiteral("\\\\")));
  EXPECT_EQ(Item(first, "remark"), QStringLiteral("------[微笑在脸,服务在心]------\n------[技术支持:岚舟软件]------"));
  const QJsonObject second = Json(bodies[1]);
  EXPECT_EQ(second.value(QStringLiteral("toUser")).toString(), QStringLiteral("open-2"));  // "null" is no id
  EXPECT_FALSE(second.contains(QStringLiteral("wexoUserUid")));
  EXPECT_EQ(Item(second, "keyword2"), QString());
}
TEST_F(WorkerMessageTest, ClockMessagesGoToTheServiceByTheCloudIdFirst) { ClockMessagesGoToTheServiceByTheCloudIdFirst(); }
TEST_F(WorkerMessageOnPostgres, ClockMessagesGoToTheServiceByTheCloudIdFirst) { ClockMessagesGoToTheServiceByTheCloudIdFirst(); }

void WorkerMessageTest::ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet() {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  // This switch changes the route and not the content: the same kind of JSON is written to the Msg
  // column for a later sender instead of being posted.
  p.IsPushWeChatByTable = true;
  ReplaceShopParameter(std::move(p));
  PushDestineInfoToWeChat(QStringLiteral("A1"), QStringLiteral("王先生"), QStringLiteral("13812345678"),
                          QStringLiteral("2024-05-11 14:00"), QStringLiteral("预约"));
  PushDestineInfoToWeChat(QStringLiteral("A2"), QStringLiteral("李女士"), QStringLiteral("0755123456"),
                          QStringLiteral("2024-05-11 15:00"), QStringLiteral("预约"));
  // Nothing may reach the service as well, or the customer's reservation would be announced twice.
  EXPECT_TRUE(Peer.Bodies().empty());
  QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral("SELECT Msg, State, ShopId FROM T_WECHATPUSHMSG ORDER BY DateTime, Msg"));
  TDatabase::Exec(q);
  QStringList phones;
  while (q.next()) {
    const QJsonObject m = Json(q.value(0).toString());
    phones << Item(m, "keyword2");
    EXPECT_EQ(Item(m, "first"), QStringLiteral("预约提醒"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("001"));
  }
  // The two rows may carry the same time and then come in the order of their text, so the numbers
  // are sorted to make the comparison independent of that.
  phones.sort();
  // An eleven-digit number keeps its first three and last four digits, so 13812345678 becomes
  // 138****5678. The other number has ten digits and is passed on whole.
  EXPECT_EQ(phones, (QStringList{QStringLiteral("0755123456"), QStringLiteral("138****5678")}));
}
TEST_F(WorkerMessageTest, ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet) { ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet(); }
TEST_F(WorkerMessageOnPostgres, ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet) { ReservationMessagesMaskElevenDigitNumbersAndGoToThePushTableWhenSet(); }

// ---- Waiting times ----

TDateTime MessagesAt(int h, int m) { return TDateTime::EncodeDateTime(2024, 5, 10, h, m, 0); }

// Refills the data set with the waiting lines of one refresh, replacing the earlier ones. Values
// follow the column order: slot, predicted minutes, goods, room, wanted technician, time of entry.
void Prior(TClientDataSet& d, std::initializer_list<std::vector<Variant>> rows) {
  FillTable(&d,
            {{"F_CONSUMEWORKERID", ftWideString, 50}, {"F_PRIORCOSTTIME", ftInteger}, {"F_GOODSID", ftWideString, 30},
             {"F_ROOMSHOWID", ftWideString, 20}, {"F_WORKERID", ftWideString, 10}, {"F_ENTERDATETIME", ftDateTime}},
            rows);
}

// Reads a slot even when the history's filter hides it: -999 means that the slot is gone and -1
// that the field is null. The filter stays off afterwards, so checks of the filtered count have to
// come before this call.
int SlotValue(TClientDataSet& h, const char* slot, const char* field) {
  h.SetFiltered(false);
  if (!h.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(slot))) return -999;
  TField* f = h.FieldByName(QString::fromLatin1(field));
  return f->IsNull() ? -1 : f->AsInteger();
}

TEST(WaitingTimesTest, GrowingPredictionsAreKeptAndGoneSlotsDropped) {
  TClientDataSet h;
  TClientDataSet prior;
  // CW1 has been waiting since 19:50, so at 20:00 there are 10 of its 20 predicted minutes left.
  // That is the starting value later predictions are measured against.
  Prior(prior, {{"CW1", 20, "G1", "101", "随意", MessagesAt(19, 50)}, {"CW2", 5, "G1", "102", "女", MessagesAt(19, 58)}});
  MergeWaitingTimes(h, &prior, MessagesAt(20, 0), 10);
  EXPECT_TRUE(h.IsEmpty());  // first seen: grown by 0
  EXPECT_EQ(SlotValue(h, "CW1", "F_ADDTIME"), 0);
  EXPECT_EQ(SlotValue(h, "CW1", "F_CURTIME"), -1);
  EXPECT_EQ(SlotValue(h, "CW1", "F_WAITINGTIMES"), 10);

  Prior(prior, {{"CW1", 40, "G1", "101", "随意", MessagesAt(19, 50)}});
  // At 20:05 CW1 has waited 15 of now 40 minutes, which leaves 25. Against the 10 left at first
  // this is 15 more, above the limit of 10, so the slot shows.
  MergeWaitingTimes(h, &prior, MessagesAt(20, 5), 10);
  ASSERT_EQ(h.RecordCount(), 1);  // the filter keeps the grown slot
  EXPECT_EQ(SlotValue(h, "CW1", "F_CURTIME"), 25);
  EXPECT_EQ(SlotValue(h, "CW1", "F_ADDTIME"), 15);
  EXPECT_EQ(SlotValue(h, "CW2", "F_ADDTIME"), -999);  // no longer waiting

  // One minute later 24 minutes are left, 14 more than at first, which is below the new limit of
  // 20. The merge also has to put the filter back, as SlotValue switched it off.
  MergeWaitingTimes(h, &prior, MessagesAt(20, 6), 20);
  EXPECT_TRUE(h.IsEmpty());

  // A data set that was never opened counts as nobody waiting, so the history is emptied. The
  // filter is taken off before counting, or hidden rows would go unnoticed.
  TClientDataSet closed;
  MergeWaitingTimes(h, &closed, MessagesAt(20, 7), 10);
  h.SetFiltered(false);
  EXPECT_EQ(h.RecordCount(), 0);
}

class WaitingWarningTest : public RotationServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheWarningShowsOnlyGrownSlots();
};
using WaitingWarningOnPostgres = ShopServerOnPostgres<WaitingWarningTest>;

void WaitingWarningTest::TheWarningShowsOnlyGrownSlots() {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  // The shop's limit for the warning: a wait has to grow by this many minutes before its slot is
  // shown.
  p.RemindPriorQueueWorkerMinute = 10;
  ReplaceShopParameter(std::move(p));
  FillTable(FModule.cdsVGoodsList(), {{"F_ID", ftWideString, 30}, {"F_NAME", ftWideString, 50}}, {{"G1", "足浴"}});
  TClientDataSet prior;
  Prior(prior, {{"CW1", 20, "G1", "101", "随意", MessagesAt(19, 50)}, {"CW2", 30, "G1", "102", "女", MessagesAt(19, 55)}});
  int shown = 0;
  QStringList rooms;
  // Takes the place of the window on screen and records what it would show. It holds references to
  // local variables, so it has to be cleared before the function returns.
  ShowWaitingTimeOutHook = [&](TWaitingTimeOutForm& f) {
    ++shown;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("大幅度增加等待时间的客人"));
    for (f.Rows().First(); !f.Rows().Eof(); f.Rows().Next()) {
      rooms << f.Rows().FieldByName(QStringLiteral("F_RoomID"))->AsString();
      EXPECT_EQ(f.Rows().FieldByName(QStringLiteral("F_GOODSID"))->AsString(), QStringLiteral("足浴"));
    }
  };
  ShowWaitingTimeOut(&prior);
  // The first call has nothing to compare with. It stores the starting values and opens no window.
  EXPECT_EQ(shown, 0);
  SetNow(FNow.IncMinute(5));
  // Five minutes on, CW1's remaining wait has grown by 40 - 20 - 5 = 15 minutes and passes the
  // limit. CW2's changed by 26 - 30 - 5 = -9, so room 102 must not appear.
  Prior(prior, {{"CW1", 40, "G1", "101", "随意", MessagesAt(19, 50)}, {"CW2", 26, "G1", "102", "女", MessagesAt(19, 55)}});
  ShowWaitingTimeOut(&prior);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rooms, QStringList{QStringLiteral("101")});
  ShowWaitingTimeOutHook = nullptr;
  TClientDataSet closed;
  ShowWaitingTimeOut(&closed);  // empties the history for the next test
}
TEST_F(WaitingWarningTest, TheWarningShowsOnlyGrownSlots) { TheWarningShowsOnlyGrownSlots(); }
TEST_F(WaitingWarningOnPostgres, TheWarningShowsOnlyGrownSlots) { TheWarningShowsOnlyGrownSlots(); }

TEST(WatingFormTest, TheNoticeShowsTheAttemptAndOpensThePicture) {
  TWatingForm form;
  form.SetDegree(3);
  EXPECT_EQ(form.lblDegree->text(), QStringLiteral("[3]"));
  QString opened;
  // OpenFile returns a reference to a handler shared by all forms. auto takes a copy of it, which
  // is put back at the end, since the replacement refers to a local string.
  auto keep = TWatingForm::OpenFile();
  TWatingForm::OpenFile() = [&](const QString& file) { opened = file; };
  form.OpenWorkerQueuePicture();
  EXPECT_TRUE(opened.endsWith(QStringLiteral("岚舟员工排钟表.jpg")));
  // Cleared so that the last check cannot pass or fail on the earlier file: with an empty picture
  // name the handler must not be called at all.
  opened.clear();
  form.SetWorkerQueue(QString());
  form.OpenWorkerQueuePicture();
  EXPECT_TRUE(opened.isEmpty());
  TWatingForm::OpenFile() = keep;
}

}  // namespace
