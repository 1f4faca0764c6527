// The technician entry of a line against the in-process server: its pick
// lists, the field, the pick list's Enter and drag, F2/F3 through the
// bill's lines; the dispatch's start-time panel; the automatic start of
// begun leave requests.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <memory>

#include "appserver/rules/server_now.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "rotation/dispatch/dispatch_form.h"
#include "rotation/dispatch/input_worker_form.h"
#include "rotation/dispatch/input_worker_rules.h"
#include "rotation/dispatch/start_time_picker.h"
#include "foundation/grid_layout_file.h"
#include "rotation/reconnect_status.h"
#include "rotation/wating_form.h"
#include "rotation/worker_leave.h"
#include "serverlink/proxy_base.h"
#include "tests/support/window_fit.h"
#include "tests/rotation/server_fixture.h"
#include "tests/rotation/rotation_fixture.h"
#include "tests/support/table_fill.h"

namespace {

class TechnicianEntryTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    Sql("DELETE FROM T_WORKERLEAVE");
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2, 0, 3);  // 挂牌
    Technician("A3", "03", "女", "H1", 3);
    Technician("A15", "15", "男", "H2", 1);
    Technician("A4", "04", "男", "H2", 2, 0, 2);  // on a job
    Sql(QStringLiteral(u"UPDATE T_WORKER SET F_STATE = '离职' WHERE F_ARCHIVESID = 'A3'"));
    SyncWorkers();
  }
  static QStringList Column(TClientDataSet& d, const char* field) {
    QStringList out;
    for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName(QLatin1String(field))->AsString();
    return out;
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void PickListsHoldTheTechniciansInService();
  void TheAutomaticLeaveStartsBegunRequestsOnce();
  void TheStartTimePanelWritesHoursAndMinutes();
};
using TechnicianEntryOnPostgres = ShopServerOnPostgres<TechnicianEntryTest>;

void TechnicianEntryTest::PickListsHoldTheTechniciansInService() {
  TClientDataSet pick;
  // The queue's technicians: not hung up or stopped, in normal state.
  TInputWorkerEntry::LoadPickList(pick, TWorkerQueueRuleClient().GetVByNormalByShopID("001"));
  EXPECT_EQ(Column(pick, "F_ID"), (QStringList{"A1", "A15", "A4"}));
  ASSERT_TRUE(pick.Locate("F_ID", Variant("A1")));
  EXPECT_EQ(pick.FieldByName("F_SHOWWORKERID")->AsString(), "01");
  EXPECT_EQ(pick.FieldByName("F_NAME")->AsString(), QStringLiteral(u"技师01"));
  EXPECT_EQ(pick.FieldByName("F_HEADSHIPNAME")->AsString(), QStringLiteral(u"足疗"));
  EXPECT_EQ(pick.FieldByName("F_SEX")->AsString(), QStringLiteral(u"女"));
  // Without a queue: the shop's technicians in normal state.
  TInputWorkerEntry::LoadPickList(pick, TWorkerRuleClient().GetNormalByShopID("001"));
  EXPECT_EQ(Column(pick, "F_SHOWWORKERID"), (QStringList{"01", "02", "04", "15"}));
  EXPECT_EQ(Column(pick, "F_ID"), (QStringList{"A1", "A2", "A4", "A15"}));
  TInputWorkerEntry::LoadPickList(pick, TWorkerRuleClient().GetNormalByShopID("002"));
  EXPECT_EQ(pick.RecordCount(), 0);
}
TEST_F(TechnicianEntryTest, PickListsHoldTheTechniciansInService) { PickListsHoldTheTechniciansInService(); }
TEST_F(TechnicianEntryOnPostgres, PickListsHoldTheTechniciansInService) { PickListsHoldTheTechniciansInService(); }

void TechnicianEntryTest::TheAutomaticLeaveStartsBegunRequestsOnce() {
  SetServerNow([] { return FNow; });
  const std::unique_ptr<void, void (*)(void*)> serverClock(&FNow, [](void*) { SetServerNow({}); });
  const auto enter = [](const char* archive, TDateTime begin, const char* kind) {
    TWorkerLeaveEdit e;
    e.ShopID = QStringLiteral("001");
    e.Load(-1);
    e.SetWorker(QString::fromLatin1(archive));
    e.Row().FieldByName("F_STATE")->SetAsString(QString::fromUtf8(kind));
    e.Row().FieldByName("F_BEGINTIME")->SetAsDateTime(begin);
    e.Row().FieldByName("F_DAYCOUNT")->SetAsFloat(1);
    e.EndFromDayCount();
    return e.Save().Saved;
  };
  ASSERT_TRUE(enter("A1", FNow.IncHour(2), "请假"));
  ASSERT_TRUE(enter("A15", FNow.IncHour(3), "暂停"));
  ASSERT_TRUE(enter("A4", FNow.IncHour(8), "请假"));
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 1);
  TWorkerLeaveRuleClient rule;
  // Four hours later two requests have begun, the third not yet.
  SetNow(FNow.IncHour(4));
  EXPECT_TRUE(rule.AutoLeave("001"));
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 4);
  EXPECT_EQ(Queue("A15", "H2", "F_WORKERSTATE"), 3);
  EXPECT_EQ(Queue("A4", "H2", "F_WORKERSTATE"), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERLEAVE WHERE F_ISSTOP = 1"), "2");
  // Applied once: a technician put back to work stays at work.
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERID = 'A1'");
  EXPECT_TRUE(rule.AutoLeave("001"));
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 1);
  // Another shop's job touches nothing of this one.
  SetNow(FNow.IncHour(6));
  EXPECT_TRUE(rule.AutoLeave("002"));
  EXPECT_EQ(Queue("A4", "H2", "F_WORKERSTATE"), 2);
}
TEST_F(TechnicianEntryTest, TheAutomaticLeaveStartsBegunRequestsOnce) { TheAutomaticLeaveStartsBegunRequestsOnce(); }
TEST_F(TechnicianEntryOnPostgres, TheAutomaticLeaveStartsBegunRequestsOnce) { TheAutomaticLeaveStartsBegunRequestsOnce(); }

// Two lines of a bill, each with one commission rule.
class TechnicianEntryFormTest : public TechnicianEntryTest {
 protected:
  void SetUp() override {
    TechnicianEntryTest::SetUp();
    // The pick list's option as a new workstation has it: a case before
    // may have turned it on.
    QFile::remove(WexoAppPath() + QStringLiteral("/GridIni/InputWorkerForm.ini"));
    FillTable(&Lines, {{"F_ID", ftString}, {"F_RECEIVEID", ftString}, {"F_GOODSID", ftString}, {"F_WORKERDEDUCT", ftString}},
              {{"L1", "R1", "G1", ""}, {"L2", "R1", "G2", ""}});
    CreateLineWorkers(&Workers);
    FillTable(&Details, {{"F_AUTOID", ftString}, {"F_GOODSID", ftString}, {"F_HEADSHIPID", ftString},
                         {"F_MONEYFACTOR", ftFloat}, {"F_DEDUCT", ftFloat}, {"F_DEDUCTTYPE", ftString}},
              {{"1", "G1", "H1", 100.0, 20.0, "%"}, {"2", "G1", "H2", 100.0, 10.0, "%"},
               {"3", "G2", "H2", 50.0, 10.0, "%"}});
    FillTable(&Goods, {{"F_ID", ftString}, {"F_ISINPUTDEDUCT", ftInteger}}, {{"G1", 0}, {"G2", 0}});
    FillTable(&HeadShips, {{"F_ID", ftString}, {"F_NAME", ftString}, {"F_TYPE", ftInteger}},
              {{"H1", "足疗", 0}, {"H2", "按摩", 0}});
    S.Lines = &Lines;
    S.Workers = &Workers;
    S.DeductDetails = &Details;
    S.Goods = &Goods;
    S.Technicians = FModule.cdsWorkerNameList();
    S.HeadShips = &HeadShips;
    S.PickList = &Pick;
    S.NewID = [this] { return QStringLiteral("CW%1").arg(++Ids); };
    S.IsInLeave = [](const QString&) { return false; };
    Lines.First();
  }
  QString Worker(int row) {
    Workers.SetRecNo(row);
    return Workers.FieldByName("F_WORKERID")->AsString();
  }
  TClientDataSet Lines, Workers, Details, Goods, HeadShips, Pick;
  TInputWorkerSources S;
  int Ids = 0;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral();
  void PickListEnterDragAndTheLinesOfTheBill();
  void TheClockBoxesOfACheckedOutBillNeedRight170();
};
using TechnicianEntryFormOnPostgres = ShopServerOnPostgres<TechnicianEntryFormTest>;

void TechnicianEntryFormTest::TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral() {
  TInputWorkerForm form(S);
  ASSERT_EQ(Pick.RecordCount(), 3);  // the queue's technicians in service
  ASSERT_EQ(Workers.RecordCount(), 2);
  // "1" lists 01 and 15 (and job titles H1): nothing is written.
  Workers.SetRecNo(1);
  form.edtWorkerID->setText("1");
  form.FieldEntered();
  EXPECT_EQ(Worker(1), "");
  // The list goes by job number, name and job title, never by archive id.
  form.Entry().FilterPickList("01");
  EXPECT_EQ(Pick.RecordCount(), 1);
  form.Entry().FilterPickList("A1");
  EXPECT_EQ(Pick.RecordCount(), 0);
  // "15" lists 15 only.
  Workers.SetRecNo(1);
  form.edtWorkerID->setText("15+");
  form.FieldEntered();
  EXPECT_EQ(Worker(1), "A15");
  EXPECT_EQ(Workers.FieldByName("F_ISNAMED")->AsInteger(), 0);  // empty named flag: 0
  // The field is emptied and the list shows all again; the next row is current.
  EXPECT_TRUE(form.edtWorkerID->text().isEmpty());
  EXPECT_EQ(Pick.RecordCount(), 3);
  EXPECT_EQ(form.grdConsumeWorker->currentRow(), 1);
  // A job number listed nowhere: the technician list decides.
  Answers.Answer(ID::OK);
  form.edtWorkerID->setText("99");
  form.FieldEntered();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您输入的[99]员工编号不存在，请检查！"));
}
TEST_F(TechnicianEntryFormTest, TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral) { TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral(); }
TEST_F(TechnicianEntryFormOnPostgres, TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral) { TheFieldTakesTheOneTechnicianListedAndNoneOfSeveral(); }

// Where the README's first bill finds the field: below the line's technicians.
TEST_F(TechnicianEntryFormTest, TheFieldLiesBelowTheLinesTechnicians) {
  TInputWorkerForm form(S);
  form.show();
  const QRect list(form.grdConsumeWorker->mapTo(&form, QPoint(0, 0)), form.grdConsumeWorker->size());
  const QRect field(form.edtWorkerID->mapTo(&form, QPoint(0, 0)), form.edtWorkerID->size());
  EXPECT_GT(field.top(), list.bottom());
  // On the screen it is designed for, whole and readable.
  const QStringList unfit = FitProblems(&form, false), unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
}

void TechnicianEntryFormTest::PickListEnterDragAndTheLinesOfTheBill() {
  TInputWorkerForm form(S);
  form.chkShowWorkerList->setChecked(true);
  form.show();
  ASSERT_EQ(form.grdWorker->rowCount(), 3);
  // Down from the field into the list, Enter takes the row onto the current
  // technician; the named flag stays as it was.
  QTest::keyClick(form.edtWorkerID, Qt::Key_Down);
  EXPECT_EQ(form.grdWorker->currentRow(), 0);
  QTest::keyClick(form.grdWorker, Qt::Key_Return);
  EXPECT_EQ(Worker(1), "A1");
  EXPECT_TRUE(Workers.FieldByName("F_ISNAMED")->IsNull() || Workers.FieldByName("F_ISNAMED")->AsInteger() == 0);
  // Up on the list's first row goes back to the field, emptied.
  form.edtWorkerID->setText("x");
  QTest::keyClick(form.grdWorker, Qt::Key_Up);
  EXPECT_TRUE(form.edtWorkerID->text().isEmpty());
  // A technician dragged from the list onto the second row.
  auto* data = new QMimeData();
  data->setData(TInputWorkerGrid::MimeType(), QByteArrayLiteral("A4"));
  const QPoint at = form.grdConsumeWorker->visualRect(form.grdConsumeWorker->model()->index(1, 1)).center();
  EXPECT_TRUE(form.grdConsumeWorker->DropAt(at, data));
  delete data;
  EXPECT_EQ(Worker(2), "A4");
  EXPECT_EQ(Workers.FieldByName("F_ISNAMED")->AsInteger(), 0);
  // Right and Left in the empty field walk the technician rows.
  Workers.SetRecNo(1);
  QTest::keyClick(form.edtWorkerID, Qt::Key_Right);
  EXPECT_EQ(Workers.RecNo(), 2);
  QTest::keyClick(form.edtWorkerID, Qt::Key_Right);  // the last stays
  EXPECT_EQ(Workers.RecNo(), 2);
  // F3: this line's text is written, the next line's rows are made.
  QTest::keyClick(form.edtWorkerID, Qt::Key_F3);
  Lines.SetRecNo(1);
  EXPECT_EQ(Lines.FieldByName("F_WORKERDEDUCT")->AsString(), QStringLiteral(u"01足疗100%|04按摩100%"));
  Lines.SetRecNo(2);
  EXPECT_EQ(Workers.RecordCount(), 1);
  EXPECT_EQ(form.grdConsumeWorker->rowCount(), 1);
  EXPECT_EQ(form.grdConsumeWorker->item(0, 0)->text(), QStringLiteral(u"按摩"));
  form.edtWorkerID->setText("15");
  form.FieldEntered();
  QTest::keyClick(form.edtWorkerID, Qt::Key_F3);  // no line after the last
  EXPECT_EQ(Lines.RecNo(), 2);
  // F2 back: the first line keeps its technicians.
  QTest::keyClick(form.grdConsumeWorker, Qt::Key_F2);
  EXPECT_EQ(Lines.RecNo(), 1);
  EXPECT_EQ(Workers.RecordCount(), 2);
  Lines.SetRecNo(2);
  EXPECT_EQ(Lines.FieldByName("F_WORKERDEDUCT")->AsString(), QStringLiteral(u"15按摩50%"));
  Lines.SetRecNo(1);
  // Esc empties the field and leaves the window open.
  form.edtWorkerID->setText("0");
  QTest::keyClick(form.edtWorkerID, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.edtWorkerID->text().isEmpty());
  form.bbtnSave->click();
  EXPECT_TRUE(form.IsSaved);
}
TEST_F(TechnicianEntryFormTest, PickListEnterDragAndTheLinesOfTheBill) { PickListEnterDragAndTheLinesOfTheBill(); }
TEST_F(TechnicianEntryFormOnPostgres, PickListEnterDragAndTheLinesOfTheBill) { PickListEnterDragAndTheLinesOfTheBill(); }

TEST_F(TechnicianEntryFormTest, CommissionColumnsPickListPanelAndTheCashiersOption) {
  using C = TInputWorkerForm;
  bool cashierOption = true;
  S.InputWorkerOn = [&] { return cashierOption; };
  S.SetInputWorkerOn = [&](bool on) { cashierOption = on; };
  int plain = 0;
  {
    TInputWorkerForm form(S);
    for (int c : {C::colMoneyFactor, C::colDeduct, C::colDeductType}) EXPECT_TRUE(form.grdConsumeWorker->isColumnHidden(c));
    EXPECT_TRUE(form.btnAppend->isHidden());
    plain = form.width();
    // "不再自动弹出本窗口" is the cashier's option the other way round.
    EXPECT_FALSE(form.chkNotAutoShow->isChecked());
    form.chkNotAutoShow->setChecked(true);
    EXPECT_FALSE(cashierOption);
    form.chkNotAutoShow->setChecked(false);
    EXPECT_TRUE(cashierOption);
  }
  // An item with manual commission: the three columns and the navigator;
  // the window is wider by the columns.
  Goods.First();
  Goods.Edit();
  Goods.FieldByName("F_ISINPUTDEDUCT")->SetAsInteger(1);
  Goods.Post();
  TInputWorkerForm form(S);
  int columns = 0;
  for (int c : {C::colMoneyFactor, C::colDeduct, C::colDeductType}) {
    EXPECT_FALSE(form.grdConsumeWorker->isColumnHidden(c));
    columns += form.grdConsumeWorker->columnWidth(c);
  }
  EXPECT_GT(columns, 0);
  EXPECT_FALSE(form.btnAppend->isHidden());
  EXPECT_EQ(form.width(), plain + columns);
  EXPECT_EQ(form.grdConsumeWorker->item(0, C::colMoneyFactor)->text(), "100");
  form.grdConsumeWorker->item(0, C::colDeductType)->setText(QStringLiteral(u"元"));
  Workers.SetRecNo(1);
  EXPECT_EQ(Workers.FieldByName("F_DEDUCTTYPE")->AsString(), QStringLiteral(u"元"));
  form.grdConsumeWorker->item(0, C::colHeadShip)->setText(QStringLiteral(u"按摩"));
  Workers.SetRecNo(1);
  EXPECT_EQ(Workers.FieldByName("F_HEADSHIPID")->AsString(), "H2");
  form.btnAppend->click();
  EXPECT_EQ(form.grdConsumeWorker->rowCount(), 3);
  // The pick list's panel widens the window by its width and narrows it again.
  const int wide = form.width();
  form.chkShowWorkerList->setChecked(true);
  EXPECT_EQ(form.width(), wide + form.pnlWorker->width() + form.layout()->spacing());
  form.chkShowWorkerList->setChecked(false);
  EXPECT_EQ(form.width(), wide);
  // F3 to a line of an item without: the columns go, the window narrows.
  QTest::keyClick(form.edtWorkerID, Qt::Key_F3);
  ASSERT_EQ(Lines.RecNo(), 2);
  EXPECT_TRUE(form.grdConsumeWorker->isColumnHidden(C::colDeduct));
  EXPECT_EQ(form.width(), wide - columns);
}

void TechnicianEntryFormTest::TheClockBoxesOfACheckedOutBillNeedRight170() {
  TClientDataSet receive;
  FillTable(&receive, {{"F_ID", ftString}, {"F_CHECKOUTID", ftString}}, {{"R1", "K1"}});
  S.Receive = &receive;
  UserPopedom[169] = u'0';
  Workers.AppendRecord({Variant("CW0"), Variant("L1"), Variant("R1"), Variant("H1"), Variant("A1"), Variant(0), Variant(0),
                        Variant(100.0), Variant(20.0), Variant("%"), Variant("1")});
  Workers.MergeChangeLog();
  TInputWorkerForm form(S);
  ASSERT_EQ(form.grdConsumeWorker->rowCount(), 2);
  using C = TInputWorkerForm;
  // The saved row's 加钟 ticked: undone, told, the box clear again.
  Answers.Answer(ID::OK);
  form.grdConsumeWorker->item(0, C::colAddClock)->setCheckState(Qt::Checked);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您无权限修改结账单技师为钟态！"));
  QCoreApplication::processEvents();
  EXPECT_EQ(form.grdConsumeWorker->item(0, C::colAddClock)->checkState(), Qt::Unchecked);
  Workers.SetRecNo(1);
  EXPECT_EQ(Workers.FieldByName("F_ISADDCLOCK")->AsInteger(), 0);
  // The row this window added takes its named and selected-clock ticks.
  form.grdConsumeWorker->item(1, C::colNamed)->setCheckState(Qt::Checked);
  form.grdConsumeWorker->item(1, C::colSelClock)->setCheckState(Qt::Checked);
  QCoreApplication::processEvents();
  Workers.SetRecNo(2);
  EXPECT_EQ(Workers.FieldByName("F_ISNAMED")->AsInteger(), 1);
  EXPECT_EQ(Workers.FieldByName("F_SelClock")->AsInteger(), 1);
  EXPECT_EQ(form.grdConsumeWorker->item(1, C::colNamed)->checkState(), Qt::Checked);
}
TEST_F(TechnicianEntryFormTest, TheClockBoxesOfACheckedOutBillNeedRight170) { TheClockBoxesOfACheckedOutBillNeedRight170(); }
TEST_F(TechnicianEntryFormOnPostgres, TheClockBoxesOfACheckedOutBillNeedRight170) { TheClockBoxesOfACheckedOutBillNeedRight170(); }

void TechnicianEntryTest::TheStartTimePanelWritesHoursAndMinutes() {
  TDispatchForm form;
  form.show();
  QLineEdit* field = form.dbdtedtF_STARTDATETIME;
  TStartTimePicker* panel = form.pnlStartTime;
  field->setText("19:05");
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->edtHour->text(), "19");
  EXPECT_EQ(panel->edtMinute->text(), "05");
  // Two digits in each box move on; 确定 writes the field.
  panel->edtHour->clear();
  QTest::keyClicks(panel->edtHour, "08");
  panel->edtMinute->clear();
  QTest::keyClicks(panel->edtMinute, "30");
  panel->btnOk->click();
  EXPECT_EQ(field->text(), "08:30");
  EXPECT_FALSE(panel->isVisible());
  // No time: told, the panel stays and the field keeps its time.
  panel->Open();
  panel->edtHour->setText("25");
  Answers.Answer(ID::OK);
  EXPECT_FALSE(panel->Confirm());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请输入正确的时间(时0-23,分0-59)!"));
  EXPECT_TRUE(panel->isVisible());
  panel->edtHour->setText("7");
  panel->edtMinute->setText("5");
  EXPECT_TRUE(panel->Confirm());
  EXPECT_EQ(field->text(), "07:05");
  // 取消 leaves the field as it was.
  panel->Open();
  panel->edtHour->setText("23");
  panel->btnCancel->click();
  EXPECT_EQ(field->text(), "07:05");
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(field->isReadOnly());
}
TEST_F(TechnicianEntryTest, TheStartTimePanelWritesHoursAndMinutes) { TheStartTimePanelWritesHoursAndMinutes(); }
TEST_F(TechnicianEntryOnPostgres, TheStartTimePanelWritesHoursAndMinutes) { TheStartTimePanelWritesHoursAndMinutes(); }

// The main window's heartbeat while the link is lost: the status window
// with the attempt, the link to the saved rotation grid only when the
// picture is there; hidden once the link is back.
TEST(ReconnectStatusTest, TheStatusWindowFollowsTheAttempts) {
  QTemporaryDir docs;
  qputenv("WEXO_DOCUMENTS_DIR", docs.path().toUtf8());
  TModuleRegistry registry;
  RegisterReconnectStatus(registry);
  TMainFormContext c;
  c.Seconds = 1;
  registry.RunJobs(TMainFormPoint::ReconnectStatus, c);
  TWatingForm* form = ReconnectStatusForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->lblNotice->text(), QStringLiteral(u"数据连接已断开,尝试重新连接中..."));
  EXPECT_EQ(form->lblDegree->text(), "[1]");
  EXPECT_TRUE(form->lblWorkerQueue->text().isEmpty());
  QFile picture(TWatingForm::WorkerQueuePicture());
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  c.Seconds = 2;
  registry.RunJobs(TMainFormPoint::ReconnectStatus, c);
  EXPECT_EQ(ReconnectStatusForm(), form);
  EXPECT_EQ(form->lblDegree->text(), "[2]");
  EXPECT_EQ(form->lblWorkerQueue->text(), QStringLiteral(u"排班表已保存"));
  c.Seconds = 0;
  registry.RunJobs(TMainFormPoint::ReconnectStatus, c);
  EXPECT_FALSE(form->isVisible());
  delete form;
  EXPECT_EQ(ReconnectStatusForm(), nullptr);
  qunsetenv("WEXO_DOCUMENTS_DIR");
}

struct TResettingModel : QStandardItemModel {
  using QStandardItemModel::QStandardItemModel;
  void Reset() {
    beginResetModel();
    endResetModel();
  }
};

// A report grid's columns kept by caption: widths, hidden columns and
// order come back in a new window and after the model reloads; a file that
// cannot be read is told and deleted.
TEST(GridLayoutFileTest, ColumnsComeBackByCaptionAndABadFileGoes) {
  QTemporaryDir folder;
  SetWexoAppPath(folder.path());
  TDialogAnswerer answers;
  TResettingModel model(2, 3);
  model.setHorizontalHeaderLabels({QStringLiteral(u"工号"), QStringLiteral(u"职务"), QStringLiteral(u"备注")});
  const QString file = QStringLiteral("GridIni/Test.ini");
  {
    QTableView grid;
    grid.setModel(&model);
    TGridLayoutFile layout(&grid, file);
    EXPECT_TRUE(layout.Load());  // none yet
    grid.setColumnWidth(0, 77);
    grid.setColumnHidden(2, true);
    grid.horizontalHeader()->moveSection(1, 0);
    layout.Save();
  }
  QTableView grid;
  grid.setModel(&model);
  TGridLayoutFile layout(&grid, file);
  ASSERT_TRUE(layout.Load());
  EXPECT_EQ(grid.columnWidth(0), 77);
  EXPECT_TRUE(grid.isColumnHidden(2));
  EXPECT_EQ(grid.horizontalHeader()->visualIndex(1), 0);
  // A reload of the model keeps them.
  grid.setColumnWidth(0, 20);
  model.Reset();
  EXPECT_EQ(grid.columnWidth(0), 77);
  // A damaged file.
  QFile bad(layout.Path());
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
  bad.write("[Columns]\r\nx=wide\r\n");
  bad.close();
  answers.Answer(ID::OK);
  EXPECT_FALSE(layout.Load());
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"加载配置文件GridIni\\Test.ini失败，请关闭并重新打开界面！"));
  EXPECT_FALSE(QFile::exists(layout.Path()));
}

}  // namespace
