// Room calls: the bells' batch numbering and receiving numbers, and the
// pop-up "消息提醒" on the in-process server: hidden while no call is open,
// each kind closed as it is closed, a reminder delayed.
#include <gtest/gtest.h>

#include <QAction>
#include <QSqlQuery>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/forms/devices_module.h"
#include "devices/forms/pop_room_call_form.h"
#include "devices/room_calls.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field_text.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/companion_link.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/app_server_fixture.h"

namespace {

// Checks the bell numbering helpers against a table of cases, then drives the pop-up call list
// over real rows in the call tables. The fixture empties those tables, inserts calls, and waits
// for each refresh to finish before a row is selected, since the pop-up's actions work on the
// current row. Each action is then judged from two sides: the state read back with SQL, and the
// cancel messages that the linked companion peer recorded. One test reaches the shared pop-up
// through the module registry's job, the other makes its own.
TEST(BellNumbers, BatchesAreNumberedWithLeadingZerosSkipPresentOnesAndStopAtTheLength) {
  struct Case {
    const char *length, *start, *count, *room;
    QStringList present, numbers;
    const char* message;
  } cases[] = {
      {"3", "998", "5", "001-R101", {}, {"998", "999"}, "此长度内的可用设备数量不足！请检查！"},
      {"3", "7", "3", "001-R101", {}, {"007", "008", "009"}, ""},
      {"4", "1", "3", "001-R101", {"0002"}, {"0001", "0003"}, ""},
      {"", "1", "3", "001-R101", {}, {}, "长度不能为空!"},
      {"3", "", "", "", {}, {}, "起始编号不能为空!"},
      {"3", "1", "", "", {}, {}, "数量不能为空!"},
      {"3", "1", "2", "", {}, {}, "请选择映射的房间!"},
  };
  // With length 3 and start 998, five bells are asked for, but 1000 needs four digits, so two
  // numbers come back together with the shortage message. A number already present uses up its
  // place: start 1, count 3 with 0002 present gives 0001 and 0003, not 0004. The last three rows
  // leave several fields empty at once and so fix the order of the checks: start, then count, then
  // room.
  for (const Case& c : cases) {
    const TBellBatch b = BellBatchNumbers(QLatin1String(c.length), QLatin1String(c.start), QLatin1String(c.count),
                                          QLatin1String(c.room), c.present);
    EXPECT_EQ(b.DeviceNumbers, c.numbers) << c.start;
    EXPECT_EQ(b.Message, QString::fromUtf8(c.message)) << c.start;
  }
  EXPECT_EQ(BellReceivingNumber(QStringLiteral("101")), 101);
  // 1048575 is 2 to the power 20 less 1, the largest number accepted; one more gives 0, the same
  // result as a text that is no number.
  EXPECT_EQ(BellReceivingNumber(QStringLiteral("1048575")), 1048575);
  EXPECT_EQ(BellReceivingNumber(QStringLiteral("1048576")), 0);
  EXPECT_EQ(BellReceivingNumber(QStringLiteral("V01")), 0);
  // Blanks around the text do not stop the match. A text without a reminder type of its own gives
  // 0.
  EXPECT_EQ(RoomCallReminderType(QStringLiteral(" 催单\t")), 2);
  EXPECT_EQ(RoomCallReminderType(QStringLiteral("加钟提醒")), 0);
}

class PopRoomCallTest : public TDevicesTest {
 protected:
  // The operator's name set here is read back later as F_CANCELUSER. The peer is linked before a
  // form exists, and the tables are emptied because the tests compare exact row counts.
  void SetUp() override {
    TDevicesTest::SetUp();
    LoginUserName = QStringLiteral("管理员");
    FLink.Link(FPeer);
    Sql(QStringLiteral("DELETE FROM T_ROOMCALL; DELETE FROM T_ROOMREMINDSTATE; DELETE FROM T_WORKERADDCLOCKAWAKE;"));
  }
  void TearDown() override {
    FreePopRoomCallForm();
    FLink.Reset();
  }
  // Inserts an open call, F_STATE 0; closing it turns that into 1. The texts are pasted into the
  // statement, so they must hold no apostrophe.
  static void Call(const char* room, int kind, const char* message) {
    Sql(QStringLiteral("INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_MSG, F_STATE, F_DATETIME) VALUES "
                       "('001', '%1', '%2', '%3', 0, CURRENT_TIMESTAMP)")
            .arg(QLatin1String(room))
            .arg(kind)
            .arg(QString::fromUtf8(message)));
  }
  // RefreshCalls can return before the rows have arrived, so this waits until the form stops
  // refreshing. A failed ASSERT leaves this helper alone, not the calling test.
  static void Refresh(TPopRoomCallForm& f) {
    f.RefreshCalls();
    ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return !f.Refreshing(); }));
  }
  static void Select(TPopRoomCallForm& f, const char* room) {
    ASSERT_TRUE(f.cdsRoomCall->Locate(QStringLiteral("F_ROOMID"), Variant(QLatin1String(room))));
  }
  // The rooms whose calls the companion was told to cancel: waits for the
  // first when one is expected, then briefly for any more.
  QStringList CancelledRooms(bool aExpectOne = true) {
    // A recorded reminder reads kind|room|and so on. The bar is part of the prefix compared, so
    // that kind 1 would not also match kind 12.
    auto cancelled = [this] {
      QStringList out;
      for (const QString& r : TCompanionLink::Reminders(FPeer))
        if (r.startsWith(QString::number(int(TSmartRemindType::SRTRoomCanelCall)) + u'|')) out << r.section(u'|', 1, 1);
      return out;
    };
    // The result of the wait is not checked here: after a timeout the list stays empty and the
    // caller's comparison fails.
    if (aExpectOne) TCompanionPeer::WaitFor([&] { return !cancelled().isEmpty(); });
    TCompanionPeer::Pump(100);
    const QStringList out = cancelled();
    // Cleared so that the next call sees just the cancellations of the next action.
    FPeer.ClearRecord();
    return out;
  }

  TKeptValues FKeptUser{LoginUserName};
  // Declared before FLink, which is linked to it, so the peer is destroyed after the link.
  TCompanionPeer FPeer;
  TCompanionLink FLink;
};

TEST_F(PopRoomCallTest, TheMainWindowsJobStartsItHiddenUntilACallIsOpen) {
  TModuleRegistry registry;
  RegisterDevicesModule(registry);
  TMainFormContext context;
  context.Seconds = 10;
  registry.RunJobs(TMainFormPoint::StartRoomCallHint, context);
  TPopRoomCallForm* f = PopRoomCallForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->tmrRefresh->interval(), 10000);
  EXPECT_TRUE(f->tmrRefresh->isActive());
  // The first load must be over before the window is checked; a window still loading would be
  // hidden for the wrong reason.
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return !f->Refreshing(); }));
  EXPECT_FALSE(f->isVisible());
  Call("001-R103", 0, "呼叫服务");
  Refresh(*f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f->CallModel->rowCount(), 1);
  QHeaderView* header = f->gridCall->horizontalHeader();
  QStringList captions;
  // Walks the columns in the order seen on screen: logicalIndex turns a visual position into the
  // model's column.
  for (int v = 0; v < header->count(); ++v)
    captions << f->CallModel->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
  EXPECT_EQ(captions, (QStringList{"时间", "房间", "事件消息"}));
  // The time of the call as hh:mm:ss.
  const QString shown = f->CallModel->data(f->CallModel->index(0, 0)).toString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(shown).hasMatch()) << shown.toStdString();
}

TEST_F(PopRoomCallTest, EachKindIsClosedAsItIsClosedAndAReminderCanBeDelayed) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  Call("001-R101", 0, "呼叫服务");
  Call("001-R102", 1, "催单");
  Call("001-R103", 3, "加钟提醒");
  Call("001-R104", 4, "结账提醒");
  Call("001-R105", 1, "茶水");
  // The kind 3 call of room 103 has this second record, which finishing the call must close as
  // well.
  Sql(QStringLiteral("INSERT INTO T_WORKERADDCLOCKAWAKE (F_ID, F_SHOPID, F_WORKERID, F_ROOMID, F_MSG, F_STATE) VALUES "
                     "('A1', '001', '001', '001-R103', '加钟', 0)"));
  TDialogAnswerer answerer;
  TPopRoomCallForm f;
  Refresh(f);
  ASSERT_EQ(f.cdsRoomCall->RecordCount(), 5);
  EXPECT_TRUE(f.isVisible());
  SaveScreenshot(&f, QStringLiteral("pop_room_call"));

  Select(f, "001-R101");
  // Sets the menu for the current row: the delay is hidden for this kind 0 call and shown for the
  // kind 1 call of room 105.
  f.PrepareMenu();
  EXPECT_FALSE(f.actDelay->isVisible());
  f.actFinish->trigger();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '001-R101'")), QStringLiteral("1"));
  EXPECT_EQ(CancelledRooms(), QStringList{QStringLiteral("001-R101")});

  Select(f, "001-R102");
  f.actFinish->trigger();
  // Finishing a kind 1 call records its reminder type, 2 for 催单, with 0 minutes. A delay uses the
  // same table with the minutes typed.
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || ',' || F_MINUTE FROM T_ROOMREMINDSTATE WHERE F_ROOMID = '001-R102'")),
            QStringLiteral("2,0"));
  EXPECT_EQ(CancelledRooms(), QStringList{QStringLiteral("001-R102")});

  Select(f, "001-R103");
  f.actFinish->trigger();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || ',' || F_CANCELUSER FROM T_WORKERADDCLOCKAWAKE WHERE F_ID = 'A1'")),
            QStringLiteral("2,管理员"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '001-R103'")), QStringLiteral("1"));
  EXPECT_EQ(CancelledRooms(), QStringList{QStringLiteral("001-R103")});

  // Kind 4: the board clears it; only the row goes.
  Select(f, "001-R104");
  answerer.Answer(ID::OK);
  f.actFinish->trigger();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("请直接在房态上【设为空闲】"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '001-R104'")), QStringLiteral("0"));
  // No cancellation is expected, so there is no first one to wait for, just the short pause for
  // strays.
  EXPECT_TRUE(CancelledRooms(false).isEmpty());

  // A reminder delayed: a bad number is refused, a cancelled question does nothing.
  Select(f, "001-R105");
  f.PrepareMenu();
  EXPECT_TRUE(f.actDelay->isVisible());
  // Answers are queued before the action is triggered, because the dialogs are answered while
  // trigger() is still running: first the input, then the message about it.
  answerer.AnswerInput(QStringLiteral("十")).Answer(ID::OK);
  f.actDelay->trigger();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("分钟数不合法!"));
  answerer.CancelInput();
  f.actDelay->trigger();
  // The four rooms handled before have left the list, including room 104, whose call is still open
  // on the server.
  EXPECT_EQ(f.cdsRoomCall->RecordCount(), 1);
  answerer.AnswerInput(QStringLiteral("15"));
  f.actDelay->trigger();
  // An accepted delay shows no further message, so the last dialog recorded is the input itself,
  // with its offered value of 10.
  const TDialogAnswerer::Call asked = answerer.Calls().back();
  EXPECT_EQ(asked.caption, QStringLiteral("分钟输入"));
  EXPECT_EQ(asked.value, QStringLiteral("10"));
  EXPECT_EQ(asked.okText + u'/' + asked.cancelText, QStringLiteral("确认(&Q)/取消(&C)"));
  EXPECT_TRUE(asked.cancelFocused);
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || ',' || F_MINUTE FROM T_ROOMREMINDSTATE WHERE F_ROOMID = '001-R105'")),
            QStringLiteral("0,15"));
  EXPECT_EQ(f.cdsRoomCall->RecordCount(), 0);
  EXPECT_FALSE(f.isVisible());

  // Closed on the server too: the next refresh brings back only the call
  // the board clears.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '001-R105'")), QStringLiteral("1"));
  Refresh(f);
  ASSERT_EQ(f.cdsRoomCall->RecordCount(), 1);
  EXPECT_EQ(FieldText(f.cdsRoomCall, "F_ROOMID"), QStringLiteral("001-R104"));
}

}  // namespace
