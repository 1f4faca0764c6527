#include "devices/forms/smart_setup_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/room_device_lists.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/smart_list_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"

namespace {

TEditorVariant SmartVariant(const char* aKeyField) {
  TEditorVariant v;
  v.Key = TEditorKey::Given;
  v.KeyField = QLatin1String(aKeyField);
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.FailureIsError = false;
  v.ShopScoped = true;
  return v;
}

void Label(TClientDataSet* aData, const char* aField, const char16_t* aCaption) {
  if (TField* f = aData->FindField(QLatin1String(aField))) f->SetDisplayLabel(QString::fromUtf16(aCaption));
}

QLineEdit* PanelEdit(QWidget* aPanel, QHBoxLayout* aRow, const char* aName, const char16_t* aLabel) {
  auto* e = new QLineEdit(aPanel);
  e->setObjectName(QLatin1String(aName));
  aRow->addWidget(new QLabel(QString::fromUtf16(aLabel), aPanel));
  aRow->addWidget(e);
  return e;
}

QComboBox* PanelCombo(QWidget* aPanel, QHBoxLayout* aRow, const char* aName, const char16_t* aLabel,
                      const QStringList& aItems) {
  auto* c = new QComboBox(aPanel);
  c->setObjectName(QLatin1String(aName));
  c->addItems(aItems);
  aRow->addWidget(new QLabel(QString::fromUtf16(aLabel), aPanel));
  aRow->addWidget(c);
  return c;
}

QPushButton* PanelButton(QWidget* aPanel, QHBoxLayout* aRow, const char16_t* aCaption) {
  auto* b = new QPushButton(QString::fromUtf16(aCaption), aPanel);
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

void FillCanCombo(QComboBox* aCombo, TClientDataSet* aCAN) {
  aCombo->clear();
  for (aCAN->First(); !aCAN->Eof(); aCAN->Next()) {
    const QString id = aCAN->FieldByName(QStringLiteral("F_AutoID"))->AsString();
    aCombo->addItem(QStringList{id, aCAN->FieldByName(QStringLiteral("F_CANID"))->AsString(),
                                CanAdapterTypeName(aCAN->FieldByName(QStringLiteral("F_TYPE"))->AsInteger()),
                                aCAN->FieldByName(QStringLiteral("F_CANADDRESS"))->AsString(),
                                aCAN->FieldByName(QStringLiteral("F_CHANNEL"))->AsString()}
                        .join(QStringLiteral(" | ")),
                    id);
  }
  aCombo->setCurrentIndex(-1);
}

// A value for a field that stores no value for an empty text.
void SetOrClear(TField* aField, const QString& aText) {
  if (aText.trimmed().isEmpty())
    aField->Clear();
  else
    aField->SetAsString(aText.trimmed());
}

}  // namespace

// ---- TSmartSetUpForm ----

TSmartSetUpForm::TSmartSetUpForm(QWidget* aOwner)
    : TEditorDataSetHolder(QStringLiteral("cdsSmart")),
      TGridEditorForm(HeldData, SmartVariant("F_ID"), QString(), aOwner),
      cdsSmart(HeldData),
      cdsRooms(new TClientDataSet(QStringLiteral("cdsRooms"))),
      cdsRoomTypes(new TClientDataSet(QStringLiteral("cdsRoomTypes"))),
      cdsCAN(new TClientDataSet(QStringLiteral("cdsCAN"))) {
  setObjectName(QStringLiteral("SmartSetUpForm"));
  setWindowTitle(QStringLiteral("设备配置"));
  SetOriginCaption(windowTitle());
  resize(1000, 600);
  btnBatchAdd = new QPushButton(QStringLiteral("批量新增"), this);
  btnBatchAdd->setObjectName(QStringLiteral("btnBatchAdd"));
  btnBatchChange = new QPushButton(QStringLiteral("批量修改"), this);
  btnBatchChange->setObjectName(QStringLiteral("btnBatchChange"));
  const QStringList models{QStringLiteral("CL"), QStringLiteral("CLK")};

  pnlBatchAdd = new QFrame(this);
  pnlBatchAdd->setObjectName(QStringLiteral("pnlBatchAdd"));
  pnlBatchAdd->setFrameShape(QFrame::Box);
  auto* add = new QHBoxLayout(pnlBatchAdd);
  edtStart = PanelEdit(pnlBatchAdd, add, "edtStart", u"起始编号");
  edtCount = PanelEdit(pnlBatchAdd, add, "edtCount", u"数量");
  edtComID = PanelEdit(pnlBatchAdd, add, "edtComID", u"COM端口");
  cbbType = PanelCombo(pnlBatchAdd, add, "cbbType", u"设备类别", SmartDeviceCategoryNames());
  cbbSmartType = PanelCombo(pnlBatchAdd, add, "cbbSmartType", u"设备类型", models);
  edtIP = PanelEdit(pnlBatchAdd, add, "edtIP", u"转换器IP");
  cbbCAN = PanelCombo(pnlBatchAdd, add, "cbbCAN", u"CAN设备", {});
  btnAddOK = PanelButton(pnlBatchAdd, add, u"确认");
  btnAddCancel = PanelButton(pnlBatchAdd, add, u"取消");
  pnlBatchAdd->hide();

  pnlBatchChange = new QFrame(this);
  pnlBatchChange->setObjectName(QStringLiteral("pnlBatchChange"));
  pnlBatchChange->setFrameShape(QFrame::Box);
  auto* changeTop = new QVBoxLayout(pnlBatchChange);
  changeTop->addWidget(new QLabel(QStringLiteral("批量修改(空白的项目不修改)"), pnlBatchChange));
  auto* change = new QHBoxLayout;
  changeTop->addLayout(change);
  cbbChangeSmartType = PanelCombo(pnlBatchChange, change, "cbbChangeSmartType", u"设备类型", models);
  edtChangeComID = PanelEdit(pnlBatchChange, change, "edtChangeComID", u"COM端口");
  edtChangeIP = PanelEdit(pnlBatchChange, change, "edtChangeIP", u"转换器IP");
  cbbChangeType = PanelCombo(pnlBatchChange, change, "cbbChangeType", u"设备类别", SmartDeviceCategoryNames());
  cbbChangeType->setEditable(true);
  cbbChangeCAN = PanelCombo(pnlBatchChange, change, "cbbChangeCAN", u"CAN设备", {});
  btnChangeOK = PanelButton(pnlBatchChange, change, u"确认");
  btnChangeCancel = PanelButton(pnlBatchChange, change, u"取消");
  pnlBatchChange->hide();

  auto* top = static_cast<QVBoxLayout*>(layout());
  auto* row = new QHBoxLayout;
  row->addWidget(btnBatchAdd);
  row->addWidget(btnBatchChange);
  row->addStretch();
  top->insertLayout(1, row);
  top->insertWidget(2, pnlBatchAdd);
  top->insertWidget(3, pnlBatchChange);

  cdsCAN->SetData(TSmartListRuleClient().GetAllCANList(CurrentShopID));
  FillCanCombo(cbbCAN, cdsCAN);
  FillCanCombo(cbbChangeCAN, cdsCAN);
  cdsRooms->SetData(TRoomRuleClient().GetByShopID(CurrentShopID));
  cdsRoomTypes->SetData(
      TBaseInfoRuleClient().GetAllByShopID(int(TBaseInfoType::T_ROOMTYPE), true, false, CurrentShopID));

  gbEdit->BindEdit("edtAddress", QStringLiteral("设备地址"), QStringLiteral("F_ADDRESS"));
  gbEdit->BindEdit("edtRowComID", QStringLiteral("COM端口"), QStringLiteral("F_COMID"));
  QComboBox* room = gbEdit->BindCombo("cbbRoom", QStringLiteral("房间"), QStringLiteral("F_ROOMID"));
  room->addItem(QString());
  for (cdsRooms->First(); !cdsRooms->Eof(); cdsRooms->Next())
    room->addItem(cdsRooms->FieldByName(QStringLiteral("F_SHOWID"))->AsString(),
                  cdsRooms->FieldByName(QStringLiteral("F_ID"))->AsString());
  QComboBox* roomType = gbEdit->BindCombo("cbbRoomType", QStringLiteral("房间类型"), QStringLiteral("F_ROOMTYPEID"));
  roomType->addItem(QString());
  for (cdsRoomTypes->First(); !cdsRoomTypes->Eof(); cdsRoomTypes->Next())
    roomType->addItem(cdsRoomTypes->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                      cdsRoomTypes->FieldByName(QStringLiteral("F_ID"))->AsString());
  QComboBox* category = gbEdit->BindCombo("cbbRowType", QStringLiteral("设备类别"), QStringLiteral("F_TYPE"));
  const QStringList categories = SmartDeviceCategoryNames();
  for (int i = 0; i < categories.size(); ++i) category->addItem(categories[i], QString::number(GetTypeID(categories[i])));
  QComboBox* model = gbEdit->BindCombo("cbbRowSmartType", QStringLiteral("设备类型"), QStringLiteral("F_SMARTTYPE"));
  for (const QString& m : models) model->addItem(m, m);
  gbEdit->BindEdit("edtRowIP", QStringLiteral("转换器IP"), QStringLiteral("F_IP"));
  QComboBox* can = gbEdit->BindCombo("cbbRowCAN", QStringLiteral("CAN设备"), QStringLiteral("F_CANListID"));
  FillCanCombo(can, cdsCAN);
  can->insertItem(0, QString());
  can->setCurrentIndex(-1);
  gbEdit->BindEdit("edtRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));

  Editor().Read = [] { return TSmartListRuleClient().GetAll(CurrentShopID); };
  Editor().Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSmartListRuleClient().Save(aDelta, oErrors, oMessage);
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    Label(d, "F_ID", u"编号");
    Label(d, "F_ADDRESS", u"设备地址");
    Label(d, "F_COMID", u"COM端口");
    Label(d, "F_ROOMID", u"房间");
    Label(d, "F_TYPE", u"设备类别");
    Label(d, "F_SMARTTYPE", u"设备类型");
    Label(d, "F_IP", u"转换器IP");
    Label(d, "F_CANListID", u"CAN设备序号");
    Label(d, "F_ROOMTYPEID", u"房间类型");
    Label(d, "F_State", u"状态");
    Label(d, "F_SHOPID", u"店号");
    Label(d, "F_REMARK", u"备注");
    InstallRoomShowID(d->FindField(QStringLiteral("F_ROOMID")), cdsRooms);
    if (TField* ip = d->FindField(QStringLiteral("F_IP"))) ip->OnSetText = SetOrClear;
    if (TField* type = d->FindField(QStringLiteral("F_TYPE"))) {
      type->OnGetText = [](TField* f, QString& text, bool) { text = SmartDeviceCategoryName(f->AsString().toInt()); };
      type->OnSetText = [](TField* f, const QString& text) { f->SetAsString(QString::number(GetTypeID(text.trimmed()))); };
    }
  };
  disconnect(bbtnAdd, nullptr, this, nullptr);
  disconnect(bbtnSave, nullptr, this, nullptr);
  auto guard = [](const std::function<void()>& aCommand) {
    try {
      aCommand();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  };
  connect(bbtnAdd, &QPushButton::clicked, this, [this, guard] { guard([this] { AddDevice(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this, guard] { guard([this] { Save(); }); });
  connect(btnBatchAdd, &QPushButton::clicked, this, [this] { ShowPanel(pnlBatchAdd, true); });
  connect(btnBatchChange, &QPushButton::clicked, this, [this] { ShowPanel(pnlBatchChange, true); });
  connect(btnAddOK, &QPushButton::clicked, this, [this, guard] { guard([this] { BatchAdd(); }); });
  connect(btnAddCancel, &QPushButton::clicked, this, [this] { ShowPanel(pnlBatchAdd, false); });
  connect(btnChangeOK, &QPushButton::clicked, this, [this, guard] { guard([this] { BatchChange(); }); });
  connect(btnChangeCancel, &QPushButton::clicked, this, [this] { ShowPanel(pnlBatchChange, false); });
  Editor().LoadData();
}

TSmartSetUpForm::~TSmartSetUpForm() {
  delete cdsRooms;
  delete cdsRoomTypes;
  delete cdsCAN;
}

void TSmartSetUpForm::AddDevice() {
  cdsSmart->CheckBrowseMode();
  if (!cdsSmart->IsEmpty() && (FComid.isEmpty() || FType.isEmpty() || FSmartType.isEmpty() || FSmartIP.isEmpty()))
    Remember();
  Editor().Add();
  TClientDataSet* d = cdsSmart;
  d->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(82, CurrentShopID));
  d->FieldByName(QStringLiteral("F_State"))->SetAsString(QStringLiteral("1"));
  d->FieldByName(QStringLiteral("F_COMID"))->SetAsInteger(1);
  d->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(FType.isEmpty() ? QStringLiteral("1") : FType);
  d->FieldByName(QStringLiteral("F_SMARTTYPE"))->SetAsString(FSmartType.isEmpty() ? QStringLiteral("CLK") : FSmartType);
  SetOrClear(d->FieldByName(QStringLiteral("F_IP")), FSmartIP);
  grid->setFocus();
  FComid.clear();
  FType.clear();
  FSmartType.clear();
  FSmartIP.clear();
}

void TSmartSetUpForm::Remember() {
  FComid = cdsSmart->FieldByName(QStringLiteral("F_COMID"))->AsString();
  FType = cdsSmart->FieldByName(QStringLiteral("F_TYPE"))->AsString();
  FSmartType = cdsSmart->FieldByName(QStringLiteral("F_SMARTTYPE"))->AsString();
  FSmartIP = cdsSmart->FieldByName(QStringLiteral("F_IP"))->AsString();
}

void TSmartSetUpForm::Save() {
  if (Editor().SaveData() && !cdsSmart->IsEmpty()) Remember();
}

void TSmartSetUpForm::ShowPanel(QFrame* aPanel, bool aShow) {
  if (aShow) {
    for (QLineEdit* e : aPanel->findChildren<QLineEdit*>()) e->clear();
    if (aPanel == pnlBatchAdd) {
      edtComID->setText(QStringLiteral("1"));
      cbbType->setCurrentIndex(-1);
      cbbSmartType->setCurrentText(QStringLiteral("CLK"));
      cbbCAN->setCurrentIndex(-1);
    } else {
      cbbChangeType->setCurrentIndex(-1);
      cbbChangeType->setEditText(QString());
      cbbChangeSmartType->setCurrentIndex(-1);
      cbbChangeCAN->setCurrentIndex(-1);
    }
  } else if (aPanel == pnlBatchChange) {
    edtChangeComID->clear();
    edtChangeIP->clear();
  }
  aPanel->setVisible(aShow);
  for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(bbtnAdd), static_cast<QWidget*>(bbtnDelete),
                     static_cast<QWidget*>(bbtnSave), static_cast<QWidget*>(bbtnRefresh),
                     static_cast<QWidget*>(bbtnCancel), static_cast<QWidget*>(btnBatchAdd),
                     static_cast<QWidget*>(btnBatchChange)})
    w->setEnabled(!aShow);
}

void TSmartSetUpForm::BatchAdd() {
  cdsSmart->CheckBrowseMode();
  const QStringList addresses =
      SmartBatchAddresses(edtStart->text(), edtCount->text(), ColumnValues(cdsSmart, QStringLiteral("F_ADDRESS")));
  const QString port = edtComID->text().trimmed().isEmpty() ? QStringLiteral("1") : edtComID->text().trimmed();
  const int type = cbbType->currentIndex() >= 0 ? GetTypeID(cbbType->currentText()) : 4;
  const QString model = cbbSmartType->currentText().isEmpty() ? QStringLiteral("CLK") : cbbSmartType->currentText();
  const QString can = cbbCAN->currentIndex() >= 0 ? cbbCAN->currentData().toString() : QString();
  for (const QString& address : addresses) {
    Editor().Add();
    TClientDataSet* d = cdsSmart;
    d->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(82, CurrentShopID));
    d->FieldByName(QStringLiteral("F_ADDRESS"))->SetAsString(address);
    d->FieldByName(QStringLiteral("F_State"))->SetAsString(QStringLiteral("1"));
    d->FieldByName(QStringLiteral("F_COMID"))->SetAsString(port);
    d->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QString::number(type));
    d->FieldByName(QStringLiteral("F_SMARTTYPE"))->SetAsString(model);
    SetOrClear(d->FieldByName(QStringLiteral("F_IP")), edtIP->text());
    SetOrClear(d->FieldByName(QStringLiteral("F_CANListID")), can);
    d->Post();
  }
}

void TSmartSetUpForm::BatchChange() {
  cdsSmart->CheckBrowseMode();
  const QString model = cbbChangeSmartType->currentText();
  const QString port = edtChangeComID->text().trimmed();
  const QString ip = edtChangeIP->text().trimmed();
  const QString type = cbbChangeType->currentText().trimmed();
  const QString can = cbbChangeCAN->currentIndex() >= 0 ? cbbChangeCAN->currentData().toString() : QString();
  cdsSmart->DisableControls();
  for (cdsSmart->First(); !cdsSmart->Eof(); cdsSmart->Next()) {
    cdsSmart->Edit();
    if (!model.isEmpty()) cdsSmart->FieldByName(QStringLiteral("F_SMARTTYPE"))->SetAsString(model);
    if (!port.isEmpty()) cdsSmart->FieldByName(QStringLiteral("F_COMID"))->SetAsString(port);
    if (!ip.isEmpty()) cdsSmart->FieldByName(QStringLiteral("F_IP"))->SetAsString(ip);
    if (!type.isEmpty()) cdsSmart->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QString::number(GetTypeID(type)));
    if (!can.isEmpty()) cdsSmart->FieldByName(QStringLiteral("F_CANListID"))->SetAsString(can);
    cdsSmart->Post();
  }
  cdsSmart->First();
  cdsSmart->EnableControls();
  ShowPanel(pnlBatchChange, false);
}

// ---- TCanSetUpForm ----

TCanSetUpForm::TCanSetUpForm(QWidget* aOwner)
    : TEditorDataSetHolder(QStringLiteral("cdsCAN")),
      TGridEditorForm(HeldData, SmartVariant("F_AutoID"), QString(), aOwner),
      cdsCAN(HeldData) {
  setObjectName(QStringLiteral("CanSetUpForm"));
  setWindowTitle(QStringLiteral("CAN设备配置"));
  SetOriginCaption(windowTitle());
  resize(760, 480);
  cbbType = new QComboBox(this);
  cbbType->setObjectName(QStringLiteral("cbbType"));
  for (const auto& [value, name] : CanAdapterTypes()) cbbType->addItem(name, value);
  cbbType->setPlaceholderText(QStringLiteral("USB-CAN"));
  gbEdit->BindEdit("edtCANID", QStringLiteral("CAN序号"), QStringLiteral("F_CANID"));
  gbEdit->AddControl(QStringLiteral("设备类型"), cbbType);
  gbEdit->BindEdit("edtCANAddress", QStringLiteral("CAN地址"), QStringLiteral("F_CANADDRESS"));
  gbEdit->BindEdit("edtChannel", QStringLiteral("通道"), QStringLiteral("F_CHANNEL"));

  Editor().Read = [] { return TSmartListRuleClient().GetAllCANList(CurrentShopID); };
  Editor().Send = [](const ::Variant& aDelta, int& oErrors, QString& oMessage) {
    TSmartListRuleClient().SaveCAN(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [this](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_AutoID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(102, 1));
    d->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(FType.isEmpty() ? QStringLiteral("4") : FType);
    d->FieldByName(QStringLiteral("F_CANADDRESS"))->SetAsString(QStringLiteral("0"));
    d->FieldByName(QStringLiteral("F_CHANNEL"))->SetAsInteger(0);
    d->FieldByName(QStringLiteral("F_CANID"))->SetAsInteger(0);
    FType.clear();
  };
  Editor().Loaded = [](TClientDataSet* d) {
    Label(d, "F_AutoID", u"设备序号");
    Label(d, "F_CANID", u"CAN序号");
    Label(d, "F_TYPE", u"设备类型");
    Label(d, "F_CANADDRESS", u"CAN地址");
    Label(d, "F_CHANNEL", u"通道");
    Label(d, "F_SHOPID", u"店号");
    if (TField* type = d->FindField(QStringLiteral("F_TYPE")))
      type->OnGetText = [](TField* f, QString& text, bool) { text = CanAdapterTypeName(f->AsInteger()); };
  };
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    cbbType->setCurrentIndex(-1);
    grid->setFocus();
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { cbbType->setCurrentIndex(-1); });
  connect(bbtnRefresh, &QPushButton::clicked, this, &TCanSetUpForm::ShowRowType);
  disconnect(bbtnSave, nullptr, this, nullptr);
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    try {
      Save();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(grid, &QTableView::clicked, this, &TCanSetUpForm::ShowRowType);
  // Choosing a type remembers it and, while the row is being edited or
  // added, writes it.
  connect(cbbType, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    if (aIndex < 0) return;
    FType = QString::number(cbbType->itemData(aIndex).toInt());
    if (!cdsCAN->Active() || cdsCAN->IsEmpty()) return;
    if (cdsCAN->State() == dsBrowse) cdsCAN->Edit();
    cdsCAN->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(FType);
  });
  Editor().LoadData();
  ShowRowType();
}

TCanSetUpForm::~TCanSetUpForm() = default;

void TCanSetUpForm::ShowRowType() {
  if (!cdsCAN->Active() || cdsCAN->IsEmpty()) {
    cbbType->setCurrentIndex(-1);
    return;
  }
  cbbType->setCurrentIndex(cbbType->findData(cdsCAN->FieldByName(QStringLiteral("F_TYPE"))->AsInteger()));
}

void TCanSetUpForm::Save() {
  if (Editor().SaveData() && !cdsCAN->IsEmpty()) FType = cdsCAN->FieldByName(QStringLiteral("F_TYPE"))->AsString();
}
