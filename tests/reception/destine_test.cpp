// Reservations: the rules of their pages, delays, day windows, texts and
// board states; the reservation book against the in-process server (save
// with two technicians, editing, double bookings, cancel, delay,
// completion into a bill and its save); the online reservations' reads and
// state changes.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QApplication>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "checkout/open_bill.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/destine_book.h"
#include "reception/destine_form.h"
#include "reception/reception_module.h"
#include "pay/orders/wexo_pay_rule.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/wexo_pay_peer.h"
#include "reception/destine_rules.h"
#include "foundation/app_path.h"
#include "platform/gbk.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/base_dssm.h"
#include "tests/support/companion_link.h"
#include "reception/destine_boards.h"
#include "reception/destine_board_grid.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "reception/online_destine_book.h"
#include "reception/online_destine_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/reception_fixture.h"
#include "tests/reception/recording_cashier.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Rule tests pin their moments to May 2026 with seconds and milliseconds at zero, so their results
// do not depend on the clock and a case can add seconds of its own when they matter.
TDateTime DestineAt(int day, int hour, int minute) { return TDateTime::EncodeDateTime(2026, 5, day, hour, minute, 0, 0); }

// Each case is put to PageShows once per page with the same clock and the same 30 preset minutes,
// so a page that wrongly takes a row is caught as well as one that drops it. Pages overlap on
// purpose: an open row due soon is expected on Normal, Due and All.
TEST(DestineRules, PagesDueAndOverdue) {
  using Destine::TPage;
  // With the clock at 18:00 the first case starts at 18:20 and is due, the second at 18:40 is
  // beyond the 30 minutes. The third is held to 17:59 and is overdue, the fourth is held to 18:00
  // exactly and still counts as due, although its start has passed.
  const TDateTime now = DestineAt(10, 18, 0);
  struct {
    const char16_t* state;
    int startMinutes, endMinutes;  // from now
    bool normal, done, cancelled, overdue, due;
  } cases[] = {
      {u"正常", 20, 50, true, false, false, false, true},     // starts within the 30 preset minutes
      {u"正常", 40, 70, true, false, false, false, false},    // too far ahead
      {u"正常", -60, -1, true, false, false, true, false},    // held time passed: overdue, still open
      {u"正常", -30, 0, true, false, false, false, true},     // held to this minute
      {u"完成", 10, 40, false, true, false, false, false},
      {u"取消", 10, 40, false, false, true, false, false},
      {u"作废", -60, -30, false, false, true, false, false},  // listed with the cancelled ones, never overdue
  };
  for (const auto& c : cases) {
    const QString state = QString::fromUtf16(c.state);
    const TDateTime start = now.IncMinute(c.startMinutes), end = now.IncMinute(c.endMinutes);
    // Several cases share a state text, so the trace adds the start offset to tell which row of
    // the table failed.
    SCOPED_TRACE(state.toStdString() + " " + std::to_string(c.startMinutes));
    EXPECT_EQ(Destine::PageShows(TPage::Normal, state, start, end, now, 30), c.normal);
    EXPECT_EQ(Destine::PageShows(TPage::Done, state, start, end, now, 30), c.done);
    EXPECT_EQ(Destine::PageShows(TPage::Cancelled, state, start, end, now, 30), c.cancelled);
    EXPECT_EQ(Destine::PageShows(TPage::Overdue, state, start, end, now, 30), c.overdue);
    EXPECT_EQ(Destine::PageShows(TPage::Due, state, start, end, now, 30), c.due);
    // The All page takes each case of the table, the void and the overdue ones included.
    EXPECT_TRUE(Destine::PageShows(TPage::All, state, start, end, now, 30));
  }
  // The menu's three commands: on "全部" only for open rows.
  EXPECT_TRUE(Destine::CommandsShown(TPage::All, Destine::StateNormal));
  // On the All page the answer depends on the row's own state, because open and closed rows are
  // mixed there. A cancelled row offers no commands even though the page itself can.
  EXPECT_FALSE(Destine::CommandsShown(TPage::All, Destine::StateCancelled));
  EXPECT_TRUE(Destine::CommandsShown(TPage::Overdue, Destine::StateNormal));
  EXPECT_FALSE(Destine::CommandsShown(TPage::Done, Destine::StateDone));
}

// Covers the time arithmetic and the texts as pure functions, with no book, server or dialog
// involved. The expected strings are written out in full, so a change of format or of a boundary
// shows at once.
TEST(DestineRules, DelayWindowsAndTexts) {
  // A delay must reach a later minute.
  EXPECT_FALSE(Destine::IsLaterMinute(DestineAt(10, 18, 0), DestineAt(10, 18, 0)));
  // The comparison works on whole minutes: 18:00:40 against 18:00:00 is 40 seconds later but the
  // same minute, so it is no delay.
  EXPECT_FALSE(Destine::IsLaterMinute(DestineAt(10, 18, 0).IncSecond(40), DestineAt(10, 18, 0)));
  EXPECT_TRUE(Destine::IsLaterMinute(DestineAt(10, 18, 5), DestineAt(10, 18, 0)));
  EXPECT_TRUE(Destine::IsLaterMinute(DestineAt(11, 9, 0), DestineAt(10, 18, 0)));
  // A queue day from 10:00 to 02:00: at 01:00 of the 5th it is the 4th's.
  struct {
    // The third row sits on the boundary: at exactly 02:00 the queue day that began on the 4th at
    // 10:00 has not ended yet. One at 11:00 on the 5th already belongs to the window that ends on
    // the 6th.
    TDateTime now;
    const char *start, *end;
  } days[] = {{DestineAt(5, 1, 0), "2026-05-04 10:00:00", "2026-05-05 02:00:00"},
              {DestineAt(5, 11, 0), "2026-05-05 10:00:00", "2026-05-06 02:00:00"},
              {DestineAt(5, 2, 0), "2026-05-04 10:00:00", "2026-05-05 02:00:00"}};
  for (const auto& d : days) {
    // The first argument is the day asked for and the second is the clock; here they are the same
    // moment, as for a list opened for today. The start and end times come as texts, and an end
    // earlier than the start means the window runs into the next date.
    const Destine::TWindow w = Destine::DayWindow(d.now, d.now, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"));
    EXPECT_EQ(w.StartText(), QString::fromLatin1(d.start));
    EXPECT_EQ(w.EndText(), QString::fromLatin1(d.end));
  }
  // The boards' picker a day back, at 01:00: the 3rd's day.
  EXPECT_EQ(Destine::DayWindow(DestineAt(4, 0, 0), DestineAt(5, 1, 0), QStringLiteral("10:00:00"), QStringLiteral("02:00:00")).StartText(),
            QStringLiteral("2026-05-03 10:00:00"));
  // A day not passing midnight.
  EXPECT_EQ(Destine::DayWindow(DestineAt(5, 1, 0), DestineAt(5, 1, 0), QStringLiteral("09:00:00"), QStringLiteral("23:00:00")).EndText(),
            QStringLiteral("2026-05-05 23:00:00"));
  // The window reaches the given minutes to both sides of the start: 18:00 with 60 gives 17:00 to
  // 19:00, so an earlier reservation is found as well as a later one.
  const Destine::TWindow booking = Destine::DoubleBookingWindow(DestineAt(10, 18, 0), 60);
  EXPECT_EQ(booking.StartText(), QStringLiteral("2026-05-10 17:00:00"));
  EXPECT_EQ(booking.EndText(), QStringLiteral("2026-05-10 19:00:00"));

  // The four notices are the two kinds, booked and cancelled, with and without a room. An empty
  // room drops the whole room phrase instead of leaving empty brackets, and the time is written
  // with its seconds.
  EXPECT_EQ(Destine::NoticeText(false, QStringLiteral("202"), DestineAt(10, 18, 30)), QStringLiteral(u"您在[202]房,[18:30:00]有预约."));
  EXPECT_EQ(Destine::NoticeText(false, QString(), DestineAt(10, 18, 30)), QStringLiteral(u"您在时间[18:30:00]有预约."));
  EXPECT_EQ(Destine::NoticeText(true, QStringLiteral("202"), DestineAt(10, 18, 30)), QStringLiteral(u"您在[202]房,[18:30:00]的预约已取消."));
  EXPECT_EQ(Destine::NoticeText(true, QString(), DestineAt(10, 18, 30)), QStringLiteral(u"您在时间[18:30:00]的预约已取消."));
  // The room is the room id; the fields are found in any letter case.
  EXPECT_EQ(Destine::GuestSmsText(QStringLiteral(u"[姓名]:[房间]/[卡号] [时间] [姓名]"), QStringLiteral("M1"),
                                  QStringLiteral(u"王"), QStringLiteral("001-R202"), QStringLiteral("18:30")),
            QStringLiteral(u"王:001-R202/M1 18:30 王"));
  // Numbers are joined with a slash and a number already in the list is not added again, so
  // "09/10" plus "09" stays "09/10". The book's Save takes the technicians in this same form.
  EXPECT_EQ(Destine::AddWorkerNumber(QStringLiteral("09"), QStringLiteral("10")), QStringLiteral("09/10"));
  EXPECT_EQ(Destine::AddWorkerNumber(QStringLiteral("09/10"), QStringLiteral("09")), QStringLiteral("09/10"));
  // Two reservations at 18:00 give one entry, so a board cell lists times and not a count of
  // reservations.
  EXPECT_EQ(Destine::CellTimes({DestineAt(1, 18, 0), DestineAt(1, 18, 0), DestineAt(1, 20, 0)}), (QStringList{"18:00", "20:00"}));
}

// Two tables check the state a board colours by against the state it writes, which can differ for
// the same row. The colour is then looked up from the derived state, never from the stored one.
TEST(DestineRules, BoardStatesAndColours) {
  // In the second row two guests are in and two are finished, yet one has nothing ordered:
  // RoomState says 未点单, while RoomCellState, which is not given that count, says 已完成. A room with
  // 0 in and 0 finished is 未点单 too, so equal counts alone do not make it finished.
  struct {
    const char16_t* state;
    int checkIn, noDo, over, take;
    const char16_t *colourState, *cellState;
    unsigned colour;
  } rooms[] = {{u"占用", 2, 0, 2, 0, u"已完成", u"已完成", 0x008080}, {u"占用", 2, 1, 2, 0, u"未点单", u"已完成", 0x008000},
               {u"占用", 0, 0, 0, 0, u"未点单", u"未点单", 0x008000}, {u"占用", 2, 0, 1, 0, u"占用", u"占用", 0x008000},
               {u"空闲", 0, 0, 0, 1, u"空闲占用", u"空闲", 0x008000}, {u"空闲", 0, 0, 0, 0, u"空闲", u"空闲", 0xFFFFFF},
               {u"已结账", 0, 0, 0, 0, u"已结账", u"已结账", 0x008080}, {u"维修", 0, 0, 0, 0, u"维修", u"维修", 0xFFFFFF},
               // "使用中" is an occupied room as "占用" is.
               {u"使用中", 2, 0, 1, 0, u"占用", u"占用", 0x008000}, {u"使用中", 2, 0, 2, 0, u"已完成", u"已完成", 0x008080},
               {u"使用中", 0, 0, 0, 0, u"未点单", u"未点单", 0x008000}};
  for (const auto& r : rooms) {
    // The take count matters for a free room: with 1 the derived state is 空闲占用 and the colour
    // changes to 0x008000, while the cell still reads 空闲.
    const QString derived = Destine::RoomState(QString::fromUtf16(r.state), r.checkIn, r.noDo, r.over, r.take);
    EXPECT_EQ(derived, QString::fromUtf16(r.colourState));
    EXPECT_EQ(Destine::RoomCellState(QString::fromUtf16(r.state), r.checkIn, r.over), QString::fromUtf16(r.cellState));
    EXPECT_EQ(Destine::RoomColour(derived), r.colour);
  }
  // The awoke value is a text and may be empty. Against the limit of 10 passed below, "5" turns a
  // started job into 催钟 and "30" leaves it 上钟; with isWorker 0 the result is 未起钟 whatever the
  // value, as the row with "10" shows.
  struct {
    int state, isWorker;
    const char* awoke;
    bool combine;
    const char16_t *colourState, *textState;
    unsigned colour;
  } workers[] = {{1, 0, "", false, u"待钟", u"待钟", 0xFFFFFF},      {2, 1, "", false, u"上钟", u"上钟", 0x008000},
                 {2, 0, "10", false, u"未起钟", u"未起钟", 0x008000}, {2, 1, "5", false, u"催钟", u"催钟", 0x008000},
                 {2, 1, "30", false, u"上钟", u"上钟", 0x008000},   {3, 0, "", false, u"挂牌", u"挂牌", 0xC0C0C0},
                 {4, 0, "", false, u"休息", u"挂牌", 0x666666},     {5, 0, "", false, u"加班", u"挂牌", 0xE8ABCB},
                 {6, 0, "", true, u"预约", u"挂牌", 0x9AFF9A},      {6, 0, "", false, u"挂牌", u"挂牌", 0xC0C0C0},
                 {7, 0, "", false, u"挂牌", u"挂牌", 0xC0C0C0}};
  for (const auto& w : workers) {
    SCOPED_TRACE(w.state);
    // State 6 becomes 预约 only when the combine flag is set; without it the technician is shown as
    // 挂牌, the same as state 7.
    const QString derived = Destine::WorkerState(w.state, w.isWorker, QString::fromLatin1(w.awoke), w.combine, 10);
    EXPECT_EQ(derived, QString::fromUtf16(w.colourState));
    // The extra argument asks for the wording instead of the colour state. States 4, 5 and a
    // combined 6 then fold into 挂牌, so a cell can have the colour of 休息 and still read 挂牌.
    EXPECT_EQ(Destine::WorkerState(w.state, w.isWorker, QString::fromLatin1(w.awoke), w.combine, 10, true),
              QString::fromUtf16(w.textState));
    EXPECT_EQ(Destine::WorkerColour(derived), w.colour);
  }
  // Unlike WorkerState, the label knows no combine flag: 6 is 预约 here in any case. A number
  // without a label, such as 0, gives an empty text.
  EXPECT_EQ(Destine::WorkerStateLabel(6), QStringLiteral(u"预约"));
  EXPECT_EQ(Destine::WorkerStateLabel(0), QString());
}

// ---- the book against the server -------------------------------------------

class DestineBookTest : public TReceptionTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void DelayAndCompletionIntoABill();
  // Prepares what a completion needs beyond the base fixture: a cashier host and an open bill in
  // the module registry, both backed by members of this fixture. The settings are fixed here so
  // the expected minutes and messages do not depend on a previous test.
  void SetUp() override {
    TReceptionTest::SetUp();
    ModuleRegistry().Refill<TCashierHost>(&FCash);
    // The book reaches the bill through this callback, so CompleteCurrent writes into the same
    // FBill that the tests inspect afterwards.
    ModuleRegistry().Refill<TOpenBill>().Session = [this] { return &FBill; };
    // Both minute settings are 30. The expected ends of a reservation are therefore its start plus
    // 30, and a start up to 30 minutes ahead is on the Due page.
    ShopParameter.DestineDelayMinutes = 30;
    ShopParameter.DestinePresetMinutes = 30;
    ShopParameter.IsSendSmart = true;
    ShopParameter.IsDestineCombineWorkerQueue = false;
    // Reservations left by an earlier test could raise a double booking question for the same
    // technician and change the dialogs a test counts. The D-Y rows stay, because the test of the
    // remembered name reads the telephone of D-Y0001.
    Sql(QStringLiteral("DELETE FROM T_DESTINE WHERE F_ID NOT LIKE 'D-Y%'"));
  }
  // The registry holds a pointer to FCash and a callback bound to this object, so both are taken
  // out while the fixture still exists and before the base class is torn down.
  void TearDown() override {
    ModuleRegistry().Empty<TCashierHost>();
    ModuleRegistry().Empty<TOpenBill>();
    TReceptionTest::TearDown();
  }
  // A new reservation entered for the guest at the start, saved with the
  // technician numbers; its id.
  QString SaveNew(TDestineBook& book, const QString& name, TDateTime start, const QString& workers) {
    // An empty ID starts a fresh reservation that already carries its own key. The key has to be
    // read now, because a successful Save puts the next fresh reservation into cdsDestine.
    book.SetID(QString());
    const QString id = book.cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
    book.cdsDestine.Edit();
    book.cdsDestine.FieldByName(QStringLiteral("F_NAME"))->SetAsString(name);
    book.cdsDestine.FieldByName(QStringLiteral("F_SureTel"))->SetAsString(QStringLiteral("13911112222"));
    // The room is the same for all reservations saved here. NoticesReachEachTechnicianByHisState
    // builds its expected message from it, and the completion test expects the bill to start on
    // it.
    book.cdsDestine.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R101"));
    book.cdsDestine.Post();
    book.SetStart(start);
    QString text;
    // An EXPECT is used because an ASSERT needs a function without a return value. On a refusal
    // the dialog texts are printed, as they name the reason, and the caller still gets the id.
    EXPECT_TRUE(book.Save(workers, text)) << FAnswerer.Texts().join(u'|').toStdString();
    return id;
  }
  // Answers are queued before the step that asks, in the order of the questions. The shown texts
  // accumulate until Clear, so tests clear between steps whenever they compare the whole list or
  // its size.
  TDialogAnswerer FAnswerer;
  // The recording cashier stands in for the cash window: it writes the calls it gets as texts into
  // Calls, which lets the tests check both their arguments and their order.
  TRecordingCashForm FCash{FBill, [](const QString& sql) { Sql(sql); }};
};

// One reservation is carried through save, edit and cancel, so the later steps rely on the rows
// the earlier ones left. The checks read the database directly as well as the book, since a
// correct list alone would not prove what was stored.
TEST_F(DestineBookTest, TwoTechniciansSavedEditedCancelled) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  TDestineBook book;
  QStringList wechat;
  // The handler joins the technician's id and the word into one text, so a single list comparison
  // checks who was told, what and in which order.
  book.OnWeChat = [&](const QString& w, const QString& word) { wechat << w + u':' + word; };
  const TDateTime start = TDateTime::Now().IncHour(1);
  // The list window is set around the start by hand. The saved row is then in the list whatever
  // hour the test runs at.
  book.ListWindow = {start.IncHour(-1), start.IncHour(1)};
  const QString id = SaveNew(book, QStringLiteral(u"测试客人"), start, QStringLiteral("09/10"));
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());
  // State, name and user are joined into one value, so a single read checks all three; the user is
  // the operator named at the top of the test.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || F_NAME || F_USERID FROM T_DESTINE WHERE F_ID = '%1'").arg(id)),
            QStringLiteral(u"正常测试客人管理员"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DESTINEWORKER WHERE F_DESTINEID = '%1' AND F_AUTOID > 0").arg(id)),
            QStringLiteral("2"));
  // QString::arg leaves a double percent sign as it stands, and LIKE reads two wildcards in a row
  // as one. The pattern therefore asks for messages that end in 有预约 and a full stop, one for each
  // of the two technicians.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SMARTMESSAGE WHERE F_CORRELATIONID = '%1' AND F_ID LIKE '001-%%' "
                               "AND F_MESSAGE LIKE '%%有预约.' AND F_TYPE = 1").arg(id)),
            QStringLiteral("2"));
  EXPECT_EQ(wechat, (QStringList{QString::fromUtf16(u"001-DA09:新预约"), QString::fromUtf16(u"001-DA10:新预约")}));
  // The entry panel holds a fresh reservation; the list two rows of it.
  EXPECT_NE(book.cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString(), id);
  // The day's data has one row per technician of a reservation, so the id is expected twice
  // although T_DESTINE holds it once.
  EXPECT_EQ(PacketIds(TDestineRuleClient().GetOneDayAllDestineData(start.IncHour(-1).toDateTimeString(),
                                                                   start.IncHour(1).toDateTimeString(), QStringLiteral("001")))
                .count(id),
            2);

  // Editing it is no double booking of itself; the second technician goes.
  wechat.clear();
  book.SetID(id);
  EXPECT_EQ(book.GetDestineWorkerText(id), QStringLiteral("09/10"));
  QString text;
  // The numbers passed to Save are the complete new set, not an addition. Passing "09" for a
  // reservation of "09/10" removes technician 10 along with his unsent message.
  ASSERT_TRUE(book.Save(QStringLiteral("09"), text));

  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'|').toStdString();
  EXPECT_EQ(text, QStringLiteral("09"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DESTINEWORKER WHERE F_DESTINEID = '%1'").arg(id)), QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SMARTMESSAGE WHERE F_CORRELATIONID = '%1' AND F_WORKERID = '001-DA10'").arg(id)),
            QStringLiteral("0"));
  // The notices follow the difference between the old and the new set: 10 was removed and is told
  // so, 09 is unchanged and hears nothing.
  EXPECT_EQ(wechat, QStringList{QString::fromUtf16(u"001-DA10:取消预约")});

  // Another reservation of technician 09 half an hour later: warned; No saves nothing.
  FAnswerer.Clear();
  book.SetID(QString());
  book.cdsDestine.Edit();
  book.cdsDestine.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"第二位"));
  book.cdsDestine.Post();
  // The second start is 20 minutes after the first. The question then names the first
  // reservation's start, not the one being entered.
  book.SetStart(start.IncMinute(20));
  const QString second = book.cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
  FAnswerer.Answer(ID::NO);
  EXPECT_FALSE(book.Save(QStringLiteral("09"), text));
  // An ASSERT stops the test here, because the next checks index the first text.
  ASSERT_EQ(FAnswerer.Texts().size(), 1);
  EXPECT_TRUE(FAnswerer.Texts()[0].startsWith(QStringLiteral(u"员工: 09 在[%1] 已经有预约!").arg(start.toDateTimeString())))
      << FAnswerer.Texts()[0].toStdString();
  EXPECT_TRUE(FAnswerer.Texts()[0].endsWith(QStringLiteral(u"您确认要继续预约吗？")));
  // Answering No must come before anything is written, so the new key is looked up in the table
  // and not just taken from the return value.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DESTINE WHERE F_ID = '%1'").arg(second)), QStringLiteral("0"));
  // A number that is no technician saves nothing.
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // Number 09 exists and 99 does not. One bad number refuses the whole save, and the exact list of
  // one text shows that no double booking question is asked beside the message.
  EXPECT_FALSE(book.Save(QStringLiteral("09/99"), text));
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"员工[99]不存在！请检查")});
  // Without a name nothing is saved.
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  book.cdsDestine.Edit();
  book.cdsDestine.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString());
  book.cdsDestine.Post();
  EXPECT_FALSE(book.Save(QString(), text));
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"姓名不能为空！")});

  // Cancel from the list: state, a cancellation message, the WeChat notice.
  FAnswerer.Clear();
  wechat.clear();
  book.ListWindow = {start.IncHour(-1), start.IncHour(1)};
  book.LoadDestineList();
  book.SetDestinePageType(int(Destine::TPage::Normal));
  // The book's commands act on the current row of cdsOneDayDestine, so the row has to be located
  // first. The page has to be one that shows it, or Locate does not find it.
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  FAnswerer.Answer(ID::YES);
  ASSERT_TRUE(book.CancelCurrent());
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"取消"));
  // Only technician 09 is left on the reservation after the edit, so exactly one cancellation
  // message is expected.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SMARTMESSAGE WHERE F_CORRELATIONID = '%1' AND F_MESSAGE LIKE '%%预约已取消.'").arg(id)),
            QStringLiteral("1"));
  EXPECT_EQ(wechat, QStringList{QString::fromUtf16(u"001-DA09:取消预约")});
  EXPECT_FALSE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));  // off the open page
  book.SetDestinePageType(int(Destine::TPage::Cancelled));
  // The cancelled row is found again without another load: the change of page alone brings it back
  // into view.
  EXPECT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  EXPECT_FALSE(book.CancelCurrent());  // not open: nothing

  // Completed meanwhile on another workstation: the cancel is refused and
  // the reservation stays completed.
  const QString done = SaveNew(book, QStringLiteral(u"已到客人"), start, QString());
  book.LoadDestineList();
  book.SetDestinePageType(int(Destine::TPage::Normal));
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(done)));
  // The state is changed behind the book's back, so the loaded list still shows the row as open.
  // The cancel must be decided by the state on the server, not by the one in the list.
  Sql(QStringLiteral("UPDATE T_DESTINE SET F_STATE = '完成' WHERE F_ID = '%1'").arg(done));
  FAnswerer.Clear();
  // Yes answers the question, OK closes the refusal that follows it.
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(book.CancelCurrent());
  // The refusal is the second text, after the question. Reading it with value gives an empty text
  // instead of failing hard when only one was shown.
  EXPECT_EQ(FAnswerer.Texts().value(1), QStringLiteral(u"取消预定失败!请检查!预约[%1]不存在或已不是正常状态").arg(done));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(done)), QStringLiteral(u"完成"));
}

using DestineBookOnPostgres = BoardOnPostgres<DestineBookTest>;

// The body is a member function so that the SQLite and the PostgreSQL fixture run the same steps.
// It follows one reservation from a delay through completion on the cashier's side to the save of
// its bill, and ends with a second completion that must be refused.
void DestineBookTest::DelayAndCompletionIntoABill() {
  TDestineBook book;
  const TDateTime start = TDateTime::Now().IncMinute(40);
  const QString id = SaveNew(book, QStringLiteral(u"完成客人"), start, QStringLiteral("09/10"));
  book.ListWindow = {start.IncHour(-1), start.IncHour(1)};
  book.LoadDestineList();
  book.SetDestinePageType(int(Destine::TPage::Normal));
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));

  // A delay into the same minute is refused; five minutes later holds 30 more.
  FAnswerer.Answer(ID::OK);
  // Passing the reservation's own start is the smallest case of no delay; the book reports it with
  // a message and asks no question.
  EXPECT_FALSE(book.DelayCurrent(start));
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"延时时间必须大于原预约时间！")});
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES);
  const TDateTime later = start.IncMinute(5);
  ASSERT_TRUE(book.DelayCurrent(later));
  // The first 16 characters are the date, hour and minute, so stored seconds do not matter. For a
  // start at 14:40 the delay goes to 14:45 and the end must read 15:15.
  EXPECT_EQ(Moment(QStringLiteral("SELECT F_ENDDATETIME FROM T_DESTINE WHERE F_ID = '%1'").arg(id)).toDateTimeString().left(16),
            later.IncMinute(30).toDateTimeString().left(16));

  // Completion: without a default item refused; then one named line per technician.
  SystemParameter.DefaultGoodsId = QString();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The delay may have moved the list's current row, so the reservation is located again before
  // the command that works on it.
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  EXPECT_FALSE(book.CompleteCurrent());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"默认项目编号没有设置")});
  SystemParameter.DefaultGoodsId = QStringLiteral("D001");
  FAnswerer.Clear();
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  ASSERT_TRUE(book.CompleteCurrent()) << FAnswerer.Texts().join(u'|').toStdString();
  // Each technician gets his own line of the default item, in the order 09, 10. The filter leaves
  // out the other calls, such as the start of the bill, which is checked separately below.
  EXPECT_EQ(FCash.Calls.filter(QStringLiteral("AppendConsume")),
            (QStringList{"AppendConsume D001|001-DA09|D1|1", "AppendConsume D001|001-DA10|D1|1"}));
  EXPECT_TRUE(FCash.Calls.contains(QStringLiteral("StartReservationBill |001-R101")));
  // At this point the completion exists only as an unsaved change in the bill's copy of the
  // reservation. If the bill is never saved, the server's row has to stay open, which the next
  // check confirms.
  EXPECT_EQ(FBill.cdsDestine->FieldByName(QStringLiteral("F_STATE"))->AsString(), QStringLiteral(u"完成"));
  // Not saved yet: still open on the server.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"正常"));
  // The bill's save stores the reservation with it.
  FBill.cdsDestine->Edit();
  // The reservation must name its bill before its delta is taken; the stored row is later checked
  // for state and bill number together.
  FBill.cdsDestine->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("RQ-1"));
  FBill.cdsDestine->Post();
  int errors = 0;
  QString message;
  // The new bill and the changed reservation go to the server in one call, as two deltas.
  TReceiveRuleClient().Save(NewBillDelta(QStringLiteral("RQ-1"), QStringLiteral("001-R101"), QString()),
                            FBill.cdsDestine->Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || F_RECEIVEID FROM T_DESTINE WHERE F_ID = '%1'").arg(id)),
            QStringLiteral(u"完成RQ-1"));
  // The change has been stored, so the change log is merged. Otherwise the data set would still
  // carry the same change as pending.
  FBill.cdsDestine->MergeChangeLog();

  // Another workstation completed it meanwhile: refused, the list reloaded.
  FCash.Calls.clear();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The save above went through a client of its own and not through the book, so the book's list
  // is stale. That makes this workstation the one that comes second.
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));  // the list still shows it open
  EXPECT_FALSE(book.CompleteCurrent());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"预约状态已被其他人更新")});
  // The refusal has to come before the cashier is touched; a started bill or an appended line
  // would show up in Calls.
  EXPECT_TRUE(FCash.Calls.isEmpty());
  book.SetDestinePageType(int(Destine::TPage::Done));
  // No load is called here, so finding the row on the Done page proves that the refused completion
  // reloaded the list itself.
  EXPECT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'RQ-1'"));
}

TEST_F(DestineBookTest, DelayAndCompletionIntoABill) { DelayAndCompletionIntoABill(); }
TEST_F(DestineBookOnPostgres, DelayAndCompletionIntoABill) { DelayAndCompletionIntoABill(); }

// Walks the state of the one seeded online reservation through the client. A change is accepted
// just once, from 0 to 1; state 2 is refused beforehand and -1 afterwards, the latter with a
// message.
TEST_F(DestineBookTest, OnlineReservationsReadAndChangeOnce) {
  TDestineRuleClient client;
  EXPECT_EQ(PacketIds(client.GetHttpDestineInfoByShop(QStringLiteral("001"), QStringLiteral("886201"), 0), QStringLiteral("tradeNo")),
            QStringList{"WX20260001"});
  // The same search argument takes the reservation's code above and a telephone number here, and
  // both lead to the same trade number.
  EXPECT_EQ(PacketIds(client.GetHttpDestineInfoByShop(QStringLiteral("001"), QStringLiteral("13900000009"), 0), QStringLiteral("tradeNo")),
            QStringList{"WX20260001"});
  EXPECT_TRUE(PacketIds(client.GetHttpDestineInfoByShop(QStringLiteral("001"), QStringLiteral("nothing"), 0), QStringLiteral("tradeNo")).isEmpty());
  EXPECT_EQ(PacketIds(client.GetHttpDestineGoods(QStringLiteral("001"), 0), QStringLiteral("goodsId")), QStringList{"D001"});
  EXPECT_EQ(client.GetHttpDestineCount(QStringLiteral("001"), 0), 1);
  QString message;
  EXPECT_FALSE(client.UpdateDestineState(QStringLiteral("WX20260001"), 2, message));
  ASSERT_TRUE(client.UpdateDestineState(QStringLiteral("WX20260001"), 1, message)) << message.toStdString();
  EXPECT_FALSE(client.UpdateDestineState(QStringLiteral("WX20260001"), -1, message));  // no longer pending
  EXPECT_FALSE(message.isEmpty());
  // An empty search text puts no limit on the result, so the state alone decides what is listed.
  EXPECT_EQ(PacketIds(client.GetHttpDestineInfoByShop(QStringLiteral("001"), QString(), 1), QStringLiteral("tradeNo")),
            QStringList{"WX20260001"});
  // The state is put back to 0 because OnlineReservationProcessedAndVoided starts from the same
  // reservation and needs it pending.
  Sql(QStringLiteral("UPDATE T_HTTPDESTINE SET STATE = 0 WHERE TRADENO = 'WX20260001'"));
}

}  // namespace

namespace {

// The window's list follows its book: a load through the book shows the
// list's columns only, with their captions, and no call from the window.
TEST_F(DestineBookTest, TheWindowsListFollowsItsBook) {
  TDestineForm form;
  form.show();
  // The load goes to the book directly and the window is not told. The columns checked below can
  // therefore come only from the window watching its book.
  form.Book().LoadDestineList();
  // Enter moves on from the telephone box, Esc comes back to it.
  EXPECT_TRUE(EnterMovesOnFrom(form.edtTelephone));
  EXPECT_TRUE(EscapeGoesBackTo(form.edtTelephone));
  QAbstractItemModel* list = form.grdList->model();
  QStringList heads;
  for (int c = 0; c < list->columnCount(); ++c) heads << list->headerData(c, Qt::Horizontal).toString();
  // Comparing the complete list of captions fails on an extra column and on a changed order, not
  // just on a missing one.
  EXPECT_EQ(heads,
            (QStringList{QStringLiteral(u"预约号"), QStringLiteral(u"预约工号"), QStringLiteral(u"卡号"),
                         QStringLiteral(u"姓名"), QStringLiteral(u"联系电话"), QStringLiteral(u"预定时间"),
                         QStringLiteral(u"保留时间"), QStringLiteral(u"房间"), QStringLiteral(u"备注")}));
}

// The window: a new reservation typed in and saved from the panel, the list
// showing it on its page, the menu's commands by page, the openers.
TEST_F(DestineBookTest, WindowEntersAndListsAReservation) {
  // Plays the clerk's way through the window with the widgets themselves. The reservation typed in
  // is found again in the table, in the list and on the pages that should show it.
  TDestineForm form;
  form.SetID(QString());
  const QString id = form.Book().cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
  // Leaving the telephone box makes it the number to confirm.
  form.edtTelephone->setText(QStringLiteral("13955556666"));
  // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
  // stand for leaving the box.
  emit form.edtTelephone->editingFinished();
  EXPECT_EQ(form.edtSureTel->text(), QStringLiteral("13955556666"));
  form.edtName->setText(QStringLiteral(u"窗口客人"));
  form.edtWorker->setText(QStringLiteral("09"));
  // The arrival typed into its box is the arrival, not the remark's text.
  form.show();
  form.edtStart->setFocus();
  QApplication::processEvents();
  // The box works to the minute, so the expected text is built without seconds and can be compared
  // with the field in the same format.
  const QString typed = TDateTime::Now().IncMinute(40).toQDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
  form.edtStart->selectAll();
  // The keys go to whatever widget has the focus, as on a real keyboard. If the focus were
  // elsewhere, the text would land there, which is why the remark is checked to be empty.
  QTest::keyClicks(QApplication::focusWidget(), typed);
  // Return finishes the entry; the field is read after it to see that the typed text reached the
  // book and not just the box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form.edtStart->text(), typed);
  EXPECT_TRUE(form.mmoRemark->toPlainText().isEmpty()) << form.mmoRemark->toPlainText().toStdString();
  EXPECT_EQ(form.Book().cdsDestine.FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime().toQDateTime().toString(
                QStringLiteral("yyyy/MM/dd HH:mm")),
            typed);
  // The time panel opens inside the window's width.
  form.OpenTimePanel(false);
  ASSERT_FALSE(form.pnlTime->isHidden());
  QApplication::processEvents();
  // Both the actual width and the minimum are checked, since a panel whose minimum is too wide
  // would push the window past the screen at the next layout.
  EXPECT_LE(form.width(), DesignScreen.width());
  EXPECT_LE(form.minimumSizeHint().width(), DesignScreen.width());
  form.hide();
  // The time panel now replaces the typed arrival of 40 minutes ahead by one 20 minutes ahead.
  // That lies within the 30 preset minutes, so the Due page further down must show the
  // reservation.
  const TDateTime start = TDateTime::Now().IncMinute(20);
  form.dtpTimeDate->setDate(start.toQDate());
  form.cbHour->setCurrentText(start.FormatDateTime(QStringLiteral("hh")));
  // In these format texts nn stands for the minutes, as in the hh:nn used for the boards.
  form.cbMinute->setCurrentText(start.FormatDateTime(QStringLiteral("nn")));
  // The panel was opened with false, so confirming it sets the arrival of the reservation being
  // entered. Opened with true, as in the panel test further down, it delays the row of the list
  // instead.
  form.ConfirmTimePanel();
  // The window itself is hidden at this moment, so isVisible would be false in any case; isHidden
  // tells whether the panel was closed.
  EXPECT_TRUE(form.pnlTime->isHidden());
  EXPECT_EQ(form.edtEnd->text(), start.IncMinute(30).toQDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")));
  form.Book().ListWindow = {start.IncHour(-1), start.IncHour(1)};
  form.show();
  form.btnSave->click();
  QApplication::processEvents();
  // The saved reservation's hint and list leave the window within the screen.
  EXPECT_LE(form.width(), DesignScreen.width());
  EXPECT_LE(form.minimumSizeHint().width(), DesignScreen.width());
  form.hide();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME || F_TELEPHONE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)),
            QStringLiteral(u"窗口客人13955556666"));
  EXPECT_TRUE(form.edtWorker->text().isEmpty());  // ready for the next one
  // A different key in the entry panel shows that the save moved on to a new reservation, so a
  // second click cannot store the same one again.
  EXPECT_NE(form.Book().cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString(), id);
  ASSERT_TRUE(form.Book().cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  // The list's 联系电话 shows the number confirmed.
  {
    const QAbstractItemModel* m = form.grdList->model();
    int column = -1;
    // The column is found by its caption among the visible ones, so the check does not depend on
    // the column order.
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral(u"联系电话") && !form.grdList->isColumnHidden(c))
        column = c;
    ASSERT_GE(column, 0);
    bool listed = false;
    // The row order is not assumed: the number may stand in any row of the page.
    for (int r = 0; r < m->rowCount(); ++r)
      listed = listed || m->data(m->index(r, column)).toString() == QStringLiteral("13955556666");
    EXPECT_TRUE(listed);
  }
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral(u"合计:%1").arg(form.Book().cdsOneDayDestine.RecordCount()));
  form.PrepareListMenu();
  // The menu is prepared for the current page and row, so the reservation located above has to be
  // the current row for its commands to appear.
  EXPECT_TRUE(form.mniDelay->isVisible() && form.mniComplete->isVisible());
  form.SetDestinePageType(int(Destine::TPage::Due));
  EXPECT_TRUE(form.Book().cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  form.SetDestinePageType(int(Destine::TPage::Done));
  form.PrepareListMenu();
  // On the Done page the delay disappears but printing stays, so the menu is reduced and not
  // emptied.
  EXPECT_FALSE(form.mniDelay->isVisible());
  EXPECT_TRUE(form.mniPrint->isVisible());
  form.SetDestinePageType(int(Destine::TPage::Normal));
  form.show();
  SaveScreenshot(&form, QStringLiteral("destine_form"));
  form.hide();

  // Starting from an empty registry proves that the three commands come from
  // RegisterReceptionModule. It is emptied again so the commands do not stay for the tests that
  // follow.
  ModuleRegistry().Clear();
  RegisterReceptionModule(ModuleRegistry());
  for (const char* name : {"mmiDestineBrowse", "mniDestineRoom", "mmiDestineWorker"})
    EXPECT_TRUE(ModuleRegistry().HasCommand(QLatin1String(name))) << name;
  ModuleRegistry().Clear();
}

// A number that reserved before and is no member's brings the name of its
// last reservation into the name box, and it is the name saved.
TEST_F(DestineBookTest, ANumberThatReservedBeforeBringsItsName) {
  TDestineForm form;
  form.SetID(QString());
  const QString id = form.Book().cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString();
  const QString tel = One(QStringLiteral("SELECT F_TELEPHONE FROM T_DESTINE WHERE F_ID = 'D-Y0001'"));
  // With an empty number the lookup below would prove nothing, so the test stops here if the
  // seeded reservation has none.
  ASSERT_FALSE(tel.isEmpty());
  form.edtTelephone->setText(tel);
  emit form.edtTelephone->editingFinished();
  // The name box is never filled by the test, so its text can come only from the earlier
  // reservation found by the number.
  EXPECT_EQ(form.edtName->text(), QStringLiteral(u"王先生"));
  EXPECT_EQ(form.pgcEntry->tabText(1), form.Book().HistoryCaption());
  // The caption carries the number of earlier reservations, so a caption other than the one with 0
  // shows that the history was loaded too.
  EXPECT_NE(form.Book().HistoryCaption(), QStringLiteral(u"历史记录(0)"));
  form.Book().ListWindow = {TDateTime::Now().IncHour(-1), TDateTime::Now().IncHour(1)};
  form.btnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"王先生"));
}

}  // namespace

namespace {

// The entry panel follows the list's commands on the reservation it edits:
// a delay shows (and a save keeps) the new time, a cancellation leaves the
// panel with a new reservation. The room drop-down lists each room's state;
// a stored list layout with narrow columns still shows the times whole.
TEST_F(DestineBookTest, PanelFollowsTheListsCommandsAndTheListReadsWhole) {
  const TDateTime start = TDateTime::Now().IncMinute(60);
  {
    // One reservation is stored ahead so that the list has a row whose time can be measured;
    // without it there would be no text to compare the column width with.
    TDestineBook book;
    SaveNew(book, QStringLiteral(u"列表客人"), start, QString());
  }
  // A layout stored with every column 12 pixels wide.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  const QString layout = WexoAppPath() + QStringLiteral("GridIni/DestineFromView.Ini");
  {
    // The file is closed at the end of this block, so the layout is complete on disk before the
    // form that reads it is built.
    QFile f(layout);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    int i = 0;
    for (const char* field : {"F_ID", "F_ShowWORKERID", "F_CLIENTID", "F_NAME", "F_SureTel", "F_STARTDATETIME",
                              "F_ENDDATETIME", "F_ROOMSHOWID", "F_REMARK"})
      f.write(QStringLiteral("[%1]\nIndex=%2\nWidth=12\nVisible=1\n").arg(QLatin1String(field)).arg(i++).toLatin1());
  }
  {
    TDestineForm form;
    form.SetID(QString());
    form.show();
    QApplication::processEvents();
    // The telephone boxes stand beside their captions, one row each.
    EXPECT_LT(form.edtSureTel->y() - form.edtTelephone->y(), 2 * form.edtTelephone->height());
    const QAbstractItemModel* m = form.grdList->model();
    ASSERT_GT(m->rowCount(), 0);
    for (int c = 0; c < m->columnCount(); ++c) {
      if (form.grdList->isColumnHidden(c)) continue;
      const QString head = m->headerData(c, Qt::Horizontal).toString();
      // The stored width of 12 must not be taken over by any visible column. The arrival column is
      // held to more: it has to be at least as wide as the text drawn in it.
      EXPECT_GT(form.grdList->columnWidth(c), 12) << head.toStdString();
      if (head != QStringLiteral(u"预定时间")) continue;
      const QString shown = m->data(m->index(0, c)).toString();
      EXPECT_GE(form.grdList->columnWidth(c), form.grdList->fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
    }

    // The room drop-down: 房间 and 状态 of every room.
    QAbstractItemModel* rooms = form.cbRoom->model();
    ASSERT_EQ(rooms->columnCount(), 2);
    EXPECT_EQ(rooms->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"房间"));
    EXPECT_EQ(rooms->headerData(1, Qt::Horizontal).toString(), QStringLiteral(u"状态"));
    const int r101 = form.cbRoom->findData(QStringLiteral("001-R101"));
    // findData returns -1 for a missing room. The check also rules out row 0, so the room is
    // expected somewhere after the first entry.
    ASSERT_GT(r101, 0);
    EXPECT_EQ(rooms->index(r101, 0).data().toString(), QStringLiteral("101"));
    EXPECT_EQ(rooms->index(r101, 1).data().toString(),
              One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R101'")));
    // Two empty texts would satisfy the comparison above, so the state is also required to hold
    // something.
    EXPECT_FALSE(rooms->index(r101, 1).data().toString().isEmpty());
    form.hide();
  }
  TDestineForm form;
  form.SetID(QString());
  form.Book().ListWindow = {start.IncHour(-1), start.IncHour(1)};
  // The reservation is saved through the form's own book, so list and panel work on the same data
  // as the commands tested next.
  const QString id = SaveNew(form.Book(), QStringLiteral(u"面板客人"), start, QStringLiteral("09"));
  form.SetDestinePageType(int(Destine::TPage::Normal));
  ASSERT_TRUE(form.Book().cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  form.RowDoubleClicked();
  // A double click loads the list's current row into the entry panel; from here on the panel edits
  // the very reservation that the list's commands change.
  ASSERT_EQ(form.Book().ID(), id);
  EXPECT_EQ(form.edtName->text(), QStringLiteral(u"面板客人"));

  // Delayed from the list while the panel edits it: the panel shows the
  // new time, and its save (with a changed remark) keeps it.
  const TDateTime later = start.IncMinute(15);
  // The remark is changed but not yet saved when the delay arrives. The panel has to take over the
  // new time without losing this text.
  form.mmoRemark->setPlainText(QStringLiteral(u"靠窗"));
  ASSERT_TRUE(form.Book().cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  // Opened with true, the time panel works on the list's current row and its confirmation asks a
  // question, which the queued Yes answers.
  form.OpenTimePanel(true);
  form.dtpTimeDate->setDate(later.toQDate());
  form.cbHour->setCurrentText(later.FormatDateTime(QStringLiteral("hh")));
  form.cbMinute->setCurrentText(later.FormatDateTime(QStringLiteral("nn")));
  FAnswerer.Answer(ID::YES);
  form.ConfirmTimePanel();
  ASSERT_TRUE(form.pnlTime->isHidden()) << FAnswerer.Texts().join(u'|').toStdString();
  const QString laterText = later.toQDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
  EXPECT_EQ(form.edtStart->text(), laterText);
  EXPECT_EQ(form.mmoRemark->toPlainText(), QStringLiteral(u"靠窗"));
  FAnswerer.Clear();
  form.btnSave->click();
  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'|').toStdString();
  // The panel loaded the reservation before the delay, so a save that wrote back the old start
  // would show here. The remark is checked next to it to prove that this save did store something.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STARTDATETIME FROM T_DESTINE WHERE F_ID = '%1'").arg(id)).left(16),
            later.toDateTimeString().left(16));
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"靠窗"));

  // Cancelled from the list: the panel holds a new reservation, no longer it.
  ASSERT_TRUE(form.Book().cdsOneDayDestine.Locate(QStringLiteral("F_ID"), Variant(id)));
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES);
  form.mniCancel->trigger();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(id)), QStringLiteral(u"取消"));
  // A new reservation has an empty ID in the book although its record already carries a key, so
  // both are checked: no reservation is being edited, and the record is not the cancelled one.
  EXPECT_TRUE(form.Book().ID().isEmpty());
  EXPECT_NE(form.Book().cdsDestine.FieldByName(QStringLiteral("F_ID"))->AsString(), id);
  EXPECT_EQ(form.Book().cdsDestine.FieldByName(QStringLiteral("F_STATE"))->AsString(), Destine::StateNormal);
  EXPECT_TRUE(form.edtName->text().isEmpty());
  EXPECT_TRUE(form.edtWorker->text().isEmpty());
  // The narrow layout is removed so that windows opened by later tests do not read it.
  QFile::remove(layout);
}

// Online reservations: processing makes the bill with its prepayment rows,
// marks the reservation processed and uses its coupon at the pay gateway
// (a coupon used already is told); voiding; the window's two pages.
TEST_F(DestineBookTest, OnlineReservationProcessedAndVoided) {
  TWexoPayPeer gateway;
  const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
  // The peer and the pay rule get the same key, as both ends of the coupon calls have to agree on
  // it.
  gateway.SetECouponKey(key);
  TWexoPayRule::WexoPayECouponKey(key);
  gateway.AddECoupon(QStringLiteral("886201"), QStringLiteral(u"足浴预约"), QStringLiteral("60"));
  // The setting holds the address in encoded form, so the peer's address has to pass through Encry
  // before it is stored.
  ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(gateway.BaseUrl());
  ShopParameter.OnlineDestineTenantCode = QStringLiteral("tenant-1");
  TOnlineDestineBook book;
  // The code narrows the load to one reservation, and that one becomes the current row that
  // ProcessCurrent works on.
  book.Code = QStringLiteral("886201");
  book.LoadOnlineDestine();
  ASSERT_EQ(book.cdsPending.RecordCount(), 1);
  FAnswerer.Answer(ID::YES);
  ASSERT_TRUE(book.ProcessCurrent(false)) << FAnswerer.Texts().join(u'|').toStdString();
  ASSERT_EQ(FCash.Opened.size(), 1);
  // The order matters: the line goes in before the bill is saved, and the saved bill is shown
  // last. The empty places in the line are the technician and his title, since an online
  // reservation brings none here.
  EXPECT_EQ(FCash.Calls, (QStringList{"AppendConsume D001|||1", "SaveBill", "ShowSavedBill"}));
  // Exactly one text means the question was asked and no error followed it, neither from the bill
  // nor from the coupon.
  ASSERT_EQ(FAnswerer.Texts().size(), 1) << FAnswerer.Texts().join(u'|').toStdString();
  EXPECT_TRUE(FAnswerer.Texts()[0].startsWith(QStringLiteral(u"客人【周小姐】\n")));
  EXPECT_TRUE(FAnswerer.Texts()[0].endsWith(QStringLiteral(u"的预约记录确定要处理吗？")));
  EXPECT_TRUE(gateway.ECouponUsed(QStringLiteral("886201")));
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The coupon was used by the processing above, so verifying it again must fail and pass on the
  // gateway's reason.
  EXPECT_FALSE(book.VerifyOnlineCoupon(QStringLiteral("886201")));
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral(u"线下预约核销成功,核销线上预约失败：\n券码已使用")});
  // Two prepayment rows are expected, 50 paid and 10 reduced, both tied to the trade number. The
  // inner query orders them by amount, and the cast drops decimals so the joined text is the same
  // however the amount is stored.
  EXPECT_EQ(One(QStringLiteral("SELECT GROUP_CONCAT(F_PAYMENTTYPE || ':' || CAST(F_GATHERING AS INTEGER) || ':' || F_TYPE || ':' || "
                               "F_KEYID, ',') FROM (SELECT * FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'Q-1' ORDER BY F_GATHERING DESC)")),
            QStringLiteral(u"微信支付:50:2:WX20260001,优惠折扣:10:2:WX20260001"));
  EXPECT_EQ(One(QStringLiteral("SELECT STATE FROM T_HTTPDESTINE WHERE TRADENO = 'WX20260001'")), QStringLiteral("1"));
  // The code is cleared after a success, so the next load lists all pending reservations and not
  // the one just finished.
  EXPECT_TRUE(book.Code.isEmpty());
  EXPECT_EQ(book.cdsPending.RecordCount(), 0);
  // Nothing pending: the command does nothing.
  FAnswerer.Clear();
  // With no current row the command returns false before it asks anything, so no answer is queued
  // for it.
  EXPECT_FALSE(book.ProcessCurrent(true));
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());

  // A second pending one, without prepayment, voided: on neither page.
  Sql(QStringLiteral("INSERT INTO T_HTTPDESTINE (TRADENO, CODE, SHOPID, ORDERDATETIME, DESTINETIME, CLIENTNAME, MOVETEL, STATE, "
                     "PAYMONEY, REDUCEMONEY) VALUES ('WX-T2', '5555', '001', '%1', '%1', '吴先生', '13700000000', 0, 0, 0)")
          .arg(TDateTime::Now().toDateTimeString()));
  book.LoadOnlineDestine();
  // The list holds just the new reservation: the first one is processed, and the cleared code no
  // longer limits the search.
  ASSERT_EQ(book.cdsPending.RecordCount(), 1);
  FAnswerer.Answer(ID::YES);
  ASSERT_TRUE(book.VoidCurrent());
  EXPECT_TRUE(FAnswerer.Texts()[0].startsWith(QStringLiteral(u"确定要作废,顾客【吴先生】\n")));
  EXPECT_EQ(One(QStringLiteral("SELECT STATE FROM T_HTTPDESTINE WHERE TRADENO = 'WX-T2'")), QStringLiteral("-1"));
  EXPECT_EQ(book.cdsPending.RecordCount(), 0);
  book.Mode = QStringLiteral(u"完成");
  book.Code = QStringLiteral("5555");
  book.LoadOnlineDestine();
  // The voided reservation has state -1, so searching its code on the processed page finds
  // nothing, while the processed one is found there by its own code.
  EXPECT_EQ(book.cdsDone.RecordCount(), 0);
  book.Code = QStringLiteral("886201");
  book.LoadOnlineDestine();
  EXPECT_EQ(book.cdsDone.RecordCount(), 1);

  // The window: the processed page lists it; the pending page is empty.
  Sql(QStringLiteral("UPDATE T_HTTPDESTINE SET STATE = 0 WHERE TRADENO = 'WX20260001'"));
  {
    TOnlineDestineForm form;
    form.show();
    // The first reservation has been set back to pending and the voided one is not counted, which
    // gives a total of 1.
    EXPECT_EQ(form.lblPendingTotal->text(), QStringLiteral(u"合计:1"));
    form.edtCode->setText(QStringLiteral("886201"));
    EXPECT_FALSE(form.tabPendingGoods->isHidden());
    EXPECT_EQ(form.Book().cdsPendingGoods.RecordCount(), 1);
    SaveScreenshot(&form, QStringLiteral("online_destine_form"));
    form.pgcPages->setCurrentIndex(1);
    // Turning the page changes the book's mode as well, so the next load reads the data of the
    // page that is open.
    EXPECT_EQ(form.Book().Mode, QStringLiteral(u"完成"));
    form.hide();
  }
  // The test's own reservation, prepayments and bill go, while the seeded reservation stays
  // pending as it was found.
  Sql(QStringLiteral("DELETE FROM T_HTTPDESTINE WHERE TRADENO = 'WX-T2'"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'Q-1'"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'Q-1'"));
}

}  // namespace

namespace {

// The task's messages as they would reach the window.
class TRecordedTask : public TTaskContext {
 public:
  // Messages are kept with their value in the order they arrive, so a test can check the sequence
  // and then hand the same messages to the boards.
  void Comm(int aMsgID, const QVariant& aValue) override { Messages.push_back({aMsgID, aValue}); }
  // Never reporting an end lets the run go through to its last message.
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("RunRefreshData"); }
  std::vector<std::pair<int, QVariant>> Messages;
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& m : Messages) ids.push_back(m.first);
    return ids;
  }
};

// The boards: the task's messages with and without the queue, the cells'
// reserved times (a repeat skipped), a technician's first reserved room,
// the window's boards drawn and a double click taking a technician.
TEST_F(DestineBookTest, BoardsShowTheDaysReservations) {
  QString dayStart, dayEnd;
  WorkerQueueDayTimes(dayStart, dayEnd);
  const TDateTime now = TDateTime::Now();
  const Destine::TWindow day = Destine::DayWindow(now, now, dayStart, dayEnd);
  // The times count from the start of the queue day and not from the clock, so they stay in the
  // day's window whenever the test runs.
  const TDateTime first = day.Start.IncMinute(60), later = day.Start.IncMinute(180);
  int n = 0;
  // Three reservations share the room but only two times: the first two coincide, and only the
  // third, BT-3, gets a technician.
  for (TDateTime start : {first, first, later}) {
    ++n;
    Sql(QStringLiteral("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_NAME, F_STATE, F_ROOMID, F_STARTDATETIME, F_ENDDATETIME) "
                       "VALUES ('BT-%1', '001', 'B', '正常', '001-R105', '%2', '%3')")
            .arg(n)
            .arg(start.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")),
                 start.IncMinute(30).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"))));
  }
  Sql(QStringLiteral("INSERT INTO T_DESTINEWORKER (F_AUTOID, F_DESTINEID, F_WORKERID) VALUES (-501, 'BT-3', '001-DA08')"));

  TRecordedTask plain;
  TDestineBoards::RunRefreshData(plain, day.StartText(), day.EndText(), false, QString(), QString());
  // Both runs begin with 998 and end with 997; messages 73 and 72 are sent only when the queue is
  // in use. The order is part of the check.
  EXPECT_EQ(plain.Ids(), (std::vector<int>{998, 71, 997}));
  TRecordedTask task;
  TDestineBoards::RunRefreshData(task, day.StartText(), day.EndText(), true, QString(), QString());
  EXPECT_EQ(task.Ids(), (std::vector<int>{998, 71, 73, 72, 997}));
  TDestineBoards boards;
  // The recorded messages are handed over one by one, as the window would get them, so the cells
  // are built from the task's own data.
  for (const auto& [id, value] : task.Messages) boards.Take(id, value);
  const std::vector<TDestineRoomCell> rooms = boards.RoomCells(now);
  const auto room = std::find_if(rooms.begin(), rooms.end(), [](const TDestineRoomCell& c) { return c.ID == u"001-R105"; });
  ASSERT_NE(room, rooms.end());
  EXPECT_EQ(room->Times, (QStringList{first.FormatDateTime(QStringLiteral("hh:nn")), later.FormatDateTime(QStringLiteral("hh:nn"))}));
  // The demo's rooms as the room board has them: 101 taken by two guests
  // (one standard person), its end as a time; 108 free for two.
  const auto cell = [&](const char* id) {
    return *std::find_if(rooms.begin(), rooms.end(), [&](const TDestineRoomCell& c) { return c.ID == QLatin1String(id); });
  };
  EXPECT_NE(cell("001-R101").Colour, 0xFFFFFFu) << cell("001-R101").State.toStdString();
  EXPECT_EQ(cell("001-R101").CheckIn, QStringLiteral("2/1"));
  // Five characters are a time such as 18:30. The exact value depends on the clock, so the length
  // is what can be checked.
  EXPECT_EQ(cell("001-R101").TopTime.size(), 5) << cell("001-R101").TopTime.toStdString();
  EXPECT_EQ(cell("001-R108").State, QStringLiteral(u"空闲"));
  EXPECT_EQ(cell("001-R108").CheckIn, QStringLiteral("0/2"));
  const std::vector<TDestineWorkerCell> workers = boards.WorkerCells(now);
  // The demo's 01 is on a started job: its end, not "未起钟"; 03 is called
  // to room 104 and not started yet.
  const auto technician = [&](const char* id) {
    return *std::find_if(workers.begin(), workers.end(), [&](const TDestineWorkerCell& c) { return c.WorkerID == QLatin1String(id); });
  };
  EXPECT_EQ(technician("001-DA01").TopTime.size(), 5) << technician("001-DA01").TopTime.toStdString();
  EXPECT_EQ(technician("001-DA03").TopTime, QStringLiteral(u"未起钟"));
  const auto worker = std::find_if(workers.begin(), workers.end(), [](const TDestineWorkerCell& c) { return c.WorkerID == u"001-DA08"; });
  ASSERT_NE(worker, workers.end());
  // Technician 08 belongs to BT-3 alone, so he has just the later time although the room has both.
  EXPECT_EQ(worker->Times, QStringList{later.FormatDateTime(QStringLiteral("hh:nn"))});
  EXPECT_EQ(worker->FirstRoom, GetRoomShowID(QStringLiteral("001-R105")));
  EXPECT_EQ(worker->Colour, Destine::WorkerColour(worker->State));
  // The empty item between the commas is dropped and not turned into an empty quoted value.
  EXPECT_EQ(QuotedCommaList(QStringLiteral("a,,b")), QStringLiteral("'a','b'"));
  int cols = 0, rowsOut = 0;
  // Ten cells of width 72 in 200 pixels: two fit side by side, as a third would need 216, and ten
  // cells in two columns take five rows.
  BoardGridSize(10, 200, 72, cols, rowsOut);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(rowsOut, 5);

  // The window with the queue: both boards drawn, a double click takes the technician.
  const bool queue = ShopParameter.IsUseWorkerQueue;
  ShopParameter.IsUseWorkerQueue = true;
  {
    TDestineForm form;
    form.SetID(QString());
    form.resize(1024, 768);
    form.show();
    // The refresh runs in the background and its messages arrive through the event loop, so the
    // loop has to be turned while waiting. The 200 rounds limit the wait, so a refresh that never
    // ends fails the check below and does not hang the run.
    for (int i = 0; i < 200 && (form.BoardsRefreshing() || form.grdRoom->Count() == 0); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    ASSERT_FALSE(form.BoardsRefreshing());
    EXPECT_EQ(form.grdRoom->Count(), int(rooms.size()));
    EXPECT_EQ(form.grdWorker->Count(), int(workers.size()));
    // The cells built above and those of the window are expected in the same order, so the
    // position found here serves as the index for the window's board.
    const int index = int(worker - workers.begin());
    // Calling an empty callback would throw, so the test stops here if the window has not set one.
    ASSERT_TRUE(form.grdWorker->OnDoubleClick);
    form.edtWorker->setText(QStringLiteral("09"));
    form.grdWorker->OnDoubleClick(index);
    // The technician is added to the number already in the box, in the slash form that Save reads.
    EXPECT_EQ(form.edtWorker->text(), QStringLiteral("09/") + worker->Text);
    EXPECT_EQ(form.lblHint->text(), QStringLiteral(u"添加员工成功"));
    SaveScreenshot(&form, QStringLiteral("destine_form_boards"));
    // The list's times read whole at the screen's size.
    for (int c = 0; c < form.grdList->model()->columnCount(); ++c)
      if (form.grdList->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral(u"预定时间"))
        EXPECT_GE(form.grdList->columnWidth(c), static_cast<QAbstractItemView*>(form.grdList)->sizeHintForColumn(c));
    // A reservation saved from the window shows on the boards at once.
    const TDateTime booked = later.IncMinute(65);
    form.edtName->setText(QStringLiteral(u"看板客人"));
    form.edtWorker->setText(worker->Text);
    form.dtpTimeDate->setDate(booked.toQDate());
    form.cbHour->setCurrentText(booked.FormatDateTime(QStringLiteral("hh")));
    form.cbMinute->setCurrentText(booked.FormatDateTime(QStringLiteral("nn")));
    form.ConfirmTimePanel();
    form.Save();
    // Reads the window's own cells afresh on each call, so it can serve as the wait condition as
    // well as the final check.
    const auto shows = [&] {
      for (const TDestineWorkerCell& c : form.grdWorker->WorkerCells())
        if (c.WorkerID == u"001-DA08") return c.Times.contains(booked.FormatDateTime(QStringLiteral("hh:nn")));
      return false;
    };
    // Waiting for the refresh alone could end before it has begun, so the loop also goes on until
    // the new time is there.
    for (int i = 0; i < 200 && (form.BoardsRefreshing() || !shows()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    EXPECT_TRUE(shows());
    FAnswerer.Clear();
    form.pgcBoards->setCurrentIndex(1);
    // The timer runs only while the table page is open; going back to the boards has to stop it,
    // as checked below.
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.lblWorkerTotal->text(), QStringLiteral(u"合计:%1").arg(form.WorkerStates().RecordCount()));
    EXPECT_GT(form.WorkerStates().RecordCount(), 0);
    EXPECT_TRUE(form.WorkerStates().Locate(QStringLiteral("F_WORKERID"), Variant(QStringLiteral("001-DA08"))));
    SaveScreenshot(&form, QStringLiteral("destine_form_table"));
    form.pgcBoards->setCurrentIndex(0);
    EXPECT_FALSE(form.Timer1->isActive());
    form.hide();
  }
  ShopParameter.IsUseWorkerQueue = queue;
  // The technicians' rows go first, because the inner query finds them through the reservation
  // that the next statement deletes.
  Sql(QStringLiteral("DELETE FROM T_DESTINEWORKER WHERE F_AUTOID = -501 OR F_DESTINEID IN (SELECT F_ID FROM T_DESTINE "
                     "WHERE F_NAME = '看板客人')"));
  Sql(QStringLiteral("DELETE FROM T_DESTINE WHERE F_ID LIKE 'BT-%%' OR F_NAME = '看板客人'"));
}

}  // namespace

namespace {

// Reads the messages the SMS side has written so far, decoded from GBK. With no file the result is
// empty, so a check for a number simply fails.
QString DestineSms() {
  QFile f(WexoAppFile(QStringLiteral("sms.txt")));
  return f.open(QIODevice::ReadOnly) ? Gbk::decode(f.readAll()) : QString();
}

// The notices of a saved reservation as the companion service receives
// them, by each technician's state: the serving one gets a room reminder
// (no SMS question, box checked or not), the free one nothing, the one off
// duty and the one without a queue row the SMS question; the cancellation
// reminds the serving one again with its own kind.
TEST_F(DestineBookTest, NoticesReachEachTechnicianByHisState) {
  TCompanionPeer peer;
  TCompanionLink link;
  link.Link(peer);
  const bool queue = ShopParameter.IsUseWorkerQueue;
  ShopParameter.IsUseWorkerQueue = true;
  // The technicians' job titles are those the serving list reads.
  TClientDataSet* titles = BaseDSSM->cdsT_HEADSHIP;
  ASSERT_TRUE(titles->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D1"))));
  // The job title's type is changed only for this test, so its old value is kept for the end.
  const int oldType = titles->FieldByName(QStringLiteral("F_TYPE"))->AsInteger();
  titles->Edit();
  titles->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(1);
  titles->Post();
  // State 3 puts technician 08 off duty, which is what should lead to the SMS question for him.
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 3 WHERE F_WORKERID = '001-DA08'"));
  TClientDataSet* list = CdsDSSM->cdsWorker();
  if (!list->Active()) list->SetData(TWorkerRuleClient().GetNaturalByShopID(CurrentShopID));
  ASSERT_TRUE(list->Locate(QStringLiteral("F_ARCHIVESID"), Variant(QStringLiteral("001-DA08"))));
  list->Edit();
  // This number is what the test later looks for in the SMS file, as proof that the message for 08
  // went out.
  list->FieldByName(QStringLiteral("F_TELEPHONE"))->SetAsString(QStringLiteral("13612345678"));
  list->Post();
  // A file left by an earlier run could already hold the number and the text, so it is removed
  // before anything is sent.
  QFile::remove(WexoAppFile(QStringLiteral("sms.txt")));
  // The reminder must name the room where 01 is working now, taken from his running bill, and not
  // the room of the new reservation.
  const QString servingRoom = One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = 'D-R0001'"));

  TDestineBook book;
  book.SmsToOffDutyWorkers = true;
  const TDateTime start = TDateTime::Now().IncHour(2);
  book.ListWindow = {start.IncHour(-1), start.IncHour(1)};
  peer.ClearRecord();
  // 01 serving (the save warns of his clock), 06 free, 08 off duty, 12
  // without a queue row: two questions.
  FAnswerer.Answer(ID::YES).Answer(ID::YES).Answer(ID::NO);
  const QString id = SaveNew(book, QStringLiteral(u"通知客人"), start, QStringLiteral("01/06/08/12"));
  ASSERT_EQ(FAnswerer.Texts().size(), 3);
  EXPECT_TRUE(FAnswerer.Texts()[0].startsWith(QStringLiteral(u"技师正在房间[")));
  EXPECT_EQ(FAnswerer.Texts().mid(1), (QStringList{QString::fromUtf16(u"需要为职员[001-DA08]吗?"), QString::fromUtf16(u"需要为职员[001-DA12]吗?")}));
  // The reminder reaches the peer with a delay, so the test waits for the first one. The extra 100
  // milliseconds after it give a second, unwanted one the time to arrive before the exact
  // comparison.
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return !TCompanionLink::Reminders(peer).isEmpty(); }));
  TCompanionPeer::Pump(100);
  EXPECT_EQ(TCompanionLink::Reminders(peer), QStringList{QStringLiteral("2|%1|%2").arg(servingRoom, start.toDateTimeString())});
  const QString message = Destine::NoticeText(false, GetRoomShowID(QStringLiteral("001-R101")), start);
  // A message row is stored for each of the four technicians, whatever his state and even where
  // the SMS was declined. The SMS question decides only about the additional text message.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SMARTMESSAGE WHERE F_CORRELATIONID = '%1' AND F_MESSAGE = '%2'").arg(id, message)),
            QStringLiteral("4"));
  EXPECT_TRUE(DestineSms().contains(QStringLiteral("13612345678"))) << DestineSms().toStdString();
  EXPECT_TRUE(DestineSms().contains(message));

  // With the box unchecked nobody is asked; the serving one is reminded of the cancellation.
  book.SmsToOffDutyWorkers = false;
  FAnswerer.Clear();
  peer.ClearRecord();
  book.LoadDestineList();
  book.SetDestinePageType(int(Destine::TPage::Normal));
  // The reservation has one list row per technician, so the id alone could land on any of them;
  // the second field picks the row of 01.
  ASSERT_TRUE(book.cdsOneDayDestine.Locate(QStringLiteral("F_ID;F_WORKERID"),
                                           std::vector<Variant>{Variant(id), Variant(QStringLiteral("001-DA01"))}));
  FAnswerer.Answer(ID::YES);
  ASSERT_TRUE(book.CancelCurrent());
  EXPECT_EQ(FAnswerer.Texts().size(), 1);  // the question of the cancellation only
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return !TCompanionLink::Reminders(peer).isEmpty(); }));
  // The reminder of the cancellation has the same room and time and differs only in its kind, 3
  // instead of the 2 sent for the booking.
  EXPECT_EQ(TCompanionLink::Reminders(peer), QStringList{QStringLiteral("3|%1|%2").arg(servingRoom, start.toDateTimeString())});

  // A technician off duty gets no question without the box either.
  peer.ClearRecord();
  FAnswerer.Clear();
  // Three hours later than the first reservation and for 08 alone. With the box off neither a
  // question nor a reminder may follow.
  SaveNew(book, QStringLiteral(u"通知客人二"), start.IncHour(3), QStringLiteral("08"));
  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'|').toStdString();
  TCompanionPeer::Pump(100);
  EXPECT_TRUE(TCompanionLink::Reminders(peer).isEmpty());

  titles->Edit();
  titles->FieldByName(QStringLiteral("F_TYPE"))->SetAsInteger(oldType);
  titles->Post();
  // Technician 08 goes back to state 1 and the job title to its old type, so later tests find the
  // queue and the titles unchanged.
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERID = '001-DA08'"));
  ShopParameter.IsUseWorkerQueue = queue;
}

}  // namespace
