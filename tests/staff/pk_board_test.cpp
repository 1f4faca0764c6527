// The PK wall screen on the in-process server with the demo shop's scored
// week: podium and bars in the server's order, two boards at once, "重新计算"
// twice, the layout file, and the openers.
// The podium, the totals, two boards and the recalculation run on both databases.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "monitors/design/design_hook_utils.h"
#include "monitors/forms/monitor_legend_panel.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/pk_for_monitor_form.h"
#include "staff/pk_rules.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

using namespace Qt::StringLiterals;

namespace {

// Fixed to noon so the expected periods can be written out as literals. The server clock and the
// routine clock both return it.
const TDateTime PkNow = TDateTime::EncodeDateTime(2024, 6, 24, 12, 0, 0);

// One server and its database serve a whole suite, while the module and the dialog answers are
// made anew for each test. What a test writes to the database therefore outlives it: SetUp clears
// the daily scores, and other added rows are removed by the test that added them.
class PkBoardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::SQLite); }
  // Takes the database kind so both suites share one start. The clocks are set before the demo
  // shop is created, so whatever it dates by them fits PkNow.
  static void StartServer(TSqlDialect::Kind aKind) {
    SetServerNow([] { return PkNow; });
    SetRoutineClock([] { return PkNow; });
    FFixture = new TProxyFixture({}, 4, {}, aKind);
    ASSERT_TRUE(InitDemoShop(FFixture->Server().Database(), {u"admin-pw"_s, u"cashier-pw"_s}).created);
  }
  // The PostgreSQL suite inherits this, so the shared pointer is back to null before another suite
  // makes its own server.
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
    SetServerNow(nullptr);
  }
  void SetUp() override {
    // Set again for each test because TearDown resets it. The server's clock stays set until the
    // suite ends.
    SetRoutineClock([] { return PkNow; });
    // The global points into this test object, so TearDown must set it back to null before the
    // object goes.
    CdsDSSM = &FModule;
    SetWexoAppPath(FFixture->Folder());
    // Comes before the parameters are loaded, since the shop's own are read by this id.
    CurrentShopID = u"001"_s;
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    FModule.cdsShop()->SetData(TPacketService(Db()).Query(u"SELECT F_ID, F_NAME FROM T_SHOP"_s));
    // Two displays side by side: index 0 is 1280x800 at the origin, index 1 is 1024x768 starting
    // at x = 1280. The opener test expects exactly these rectangles.
    TMonitorForm::SetDisplayList([] { return std::vector<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)}; });
    Sql("DELETE FROM T_TEAMDAILYSCORE");
  }
  void TearDown() override {
    // Boards go first, while the module and the display list they were opened with are still set.
    // A reference whose board was already freed is null, and deleting null does nothing.
    delete PKForMonitorForm.data();
    delete PKForMonitorForm2.data();
    delete PKForMonitorForm3.data();
    ModuleRegistry().Clear();
    TMonitorForm::SetDisplayList({});
    // Layouts are stored by caption, so one left here would be read by a later board with the same
    // caption.
    QDir(FFixture->Folder() + u"/BackgroundGridini"_s).removeRecursively();
    SetRoutineClock(nullptr);
    CdsDSSM = nullptr;
    CurrentShopID.clear();
  }
  static TDatabase& Db() { return FFixture->Server().Database(); }
  static void Sql(const char* aSql) { Db().Exec(QString::fromUtf8(aSql)); }
  static QString Value(const char* aSql) {
    QSqlQuery q = Db().Exec(QString::fromUtf8(aSql), {});
    // The marker tells a query without rows from one whose value is empty.
    return q.next() ? q.value(0).toString() : u"<none>"_s;
  }
  // Daily rows of the period: four teams of the list (two tied) and one
  // team the list does not know.
  static void FourTeamsScored() {
    Sql("INSERT INTO T_TEAM (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('DT3', '蛟龙队', 3, 1), ('DT4', '雄狮队', 4, 1)");
    // Totals by team: DT2 has 30, DT1 has 12 + 8.5 = 20.5, DT3 has 20.5, DT4 has 2 and GONE has 1.
    // The tie is between DT1 and DT3. GONE has no row in T_TEAM.
    Sql("INSERT INTO T_TEAMDAILYSCORE (F_ID, F_Date, F_ShopID, F_TEAMID, F_TEAMNAME, F_TotalScore) VALUES "
        "('T1', '2024-06-20 00:00:00.000', '001', 'DT1', '飞鹰队', 12), ('T2', '2024-06-21 00:00:00.000', '001', 'DT1', '飞鹰队', 8.5), "
        "('T3', '2024-06-20 00:00:00.000', '001', 'DT2', '猛虎队', 30), ('T4', '2024-06-22 00:00:00.000', '001', 'DT3', '蛟龙队', 20.5), "
        "('T5', '2024-06-22 00:00:00.000', '001', 'DT4', '雄狮队', 2), ('T6', '2024-06-22 00:00:00.000', '001', 'GONE', '无名队', 1)");
  }
  // SetUp does not clean T_TEAM, so a test that calls FourTeamsScored ends with this. Otherwise
  // the next call would insert DT3 and DT4 a second time, and other tests would see four teams.
  static void NoExtraTeams() { Sql("DELETE FROM T_TEAM WHERE F_ID IN ('DT3', 'DT4')"); }
  // Flattens the chart to its labels, series by series and then set by set, so one list comparison
  // checks both which bars exist and their order. The cast is unchecked and relies on the chart
  // holding bar series only.
  static QStringList BarSets(const TPKForMonitorForm& aBoard) {
    QStringList out;
    for (QAbstractSeries* s : aBoard.Chart()->series())
      for (QBarSet* set : static_cast<QBarSeries*>(s)->barSets()) out << set->label();
    return out;
  }

  static TProxyFixture* FFixture;
  TCdsDSSM FModule;
  // An answer is queued before the step that opens the dialog. The texts of shown dialogs are
  // collected, so an empty list proves that none appeared.
  TDialogAnswerer Answers;
  // Walked on SQLite and on PostgreSQL.
  void ThePodiumAndTheBarsFollowTheServersOrder();
  void RecalculatedTwiceTheDailyScoresDoNotDouble();
  void TheWindowTotalsAreTheEventsSumsByTeam();
  void TwoBoardsKeepTheirOwnCharts();
};
TProxyFixture* PkBoardTest::FFixture = nullptr;

}  // namespace

// The same suite with the demo shop on PostgreSQL.
class PkBoardOnPostgres : public PkBoardTest {
 protected:
  // Hides the base version, as googletest calls the static function of the fixture class named in
  // TEST_F. Everything else is inherited.
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::PostgreSQL); }
};

void PkBoardTest::ThePodiumAndTheBarsFollowTheServersOrder() {
  FourTeamsScored();
  TPKForMonitorForm board;
  board.show();
  // A tool window that takes no focus and has no parent to follow.
  EXPECT_TRUE(board.windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(board.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(board.parentWidget(), nullptr);
  // The demo's business day runs 24 hours from 08:00: shown at noon, the
  // period is that business day and the seven before.
  EXPECT_EQ(board.WorkerQueueStartTime(), u"08:00:00"_s);
  EXPECT_EQ(board.WorkerQueueEndTime(), u"08:00:00"_s);
  // Noon on 24 June lies in the business day from the 24th 08:00 to the 25th 08:00. Seven days
  // before its start is 17 June 08:00.
  EXPECT_EQ(board.edtStart->text(), u"2024-06-17 08:00:00"_s);
  EXPECT_EQ(board.edtEnd->text(), u"2024-06-25 08:00:00"_s);
  EXPECT_EQ(board.cbbShowType->currentText(), u"柱形"_s);
  EXPECT_EQ(board.Timer1->interval(), 5 * 60000);

  TClientDataSet server;
  // The same period is asked of the server directly, so the podium can be compared with the
  // server's own row order instead of a guess about the tie.
  server.SetData(TPKScoreRuleClient().GetTeamTotalScore(board.edtStart->text(), board.edtEnd->text(), u"001"_s));
  // Five rows, because the server also totals GONE; the chart below has only four.
  ASSERT_EQ(server.RecordCount(), 5);
  // Bars: one per listed team with a total, in the team list's order; the
  // team the list lacks gets none.
  EXPECT_EQ(BarSets(board), (QStringList{u"飞鹰队"_s, u"猛虎队"_s, u"蛟龙队"_s, u"雄狮队"_s}));
  ASSERT_EQ(board.ChartDataSets().size(), 4u);
  TClientDataSet& first = *board.ChartDataSets()[0];
  first.First();
  // DT1 is first in the team list although DT2 scored more: 12 + 8.5 = 20.5.
  EXPECT_EQ(first.FieldByName(u"分数"_s)->AsFloat(), 20.5);
  // The chart row carries the clock's day, 24 June, and not the days of the scores, which are 20
  // and 21 June.
  EXPECT_EQ(first.FieldByName(u"日期"_s)->AsDateTime().DatePart().toMilliseconds(), PkNow.DatePart().toMilliseconds());
  EXPECT_FALSE(board.pnlRanking->isVisible());
  QCoreApplication::processEvents();
  SaveScreenshot(&board, u"pk_for_monitor_form_bars"_s);

  // The podium: the first three rows as the server sent them (the tie of
  // 飞鹰队 and 蛟龙队 in its order).
  board.cbbShowType->setCurrentText(u"排行榜"_s);
  EXPECT_TRUE(board.pnlRanking->isVisible());
  EXPECT_FALSE(board.chartView->isVisible());
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(board.lblTeam[k]->text(), server.ValueAt(k, server.FieldByName(u"F_TeamName"_s)->Index()).toString());
    EXPECT_EQ(board.lblScore[k]->text(), server.ValueAt(k, server.FieldByName(u"F_SumScore"_s)->Index()).toCurrency().toString());
  }
  EXPECT_EQ(board.lblTeam[0]->text(), u"猛虎队"_s);
  EXPECT_EQ(board.lblScore[0]->text(), u"30"_s);
  // Only the score is fixed for second place, since either tied team may stand there.
  EXPECT_EQ(board.lblScore[1]->text(), u"20.5"_s);

  // The event list: the demo week's events, shaded by team.
  ASSERT_GT(board.Details().RecordCount(), 1);
  EXPECT_EQ(board.grdDetail->model()->headerData(0, Qt::Horizontal).toString(), u"时间"_s);
  QString team;
  QColor colour;
  for (int r = 0; r < board.Details().RecordCount(); ++r) {
    const QString t = board.Details().ValueAt(r, board.Details().FieldByName(u"F_TeamName"_s)->Index()).toString().trimmed();
    const QColor c = board.DetailShade(r);
    // Each row is compared with the one before it: the same team keeps the shade and another team
    // must change it. The first row has no predecessor, so its shade is checked by value.
    if (r == 0)
      EXPECT_EQ(c, QColor(239, 228, 176));
    else if (t == team)
      EXPECT_EQ(c, colour);
    else
      EXPECT_NE(c, colour);
    team = t;
    colour = c;
  }
  EXPECT_EQ(board.grdDetail->model()->index(0, 0).data().toString().size(), 8);  // "yy-mm-dd"
  SaveScreenshot(&board, u"pk_for_monitor_form_ranking"_s);
  NoExtraTeams();
}
TEST_F(PkBoardTest, ThePodiumAndTheBarsFollowTheServersOrder) { ThePodiumAndTheBarsFollowTheServersOrder(); }
TEST_F(PkBoardOnPostgres, ThePodiumAndTheBarsFollowTheServersOrder) {
  ThePodiumAndTheBarsFollowTheServersOrder();
}

void PkBoardTest::RecalculatedTwiceTheDailyScoresDoNotDouble() {
  TPKForMonitorForm board;
  board.show();
  ASSERT_TRUE(board.RecalcClick());
  // The first run gives the baseline for the second. A recalculation that added to the stored rows
  // instead of replacing them would raise both the count and the sum.
  const QString rows = Value("SELECT COUNT(*) FROM T_TEAMDAILYSCORE"), sum = Value("SELECT SUM(F_TotalScore) FROM T_TEAMDAILYSCORE");
  // Without rows the comparisons below would hold trivially.
  ASSERT_NE(rows, u"0"_s);
  // Only the two demo teams are listed here, as FourTeamsScored is not called.
  EXPECT_EQ(BarSets(board).size(), 2);
  board.btnRecalc->click();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_TEAMDAILYSCORE"), rows);
  EXPECT_EQ(Value("SELECT SUM(F_TotalScore) FROM T_TEAMDAILYSCORE"), sum);
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT F_TEAMNAME) FROM T_TEAMDAILYSCORE WHERE F_TEAMNAME IN ('飞鹰队', '猛虎队')"), u"2"_s);
  double shown = 0;
  // The board's totals must add up to the stored daily scores. The tolerance only absorbs
  // floating-point rounding.
  for (board.Totals().First(); !board.Totals().Eof(); board.Totals().Next())
    shown += board.Totals().FieldByName(u"F_SumScore"_s)->AsFloat();
  EXPECT_NEAR(shown, sum.toDouble(), 1e-6);
  EXPECT_TRUE(Answers.Texts().isEmpty());

  // A period without scores: "更新失败！", and the stored rows stay.
  board.edtStart->setText(u"2020-01-01 10:00:00"_s);
  board.edtEnd->setText(u"2020-01-02 02:00:00"_s);
  // Queued before the click because the failure opens a dialog. The successful runs above opened
  // none.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(board.RecalcClick());
  EXPECT_EQ(Answers.Last().text, u"更新失败！"_s);
  EXPECT_EQ(Answers.Last().caption, u"岚舟软件提示"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_TEAMDAILYSCORE"), rows);
}
TEST_F(PkBoardTest, RecalculatedTwiceTheDailyScoresDoNotDouble) {
  RecalculatedTwiceTheDailyScoresDoNotDouble();
}
TEST_F(PkBoardOnPostgres, RecalculatedTwiceTheDailyScoresDoNotDouble) {
  RecalculatedTwiceTheDailyScoresDoNotDouble();
}

void PkBoardTest::TwoBoardsKeepTheirOwnCharts() {
  FourTeamsScored();
  // Allocated with new because its return button frees it. The second board lives on the stack and
  // must not be closed that way.
  auto* one = new TPKForMonitorForm();
  TPKForMonitorForm two;
  one->show();
  two.show();
  // The daily rows are dated midnight, yet those of the 22nd still count with a start of 08:00, so
  // the start works by its day here. GONE also has a row that day but gets no bar.
  two.edtStart->setText(u"2024-06-22 08:00:00"_s);  // only the 22nd's rows
  // Calls the timer's handler directly, so the board reloads with the typed start without waiting
  // five minutes.
  two.Timer1Timer();
  ASSERT_EQ(one->ChartDataSets().size(), 4u);
  ASSERT_EQ(two.ChartDataSets().size(), 2u);  // 蛟龙队 and 雄狮队
  EXPECT_NE(one->ChartDataSets()[0].get(), two.ChartDataSets()[0].get());
  one->btnReturn->click();  // closes and frees the board
  // The deletion is only posted, and no event loop runs here to carry it out. After this line the
  // first pointer is dangling and must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(BarSets(two), (QStringList{u"蛟龙队"_s, u"雄狮队"_s}));
  // The remaining board must also be able to reload after the other one is gone, not merely keep
  // its old bars.
  two.Timer1Timer();
  EXPECT_EQ(BarSets(two), (QStringList{u"蛟龙队"_s, u"雄狮队"_s}));
  NoExtraTeams();
}
TEST_F(PkBoardTest, TwoBoardsKeepTheirOwnCharts) { TwoBoardsKeepTheirOwnCharts(); }
TEST_F(PkBoardOnPostgres, TwoBoardsKeepTheirOwnCharts) { TwoBoardsKeepTheirOwnCharts(); }

TEST_F(PkBoardTest, TheLayoutIsDesignedKeptAndReadByCaption) {
  const QString caption = u"PK扩展屏 (二)"_s;
  auto chosen = TMonitorLegendPanel::ChooseFont();
  TMonitorLegendPanel::ChooseFont() = [](const QFont& aFont, const QColor&) -> std::optional<std::pair<QFont, QColor>> {
    QFont f = aFont;
    f.setPointSize(31);
    f.setItalic(true);
    return std::pair{f, QColor(Qt::red)};
  };
  {
    TPKForMonitorForm board;
    // The caption is also the name of the layout file, so it is set before the board is shown.
    board.setWindowTitle(caption);
    board.show();
    board.ShowLayoutPanel();
    EXPECT_TRUE(board.pnlLayout->isVisible());
    board.btnBeginSet->click();
    // Design mode fills the podium with sample texts, so the labels can be seen and placed without
    // any scores. The font button is locked meanwhile, and font mode in turn locks the design
    // button.
    EXPECT_EQ(board.lblTeam[0]->text(), u"队伍1"_s);
    EXPECT_EQ(board.lblScore[2]->text(), u"总分3"_s);
    EXPECT_FALSE(board.btnFont->isEnabled());
    ASSERT_TRUE(DesignerOf(&board));
    EXPECT_EQ(DesignerOf(&board)->Root(), board.pnlRanking);
    // Moves the label as a drag would. The reopened board must show it at this same point.
    board.lblScore[0]->move(40, 50);
    board.btnEndSet->click();
    EXPECT_FALSE(DesignerOf(&board));
    EXPECT_FALSE(board.pnlLayout->isVisible());
    EXPECT_TRUE(board.btnFont->isEnabled());
    board.btnFont->click();
    EXPECT_EQ(board.btnFont->text(), u"完成修改"_s);
    EXPECT_FALSE(board.btnBeginSet->isEnabled());
    board.ChangeLabelFont(board.lblTeam[1]);
    // "同步字体大小" from the label last pressed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), board.lblTeam[1]->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Pressing a label makes it the source for the synchronising step, so the press has to come
    // before SyncFontSize.
    QCoreApplication::sendEvent(board.lblTeam[1], &press);
    EXPECT_EQ(board.CurFont(), board.lblTeam[1]);
    board.SyncFontSize();
    // Neither label was given a font directly, so the size and the italics can only have come from
    // the pressed one.
    for (QLabel* l : {board.lblScore[0], board.lblTeam[2]}) {
      EXPECT_EQ(l->font().pointSize(), 31);
      EXPECT_TRUE(l->font().italic());
    }
    board.btnFont->click();
    EXPECT_EQ(board.btnFont->text(), u"修改字体"_s);
    board.cbbShowType->setCurrentText(u"排行榜"_s);
    board.edtRefresh->setText(u"0"_s);
    board.btnSaveSetup->click();
    EXPECT_FALSE(board.Timer1->isActive());  // 0 minutes: no refresh
  }
  TMonitorLegendPanel::ChooseFont() = chosen;
  EXPECT_TRUE(QFile::exists(FFixture->Folder() + u"/BackgroundGridini/"_s + caption + u".Ini"_s));
  // A fresh board with the same caption has nothing but the file to take these settings from.
  TPKForMonitorForm again;
  again.setWindowTitle(caption);
  again.show();
  EXPECT_EQ(again.cbbShowType->currentText(), u"排行榜"_s);
  EXPECT_TRUE(again.pnlRanking->isVisible());
  EXPECT_EQ(again.edtRefresh->text(), u"0"_s);
  EXPECT_EQ(again.lblScore[0]->pos(), QPoint(40, 50));
  EXPECT_EQ(again.lblTeam[1]->font().pointSize(), 31);
  EXPECT_EQ(again.lblTeam[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(again.lblScore[2]->font().italic());
  // Another caption reads another file.
  TPKForMonitorForm other;
  other.setWindowTitle(u"PK扩展屏 (三)"_s);
  other.show();
  // No layout was saved under this caption, so the board starts with the default bars.
  EXPECT_EQ(other.cbbShowType->currentText(), u"柱形"_s);
}

TEST_F(PkBoardTest, OpenedByTheMenuAndAtStartUpOnTheirDisplays) {
  RegisterPkBoard(ModuleRegistry());
  ASSERT_TRUE(ModuleRegistry().RunCommand(u"mmPKForMonitor"_s, nullptr));
  ASSERT_TRUE(PKForMonitorForm);
  EXPECT_EQ(PKForMonitorForm->windowTitle(), u"PK扩展屏"_s);
  EXPECT_TRUE(PKForMonitorForm->isVisible());
  EXPECT_FALSE(PKForMonitorForm->isModal());
  // Kept to show that a second menu command reuses the open board instead of making another.
  TPKForMonitorForm* first = PKForMonitorForm;
  ASSERT_TRUE(ModuleRegistry().RunCommand(u"mmPKForMonitor"_s, nullptr));
  EXPECT_EQ(PKForMonitorForm.data(), first);  // made once

  const TAppInfo info;
  info.WriteFlag(TAppInfoKey::IsShowMonitorByPKState, true);
  info.WriteInteger(TAppInfoKey::MonitorByPKState, 1);
  info.WriteFlag(TAppInfoKey::IsShowMonitorByPKState1, true);
  // Only displays 0 and 1 exist, so this board falls back to display 0, as the geometry below
  // shows.
  info.WriteInteger(TAppInfoKey::MonitorByPKState1, 5);  // no such display
  QWidget main;
  ModuleRegistry().RunJobs(TMainFormPoint::OpenExtensionScreens, &main);
  // The flags are switched off before the first assertion, so a failure here cannot leave the
  // boards opening in later tests.
  info.WriteFlag(TAppInfoKey::IsShowMonitorByPKState, false);
  info.WriteFlag(TAppInfoKey::IsShowMonitorByPKState1, false);
  ASSERT_TRUE(PKForMonitorForm2);
  ASSERT_TRUE(PKForMonitorForm3);
  EXPECT_EQ(PKForMonitorForm2->windowTitle(), u"PK扩展屏 (二)"_s);
  EXPECT_EQ(PKForMonitorForm3->windowTitle(), u"PK扩展屏 (三)"_s);
  EXPECT_EQ(PKForMonitorForm2->MonitorIndex(), 1);
  EXPECT_EQ(PKForMonitorForm2->geometry(), QRect(1280, 0, 1024, 768));
  EXPECT_EQ(PKForMonitorForm3->MonitorIndex(), 0);
  EXPECT_EQ(PKForMonitorForm3->geometry(), QRect(0, 0, 1280, 800));
  EXPECT_TRUE(PKForMonitorForm2->Timer1->isActive());
  // Closing frees a board and clears its reference; the main window frees
  // the others with itself.
  PKForMonitorForm2->close();
  // Closing only posts the deletion. Until it is carried out here, the reference would still be
  // set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(PKForMonitorForm2);
}

// The events and the window totals agree team by team; the events come by
// team, newest first; a worker named twice on one recharge is one event of
// both scores.
void PkBoardTest::TheWindowTotalsAreTheEventsSumsByTeam() {
  // Copies one worker row of a recharge in the period under a new id ending in B, so the same
  // worker stands twice on the same recharge.
  Sql("INSERT INTO T_SUPPLEMENTWORKER (F_ID, F_SUPPLEMENTID, F_WORKERID, F_MONEY, F_DEDUCT) "
      "SELECT sw.F_ID || 'B', sw.F_SUPPLEMENTID, sw.F_WORKERID, sw.F_MONEY, sw.F_DEDUCT FROM T_SUPPLEMENTWORKER sw "
      "JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID WHERE s.F_DATETIME >= '2024-06-17' ORDER BY sw.F_ID LIMIT 1");
  const QString from = u"2024-06-17 08:00:00"_s, to = u"2024-06-25 08:00:00"_s;
  TClientDataSet events, totals;
  events.SetData(TPKScoreRuleClient().GetPKScoreDetailData(from, to, u"001"_s));
  totals.SetData(TPKScoreRuleClient().GetScoreToTeamPkTable(from, to, u"001"_s));
  // Summed as Currency, not as floating point, so the totals can be compared exactly.
  std::map<QString, Currency> byTeam;
  QString lastTeam;
  double lastAt = 1e18;
  int doubled = 0;
  for (events.First(); !events.Eof(); events.Next()) {
    const QString team = events.FieldByName(u"F_TeamName"_s)->AsString();
    const double at = events.FieldByName(u"F_DateTime"_s)->AsDateTime().value();
    // Within a team the times may only stay equal or fall. At a change the name must be strictly
    // greater, so a team cannot come back after its block has ended.
    if (team == lastTeam) EXPECT_LE(at, lastAt);
    else EXPECT_LT(lastTeam, team);
    lastTeam = team;
    lastAt = at;
    byTeam[events.FieldByName(u"F_TeamID"_s)->AsString()] += events.FieldByName(u"F_Score"_s)->AsCurrency();
    // Merged, the two rows show as a single recharge event of 20. Listed separately, they would
    // not give this score.
    if (events.FieldByName(u"F_Type"_s)->AsString() == u"充值"_s && events.FieldByName(u"F_Score"_s)->AsCurrency() == Currency(20))
      ++doubled;
  }
  EXPECT_EQ(doubled, 1);
  // Equal counts first, as the loop below walks only the totals and would not notice a team that
  // has events but no total.
  ASSERT_EQ(totals.RecordCount(), int(byTeam.size()));
  for (totals.First(); !totals.Eof(); totals.Next()) {
    const QString team = totals.FieldByName(u"F_TEAMID"_s)->AsString();
    EXPECT_EQ(totals.FieldByName(u"F_TotalScore"_s)->AsCurrency(), byTeam[team]) << team.toStdString();
  }
  // Takes the copied row out again, since the database serves the following tests too.
  Sql("DELETE FROM T_SUPPLEMENTWORKER WHERE F_ID LIKE '%B'");
}
TEST_F(PkBoardTest, TheWindowTotalsAreTheEventsSumsByTeam) { TheWindowTotalsAreTheEventsSumsByTeam(); }
TEST_F(PkBoardOnPostgres, TheWindowTotalsAreTheEventsSumsByTeam) { TheWindowTotalsAreTheEventsSumsByTeam(); }

// The default period and the recalculation's day windows by the shape of
// the business day.
TEST(PkBoardCalendar, PeriodsAndDayWindows) {
  const QString f = u"yyyy-MM-dd HH:mm:ss"_s;
  const QDate d(2024, 6, 24);
  // The inputs are the time shown and the business hours. The expected values are the period, the
  // end of the first window, the start of the last one and the number of windows.
  struct Case {
    const char* what;
    QTime now, start, end;
    const char *from, *to, *firstEnd, *lastStart;
    size_t windows;
  };
  for (const Case& c : std::vector<Case>{
           {"past midnight, shown at 01:00", QTime(1, 0), QTime(10, 0), QTime(2, 0), "2024-06-16 10:00:00", "2024-06-24 02:00:00",
            "2024-06-17 02:00:00", "2024-06-23 10:00:00", 8},
           {"past midnight, shown at 03:00", QTime(3, 0), QTime(10, 0), QTime(2, 0), "2024-06-17 10:00:00", "2024-06-25 02:00:00",
            "2024-06-18 02:00:00", "2024-06-24 10:00:00", 8},
           {"within the day", QTime(12, 0), QTime(8, 0), QTime(22, 0), "2024-06-17 08:00:00", "2024-06-24 22:00:00",
            "2024-06-17 22:00:00", "2024-06-24 08:00:00", 8},
           {"24 hours from the start", QTime(12, 0), QTime(8, 0), QTime(8, 0), "2024-06-17 08:00:00", "2024-06-25 08:00:00",
            "2024-06-18 08:00:00", "2024-06-25 08:00:00", 9},
       }) {
    SCOPED_TRACE(c.what);
    // With hours from 10:00 to 02:00, 01:00 on the 24th still belongs to the day that began on the
    // 23rd, so the period ends on the 24th at 02:00. At 03:00 that day is over and the period
    // moves on by one.
    const auto [from, to] = PkDefaultPeriod(QDateTime(d, c.now), c.start, c.end);
    EXPECT_EQ(from.toString(f), QString::fromLatin1(c.from));
    EXPECT_EQ(to.toString(f), QString::fromLatin1(c.to));
    // Each window starts at the opening time of one day, and its end falls on the next day when
    // the closing time is not later. From 17 to 24 June that gives 8 windows. With 24-hour days
    // the expected last start is the 25th at 08:00, which makes 9.
    const auto windows = PkDayWindows(from, to, c.start, c.end);
    // Must stop the case on a mismatch, because front and back are undefined on an empty list.
    ASSERT_EQ(windows.size(), c.windows);
    EXPECT_EQ(windows.front().first, QString::fromLatin1(c.from));
    EXPECT_EQ(windows.front().second, QString::fromLatin1(c.firstEnd));
    EXPECT_EQ(windows.back().first, QString::fromLatin1(c.lastStart));
  }
  // The shading changes where the team does, and only there.
  TPkShading shading;
  std::vector<unsigned> shades;
  // The trailing blank in the second name does not count as another team. The first shade,
  // 0xEFE4B0, is the same colour as RGB 239, 228, 176 on the board's first row.
  for (const char16_t* team : {u"A队", u"A队 ", u"B队", u"B队", u"A队"}) shades.push_back(shading.Rgb(QString::fromUtf16(team)));
  EXPECT_EQ(shades, (std::vector<unsigned>{0xEFE4B0u, 0xEFE4B0u, 0x99D9EAu, 0x99D9EAu, 0xEFE4B0u}));
}
