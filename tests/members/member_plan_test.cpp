// The member editor's treatment plan (case-history list, templates, points
// picked and converted, the change stamp, the plan print), its SMS notices
// and duplicate hints, and the browser's local filters, copy and
// visual-card print, the search frames and the hand-tag member twins.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "foundation/module_registry.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "members/client_editor.h"
#include "members/forms/client_browse_form.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/client_visit_forms.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/search_condition_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "tests/members/members_fixture.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The fixture lends its test bodies as ordinary member methods, and a pair of TEST_F cases for
// each body runs it on this class and on its PostgreSQL variant. Since the bodies steer the editor
// and browser through process-wide parameters and the rights string, SetUp copies those globals
// before changing them and TearDown puts them back. Bodies mostly arrange rows with Sql, act
// through TClientEditor or a form, then check with One what really reached the database. Settings
// must be made before the form or editor under test is built, because a form takes on some of them
// while opening.
class MemberPlanTest : public MembersTest {
 protected:
  // The base SetUp has to run first because the server database used below comes from FFixture.
  // The globals are copied before the first assignment; copying later would make TearDown restore
  // the test's values.
  void SetUp() override {
    MembersTest::SetUp();
    FSystem = SystemParameter;
    FShop = ShopParameter;
    FRights = UserPopedom;
    FShops = DefaultShopList;
    // Each position of the string is one right, and right n sits at index n - 1, so right 94 is
    // UserPopedom[93]. The fixture starts with all 400 at '6', which counts as granted; a test
    // withdraws one by writing '0'.
    UserPopedom = QString(400, u'6');
    DefaultShopList = Q("'001'");
    SystemParameter.DefaultPassWord = Q("123456");
    SystemParameter.IsShowCaseHistory = true;
    // T_CASEHISTORY is emptied completely, because the list test counts its entries exactly. In
    // T_POINT only ids 3, 7 and 12 are replaced, so other points may remain. The ids are text, and
    // the tests depend on which name belongs to which id: 3 is 涌泉, 7 is 太冲, 12 is 足三里.
    Sql(Q("DELETE FROM T_CASEHISTORY; DELETE FROM T_POINT WHERE F_ID IN ('3', '7', '12');"
          "INSERT INTO T_POINT (F_ID, F_NAME, F_MINUTES) VALUES ('3', '涌泉', '8'), ('7', '太冲', '6'), ('12', '足三里', '10');"
          "INSERT INTO T_CASEHISTORY (F_ID, F_NAME, F_MASTERPOINT, F_COSTARPOINT, F_ADJUSTPOINT, F_BODYPARTS, F_MERIDIAN) "
          "VALUES ('01', '失眠调理', '涌泉', '太冲', '足三里', '足部', '肾经');"));
    // The point list is read again after the insert, so the shared module holds the three test
    // points when an editor turns ids into names.
    FModule.cdsPoint()->SetData(
        TPacketService(FFixture->Server().Database()).Query(Q("SELECT * FROM T_POINT ORDER BY F_ID"), {}, {Q("T_POINT")}));
    // The browser test looks for 姓名 and 联系内容 in the search frames, so the conditions are loaded
    // before a form is built.
    FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  }
  // Rows and files go first, then the globals, and the base TearDown comes last because Sql still
  // needs the running fixture. Clearing the registry drops services a test filled in, such as the
  // webcam. CurrentShopID is not among the restored globals, so a test that changes it has to
  // restore it.
  void TearDown() override {
    Sql(Q("DELETE FROM T_CASEHISTORY; DELETE FROM T_POINT WHERE F_ID IN ('3', '7', '12');"));
    QFile::remove(WexoAppFile(Q("sms.txt")));
    QFile::remove(TAppInfo().FilePath(TSettingFile::SMSSetup));
    SystemParameter = FSystem;
    ShopParameter = FShop;
    UserPopedom = FRights;
    DefaultShopList = FShops;
    ModuleRegistry().Clear();
    MembersTest::TearDown();
  }
  // Writes a field as if the operator had typed it. Edit is called only from the browse state, so
  // a new record stays an insert and several calls in a row gather in one pending change until
  // SaveClient.
  static void Type(TClientEditor& e, const char* aField, const QString& aValue) {
    TClientDataSet& c = e.Client();
    if (c.State() == dsBrowse) c.Edit();
    c.FieldByName(QLatin1String(aField))->SetAsString(aValue);
  }
  // Null is given its own text so that a check can tell it from an empty string and from a column
  // that really stores the word NULL.
  static QString Field(TClientEditor& e, const char* aField) {
    TField* f = e.Client().FieldByName(QLatin1String(aField));
    return f->IsNull() ? Q("<null>") : f->AsString();
  }
  // The SMS hand-off file: number, then the text.
  static QString Sms() {
    QFile f(WexoAppFile(Q("sms.txt")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QStringList lines = Gbk::decode(f.readAll()).split(Q("\r\n"), Qt::SkipEmptyParts);
    QFile::remove(f.fileName());
    return lines.size() >= 3 ? lines[0] + u'|' + lines[2] : lines.join(u'|');
  }
  static void ShipTemplate(const QString& aName) {
    QDir().mkpath(WexoAppPath() + Q("Report"));
    // QFile::copy refuses to overwrite, so a template left by an earlier run has to go first or
    // the assertion below fails.
    QFile::remove(WexoAppPath() + Q("Report/") + aName);
    ASSERT_TRUE(QFile::copy(TestReportDir() + u'/' + aName, WexoAppPath() + Q("Report/") + aName));
  }
  // Copies of the globals as they were before the test; they are valid from SetUp until TearDown
  // has restored them.
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
  QString FRights, FShops;
  // Walked on SQLite and on PostgreSQL.
  void CaseHistoryListTemplatesPointsAndTheChangeStamp();
  void NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome();
  void PlanPageTheWindowAndItsPrint();
  void TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt();
  void DuplicateHintsAndMobileNumbers();
  void BrowserFiltersCopyViewCardAndSearchFrames();
  void HandTagMemberModeReadsTheConsumptionCardTwins();
  void CloudModeLoadsAndSavesThroughTheCloudService();
  void EditorBoxesFollowTheOperatorsRights();
  void CardTypeListsAndDatesOfTheEditor();
};

using MemberPlanOnPostgres = MemberServerOnPostgres<MemberPlanTest>;

// Follows one member through loading, choosing a template, picking points and saving, then repeats
// the choice with right 94 withdrawn. The steps build on each other: the values checked after the
// picker and in the print rows come from the template chosen before.
void MemberPlanTest::CaseHistoryListTemplatesPointsAndTheChangeStamp() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  AddMember(Q("MT001"), Q("张三"));
  // An older row: point ids separated by a full-width dot and a space.
  Sql(Q("UPDATE T_CLIENT SET F_MASTERPOINT = '3．12 7', F_COSTARPOINT = 'NULL' WHERE F_ID = 'MT001'"));
  TClientEditor editor;
  editor.LoadCaseHistory();
  TClientDataSet& list = editor.CaseHistory();
  // One template row from SetUp plus the two fixed entries, 普通病历 first and 高级病历 last, make three.
  ASSERT_EQ(list.RecordCount(), 3);
  list.First();
  EXPECT_EQ(list.FieldByName(Q("F_NAME"))->AsString(), Q("普通病历"));
  list.Last();
  EXPECT_EQ(list.FieldByName(Q("F_NAME"))->AsString(), Q("高级病历"));

  editor.SetID(Q("MT001"));
  // The stored '3．12 7' is split at both separators and turned into names in stored order: 3 gives
  // 涌泉, 12 gives 足三里, 7 gives 太冲. The names come back joined by commas.
  EXPECT_EQ(Field(editor, "F_MASTERPOINT"), Q("涌泉,足三里,太冲"));
  // The column holds the four letters NULL, not a database null, and as it names no point it
  // passes through unchanged.
  EXPECT_EQ(Field(editor, "F_COSTARPOINT"), Q("NULL"));

  // "高级病历" shows the advanced text and copies nothing; a template copies
  // its points with right 94.
  EXPECT_TRUE(editor.ChooseCaseHistory(Q("高级病历")));
  // The return value tells the caller which text to show: true for the advanced entry, false for a
  // template. Body parts are still null here, which proves that the advanced entry copied nothing.
  EXPECT_EQ(Field(editor, "F_BODYPARTS"), Q("<null>"));
  EXPECT_FALSE(editor.ChooseCaseHistory(Q("失眠调理")));
  // The chosen entry's name is kept in F_ANAPHYLAXIS, and the editor window later shows that field
  // in its medical record box.
  EXPECT_EQ(Field(editor, "F_ANAPHYLAXIS"), Q("失眠调理"));
  EXPECT_EQ(Field(editor, "F_MASTERPOINT"), Q("涌泉"));
  EXPECT_EQ(Field(editor, "F_COSTARPOINT"), Q("太冲"));
  EXPECT_EQ(Field(editor, "F_MERIDIAN"), Q("肾经"));

  // The picker's answers: "null" keeps, "" clears.
  editor.SetPicked(Q("F_ADJUSTPOINT"), Q("null"));
  // The value 足三里 came from the template, so seeing it again shows that the answer "null" left the
  // field alone, while the empty answer below turns it into a real null.
  EXPECT_EQ(Field(editor, "F_ADJUSTPOINT"), Q("足三里"));
  editor.SetPicked(Q("F_ADJUSTPOINT"), QString());
  EXPECT_EQ(Field(editor, "F_ADJUSTPOINT"), Q("<null>"));
  // The pointers are compared, not the rows: the picker works on the module's shared point list
  // itself.
  EXPECT_EQ(TClientEditor::PickList(Q("F_MASTERPOINT")), FModule.cdsPoint());

  // The print's points: names and ids alike, each once.
  Type(editor, "F_ADJUSTPOINT", Q("12.涌泉"));
  // Three fields feed the rows: 涌泉 from the master points, 太冲 from the costar points, and "12.涌泉"
  // from the adjust points. Id 12 becomes 足三里 and the second 涌泉 is dropped, which leaves three
  // rows in order of first appearance, with the minutes looked up from the point list.
  editor.BuildPointRows();
  TClientDataSet& points = editor.ClientPoint();
  ASSERT_EQ(points.RecordCount(), 3);
  points.First();
  EXPECT_EQ(points.FieldByName(Q("F_POINTNAME"))->AsString(), Q("涌泉"));
  EXPECT_EQ(points.FieldByName(Q("F_POINTMINUTES"))->AsString(), Q("8"));
  points.Last();
  EXPECT_EQ(points.FieldByName(Q("F_POINTNAME"))->AsString(), Q("足三里"));

  // The points differ from the loaded ones, so this save also writes the operator's name into the
  // change stamp. That name is 管理员 because the session's operator was set at the top.
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_POINTLASTMODITYUSERNAME FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("管理员"));
  EXPECT_EQ(One(Q("SELECT F_MASTERPOINT FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("涌泉"));

  // Meridians alone leave the stamp; health soups move it.
  Sql(Q("UPDATE T_CLIENT SET F_POINTLASTMODITYUSERNAME = 'x' WHERE F_ID = 'MT001'"));
  // The editor loads the member again after the direct update, so it starts from the row carrying
  // the stamp 'x'. Any other value after a save then shows that the save moved the stamp.
  editor.SetID(Q("MT001"));
  Type(editor, "F_MERIDIAN", Q("胃经"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_POINTLASTMODITYUSERNAME FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("x"));
  editor.SetID(Q("MT001"));
  Type(editor, "F_HEALTHSOUPS", Q("红枣汤"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_POINTLASTMODITYUSERNAME FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("管理员"));

  // Without right 94 a template changes only the entry.
  UserPopedom[93] = u'0';
  TClientEditor plain;
  plain.LoadCaseHistory();
  // The template is still listed without right 94, but one of the fixed entries is gone, so the
  // count falls from three to two.
  EXPECT_EQ(plain.CaseHistory().RecordCount(), 2);
  plain.SetID(Q("MT001"));
  // A point other than the template's 涌泉 is typed first; otherwise a copied value and an untouched
  // one would look the same.
  Type(plain, "F_MASTERPOINT", Q("太冲"));
  plain.ChooseCaseHistory(Q("失眠调理"));
  EXPECT_EQ(Field(plain, "F_MASTERPOINT"), Q("太冲"));
}
// The body is a member method so that the PostgreSQL fixture, which inherits it, can run exactly
// the same steps. A new body needs both TEST_F cases to be covered on both databases.
TEST_F(MemberPlanTest, CaseHistoryListTemplatesPointsAndTheChangeStamp) {
  CaseHistoryListTemplatesPointsAndTheChangeStamp();
}
TEST_F(MemberPlanOnPostgres, CaseHistoryListTemplatesPointsAndTheChangeStamp) {
  CaseHistoryListTemplatesPointsAndTheChangeStamp();
}

// Creates member MT010 through the editor and then changes it step by step, reading the hand-off
// file after each save. The name and phone notices are already switched on when the member is
// created, yet the welcome is the text expected there.
void MemberPlanTest::NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome() {
  const TAppInfo info;
  info.SetIsClientAddDaySend(true);
  info.SetIsUpdateName(true);
  info.SetIsUpdatePhone(true);
  // Each bracketed word is replaced from the saved member: [称呼] becomes 女士 because the sex is 女,
  // [姓名] becomes 王芳 and [卡号] becomes MT010.
  info.SetClientAddDayMsg(Q("[称呼][姓名]欢迎,卡号[卡号]"));
  {
    TClientEditor editor;
    // An empty id starts a new member; the card number is then an ordinary field to fill in.
    editor.SetID(QString());
    Type(editor, "F_ID", Q("MT010"));
    Type(editor, "F_NAME", Q("王芳"));
    Type(editor, "F_SEX", Q("女"));
    Type(editor, "F_MOVETEL", Q("13800000010"));
    ASSERT_TRUE(editor.SaveClient());
    EXPECT_EQ(Sms(), Q("13800000010|女士王芳欢迎,卡号MT010"));
  }
  // The cases run in order on the same stored member, and each text names the value before the
  // change. The third expects 13800000011 as the old number because the second saved it, so
  // reordering or removing a case changes the texts of those after it. An empty sms means that no
  // notice may be written.
  struct Case {
    const char* name;
    const char* field;
    const char* value;
    bool newPhone;
    const char* sms;
  } cases[] = {
      {"name changed", "F_NAME", "王丽", false, "13800000010|尊敬的会员,您卡号为MT010的姓名由王芳改为王丽,本店竭诚为您服务"},
      {"mobile changed, to the old number", "F_MOVETEL", "13800000011", false,
       "13800000010|尊敬的会员,您卡号为MT010的手机号由13800000010改为13800000011,本店竭诚为您服务"},
      {"mobile changed, to the new number", "F_MOVETEL", "13800000012", true,
       "13800000012|尊敬的会员,您卡号为MT010的手机号由13800000011改为13800000012,本店竭诚为您服务"},
      {"remark only", "F_REMARK", "备注", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the setting off, a changed mobile is announced to the old number; with it on, to the
    // new one. It is set before each save because the cases need different values.
    info.SetIsNewPhone(c.newPhone);
    TClientEditor editor;
    editor.CanChangeID = true;
    editor.SetID(Q("MT010"));
    Type(editor, c.field, Q(c.value));
    ASSERT_TRUE(editor.SaveClient());
    EXPECT_EQ(Sms(), Q(c.sms));
  }
  // "接收系统短信" off: nothing at all.
  Sql(Q("UPDATE T_CLIENT SET F_ISSMSAWOKE = 0 WHERE F_ID = 'MT010'"));
  // A fresh editor loads the member after the switch was turned off in the table. The name really
  // changes and name notices are still on, so the empty result can only come from the member's own
  // flag.
  TClientEditor editor;
  editor.SetID(Q("MT010"));
  Type(editor, "F_NAME", Q("王三"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(Sms(), QString());
}
TEST_F(MemberPlanTest, NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome) {
  NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome();
}
TEST_F(MemberPlanOnPostgres, NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome) {
  NoticesGoToTheRightNumbersAndANewMemberGetsOnlyTheWelcome();
}

// The first argument of DuplicateHint picks what is compared: 2 is the name and 3 the mobile. An
// empty result means there is nothing to warn about.
void MemberPlanTest::DuplicateHintsAndMobileNumbers() {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  TClientEditor editor;
  editor.SetID(Q("MT002"));
  // 李四 is the name of the member being edited, so an unchanged name is not reported as a duplicate
  // of itself.
  EXPECT_TRUE(editor.DuplicateHint(2, Q("李四")).isEmpty());  // as loaded
  // The hint lists the other member's card number, name and mobile, one per carriage return. Only
  // the beginning is compared, so further details may follow.
  const QString hint = editor.DuplicateHint(2, Q("张三"));
  EXPECT_TRUE(hint.startsWith(Q("会员姓名重复:\r\r卡号:MT001\r姓名:张三\r手机:1390000MT001"))) << hint.toStdString();
  EXPECT_TRUE(editor.DuplicateHint(3, Q("1390000MT001")).startsWith(Q("会员手机号码重复:")));
  EXPECT_TRUE(editor.DuplicateHint(4, Q("12345")).isEmpty());
  // Surrounding blanks are ignored and the number must have exactly 11 digits; the next two checks
  // try 10 and 12.
  EXPECT_TRUE(TClientEditor::IsValidMobile(Q(" 13800000000 ")));
  EXPECT_FALSE(TClientEditor::IsValidMobile(Q("1380000000")));
  EXPECT_FALSE(TClientEditor::IsValidMobile(Q("138000000001")));
  // Once this file lists prefixes, the length alone is no longer enough: 13800000000 begins with
  // the listed 138 and passes, while 15000000000 has 11 digits but no listed prefix.
  QFile head(WexoAppFile(Q("SMSHead.Ini")));
  ASSERT_TRUE(head.open(QIODevice::WriteOnly));
  head.write("[SMSHead]\r\nHead=138,139\r\n");
  // Closing flushes the text to disk before the checks below read it.
  head.close();
  EXPECT_TRUE(TClientEditor::IsValidMobile(Q("13800000000")));
  EXPECT_FALSE(TClientEditor::IsValidMobile(Q("15000000000")));
  // TearDown does not remove this file, and if it stayed, later tests would find other prefixes
  // refused.
  QFile::remove(head.fileName());
}
TEST_F(MemberPlanTest, DuplicateHintsAndMobileNumbers) { DuplicateHintsAndMobileNumbers(); }
TEST_F(MemberPlanOnPostgres, DuplicateHintsAndMobileNumbers) { DuplicateHintsAndMobileNumbers(); }

// Works on the real window: the plan page and its print, the photo in its three situations, and
// last the page hidden by its setting. The webcam service filled in the first block stays
// registered for the later ones.
void MemberPlanTest::PlanPageTheWindowAndItsPrint() {
  AddMember(Q("MT001"), Q("张三"));
  Sql(Q("UPDATE T_CLIENT SET F_ANAPHYLAXIS = '失眠调理', F_MASTERPOINT = '涌泉,足三里' WHERE F_ID = 'MT001'"));
  ShipTemplate(Q("会员调理.frf"));
  QTemporaryDir pdfs;
  // Sends prints to PDF files in a temporary folder, so the test needs no printer and can check
  // that a file appeared.
  SetNoPrinterPdfFolder(pdfs.path());
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    form.show();
    const int page = form.pgcMain->indexOf(form.tslPoint);
    // The tab is visible because SetUp turned on IsShowCaseHistory and granted all rights. The
    // last check of this method turns only the setting off.
    ASSERT_TRUE(form.pgcMain->isTabVisible(page));
    form.pgcMain->setCurrentIndex(page);
    EXPECT_EQ(form.cbbMedicalRecord->currentText(), Q("失眠调理"));
    EXPECT_EQ(form.cxDBButtonEdit1->text(), Q("涌泉,足三里"));
    EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(&form, Q("client_edit_plan")).isEmpty());
    ASSERT_TRUE(form.PrintPointPlan());
    EXPECT_TRUE(QFile::exists(LastNoPrinterPdf()));

    // The webcam, the case photos and the recharge are later services.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    answers.Answer(ID::OK);
    form.bbtnPhoto->click();
    form.bbtnCaseHistoryPhoto->click();
    EXPECT_EQ(answers.Texts(), QStringList({Q("该功能暂未开放!"), Q("该功能暂未开放!")}));
    // A filled webcam gives the photo its file under card number and name.
    ModuleRegistry().Refill<TWebcamPhotoService>().TakePhoto = [](QWidget*, const QString& aFile) {
      // A real JPG is written, because the saved member is later reopened and its picture has to
      // load into a pixmap.
      QImage image(40, 50, QImage::Format_RGB32);
      image.fill(Qt::blue);
      return image.save(aFile, "JPG");
    };
    SystemParameter.LocalPhotoPath = pdfs.path();
    form.bbtnPhoto->click();
    EXPECT_TRUE(form.Editor().IsPhoto);
    // The file name is the card number followed directly by the member's name, here MT001 and 张三.
    EXPECT_TRUE(QFile::exists(pdfs.path() + Q("/MT001张三.jpg")));
  }
  // Without a photo folder set, the photo goes to "Photo" beside the
  // program, and the saved member shows it when opened again; with the
  // photos kept on the server too, a workstation without the file fetches
  // it into that folder.
  SystemParameter.LocalPhotoPath.clear();
  SystemParameter.SaveImageToDB = true;
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    form.bbtnPhoto->click();
    EXPECT_TRUE(QFile::exists(WexoAppFile(Q("Photo/MT001张三.jpg"))));
    // The photo must be saved with the member while SaveImageToDB is on, because the second pass
    // below deletes the local file and can get it back only from the server.
    ASSERT_TRUE(form.SaveClient());
  }
  // The first pass finds the photo in the local folder. The second removes it before opening the
  // window, so a picture there proves the fetch, and the file check shows that it was written back
  // to the folder.
  for (bool missing : {false, true}) {
    if (missing) ASSERT_TRUE(QFile::remove(WexoAppFile(Q("Photo/MT001张三.jpg"))));
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    EXPECT_FALSE(form.imgMember->pixmap().isNull()) << missing;
    EXPECT_TRUE(QFile::exists(WexoAppFile(Q("Photo/MT001张三.jpg"))));
  }
  // Later windows should not fetch photos, and prints must not go to the temporary folder, which
  // is deleted when this method ends.
  SystemParameter.SaveImageToDB = false;
  SetNoPrinterPdfFolder(QString());
  // The plan page needs the setting and right 93 or 94.
  SystemParameter.IsShowCaseHistory = false;
  // No member is loaded: the page and the case photo button are already hidden once the window is
  // built.
  TClientEdiTForm form;
  EXPECT_FALSE(form.pgcMain->isTabVisible(form.pgcMain->indexOf(form.tslPoint)));
  EXPECT_TRUE(form.bbtnCaseHistoryPhoto->isHidden());
}
TEST_F(MemberPlanTest, PlanPageTheWindowAndItsPrint) { PlanPageTheWindowAndItsPrint(); }
TEST_F(MemberPlanOnPostgres, PlanPageTheWindowAndItsPrint) { PlanPageTheWindowAndItsPrint(); }

// Checks the rows through the ids left in the view after each filter, so each step has to start
// from a known filter. F7 and the unchecked boxes bring back the full list between steps.
void MemberPlanTest::BrowserFiltersCopyViewCardAndSearchFrames() {
  for (int i = 1; i <= 4; ++i)
    AddMember(Q("MT%1").arg(i, 3, 10, QChar(u'0')), Q("会员%1").arg(i), i == 2 ? Q("停用") : Q("正常"));
  // Each filter gets a row of its own to find: only MT001 has rebate 0, only MT003 pays the month
  // fee, and MT002 was added as stopped.
  Sql(Q("UPDATE T_CLIENT SET F_REBATE = CASE WHEN F_ID = 'MT001' THEN 0 ELSE 90 END, "
        "F_ISSMSMONTHFEE = CASE WHEN F_ID = 'MT003' THEN 1 ELSE 0 END WHERE F_ID LIKE 'MT%'"));
  ShopParameter.IsOpenSMSMonthFee = true;
  ShopParameter.IsUseViewCard = true;
  UserPopedom[90] = u'0';  // mobiles masked
  ShipTemplate(Q("ViewCardClient.fr3"));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.chkShowAllClient->setChecked(true);
  // The list loads in the background, so the test keeps the event loop running until loading ends,
  // for at most ten seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  // Collects the ids in view order and skips members without the MT prefix, since the database may
  // hold others. The walk leaves the view's cursor at the end.
  const auto ids = [&form] {
    QStringList r;
    TClientDataSet& v = form.View();
    for (v.First(); !v.Eof(); v.Next())
      if (v.FieldByName(Q("F_ID"))->AsString().startsWith(Q("MT"))) r << v.FieldByName(Q("F_ID"))->AsString();
    return r;
  };
  ASSERT_EQ(ids(), QStringList({Q("MT001"), Q("MT002"), Q("MT003"), Q("MT004")}));
  QTest::keyClick(&form, Qt::Key_F6);
  // F6 keeps the members with rebate 0, F5 below keeps the rest, and F7 lifts the filter.
  EXPECT_EQ(ids(), QStringList({Q("MT001")}));
  QTest::keyClick(&form, Qt::Key_F5);
  EXPECT_EQ(ids(), QStringList({Q("MT002"), Q("MT003"), Q("MT004")}));
  QTest::keyClick(&form, Qt::Key_F7);
  EXPECT_EQ(ids().size(), 4);
  form.cbIsShowMonthFee->setChecked(true);
  EXPECT_EQ(ids(), QStringList({Q("MT003")}));
  form.cbIsShowMonthFee->setChecked(false);
  form.cbStopCard->setChecked(true);  // every member shown: filtered here
  // Checking the box hides stopped cards, so MT002 drops out.
  EXPECT_EQ(ids(), QStringList({Q("MT001"), Q("MT003"), Q("MT004")}));
  form.cbStopCard->setChecked(false);

  // The copy gives the shown texts of the selection.
  form.grdMember->selectRow(0);
  // The fixture's mobiles begin with 1390000. The copy must hold the mask and not that beginning,
  // otherwise copying would get around the withdrawn right 91.
  const QString copied = form.SelectionText();
  EXPECT_TRUE(copied.contains(Q("*********"))) << copied.toStdString();
  EXPECT_FALSE(copied.contains(Q("1390000")));

  // The visual-card print: the shown texts under the report's names.
  QTemporaryDir pdfs;
  SetNoPrinterPdfFolder(pdfs.path());
  ASSERT_TRUE(form.PrintViewCard());
  EXPECT_TRUE(QFile::exists(LastNoPrinterPdf()));
  SetNoPrinterPdfFolder(QString());
  // With the template gone the print must return false and name the missing file. The answer is
  // queued before the call because the message box waits for one.
  QFile::remove(WexoAppPath() + Q("Report/ViewCardClient.fr3"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  EXPECT_FALSE(form.PrintViewCard());
  // The recharge is the stored value's window, not there yet.
  answers.Answer(ID::OK);
  form.bbtnSupplement->click();
  EXPECT_EQ(answers.Texts(), QStringList({Q("打印票据(可视卡)出错，报表文件 Report\\ViewCardClient.fr3 不存在！"),
                                          Q("该功能暂未开放!")}));

  // The search frames know the members' and visits' conditions.
  EXPECT_GE(form.SearchFrame1->dblcSearchCondition->findText(Q("姓名")), 0);
  TClientVisitBrowseForm visits;
  EXPECT_GE(visits.SearchFrame1->dblcSearchCondition->findText(Q("联系内容")), 0);
}
TEST_F(MemberPlanTest, BrowserFiltersCopyViewCardAndSearchFrames) {
  BrowserFiltersCopyViewCardAndSearchFrames();
}
TEST_F(MemberPlanOnPostgres, BrowserFiltersCopyViewCardAndSearchFrames) {
  BrowserFiltersCopyViewCardAndSearchFrames();
}

void MemberPlanTest::HandTagMemberModeReadsTheConsumptionCardTwins() {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"), Q("停用"));
  // MT001 gets a consumption card with 25 used and becomes the master card of MT002. The second
  // member therefore has no card row of its own but is a slave card.
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE, F_STATE, F_CURRENTUSEDMONEY) "
        "VALUES ('MTE1', 'MT001', '会员', '可用', 25);"
        "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID) VALUES ('MTR1', 'MT001', 'MT002');"));
  TExpenseCardRuleClient rule;
  TClientDataSet page;
  // The shop argument is a quoted SQL list here, '001' with its quotes, whereas the search below
  // takes the plain shop id.
  page.SetData(rule.GetVPageByShopID(50, 0, Q("'001'"), false));
  ASSERT_TRUE(page.Locate(Q("F_ID"), Variant(Q("MT001"))));
  EXPECT_EQ(page.FieldByName(Q("F_CURRENTUSEDMONEY"))->AsCurrency(), Currency(25));
  EXPECT_EQ(page.FieldByName(Q("F_ISSLAVECARD"))->AsInteger(), 0);
  ASSERT_TRUE(page.Locate(Q("F_ID"), Variant(Q("MT002"))));
  EXPECT_EQ(page.FieldByName(Q("F_ISSLAVECARD"))->AsInteger(), 1);
  TClientDataSet found;
  found.SetData(rule.GetVByIDNamePhoneMoveTel(Q("张"), Q("001")));
  // The search matches part of the name: 张 finds 张三 and leaves out 李四.
  ASSERT_EQ(found.RecordCount(), 1);
  TClientDataSet totals;
  totals.SetData(rule.GetVTotalDataByShopID(Q("'001'")));
  // MT002 is one stopped member; the check allows more because the shop may have others.
  EXPECT_GE(totals.FieldByName(Q("F_StopCount"))->AsInteger(), 1);

  // The browser in that mode loads through them.
  ShopParameter.IsUseRURMode = true;
  TClientBrowseForm form;
  form.show();
  form.chkShowAllClient->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  // The slave card column comes with the consumption card queries, so its presence in the view
  // shows which road the browser took.
  EXPECT_NE(form.View().FindField(Q("F_ISSLAVECARD")), nullptr);
  // The shown TearDown does not know these two rows, so the test deletes them itself.
  Sql(Q("DELETE FROM T_ExpenseCard WHERE F_ID = 'MTE1'; DELETE FROM T_MASTERSLAVERELATION WHERE F_ID = 'MTR1';"));
}
TEST_F(MemberPlanTest, HandTagMemberModeReadsTheConsumptionCardTwins) {
  HandTagMemberModeReadsTheConsumptionCardTwins();
}
TEST_F(MemberPlanOnPostgres, HandTagMemberModeReadsTheConsumptionCardTwins) {
  HandTagMemberModeReadsTheConsumptionCardTwins();
}

}  // namespace

namespace {

// Leaving the card number box of an editor opened to add members.
void MemberPlanTest::TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt() {
  AddMember(Q("MT001"), Q("张三"));
  TDialogAnswerer answers;
  TClientEditor editor;
  // An empty ID() marks the editor as adding a member, and the checks below use it to tell adding
  // from editing.
  editor.SetID(QString());
  // The number is free, so no question appears: it is put into the new record, and the editor
  // stays in adding mode.
  editor.CheckCardNumber(Q("MT500"));
  EXPECT_TRUE(editor.ID().isEmpty());
  EXPECT_EQ(Field(editor, "F_ID"), Q("MT500"));
  // The number belongs to MT001, so the editor asks whether to edit that member. NO keeps the new
  // record; YES below loads the stored one.
  answers.Answer(ID::NO);
  editor.CheckCardNumber(Q("MT001"));
  EXPECT_TRUE(editor.ID().isEmpty());
  answers.Answer(ID::YES);
  editor.CheckCardNumber(Q("MT001"));
  EXPECT_EQ(editor.ID(), Q("MT001"));
  EXPECT_EQ(Field(editor, "F_NAME"), Q("张三"));
  // Index 94 is right 95, the right to change members. Without it a YES is followed by a refusal,
  // so two answers are queued, and the editor must still be adding afterwards.
  UserPopedom[94] = u'0';
  editor.SetID(QString());
  answers.Answer(ID::YES);
  answers.Answer(ID::OK);
  editor.CheckCardNumber(Q("MT001"));
  EXPECT_TRUE(editor.ID().isEmpty());
  EXPECT_EQ(answers.Texts(), QStringList({Q("该编号已存在，要修改该会员的信息吗？"), Q("该编号已存在，要修改该会员的信息吗？"),
                                          Q("该编号已存在，要修改该会员的信息吗？"), Q("您没有修改会员的权限！")}));
}
TEST_F(MemberPlanTest, TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt) {
  TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt();
}
TEST_F(MemberPlanOnPostgres, TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt) {
  TypedCardNumberStartsANewMemberOrLoadsTheOneThatHasIt();
}

// The cloud path: the member read from the cloud service and saved there
// in one call with its state log row.
void MemberPlanTest::CloudModeLoadsAndSavesThroughTheCloudService() {
  // A local service plays the cloud and records each request, so the test can check both the
  // results and what was sent.
  TCloudPeer cloud;
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineMemberServiceURI = cloud.MemberUri();
  ShopParameter.OnlineAuthServiceURI = cloud.AuthUri();
  ShopParameter.OnlineDestineTenantId = Q("tenant-9");
  ShopParameter.OnlineDestineTenantCode = Q("code-9");
  // The old token is dropped only after the addresses and tenant are set, so the new login goes to
  // this test's own service.
  ResetQuornaToken();
  QuornaReLogin();
  cloud.Put(Q("members"), QJsonObject{{"id", "MT900"}, {"name", "云会员"}, {"state", "正常"}, {"cancostmoney", 0},
                                       {"shopid", "001"}, {"issmsawoke", 0}});
  // Clears the requests of the login, so the searches below see only calls made by the editor and
  // the browser.
  cloud.Peer().ClearRequests();
  TClientEditor editor;
  editor.CanChangeID = true;
  editor.SetID(Q("MT900"));
  ASSERT_EQ(Field(editor, "F_NAME"), Q("云会员"));
  // Duplicate hints ask the cloud too.
  cloud.Put(Q("members"), QJsonObject{{"id", "MT902"}, {"name", "云三"}, {"state", "正常"}, {"movetel", "13900000902"}});
  EXPECT_TRUE(editor.DuplicateHint(2, Q("云三")).contains(Q("卡号:MT902")));
  EXPECT_TRUE(editor.DuplicateHint(3, Q("13900000902")).startsWith(Q("会员手机号码重复:")));
  Type(editor, "F_REMARK", Q("云备注"));
  Type(editor, "F_STATE", Q("停用"));
  ASSERT_TRUE(editor.SaveClient());
  // The last matching request wins. If no edit call was made, the body stays empty and both checks
  // below fail.
  QJsonObject body;
  for (const TWebPeer::Request& r : cloud.Peer().Requests())
    if (r.path.find("client/editClient") != std::string::npos)
      body = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
  EXPECT_EQ(body.value(Q("client")).toObject().value(Q("remark")).toString(), Q("云备注"));
  // The member and its state log travel in one body; the change from 正常 to 停用 is logged as 停卡.
  EXPECT_EQ(body.value(Q("clientStateChangeLog")).toObject().value(Q("content")).toString(), Q("停卡"));
  // The server's own member table is not written by the save.
  EXPECT_NE(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT900'")), Q("云备注"));

  // The browser pages the cloud's members, the mobiles masked without right 91.
  cloud.Put(Q("members"), QJsonObject{{"id", "MT901"}, {"name", "云二"}, {"state", "正常"}, {"moveTel", "13900000901"},
                                       {"canCostMoney", 12.5}});
  UserPopedom[90] = u'0';
  TClientBrowseForm form;
  // An empty search value loads all members, and the rows can be checked straight away without the
  // wait the other browser tests need.
  form.SetFindValue(QString());
  ASSERT_TRUE(form.View().Locate(Q("F_ID"), Variant(Q("MT901"))));
  EXPECT_EQ(form.View().FieldByName(Q("F_NAME"))->AsString(), Q("云二"));
  // The field keeps the real number and only its display text is masked, so code that reads
  // AsString still gets the full mobile.
  EXPECT_EQ(form.View().FieldByName(Q("F_MOVETEL"))->AsString(), Q("13900000901"));
  EXPECT_EQ(form.View().FieldByName(Q("F_MOVETEL"))->DisplayText(), Q("*********"));
  EXPECT_EQ(form.View().FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency::parse(Q("12.5")));
  EXPECT_EQ(form.lblTotalPage->text(), Q("共 1 页"));
  // Its timed items come from the cloud too, in the server list's columns.
  cloud.Put(Q("memberByTime"), QJsonObject{{"clientId", "MT901"}, {"memberid", "MT901"}, {"goodsid", "S7"},
                                            {"goodsname", "云疗程"}, {"amount", 4}});
  // The timed item was added after the first load, so the browser has to load again to see it.
  form.SetFindValue(QString());
  TClientDataSet& timed = form.TimedItems();
  ASSERT_EQ(timed.RecordCount(), 1);
  EXPECT_EQ(timed.FieldByName(Q("F_MEMBERID"))->AsString(), Q("MT901"));
  EXPECT_EQ(timed.FieldByName(Q("F_GOODSNAME"))->AsString(), Q("云疗程"));
  EXPECT_EQ(timed.FieldByName(Q("F_AMOUNT"))->AsInteger(), 4);
  // The row alone could have come from elsewhere; the recorded getByTime call shows that the cloud
  // was asked.
  bool asked = false;
  for (const TWebPeer::Request& r : cloud.Peer().Requests())
    asked = asked || r.path.find("client/getByTime") != std::string::npos;
  EXPECT_TRUE(asked);
  // The token belongs to the service that ends with this method, so later tests must not find it.
  ResetQuornaToken();
}
TEST_F(MemberPlanTest, CloudModeLoadsAndSavesThroughTheCloudService) {
  CloudModeLoadsAndSavesThroughTheCloudService();
}
TEST_F(MemberPlanOnPostgres, CloudModeLoadsAndSavesThroughTheCloudService) {
  CloudModeLoadsAndSavesThroughTheCloudService();
}

}  // namespace

namespace {

// The editor's lists and dates: a card type chosen brings its rebates, a
// date typed is stored, and a value the list lacks is kept.
// The boxes an operator may change only with their rights: the shop (with
// a current shop), the actual discount, the credit limit, and for a stored
// member the birthday, the card type and the contact numbers.
void MemberPlanTest::EditorBoxesFollowTheOperatorsRights() {
  AddMember(Q("MT001"), Q("张三"));
  // The initializer stores the shop when the object is created, so it must stand before the
  // assignment below. The destructor restores it even when an ASSERT leaves the method early.
  struct TShopBack {
    QString shop = CurrentShopID;
    ~TShopBack() { CurrentShopID = shop; }
  } back;
  CurrentShopID = Q("001");
  for (const bool granted : {true, false}) {
    SCOPED_TRACE(granted);
    // The list holds right numbers counted from 1, hence the - 1: right 113 is index 112. A new
    // window is built in each pass after the rights are set.
    for (int right : {113, 114, 159, 121, 302, 300, 21}) UserPopedom[right - 1] = granted ? u'6' : u'0';
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    EXPECT_EQ(form.dbeShopID->isEnabled(), granted);
    EXPECT_EQ(form.dbeRabate->isEnabled(), granted);
    EXPECT_EQ(form.dbeCandebtMoney->isEnabled(), granted);
    EXPECT_EQ(form.DBDateTimeEditEh2->isEnabled(), granted);
    EXPECT_EQ(form.dbdtedtLunaryBornDate->isEnabled(), granted);
    EXPECT_EQ(form.dbNongenericCard->isEnabled(), granted);
    EXPECT_EQ(form.cbbrF_CARDTYPEID->isEnabled(), granted);
    // The mobile stays enabled and becomes read-only, unlike the boxes above, which are disabled.
    EXPECT_EQ(form.dbeMoveTel->isReadOnly(), !granted);
  }
  // The actual discount takes an amount only, saying why it refuses a key.
  UserPopedom[114 - 1] = u'6';
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    form.dbeRabate->clear();
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    // The 9 is accepted; the x is refused with a message and leaves the text as it was. The save
    // then stores 9.
    QTest::keyClicks(form.dbeRabate, QStringLiteral("9x"));
    EXPECT_EQ(form.dbeRabate->text(), Q("9"));
    EXPECT_EQ(answers.Texts(), QStringList{Q("金额错误！请重新输入")});
    ASSERT_TRUE(form.SaveClient());
    EXPECT_EQ(One(Q("SELECT F_REBATE FROM T_CLIENT WHERE F_ID = 'MT001'")).toDouble(), 9);
  }
  // The lunar birthday and the shop's non-general card, each with its right.
  UserPopedom[121 - 1] = UserPopedom[21 - 1] = u'6';
  // The non-general card box is shown when the shop uses such cards; the right decides whether it
  // can be changed. The loop's last pass had withdrawn both rights, so they are granted again
  // first.
  ShopParameter.IsUseNongenericCard = true;
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    EXPECT_FALSE(form.dbNongenericCard->isHidden());
    form.dbdtedtLunaryBornDate->setText(Q("1990-03-12"));
    form.dbNongenericCard->setChecked(true);
    ASSERT_TRUE(form.SaveClient());
  }
  // Only the date part is compared, because the databases may add a time to it.
  EXPECT_TRUE(One(Q("SELECT F_LUNARYBORNDATE FROM T_CLIENT WHERE F_ID = 'MT001'")).startsWith(Q("1990-03-12")));
  EXPECT_EQ(One(Q("SELECT F_IsNongenericCard FROM T_CLIENT WHERE F_ID = 'MT001'")).toInt(), 1);
  // Without a current shop the shop stays the workstation's.
  CurrentShopID.clear();
  UserPopedom[113 - 1] = u'6';
  TClientEdiTForm form;
  // Right 113 is granted here, so the box is disabled purely because there is no current shop.
  EXPECT_FALSE(form.dbeShopID->isEnabled());
}
TEST_F(MemberPlanTest, EditorBoxesFollowTheOperatorsRights) { EditorBoxesFollowTheOperatorsRights(); }
TEST_F(MemberPlanOnPostgres, EditorBoxesFollowTheOperatorsRights) { EditorBoxesFollowTheOperatorsRights(); }

void MemberPlanTest::CardTypeListsAndDatesOfTheEditor() {
  AddMember(Q("MT001"), Q("张三"));
  // The card type fills only two rebates, 85 and 90, so the others show what an empty rebate turns
  // into. The worker id NOBODY matches no entry of the worker list.
  Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_SERVEREBATE, F_GOODSREBATE, F_ISTIME) VALUES ('MTK', '金卡', 85, 90, 0);"
        "UPDATE T_CLIENT SET F_WORKERID = 'NOBODY' WHERE F_ID = 'MT001';"));
  const Variant types =
      TPacketService(FFixture->Server().Database()).Query(Q("SELECT * FROM T_CARDTYPE WHERE F_ID = 'MTK'"), {}, {Q("T_CARDTYPE")});
  // The editor's lists come from these shared datasets, so both must hold the new card type before
  // the window is built.
  FModule.cdsVCardType()->SetData(types);
  FModule.cdsCardType()->SetData(types);
  ShopParameter.IsCanModityCardType = true;
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    // An unknown worker shows as no selection. The last check of the saved row proves that this
    // empty box does not overwrite the stored NOBODY.
    EXPECT_EQ(form.dblcWorker->currentIndex(), -1);
    form.cbbrF_CARDTYPEID->setCurrentIndex(form.cbbrF_CARDTYPEID->findData(Q("MTK")));
    form.DBDateTimeEditEh2->setText(Q("1990-05-06"));
    ASSERT_TRUE(form.SaveClient());
  }
  EXPECT_EQ(One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("MTK"));
  EXPECT_EQ(One(Q("SELECT F_SERVEREBATE FROM T_CLIENT WHERE F_ID = 'MT001'")).toDouble(), 85);
  EXPECT_EQ(One(Q("SELECT F_GOODSREBATE FROM T_CLIENT WHERE F_ID = 'MT001'")).toDouble(), 90);
  // The rebates the card type leaves empty are the full price, not 0.
  for (const char* f : {"F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3", "F_GOODSREBATE1"})
    EXPECT_EQ(One(Q("SELECT %1 FROM T_CLIENT WHERE F_ID = 'MT001'").arg(QLatin1String(f))).toDouble(), 100) << f;
  EXPECT_TRUE(One(Q("SELECT F_BORNDATE FROM T_CLIENT WHERE F_ID = 'MT001'")).startsWith(Q("1990-05-06")));
  EXPECT_EQ(One(Q("SELECT F_WORKERID FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("NOBODY"));
  Sql(Q("DELETE FROM T_CARDTYPE WHERE F_ID = 'MTK'"));
}
TEST_F(MemberPlanTest, CardTypeListsAndDatesOfTheEditor) { CardTypeListsAndDatesOfTheEditor(); }
TEST_F(MemberPlanOnPostgres, CardTypeListsAndDatesOfTheEditor) { CardTypeListsAndDatesOfTheEditor(); }

}  // namespace
