// The member overview: the task's reads in order with a failing read
// reported while the others fill, the period texts, the balance log's
// "借"/"贷" with the red cell and the latest balance, the jumps by action and
// right, and the windows on the design screen (overview, points exchange).
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/device_services.h"
#include "devices/dp_finger_print_reader.h"
#include "foundation/alert_window.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/forms/integral_change_forms.h"
#include "members/forms/member_amply_form.h"
#include "members/member_amply.h"
#include "members/integral_change.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/member_image_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reportengine/report.h"
#include "tests/members/members_fixture.h"
#include "tests/support/cloud_login.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/member_finger_engine.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Collects what the history loader reports, so a test can call LoadMemberHistory directly and read
// the messages once it returns, with no thread or window involved.
class RecordingTask : public TTaskContext {
 public:
  void Comm(int aMsg, const QVariant& aValue) override { Messages.push_back({aMsg, aValue}); }
  // A constant false means that a loader asking between two reads is never told to stop, so the
  // recorded list runs through to the finish message.
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("LoadDataSource"); }
  // Message number and payload in order of arrival. The order test depends on nothing being sorted
  // or merged here.
  std::vector<std::pair<int, QVariant>> Messages;
};

// Gives each test a member MT-O1 with a stored balance of 50, four balance log rows and one bill.
// The ids begin with MT, which is what TearDown's LIKE patterns match, so rows added by a test
// should keep that prefix or be deleted by the test itself.
class MemberOverview : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    // With this filling ShowDetail gets as far as the "not open yet" text. The window test later
    // fills the string with '0' and expects a different text.
    UserPopedom = QString(400, u'6');
    AddMember(Q("MT-O1"), Q("周八"), Q("正常"), Q("50"));
    // One time for all five rows, and it is the current one, so they fall inside a period that
    // ends today.
    const QString t = TDateTime::Now().toQDateTime().toString(Q("yyyy-MM-dd HH:mm:ss"));
    // The log is a chain in which each old balance is the previous new one: 0 to 100, 100 to 80,
    // 80 to 60, 60 to 60. The third row is a reversal that lowers the balance and the fourth
    // leaves it unchanged. Because the times are equal, the last two both end on 60, so the
    // expected latest balance does not depend on which of them sorts last.
    Sql(Q("INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_OLDMONEY, F_CURMONEY, F_KEYID, F_MEMBERID) VALUES "
          "('MT-L1', '%1', '会员充值', 0, 100, 'S1', 'MT-O1'), ('MT-L2', '%1', '刷卡消费', 100, 80, 'C1', 'MT-O1'),"
          "('MT-L3', '%1', '反充值', 80, 60, 'S2', 'MT-O1'), ('MT-L4', '%1', '兑换充值', 60, 60, '7', 'MT-O1');"
          "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_CONSUME) VALUES ('MT-C9', '001', '%1', 'MT-O1', 20)")
            .arg(t));
  }
  // The fixture's own rows are deleted before the base class takes down what Sql works on.
  void TearDown() override {
    Sql(Q("DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'MT%'; DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MT%';"));
    MembersTest::TearDown();
  }
  // An answer has to be queued before the call that opens the box, since the call does not return
  // until the box is closed. Texts() keeps what the boxes said.
  TDialogAnswerer boxes;
};

TEST(MemberOverviewRules, PeriodBalanceMovesAndJumps) {
  using namespace MemberAmply;
  // A fixed day keeps the expected end of the period independent of the clock.
  const QDate today(2026, 12, 18);
  // With its flag false a bound ignores the date passed beside it: the start falls back to
  // 2000-01-01 and not to June 1, the end to the last second of today and not to July 1.
  EXPECT_EQ(Range(false, QDate(2026, 6, 1), false, QDate(2026, 7, 1), today).Start, Q("2000-01-01 00:00:00"));
  EXPECT_EQ(Range(false, QDate(2026, 6, 1), false, QDate(2026, 7, 1), today).End, Q("2026-12-18 23:59:59"));
  // With the flag true the given date counts, from midnight on.
  EXPECT_EQ(Range(true, QDate(2026, 6, 1), true, QDate(2026, 7, 1), today).Start, Q("2026-06-01 00:00:00"));
  // The action, not the sign of the change, decides the side. A fall from 100 to 80 is an "out" of
  // 20 for a consumption, but an "in" of 80 - 100 = -20 for a reversal. An unchanged balance, 60
  // to 60, sets neither side.
  struct {
    int before, after;
    const char* action;
    bool in, out;
    int value;
  } const cases[] = {{100, 80, "刷卡消费", false, true, 20}, {100, 80, "反充值", true, false, -20},
                     {80, 100, "会员充值", true, false, 20}, {60, 60, "兑换充值", false, false, 0}};
  for (const auto& c : cases) {
    // Each balance goes in twice, as an amount for the subtraction and as text for the remark.
    const TBalanceMove m = BalanceMove(Currency(c.before), Currency(c.after), Q(c.action), QString::number(c.before),
                                       QString::number(c.after));
    EXPECT_EQ(m.HasIn, c.in) << c.action;
    EXPECT_EQ(m.HasOut, c.out) << c.action;
    // The amount is compared just on the side the case sets, so the 0 in the unchanged row is a
    // filler that no check reads.
    if (c.in) { EXPECT_EQ(m.In, Currency(c.value)) << c.action; }
    if (c.out) { EXPECT_EQ(m.Out, Currency(c.value)) << c.action; }
  }
  EXPECT_EQ(BalanceMove(Currency(100), Currency(80), Q("刷卡消费"), Q("100"), Q("80")).Remark,
            Q("[100]  ->  [刷卡消费]  ->  [80]"));
  // Expected target, rights and camera type for each action. orRight names a second right beside
  // the first and is 0 where there is none; here just the card transfer has one. The last row is
  // an action outside the known ones and must give no jump.
  struct {
    const char* action;
    TJump::TKind kind;
    int right, orRight;
    int camera;
  } const jumps[] = {{"转卡转入", TJump::CardChange, 117, 118, 2}, {"会员充值", TJump::Supplement, 8, 0, 3},
                     {"兑换充值", TJump::IntegralChange, 30, 0, 5},  {"删除积分充值", TJump::UploadLog, 90, 0, 0},
                     {"刷卡消费", TJump::Takings, 60, 0, 1},        {"改单/删单", TJump::Takings, 60, 0, 6},
                     {"储值卡还账", TJump::Credit, 157, 0, 4},       {"其他", TJump::None, 0, 0, 0}};
  for (const auto& j : jumps) {
    // A one-row log with the fields the jump is worked out from. F_UNSUPPLEMENTID stays null in
    // every case, so the jump has to cope with an empty value there.
    TClientDataSet row;
    for (const char* f : {"F_ACTION", "F_KEYID", "F_UNSUPPLEMENTID"}) row.FieldDefs().Add(QLatin1String(f), ftString, 20);
    row.FieldDefs().Add(Q("F_DATETIME"), ftDateTime);
    row.CreateDataSet();
    row.Append();
    // The blank after the action is deliberate. The comparison has to ignore it, or every row here
    // would end up as TJump::None.
    row.FieldByName(Q("F_ACTION"))->SetAsString(Q(j.action) + Q(" "));
    row.FieldByName(Q("F_KEYID"))->SetAsString(Q(" 7"));
    row.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::fromQDateTime(QDateTime(today, QTime(12, 0))));
    row.Post();
    const TJump jump = DetailJump(row);
    EXPECT_EQ(jump.Kind, j.kind) << j.action;
    EXPECT_EQ(jump.Right, j.right) << j.action;
    EXPECT_EQ(jump.OrRight, j.orRight) << j.action;
    EXPECT_EQ(CameraOf(Q(j.action)).ActionType, j.camera) << j.action;
  }
  // Both actions have camera type 0, so the caption is what tells them apart: empty for the
  // deleted points recharge, a fallback text for an unknown action.
  EXPECT_TRUE(CameraOf(Q("删除积分充值")).Caption.isEmpty());
  EXPECT_EQ(CameraOf(Q("其他")).Caption, Q("栖鹭守望"));
}

// PhotoFile joins folder and name, but gives an empty path when the name climbs out with "..", is
// absolute, or is empty. Callers can therefore take an empty result as "no photo".
TEST(MemberOverviewRules, PhotoStaysInItsFolder) {
  EXPECT_EQ(MemberAmply::PhotoFile(Q("/shop/photos"), Q("M1张三.jpg")), Q("/shop/photos/M1张三.jpg"));
  EXPECT_TRUE(MemberAmply::PhotoFile(Q("/shop/photos"), Q("../../etc/passwd")).isEmpty());
  EXPECT_TRUE(MemberAmply::PhotoFile(Q("/shop/photos"), Q("/etc/passwd")).isEmpty());
  EXPECT_TRUE(MemberAmply::PhotoFile(Q("/shop/photos"), QString()).isEmpty());
}

// The reads in the window's order; those the server lacks end in 999 with
// the window's text while the others fill.
TEST_F(MemberOverview, TaskReadsEveryHistoryAndReportsFailedReads) {
  // Runs one complete load and checks the frame both runs share: the start message first and the
  // finish message last, even when reads in between fail. The start is passed on as plain text,
  // which is what lets the second run send something that is no date.
  const auto run = [](const QString& aStart) {
    RecordingTask task;
    MemberAmply::LoadMemberHistory(task, aStart, Q("2999-12-31 23:59:59"), Q("MT-O1"), Q("001"));
    EXPECT_EQ(task.Messages.front().first, MemberAmply::MsgStart);
    EXPECT_EQ(task.Messages.back().first, MemberAmply::MsgFinish);
    return task.Messages;
  };
  // Every read served, in order.
  std::vector<int> order;
  for (const auto& [msg, value] : run(Q("2000-01-01 00:00:00"))) {
    EXPECT_NE(msg, MemberAmply::MsgFailed) << value.toString().toStdString();
    // The two frame messages were checked in run, so the list holds just the reads.
    if (msg != MemberAmply::MsgStart && msg != MemberAmply::MsgFinish) order.push_back(msg);
    // A read's payload is a data packet as bytes, which a fresh data set can open. The four
    // records are the fixture's log rows.
    if (msg == MemberAmply::MsgMoneyLog) {
      TClientDataSet log;
      log.SetDataPacket(value.toByteArray());
      EXPECT_EQ(log.RecordCount(), 4);
    }
  }
  // The numbers are identifiers and not the sequence: 32 is read third, between 21 and 22.
  // Comparing the whole vector catches a missing, doubled or moved read.
  EXPECT_EQ(order, (std::vector<int>{20, 21, 32, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
  // A period the server refuses: each refused read is reported by its name
  // and the reads without a period still come.
  QStringList failed;
  // Takes everything that is not a failure, so the start and finish messages land here as well.
  std::vector<int> filled;
  for (const auto& [msg, value] : run(Q("kein Datum"))) {
    // A failure's text is the read's name, then " - ", then the reason. Cutting at the first
    // separator leaves the name, which is stable, while the reason depends on the server.
    if (msg == MemberAmply::MsgFailed) failed << value.toString().section(Q(" - "), 0, 0);
    else filled.push_back(msg);
  }
  EXPECT_TRUE(failed.contains(Q("TMemberAmplyForm.ClientRule.GetUnionCourse"))) << failed.join(u',').toStdString();
  for (const QString& f : failed) EXPECT_TRUE(f.startsWith(Q("TMemberAmplyForm."))) << f.toStdString();
  // These two reads take no period, so their arrival shows that a refused read does not end the
  // load.
  EXPECT_NE(std::find(filled.begin(), filled.end(), int(MemberAmply::MsgMemberByTime)), filled.end());
  EXPECT_NE(std::find(filled.begin(), filled.end(), int(MemberAmply::MsgCaseHistory)), filled.end());
}

// The recharge page's rows: the stored value each recharge added (not the
// money received), the balance after it and the card type it sold.
TEST_F(MemberOverview, RechargeRowsShowWhatEachRechargeAdded) {
  // Every amount differs (2000, 2500, 1800, 3300, and 4000 on the member), so a column taken from
  // the wrong place shows up at once. The card types differ too: the member holds MTK1 while the
  // recharge sold MTK2, so the expected name must come through the recharge.
  Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('MTK1', '银卡'), ('MTK2', '金卡');"
        "UPDATE T_CLIENT SET F_CARDTYPEID = 'MTK1', F_CANCOSTMONEY = 4000 WHERE F_ID = 'MT-O1';"
        "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_CLIENTID, F_DATETIME, F_MONEY, F_CANCOSTMONEY, F_FACTMONEY, "
        "F_CLIENTCANCOSTMONEY, F_CARDTYPEID, F_WORKERDEDUCT) VALUES ('MT-S1', '001', 'MT-O1', '2026-11-03 10:00:00', "
        "2000, 2500, 1800, 3300, 'MTK2', '101:业绩100%提成100元')"));
  TClientDataSet rows;
  rows.SetData(TSupplementRuleClient().GetVByDateID(Q("2026-11-01 00:00:00"), Q("2026-11-30 23:59:59"), Q("MT-O1")));
  // Deleted before the first ASSERT, because a failing ASSERT leaves the test and would skip a
  // cleanup placed at the end. The fetched rows live on in the client data set.
  Sql(Q("DELETE FROM T_SUPPLEMENT WHERE F_ID = 'MT-S1'; DELETE FROM T_CARDTYPE WHERE F_ID LIKE 'MTK%'"));
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName(Q("F_MONEY"))->AsCurrency(), Currency(2000));
  EXPECT_EQ(rows.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency(2500));
  EXPECT_EQ(rows.FieldByName(Q("F_CLIENTCANCOSTMONEY"))->AsCurrency(), Currency(3300));
  EXPECT_EQ(rows.FieldByName(Q("F_CARDTYPENAME"))->AsString(), Q("金卡"));
  EXPECT_EQ(rows.FieldByName(Q("F_WORKERDEDUCT"))->AsString(), Q("101:业绩100%提成100元"));
}

// The window by a member's mobile: the id replaces it, the pages fill, the
// balance log shows "借"/"贷", its red cell and the latest balance; a jump
// to a journal not built yet says so.
TEST_F(MemberOverview, WindowLoadsByMobileAndShowsTheBalanceLog) {
  TMemberAmplyForm form;
  form.resize(DesignScreen);
  form.show();
  // The mobile number is the member's id behind a fixed prefix. The exit handler is called
  // directly, so the test does not depend on keyboard focus.
  form.edtID->setText(Q("1390000MT-O1"));
  form.edtIDExit();
  EXPECT_EQ(form.edtID->text(), Q("MT-O1"));
  // Leaving the box merely starts the load. The wait keeps the event loop running, which the
  // window needs to receive its results, and gives up after 20 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
  EXPECT_EQ(form.Header.at(Q("F_NAME"))->text(), Q("周八"));
  EXPECT_EQ(form.DataSet(MemberAmply::MsgCheckOut).RecordCount(), 1);
  // The 60 comes from the balance log; the member's own record says 50.
  EXPECT_EQ(form.LatestBalance(), Q("60"));
  EXPECT_TRUE(form.lblMoneyLogFooter->text().contains(Q("最新余额:60"))) << form.lblMoneyLogFooter->text().toStdString();
  // Columns are looked up by field name, so a change in the grid's column order does not break the
  // checks.
  auto* model = static_cast<TDataSetModel*>(form.grdMoneyLog->model());
  const int in = model->ColumnOf(Q("F_IN")), out = model->ColumnOf(Q("F_OUT"));
  ASSERT_GE(in, 0);
  TClientDataSet& log = form.DataSet(MemberAmply::MsgMoneyLog);
  int reversed = -1, consumed = -1;
  // Rows are found by their action because the four share one time and their order is not fixed.
  // The row number found in the data set is then used as the model's row, so the two must run in
  // step.
  for (int r = 0; r < log.RecordCount(); ++r) {
    const QString action = log.DisplayTextAt(r, log.FieldByName(Q("F_ACTION"))->Index());
    if (action == Q("反充值")) reversed = r;
    if (action == Q("刷卡消费")) consumed = r;
  }
  ASSERT_GE(reversed, 0);
  // The reversal's "in" amount is 60 - 80 = -20, which is what turns the cell red. The consumption
  // has no "in" amount, and its cell must carry no background at all.
  EXPECT_EQ(model->data(model->index(reversed, in), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model->data(model->index(consumed, in), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model->data(model->index(consumed, out)).toString(), Q("20"));
  form.pgcMain->setCurrentIndex(4);
  EXPECT_TRUE(FitProblems(&form, true).isEmpty()) << FitProblems(&form, true).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_overview")).isEmpty());
  // ShowCamera and ShowDetail work on the log's current row, so the cursor is put on the recharge
  // first.
  ASSERT_TRUE(log.Locate(Q("F_ACTION"), Variant(Q("会员充值"))));
  // The camera item opens the devices' viewer on the recharge rows only.
  int shownType = 0, shownRows = 0;
  // Puts a recorder in place of the viewer. It holds references to the two local counters, so it
  // has to be emptied again before they go out of scope.
  ModuleRegistry().Refill<TCaptureViewer>().SetData = [&](QWidget*, TClientDataSet* aRows, const QString& aKey, int aType) {
    shownType = aType;
    shownRows = aRows->RecordCount();
    EXPECT_EQ(aKey, Q("F_KEYID"));
  };
  form.ShowCamera();
  // Type 3 is what the rules test expects for a recharge. That test gives the consumption type 1
  // and the points recharge type 5, so of the four log rows the recharge and the reversal remain,
  // which makes two.
  EXPECT_EQ(shownType, 3);
  EXPECT_EQ(shownRows, 2);
  // Choosing rows for the viewer must leave the window's own log as it was, with all four.
  EXPECT_EQ(log.RecordCount(), 4);
  ModuleRegistry().Empty<TCaptureViewer>();
  boxes.Answer(ID::OK);
  form.ShowDetail();
  EXPECT_EQ(boxes.Texts().last(), Q("该功能暂未开放!"));
  // Without the rights the same jump has to stop earlier, with some other text than the one above.
  UserPopedom = QString(400, u'0');
  boxes.Answer(ID::OK);
  form.ShowDetail();
  EXPECT_NE(boxes.Texts().last(), Q("该功能暂未开放!"));
}

// Without a photo folder set, the overview reads the photo where the editor
// and the photo window keep it ("Photo" beside the program), and a photo
// fetched from the server is written there, not in the current folder.
TEST_F(MemberOverview, PhotoFromTheProgramsPhotoFolderOrTheServer) {
  // An empty setting is the case under test: the folder beside the program has to take over.
  SystemParameter.LocalPhotoPath.clear();
  Sql(Q("UPDATE T_CLIENT SET F_PHOTOPATH = 'MT-O1周八.jpg' WHERE F_ID = 'MT-O1'"));
  const QString file = WexoAppFile(Q("Photo/MT-O1周八.jpg"));
  // QImage::save does not create folders, so the path must exist first.
  QDir().mkpath(QFileInfo(file).absolutePath());
  QImage picture(20, 30, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(picture.save(file, "JPG"));
  // Returns the result of the wait instead of asserting it, since ASSERT macros need a function
  // that returns void. The caller does the asserting.
  const auto load = [](TMemberAmplyForm& form) {
    form.show();
    form.edtID->setText(Q("MT-O1"));
    form.edtIDExit();
    return QTest::qWaitFor([&] { return !form.Loading(); }, 20000);
  };
  {
    TMemberAmplyForm form;
    ASSERT_TRUE(load(form));
    EXPECT_FALSE(form.imgMember->pixmap().isNull());
  }
  // The JPEG bytes are kept before the file goes. After the removal the server's copy is the one
  // place left from which the second window can get the picture.
  QFile bytes(file);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  const QByteArray jpeg = bytes.readAll();
  bytes.close();
  ASSERT_TRUE(QFile::remove(file));
  TClientDataSet image;
  // The read supplies the columns. The appended row then travels to the server as the delta, and
  // Save reports problems through the error count and the message.
  image.SetData(TMemberImageRuleClient().GetByMemberID(Q("MT-O1")));
  image.Append();
  image.FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT-O1"));
  image.FieldByName(Q("F_IMAGE"))->SetAsBytes(jpeg);
  image.Post();
  int errors = 0;
  QString message;
  TMemberImageRuleClient().Save(image.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // A global switch, turned on for the second window alone and off again afterwards, so it does
  // not reach other tests.
  SystemParameter.SaveImageToDB = true;
  {
    TMemberAmplyForm form;
    ASSERT_TRUE(load(form));
    EXPECT_FALSE(form.imgMember->pixmap().isNull());
  }
  SystemParameter.SaveImageToDB = false;
  // The file was removed above, so its presence shows that the window wrote the fetched photo, and
  // wrote it under the Photo folder.
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(Q("MT-O1周八.jpg"))));
  QFile::remove(file);
}

// Several members matching the typed name open the drop-down, the card
// type's name from the shared list; choosing one loads that member.
TEST_F(MemberOverview, SeveralMatchesOpenTheDropDown) {
  // The same name as the fixture's member, with another balance: 70 against 50 tells the two rows
  // apart.
  AddMember(Q("MT-O2"), Q("周八"), Q("正常"), Q("70"));
  // Just the type's id is stored with the member, and the test adds no such card type to the
  // database. The name has to come from the shared list filled below.
  Sql(Q("UPDATE T_CLIENT SET F_CARDTYPEID = 'MTC' WHERE F_ID = 'MT-O2'"));
  TClientDataSet types;
  types.FieldDefs().Add(Q("F_ID"), ftString, 10);
  types.FieldDefs().Add(Q("F_NAME"), ftString, 20);
  types.CreateDataSet();
  types.AppendRecord({Variant(Q("MTC")), Variant(Q("金卡"))});
  FModule.cdsCardType()->SetDataPacket(types.DataPacket());
  TMemberAmplyForm form;
  form.show();
  form.edtID->setText(Q("周八"));
  form.edtIDExit();
  // With two matches nothing is decided yet: the typed name stays in the box and no load starts
  // until a row is chosen.
  EXPECT_EQ(form.edtID->text(), Q("周八"));
  EXPECT_FALSE(form.Loading());
  EXPECT_TRUE(form.dblcehClientName->isVisible());
  form.dblcehClientName->hidePopup();
  EXPECT_TRUE(FitProblems(&form, true).isEmpty()) << FitProblems(&form, true).join(u'\n').toStdString();
  TClientDataSet& list = form.PickList();
  ASSERT_EQ(list.RecordCount(), 2);
  ASSERT_TRUE(list.Locate(Q("F_ID"), Variant(Q("MT-O2"))));
  EXPECT_EQ(list.FieldByName(Q("F_CardTypeName"))->AsString(), Q("金卡"));
  EXPECT_EQ(list.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency(70));
  // RecNo counts from 1 and the drop-down's rows from 0, so record 2 is row 1.
  const int row = list.RecNo() - 1;
  emit form.dblcehClientName->activated(row);
  EXPECT_FALSE(form.dblcehClientName->isVisible());
  EXPECT_EQ(form.edtID->text(), Q("MT-O2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
  EXPECT_EQ(form.Header.at(Q("F_ID"))->text(), Q("MT-O2"));
  // The shared list outlives this test, so it is closed again to keep the made-up type from later
  // ones.
  FModule.cdsCardType()->Close();
}

// Consumption-card mode: the page "消费明细" holds the card's lines of the
// last day with the paid amount and their technicians, and prints them on
// the shipped template; the header notes the money held back on the card.
TEST_F(MemberOverview, ConsumptionCardPageLoadsAndPrintsTheLastDay) {
  const bool mode = ShopParameter.IsUseRURMode;
  // Set before the form is built, as the page is expected to exist right after construction.
  ShopParameter.IsUseRURMode = true;
  const QString now = TDateTime::Now().toQDateTime().toString(Q("yyyy-MM-dd HH:mm:ss"));
  const QString old = TDateTime::Now().toQDateTime().addDays(-3).toString(Q("yyyy-MM-dd HH:mm:ss"));
  // Four lines that differ in what should select them. K1 is tagged with the card. K2 has no tag
  // but belongs to the same bill. K3 is tagged but three days old. K4 belongs to another card. The
  // long period must show K1, K2 and K3, the last day K1 and K2, and K4 must never appear.
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_NAME, F_CANCOSTMONEY) VALUES ('MT-O1', 'MT-O1', '周八', 30);"
        "INSERT INTO T_RECEIVE (F_ID, F_CLIENTID, F_CHECKOUTID, F_ExpenseCardID) VALUES ('MT-R7', 'MT-O1', 'MT-C9', 'MT-O1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_RECEIVABLESUM, "
        "F_GATHERINGSUM, F_TICKETMONEY, F_ExpenseCardID) VALUES "
        "('MT-K1', 'MT-R7', 'G1', '%1', 98, 1, 98, 98, 18.5, 'MT-O1'), ('MT-K2', 'MT-R7', 'G2', '%1', 40, 2, 80, 80, 0, NULL),"
        "('MT-K3', 'MT-R7', 'G1', '%2', 98, 1, 98, 98, 0, 'MT-O1'), ('MT-K4', 'MT-X', 'G1', '%1', 5, 1, 5, 5, 0, 'MT-O2');"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID) VALUES ('MT-W1', 'MT-K1', '02', '8'),"
        "('MT-W2', 'MT-K1', '01', '9'), ('MT-W3', 'MT-K3', '01', '9'), ('MT-W4', 'MT-K4', '01', '9');")
          .arg(now, old));
  {
    TMemberAmplyForm form;
    ASSERT_NE(form.tabConsume, nullptr);
    form.SetClientID(Q("MT-O1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
    EXPECT_TRUE(form.lblInfo->text().startsWith(Q("预扣款[20]元"))) << form.lblInfo->text().toStdString();
    EXPECT_EQ(form.ConsumeDetail().RecordCount(), 3);  // six months: the bill's untagged line counts too
    // Opening the page moves the start to yesterday and reads the lines again, which drops K3:
    // three lines become two.
    form.pgcMain->setCurrentWidget(form.tabConsume);
    EXPECT_EQ(form.dtpStart->date(), QDate::currentDate().addDays(-1));
    TClientDataSet& lines = form.ConsumeDetail();
    ASSERT_EQ(lines.RecordCount(), 2);
    ASSERT_TRUE(lines.Locate(Q("F_CONSUMEID"), Variant(Q("MT-K1"))));
    // Paid is the sum less the ticket: 98 - 18.5 = 79.5.
    EXPECT_EQ(lines.FieldByName(Q("F_PayMoney"))->AsCurrency(), Currency::parse(Q("79.5")));
    EXPECT_EQ(lines.FieldByName(Q("F_CHECKOUTID"))->AsString(), Q("MT-C9"));
    // The footer adds the sums before tickets, 98 + 80 = 178, and not the paid amounts, which come
    // to 159.5.
    EXPECT_TRUE(form.lblConsumeFooter->text().startsWith(Q("合计:178"))) << form.lblConsumeFooter->text().toStdString();
    TClientDataSet& workers = form.ConsumeWorkers();
    // Both technicians of K1. W3 goes with the old line K3 and W4 with the other card's K4, so
    // neither is listed.
    ASSERT_EQ(workers.RecordCount(), 2);
    workers.First();
    // W2 has headship 01 and W1 has 02, so W2 comes first although its id is the higher one.
    EXPECT_EQ(workers.FieldByName(Q("F_ID"))->AsString(), Q("MT-W2"));  // by line, then headship

    TReport report;
    report.LoadFromFile(TestReportDir() + Q("/ExpenseClientCardConsume.frf"));
    report.SetVariable(Q("开始日期"), Variant(Q("2026-12-17 00:00:00")));
    report.SetVariable(Q("结束日期"), Variant(Q("2026-12-18 23:59:59")));
    // The template finds its rows under this name. The report is given a pointer to the form's
    // data set, so the form has to outlive it, as the order of declaration ensures here.
    report.BindDataSet(Q("cdsConsume"), &lines);
    const QStringList texts = report.Prepare().PageTexts(0);
    EXPECT_TRUE(texts.contains(Q("日期: 2026-12-17 00:00:00 至 2026-12-18 23:59:59"))) << texts.join(u'|').toStdString();
    // K1's paid amount, followed below by the total of the paid column: 79.5 + 80 = 159.5, both
    // printed with two decimals.
    EXPECT_TRUE(texts.contains(Q("79.50"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(Q("159.50"))) << texts.join(u'|').toStdString();
    const QString pdf = TestBuildPath(Q("tests/members/expense_card_consume.pdf"));
    // An older PDF is removed first, so the size check speaks for this run's export.
    QFile::remove(pdf);
    report.ExportPdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
  }
  ShopParameter.IsUseRURMode = mode;
  Sql(Q("DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'MT%'; DELETE FROM T_CONSUME WHERE F_ID LIKE 'MT%';"
        "DELETE FROM T_ExpenseCard WHERE F_ID = 'MT-O1';"));
}

// The cloud member service: the member found by a search of the cloud, its
// histories from one call with the balance log's columns and latest balance,
// SMS fees and treatment history from the server.
TEST_F(MemberOverview, CloudPathFillsThePagesFromOneCall) {
  // Switching to the cloud changes the global parameters, so a full copy is kept and put back at
  // the end.
  const TShopWorkerQueueParameter shop = ShopParameter;
  TCloudPeer cloud;
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  cloud.Put(Q("members"), QJsonObject{{"id", "K-O1"}, {"name", "云周"}, {"movetel", "13700000001"}, {"state", "正常"},
                                       {"cancostmoney", 60}, {"shopid", "001"}});
  cloud.Put(Q("checkouts"), QJsonObject{{"id", "K-C1"}, {"clientId", "K-O1"}, {"consume", 20}, {"datetime", "2026-12-01T10:00:00"}});
  // A bill of another member. The page must show one bill, which proves that the histories are
  // narrowed to the member.
  cloud.Put(Q("checkouts"), QJsonObject{{"id", "K-C2"}, {"clientId", "K-O9"}, {"consume", 5}});
  cloud.Put(Q("moneyLogs"), QJsonObject{{"id", "K-L1"}, {"memberId", "K-O1"}, {"action", "会员充值"}, {"oldmoney", 0},
                                         {"curmoney", 100}, {"keyid", "S1"}, {"datetime", "2026-12-01T09:00:00"}});
  cloud.Put(Q("moneyLogs"), QJsonObject{{"id", "K-L2"}, {"memberId", "K-O1"}, {"action", "反充值"}, {"oldmoney", 100},
                                         {"curmoney", 60}, {"keyid", "S2"}, {"datetime", "2026-12-02T09:00:00"}});
  // Two recharges with one timed item each, so that filtering by a recharge has something to leave
  // out.
  for (const char* recharge : {"K-S1", "K-S2"}) {
    cloud.Put(Q("supplements"), QJsonObject{{"id", recharge}, {"clientId", "K-O1"}, {"money", 100}});
    cloud.Put(Q("supplementTimes"), QJsonObject{{"supplementid", recharge}, {"clientId", "K-O1"}, {"goodsname", "足疗"}});
  }
  {
    TMemberAmplyForm form;
    form.edtID->setText(Q("13700000001"));
    form.edtIDExit();
    // No wait is needed on this path: the pages are already filled when the exit handler returns.
    EXPECT_EQ(form.edtID->text(), Q("K-O1"));
    EXPECT_TRUE(form.edtID->isEnabled());
    EXPECT_EQ(form.Header.at(Q("F_NAME"))->text(), Q("云周"));
    EXPECT_EQ(form.DataSet(MemberAmply::MsgCheckOut).RecordCount(), 1);
    TClientDataSet& log = form.DataSet(MemberAmply::MsgMoneyLog);
    ASSERT_EQ(log.RecordCount(), 2);
    log.Last();
    // The last row is the reversal from 100 to 60, so its "in" amount is 60 - 100 = -40, worked
    // out in the window as for the server's log.
    EXPECT_EQ(log.FieldByName(Q("F_IN"))->AsCurrency(), Currency(-40));
    EXPECT_EQ(form.LatestBalance(), Q("60"));
    // A recharge clicked: its timed items only; a refresh shows all again.
    TClientDataSet& items = form.DataSet(MemberAmply::MsgSupplementByTime);
    ASSERT_EQ(items.RecordCount(), 2);
    // The filter takes the recharge from the current row of the recharge page, so the cursor is
    // moved to K-S2 before it is called.
    ASSERT_TRUE(form.DataSet(MemberAmply::MsgSupplement).Locate(Q("F_ID"), Variant(Q("K-S2"))));
    form.FilterSupplementByTime();
    ASSERT_EQ(items.RecordCount(), 1);
    EXPECT_EQ(items.FieldByName(Q("F_SUPPLEMENTID"))->AsString(), Q("K-S2"));
    form.bbtnRefreshClick();
    EXPECT_EQ(form.DataSet(MemberAmply::MsgSupplementByTime).RecordCount(), 2);
    // These two come from the server and not from the cloud call. The test asks that they were
    // read, not that they hold rows.
    EXPECT_TRUE(form.DataSet(MemberAmply::MsgSMSFee).Active());
    EXPECT_TRUE(form.DataSet(MemberAmply::MsgCaseHistory).Active());
    // Two of one name: the drop-down, then the member chosen.
    cloud.Put(Q("members"), QJsonObject{{"id", "K-O2"}, {"name", "云周"}, {"movetel", "13700000002"}, {"state", "正常"},
                                         {"cancostmoney", 5}, {"shopid", "001"}, {"cardtypename", "云卡"}});
    form.edtID->setText(Q("云周"));
    form.edtIDExit();
    ASSERT_EQ(form.PickList().RecordCount(), 2);
    ASSERT_TRUE(form.PickList().Locate(Q("F_ID"), Variant(Q("K-O2"))));
    // In the cloud the card type's name comes with the member record itself, so no shared list has
    // to be filled here.
    EXPECT_EQ(form.PickList().FieldByName(Q("F_CardTypeName"))->AsString(), Q("云卡"));
    emit form.dblcehClientName->activated(form.PickList().RecNo() - 1);
    EXPECT_EQ(form.Header.at(Q("F_NAME"))->text(), Q("云周"));
    // Both members have the same name, so the id is what proves that the chosen one was loaded.
    EXPECT_EQ(form.edtID->text(), Q("K-O2"));
    // Unknown to the cloud: said so, the box keeps the focus.
    boxes.Answer(ID::OK);
    form.edtID->setText(Q("无此人"));
    form.edtIDExit();
    EXPECT_EQ(boxes.Texts().last(), Q("您输入的会员不存在，请检查后再试！"));
  }
  ResetQuornaToken();
  ShopParameter = shop;
}

// With no member given, the member's finger on the reader loads the
// overview; closing ends the search.
TEST_F(MemberOverview, FingerOnTheReaderOpensTheMember) {
  // The table is emptied first so that exactly one stored print can match the finger.
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE; INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) "
        "VALUES ('MF9', 'MT-O1', '左手拇指', 'P-O')"));
  MemberFingerEngine fingers;
  ASSERT_TRUE(fingers.Ready());
  TClientFingerVerifyZKForm* zk = fingers.Engine;
  {
    TMemberAmplyForm form;
    form.show();
    // Showing the window with an empty member box has started the search, and NotClose reports
    // that it is running.
    EXPECT_TRUE(zk->NotClose());
    SimulatedFingerReader()->Capture(Q("P-O"));
    // The id is there as soon as the capture returns; the histories follow in the background and
    // need the wait.
    EXPECT_EQ(form.edtID->text(), Q("MT-O1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
    EXPECT_EQ(form.Header.at(Q("F_NAME"))->text(), Q("周八"));
  }
  EXPECT_FALSE(zk->NotClose());
  {
    TMemberAmplyForm form;  // a member given: nothing is armed
    // The member has to be entered before show(), because it is on showing that the window decides
    // whether to search by finger.
    form.edtID->setText(Q("MT-O1"));
    form.show();
    EXPECT_FALSE(zk->NotClose());
  }
  // Another window's search (the card payment dialog's, say) stays armed
  // when the overview opened over it closes.
  TClientFingerVerifyZKForm::FindClientBackGround([](bool, const TFingerVerifyResult&) {});
  {
    TMemberAmplyForm form;
    form.show();
  }
  EXPECT_TRUE(zk->NotClose());
  // This search belongs to no window, so the test must end it itself or it would still be armed
  // for the next test.
  TClientFingerVerifyZKForm::EndFingerVerify();
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE"));
}

TEST_F(MemberOverview, PointsWindowsOnTheDesignScreen) {
  {
    // Leaving the member box takes a snapshot; closing ends the record.
    CameraKeys camera;
    TIntegralChangeEdiTForm form;
    form.SetAutoID(-1);
    form.dbeID->setText(Q("MT-O1"));
    form.MemberBoxExit();
    form.show();
    EXPECT_EQ(form.lblName->text(), Q("周八"));
    // Exactly one snapshot, even though the window is shown after the member box was left.
    EXPECT_EQ(camera.Keys, QStringList{Q("snap")});
    EXPECT_TRUE(EnterMovesOnFrom(form.dbeRemark));
    EXPECT_TRUE(form.windowTitle().endsWith(Q("积分换1元!"))) << form.windowTitle().toStdString();
    EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(&form, Q("points_exchange")).isEmpty());
    form.reject();
    // Rejecting the window without saving still has to close the camera record, marked as failed.
    EXPECT_EQ(camera.Keys.last(), Q("end:failed"));
  }
  TIntegralChangeBrowseForm list;
  list.show();
  EXPECT_TRUE(FitProblems(&list, false).isEmpty()) << FitProblems(&list, false).join(u'\n').toStdString();
  EXPECT_TRUE(UnreadableColumnsAndDates(&list).isEmpty()) << UnreadableColumnsAndDates(&list).join(u'\n').toStdString();
}

}  // namespace

#include "tests/support/test_demo_shop.h"

namespace {

// The rows a page's grid shows: each row's cells in the grid's columns,
// joined by "|".
QStringList GridRows(QWidget* aPage, const char* aGrid) {
  auto* grid = aPage->findChild<QTableView*>(::Q(aGrid));
  // A missing grid gives a row of its own. An empty list would look like a grid without rows,
  // which is what one of the checks below expects.
  if (!grid) return {::Q("no grid")};
  QStringList rows;
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c) cells << grid->model()->index(r, c).data().toString();
    rows << cells.join(u'|');
  }
  return rows;
}

// Finds a page by its tab title, so the tests do not depend on the order or number of tabs. Gives
// null when no tab has that title.
QWidget* Page(TMemberAmplyForm& aForm, const char* aTitle) {
  for (int i = 0; i < aForm.pgcMain->count(); ++i)
    if (aForm.pgcMain->tabText(i) == ::Q(aTitle)) return aForm.pgcMain->widget(i);
  return nullptr;
}

}  // namespace

// The demo shop's members in the window: M105's debt and its repayment and
// M101's timed items among the card records, M104's credit on its page.
TEST(MemberOverviewDemoShop, ArrearsCreditAndTimedItemsShow) {
  TProxyFixture fixture(nullptr);
  ASSERT_TRUE(InitTestDemoShop(fixture.Server(), {::Q("admin-pw"), ::Q("cashier-pw")}).created);
  // The window reaches the shared data sets through the global pointer, so the module is set up
  // before the form. The pointer is cleared at the end, as it would otherwise point at a local
  // that is gone.
  TCdsDSSM module;
  CdsDSSM = &module;
  CurrentShopID = ::Q("001");
  LoginUserName = ::Q("管理员");
  TDialogAnswerer boxes;
  TMemberAmplyForm form;
  // The same window is used for all three members, so each load must also replace what the member
  // before left in the grids.
  const auto open = [&](const char* aID) {
    form.edtID->setText(::Q(aID));
    form.edtIDExit();
    return QTest::qWaitFor([&] { return !form.Loading(); }, 20000);
  };
  ASSERT_TRUE(open("M105"));
  QWidget* card = Page(form, "卡记录");
  ASSERT_NE(card, nullptr);
  QStringList arrears = GridRows(card, "grdArrearage");
  ASSERT_EQ(arrears.size(), 2) << arrears.join(u'\n').toStdString();
  EXPECT_TRUE(arrears[0].startsWith(::Q("欠款|"))) << arrears[0].toStdString();
  // The separators at both ends make whole cells match: 50 is found, 150 would not be.
  EXPECT_TRUE(arrears[0].contains(::Q("|50|001|管理员|"))) << arrears[0].toStdString();
  EXPECT_TRUE(arrears[1].startsWith(::Q("还款|"))) << arrears[1].toStdString();

  ASSERT_TRUE(open("M101"));
  // The two arrears rows of M105 must be gone, not merely joined by nothing new.
  EXPECT_EQ(GridRows(card, "grdArrearage"), QStringList());
  EXPECT_EQ(GridRows(card, "grdSupplementByTime"), QStringList{::Q("001-SV000001|足浴|88|2")});

  ASSERT_TRUE(open("M104"));
  const QStringList credit = GridRows(Page(form, "挂账和还账"), "grdCredit");
  ASSERT_EQ(credit.size(), 1) << credit.join(u'\n').toStdString();
  // The leading separator means that the first cell is empty and the amount stands in the second.
  EXPECT_TRUE(credit[0].startsWith(::Q("|120|"))) << credit[0].toStdString();
  // None of the three loads may have opened a message box, for instance to report a failed read.
  EXPECT_EQ(boxes.Texts(), QStringList());
  CdsDSSM = nullptr;
}

// The member's history reads on PostgreSQL: every read answers, the arrears
// and the recharge's timed items among them.
TEST(MemberOverviewPostgres, EveryHistoryReadAnswersOnPostgreSQL) {
  TProxyFixture fixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL);
  // PG-A3 belongs to another member, so two arrears rows are expected and not three. The timed
  // item names no member, just its recharge PG-S1, so the read has to find it through that
  // recharge.
  fixture.Server().Database().ExecuteScript(::Q(
      "INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID) VALUES ('PG-M1', '郑九', '001');"
      "INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_MONEY, F_SHOPID, F_DATE) VALUES "
      "('PG-A1', '欠款', 'PG-M1', 60, '001', '2026-11-01 10:00:00'), ('PG-A2', '还款', 'PG-M1', 20, '001', '2026-11-02 10:00:00'),"
      "('PG-A3', '欠款', 'PG-M9', 5, '001', '2026-11-01 10:00:00');"
      "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_CLIENTID, F_DATETIME, F_MONEY) VALUES ('PG-S1', '001', 'PG-M1', "
      "'2026-11-03 10:00:00', 500);"
      "INSERT INTO T_SUPPLEMENTBYTIME (F_ID, F_SUPPLEMENTID, F_GOODSID, F_PRICE, F_AMOUNT) VALUES ('PG-T1', 'PG-S1', 'G1', 88, 5);"));
  RecordingTask task;
  MemberAmply::LoadMemberHistory(task, ::Q("2000-01-01 00:00:00"), ::Q("2999-12-31 23:59:59"), ::Q("PG-M1"), ::Q("001"));
  // Opens the packet that came with a message and counts its records. The -1 for a message that
  // never arrived keeps that case apart from a read that answered with no rows.
  const auto rows = [&](int aMsg) {
    for (const auto& [msg, value] : task.Messages)
      if (msg == aMsg) {
        TClientDataSet d;
        d.SetDataPacket(value.toByteArray());
        return d.RecordCount();
      }
    return -1;
  };
  for (const auto& [msg, value] : task.Messages) EXPECT_NE(msg, MemberAmply::MsgFailed) << value.toString().toStdString();
  EXPECT_EQ(rows(MemberAmply::MsgArrearage), 2);
  EXPECT_EQ(rows(MemberAmply::MsgSupplementByTime), 1);
  EXPECT_EQ(rows(MemberAmply::MsgSupplement), 1);
}
