// The room devices' set-up lists on the in-process server: call types and
// call bells; saves number new rows, a refused save keeps the changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "devices/forms/call_setup_forms.h"
#include "devices/forms/external_voice_form.h"
#include "devices/forms/smart_setup_forms.h"
#include "devices/room_device_lists.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Walks the set-up lists for call types, bells, devices, adapters and external voices as an
// operator would: adding rows, typing into grids or edit groups, and saving. Results are read
// twice, from the form's client data set and from the database, since a row lives in the data set
// until the save sends it. A trigger that refuses inserts makes a save fail on demand, and the
// tests then check that the unsaved row is still there. The name and address helpers behind the
// lists are checked without a form. The batch handling of devices also runs on PostgreSQL.
class RoomDeviceSetupTest : public TDevicesTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void DevicesAreAddedOneByOneAndInBatchesAndChangedTogether();
  // Every insert into aTable refused by the database while it lives.
  struct TRefusal {
    // The trigger is written in SQLite's dialect, so the tests that use it run on the SQLite
    // fixture. The table's name is part of the trigger's name, which keeps refusals of different
    // tables apart.
    explicit TRefusal(const char* aTable) : Table(QLatin1String(aTable)) {
      FFixture->Server().Database().Exec(
          QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(Table),
          {});
    }
    // Drops the trigger at the end of the scope, even when an ASSERT leaves the test early; left
    // behind, it would refuse the inserts of later tests.
    ~TRefusal() { FFixture->Server().Database().Exec(QStringLiteral("DROP TRIGGER refuse_%1").arg(Table), {}); }
    QString Table;
  };
  // Edit is called just for a row that is being browsed; a row newly added is already open for
  // typing. SetText takes the text as an operator types it, so a field may turn it into another
  // stored value, such as room 102 into 001-R102.
  static void Set(TClientDataSet* d, const char* aField, const QString& aText) {
    if (d->State() == dsBrowse) d->Edit();
    d->FieldByName(QLatin1String(aField))->SetText(aText);
  }
};

// Saves one call type, then has the database refuse a second, to compare what each save leaves in
// the data set.
TEST_F(RoomDeviceSetupTest, CallTypesAreNumberedWhenSavedAndARefusedSaveKeepsTheChanges) {
  Sql(QStringLiteral("DELETE FROM T_CALL;"));
  TDialogAnswerer answerer;
  TCallSetUpForm f;
  f.HintMilliseconds = 1;
  EXPECT_EQ(f.SelectedShop(), QStringLiteral("001"));
  f.bbtnSave->click();  // nothing to save: nothing is said
  f.bbtnAdd->click();
  // The new row belongs to the shop selected in the form.
  EXPECT_EQ(f.cdsCall->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  Set(f.cdsCall, "F_SHOWNAME", QStringLiteral("呼叫服务"));
  Set(f.cdsCall, "F_TYPE", QStringLiteral("01"));
  Set(f.cdsCall, "F_SOUNDMSG", QStringLiteral("[房间号]呼叫服务"));
  Set(f.cdsCall, "F_CALLBELLADRESS", QStringLiteral("001"));
  f.bbtnSave->click();
  EXPECT_EQ(f.cdsCall->ChangeCount(), 0);
  // The saved row has its positive number in the data set too, without a reload.
  EXPECT_GT(f.cdsCall->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOWNAME || '|' || F_TYPE || '|' || F_SOUNDMSG || '|' || F_CALLBELLADRESS "
                               "FROM T_CALL WHERE F_SHOPID = '001' AND F_AUTOID > 0")),
            QStringLiteral("呼叫服务|01|[房间号]呼叫服务|001"));

  // Created after the first save, so that save goes through and the next one meets the refusal.
  TRefusal refusal("T_CALL");
  f.bbtnAdd->click();
  Set(f.cdsCall, "F_SHOWNAME", QStringLiteral("催单"));
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！"))) << answerer.Last().text.toStdString();
  // The failed row still counts as a change and can be saved again, while the table keeps the one
  // row from before.
  EXPECT_GT(f.cdsCall->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALL")), QStringLiteral("1"));
}

// Adds bells in a batch, then changes and adds single ones; the row left current by one step
// supplies the room for the next.
TEST_F(RoomDeviceSetupTest, BellsTakeTheirRoomByDisplayNumberAndAreAddedInBatches) {
  Sql(QStringLiteral("DELETE FROM T_XUNLING;"));
  TDialogAnswerer answerer;
  TXunLingSetUpForm f;
  f.HintMilliseconds = 1;
  f.btnBatch->click();
  // The list is locked while the batch panel is open and free again after its cancel button.
  EXPECT_FALSE(f.grid->isEnabled());
  EXPECT_EQ(f.edtLength->text(), QStringLiteral("3"));
  f.edtStart->setText(QStringLiteral("7"));
  f.edtCount->setText(QStringLiteral("2"));
  // The message about the missing room is the one dialog expected; the two batches that follow
  // must not need an answer.
  answerer.Answer(ID::OK);
  f.btnBatchOK->click();  // no room chosen
  EXPECT_EQ(answerer.Last().text, QStringLiteral("请选择映射的房间!"));
  f.cbbBatchRoom->setCurrentIndex(f.cbbBatchRoom->findText(QStringLiteral("101")));
  f.btnBatchOK->click();
  f.btnBatchOK->click();  // the same numbers of the room are skipped
  // Start 7 and count 2 give 007 and 008. The second run finds both present and adds nothing, so
  // two rows remain, not four.
  EXPECT_EQ(ColumnValues(f.cdsXunling, QStringLiteral("F_LINGID")), (QStringList{"007", "008"}));
  EXPECT_EQ(ColumnValues(f.cdsXunling, QStringLiteral("F_ROOMID")), (QStringList{"001-R101", "001-R101"}));
  // The batch reads the room's id as the receiving number: not a number, 0.
  EXPECT_EQ(ColumnValues(f.cdsXunling, QStringLiteral("F_SMARTADDRESS")), (QStringList{"0", "0"}));
  f.btnBatchCancel->click();
  EXPECT_TRUE(f.grid->isEnabled());

  // A typed display number stores the room and its receiving number; an
  // unknown one changes nothing.
  Set(f.cdsXunling, "F_ROOMID", QStringLiteral("102"));
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("001-R102"));
  // The field stores the room's id but shows its display number; reading it as a string gives the
  // id.
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->DisplayText(), QStringLiteral("102"));
  // Typing the room also fills the receiving number, 102, where the batch had left 0.
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_SMARTADDRESS"))->AsInteger(), 102);
  Set(f.cdsXunling, "F_ROOMID", QStringLiteral("999"));
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("001-R102"));
  f.cdsXunling->Post();

  // A new bell takes the current row's room.
  f.bbtnAdd->click();
  // The current row was 008 with room 102, and the new bell copies both the room and its receiving
  // number.
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("001-R102"));
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_SMARTADDRESS"))->AsInteger(), 102);
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  Set(f.cdsXunling, "F_LINGID", QStringLiteral("020"));
  f.bbtnSave->click();
  // The inner SELECT sorts the rows before GROUP_CONCAT, a SQLite function, joins them. 007 was
  // not edited and still has room 101 with receiving number 0.
  EXPECT_EQ(One(QStringLiteral("SELECT GROUP_CONCAT(F_LINGID || ':' || F_ROOMID || ':' || F_SMARTADDRESS, ',') FROM "
                               "(SELECT * FROM T_XUNLING WHERE F_AUTOID > 0 ORDER BY F_LINGID)")),
            QStringLiteral("007:001-R101:0,008:001-R102:102,020:001-R102:102"));
}

// Checks the lookups between numbers and names in both directions, with values outside the lists.
TEST(SmartDeviceLists, CategoriesKindsAndBatchAddresses) {
  EXPECT_EQ(SmartDeviceCategoryName(1), QStringLiteral("上钟"));
  EXPECT_EQ(SmartDeviceCategoryName(17), QStringLiteral("手牌回收"));
  // 17 is the last category with a name checked here; a number without one reads 未知, and a name
  // without a number gives 0.
  EXPECT_EQ(SmartDeviceCategoryName(18), QStringLiteral("未知"));
  EXPECT_EQ(GetTypeID(QStringLiteral("房间录单")), 4);
  EXPECT_EQ(GetTypeID(QStringLiteral("大堂")), 0);
  EXPECT_EQ(CanAdapterTypeName(17), QStringLiteral("NetCAN"));
  // An adapter number without a type gives an empty name, not 未知 as the categories do.
  EXPECT_EQ(CanAdapterTypeName(5), QString());
  EXPECT_EQ(CanAdapterTypeID(QStringLiteral("USBCAN-I")), 3);
  // Start 101 and amount 5 cover 101 to 105. 103 is present and is left out without a replacement,
  // so four addresses come back.
  EXPECT_EQ(SmartBatchAddresses(QStringLiteral("101"), QStringLiteral("5"), {"103"}),
            (QStringList{"101", "102", "104", "105"}));
  // A blank start and one that is not all digits are refused with an exception, not with an empty
  // list.
  EXPECT_THROW(SmartBatchAddresses(QStringLiteral(" "), QStringLiteral("5"), {}), std::exception);
  EXPECT_THROW(SmartBatchAddresses(QStringLiteral("1a"), QStringLiteral("5"), {}), std::exception);
}

}  // namespace

namespace {

using RoomDeviceSetupOnPostgres = DevicesOnPostgres<RoomDeviceSetupTest>;

// Adds devices in a batch, changes the whole list at once, then moves a room from one device to
// another. Each step works on the rows the step before left.
void RoomDeviceSetupTest::DevicesAreAddedOneByOneAndInBatchesAndChangedTogether() {
  TDialogAnswerer answerer;
  TSmartSetUpForm f;
  f.HintMilliseconds = 1;
  TClientDataSet* d = f.cdsSmart;
  ASSERT_GE(d->RecordCount(), 10);  // the demo shop's devices 101 to 110
  // Batch addition skips the addresses listed.
  f.btnBatchAdd->click();
  EXPECT_FALSE(f.grid->isEnabled());
  // Called directly, not through the button, so that the exception reaches EXPECT_THROW.
  EXPECT_THROW(f.BatchAdd(), std::exception);  // start and amount empty
  f.edtStart->setText(QStringLiteral("108"));
  f.edtCount->setText(QStringLiteral("5"));
  f.cbbCAN->setCurrentIndex(1);
  // The combo box shows a name and holds the adapter's id as its data; the id is what the new rows
  // must store.
  const QString can = f.cbbCAN->currentData().toString();
  f.btnAddOK->click();
  const QStringList addresses = ColumnValues(d, QStringLiteral("F_ADDRESS"));
  // 108 and 5 cover 108 to 112. The demo shop has devices up to 110, so 111 and 112 are added at
  // the end.
  EXPECT_EQ(addresses.mid(addresses.size() - 2), (QStringList{"111", "112"}));
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral("4"));  // none chosen: 房间录单
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_TYPE"))->DisplayText(), QStringLiteral("房间录单"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_SMARTTYPE"))->AsString(), QStringLiteral("CLK"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_CANListID"))->AsString(), can);
  EXPECT_TRUE(d->FieldByName(QStringLiteral("F_IP"))->IsNull());
  // A new device has its id before it is saved.
  EXPECT_FALSE(d->FieldByName(QStringLiteral("F_ID"))->AsString().isEmpty());
  f.btnAddCancel->click();

  // A batch change writes the fields given; a name of no category writes 0.
  f.btnBatchChange->click();
  f.edtChangeIP->setText(QStringLiteral("10.0.0.9"));
  // The text is typed, not picked from the list. GetTypeID finds no category for 大堂, so 0 is
  // stored and shown as 未知.
  f.cbbChangeType->setEditText(QStringLiteral("大堂"));
  f.btnChangeOK->click();
  EXPECT_FALSE(f.pnlBatchChange->isVisible());
  // The address must be in each row of the list, not just in the current one.
  EXPECT_EQ(ColumnValues(d, QStringLiteral("F_IP")).count(QStringLiteral("10.0.0.9")), d->RecordCount());
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_TYPE"))->DisplayText(), QStringLiteral("未知"));
  f.bbtnSave->click();
  // One row of text checks three things in the database: the number of rows, the type 0 and the
  // new address.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) || ':' || MIN(F_TYPE) || ':' || MAX(F_IP) FROM T_SMARTLIST WHERE F_SHOPID = '001'")),
            QString::number(d->RecordCount()) + QStringLiteral(":0:10.0.0.9"));
  EXPECT_THROW(f.Save(), std::exception);  // nothing changed

  // One device: a cleared room stores no value, so the room has no device.
  d->Locate(QStringLiteral("F_ADDRESS"), ::Variant(QStringLiteral("101")));
  // An empty text must be stored as NULL, so that a search for the room no longer finds device
  // 101.
  Set(d, "F_ROOMID", QString());
  d->Post();
  f.bbtnAdd->click();  // remembers the current row's values first
  // The new row starts with values of the row that was current, among them the IP address from the
  // batch change.
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_IP"))->AsString(), QStringLiteral("10.0.0.9"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_COMID"))->AsInteger(), 1);
  Set(d, "F_ADDRESS", QStringLiteral("120"));
  Set(d, "F_ROOMID", QStringLiteral("101"));
  f.bbtnSave->click();
  // Room 101 now belongs to device 120 alone, since device 101 gave it up in the same save.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) || ':' || MIN(F_ADDRESS) FROM T_SMARTLIST WHERE F_ROOMID = '001-R101'")),
            QStringLiteral("1:120"));
  // COALESCE makes the NULL readable: without it the joined or returned text could not be told
  // from an empty one.
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_ROOMID, 'null') FROM T_SMARTLIST WHERE F_ADDRESS = '101'")),
            QStringLiteral("null"));
}

TEST_F(RoomDeviceSetupTest, DevicesAreAddedOneByOneAndInBatchesAndChangedTogether) { DevicesAreAddedOneByOneAndInBatchesAndChangedTogether(); }
// The same body on PostgreSQL. Its SQL keeps to what both databases understand, such as COALESCE,
// MIN and the || operator.
TEST_F(RoomDeviceSetupOnPostgres, DevicesAreAddedOneByOneAndInBatchesAndChangedTogether) { DevicesAreAddedOneByOneAndInBatchesAndChangedTogether(); }

// Chooses an adapter type while the row is still new, and checks that the choice, not the default,
// reaches the database.
TEST_F(RoomDeviceSetupTest, AnAdapterTypeChosenBeforeTheFirstSaveIsStored) {
  TDialogAnswerer answerer;
  TCanSetUpForm f;
  f.HintMilliseconds = 1;
  f.bbtnAdd->click();
  // The combo box shows no choice although the field already holds its default of 4.
  EXPECT_EQ(f.cbbType->currentIndex(), -1);
  EXPECT_EQ(f.cdsCAN->FieldByName(QStringLiteral("F_TYPE"))->AsInteger(), 4);
  // Read before the save and used to find the row afterwards, so the adapter keeps this number
  // when it is saved.
  const int id = f.cdsCAN->FieldByName(QStringLiteral("F_AutoID"))->AsInteger();
  f.cbbType->setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is sent by
  // hand.
  emit f.cbbType->activated(2);
  f.bbtnSave->click();
  // Entry 2 of the combo box is stored as 17, the number of NetCAN; the address 0 and the shop
  // come from the defaults.
  EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE || ':' || F_CANADDRESS || ':' || F_SHOPID FROM T_CANLIST WHERE F_AutoID = %1").arg(id)),
            QStringLiteral("17:0:001"));
  // The next adapter takes the type of the last save.
  f.bbtnAdd->click();
  // The type is now remembered: this row starts with NetCAN, where the first one started with 4.
  EXPECT_EQ(f.cdsCAN->FieldByName(QStringLiteral("F_TYPE"))->DisplayText(), QStringLiteral("NetCAN"));
  TRefusal refusal("T_CANLIST");
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  EXPECT_GT(f.cdsCAN->ChangeCount(), 0);
}

}  // namespace

namespace {

// Types into the edit groups beside the lists instead of the grid cells. The controls are looked
// up by object name, so renaming one in a form breaks the lookup here.
TEST_F(RoomDeviceSetupTest, CallTypesAndBellsAreEditedInTheirEditGroups) {
  Sql(QStringLiteral("DELETE FROM T_CALL; DELETE FROM T_XUNLING;"));
  TDialogAnswerer answerer;
  {
    TCallSetUpForm f;
    f.HintMilliseconds = 1;
    auto* name = f.findChild<QLineEdit*>(QStringLiteral("edtShowName"));
    auto* code = f.findChild<QLineEdit*>(QStringLiteral("edtCallType"));
    auto* shop = f.findChild<QComboBox*>(QStringLiteral("cbbRowShop"));
    ASSERT_TRUE(name && code && shop);
    // With no row there is nothing to edit, so the group is disabled until a row is added.
    EXPECT_FALSE(name->isEnabled());  // no rows yet
    f.bbtnAdd->click();
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(shop->currentData().toString(), QStringLiteral("001"));
    EXPECT_EQ(shop->isEnabled(), f.cbbShop->isEnabled());
    name->setText(QStringLiteral("加水"));
    // setText does not emit textEdited, which Qt sends for typing alone, so it is emitted by hand.
    emit name->textEdited(name->text());
    code->setText(QStringLiteral("02"));
    emit code->textEdited(code->text());
    f.bbtnSave->click();
    EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE FROM T_CALL WHERE F_SHOWNAME = '加水' AND F_AUTOID > 0")), QStringLiteral("02"));
    // The row was saved before, so this save must update it. The query below finds it by its name
    // with the new type.
    code->setText(QStringLiteral("03"));
    emit code->textEdited(code->text());
    f.bbtnSave->click();
    EXPECT_EQ(One(QStringLiteral("SELECT F_TYPE FROM T_CALL WHERE F_SHOWNAME = '加水'")), QStringLiteral("03"));
  }
  TXunLingSetUpForm f;
  f.HintMilliseconds = 1;
  auto* ling = f.findChild<QLineEdit*>(QStringLiteral("edtLingID"));
  auto* room = f.findChild<QComboBox*>(QStringLiteral("cbbRoom"));
  ASSERT_TRUE(ling && room);
  f.bbtnAdd->click();
  ling->setText(QStringLiteral("007"));
  emit ling->textEdited(ling->text());
  const int index = room->findText(QStringLiteral("103"));
  // ASSERT, because an index of -1 would make the lines below choose no room at all.
  ASSERT_GE(index, 0);
  room->setCurrentIndex(index);
  emit room->activated(index);
  f.bbtnSave->click();
  // The combo box lists display numbers; choosing 103 stores the room's id.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_XUNLING WHERE F_LINGID = '007'")), QStringLiteral("001-R103"));
  EXPECT_EQ(room->currentText(), QStringLiteral("103"));
  // A refused save keeps the bell typed in the group.
  TRefusal refusal("T_XUNLING");
  f.bbtnAdd->click();
  EXPECT_EQ(room->currentText(), QStringLiteral("103"));  // the last saved room
  ling->setText(QStringLiteral("008"));
  emit ling->textEdited(ling->text());
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // The typed number is still in the data set after the refusal, so the operator can save again
  // without typing it anew.
  EXPECT_EQ(f.cdsXunling->FieldByName(QStringLiteral("F_LINGID"))->AsString(), QStringLiteral("008"));
}

// Follows one device, address 130, through adding, editing and clearing, then has the save of a
// second device refused.
TEST_F(RoomDeviceSetupTest, DevicesAreAddedAndEditedInTheEditGroup) {
  TDialogAnswerer answerer;
  TSmartSetUpForm f;
  f.HintMilliseconds = 1;
  TClientDataSet* d = f.cdsSmart;
  // Picks an entry as a user does: selects it, then sends activated, which a selection made by
  // code does not emit. An ASSERT that fails in here ends the lambda, not the test.
  auto choose = [](QComboBox* aCombo, const QString& aText) {
    const int index = aCombo->findText(aText);
    ASSERT_GE(index, 0) << aText.toStdString();
    aCombo->setCurrentIndex(index);
    emit aCombo->activated(index);
  };
  auto* address = f.findChild<QLineEdit*>(QStringLiteral("edtAddress"));
  auto* ip = f.findChild<QLineEdit*>(QStringLiteral("edtRowIP"));
  auto* remark = f.findChild<QLineEdit*>(QStringLiteral("edtRemark"));
  auto* room = f.findChild<QComboBox*>(QStringLiteral("cbbRoom"));
  auto* category = f.findChild<QComboBox*>(QStringLiteral("cbbRowType"));
  auto* model = f.findChild<QComboBox*>(QStringLiteral("cbbRowSmartType"));
  ASSERT_TRUE(address && ip && remark && room && category && model);

  // A new device typed and chosen in the group.
  f.bbtnAdd->click();
  EXPECT_EQ(address->text(), QString());
  EXPECT_TRUE(room->currentText().isEmpty());
  TypeText(address, QStringLiteral("130"));
  choose(room, QStringLiteral("102"));
  choose(category, QStringLiteral("卫生间"));
  choose(model, QStringLiteral("CL"));
  // A new row can bring along the IP address of the current one; emptying the box makes sure that
  // NULL is stored.
  TypeText(ip, QString());
  f.bbtnSave->click();
  const QString row = QStringLiteral(
      "SELECT COALESCE(F_ROOMID, 'null') || ':' || F_TYPE || ':' || F_SMARTTYPE || ':' || COALESCE(F_IP, 'null') || ':' "
      "|| COALESCE(F_REMARK, '') FROM T_SMARTLIST WHERE F_ADDRESS = '130'");
  // 卫生间 is stored as its category number, 8, and the emptied address as NULL.
  EXPECT_EQ(One(row), QStringLiteral("001-R102:8:CL:null:"));

  // The group shows the current row; the empty room clears it.
  d->First();
  // The step to the first row before this makes the group show another device, so the values below
  // are filled in again by the move.
  ASSERT_TRUE(d->Locate(QStringLiteral("F_ADDRESS"), ::Variant(QStringLiteral("130"))));
  EXPECT_EQ(room->currentText(), QStringLiteral("102"));
  EXPECT_EQ(category->currentText(), QStringLiteral("卫生间"));
  TypeText(remark, QStringLiteral("门口"));
  // The entry with an empty text clears the room.
  choose(room, QString());
  f.bbtnSave->click();
  // Room and remark have changed, the category and model are as before: editing the group wrote
  // just the two fields touched.
  EXPECT_EQ(One(row), QStringLiteral("null:8:CL:null:门口"));

  // The room type is chosen by name among the shop's and stored by id;
  // the empty entry clears it.
  auto* roomType = f.findChild<QComboBox*>(QStringLiteral("cbbRoomType"));
  ASSERT_TRUE(roomType);
  // Four entries: the empty one and three room types.
  EXPECT_EQ(roomType->count(), 4);
  EXPECT_EQ(roomType->itemText(3), QStringLiteral("VIP房"));
  const QString roomTypeRow = QStringLiteral("SELECT COALESCE(F_ROOMTYPEID, 'null') FROM T_SMARTLIST WHERE F_ADDRESS = '130'");
  choose(roomType, QStringLiteral("双人房"));
  f.bbtnSave->click();
  EXPECT_EQ(One(roomTypeRow), QStringLiteral("001-DT2"));
  // Loads the list anew, so the room type shown afterwards comes from the database. The device
  // must be located again because the reload may leave another row current.
  f.bbtnRefresh->click();
  ASSERT_TRUE(d->Locate(QStringLiteral("F_ADDRESS"), ::Variant(QStringLiteral("130"))));
  EXPECT_EQ(roomType->currentText(), QStringLiteral("双人房"));
  choose(roomType, QString());
  f.bbtnSave->click();
  EXPECT_EQ(One(roomTypeRow), QStringLiteral("null"));

  // A refused save keeps what was typed.
  TRefusal refusal("T_SMARTLIST");
  f.bbtnAdd->click();
  TypeText(address, QStringLiteral("131"));
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // The address is still in the data set, while the count below shows that nothing reached the
  // table.
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_ADDRESS"))->AsString(), QStringLiteral("131"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SMARTLIST WHERE F_ADDRESS = '131'")), QStringLiteral("0"));
}

// Adds an adapter through the edit group, returns to it from another row, and tries a channel that
// is no number.
TEST_F(RoomDeviceSetupTest, AdaptersAreAddedAndEditedInTheEditGroup) {
  TDialogAnswerer answerer;
  TCanSetUpForm f;
  f.HintMilliseconds = 1;
  auto* address = f.findChild<QLineEdit*>(QStringLiteral("edtCANAddress"));
  auto* channel = f.findChild<QLineEdit*>(QStringLiteral("edtChannel"));
  ASSERT_TRUE(address && channel);
  EXPECT_FALSE(f.gbEdit->isHidden());
  EXPECT_EQ(f.gbEdit->title(), QStringLiteral("信息编辑"));
  // A new row shows its defaults; typed values are what is saved.
  f.bbtnAdd->click();
  EXPECT_EQ(address->text(), QStringLiteral("0"));
  EXPECT_EQ(channel->text(), QStringLiteral("0"));
  // Taken from the new row before its save; the query below uses it to read this adapter alone.
  const int id = f.cdsCAN->FieldByName(QStringLiteral("F_AutoID"))->AsInteger();
  address->setText(QStringLiteral("192.168.1.7"));
  emit address->textEdited(address->text());
  channel->setText(QStringLiteral("1"));
  emit channel->textEdited(channel->text());
  f.bbtnSave->click();
  const QString row = QStringLiteral("SELECT F_CANADDRESS || ':' || F_CHANNEL FROM T_CANLIST WHERE F_AutoID = %1").arg(id);
  EXPECT_EQ(One(row), QStringLiteral("192.168.1.7:1"));

  // The group follows the current row; editing it changes that row only.
  f.cdsCAN->First();
  // Moving in the data set refills the group, here with the values of the first adapter.
  EXPECT_EQ(address->text(), f.cdsCAN->FieldByName(QStringLiteral("F_CANADDRESS"))->AsString());
  ASSERT_TRUE(f.cdsCAN->Locate(QStringLiteral("F_AutoID"), ::Variant(id)));
  EXPECT_EQ(address->text(), QStringLiteral("192.168.1.7"));
  channel->setText(QStringLiteral("0"));
  emit channel->textEdited(channel->text());
  f.bbtnSave->click();
  // The address typed earlier is unchanged; just the channel went back from 1 to 0.
  EXPECT_EQ(One(row), QStringLiteral("192.168.1.7:0"));

  // A text that is no number is refused and the field keeps its value.
  channel->setText(QStringLiteral("x"));
  emit channel->textEdited(channel->text());
  EXPECT_EQ(f.cdsCAN->FieldByName(QStringLiteral("F_CHANNEL"))->AsInteger(), 0);
  // The box is put back to the field's value, so it does not go on showing an x that is not
  // stored.
  EXPECT_EQ(channel->text(), QStringLiteral("0"));
  f.bbtnCancel->click();

  // A refused save keeps the row typed in the group.
  TRefusal refusal("T_CANLIST");
  f.bbtnAdd->click();
  address->setText(QStringLiteral("10.1.1.1"));
  emit address->textEdited(address->text());
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // The address is checked in the field and in the box, since either could have been reset by the
  // failed save.
  EXPECT_EQ(f.cdsCAN->FieldByName(QStringLiteral("F_CANADDRESS"))->AsString(), QStringLiteral("10.1.1.1"));
  EXPECT_EQ(address->text(), QStringLiteral("10.1.1.1"));
}

// Builds a small goods table in memory with one marked and one unmarked item.
TEST(SmartVoiceFlows, ItemsMarkedForTheUnitAddThreeFlowsEach) {
  TClientDataSet goods;
  goods.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  goods.FieldDefs().Add(QStringLiteral("F_ISEXTERNALSOUND"), ftInteger);
  // The columns must be defined before this call, and records can be appended after it.
  goods.CreateDataSet();
  goods.AppendRecord({::Variant(QStringLiteral("足浴")), ::Variant(1)});
  goods.AppendRecord({::Variant(QStringLiteral("绿茶")), ::Variant(0)});
  const QStringList flows = SmartVoiceFlowNames(&goods);
  // Seven fixed flows and three for 足浴, which is marked 1, make ten. 绿茶 is marked 0 and adds none.
  EXPECT_EQ(flows.size(), 10);
  // Position 6 is the last fixed flow; the three of the marked item follow it.
  EXPECT_EQ(flows.mid(6), (QStringList{"加茶水", "起钟-足浴", "自定流程-足浴", "加茶水-足浴"}));
  // Without a goods list the seven fixed flows are still offered.
  EXPECT_EQ(SmartVoiceFlowNames(nullptr).size(), 7);
}

// Enter moves on from the grid of the call, bell, device and adapter lists.
TEST_F(RoomDeviceSetupTest, EnterMovesOnFromTheListGrids) {
  // Each entry holds a function that makes the form, so the helper can build the forms itself, one
  // by one.
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"call types", [] { return std::make_unique<TCallSetUpForm>(); }},
      {"call bells", [] { return std::make_unique<TXunLingSetUpForm>(); }},
      {"devices", [] { return std::make_unique<TSmartSetUpForm>(); }},
      {"adapters", [] { return std::make_unique<TCanSetUpForm>(); }},
  });
  // A room typed into a bell's cell is taken as Enter moves on.
  Sql(QStringLiteral("DELETE FROM T_XUNLING;"));
  TXunLingSetUpForm bells;
  bells.show();
  // Keyboard focus belongs to the active window; without this, focusWidget() below may not return
  // the cell's editor.
  QApplication::setActiveWindow(&bells);
  bells.bbtnAdd->click();
  bells.grid->setFocus();
  // The table was emptied, so the added bell is row 0. The column is looked up by field name and
  // does not depend on the order of the columns.
  bells.grid->edit(bells.Model()->index(0, bells.Model()->ColumnOf(QStringLiteral("F_ROOMID"))));
  // Opening the cell gives the focus to its editor, which is how the editor is found for typing.
  QWidget* cell = QApplication::focusWidget();
  ASSERT_TRUE(cell && bells.grid->isAncestorOf(cell));
  QTest::keyClicks(cell, QStringLiteral("102"));
  QTest::keyClick(cell, Qt::Key_Return);
  // Enter stored the typed number as the room's id, so the text was taken before the focus left
  // the grid.
  EXPECT_EQ(bells.cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("001-R102"));
  EXPECT_FALSE(bells.grid->isAncestorOf(QApplication::focusWidget()));
}

// Adds one voice row with an unticked speaker and saves it, then has the next one refused.
TEST_F(RoomDeviceSetupTest, SmartVoiceRowsAreNumberedWhenSavedAndARefusalKeepsThem) {
  TDialogAnswerer answerer;
  TExternalVoiceForm f;
  f.HintMilliseconds = 1;
  TClientDataSet* d = f.cdsExternalVoice;
  EXPECT_THROW(f.Editor().SaveData(), std::exception);  // nothing changed
  // Enter moves to the next control, from the list too.
  f.show();
  EXPECT_TRUE(EnterMovesOnFrom(f.cbbFlow));
  EXPECT_TRUE(EnterMovesOnFrom(f.grid));
  f.bbtnAdd->click();
  // An unsaved row has a negative number; the save replaces it, which the query for F_AUTOID > 0
  // below relies on.
  EXPECT_LT(d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), 0);
  EXPECT_EQ(d->FieldByName(QStringLiteral("F_ISEXTERNAL"))->DisplayText(), QStringLiteral("√"));
  emit f.cbbFlow->textActivated(QStringLiteral("起钟"));
  d->FieldByName(QStringLiteral("F_FILEINDEX"))->SetAsInteger(3);
  // Clearing the tick stores 2, not 0 or NULL, so the row reads 起钟:3:2:1:001 when it is saved.
  d->FieldByName(QStringLiteral("F_ISEXTERNAL"))->SetText(QString());  // cleared: 2
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_FLOWNAME || ':' || F_FILEINDEX || ':' || F_ISEXTERNAL || ':' || F_ISSENDVOICE || ':' "
                               "|| F_SHOPID FROM T_SMARTEXTERNALVOICE WHERE F_AUTOID > 0")),
            QStringLiteral("起钟:3:2:1:001"));
  TRefusal refusal("T_SMARTEXTERNALVOICE");
  f.bbtnAdd->click();
  emit f.cbbFlow->textActivated(QStringLiteral("开单"));
  d->FieldByName(QStringLiteral("F_FILEINDEX"))->SetAsInteger(4);
  answerer.Answer(ID::OK);
  f.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // The refused row is still waiting as a change.
  EXPECT_GT(d->ChangeCount(), 0);
}


// Fills the three groups for one row, adds a second, and moves between them to check that the
// controls show and change the current row.
TEST_F(RoomDeviceSetupTest, SmartVoiceRowsAreEditedInTheirThreeGroups) {
  Sql(QStringLiteral("DELETE FROM T_SMARTEXTERNALVOICE;"));
  TDialogAnswerer answerer;
  TExternalVoiceForm f;
  f.HintMilliseconds = 1;
  TClientDataSet* d = f.cdsExternalVoice;
  EXPECT_TRUE(FitProblems(&f, false).isEmpty()) << FitProblems(&f, false).join(u'\n').toStdString();
  EXPECT_EQ(f.gbVoice->title(), QStringLiteral("语音"));
  EXPECT_EQ(f.gbSwitch->title(), QStringLiteral("开关"));
  EXPECT_EQ(f.gbSetting->title(), QStringLiteral("设置"));
  // EXPECT, not ASSERT, because the lambda returns a pointer; a control that is not found comes
  // back null and is tested before use.
  const auto edit = [&f](const char* aName) {
    auto* e = f.findChild<QLineEdit*>(QLatin1String(aName));
    EXPECT_TRUE(e) << aName;
    return e;
  };
  const auto check = [&f](const char* aName) {
    auto* c = f.findChild<QCheckBox*>(QLatin1String(aName));
    EXPECT_TRUE(c) << aName;
    return c;
  };
  QLineEdit* index = edit("edtFileIndex");
  QCheckBox* external = check("chkExternal");
  QCheckBox* sendVoice = check("chkSendVoice");
  QCheckBox* sendSwitch = check("chkSendSwitch");
  ASSERT_TRUE(index && external && sendVoice && sendSwitch);
  EXPECT_FALSE(index->isEnabled());  // no rows yet
  EXPECT_FALSE(external->isEnabled());

  // A new row shows its defaults; what is typed and ticked is what is saved.
  f.bbtnAdd->click();
  EXPECT_TRUE(external->isChecked());
  EXPECT_TRUE(sendVoice->isChecked());
  EXPECT_FALSE(sendSwitch->isChecked());
  EXPECT_TRUE(EnterMovesOnFrom(index));
  EXPECT_TRUE(EnterMovesOnFrom(external));
  // The flow need not be one of the list: typing into the combo box's own edit line is stored as
  // it stands.
  TypeText(f.cbbFlow->lineEdit(), QStringLiteral("自定流程-足浴"));  // free text
  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char16_t*>>{
           {"edtFileIndex", u"5"},    {"edtAddress", u"A1"},      {"edtFileName", u"欢迎.mp3"},
           {"edtInterval", u"30"},    {"edtDir", u"01"},          {"edtSwitchDelay", u"2"},
           {"edtSwitchBit", u"00"},   {"edtControlBit", u"0101"}})
    if (QLineEdit* e = edit(name)) TypeText(e, QString::fromUtf16(text));
  // A click flips each box. The speaker and the voice start ticked and end cleared, the other
  // three end ticked, which gives 21101 below.
  for (const char* name : {"chkExternal", "chkCyclicPlay", "chkPriority", "chkSendVoice", "chkSendSwitch"})
    if (QCheckBox* c = check(name)) c->click();
  f.bbtnSave->click();
  // The text typed as the file name is stored in F_REMARK. The speaker's cleared state is 2, while
  // the other four switches use 0.
  const QString saved = QStringLiteral(
      "SELECT F_FLOWNAME || '|' || F_FILEINDEX || '|' || F_ADDRESS || '|' || F_REMARK || '|' || F_INTERVAL || '|' || "
      "F_DIR || '|' || F_SwitchDelay || '|' || F_SwitchBit || '|' || F_ControlBit || '|' || F_ISEXTERNAL || "
      "F_ISCYCLICPLAY || F_ISPRIORITY || F_ISSENDVOICE || F_ISSENDSWITCH FROM T_SMARTEXTERNALVOICE WHERE F_FILEINDEX = 5");
  EXPECT_EQ(One(saved), QStringLiteral("自定流程-足浴|5|A1|欢迎.mp3|30|01|2|00|0101|21101"));

  // A second row; the groups follow the row made current in the list.
  f.bbtnAdd->click();
  // The second row starts with an empty index and does not take over the 5 of the row before.
  EXPECT_EQ(index->text(), QString());
  emit f.cbbFlow->textActivated(QStringLiteral("开单"));
  TypeText(index, QStringLiteral("6"));
  f.bbtnSave->click();
  ASSERT_EQ(d->RecordCount(), 2);
  f.grid->selectRow(0);
  EXPECT_EQ(index->text(), QStringLiteral("5"));
  EXPECT_EQ(f.cbbFlow->currentText(), QStringLiteral("自定流程-足浴"));
  // The control bits are kept as text, so the leading zero survives the save and the way back.
  EXPECT_EQ(edit("edtControlBit")->text(), QStringLiteral("0101"));
  EXPECT_FALSE(external->isChecked());  // stored 2
  EXPECT_TRUE(sendSwitch->isChecked());
  f.grid->selectRow(1);
  EXPECT_EQ(index->text(), QStringLiteral("6"));
  EXPECT_EQ(f.cbbFlow->currentText(), QStringLiteral("开单"));
  // The second row has no control bits; the box must be emptied, not left with those of the first
  // row.
  EXPECT_EQ(edit("edtControlBit")->text(), QString());
  EXPECT_TRUE(external->isChecked());
  EXPECT_FALSE(sendSwitch->isChecked());

  // Ticking the speaker again stores 1 on the row it shows.
  f.grid->selectRow(0);
  // The box was clear for the stored 2, so the click ticks it and 1 is saved.
  external->click();
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISEXTERNAL FROM T_SMARTEXTERNALVOICE WHERE F_FILEINDEX = 5")), QStringLiteral("1"));
  // The other row is read as well, to show that the click changed the selected row and left this
  // one alone.
  EXPECT_EQ(One(QStringLiteral("SELECT F_FLOWNAME FROM T_SMARTEXTERNALVOICE WHERE F_FILEINDEX = 6")), QStringLiteral("开单"));
}

}  // namespace
