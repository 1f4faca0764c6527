// The roster windows under the offscreen platform on the in-process server:
// 考勤排班表 with its quick rostering, save and export, 批量修改排班, and
// 自动排班设置 with its items, save and preview; the commands the module
// registers, and the automatic roster at start-up.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/batch_dispose_rule.h"
#include "foundation/wexo_errors.h"
#include "staff/forms/change_worker_dispose_form.h"
#include "staff/forms/dispose_form.h"
#include "staff/forms/dispose_option_edit_form.h"
#include "staff/forms/roster_calendar.h"
#include "staff/forms/staff_module.h"
#include "staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

using namespace Qt::StringLiterals;

// Drives the roster windows as an operator would and checks the outcome in the grids and, by SQL,
// in the database. SetUp turns the automatic roster on and adds two templates and three workers,
// of whom only A1 has a template of his own, so opening the roster window already yields three
// rows. The test bodies are members of the fixture because each runs twice: once through this
// class and once through its PostgreSQL variant. Message boxes and file dialogs are met by replies
// queued in Answers before the step that raises them, and a check that Answers holds no texts
// proves that a step went through silently.
class RosterWindowsTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    TShopWorkerQueueParameter p;
    // With this switch on, the windows fill the month from the templates. Without it a worker
    // would get a blank row, and the checks for rostered shifts would find nothing.
    p.IsAutoDisposeSchedule = true;
    ReplaceShopParameter(std::move(p));
    // An item reads shift:days:position, so this one gives five days of S1 followed by two days of
    // S2 and then starts over. The editor test below writes the same form back.
    Template("T1", "五休二", "按天排班", "S1:5:1,S2:2:2");
    // The name matters here: workers without a template are rostered from the one called 默认. If it
    // were missing, opening the roster would report errors for A2 and A3, and the checks for no
    // messages would fail.
    Template("T2", "默认", "按固定日期排班", "S1:1:1,S3:16:2");
    Worker("A1", "101", "H1", "T1");
    Worker("A2", "102");
    Worker("A3", "103");
  }
  void TearDown() override {
    // The shop parameter is shared by the process, so it goes back to its defaults before the
    // server is taken down. Otherwise the next test would start with the automatic roster on.
    ReplaceShopParameter(TShopWorkerQueueParameter());
    StaffServerTest::TearDown();
  }
  // Walked on SQLite and on PostgreSQL.
  void TheRosterWindowRostersByHandSavesAndExports();
  void TheTemplateEditorEditsItemsSavesAndPreviews();
  void ReplanningPreviewsPicksAndSaves();
  void TheTitleFilterIsADropDownOfChecks();
  void TheTemplateListReadsWholeAndKeepsItsLayout();
  void TheModuleRostersAtStartUpAndOpensItsWindows();
};

using RosterWindowsOnPostgres = ShopServerOnPostgres<RosterWindowsTest>;

// Columns 0 to 2 precede the days, so day d sits in column 3 + (d - 1): the 5th is 3 + 4 and the
// 20th is 3 + 19. The three columns after the 31 days tell who changed the row, when and why.
void RosterWindowsTest::TheRosterWindowRostersByHandSavesAndExports() {
  TDisposeForm form;
  ASSERT_EQ(TDisposeForm::Current(), &form);
  EXPECT_EQ(form.windowTitle(), u"考勤排班表"_s);
  QAbstractItemModel* m = form.grid->model();
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"101 员工101"_s);
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), u"五休二"_s);
  // The cell shows the shift's name while the table keeps its id: T1 begins with S1, which reads
  // 早班.
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), u"早班"_s);
  EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), u"1日\n周六"_s);
  // The column for the 31st is hidden rather than removed, so the columns behind the days keep
  // their index 3 + 31 and up in a 30-day month too.
  EXPECT_TRUE(form.grid->isColumnHidden(3 + 30));   // June has no 31st
  EXPECT_FALSE(form.grid->isColumnHidden(3 + 29));
  EXPECT_EQ(form.lblFooter->text(), u"合计:3"_s);

  // 固定班次: a click clears a set day, another sets it again.
  form.chkFixed->setChecked(true);
  form.cbbSchedule->setCurrentIndex(form.cbbSchedule->findData(u"S3"_s));
  // The automatic roster has already filled the 5th, so the first click empties it even though the
  // chosen shift is S3. Only the second click, on an empty day, writes S3.
  form.CellClicked(1, 3 + 4);  // A2, the 5th
  EXPECT_EQ(m->data(m->index(1, 3 + 4)).toString(), QString());
  form.CellClicked(1, 3 + 4);
  EXPECT_EQ(m->data(m->index(1, 3 + 4)).toString(), u"中班"_s);
  form.CellClicked(1, 0);  // not a day: nothing
  // The hand edit also stamps the row's remark, and the click on the worker column just before has
  // left it in place.
  EXPECT_EQ(m->data(m->index(1, 3 + 33)).toString(), u"手工排班"_s);
  form.SaveData();
  EXPECT_EQ(Value("SELECT F_5 FROM T_DISPOSE WHERE F_WORKID = 'A2'"), u"S3"_s);
  EXPECT_TRUE(Answers.Texts().isEmpty()) << Answers.Texts().join(u'\n').toStdString();
  // Who changed the row, when and why are read whole (they were cut off).
  for (int c : {3 + 31, 3 + 32, 3 + 33}) {
    const QString text = m->data(m->index(1, c)).toString();
    // An empty text would fit a column of any width, so the width check below means something only
    // once the text is known to be there.
    ASSERT_FALSE(text.isEmpty()) << c;
    EXPECT_GE(form.grid->columnWidth(c), form.grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
  }

  // The batch change refuses a day outside the month shown.
  TBatchChangeDisposeForm batch(&form);
  // The batch window was given the roster form, and it works on that form's month and rows. That
  // is why its result is read from the model m further down and not from the batch window.
  batch.LoadDataSource();
  EXPECT_EQ(batch.windowTitle(), u"批量修改排班"_s);
  batch.edtWorkerID->setText(u"103"_s);
  batch.FindWorker();
  batch.edtWorkerID->setText(u"999"_s);
  batch.FindWorker();
  // 103 was found and 999 was not; an unknown number adds no row to the chosen workers, so the
  // count stays at one.
  EXPECT_EQ(batch.Chosen().RecordCount(), 1);
  batch.cbbSchedule->setCurrentIndex(batch.cbbSchedule->findData(u"S2"_s));
  batch.dtDate->setDate(QDate(2024, 7, 1));
  // The reply is queued first because Confirm raises its refusal before it returns.
  Answers.Answer(ID::OK);
  batch.Confirm();
  EXPECT_TRUE(Answers.Last().text.contains(u"2024-06"_s));
  // With a day inside June the same window accepts the change. A3 is the third row, so the 20th is
  // read at row 2, column 3 + 19, where S2 reads 晚班.
  batch.dtDate->setDate(QDate(2024, 6, 20));
  EXPECT_TRUE(batch.Apply());
  EXPECT_EQ(m->data(m->index(2, 3 + 19)).toString(), u"晚班"_s);

  QTemporaryDir dir;
  const QString file = dir.filePath(u"roster.xlsx"_s);
  // The export asks for a file name, and the queued path stands in for the operator's choice. The
  // temporary directory removes the workbook when the test ends.
  Answers.AnswerSaveFile(file);
  form.btnExport->click();
  EXPECT_TRUE(QFile::exists(file));

  // Both helpers return the offending texts instead of a yes or no, so a failure prints which
  // control or column does not fit.
  const QStringList unfit = FitProblems(&form, true), unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, u"dispose_form"_s).isEmpty());
}
// A TEST_F body belongs to one fixture. Keeping the steps in a member function lets this test and
// the PostgreSQL one below run exactly the same code.
TEST_F(RosterWindowsTest, TheRosterWindowRostersByHandSavesAndExports) {
  TheRosterWindowRostersByHandSavesAndExports();
}
TEST_F(RosterWindowsOnPostgres, TheRosterWindowRostersByHandSavesAndExports) {
  TheRosterWindowRostersByHandSavesAndExports();
}

// 职务 is a drop-down of the attendance titles: the checked names show
// joined by "/", and the rows follow the checks.
void RosterWindowsTest::TheTitleFilterIsADropDownOfChecks() {
  // F_ATTENDANCE = 1 is what brings the new title into the filter. The list then has two entries,
  // 技师 and 领班, while 经理 is left out as a title without attendance.
  Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX, F_ATTENDANCE) VALUES ('H3', '领班', 0, 0, 3, 1)");
  Sql("UPDATE T_WORKER SET F_HEADSHIPID = 'H3' WHERE F_ARCHIVESID = 'A3'");
  // The rows were changed straight in the database, so the shared worker list has to be read again
  // before the form builds its roster from it.
  SyncWorkers();
  TDisposeForm form;
  QAbstractItemModel* m = form.grid->model();
  ASSERT_EQ(form.lstHeadShip->ItemCount(), 2);
  // Nothing is checked yet, and that means no filter, not an empty roster. Checking 领班 alone then
  // leaves A3, and checking both titles brings back all three rows.
  EXPECT_EQ(m->rowCount(), 3);
  form.lstHeadShip->SetChecked(1, true);
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"103 员工103"_s);
  form.lstHeadShip->SetChecked(0, true);
  EXPECT_EQ(m->rowCount(), 3);
  // The names follow the order of the list and not the order of the clicks: 领班 was checked first
  // but comes second.
  EXPECT_EQ(form.lstHeadShip->CheckedText(), u"技师/领班"_s);
  // Its list shows the names whole.
  QAbstractItemView* list = form.lstHeadShip->view();
  EXPECT_GE(list->minimumWidth(), list->sizeHintForColumn(0));
  const QStringList unfit = FitProblems(&form, true);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();

  // A right click opens the roster's own pop-up, and no other over it.
  form.show();
  // The signal is raised directly instead of by a mouse press, and the events are then processed
  // so that a second menu, if one were opened, would be visible when the menus are counted.
  emit form.grid->customContextMenuRequested(QPoint(5, 5));
  QCoreApplication::processEvents();
  QStringList menus;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
      menus << QString::number(menu->actions().size());
  EXPECT_TRUE(form.pmDispose->isVisible());
  EXPECT_EQ(menus.size(), 1) << menus.join(u',').toStdString();
  form.pmDispose->hide();
}
TEST_F(RosterWindowsTest, TheTitleFilterIsADropDownOfChecks) { TheTitleFilterIsADropDownOfChecks(); }
TEST_F(RosterWindowsOnPostgres, TheTitleFilterIsADropDownOfChecks) { TheTitleFilterIsADropDownOfChecks(); }

void RosterWindowsTest::TheTemplateEditorEditsItemsSavesAndPreviews() {
  // The shared shop list is filled with two literal rows, so the form can offer a second shop
  // without T_SHOP being touched.
  FModule.cdsShop()->SetData(TPacketService(FFixture->Server().Database())
                                 .Query(u"SELECT '001' AS F_ID, '总店' AS F_NAME UNION SELECT '002', '分店'"_s));
  TDisposeOptionEdiTForm form;
  EXPECT_EQ(form.windowTitle(), u"自动排班设置"_s);
  // The shops are a check list with this shop ticked; the list names the
  // shop of each template.
  EXPECT_EQ(form.clcbShop->ItemCount(), 2);
  // Of the two shops offered, this workstation's own is the one ticked, and its id comes back in
  // quotes.
  EXPECT_EQ(TAppInfo::GetShopID(form.clcbShop), u"'001'"_s);
  QAbstractItemModel* t = form.grdTemplates->model();
  ASSERT_EQ(t->rowCount(), 2);
  // The stored S1:5:1,S2:2:2 is shown with shift names and without the positions.
  EXPECT_EQ(t->data(t->index(0, 4)).toString(), u"早班:5,晚班:2"_s);
  EXPECT_EQ(t->data(t->index(0, 1)).toString(), u"总店"_s);

  form.btnAdd->click();
  form.cbbName->setCurrentText(u"两班倒"_s);
  auto pick = [&form](const QString& name) {
    form.lstSchedule->setCurrentItem(form.lstSchedule->findItems(name, Qt::MatchExactly).value(0));
  };
  pick(u"早班"_s);
  form.btnToRight->click();
  pick(u"晚班"_s);
  form.btnToRight->click();
  // 晚班 is added twice, which makes three items. The duplicate at row 2 is then taken out again,
  // leaving 早班 and 晚班 with one day each until the days of the first are set to 3.
  form.btnToRight->click();
  form.grdItems->setCurrentIndex(form.grdItems->model()->index(2, 0));
  form.btnToLeft->click();
  QAbstractItemModel* items = form.grdItems->model();
  ASSERT_EQ(items->rowCount(), 2);
  items->setData(items->index(0, 1), 3, Qt::EditRole);
  EXPECT_EQ(items->headerData(1, Qt::Horizontal).toString(), u"上班天数"_s);
  form.Save();
  EXPECT_TRUE(Answers.Texts().isEmpty()) << Answers.Texts().join(u'\n').toStdString();
  // Three days of S1 in first place and one day of S2 in second: the positions are numbered from 1
  // in the order of the grid.
  EXPECT_EQ(Value("SELECT F_SCHEDULE FROM T_BATCHDISPOSEOPTION WHERE F_NAME = '两班倒'"), u"S1:3:1,S2:1:2"_s);
  EXPECT_TRUE(Value("SELECT F_ID FROM T_BATCHDISPOSEOPTION WHERE F_NAME = '两班倒'").startsWith(u"001-"_s));

  form.edtStartDay->setText(u"1"_s);
  form.Preview();
  // Starting on the 1st, 早班 fills days 1 to 3, so the 4th is the first 晚班.
  EXPECT_EQ(form.Edit().PreviewShift(1), u"早班"_s);
  EXPECT_EQ(form.Edit().PreviewShift(4), u"晚班"_s);
  form.edtStartDay->setText(u"x"_s);
  Answers.Answer(ID::OK);
  form.Preview();
  // One box in the whole test so far: the start day x was refused, while the save and the valid
  // preview before it raised none.
  EXPECT_EQ(Answers.Calls().size(), 1u);

  // A template without items is not saved.
  form.btnAdd->click();
  form.cbbName->setCurrentText(u"空"_s);
  Answers.Answer(ID::OK);
  form.Save();
  // T1, T2 and 两班倒 make three; the template without items has not been added.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_BATCHDISPOSEOPTION"), u"3"_s);
  // The refused template is still being entered, so it is dropped before the window is measured
  // and closed.
  form.Edit().Templates().Cancel();

  form.calendar->update();
  const QStringList unfit = FitProblems(&form, false), unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, u"dispose_option_edit_form"_s).isEmpty());
}
TEST_F(RosterWindowsTest, TheTemplateEditorEditsItemsSavesAndPreviews) {
  TheTemplateEditorEditsItemsSavesAndPreviews();
}
TEST_F(RosterWindowsOnPostgres, TheTemplateEditorEditsItemsSavesAndPreviews) {
  TheTemplateEditorEditsItemsSavesAndPreviews();
}

// The template list shows its shops, kinds and items whole (they were cut
// off), and keeps the operator's column widths for the next time.
void RosterWindowsTest::TheTemplateListReadsWholeAndKeepsItsLayout() {
  FModule.cdsShop()->SetData(TPacketService(FFixture->Server().Database())
                                 .Query(u"SELECT '001' AS F_ID, '岚舟足道总店' AS F_NAME"_s));
  // A layout kept by an earlier run would decide the widths, so it is removed and the form has to
  // size the columns by itself.
  QFile::remove(WexoAppPath() + u"GridIni/DisposeOptionEdit.Ini"_s);
  {
    TDisposeOptionEdiTForm form;
    const QTableView* grid = form.grdTemplates;
    QAbstractItemModel* t = grid->model();
    ASSERT_GE(t->rowCount(), 1);
    for (int c : {1, 3, 4}) {
      const QString text = t->data(t->index(0, c)).toString();
      EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    // A width that differs from the measured ones, on a column the loop leaves alone. The first
    // form is destroyed at the end of this block, so the second can know the width only from what
    // was stored.
    form.grdTemplates->setColumnWidth(2, 173);
  }
  TDisposeOptionEdiTForm again;
  EXPECT_EQ(again.grdTemplates->columnWidth(2), 173);
}
TEST_F(RosterWindowsTest, TheTemplateListReadsWholeAndKeepsItsLayout) {
  TheTemplateListReadsWholeAndKeepsItsLayout();
}
TEST_F(RosterWindowsOnPostgres, TheTemplateListReadsWholeAndKeepsItsLayout) {
  TheTemplateListReadsWholeAndKeepsItsLayout();
}

// The main window's start-up job rosters the month, and the next one in its
// last ten days; the commands test right 31.
void RosterWindowsTest::TheModuleRostersAtStartUpAndOpensItsWindows() {
  TModuleRegistry registry;
  RegisterStaffModule(registry);
  EXPECT_TRUE(registry.HasCommand(u"mmiDispose"_s));
  EXPECT_TRUE(registry.HasCommand(u"mmiDisposeOptionEdiTForm"_s));
  ASSERT_TRUE(registry.HasJobs(TMainFormPoint::AutoDisposeSchedule));
  TMainFormContext day;
  // The 25th lies in June's last ten days, so this run has to roster July as well as June. The
  // second run, on 5 July, falls in a month that already has its roster.
  day.Day = TDateTime::EncodeDate(2024, 6, 25);
  registry.RunJobs(TMainFormPoint::AutoDisposeSchedule, day);
  day.Day = TDateTime::EncodeDate(2024, 7, 5);
  registry.RunJobs(TMainFormPoint::AutoDisposeSchedule, day);
  // A digit is the last character of the shift id and a dash is an empty day. June holds four
  // cycles of seven days and two more days of S1; July goes on with the remaining three before its
  // first S2, so the cycle runs on across the month end.
  EXPECT_EQ(Days("A1", "2024-06-01"), u"111112211111221111122111112211-"_s);
  EXPECT_EQ(Days("A1", "2024-07-01"), u"1112211111221111122111112211111"_s);

  // One character stands for each right, and with 5 in every place the command is refused:
  // RunCommand returns false and fills the refusal text.
  UserPopedom = QString(300, u'5');
  QString refusal;
  Answers.Answer(ID::OK);
  EXPECT_FALSE(registry.RunCommand({u"mmiDispose"_s}, nullptr, refusal));
  EXPECT_FALSE(refusal.isEmpty());
}
TEST_F(RosterWindowsTest, TheModuleRostersAtStartUpAndOpensItsWindows) {
  TheModuleRostersAtStartUpAndOpensItsWindows();
}
TEST_F(RosterWindowsOnPostgres, TheModuleRostersAtStartUpAndOpensItsWindows) {
  TheModuleRostersAtStartUpAndOpensItsWindows();
}

// 职员模板设置 with the picker: a preview saves nothing; the picked worker
// gets the same plan; 取 消 in the picker leaves the list as it was.
void RosterWindowsTest::ReplanningPreviewsPicksAndSaves() {
  TChangeWorkerDisposeForm form;
  form.SetShopID(u"001"_s);
  // The worker needs the month to be set first; with the shop alone the form throws. The order is
  // shop, month, worker.
  EXPECT_THROW(form.SetWorkerID(u"101"_s), EWexoException);
  form.SetMonth(u"2024-06-01"_s);
  form.SetWorkerID(u"101"_s);
  EXPECT_EQ(form.windowTitle(), u"职员模板设置"_s);
  EXPECT_EQ(form.cbbTemplate->currentText(), u"五休二"_s);
  ASSERT_EQ(form.lstItems->count(), 2);
  form.lstItems->setCurrentRow(1);
  form.edtDays->setText(u"1"_s);
  // The plan starts on the 10th with the second item, 晚班, of which one day is left. Days before
  // the start stay empty in the preview.
  form.edtStartDay->setText(u"10"_s);
  form.Preview();
  EXPECT_EQ(form.calendar->DayText(10), u"晚班"_s);
  EXPECT_EQ(form.calendar->DayText(9), QString());
  // Enter moves on; more days than the item has are refused once, and the
  // box keeps them at the item's days.
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.edtStartDay));
  form.edtDays->setFocus();
  form.edtDays->selectAll();
  QTest::keyClicks(form.edtDays, u"9"_s);
  Answers.Answer(ID::OK);
  QTest::keyClick(form.edtDays, Qt::Key_Return);
  // Comparing the whole list shows that the refusal came exactly once, although Enter both checks
  // the box and would move the focus on.
  EXPECT_EQ(Answers.Texts(), QStringList{u"你输入的天数不能大于允许的天数2"_s});
  EXPECT_EQ(form.edtDays->text(), u"2"_s);
  EXPECT_TRUE(form.edtDays->hasFocus());
  // The refusal left 2 in the box, so the planned single day is put back before saving. The texts
  // are cleared for the check after Confirm that no box appeared.
  form.edtDays->setText(u"1"_s);
  Answers.Clear();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE"), u"0"_s);
  const QStringList unfit = FitProblems(&form, false), unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, u"change_worker_dispose_form"_s).isEmpty());

  // The hook takes the place of running the picker as a modal dialog: the test works its controls
  // and returns the dialog's result itself.
  form.ShowPicker = [](TSelectWorkerToDisposeForm& picker) {
    EXPECT_EQ(picker.windowTitle(), u"选择职员"_s);
    picker.edtWorkerID->setText(u"999"_s);  // no such worker: nothing
    picker.Add();
    picker.edtWorkerID->setText(u"103"_s);
    picker.Add();
    EXPECT_FALSE(SaveScreenshot(&picker, u"select_worker_to_dispose_form"_s).isEmpty());
    picker.Confirm();
    return int(QDialog::Accepted);
  };
  form.PickWorkers();
  EXPECT_EQ(form.WorkerID(), u"101,103"_s);
  // 102 is added in the picker and then cancelled, so the worker list must still read 101,103.
  form.ShowPicker = [](TSelectWorkerToDisposeForm& picker) {
    picker.edtWorkerID->setText(u"102"_s);
    picker.Add();
    picker.CancelChoice();
    return int(QDialog::Rejected);
  };
  form.PickWorkers();
  EXPECT_EQ(form.WorkerID(), u"101,103"_s);
  form.Confirm();
  EXPECT_TRUE(Answers.Texts().isEmpty()) << Answers.Texts().join(u'\n').toStdString();
  // Nine empty days, one S2 on the 10th, then full cycles of five S1 and two S2 from the 11th. The
  // third cycle's S1 days end on the 29th, so the 30th is S2, and June has no 31st.
  EXPECT_EQ(Days("A1", "2024-06-01"), u"---------21111122111112211111" "2-"_s);
  EXPECT_EQ(Days("A3", "2024-06-01"), Days("A1", "2024-06-01"));
  // A3 had no template of his own; saving the plan also stores T1 on him, not just the days.
  EXPECT_EQ(Value("SELECT F_DISPOSEOPTIONID FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"T1"_s);
}
TEST_F(RosterWindowsTest, ReplanningPreviewsPicksAndSaves) { ReplanningPreviewsPicksAndSaves(); }
TEST_F(RosterWindowsOnPostgres, ReplanningPreviewsPicksAndSaves) { ReplanningPreviewsPicksAndSaves(); }
