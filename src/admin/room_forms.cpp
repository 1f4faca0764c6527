/*
 * Implements the windows for rooms, for a room's seats and for room types with their charges by
 * time segment. The list windows fill the hooks of TListEditForm (Read, Loaded, Edit) and open an
 * editor by key, where an empty key starts a new record. The room and room type editors bind
 * controls to dataset fields, leave loading and saving to a record object and run their commands
 * through Guard; the seat window sends its change log itself. The room editor works on datasets
 * shared through CdsDSSM and BaseDSSM, so it has to drop its pending edit and its filters when it
 * closes.
 */
#include "admin/room_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <string_view>
#include <tuple>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

// The state cell of an occupied room is painted silver.
class TRoomStateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* aOption, const QModelIndex& aIndex) const override {
    // The base call comes first, because it sets the background brush from the model and would
    // overwrite the one set here.
    QStyledItemDelegate::initStyleOption(aOption, aIndex);
    if (aIndex.data().toString() == QStringLiteral(u"占用")) aOption->backgroundBrush = QColor(192, 192, 192);
  }
};


// Selects the room types at the base info service, for the reads as well as for the save that
// deletes one.
constexpr int RoomTypeKind = 4;


// The rows of a dataset as a list's items: the key as the item's data.
void FillItems(QComboBox* aBox, TClientDataSet* aData, const QString& aKey, const QString& aName) {
  // Cleared before the test, so a missing or closed dataset leaves an empty box and not the former
  // items. The walk leaves the dataset at its end: a caller that needs a certain row must move
  // there itself.
  aBox->clear();
  if (!aData || !aData->Active()) return;
  for (aData->First(); !aData->Eof(); aData->Next())
    aBox->addItem(aData->FieldByName(aName)->AsString(), aData->FieldByName(aKey)->AsString());
}

}  // namespace

// ---- TRoomEdiTForm ----

TRoomEdiTForm::TRoomEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRoom(CdsDSSM->cdsRoom()), FRecord(CdsDSSM->cdsRoom()) {
  setWindowTitle(QStringLiteral(u"房间编辑"));
  setObjectName(QStringLiteral("RoomEdiTForm"));
  // The group's writes to the dataset go through Guard, so a failing write is reported and the
  // controls are then set from the row again.
  gbEdit = new TEditGroup(FRoom, [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  edtID = gbEdit->BindEdit("edtID", QStringLiteral(u"系统编号"), QStringLiteral("F_ID"));
  gbEdit->SetAllowed(edtID, false);
  edtID->setToolTip(QStringLiteral(u"格式：店号 + 房号"));
  edtShowID = gbEdit->BindEdit("edtShowID", QStringLiteral(u"房号"), QStringLiteral("F_SHOWID"));
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  cbbRoomType = gbEdit->BindCombo("cbbRoomType", QStringLiteral(u"房间类型"), QStringLiteral("F_ROOMTYPEID"));
  cbbFloor = gbEdit->BindCombo("cbbFloor", QStringLiteral(u"楼层"), QStringLiteral("F_FLOORAUTOID"));
  cbbState = gbEdit->BindCombo("cbbState", QStringLiteral(u"状态"), QStringLiteral("F_STATE"));
  // A first fill; SetID repeats it after reading the room, as the list depends on the state stored
  // there.
  FillStates();
  gbEdit->BindEdit("edtAmount", QStringLiteral(u"标准席位"), QStringLiteral("F_AMOUNT"));
  cbbRoomArea = gbEdit->BindCombo("cbbRoomArea", QStringLiteral(u"房间区域"), QStringLiteral("F_ROOMAREANAME"));
  gbEdit->BindEdit("edtHomophony", QStringLiteral(u"语音播报"), QStringLiteral("F_HOMOPHONY"))
      ->setToolTip(QStringLiteral(u"房间名称有些字语音播报时会发音不准,所以需要另设一个同音字代替"));
  // The goods on sale by name; the first, empty item clears the field.
  TClientDataSet* onSale = CdsDSSM->cdsVGoodsIsSale();
  // One pass for each goods field. The comparison of the field name at the end of the loop decides
  // which member receives the box, so a third entry would need a case of its own there.
  for (const auto& [name, caption, field] :
       {std::tuple{"cbbGoodsID", u"默认项目", "F_GOODSID"}, std::tuple{"cbbCleanGoodsID", u"清洁项目", "F_CLEANGOODSID"}}) {
    QComboBox* goods = gbEdit->BindCombo(name, QString::fromUtf16(caption), QString::fromLatin1(field));
    FillItems(goods, onSale, QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
    goods->insertItem(0, QString());
    (field == std::string_view("F_GOODSID") ? cbbGoodsID : cbbCleanGoodsID) = goods;
  }
  gbEdit->BindEdit("edtBangWei", QStringLiteral(u"邦威房号"), QStringLiteral("F_BangWeiRoomCode"));
  auto flag = [this](const char* aName, const QString& aCaption, const QString& aField) {
    return gbEdit->BindCheck(aName, aCaption, aField);
  };
  flag("chkIsCharge", QStringLiteral(u"房间是否计费"), QStringLiteral("F_ISCHARGE"));
  flag("chkIsSeat", QStringLiteral(u"是否座位"), QStringLiteral("F_ISSEAT"));
  flag("chkAutoTea", QStringLiteral(u"启用自动茶水提醒"), QStringLiteral("F_ISAUTOTEAREMIND"));
  flag("chkCheckoutAll", QStringLiteral(u"结账时房间加载全部单子"), QStringLiteral("F_ISCHECKOUTALL"))
      ->setToolTip(QStringLiteral(u"勾选后店内参数【房间是否加载全部手牌】无效"));
  QCheckBox* least = flag("chkIsLeast", QStringLiteral(u"启用最低消费"), QStringLiteral("F_ISLEAST"));
  edtLeast = gbEdit->BindEdit("edtLeast", QStringLiteral(u"最低金额"), QStringLiteral("F_LEAST"));
  // The cast relies on TEditGroup laying its controls out in a QFormLayout. Hiding by row takes
  // the caption away together with the control.
  auto* rows = static_cast<QFormLayout*>(gbEdit->layout());
  rows->setRowVisible(least, ShopParameter.RoomIsLeast);
  rows->setRowVisible(edtLeast, ShopParameter.RoomIsLeast);
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));

  QHBoxLayout* buttons = SaveReturnRow(this, bbtnSave, bbtnClose);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { SaveRoom(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes only from a choice by the user. A signal that also fires when the
  // index is set by code would run ShopChosen, and so clear the floor, whenever a room is merely
  // shown.
  connect(cbbShop, qOverload<int>(&QComboBox::activated), this, [this] { Guard([this] { ShopChosen(); }); });

  FillItems(cbbShop, CdsDSSM->cdsShop(), QStringLiteral("F_ID"), QStringLiteral("F_ID"));
  cbbShop->setEnabled(!CurrentShopID.isEmpty());
  // Told to the group as well as to the box, under the same condition: without a workstation shop
  // the room's shop cannot be chosen.
  gbEdit->SetAllowed(cbbShop, !CurrentShopID.isEmpty());
  {
    TBaseInfoRuleClient client;
    // Read afresh for each editor, and before FillRoomTypes, which returns at once while this
    // dataset is closed.
    BaseDSSM->cdsT_ROOMTYPE->Close();
    BaseDSSM->cdsT_ROOMTYPE->SetData(client.GetAll(RoomTypeKind, true, true));
  }
  FillRoomTypes();
  FillFloors();
}

TRoomEdiTForm::~TRoomEdiTForm() {
  // The room dataset is shared and outlives the window, so an edit that was not saved has to be
  // dropped here.
  if (FRoom->Active()) FRoom->Cancel();
  // The filters go too; otherwise other users of the shared floors and room types would see only
  // the rows of the last room's shop.
  if (CdsDSSM->cdsFloor()) CdsDSSM->cdsFloor()->SetFiltered(false);
  if (BaseDSSM->cdsT_ROOMTYPE) BaseDSSM->cdsT_ROOMTYPE->SetFiltered(false);
}

void TRoomEdiTForm::Guard(const std::function<void()>& aCommand) {
  // The controls are refreshed after the command has run, so they show what the dataset holds and
  // not what was last typed.
  RunShowingFailure(aCommand);
  gbEdit->ShowRow();
}

// The types of the room's shop and the shared ones.
void TRoomEdiTForm::FillRoomTypes() {
  TClientDataSet* types = BaseDSSM->cdsT_ROOMTYPE;
  if (!types->Active()) return;
  // For a room of shop 01 this keeps the types of 01 and those whose shop is null.
  types->SetFilter(QStringLiteral("F_SHOPID=") + QuotedFilterText(FRecord.RoomShop()) + QStringLiteral(" or F_SHOPID is null"));
  types->SetFiltered(true);
  FillItems(cbbRoomType, types, QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  // Refilling the box lost its selection; this selects the row's type again.
  gbEdit->ShowRow();
}

void TRoomEdiTForm::FillFloors() {
  TClientDataSet* floors = CdsDSSM->cdsFloor();
  if (!floors || !floors->Active()) return;
  // The shop comes from the room being edited, and from the workstation only while no room is
  // loaded.
  const QString shop = FRoom->Active() && !FRoom->IsEmpty()
                           ? FRoom->FieldByName(QStringLiteral("F_SHOPID"))->AsString()
                           : CurrentShopID;
  // Three cases. A workstation without a shop sees the floors without a shop; a room with no shop
  // yet gets none, as "1 = 2" is never true; otherwise the floors of the room's shop are listed.
  floors->SetFilter(CurrentShopID.isEmpty() ? QStringLiteral("F_SHOPID is null ")
                    : shop.isEmpty()        ? QStringLiteral("1 = 2")
                                            : QStringLiteral("F_SHOPID = ") + QuotedFilterText(shop));
  floors->SetFiltered(true);
  FillItems(cbbFloor, floors, QStringLiteral("F_AUTOID"), QStringLiteral("F_NAME"));
  // The areas of the room's shop, by name.
  TClientDataSet areas;
  // In the first two cases no areas are requested. The dataset then stays closed, and the box
  // holds only the blank item added below.
  if (!CurrentShopID.isEmpty() && !shop.isEmpty()) areas.SetData(TRoomRuleClient().GetRoomArea(shop));
  FillItems(cbbRoomArea, &areas, QStringLiteral("F_NAME"), QStringLiteral("F_NAME"));
  cbbRoomArea->insertItem(0, QString());
  gbEdit->ShowRow();
}

// The three states a room is set to, and the room's own when the board
// left another (使用中, 未点单 ...), so that the editor shows it.
void TRoomEdiTForm::FillStates() {
  QStringList states{QStringLiteral(u"空闲"), QStringLiteral(u"占用"), QStringLiteral(u"已结账")};
  const QString stored = FRoom->Active() && !FRoom->IsEmpty() ? FRoom->FieldByName(QStringLiteral("F_STATE"))->AsString()
                                                              : QString();
  // A room stored as 使用中 thus gets a list of four. A stored state that is one of the three is not
  // listed twice.
  if (!stored.isEmpty() && !states.contains(stored)) states << stored;
  cbbState->clear();
  for (const QString& state : states) cbbState->addItem(state, state);
  gbEdit->ShowRow();
}

void TRoomEdiTForm::ShopChosen() {
  // Both lists take the shop from the record and the row, not from the box, so the new shop must
  // have been written to the row before this runs.
  FillRoomTypes();
  FillFloors();
  if (FRoom->Active() && !FRoom->IsEmpty()) {
    // A new room is already in insert state and stays there; only a row at rest has to be opened.
    if (FRoom->State() == dsBrowse) FRoom->Edit();
    // The floor's key belongs to the former shop and is not in the new list, so a floor must be
    // chosen again.
    FRoom->FieldByName(QStringLiteral("F_FLOORAUTOID"))->Clear();
  }
}

void TRoomEdiTForm::SetID(const QString& aID) {
  Guard([&] {
    TClientDataSet* types = BaseDSSM->cdsT_ROOMTYPE;
    QString firstType;
    if (types->Active() && !types->IsEmpty()) {
      // The first type under the filter in force is handed to the record along with the id. The
      // step to First is needed because filling a list leaves the dataset at its end.
      types->First();
      firstType = types->FieldByName(QStringLiteral("F_ID"))->AsString();
    }
    // The room is loaded first: the states, types and floors below are all chosen by its stored
    // state and shop.
    FRecord.SetID(aID, firstType);
    FillStates();
    FillRoomTypes();
    FillFloors();
  });
}

bool TRoomEdiTForm::SaveRoom() {
  bool saved = false;
  // The result stays false when the command is refused, finds nothing to save or fails on the way
  // to the flag.
  Guard([&] {
    QString text;
    switch (FRecord.Save(text)) {
      case TRoomRecord::TResult::Refused:
        // The blank room number is told from other refusals by its text alone. Whoever changes the
        // wording in the record must change it here too, or the focus will no longer go to the
        // number.
        if (text == QStringLiteral(u"房号不能为空！")) {
          edtShowID->setFocus();
          AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
        } else {
          AppMessageBox(text, AppCaption, MB::ICONERROR);
        }
        return;
      case TRoomRecord::TResult::Nothing:
        return;
      case TRoomRecord::TResult::Saved:
        break;
    }
    // Set before the room is read again, so a failure in that read does not turn a stored room
    // into an unsaved one for the caller.
    saved = true;
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
    // With CanChangeID set the saved room is read again under the id shown; otherwise the empty id
    // starts the next new room.
    SetID(CanChangeID ? edtID->text() : QString());
    edtShowID->setFocus();
  });
  return saved;
}

bool TRoomEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    // Enter moves on to the next control, except on a button, which keeps the key for itself. The
    // false lets the control left behind still receive the key.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(aWatched)) {
      focusNextChild();
      return false;
    }
    // The true consumes Escape, so it leads back to the room number and does not close the dialog.
    if (key == Qt::Key_Escape) {
      edtShowID->setFocus();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- TRoomSeatEditForm ----

TRoomSeatEditForm::TRoomSeatEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FSeats(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomSeat"))),
      FModel(new TDataSetModel(FSeats.get(), this)) {
  setWindowTitle(QStringLiteral(u"设置房间座位"));
  // Seats are changed only through the panel below the buttons, where ConfirmSeat can check them
  // before anything is written.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_SEATID"), QStringLiteral(u"座位编号")},
                      {QStringLiteral("F_SEATSHOWID"), QStringLiteral(u"座位")},
                      {QStringLiteral("F_ROOMID"), QStringLiteral(u"房间编号")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  lblRoom = new QLabel(this);
  auto* hint = new QLabel(QStringLiteral(u"修改之后请更新K5信息"), this);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = CommandButton(this, buttons, "bbtnAdd", QStringLiteral(u"新增座位"));
  QPushButton* edit = CommandButton(this, buttons, "bbtnEdit", QStringLiteral(u"修改座位"));
  QPushButton* remove = CommandButton(this, buttons, "bbtnDelete", QStringLiteral(u"删除座位"));
  QPushButton* refresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral(u"刷新"));
  QPushButton* close = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"关闭"));
  buttons->addStretch();
  grid = EditorGrid(this, FModel);
  pnlEdit = new QFrame(this);
  auto* edits = new QHBoxLayout(pnlEdit);
  // Adds a caption and its line edit to the panel in the order of the calls. The underscore keeps
  // the name apart from the button called edit.
  auto edit_ = [this, edits](const char* aName, const QString& aCaption) {
    edits->addWidget(new QLabel(aCaption, pnlEdit));
    auto* e = new QLineEdit(pnlEdit);
    e->setObjectName(QString::fromLatin1(aName));
    edits->addWidget(e);
    return e;
  };
  edtSeatShowID = edit_("edtSeatShowID", QStringLiteral(u"座位"));
  edtSeatID = edit_("edtSeatID", QStringLiteral(u"座位编号"));
  edtRemark = edit_("edtRemark", QStringLiteral(u"备注"));
  auto* ok = new QPushButton(QStringLiteral(u"确认"), pnlEdit);
  ok->setObjectName(QStringLiteral("bbtnOK"));
  auto* cancel = new QPushButton(QStringLiteral(u"取消"), pnlEdit);
  edits->addWidget(ok);
  edits->addWidget(cancel);
  pnlEdit->hide();
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblRoom);
  top->addWidget(hint);
  top->addLayout(buttons);
  top->addWidget(pnlEdit);
  top->addWidget(pnlAWoke);
  top->addWidget(grid);
  lblCount = new QLabel(QStringLiteral(u"数量:0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  top->addWidget(lblCount);
  connect(add, &QPushButton::clicked, this, FailureShown([this] { AddSeat(); }));
  connect(edit, &QPushButton::clicked, this, FailureShown([this] { EditSeat(); }));
  connect(remove, &QPushButton::clicked, this, FailureShown([this] { DeleteSeat(); }));
  connect(refresh, &QPushButton::clicked, this, FailureShown([this] { LoadDataSource(); }));
  connect(ok, &QPushButton::clicked, this, FailureShown([this] { ConfirmSeat(); }));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // FAdding needs no reset here, since AddSeat and EditSeat both set it when they open the panel
  // again.
  connect(cancel, &QPushButton::clicked, this, [this] {
    edtSeatShowID->clear();
    edtSeatID->clear();
    pnlEdit->hide();
  });
}

// The model is a child object, destroyed by the base class after the members. It must let go of
// FSeats first, or it would point to a dataset already gone.
TRoomSeatEditForm::~TRoomSeatEditForm() { FModel->SetDataSet(nullptr); }

// RoomId must be set before the call, as the seats are read by it; RoomShowId only feeds the
// heading, which stays as it is when the name is blank.
void TRoomSeatEditForm::LoadDataSource() {
  if (!RoomShowId.trimmed().isEmpty()) lblRoom->setText(QStringLiteral(u"当前设置房间:") + RoomShowId);
  FSeats->Close();
  FSeats->SetData(TRoomRuleClient().GetRoomSeat(CurrentShopID, RoomId));
  lblCount->setText(QStringLiteral(u"数量:%1").arg(FSeats->RecordCount()));
}

void TRoomSeatEditForm::AddSeat() {
  // ConfirmSeat goes by this flag: true appends a row, false edits the current one.
  FAdding = true;
  edtSeatShowID->clear();
  edtSeatID->clear();
  edtRemark->clear();
  pnlEdit->show();
  edtSeatShowID->setFocus();
}

void TRoomSeatEditForm::EditSeat() {
  if (!FSeats->Active() || FSeats->IsEmpty()) return;
  FAdding = false;
  edtSeatShowID->setText(FSeats->FieldByName(QStringLiteral("F_SEATSHOWID"))->AsString());
  edtSeatID->setText(FSeats->FieldByName(QStringLiteral("F_SEATID"))->AsString());
  edtRemark->setText(FSeats->FieldByName(QStringLiteral("F_REMARK"))->AsString());
  pnlEdit->show();
  edtSeatShowID->setFocus();
}

void TRoomSeatEditForm::ConfirmSeat() {
  // Blank input is not reported; the focus just goes to the first empty box and the panel stays
  // open.
  if (edtSeatShowID->text().trimmed().isEmpty()) return edtSeatShowID->setFocus();
  if (edtSeatID->text().trimmed().isEmpty()) return edtSeatID->setFocus();
  // The test runs before the append, so the new seat is not compared with its own row.
  if (FAdding && SeatTaken(FSeats.get(), edtSeatID->text(), edtSeatShowID->text())) {
    AppMessageBox(SeatTwiceText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (FAdding) {
    // The number is drawn before the append: if the call fails, no half-filled row is left in the
    // dataset.
    const QString id = TAutoIDRuleClient().GetNewStringIDByShop(173, CurrentShopID);
    FSeats->Append();
    FSeats->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    FSeats->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    FSeats->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(RoomId);
  } else {
    FSeats->Edit();
  }
  FSeats->FieldByName(QStringLiteral("F_SEATID"))->SetAsString(edtSeatID->text());
  FSeats->FieldByName(QStringLiteral("F_SEATSHOWID"))->SetAsString(edtSeatShowID->text());
  FSeats->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(edtRemark->text());
  FSeats->Post();
  // An edit that writes back the same values leaves no change to send. The seats are reloaded and
  // the panel stays open.
  if (FSeats->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral(u"未修改数据"), AppCaption, MB::ICONINFORMATION);
    LoadDataSource();
    return;
  }
  int errors = 0;
  QString message;
  TRoomRuleClient().SaveRoomSeat(FSeats->Delta(), errors, message);
  if (FAdding ? errors != 0 : errors > 0) {
    // The panel keeps what was typed; the grid the stored seats, so the
    // next 确认 sends this seat alone.
    FSeats->CancelUpdates();
    AppMessageBox((FAdding ? QStringLiteral(u"增加失败:") : QStringLiteral(u"修改失败:")) + message, AppCaption,
                  MB::ICONERROR);
    return;
  }
  pnlEdit->hide();
  // No merge is needed here, since the reload closes the dataset and drops the sent changes with
  // it.
  LoadDataSource();
}

void TRoomSeatEditForm::DeleteSeat() {
  if (!FSeats->Active() || FSeats->IsEmpty()) return;
  // The second button is the default, so pressing Enter at once cancels the deletion.
  if (AppMessageBox(QStringLiteral(u"确认要删除数据吗？"), QStringLiteral(u"警告"),
                    MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) != ID::OK)
    return;
  // The row is deleted locally first, because the server is sent the change log and not a key.
  FSeats->Delete();
  int errors = 0;
  QString message;
  TRoomRuleClient().SaveRoomSeat(FSeats->Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(RoomSaveFailureText + message, AppCaption, MB::ICONERROR);
  } else {
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
    FSeats->MergeChangeLog();
  }
  // Reloads after either outcome; a seat that the server refused to delete comes back into the
  // grid this way.
  LoadDataSource();
}

// ---- TRoomBrowseForm ----

TRoomBrowseForm::TRoomBrowseForm(QWidget* aOwner) : TListEditForm(CdsDSSM->cdsVRoom(), QStringLiteral("F_ID"), aOwner) {
  setWindowTitle(QStringLiteral(u"房间查询"));
  cbbShop = new TCheckComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  row->addWidget(cbbShop);
  bbtnSeat = CommandButton(this, row, "bbtnSeat", QStringLiteral(u"设置座位"));
  bbtnUpdateState = CommandButton(this, row, "bbtnUpdateState", QStringLiteral(u"更新状态"));
  row->addStretch();
  // Puts the row above everything the base form has laid out. The cast holds only while that
  // layout is a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  bbtnUpdateState->setVisible(!ShopParameter.IsUseRURMode);
  bbtnDelete->setEnabled(HasPopedom(26));
  // Must come before the LoadData at the end, since Read asks for the shops ticked in this box.
  FillShopCheckCombo(cbbShop);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  // A deleted room leaves the count too.
  // Not through this: the list's dataset may go while the window is destroyed.
  const auto count = [label = lblCount, model = Model()] { label->setText(QStringLiteral(u"合计:%1").arg(model->rowCount())); };
  // The label is the receiver, so the connection ends with it.
  connect(Model(), &QAbstractItemModel::rowsRemoved, lblCount, count);
  connect(Model(), &QAbstractItemModel::modelReset, lblCount, count);
  // The box is read at each call, so a later load follows the shops chosen by then.
  Read = [this] { return TRoomRuleClient().GetVByShopIDList(TAppInfo::GetShopID(cbbShop)); };
  Loaded = [this](TClientDataSet* aRooms) {
    for (const char* flag : {"F_ISCHARGE", "F_ISLEAST", "F_ISAUDIOMUTING", "F_ISAUTOTEAREMIND"})
      TMasterDataEditor::InstallCheckMark(aRooms->FindField(QString::fromLatin1(flag)));
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"系统编号")},
                         {QStringLiteral("F_SHOWID"), QStringLiteral(u"房号")},
                         {QStringLiteral("F_ROOMTYPE"), QStringLiteral(u"房间类型")},
                         {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                         {QStringLiteral("F_AMOUNT"), QStringLiteral(u"标准人数")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_FLOORNAME"), QStringLiteral(u"楼层")},
                         {QStringLiteral("F_ROOMAREANAME"), QStringLiteral(u"所属区域")},
                         {QStringLiteral("F_ISCHARGE"), QStringLiteral(u"是否计费")},
                         {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"默认项目")},
                         {QStringLiteral("F_ISLEAST"), QStringLiteral(u"启用最低消费")},
                         {QStringLiteral("F_LEAST"), QStringLiteral(u"最低消费")},
                         {QStringLiteral("F_ISAUDIOMUTING"), QStringLiteral(u"是否静音")},
                         {QStringLiteral("F_ISAUTOTEAREMIND"), QStringLiteral(u"启用自动茶水提醒")},
                         {QStringLiteral("F_BangWeiRoomCode"), QStringLiteral(u"邦威房间编号")}});
    // Set here as well as by the model's signals, and from the dataset: a list that could not be
    // opened shows 0.
    lblCount->setText(QStringLiteral(u"合计:%1").arg(aRooms->Active() ? aRooms->RecordCount() : 0));
  };
  // Column 3 is F_STATE in the list set by Loaded. The delegate compares the cell's text, so
  // moving that column means changing the number here.
  grid->setItemDelegateForColumn(3, new TRoomStateDelegate(grid));
  // Room enough for the sixteen columns and a floor of rooms.
  resize(1000, 600);
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TRoomEdiTForm editor(aOwner);
    // A room opened by key is shown again after a save, while an editor opened for a new room goes
    // on to the next new one.
    editor.CanChangeID = !aKey.isEmpty();
    editor.SetID(aKey);
    RunOrExec(RunEditor, editor);
  };
  Remove = [](const QString& aKey, QString& oMessage) { return TRoomRuleClient().DeleteByID(aKey, oMessage); };
  connect(bbtnUpdateState, &QPushButton::clicked, this, [this] {
    // An exception must not pass out of a slot into Qt's event loop, so it is caught and reported
    // here; the seat button below does the same.
    try {
      UpdateState();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(bbtnSeat, &QPushButton::clicked, this, [this] {
    try {
      SetSeats();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  // Comes last: the load uses the hooks, the shop box and the count label set up above.
  LoadData();
}

TRoomBrowseForm::~TRoomBrowseForm() = default;

void TRoomBrowseForm::UpdateState() {
  TRoomRuleClient client;
  // The notice to generate the rooms goes out only when the update has answered true.
  if (client.UpdateState(TAppInfo::GetShopID(cbbShop)))
    client.AsyncNotifyGenerateRoom(CurrentShopID);
  else
    AppMessageBox(QStringLiteral(u"更新房态出错!"), AppCaption, MB::ICONERROR);
}

void TRoomBrowseForm::SetSeats() {
  TClientDataSet* rooms = CdsDSSM->cdsVRoom();
  if (!rooms->Active() || rooms->IsEmpty()) return;
  TRoomSeatEditForm seats(this);
  // The room's key and number are handed over before LoadDataSource, which reads the seats and
  // writes the heading from them.
  seats.RoomId = rooms->FieldByName(QStringLiteral("F_ID"))->AsString();
  seats.RoomShowId = rooms->FieldByName(QStringLiteral("F_SHOWID"))->AsString();
  seats.LoadDataSource();
  seats.exec();
}

void TRoomBrowseForm::done(int aResult) {
  // Accepting, rejecting and closing a dialog all end in done, so the rooms reach the shared
  // memory however the list is left. This happens before the base call ends the dialog, and a
  // failure is shown to the user.
  RunShowingFailure([] { TSharedMemoryDataRule::PushRoomToMemoryData(); });
  TListEditForm::done(aResult);
}

// ---- TRoomCostTypeEditForm ----

TRoomCostTypeEditForm::TRoomCostTypeEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FType(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomType"))),
      FSegments(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomCostType"))),
      FRecord(FType.get(), FSegments.get()), FSegmentModel(new TDataSetModel(FSegments.get(), this)) {
  setWindowTitle(QStringLiteral(u"房间类型编辑"));
  auto* heading = new QLabel(QStringLiteral(u"房间计费配置"), this);
  gbEdit = new TEditGroup(FType.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  dbeF_ID = gbEdit->BindEdit("dbeF_ID", QStringLiteral(u"编号"), QStringLiteral("F_ID"));
  gbEdit->BindEdit("dbeF_NAME", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  QComboBox* shop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  // The blank item allows a type that belongs to no single shop.
  shop->addItem(QString());
  FillItems(shop, CdsDSSM->cdsShop(), QStringLiteral("F_ID"), QStringLiteral("F_ID"));
  FSegmentModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"消费项目")},
                             {QStringLiteral("F_STARTMINUTE"), QStringLiteral(u"开始时段(分)")},
                             {QStringLiteral("F_ENDMINUTE"), QStringLiteral(u"结束时段(分)")},
                             {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grid = EditorGrid(this, FSegmentModel);
  grid->setObjectName(QStringLiteral("gridSegments"));
  // The segment's goods among the goods on sale, shown by its name.
  grid->setItemDelegateForColumn(
      0, new TGoodsChoiceDelegate([] { return CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; },
                                  {QStringLiteral("F_ID"), QStringLiteral("F_NAME"), QStringLiteral("F_PRICE"),
                                   QStringLiteral("F_STARTTIMES")},
                                  QStringLiteral("F_NAME"), grid));
  // Segments can be entered only once the type is known: SetID enables the grid for a given key,
  // IdLeft after an id has been typed.
  grid->setEnabled(false);
  auto* navigator = new QHBoxLayout;
  bbtnAppend = CommandButton(this, navigator, "bbtnAppend", QStringLiteral("+"));
  bbtnRemove = CommandButton(this, navigator, "bbtnRemove", QStringLiteral("-"));
  navigator->addStretch();
  auto* text = new QLabel(QStringLiteral(u"房间的收费标准可以根据配置的消费项目决定。可以根据时段来配置不同的收费，\n"
                                         u"系统自动根据当前时段自动计算房费，多个时段不能重复！如果不配置系统将不计算房费"),
                          this);
  auto* buttons = new QHBoxLayout;
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  QPushButton* close = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  buttons->addStretch();
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(heading);
  top->addWidget(gbEdit);
  top->addLayout(navigator);
  top->addWidget(grid, 1);
  top->addWidget(text);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  // Set on the dataset and not in the button's handler, so that the first segment appended by
  // IdLeft is also prepared by the record.
  FSegments->AfterInsert = [this](TClientDataSet*) { FRecord.SegmentAdded(); };
  connect(bbtnAppend, &QPushButton::clicked, this, [this] {
    Guard([this] {
      // Posts a segment still being edited before the next one is appended.
      FSegments->CheckBrowseMode();
      FSegments->Append();
    });
  });
  connect(bbtnRemove, &QPushButton::clicked, this, [this] {
    Guard([this] {
      if (!FSegments->IsEmpty()) FSegments->Delete();
    });
  });
  connect(FSegmentModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& aIndex) {
    // The columns are looked up by field name, so the check survives a change in their order.
    const int start = FSegmentModel->ColumnOf(QStringLiteral("F_STARTMINUTE"));
    const int end = FSegmentModel->ColumnOf(QStringLiteral("F_ENDMINUTE"));
    if (aIndex.column() != start && aIndex.column() != end) return;
    // The argument is true when the start minute was changed and false for the end minute; an
    // empty answer means the entry is accepted.
    const QString refusal = FRecord.MinutesEntered(aIndex.column() == start);
    if (!refusal.isEmpty()) AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { SaveType(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(dbeF_ID, &QLineEdit::editingFinished, this, [this] {
    // Leaving the id for the close button skips the check. Otherwise an empty id would pull the
    // focus back just when the user wants to go.
    if (focusWidget() != findChild<QPushButton*>(QStringLiteral("bbtnClose"))) Guard([this] { IdLeft(); });
  });
}

TRoomCostTypeEditForm::~TRoomCostTypeEditForm() {
  // The handler holds a pointer to this form, so it is removed before the parts it uses are
  // destroyed.
  FSegments->AfterInsert = nullptr;
  FSegmentModel->SetDataSet(nullptr);
  // The group works on FType, a member destroyed before the base class deletes its child widgets.
  // Deleting the group here keeps it from outliving its dataset.
  delete gbEdit;
}

void TRoomCostTypeEditForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
  gbEdit->ShowRow();
}

void TRoomCostTypeEditForm::SetID(const QString& aID) {
  // Remembers how the window was opened: IdLeft looks up a typed id only when this is empty, and
  // SaveType returns to this id.
  FOpenedID = aID;
  Guard([&] {
    // The list offers the next order index for a new type; without a list it is "1".
    FRecord.SetID(aID, ListTypes ? NextNumericCode(ListTypes, QStringLiteral("F_ORDERINDEX")) : QStringLiteral("1"));
    // A new type starts with the grid locked until IdLeft has checked its id.
    grid->setEnabled(!aID.isEmpty());
    FSegmentModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"消费项目")},
                               {QStringLiteral("F_STARTMINUTE"), QStringLiteral(u"开始时段(分)")},
                               {QStringLiteral("F_ENDMINUTE"), QStringLiteral(u"结束时段(分)")},
                               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  });
}

void TRoomCostTypeEditForm::IdLeft() {
  const QString id = FType->FieldByName(QStringLiteral("F_ID"))->AsString().trimmed();
  if (id.isEmpty()) return dbeF_ID->setFocus();
  // A type opened by key is already loaded, so only an id typed for a new one is looked up.
  if (!FOpenedID.isEmpty()) return;
  TClientDataSet known;
  known.SetData(TRoomRuleClient().GetRoomTypeByID(id));
  // An id that the server does not know is a new type. Its grid is opened and receives a first
  // segment, unless one is there from an earlier visit to the field.
  if (known.IsEmpty()) {
    grid->setEnabled(true);
    if (FSegments->IsEmpty()) FSegments->Append();
    return;
  }
  // A known id turns the entry into an edit of the stored type. The record is loaded directly,
  // because the form's own SetID would remember the id as the one opened.
  FRecord.SetID(id);
  FOpenedID = QString();  // the window still starts over with a new type after a save
  grid->setEnabled(true);
  // The blue frame shows that the typed id belongs to a stored type.
  dbeF_ID->setStyleSheet(QStringLiteral("border: 1px solid #0078d7;"));
}

bool TRoomCostTypeEditForm::SaveType() {
  bool saved = false;
  Guard([&] {
    QString text;
    const TRoomTypeRecord::TResult r = FRecord.Save(text);
    // Without changes there is neither a message nor a reload, and the caller receives false.
    if (r == TRoomTypeRecord::TResult::Nothing) return;
    if (r == TRoomTypeRecord::TResult::Refused) {
      AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
      dbeF_ID->setFocus();
      return;
    }
    saved = true;
    // The list is reloaded before SetID below, which takes the next order index from it and so
    // must see the type just stored.
    if (Saved) Saved();
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
    // A window opened for type 5 shows 5 again; one opened with an empty id starts a further new
    // type, even if IdLeft had loaded a stored one.
    SetID(FOpenedID);
  });
  return saved;
}

bool TRoomCostTypeEditForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    auto* w = qobject_cast<QWidget*>(aWatched);
    bool inGrid = false;
    // A cell's editor is a descendant of the grid and not the grid itself, so the parents are
    // searched upwards. Enter inside the grid is left to the grid.
    for (QWidget* p = w; p && !inGrid; p = p->parentWidget()) inGrid = p == grid;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && w && !inGrid && !qobject_cast<QPushButton*>(w)) {
      focusNextChild();
      return false;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- TRoomTypeEdiTForm ----

TRoomTypeEdiTForm::TRoomTypeEdiTForm(QWidget* aOwner)
    : TListEditForm(new TClientDataSet(QStringLiteral("cdsRoomType")), QStringLiteral("F_ID"), aOwner),
      FTypes(DataSet()), FSegments(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomCostType"))) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"房间类型"));
  bbtnEdit->setText(QStringLiteral(u"编辑(&E)"));
  cbbShopID = new QComboBox(this);
  cbbShopID->setObjectName(QStringLiteral("cbbShopID"));
  cbbShopID->addItem(QString(), QString());
  FillItems(cbbShopID, CdsDSSM->cdsShop(), QStringLiteral("F_ID"), QStringLiteral("F_ID"));
  // findData answers -1 when the workstation's shop is not in the list; the larger of 0 and -1
  // then selects the blank item.
  cbbShopID->setCurrentIndex(std::max(0, cbbShopID->findData(CurrentShopID)));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  row->addWidget(cbbShopID);
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  auto* segments = new TDataSetModel(FSegments.get(), this);
  // Segments are only shown here; they are changed in the type's editor.
  segments->SetReadOnly(true);
  gridSegments = EditorGrid(this, segments);
  gridSegments->setObjectName(QStringLiteral("gridSegments"));
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  layout()->addWidget(gridSegments);
  Read = [this] {
    TBaseInfoRuleClient types;
    // The types are fetched before the segments are closed, so a failure at this point leaves the
    // segments shown so far in place.
    const Variant data = types.GetAllByShopID(RoomTypeKind, true, false, cbbShopID->currentData().toString());
    FSegments->Close();
    // Loaded before the types are returned, because AfterScroll filters the segments only when
    // they are open.
    FSegments->SetData(TRoomRuleClient().GetRoomCostType(CurrentShopID));
    return data;
  };
  // Finds the shop's name by F_SHOPID in the shared shops. Added ahead of the first load, since
  // Loaded shows F_SHOPNAME as a column.
  FTypes->AddLookupField(QStringLiteral("F_SHOPNAME"), ftString, 40, QStringLiteral("F_SHOPID"), CdsDSSM->cdsShop(),
                         QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  Loaded = [this, segments](TClientDataSet* aTypes) {
    TMasterDataEditor::InstallCheckMark(aTypes->FindField(QStringLiteral("F_AVAILABLE")));
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_SHOPNAME"), QStringLiteral(u"店名")},
                         {QStringLiteral("F_ORDERINDEX"), QStringLiteral(u"顺序")},
                         {QStringLiteral("F_AVAILABLE"), QStringLiteral(u"可用")}});
    segments->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"序号")},
                          {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                          {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                          {QStringLiteral("F_STARTMINUTE"), QStringLiteral(u"开始时段(分)")},
                          {QStringLiteral("F_ENDMINUTE"), QStringLiteral(u"结束时段(分)")},
                          {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                          {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
    lblCount->setText(QStringLiteral(u"数量:%1").arg(aTypes->RecordCount()));
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TRoomCostTypeEditForm editor(aOwner);
    // Must precede SetID, which takes the next order index from these types.
    editor.ListTypes = FTypes;
    editor.Saved = [this] { LoadData(); };
    editor.SetID(aKey);
    RunOrExec(RunEditor, editor);
  };
  // Removes every connection of the button, including the base form's deletion, so that a click
  // runs DeleteType alone.
  bbtnDelete->disconnect();
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    try {
      DeleteType();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  // The segments under the current type.
  FTypes->AfterScroll = [this](TClientDataSet* aTypes) {
    if (!FSegments->Active()) return;
    // An empty list has no current type; the filter then asks for an empty type id.
    const QString type = aTypes->IsEmpty() ? QString() : aTypes->FieldByName(QStringLiteral("F_ID"))->AsString();
    FSegments->SetFilter(QStringLiteral("F_ROOMTYPEID = ") + QuotedFilterText(type));
    FSegments->SetFiltered(true);
  };
  // Comes after AfterScroll is set, so the first load can already filter the segments by the
  // current type.
  LoadData();
}

TRoomTypeEdiTForm::~TRoomTypeEdiTForm() {
  // The types' dataset is held by the base form and outlives FSegments, so a late scroll must not
  // reach the handler any more.
  FTypes->AfterScroll = nullptr;
  // The segments' model is likewise destroyed after FSegments and is detached from it first.
  static_cast<TDataSetModel*>(gridSegments->model())->SetDataSet(nullptr);
}

void TRoomTypeEdiTForm::LoadTypes() { LoadData(); }

void TRoomTypeEdiTForm::DeleteType() {
  if (!FTypes->Active() || FTypes->IsEmpty()) return;
  // No is the default answer, so pressing Enter at once keeps the type.
  if (AppMessageBox(QStringLiteral(u"确定要删除房间类型:") + FTypes->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  // Puts the deletion into the change log, which is what the save below sends.
  FTypes->Delete();
  int errors = 0;
  QString message;
  TBaseInfoRuleClient().Save(RoomTypeKind, FTypes->Delta(), errors, message);
  if (errors != 0) AppMessageBox(DefaultFailurePrefix + message, AppCaption, 0);
  // Reads the list again whether or not the server agreed, so a type it refused to delete
  // reappears.
  LoadData();
}
