#include "reception/input_receive_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/cash_assist_behavior.h"
#include "devices/cabinet_lock.h"
#include "devices/hand_brand_dispenser.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/bill_finder_lockers.h"
#include "reception/cashier_host.h"
#include "reception/reception_grid.h"
#include "reception/reception_messages.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

TInputReceiveForm* InputReceiveForm = nullptr;

namespace {

QString IniPath() { return WexoAppPath() + QStringLiteral("/GridIni/InputReceiveForm.ini"); }
const QString InputSection = QStringLiteral("InputReceiveForm");

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

TInputReceiveForm::TInputReceiveForm(QWidget* aOwner) : TBaseForm(aOwner), FSide(std::make_unique<TClientDataSet>()) {
  InputReceiveForm = this;
  setObjectName(QStringLiteral("InputReceiveForm"));
  setWindowTitle(QStringLiteral("请输入信息:"));
  auto* root = new QVBoxLayout(this);
  auto* kinds = new QHBoxLayout;
  rbHandBrand = new QRadioButton(QStringLiteral("手牌&1"), this);
  rbRoom = new QRadioButton(QStringLiteral("房间&2"), this);
  rbReceiveID = new QRadioButton(QStringLiteral("接待单&3"), this);
  rbJoinID = new QRadioButton(QStringLiteral("团体号&4"), this);
  rbWorker = new QRadioButton(QStringLiteral("工号&5"), this);
  const char* names[] = {"rbHandBrand", "rbRoom", "rbReceiveID", "rbJoinID", "rbWorker"};
  int i = 0;
  for (QRadioButton* r : {rbHandBrand, rbRoom, rbReceiveID, rbJoinID, rbWorker}) {
    r->setObjectName(QString::fromLatin1(names[i++]));
    kinds->addWidget(r);
  }
  rbHandBrand->setChecked(true);
  root->addLayout(kinds);
  auto* value = new QHBoxLayout;
  edtValue = new QLineEdit(this);
  edtValue->setObjectName(QStringLiteral("edtValue"));
  value->addWidget(edtValue);
  btnGetReceive = Button(QStringLiteral("取得接待单"), "btnGetReceive", this);
  btnGetReceive->setToolTip(QStringLiteral("根据您输入的条件加载接待单并显示到接待界面上"));
  value->addWidget(btnGetReceive);
  cbShowNotCheckOut = new QCheckBox(QStringLiteral("显示未结账信息"), this);
  cbShowNotCheckOut->setObjectName(QStringLiteral("cbShowNotCheckOut"));
  cbRememberWorker = new QCheckBox(QStringLiteral("记忆按【工号5】"), this);
  cbRememberWorker->setObjectName(QStringLiteral("cbRememberWorker"));
  value->addWidget(cbShowNotCheckOut);
  value->addWidget(cbRememberWorker);
  root->addLayout(value);
  grdMerged = new TReceptionGrid(QStringLiteral("grdMerged"), CdsDSSM->cdsReceive, this);
  root->addWidget(grdMerged);
  gbCheckOut = new QGroupBox(QStringLiteral("结帐操作"), this);
  auto* buttons = new QGridLayout(gbCheckOut);
  btnAdd = Button(QStringLiteral("增加"), "btnAdd", gbCheckOut);
  btnCash = Button(QStringLiteral("现金F4"), "btnCash", gbCheckOut);
  btnCard = Button(QStringLiteral("储值卡F5"), "btnCard", gbCheckOut);
  btnBank = Button(QStringLiteral("银行卡&B"), "btnBank", gbCheckOut);
  btnCredit = Button(QStringLiteral("挂账&G"), "btnCredit", gbCheckOut);
  btnOther = Button(QStringLiteral("其它&A"), "btnOther", gbCheckOut);
  btnSwipe = Button(QStringLiteral("刷卡F8"), "btnSwipe", gbCheckOut);
  btnPrint = Button(QStringLiteral("打印&P"), "btnPrint", gbCheckOut);
  btnDelete = Button(QStringLiteral("删除"), "btnDelete", gbCheckOut);
  btnReturn = Button(QStringLiteral("返回&R"), "btnReturn", gbCheckOut);
  int n = 0;
  for (QPushButton* b : {btnAdd, btnCash, btnCard, btnBank, btnCredit, btnOther, btnSwipe, btnPrint, btnDelete, btnReturn})
    buttons->addWidget(b, n / 5, n % 5), ++n;
  root->addWidget(gbCheckOut);
  grdSide = new TReceptionGrid(QStringLiteral("grdSide"), FSide.get(), this);
  grdSide->SetRowColor([](TClientDataSet* ds, int row) {
    TField* f = ds->FindField(QStringLiteral("F_PRIORCHECKOUTID"));
    return f != nullptr && !ds->ValueAt(row, f->Index()).toString(true).trimmed().isEmpty() ? 0x808080 : -1;
  });
  root->addWidget(grdSide);
  // Rights of the checkout buttons.
  btnCash->setEnabled(HasPopedom(34));
  btnCard->setEnabled(HasPopedom(34));
  btnOther->setEnabled(HasPopedom(80));
  btnCredit->setEnabled(HasPopedom(156));
  btnSwipe->setEnabled(HasPopedom(255));

  connect(edtValue, &QLineEdit::returnPressed, this, [this] {
    if (edtValue->text().trimmed().isEmpty()) return;
    if (FInputType == 2)
      GetReceiveClick();
    else
      AddToCheckOut();
  });
  connect(edtValue, &QLineEdit::textEdited, this, [this](const QString& t) {
    const QString half = ToHalfWidth(t);
    if (half != t) edtValue->setText(half);
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    AddToCheckOut();
    edtValue->setFocus();
  });
  connect(btnGetReceive, &QPushButton::clicked, this, [this] { GetReceiveClick(); });
  connect(btnCash, &QPushButton::clicked, this, [this] { CheckOutClick(QStringLiteral("现金")); });
  connect(btnCard, &QPushButton::clicked, this, [this] { CheckOutClick(QStringLiteral("储值卡")); });
  connect(btnBank, &QPushButton::clicked, this, [this] { CheckOutClick(QStringLiteral("银行卡")); });
  connect(btnCredit, &QPushButton::clicked, this, [this] { CheckOutClick(QStringLiteral("挂账")); });
  connect(btnOther, &QPushButton::clicked, this, [this] { CheckOutClick(QStringLiteral("other")); });
  // The member-card entry and the bill print are the cashier's.
  connect(btnSwipe, &QPushButton::clicked, this, [] { ReceptionInfo(QStringLiteral("该功能暂未开放!")); });
  connect(btnPrint, &QPushButton::clicked, this, [] { ReceptionInfo(QStringLiteral("该功能暂未开放!")); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(cbShowNotCheckOut, &QCheckBox::toggled, this, [this](bool on) {
    if (FInputType == 4) return;
    if (on) LoadSideList();
    grdSide->setVisible(on);
  });
  connect(grdSide, &QAbstractItemView::doubleClicked, this, [this] { SideListDoubleClick(); });
  if (TCashierHost* host = CashierHost()) host->ClearPayOrder();
  SetInputType(1);
  tmrCabinetLock = new QTimer(this);
  tmrCabinetLock->setObjectName(QStringLiteral("tmrCabinetLock"));
  tmrCabinetLock->setInterval(1000);
  connect(tmrCabinetLock, &QTimer::timeout, this, [this] { ReadLockerCard(); });
  if (ShopParameter.IsUseCabinetLock) tmrCabinetLock->start();
}

void TInputReceiveForm::ReadLockerCard(const QString& aCardID) {
  if (FReadingLocker || !ShopParameter.IsUseCabinetLock) return;
  QString card = aCardID;
  if (card.isEmpty()) {
    if (!isVisible() || !edtValue->hasFocus() || FInputType != 1) return;
    TLockerCardReading reading;
    if (!reading.Acquired()) return;
    tmrCabinetLock->stop();
    // A failing reader is left for the next poll.
    try {
      if (ShopParameter.CabinetLockType == 0) {
        TCabinetLock lock;
        lock.ReadCardId(card);
      } else {
        RF003ReadCardID(card);
      }
    } catch (const std::exception&) {
      card.clear();
    }
    tmrCabinetLock->start();
  }
  if (card.isEmpty() || !CdsDSSM) return;
  FReadingLocker = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FReadingLocker};
  TBillFinderLockerActions a;
  a.IsFree = [](const QString& tag) {
    QString message;
    return THandBrandRuleClient(nullptr).CheckHandBrand(CurrentShopID, QString(), tag, message);
  };
  a.Collect = [](const QString& id) { TCashAssistBehavior::CollectCards(id); };
  a.CollectWithBox = [](const QString& id, const QString& box, QString& qr) {
    TCashAssistBehavior::CollectCardsWithBoxId(id, box, qr);
  };
  a.Merge = [this](const QString& shown) {
    rbHandBrand->setChecked(true);
    edtValue->setText(shown);
    AddToCheckOut();
  };
  a.PrintQrTicket = BillFinderQrTicketPrinter();
  a.Tell = [this](const QString& text) {
    ReceptionInfo(text);
    edtValue->setFocus();
  };
  HandleBillFinderLockerCard(card, ShopParameter.CabinetLockType, CdsDSSM->cdsHandBrand, CdsDSSM->cdsReceive, a);
}

TInputReceiveForm::~TInputReceiveForm() {
  SaveSettings();
  // The grids go before the side list they show.
  delete grdSide;
  if (InputReceiveForm == this) InputReceiveForm = nullptr;
}

void TInputReceiveForm::SaveSettings() {
  QDir().mkpath(QFileInfo(IniPath()).absolutePath());
  TIniFile ini(IniPath());
  ini.WriteInteger(InputSection, QStringLiteral("Kind"), int(Kind()));
  ini.WriteBool(InputSection, QStringLiteral("ShowNotCheckOut"), cbShowNotCheckOut->isChecked());
  ini.WriteBool(InputSection, QStringLiteral("RememberWorker"), cbRememberWorker->isChecked());
}

void TInputReceiveForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  TIniFile ini(IniPath());
  cbShowNotCheckOut->setChecked(ini.ReadBool(InputSection, QStringLiteral("ShowNotCheckOut"), false));
  cbRememberWorker->setChecked(ini.ReadBool(InputSection, QStringLiteral("RememberWorker"), false));
  SetKind(cbRememberWorker->isChecked() ? TReceivePriorType::Worker : TReceivePriorType::HandBrand);
  edtValue->setFocus();
}

TReceivePriorType TInputReceiveForm::Kind() const {
  if (rbRoom->isChecked()) return TReceivePriorType::Room;
  if (rbReceiveID->isChecked()) return TReceivePriorType::Bill;
  if (rbJoinID->isChecked()) return TReceivePriorType::Join;
  if (rbWorker->isChecked()) return TReceivePriorType::Worker;
  return TReceivePriorType::HandBrand;
}

void TInputReceiveForm::SetKind(TReceivePriorType aKind) {
  switch (aKind) {
    case TReceivePriorType::Room: rbRoom->setChecked(true); break;
    case TReceivePriorType::Bill: rbReceiveID->setChecked(true); break;
    case TReceivePriorType::Join: rbJoinID->setChecked(true); break;
    case TReceivePriorType::Worker: rbWorker->setChecked(true); break;
    default: rbHandBrand->setChecked(true); break;
  }
}

void TInputReceiveForm::SetInputType(int aType) {
  FInputType = aType;
  const bool merge = aType == 1;
  gbCheckOut->setVisible(merge);
  grdMerged->setVisible(merge);
  btnGetReceive->setVisible(aType == 2);
  grdSide->setVisible(merge && cbShowNotCheckOut->isChecked());
  if (merge && cbShowNotCheckOut->isChecked()) {
    LoadSideList();
    rbReceiveID->setChecked(true);
  }
  setWindowTitle(merge ? QStringLiteral("并单结帐") : aType == 2 ? QStringLiteral("取得接待信息") : windowTitle());
  SetIsUseHandBrand(FMerge.IsUseHandBrand);
}

void TInputReceiveForm::SetIsUseHandBrand(bool aValue) {
  FMerge.IsUseHandBrand = aValue;
  if (!FMerge.HandBrandRuleInForce()) return;
  cbShowNotCheckOut->setChecked(false);
  cbShowNotCheckOut->setVisible(false);
  rbHandBrand->setChecked(true);
  for (QRadioButton* r : {rbRoom, rbReceiveID, rbJoinID}) r->setEnabled(false);
  for (QPushButton* b : {btnCash, btnCard, btnCredit}) b->setEnabled(aValue);
}

void TInputReceiveForm::LoadSideList() {
  FSide->Close();
  FSide->SetData(TReceiveRuleClient(nullptr).GetNotCheckOut(CurrentShopID));
  ApplyReceptionCaptions(FSide.get(), {QStringLiteral("F_ID"), QStringLiteral("F_DATETIME"), QStringLiteral("F_HANDBRANDSHOWID"),
                                       QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_JOINID")});
  grdSide->Reload();
}

void TInputReceiveForm::AddToCheckOut() {
  FMerge.AddToCheckOut(edtValue->text(), Kind());
  edtValue->clear();
  QStringList shown{QStringLiteral("F_ID"), QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral("F_DATETIME")};
  if (ShopParameter.IsContinuousAndCancelPaidGoods) shown << QStringLiteral("F_IsContinuous");
  ApplyReceptionCaptions(CdsDSSM->cdsReceive, shown);
  grdMerged->Reload();
}

void TInputReceiveForm::GetReceiveClick() {
  const QString id = FMerge.FetchOne(edtValue->text(), Kind());
  if (id.isEmpty()) {
    edtValue->setFocus();
    return;
  }
  if (TCashierHost* host = CashierHost())
    host->SetReceiveID(id);
  else
    ReceptionInfo(QStringLiteral("该功能暂未开放!"));
  accept();
}

void TInputReceiveForm::CheckOutClick(const QString& aPayType) {
  if (!edtValue->text().trimmed().isEmpty()) AddToCheckOut();
  TCashierHost* host = CashierHost();
  if (host == nullptr) {
    ReceptionInfo(QStringLiteral("该功能暂未开放!"));
    return;
  }
  hide();
  close();
  host->SaveCheckOut(aPayType);
}

void TInputReceiveForm::DeleteCurrent() {
  TClientDataSet* bills = CdsDSSM->cdsReceive;
  if (!bills->Active() || bills->RecordCount() == 0) return;
  const QString id = bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  if (FSide->Active() && grdSide->isVisible() && !FSide->Locate(QStringLiteral("F_ID"), Variant(id))) {
    // A copy of the bill's row goes back into the side list.
    FSide->LogChanges = false;
    FSide->Append();
    for (int i = 0; i < FSide->FieldCount(); ++i)
      if (TField* from = bills->FindField(FSide->Fields(i)->FieldName())) FSide->Fields(i)->SetAsVariant(from->AsVariant());
    FSide->Post();
    FSide->LogChanges = true;
  }
  FMerge.RemoveBill(id);
  grdMerged->Reload();
  grdSide->Reload();
}

void TInputReceiveForm::DeleteOthers() {
  TClientDataSet* bills = CdsDSSM->cdsReceive;
  if (!bills->Active() || bills->RecordCount() < 2) return;
  const QString keep = bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  QStringList others;
  for (bills->First(); !bills->Eof(); bills->Next())
    if (bills->FieldByName(QStringLiteral("F_ID"))->AsString() != keep) others << bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  for (const QString& id : others) FMerge.RemoveBill(id);
  grdMerged->Reload();
}

void TInputReceiveForm::SideListDoubleClick() {
  if (!FSide->Active() || FSide->RecordCount() == 0) return;
  const TReceivePriorType kind = Kind();
  const QString bill = FieldText(FSide.get(), QStringLiteral("F_ID"));
  const QString join = FieldText(FSide.get(), QStringLiteral("F_JOINID"));
  QString column;
  switch (kind) {
    case TReceivePriorType::Room: column = QStringLiteral("F_ROOMID"); break;
    case TReceivePriorType::HandBrand: column = QStringLiteral("F_HANDBRANDID"); break;
    case TReceivePriorType::Join: column = QStringLiteral("F_JOINID"); break;
    case TReceivePriorType::Bill: column = QStringLiteral("F_ID"); break;
    default: break;
  }
  QString value = column.isEmpty() ? QString() : FieldText(FSide.get(), column);
  if (value.isEmpty()) {
    column = QStringLiteral("F_ID");
    value = bill;
  }
  // The rows of the group, else of the same value, leave the side list.
  const QString leaveColumn = join.isEmpty() ? column : QStringLiteral("F_JOINID");
  DeleteRowsUnlogged(FSide.get(), leaveColumn, join.isEmpty() ? value : join);
  rbReceiveID->setChecked(true);
  edtValue->setText(bill);
  AddToCheckOut();
  SetKind(kind);
  grdSide->Reload();
}
