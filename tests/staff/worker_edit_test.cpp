// The staff record editor: its rules as tables of cases, and the window on
// the in-process server with photo, rights, traits, contacts, renumbering
// and the save's refusals; the important dates and their reminder list.
// The window roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/worker_commemorate_form.h"
#include "staff/forms/worker_edit_form.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "staff/worker_commemorate.h"
#include "staff/worker_edit.h"
#include "staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

using namespace Qt::StringLiterals;

// Tests the staff record editor from its plain functions up to the server. The rules test runs the
// functions for rights, traits, zodiac and file names on fixed input. The walks then load a record
// into TWorkerEdiTForm by archives id, or by an empty id for a new one, fill its boxes through
// Type and Choose, save, and compare the tables with what the form should have written. Two
// further walks cover the important dates and their reminder query. SetUp switches on global
// parameters that the walks depend on, and TearDown puts them back for the tests that follow.
TEST(WorkerEditRulesTest, RightsTraitsZodiacAndFileNames) {
  // The string has one character per right, 6 for granted and 5 for not, and positions count from
  // 1. Three rights with the second granted give 565.
  EXPECT_EQ(CardRightsString(3, {2}), u"565"_s);
  EXPECT_EQ(CardRightsString(2, {1, 5}), u"65"_s);  // beyond the string: not written
  EXPECT_EQ(CardRightsString(0, {1}), QString());
  for (int type : {1, 2, 3, 5}) EXPECT_TRUE(CardTypeHasRights(type)) << type;
  for (int type : {0, 4, 6}) EXPECT_FALSE(CardTypeHasRights(type)) << type;
  EXPECT_TRUE(CardRightGranted(u"565"_s, 2));
  EXPECT_FALSE(CardRightGranted(u"565"_s, 3));
  // The first trait is worth 1, the second 2, the third 4, so the first and third together give 5.
  // The flag text joins the names of the same chosen traits.
  EXPECT_EQ(HeadShipTraitBits({true, false, true}), 5);
  EXPECT_EQ(HeadShipTraitFlag({u"快"_s, u"慢"_s, u"好"_s}, {true, false, true}), u"快好"_s);
  EXPECT_EQ(HeadShipTraitFlag({u"快"_s}, {false}), QString());
  EXPECT_EQ(ZodiacOfLunarYear(2000), u"龙"_s);
  EXPECT_EQ(ZodiacOfLunarYear(1990), u"马"_s);
  EXPECT_EQ(ZodiacOfBirthDate(QDate(2000, 6, 15)), u"龙"_s);
  EXPECT_EQ(ZodiacOfBirthDate(QDate(2000, 1, 15)), u"兔"_s);  // still lunar 1999
  // A date the lunar calendar functions do not cover gives an empty text, so callers must expect
  // one.
  EXPECT_EQ(ZodiacOfBirthDate(QDate(1800, 1, 1)), QString());
  // The file name is lowered and gets _wexo before its ending, while the folder keeps its case. A
  // type that is not supported, such as tif, gives an empty path.
  EXPECT_EQ(WorkerThumbnailPath(u"C:/Pics/Face.JPG"_s), u"C:/Pics/face_wexo.jpg"_s);
  EXPECT_EQ(WorkerThumbnailPath(u"/p/a.png"_s), u"/p/a_wexo.png"_s);
  EXPECT_EQ(WorkerThumbnailPath(u"/p/a.tif"_s), QString());
  // Refused are separators of both kinds, a leading double dot, a drive colon and an empty name.
  // The photo name is built from number and worker name, so a worker name like the last one below
  // yields an empty photo name.
  for (const QString& bad : {u"..\\x.jpg"_s, u"a/b.jpg"_s, u"..jpg"_s, u"c:x.jpg"_s, QString()})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad.toStdString();
  EXPECT_TRUE(IsPlainFileName(u"8张三.jpg"_s));
  EXPECT_EQ(WorkerPhotoName(u"8"_s, u"张三"_s), u"8张三.jpg"_s);
  EXPECT_EQ(WorkerPhotoName(u"8"_s, u"..\\..\\x"_s), QString());
}

// Worker 8 holds the card and attendance number that new workers collide with. The fixture also
// fills the module's trait and right lists, which the editor shows as check lists.
class WorkerEditTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    // The walks count rows in these tables, so leftovers would spoil the expected 0 and 1.
    for (const char* t : {"T_WORKERIMAGE", "T_WORKERCOMMEMORATE", "T_DATAUPLOADLOG", "T_WORKERQUEUE"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Worker("A1", "8");
    Sql("UPDATE T_WORKER SET F_CARDID = 'C8', F_ATTID = 3 WHERE F_ARCHIVESID = 'A1'");
    // Follows the SQL change so that the editor's checks for taken cards and numbers see worker
    // 8's values.
    SyncWorkers();
    // Ends in a slash because the walks append file names to it directly.
    FPhotos = FFixture->Folder() + u"/photos/"_s;
    QDir().mkpath(FPhotos);
    SystemParameter.LocalPhotoPath = FPhotos;
    SystemParameter.SaveImageToDB = true;
    ShopParameter.IsUseATT = true;
    ShopParameter.IsUseWorkerQueue = true;
    // The size of the thumbnail: a 60 by 80 picture must come out as 30 by 40.
    ShopParameter.PicWorkerWidth = 30;
    ShopParameter.PicWorkerHeight = 40;
    auto* traits = FModule.cdsHeadShipTrait();
    traits->FieldDefs().Clear();
    traits->FieldDefs().Add(u"F_ID"_s, ftInteger);
    traits->FieldDefs().Add(u"F_NAME"_s, ftString, 30);
    traits->CreateDataSet();
    // The order matters: the second entry, 慢, stands for the value 2 in the stored trait bits.
    for (const char16_t* n : {u"快", u"慢", u"好"}) {
      traits->Append();
      traits->FieldByName(u"F_ID"_s)->SetAsInteger(traits->RecordCount() + 1);
      traits->FieldByName(u"F_NAME"_s)->SetAsString(QString::fromUtf16(n));
      traits->Post();
    }
    auto* rights = FModule.cdsWorkerPopedom();
    rights->FieldDefs().Clear();
    rights->FieldDefs().Add(u"F_ID"_s, ftInteger);
    rights->FieldDefs().Add(u"F_NAME"_s, ftString, 30);
    rights->FieldDefs().Add(u"F_VALUE"_s, ftInteger);
    rights->FieldDefs().Add(u"F_TYPE"_s, ftInteger);
    rights->CreateDataSet();
    int id = 0;
    // Name, position in the rights string, and card type. Three entries belong to type 2 and one
    // to type 1, so a list of three proves that the form picks by type.
    for (auto [name, value, type] : {std::tuple{u"上钟", 1, 2}, std::tuple{u"下钟", 2, 2}, std::tuple{u"加钟", 3, 2},
                                     std::tuple{u"开房", 1, 1}}) {
      rights->Append();
      rights->FieldByName(u"F_ID"_s)->SetAsInteger(++id);
      rights->FieldByName(u"F_NAME"_s)->SetAsString(QString::fromUtf16(name));
      rights->FieldByName(u"F_VALUE"_s)->SetAsInteger(value);
      rights->FieldByName(u"F_TYPE"_s)->SetAsInteger(type);
      rights->Post();
    }
  }
  // The parameters are global to the test program and would leak into later tests. The upload flag
  // is reset here because the renumbering walk leaves it on.
  void TearDown() override {
    SystemParameter.LocalPhotoPath.clear();
    SystemParameter.SaveImageToDB = false;
    SystemParameter.IsDataUpLoad = false;
    ShopParameter.IsUseATT = false;
    ShopParameter.IsUseWorkerQueue = false;
    StaffServerTest::TearDown();
  }
  // setText does not emit editingFinished, which Qt sends when the user leaves the box or presses
  // Enter. It is emitted by hand so that the form's checks run as they would for an operator.
  static void Type(TWorkerEdiTForm& form, const char* field, const QString& text) {
    QLineEdit* box = form.Box(QString::fromLatin1(field));
    box->setText(text);
    emit box->editingFinished();
  }
  // Looks the entry up by its stored data, not its shown text. setCurrentIndex does not emit
  // activated, so that is done by hand. A failed assertion leaves this helper but not the walk
  // that called it.
  static void Choose(TWorkerEdiTForm& form, const char* field, const QString& data) {
    QComboBox* list = form.List(QString::fromLatin1(field));
    const int at = list->findData(data);
    ASSERT_GE(at, 0) << field;
    list->setCurrentIndex(at);
    emit list->activated(at);
  }
  QString FPhotos;
  // Walked on SQLite and on PostgreSQL.
  void ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts();
  void ImportantDatesOfAWorkerAndTheReminderList();
  void ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays();
  void OnlyTheCardGroupForAnOperatorWhoMayChangeCards();
};

using WorkerEditOnPostgres = ShopServerOnPostgres<WorkerEditTest>;

// One form serves the whole walk: new worker 50, three refused saves for 51, then worker 50 loaded
// again and renumbered to 52. The archives id read after the first save is the key for the rest,
// as it stays the same when the number changes.
void WorkerEditTest::ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts() {
  TWorkerEdiTForm form;
  EXPECT_EQ(form.windowTitle(), u"职员编辑"_s);
  form.SetCanChangeID(false);
  // An empty id starts a new record with defaults. Contacts need a saved worker, so their tab is
  // hidden until then.
  form.SetID(QString());
  EXPECT_FALSE(form.tabs->isTabVisible(form.tabs->indexOf(form.tabFriends)));
  EXPECT_EQ(form.Edit().Worker().FieldByName(u"F_SEX"_s)->AsString(), u"男"_s);
  EXPECT_EQ(form.Edit().Worker().FieldByName(u"F_SHOPID"_s)->AsString(), u"001"_s);
  // A taken number is refused on leaving the box; a free one starts afresh.
  Type(form, "F_NAME", u"暂存"_s);
  Answers.Answer(ID::OK);
  Type(form, "F_ID", u"8"_s);
  EXPECT_EQ(Answers.Texts().last(), u"该编号已存在，请检查！"_s);
  // For a new worker, accepting a number resets the other fields, which is why 暂存 disappears. The
  // number therefore has to be entered before the rest.
  Type(form, "F_ID", u"50"_s);
  EXPECT_EQ(form.Edit().Worker().FieldByName(u"F_NAME"_s)->AsString(), QString());  // the defaults again
  EXPECT_EQ(form.Edit().Worker().FieldByName(u"F_ID"_s)->AsString(), u"50"_s);
  Type(form, "F_NAME", u"张三"_s);
  Choose(form, "F_SEX", u"女"_s);
  Choose(form, "F_HEADSHIPID", QString());
  Type(form, "F_BORNDATE", u"2000-06-15"_s);
  form.DatesLeft();
  EXPECT_EQ(form.Box(u"F_ZODIAC"_s)->text(), u"龙"_s);
  // The lunar date takes over from the solar one: 2000 gave 龙, the lunar year 1990 now gives 马,
  // and that is what the save stores.
  Type(form, "F_LUNARYBORNDATE", u"1990-03-01"_s);
  form.LunarLeft();
  EXPECT_EQ(form.Box(u"F_ZODIAC"_s)->text(), u"马"_s);
  // Card type 2 lists its three rights; the second is granted.
  Choose(form, "F_CARDTYPE", u"2"_s);
  // An assertion, because item(1) below would be null on a shorter list.
  ASSERT_EQ(form.lstRights->count(), 3);
  form.lstRights->item(1)->setCheckState(Qt::Checked);
  form.lstTraits->item(1)->setCheckState(Qt::Checked);
  Type(form, "F_CARDID", u"C50"_s);
  Type(form, "F_ATTID", u"9"_s);
  // The photo: an unsupported type, then a picture whose name ends in .JPG.
  Answers.Answer(ID::OK);
  // This test writes no such file, so the refusal can rest on the name's ending alone.
  form.ImportPhoto(FFixture->Folder() + u"/face.tif"_s);
  EXPECT_EQ(Answers.Texts().last(), u"图片格式不被支持！请重新选择！"_s);
  EXPECT_FALSE(form.IsPhoto());
  const QString picture = FFixture->Folder() + u"/Face.JPG"_s;
  QImage image(60, 80, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(picture, "JPG"));
  // The import writes a thumbnail beside the source and a copy in the photo folder. The copy is
  // named after number and worker name, so both must be filled in before the import.
  form.ImportPhoto(picture);
  EXPECT_TRUE(form.IsPhoto());
  EXPECT_EQ(form.Thumbnail(), FFixture->Folder() + u"/face_wexo.jpg"_s);
  EXPECT_EQ(QImage(form.Thumbnail()).size(), QSize(30, 40));
  EXPECT_TRUE(QFileInfo::exists(FPhotos + u"50张三.jpg"_s));
  ASSERT_TRUE(form.Save());
  const QString archive = Value("SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = '50'");
  // The ticks arrive encoded: the second of three rights as 565, the second trait as 2 with its
  // name as the flag.
  EXPECT_EQ(Value("SELECT F_POPEDOMVALUE FROM T_WORKER WHERE F_ID = '50'"), u"565"_s);
  EXPECT_EQ(Value("SELECT F_HEADSHIPTRAIT FROM T_WORKER WHERE F_ID = '50'"), u"2"_s);
  EXPECT_EQ(Value("SELECT F_HEADSHIPFLAG FROM T_WORKER WHERE F_ID = '50'"), u"慢"_s);
  EXPECT_EQ(Value("SELECT F_ZODIAC FROM T_WORKER WHERE F_ID = '50'"), u"马"_s);
  EXPECT_EQ(Value("SELECT F_PHOTOPATH FROM T_WORKER WHERE F_ID = '50'"), u"50张三.jpg"_s);
  EXPECT_EQ(Value("SELECT F_ATTID FROM T_WORKER WHERE F_ID = '50'"), u"9"_s);
  // The picture is also stored in the database because SaveImageToDB is on, and it is keyed by
  // archives id.
  EXPECT_EQ(Value(u"SELECT COUNT(*) FROM T_WORKERIMAGE WHERE F_WORKERID = '%1'"_s.arg(archive)), u"1"_s);
  // The next new record carries the sex and shop; a new worker writes no
  // change-log row.
  EXPECT_TRUE(form.Edit().IsNew());
  EXPECT_EQ(form.Edit().Worker().FieldByName(u"F_SEX"_s)->AsString(), u"女"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DATAUPLOADLOG"), u"0"_s);

  // The refusals, in order: a card of another worker, a taken attendance
  // number, and no attendance number answered No.
  SyncWorkers();
  Type(form, "F_ID", u"51"_s);
  Type(form, "F_NAME", u"李四"_s);
  Type(form, "F_CARDID", u"C8"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(Answers.Texts().last(), u"卡号:C8已经被8号员工使用！"_s);
  // Each refusal is cured before the next is tried. With the card cleared, the save gets as far as
  // the attendance number, and with that cleared as far as the question.
  Type(form, "F_CARDID", QString());
  Type(form, "F_ATTID", u"3"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(Answers.Texts().last(), u"【店号:001】内的【考勤号:3】已经存在！\r请重新输入"_s);
  Type(form, "F_ATTID", QString());
  // No breaks off the save. The count after it shows that none of the three attempts wrote worker
  // 51.
  Answers.Answer(ID::NO);
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(Answers.Texts().last(), u"考勤号是有误！是否继续？"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ID = '51'"), u"0"_s);
  // A name that is no plain file name gets no photo.
  Type(form, "F_NAME", u"..\\..\\x"_s);
  Answers.Answer(ID::OK);
  form.ImportPhoto(picture);
  EXPECT_FALSE(form.IsPhoto());

  // The saved worker again: a contact, renumbered with uploads on.
  SyncWorkers();
  form.SetCanChangeID(true);
  form.SetID(archive);
  EXPECT_TRUE(form.tabs->isTabVisible(form.tabs->indexOf(form.tabFriends)));
  // The stored 565 and the trait value 2 are turned back into ticks when the record is loaded.
  EXPECT_EQ(form.lstRights->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(form.lstTraits->item(1)->checkState(), Qt::Checked);
  form.btnAddContact->click();
  TClientDataSet& contacts = form.Edit().Contacts();
  // The button has already added the row, so it is edited in place and posted. It reaches the
  // table with the form's save.
  contacts.Edit();
  contacts.FieldByName(u"F_NAME"_s)->SetAsString(u"张父"_s);
  contacts.FieldByName(u"F_RELATIONTYPE"_s)->SetAsString(u"家人"_s);
  contacts.Post();
  // On a loaded worker a new number does not reset the record: the contact posted before it is
  // still saved.
  Type(form, "F_ID", u"52"_s);
  // Saving a worker as having left also clears the card number, which frees the card.
  Choose(form, "F_STATE", u"离职"_s);
  SystemParameter.IsDataUpLoad = true;
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(Value("SELECT F_ID FROM T_WORKER WHERE F_ID = '52'"), u"52"_s);
  // COALESCE turns a null into readable text, so null and an empty string can be told apart.
  EXPECT_EQ(Value("SELECT COALESCE(F_CARDID, 'null') FROM T_WORKER WHERE F_ID = '52'"), u"null"_s);
  EXPECT_EQ(Value(u"SELECT F_NAME FROM T_WORKERCONTACTPERSON WHERE F_WORKERID = '%1'"_s.arg(archive)), u"张父"_s);
  // The log row carries the new number as its key, and the remark keeps the old one.
  EXPECT_EQ(Value("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_WORKER' AND F_KEYID = '52'"), u"修改员工"_s);
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_KEYID = '52'"), u"原工号:50 -> 更改后工号:52"_s);
  EXPECT_FALSE(form.Edit().IsNew());
  // A missing photo file comes back from the server's copy, kept by
  // archives id although the number changed.
  ASSERT_TRUE(QFile::remove(FPhotos + u"50张三.jpg"_s));
  form.SetID(archive);
  // The file name still begins with 50: renumbering leaves the stored photo name as it was.
  EXPECT_EQ(form.Edit().LoadedPhoto(), FPhotos + u"50张三.jpg"_s);
  EXPECT_TRUE(QFileInfo::exists(FPhotos + u"50张三.jpg"_s));
  // Without a photo folder set, the photo is fetched into "Photo" beside the
  // program, which is made when missing.
  SystemParameter.LocalPhotoPath.clear();
  // Removed first, so that finding the photo there proves the folder was made by the load.
  QDir(WexoAppFile(u"Photo"_s)).removeRecursively();
  form.SetID(archive);
  EXPECT_EQ(form.Edit().LoadedPhoto(), WexoAppFile(u"Photo/50张三.jpg"_s));
  EXPECT_TRUE(QFileInfo::exists(WexoAppFile(u"Photo/50张三.jpg"_s)));
  QDir(WexoAppFile(u"Photo"_s)).removeRecursively();
  SystemParameter.LocalPhotoPath = FPhotos;
  // A stored photo name that leaves the folder is not read.
  Sql(u"UPDATE T_WORKER SET F_PHOTOPATH = '..\\evil.jpg' WHERE F_ARCHIVESID = '%1'"_s.arg(archive));
  form.SetID(archive);
  EXPECT_EQ(form.Edit().LoadedPhoto(), QString());

  // 排班(&D) and 重要提醒(&Z) open with the worker's keys.
  QStringList opened;
  // The two windows are keyed differently: the roster gets shop, first day of the month and the
  // visible number 52, the reminders get the archives id and the shop.
  form.ShowRoster = [&](const QString& shop, const QString& month, const QString& worker) {
    opened << shop << month << worker;
  };
  form.ShowCommemorate = [&](const QString& id, const QString& shop) { opened << id << shop; };
  form.btnRoster->click();
  form.btnCommemorate->click();
  EXPECT_EQ(opened, (QStringList{u"001"_s, u"2024-06-01"_s, u"52"_s, archive, u"001"_s}));

  const QStringList unfit = FitProblems(&form, false);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, u"worker_edit_form"_s).isEmpty());
}
TEST_F(WorkerEditTest, ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts) {
  ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts();
}
TEST_F(WorkerEditOnPostgres, ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts) {
  ANewWorkerWithPhotoRightsAndTraitsThenRenumberedWithContacts();
}

void WorkerEditTest::OnlyTheCardGroupForAnOperatorWhoMayChangeCards() {
  // Right 298 is character 297. Without it the form enables the card group alone. This changes the
  // client's copy; the login below gives the server the same rights.
  UserPopedom[298 - 1] = u'0';
  // Logged in as such an operator: the server takes the card's saves too.
  QString rights(UserPopedom.size(), u'6');
  rights[298 - 1] = u'0';
  // The password is stored hashed and the rights string in the form StoredRights makes for this
  // user name, so the login can check both.
  Sql(QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_USEFULSTATE, F_SHOPID) "
                     "VALUES ('U9', 'card-op', '%1', '%2', 0, '001')")
          .arg(HashPassword(u"card-pw"_s), StoredRights(rights, u"card-op"_s)));
  QString message, popedom, shop;
  ASSERT_TRUE(TUserRuleClient().Login(u"card-op"_s, u"card-pw"_s, message, popedom, shop)) << message.toStdString();
  // Its destructor brings back the usual test session even when an assertion ends the walk early.
  // The form is declared later and is therefore destroyed first, still under the operator's
  // session.
  struct TBackToTheTestSession {
    ~TBackToTheTestSession() { TAppServerFixture::UseTestSession(); }
  } back;
  TWorkerEdiTForm form;
  form.SetCanChangeID(true);
  form.SetID(u"A1"_s);
  EXPECT_FALSE(form.grpMain->isEnabled());
  EXPECT_FALSE(form.tabs->isEnabled());
  EXPECT_TRUE(form.grpCard->isEnabled());
  Choose(form, "F_CARDTYPE", u"4"_s);  // no rights for this kind
  // isVisibleTo asks whether the list would show together with the form. The form itself is not
  // shown, so isVisible would be false regardless.
  EXPECT_FALSE(form.lstRights->isVisibleTo(&form));
  Type(form, "F_CARDID", u"C9"_s);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(Value("SELECT F_CARDID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"C9"_s);
  EXPECT_EQ(Value("SELECT COALESCE(F_POPEDOMVALUE, 'null') FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"null"_s);
  // Without the queue the traits are cleared whatever was stored.
  ShopParameter.IsUseWorkerQueue = false;
  // Values that the save must overwrite. The operator changes just the card, yet the traits end as
  // 0 and null because the queue is off.
  Sql("UPDATE T_WORKER SET F_HEADSHIPTRAIT = 3, F_HEADSHIPFLAG = 'x' WHERE F_ARCHIVESID = 'A1'");
  form.SetID(u"A1"_s);
  Type(form, "F_CARDID", u"C10"_s);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(Value("SELECT F_HEADSHIPTRAIT FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"0"_s);
  EXPECT_EQ(Value("SELECT COALESCE(F_HEADSHIPFLAG, 'null') FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"null"_s);
  // The server refuses that operator the rest of the record.
  TClientDataSet worker;
  // Goes past the form with its disabled boxes and sends the change straight to the server, which
  // has to refuse it by the user's rights.
  worker.SetData(TWorkerRuleClient().GetRemoteByID(u"A1"_s));
  worker.Edit();
  worker.FieldByName(u"F_NAME"_s)->SetAsString(u"改名"_s);
  worker.Post();
  int errors = 0;
  EXPECT_THROW(TWorkerRuleClient().Save(worker.Delta(), Variant(), errors, message), std::exception);
  EXPECT_NE(Value("SELECT F_NAME FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"改名"_s);
}
TEST_F(WorkerEditTest, OnlyTheCardGroupForAnOperatorWhoMayChangeCards) {
  OnlyTheCardGroupForAnOperatorWhoMayChangeCards();
}
TEST_F(WorkerEditOnPostgres, OnlyTheCardGroupForAnOperatorWhoMayChangeCards) {
  OnlyTheCardGroupForAnOperatorWhoMayChangeCards();
}

void WorkerEditTest::ImportantDatesOfAWorkerAndTheReminderList() {
  TWorkerCOMMEMORATEForm form;
  // Worker and shop are set before Add, and the saved row carries both.
  form.SetWorkerId(u"A1"_s);
  form.SetShopID(u"001"_s);
  form.Add();
  form.Add();  // a pending new row: no second one
  EXPECT_TRUE(form.Dates().Adding());
  Answers.Answer(ID::OK);
  // The refused save keeps the pending row, so the fields can be filled in and saved without
  // another Add. The single row counted below shows that the second Add made nothing.
  form.Save();
  EXPECT_EQ(Answers.Texts().last(), u"名称为必填项！"_s);
  form.edtName->setText(u"合同到期"_s);
  form.edtDate->setText(u"2024-06-15"_s);
  form.edtMessage->setText(u"续签"_s);
  Answers.Answer(ID::OK);
  form.Save();
  EXPECT_EQ(Answers.Texts().last(), u"保存成功！"_s);
  EXPECT_EQ(Value("SELECT F_WORKERID || '/' || F_SHOPID || '/' || F_MESSAGE FROM T_WORKERCOMMEMORATE"), u"A1/001/续签"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCOMMEMORATE"), u"1"_s);
  EXPECT_EQ(form.Dates().Rows().RecordCount(), 1);

  // Set before the alert is built, because the window takes its end date from it: 10 June plus 7
  // days is 17 June. The row of 30 June falls outside.
  ShopParameter.AworkWorkerCommemorateDay = 7;
  Sql("INSERT INTO T_WORKERCOMMEMORATE (F_AUTOID, F_WORKERID, F_NAME, F_DATE, F_SHOPID) "
      "VALUES (-5, 'A1', '太晚', '2024-06-30', '001')");
  {
    TWorkerCommemorateAlerTForm alert;
    EXPECT_EQ(alert.dtEnd->date(), QDate(2024, 6, 17));
    ASSERT_EQ(alert.Rows().RecordCount(), 1);  // 10 to 17 June
    // The date row holds the archives id A1; the list adds the worker's visible number and name.
    EXPECT_EQ(alert.Rows().FieldByName(u"F_SHOWWORKERID"_s)->AsString(), u"8"_s);
    EXPECT_EQ(alert.Rows().FieldByName(u"F_WORKERNAME"_s)->AsString(), u"员工8"_s);
    const QStringList unfit = FitProblems(&alert, false);
    EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  }
  form.SetWorkerId(u"A1"_s);
  form.Dates().Rows().Locate(u"F_NAME"_s, Variant(u"合同到期"_s));
  Answers.Answer(ID::YES);
  form.Delete();
  EXPECT_EQ(Answers.Texts().last(), u"您确定要删除名称【合同到期】的重要提醒吗？\r"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCOMMEMORATE WHERE F_NAME = '合同到期'"), u"0"_s);
}
TEST_F(WorkerEditTest, ImportantDatesOfAWorkerAndTheReminderList) {
  ImportantDatesOfAWorkerAndTheReminderList();
}
TEST_F(WorkerEditOnPostgres, ImportantDatesOfAWorkerAndTheReminderList) {
  ImportantDatesOfAWorkerAndTheReminderList();
}

// Deleting one date keeps the other rows' unsaved edits; the reminder count
// takes the "MMDD" texts the main window sends, also over the new year.
void WorkerEditTest::ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays() {
  Sql("DELETE FROM T_WORKERCOMMEMORATE");
  // Three dates of shop 001 and one of shop 002, for one worker. Two of them lie on either side of
  // the new year to test a range that crosses it.
  for (const char* r : {"(-1, 'A1', '生日', '2000-12-30', '001')", "(-2, 'A1', '入职', '2020-01-03', '001')",
                        "(-3, 'A1', '合同', '2024-06-20', '001')", "(-4, 'A1', '他店', '2024-12-31', '002')"})
    Sql(QStringLiteral("INSERT INTO T_WORKERCOMMEMORATE (F_AUTOID, F_WORKERID, F_NAME, F_DATE, F_SHOPID) VALUES %1")
            .arg(QString::fromUtf8(r)));
  TWorkerCommemorate dates;
  dates.Load(u"A1"_s, u"001"_s);
  // Shop 001 was given, yet the row of shop 002 is loaded too: the dates are picked by worker.
  ASSERT_EQ(dates.Rows().RecordCount(), 4);
  ASSERT_TRUE(dates.Rows().Locate(u"F_NAME"_s, Variant(u"生日"_s)));
  dates.Rows().Edit();
  dates.Rows().FieldByName(u"F_MESSAGE"_s)->SetAsString(u"买蛋糕"_s);
  dates.Rows().Post();
  ASSERT_TRUE(dates.Rows().Locate(u"F_NAME"_s, Variant(u"入职"_s)));
  dates.Rows().Edit();
  dates.Rows().FieldByName(u"F_MESSAGE"_s)->SetAsString(u"不存"_s);
  dates.Rows().Post();
  // Works on the current row, 入职, and returns an empty text on success. The row is gone from the
  // table before Save is called, while the edit of 生日 waits for that Save.
  EXPECT_EQ(dates.DeleteCurrent(), QString());
  EXPECT_EQ(dates.Rows().RecordCount(), 3);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCOMMEMORATE WHERE F_AUTOID = -2"), u"0"_s);
  EXPECT_EQ(dates.Save(), u"保存成功！"_s);
  EXPECT_EQ(Value("SELECT F_MESSAGE FROM T_WORKERCOMMEMORATE WHERE F_AUTOID = -1"), u"买蛋糕"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCOMMEMORATE"), u"3"_s);

  // Returns the names found, sorted because the order of the rows is not what is tested, and
  // joined into one text. No match gives an empty text.
  auto names = [](const QString& aStart, const QString& aEnd, const QString& aShop) {
    TClientDataSet rows;
    rows.SetData(TWorkerRuleClient().GetAwokeWorkerCommemoratebyDate(aStart, aEnd, aShop));
    QStringList n;
    for (rows.First(); !rows.Eof(); rows.Next()) n << rows.FieldByName(u"F_NAME"_s)->AsString();
    n.sort();
    return n.join(u',');
  };
  // An end below the start means the range runs over the new year: 30 December lies after 1228 and
  // matches although the stored year is 2000. 入职 on 3 January would match too, but was deleted
  // above.
  EXPECT_EQ(names(u"1228"_s, u"0104"_s, u"001"_s), u"生日"_s);
  // The shop may be one bare number or a quoted list; the list adds the date of shop 002.
  EXPECT_EQ(names(u"1228"_s, u"0104"_s, u"'001','002'"_s), u"他店,生日"_s);
  EXPECT_EQ(names(u"0615"_s, u"0622"_s, u"001"_s), u"合同"_s);
  // Full dates are accepted as well as month and day, with the same result.
  EXPECT_EQ(names(u"2024-06-15"_s, u"2024-06-22"_s, u"001"_s), u"合同"_s);
  EXPECT_EQ(names(u"0701"_s, u"0710"_s, u"001"_s), QString());
}
TEST_F(WorkerEditTest, ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays) {
  ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays();
}
TEST_F(WorkerEditOnPostgres, ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays) {
  ImportantDatesDeleteKeepsOtherEditsAndRemindersTakeMonthDays();
}
