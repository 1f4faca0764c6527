// The system parameter window against the in-process server: its views,
// saves, copy, XML export and import, the bath-house tab and this
// workstation's settings.
// The views, saves, export, import and the shop's tabs run on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "admin/parameters/consumptive_gift_form.h"
#include "admin/parameters/parameter_lists.h"
#include "admin/parameters/system_parameter_form.h"
#include "admin/parameters/workstation_settings.h"
#include "appserver/app_server.h"
#include "appserver/callback_hub.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/start_up_values.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/shop_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/wexo_pay_peer.h"
#include "tests/support/window_fit.h"

namespace {

// Checks the parameter windows by driving their lists and controls from code and then reading the
// result back from the database, System.ini or the shared ShopParameter record. SetUp gives each
// test the same small set of shops and parameter rows, and a test adds what else it needs before
// it builds a form, because the forms fill their controls on construction. The shared scenarios
// are member functions, so one body runs under both the SQLite and the PostgreSQL fixture. Message
// boxes are answered through FAnswerer, whose replies are queued before the step that opens the
// box.
class ParameterEditorTest : public TAdminTest {
 protected:
  // The seed rows are picked so that each view has a row to show and one to leave out. Shop 001
  // has three ordinary rows (one typed, one typed "其它", one without a type) and one hidden row;
  // shop 002 repeats an id, so a list that mixed the shops would show a wrong count.
  void SetUp() override {
    TAdminTest::SetUp();
    UserPopedom = Rights({20, 23});
    Sql(QStringLiteral(
        "DELETE FROM T_SYSTEMPARAMETER; DELETE FROM T_WORKERQUEUEPARAMETER; DELETE FROM T_SHOP; "
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店'); "
        "INSERT INTO T_SYSTEMPARAMETER (F_ID, F_VALUE, F_REMARK, F_TYPE) VALUES "
        "('IsChain', '1', '连锁', '前台'), ('CurMonth', '2026-12', '当前月', 'system'), "
        "('ProjectCaption', '岚舟', '标题', NULL), ('NoFieldNamesThis', 'x', '无字段', '前台'); "
        "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE, F_TYPE) VALUES "
        "('IsUseWorkerQueue', '001', '1', '排钟', 0, '排钟'), ('RoomIsLeast', '001', '0', '房间最低消费', 0, NULL), "
        "('HandBrandIsLeast', '001', '2', '手牌最低消费', 0, '其它'), ('SecretKey', '001', 'k', '密钥', 1, '排钟'), "
        "('IsUseWorkerQueue', '002', '0', '排钟', 0, '排钟')"));
    // Comes after the inserts, so that the client's shop list holds the two shops just stored.
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
  }
  // Walks the rows that the current view lets through, in their order. The cursor is left at the
  // end, so a caller has to Locate a row before it reads or edits fields.
  static QStringList Ids(TClientDataSet* aData) {
    QStringList ids;
    for (aData->First(); !aData->Eof(); aData->Next()) ids << aData->FieldByName(QStringLiteral("F_ID"))->AsString();
    return ids;
  }
  // Answers message boxes from a queue and keeps their texts, which lets a test check both what
  // was shown and that nothing was shown.
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ViewsCategoriesSearchAndTheHiddenRows();
  void SavesKeepRefusedEditsAndTellTheOtherWorkstations();
  void ExportAndImportRoundTripWithNewIds();
  void BathTabWritesOnlyTheParametersTheShopHas();
  void PayGatewayTerminalCheckedInAgainAndTheTerminalReset();
  void ConsumptiveGiftSavesTheParametersTheShopHas();
  void ConsumptiveGiftLeavesUnsetParametersUnset();
  void PrintersAndDepotAreTAppInfoKeys();
};
using ParameterEditorOnPostgres = AdminOnPostgres<ParameterEditorTest>;

// Each call on the lists replaces the view before it, so the steps run as one chain and the
// expected ids follow from the seed rows alone.
void ParameterEditorTest::ViewsCategoriesSearchAndTheHiddenRows() {
  TSystemParameterEdiTForm form;
  TParameterLists& lists = form.Lists();
  EXPECT_EQ(form.pcMain->currentWidget(), form.tsShopParameter);
  // System: the ordinary view leaves out the "system" rows, F12 shows only them.
  EXPECT_EQ(Ids(lists.System()).size(), 3);
  // The three ordinary rows are IsChain, ProjectCaption and NoFieldNamesThis; the key swaps them
  // for CurMonth, the one row typed "system".
  form.SystemKey(Qt::Key_F12);
  EXPECT_EQ(Ids(lists.System()), QStringList{QStringLiteral("CurMonth")});
  lists.ShowSystemCategory(OtherCategory);  // rows without a type
  EXPECT_EQ(Ids(lists.System()), QStringList{QStringLiteral("ProjectCaption")});
  // The search starts from the whole list, not from the category on show: IsChain is typed "前台"
  // and would not be found among the rows without a type.
  lists.SearchSystem(QStringLiteral("chain"));  // letter case ignored, id or remark
  EXPECT_EQ(Ids(lists.System()), QStringList{QStringLiteral("IsChain")});
  // CurMonth has the remark "当前月", which contains the searched text, so the empty result comes
  // from its type and not from a failed match.
  lists.SearchSystem(QStringLiteral(u"当前"));  // "system" rows are never found
  EXPECT_TRUE(Ids(lists.System()).isEmpty());
  EXPECT_TRUE(lists.SystemCategories().contains(OtherCategory));
  // The category is kept out of the list offered to the user; its rows are reached with F12.
  EXPECT_FALSE(lists.SystemCategories().contains(SystemCategory));
  // Shop: hidden rows out; F12 twice returns to the ordinary view.
  EXPECT_EQ(Ids(lists.Shop()).size(), 3);
  // SecretKey is the one row of shop 001 with F_ISHIDE = 1.
  form.ShopKey(Qt::Key_F12);
  EXPECT_EQ(Ids(lists.Shop()), QStringList{QStringLiteral("SecretKey")});
  form.ShopKey(Qt::Key_F12);
  EXPECT_EQ(Ids(lists.Shop()).size(), 3);
  lists.ShowShopCategory(OtherCategory);  // "其它" and no type
  // Two rows: HandBrandIsLeast, typed "其它", and RoomIsLeast, whose type is NULL. Both fall under
  // the same category.
  EXPECT_EQ(Ids(lists.Shop()).size(), 2);
  // "secret" would match SecretKey with letter case ignored, so the empty result shows that
  // F_ISHIDE is honoured by the search too.
  lists.SearchShop(QStringLiteral("secret"));  // hidden rows are not searched
  EXPECT_TRUE(Ids(lists.Shop()).isEmpty());
  EXPECT_EQ(lists.ShopCategories().last(), OtherCategory);
  // F11 opens the copy panel with the workstation's shop as the target.
  form.ShopKey(Qt::Key_F11);
  // isVisibleTo asks whether the panel would show if the form did. isVisible would be false here,
  // as the form itself has not been shown.
  EXPECT_TRUE(form.pnlBottom->isVisibleTo(&form));
  EXPECT_EQ(form.cbbToShop->currentData().toString(), QStringLiteral("001"));
  // The source shop comes first and the target second. Equal shops and an empty source each get
  // their own text.
  EXPECT_EQ(TParameterLists::CopyRefusal(QStringLiteral("001"), QStringLiteral("001")),
            QStringLiteral(u"复制的店号和目标的店号不能相同！"));
  EXPECT_EQ(TParameterLists::CopyRefusal(QString(), QStringLiteral("001")), QStringLiteral(u"选择要复制的店号"));

  // Undoes the search and category views, so that the pictures and the fit check below see filled
  // lists.
  lists.ShowShopCategory(QStringLiteral(u"显示全部"));
  lists.ShowSystemOrdinary();
  // Each tab is made current before its picture is taken, because a tab widget shows one page at a
  // time.
  for (QWidget* tab : {form.tsSystem, form.tsShopParameter, form.tsBathhouse}) {
    form.pcMain->setCurrentWidget(tab);
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"系统参数设置-") + form.pcMain->tabText(form.pcMain->indexOf(tab)))
                     .isEmpty());
  }
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
}

// The test class made by TEST_F derives from the fixture, so the call in its body reaches the
// inherited method of the same name.
TEST_F(ParameterEditorTest, ViewsCategoriesSearchAndTheHiddenRows) { ViewsCategoriesSearchAndTheHiddenRows(); }
TEST_F(ParameterEditorOnPostgres, ViewsCategoriesSearchAndTheHiddenRows) { ViewsCategoriesSearchAndTheHiddenRows(); }

// The names read whole and the descriptions have room beside them.
TEST_F(ParameterEditorTest, NamesReadWholeBesideTheirDescriptions) {
  // An id of 40 characters, far longer than the seeded ones, which forces the name column to grow.
  const QString name = QStringLiteral("IsCancelStopClockToTheTailByAptoticQueue");
  // arg() replaces every %1, so a single call puts the id into both tables and both grids meet the
  // long name.
  Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE) VALUES "
                     "('%1', '001', '0', '取消停牌排到队尾', 0); "
                     "INSERT INTO T_SYSTEMPARAMETER (F_ID, F_VALUE, F_REMARK) VALUES ('%1', '0', '取消停牌排到队尾')")
          .arg(name));
  TSystemParameterEdiTForm form;
  // Checks both grids, and is called once after opening and once after a reload, with aWhen
  // telling the two apart in a failure message.
  const auto whole = [&](const char* aWhen) {
    for (QTableView* grid : {form.findChild<QTableView*>(QStringLiteral("gridSystem")),
                             form.findChild<QTableView*>(QStringLiteral("gridShop"))}) {
      // ASSERT_NE returns from the lambda only; the test goes on after it and is still marked as
      // failed.
      ASSERT_NE(grid, nullptr);
      // The text is measured in the grid's own font, so the check holds whatever font the machine
      // running the test uses.
      EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(name))
          << grid->objectName().toStdString() << ' ' << aWhen;
      // A wide name column must not be paid for by the description, which keeps at least 320
      // pixels.
      EXPECT_GE(grid->columnWidth(1), 320) << aWhen;
    }
  };
  whole("opened");
  // Reading the lists again, as a save does, keeps the columns.
  form.findChild<QPushButton*>(QStringLiteral("btnRefresh"))->click();
  auto* system = form.findChild<QListWidget*>(QStringLiteral("CategoryButtons1"));
  // Emitting the signal runs the handler as a mouse click on the first category would, without a
  // shown window.
  emit system->itemClicked(system->item(0));
  whole("read again");
}

// Takes one edit through an unchanged, a refused and an accepted save, with a second workstation
// registered at the hub to see which of them it is told about.
void ParameterEditorTest::SavesKeepRefusedEditsAndTellTheOtherWorkstations() {
  TCallbackHub& hub = FFixture->Server().Server().Hub();
  // The hub hands out the secret on registration, and the polls below have to present it to read
  // the messages of pc2.
  const QString secret = hub.Register(QStringLiteral("LZDLAChannel"), QStringLiteral("pc2"), QStringLiteral("cb")).secret;
  TParameterLists lists;
  lists.ShopID = QStringLiteral("001");
  lists.LoadShop();
  bool saved = false;
  // With no pending change the save ends with a notice that names the shop.
  EXPECT_EQ(lists.SaveShop(saved), QStringLiteral(u"【店号:001】参数未改变。"));
  // A second row of an id the shop has is refused; the edits stay.
  TClientDataSet* shop = lists.Shop();
  // An assertion, because an edit after a failed Locate would change some other row.
  ASSERT_TRUE(shop->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("RoomIsLeast"))));
  shop->Edit();
  shop->FieldByName(QStringLiteral("F_VALUE"))->SetAsString(QStringLiteral("1"));
  // No Post stands between the edit above and this Append, so the test relies on Append posting
  // the pending change to RoomIsLeast.
  shop->Append();
  // Shop 001 already has IsUseWorkerQueue, which makes this row a duplicate the server has to
  // refuse.
  shop->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("IsUseWorkerQueue"));
  shop->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
  shop->Post();
  // Only the opening of the text is compared; what follows it is left open.
  EXPECT_TRUE(lists.SaveShop(saved).startsWith(QStringLiteral(u"有错误产生，请检查！")));
  EXPECT_FALSE(saved);
  // The changed RoomIsLeast and the appended row are both still pending, so the user can correct
  // the one and save again.
  EXPECT_EQ(shop->ChangeCount(), 2);
  // The valid edit was sent along with the duplicate and is not stored either: a refused save
  // leaves the whole batch unwritten.
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'RoomIsLeast'")), QStringLiteral("0"));
  // Relies on the refused save leaving the cursor where Post left it. With the duplicate gone, the
  // RoomIsLeast edit is the only change left.
  shop->Delete();  // the appended row
  // Empties the queue of pc2, so that the poll after the next save returns that save's messages
  // alone. The zero wait makes it return at once.
  hub.Poll(QStringLiteral("LZDLAChannel"), QStringLiteral("pc2"), secret, std::chrono::milliseconds(0));
  EXPECT_EQ(lists.SaveShop(saved), ParameterSavedText);
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'RoomIsLeast'")), QStringLiteral("1"));
  // The save also brings the in-memory record up to date, so code reading ShopParameter sees the
  // new value without a restart.
  EXPECT_TRUE(ShopParameter.RoomIsLeast);  // the record refreshed
  QStringList told;
  // The loop keeps the temporary poll result alive until it ends, because its range is a member of
  // that temporary.
  for (const QJsonValue& m :
       hub.Poll(QStringLiteral("LZDLAChannel"), QStringLiteral("pc2"), secret, std::chrono::milliseconds(0)).messages)
    told << m.toObject().value(QStringLiteral("arg")).toString();
  // Comparing the whole list also proves the count: one accepted save sends one message.
  EXPECT_EQ(told, QStringList{QStringLiteral("2")});
  // The system list: a row without an id is refused before the server.
  lists.LoadSystem();
  // The new row is left as Append made it, with its F_ID empty.
  lists.System()->Append();
  EXPECT_EQ(lists.SaveSystem(saved), QStringLiteral(u"编号不能为空！"));
}

TEST_F(ParameterEditorTest, SavesKeepRefusedEditsAndTellTheOtherWorkstations) { SavesKeepRefusedEditsAndTellTheOtherWorkstations(); }
TEST_F(ParameterEditorOnPostgres, SavesKeepRefusedEditsAndTellTheOtherWorkstations) { SavesKeepRefusedEditsAndTellTheOtherWorkstations(); }

// Shows the two ways an imported value can go: an id the shop has is written to the server at
// once, while an id it lacks stays a pending row until the next save.
void ParameterEditorTest::ExportAndImportRoundTripWithNewIds() {
  TParameterLists lists;
  lists.ShopID = QStringLiteral("001");
  lists.LoadShop();
  const QString path = WexoAppPath() + QStringLiteral("/a.xml");
  lists.Export(path);
  ASSERT_TRUE(QFile::exists(path + QStringLiteral(".XML")));  // ".XML" appended in every case
  // The server changes meanwhile; the file brings the old values back and
  // one id the shop does not have.
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '9' WHERE F_SHOPID = '001' AND F_ID = "
                     "'IsUseWorkerQueue'; DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'HandBrandIsLeast'"));
  // Loads the changed state, in which IsUseWorkerQueue is 9 and HandBrandIsLeast is gone, so that
  // the import compares the file with what the server now holds.
  lists.LoadShop();
  // The import itself stores the old value: the query below finds 1 again before any SaveShop was
  // called.
  EXPECT_EQ(lists.Import(path + QStringLiteral(".XML"), true), QStringLiteral(u"参数已导入到【店号:001】"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = "
                               "'IsUseWorkerQueue'")),
            QStringLiteral("1"));
  // The shop tab shows the saved value, the new id as an unsaved row.
  TClientDataSet* shop = lists.Shop();
  // Takes the view's filter off, so that Locate searches all the loaded rows, whichever view was
  // on.
  shop->SetFiltered(false);
  ASSERT_TRUE(shop->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("IsUseWorkerQueue"))));
  EXPECT_EQ(shop->FieldByName(QStringLiteral("F_VALUE"))->AsString(), QStringLiteral("1"));
  // The value is already on the server, so the row must not count as changed; otherwise the next
  // save would send it again.
  EXPECT_EQ(shop->UpdateStatus(), usUnmodified);
  ASSERT_TRUE(shop->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("HandBrandIsLeast"))));
  EXPECT_EQ(shop->UpdateStatus(), usInserted);
  // Only HandBrandIsLeast is pending, which confirms that no other imported row was marked as
  // changed.
  EXPECT_EQ(shop->ChangeCount(), 1);
  // The inserted row is still known to this client alone.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'HandBrandIsLeast'")),
            QStringLiteral("0"));
  bool saved = false;
  EXPECT_EQ(lists.SaveShop(saved), ParameterSavedText);  // the next save sends it
  EXPECT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'HandBrandIsLeast'")),
            QStringLiteral("2"));
  // A file whose values are all the shop's: nothing to save.
  lists.Export(path);
  // After the save above, list, file and server agree, so the import finds no difference and says
  // so.
  EXPECT_EQ(lists.Import(path + QStringLiteral(".XML"), true), QStringLiteral(u"【店号:001】参数未修改。"));
}

TEST_F(ParameterEditorTest, ExportAndImportRoundTripWithNewIds) { ExportAndImportRoundTripWithNewIds(); }
TEST_F(ParameterEditorOnPostgres, ExportAndImportRoundTripWithNewIds) { ExportAndImportRoundTripWithNewIds(); }

void ParameterEditorTest::BathTabWritesOnlyTheParametersTheShopHas() {
  TSystemParameterEdiTForm form;
  // BathControls finds a control by the parameter's id; the cast fails if the parameter is shown
  // with another kind of control.
  auto* least = qobject_cast<QComboBox*>(form.BathControls[QStringLiteral("HandBrandIsLeast")]);
  auto* room = qobject_cast<QCheckBox*>(form.BathControls[QStringLiteral("RoomIsLeast")]);
  ASSERT_TRUE(least && room);
  // The stored value is the index in the box: the seeded "2" selects the third entry, and index 1
  // is saved as "1" below.
  EXPECT_EQ(least->currentIndex(), 2);
  EXPECT_FALSE(room->isChecked());
  least->setCurrentIndex(1);
  room->setChecked(true);
  // The shop has no row for this parameter, so the typed G9 has nowhere to go and the save must
  // still succeed.
  qobject_cast<QComboBox*>(form.BathControls[QStringLiteral("OverNightGoodsID")])->setCurrentText(QStringLiteral("G9"));
  FAnswerer.Answer(ID::OK);
  form.SaveBathhouseSettings();
  EXPECT_EQ(FAnswerer.Last().text, ParameterSavedText);
  // ORDER BY fixes the order of the joined pairs, so the result can be compared as one string on
  // both databases.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID || '=' || F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND "
                                  "F_ID IN ('HandBrandIsLeast', 'RoomIsLeast', 'OverNightGoodsID') ORDER BY F_ID")),
            QStringLiteral("HandBrandIsLeast=1 RoomIsLeast=1"));  // no row is made for OverNightGoodsID
}

TEST_F(ParameterEditorTest, BathTabWritesOnlyTheParametersTheShopHas) { BathTabWritesOnlyTheParametersTheShopHas(); }
TEST_F(ParameterEditorOnPostgres, BathTabWritesOnlyTheParametersTheShopHas) { BathTabWritesOnlyTheParametersTheShopHas(); }

TEST_F(ParameterEditorTest, WorkstationSettingsDefaultsLockSecondsAndRestart) {
  const QString ini = WexoAppPath() + QStringLiteral("/System.ini");
  // A blank name makes the load fall back on the computer's name, which is checked below.
  TIniFile(ini).WriteString(QStringLiteral("Option"), QStringLiteral("WorkstationName"), QString());
  TLocalValues values = LoadLocalSettings();
  EXPECT_EQ(values[QStringLiteral("LockSec")], QStringLiteral("30"));
  EXPECT_EQ(values[QStringLiteral("AutoUpdate")], QStringLiteral("1"));
  EXPECT_EQ(values[QStringLiteral("WexoTTSFileName")], QStringLiteral(u"小岚辅助系统.exe"));
  EXPECT_FALSE(values[QStringLiteral("WorkstationName")].isEmpty());  // the computer name
  // A non-numeric LockSec writes nothing, IsLock included.
  values[QStringLiteral("IsLock")] = QStringLiteral("1");
  // The bad value travels with a changed IsLock, to show that the values are checked before the
  // first one is written.
  values[QStringLiteral("LockSec")] = QStringLiteral("abc");
  // Starts as true, so that the false below must have been set by the call.
  bool saved = true;
  EXPECT_TRUE(SaveLocalSettings(values, saved).contains(QStringLiteral("abc")));
  EXPECT_FALSE(saved);
  // Reading back the default "none" means that the key is not in the file at all, not merely that
  // it has another value.
  EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("SoftSet"), QStringLiteral("IsLock"), QStringLiteral("none")),
            QStringLiteral("none"));
  values[QStringLiteral("LockSec")] = QStringLiteral("45");
  values[QStringLiteral("WorkstationName")] = QStringLiteral(u"前台一");
  // The same values go through once LockSec is a number, so the refusal left nothing behind that
  // blocks a second try.
  EXPECT_EQ(SaveLocalSettings(values, saved), QStringLiteral(u"保存成功!"));
  // The new name takes effect in the running program as well as in the file.
  EXPECT_EQ(CurrentWorkstationName, QStringLiteral(u"前台一"));
  EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("SoftSet"), QStringLiteral("LockSec"), QString()), QStringLiteral("45"));
  EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("DataBase"), QStringLiteral("File"), QStringLiteral("kept")),
            QStringLiteral("kept"));  // shown only, never written
  // The restart command records the server's new value.
  EXPECT_EQ(RequestRestart(), QStringLiteral(u"命令发送成功!"));
  // The default is empty, so text here means that the restart request has written the key on this
  // workstation.
  EXPECT_FALSE(TIniFile(ini).ReadString(QStringLiteral("AutoUpdate"), QStringLiteral("RebootValue"), QString()).isEmpty());
}

// The pay gateway group: "重新激活" saves the terminal number and activation
// key (neither key is shown) and checks the terminal in at the gateway; the
// payment terminal's reset tells how it went.
void ParameterEditorTest::PayGatewayTerminalCheckedInAgainAndTheTerminalReset() {
  // A gateway inside the test answers the check-in, and it accepts only terminals announced
  // through AddTerminal with their activation key.
  TWexoPayPeer gateway;
  gateway.AddTerminal(QStringLiteral("T9"), QStringLiteral("act-9"));
  // The address is kept encoded in the record, and the form shows it decoded. It has to be set
  // before the form is built, since the box is filled then.
  ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(gateway.BaseUrl());
  TSystemParameterEdiTForm form;
  EXPECT_EQ(form.edtWexoPayBaseURI->text(), gateway.BaseUrl());
  // The address can be read here but not typed over.
  EXPECT_FALSE(form.edtWexoPayBaseURI->isEnabled());
  EXPECT_EQ(form.edtWexoPayTerminalKey->echoMode(), QLineEdit::Password);
  form.chkWexoPay->setChecked(true);
  form.edtWexoPayTerminalSN->setText(QStringLiteral("T9"));
  form.edtWexoPayTerminalKey->setText(QStringLiteral("act-9"));
  FAnswerer.Answer(ID::OK);
  form.findChild<QPushButton*>(QStringLiteral("btnResetWexoPay"))->click();
  // The full list of texts is compared, so a second box, or an error ahead of the success, would
  // fail the test.
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral(u"保存成功!")});
  // One click makes one check-in, not one for each value saved.
  EXPECT_EQ(gateway.CheckIns(), 1);
  EXPECT_TRUE(TWexoPayRule::WexoPayCheckIsUse());
  EXPECT_EQ(TWexoPayRule::WexoPayTerminalSn(), QStringLiteral("T9"));
  // The key stored here is the one the gateway issued at check-in, which is not the activation key
  // that was typed.
  EXPECT_EQ(TWexoPayRule::WexoPayPayKey(), gateway.TerminalKey(QStringLiteral("T9")));
  // The issued signing key is never shown, only that there is one.
  EXPECT_EQ(TSystemParameterEdiTForm().lblpayKey->text(), QStringLiteral(u"当前激活号：********"));
  // With an argument the call sets the switch, without one it reads it. Gateway payment is turned
  // off again before the other terminal is tried.
  TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("false"));

  // Without the aggregator's vendor the new activation fails, and says so.
  FAnswerer.Clear();
  // Two replies are queued because a failed reset opens two boxes in turn: first the reason, then
  // the outcome.
  FAnswerer.Answer(ID::OK).Answer(ID::OK);
  form.findChild<QPushButton*>(QStringLiteral("btnResetShouQianBa"))->click();
  EXPECT_EQ(FAnswerer.Texts(), (QStringList{QStringLiteral(u"调用收钱吧设备激活接口失败!"), QStringLiteral(u"重置失败!")}));
  // The record is shared by the whole process and would carry this gateway's address into later
  // tests.
  ShopParameter.WexoPayBaseURI.clear();
}

TEST_F(ParameterEditorTest, PayGatewayTerminalCheckedInAgainAndTheTerminalReset) { PayGatewayTerminalCheckedInAgainAndTheTerminalReset(); }
TEST_F(ParameterEditorOnPostgres, PayGatewayTerminalCheckedInAgainAndTheTerminalReset) { PayGatewayTerminalCheckedInAgainAndTheTerminalReset(); }

// The printer boxes list the installed printers and take a typed name; the
// depot chooser lists the shop's depots; both write TAppInfo's keys.
void ParameterEditorTest::PrintersAndDepotAreTAppInfoKeys() {
  const QString ini = WexoAppPath() + QStringLiteral("/System.ini");
  // Removes what an earlier run may have stored, so that the boxes are tested with the keys
  // absent.
  for (const char* key : {"CheckOut", "Supplement", "ViewCard"})
    TIniFile(ini).DeleteKey(QStringLiteral("Printer"), QString::fromLatin1(key));
  TIniFile(ini).DeleteKey(QStringLiteral("DefaultDepotID"), QStringLiteral("DepotID"));
  // D9 belongs to shop 002 and must not be offered on a workstation of shop 001.
  Sql(QStringLiteral("DELETE FROM T_DEPOT; INSERT INTO T_DEPOT (F_ID, F_NAME, F_SHOPID) VALUES "
                     "('D1', '主仓', '001'), ('D2', '吧台', '001'), ('D9', '别店', '002')"));
  // Replaces the system's printer list, so that the counts below do not depend on the machine.
  SetInstalledPrinterSource([] { return QStringList{QStringLiteral("Kitchen"), QStringLiteral("Front")}; });
  {
    TSystemParameterEdiTForm form;
    auto* checkout = qobject_cast<QComboBox*>(form.LocalControls[QStringLiteral("CheckOut")]);
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->count(), 2);
    EXPECT_EQ(checkout->itemText(1), QStringLiteral("Front"));
    // An absent key leaves the box empty instead of selecting the first printer, which would look
    // like a choice somebody made.
    EXPECT_TRUE(checkout->currentText().isEmpty());
    EXPECT_EQ(form.cxlcbDepot->currentText(), QString());  // missing: empty, not "001"
    EXPECT_EQ(form.cxlcbDepot->count(), 3);                 // empty and the current shop's two
    checkout->setCurrentText(QStringLiteral("Front"));
    // "Typed" is not an installed printer; the box takes it as free text and it is stored as it
    // stands.
    qobject_cast<QComboBox*>(form.LocalControls[QStringLiteral("ViewCard")])->setCurrentText(QStringLiteral("Typed"));
    // Entries carry the depot id as their data, so the depot is picked by D2 and not by its name
    // or position.
    form.cxlcbDepot->setCurrentIndex(form.cxlcbDepot->findData(QStringLiteral("D2")));
    FAnswerer.Answer(ID::OK);
    form.SaveLocal();
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"保存成功!"));
  }
  // Reads the keys through the class the rest of the program uses, which proves that the form
  // writes the same sections and names.
  const TAppInfo app;
  EXPECT_EQ(app.CheckOutPrinter(), QStringLiteral("Front"));
  EXPECT_EQ(app.ViewCardPrinter(), QStringLiteral("Typed"));
  // This box was left alone, and saving it must not put a printer in it.
  EXPECT_EQ(app.SupplementPrinter(), QString());
  EXPECT_EQ(app.DefaultDeportID(), QStringLiteral("D2"));
  // A second form shows that the stored values find their way back into the boxes, the depot id D2
  // as its name.
  TSystemParameterEdiTForm again;
  EXPECT_EQ(qobject_cast<QComboBox*>(again.LocalControls[QStringLiteral("CheckOut")])->currentText(), QStringLiteral("Front"));
  EXPECT_EQ(again.cxlcbDepot->currentText(), QStringLiteral(u"吧台"));
  // Puts the normal printer source back, since the replacement would outlast this test.
  SetInstalledPrinterSource(nullptr);
}

TEST_F(ParameterEditorTest, PrintersAndDepotAreTAppInfoKeys) { PrintersAndDepotAreTAppInfoKeys(); }
TEST_F(ParameterEditorOnPostgres, PrintersAndDepotAreTAppInfoKeys) { PrintersAndDepotAreTAppInfoKeys(); }

// The workstation's settings show their captions in their groups, never
// the keys they are stored under.
TEST_F(ParameterEditorTest, LocalSettingsShowTheirCaptionsInTheirGroups) {
  TSystemParameterEdiTForm form;
  // Uses find rather than the index operator, which would add an empty entry to the form's own map
  // for an unknown key.
  const auto find = [&form](const QString& aKey) -> QWidget* {
    const auto it = form.LocalControls.find(aKey);
    return it == form.LocalControls.end() ? nullptr : it->second;
  };
  // A tick box carries its caption itself; other controls get theirs from the label of their row
  // in the form layout. If any link is absent the result is empty instead of a crash.
  const auto caption = [&find](const QString& aKey) {
    QWidget* control = find(aKey);
    if (auto* tick = qobject_cast<QCheckBox*>(control)) return tick->text();
    auto* rows = control ? qobject_cast<QFormLayout*>(control->parentWidget()->layout()) : nullptr;
    auto* label = rows ? qobject_cast<QLabel*>(rows->labelForField(control)) : nullptr;
    return label ? label->text() : QString();
  };
  // "-" means that the control is not directly inside a group box, which keeps it apart from a box
  // with an empty title, as expected for File.
  const auto group = [&find](const QString& aKey) {
    auto* box = find(aKey) ? qobject_cast<QGroupBox*>(find(aKey)->parentWidget()) : nullptr;
    return box ? box->title() : QStringLiteral("-");
  };
  const struct {
    const char* Key;
    const char16_t* Caption;
    const char16_t* Group;
  } cases[] = {
      {"IsLock", u"是否启用软件锁定", u"程序锁定"},
      {"LockSec", u"电脑未使用多少秒锁定", u"程序锁定"},
      {"WexoCallSmartFileName", u"呼叫铃文件名", u"自动运行"},
      {"File", u"地    址", u""},
      {"AutoBak", u"是否自动备份", u"升级,备份和提醒"},
      {"Port", u"端口号", u"小岚辅助服务器"},
      {"ViewCard", u"可视卡", u"打印机"},
      {"DepotID", u"", u"默认仓库"},
      {"RoomCallHintSec", u"提醒检查周期(秒)", u"房间呼叫和技师加钟提醒"},
      {"Monitor2", u"扩展屏2", u"扩展屏显示语音报钟内容"},
      {"IsCheckoutComputer", u"本机是收银电脑", u"收钱吧WebApi设置"},
  };
  for (const auto& c : cases) {
    const QString key = QString::fromLatin1(c.Key);
    // For DepotID the expected caption is empty, which an unknown key would give as well; there
    // the group check is what proves that the control exists.
    EXPECT_EQ(caption(key), QString::fromUtf16(c.Caption)) << c.Key;
    EXPECT_EQ(group(key), QString::fromUtf16(c.Group)) << c.Key;
  }
  // Goes over every control, not only the table above, so a setting added without a caption that
  // falls back on its key is caught.
  for (const auto& [key, widget] : form.LocalControls) EXPECT_NE(caption(key), key) << qPrintable(key);
}

// The gift offer's four shop parameters: those the shop has are saved,
// an unchanged window sends nothing.
void ParameterEditorTest::ConsumptiveGiftSavesTheParametersTheShopHas() {
  Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE) VALUES "
                     "('EnableConsumptiveGift', '001', '1', '返优惠', 0), "
                     "('ConsumptiveGiftStartDateTime', '001', '2026-12-01', '开始', 0), "
                     "('ConsumptiveGiftEndtDateTime', '001', '2026-12-31', '结束', 0)"));
  // The rows were inserted behind the program's back, so the record is set to the same values by
  // hand before the form is built.
  ShopParameter.EnableConsumptiveGift = true;
  ShopParameter.ConsumptiveGiftStartDateTime = QStringLiteral("2026-12-01");
  ShopParameter.ConsumptiveGiftEndtDateTime = QStringLiteral("2026-12-31");
  TConsumptiveGiftForm form;
  EXPECT_TRUE(form.chkEnableConsumptiveGift->isChecked());
  EXPECT_EQ(form.cxdeEndTime->date(), QDate(2026, 12, 31));
  // No reply is queued at this point, because an unchanged window opens no message box.
  EXPECT_FALSE(form.SaveGift());  // nothing changed: nothing sent, nothing shown
  form.chkEnableConsumptiveGift->setChecked(false);
  form.cxdeEndTime->setDate(QDate(2027, 1, 15));
  // This shop has no row for the time point, so the change must be dropped without stopping the
  // others from being saved.
  form.cxteTimeNode->setTime(QTime(22, 0));
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(form.SaveGift());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"保存成功！"));
  // The pattern also matches ConsumptiveGiftTimeNode, so a row wrongly created for it would show
  // up in the result.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID || '=' || F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND "
                                  "F_ID LIKE '%Consumptive%' ORDER BY F_ID")),
            QStringLiteral("ConsumptiveGiftEndtDateTime=2027-01-15 ConsumptiveGiftStartDateTime=2026-12-01 "
                           "EnableConsumptiveGift=0"));
  EXPECT_FALSE(ShopParameter.EnableConsumptiveGift);  // the workstation's record refreshed
}

TEST_F(ParameterEditorTest, ConsumptiveGiftSavesTheParametersTheShopHas) { ConsumptiveGiftSavesTheParametersTheShopHas(); }
TEST_F(ParameterEditorOnPostgres, ConsumptiveGiftSavesTheParametersTheShopHas) { ConsumptiveGiftSavesTheParametersTheShopHas(); }

// A shop whose gift offer was never set: the boxes stand empty, an unchanged
// window sends nothing, and switching the offer on leaves the period unset
// (the boxes' lowest date and midnight were stored as the period).
void ParameterEditorTest::ConsumptiveGiftLeavesUnsetParametersUnset() {
  // All four rows exist but are empty. They are empty strings and not NULL, which would make the
  // joined F_ID || '=' || F_VALUE NULL as well.
  Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE) VALUES "
                     "('EnableConsumptiveGift', '001', '0', '返优惠', 0), "
                     "('ConsumptiveGiftStartDateTime', '001', '', '开始', 0), "
                     "('ConsumptiveGiftEndtDateTime', '001', '', '结束', 0), "
                     "('ConsumptiveGiftTimeNode', '001', '', '时间点', 0)"));
  ShopParameter.EnableConsumptiveGift = false;
  ShopParameter.ConsumptiveGiftStartDateTime.clear();
  ShopParameter.ConsumptiveGiftEndtDateTime.clear();
  ShopParameter.ConsumptiveGiftTimeNode.clear();
  TConsumptiveGiftForm form;
  // Trimmed, so that a date box showing only blanks counts as empty.
  EXPECT_EQ(form.cxdeStartTime->text().trimmed(), QString());
  EXPECT_EQ(form.cxdeEndTime->text().trimmed(), QString());
  EXPECT_FALSE(form.SaveGift());
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());
  // Kept in a variable because the stored state is compared after each of the two saves.
  const QString stored = QStringLiteral(
      "SELECT F_ID || '=' || F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID LIKE '%Consumptive%' "
      "ORDER BY F_ID");
  form.chkEnableConsumptiveGift->setChecked(true);
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(form.SaveGift());
  // Only the switch has changed; nothing follows the equals sign of the three period parameters,
  // so their boxes sent no date or time.
  EXPECT_EQ(Joined(stored), QStringLiteral("ConsumptiveGiftEndtDateTime= ConsumptiveGiftStartDateTime= ConsumptiveGiftTimeNode= "
                                        "EnableConsumptiveGift=1"));
  // Dates and a time point typed in are stored as shown.
  form.cxdeStartTime->setDate(QDate(2027, 1, 5));
  // Half a minute past midnight differs from the box's lowest time only in its seconds, so it must
  // be neither taken for unset nor cut to minutes.
  form.cxteTimeNode->setTime(QTime(0, 0, 30));
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(form.SaveGift());
  EXPECT_EQ(Joined(stored), QStringLiteral("ConsumptiveGiftEndtDateTime= ConsumptiveGiftStartDateTime=2027-01-05 "
                                        "ConsumptiveGiftTimeNode=00:00:30 EnableConsumptiveGift=1"));
}

TEST_F(ParameterEditorTest, ConsumptiveGiftLeavesUnsetParametersUnset) { ConsumptiveGiftLeavesUnsetParametersUnset(); }
TEST_F(ParameterEditorOnPostgres, ConsumptiveGiftLeavesUnsetParametersUnset) { ConsumptiveGiftLeavesUnsetParametersUnset(); }

}  // namespace
