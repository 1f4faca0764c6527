// Attendance on a month of the in-process server: the calendar's cells, the
// detail's minutes and leave, the summary against the expected clocks, the
// device log with the simulated clock machine, and the clock report's
// condensing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QApplication>
#include <QTest>

#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "devices/attendance_device.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "staff/forms/staff_event_forms.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "staff/attendance_calendar.h"
#include "staff/attendance_reports.h"
#include "staff/forms/attendance_forms.h"
#include "staff_fixture.h"
#include "proxies/staff/dispose_rule_client.h"
#include "reportengine/report.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The format has no seconds, so a text such as "2024-06-03 10:00:00" parses to an invalid
// QDateTime. Texts with seconds go through Moment instead.
QDateTime At(const char* aText) { return QDateTime::fromString(QString::fromLatin1(aText), u"yyyy-MM-dd HH:mm"_s); }

}  // namespace

// Gives each test three workers, a business day that passes midnight and a fixed present. A1, A2
// and A3 are the keys that clocks, leaves and rosters store, while the forms show the numbers 8, 9
// and 10. The calendar test's body is a member, so that this fixture and the one built on it for
// PostgreSQL can both run it.
class AttendanceTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheCalendarOfTheMonth();
  // The base class goes first because the rest writes to the running server's database. The roster
  // and the present are set last, after the workers and the shift they refer to.
  void SetUp() override {
    StaffServerTest::SetUp();
    // Emptied so that the counts the tests expect come from their own rows alone.
    for (const char* t : {"T_ATTENDANCE", "T_WORKERLEAVE", "T_ATTLOG"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The business day runs from 10:00 to 02:00 of the next date. A clock at 01:50 on June 4
    // therefore belongs to June 3.
    SystemParameter.BusinessStartTime = u"10:00:00"_s;
    SystemParameter.BusinessEndTime = u"02:00:00"_s;
    // The shift begins exactly when the business day does, which puts clocks on the edge of the
    // day's window. The type "上下班" makes a rostered day count as two expected clocks. 1899-12-30
    // is the zero date of a TDateTime, so the value is a bare time.
    Sql("UPDATE T_SCHEDULE SET F_TIME = '1899-12-30 10:00:00', F_TYPE = '上下班' WHERE F_ID = 'S1'");
    // The update above went straight to the database, so the module's data set is filled again to
    // carry the new time and type.
    FModule.cdsSchedule()->SetData(TPacketService(FFixture->Server().Database())
                                     .Query(u"SELECT F_ID, F_NAME, F_TYPE, F_TIME FROM T_SCHEDULE ORDER BY F_ID"_s));
    // A3 gets no roster below: the worker the calendar hides by default and the summary lists
    // without any clock.
    Worker("A1", "8");
    Worker("A2", "9");
    Worker("A3", "10");
    // June: A1 on the early shift every day, A2 on days 1 to 29.
    Roster("A1", 30);
    // Day 30 stays without a shift, so the cell the calendar shows for it can come from a leave
    // only.
    Roster("A2", 29);
    // Noon of June 10 decides which days have begun. Rostered days after it are not counted as
    // missed.
    SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 12, 0, 0));
  }
  // The opening hours and the queue parameter are shared by the whole process, so values left here
  // would reach the next test. The base class goes last, mirroring SetUp.
  void TearDown() override {
    SystemParameter.BusinessStartTime.clear();
    SystemParameter.BusinessEndTime.clear();
    ReplaceShopParameter(TShopWorkerQueueParameter());
    StaffServerTest::TearDown();
  }
  // Writes one row for June 2024, with a column F_1, F_2 and so on for each rostered day. Days
  // after aDays are left out of the statement: Roster("A2", 29) never names F_30. The archive key
  // also makes the row's id, as in PA2, so a second roster for the same worker would reuse it.
  static void Roster(const char* aArchives, int aDays) {
    QString cols, vals;
    for (int d = 1; d <= aDays; ++d) {
      cols += QStringLiteral(", F_%1").arg(d);
      vals += u", 'S1'"_s;
    }
    TDatabase& db = FFixture->Server().Database();
    // The three texts go in with one arg call, which fills all places in a single pass. The month
    // is bound as a parameter through ToDb, since SQLite and PostgreSQL store a moment
    // differently.
    db.Exec(QStringLiteral("INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_WORKERID, F_MONTH%1) VALUES ('P%2', '001', '%2', '', "
                           "?%3)")
                .arg(cols, QLatin1String(aArchives), vals),
            {db.ToDb(Variant(TDateTime::EncodeDate(2024, 6, 1)), TColumnKind::DateTime)});
  }
  // Turns a text with seconds into the form the running database takes for a moment, so the same
  // helper serves both engines.
  static QVariant Moment(const char* aText) {
    return FFixture->Server().Database().ToDb(Variant(TDateTime::StrToDateTime(QLatin1String(aText))), TColumnKind::DateTime);
  }
  // aAt is when the worker clocked and aOnTime when the clock was due. Nothing is derived here:
  // state, due time and on-duty mark are stored as given, so the caller must keep them consistent.
  // The bound values follow the order of the question marks, with shift S1 and shop 001 written
  // into the statement.
  static void Clock(const char* aID, const char* aArchives, const char* aAt, const char* aOnTime, const char* aState,
                    int aOnDuty, const char* aRemark = "") {
    FFixture->Server().Database().Exec(
        QStringLiteral("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_SCHEDULEID, F_WORKERID, F_DATETIME, F_ONTIME, F_REMARK, "
                       "F_SHOPID, F_ISONDUTY, F_ISHANDCRAFT) VALUES (?, ?, 'S1', ?, ?, ?, ?, '001', ?, 0)"),
        {QLatin1String(aID), QString::fromUtf8(aState), QLatin1String(aArchives), Moment(aAt), Moment(aOnTime),
         QString::fromUtf8(aRemark), aOnDuty});
  }
  // aDays is stored as given and not worked out from the two times. The tests rely on this, since
  // the expected leave totals are sums of these recorded numbers.
  static void Leave(int aID, const char* aArchives, const char* aBegin, const char* aEnd, double aDays, const char* aState) {
    FFixture->Server().Database().Exec(
        QStringLiteral("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE, "
                       "F_ISLEAVE) VALUES (?, ?, '001', ?, ?, ?, ?, 1)"),
        {aID, QLatin1String(aArchives), Moment(aBegin), Moment(aEnd), aDays, QString::fromUtf8(aState)});
  }
  // The shared month. A1 has two working days that both end after midnight, an outing and a leave
  // of 2.5 days. A2 has one normal clock, two records on June 15 and a leave that runs into July.
  // The expected numbers in several tests are counted from these rows, so a change here changes
  // them all.
  void MonthOfClocks() {
    Clock("C1", "A1", "2024-06-03 10:00:00", "2024-06-03 10:00:00", "正常", 1);  // due at the day's start
    // Before the 02:00 close, so it is the second clock of June 3 although it is dated June 4.
    Clock("C2", "A1", "2024-06-04 01:50:00", "2024-06-04 02:00:00", "早退", 0);  // after midnight
    Clock("C3", "A1", "2024-06-04 10:20:00", "2024-06-04 10:00:00", "迟到", 1);
    Clock("C4", "A1", "2024-06-05 00:30:00", "2024-06-05 02:00:00", "早退", 0);
    // The remark marks an outing. The calendar leaves this clock out of the cell and the totals,
    // while the detail still lists it.
    Clock("C5", "A1", "2024-06-05 15:00:00", "2024-06-05 15:00:00", "正常", 0, "外出");
    Clock("C6", "A2", "2024-06-03 10:00:00", "2024-06-03 10:00:00", "正常", 1);
    Leave(1, "A1", "2024-06-10 10:00:00", "2024-06-12 12:00:00", 2.5, "请假");  // begins at the day's start
    Leave(2, "A2", "2024-06-15 11:00:00", "2024-06-15 18:00:00", 0.5, "请假");
    // The second record of June 15 has another state, so the day's cell has to join two names.
    Leave(3, "A2", "2024-06-15 19:00:00", "2024-06-15 23:00:00", 0.5, "暂停");
    // Ends after the month does and covers day 30, where A2 has no shift.
    Leave(4, "A2", "2024-06-29 10:00:00", "2024-07-02 10:00:00", 3, "请假");
  }
};

using AttendanceOnPostgres = ShopServerOnPostgres<AttendanceTest>;

// Walks one form through a chain of states: first load, hidden normal times, details, title
// filter, refused colour. Each part starts from the ticks and data the part before it left, so the
// order matters.
void AttendanceTest::TheCalendarOfTheMonth() {
  MonthOfClocks();
  TAttendanceCompositeForm form;
  EXPECT_EQ(form.windowTitle(), u"考勤综合报表"_s);
  form.edtDateEhMonth->setDate(QDate(2024, 6, 1));
  form.Refresh();
  // This reference is used up to the next Refresh; after that the calendar is asked for again.
  const TAttendanceCalendar& c = form.Calendar();
  EXPECT_EQ(c.DayCount(), 30);
  ASSERT_EQ(c.Workers().size(), 2u);  // the worker without a roster is hidden
  struct Case {
    // Here row counts the shown workers from 0, so 0 is number 8 and 1 is number 9. The grid's own
    // rows start two later, below the headings.
    int row, day;
    QString name;
    TAttendanceMark mark;
    QStringList times;  // "hh:mm/flag"
  };
  // Flattens the slots so that a mismatch prints readable text. As the cases show, flag 0 is a
  // normal clock, 1 a late one and 2 an early leave.
  auto times = [](const TCalendarCell& cell) {
    QStringList out;
    for (const TCalendarSlot& s : cell.Slots) out << s.Time + u'/' + QString::number(s.Flag);
    return out;
  };
  // Day 3 takes the 01:50 clock dated June 4, and day 4 the 00:30 clock dated June 5. Day 4 is
  // both late and early, and late decides the mark. The leave ends at noon on day 12, yet that
  // whole day shows as leave.
  for (const Case& x : {Case{0, 3, u"早班"_s, TAttendanceMark::Early, {u"10:00/0"_s, u"01:50/2"_s}},
                        Case{0, 4, u"早班"_s, TAttendanceMark::Late, {u"10:20/1"_s, u"00:30/2"_s}},
                        Case{0, 5, u"早班"_s, TAttendanceMark::None, {}},  // only an outing
                        Case{0, 10, u"请假"_s, TAttendanceMark::Leave, {}},
                        Case{0, 11, u"请假"_s, TAttendanceMark::Leave, {}},
                        Case{0, 12, u"请假"_s, TAttendanceMark::Leave, {}},
                        Case{0, 13, u"早班"_s, TAttendanceMark::None, {}},
                        Case{1, 3, u"早班"_s, TAttendanceMark::Normal, {u"10:00/0"_s}},
                        Case{1, 15, u"请假|暂停"_s, TAttendanceMark::Leave, {}},
                        Case{1, 30, u"请假"_s, TAttendanceMark::Leave, {}}}) {
    SCOPED_TRACE(testing::Message() << x.row << " day " << x.day);
    const TCalendarCell& cell = c.Cell(x.row, x.day);
    EXPECT_EQ(cell.ScheduleName, x.name);
    EXPECT_EQ(cell.Mark, x.mark);
    EXPECT_EQ(times(cell), x.times);
  }
  // The column after the last day holds the totals, which is 31 in a 30-day month. A1's four
  // clocks are C1 to C4: two on duty, two off, one late (C3) and two early (C2 and C4). The outing
  // C5 is not among them.
  const TCalendarCell& total = c.Cell(0, 31);
  EXPECT_EQ(std::tuple(total.AttendanceCount, total.UpCount, total.DownCount, total.LaterCount, total.EarlyCount),
            std::tuple(4, 2, 2, 1, 2));
  // The recorded 2.5 days, although three day cells are marked as leave.
  EXPECT_DOUBLE_EQ(total.LeaveDayCount, 2.5);
  EXPECT_EQ(total.NonDayCount, 7);  // days 1, 2 and 5 to 9: rostered, no clock, no leave, begun by now
  // The 0.5 and 3 days of the two "请假" records make 3.5; the half day marked "暂停" would make it 4.
  EXPECT_DOUBLE_EQ(c.Cell(1, 31).LeaveDayCount, 3.5);
  EXPECT_EQ(c.DayWindow(3), std::pair(At("2024-06-03 10:00"), At("2024-06-04 02:00")));

  // Hidden normal times keep the colour and the counts.
  form.chkHideNormal->setChecked(true);
  form.Refresh();
  // The slot stays in the list with an empty time, so a cell with a hidden clock still differs
  // from one without any.
  EXPECT_EQ(times(form.Calendar().Cell(1, 3)), (QStringList{u"/0"_s}));
  EXPECT_EQ(form.Calendar().Cell(1, 3).Mark, TAttendanceMark::Normal);
  EXPECT_EQ(form.Calendar().Cell(1, 31).AttendanceCount, 1);

  // A double click opens the detail of the day, or of the month.
  QDateTime start, end;
  QString worker;
  // Takes the place of opening the detail window and keeps what it would have been given.
  form.ShowDetail = [&](const QDateTime& s, const QDateTime& e, const QString& w) { start = s, end = e, worker = w; };
  // The arguments are column and row of the grid. Column 3 is day 3, and row 2 is the first
  // worker, below two heading rows. The worker is passed by his number 8, not by the key A1.
  form.OpenDetail(3, 2);
  EXPECT_EQ(std::tuple(start, end, worker), std::tuple(At("2024-06-03 10:00"), At("2024-06-04 02:00"), u"8"_s));
  // The totals column stands for the whole month: from the opening on June 1 to the close of June
  // 30's business day, at 02:00 on July 1.
  form.OpenDetail(31, 3);
  EXPECT_EQ(std::tuple(start, end, worker), std::tuple(At("2024-06-01 10:00"), At("2024-07-01 02:00"), u"9"_s));

  // A title filter, and the worker without a roster.
  form.chkHideNoDispose->setChecked(false);
  form.Refresh();
  EXPECT_EQ(form.Calendar().Workers().size(), 3u);
  // A2 becomes the holder of title H2, and the title is marked for attendance. Both changes are
  // made in the database, so the form must refresh before the title can be looked up in the box.
  Sql("UPDATE T_WORKER SET F_HEADSHIPID = 'H2' WHERE F_ARCHIVESID = 'A2'");
  Sql("UPDATE T_HEADSHIP SET F_ATTENDANCE = 1 WHERE F_ID = 'H2'");
  form.Refresh();
  form.cbbHeadShip->setCurrentIndex(form.cbbHeadShip->findText(u"经理"_s));
  form.HeadShipChanged();
  ASSERT_EQ(form.Calendar().Workers().size(), 1u);
  EXPECT_EQ(form.Calendar().Workers()[0].Number, u"9"_s);
  // The first entry of the box stands for no filter, so all three workers come back.
  form.cbbHeadShip->setCurrentIndex(0);
  form.HeadShipChanged();
  EXPECT_EQ(form.Calendar().Workers().size(), 3u);

  // A white swatch stops the refresh.
  form.SetColour(1, Qt::white);
  // The answer has to be queued before Refresh, because the message comes up during that call.
  Answers.Answer(ID::OK);
  form.Refresh();
  EXPECT_EQ(Answers.Texts().last(), u"正常/迟到/早退 颜色不能为白色,请检查！"_s);
  // With the white colour left in place, the next Refresh would stop at the same message.
  form.SetColour(1, QColor(232, 171, 203));

  // Back to the form's opening ticks, so that the picture shows the usual view.
  form.chkHideNormal->setChecked(false);
  form.chkHideNoDispose->setChecked(true);
  form.Refresh();
  EXPECT_LE(form.minimumSizeHint().width(), 1024);
  form.resize(1024, 768);
  EXPECT_FALSE(SaveScreenshot(&form, u"attendance_composite_form"_s).isEmpty());
}

// The generated test class derives from the fixture, so the call reaches the inherited member of
// the same name.
TEST_F(AttendanceTest, TheCalendarOfTheMonth) { TheCalendarOfTheMonth(); }
TEST_F(AttendanceOnPostgres, TheCalendarOfTheMonth) { TheCalendarOfTheMonth(); }

// The calendar paints only the cells in view: each scrolled view shows the
// same pixels as the whole calendar painted at once.
TEST_F(AttendanceTest, TheCalendarInViewMatchesTheWholeCalendar) {
  MonthOfClocks();
  TAttendanceCompositeForm form;
  // The month, all three workers and the row height have to be in place before the whole calendar
  // is painted, since the scrolled views are compared with that one picture.
  form.edtDateEhMonth->setDate(QDate(2024, 6, 1));
  form.chkHideNoDispose->setChecked(false);
  form.edtHeight->setText(u"60"_s);
  form.Refresh();
  // The form opens maximized, so it is set back to a normal window first; otherwise the small size
  // would not hold. The small size is what gives both scroll bars a range.
  form.setWindowState(Qt::WindowNoState);
  form.resize(700, 260);
  form.show();
  QApplication::processEvents();
  // Grabbing the inner widget paints all of it, including what the small window cuts off. It is
  // taken before any scrolling, while the headings and the worker column are still in their
  // natural places.
  const QImage whole = form.advsgMain->grab().toImage();
  QScrollBar *h = form.scroll->horizontalScrollBar(), *v = form.scroll->verticalScrollBar();
  // Without a range in both directions the five positions below would fall together and the
  // comparison would prove nothing.
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  // The four corners and one place in the middle. The odd 7 and 3 pixels are there so that the
  // view need not start on a cell's edge.
  for (const auto& [x, y] : {std::pair(0, 0), std::pair(h->maximum(), 0), std::pair(h->maximum() / 2 + 7, v->maximum() / 2 + 3),
                             std::pair(h->maximum(), v->maximum()), std::pair(0, v->maximum())}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    h->setValue(x);
    v->setValue(y);
    QWidget* port = form.scroll->viewport();
    const QImage shown = port->grab().toImage();
    // Both pictures are brought to RGB32, so that a difference in pixel format does not count as a
    // difference in colour.
    QImage want = whole.copy(QRect(QPoint(x, y), port->size())).convertToFormat(QImage::Format_RGB32);
    // The heading rows, the worker column and their corner stay in sight.
    {
      // The painter lives in its own block and is finished before the picture is compared.
      QPainter over(&want);
      // The heading is two rows of 26 pixels. It follows the sideways scroll but not the downward
      // one, so it is copied from the top at the same x.
      if (y > 0) over.drawImage(0, 0, whole.copy(QRect(x, 0, port->width(), 2 * 26)));
      // The worker column is 90 pixels wide and follows the downward scroll only, so it is copied
      // from the left edge at the same y.
      if (x > 0) over.drawImage(0, 0, whole.copy(QRect(0, y, 90, port->height())));
      // The corner comes last because the two strips above both paint over it with scrolled
      // content.
      if (x > 0 || y > 0) over.drawImage(0, 0, whole.copy(QRect(0, 0, 90, 2 * 26)));
    }
    const QImage got = shown.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(got.size(), want.size());
    // Gathers the differing pixels into one surrounding rectangle, so a failure names a region
    // once instead of reporting each pixel.
    QRect differ;
    for (int py = 0; py < got.height(); ++py)
      for (int px = 0; px < got.width(); ++px)
        if (got.pixel(px, py) != want.pixel(px, py)) differ |= QRect(px, py, 1, 1);
    EXPECT_TRUE(differ.isNull()) << "pixels differ in " << differ.x() << "," << differ.y() << " " << differ.width() << "x"
                                 << differ.height();
  }
  // Scrolled to the month's end, a double click on the worker's name in
  // sight opens his month.
  int openedCol = -1, openedRow = -1;
  // Replaces the form's own handler, so the double click is recorded and opens no detail.
  form.advsgMain->CellDoubleClicked = [&](int aCol, int aRow) { openedCol = aCol, openedRow = aRow; };
  h->setValue(h->maximum());
  v->setValue(0);
  // The point is in the coordinates of the whole calendar, whose visible left edge now lies at
  // h->maximum(). Twenty pixels further in is still inside the 90-pixel worker column. The click
  // must report column 0 and not the day that lies beneath the column at that place.
  const QPoint name(h->maximum() + 20, form.advsgMain->CellRect(0, 2).center().y());
  QTest::mouseClick(form.advsgMain, Qt::LeftButton, {}, name);
  QTest::mouseDClick(form.advsgMain, Qt::LeftButton, {}, name);
  EXPECT_EQ(std::pair(openedCol, openedRow), std::pair(0, 2));
}

// Builds the calendar straight from the tables, without a form, so the options can differ from the
// shop's opening hours. Build takes the five data sets by position.
TEST_F(AttendanceTest, ALeapFebruaryAndALeaveOverTheMonthEnd) {
  TClientDataSet workers, shifts, clocks, leaves, roster;
  auto db = TPacketService(FFixture->Server().Database());
  workers.SetData(db.Query(u"SELECT * FROM T_WORKER"_s));
  shifts.SetData(db.Query(u"SELECT * FROM T_SCHEDULE"_s));
  clocks.SetData(db.Query(u"SELECT * FROM T_ATTENDANCE"_s));
  leaves.SetData(db.Query(u"SELECT * FROM T_WORKERLEAVE"_s));
  roster.SetData(db.Query(u"SELECT * FROM T_DISPOSE"_s));
  TCalendarOptions o;
  // A day in the middle of the month: the calendar still covers February from the 1st to the 29th.
  o.Month = QDate(2024, 2, 14);
  o.DayStart = QTime(9, 0);
  o.DayEnd = QTime(22, 0);  // does not pass midnight: the day ends on its own date
  o.HideNoDispose = false;
  TAttendanceCalendar c;
  c.Build(o, workers, shifts, clocks, leaves, roster);
  EXPECT_EQ(c.DayCount(), 29);
  EXPECT_EQ(c.DayWindow(1), std::pair(At("2024-02-01 09:00"), At("2024-02-01 22:00")));
  EXPECT_EQ(WeekdayCaption(QDate(2024, 2, 4)), u"周日"_s);
  // Late outranks early whatever their order in the text, and either outranks normal. A bar at the
  // end does no harm, and a state without a mark of its own, such as "加班", gives None.
  for (const auto& [text, mark] : {std::pair{u"早退|迟到|"_s, TAttendanceMark::Late}, std::pair{u"正常|早退"_s, TAttendanceMark::Early},
                                   std::pair{u"暂停"_s, TAttendanceMark::Leave}, std::pair{u"加班"_s, TAttendanceMark::None}})
    EXPECT_EQ(AttendanceStateMark(text), mark) << text.toStdString();
}

TEST_F(AttendanceTest, TheOverviewsTextsAndItsDetail) {
  MonthOfClocks();
  // A3 becomes the only holder of the attendance title H2, so the title filter below must leave
  // exactly one row.
  Sql("UPDATE T_WORKER SET F_HEADSHIPID = 'H2' WHERE F_ARCHIVESID = 'A3'");
  Sql("UPDATE T_HEADSHIP SET F_ATTENDANCE = 1 WHERE F_ID = 'H2'");
  TAttendanceLookForm look;
  EXPECT_EQ(look.windowTitle(), u"考勤总报表"_s);
  EXPECT_FALSE(look.Rows().Active());  // empty until 刷新
  look.edtDateEhMonth->setDate(QDate(2024, 6, 1));
  look.Refresh();
  // A reference to the form's own data set, so it shows the effect of each later filter call.
  TClientDataSet& rows = look.Rows();
  // The overview lists the worker without a roster too, unlike the calendar as it opens.
  ASSERT_EQ(rows.RecordCount(), 3);
  ASSERT_TRUE(rows.Locate(u"F_WorkerID"_s, Variant(u"8"_s)));
  // The times of a day are joined by a space, and a state is added only when it is not normal. The
  // 01:50 clock is again counted to June 3.
  EXPECT_EQ(rows.FieldByName(u"F_3"_s)->AsString(), u"10:00 01:50早退"_s);
  EXPECT_EQ(rows.FieldByName(u"F_4"_s)->AsString(), u"10:20迟到 00:30早退"_s);
  EXPECT_TRUE(rows.FieldByName(u"F_5"_s)->AsString().isEmpty());  // an outing only
  EXPECT_EQ(rows.FieldByName(u"F_10"_s)->AsString(), u"请假"_s);
  // The same counts as the calendar's totals for this worker, written as text.
  EXPECT_EQ(rows.FieldByName(u"F_Remark"_s)->AsString(), u"考勤4次 迟到1次 早退2次 请假2.5天"_s);
  // The title filter: ticked titles, else every attendance title.
  look.cbbHeadShip->SetChecked(look.cbbHeadShip->findText(u"经理"_s), true);
  look.HeadShipChanged();
  EXPECT_EQ(rows.RecordCount(), 1);
  look.cbbHeadShip->SetChecked(look.cbbHeadShip->findText(u"经理"_s), false);
  look.HeadShipChanged();
  EXPECT_EQ(rows.RecordCount(), 3);
  look.Refresh();
  EXPECT_EQ(look.cbbHeadShip->ItemCount(), 2);  // each title once after two loads
  // The detail of the last day of a 30-day month.
  QDateTime start, end;
  QString worker;
  look.ShowDetail = [&](const QDateTime& s, const QDateTime& e, const QString& w) { start = s, end = e, worker = w; };
  // OpenDetail takes the worker from the current record, so the record is located first.
  rows.Locate(u"F_WorkerID"_s, Variant(u"9"_s));
  // Three columns stand before the days, so day 1 is column 3 and day 30 is column 32.
  look.OpenDetail(32);
  EXPECT_EQ(std::tuple(start, end, worker), std::tuple(At("2024-06-30 10:00"), At("2024-07-01 02:00"), u"9"_s));
  EXPECT_LE(look.minimumSizeHint().width(), 1024);
  // 工号, 姓名 and 合计 stay at the left as the days scroll by (they
  // scrolled away), and a double click on them opens the month's detail.
  look.show();
  QCoreApplication::processEvents();
  QTableView* grid = look.cxgrdDispose;
  // A second table laid over the left of the grid, found by its object name.
  auto* frozen = look.findChild<QTableView*>(u"cxgrdDisposeFrozen"_s);
  ASSERT_TRUE(frozen);
  // Both bars go to their ends, because at rest the overlay and the grid's own first columns would
  // look the same.
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(frozen->isVisible());
  QStringList shown;
  for (int c = 0; c < frozen->model()->columnCount(); ++c)
    if (!frozen->isColumnHidden(c)) shown << frozen->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(shown, (QStringList{u"工号"_s, u"姓名"_s, u"合计"_s}));
  // The overlay must cover exactly the three columns it repeats: wider would hide days, narrower
  // would show a part of the columns behind it.
  EXPECT_EQ(frozen->width(), grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2));
  EXPECT_EQ(frozen->geometry().left(), grid->viewport()->geometry().left());
  // If the two tables did not scroll down together, names would stand beside another worker's
  // days.
  EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
  // Cleared so that the values caught from the call for day 30 cannot pass for the result of the
  // double click.
  start = end = QDateTime();
  const QModelIndex name = frozen->model()->index(0, 1);
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(name).center());
  QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(name).center());
  EXPECT_EQ(std::tuple(start, end), std::tuple(At("2024-06-01 10:00"), At("2024-07-01 02:00")));
  look.close();
}

// The month's calendar and overview take the whole screen as they open;
// the other report windows fit a 1024x768 one.
TEST_F(AttendanceTest, TheReportWindowsOpenToTheScreen) {
  // With the month filled in, the windows are measured with real rows rather than empty grids.
  MonthOfClocks();
  {
    TAttendanceCompositeForm calendar;
    TAttendanceLookForm look;
    for (TBaseForm* w : {static_cast<TBaseForm*>(&calendar), static_cast<TBaseForm*>(&look)}) {
      // Checked before show, so the state must already be set when the window is built.
      EXPECT_TRUE(w->windowState() & Qt::WindowMaximized) << w->windowTitle().toStdString();
      w->show();
      EXPECT_EQ(w->size(), w->screen()->availableGeometry().size()) << w->windowTitle().toStdString();
      w->close();
    }
  }
  TAttendanceAmplyForm detail;
  TAttendanceSumForm summary;
  TATTLogForm log;
  ExpectFitsSmallScreen(detail, "detail");
  ExpectFitsSmallScreen(summary, "summary");
  ExpectFitsSmallScreen(log, "deviceLog");
}

TEST_F(AttendanceTest, TheDetailOfOneWorker) {
  MonthOfClocks();
  // Minutes late or early.
  struct Case {
    QString state;
    // An empty onTime means the clock has no recorded due time; the shift's time is then used
    // instead.
    const char *at, *onTime;
    QTime shift, off;
    bool mode;
    // No value is different from 0: a normal clock has no minutes at all, even when it came five
    // minutes after the due time.
    std::optional<int> minutes;
  };
  // A clock at 00:10 for a 23:00 shift counts from the evening before, which makes 70 minutes.
  // Leaving at 23:30 when the shift ends at 00:30 counts to the next date, which makes 60. The
  // last two cases measure an early leave against the off time.
  for (const Case& x : {Case{u"正常"_s, "2024-06-03 10:05", "2024-06-03 10:00", {}, {}, false, std::nullopt},
                        Case{u"迟到"_s, "2024-06-03 10:20", "2024-06-03 10:00", {}, {}, false, 20},
                        Case{u"迟到"_s, "2024-06-04 00:10", "", QTime(23, 0), {}, false, 70},
                        Case{u"迟到"_s, "2024-06-04 10:15", "", QTime(10, 0), {}, false, 15},
                        Case{u"早退"_s, "2024-06-04 21:30", "", QTime(10, 0), QTime(22, 0), true, 30},
                        Case{u"早退"_s, "2024-06-04 23:30", "", QTime(10, 0), QTime(0, 30), true, 60}}) {
    SCOPED_TRACE(x.at);
    EXPECT_EQ(AttendanceMinute(x.state, At(x.at), *x.onTime ? At(x.onTime) : QDateTime(), x.shift, x.off, x.mode), x.minutes);
  }

  TAttendanceAmplyForm detail;
  EXPECT_EQ(detail.windowTitle(), u"考勤综合历程"_s);
  // This period holds A1's five clocks and the start of his leave on June 10 at 10:00.
  detail.edtStartDate->setDateTime(At("2024-06-03 10:00"));
  detail.edtEndDate->setDateTime(At("2024-06-11 10:00"));
  // A number is looked up once as Enter leaves it: an unknown one keeps the
  // focus, a known one loads and the focus moves on.
  Sql("UPDATE T_WORKER SET F_TRUENAME = '王小八', F_STARTWORKINGDATE = '2024-06-01 00:00:00.000' WHERE F_ARCHIVESID = 'A1'");
  detail.show();
  // Key presses and focus checks need the window to be the active one.
  QApplication::setActiveWindow(&detail);
  EXPECT_TRUE(detail.dbeWorkerID->hasFocus()) << "the number box has the focus as the window shows";
  QTest::keyClicks(detail.dbeWorkerID, u"77"_s);
  // Emptied so that the list compared below holds this lookup's message alone.
  Answers.Clear();
  Answers.Answer(ID::OK);
  QTest::keyClick(detail.dbeWorkerID, Qt::Key_Return);
  EXPECT_EQ(Answers.Texts(), QStringList{u"该工号不存在!"_s});
  EXPECT_TRUE(detail.dbeWorkerID->hasFocus());
  // Selects the rejected 77, so that typing 8 replaces it instead of making 778.
  detail.dbeWorkerID->selectAll();
  QTest::keyClicks(detail.dbeWorkerID, u"8"_s);
  QTest::keyClick(detail.dbeWorkerID, Qt::Key_Return);
  EXPECT_FALSE(detail.dbeWorkerID->hasFocus());
  // Still the one message from 77: the known number raised none.
  EXPECT_EQ(Answers.Texts().size(), 1);
  EXPECT_EQ(detail.lblName->text(), u"员工8"_s);
  // The record's true name, sex and days since the start of work.
  EXPECT_EQ(std::tuple(detail.lblTrueName->text(), detail.lblSex->text(), detail.lblWorkerDay->text()),
            std::tuple(u"王小八"_s, u"女"_s, u"9"_s));
  // The outing is listed here, although the calendar leaves it out.
  EXPECT_EQ(detail.Clocks().RecordCount(), 5);
  ASSERT_TRUE(detail.Clocks().Locate(u"F_ID"_s, Variant(u"C3"_s)));
  // C3 was due at 10:00 and made at 10:20.
  EXPECT_EQ(detail.Clocks().FieldByName(u"F_Minute"_s)->AsInteger(), 20);
  EXPECT_EQ(detail.Leaves().RecordCount(), 1);  // begins within the period
  // The clock and due times show whole, the clock numbers too.
  const QTableView* clocks = detail.grdAttendance;
  for (int c : {3, 4}) EXPECT_GE(clocks->columnWidth(c), MomentWidth(clocks)) << c;
  EXPECT_GE(clocks->columnWidth(0), WidthToShow(clocks, u"001-KQ00128"_s));
  for (int c : {0, 1, 2}) EXPECT_GE(detail.grdLeave->columnWidth(c), MomentWidth(detail.grdLeave)) << c;
  // With no calendar window open, the detail falls back on colours of its own.
  EXPECT_EQ(detail.MinuteColour(u"迟到"_s), QColor(Qt::red));
  EXPECT_EQ(detail.MinuteColour(u"早退"_s), QColor(128, 0, 128));
  {
    TAttendanceCompositeForm calendar;  // open: its colours
    calendar.SetColour(1, QColor(1, 2, 3));
    EXPECT_EQ(detail.MinuteColour(u"迟到"_s), QColor(1, 2, 3));
  }
  // A period that starts inside a leave shows it; one starting at its end does not.
  detail.edtStartDate->setDateTime(At("2024-06-11 10:00"));
  // The leave runs from June 10, 10:00 to June 12, 12:00, so it began before this period but
  // reaches into it.
  detail.edtEndDate->setDateTime(At("2024-06-13 10:00"));
  detail.Refresh();
  EXPECT_EQ(detail.Leaves().RecordCount(), 1);
  // The start equals the end of the leave to the minute, so the comparison must leave out equal
  // times.
  detail.edtStartDate->setDateTime(At("2024-06-12 12:00"));
  detail.Refresh();
  EXPECT_EQ(detail.Leaves().RecordCount(), 0);
  EXPECT_EQ(detail.edtSyc->text(), u"0"_s);  // no start-of-work date
  detail.dbeWorkerID->clear();
  Answers.Answer(ID::OK);
  detail.Refresh();
  EXPECT_EQ(Answers.Texts().last(), u"请输入员工工号！"_s);
}

// First the fixed number of expected clocks, then the roster's. All four clocks of A1 belong to
// the working day of June 10, though two of them are dated June 11.
TEST_F(AttendanceTest, TheSummaryAgainstTheExpectedClocks) {
  SetNow(TDateTime::EncodeDateTime(2024, 6, 20, 12, 0, 0));
  Clock("D1", "A1", "2024-06-10 09:00:00", "2024-06-10 10:00:00", "正常", 1);
  Clock("D2", "A1", "2024-06-10 20:00:00", "2024-06-10 22:00:00", "早退", 0);  // the day's latest clock
  Clock("D3", "A1", "2024-06-11 05:30:00", "2024-06-11 02:00:00", "迟到", 1);  // the working day of the 10th
  Clock("D4", "A2", "2024-06-18 10:00:00", "2024-06-18 10:00:00", "正常", 1);  // 50 hours back
  Clock("D5", "A1", "2024-06-11 01:00:00", "2024-06-11 02:00:00", "正常", 0);
  // The roster stays empty for the first half, where the expected number comes from ExpectedTimes.
  TClientDataSet workers, clocks, roster;
  auto db = TPacketService(FFixture->Server().Database());
  // Numbers are sorted as text, so the rows come as "10", "8", "9" and the indexes below follow
  // that order.
  workers.SetData(db.Query(u"SELECT F_ID, F_NAME, F_SHOPID, F_ARCHIVESID FROM T_WORKER ORDER BY F_ID"_s));
  clocks.SetData(db.Query(u"SELECT * FROM T_ATTENDANCE ORDER BY F_DATETIME"_s));
  TAttendanceSumInput in;
  in.Start = At("2024-06-01 00:00");
  in.End = QDateTime(QDate(2024, 6, 20), QTime(23, 59, 59));
  in.ExpectedTimes = 20;
  in.Now = At("2024-06-20 12:00");
  std::vector<TAttendanceSumRow> rows = FillAttendanceSum(in, workers, clocks, roster);
  ASSERT_EQ(rows.size(), 3u);  // "10", "8", "9"
  const TAttendanceSumRow& none = rows[0];
  // A worker without a clock still gets a row: 20 expected less 0 made leaves 20, and the days
  // without attendance are 19 rather than 0.
  EXPECT_EQ(std::tuple(none.WorkTimes, none.NotWorkTimes, none.WorkingDay, none.NotAttendanceDays), std::tuple(0., 20., 0, 19.));
  const TAttendanceSumRow& a1 = rows[1];
  EXPECT_EQ(std::tuple(a1.WorkTimes, a1.LaterTimes, a1.EarlyTimes, a1.WorkingDay), std::tuple(4., 1., 1., 1));
  // From 05:30 on June 11 to noon on June 20 is nine days and some hours; whole days count.
  EXPECT_EQ(a1.NotAttendanceDays, 9.);
  {
    // The last clock is the latest of the last day with clocks: 05:30, not 01:00.
    TAttendanceSumInput early = in;
    // At 03:00 the two candidates differ: from 05:30 on June 11 not quite nine days have passed,
    // which gives 8, while from 01:00 it would be 9.
    early.Now = At("2024-06-20 03:00");
    EXPECT_EQ(FillAttendanceSum(early, workers, clocks, roster)[1].NotAttendanceDays, 8.);
  }
  // The limit must be exceeded and not just reached: 50 hours are two whole days, which shows for
  // a limit of 1 but not of 2.
  EXPECT_FALSE(AttendanceReminderShows(rows[2], 2));  // two whole days back
  EXPECT_TRUE(AttendanceReminderShows(rows[2], 1));

  // The expected clocks from the roster: 2 a day of "上下班", 1 of another shift.
  Sql("UPDATE T_DISPOSE SET F_5 = 'S2', F_6 = NULL WHERE F_WORKID = 'A1'");
  // The range touches two months, and the result names the type of each day's shift in fields such
  // as F_TYPE1.
  roster.SetData(TDisposeRuleClient().GetByBetweenMonth(TDateTime::EncodeDate(2024, 5, 20), TDateTime::EncodeDate(2024, 6, 10)));
  EXPECT_EQ(roster.FieldByName(u"F_TYPE1"_s)->AsString(), u"上下班"_s);
  // From here the roster gives the expected number, and the 20 set above no longer counts.
  in.AttendanceMode = true;
  in.Start = At("2024-05-20 00:00");
  // The end leaves out the two clocks dated June 11, so A1 has two made. Expected are 17, which
  // leaves 15 missing.
  in.End = QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59));
  rows = FillAttendanceSum(in, workers, clocks, roster);
  EXPECT_EQ(rows[1].NotWorkTimes, 2 * 8 + 1 - 2.);  // days 1-4 and 7-10 twice, day 5 once; two clocks on the 10th
}

TEST_F(AttendanceTest, TheSummaryWindowInReminderMode) {
  // At the fixed present of June 10, 12:00, this clock is two whole days old and the next one a
  // single day.
  Clock("D4", "A2", "2024-06-08 10:00:00", "2024-06-08 10:00:00", "正常", 1);
  Clock("D5", "A1", "2024-06-09 11:00:00", "2024-06-09 10:00:00", "迟到", 1);
  TAttendanceSumForm form;
  EXPECT_EQ(form.windowTitle(), u"考勤统计报表"_s);
  // The form loads in the background, so its rows are read only after Loading turns false, with 20
  // seconds as the limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
  EXPECT_EQ(form.edtTimes->text(), u"31"_s);
  EXPECT_EQ(form.Sum().RecordCount(), 3);
  {
    // Every column reads whole, the last one too, within the window as it opens.
    form.show();
    const QHeaderView* header = form.grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      const QString caption = form.grid->model()->headerData(c, Qt::Horizontal).toString();
      EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_EQ(header->model()->headerData(header->count() - 1, Qt::Horizontal).toString(), u"距上次考勤(天)"_s);
    // The columns together must fit the visible part of the grid, so that the last one needs no
    // scrolling.
    EXPECT_LE(header->length(), form.grid->viewport()->width());
    form.hide();
  }
  // The mode and the limit are set before ApplyReminder, which reads them. Worker 8 has one whole
  // day and does not exceed the limit of 1, so 9 and 10 remain.
  form.IsAWokeShow = true;
  form.edtDay->setText(u"1"_s);
  form.ApplyReminder();
  EXPECT_EQ(form.Sum().RecordCount(), 2);  // "8" clocked a day ago
  form.IsAWokeShow = false;
  // The reminder works through the data set's filter; switching it off brings all rows back before
  // printing.
  form.Sum().SetFiltered(false);
  QDir().mkpath(WexoAppPath() + u"/Report"_s);
  // QFile::copy does not overwrite, so a file left by an earlier run would make the copy fail.
  QFile::remove(WexoAppPath() + u"/Report/AttendanceSum.fr3"_s);
  ASSERT_TRUE(QFile::copy(TestReportDir() + u"/AttendanceSum.fr3"_s, WexoAppPath() + u"/Report/AttendanceSum.fr3"_s));
  // Compared with null only. The report belongs to the form, so the pointer is not followed after
  // Print returns.
  TReport* printed = nullptr;
  form.ShowPrint = [&](TReport& r) { printed = &r; };
  form.Print();
  EXPECT_NE(printed, nullptr);
  EXPECT_LE(form.minimumSizeHint().width(), 1024);
  form.resize(1024, 768);
  EXPECT_FALSE(SaveScreenshot(&form, u"attendance_sum_form"_s).isEmpty());
}

TEST_F(AttendanceTest, TheDeviceLogWithTheSimulatedClockMachine) {
  // Number 7 on the clock machine now stands for worker 8 of shop 001.
  Sql("UPDATE T_WORKER SET F_ATTID = 7 WHERE F_ARCHIVESID = 'A1'");
  // The same device number at another shop is another worker's.
  Sql("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_ATTID) VALUES ('B1', '31', '他店员工', '正常', '002', 7)");
  QString message;
  // With the simulation switched off no machine is found, which gives -1 and a message, different
  // from a machine with 0 records.
  TIniFile(WexoAppPath() + u"System.ini"_s).WriteBool(u"Attendance"_s, u"Simulated"_s, false);
  EXPECT_EQ(SendAttendanceRecords(u"001"_s, message), -1);
  EXPECT_EQ(message, u"未找到考勤机,请检查考勤机是否连接!"_s);
  TIniFile(WexoAppPath() + u"System.ini"_s).WriteBool(u"Attendance"_s, u"Simulated"_s, true);
  TSimulatedAttendanceDevice* device = SimulatedAttendanceDevice();
  // Drops punches left from earlier use, so that exactly the two below are sent.
  device->Reset();
  device->Punch(7, TDateTime::EncodeDateTime(2024, 6, 9, 10, 0, 0));
  // No worker has number 8 on the machine, so this punch is sent as well but ends up as a failed
  // row in the log.
  device->Punch(8, TDateTime::EncodeDateTime(2024, 6, 9, 10, 5, 0), 0);
  EXPECT_EQ(SendAttendanceRecords(u"001"_s, message), 2) << message.toStdString();
  // Sent records are removed from the machine, so a second call would not send them again.
  EXPECT_TRUE(device->ReadRecords().empty());
  // The setting lives in a file that outlasts this test, so it is switched off again.
  TIniFile(WexoAppPath() + u"System.ini"_s).WriteBool(u"Attendance"_s, u"Simulated"_s, false);

  // The default period: a month back from the business date.
  for (const auto& [now, start, end] :
       {std::tuple{"2024-06-15 01:30", "2024-05-14 10:00", "2024-06-15 02:00"},
        std::tuple{"2024-06-15 12:00", "2024-05-15 10:00", "2024-06-16 02:00"}})
    EXPECT_EQ(DeviceLogPeriod(At(now), QTime(10, 0), QTime(2, 0)), std::pair(At(start), At(end))) << now;
  // These hours do not pass midnight, so 08:00 is not counted to the day before, even though the
  // shop is not open yet. Above, 01:30 still belongs to June 14.
  EXPECT_EQ(DeviceLogPeriod(At("2024-06-15 08:00"), QTime(9, 0), QTime(22, 0)),
            std::pair(At("2024-05-15 09:00"), At("2024-06-15 22:00")));

  // A stored layout would replace the widths the window chooses itself, which are what is measured
  // here.
  QFile::remove(WexoAppPath() + u"GridIni/ExLogForm.ini"_s);
  TATTLogForm log;
  EXPECT_EQ(log.windowTitle(), u"考勤日志浏览"_s);
  // Matching by machine number alone would find number 7 at both shops and list its punch twice.
  ASSERT_EQ(log.Rows().RecordCount(), 2);  // each record once
  {
    // Without a stored layout every column, the state and the remark too,
    // reads within the window as it opens; the time whole.
    log.show();
    const QHeaderView* header = log.cxgrdMain->horizontalHeader();
    EXPECT_LE(header->length(), log.cxgrdMain->viewport()->width());
    const int time = qobject_cast<const TDataSetModel*>(log.cxgrdMain->model())->ColumnOf(u"F_DATETIME"_s);
    EXPECT_GE(header->sectionSize(time), WidthToShow(log.cxgrdMain, u"2024-06-09 10:05:00"_s));
    log.hide();
  }
  log.Rows().First();
  EXPECT_EQ(log.Rows().FieldByName(u"F_WORKERID"_s)->AsString(), u"8"_s);
  EXPECT_EQ(log.Rows().FieldByName(u"F_STATE"_s)->DisplayText(), u"成功"_s);
  log.Rows().Next();
  // The punch of the unknown number: the row is kept, with the failure shown and no worker.
  EXPECT_EQ(log.Rows().FieldByName(u"F_STATE"_s)->DisplayText(), u"失败"_s);
  EXPECT_TRUE(log.Rows().FieldByName(u"F_WORKERID"_s)->AsString().isEmpty());
  EXPECT_LE(log.minimumSizeHint().width(), 1024);
  TAttendanceAmplyForm detail;
  EXPECT_LE(detail.minimumSizeHint().width(), 1024);
  log.edtWorkerId->setText(u"8"_s);
  log.Refresh();
  EXPECT_EQ(log.Rows().RecordCount(), 1);
  // The pop-up's 导出Excel writes the list as the button does.
  QAction* excel = nullptr;
  for (QAction* a : log.findChild<TcxGridMenuPool*>()->GridMenu()->actions())
    if (a->text() == u"导出Excel"_s) excel = a;
  ASSERT_TRUE(excel);
  // The process id keeps test runs that share the temporary directory from writing to the same
  // file.
  const QString file = QDir::temp().filePath(u"wexo_attlog_%1.xlsx"_s.arg(QCoreApplication::applicationPid()));
  // Stands in for the file dialog, so the menu action runs through to writing the file.
  log.AskExportFile = [&] { return file; };
  excel->trigger();
  EXPECT_GT(QFileInfo(file).size(), 0);
  QFile::remove(file);
}

TEST_F(AttendanceTest, TheClockReportCondensedAndItsPeriods) {
  // "本月" runs to the end of the business day in progress, as in the
  // report windows: before 02:00 the day of the 9th, after it the 10th's.
  for (const auto& [item, now, close, start, end] :
       {std::tuple{u"当日"_s, "2024-06-10 01:00", 2, "2024-06-09 10:00", "2024-06-10 02:00"},
        std::tuple{u"昨日"_s, "2024-06-10 01:00", 2, "2024-06-08 10:00", "2024-06-09 02:00"},
        std::tuple{u"本月"_s, "2024-06-10 01:00", 2, "2024-06-01 10:00", "2024-06-10 02:00"},
        std::tuple{u"本月"_s, "2024-06-10 15:00", 2, "2024-06-01 10:00", "2024-06-11 02:00"},
        std::tuple{u"本月"_s, "2024-06-10 15:00", 22, "2024-06-01 10:00", "2024-06-10 22:00"}})
    EXPECT_EQ(DayClockPeriod(item, At(now), QTime(10, 0), QTime(close, 0)), std::pair(At(start), At(end)))
        << item.toStdString() << " " << now << " " << close;
  // On the first of the month both periods begin and end with the same business day.
  EXPECT_EQ(DayClockPeriod(u"本月"_s, At("2024-06-01 12:00"), QTime(10, 0), QTime(2, 0)),
            DayClockPeriod(u"当日"_s, At("2024-06-01 12:00"), QTime(10, 0), QTime(2, 0)));

  TClientDataSet goods;
  goods.FieldDefs().Add(u"F_ID"_s, ftString, 10);
  goods.FieldDefs().Add(u"F_NAME"_s, ftString, 20);
  goods.FieldDefs().Add(u"F_FALLTIME"_s, ftInteger);
  goods.FieldDefs().Add(u"F_ISSMALL"_s, ftInteger);
  goods.CreateDataSet();
  // The last value is the small-item mark. G1 counts in the totals, while G2 is small and appears
  // in the detail text only.
  goods.AppendRecord({Variant(u"G1"_s), Variant(u"足疗"_s), Variant(60), Variant(0)});
  goods.AppendRecord({Variant(u"G2"_s), Variant(u"修甲"_s), Variant(30), Variant(1)});
  // An item without its small-item mark counts (the condensing stopped at it).
  goods.AppendRecord({Variant(u"G3"_s), Variant(u"采耳"_s), Variant(20), Variant()});
  TClientDataSet report;
  // After number and name, a column is named by item and kind, as in "G1|点钟". The values of the
  // record below follow the order of these columns.
  for (const QString& f : {u"工号"_s, u"姓名"_s}) report.FieldDefs().Add(f, ftString, 10);
  for (const QString& f : {u"G1|点钟"_s, u"G1|排钟"_s, u"G2|点钟"_s, u"G1|推荐"_s, u"G1|推荐排钟"_s, u"售卡|次数"_s, u"G3|加钟"_s})
    report.FieldDefs().Add(f, ftFloat);
  report.CreateDataSet();
  report.AppendRecord({Variant(u"8"_s), Variant(u"员工8"_s), Variant(1.), Variant(2.), Variant(1.), Variant(1.), Variant(1.), Variant(3.),
                       Variant(1.)});
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    TClientDataSet r;
    // Condensing changes the data set in place, so each pass works on its own copy.
    r.SetData(report.Data());
    CondenseClockReport(r, goods, {u"点钟"_s, u"排钟"_s, multi});
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName(u"工号"_s)->AsString(), u"8"_s);
    // G1 gives 1 and 2 and G3 gives 1, which makes 4. The small item's 1 and the two
    // recommendation columns are not added.
    EXPECT_EQ(r.FieldByName(u"总钟数"_s)->AsFloat(), 4.);  // the small item only in the text
    EXPECT_EQ(r.FieldByName(u"总点钟数"_s)->AsFloat(), 1.);
    EXPECT_EQ(r.FieldByName(u"总排钟数"_s)->AsFloat(), 2.);
    EXPECT_EQ(r.FieldByName(u"总加钟数"_s)->AsFloat(), 1.);
    // This column belongs to no item and is carried over unchanged.
    EXPECT_EQ(r.FieldByName(u"售卡|次数"_s)->AsFloat(), 3.);
    // The last option decides how a recommendation is written: "推排" with it and "推" without it.
    // Both have the value 1, so the label is what tells them apart.
    EXPECT_EQ(r.FieldByName(u"钟数明细"_s)->AsString(),
              multi ? u"足疗-点(1),足疗-排(2),修甲-点(1),足疗-推排(1),采耳-加(1)"_s
                    : u"足疗-点(1),足疗-排(2),修甲-点(1),足疗-推(1),采耳-加(1)"_s);
  }
}

// Uses its own server and module instead of the fixture above, so the globals it sets are put back
// by hand at the end. It checks that the demo data agree with the calendar, the summary, the
// device log and the rewards.
TEST(DemoAttendanceTest, TheDemoShopsMonthOfClocksRewardsAndDeviceRecords) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 12, 0, 0);
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  // The demo data are built around this fixed present, so the days and counts expected below do
  // not move with the real date.
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  UserPopedom = QString(300, u'6');
  SystemParameter.BusinessStartTime = u"08:00:00"_s;
  SystemParameter.BusinessEndTime = u"02:00:00"_s;
  TDialogAnswerer answers;
  // The two data sets are filled by hand before a form is built.
  module.cdsSchedule()->SetData(TPacketService(fixture.Server().Database())
                                  .Query(u"SELECT F_ID, F_NAME, F_TYPE, F_TIME FROM T_SCHEDULE"_s));
  module.cdsWorkerAllNatural()->SetData(TPacketService(fixture.Server().Database()).Query(u"SELECT * FROM T_WORKER"_s));
  {
    TAttendanceCompositeForm calendar;
    calendar.edtDateEhMonth->setDate(QDate(2024, 5, 1));
    calendar.Refresh();
    const TAttendanceCalendar& c = calendar.Calendar();
    ASSERT_EQ(c.Workers().size(), 11u);  // the technicians of the queue, all rostered
    // Finds a row by the worker's number, so the checks do not depend on the order of the rows.
    // For a missing number it records a failure and returns 0, which keeps the index valid for the
    // checks that follow.
    auto row = [&](const char* aNumber) {
      for (size_t r = 0; r < c.Workers().size(); ++r)
        if (c.Workers()[r].Number == QString::fromLatin1(aNumber)) return int(r);
      ADD_FAILURE() << aNumber;
      return 0;
    };
    const int t04 = row("04"), t05 = row("05"), t06 = row("06");
    // On their roster days: 05 late on the 5th, 15th, 20th and 25th (the
    // 10th and 30th are rest days; on leave the 10th and 11th), 06 early on
    // the 7th, 14th, 21st and 28th; the history clocks in none of them.
    EXPECT_EQ(c.Cell(t05, 32).LaterCount, 4);
    EXPECT_EQ(c.Cell(t06, 32).EarlyCount, 4);
    EXPECT_EQ(c.Cell(t05, 11).Mark, TAttendanceMark::Leave);
    // 22 roster days, on and off.
    EXPECT_EQ(c.Cell(t04, 32).AttendanceCount, 44);
  }
  {
    // The summary of the last 31 days against the roster: the history
    // clocks in the others on their shift days only, so no one has clocked
    // more than expected.
    TPacketService db(fixture.Server().Database());
    TClientDataSet workers, clocks, roster;
    workers.SetData(db.Query(u"SELECT F_ID, F_NAME, F_SHOPID, F_ARCHIVESID FROM T_WORKER WHERE F_SHOPID = '001' "
                             "AND F_STATE = '正常' ORDER BY F_ID"_s));
    clocks.SetData(db.Query(u"SELECT * FROM T_ATTENDANCE WHERE F_DATETIME >= '2024-05-25' ORDER BY F_DATETIME"_s));
    // The roster covers the same dates as the clocks and the period below; a shorter one would
    // expect too few clocks and could turn the difference negative.
    roster.SetData(TDisposeRuleClient().GetByBetweenMonth(TDateTime::EncodeDate(2024, 5, 25), TDateTime::EncodeDate(2024, 6, 24)));
    TAttendanceSumInput in;
    in.AttendanceMode = true;
    in.Start = QDateTime(QDate(2024, 5, 25), QTime(0, 0));
    in.End = QDateTime(QDate(2024, 6, 24), QTime(23, 59, 59));
    in.Now = now.toQDateTime();
    const std::vector<TAttendanceSumRow> rows = FillAttendanceSum(in, workers, clocks, roster);
    ASSERT_GE(rows.size(), 11u);
    double worked = 0;
    for (const TAttendanceSumRow& r : rows) {
      // Expected less made: a negative number would mean clocks on days without a shift.
      EXPECT_GE(r.NotWorkTimes, 0.) << r.WorkerID.toStdString() << " " << r.WorkTimes;
      worked += r.WorkTimes;
    }
    // Guards the loop above, which would also pass if there were no clocks at all.
    EXPECT_GT(worked, 200.);
  }
  TATTLogForm log;
  EXPECT_EQ(log.Rows().RecordCount(), 6);
  THortativeBrowseForm rewards;
  EXPECT_TRUE(rewards.Rows().Locate(u"F_REASON"_s, Variant(u"客人表扬"_s)));
  // The module is local to this test, so the global pointer must not outlive it.
  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SystemParameter.BusinessStartTime.clear();
  SystemParameter.BusinessEndTime.clear();
  // Both clocks were fixed for the demo shop; left in place, they would hold later tests at June
  // 24, 2024.
  SetRoutineClock(nullptr);
  SetServerNow(nullptr);
}
