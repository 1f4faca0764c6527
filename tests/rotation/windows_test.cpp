// The queue window, the technician chooser, the arrangement-time windows and
// the duty windows under the offscreen platform, with screenshots.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QApplication>

#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "rotation/auto_worker_queue_time_form.h"
#include "rotation/batch_watch_form.h"
#include "rotation/change_the_watch_form.h"
#include "rotation/dispatch/change_worker_form.h"
#include "rotation/dispatch/dispatch_form.h"
#include "rotation/input_worker_queue_form.h"
#include "rotation/rotation_module.h"
#include "rotation/waiting_time_for_auto_changed_worker_form.h"
#include "rotation/waiting_time_out_form.h"
#include "rotation/worker_leave_form.h"
#include "rotation/worker_queue_detail_form.h"
#include "rotation/worker_queue_form.h"
#include "rotation/worker_queue_grid.h"
#include "rotation/worker_queue_on_time_form.h"
#include "rotation/worker_queue_statistics_detail_form.h"
#include "rotation/worker_state_colors.h"
#include "tests/rotation/rotation_fixture.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/modal_watch.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Drives the real windows as a user would, by clicks, keys and typed text, and checks the result
// in three places: on the controls, in the window's own tables and in the database. Most tests
// first queue technicians, then open a window, since it reads queue and shop parameters as it is
// built. Message boxes are answered through Answers, where a reply is set before the action that
// asks and the text is read afterwards. Edits stay in the window's tables until the save button
// writes them, so many checks compare the state before and after saving.
class RotationWindowsTest : public RotationServerTest {
 protected:
  // Odd numbers are men and even ones women. A1 to A11 stand in H1 at places 1 to 11, and A12 is
  // alone in H2 at place 1. Turns are the number modulo 4, so A3 has 3 and A4 has none. A3 is in
  // state 2, A5 in state 4, the rest in state 1. Many expected values below follow from this
  // pattern.
  void TwelveTechnicians() {
    const char* sexes[] = {"女", "男"};
    for (int i = 1; i <= 12; ++i) {
      // The byte arrays are named variables because constData only points into them; they must
      // live until Technician returns. The job number is padded to two digits, so 3 becomes 03.
      const QByteArray a = QStringLiteral("A%1").arg(i).toLatin1(), n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
      Technician(a.constData(), n.constData(), sexes[i % 2], i <= 11 ? "H1" : "H2", i <= 11 ? i : 1, i % 4,
                 i == 3 ? 2 : i == 5 ? 4 : 1);
    }
  }
  // Reads the open window's table, unsaved edits included. Queue, by contrast, is used for what
  // has reached the database.
  static int QueueValueOf(TWorkerQueueForm& f, const char* worker, const char* headShip = "H1") {
    return QueueValue(*f.Module().cdsWorkerQueue, QString::fromLatin1(worker), QString::fromLatin1(headShip), "F_CURRENTINDEX");
  }
  // The grid cell of a technician.
  static std::pair<int, int> CellOf(TWorkerQueueGrid* g, const QString& worker) {
    // Searches row by row and skips places without a cell. A technician who is not shown gives -1,
    // -1, so check the row before passing the result to CellAt.
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c)
        if (const TQueueGridCell* cell = g->CellAt(r, c); cell && cell->Entry.WorkerID == worker) return {r, c};
    return {-1, -1};
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void QueueWindowShowsBlocksStatesAndMarks();
  void EditingSavingAndTheHistoryTab();
  void YesterdaysTurnsShowInPlaceOfTodaysWhenOffered();
  void RestartingAFixedQueueFromTheWindow();
  void EveningCombineFromThePanelZeroesTheTurns();
  void ChooserFiltersAndAppendsToTheQueue();
  void ArrangementAndWaitingTimeWindows();
  void BatchDutyChoosesWomenThenMenThenEither();
  void DutySwapMovesOnFromBothNumbersWithoutConfirming();
  void F12AndF11ShowThePlainTablesBoundOnlyWhileShown();
  void HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice();
};
using RotationWindowsOnPostgres = ShopServerOnPostgres<RotationWindowsTest>;

// A3 and A4 serve as opposites: one on a job with three turns, the other free with none. Their
// cells show how text, colour and turn mark follow from the queue row.
void RotationWindowsTest::QueueWindowShowsBlocksStatesAndMarks() {
  TwelveTechnicians();
  TWorkerQueueForm form;
  form.show();
  form.BuildQueueGrid(false);
  TWorkerQueueGrid* g = form.sgWorkerQueue;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("员工排钟"));
  EXPECT_TRUE(form.isMaximized());
  // It fills the screen though no window manager maximises it here.
  const QSize screen = form.screen()->availableGeometry().size();
  EXPECT_GE(form.width(), screen.width());
  EXPECT_GE(form.height(), screen.height());
  const auto [r3, c3] = CellOf(g, QStringLiteral("A3"));
  ASSERT_GE(r3, 0);
  const TQueueGridCell* on = g->CellAt(r3, c3);
  EXPECT_EQ(on->Entry.Text, QStringLiteral("03排"));  // on a job: the clock state's short form
  EXPECT_EQ(on->Background, RotationCodes::WorkerStateColor(2));
  // The small mark is the day's turn count as a circled number; A3 has 3 modulo 4, which is 3.
  EXPECT_EQ(on->Under, QStringLiteral("③"));
  const TQueueGridCell* free = g->CellAt(CellOf(g, QStringLiteral("A4")).first, CellOf(g, QStringLiteral("A4")).second);
  // The trailing blank belongs to the text: a free technician has it where one on a job has 排.
  EXPECT_EQ(free->Entry.Text, QStringLiteral("04 "));
  EXPECT_TRUE(free->Under.isEmpty());  // no turns, no mark
  EXPECT_FALSE(free->Bold);            // a woman
  EXPECT_TRUE(g->CellAt(CellOf(g, QStringLiteral("A1")).first, CellOf(g, QStringLiteral("A1")).second)->Bold);
  ASSERT_EQ(g->Layout().Blocks().size(), 2u);
  EXPECT_EQ(g->Layout().Blocks()[1].Name, QStringLiteral("按摩"));
  // The choice whitens the other sex but removes no cell, so positions in the grid stay the same.
  form.cbFemale->setChecked(true);  // women only: men's cells are white
  EXPECT_TRUE(g->CellAt(CellOf(g, QStringLiteral("A1")).first, CellOf(g, QStringLiteral("A1")).second)->Whitened);
  EXPECT_FALSE(g->CellAt(CellOf(g, QStringLiteral("A4")).first, CellOf(g, QStringLiteral("A4")).second)->Whitened);
  form.cbFemale->setChecked(false);
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("worker_queue_form")).isEmpty());
  // Nothing was changed, so the window closes without a question.
  form.btnReturn->click();
  EXPECT_FALSE(form.isVisible());
}
TEST_F(RotationWindowsTest, QueueWindowShowsBlocksStatesAndMarks) { QueueWindowShowsBlocksStatesAndMarks(); }
TEST_F(RotationWindowsOnPostgres, QueueWindowShowsBlocksStatesAndMarks) { QueueWindowShowsBlocksStatesAndMarks(); }

// The rotation windows at the screen they are designed for (1024x768):
// inside it with every control whole, grids and date boxes readable.
TEST_F(RotationWindowsTest, WindowsFitTheDesignScreenAndRead) {
  TwelveTechnicians();
  {
    // The block ends this window's life before the others are built and measured.
    TWorkerQueueForm form;
    form.BuildQueueGrid(false);
    // Both helpers return lists of faults, and an empty list is a pass. The joined lists are
    // printed when a check fails.
    const QStringList unfit = FitProblems(&form, true), unreadable = UnreadableColumnsAndDates(&form);
    EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
    SaveScreenshot(&form, QStringLiteral("worker_queue_form_1024x768"));
    EXPECT_TRUE(GrowsWith(&form));
  }
  // The list holds functions rather than windows, so each window is built in its own pass of the
  // loop and deleted at its end.
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
      {"TDispatchForm", [] { return new TDispatchForm; }},
      {"TWorkerQueueOnTimeForm", [] { return new TWorkerQueueOnTimeForm; }},
      {"TWorkerLeaveForm", [] { return new TWorkerLeaveForm; }},
      {"TWorkerQueueDetailForm", [] { return new TWorkerQueueDetailForm; }},
      {"TWorkerQueueStatisticsDetailForm", [] { return new TWorkerQueueStatisticsDetailForm; }},
      {"TWaitingTimeOutForm", [] { return new TWaitingTimeOutForm; }},
      {"TChangeWorkerForm", [] { return new TChangeWorkerForm; }},
  };
  for (const auto& [name, make] : windows) {
    // Declared before the window, so it is still there to answer while the window is built,
    // measured and destroyed.
    TDialogAnswerer answers;
    std::unique_ptr<QWidget> form(make());
    const QStringList unfit = FitProblems(form.get(), false), unreadable = UnreadableColumnsAndDates(form.get());
    EXPECT_TRUE(unfit.isEmpty()) << name << "\n" << unfit.join(u'\n').toStdString();
    EXPECT_TRUE(unreadable.isEmpty()) << name << "\n" << unreadable.join(u'\n').toStdString();
  }
}

// Follows one deletion all the way: refused before the start, made in memory, kept on Cancel,
// saved, shown in the history and copied back.
void RotationWindowsTest::EditingSavingAndTheHistoryTab() {
  TwelveTechnicians();
  TWorkerQueueForm form;
  form.show();
  // A fixed queue takes no clicks before "开始排钟".
  form.cbDelete->setChecked(true);
  // The same row and column serve for both clicks, as the first one changes nothing and A2 stays
  // in place.
  const auto [r, c] = CellOf(form.sgWorkerQueue, QStringLiteral("A2"));
  form.ClickCell(r, c);
  EXPECT_EQ(QueueValueOf(form, "A2"), 2);
  form.btnStart->click();
  EXPECT_EQ(form.btnStart->text(), QStringLiteral("取消排钟"));
  form.ClickCell(r, c);
  EXPECT_TRUE(form.btnSave->isEnabled());
  // Removing A2 from place 2 moves the rest up, so A4 goes from 4 to 3.
  EXPECT_EQ(QueueValueOf(form, "A4"), 3);
  // Closing asks; Cancel keeps the window and the edit.
  Answers.Answer(ID::CANCEL);
  // Cancel at the question stops the closing, so the edit is still there to be saved below.
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Answers.Last().text, QStringLiteral("您有数据未保存, 是否先保存数据后再关闭?"));
  // The reply must be waiting before the click, because the message box opens during it.
  Answers.Answer(ID::OK);
  form.btnSave->click();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("恭喜保存排钟信息成功！"));
  // Only now is the database asked: A2 is gone there and A4 stands at 3, as the window showed
  // before saving.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = 'A2'"), QStringLiteral("0"));
  EXPECT_EQ(Queue("A4", "H1", "F_CURRENTINDEX"), 3);
  // A save also ends the arranging, so the button offers to start again.
  EXPECT_EQ(form.btnStart->text(), QStringLiteral("开始排钟"));
  // The history tab shows the save: A2 removed (red, before grid only).
  ASSERT_EQ(form.lstChangeFiles->count(), 1);
  form.pcMain->setCurrentIndex(1);
  const auto removed = CellOf(form.sgStartLog, QStringLiteral("A2"));
  ASSERT_GE(removed.first, 0);
  EXPECT_EQ(form.sgStartLog->CellAt(removed.first, removed.second)->Background, QColor(Qt::red));
  // A2 is missing from the grid of the state after the save, which CellOf reports as -1.
  EXPECT_LT(CellOf(form.sgEndLog, QStringLiteral("A2")).first, 0);
  const auto moved = CellOf(form.sgEndLog, QStringLiteral("A4"));
  // Yellow marks a changed place, here A4 going from 4 to 3.
  EXPECT_EQ(form.sgEndLog->CellAt(moved.first, moved.second)->Background, QColor(Qt::yellow));
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("worker_queue_form_history")).isEmpty());
  // Copying the before state back is an ordinary unsaved change.
  form.btnCopy->click();
  // Back at 4 in the window only; the database still has 3 until someone saves.
  EXPECT_EQ(QueueValueOf(form, "A4"), 4);
  EXPECT_TRUE(form.btnSave->isEnabled());
  // No closes the window and drops the copied state, whereas Cancel above kept it open.
  Answers.Answer(ID::NO);
  form.close();
  EXPECT_FALSE(form.isVisible());
}
TEST_F(RotationWindowsTest, EditingSavingAndTheHistoryTab) { EditingSavingAndTheHistoryTab(); }
TEST_F(RotationWindowsOnPostgres, EditingSavingAndTheHistoryTab) { EditingSavingAndTheHistoryTab(); }

// Pins both limits to the second: 早班 runs from 05:00:00 to 11:59:59, and 晚班 from 12:00:00 past
// midnight to 04:59:59. The function is static, so no window or database is needed.
TEST(CombinePanel, ProposesTheShiftByTheTimeOfDay) {
  const std::pair<TDateTime, const char16_t*> cases[] = {{TDateTime::EncodeTime(11, 59, 59), u"早班"},
                                                         {TDateTime::EncodeTime(12, 0, 0), u"晚班"},
                                                         {TDateTime::EncodeTime(4, 59, 59), u"晚班"},
                                                         {TDateTime::EncodeTime(5, 0, 0), u"早班"}};
  for (const auto& [at, shift] : cases)
    EXPECT_EQ(TWorkerQueueForm::CombineProposal(at), QString::fromUtf16(shift)) << at.toTimeString().toStdString();
}

// With StartWorkerQueueType 2 the cells show yesterday's counts in place of
// today's turns, and only where the grid shows turns at all.
void RotationWindowsTest::YesterdaysTurnsShowInPlaceOfTodaysWhenOffered() {
  // Today's 3 turns and yesterday's 5 differ on purpose, so the mark shows which count was used.
  Technician("A1", "01", "女", "H1", 1, 3);
  Turns("A1", "H1", 5, "2024-05-09 12:00:00.000");  // yesterday's business window
  struct {
    int startType;
    bool showTurns;
    const char16_t* under;
  } cases[] = {{0, true, u"③"}, {2, true, u"⑤"}, {2, false, u""}};
  for (const auto& c : cases) {
    // Makes one number of both settings for the failure text: 1, 21 and 20 for the three cases.
    SCOPED_TRACE(c.startType * 10 + c.showTurns);
    ShopParameter.StartWorkerQueueType = c.startType;
    ShopParameter.IsGridShowTurns = c.showTurns;
    // A new window for each case, built after the parameters are set: the cells are read straight
    // after construction, without another build.
    TWorkerQueueForm form;
    const auto [r, col] = CellOf(form.sgWorkerQueue, QStringLiteral("A1"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(form.sgWorkerQueue->CellAt(r, col)->Under, QString::fromUtf16(c.under));
  }
}
TEST_F(RotationWindowsTest, YesterdaysTurnsShowInPlaceOfTodaysWhenOffered) { YesterdaysTurnsShowInPlaceOfTodaysWhenOffered(); }
TEST_F(RotationWindowsOnPostgres, YesterdaysTurnsShowInPlaceOfTodaysWhenOffered) { YesterdaysTurnsShowInPlaceOfTodaysWhenOffered(); }

// A restart of a fixed queue asks first, hides the order choice (the title
// then reads "顺序调整") and clears the day's turns; "取消排钟" brings both back.
void RotationWindowsTest::RestartingAFixedQueueFromTheWindow() {
  Technician("A1", "01", "女", "H1", 1, 2);
  Technician("A2", "02", "男", "H1", 2, 0);
  TWorkerQueueForm form;
  form.show();
  EXPECT_EQ(form.sgWorkerQueue->Title(), QStringLiteral("当前顺序"));
  form.btnStart->click();
  // With No the turns stay at 2, so nothing may be cleared before the question is answered.
  Answers.Answer(ID::NO);
  form.btnArrange->click();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("如进行此操作员工的排钟顺序将以当前顺序为准！"));
  EXPECT_EQ(QueueValue(*form.Module().cdsWorkerQueue, "A1", "H1", "F_TRUNTIMES"), 2);
  Answers.Answer(ID::YES);
  form.btnArrange->click();
  // Cleared in the window's table only. That is why the cancel further down can bring the 2 back
  // without any save.
  EXPECT_EQ(QueueValue(*form.Module().cdsWorkerQueue, "A1", "H1", "F_TRUNTIMES"), 0);
  EXPECT_EQ(form.sgWorkerQueue->Title(), QStringLiteral("顺序调整"));
  EXPECT_TRUE(form.btnSave->isEnabled());
  // The same button starts and cancels; its caption tells which comes next.
  form.btnStart->click();  // 取消排钟
  EXPECT_EQ(form.sgWorkerQueue->Title(), QStringLiteral("当前顺序"));
  EXPECT_EQ(QueueValue(*form.Module().cdsWorkerQueue, "A1", "H1", "F_TRUNTIMES"), 2);
}
TEST_F(RotationWindowsTest, RestartingAFixedQueueFromTheWindow) { RestartingAFixedQueueFromTheWindow(); }
TEST_F(RotationWindowsOnPostgres, RestartingAFixedQueueFromTheWindow) { RestartingAFixedQueueFromTheWindow(); }

// In attendance mode "整理顺序" opens the start panel: the tool bar and the
// grid wait for it, its day's window reads whole on the design screen, and
// "X" gives everything back.
TEST_F(RotationWindowsTest, TheStartPanelHoldsTheToolBarAndFitsTheScreen) {
  // Changes a copy of the parameters and puts it in place as a whole, before the window is built.
  // After the move p must not be read again.
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.IsAttendanceJoinWorkerQueue = true;
  p.AttendanceMode = true;
  ReplaceShopParameter(std::move(p));
  TwelveTechnicians();
  TWorkerQueueForm form;
  form.show();
  form.btnStart->click();
  form.btnArrange->click();
  ASSERT_TRUE(form.pnlStart->isVisible());
  form.rbToday->setChecked(true);
  EXPECT_FALSE(form.lblStart->text().isEmpty());
  const std::vector<QPushButton*> bar{form.btnStart,        form.btnSelectWorker, form.btnArrange,
                                      form.btnSave,         form.btnCheckSchedule, form.btnLeave,
                                      form.btnExport,       form.btnPrint,        form.btnReturn};
  for (QPushButton* b : bar) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  EXPECT_FALSE(form.sgWorkerQueue->isEnabled());
  // Measured while the panel is open, as its text needs room beside the other controls.
  const QStringList unfit = FitProblems(&form, true);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  form.btnStartClose->click();
  EXPECT_FALSE(form.pnlStart->isVisible());
  // The save button is left out here: closing the panel frees the other buttons, but saving still
  // depends on there being a change.
  for (QPushButton* b : {form.btnStart, form.btnSelectWorker, form.btnArrange, form.btnCheckSchedule, form.btnLeave,
                         form.btnExport, form.btnPrint, form.btnReturn})
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  EXPECT_FALSE(form.btnSave->isEnabled());  // nothing changed yet
  EXPECT_TRUE(form.sgWorkerQueue->isEnabled());
}

// Goes from the panel to the database: the combine works on the window's tables first, and saving
// then writes the clearing record, the log entry and the new original places.
void RotationWindowsTest::EveningCombineFromThePanelZeroesTheTurns() {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.IsUseCombineSchedule = true;
  ReplaceShopParameter(std::move(p));
  Technician("A1", "01", "女", "H1", 1, 2);
  Technician("A2", "02", "男", "H1", 2, 0);
  // A1's two turns are entered twice, on the queue row and as turn records of the day, so that
  // there is something to clear.
  Turns("A1", "H1", 2, "2024-05-10 12:00:00.000");
  TWorkerQueueForm form;
  form.show();
  form.btnStart->click();
  form.btnArrange->click();
  ASSERT_TRUE(form.pnlCombine->isVisible());
  // The evening choice is already set when the panel opens, so the start button is pressed without
  // picking one.
  EXPECT_TRUE(form.rbEvening->isChecked());
  form.btnCombineStart->click();
  EXPECT_FALSE(form.pnlCombine->isVisible());
  // A clearing record is made for those with turns only: A1 had 2 and gets one, A2 had 0 and gets
  // none.
  EXPECT_EQ(form.Module().cdsWorkerQueueStatistics->RecordCount(), 1);  // A2 has no turns
  EXPECT_EQ(QueueValueOf(form, "A2"), 2);
  // The combine changes the original place to 1 while the current place stays at 2. The two fields
  // are separate and must not be taken for each other.
  EXPECT_EQ(QueueValue(*form.Module().cdsWorkerQueue, "A2", "H1", "F_ORIGINALINDEX"), 1);
  Answers.Answer(ID::OK);
  form.btnSave->click();
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '清零'"), QStringLiteral("合班整理"));
  EXPECT_EQ(Value("SELECT F_CAUSATION FROM T_WORKERQUEUELOG"), QStringLiteral("整理班次时轮数清零操作"));
  EXPECT_EQ(Queue("A2", "H1", "F_ORIGINALINDEX"), 1);
}
TEST_F(RotationWindowsTest, EveningCombineFromThePanelZeroesTheTurns) { EveningCombineFromThePanelZeroesTheTurns(); }
TEST_F(RotationWindowsOnPostgres, EveningCombineFromThePanelZeroesTheTurns) { EveningCombineFromThePanelZeroesTheTurns(); }

void RotationWindowsTest::ChooserFiltersAndAppendsToTheQueue() {
  TwelveTechnicians();
  // N1 is on the staff list with job title H2 but has no queue row, which makes him a candidate
  // for the chooser.
  Sql("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID) "
      "VALUES ('N1', '21', '新人', '男', 'H2', '正常', '001')");
  TWorkerQueueForm form;
  TClientDataSet& append = *form.cdsWorkerAppend();
  // The list of those who can still be added is filled by hand, with N1 alone.
  FillTable(&append, {{"F_ARCHIVESID", ftWideString, 10}, {"F_STATE", ftWideString, 10}}, {{"N1", "正常"}});
  // The chooser works on the queue window through this pointer. Declared later, it is destroyed
  // first.
  TInputWorkerQueueForm chooser(&form);
  chooser.show();
  EXPECT_EQ(chooser.lblQueue->text(), QStringLiteral("当前队列:足疗"));
  EXPECT_EQ(chooser.FilterText(), QStringLiteral("F_HEADSHIPID IN ('H1')"));
  // Changing the tab moves the filter from H1 to H2, so the tick at the first job title goes away.
  chooser.tbcHeadShip->setCurrentIndex(1);
  EXPECT_EQ(chooser.lstHeadShip->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(chooser.grid->rowCount(), 2);  // A12 and N1
  // A12 is a woman and N1 a man, so this choice and the next one both rule out A12.
  chooser.cbMale->setChecked(true);
  // A click rather than setChecked, because setChecked does not emit the clicked signal.
  chooser.cbHideQueued->click();
  EXPECT_TRUE(chooser.FilterText().endsWith(QStringLiteral("F_ARCHIVESID in ('N1')")) ||
              chooser.FilterText().contains(QStringLiteral("'N1'")));
  ASSERT_EQ(chooser.grid->rowCount(), 1);
  chooser.DoubleClickRow(0);
  // N1 goes to the end of H2, behind A12 at place 1, and so gets place 2.
  EXPECT_EQ(QueueValueOf(form, "N1", "H2"), 2);
  EXPECT_EQ(chooser.grid->rowCount(), 0);  // hidden once queued
  EXPECT_FALSE(SaveScreenshot(&chooser, QStringLiteral("input_worker_queue_form")).isEmpty());
}
TEST_F(RotationWindowsTest, ChooserFiltersAndAppendsToTheQueue) { ChooserFiltersAndAppendsToTheQueue(); }
TEST_F(RotationWindowsOnPostgres, ChooserFiltersAndAppendsToTheQueue) { ChooserFiltersAndAppendsToTheQueue(); }

// Handles two windows in turn: the arrangement times with their tick boxes, then the waiting times
// by job title. Each is checked in its grid and in the saved row.
void RotationWindowsTest::ArrangementAndWaitingTimeWindows() {
  TAutoWorkerQueueTimeForm times;
  times.show();
  // Count and order matter, since the type is chosen by position below: index 5 must be 合班(早班),
  // which the saved row then shows.
  EXPECT_EQ(times.cbbType->count(), 7);
  EXPECT_EQ(times.cbbType->itemText(0), QStringLiteral("按前一天最后顺序为原始顺序(固定排)"));
  EXPECT_EQ(times.cbbType->itemText(6), QStringLiteral("合班(晚班)"));
  Answers.Answer(ID::OK);
  times.btnSave->click();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("没有需要保存的数据!"));
  times.btnAdd->click();
  times.edtName->setText(QStringLiteral("早上整理"));
  // QLineEdit does not emit this signal on setText, so the test emits it in place of the user
  // leaving the field.
  times.edtName->editingFinished();
  times.cbbType->setCurrentIndex(5);
  times.cbTomorrow->setChecked(true);
  // The grid counts its rows, captions its columns and shows the flags as
  // check boxes that it also ticks.
  EXPECT_EQ(times.lblCount->text(), QStringLiteral("合计:1"));
  auto* model = static_cast<TDataSetModel*>(times.grid->model());
  // Columns are looked up by field name, so the test does not depend on their order.
  const int tomorrow = model->ColumnOf(QStringLiteral("F_IsTomorrow")), bySchedule = model->ColumnOf(QStringLiteral("F_IsBySchedule"));
  EXPECT_EQ(model->headerData(tomorrow, Qt::Horizontal).toString(), QStringLiteral("为第二天排"));
  EXPECT_EQ(model->index(0, tomorrow).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // The display text is empty so that no raw 1 stands beside the tick box.
  EXPECT_EQ(model->index(0, tomorrow).data().toString(), QString());
  EXPECT_TRUE(model->flags(model->index(0, bySchedule)) & Qt::ItemIsUserCheckable);
  // Sets the flag the way a click on the grid's box does, while the other flag came from the check
  // box above the grid. Both must reach the saved row.
  EXPECT_TRUE(model->setData(model->index(0, bySchedule), int(Qt::Checked), Qt::CheckStateRole));
  times.btnSave->click();
  EXPECT_EQ(Value("SELECT F_NAME || '/' || F_WORKERQUEUETYPE || '/' || F_IsTomorrow || '/' || F_IsBySchedule FROM T_AUTOWORKERQUEUETIME"),
            QStringLiteral("早上整理/合班(早班)/1/1"));
  EXPECT_FALSE(SaveScreenshot(&times, QStringLiteral("auto_worker_queue_time_form")).isEmpty());
  // Removes the row from the window's table only. Refresh reads the database again and the count
  // returns from 0 to 1.
  times.btnDelete->click();
  EXPECT_EQ(times.lblCount->text(), QStringLiteral("合计:0"));
  times.btnRefresh->click();  // the deletion was not saved
  EXPECT_EQ(times.cdsAutoWorkerQueueTime()->RecordCount(), 1);
  EXPECT_EQ(times.lblCount->text(), QStringLiteral("合计:1"));

  Technician("A1", "01", "女", "H1", 1);
  TWaitingTimeForAutoChangedWorkerForm waits;
  waits.show();
  ASSERT_EQ(waits.cbbHeadShip->count(), 1);
  waits.btnAdd->click();
  waits.edtTime->setText(QStringLiteral("15"));
  // Takes the typed 15 over into the row; the test does not leave the field as a user would.
  waits.PostInputs();
  waits.btnSave->click();
  EXPECT_EQ(Value("SELECT F_HEADSHIPID || '/' || F_TIME || '/' || F_SHOPID FROM T_WAITINGTIMEFORCHANGEWORKER"),
            QStringLiteral("H1/15/001"));
  // Both windows number their new rows, and the two numbers must differ although the tables do.
  EXPECT_NE(Value("SELECT F_ID FROM T_WAITINGTIMEFORCHANGEWORKER"), Value("SELECT F_ID FROM T_AUTOWORKERQUEUETIME"));
  // With a shop list loaded the grid shows the shop's name in place of 001. The module's list is
  // closed again afterwards.
  FillTable(FModule.cdsShop(), {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 20}}, {{"001", "一号店"}});
  waits.btnRefresh->click();
  auto* rows = static_cast<TDataSetModel*>(waits.grid->model());
  EXPECT_EQ(rows->index(0, rows->ColumnOf(QStringLiteral("F_SHOPID"))).data().toString(), QStringLiteral("一号店"));
  FModule.cdsShop()->Close();
  EXPECT_FALSE(SaveScreenshot(&waits, QStringLiteral("waiting_time_form")).isEmpty());
}
TEST_F(RotationWindowsTest, ArrangementAndWaitingTimeWindows) { ArrangementAndWaitingTimeWindows(); }
TEST_F(RotationWindowsOnPostgres, ArrangementAndWaitingTimeWindows) { ArrangementAndWaitingTimeWindows(); }

// Asks for two women, no men and one of either sex. The women are W1 and W2; the free choice goes
// to M1, who stands at 2, ahead of M2 at 4. The question therefore reads 01,03,02, in the order of
// choosing and not of the queue.
void RotationWindowsTest::BatchDutyChoosesWomenThenMenThenEither() {
  Technician("W1", "01", "女", "H1", 1);
  Technician("M1", "02", "男", "H1", 2);
  Technician("W2", "03", "女", "H1", 3);
  Technician("M2", "04", "男", "H1", 4);
  Technician("S1", "05", "女", "H1", 5, 0, 2);  // on a job: never chosen
  TClientDataSet heads, queue;
  FillTable(&heads, {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 10}}, {{"H1", "足疗"}});
  // M1 has state 5 in this table and is still chosen, while S1 in state 2 is not. So not every
  // state other than 1 rules a technician out.
  FillTable(&queue,
            {{"F_WORKERID", ftWideString, 10}, {"F_HEADSHIPID", ftWideString, 10}, {"F_WORKERSTATE", ftInteger},
             {"F_SEX", ftWideString, 10}, {"F_CURRENTINDEX", ftInteger}},
            {{"W1", "H1", 1, "女", 1}, {"M1", "H1", 5, "男", 2}, {"W2", "H1", 1, "女", 3}, {"M2", "H1", 1, "男", 4},
             {"S1", "H1", 2, "女", 5}});
  int reloads = 0;
  // The board keeps pointers to both tables and the lambda refers to reloads, so they are declared
  // first and outlive board and form.
  TWatchBoard board{&heads, &queue, QStringLiteral("001"), [&] { ++reloads; }};
  TBatchWatchForm form(&board);
  // The job titles four to a row, each readable in a group the board makes
  // 36 high, as for three titles.
  form.FillHeadShips({QStringLiteral("足疗"), QStringLiteral("按摩"), QStringLiteral("修脚")}, 36);
  form.show();
  for (QAbstractButton* b : form.rgHeadShip->buttons()) {
    EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString();
    // The same top edge for each button proves that three titles share one row.
    EXPECT_EQ(b->y(), form.rgHeadShip->buttons()[0]->y());
  }
  // Filling again replaces the earlier titles, so the first button below is 足疗.
  form.FillHeadShips({QStringLiteral("足疗")}, 36);
  // Enter goes from number to number and confirms nothing; a negative number
  // is refused once and keeps the focus.
  EXPECT_TRUE(EnterMovesOnFrom(form.edtFemale));
  EXPECT_TRUE(form.edtMale->hasFocus());
  form.edtMale->selectAll();
  QTest::keyClicks(form.edtMale, QStringLiteral("-1"));
  Answers.Answer(ID::OK);
  QTest::keyClick(form.edtMale, Qt::Key_Return);
  // Exactly one text: the refused field must not complain a second time when the message box takes
  // the focus and gives it back.
  EXPECT_EQ(Answers.Texts(), QStringList{QStringLiteral("请输入一个大于0的数!")});
  EXPECT_TRUE(form.edtMale->hasFocus());
  form.edtMale->setText(QStringLiteral("0"));
  Answers.Clear();
  EXPECT_LT(form.height(), 405);  // sized by its controls
  form.rgHeadShip->buttons()[0]->setChecked(true);
  form.edtFemale->setText(QStringLiteral("2"));
  form.edtAny->setText(QStringLiteral("1"));
  Answers.Answer(ID::YES);
  form.Confirm();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("您确定安排技师【01,03,02】值班吗？"));
  // Sorted by ID to give a fixed order, which is why M1 comes first here though he was chosen
  // last.
  EXPECT_EQ(JoinedColumn(FFixture->Server().Database(),
                         QStringLiteral("SELECT F_WORKERID FROM T_WORKERQUEUE WHERE F_ISTHEWATCH = 1 ORDER BY F_WORKERID"),
                         u','),
            QStringLiteral("M1,W1,W2"));
  EXPECT_EQ(reloads, 1);
  Answers.Answer(ID::NO);
  // 11 is over the limit of 10, so this question comes first, and No ends the run there.
  form.edtMale->setText(QStringLiteral("11"));
  form.Confirm();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("您输入的人数大于10，继续吗？"));
  Answers.Answer(ID::YES);
  // False takes duty away instead of giving it; the three marked technicians drop to none.
  EXPECT_TRUE(form.UpdateTheWatch(QString(), QString(), QString(), false));  // all of the shop
  EXPECT_EQ(Answers.Last().text, QStringLiteral("您确定取消足疗技师值班吗？"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_ISTHEWATCH = 1"), QStringLiteral("0"));
}
TEST_F(RotationWindowsTest, BatchDutyChoosesWomenThenMenThenEither) { BatchDutyChoosesWomenThenMenThenEither(); }
TEST_F(RotationWindowsOnPostgres, BatchDutyChoosesWomenThenMenThenEither) { BatchDutyChoosesWomenThenMenThenEither(); }

// The focus must go from the first number to the second and then to the OK button. Enter only
// reaches that button without pressing it, so no message may have appeared.
void RotationWindowsTest::DutySwapMovesOnFromBothNumbersWithoutConfirming() {
  TChangeTheWatchForm form;
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.edtTheWatch));
  EXPECT_TRUE(form.edtReplace->hasFocus());
  form.edtReplace->setText(QStringLiteral("02"));
  EXPECT_TRUE(EnterMovesOnFrom(form.edtReplace));
  EXPECT_TRUE(form.btnOK->hasFocus());
  EXPECT_TRUE(Answers.Texts().isEmpty());
}
TEST_F(RotationWindowsTest, DutySwapMovesOnFromBothNumbersWithoutConfirming) { DutySwapMovesOnFromBothNumbersWithoutConfirming(); }
TEST_F(RotationWindowsOnPostgres, DutySwapMovesOnFromBothNumbersWithoutConfirming) { DutySwapMovesOnFromBothNumbersWithoutConfirming(); }

}  // namespace

TEST_F(RotationWindowsTest, TheMenuCommandOpensTheQueueWindowWithRight31) {
  TModuleRegistry registry;
  RegisterRotationModule(registry);
  QWidget owner;
  // Rights count from 1 and the string from 0, so right 31 is at index 30. The character 0 refuses
  // and 6 allows.
  UserPopedom[30] = QLatin1Char('0');
  Answers.Answer(ID::OK);
  EXPECT_FALSE(registry.RunCommand(QStringLiteral("mmiWorkerQueue"), &owner));
  ASSERT_EQ(Answers.Calls().size(), 1u);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));

  UserPopedom[30] = QLatin1Char('6');
  // The window opens modally, so the command runs inside the helper, which hands back the title of
  // what opened.
  EXPECT_EQ(ModalTitle([&] { EXPECT_TRUE(registry.RunCommand(QStringLiteral("mmiWorkerQueue"), &owner)); }),
            QStringLiteral(u"员工排钟"));
  // arrangement, shift times, reservation states, late technicians, reminder, leave
  EXPECT_EQ(registry.BackgroundJobs().size(), 6u);
}

TEST_F(RotationWindowsTest, TheLeaveButtonOpensTheLeaveWindowWithRight101) {
  TWorkerQueueForm form;
  form.show();
  // Right 101 sits at index 100, counted as for the menu command.
  UserPopedom[100] = QLatin1Char('0');
  Answers.Answer(ID::OK);
  form.btnLeave->click();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  UserPopedom[100] = QLatin1Char('6');
  EXPECT_EQ(ModalTitle([&] { form.btnLeave->click(); }), QStringLiteral(u"员工请假管理"));
}

// Prints twice: first without a template, which must end in a message, then with one. The second
// run compares the grid, the saved picture and the picture in the report by size.
TEST_F(RotationWindowsTest, ThePrintShowsTheGridsPictureOnTheQueueReport) {
  TwelveTechnicians();
  TWorkerQueueForm form;
  form.resize(1100, 600);
  form.show();
  form.BuildQueueGrid(false);
  int shown = 0;
  // Stands in for the report display, so nothing opens and the test sees whether printing got that
  // far.
  form.ShowReport = [&](TReport&) { ++shown; };
  // No template beside the program: told, nothing shown.
  Answers.Answer(ID::OK);
  form.PrintQueue();
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(Answers.Calls().size(), 1u);
  EXPECT_TRUE(Answers.Last().text.startsWith(QStringLiteral(u"找不到报表模板"))) << Answers.Last().text.toStdString();

  const QString folder = WexoAppPath();
  QDir().mkpath(folder + QStringLiteral("/Report"));
  // QFile::copy does not overwrite. A template already there would fail this line, and the run
  // without a template above as well.
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral("/WorkerQueue.fr3"), folder + QStringLiteral("/Report/WorkerQueue.fr3")));
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("WorkerQueue.pdf"));
  QSize picture;
  // An ASSERT that fails in here leaves only the lambda, not the test. The picture size then stays
  // unset and the comparison after printing fails.
  form.ShowReport = [&](TReport& report) {
    ++shown;
    const TPreparedReport& r = report.Prepare();
    ASSERT_EQ(r.PageCount(), 1);
    EXPECT_GT(r.Pages[0].Size.width(), r.Pages[0].Size.height());  // landscape
    const std::vector<const TPreparedObject*> found = r.Find(QStringLiteral("Picture"));
    ASSERT_EQ(found.size(), 1u);
    // The size is copied out because the report is only used inside this handler.
    picture = found[0]->Source->Picture.size();
    report.ExportPdf(pdf);
  };
  form.PrintQueue();
  EXPECT_EQ(shown, 1);
  const QImage saved(folder + QStringLiteral("/Photo/WorkerQueue.bmp"));
  // The picture has the size of the whole grid widget, and the report must carry it unscaled.
  EXPECT_EQ(saved.size(), form.sgWorkerQueue->size());
  EXPECT_EQ(picture, saved.size());
  QProcess text;
  // Needs the pdftotext program on the machine; the dash sends the text to standard output. If it
  // cannot start, waitForFinished returns false and the test stops.
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral(u"员工排钟表")));
}

void RotationWindowsTest::F12AndF11ShowThePlainTablesBoundOnlyWhileShown() {
  TwelveTechnicians();
  // Both values lie just past the labelled ranges, 6 after 5 and 4 after 3. Set before the window
  // opens, so that it loads them.
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 6, F_QUEUESTATE = 4 WHERE F_WORKERID = 'A12'");
  TWorkerQueueForm form;
  form.show();
  // sendEvent delivers the key at once, so the result can be checked on the next line.
  auto key = [&](int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&form, &e);
  };
  EXPECT_FALSE(form.pcMain->isTabVisible(2));
  EXPECT_EQ(form.pcMain->tabText(2), QStringLiteral(u"当前表数据"));
  key(Qt::Key_F12);
  EXPECT_TRUE(form.pcMain->isTabVisible(2));
  ASSERT_NE(form.tvWorkerQueue->model(), nullptr);
  EXPECT_EQ(form.tvWorkerQueue->model()->rowCount(), form.Module().cdsWorkerQueue->RecordCount());
  // The state columns show labels for 1 to 5 and 1 to 3 only.
  auto* model = static_cast<TDataSetModel*>(form.tvWorkerQueue->model());
  // Returns a question mark when the technician has no row. An empty text thus means a cell
  // without a label, which is what A12 must show.
  auto textOf = [&](const char* worker, const char* field) {
    const int col = model->ColumnOf(QLatin1String(field)), workerCol = model->ColumnOf(QStringLiteral("F_WORKERID"));
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, workerCol).data().toString() == QLatin1String(worker)) return model->index(r, col).data().toString();
    return QStringLiteral("?");
  };
  EXPECT_EQ(textOf("A3", "F_WORKERSTATE"), QStringLiteral(u"上钟"));
  EXPECT_EQ(textOf("A3", "F_QUEUESTATE"), QStringLiteral(u"排钟"));
  EXPECT_EQ(textOf("A12", "F_WORKERSTATE"), QString());
  EXPECT_EQ(textOf("A12", "F_QUEUESTATE"), QString());
  EXPECT_NE(form.tvYesterData->model(), nullptr);
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("worker_queue_current_data")).isEmpty());
  key(Qt::Key_F12);
  EXPECT_FALSE(form.pcMain->isTabVisible(2));
  // Hiding the tab also takes the model off the view, so a hidden table no longer follows the
  // data.
  EXPECT_EQ(form.tvWorkerQueue->model(), nullptr);

  key(Qt::Key_F11);
  // Asks about visibility relative to the window, which holds whatever the state of the window
  // itself.
  EXPECT_TRUE(form.tvWorkerIndex->isVisibleTo(&form));
  ASSERT_NE(form.tvWorkerIndex->model(), nullptr);
  EXPECT_EQ(form.tvWorkerIndex->model()->rowCount(), form.Module().cdsWorkerIndex->RecordCount());
  key(Qt::Key_F11);
  EXPECT_FALSE(form.tvWorkerIndex->isVisibleTo(&form));
  EXPECT_EQ(form.tvWorkerIndex->model(), nullptr);
}
TEST_F(RotationWindowsTest, F12AndF11ShowThePlainTablesBoundOnlyWhileShown) { F12AndF11ShowThePlainTablesBoundOnlyWhileShown(); }
TEST_F(RotationWindowsOnPostgres, F12AndF11ShowThePlainTablesBoundOnlyWhileShown) { F12AndF11ShowThePlainTablesBoundOnlyWhileShown(); }

TEST_F(RotationWindowsTest, FastDrawingLaysOutByTheWindowAndTheJobTitleIds) {
  TwelveTechnicians();
  Sql("UPDATE T_HEADSHIP SET F_ORDERINDEX = 3 WHERE F_ID = 'H1'");  // 按摩 (H2) shows first by order
  // The plain mode puts H2 first by order index; the fast mode goes by job title ID and starts
  // with H1.
  struct {
    bool fast;
    int perRow, firstColumn;
    const char* firstBlock;
  } cases[] = {{false, 15, 60, "H2"}, {true, 11, 80, "H1"}};
  for (const auto& c : cases) {
    ShopParameter.EnableOptimizationDraw = c.fast;
    TWorkerQueueForm form;
    form.resize(800, 600);
    form.show();
    form.BuildQueueGrid(false);
    const TWorkerQueueGrid* g = form.sgWorkerQueue;
    // Plain: 904 / 60 gives 15 whole cells, counted from 1024 although the window is 800 wide.
    // Fast: 660 / 60 gives 11 from the window's real width.
    EXPECT_EQ(g->Layout().PerRowCount(), c.perRow) << c.fast;  // (1024 - 60 - 60) / 60 or (800 - 80 - 60) / 60
    EXPECT_EQ(g->columnWidth(0), c.firstColumn) << c.fast;
    ASSERT_FALSE(g->Layout().Blocks().empty());
    EXPECT_EQ(g->Layout().Blocks().front().HeadShipID, QString::fromLatin1(c.firstBlock)) << c.fast;
    EXPECT_EQ(DataWatingForm, nullptr);  // the loading window went with the build
    if (c.fast) {
      EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("worker_queue_form_fast")).isEmpty());
    }
  }
}

// In the fast drawing mode the history grids show two characters of the
// shift and follow the sex choice; in the plain mode one and never.
void RotationWindowsTest::HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice() {
  TwelveTechnicians();
  Sql("UPDATE T_WORKERQUEUE SET F_SCHEDULEID = 'S1'");
  FillShifts(FModule.cdsSchedule());  // S1 "早班一"
  ShopParameter.IsGridShowSchedule = true;
  // The second case removes A6, because A2 is already gone from the database after the first
  // case's save.
  struct {
    bool fast;
    const char* removed;
    const char16_t* under;
    bool whitened;
  } cases[] = {{false, "A2", u"早", false}, {true, "A6", u"早班", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fast);
    ShopParameter.EnableOptimizationDraw = c.fast;
    TWorkerQueueForm form;
    form.show();
    form.btnStart->click();
    form.cbDelete->setChecked(true);
    const auto [r, col] = CellOf(form.sgWorkerQueue, QString::fromLatin1(c.removed));
    form.ClickCell(r, col);
    Answers.Answer(ID::OK);
    form.btnSave->click();
    // Men only is chosen before the history tab opens. A4 is a woman, so her cell turns white if
    // the grid follows the choice, as it does in fast mode.
    form.cbMale->setChecked(true);
    form.pcMain->setCurrentIndex(1);
    const auto at = CellOf(form.sgEndLog, QStringLiteral("A4"));  // a woman
    ASSERT_GE(at.first, 0);
    const TQueueGridCell* cell = form.sgEndLog->CellAt(at.first, at.second);
    EXPECT_EQ(cell->Under, QString::fromUtf16(c.under));
    EXPECT_EQ(cell->Whitened, c.whitened);
    form.cbMale->setChecked(false);
  }
}
TEST_F(RotationWindowsTest, HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice) { HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice(); }
TEST_F(RotationWindowsOnPostgres, HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice) { HistoryGridsOfTheFastDrawingModeShowTwoShiftCharactersAndTheSexChoice(); }

// The search matches the beginning of a job number, so 03 finds both 03 and 030. Each click goes
// on from the present cell, and after the last match it starts again at the first.
TEST_F(RotationWindowsTest, TheSearchBarSelectsTheNextCellOfTheJobNumber) {
  TwelveTechnicians();
  Technician("A13", "030", "男", "H2", 2);  // a job number that also starts with 03
  TWorkerQueueForm form;
  form.resize(1100, 600);
  form.show();
  form.BuildQueueGrid(false);
  TWorkerQueueGrid* g = form.sgWorkerQueue;
  // Gives an empty string when the current place holds no technician, so a lost selection cannot
  // pass for a match.
  auto selected = [&] {
    const TQueueGridCell* cell = g->CellAt(g->currentRow(), g->currentColumn());
    return cell ? cell->Entry.WorkerID : QString();
  };
  form.edtSearch->setText(QStringLiteral("03"));
  form.btnSearch->click();
  EXPECT_EQ(selected(), QStringLiteral("A3"));
  EXPECT_EQ(form.focusWidget(), g);
  form.btnSearch->click();  // the next one, then round to the first
  EXPECT_EQ(selected(), QStringLiteral("A13"));
  form.btnSearch->click();
  EXPECT_EQ(selected(), QStringLiteral("A3"));
  // A search without a match returns false and must leave the selection where it was, on A3.
  EXPECT_FALSE(form.FindInGrid(QStringLiteral("99")));
  EXPECT_EQ(selected(), QStringLiteral("A3"));
}
