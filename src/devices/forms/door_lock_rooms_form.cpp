#include "devices/forms/door_lock_rooms_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/door_lock_rooms.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_exception.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

QPushButton* LockButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* LockEdit(const char* name, const QString& text, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

}  // namespace

TBangWeiFangHaoDuiYingForm::TBangWeiFangHaoDuiYingForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("房号对应"));
  SetOriginCaption(windowTitle());
  setObjectName(QStringLiteral("BangWeiFangHaoDuiYingForm"));
  resize(900, 600);
  cdsRoom = new TClientDataSet(QStringLiteral("cdsRoom"));
  RoomModel = new TDataSetModel(cdsRoom, this);
  RoomModel->SetReadOnly(true);

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  gridRoom = new QTableView(this);
  gridRoom->setObjectName(QStringLiteral("gridRoom"));
  gridRoom->setModel(RoomModel);
  gridRoom->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridRoom->setSelectionMode(QAbstractItemView::SingleSelection);
  new TDataSetSelectionSync(gridRoom, RoomModel);
  lblRoomCount = new QLabel(QStringLiteral("合计:0"), this);
  lblRoomCount->setObjectName(QStringLiteral("lblRoomCount"));
  left->addWidget(gridRoom, 1);
  left->addWidget(lblRoomCount);
  top->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* lockBox = new QGroupBox(QStringLiteral("门锁系统数据库"), this);
  auto* lockForm = new QFormLayout(lockBox);
  const TLockDatabaseLogin login = DefaultLockDatabaseLogin();
  edtHost = LockEdit("edtHost", login.Host, lockBox);
  edtDatabase = LockEdit("edtDatabase", login.Database, lockBox);
  edtUser = LockEdit("edtUser", login.User, lockBox);
  edtPassword = LockEdit("edtPassword", login.Password, lockBox);
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
  lockForm->addRow(QStringLiteral("数据库地址"), edtHost);
  lockForm->addRow(QStringLiteral("数据库名称"), edtDatabase);
  lockForm->addRow(QStringLiteral("数据库用户"), edtUser);
  lockForm->addRow(QStringLiteral("数据库密码"), edtPassword);
  right->addWidget(lockBox);
  auto* codes = new QGroupBox(QStringLiteral("门锁房间编号"), this);
  auto* codesLayout = new QVBoxLayout(codes);
  lstLockRoom = new QListWidget(codes);
  lstLockRoom->setObjectName(QStringLiteral("lstLockRoom"));
  lblLockRoomCount = new QLabel(QStringLiteral("合计:0"), codes);
  lblLockRoomCount->setObjectName(QStringLiteral("lblLockRoomCount"));
  codesLayout->addWidget(lstLockRoom, 1);
  codesLayout->addWidget(lblLockRoomCount);
  right->addWidget(codes, 1);
  auto* entry = new QGroupBox(QStringLiteral("录入"), this);
  auto* entryForm = new QFormLayout(entry);
  lblShowID = new QLabel(entry);
  lblShowID->setObjectName(QStringLiteral("lblShowID"));
  cbLockRoomCode = new QComboBox(entry);
  cbLockRoomCode->setObjectName(QStringLiteral("cbLockRoomCode"));
  entryForm->addRow(QStringLiteral("房间号"), lblShowID);
  entryForm->addRow(QStringLiteral("门锁房间编号"), cbLockRoomCode);
  right->addWidget(entry);
  auto* buttons = new QGridLayout;
  btnRefresh = LockButton("btnRefresh", QStringLiteral("刷 新"), this);
  btnLockRooms = LockButton("btnLockRooms", QStringLiteral("获取门锁房间列表"), this);
  btnSave = LockButton("btnSave", QStringLiteral("保 存"), this);
  btnClose = LockButton("btnClose", QStringLiteral("返 回"), this);
  buttons->addWidget(btnRefresh, 0, 0);
  buttons->addWidget(btnLockRooms, 0, 1);
  buttons->addWidget(btnSave, 1, 0);
  buttons->addWidget(btnClose, 1, 1);
  right->addLayout(buttons);
  top->addLayout(right, 2);

  connect(RoomModel, &TDataSetModel::currentRowChanged, this, [this] { ShowCurrentRoom(); });
  connect(cbLockRoomCode, &QComboBox::activated, this, [this] {
    if (!cdsRoom->Active() || cdsRoom->IsEmpty()) return;
    cdsRoom->Edit();
    cdsRoom->FieldByName(QStringLiteral("F_BangWeiRoomCode"))->SetAsString(cbLockRoomCode->currentText());
    cdsRoom->Post();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadRooms(); });
  connect(btnLockRooms, &QPushButton::clicked, this, [this] {
    try {
      LoadLockRooms();
    } catch (const std::exception& e) {
      TWexoException::Instance()->HandleException(e, QStringLiteral("LoadLockRooms"));
    }
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveMapping(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  LoadRooms();
}

TBangWeiFangHaoDuiYingForm::~TBangWeiFangHaoDuiYingForm() {
  RoomModel->SetDataSet(nullptr);
  delete cdsRoom;
}

void TBangWeiFangHaoDuiYingForm::LoadRooms() {
  FillCdsData(cdsRoom, TRoomRuleClient().GetByShopID(CurrentShopID));
  if (cdsRoom->Active()) {
    const std::pair<const char*, const char16_t*> shown[] = {
        {"F_ID", u"系统编号"},      {"F_SHOWID", u"房间号"},     {"F_ROOMTYPEID", u"房间类型"},
        {"F_SHOPID", u"店号"},      {"F_FLOORAUTOID", u"楼层"}, {"F_BangWeiRoomCode", u"门锁房间编号"}};
    for (TField* f : cdsRoom->FieldList()) f->Visible = false;
    for (const auto& [name, label] : shown)
      if (TField* f = cdsRoom->FindField(QLatin1String(name))) {
        f->Visible = true;
        f->SetDisplayLabel(QString::fromUtf16(label));
      }
    if (TField* type = cdsRoom->FindField(QStringLiteral("F_ROOMTYPEID")))
      type->OnGetText = [](TField* f, QString& text, bool) {
        TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr;
        if (f->IsNull() || !types || !types->Active()) return;
        const Variant name = types->Lookup(QStringLiteral("F_ID"), Variant(f->AsString()), QStringLiteral("F_NAME"));
        if (!name.isEmptyOrNull()) text = name.toString();
      };
    if (TField* floor = cdsRoom->FindField(QStringLiteral("F_FLOORAUTOID")))
      floor->OnGetText = [](TField* f, QString& text, bool) {
        TClientDataSet* floors = CdsDSSM ? CdsDSSM->cdsFloor() : nullptr;
        if (f->IsNull() || !floors || !floors->Active()) return;
        const Variant name = floors->Lookup(QStringLiteral("F_AUTOID"), Variant(f->AsInteger()), QStringLiteral("F_NAME"));
        if (!name.isEmptyOrNull()) text = name.toString();
      };
    RoomModel->Refresh();
  }
  lblRoomCount->setText(QStringLiteral("合计:%1").arg(cdsRoom->Active() ? cdsRoom->RecordCount() : 0));
  ShowCurrentRoom();
}

void TBangWeiFangHaoDuiYingForm::LoadLockRooms() {
  TLockDatabaseLogin login;
  login.Host = edtHost->text();
  login.Database = edtDatabase->text();
  login.User = edtUser->text();
  login.Password = edtPassword->text();
  const QStringList codes = LockRoomSource().RoomCodes(login);
  lstLockRoom->clear();
  lstLockRoom->addItems(codes);
  lblLockRoomCount->setText(QStringLiteral("合计:%1").arg(codes.size()));
  const QString current = cbLockRoomCode->currentText();
  cbLockRoomCode->clear();
  cbLockRoomCode->addItems(codes);
  cbLockRoomCode->setCurrentIndex(cbLockRoomCode->findText(current));
  ShowCurrentRoom();
}

void TBangWeiFangHaoDuiYingForm::ShowCurrentRoom() {
  const bool any = cdsRoom->Active() && !cdsRoom->IsEmpty();
  lblShowID->setText(any ? cdsRoom->FieldByName(QStringLiteral("F_SHOWID"))->AsString() : QString());
  const QString code = any ? cdsRoom->FieldByName(QStringLiteral("F_BangWeiRoomCode"))->AsString() : QString();
  const int i = cbLockRoomCode->findText(code);
  cbLockRoomCode->setCurrentIndex(i);
  if (i < 0 && !code.isEmpty()) cbLockRoomCode->setEditText(code);
}

void TBangWeiFangHaoDuiYingForm::SaveMapping() {
  if (!cdsRoom->Active() || cdsRoom->ChangeCount() == 0) return;
  int errors = 0;
  QString message;
  TRoomRuleClient().Save(cdsRoom->Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    return;
  }
  cdsRoom->MergeChangeLog();
  AppMessageBox(QStringLiteral("保存成功!"), AppCaption, MB::ICONINFORMATION);
}
