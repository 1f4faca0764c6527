// The rooms' set-up against the in-process server: a new room from the room
// list to every board through the server's callback, the seats, the room
// types with their segment rules, and the shop structure's editors.
// Every road but the editors' keys, layout and fit runs on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "admin/base_info_form.h"
#include "admin/hand_brand_forms.h"
#include "admin/place_forms.h"
#include "admin/room_forms.h"
#include "admin/room_setup.h"
#include "appserver/app_server.h"
#include "appserver/callback_hub.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/wexo_errors.h"
#include "serverlink/cds_dssm.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/floor_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

// googletest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the anonymous namespace below. With it a failed EXPECT_EQ
// on two strings prints their text.
inline void PrintTo(const QString& aText, std::ostream* aOut) { *aOut << aText.toStdString(); }

namespace {

using namespace std::chrono_literals;

// The roads are written as protected methods, and two TEST_F call each of them: one on this
// fixture, one on RoomRoadOnPostgres, which wraps it with AdminOnPostgres. A new road therefore
// needs the method and both TEST_F lines. The three tests at the end have their bodies directly in
// TEST_F and run on this fixture alone.
class RoomRoadTest : public TAdminTest {
 protected:
  // The base set-up comes first, then the rights and rows of these tests, and last the cached
  // shops and floors. Rows inserted after this point are not in those two caches unless a test or
  // a window loads them again.
  void SetUp() override {
    TAdminTest::SetUp();
    UserPopedom = Rights({20, 23, 26, 27, 11});
    // The roads below count on this spread of shops. Type 01 belongs to shop 002, 02 to no shop
    // and 03 to shop 003, so shop 001, the workstation's own, has no type of its own. Floor 1 is
    // in shop 002 and floor 2 in shop 001, so a list filtered by the wrong shop shows the wrong
    // rows.
    Sql(QStringLiteral(
        "DELETE FROM T_ROOM; DELETE FROM T_ROOMSEAT; DELETE FROM T_ROOMTYPE; DELETE FROM T_ROOMCOSTTYPE; "
        "DELETE FROM T_FLOOR; DELETE FROM T_SHOP; DELETE FROM T_AUTOID WHERE F_COUNTER = '113'; DELETE FROM T_SHOPGROUP; DELETE FROM T_SHOPGROUPDETAIL; "
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店'), ('003', '三店'); "
        "INSERT INTO T_ROOMTYPE (F_ID, F_NAME, F_SHOPID, F_ORDERINDEX, F_AVAILABLE) VALUES "
        "('01', '大包', '002', 1, 1), ('02', '通用', NULL, 2, 1), ('03', '别店', '003', 3, 1); "
        "INSERT INTO T_FLOOR (F_AUTOID, F_NAME, F_SHOPID) VALUES (1, '一楼', '002'), (2, '二楼', '001')"));
    // Fetched through the server after the rows are in, so the shared data sets hold the three
    // shops and two floors just inserted and not what stood there before.
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
    CdsDSSM->cdsFloor()->SetData(TFloorRuleClient().GetByShopID(QString()));
  }
  // The second workstation's callback on the server's channel.
  struct TSecondWorkstation {
    // Held by reference: the hub belongs to the fixture's server and has to outlive this object.
    TCallbackHub& hub;
    QString secret;
    // Registering comes first, because the secret it returns has to be handed back with every
    // poll. A station built after a save could not be expected to hear of that save.
    explicit TSecondWorkstation(TCallbackHub& aHub)
        : hub(aHub), secret(aHub.Register(QStringLiteral("LZDLAChannel"), QStringLiteral("pc2"), QStringLiteral("cb")).secret) {}
    // Polls with a wait of 0 ms, so it returns at once with what is queued, or with an empty list.
    // From each message it keeps the "arg" text.
    QStringList Messages() {
      QStringList out;
      for (const QJsonValue& m : hub.Poll(QStringLiteral("LZDLAChannel"), QStringLiteral("pc2"), secret, 0ms).messages)
        out << m.toObject().value(QStringLiteral("arg")).toString();
      return out;
    }
    // The rooms the board of the shop shows.
    static QStringList Board(const QString& aShop) {
      // The call has to be given a variable for the guest count; the board check has no use for
      // the value.
      int guests = 0;
      TClientDataSet rooms;
      // Asked from the server on each call and put into a data set of its own, so the answer does
      // not depend on what this workstation has cached in CdsDSSM.
      rooms.SetData(TRoomRuleClient().GetVByShopIDForRoomState(aShop, QString(), QString(), guests));
      QStringList ids;
      for (rooms.First(); !rooms.Eof(); rooms.Next()) ids << rooms.FieldByName(QStringLiteral("F_SHOWID"))->AsString();
      return ids;
    }
  };
  // Picks an item by its data the way an operator would. Qt emits activated for a choice by the
  // user and not for setCurrentIndex, so the signal is emitted by hand; without it a window
  // listening to activated would miss the choice. A failed ASSERT_GE leaves this function but not
  // the calling test.
  static void Choose(QComboBox* aBox, const QString& aData) {
    const int i = aBox->findData(aData);
    ASSERT_GE(i, 0) << aData.toStdString();
    aBox->setCurrentIndex(i);
    emit aBox->activated(i);
  }
  // Answers the message boxes. A test gives the answer before the step that raises the box, since
  // that step does not return while the box waits, and reads the box's text from Last()
  // afterwards.
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NewRoomReachesEveryBoardThroughTheCallback();
  void RoomListCountsAndPaintsOccupiedRooms();
  void EditedRoomIsReloadedAndDeletionTakesItsSeats();
  void RoomEditorShowsTheStateTheBoardLeft();
  void RefusedSeatIsNotSentAgainWithTheNext();
  void SegmentRulesAsTheEditorAndTheServerCheckThem();
  void RoomTypeWindowSavesTypeAndSegmentsTogether();
  void ShopGroupsHoldAShopOnceAndResendTheirNumbers();
  void FloorsAreNumberedInRowOrderAndShopsProposeTheNextId();
  void BaseDataEditorProposesMovesAndPicksTheShop();
  void RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes();
  void RoomTypeWindowsShowCaptionsAndGoodsNames();
};
using RoomRoadOnPostgres = AdminOnPostgres<RoomRoadTest>;

// A room of another shop, added at a workstation of shop 001, is numbered
// and announced for its own shop; the other workstation's board shows it
// after the callback. A refused save keeps the room and the drawn id.
void RoomRoadTest::NewRoomReachesEveryBoardThroughTheCallback() {
  // Registered before anything is saved, so the announcement of the new room finds this station on
  // the channel.
  TSecondWorkstation second(FFixture->Server().Server().Hub());
  EXPECT_FALSE(TSecondWorkstation::Board(QStringLiteral("002")).contains(QStringLiteral("V88")));
  // Takes out whatever is queued so far, so the later checks count messages from the two saves
  // below and nothing older.
  second.Messages();
  QString drawn;
  TRoomBrowseForm list;
  // The hook gets the editor when bbtnAdd is clicked further down; nothing in this body runs
  // before that. It fills drawn, which the checks after the click compare with the stored row.
  list.RunEditor = [&](TRoomEdiTForm& aEditor) {
    EXPECT_EQ(aEditor.cbbState->currentText(), QStringLiteral(u"空闲"));
    // The shop is chosen first because the types and floors offered depend on it. Type 03 of shop
    // 003 must be missing below, while 02, which has no shop, is offered along with 01.
    Choose(aEditor.cbbShop, QStringLiteral("002"));
    // The types of shop 002 and the shared ones, the floors of 002.
    QStringList types;
    for (int i = 0; i < aEditor.cbbRoomType->count(); ++i) types << aEditor.cbbRoomType->itemData(i).toString();
    EXPECT_EQ(types, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(aEditor.cbbFloor->count(), 1);
    Choose(aEditor.cbbRoomType, QStringLiteral("01"));
    Choose(aEditor.cbbFloor, QStringLiteral("1"));
    // Twelve characters are typed on purpose: the stored number is expected to hold the first ten,
    // "V88-LONGNA".
    TypeText(aEditor.edtShowID, QStringLiteral("V88-LONGNAME"));
    // Refused by the server: the id drawn is taken by a room saved meanwhile.
    Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('002-000001', 'X', '003')"));
    FAnswerer.Answer(ID::OK);
    EXPECT_FALSE(aEditor.SaveRoom());
    EXPECT_TRUE(FAnswerer.Last().text.startsWith(RoomSaveFailureText));
    // Read after the refusal: the editor goes on showing the id it drew, and the second save has
    // to use this one and not draw another.
    drawn = aEditor.edtID->text();
    EXPECT_EQ(drawn, QStringLiteral("002-000001"));  // drawn for the room's shop, not the workstation's
    // The table still holds the one row put in by hand, so the refused save left nothing behind.
    EXPECT_EQ(One(QStringLiteral("SELECT F_SHOWID FROM T_ROOM")), QStringLiteral("X"));
    // A refused save must not be announced, or the other boards would reload for a room that does
    // not exist.
    EXPECT_TRUE(second.Messages().isEmpty());
    // Removes the row that held the id, so the same save can now succeed without any change in the
    // editor.
    Sql(QStringLiteral("DELETE FROM T_ROOM"));
    EXPECT_TRUE(aEditor.SaveRoom());  // the same id again
    // The next new room starts with the defaults.
    EXPECT_TRUE(aEditor.edtID->text().isEmpty());
    EXPECT_EQ(aEditor.edtShowID->text(), QString());
    // The data set already stands on the next new room here, with the default of 4 in F_AMOUNT.
    EXPECT_EQ(CdsDSSM->cdsRoom()->FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger(), 4);
  };
  // The new room goes to shop 002 while the workstation is in shop 001. With every shop ticked the
  // list covers it, which the Locate at the end needs.
  for (int i = 0; i < list.cbbShop->ItemCount(); ++i) list.cbbShop->SetChecked(i, true);
  // The click runs the whole hook above before it returns, so the checks that follow see the
  // finished save.
  list.bbtnAdd->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_ID || '/' || F_SHOWID || '/' || F_SHOPID || '/' || F_FLOORAUTOID FROM T_ROOM")),
            drawn + QStringLiteral("/V88-LONGNA/002/1"));  // the number cut to 10
  // Exactly one message for two attempts: the refused save sent none, the accepted one sent one.
  EXPECT_EQ(second.Messages(), QStringList{QStringLiteral("1")});
  EXPECT_TRUE(TSecondWorkstation::Board(QStringLiteral("002")).contains(QStringLiteral("V88-LONGNA")));
  // The list shows the new room.
  EXPECT_TRUE(CdsDSSM->cdsVRoom()->Locate(QStringLiteral("F_ID"), Variant(drawn)));
  // Reads the row the Locate before it moved to. The type arrives by name, 大包, although the editor
  // chose it by its id 01.
  EXPECT_EQ(CdsDSSM->cdsVRoom()->FieldByName(QStringLiteral("F_ROOMTYPE"))->AsString(), QStringLiteral(u"大包"));
}

TEST_F(RoomRoadTest, NewRoomReachesEveryBoardThroughTheCallback) { NewRoomReachesEveryBoardThroughTheCallback(); }
TEST_F(RoomRoadOnPostgres, NewRoomReachesEveryBoardThroughTheCallback) { NewRoomReachesEveryBoardThroughTheCallback(); }

// The list counts its rooms in the footer, shows the flags as "√" and paints
// the state of an occupied room silver.
void RoomRoadTest::RoomListCountsAndPaintsOccupiedRooms() {
  // The two rooms differ in each thing the list shows here: A1 is free, charged and has an area,
  // A2 is occupied, not charged and has none. A1 is expected in row 0 and A2 in row 1.
  Sql(QStringLiteral("DELETE FROM T_ROOM; INSERT INTO T_ROOM (F_ID, F_SHOWID, F_STATE, F_SHOPID, F_ISCHARGE, "
                     "F_ROOMAREANAME) VALUES ('001-000001', 'A1', '空闲', '001', 1, '东区'), "
                     "('001-000002', 'A2', '占用', '001', 0, '')"));
  TRoomBrowseForm list;
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"合计:2"));
  TDataSetModel* model = list.Model();
  // Columns are looked up by field name, so moving a column in the grid does not upset the checks.
  const int state = model->ColumnOf(QStringLiteral("F_STATE"));
  EXPECT_EQ(model->headerData(state, Qt::Horizontal).toString(), QStringLiteral(u"状态"));
  EXPECT_EQ(model->index(0, model->ColumnOf(QStringLiteral("F_ISCHARGE"))).data().toString(), CheckMark);
  EXPECT_EQ(model->index(0, model->ColumnOf(QStringLiteral("F_ROOMAREANAME"))).data().toString(), QStringLiteral(u"东区"));
  // Wide enough for the state column to lie inside the viewport; the picture taken below holds
  // nothing that is scrolled out of sight.
  list.resize(1400, 400);
  list.show();
  list.grid->setCurrentIndex(model->index(0, 0));  // the painted row is not the selected one
  // The viewport is grabbed and not the whole grid, because visualRect answers in viewport
  // coordinates. With the headers in the picture the sampled points would be shifted.
  const QImage shown = list.grid->viewport()->grab().toImage();
  auto colour = [&](int aRow) {
    const QRect cell = list.grid->visualRect(model->index(aRow, state));
    // Sampled near the right edge of the cell, not at its centre, to meet the background colour
    // and not a stroke of the state's text.
    return shown.pixelColor(cell.right() - 2, cell.center().y());
  };
  EXPECT_EQ(colour(1), QColor(192, 192, 192));
  EXPECT_NE(colour(0), QColor(192, 192, 192));
  // The cursor is moved to the last room before the refresh, to see that the count does not depend
  // on where the data set stands.
  CdsDSSM->cdsVRoom()->Last();
  list.bbtnRefresh->click();
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"合计:2"));
}

TEST_F(RoomRoadTest, RoomListCountsAndPaintsOccupiedRooms) { RoomListCountsAndPaintsOccupiedRooms(); }
TEST_F(RoomRoadOnPostgres, RoomListCountsAndPaintsOccupiedRooms) { RoomListCountsAndPaintsOccupiedRooms(); }

// Follows one room through edit, seats and deletion. The list window stays open throughout, so the
// deletion at the end acts on the row that was edited at the start.
void RoomRoadTest::EditedRoomIsReloadedAndDeletionTakesItsSeats() {
  Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_SHOPID) "
                     "VALUES ('001-000001', 'A1', '02', '空闲', 4, '001')"));
  TRoomBrowseForm list;
  list.RunEditor = [&](TRoomEdiTForm& aEditor) {
    EXPECT_EQ(aEditor.edtShowID->text(), QStringLiteral("A1"));
    TypeText(aEditor.edtShowID, QStringLiteral("A2"));
    EXPECT_TRUE(aEditor.SaveRoom());
    EXPECT_EQ(aEditor.edtID->text(), QStringLiteral("001-000001"));  // still on the room
    EXPECT_EQ(aEditor.edtShowID->text(), QStringLiteral("A2"));
  };
  // Opens the editor on the list's current row, here the one room there is, and returns when the
  // hook is done.
  list.bbtnEdit->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOWID FROM T_ROOM")), QStringLiteral("A2"));

  // Seats: a code or a name twice in the room is refused before the server.
  TRoomSeatEditForm seats;
  // Both fields have to be set before LoadDataSource: the id selects the seats to load, the number
  // goes into the label.
  seats.RoomId = QStringLiteral("001-000001");
  seats.RoomShowId = QStringLiteral("A2");
  seats.LoadDataSource();
  EXPECT_EQ(seats.lblRoom->text(), QStringLiteral(u"当前设置房间:A2"));
  // Enters a seat as the operator does, from the add button's action to the confirmation. Each
  // confirmed seat is saved at once, which the count in T_ROOMSEAT further down relies on.
  auto add = [&](const QString& aName, const QString& aCode) {
    seats.AddSeat();
    seats.edtSeatShowID->setText(aName);
    seats.edtSeatID->setText(aCode);
    seats.ConfirmSeat();
  };
  add(QStringLiteral(u"一号"), QStringLiteral("S1"));
  add(QStringLiteral(u"二号"), QStringLiteral("S2"));
  EXPECT_EQ(seats.cdsRoomSeat()->RecordCount(), 2);
  FAnswerer.Answer(ID::OK);
  add(QStringLiteral(u"一号"), QStringLiteral("S3"));  // the name exists, the code is new
  EXPECT_EQ(FAnswerer.Last().text, SeatTwiceText);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMSEAT")), QStringLiteral("2"));
  // The server refuses a twice-used code whatever sends it.
  seats.cdsRoomSeat()->Append();
  // Code S1 is used already but the name 三号 is new, so the refusal can come from the code alone.
  // Just the first element spells out std::pair; the others take their type from it.
  for (const auto& [f, v] : {std::pair{"F_ID", "001-X"}, {"F_ROOMID", "001-000001"}, {"F_SEATID", "S1"},
                             {"F_SEATSHOWID", "三号"}, {"F_SHOPID", "001"}})
    seats.cdsRoomSeat()->FieldByName(QString::fromLatin1(f))->SetAsString(QString::fromUtf8(v));
  seats.cdsRoomSeat()->Post();
  int errors = 0;
  QString message;
  // Sends the change log straight through the proxy, past the window's own check in ConfirmSeat.
  // The single error shows that the two seats saved earlier are no longer among the changes.
  TRoomRuleClient().SaveRoomSeat(seats.cdsRoomSeat()->Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, QStringLiteral(u"当前房间存在重复的座位号!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMSEAT")), QStringLiteral("2"));

  // The deletion asks first, and the answer has to be waiting before the click.
  FAnswerer.Answer(ID::YES);
  list.bbtnDelete->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOM")), QStringLiteral("0"));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"合计:0"));
  // Nothing in this test deletes the seats itself; both went with their room.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMSEAT")), QStringLiteral("0"));
}

TEST_F(RoomRoadTest, EditedRoomIsReloadedAndDeletionTakesItsSeats) { EditedRoomIsReloadedAndDeletionTakesItsSeats(); }
TEST_F(RoomRoadOnPostgres, EditedRoomIsReloadedAndDeletionTakesItsSeats) { EditedRoomIsReloadedAndDeletionTakesItsSeats(); }

// A room the board left in a state the editor does not set (使用中) shows
// it, beside the three it offers, and keeps it when saved; the next new
// room is offered the three again.
void RoomRoadTest::RoomEditorShowsTheStateTheBoardLeft() {
  Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_SHOPID) "
                     "VALUES ('001-000001', 'A1', '02', '使用中', 4, '001')"));
  const QStringList three{QStringLiteral(u"空闲"), QStringLiteral(u"占用"), QStringLiteral(u"已结账")};
  const auto items = [](QComboBox* aBox) {
    QStringList out;
    for (int i = 0; i < aBox->count(); ++i) out << aBox->itemText(i);
    return out;
  };
  TRoomEdiTForm editor;
  // Opens the room by its id without a list window, so the items come from the editor alone.
  editor.SetID(QStringLiteral("001-000001"));
  EXPECT_EQ(editor.cbbState->currentText(), QStringLiteral(u"使用中"));
  // The foreign state is appended as a fourth item behind the three, so the positions of those
  // three stay as they are.
  EXPECT_EQ(items(editor.cbbState), three + QStringList{QStringLiteral(u"使用中")});
  TypeText(editor.edtShowID, QStringLiteral("A2"));
  EXPECT_TRUE(editor.SaveRoom());  // a new room next
  // Number and state are read together: the edit of F_SHOWID went through and the state was not
  // replaced by one of the three offered.
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOWID || '/' || F_STATE FROM T_ROOM")), QStringLiteral(u"A2/使用中"));
  EXPECT_EQ(items(editor.cbbState), three);
  EXPECT_EQ(editor.cbbState->currentText(), QStringLiteral(u"空闲"));
}

TEST_F(RoomRoadTest, RoomEditorShowsTheStateTheBoardLeft) { RoomEditorShowsTheStateTheBoardLeft(); }
TEST_F(RoomRoadOnPostgres, RoomEditorShowsTheStateTheBoardLeft) { RoomEditorShowsTheStateTheBoardLeft(); }

// The editor offers the goods on sale and the areas of the room's shop by
// name, and the flags as check boxes; what is chosen is what is stored.
void RoomRoadTest::RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes() {
  // The shared goods data set is rebuilt by hand with the two fields this test needs: closed, its
  // old definitions cleared, then created empty and filled. This has to be done before the editor
  // is made, because its boxes offer these goods.
  TClientDataSet* goods = CdsDSSM->cdsVGoodsIsSale();
  goods->Close();
  goods->FieldDefs().Clear();
  goods->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
  goods->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
  goods->CreateDataSet();
  goods->AppendRecord({"G1", QStringLiteral(u"足浴")});
  goods->AppendRecord({"G2", QStringLiteral(u"清洁费")});
  // One area for each of two shops, and the room in 002 while the workstation is in 001. If the
  // box went by the workstation it would offer 大厅 and not 东区.
  Sql(QStringLiteral("DELETE FROM T_ROOMAREA; INSERT INTO T_ROOMAREA (F_ID, F_NAME, F_SHOPID) VALUES "
                     "('002-A1', '东区', '002'), ('001-A1', '大厅', '001'); "
                     "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_SHOPID, F_ISCHARGE, "
                     "F_ISSEAT, F_ISAUTOTEAREMIND, F_ISCHECKOUTALL) "
                     "VALUES ('002-000001', 'B1', '01', '空闲', 4, '002', 1, 0, 0, 0)"));
  TRoomEdiTForm editor;
  // Set before the room is opened. The test saves twice and counts on the editor still holding the
  // same room after the first save.
  editor.CanChangeID = true;
  editor.SetID(QStringLiteral("002-000001"));
  auto texts = [](QComboBox* aBox) {
    QStringList out;
    for (int i = 0; i < aBox->count(); ++i) out << aBox->itemText(i);
    return out;
  };
  // The box leads with an empty item, so index 0 means "no goods" and the goods start at 1.
  EXPECT_EQ(texts(editor.cbbGoodsID), (QStringList{QString(), QStringLiteral(u"足浴"), QStringLiteral(u"清洁费")}));
  EXPECT_EQ(texts(editor.cbbRoomArea), (QStringList{QString(), QStringLiteral(u"东区")}));  // shop 002's
  // The flags are looked up by object name, so these names are part of what the test fixes. The
  // ASSERTs stop the test before a missing box would be dereferenced.
  auto* charged = editor.findChild<QCheckBox*>(QStringLiteral("chkIsCharge"));
  auto* tea = editor.findChild<QCheckBox*>(QStringLiteral("chkAutoTea"));
  ASSERT_NE(charged, nullptr);
  ASSERT_NE(tea, nullptr);
  EXPECT_TRUE(charged->isChecked());
  EXPECT_FALSE(tea->isChecked());
  Choose(editor.cbbGoodsID, QStringLiteral("G1"));
  Choose(editor.cbbCleanGoodsID, QStringLiteral("G2"));
  // An area's item data is its name and not its id, unlike the goods above: the room stores
  // F_ROOMAREANAME.
  Choose(editor.cbbRoomArea, QStringLiteral(u"东区"));
  // Each click turns its flag over: the charge goes from 1 to 0 and the tea reminder from 0 to 1,
  // which gives the "01" at the end of the expected row.
  charged->click();
  tea->click();
  EXPECT_TRUE(editor.SaveRoom());
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID || '/' || F_CLEANGOODSID || '/' || F_ROOMAREANAME || '/' || F_ISCHARGE "
                               "|| F_ISAUTOTEAREMIND FROM T_ROOM")),
            QStringLiteral(u"G1/G2/东区/01"));
  // The empty item clears the default goods.
  editor.cbbGoodsID->setCurrentIndex(0);
  emit editor.cbbGoodsID->activated(0);
  EXPECT_TRUE(editor.SaveRoom());
  // COALESCE tells a real NULL from an empty string: a cleared item stored as '' would come back
  // as an empty text and fail here.
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_GOODSID, 'null') FROM T_ROOM")), QStringLiteral("null"));
}

TEST_F(RoomRoadTest, RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes) { RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes(); }
TEST_F(RoomRoadOnPostgres, RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes) { RoomEditorOffersGoodsAndAreasByNameAndFlagsAsBoxes(); }

// The seats are counted under the grid; 新增座位 puts the keys into 座位; a
// seat the server refuses is not sent again with the next one.
void RoomRoadTest::RefusedSeatIsNotSentAgainWithTheNext() {
  // The room has no row in T_ROOM in this test; the window is given its id and number and asks for
  // nothing more.
  TRoomSeatEditForm seats;
  seats.RoomId = QStringLiteral("001-000001");
  seats.RoomShowId = QStringLiteral("A1");
  // Loaded before the foreign seat is inserted. The window then does not know of S1, so its own
  // check lets the seat pass and the server has to refuse it.
  seats.LoadDataSource();
  EXPECT_EQ(seats.lblCount->text(), QStringLiteral(u"数量:0"));
  // Another workstation took code S1 meanwhile.
  Sql(QStringLiteral("INSERT INTO T_ROOMSEAT (F_ID, F_SHOPID, F_SEATID, F_SEATSHOWID, F_ROOMID) "
                     "VALUES ('001-X', '001', 'S1', '别号', '001-000001')"));
  // Shown and made the active window because QApplication reports a focus widget just for an
  // active window.
  seats.show();
  QApplication::setActiveWindow(&seats);
  seats.findChild<QPushButton*>(QStringLiteral("bbtnAdd"))->click();
  EXPECT_EQ(QApplication::focusWidget(), seats.edtSeatShowID);  // the seat is typed at once
  seats.edtSeatShowID->setText(QStringLiteral(u"一号"));
  seats.edtSeatID->setText(QStringLiteral("S1"));
  FAnswerer.Answer(ID::OK);
  seats.ConfirmSeat();
  // The box puts its own 增加失败 in front of the server's message, which shows that the refusal came
  // from the server and not from the window's check, whose text is SeatTwiceText.
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"增加失败:当前房间存在重复的座位号!"));
  EXPECT_TRUE(seats.pnlEdit->isVisibleTo(&seats));
  EXPECT_EQ(seats.edtSeatShowID->text(), QStringLiteral(u"一号"));  // what was typed stays
  // The code alone is corrected, with no new AddSeat, so the second confirmation works on what the
  // refused one left in the boxes.
  seats.edtSeatID->setText(QStringLiteral("S2"));
  seats.ConfirmSeat();
  // Were the refused row still among the changes, this save would send S1 again and fail again.
  // The foreign seat keeps its name 别号.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_SEATID || F_SEATSHOWID FROM T_ROOMSEAT ORDER BY F_SEATID"), u','),
            QStringLiteral(u"S1别号,S2一号"));
  // The other workstation's seat is counted as well, although it was not there when the window was
  // opened.
  EXPECT_EQ(seats.lblCount->text(), QStringLiteral(u"数量:2"));
}

TEST_F(RoomRoadTest, RefusedSeatIsNotSentAgainWithTheNext) { RefusedSeatIsNotSentAgainWithTheNext(); }
TEST_F(RoomRoadOnPostgres, RefusedSeatIsNotSentAgainWithTheNext) { RefusedSeatIsNotSentAgainWithTheNext(); }

// Runs each list of segments through the editor's function and then through the server, and
// expects the same text from both. A change to the rule on one side has to be made on the other as
// well.
void RoomRoadTest::SegmentRulesAsTheEditorAndTheServerCheckThem() {
  const struct {
    // Both ends belong to a segment: 0-59 and 60-120 follow each other, while 0-60 and 60-120
    // share minute 60. A list that is not empty needs exactly one segment starting at 0.
    std::vector<TRoomSegment> segments;
    // Empty when the list is accepted. Where both rules are broken, as with 0-30 and 0-40, the
    // text about the start at zero is the one expected.
    QString refusal;
  } cases[] = {
      {{{0, 59}, {60, 120}}, QString()},
      {{{0, 60}, {60, 120}}, SegmentOverlapText},  // minute 60 in both
      {{{30, 59}, {60, 90}}, SegmentZeroText},
      {{{0, 59}, {90, 120}}, QString()},  // a gap is allowed
      {{{0, 0}}, QString()},
      {{}, QString()},
      {{{0, 30}, {0, 40}}, SegmentZeroText},
      {{{0, 30}, {40, 35}}, SegmentOverlapText},  // an end below its start
      {{{0, 100}, {20, 30}}, SegmentOverlapText}, // one inside another
  };
  int n = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRoomSegments(c.segments), c.refusal) << n;
    // The server checks the same rules on what it would store.
    TClientDataSet segments;
    // Gives a data set with the server's own fields and no rows, since T_ROOMCOSTTYPE is empty at
    // the start of each case. What is appended below is then the whole change.
    segments.SetData(TRoomRuleClient().GetRoomCostTypeByTypeID(QStringLiteral("001"), QStringLiteral("02")));
    // Gives every case its own range of numbers: the first uses 100 and 101, the second 200 and
    // 201.
    int id = 100 * (n + 1);
    for (const TRoomSegment& s : c.segments) {
      segments.Append();
      segments.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(id++);
      segments.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("G1"));
      segments.FieldByName(QStringLiteral("F_ROOMTYPEID"))->SetAsString(QStringLiteral("02"));
      segments.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
      segments.FieldByName(QStringLiteral("F_STARTMINUTE"))->SetAsInteger(s.Start);
      segments.FieldByName(QStringLiteral("F_ENDMINUTE"))->SetAsInteger(s.End);
      segments.Post();
    }
    // With no segment there is no change to send, so the empty list is checked in the editor's
    // function alone. The counter is raised here because continue skips the line at the end of the
    // loop.
    if (c.segments.empty()) {
      ++n;
      continue;
    }
    int errors = 0;
    QString message;
    // The type's own changes are passed as Null: the segments are sent alone, for type 02, which
    // the set-up has stored.
    TRoomRuleClient().SaveRoomType(Variant::Null(), segments.Delta(), errors, message);
    EXPECT_EQ(message, c.refusal) << n;
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMCOSTTYPE")),
              QString::number(c.refusal.isEmpty() ? c.segments.size() : 0))
        << n;  // a refused save changes nothing
    // The server checks what would be stored, so rows left by an accepted case would count in the
    // next one and could turn its result.
    Sql(QStringLiteral("DELETE FROM T_ROOMCOSTTYPE"));
    ++n;
  }
}

TEST_F(RoomRoadTest, SegmentRulesAsTheEditorAndTheServerCheckThem) { SegmentRulesAsTheEditorAndTheServerCheckThem(); }
TEST_F(RoomRoadOnPostgres, SegmentRulesAsTheEditorAndTheServerCheckThem) { SegmentRulesAsTheEditorAndTheServerCheckThem(); }

// Takes a new type with two segments from a refused save to an accepted one, and checks that type
// and segments are stored together or not at all.
void RoomRoadTest::RoomTypeWindowSavesTypeAndSegmentsTogether() {
  // Set before the windows are made, as in the caption test below, so that they open with room
  // costs switched on.
  SystemParameter.IsRoomCost = true;
  TRoomTypeEdiTForm list;
  // The shared type 02 is not counted either: the window lists a shop's own types, unlike the room
  // editor, which offers both kinds.
  EXPECT_EQ(list.cdsRoomType()->RecordCount(), 0);  // shop 001 has no own types
  // Setting the index does not count as a choice by the user, so the types are loaded by an
  // explicit call on the next step.
  list.cbbShopID->setCurrentIndex(list.cbbShopID->findData(QStringLiteral("002")));
  list.LoadTypes();
  EXPECT_EQ(list.cdsRoomType()->RecordCount(), 1);
  bool shot = false;
  list.RunEditor = [&](TRoomCostTypeEditForm& aEditor) {
    TClientDataSet* type = aEditor.cdsRoomType();
    TClientDataSet* segments = aEditor.cdsRoomCostType();
    // Shop 002 has one type, with order 1, so the new one is offered 2.
    EXPECT_EQ(type->FieldByName(QStringLiteral("F_ORDERINDEX"))->AsInteger(), 2);
    TypeText(aEditor.dbeF_ID, QStringLiteral("09"));
    // Called directly in place of the focus leaving the id box. It has to follow the typing, since
    // it looks at the id entered.
    aEditor.IdLeft();  // an unknown id: the first segment is offered
    EXPECT_EQ(segments->State(), dsInsert);
    EXPECT_TRUE(aEditor.grid->isEnabled());
    TypeText(aEditor.findChild<QLineEdit*>(QStringLiteral("dbeF_NAME")), QStringLiteral(u"计时房"));
    // Fills one segment. The first row is already open in insert state after IdLeft, so a row is
    // appended only when the data set is browsing; otherwise that first offered row would be
    // passed over. A negative end keeps the end the window proposes.
    auto segment = [&](const QString& aGoods, int aStart, int aEnd) {
      if (segments->State() == dsBrowse) segments->Append();
      segments->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(aGoods);
      segments->FieldByName(QStringLiteral("F_STARTMINUTE"))->SetAsInteger(aStart);
      // Tells the window that the start was entered, which lets it propose an end. It comes before
      // the explicit end, which then replaces the proposal.
      aEditor.Record().MinutesEntered(true);
      if (aEnd >= 0) segments->FieldByName(QStringLiteral("F_ENDMINUTE"))->SetAsInteger(aEnd);
      segments->Post();
    };
    segment(QStringLiteral("G1"), 0, 59);
    segment(QStringLiteral("G2"), 59, -1);  // the end proposed: 119
    EXPECT_EQ(segments->FieldByName(QStringLiteral("F_ENDMINUTE"))->AsInteger(), 119);
    FAnswerer.Answer(ID::OK);
    // Minute 59 lies in both 0-59 and 59-119, so the save is refused as an overlap.
    EXPECT_FALSE(aEditor.SaveType());
    EXPECT_EQ(FAnswerer.Last().text, SegmentOverlapText);
    // The type was valid by itself, yet it is not stored while its segments are refused.
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMTYPE WHERE F_ID = '09'")), QStringLiteral("0"));
    // The cursor still stands on the segment posted last, G2. Its start moves to 60 and the end of
    // 119 stays, because MinutesEntered is not called this time.
    segments->Edit();
    segments->FieldByName(QStringLiteral("F_STARTMINUTE"))->SetAsInteger(60);
    segments->Post();
    segments->Append();  // a row left without an item is dropped
    if (!shot) {
      aEditor.resize(800, 560);
      EXPECT_FALSE(SaveScreenshot(&aEditor, QStringLiteral(u"房间类型编辑")).isEmpty());
      EXPECT_TRUE(FitProblems(&aEditor, false).isEmpty()) << FitProblems(&aEditor, false).join(u'\n').toStdString();
      shot = true;
    }
    EXPECT_TRUE(aEditor.SaveType());
    // A new type is offered next, with the next order index.
    EXPECT_TRUE(type->FieldByName(QStringLiteral("F_ID"))->AsString().isEmpty());
  };
  list.bbtnAdd->click();
  // Two rows, so the one appended without goods was not sent. Both carry shop 001, the
  // workstation's, although the list was set to shop 002, and both carry the type id typed in the
  // editor.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_GOODSID || ':' || F_STARTMINUTE || '-' || F_ENDMINUTE || ':' || F_SHOPID || "
                                  "':' || F_ROOMTYPEID FROM T_ROOMCOSTTYPE ORDER BY F_STARTMINUTE")),
            QStringLiteral("G1:0-59:001:09 G2:60-119:001:09"));
  // MIN covers both rows: neither may be stored with a number of zero or below.
  EXPECT_EQ(One(QStringLiteral("SELECT CASE WHEN MIN(F_AUTOID) > 0 THEN 1 ELSE 0 END FROM T_ROOMCOSTTYPE")), QStringLiteral("1"));
}

TEST_F(RoomRoadTest, RoomTypeWindowSavesTypeAndSegmentsTogether) { RoomTypeWindowSavesTypeAndSegmentsTogether(); }
TEST_F(RoomRoadOnPostgres, RoomTypeWindowSavesTypeAndSegmentsTogether) { RoomTypeWindowSavesTypeAndSegmentsTogether(); }

// The operator reads the types and segments by their captions and the
// segments' goods by name, and picks a segment's goods from the goods on sale.
void RoomRoadTest::RoomTypeWindowsShowCaptionsAndGoodsNames() {
  SystemParameter.IsRoomCost = true;
  TClientDataSet* goods = CdsDSSM->cdsVGoodsIsSale();
  goods->Close();
  goods->FieldDefs().Clear();
  goods->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
  goods->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
  goods->FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
  goods->FieldDefs().Add(QStringLiteral("F_STARTTIMES"), ftInteger);
  goods->CreateDataSet();
  // The four values appear again further down as the text of the list item, "G1 小时房费 30 60".
  goods->AppendRecord({"G1", QStringLiteral(u"小时房费"), Currency::parse(QStringLiteral("30")), 60});
  goods->AppendRecord({"G2", QStringLiteral(u"包夜房费"), Currency::parse(QStringLiteral("80")), 0});
  // G2 gets the same name in T_GOODS as in the goods on sale above, so a grid filled by the server
  // and one that looks in the shared data set are both expected to show 包夜房费. An older G2 is
  // removed first to keep the insert from meeting it.
  Sql(QStringLiteral("INSERT INTO T_ROOMCOSTTYPE (F_AUTOID, F_GOODSID, F_ROOMTYPEID, F_STARTMINUTE, F_ENDMINUTE, F_SHOPID) "
                     "VALUES (7, 'G2', '01', 0, 59, '001'); DELETE FROM T_GOODS WHERE F_ID = 'G2'; "
                     "INSERT INTO T_GOODS (F_ID, F_NAME) VALUES ('G2', '包夜房费')"));
  TRoomTypeEdiTForm list;
  list.cbbShopID->setCurrentIndex(list.cbbShopID->findData(QStringLiteral("002")));
  list.LoadTypes();
  // Joins the captions of a grid in column order, so one comparison covers their wording, their
  // order and their number.
  auto headers = [](QTableView* aGrid) {
    QStringList texts;
    for (int c = 0; c < aGrid->model()->columnCount(); ++c)
      texts << aGrid->model()->headerData(c, Qt::Horizontal).toString();
    return texts.join(u' ');
  };
  EXPECT_EQ(headers(list.grid), QStringLiteral(u"编号 名称 店号 店名 顺序 可用"));
  EXPECT_EQ(list.grid->model()->index(0, 3).data().toString(), QStringLiteral(u"二店"));
  EXPECT_EQ(headers(list.gridSegments), QStringLiteral(u"序号 项目编号 项目名称 开始时段(分) 结束时段(分) 备注 店号"));
  // An ASSERT, because the cells read next exist only if the segment was loaded.
  ASSERT_EQ(list.gridSegments->model()->rowCount(), 1);
  EXPECT_EQ(list.gridSegments->model()->index(0, 1).data().toString(), QStringLiteral("G2"));
  EXPECT_EQ(list.gridSegments->model()->index(0, 2).data().toString(), QStringLiteral(u"包夜房费"));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"数量:1"));

  TRoomCostTypeEditForm editor;
  editor.SetID(QStringLiteral("01"));
  QAbstractItemDelegate* cell = editor.grid->itemDelegateForColumn(0);
  ASSERT_NE(cell, nullptr);
  const QModelIndex first = editor.grid->model()->index(0, 0);
  // displayText belongs to QStyledItemDelegate and not to the abstract class, hence the cast; the
  // delegate of this column has to derive from it. It turns the cell's G2 into the goods' name.
  EXPECT_EQ(static_cast<QStyledItemDelegate*>(cell)->displayText(first.data(), QLocale()), QStringLiteral(u"包夜房费"));
  editor.grid->setCurrentIndex(first);
  // Opens the cell's editor, which the view creates as a child of its viewport; the combo box is
  // therefore looked for there.
  editor.grid->edit(first);
  auto* box = editor.grid->viewport()->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->itemText(1), QStringLiteral(u"G1 小时房费 30 60"));
  EXPECT_EQ(box->currentData().toString(), QStringLiteral("G2"));
  box->setCurrentIndex(1);
  // The view writes an editor's value to the model when the delegate emits commitData. It is
  // emitted by hand because setting the index alone does not end the edit.
  emit cell->commitData(box);
  EXPECT_EQ(editor.cdsRoomCostType()->FieldByName(QStringLiteral("F_GOODSID"))->AsString(), QStringLiteral("G1"));
}

TEST_F(RoomRoadTest, RoomTypeWindowsShowCaptionsAndGoodsNames) { RoomTypeWindowsShowCaptionsAndGoodsNames(); }
TEST_F(RoomRoadOnPostgres, RoomTypeWindowsShowCaptionsAndGoodsNames) { RoomTypeWindowsShowCaptionsAndGoodsNames(); }

// Walks two groups through the window: the first takes two shops, the second is refused once and
// then saved. Groups and members live in the shared data sets of CdsDSSM, which the test also
// changes directly to bring about the refusal.
void RoomRoadTest::ShopGroupsHoldAShopOnceAndResendTheirNumbers() {
  TShopGroupForm form;
  // Shows the shop list as texts, with a "+" behind each ticked shop, so offer and ticks are
  // compared in one go.
  auto shops = [&] {
    QStringList out;
    for (int i = 0; i < form.lstShops->count(); ++i)
      out << form.lstShops->item(i)->text() + (form.lstShops->item(i)->checkState() == Qt::Checked ? "+" : "");
    return out;
  };
  form.show();
  QApplication::setActiveWindow(&form);
  form.AddGroup();
  // A new group is named first.
  EXPECT_EQ(QApplication::focusWidget(), form.edtName);
  CdsDSSM->cdsShopGroup()->Edit();
  CdsDSSM->cdsShopGroup()->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"甲组"));
  CdsDSSM->cdsShopGroup()->Post();
  // The name was written to the data set and not through the window, so the list is rebuilt by an
  // explicit call before its items are used.
  form.RebuildShopList();
  form.lstShops->item(0)->setCheckState(Qt::Checked);
  form.lstShops->item(1)->setCheckState(Qt::Checked);
  FAnswerer.Answer(ID::OK);
  // A second Add before the save is refused.
  form.AddGroup();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请您先保存或取消本次操作，再新增数据！"));
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(form.SaveData());
  // Joined over the group's name because its number is drawn during the save and not known here.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SHOPGROUPDETAIL d JOIN T_SHOPGROUP g ON g.F_AUTOID = "
                               "d.F_SHOPGROUPAUTOID WHERE g.F_NAME = '甲组'")),
            QStringLiteral("2"));
  EXPECT_EQ(shops(), (QStringList{QStringLiteral("001+"), QStringLiteral("002+"), QStringLiteral("003")}));
  // A second group offers only the shop no group holds.
  form.AddGroup();
  EXPECT_EQ(shops(), QStringList{QStringLiteral("003")});
  form.lstShops->item(0)->setCheckState(Qt::Checked);
  // A shop sent to a second group behind the window's back is refused; the
  // group keeps the number it drew and sends it again.
  CdsDSSM->cdsShopGroupDetail()->Append();
  // -10000 is the number the unsaved second group still carries, so this row becomes its member;
  // the Locate further down finds it under the number drawn since. Shop 001 is already held by 甲组,
  // which the server has to notice.
  CdsDSSM->cdsShopGroupDetail()->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-500);
  CdsDSSM->cdsShopGroupDetail()->FieldByName(QStringLiteral("F_SHOPGROUPAUTOID"))->SetAsInteger(-10000);
  CdsDSSM->cdsShopGroupDetail()->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
  CdsDSSM->cdsShopGroupDetail()->Post();
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(form.SaveData());
  EXPECT_TRUE(FAnswerer.Last().text.contains(QStringLiteral(u"只能属于一个店组"))) << FAnswerer.Last().text.toStdString();
  // Read after the refused save: the group already has its drawn, positive number in place of
  // -10000.
  const int number = CdsDSSM->cdsShopGroup()->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  EXPECT_GT(number, 0);
  // The filter is taken off first, so that the search goes through the members of every group and
  // not just those the filter lets through.
  CdsDSSM->cdsShopGroupDetail()->SetFiltered(false);
  // An ASSERT, because the Delete after it removes the current row, and after a failed search that
  // would be some other member.
  ASSERT_TRUE(CdsDSSM->cdsShopGroupDetail()->Locate(QStringLiteral("F_SHOPID;F_SHOPGROUPAUTOID"),
                                                 std::vector<Variant>{Variant(QStringLiteral("001")), Variant(number)}));
  CdsDSSM->cdsShopGroupDetail()->Delete();
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(form.SaveData());
  // The number read after the refusal is the one stored, so the second save did not draw another.
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOPGROUPAUTOID FROM T_SHOPGROUPDETAIL WHERE F_SHOPID = '003'")),
            QString::number(number));
  form.resize(900, 600);
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"店组管理")).isEmpty());
}

TEST_F(RoomRoadTest, ShopGroupsHoldAShopOnceAndResendTheirNumbers) { ShopGroupsHoldAShopOnceAndResendTheirNumbers(); }
TEST_F(RoomRoadOnPostgres, ShopGroupsHoldAShopOnceAndResendTheirNumbers) { ShopGroupsHoldAShopOnceAndResendTheirNumbers(); }

// Covers two editors on the same base. The floors window sends two new rows in one save, which
// must get consecutive numbers in the order they were entered; the shops window proposes the id
// and flags of a new shop.
void RoomRoadTest::FloorsAreNumberedInRowOrderAndShopsProposeTheNextId() {
  Sql(QStringLiteral("DELETE FROM T_AUTOID WHERE F_COUNTER = '48' AND F_SHOPID = ''; "
                     "INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('48', '', 10)"));
  {
    TFloorForm floors;
    EXPECT_EQ(floors.cbbQueryShop->currentData().toString(), QStringLiteral("001"));
    // The window opens on the workstation's shop 001, whose one floor is 二楼.
    EXPECT_EQ(floors.Editor().DataSet()->RecordCount(), 1);
    floors.show();
    QApplication::setActiveWindow(&floors);
    floors.bbtnAdd->click();
    // A new floor is named first; its own voice is a check box in the grid.
    EXPECT_EQ(QApplication::focusWidget(), floors.gbEdit->findChild<QLineEdit*>(QStringLiteral("edtName")));
    // The new floor is the last row of the grid, so its cell is found from the row count.
    const QModelIndex voice =
        floors.Model()->index(floors.Model()->rowCount() - 1, floors.Model()->ColumnOf(QStringLiteral("F_IndependentVoice")));
    // The cell gives no text, only a check state; a "0" or a "√" beside the box would show the
    // flag twice.
    EXPECT_EQ(voice.data().toString(), QString());
    EXPECT_EQ(voice.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Sets the flag through the model as a click in the grid would; the next check reads it from
    // the data set, which is what gets saved.
    EXPECT_TRUE(floors.Model()->setData(voice, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(floors.Editor().DataSet()->FieldByName(QStringLiteral("F_IndependentVoice"))->AsInteger(), 1);
    floors.Editor().DataSet()->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"三楼"));
    // A second floor may be added while the first is unsaved, unlike in the shop group window, so
    // both go to the server in one save.
    floors.bbtnAdd->click();
    floors.Editor().DataSet()->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"四楼"));
    floors.bbtnSave->click();
    const QString a = One(QStringLiteral("SELECT F_AUTOID FROM T_FLOOR WHERE F_NAME = '三楼'"));
    const QString b = One(QStringLiteral("SELECT F_AUTOID FROM T_FLOOR WHERE F_NAME = '四楼'"));
    // 三楼 was entered first and gets the lower number; 四楼 follows directly.
    EXPECT_EQ(b.toInt(), a.toInt() + 1);
    EXPECT_GT(a.toInt(), 0);
    EXPECT_EQ(One(QStringLiteral("SELECT F_SHOPID FROM T_FLOOR WHERE F_NAME = '四楼'")), QStringLiteral("001"));
    EXPECT_EQ(One(QStringLiteral("SELECT F_IndependentVoice FROM T_FLOOR WHERE F_NAME = '三楼'")), QStringLiteral("1"));
  }
  Sql(QStringLiteral("DELETE FROM T_MONTHFINANCIAL"));
  // Shop 001 has a closed month and an open one, so the check fails if the window picks the month
  // without looking at F_ISCURMONTH. Shop 002's later month shows that the shops are kept apart.
  Sql(QStringLiteral("INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES "
                     "('202610', 0, '202609', '001'), ('202611', 1, '202610', '001'), ('202612', 1, '202611', '002')"));
  TShopForm shops;
  TClientDataSet* ds = shops.Editor().DataSet();
  // The open accounting month of each shop, in its column after the sharing flags.
  ASSERT_TRUE(ds->Locate(QStringLiteral("F_ID"), QStringLiteral("001")));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_CURMONTH"))->AsString(), QStringLiteral("202611"));
  ASSERT_TRUE(ds->Locate(QStringLiteral("F_ID"), QStringLiteral("002")));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_CURMONTH"))->AsString(), QStringLiteral("202612"));
  const int column = shops.Model()->ColumnOf(QStringLiteral("F_CURMONTH"));
  EXPECT_EQ(column, shops.Model()->ColumnOf(QStringLiteral("F_GENERALGOODS")) + 1);
  EXPECT_EQ(shops.Model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral(u"当前月份"));
  shops.bbtnAdd->click();
  // The highest id is 003, so 004 is proposed, with the leading zeros kept.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("004"));
  for (const char* flag : {"F_CANVIP", "F_CANREBATE", "F_GENERALCARDTYPE", "F_GENERALGOODS", "F_ALLOWRECHARGED"})
    EXPECT_EQ(ds->FieldByName(QString::fromLatin1(flag))->AsInteger(), 1) << flag;
  ds->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"四店"));
  FAnswerer.Answer(ID::OK);
  shops.bbtnSave->click();
  EXPECT_EQ(FAnswerer.Last().text, SavedBoxText);
  // Name and flag read as one text: the trailing 1 is the proposed F_ALLOWRECHARGED, stored
  // without having been touched.
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME || F_ALLOWRECHARGED FROM T_SHOP WHERE F_ID = '004'")), QStringLiteral(u"四店1"));
  EXPECT_THROW(shops.Editor().SaveData(), EWexoException);  // nothing changed: "您未进行任何数据修改!"
}

TEST_F(RoomRoadTest, FloorsAreNumberedInRowOrderAndShopsProposeTheNextId) { FloorsAreNumberedInRowOrderAndShopsProposeTheNextId(); }
TEST_F(RoomRoadOnPostgres, FloorsAreNumberedInRowOrderAndShopsProposeTheNextId) { FloorsAreNumberedInRowOrderAndShopsProposeTheNextId(); }

// The base-data editor: the next id and order proposed, "↑" and "↓" trade
// order numbers, a second save without changes is refused; room types list
// the workstation's shop until 显示所有店, and their shop is picked by name.
void RoomRoadTest::BaseDataEditorProposesMovesAndPicksTheShop() {
  // The order numbers 1 and 5 leave a gap on purpose: after a trade they read 5 and 1, while
  // renumbering the rows would give 2 and 1.
  Sql(QStringLiteral("DELETE FROM T_UNIT; INSERT INTO T_UNIT (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES "
                     "('01', '个', 1, 1), ('02', '瓶', 5, 1)"));
  {
    TBaseInfoForm units(TBaseInfoType::T_UNIT);
    TClientDataSet* ds = units.Editor().DataSet();
    ASSERT_TRUE(ds->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("01"))));
    units.MoveUp();  // the first row: nothing
    EXPECT_EQ(ds->ChangeCount(), 0);
    units.MoveDown();
    // The cursor has to follow the moved row, otherwise a second press would move its neighbour
    // back.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("01"));  // still on it
    units.bbtnAdd->click();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("03"));
    // One more than the highest order number, 5, and not the number of rows plus one, which would
    // be 3.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("F_ORDERINDEX"))->AsInteger(), 6);
    ds->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"箱"));
    units.bbtnSave->click();
    EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID || ':' || F_ORDERINDEX FROM T_UNIT ORDER BY F_ID")),
              QStringLiteral("01:5 02:1 03:6"));
    EXPECT_THROW(units.Editor().SaveData(), EWexoException);  // "您未进行任何数据修改!"
  }
  TBaseInfoForm types(TBaseInfoType::T_ROOMTYPE);
  // The grid shows ten rows under the edits, within the screen.
  types.show();
  // Ten times the default row height has to fit into the viewport, which leaves out the header.
  EXPECT_GE(types.grid->viewport()->height(), 10 * types.grid->verticalHeader()->defaultSectionSize());
  EXPECT_TRUE(FitProblems(&types, false).isEmpty()) << FitProblems(&types, false).join(u'\n').toStdString();
  types.hide();
  TClientDataSet* ds = types.Editor().DataSet();
  // The shop is switched while the window is open; the list follows at the next refresh, so the
  // click has to come before the check.
  CurrentShopID = QStringLiteral("002");
  types.bbtnRefresh->click();
  EXPECT_FALSE(ds->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("03"))));  // shop 003's
  types.chkAllShop->setChecked(true);
  types.bbtnRefresh->click();
  // Besides checking that the type is listed, this puts the cursor on it. The shop picked below is
  // written to this row.
  EXPECT_TRUE(ds->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("03"))));
  ASSERT_NE(types.cbbShop, nullptr);
  EXPECT_FALSE(types.cbbShop->isEditable());
  // The items read as id and name together, while their data is the bare id that Choose looks for.
  const int second = types.cbbShop->findText(QStringLiteral(u"002 二店"));
  ASSERT_GE(second, 0);
  Choose(types.cbbShop, QStringLiteral("002"));
  types.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOPID FROM T_ROOMTYPE WHERE F_ID = '03'")), QStringLiteral("002"));
}

TEST_F(RoomRoadTest, BaseDataEditorProposesMovesAndPicksTheShop) { BaseDataEditorProposesMovesAndPicksTheShop(); }
TEST_F(RoomRoadOnPostgres, BaseDataEditorProposesMovesAndPicksTheShop) { BaseDataEditorProposesMovesAndPicksTheShop(); }

// Enter moves on from the grid of the shop, floor and base-data editors;
// the area window leaves Enter to its grid.
TEST_F(RoomRoadTest, EnterMovesOnFromTheEditorGridsButTheAreas) {
  // The windows are passed as functions that make them, so the check creates each one itself when
  // its turn comes.
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"shops", [] { return std::make_unique<TShopForm>(); }},
      {"floors", [] { return std::make_unique<TFloorForm>(); }},
      {"room types", [] { return std::make_unique<TBaseInfoForm>(TBaseInfoType::T_ROOMTYPE); }},
  });
  // The areas window has no Enter handling.
  TRoomAreaForm areas;
  areas.show();
  EXPECT_FALSE(EnterMovesOnFrom(areas.grid));
  EXPECT_TRUE(areas.grid->hasFocus());
  EXPECT_FALSE(EnterMovesOnFrom(areas.edtKey));
}

// The shop, floor and tag-type editors open on the screen with room in the
// grid for several rows under their edit boxes.
TEST_F(RoomRoadTest, TheShopFloorAndTagTypeEditorsShowSeveralRows) {
  // Holds makers and not windows: each window is built in its own pass of the loop and destroyed
  // before the next one opens.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<TGridEditorForm>()>>> windows{
      {"shops", [] { return std::make_unique<TShopForm>(); }},
      {"floors", [] { return std::make_unique<TFloorForm>(); }},
      {"tag types", [] { return std::make_unique<THandBrandTypeEdiTForm>(); }},
  };
  for (const auto& [name, make] : windows) {
    const std::unique_ptr<TGridEditorForm> form = make();
    const QStringList unfit = FitProblems(form.get(), false);
    EXPECT_TRUE(unfit.isEmpty()) << name << ": " << unfit.join(u'\n').toStdString();
    // A division of whole numbers, so a row that is cut off at the bottom does not count.
    const int rows = form->grid->viewport()->height() / form->grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(rows, 7) << name << ": " << rows;
    EXPECT_GE(form->width(), 900) << name;
  }
}

// Opens the editor with an empty id, as for a new room, and checks that it and the room list fit
// the screen. Nothing is saved, so it runs on one database.
TEST_F(RoomRoadTest, RoomEditorFitsTheScreen) {
  TRoomEdiTForm editor;
  editor.SetID(QString());
  EXPECT_TRUE(FitProblems(&editor, false).isEmpty()) << FitProblems(&editor, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&editor, QStringLiteral(u"房间编辑")).isEmpty());
  // The list opens wide enough for most of its columns, within the screen.
  TRoomBrowseForm list;
  EXPECT_GE(list.width(), 1000);
  EXPECT_TRUE(FitProblems(&list, false).isEmpty()) << FitProblems(&list, false).join(u'\n').toStdString();
}

}  // namespace
