// The goods sales report over the in-process server: the detail of
// checked-out and open lines, the ranking per item with its gross profit,
// the calls each mode and shop parameter make, the client filter, the
// type captions and the template. The shops' custom item types belong to
// the goods subsystem: the suite answers that one method itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <map>

#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "reports/engines/report_lines.h"
#include "reports/goods_sale_report_form.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/pdf_text.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Adds costs, item types, a custom category and one open bill to the report fixture's data, then
// drives the real window in its three kinds: 1 for the detail, 2 for the ranking, 3 for the open
// bills. Most tests go through Open, which sets the period, picks the kind and waits until the
// search in the background is over; after that they read the data sets, the footer and the
// widgets. The database is shared by the whole suite, so a test that changes rows puts them back.
class GoodsSaleReport : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // The custom category "饮品" holds G1.
    Sql("INSERT INTO T_GOODSCUSTOMTYPE (F_ID, F_NAME, F_SHOPID, F_REMARK) VALUES ('001-C1', '饮品', '001', '')");
    // The category links to G1 by this detail row; the detail report must show its name on that
    // item.
    Sql("INSERT INTO T_GOODSCUSTOMTYPEDETAIL (F_ID, F_CUSTOMTYPEID, F_GOODSID) VALUES ('001-CD1', '001-C1', 'G1')");
    // Costs and types; one more line entered on 05-02 on a bill still open.
    Sql("UPDATE T_CONSUME SET F_COST = 30 WHERE F_GOODSID = 'S1'");
    // With S1 sold at 100 and G1 at 20, these costs leave a gross profit of 70 and 15 per piece.
    Sql("UPDATE T_CONSUME SET F_COST = 5 WHERE F_GOODSID = 'G1'");
    Sql("UPDATE T_GOODS SET F_GOODSTYPEID = '1' WHERE F_ID = 'S1'");
    Sql("UPDATE T_GOODS SET F_GOODSTYPEID = '2' WHERE F_ID = 'G1'");
    // Bill O1 gets no checkout, so it belongs to the open bills and stays out of the checked-out
    // sums.
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_STATE, F_DATETIME) VALUES ('O1', '001', '在场', ?)", {Time("2024-05-02 20:00:00")});
    // The line brings its own cost, as the updates above ran before it existed. Its F_USERID is
    // what the operator test relies on.
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_GATHERINGSUM, "
        "F_COST, F_USERID) VALUES ('O1-L1', 'O1', 'G1', '未结', ?, 20, 3, 60, 5, '收银员')",
        {Time("2024-05-02 20:00:00")});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  // The base set-up runs first; the parameters, rights and operator are then set afresh, because
  // tests change these globals.
  void SetUp() override {
    ReportServerTest::SetUp();
    TSystemParameter s = BusinessDay();
    s.GTServe = QStringLiteral("服务");
    s.GTGoods = QStringLiteral("商品");
    s.ShowGTServe = true;
    s.ShowGTServe1 = s.ShowGTServe2 = s.ShowGTServe3 = s.ShowGTGoods1 = true;
    ReplaceSystemParameter(std::move(s));
    EveryRightOn001();
    LoginUserName = QStringLiteral("收银员");
    // The report templates must lie in the server's folder before a test prints.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
    // A column layout kept from an earlier window could hide or move the columns that the tests
    // check by number.
    QFile::remove(FFixture->Folder() + QStringLiteral("/GridIni/GoodsSaleReportFrm.ini"));
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  // The period and the box are set before SetShowType, because that call starts the search and
  // reads them. The search runs in the background: the button must be enabled again and the form
  // idle before a test may look at the data.
  static void Open(TGoodsSaleReporTForm& w, int aShowType, bool aShowAll = false) {
    w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.cbShowAllNoCheckout->setChecked(aShowAll);
    w.SetShowType(aShowType);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  }
  // Walked on SQLite and on PostgreSQL.
  void TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions();
  void ALongPeriodShowsTheWholesFirstRowsFirst();
  void TheOpenBillsModeAndTheOperatorWithoutRight18();
  void TheRankingSumsPerItemAndFiltersOnTheClient();
  void ByRoomAreaEachLineAndTotalCarriesItsArea();
  void PrintsTheModesTemplateAndExports();
};

// The same tests and the same data on the other database; just the suite set-up is replaced.
class GoodsSaleReportOnPostgres : public GoodsSaleReport {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

void GoodsSaleReport::TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions() {
  TGoodsSaleReporTForm w;
  Open(w, 1);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("产品消费明细报表"));
  TClientDataSet* d = w.cdsGoodsSaleDetail();
  ASSERT_TRUE(d->Active());
  // Shop 001's five checked-out lines; the open bill is not among them.
  EXPECT_EQ(d->RecordCount(), 5);
  // Locate also makes the found row current, and the field reads below take their values from it.
  ASSERT_TRUE(d->Locate(QStringLiteral("F_GOODSID"), Variant(QStringLiteral("G1"))));
  EXPECT_EQ(d->FieldByName("F_GrossProfit")->AsCurrency(), Currency(30));  // (20 - 5) × 2
  // The caption follows from the item's type 2 and the text set for GTGoods.
  EXPECT_EQ(d->FieldByName("F_GoodsShowCaption")->AsString(), QStringLiteral("商品"));
  EXPECT_EQ(d->FieldByName("F_GOODSCUSTOMTYPENAME")->AsString(), QStringLiteral("饮品"));
  // Four S1 lines of one piece at 100 and one G1 line of two at 20: 4 + 2 = 6 pieces, 400 + 40 =
  // 440, and a profit of 4 × 70 + 2 × 15 = 310.
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:5    数量:6.00    金额:440.00    实收金额:440.00    毛利:310.00"));
  EXPECT_FALSE(w.cxgrdbtvGoodsSaleReport->isColumnHidden(2));
  // The times of entry and checkout show whole.
  QTableView* grid = w.cxgrdbtvGoodsSaleReport;
  const TDataSetModel* model = qobject_cast<const TDataSetModel*>(grid->model());
  ASSERT_TRUE(model);
  for (const char* field : {"f_enterdatetime", "F_DATETIME"}) {
    const int c = model->ColumnOf(QString::fromLatin1(field));
    ASSERT_GE(c, 0) << field;
    // The width must hold the text of the first row, measured with the grid itself.
    EXPECT_GE(grid->columnWidth(c), WidthToShow(grid, model->index(0, c).data().toString())) << field;
  }
  // "显示所有未结账": the lines entered in the period, open ones too.
  w.cbShowAllNoCheckout->setChecked(true);
  w.bbtnSearchClick();
  // The click returns before the rows are there, so the count has to wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  // The five lines from before and the open line O1-L1.
  EXPECT_EQ(d->RecordCount(), 6);
}
TEST_F(GoodsSaleReport, TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions) { TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions(); }
TEST_F(GoodsSaleReportOnPostgres, TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions) { TheDetailListsTheCheckedOutLinesWithGrossProfitAndCaptions(); }

// The detail of a period longer than a day shows the whole's first rows
// first, its footer the server's sums of the whole and printing, export
// and sorting off; the whole then replaces it keeping the current row.
class HeadWatchingGoodsSale : public TGoodsSaleReporTForm {
 public:
  // The rows as text in the order shown, copied while each message is handled, as the form's data
  // set is replaced afterwards.
  QStringList headIds, wholeIds;
  QString headFooter, sumsFooter;
  // They start as true, so the test also fails if the message of the first rows does not come.
  bool headPrint = true, headSorts = true, headExport = true;

 protected:
  // The form handles the message first, so what is read here is the state the operator would see.
  // Message 12 brings the first rows, 11 the whole and 13 the sums.
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TGoodsSaleReporTForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    if (aMsgID == 13) sumsFooter = FooterText();
    if (aMsgID != 11 && aMsgID != 12) return;
    TClientDataSet* d = cdsGoodsSaleDetail();
    QStringList& ids = aMsgID == 12 ? headIds : wholeIds;
    // Rows are read by number and not by moving the cursor, because the current row is one of the
    // things the test checks at the end.
    for (int row = 0; row < d->RecordCount(); ++row) {
      QStringList values;
      for (const char* f : {"F_GOODSID", "F_PRICE", "f_enterdatetime", "F_DATETIME"})
        values << d->ValueAt(row, d->FieldByName(QString::fromLatin1(f))->Index()).toString(true);
      ids << values.join(u' ');
    }
    // What follows concerns the time between the first rows and the whole, so message 11 stops
    // here.
    if (aMsgID != 12) return;
    headFooter = FooterText();
    headPrint = bbtnPrint->isEnabled() || bbtnDesign->isEnabled();
    headSorts = cxgrdbtvGoodsSaleReport->horizontalHeader()->sectionsClickable();
    headExport = pmGrid->actions().at(1)->isEnabled();
    // The operator moves to the head's last row.
    d->Last();
  }
};

void GoodsSaleReport::ALongPeriodShowsTheWholesFirstRowsFirst() {
  HeadWatchingGoodsSale w;
  // Set before Open, which starts the search. Two rows are fewer than the five of the period, so
  // the first part and the whole differ.
  w.HeadRows = 2;
  Open(w, 1);
  ASSERT_EQ(w.headIds.size(), 2);
  // The whole has to begin with the very rows already shown, or the grid would jump under the
  // operator.
  EXPECT_EQ(w.wholeIds.mid(0, 2), w.headIds);
  EXPECT_EQ(w.wholeIds.size(), 5);
  EXPECT_EQ(w.headFooter, QStringLiteral("数据加载中,合计稍后显示..."));
  EXPECT_FALSE(w.headPrint);
  EXPECT_FALSE(w.headSorts);
  EXPECT_FALSE(w.headExport);
  const QString whole = QStringLiteral("合计:5    数量:6.00    金额:440.00    实收金额:440.00    毛利:310.00");
  EXPECT_EQ(w.sumsFooter, whole);
  EXPECT_EQ(w.FooterText(), whole);
  // Last, called on the two first rows, made row 2 current. It must still be current after the
  // whole has replaced them, although the whole has five rows.
  EXPECT_EQ(w.cdsGoodsSaleDetail()->RecNo(), 2);
  EXPECT_TRUE(w.bbtnPrint->isEnabled());
  EXPECT_TRUE(w.cxgrdbtvGoodsSaleReport->horizontalHeader()->sectionsClickable());
  // Narrowed to one item, the head's footer waits for the whole.
  w.edtGoodsID->setText(QStringLiteral("G"));
  w.bbtnSearchClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  // With the item box filled, the sums of the server cover more than the rows shown. The footer
  // therefore keeps its waiting text at message 13 and is counted from the rows once they are all
  // there.
  EXPECT_EQ(w.sumsFooter, QStringLiteral("数据加载中,合计稍后显示..."));
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:1"))) << w.FooterText().toStdString();
  // A business day is read once.
  w.edtGoodsID->clear();
  // Emptied, so that any entry found afterwards must come from the search below.
  w.headIds.clear();
  // 10:00 plus 16 hours is 02:00 of the next day, which is exactly one business day.
  w.dbdtehEnd->setDateTime(w.dbdtehStart->dateTime().addSecs(16 * 3600));
  w.bbtnSearchClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  EXPECT_TRUE(w.headIds.isEmpty());
}
TEST_F(GoodsSaleReport, ALongPeriodShowsTheWholesFirstRowsFirst) { ALongPeriodShowsTheWholesFirstRowsFirst(); }
TEST_F(GoodsSaleReportOnPostgres, ALongPeriodShowsTheWholesFirstRowsFirst) { ALongPeriodShowsTheWholesFirstRowsFirst(); }

void GoodsSaleReport::TheOpenBillsModeAndTheOperatorWithoutRight18() {
  // Index 17 is right 18. Without it, the operator box is locked to the person logged in.
  UserPopedom[17] = u'0';
  LoginUserName = QStringLiteral("其他");
  {
    TGoodsSaleReporTForm w;
    Open(w, 3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("当天未结消费明细报表"));
    EXPECT_FALSE(w.DBLookupComboboxEh1->isEnabled());
    EXPECT_EQ(w.DBLookupComboboxEh1->currentText(), QStringLiteral("其他"));
    // The open line was entered by 收银员, so another operator finds nothing.
    EXPECT_EQ(w.cdsGoodsSaleDetail()->RecordCount(), 0);
  }
  // The right is still missing, but now the line is the operator's own and appears.
  LoginUserName = QStringLiteral("收银员");
  TGoodsSaleReporTForm w;
  Open(w, 3);
  ASSERT_EQ(w.cdsGoodsSaleDetail()->RecordCount(), 1);
  EXPECT_EQ(w.cdsGoodsSaleDetail()->FieldByName("F_GOODSID")->AsString(), QStringLiteral("G1"));
  EXPECT_TRUE(w.cbShowAllNoCheckout->isHidden());
}
TEST_F(GoodsSaleReport, TheOpenBillsModeAndTheOperatorWithoutRight18) { TheOpenBillsModeAndTheOperatorWithoutRight18(); }
TEST_F(GoodsSaleReportOnPostgres, TheOpenBillsModeAndTheOperatorWithoutRight18) { TheOpenBillsModeAndTheOperatorWithoutRight18(); }

void GoodsSaleReport::TheRankingSumsPerItemAndFiltersOnTheClient() {
  TGoodsSaleReporTForm w;
  Open(w, 2);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("产品消费排行榜"));
  EXPECT_TRUE(w.cbOption->isVisible() || !w.isVisible());
  TClientDataSet* s = w.cdsGoodsSaleStat();
  // The five lines fall together into one row for S1 and one for G1.
  ASSERT_EQ(s->RecordCount(), 2);
  // With nothing typed or checked, the filter is a condition that lets all rows pass.
  EXPECT_EQ(s->Filter(), QStringLiteral("1=1"));
  ASSERT_TRUE(s->Locate(QStringLiteral("F_GOODSID"), Variant(QStringLiteral("S1"))));
  EXPECT_EQ(s->FieldByName("F_AMOUNT")->AsCurrency(), Currency(4));
  EXPECT_EQ(s->FieldByName("F_SUM")->AsCurrency(), Currency(400));
  // Four pieces with a profit of 70 each.
  EXPECT_EQ(s->FieldByName("F_GrossProfit")->AsCurrency(), Currency(280));
  EXPECT_EQ(s->FieldByName("F_GoodsShowCaption")->AsString(), QStringLiteral("服务"));
  EXPECT_TRUE(w.cxgrdbtvGoodsSaleReport->isColumnHidden(2));
  // The boxes narrow the ranking.
  w.edtGoodsID->setText(QStringLiteral("G"));
  // Filters the rows already loaded. No search runs, so there is nothing to wait for.
  w.ApplyGoodsFilter();
  EXPECT_EQ(s->Filter(), QStringLiteral("F_GoodsID like'G%'"));
  EXPECT_EQ(s->RecordCount(), 1);
  w.edtGoodsID->clear();
  ASSERT_GE(w.cccbGoodsType->ItemCount(), 0);
  // A type's caption is turned into its id, 服务 into '1', while the names of custom types go into
  // the filter as they are.
  EXPECT_EQ(goods_sale::GoodsFilter(QString(), {QStringLiteral("服务")}, {QStringLiteral("足浴")}),
            QStringLiteral(" F_GOODSTYPEID in ('1') AND F_GOODSTYPE1NAME in ('足浴')"));
  EXPECT_EQ(goods_sale::GoodsFilter(QStringLiteral("A1"), {QStringLiteral("商品")}, {}),
            QStringLiteral("F_GoodsID like'A1%' AND  F_GOODSTYPEID in ('2')"));
  // Option 3 ("合并相同项目分离单价") keeps one row per item and price.
  w.cbOption->setCurrentIndex(2);
  // One S1 line now costs 90, so S1 splits into a row at 100 and a row at 90; with G1 that makes
  // three.
  Sql("UPDATE T_CONSUME SET F_PRICE = 90 WHERE F_ID = 'B3-L1'");
  w.bbtnSearchClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  // Put back once the rows are read, since other tests of the suite count on 100.
  Sql("UPDATE T_CONSUME SET F_PRICE = 100 WHERE F_ID = 'B3-L1'");
  EXPECT_EQ(s->RecordCount(), 3);
}
TEST_F(GoodsSaleReport, TheRankingSumsPerItemAndFiltersOnTheClient) { TheRankingSumsPerItemAndFiltersOnTheClient(); }
TEST_F(GoodsSaleReportOnPostgres, TheRankingSumsPerItemAndFiltersOnTheClient) { TheRankingSumsPerItemAndFiltersOnTheClient(); }

void GoodsSaleReport::ByRoomAreaEachLineAndTotalCarriesItsArea() {
  Sql("INSERT INTO T_ROOM (F_ID, F_ROOMAREANAME) VALUES ('R1', '一楼'), ('R2', '二楼')");
  // B1 and B2 go to the first floor and B3, in the next statement, to the second. The remaining
  // bill keeps no room, which gives the case of an empty area.
  Sql("UPDATE T_RECEIVE SET F_ROOMID = 'R1' WHERE F_ID IN ('B1', 'B2')");
  Sql("UPDATE T_RECEIVE SET F_ROOMID = 'R2' WHERE F_ID = 'B3'");
  {
    TGoodsSaleReporTWithRoomAreaForm w;
    Open(w, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("产品消费明细报表"));
    TClientDataSet* d = w.cdsGoodsSaleDetail();
    ASSERT_EQ(d->RecordCount(), 5);
    ASSERT_TRUE(d->Locate(QStringLiteral("F_GOODSID"), Variant(QStringLiteral("G1"))));
    EXPECT_EQ(d->FieldByName("F_ROOMAREA")->AsString(), QStringLiteral("一楼"));
    EXPECT_EQ(d->FieldByName("F_GrossProfit")->AsCurrency(), Currency(30));
    // The area is a column of its own, and the checkout date keeps its place at index 2.
    EXPECT_EQ(w.cxgrdbtvGoodsSaleReport->model()->headerData(15, Qt::Horizontal).toString(), QStringLiteral("区域"));
    EXPECT_EQ(w.cxgrdbtvGoodsSaleReport->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("结账日期"));
    w.resize(1200, 520);
    w.show();
    Screenshot(&w, QStringLiteral("goods_sale_by_room_area"));
  }
  {
    // In room mode the goods items open this window, else the one without areas.
    TShopWorkerQueueParameter p;
    p.IsUseRURMode = true;
    // The module decides by this parameter which of the two windows it opens.
    ReplaceShopParameter(std::move(p));
    TModuleRegistry registry;
    RegisterReportsModule(registry);
    QString opened;
    // RunCommand shows the window modally and does not return until it is closed. The watcher is
    // therefore queued first and runs in the window's own event loop, where it waits for the
    // search, notes the class and kind, and closes the window.
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitFor([&] {
        // Before the window is up, or with another one on top, the cast gives null and the wait
        // goes on.
        auto* w = qobject_cast<TGoodsSaleReporTForm*>(QApplication::activeModalWidget());
        if (!w || w->IsBusy() || !w->bbtnSearch->isEnabled()) return false;
        opened = QString::fromLatin1(w->metaObject()->className()) + u' ' + QString::number(w->ShowType());
        w->close();
        return true;
      }, 10000);
    });
    EXPECT_TRUE(registry.RunCommand(QStringLiteral("mmiGoodsConsumeStat"), nullptr));
    EXPECT_EQ(opened, QStringLiteral("TGoodsSaleReporTWithRoomAreaForm 2"));
    // Back to the default, so that later tests do not start in room mode.
    ReplaceShopParameter(TShopWorkerQueueParameter());
  }
  {
    // The ranking: one row per item and area.
    TGoodsSaleReporTWithRoomAreaForm w;
    Open(w, 2);
    TClientDataSet* s = w.cdsGoodsSaleStat();
    ASSERT_EQ(s->RecordCount(), 4);
    std::map<QString, Currency> amounts;
    // Keyed by item and area, as the order of the rows does not matter here. "S1|" is the line of
    // the bill without a room.
    for (s->First(); !s->Eof(); s->Next())
      amounts[s->FieldByName("F_GOODSID")->AsString() + u'|' + s->FieldByName("F_ROOMAREA")->AsString()] =
          s->FieldByName("F_AMOUNT")->AsCurrency();
    EXPECT_EQ(amounts, (std::map<QString, Currency>{{QStringLiteral("G1|一楼"), Currency(2)},
                                                    {QStringLiteral("S1|"), Currency(1)},
                                                    {QStringLiteral("S1|一楼"), Currency(2)},
                                                    {QStringLiteral("S1|二楼"), Currency(1)}}));
    EXPECT_FALSE(w.cbOption->isVisible());
    // The count is now four rows, but the sums equal those of the detail: dividing by area loses
    // nothing and counts nothing twice.
    EXPECT_EQ(w.FooterText(), QStringLiteral("合计:4    数量:6.00    金额:440.00    实收金额:440.00    毛利:310.00"));
  }
  {
    // Kind 3, the open bill without a room.
    TGoodsSaleReporTWithRoomAreaForm w;
    Open(w, 3);
    ASSERT_EQ(w.cdsGoodsSaleDetail()->RecordCount(), 1);
    EXPECT_EQ(w.cdsGoodsSaleDetail()->FieldByName("F_ROOMAREA")->AsString(), QString());
  }
  // The bills let go of the rooms before the rooms are deleted, and both are undone because the
  // suite shares the database.
  Sql("UPDATE T_RECEIVE SET F_ROOMID = NULL WHERE F_ID IN ('B1', 'B2', 'B3')");
  Sql("DELETE FROM T_ROOM WHERE F_ID IN ('R1', 'R2')");
}
TEST_F(GoodsSaleReport, ByRoomAreaEachLineAndTotalCarriesItsArea) { ByRoomAreaEachLineAndTotalCarriesItsArea(); }
TEST_F(GoodsSaleReportOnPostgres, ByRoomAreaEachLineAndTotalCarriesItsArea) { ByRoomAreaEachLineAndTotalCarriesItsArea(); }

// No window and no database query is needed here, as these functions work on the system
// parameters.
TEST_F(GoodsSaleReport, TheHiddenTypesAndTheTypeCaptions) {
  // With every type shown there is nothing to exclude, and the filter is empty.
  EXPECT_EQ(goods_sale::GoodsTypeFilter(), QString());
  TSystemParameter p = SystemParameter;
  p.ShowGTGoods1 = false;
  p.ShowGTServe = false;
  ReplaceSystemParameter(std::move(p));
  // Each hidden type adds one exclusion: ShowGTGoods1 stands for id 6 and ShowGTServe for id 1.
  EXPECT_EQ(goods_sale::GoodsTypeFilter(), QStringLiteral("F_ID <> '6' and F_ID <> '1'"));
  EXPECT_EQ(goods_sale::SystemTypeCaption(QStringLiteral("2")), QStringLiteral("商品"));
  // An id without a caption gives an empty text.
  EXPECT_EQ(goods_sale::SystemTypeCaption(QStringLiteral("7")), QString());
  EXPECT_EQ(goods_sale::SystemTypeOfCaption(QStringLiteral("服务")), QStringLiteral("1"));
}

void GoodsSaleReport::PrintsTheModesTemplateAndExports() {
  // Must exist before the export below opens its file dialog.
  TDialogAnswerer answerer;
  TGoodsSaleReporTForm w;
  Open(w, 2);
  w.BuildReport();
  const QString pdf = TestOutputFolder() + QStringLiteral("/goods_sale_stat.pdf");
  w.Report()->ExportPdf(pdf);
  bool finished = false;
  // Reads the words back from the PDF, so the check covers what is printed and not just the data
  // handed to the report.
  const QString text = PdfLayoutText(pdf, finished);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(text.contains(QStringLiteral("产品消费排行榜")));
  // The title line shows the period exactly as Open set it.
  EXPECT_TRUE(text.contains(QStringLiteral("2024-05-01 10:00:00~2024-05-04 02:00:00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("440.00"))) << text.toStdString();
  const QString book = FFixture->Folder() + QStringLiteral("/goods.xls");
  answerer.AnswerSaveFile(book);
  w.ExportToExcel();
  // The name given ends in .xls, but the workbook is written as .xlsx, hence the added x.
  EXPECT_TRUE(QFile::exists(book + u'x'));
  w.resize(1200, 600);
  w.show();
  Screenshot(&w, QStringLiteral("goods_sale_report"));
}
TEST_F(GoodsSaleReport, PrintsTheModesTemplateAndExports) { PrintsTheModesTemplateAndExports(); }
TEST_F(GoodsSaleReportOnPostgres, PrintsTheModesTemplateAndExports) { PrintsTheModesTemplateAndExports(); }

}  // namespace
