// The consumption detail over the in-process server: the period's lines,
// a drill-down on one bill, the price-changed filter, the minutes served,
// the rights that narrow what loads, and the drill-down to the staff
// performance journal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <tuple>

#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/grid_column_filter.h"
#include "foundation/module_registry.h"
#include "foundation/shared/bill_consume_detail.h"
#include "foundation/data_set_model.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/day_lock_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "reportengine/report.h"
#include "reports/consume_detail_report_form.h"
#include "reports/consume_worker_report_form.h"
#include "reports/engines/report_lines.h"
#include "reports/report_grid.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/pdf_text.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Drives the consumption detail window against a served database and compares its lines, footer,
// filters and drill-downs with known bills. SetUp puts the lines' prices, costs and times back
// before each test, but other columns a test changes stay changed in the suite's database, so such
// tests restore them themselves. Most tests set the period, press search and wait, since loading
// runs in the background; the bill box and the price switch then narrow the loaded lines through a
// filter. The bodies shared by both databases are member functions that the PostgreSQL suite calls
// again.
class ConsumeDetailReport : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    TSystemParameter s = BusinessDay();
    // These two names are what the window shows for goods types 1 and 2, which S1 and G1 get
    // below.
    s.GTServe = QStringLiteral("服务");
    s.GTGoods = QStringLiteral("商品");
    ReplaceSystemParameter(std::move(s));
    EveryRightOn001();
    // Without right 18 the window loads only this operator's checkouts, so the name has to match
    // the one on the test bills.
    LoginUserName = QStringLiteral("收银员");
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
    // Every price as entered but the first line's (120 → 100); the first
    // service planned 60 minutes and served 10:00 to 10:45.
    Sql("UPDATE T_CONSUME SET F_OLDPRICE = F_PRICE, F_COST = 0, F_ENDDATETIME = NULL");
    // Must follow the update of all lines, which would otherwise wipe the 120 again. The ticket of
    // 10 makes this line's F_PRACTICESUM 100 - 10 = 90.
    Sql("UPDATE T_CONSUME SET F_OLDPRICE = 120, F_COST = 12.5, F_TICKETMONEY = 10, F_STARTDATETIME = ?, F_ENDDATETIME = ? "
        "WHERE F_ID = 'B1-L1'",
        {Time("2024-05-01 10:00:00"), Time("2024-05-01 10:45:00")});
    // The plan of 60 minutes, less the 45 served, leaves the 15 short minutes that a test below
    // expects.
    Sql("UPDATE T_GOODS SET F_STARTTIMES = 60, F_GOODSTYPEID = '1' WHERE F_ID = 'S1'");
    Sql("UPDATE T_GOODS SET F_STARTTIMES = 0, F_GOODSTYPEID = '2' WHERE F_ID = 'G1'");
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  // Takes the base form, so it fits other line reports too. The range runs over several business
  // days, which makes the window load in two steps.
  static void SetPeriod(TLineReportForm& w) {
    w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  // A failed ASSERT_ leaves only this helper; the calling test goes on with its own checks.
  static void Wait(TLineReportForm& w) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  }
  // The period has to be in the boxes before the search reads them. A bill id typed before this
  // call takes part in the same search.
  static void Load(TConsumeDetailReporTForm& w) {
    SetPeriod(w);
    w.bbtnSearchClick();
    Wait(w);
  }
  void ClosedDaysFillTheListAndChooseThePeriod();
  void APendingPriorCheckoutShowsTheLinesItPaid();
  static QString Shown(TConsumeDetailReporTForm& w, const char* aField) {
    TField* f = w.cdsConsume()->FindField(QString::fromLatin1(aField));
    return f ? f->DisplayText() : QStringLiteral("<none>");
  }
};

TEST_F(ConsumeDetailReport, ADrillDownLoadsThePeriodAndShowsOnlyTheBill) {
  TConsumeDetailReporTForm w;
  // As the takings journal opens it: period, then the bill, then search.
  SetPeriod(w);
  // Set before the search, so the filter is already on when the lines arrive.
  w.edtCheckOutID->setText(QStringLiteral("CB1"));
  w.bbtnSearchClick();
  Wait(w);
  TClientDataSet* d = w.cdsConsume();
  ASSERT_TRUE(d->Active());
  EXPECT_EQ(d->Filter(), QStringLiteral("F_CHECKOUTID='CB1'"));
  ASSERT_EQ(d->RecordCount(), 2);
  // 实收 is 100 + 40; 实刷 is 90 + 40, because the ticket of 10 is taken off the first line.
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:2    金额:140.00    成本:12.50    实收:140.00    实刷:130.00    数量:3.00")))
      << w.FooterText().toStdString();
  // The whole period of shop 001 is loaded underneath.
  w.edtCheckOutID->clear();
  // No new search runs here: the filter alone changes, and 1=1 lets all five loaded lines through.
  w.ApplyClientFilter();
  EXPECT_EQ(d->Filter(), QStringLiteral("1=1"));
  EXPECT_EQ(d->RecordCount(), 5);
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:5    金额:440.00"))) << w.FooterText().toStdString();
  // The footer wraps: its one line is not the window's least width.
  EXPECT_LT(w.minimumSizeHint().width(), QFontMetrics(w.font()).horizontalAdvance(w.FooterText()));
  // Shown, the checkout id box holds a whole id, and the window fits 1024 pixels.
  w.show();
  // Lets the pending layout and show events run, so that the widths read below are the real ones.
  QApplication::processEvents();
  EXPECT_GE(w.edtCheckOutID->width(), w.edtCheckOutID->fontMetrics().horizontalAdvance(QStringLiteral("DHC00890033")));
  EXPECT_LE(w.width(), 1024);
}

// A prior checkout of the period on a bill still open holds the lines it
// paid: the drill-down on it shows them and the footer's sums count them
// once, also after the bill is checked out.
void ConsumeDetailReport::APendingPriorCheckoutShowsTheLinesItPaid() {
  // The 120 paid in advance is the sum of the two lines marked as prior below, 100 + 20.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_TYPE, F_CONSUME, F_GATHERINGSUM) "
      "VALUES ('CP1', '001', ?, '收银员', '现金', 120, 120)",
      {Time("2024-05-02 12:00:00")});
  // The bill is open and points to CP1 only through F_PRIORCHECKOUTID; its F_CHECKOUTID stays
  // unset until later in the test.
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_STATE, F_DATETIME, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) "
      "VALUES ('RP1', '001', '未结账', ?, 1, 'CP1')",
      {Time("2024-05-02 11:00:00")});
  // The last number marks a line as paid in advance. The 40 is not, so it must stay out of the
  // first drill-down.
  for (const auto& [id, sum, prior] : {std::tuple{"RP1-L1", 100, 1}, {"RP1-L2", 20, 1}, {"RP1-L3", 40, 0}})
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENTERDATETIME, F_PRICE, F_OLDPRICE, F_AMOUNT, "
        "F_COST, F_OLDSUM, F_RECEIVABLESUM, F_GATHERINGSUM, F_ISPRIOR) VALUES (?, 'RP1', 'G1', '未结账', ?, ?, ?, 1, 2, ?, ?, ?, ?)",
        {QString::fromLatin1(id), Time("2024-05-02 11:00:00"), sum, sum, sum, sum, sum, prior});
  // Used as a scope guard: a shared_ptr runs its deleter even when it holds null, so the rows go
  // away on an early return too. Other tests of the suite count the lines in this period.
  const std::shared_ptr<void> restore(nullptr, [](void*) {
    Sql("DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'RP1'");
    Sql("DELETE FROM T_RECEIVE WHERE F_ID = 'RP1'");
    Sql("DELETE FROM T_CHECKOUT WHERE F_ID = 'CP1'");
  });
  const QString start = QStringLiteral("2024-05-01 10:00:00"), end = QStringLiteral("2024-05-04 02:00:00");
  // Reads the lines and the server's sums through the proxy, without a window, and compares them.
  // It runs in both states of the bill, since the sums must count each line once in either.
  const auto footerMatchesLines = [&] {
    TClientDataSet lines, sums;
    lines.SetData(TConsumeRuleClient().GetVByDate(start, end, QStringLiteral("'001'")));
    sums.SetData(TConsumeRuleClient().GetVByDateSums(start, end, QStringLiteral("'001'"), QString()));
    ExpectFooterOfTheRows(lines, sums);
  };
  // Opens a new window on each call, so nothing loaded for the open bill can hide what the second
  // read returns.
  const auto drill = [&] {
    TConsumeDetailReporTForm w;
    SetPeriod(w);
    w.edtCheckOutID->setText(QStringLiteral("CP1"));
    w.bbtnSearchClick();
    Wait(w);
    QStringList ids;
    for (w.cdsConsume()->First(); !w.cdsConsume()->Eof(); w.cdsConsume()->Next())
      ids << w.cdsConsume()->FieldByName(QStringLiteral("F_ID"))->AsString();
    return std::pair{ids, w.FooterText()};
  };
  // Only the two prepaid lines show. Their cost is 2 + 2 = 4, and the 40 is missing from the 120.
  const auto [open, openFooter] = drill();
  EXPECT_EQ(open, QStringList({QStringLiteral("RP1-L1"), QStringLiteral("RP1-L2")}));
  EXPECT_TRUE(openFooter.startsWith(QStringLiteral("合计:2    金额:120.00    成本:4.00"))) << openFooter.toStdString();
  footerMatchesLines();
  // Turned into the checkout: the bill's lines once each.
  Sql("UPDATE T_RECEIVE SET F_CHECKOUTID = F_PRIORCHECKOUTID WHERE F_ID = 'RP1'");
  // Now the unpaid line belongs to the checkout as well. Two lines match by both ids, so counting
  // each match would give 5 instead of 3.
  EXPECT_EQ(drill().first.size(), 3);
  footerMatchesLines();
}

TEST_F(ConsumeDetailReport, APendingPriorCheckoutShowsTheLinesItPaid) { APendingPriorCheckoutShowsTheLinesItPaid(); }

// The columns open wide enough for their texts: a bill's hand-written number
// and the dates show whole; a long remark widens its column only so far.
TEST_F(ConsumeDetailReport, TheColumnsOpenWideEnoughForTheirTexts) {
  // The old values are kept as variants, so a null goes back as a null and not as an empty text.
  const QVariant hand0 = Db().Scalar(QStringLiteral("SELECT F_HANDWORKID FROM T_CHECKOUT WHERE F_ID = 'CB1'"));
  const QVariant remark0 = Db().Scalar(QStringLiteral("SELECT F_REMARK FROM T_CONSUME WHERE F_ID = 'B1-L1'"));
  Sql("UPDATE T_CHECKOUT SET F_HANDWORKID = 'SG20240501000123' WHERE F_ID = 'CB1'");
  Sql("UPDATE T_CONSUME SET F_REMARK = ? WHERE F_ID = 'B1-L1'", {QString(40, u'备')});
  const std::shared_ptr<void> restore(nullptr, [&](void*) {
    Sql("UPDATE T_CHECKOUT SET F_HANDWORKID = ? WHERE F_ID = 'CB1'", {hand0});
    Sql("UPDATE T_CONSUME SET F_REMARK = ? WHERE F_ID = 'B1-L1'", {remark0});
  });
  TConsumeDetailReporTForm w;
  Load(w);
  w.show();
  QApplication::processEvents();
  QTableView* grid = w.cxgdbbtvMain;
  const TDataSetModel* model = qobject_cast<const TDataSetModel*>(grid->model());
  ASSERT_TRUE(model);
  // The limit is a multiple of the header's default width; a column with longer text stops there.
  const int standard = grid->horizontalHeader()->defaultSectionSize(), limit = report_grid::FitLimit * standard;
  int fitted = 0;
  for (int c = 0; c < model->columnCount(); ++c) {
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r) widest = std::max(widest, WidthToShow(grid, model->index(r, c).data().toString()));
    // A column must hold its widest text or reach the limit, whichever is smaller. One without
    // text asks for 0 and passes.
    EXPECT_GE(grid->columnWidth(c), std::min(widest, limit)) << model->FieldNameAt(c).toStdString();
    fitted += grid->columnWidth(c) > standard;
  }
  // -1 stands for a column that was not found; the two asserts below stop the test before it is
  // used as an index.
  int remark = -1, hand = -1;
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->FieldNameAt(c) == u"F_REMARK") remark = c;
    if (model->FieldNameAt(c) == u"F_HANDWORKID") hand = c;
  }
  ASSERT_GE(remark, 0);
  ASSERT_GE(hand, 0);
  // Forty wide characters go past the limit, so this column must stand exactly on it.
  EXPECT_EQ(grid->columnWidth(remark), limit);
  EXPECT_GE(grid->columnWidth(hand), WidthToShow(grid, QStringLiteral("SG20240501000123")));
  // Short texts alone would satisfy the loop above at the default width, so at least three columns
  // must really have grown.
  EXPECT_GE(fitted, 3);
}

// A period longer than a day shows its first day's lines first: the head
// of the whole, its footer the server's sums of the whole, printing and
// export off; the whole then replaces it.
class HeadWatchingDetail : public TConsumeDetailReporTForm {
 public:
  // -1 means that no head has been shown, which is also how the last part of the test sees that a
  // single day was read in one step.
  int headRows = -1;
  QString headFooter, sumsFooter;
  // Starts as true, so the check for false fails if the head never arrives.
  bool headPrint = true;
  QStringList headIds, wholeIds;

 protected:
  // The base handles the message first, so the data set, footer and buttons already show the new
  // state when they are recorded. 994 follows the server's sums, 995 the head and 996 the whole.
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TConsumeDetailReporTForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    if (aMsgID == 994) sumsFooter = FooterText();
    if (aMsgID != 995 && aMsgID != 996) return;
    // The lists are never cleared and grow with each search, so they are compared after the first
    // one only.
    QStringList& ids = aMsgID == 995 ? headIds : wholeIds;
    // Reads by row number and not with First and Next, which would move the current record whose
    // position the test checks later.
    for (int row = 0; row < DataSet()->RecordCount(); ++row)
      ids << DataSet()->ValueAt(row, DataSet()->FieldByName(QStringLiteral("F_ID"))->Index()).toString(true);
    if (aMsgID != 995) return;
    EXPECT_EQ(Loaded(), TLoaded::Head);
    headRows = DataSet()->RecordCount();
    headFooter = FooterText();
    headPrint = bbtnPrint->isEnabled() || bbtnPrintGrid->isEnabled();
    // The operator moves to the first day's last line.
    DataSet()->SetRecNo(headRows);
  }
};

TEST_F(ConsumeDetailReport, ALongPeriodShowsItsFirstDayFirst) {
  HeadWatchingDetail w;
  Load(w);
  // B1's two lines and B2's (01:30 of the next day) make the first day.
  EXPECT_EQ(w.headRows, 3);
  EXPECT_EQ(w.headFooter, QStringLiteral("数据加载中,合计稍后显示..."));
  EXPECT_FALSE(w.headPrint);
  // The whole must begin with the same lines in the same order, or the grid would jump under the
  // operator when it replaces the head.
  EXPECT_EQ(w.wholeIds.mid(0, w.headIds.size()), w.headIds);
  EXPECT_EQ(w.Loaded(), TLineReportForm::TLoaded::Whole);
  EXPECT_EQ(w.cdsConsume()->RecordCount(), 5);
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:5    金额:440.00"))) << w.FooterText().toStdString();
  // The footer made from the server's sums reads the same as the one the window works out from all
  // lines.
  EXPECT_EQ(w.sumsFooter, w.FooterText());
  EXPECT_EQ(w.cdsConsume()->RecNo(), 3);
  EXPECT_TRUE(w.bbtnPrint->isEnabled());
  // Narrowed to one bill, the first day's footer waits for the whole.
  w.edtCheckOutID->setText(QStringLiteral("CB1"));
  w.bbtnSearchClick();
  Wait(w);
  EXPECT_EQ(w.sumsFooter, QStringLiteral("数据加载中,合计稍后显示..."));
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:2"))) << w.FooterText().toStdString();
  w.edtCheckOutID->clear();
  // A business day is read once.
  w.headRows = -1;
  // Sixteen hours from 10:00 end at 02:00, so the range is one business day and no head message
  // comes.
  w.dbdtehEnd->setDateTime(w.dbdtehStart->dateTime().addSecs(16 * 3600));
  w.bbtnSearchClick();
  Wait(w);
  EXPECT_EQ(w.headRows, -1);
  EXPECT_EQ(w.cdsConsume()->RecordCount(), 3);
}

// The footers' cost is each line's cost times its amount rounded half to
// even, as the window's calculated field has it: 0.0125 × 0.5 is 0.0062.
TEST_F(ConsumeDetailReport, TheFootersSumsRoundTheCostAsTheWindow) {
  Sql("UPDATE T_CONSUME SET F_COST = 0.0125, F_AMOUNT = 0.5 WHERE F_ID = 'B1-L1'");
  // B1-L2 has an amount of 2, so it adds 0.0375 × 2 = 0.0750; the other lines cost nothing.
  Sql("UPDATE T_CONSUME SET F_COST = 0.0375 WHERE F_ID = 'B1-L2'");
  const QString start = QStringLiteral("2024-05-01 10:00:00"), end = QStringLiteral("2024-05-04 02:00:00");
  TClientDataSet lines, sums;
  lines.SetData(TConsumeRuleClient().GetVByDate(start, end, QStringLiteral("'001'")));
  sums.SetData(TConsumeRuleClient().GetVByDateSums(start, end, QStringLiteral("'001'"), QString()));
  // SetUp resets costs but not amounts, so this one is put back by hand, and before the first
  // check that could end the test.
  Sql("UPDATE T_CONSUME SET F_AMOUNT = 1 WHERE F_ID = 'B1-L1'");
  Currency cost;
  for (lines.First(); !lines.Eof(); lines.Next())
    cost += report_lines::GoodsCost(lines.FieldByName(QStringLiteral("F_COST"))->AsVariant(),
                                    lines.FieldByName(QStringLiteral("F_AMOUNT"))->AsVariant());
  // The raw value counts ten-thousandths: 0.0062 + 0.0750 = 0.0812. Rounding the half up would
  // give 813.
  EXPECT_EQ(cost, Currency::fromRaw(812));
  ASSERT_EQ(sums.RecordCount(), 1);
  EXPECT_EQ(sums.FieldByName(QStringLiteral("F_GoodsCost"))->AsCurrency(), cost);
  EXPECT_EQ(sums.FieldByName(QStringLiteral("F_COUNT"))->AsInteger(), lines.RecordCount());
}

TEST_F(ConsumeDetailReport, AnotherWindowOpensOneBillThroughTheSlotAndTheGridFilters) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  // The slot is found by its type, so the caller needs no knowledge of the window behind it.
  TBillConsumeDetail* slot = registry.Find<TBillConsumeDetail>();
  ASSERT_TRUE(slot && slot->Show);
  int rows = -1;
  QString footer, kept;
  // Queued before Show, which doesn't return while the modal window is open; the timer fires
  // inside that window's event loop.
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      // Returning false makes qWaitFor ask again, until the window is up and its load has ended.
      // If that never happens, rows keeps its -1 and the check below fails.
      auto* w = qobject_cast<TConsumeDetailReporTForm*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible() || !w->bbtnSearch->isEnabled() || w->IsBusy()) return false;
      rows = w->cdsConsume()->RecordCount();
      footer = w->FooterText();
      // The grid's own filter replaces the box filter and the footer follows.
      TGridColumnFilter::Of(w->cxgdbbtvMain)->SetColumnValues(QStringLiteral("F_ID"), {QStringLiteral("B1-L2")});
      kept = w->FooterText();
      w->close();
      return true;
    }, 10000);
  });
  // Comes back once the window is closed, so the values taken inside the timer are set by then.
  slot->Show(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             {QStringLiteral("001")}, QStringLiteral("CB1"));
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(footer.startsWith(QStringLiteral("合计:2    金额:140.00"))) << footer.toStdString();
  EXPECT_TRUE(kept.startsWith(QStringLiteral("合计:1"))) << kept.toStdString();
}

TEST_F(ConsumeDetailReport, ThePriceChangedSwitchAndTheBillCombine) {
  TConsumeDetailReporTForm w;
  Load(w);
  TClientDataSet* d = w.cdsConsume();
  // The switch filters at once, without a search; text typed into the bill box waits for
  // ApplyClientFilter.
  w.cbPriceChange->setChecked(true);
  EXPECT_EQ(d->Filter(), QStringLiteral("F_OLDPRICE <> F_PRICE"));
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("F_ID")->AsString(), QStringLiteral("B1-L1"));
  w.edtCheckOutID->setText(QStringLiteral("CB2"));
  w.ApplyClientFilter();
  // Both conditions must hold. CB2's line kept its entered price, so nothing is left.
  EXPECT_EQ(d->Filter(), QStringLiteral("F_CHECKOUTID='CB2' and F_OLDPRICE <> F_PRICE"));
  EXPECT_EQ(d->RecordCount(), 0);
  // A quote in the box is part of the bill id.
  EXPECT_EQ(report_lines::ConsumeDetailFilter(QStringLiteral("C'1"), false), QStringLiteral("F_CHECKOUTID='C''1'"));
}

TEST_F(ConsumeDetailReport, TheLineShowsItsMinutesMarksAndTypes) {
  TConsumeDetailReporTForm w;
  Load(w);
  TClientDataSet* d = w.cdsConsume();
  // The field reads that follow refer to the current record, so a line that is not found must end
  // the test here.
  ASSERT_TRUE(d->Locate(QStringLiteral("F_ID"), {Variant(QStringLiteral("B1-L1"))}));
  EXPECT_EQ(d->FieldByName("F_REALYMinutes")->AsInteger(), 45);
  EXPECT_EQ(d->FieldByName("F_GlomMinutes")->AsInteger(), 15);
  EXPECT_EQ(d->FieldByName("F_GoodsCost")->AsCurrency(), Currency::fromDouble(12.5));
  EXPECT_EQ(d->FieldByName("F_SUM")->AsCurrency(), Currency(100));
  EXPECT_EQ(d->FieldByName("F_PRACTICESUM")->AsCurrency(), Currency(90));
  EXPECT_EQ(Shown(w, "F_GOODSTYPEID"), QStringLiteral("服务"));
  EXPECT_EQ(Shown(w, "F_GOODSID"), QString());
  EXPECT_EQ(Shown(w, "F_CARDNAME"), QStringLiteral("储值卡"));
  EXPECT_EQ(Shown(w, "F_DATETIME"), QStringLiteral("2024-05-01 12:00"));
  EXPECT_EQ(Shown(w, "F_ISNAMED"), QString());
  // The goods line: no plan, so no minutes; goods type 2.
  ASSERT_TRUE(d->Locate(QStringLiteral("F_ID"), {Variant(QStringLiteral("B1-L2"))}));
  // Null and not 0: without a plan there is nothing to measure, whereas 0 would claim that no time
  // was served.
  EXPECT_TRUE(d->FieldByName("F_REALYMinutes")->IsNull());
  EXPECT_TRUE(d->FieldByName("F_GlomMinutes")->IsNull());
  EXPECT_EQ(Shown(w, "F_GOODSTYPEID"), QStringLiteral("商品"));
  EXPECT_EQ(d->FieldByName("F_SUM")->AsCurrency(), Currency(40));
  // The named service of B2 carries its tick.
  ASSERT_TRUE(d->Locate(QStringLiteral("F_ID"), {Variant(QStringLiteral("B2-L1"))}));
  EXPECT_EQ(Shown(w, "F_ISNAMED"), QStringLiteral("√"));
  auto* m = static_cast<TDataSetModel*>(w.cxgdbbtvMain->model());
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("结帐单号"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("卡类型"));
}

TEST(ConsumeDetailMinutes, ServedAndShortMinutes) {
  // A plain TEST, as these functions work on values alone and need neither server nor window.
  const Variant start(TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00")));
  const Variant end(TDateTime::StrToDateTime(QStringLiteral("2024-05-01 11:10:00")));
  // Longer than planned: short is negative; an end before the start serves 0.
  EXPECT_EQ(report_lines::ServedMinutes(Variant(60), start, end), 70);
  // 60 planned less 70 served is -10; the overrun is not cut to 0.
  EXPECT_EQ(report_lines::ShortMinutes(Variant(60), 70), -10);
  EXPECT_EQ(report_lines::ServedMinutes(Variant(60), end, start), 0);
  // A plan of half a minute or a missing end gives no value at all, unlike an end before the
  // start, which gives 0.
  EXPECT_FALSE(report_lines::ServedMinutes(Variant(0.5), start, end).has_value());
  EXPECT_FALSE(report_lines::ServedMinutes(Variant(60), start, Variant::Null()).has_value());
}

TEST_F(ConsumeDetailReport, RightsNarrowWhatLoads) {
  {
    // Without right 18: only the operator's own checkouts.
    UserPopedom[17] = u'0';
    // No test bill carries this name, so the load succeeds and finds nothing. That differs from
    // the second part, where the data set is not even opened.
    LoginUserName = QStringLiteral("其他");
    TConsumeDetailReporTForm w;
    Load(w);
    ASSERT_TRUE(w.cdsConsume()->Active());
    EXPECT_EQ(w.cdsConsume()->RecordCount(), 0);
  }
  // Gives back right 18 and the operator's name, so that the missing right 108 is the only limit
  // in the second part.
  UserPopedom[17] = u'6';
  LoginUserName = QStringLiteral("收银员");
  // Without right 108: nothing loads without a bill, neither by refresh
  // nor at show; with a bill the period loads and shows that bill.
  UserPopedom[107] = u'0';
  TConsumeDetailReporTForm w;
  SetPeriod(w);
  w.show();
  // Wait would return at once if no load had begun yet, so a load started by showing the window
  // first gets time to begin.
  QTest::qWait(300);
  Wait(w);
  EXPECT_FALSE(w.cdsConsume()->Active());
  w.bbtnSearchClick();
  Wait(w);
  EXPECT_FALSE(w.cdsConsume()->Active());
  w.edtCheckOutID->setText(QStringLiteral("CB3"));
  w.bbtnSearchClick();
  Wait(w);
  ASSERT_TRUE(w.cdsConsume()->Active());
  EXPECT_EQ(w.cdsConsume()->RecordCount(), 1);
}

TEST_F(ConsumeDetailReport, TheDetailOpensTheStaffJournalOnTheLine) {
  TConsumeDetailReporTForm w;
  w.edtCheckOutID->setText(QStringLiteral("CB1"));
  Load(w);
  // The drill-down takes its line from the current record, so this choice decides what the journal
  // opens on.
  ASSERT_TRUE(w.cdsConsume()->Locate(QStringLiteral("F_ID"), {Variant(QStringLiteral("B1-L2"))}));
  int rows = -1;
  QString line;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      // The journal is looked up as a child of this window. It is read and closed here, because
      // ShowWorkerDetail returns only after that.
      auto* j = w.findChild<TConsumeWorkerReporTForm*>();
      if (!j || !j->isVisible() || !j->bbtnSearch->isEnabled() || j->IsBusy()) return false;
      rows = j->cdsVConsumeWorker()->RecordCount();
      line = j->edtConsumeAutoID->text();
      j->close();
      return true;
    }, 10000);
  });
  w.ShowWorkerDetail();
  EXPECT_EQ(line, QStringLiteral("B1-L2"));
  EXPECT_EQ(rows, 1);
}

TEST_F(ConsumeDetailReport, WithClosedDaysOnTheDrillDownKeepsTheCallersPeriod) {
  // The parameter is replaced before the window is built. The closed days are then the window's
  // default, so the test has to pick the business period itself.
  TShopWorkerQueueParameter p;
  p.IsUseDayReport = true;
  ReplaceShopParameter(std::move(p));
  TConsumeDetailReporTForm w;
  w.rbBusiness->setChecked(true);
  w.edtCheckOutID->setText(QStringLiteral("CB1"));
  Load(w);
  ASSERT_TRUE(w.cdsConsume()->Locate(QStringLiteral("F_ID"), {Variant(QStringLiteral("B1-L2"))}));
  int rows = -1;
  bool business = false;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      auto* j = w.findChild<TConsumeWorkerReporTForm*>();
      if (!j || !j->isVisible() || !j->bbtnSearch->isEnabled() || j->IsBusy()) return false;
      // An unopened data set counts as 0 rows, while -1 remains for a journal that never became
      // ready.
      rows = j->cdsVConsumeWorker()->Active() ? j->cdsVConsumeWorker()->RecordCount() : 0;
      business = j->rbBusiness->isChecked();
      j->close();
      return true;
    }, 10000);
  });
  w.ShowWorkerDetail();
  EXPECT_TRUE(business);
  EXPECT_EQ(rows, 1);
}

// With day reports the list offers the days closed at the server (日结),
// the latest first and chosen, and a search of one reads that day's lines.
void ConsumeDetailReport::ClosedDaysFillTheListAndChooseThePeriod() {
  // The shop's first day is entered as still open; the calls below then close two days in a row,
  // each starting where the one before ended.
  Sql("INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_ISLOCKED, F_SHOPID) VALUES (990001, ?, 0, '001')",
      {Time("2024-05-01 10:00:00")});
  for (const auto& [from, to] : {std::pair{"2024-05-01 10:00:00", "2024-05-02 10:00:00"}, {"2024-05-02 10:00:00", "2024-05-03 10:00:00"}})
    ASSERT_TRUE(TDayLockRuleClient().LockData(QStringLiteral("001"), QString::fromLatin1(from), QString::fromLatin1(to),
                                              QStringLiteral("管理员")));
  TShopWorkerQueueParameter p;
  p.IsUseDayReport = true;
  ReplaceShopParameter(std::move(p));
  const std::shared_ptr<TCdsDSSM> module = SearchConditions();
  // The window takes its list from this shared data set, so it must be filled before the window is
  // built. Once it is, the lock rows can be deleted.
  module->cdsDayLockUsedTimes()->SetData(TDayLockRuleClient().GetDayLockDateTime(QStringLiteral("001")));
  Sql("DELETE FROM T_DAYLOCK WHERE F_AUTOID >= 990001");
  TConsumeDetailReporTForm w;
  ASSERT_TRUE(w.rbDayReport->isChecked());
  ASSERT_EQ(w.cbbDate->count(), 2);
  EXPECT_EQ(w.cbbDate->currentText(), QStringLiteral("2024-05-02 10:00:00 -> 2024-05-03 10:00:00"));
  EXPECT_EQ(w.cbbDate->itemText(1), QStringLiteral("2024-05-01 10:00:00 -> 2024-05-02 10:00:00"));
  // The date boxes hold the wide period, yet the bills below come from one day: the chosen entry
  // of the list decides, not the boxes.
  SetPeriod(w);
  w.bbtnSearchClick();
  Wait(w);
  ASSERT_TRUE(w.cdsConsume()->Active());
  QStringList bills;
  for (w.cdsConsume()->First(); !w.cdsConsume()->Eof(); w.cdsConsume()->Next())
    bills << w.cdsConsume()->FieldByName(QStringLiteral("F_CHECKOUTID"))->AsString();
  // A bill appears once per line, so repeats are dropped, and sorting makes the check independent
  // of the lines' order.
  bills.removeDuplicates();
  bills.sort();
  // The latest day starts at 10:00 on 2 May, so B2 at 01:30 that night belongs to the day before
  // and is absent.
  EXPECT_EQ(bills, QStringList({QStringLiteral("CB3"), QStringLiteral("CB5")}));
}

TEST_F(ConsumeDetailReport, ClosedDaysFillTheListAndChooseThePeriod) { ClosedDaysFillTheListAndChooseThePeriod(); }

class ConsumeDetailReportOnPostgres : public ConsumeDetailReport {
 protected:
  // Hides the base's function, so the same data is set up on PostgreSQL for the tests of this
  // class.
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ConsumeDetailReportOnPostgres, ClosedDaysFillTheListAndChooseThePeriod) {
  ClosedDaysFillTheListAndChooseThePeriod();
}

TEST_F(ConsumeDetailReportOnPostgres, APendingPriorCheckoutShowsTheLinesItPaid) {
  APendingPriorCheckoutShowsTheLinesItPaid();
}

TEST_F(ConsumeDetailReport, PrintsItsTemplateAndExports) {
  TDialogAnswerer answerer;
  TConsumeDetailReporTForm w;
  Load(w);
  w.BuildReport();
  const QString pdf = TestOutputFolder() + QStringLiteral("/consume_detail_report.pdf");
  w.Report()->ExportPdf(pdf);
  // Set by the PDF reader and checked before the text, so a reader that did not finish is not
  // taken for a page with missing words.
  bool finished = false;
  const QString text = PdfLayoutText(pdf, finished);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(text.contains(QStringLiteral("消费明细报表")));
  EXPECT_TRUE(text.contains(QStringLiteral("2024-05-04 02:00:00")));
  EXPECT_TRUE(text.contains(QStringLiteral("440.00"))) << text.toStdString();
  const QString book = FFixture->Folder() + QStringLiteral("/detail.xls");
  // The answer is given before the export, which asks for a file name and would otherwise wait at
  // the dialog. The book is written as .xlsx, hence the added x in the check below.
  answerer.AnswerSaveFile(book);
  w.ExportToExcel();
  EXPECT_TRUE(QFile::exists(book + u'x'));
  w.resize(1200, 600);
  w.show();
  // Showing the window can start another load, so the picture is taken once that has ended.
  Wait(w);
  SaveScreenshot(&w, QStringLiteral("consume_detail_report"));
}

}  // namespace
