#include "reception/input_receive_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/client_cash_screen.h"
#include "devices/keyboard_wedge_reader.h"
#include "devices/lockers/cabinet_lock.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/key_preview.h"
#include "foundation/module_registry.h"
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

TInputReceiveForm::TInputReceiveForm(TBillSession& aBill, QWidget* aOwner)
    : TBaseForm(aOwner), FBill(aBill), FMerge(aBill), FSide(std::make_unique<TClientDataSet>()) {
  InputReceiveForm = this;
  setObjectName(QStringLiteral("InputReceiveForm"));
  setWindowTitle(QStringLiteral("请输入信息:"));
  auto* root = new QVBoxLayout(this);
  pnlInput = new QWidget(this);
  pnlInput->setObjectName(QStringLiteral("pnlInput"));
  auto* input = new QVBoxLayout(pnlInput);
  input->setContentsMargins(0, 0, 0, 0);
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
  input->addLayout(kinds);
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
  input->addLayout(value);
  root->addWidget(pnlInput);
  BuildEditPanel();
  root->addWidget(pnlEdit);
  grdMerged = new TReceptionGrid(QStringLiteral("grdMerged"), FBill.cdsReceive, this);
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
  btnCash->setShortcut(Qt::Key_F4);
  btnCard->setShortcut(Qt::Key_F5);
  btnSwipe->setShortcut(Qt::Key_F8);
  // Rights of the checkout buttons.
  btnCash->setEnabled(HasPopedom(34));
  btnCard->setEnabled(HasPopedom(34));
  btnOther->setEnabled(HasPopedom(80));
  btnCredit->setEnabled(HasPopedom(156));
  btnSwipe->setEnabled(HasPopedom(255));

  // The hand-tag rule: a reader types fast; typed or pasted text is
  // refused when the box is left and also when Enter takes it.
  FWedge = new TKeyboardWedgeWatch(edtValue, SystemParameter.ReadCardWaitMillisecond);
  edtValue->installEventFilter(this);
  // Enter in the value box takes the value; elsewhere it moves on.
  SetEnterMovesOn({edtValue}, false);
  connect(edtValue, &QLineEdit::returnPressed, this, [this] {
    if (edtValue->text().trimmed().isEmpty()) return;
    if (!JudgeHandBrandText()) return;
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
  connect(btnSwipe, &QPushButton::clicked, this, [] {
    if (TCashierHost* host = ServiceOrNotice<TCashierHost>()) host->InputClient();
  });
  connect(btnPrint, &QPushButton::clicked, this, [] {
    if (TCashierHost* host = ServiceOrNotice<TCashierHost>()) host->PrintBill();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  // The merged list: its menu, the Delete key, and a click shows the bill's
  // lines in the cashier.
  pmMerged = new QMenu(grdMerged);
  pmMerged->setObjectName(QStringLiteral("pmMerged"));
  pmiDelete = pmMerged->addAction(QStringLiteral("删除"));
  pmiDelete->setObjectName(QStringLiteral("pmiDelete"));
  pmiDeleteOthers = pmMerged->addAction(QStringLiteral("删除其它"));
  pmiDeleteOthers->setObjectName(QStringLiteral("pmiDeleteOthers"));
  connect(pmiDelete, &QAction::triggered, this, [this] { DeleteCurrent(); });
  connect(pmiDeleteOthers, &QAction::triggered, this, [this] { DeleteOthers(); });
  grdMerged->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdMerged, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmMerged->popup(grdMerged->viewport()->mapToGlobal(aAt)); });
  grdMerged->installEventFilter(this);
  connect(grdMerged, &QAbstractItemView::clicked, this, [] {
    if (TCashierHost* host = FindService<TCashierHost>()) host->RefreshLines();
  });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(cbShowNotCheckOut, &QCheckBox::toggled, this, [this](bool on) {
    if (FInputType >= 3) return;
    if (on) LoadSideList();
    grdSide->setVisible(on);
  });
  connect(grdSide, &QAbstractItemView::doubleClicked, this, [this] { SideListDoubleClick(); });
  // The merged bills get a new pay order: the cashier's is cleared and so
  // is the second screen's.
  if (TCashierHost* host = FindService<TCashierHost>()) host->ClearPayOrder();
  if (TClientCashScreen* screen = ClientCashScreen()) screen->SetPayOrderID(QString());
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
      ReadLockerCardId(ShopParameter.CabinetLockType, card);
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
    return THandBrandRuleClient().CheckHandBrand(CurrentShopID, QString(), tag, message);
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
  if (const TBillFinderQrTicketPrinter* printer = FindService<TBillFinderQrTicketPrinter>()) a.PrintQrTicket = printer->Print;
  a.Tell = [this](const QString& text) {
    ReceptionInfo(text);
    edtValue->setFocus();
  };
  HandleBillFinderLockerCard(card, ShopParameter.CabinetLockType, CdsDSSM->cdsHandBrand(), FBill.cdsReceive, a);
}

TInputReceiveForm::~TInputReceiveForm() {
  SaveSettings();
  // The grids go before the side list they show.
  delete grdSide;
  if (InputReceiveForm == this) InputReceiveForm = nullptr;
}

void TInputReceiveForm::SaveSettings() {
  QDir().mkpath(QFileInfo(IniPath()).absolutePath());
  TIniWriteBatch ini(IniPath());
  ini.WriteInteger(InputSection, QStringLiteral("Kind"), int(Kind()));
  ini.WriteBool(InputSection, QStringLiteral("ShowNotCheckOut"), cbShowNotCheckOut->isChecked());
  ini.WriteBool(InputSection, QStringLiteral("RememberWorker"), cbRememberWorker->isChecked());
  for (QCheckBox* c : {chkHandBrand, chkRoom, chkJoinID, chkPerson, chkMale, chkMemo, chkSingleHand})
    ini.WriteBool(InputSection, c->objectName(), c->isChecked());
  ini.Commit();
}

void TInputReceiveForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  TIniFile ini(IniPath());
  cbShowNotCheckOut->setChecked(ini.ReadBool(InputSection, QStringLiteral("ShowNotCheckOut"), false));
  cbRememberWorker->setChecked(ini.ReadBool(InputSection, QStringLiteral("RememberWorker"), false));
  SetKind(cbRememberWorker->isChecked() ? TReceivePriorType::Worker : TReceivePriorType::HandBrand);
  for (QCheckBox* c : {chkHandBrand, chkRoom, chkJoinID, chkPerson, chkMale, chkMemo, chkSingleHand})
    c->setChecked(ini.ReadBool(InputSection, c->objectName(), true));
  ApplyNavigation();
  if (FInputType < 3) {
    edtValue->setFocus();
    return;
  }
  // The first box that takes part in the navigation.
  for (QCheckBox* c : {chkHandBrand, chkRoom, chkJoinID, chkPerson, chkMale, chkMemo, chkSingleHand}) {
    QWidget* box = FieldBox(c);
    if (c->isChecked() && box->isVisibleTo(this) && box->isEnabled()) {
      box->setFocus();
      return;
    }
  }
  btnOK->setFocus();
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
  const bool editing = aType == 3 || aType == 4;
  pnlInput->setVisible(!editing);
  pnlEdit->setVisible(editing);
  if (editing)
    BeginEditing();
  else
    FInfoEdit.reset();
  gbCheckOut->setVisible(merge);
  grdMerged->setVisible(merge);
  if (merge) ShowMergedColumns();
  btnGetReceive->setVisible(aType == 2);
  grdSide->setVisible(merge && cbShowNotCheckOut->isChecked());
  if (merge && cbShowNotCheckOut->isChecked()) {
    LoadSideList();
    rbReceiveID->setChecked(true);
  }
  switch (aType) {
    case 1: setWindowTitle(QStringLiteral("并单结帐")); break;
    case 2: setWindowTitle(QStringLiteral("取得接待信息")); break;
    case 3: setWindowTitle(QStringLiteral("修改接待信息")); break;
    case 4: setWindowTitle(QStringLiteral("换房/团体/人数")); break;
    default: break;
  }
  SetIsUseHandBrand(FMerge.IsUseHandBrand);
  // Fetching shows only the lookup: the window takes its size.
  if (aType == 2) adjustSize();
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
  {
    // Loaded and captioned with the controls off: the grid is built once.
    const checkout::TControlsOff quiet(FSide.get());
    FSide->Close();
    FSide->SetData(TReceiveRuleClient().GetNotCheckOut(CurrentShopID));
    ApplyReceptionCaptions(
        FSide.get(), {QStringLiteral("F_ID"), QStringLiteral("F_DATETIME"), QStringLiteral("F_HANDBRANDSHOWID"),
                      QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_JOINID")});
  }
  grdSide->resizeColumnsToContents();
}

void TInputReceiveForm::AddToCheckOut() {
  FTakingValue = true;
  FMerge.AddToCheckOut(edtValue->text(), Kind());
  FTakingValue = false;
  edtValue->clear();
  ShowMergedColumns();
}

void TInputReceiveForm::ShowMergedColumns() {
  QStringList shown{QStringLiteral("F_ID"), QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral("F_DATETIME")};
  if (ShopParameter.IsContinuousAndCancelPaidGoods) shown << QStringLiteral("F_IsContinuous");
  ApplyReceptionCaptions(FBill.cdsReceive, shown);
  // Captions and shown fields: no notice tells them.
  grdMerged->Reload();
  grdMerged->resizeColumnsToContents();
}

void TInputReceiveForm::GetReceiveClick() {
  FTakingValue = true;
  const QString id = FMerge.FetchOne(edtValue->text(), Kind());
  FTakingValue = false;
  if (id.isEmpty()) {
    edtValue->setFocus();
    return;
  }
  if (TCashierHost* host = ServiceOrNotice<TCashierHost>()) host->SetReceiveID(id);
  accept();
}

void TInputReceiveForm::CheckOutClick(const QString& aPayType) {
  if (!edtValue->text().trimmed().isEmpty()) AddToCheckOut();
  TCashierHost* host = ServiceOrNotice<TCashierHost>();
  if (host == nullptr) return;
  const QString held = HeldCheckOutPayType(aPayType);
  QPushButton* button = held == u"现金"    ? btnCash
                        : held == u"储值卡" ? btnCard
                        : held == u"挂账"   ? btnCredit
                        : held == u"other"  ? btnOther
                                            : btnBank;
  const THeldButton hold(button);
  hide();
  close();
  host->SaveCheckOut(aPayType);
}

void TInputReceiveForm::DeleteCurrent() {
  TClientDataSet* bills = FBill.cdsReceive;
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
}

void TInputReceiveForm::DeleteOthers() {
  TClientDataSet* bills = FBill.cdsReceive;
  if (!bills->Active() || bills->RecordCount() < 2) return;
  const QString keep = bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  QStringList others;
  for (bills->First(); !bills->Eof(); bills->Next())
    if (bills->FieldByName(QStringLiteral("F_ID"))->AsString() != keep) others << bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  for (const QString& id : others) FMerge.RemoveBill(id);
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
}

// ---- the editing modes (3 修改接待信息, 4 换房/团体/人数) ----

namespace {

constexpr int RoomRight = 164;
constexpr int HandBrandRight = 165;

// A drop-down of the current shop's rooms or tags: shown number, internal
// id; the first entry is none.
void FillShopList(QComboBox* aBox, TClientDataSet* aList) {
  aBox->clear();
  aBox->addItem(QString(), QString());
  if (aList == nullptr || !aList->Active()) return;
  TClientDataSet view;
  view.CloneCursor(aList, true);
  view.SetFiltered(false);
  const bool byShop = view.FindField(QStringLiteral("F_SHOPID")) != nullptr;
  for (view.First(); !view.Eof(); view.Next()) {
    if (byShop && view.FieldByName(QStringLiteral("F_SHOPID"))->AsString() != CurrentShopID) continue;
    aBox->addItem(view.FieldByName(QStringLiteral("F_SHOWID"))->AsString(), view.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
}

// Selects the entry of the id; one the list lacks is added with its shown
// number.
void SelectShopEntry(QComboBox* aBox, const QString& aID, const QString& aShowID) {
  int i = aBox->findData(aID);
  if (i < 0) {
    aBox->addItem(aShowID.isEmpty() ? aID : aShowID, aID);
    i = aBox->count() - 1;
  }
  aBox->setCurrentIndex(i);
}

QCheckBox* FieldCheck(const QString& aCaption, const char* aName, QWidget* aParent) {
  auto* c = new QCheckBox(aCaption, aParent);
  c->setObjectName(QString::fromLatin1(aName));
  c->setChecked(true);
  return c;
}

}  // namespace

void TInputReceiveForm::BuildEditPanel() {
  pnlEdit = new QWidget(this);
  pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
  auto* grid = new QGridLayout(pnlEdit);
  auto line = [this](const char* aName) {
    auto* e = new QLineEdit(pnlEdit);
    e->setObjectName(QString::fromLatin1(aName));
    return e;
  };
  edtReceiveID = line("edtReceiveID");
  edtReceiveID->setEnabled(false);
  cbRoom = new QComboBox(pnlEdit);
  cbRoom->setObjectName(QStringLiteral("cbRoom"));
  btnRoomMore = Button(QStringLiteral("..."), "btnRoomMore", pnlEdit);
  cbHandBrand = new QComboBox(pnlEdit);
  cbHandBrand->setObjectName(QStringLiteral("cbHandBrand"));
  edtHandBrand = line("edtHandBrand");
  edtHandBrand->setPlaceholderText(QStringLiteral("刷手牌"));
  edtJoinID = line("edtJoinID");
  btnNewJoinID = Button(QStringLiteral("生成"), "btnNewJoinID", pnlEdit);
  sePerson = new QSpinBox(pnlEdit);
  sePerson->setObjectName(QStringLiteral("sePerson"));
  seMale = new QSpinBox(pnlEdit);
  seMale->setObjectName(QStringLiteral("seMale"));
  for (QSpinBox* s : {sePerson, seMale}) s->setRange(0, 9999);
  edtFemale = line("edtFemale");
  edtFemale->setReadOnly(true);
  edtFemale->setFocusPolicy(Qt::NoFocus);
  edtFemale->setToolTip(QStringLiteral("女宾数=人数-男宾数,自动产生不能输入"));
  edtMemo = line("edtMemo");
  edtSingleHand = line("edtSingleHand");
  cbNotShow = new QCheckBox(QStringLiteral("不显示"), pnlEdit);
  cbNotShow->setObjectName(QStringLiteral("cbNotShow"));
  btnOK = Button(QStringLiteral("确定&S"), "btnOK", pnlEdit);
  btnCancel = Button(QStringLiteral("取消&C"), "btnCancel", pnlEdit);
  chkHandBrand = FieldCheck(QStringLiteral("手    牌"), "chkHandBrand", pnlEdit);
  chkRoom = FieldCheck(QStringLiteral("房    号"), "chkRoom", pnlEdit);
  chkJoinID = FieldCheck(QStringLiteral("团体"), "chkJoinID", pnlEdit);
  chkPerson = FieldCheck(QStringLiteral("人    数"), "chkPerson", pnlEdit);
  chkMale = FieldCheck(QStringLiteral("男宾数"), "chkMale", pnlEdit);
  chkMemo = FieldCheck(QStringLiteral("备    忘"), "chkMemo", pnlEdit);
  chkSingleHand = FieldCheck(QStringLiteral("手工单号"), "chkSingleHand", pnlEdit);
  auto* lblReceiveID = new QLabel(QStringLiteral("接待单号"), pnlEdit);
  auto* lblFemale = new QLabel(QStringLiteral("女宾数"), pnlEdit);
  lblFemale->setObjectName(QStringLiteral("lblFemale"));
  grid->addWidget(lblReceiveID, 0, 0);
  grid->addWidget(edtReceiveID, 0, 1, 1, 2);
  grid->addWidget(chkHandBrand, 1, 0);
  grid->addWidget(cbHandBrand, 1, 1, 1, 2);
  grid->addWidget(edtHandBrand, 1, 1, 1, 2);
  grid->addWidget(chkRoom, 2, 0);
  grid->addWidget(cbRoom, 2, 1);
  grid->addWidget(btnRoomMore, 2, 2);
  grid->addWidget(chkJoinID, 3, 0);
  grid->addWidget(edtJoinID, 3, 1);
  grid->addWidget(btnNewJoinID, 3, 2);
  grid->addWidget(chkPerson, 4, 0);
  grid->addWidget(sePerson, 4, 1, 1, 2);
  grid->addWidget(chkMale, 5, 0);
  grid->addWidget(seMale, 5, 1, 1, 2);
  grid->addWidget(lblFemale, 6, 0);
  grid->addWidget(edtFemale, 6, 1, 1, 2);
  grid->addWidget(chkMemo, 7, 0);
  grid->addWidget(edtMemo, 7, 1, 1, 2);
  grid->addWidget(chkSingleHand, 8, 0);
  grid->addWidget(edtSingleHand, 8, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbNotShow);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 9, 0, 1, 3);
  // Enter moves on; on "确定&S" it saves (see eventFilter), and it never
  // presses another button by itself.
  for (QPushButton* b : {btnRoomMore, btnNewJoinID, btnOK, btnCancel}) b->setAutoDefault(false);
  btnOK->installEventFilter(this);
  setTabOrder(cbHandBrand, edtHandBrand);
  setTabOrder(edtHandBrand, cbRoom);
  setTabOrder(cbRoom, edtJoinID);
  setTabOrder(edtJoinID, sePerson);
  setTabOrder(sePerson, seMale);
  setTabOrder(seMale, edtMemo);
  setTabOrder(edtMemo, edtSingleHand);
  setTabOrder(edtSingleHand, btnOK);
  pnlEdit->hide();

  // The boxes write into the bill while the operator edits.
  const auto write = [this](const char* aField, QLineEdit* aBox) {
    connect(aBox, &QLineEdit::textChanged, this, [this, aField](const QString& t) {
      if (!FShowing && FInfoEdit) FInfoEdit->SetText(QString::fromLatin1(aField), t);
    });
  };
  write("F_ID", edtReceiveID);
  write("F_JOINID", edtJoinID);
  write("F_MEMORANDUM", edtMemo);
  write("F_SINGELHANDID", edtSingleHand);
  connect(cbRoom, &QComboBox::currentIndexChanged, this, [this] {
    if (FShowing || !FInfoEdit) return;
    FInfoEdit->SetRoom(cbRoom->currentData().toString());
  });
  connect(cbHandBrand, &QComboBox::currentIndexChanged, this, [this] {
    if (FShowing || !FInfoEdit || TReceiveInfoEdit::IsCardMode()) return;
    FInfoEdit->SetHandBrand(cbHandBrand->currentData().toString());
  });
  connect(sePerson, &QSpinBox::valueChanged, this, [this](int v) {
    if (FShowing || !FInfoEdit) return;
    FInfoEdit->SetCount(TReceiveInfoEdit::PersonField(), v);
    ShowBill();
  });
  connect(seMale, &QSpinBox::valueChanged, this, [this](int v) {
    if (FShowing || !FInfoEdit) return;
    FInfoEdit->SetCount(QStringLiteral("F_MALEAMOUNT"), v);
    ShowBill();
  });
  connect(edtHandBrand, &QLineEdit::editingFinished, this, [this] { HandBrandTextExit(); });
  connect(btnNewJoinID, &QPushButton::clicked, this, [this] { NewJoinIDClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(cbNotShow, &QCheckBox::clicked, this, [](bool aChecked) {
    if (TCashierHost* host = FindService<TCashierHost>()) host->SetInputReceiveOnNewBill(!aChecked);
  });
  for (QCheckBox* c : {chkHandBrand, chkRoom, chkJoinID, chkPerson, chkMale, chkMemo, chkSingleHand})
    connect(c, &QCheckBox::toggled, this, [this] { ApplyNavigation(); });
}

void TInputReceiveForm::BeginEditing() {
  FInfoEdit = std::make_unique<TReceiveInfoEdit>(FBill);
  const bool card = TReceiveInfoEdit::IsCardMode();
  const bool isNew = FInfoEdit->IsNewBill();
  edtReceiveID->setEnabled(false);
  // A bill that still has no number ("-1") takes one here.
  if (isNew && FInfoEdit->Text(QStringLiteral("F_ID")) == u"-1") edtReceiveID->setEnabled(true);
  cbHandBrand->setVisible(!card);
  edtHandBrand->setVisible(card);
  cbRoom->setEnabled(HasPopedom(RoomRight) || isNew);
  cbHandBrand->setEnabled(!card && (HasPopedom(HandBrandRight) || isNew));
  const bool counts = !ShopParameter.AutoUpdateTotalAmount;
  for (QWidget* w : std::initializer_list<QWidget*>{chkPerson, sePerson, chkMale, seMale, edtFemale, findChild<QLabel*>(QStringLiteral("lblFemale"))})
    w->setVisible(counts);
  cbNotShow->setVisible(FInputType == 3);
  {
    const QSignalBlocker block(cbNotShow);
    TCashierHost* host = FindService<TCashierHost>();
    cbNotShow->setChecked(host != nullptr && !host->InputReceiveOnNewBill());
  }
  FShowing = true;
  FillShopList(cbRoom, CdsDSSM->cdsRoom());
  FillShopList(cbHandBrand, CdsDSSM->cdsHandBrand());
  FShowing = false;
  ShowBill();
  ApplyNavigation();
}

void TInputReceiveForm::ShowBill() {
  if (!FInfoEdit) return;
  FShowing = true;
  TReceiveInfoEdit& e = *FInfoEdit;
  edtReceiveID->setText(e.Text(QStringLiteral("F_ID")));
  SelectShopEntry(cbRoom, e.Text(QStringLiteral("F_ROOMID")), e.Text(QStringLiteral("F_ROOMSHOWID")));
  SelectShopEntry(cbHandBrand, e.Text(QStringLiteral("F_HANDBRANDID")), e.Text(QStringLiteral("F_HANDBRANDSHOWID")));
  if (!edtHandBrand->hasFocus()) {
    const QString tag = e.Text(QStringLiteral("F_HANDBRANDID"));
    const Variant shown = LookupValue(CdsDSSM->cdsHandBrand(), QStringLiteral("F_ID"), Variant(tag), QStringLiteral("F_SHOWID"));
    edtHandBrand->setText(tag.isEmpty() ? QString() : shown.isEmptyOrNull() ? e.Text(QStringLiteral("F_HANDBRANDSHOWID")) : shown.toString());
  }
  edtJoinID->setText(e.Text(QStringLiteral("F_JOINID")));
  sePerson->setValue(e.Count(TReceiveInfoEdit::PersonField()));
  seMale->setValue(e.Count(QStringLiteral("F_MALEAMOUNT")));
  edtFemale->setText(QString::number(e.FemaleCount()));
  edtMemo->setText(e.Text(QStringLiteral("F_MEMORANDUM")));
  edtSingleHand->setText(e.Text(QStringLiteral("F_SINGELHANDID")));
  FShowing = false;
}

QWidget* TInputReceiveForm::FieldBox(QCheckBox* aCheck) const {
  if (aCheck == chkHandBrand) return TReceiveInfoEdit::IsCardMode() ? static_cast<QWidget*>(edtHandBrand) : cbHandBrand;
  if (aCheck == chkRoom) return cbRoom;
  if (aCheck == chkJoinID) return edtJoinID;
  if (aCheck == chkPerson) return sePerson;
  if (aCheck == chkMale) return seMale;
  if (aCheck == chkMemo) return edtMemo;
  return edtSingleHand;
}

void TInputReceiveForm::ApplyNavigation() {
  // A box takes part in Enter and Tab navigation only while its check box
  // is checked; a click still reaches it.
  for (QCheckBox* c : {chkHandBrand, chkRoom, chkJoinID, chkPerson, chkMale, chkMemo, chkSingleHand})
    FieldBox(c)->setFocusPolicy(c->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  if (TReceiveInfoEdit::IsCardMode())
    cbHandBrand->setFocusPolicy(Qt::NoFocus);
  else
    edtHandBrand->setFocusPolicy(Qt::NoFocus);
}

bool TInputReceiveForm::JudgeHandBrandText() {
  if (FInputType > 2 || edtValue->text().trimmed().isEmpty()) return true;
  FTakingValue = true;
  const bool taken = FMerge.LeaveValueBox(FWedge->Judge());
  FTakingValue = false;
  if (!taken) {
    edtValue->clear();
    QMetaObject::invokeMethod(edtValue, [e = edtValue] { e->setFocus(); }, Qt::QueuedConnection);
    return false;
  }
  if (FMerge.IsUseHandBrand) SetIsUseHandBrand(true);
  return true;
}

bool TInputReceiveForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Leaving the box, not a message box or menu taking the focus for a while.
  if (aWatched == edtValue && aEvent->type() == QEvent::FocusOut && isVisible() && !FTakingValue) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(aEvent)->reason();
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) JudgeHandBrandText();
  }
  if (aWatched == grdMerged && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete) {
    DeleteCurrent();
    return true;
  }
  if (FInputType >= 3 && aWatched == btnOK && IsEnterPress(aEvent)) {
    OKClick();
    return true;
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void TInputReceiveForm::FocusField(TReceiveInfoField aField) {
  QWidget* box = nullptr;
  switch (aField) {
    case TReceiveInfoField::ReceiveID: box = edtReceiveID; break;
    case TReceiveInfoField::HandBrand: box = TReceiveInfoEdit::IsCardMode() ? static_cast<QWidget*>(edtHandBrand) : cbHandBrand; break;
    case TReceiveInfoField::Room: box = cbRoom; break;
    default: break;
  }
  if (box != nullptr && box->isEnabled()) box->setFocus();
}

void TInputReceiveForm::HandBrandTextExit() {
  if (!FInfoEdit || edtHandBrand->text().trimmed().isEmpty()) return;
  const QString shown = FInfoEdit->ResolveHandBrandText(edtHandBrand->text());
  FShowing = true;
  edtHandBrand->setText(shown);
  FShowing = false;
  if (!shown.isEmpty()) ShowBill();
}

void TInputReceiveForm::NewJoinIDClick() {
  if (!FInfoEdit || !edtJoinID->text().trimmed().isEmpty()) return;
  FInfoEdit->GenerateJoinID();
  ShowBill();
}

void TInputReceiveForm::OKClick() {
  if (!FInfoEdit) return;
  TReceiveInfoField focus = TReceiveInfoField::None;
  if (!FInfoEdit->CheckAndPost(focus)) {
    ShowBill();
    FocusField(focus);
    return;
  }
  accept();
}

void TInputReceiveForm::done(int aResult) {
  // Cancelled or closed: the bill as the editing found it.
  if (aResult != QDialog::Accepted && FInfoEdit) {
    FInfoEdit->Cancel();
    FInfoEdit.reset();
  }
  TBaseForm::done(aResult);
}
