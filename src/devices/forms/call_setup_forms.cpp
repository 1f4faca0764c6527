#include "devices/forms/call_setup_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/room_calls.h"
#include "devices/room_device_lists.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/grid_layout_file.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

TEditorVariant CallVariant(int aKind) {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = aKind;
  v.NothingToSave = TNothingToSave::Silent;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  return v;
}

void Caption(TClientDataSet* aData, const char* aField, const char16_t* aCaption) {
  if (TField* f = aData->FindField(QLatin1String(aField))) f->SetDisplayLabel(QString::fromUtf16(aCaption));
}

void Hide(TClientDataSet* aData, const char* aField) {
  if (TField* f = aData->FindField(QLatin1String(aField))) f->Visible = false;
}

}  // namespace

TEditorDataSetHolder::TEditorDataSetHolder(const QString& aName) : HeldData(new TClientDataSet(aName)) {}
TEditorDataSetHolder::~TEditorDataSetHolder() { delete HeldData; }

// ---- TCallSetUpForm ----

TCallSetUpForm::TCallSetUpForm(QWidget* aOwner)
    : TEditorDataSetHolder(QStringLiteral("cdsCall")),
      TGridEditorForm(HeldData, CallVariant(95), QString(), aOwner),
      cdsCall(HeldData) {
  setObjectName(QStringLiteral("CallSetUpForm"));
  setWindowTitle(QStringLiteral("房间呼叫管理"));
  SetOriginCaption(windowTitle());
  resize(860, 520);
  cbbShop = new QComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet shops;
    shops.CloneCursor(CdsDSSM->cdsShop(), true);
    for (shops.First(); !shops.Eof(); shops.Next())
      cbbShop->addItem(shops.FieldByName(QStringLiteral("F_ID"))->AsString() + QLatin1Char(' ') +
                           shops.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                       shops.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  if (cbbShop->findData(CurrentShopID) < 0) cbbShop->addItem(CurrentShopID, CurrentShopID);
  cbbShop->setCurrentIndex(cbbShop->findData(CurrentShopID));
  cbbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(23));
  auto* shopRow = new QHBoxLayout;
  shopRow->addWidget(new QLabel(QStringLiteral("店号"), this));
  shopRow->addWidget(cbbShop);
  shopRow->addStretch();
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, shopRow);

  gbEdit->BindEdit("edtShowName", QStringLiteral("显示名称"), QStringLiteral("F_SHOWNAME"));
  gbEdit->BindEdit("edtCallType", QStringLiteral("呼叫类别"), QStringLiteral("F_TYPE"));
  gbEdit->BindEdit("edtSoundMsg", QStringLiteral("语音消息"), QStringLiteral("F_SOUNDMSG"));
  gbEdit->BindEdit("edtBellAddress", QStringLiteral("呼叫铃地址"), QStringLiteral("F_CALLBELLADRESS"));
  QComboBox* rowShop = gbEdit->BindCombo("cbbRowShop", QStringLiteral("店号"), QStringLiteral("F_SHOPID"));
  for (int i = 0; i < cbbShop->count(); ++i) rowShop->addItem(cbbShop->itemText(i), cbbShop->itemData(i));
  gbEdit->SetAllowed(rowShop, cbbShop->isEnabled());
  gbEdit->BindEdit("edtCallRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));

  Editor().Read = [this] { return TRoomRuleClient().GetAllCall(SelectedShop()); };
  Editor().Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TRoomRuleClient().SaveCall(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [this](TClientDataSet* d) { d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(SelectedShop()); };
  Editor().Loaded = [](TClientDataSet* d) {
    Hide(d, "F_AUTOID");
    Hide(d, "F_NAME");
    Hide(d, "F_CALLTYPE");
    Caption(d, "F_SHOWNAME", u"显示名称");
    Caption(d, "F_TYPE", u"呼叫类别");
    Caption(d, "F_SOUNDMSG", u"语音消息");
    Caption(d, "F_CALLBELLADRESS", u"呼叫铃地址");
    Caption(d, "F_SHOPID", u"店号");
    Caption(d, "F_REMARK", u"备注");
  };
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    grid->setFocus();
    if (TField* name = cdsCall->FindField(QStringLiteral("F_SHOWNAME")); name && cdsCall->RecNo() > 0)
      grid->setCurrentIndex(grid->model()->index(cdsCall->RecNo() - 1, name->Index()));
  });
  Editor().LoadData();
  FLayout = new TGridLayoutFile(grid, QStringLiteral("GridIni/CallSetUpForm.ini"));
  FLayout->Load();
}

TCallSetUpForm::~TCallSetUpForm() = default;

QString TCallSetUpForm::SelectedShop() const {
  const QString shop = cbbShop->currentData().toString();
  return shop.isNull() ? CurrentShopID : shop;
}

void TCallSetUpForm::done(int aResult) {
  FLayout->Save();
  TGridEditorForm::done(aResult);
}

// ---- TXunLingSetUpForm ----

TXunLingSetUpForm::TXunLingSetUpForm(QWidget* aOwner)
    : TEditorDataSetHolder(QStringLiteral("cdsXunling")),
      TGridEditorForm(HeldData, CallVariant(94), QString(), aOwner),
      cdsXunling(HeldData),
      cdsRooms(new TClientDataSet(QStringLiteral("cdsRooms"))) {
  setObjectName(QStringLiteral("XunLingSetUpForm"));
  setWindowTitle(QStringLiteral("呼叫设备配置"));
  SetOriginCaption(windowTitle());
  resize(760, 520);
  btnBatch = new QPushButton(QStringLiteral("批量新增"), this);
  btnBatch->setObjectName(QStringLiteral("btnBatch"));
  pnlBatch = new QFrame(this);
  pnlBatch->setObjectName(QStringLiteral("pnlBatch"));
  pnlBatch->setFrameShape(QFrame::Box);
  auto* batch = new QHBoxLayout(pnlBatch);
  const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pnlBatch);
  auto edit = [&](const char* aName, const char16_t* aLabel) {
    auto* e = new QLineEdit(pnlBatch);
    e->setObjectName(QLatin1String(aName));
    e->setValidator(digits);
    batch->addWidget(new QLabel(QString::fromUtf16(aLabel), pnlBatch));
    batch->addWidget(e);
    return e;
  };
  edtLength = edit("edtLength", u"长度");
  edtStart = edit("edtStart", u"起始编号");
  edtCount = edit("edtCount", u"数量");
  cbbBatchRoom = new QComboBox(pnlBatch);
  cbbBatchRoom->setObjectName(QStringLiteral("cbbBatchRoom"));
  batch->addWidget(new QLabel(QStringLiteral("房间"), pnlBatch));
  batch->addWidget(cbbBatchRoom);
  btnBatchOK = new QPushButton(QStringLiteral("确认"), pnlBatch);
  btnBatchCancel = new QPushButton(QStringLiteral("取消"), pnlBatch);
  batch->addWidget(btnBatchOK);
  batch->addWidget(btnBatchCancel);
  pnlBatch->hide();
  auto* top = static_cast<QVBoxLayout*>(layout());
  auto* tip = new QLabel(QStringLiteral("提示:同一房间的呼叫铃请使用相同的接收设备编号"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(btnBatch);
  row->addWidget(tip);
  row->addStretch();
  top->insertLayout(1, row);
  top->insertWidget(2, pnlBatch);

  cdsRooms->SetData(TRoomRuleClient().GetByShopID(CurrentShopID));
  for (cdsRooms->First(); !cdsRooms->Eof(); cdsRooms->Next())
    cbbBatchRoom->addItem(cdsRooms->FieldByName(QStringLiteral("F_SHOWID"))->AsString(),
                          cdsRooms->FieldByName(QStringLiteral("F_ID"))->AsString());
  cbbBatchRoom->setCurrentIndex(-1);
  gbEdit->BindEdit("edtLingID", QStringLiteral("设备编号"), QStringLiteral("F_LINGID"));
  QComboBox* room = gbEdit->BindCombo("cbbRoom", QStringLiteral("房间"), QStringLiteral("F_ROOMID"));
  for (int i = 0; i < cbbBatchRoom->count(); ++i) room->addItem(cbbBatchRoom->itemText(i), cbbBatchRoom->itemData(i));
  gbEdit->BindEdit("edtSmartAddress", QStringLiteral("接收设备编号"), QStringLiteral("F_SMARTADDRESS"));

  Editor().Read = [] { return TRoomRuleClient().GetAllXunling(CurrentShopID); };
  Editor().Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TRoomRuleClient().SaveXunling(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [this](TClientDataSet* d) {
    if (!CurrentShopID.isEmpty()) d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    FFilling = true;
    if (!FRememberedRoom.isEmpty()) d->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(FRememberedRoom);
    FFilling = false;
    RoomChanged();
    FRememberedRoom.clear();
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    Hide(d, "F_AUTOID");
    Caption(d, "F_LINGID", u"设备编号");
    Caption(d, "F_ROOMID", u"房间");
    Caption(d, "F_SMARTADDRESS", u"接收设备编号");
    Caption(d, "F_SHOPID", u"店号");
    InstallRoomShowID(d->FindField(QStringLiteral("F_ROOMID")), cdsRooms);
    if (TField* room = d->FindField(QStringLiteral("F_ROOMID")))
      room->OnChange = [this](TField*) {
        if (!FFilling) RoomChanged();
      };
  };
  // Adding remembers the current row's room first when none is remembered.
  disconnect(bbtnAdd, nullptr, this, nullptr);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    if (FRememberedRoom.isEmpty() && cdsXunling->Active() && !cdsXunling->IsEmpty())
      FRememberedRoom = cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString();
    try {
      Editor().Add();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
    grid->setFocus();
  });
  disconnect(bbtnSave, nullptr, this, nullptr);
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    try {
      if (Editor().SaveData() && !cdsXunling->IsEmpty())
        FRememberedRoom = cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(btnBatch, &QPushButton::clicked, this, [this] { ShowBatch(true); });
  connect(btnBatchOK, &QPushButton::clicked, this, &TXunLingSetUpForm::BatchAdd);
  connect(btnBatchCancel, &QPushButton::clicked, this, [this] { ShowBatch(false); });
  Editor().LoadData();
}

TXunLingSetUpForm::~TXunLingSetUpForm() { delete cdsRooms; }

void TXunLingSetUpForm::RoomChanged() {
  TField* room = cdsXunling->FieldByName(QStringLiteral("F_ROOMID"));
  const QString show = room->IsNull() ? QString()
                                      : cdsRooms->Lookup(QStringLiteral("F_ID"), ::Variant(room->AsString()),
                                                         QStringLiteral("F_SHOWID")).toString();
  cdsXunling->FieldByName(QStringLiteral("F_SMARTADDRESS"))->SetAsInteger(BellReceivingNumber(show));
}

void TXunLingSetUpForm::ShowBatch(bool aShow) {
  if (aShow) {
    edtLength->setText(QStringLiteral("3"));
    edtStart->clear();
    edtCount->clear();
  }
  pnlBatch->setVisible(aShow);
  for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(bbtnAdd), static_cast<QWidget*>(bbtnDelete),
                     static_cast<QWidget*>(bbtnSave), static_cast<QWidget*>(bbtnRefresh),
                     static_cast<QWidget*>(bbtnCancel), static_cast<QWidget*>(btnBatch)})
    w->setEnabled(!aShow);
}

void TXunLingSetUpForm::BatchAdd() {
  const QString roomID = cbbBatchRoom->currentIndex() >= 0 ? cbbBatchRoom->currentData().toString() : QString();
  QStringList present;
  if (cdsXunling->Active() && !cdsXunling->IsEmpty()) {
    cdsXunling->CheckBrowseMode();
    cdsXunling->DisableControls();
    for (cdsXunling->First(); !cdsXunling->Eof(); cdsXunling->Next())
      if (cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->AsString() == roomID)
        present << cdsXunling->FieldByName(QStringLiteral("F_LINGID"))->AsString();
    cdsXunling->EnableControls();
  }
  const TBellBatch b = BellBatchNumbers(edtLength->text(), edtStart->text(), edtCount->text(), roomID, present);
  for (const QString& number : b.DeviceNumbers) {
    FRememberedRoom.clear();
    Editor().Add();
    FFilling = true;
    cdsXunling->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(roomID);
    FFilling = false;
    cdsXunling->FieldByName(QStringLiteral("F_LINGID"))->SetAsString(number);
    cdsXunling->FieldByName(QStringLiteral("F_SMARTADDRESS"))->SetAsInteger(BellReceivingNumber(roomID));
    cdsXunling->Post();
  }
  if (!b.Message.isEmpty()) AppMessageBox(b.Message, AppCaption, MB::ICONWARNING);
}
