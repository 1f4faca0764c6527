// The floor service reports over the in-process server, on SQLite and
// PostgreSQL: cleanings with their minutes and the cleaners' efficiency,
// room calls with their response and the staff's efficiency (an empty one
// for no call), tea lines with their service minutes and the deliverers'
// efficiency, with the room, worker and goods codes shown; and the figures
// the windows compute, as a table.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reports/engines/service_figures.h"
#include "reports/reports_module.h"
#include "reports/minister_report_forms.h"
#include "reports/service_report_forms.h"
#include "reports/ticket_detail_form.h"
#include "tests/reports/report_fixture.h"

namespace {

// Feeds both the table and the bounds of the figures below; the texts are plain ASCII, so Latin-1
// decoding loses nothing.
TDateTime At(const char* aText) { return TDateTime::StrToDateTime(QString::fromLatin1(aText)); }

TEST(ServiceFigures, MinutesEfficienciesMarksAndDays) {
  using namespace service_figures;
  // The two times may come in either order: 10:00:00 and 10:12:30 lie 12 minutes 30 seconds apart,
  // which is 12.5 both ways and never -12.5.
  EXPECT_DOUBLE_EQ(CleaningMinutes(At("2024-05-01 10:00:00"), At("2024-05-01 10:12:30")), 12.5);
  EXPECT_DOUBLE_EQ(CleaningMinutes(At("2024-05-01 10:12:30"), At("2024-05-01 10:00:00")), 12.5);
  // A cleaning without an end counts as 0 minutes, a real number. The response and service minutes
  // below give no value in the same case, so the three are not interchangeable.
  EXPECT_DOUBLE_EQ(CleaningMinutes(At("2024-05-01 10:00:00"), std::nullopt), 0);
  // 3 minutes 20 seconds is 3.333... minutes. EXPECT_DOUBLE_EQ allows only a few units in the last
  // place, so the rounding to two decimals is part of what is checked; an unrounded result would
  // fail.
  EXPECT_DOUBLE_EQ(*ResponseMinutes(At("2024-05-01 14:00:00"), At("2024-05-01 14:03:20")), 3.33);
  EXPECT_FALSE(ResponseMinutes(At("2024-05-01 14:00:00"), std::nullopt).has_value());
  // 25 minutes over 3 pieces is 8.333..., rounded to 8.33. A count of zero gives no value instead
  // of a division by zero.
  EXPECT_DOUBLE_EQ(*Efficiency(25, 3), 8.33);
  EXPECT_FALSE(Efficiency(25, 0).has_value());
  EXPECT_DOUBLE_EQ(*ServiceMinutes(At("2024-05-01 20:00:00"), At("2024-05-01 20:07:30")), 7.5);
  EXPECT_FALSE(ServiceMinutes(At("2024-05-01 20:00:00"), std::nullopt).has_value());
  // The factor 1 must keep the fen exactly, which is why the amount is compared as text with two
  // decimals. The factor 0.5 halves 10 to 5, and 0 gives a zero amount, not an empty one.
  EXPECT_EQ(TimedValue(1, Currency::parse(QStringLiteral("12345.67"))).toFixed(2), QStringLiteral("12345.67"));
  EXPECT_EQ(TimedValue(0.5, Currency(10)), Currency(5));
  EXPECT_EQ(TimedValue(0, Currency(88)), Currency());
  // Only the value 1 carries a mark in the first two columns; 2 is blank again, so the marks do
  // not test for "not zero". The value 3 lies past the known pay states and gives an empty name.
  const struct {
    int value;
    const char16_t *present, *check, *state;
  } marks[] = {{0, u"", u"", u"生成订单"}, {1, u"送", u"√", u"付款流程中"}, {2, u"", u"", u"付款完成"}, {3, u"", u"", u""}};
  for (const auto& m : marks) {
    EXPECT_EQ(PresentMark(m.value), QString::fromUtf16(m.present)) << m.value;
    EXPECT_EQ(CheckMark(m.value), QString::fromUtf16(m.check)) << m.value;
    EXPECT_EQ(PayStateName(m.value), QString::fromUtf16(m.state)) << m.value;
  }
  // The semicolon goes in before an entry once the text so far is not empty. A leading empty
  // number therefore leaves no trace, while a trailing one leaves its semicolon: "", "139...", ""
  // ends in one ";". An empty number between two others leaves two of them, "1;;2".
  EXPECT_EQ(SmsNumbers({QString(), QStringLiteral("13900000001"), QString()}), QStringLiteral("13900000001;"));
  EXPECT_EQ(SmsNumbers({QStringLiteral("1"), QString(), QStringLiteral("2")}), QStringLiteral("1;;2"));
  QString start, end;
  // The closing time decides the day of the end: 02:00 is earlier than the opening at 10:00, so it
  // falls on the next day, June 2. In the second call 23:00 is later than 09:00 and the end stays
  // on June 1.
  BusinessDayOf(QDate(2024, 6, 1), QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), start, end);
  EXPECT_EQ(start, QStringLiteral("2024-06-01 10:00:00"));
  EXPECT_EQ(end, QStringLiteral("2024-06-02 02:00:00"));
  BusinessDayOf(QDate(2024, 6, 1), QStringLiteral("09:00:00"), QStringLiteral("23:00:00"), start, end);
  EXPECT_EQ(end, QStringLiteral("2024-06-01 23:00:00"));
}

// The checks stand in member functions, not in the TEST_F bodies, so that the same checks run on
// either database: the tests at the end only call them. They share the rows written once for the
// suite, and their counts, sums and footers are worked out from those rows.
class ServiceReports : public ReportWorkstationTest {
 protected:
  // Runs once for each suite, after the base fixture has built its own data, since the later
  // statements update and refer to lines of that fixture such as B1-L1. A row added here for shop
  // 001 on 2024-05-01 can shift the expected counts and footers of several checks.
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // D1 takes 12.5 minutes and D2 20, both by A01. D3 has no end, so A02 has a cleaning but no
    // minutes. D4 belongs to shop 002 and must stay out of the list, which leaves three rows.
    const struct {
      const char *id, *at, *worker, *start, *end, *shop;
    } cleanings[] = {{"D1", "2024-05-01 11:00:00", "A01", "2024-05-01 11:05:00", "2024-05-01 11:17:30", "001"},
                     {"D2", "2024-05-01 12:00:00", "A01", "2024-05-01 12:00:00", "2024-05-01 12:20:00", "001"},
                     {"D3", "2024-05-01 13:00:00", "A02", "2024-05-01 13:01:00", "", "001"},
                     {"D4", "2024-05-01 14:00:00", "B01", "2024-05-01 14:00:00", "2024-05-01 14:10:00", "002"}};
    // An empty end text is stored as NULL: *c.end looks at its first character, which is the
    // terminating zero. The fixed amounts 2 and 1 of each row give the footer its 6 guests and 3
    // named ones over the three listed rows.
    for (const auto& c : cleanings)
      Sql("INSERT INTO T_DEPURATE (F_ID, F_SHOPID, F_ROOMID, F_WORKERID, F_STATE, F_DATETIME, F_STARTDATETIME, F_ENDDATETIME, "
          "F_RECEIVEAMOUNT, F_NAMEDAMOUNT) VALUES (?, ?, 'R1', ?, 0, ?, ?, ?, 2, 1)",
          {c.id, c.shop, c.worker, Time(c.at), Time(c.start), *c.end ? Time(c.end) : QVariant()});
    // The answered calls take 200, 600 and 700 seconds, that is 3.33, 10 and 11.67 minutes. Their
    // sum is 25.00 whether the rounded or the exact minutes are added. Call 4 is never answered.
    const struct {
      int id;
      const char *at, *off, *worker;
    } calls[] = {{1, "2024-05-01 14:00:00", "2024-05-01 14:03:20", "A01"},
                 {2, "2024-05-01 15:00:00", "2024-05-01 15:10:00", "A01"},
                 {3, "2024-05-01 16:00:00", "2024-05-01 16:11:40", "A01"},
                 {4, "2024-05-01 17:00:00", "", ""}};
    // The empty off time drives two columns: the state becomes 0 and F_SUCCEEDTIME becomes NULL.
    // The worker of the open call is an empty string, not NULL.
    for (const auto& c : calls)
      Sql("INSERT INTO T_ROOMCALL (F_AUTOID, F_SHOPID, F_ROOMID, F_TYPE, F_STATE, F_DATETIME, F_SUCCEEDTIME, F_WORKERID) "
          "VALUES (?, '001', 'R1', '加水', ?, ?, ?, ?)",
          {c.id, *c.off ? 1 : 0, Time(c.at), *c.off ? Time(c.off) : QVariant(), c.worker});
    // The tea lines below hang on this reception, and the H9 that the tea detail shows comes from
    // here, as the lines themselves have no hand brand.
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_STATE, F_DATETIME) VALUES ('TR1', '001', 'R1', 'H9', "
        "'已结账', ?)",
        {Time("2024-05-01 19:50:00")});
    // The five values fill the placeholders in reading order: start and end of T1, start of T2,
    // start and end of T3. The end of T2 is a literal NULL and takes none, so a change to that
    // line must keep the list in step. T1 lasts 7.5 minutes and T3 2.5; the amounts 2, 1 and 1
    // make the 4.00 of the footer. NOGOODS is a code without a goods record.
    Sql("INSERT INTO T_GRATISCONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_STARTDATETIME, F_ENDDATETIME, "
        "F_SHOPID, F_WORKERID) VALUES ('T1', 'TR1', 'G1', 0, 2, ?, ?, '001', 'A02'), ('T2', 'TR1', 'NOGOODS', 0, 1, ?, NULL, "
        "'001', 'A02'), ('T3', 'TR1', 'G1', 0, 1, ?, ?, '001', 'A02')",
        {Time("2024-05-01 20:00:00"), Time("2024-05-01 20:07:30"), Time("2024-05-01 20:10:00"), Time("2024-05-01 21:00:00"),
         Time("2024-05-01 21:02:30")});
    Vouchers();
    Sql("INSERT INTO T_ROOMCHECKTYPE (F_ID, F_NAME) VALUES ('RC1', '卫生检查')");
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('R1', '101', '001')");
    // V1 names its type by the code RC1, V2 carries a plain text that is no code of
    // T_ROOMCHECKTYPE. V3 lies in shop 002, so two visits remain.
    Sql("INSERT INTO T_ROOMCHECKLOG (F_ID, F_TYPE, F_ROOMID, F_WORKERID, F_STARTDATETIME, F_SHOPID) VALUES "
        "('V1', 'RC1', 'R1', 'A01', ?, '001'), ('V2', '送水', 'R1', 'A02', ?, '001'), ('V3', 'RC1', 'R1', 'A01', ?, '002')",
        {Time("2024-05-01 15:00:00"), Time("2024-05-01 16:00:00"), Time("2024-05-01 16:00:00")});
    // A02 the foreman of two lines: B1's (A01's clock) and B3's (B01's).
    Sql("UPDATE T_CONSUME SET F_MINISTERID = 'A02', F_MINISTERGOODSID = 'S1', F_CLOCKINFO = '排钟' WHERE F_ID IN "
        "('B1-L1', 'B3-L1')");
  }
  // GoogleTest finds this by its name and calls it without arguments, hence the thin wrapper that
  // fixes the database. The PostgreSQL suite hides it with its own.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  // B1 of the fixture paid with two vouchers, one a group-buying e-coupon.
  static void Vouchers() {
    Sql("INSERT INTO T_TICKETTYPE (F_ID, F_NAME) VALUES ('TT1', '代金券')");
    // Both vouchers belong to the checkout CB1, but K1 was sent by shop 002 and K2 by 001. Both
    // must be listed, and the two sending shops give the grouping two groups. K2 differs in money
    // and old money, 30 against 40, so a mix-up of the two columns shows in the sums 80 and 90.
    Sql("INSERT INTO T_TICKET (F_ID, F_TYPE, F_SNID, F_TYPEID, F_MONEY, F_OLDMONEY, F_SENDSHOPID, F_CHECKOUTID, F_CONSUMEID, "
        "F_IsECoupon, F_BUYERPAYMONEY) VALUES ('K1', '代金券', 'SN001', 'TT1', 50, 50, '002', 'CB1', 'B1-L1', 0, 0), "
        "('K2', '代金券', 'SN002', 'TT1', 30, 40, '001', 'CB1', 'B1-L2', 1, 25)");
  }
  // The day 2024-05-01 in the window, read, and its background task ended.
  static void Read(TReportWindow& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    w.LoadReport();
    if (w.Definition().background) {
      // Waits at most ten seconds; a task that is already gone counts as ended. An ASSERT in a
      // helper leaves only the helper, so after a failure here the calling check still goes on.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000));
      // The end of the task is not yet the end of the load: what was posted to this thread is
      // delivered first, and only then are the refresh button and the data set looked at.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      ASSERT_TRUE(w.bbtnRefresh->isEnabled());
    }
    // An open data set is required, not rows: a read that finds nothing passes here, as the search
    // for worker 02 among the calls needs.
    ASSERT_TRUE(w.DataSet()->Active());
  }
  // Gives -1 when no row has the key and -2 when the field is empty, so a missing row, a missing
  // figure and a zero stay apart in the checks. This works because the expected figures are not
  // negative. Only the first match is read, and the data set stays on that row, which some checks
  // use for the next field.
  static double Value(TReportWindow& w, const char* aKeyField, const char* aKey, const char* aField) {
    TClientDataSet& d = *w.DataSet();
    if (!Find(d, QString::fromLatin1(aKeyField), {Variant(QString::fromLatin1(aKey))})) return -1;
    TField* f = d.FieldByName(QString::fromLatin1(aField));
    return f->IsNull() ? -2 : f->AsFloat();
  }

  void Cleanings() {
    TReportWindow list(DepurateReportDefinition(), nullptr);
    Read(list);
    EXPECT_EQ(list.DataSet()->RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Value(list, "F_ID", "D1", "F_MINUTE"), 12.5);
    EXPECT_DOUBLE_EQ(Value(list, "F_ID", "D3", "F_MINUTE"), 0);
    EXPECT_EQ(list.Shown(0, QStringLiteral("F_WORKERID")), QString());  // no shared worker list here
    EXPECT_EQ(list.FooterText(), QStringLiteral("合计:3    接待单人数:6    排钟人数:0    点钟人数:3    加钟人数:0"));
    Screenshot(&list, QStringLiteral("清扫记录查询"));
    TReportWindow efficiency(DepurateEfficiencyDefinition(), nullptr);
    Read(efficiency);
    // A01: two cleanings, 12.5 + 20 minutes; A02 started one, ended none.
    EXPECT_EQ(efficiency.DataSet()->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_COUNT"), 2);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_TIMECOUNT"), 32.5);
    // The 32.5 minutes over A01's two cleanings: 16.25 each.
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_EFFICIENCY"), 16.25);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A02", "F_TIMECOUNT"), 0);
    // Reads the row on which the call before left the data set, that of A02. Another lookup put in
    // between would change the name expected here.
    EXPECT_EQ(efficiency.DataSet()->FieldByName(QStringLiteral("F_LINKNAME"))->AsString(), QStringLiteral("王芳"));
    // One cleaner by his number.
    efficiency.edtWorkerID->setText(QStringLiteral("01"));
    // Closed first so that the check for an open data set in Read can pass only if the second load
    // really opens it again.
    efficiency.DataSet()->Close();
    Read(efficiency);
    EXPECT_EQ(efficiency.DataSet()->RecordCount(), 2);  // no shared list: the number stays unknown, all cleaners
    // The template prints what the grid shows.
    efficiency.DataSet()->SetFilter(QStringLiteral("F_WORKERID = 'A01'"));
    efficiency.DataSet()->SetFiltered(true);
    efficiency.Report()->LoadFromFile(QStringLiteral("%1/Report/DepurateEffiency.fr3").arg(FFixture->Folder()));
    // The name is the one the template uses for its data, so the binding has to be in place before
    // Prepare builds the pages.
    efficiency.Report()->BindDataSet(QStringLiteral("frxDBDataset1"), efficiency.DataSet());
    const QStringList page = efficiency.Report()->Prepare().PageTexts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("合计:1"))) << page.join(u'|').toStdString();
    Screenshot(&efficiency, QStringLiteral("清扫效率统计"));
  }

  void Calls() {
    TReportWindow list(RoomCallReportDefinition(), nullptr);
    Read(list);
    EXPECT_EQ(list.DataSet()->RecordCount(), 4);
    EXPECT_DOUBLE_EQ(Value(list, "F_ID", "1", "F_TimeCount"), 3.33);
    // The -2 is the mark of Value for an empty field: the row of call 4 is there, but it has no
    // response time. A 0 would read as an instant answer.
    EXPECT_DOUBLE_EQ(Value(list, "F_ID", "4", "F_TimeCount"), -2);  // open: empty
    EXPECT_EQ(list.Shown(0, QStringLiteral("F_WORKERID")), QStringLiteral("李娜"));
    EXPECT_EQ(list.FooterText(), QStringLiteral("合计:4    响应时间(分钟):25.00"));
    TReportWindow efficiency(RoomCallEfficiencyDefinition(), nullptr);
    Read(efficiency);
    // 25 minutes over 3 calls.
    ASSERT_EQ(efficiency.DataSet()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_COUNT"), 3);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_TIMECOUNT"), 25);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A01", "F_EFFICIENCY"), 8.33);
    EXPECT_EQ(efficiency.DataSet()->FieldByName(QStringLiteral("F_LINKNAME"))->AsString(), QStringLiteral("李娜"));
    // The typed number goes as it is: his job number finds him.
    efficiency.edtWorkerID->setText(QStringLiteral("01"));
    EXPECT_EQ(efficiency.Args().worker, QStringLiteral("01"));
    Read(efficiency);
    EXPECT_EQ(efficiency.DataSet()->RecordCount(), 1);
    // The number 02 has no answered call in the data, so the result is empty. This also shows that
    // the number really narrows the rows, which the one row found for 01 cannot show, being the
    // only row anyway.
    efficiency.edtWorkerID->setText(QStringLiteral("02"));
    Read(efficiency);
    EXPECT_EQ(efficiency.DataSet()->RecordCount(), 0);
    Screenshot(&list, QStringLiteral("房间服务查询"));
  }

  void Tea() {
    TReportWindow detail(TeabillDetailDefinition(), nullptr);
    Read(detail);
    EXPECT_EQ(detail.DataSet()->RecordCount(), 3);
    // All three lines share the reception TR1, so this reads the first of them, and 7.5 holds only
    // while T1 comes first; T3 would give 2.5 and the open T2 would give -2.
    EXPECT_DOUBLE_EQ(Value(detail, "F_RECEIVEID", "TR1", "F_Interval"), 7.5);
    TClientDataSet& d = *detail.DataSet();
    // Moves to T2, whose row the next three checks read. A missing end leaves the interval empty,
    // and a goods code that cannot be resolved shows as a dash, not as the bare code.
    ASSERT_TRUE(Find(d, QStringLiteral("F_GOODSID"), {Variant(QStringLiteral("NOGOODS"))}));
    EXPECT_TRUE(d.FieldByName(QStringLiteral("F_Interval"))->IsNull());
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_GOODSID"))->DisplayText(), QStringLiteral("-"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_HANDBRANDID"))->AsString(), QStringLiteral("H9"));
    EXPECT_EQ(detail.FooterText(), QStringLiteral("合计:3    数量:4.00"));
    TReportWindow efficiency(TeabillEfficiencyDefinition(), nullptr);
    Read(efficiency);
    // T2 was not finished and does not count: 7.5 and 2.5 minutes over two lines make 10 and an
    // average of 5.
    ASSERT_EQ(efficiency.DataSet()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A02", "F_COUNT"), 2);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A02", "F_TIMECOUNT"), 10);
    EXPECT_DOUBLE_EQ(Value(efficiency, "F_WORKERID", "A02", "F_EFFICIENCY"), 5);
    EXPECT_EQ(efficiency.DataSet()->FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString(), QStringLiteral("02"));
    Screenshot(&detail, QStringLiteral("茶水记录明细"));
  }
  void VoucherUse() {
    TCheckoutTicketDetailForm w;
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    w.LoadReport();
    TClientDataSet& d = *w.DataSet();
    ASSERT_EQ(d.RecordCount(), 2);
    for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(d.FieldByName(QStringLiteral("F_CHECKOUTID"))->AsString(), QStringLiteral("CB1"));
    // Moves to the second voucher, the e-coupon; the checks of its mark, type and goods below read
    // this row.
    ASSERT_TRUE(Find(d, QStringLiteral("F_SNID"), {Variant(QStringLiteral("SN002"))}));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_IsECoupon"))->DisplayText(), QStringLiteral("√"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("T_TYPENAME"))->AsString(), QStringLiteral("代金券"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_GOODSNAME"))->AsString(), QStringLiteral("可乐"));
    // The e-coupon column's sum counts the e-coupons.
    EXPECT_EQ(w.FooterText(), QStringLiteral("数量:2    抵用金额:80.00    原金额:90.00    团购券:1    支付金额:25.00"));
    // The groups come in the order of the shop code, not of the vouchers, and their texts carry
    // the count and the two amounts without the e-coupon figures of the footer.
    w.GroupBy(QStringLiteral("F_SENDSHOPID"));
    EXPECT_EQ(w.GroupText(), QStringLiteral("001: 数量:1    抵用金额:30.00    原金额:40.00\n002: 数量:1    抵用金额:50.00    原金额:50.00"));
    // The template with its period objects.
    w.Report()->LoadFromFile(QStringLiteral("%1/Report/CheckoutTicket.fr3").arg(FFixture->Folder()));
    w.Report()->BindDataSet(QStringLiteral("frxDBDataset1"), w.DataSet());
    // True means the template has an object of this name. The text is set before Prepare, since
    // the pages are built there.
    EXPECT_TRUE(w.Report()->SetMemoText(QStringLiteral("StartDate"), w.dbdtehStart->text()));
    EXPECT_TRUE(w.Report()->Prepare().PageTexts(0).contains(QStringLiteral("SN001")));
    Screenshot(&w, QStringLiteral("消费券使用明细"));
  }
  void Visits() {
    TReportWindow w(RoomCheckLogDefinition(), nullptr);
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    w.LoadReport();
    TClientDataSet& d = *w.DataSet();
    ASSERT_EQ(d.RecordCount(), 2);
    // Read from the first row after the load, that of V1. AsString already gives the names, so the
    // type, room and worker codes are resolved in the data itself and not only in the display.
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral("卫生检查"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_ROOMSHOWID"))->AsString(), QStringLiteral("101"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_WORKERNAME"))->AsString(), QStringLiteral("李娜"));
    EXPECT_EQ(w.FooterText(), QStringLiteral("合计:2"));
  }
  void Foremen() {
    TReportWindow detail(MinisterDetailDefinition(), nullptr);
    detail.dbdtehStart->setDate(QDate(2024, 5, 1));
    detail.dbdtehEnd->setDate(QDate(2024, 5, 2));
    detail.LoadReport();
    ASSERT_EQ(detail.DataSet()->RecordCount(), 2);
    EXPECT_EQ(detail.DataSet()->FieldByName(QStringLiteral("F_SHOWMINISTERID"))->AsString(), QStringLiteral("02"));
    EXPECT_EQ(detail.DataSet()->FieldByName(QStringLiteral("F_MINISTERGOODSNAME"))->AsString(), QStringLiteral("足浴"));
    TReportWindow statistics(MinisterStatisticsDefinition(), nullptr);
    statistics.dbdtehStart->setDate(QDate(2024, 5, 1));
    statistics.dbdtehEnd->setDate(QDate(2024, 5, 2));
    statistics.LoadReport();
    ASSERT_EQ(statistics.DataSet()->RecordCount(), 1);
    // One foreman row for A02; both of his lines were written with 排钟, so that count is 2 and the
    // other two stay 0.
    EXPECT_EQ(statistics.FooterText(), QStringLiteral("合计:1    排钟数:2    选钟数:0    点钟数:0"));
    TMinisterAnalysisForm analysis;
    analysis.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    analysis.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)));
    // An unknown foreman number: the box emptied, every foreman read.
    analysis.edtWorkerID->setText(QStringLiteral("99"));
    analysis.LoadReport();
    EXPECT_TRUE(analysis.edtWorkerID->text().isEmpty());
    EXPECT_EQ(analysis.DataSet()->RecordCount(), 2);
    EXPECT_EQ(analysis.Statistics()->DataSet()->RecordCount(), 2);
    // Asked relative to the form because the form is not shown: isVisible would be false for any
    // child then and prove nothing. The second analysis below, in contrast, has its statistics
    // visible.
    EXPECT_FALSE(analysis.Statistics()->isVisibleTo(&analysis));
    // No type-1 headship known: the filter changes nothing.
    analysis.chkHeadship->setChecked(true);
    analysis.LoadReport();
    EXPECT_EQ(analysis.DataSet()->RecordCount(), 2);
    TMinisterAnalysis2Form second;
    second.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    second.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)));
    second.LoadReport();
    EXPECT_EQ(second.Statistics()->DataSet()->RecordCount(), 2);
    EXPECT_TRUE(second.Statistics()->isVisibleTo(&second));
    Screenshot(&second, QStringLiteral("领班点钟分析"));
  }
};

TEST_F(ServiceReports, VouchersOfTheCheckoutsWithTheirGroupsAndTemplate) { VoucherUse(); }
TEST_F(ServiceReports, ForemenOperationsCountsAndAnalyses) { Foremen(); }
TEST_F(ServiceReports, ReturnVisitsOfThePeriodAndShops) { Visits(); }
TEST_F(ServiceReports, CleaningsTheirMinutesAndTheCleanersEfficiency) { Cleanings(); }
TEST_F(ServiceReports, CallsTheirResponseAndTheStaffsEfficiency) { Calls(); }
TEST_F(ServiceReports, TeaLinesTheirServiceMinutesAndTheDeliverersEfficiency) { Tea(); }

// The search frames of the cleaning and call lists (both over the
// cleaning's conditions) and of the tea lines filter the loaded rows.
TEST_F(ServiceReports, SearchFramesFilterTheListedRows) {
  // Kept in a variable declared before the windows, so that what it holds lives until the end of
  // the test and is destroyed after them.
  const auto conditions = SearchConditions();
  TReportWindow cleanings(DepurateReportDefinition(), nullptr);
  Read(cleanings);
  ExpectSearchKeeps(cleanings, QStringLiteral("工号"), "F_WORKERID", QStringLiteral("A02"));
  // The blank after the 1 belongs to the check: without it a total of 10 or more would pass too.
  // One row, D3, is left of three, so the footer follows the filter.
  EXPECT_TRUE(cleanings.FooterText().startsWith(QStringLiteral("合计:1 "))) << cleanings.FooterText().toStdString();
  TReportWindow calls(RoomCallReportDefinition(), nullptr);
  Read(calls);
  ExpectSearchKeeps(calls, QStringLiteral("工号"), "F_WORKERID", QStringLiteral("A01"));
  TReportWindow tea(TeabillDetailDefinition(), nullptr);
  Read(tea);
  // Keeps T1 and T3 and drops the line with the unknown goods code.
  ExpectSearchKeeps(tea, QStringLiteral("项目"), "F_GOODSID", QStringLiteral("G1"));
}

// The registry is local and holds only what is registered here. The items are looked up by name as
// strings, so a renamed menu item is noticed here and not by the compiler.
TEST_F(ServiceReports, MenuItemsOpenTheirWindowsWithRight234) {
  TModuleRegistry registry;
  RegisterReportWindowCommands(registry);
  const struct {
    const char* item;
    const char16_t* caption;
  } items[] = {{"mmiDepurateReport", u"清扫记录查询"}, {"mmiDepurateEfficiency", u"清扫效率统计"},
               {"N97", u"房间服务查询"},             {"N98", u"房间服务效率统计"},
               {"mmiGratistConsume", u"茶水记录明细"}, {"mmiTeaBill", u"茶水效率统计"},
               {"pmiCheckoutTicketBrowseFrm", u"消费券使用明细"}};
  for (const auto& i : items)
    EXPECT_EQ(OpenedCaption(registry, QString::fromLatin1(i.item)), QString::fromUtf16(i.caption)) << i.item;
}

// Takes over the checks but not the tests: GoogleTest does not run the TEST_F cases of a base
// fixture again for a derived one. Each check to run on PostgreSQL therefore needs its own line
// below; the search frames and the menu items run on SQLite only.
class ServiceReportsOnPostgres : public ServiceReports {
 protected:
  // Hides the version of the base class, so this suite writes the same rows into its own
  // PostgreSQL database and the expected figures hold unchanged.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ServiceReportsOnPostgres, CleaningsTheirMinutesAndTheCleanersEfficiency) { Cleanings(); }
TEST_F(ServiceReportsOnPostgres, VouchersOfTheCheckoutsWithTheirGroupsAndTemplate) { VoucherUse(); }
TEST_F(ServiceReportsOnPostgres, ForemenOperationsCountsAndAnalyses) { Foremen(); }
TEST_F(ServiceReportsOnPostgres, ReturnVisitsOfThePeriodAndShops) { Visits(); }
TEST_F(ServiceReportsOnPostgres, CallsTheirResponseAndTheStaffsEfficiency) { Calls(); }
TEST_F(ServiceReportsOnPostgres, TeaLinesTheirServiceMinutesAndTheDeliverersEfficiency) { Tea(); }

}  // namespace
