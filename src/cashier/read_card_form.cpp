/*
 * Runs the dialog in which a cashier finds a member by number, card, finger or code and settles a
 * bill with that member. The widgets mirror a rules object, FRules: a typical handler copies the
 * typed texts into it with TakeEdits, calls one of its methods and then lets Sync write the new
 * state back, and that order matters because each step overwrites the other side. Fields of the
 * bill itself go straight to its checkout dataset and come back through ShowBill. FSyncing and
 * FShowingBill mark writes made by the program. Other modules reach the dialog through functions
 * put into a registry.
 */
#include "cashier/read_card_form.h"

#include "online/member_code.h"
#include "foundation/module_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "admin/member_checks.h"
#include "platform/background_task.h"
#include "pay/orders/wexo_pay_library.h"
#include "cards/card_change.h"
#include "cashier/cash_check_out_commands.h"
#include "cashier/client_input_password_form.h"
#include "cards/forms/select_card_id_form.h"
#include "checkout/client_cash_screen.h"
#include "devices/client_finger_verify_zk_form.h"
#include "checkout/bill_follower.h"
#include "checkout/bill_session.h"
#include "checkout/card_dialog_stored_value.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/input_check_out_rules.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/data_set_model.h"
#include "foundation/key_preview.h"
#include "foundation/money_edit.h"
#include "foundation/system_parameter.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rights/temp_accredit.h"

namespace {

QString Q16(const char16_t* s) { return QString::fromUtf16(s); }

// The amount stays text throughout: the box starts at 0, takes at most 15 characters, and its
// content goes to FRules as typed.
QLineEdit* MoneyEdit(QWidget* parent) {
  auto* e = new QLineEdit(QStringLiteral("0"), parent);
  e->setMaxLength(15);
  return e;
}

// The constructor sets this and Current() reads it. A QPointer turns null by itself when the
// dialog is destroyed, so nothing has to clear it. If two dialogs were alive it would name the one
// built last.
QPointer<TReadCardForm> OpenReadCardForm;

}  // namespace

// Null while no dialog exists, so a caller has to test the result before using it.
TReadCardForm* TReadCardForm::Current() { return OpenReadCardForm.data(); }

// Takes a member confirmed outside the dialog's own controls. The typed texts are saved first
// because Sync rewrites the boxes from FRules, and an amount being typed at that moment would be
// lost.
void TReadCardForm::TakeConfirmedMember(const QString& aClientID) {
  TakeEdits();
  FRules.ScreenConfirmed(aClientID);
  Sync();
}

TReadCardForm::TReadCardForm(TBillSession& aBill, QWidget* aOwner) : TBaseForm(aOwner), FRules(aBill) {
  OpenReadCardForm = this;
  setObjectName(QStringLiteral("ReadCardForm"));
  // Has to come before BuildControls, since BuildBill reads ShopText and the check box flags from
  // FRules while it makes the widgets.
  FRules.FormCreate();
  BuildControls();
  // The bill's fields show the checkout row as the bill changes it; the
  // dialog's own edits show once posted.
  FFollow = new TBillFollower(
      aBill,
      [this](TClientDataSet* aDataSet) {
        // Changes that ShowBill causes itself are ignored, and so is a checkout row still being
        // edited or inserted: showing it half entered could overwrite the box the operator is
        // typing in.
        return !FShowingBill && aDataSet == FRules.Bill().cdsCheckOut && aDataSet->State() == dsBrowse;
      },
      [this] { ShowBill(); }, this);
  // Entering the buttons by the keyboard lands on 确定, else on 预结帐.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* aOld, QWidget* aNow) {
    // Acts only when the focus enters the button panel from outside; stepping between two buttons
    // leaves the operator's choice alone.
    if (!aNow || !Panel3->isAncestorOf(aNow) || (aOld && Panel3->isAncestorOf(aOld))) return;
    // A mouse button held down means that a particular button was clicked, and the focus must stay
    // on it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QPushButton* target = bbtnOK->isEnabled() ? bbtnOK : bbtnPriorCheckout;
    // Moving the focus raises focusChanged again, but by then the old widget lies inside Panel3
    // and the first test returns, so this does not loop. If the target is hidden or disabled, the
    // focus stays where it landed.
    if (target != aNow && target->isVisible() && target->isEnabled()) target->setFocus(Qt::TabFocusReason);
  });
  // Enter moves on, leaving the pick list to its rows; the number box's
  // leaving takes the number, and from it the focus goes on to the
  // password, whose Enter then confirms as the show type says (see
  // eventFilter).
  setTabOrder(edtID, edtPassword);
  SetEnterMovesOn({dblcehClientName});
  Sync();
  // The member's name, phone and balance follow the bill's member row.
  ShowMember();
  // Both signals carry the dataset concerned, and one filter serves them: a change in another
  // dataset of the bill does not touch the member labels.
  const auto member = [this](TClientDataSet* aDataSet) {
    if (aDataSet == FRules.Bill().cdsClient) ShowMember();
  };
  connect(&FRules.Bill(), &TBillSession::Changed, this, member);
  connect(&FRules.Bill(), &TBillSession::Scrolled, this, member);
  ReadCardByFingerPlate();
}

// Starts a background finger match that can answer at any time while the dialog lives.
// FFingerArmed keeps whether it was started, and the destructor ends the match only in that case.
void TReadCardForm::ReadCardByFingerPlate() {
  if (TAppInfo::GetUseFingerDev() != 1) return;
  // The answer may arrive after the dialog is gone. The pointer is null then, and the callback
  // returns before it touches any member.
  QPointer<TReadCardForm> self(this);
  FFingerArmed = TClientFingerVerifyZKForm::FindClientBackGround([self](bool aFound, const TFingerVerifyResult& aResult) {
    if (!self || !aFound) return;
    self->TakeEdits();
    // Refreshed right before the call, because the match is armed in the constructor and may
    // answer before the dialog has been shown.
    self->FRules.IsShowing = self->isVisible();
    self->FRules.FingerFound(aResult.rtnClientID);
    self->Sync();
  });
}

TReadCardForm::~TReadCardForm() {
  // ShowCode may have put this bill's code on the customer's screen, which does not belong to the
  // dialog, so the code has to be taken down here.
  if (TClientCashScreen* screen = ClientCashScreen()) screen->HideQRCode();
  if (FFingerArmed) TClientFingerVerifyZKForm::EndFingerVerify();
  // QObject drops its connections only in its own destructor, after the members of this class are
  // gone. Taking down a focused widget moves the focus, and the lambda on focusChanged would then
  // use Panel3 and buttons that are being destroyed.
  disconnect(qApp, nullptr, this, nullptr);
  // The edits still signal while the base window takes them down.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  // The bill was passed in by reference and lives on, so its signals must be cut off before the
  // labels they update disappear.
  disconnect(&FRules.Bill(), nullptr, this, nullptr);
}

// Creates the widgets from top to bottom, with row counting the grid lines, and ties them to their
// handlers. Starting values are set before the matching signals are connected, so building runs no
// handler. The widgets are children of the dialog or of a panel in it, and Qt frees them with
// their parent.
void TReadCardForm::BuildControls() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [&](const char16_t* text, int r, int c) { grid->addWidget(new QLabel(Q16(text), this), r, c); };
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  // The filter sees key presses and focus changes before the box itself does; eventFilter relies
  // on this for both edtID and edtPassword.
  edtID->installEventFilter(this);
  bbtnReadICard = new QPushButton(Q16(u"读IC卡F12"), this);
  btnSlashCode = new QPushButton(Q16(u"扫码(&F11)"), this);
  // Reached by a click or their keys only: leaving the number box for them
  // takes no member, so Enter after a typed number must not land on them
  // (it did whenever the password box was closed, as under 刷卡).
  bbtnReadICard->setFocusPolicy(Qt::ClickFocus);
  btnSlashCode->setFocusPolicy(Qt::ClickFocus);
  lblIDCount = new QLabel(QStringLiteral("0"), this);
  label(u"卡    号", row, 0);
  grid->addWidget(edtID, row, 1, 1, 2);
  grid->addWidget(lblIDCount, row, 3);
  grid->addWidget(bbtnReadICard, row, 4);
  grid->addWidget(btnSlashCode, row, 5);
  ++row;
  grid->addWidget(new QLabel(Q16(u"您可以在会员中刷卡输入卡号/姓名/电话/手机/拼音码进行查找"), this), row, 0, 1, 6);
  ++row;
  // The pick list drops down under the number box, over the fields below
  // it (PlacePickList).
  dblcehClientName = new QTableView(this);
  dblcehClientName->setObjectName(QStringLiteral("dblcehClientName"));
  dblcehClientName->setSelectionBehavior(QAbstractItemView::SelectRows);
  dblcehClientName->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dblcehClientName->hide();
  btnPWD = new QPushButton(this);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->installEventFilter(this);
  // The keypad for the password box is made only when there is a second screen, so code that uses
  // Keypad has to allow for its absence.
  if (QGuiApplication::screens().size() > 1) {
    Keypad = new TClientInputPasswordForm(this);
    Keypad->SetReadCardPasswordEdt(edtPassword);
  }
  lblPasswordCount = new QLabel(QStringLiteral("0"), this);
  btnSendVCode = new QPushButton(this);
  grid->addWidget(btnPWD, row, 0);
  grid->addWidget(edtPassword, row, 1, 1, 2);
  grid->addWidget(lblPasswordCount, row, 3);
  grid->addWidget(btnSendVCode, row, 4);
  ++row;
  lblName = new QLabel(this);
  lblMoveTel = new QLabel(this);
  lblCanCostMoney = new QLabel(this);
  label(u"姓    名", row, 0);
  grid->addWidget(lblName, row, 1);
  label(u"手  机", row, 2);
  grid->addWidget(lblMoveTel, row, 3);
  label(u"余  额", row, 4);
  grid->addWidget(lblCanCostMoney, row, 5);
  ++row;
  auto* pay = new QGroupBox(this);
  auto* pg = new QGridLayout(pay);
  // Read-only, and left out of both TakeEdits and the amounts table below: the stored-value share
  // comes from FRules and is shown here, not entered.
  edtVIP = MoneyEdit(pay);
  edtVIP->setReadOnly(true);
  edtCash = MoneyEdit(pay);
  edtBank = MoneyEdit(pay);
  edtOther1 = MoneyEdit(pay);
  cbOther1 = new QComboBox(pay);
  cbOther1->setEditable(false);
  grpPresentMoney = new QWidget(pay);
  auto* gl = new QHBoxLayout(grpPresentMoney);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->addWidget(new QLabel(Q16(u"储值卡赠送"), grpPresentMoney));
  edtPresentMoney = MoneyEdit(grpPresentMoney);
  gl->addWidget(edtPresentMoney);
  pg->addWidget(new QLabel(Q16(u"储 值 卡"), pay), 0, 0);
  pg->addWidget(edtVIP, 0, 1);
  pg->addWidget(grpPresentMoney, 0, 2, 1, 2);
  pg->addWidget(new QLabel(Q16(u"现  金"), pay), 1, 0);
  pg->addWidget(edtCash, 1, 1);
  pg->addWidget(new QLabel(Q16(u"银行卡"), pay), 1, 2);
  pg->addWidget(edtBank, 1, 3);
  pg->addWidget(cbOther1, 2, 0);
  pg->addWidget(edtOther1, 2, 1);
  lblBuXian = new QLabel(pay);
  lblBuXian->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  lblInfo = new QLabel(Q16(u"会员补现不享受折扣"), pay);
  pg->addWidget(lblBuXian, 2, 2);
  pg->addWidget(lblInfo, 2, 3);
  grid->addWidget(pay, row, 0, 1, 6);
  ++row;
  // Starts checked, so Answer reports RoomChecked as true when Setup leaves the box hidden.
  chkIsRoomCheckout = new QCheckBox(Q16(u"房间置空"), this);
  chkIsRoomCheckout->setChecked(true);
  chkIsRoomCheckout->hide();
  cbPriorCheckout = new QCheckBox(Q16(u"预结账"), this);
  cbPriorCheckout->hide();
  grid->addWidget(chkIsRoomCheckout, row, 0);
  rbHouMiQRCode = new QRadioButton(Q16(u"厚米"), this);
  rbCheckCheckoutCode = new QRadioButton(Q16(u"会员"), this);
  imgMember = new QLabel(this);
  imgMember->setObjectName(QStringLiteral("imgMember"));
  imgMember->setFixedSize(120, 120);
  imgMember->setScaledContents(true);
  imgMember->hide();
  grid->addWidget(rbHouMiQRCode, row, 1);
  grid->addWidget(rbCheckCheckoutCode, row, 2);
  // row is 5 here, so the picture covers rows 2 to 5 of the last column. The bill fields follow in
  // row 6 and the buttons in row 7.
  grid->addWidget(imgMember, row - 3, 5, 4, 1);
  ++row;
  BuildBill(grid, row++);
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* buttons = new QHBoxLayout(Panel3);
  buttons->setContentsMargins(0, 0, 0, 0);
  bbtnOK = new QPushButton(Q16(u"确定&O"), Panel3);
  bbtnCancel = new QPushButton(Q16(u"取消&C"), Panel3);
  bbtnChangePassword = new QPushButton(Q16(u"改密码"), Panel3);
  bbtnSupplement = new QPushButton(Q16(u"充值(&S)"), Panel3);
  bbtnChangCard = new QPushButton(Q16(u"转卡(&Z)"), Panel3);
  bbtnPriorCheckout = new QPushButton(Q16(u"预结帐&P"), Panel3);
  // The buttons in the order shown, Tab and Enter too.
  QWidget* before = nullptr;
  for (QPushButton* b : {bbtnOK, bbtnPriorCheckout, bbtnChangePassword, bbtnSupplement, bbtnChangCard, bbtnCancel}) {
    buttons->addWidget(b);
    if (before) setTabOrder(before, b);
    before = b;
  }
  // Enter moves on from a field; it never presses a button by itself (the
  // card reading and the code scan stood first in line for it).
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // F12 reads the card from whichever field has the focus.
  auto* readCard = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(readCard, &QShortcut::activated, this, [this] {
    // The shortcut fires whatever state the button is in, so the handler has to ask for itself
    // what a click would have required.
    if (bbtnReadICard->isVisible() && bbtnReadICard->isEnabled()) bbtnReadICardClick();
  });
  grid->addWidget(Panel3, row, 0, 1, 6);
  Timer2 = new QTimer(this);
  // Runs only while FRules has a countdown going: the handlers that may begin one start the timer,
  // and its own handler stops it.
  Timer2->setInterval(1000);
  tmrPayOrder = new QTimer(this);
  tmrPayOrder->setInterval(4000);
  connect(tmrPayOrder, &QTimer::timeout, this, &TReadCardForm::tmrPayOrderTimer);
  // clicked, unlike toggled, is not emitted by setChecked, so Sync can set these buttons without
  // drawing a new code. Both flags are copied each time because checking one button unchecks the
  // other.
  for (QRadioButton* rb : {rbHouMiQRCode, rbCheckCheckoutCode})
    connect(rb, &QRadioButton::clicked, this, [this] {
      FRules.rbHouMiQRCode = rbHouMiQRCode->isChecked();
      FRules.rbCheckCheckoutCode = rbCheckCheckoutCode->isChecked();
      if (isVisible()) CreateQRCode();
    });

  connect(bbtnOK, &QPushButton::clicked, this, &TReadCardForm::bbtnOKClick);
  connect(bbtnPriorCheckout, &QPushButton::clicked, this, &TReadCardForm::bbtnPriorCheckoutClick);
  connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnReadICard, &QPushButton::clicked, this, &TReadCardForm::bbtnReadICardClick);
  connect(bbtnChangCard, &QPushButton::clicked, this, &TReadCardForm::bbtnChangCardClick);
  connect(bbtnChangePassword, &QPushButton::clicked, this, &TReadCardForm::bbtnChangePasswordClick);
  connect(bbtnSupplement, &QPushButton::clicked, this, &TReadCardForm::bbtnSupplementClick);
  // A scan yields a member number, which then takes the same path as a matched finger. Without the
  // service, or with an empty result, the dialog stays as it was.
  connect(btnSlashCode, &QPushButton::clicked, this, [this] {
    const TMemberCodeWindow* window = ServiceOrNotice<TMemberCodeWindow>();
    const QString id = window ? window->Scan(this) : QString();
    if (id.isEmpty()) return;
    FRules.FingerFound(id);
    Sync();
  });
  connect(btnSendVCode, &QPushButton::clicked, this, &TReadCardForm::btnSendVCodeClick);
  // Passes the mode wanted, the opposite of the current UseVCode. If a countdown is running after
  // the switch, Timer2 has to tick or the shown seconds would stand still.
  connect(btnPWD, &QPushButton::clicked, this, [this] {
    if (!ShopParameter.UseClientVCode) return;
    FRules.nVCodeClick(!FRules.UseVCode);
    if (FRules.CountdownRunning()) Timer2->start();
    Sync();
  });
  // The rules are ticked first and asked afterwards, so the tick that ends the countdown is still
  // shown by Sync while the timer is already stopped.
  connect(Timer2, &QTimer::timeout, this, [this] {
    FRules.Timer2Timer();
    if (!FRules.CountdownRunning()) Timer2->stop();
    Sync();
  });
  // textEdited comes from the operator's editing and not from setText, so a number that Sync
  // writes into the box does not run edtIDChange.
  connect(edtID, &QLineEdit::textEdited, this, [this](const QString& t) {
    FRules.edtID = t;
    FRules.edtIDChange();
    lblIDCount->setText(QString::number(t.size()));
  });
  connect(edtID, &QLineEdit::editingFinished, this, &TReadCardForm::LeaveID);
  connect(edtPassword, &QLineEdit::textEdited, this, [this](const QString& t) {
    FRules.edtPassword = t;
    lblPasswordCount->setText(QString::number(t.size()));
  });
  // This signal also fires when Sync clears and refills the list. Without the FSyncing test, the
  // empty text in between would be stored as the operator's choice.
  connect(cbOther1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (FSyncing) return;
    FRules.cbOther1 = t;
    // An amount needs a pay type to belong to, so choosing the blank entry sets the amount back to
    // 0.
    if (t.isEmpty()) FRules.edtOther1 = QStringLiteral("0");
    Sync();
  });
  // Ties each amount box to the kind that AmountChanged passes on. The kind is copied into the
  // lambda, because this array is gone by the time the signal comes.
  const std::pair<QLineEdit*, TReadCardRules::TAmount> amounts[] = {{edtCash, TReadCardRules::TAmount::Cash},
                                                                    {edtBank, TReadCardRules::TAmount::Bank},
                                                                    {edtOther1, TReadCardRules::TAmount::Other},
                                                                    {edtPresentMoney, TReadCardRules::TAmount::Present}};
  for (const auto& [edit, kind] : amounts)
    connect(edit, &QLineEdit::editingFinished, this, [this, k = kind] { AmountChanged(k); });
  // Enter on a row, or a double click, takes that member.
  connect(dblcehClientName, &QTableView::activated, this, [this](const QModelIndex& i) {
    if (FRules.cdsPick) {
      // Records count from 1 and view rows from 0, so a double click on row 2 selects record 3.
      // F_ID must be read after this move, as it comes from the current record.
      FRules.cdsPick->SetRecNo(i.row() + 1);
      PickChosen(checkout::Str(FRules.cdsPick.get(), QStringLiteral("F_ID")));
    }
  });
  resize(760, 460);
}

// Builds the bill's own fields. What is typed here goes directly into the checkout row through
// WriteCheckOutField and not by way of TakeEdits; ShowBill is the way back.
void TReadCardForm::BuildBill(QGridLayout* aGrid, int aRow) {
  auto* bill = new QWidget(this);
  bill->setObjectName(QStringLiteral("pnlBill"));
  auto* g = new QGridLayout(bill);
  g->setContentsMargins(0, 0, 0, 0);
  auto named = [](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  g->addWidget(new QLabel(Q16(u"结账时间"), bill), 0, 0);
  cxdbDataDateEHCheckoutDate = named(new QDateTimeEdit(bill), "cxdbDataDateEHCheckoutDate");
  cxdbDataDateEHCheckoutDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Blank while the bill has no checkout time (a member entry).
  cxdbDataDateEHCheckoutDate->setMinimumDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  // Qt shows this text in place of the minimum date, so the minimum doubles as the mark for no
  // time. ShowBill sets it when F_DATETIME is null or there is no row.
  cxdbDataDateEHCheckoutDate->setSpecialValueText(QStringLiteral(" "));
  cxdbDataDateEHCheckoutDate->setDateTime(cxdbDataDateEHCheckoutDate->minimumDateTime());
  g->addWidget(cxdbDataDateEHCheckoutDate, 0, 1, 1, 2);
  g->addWidget(new QLabel(Q16(u"店    号"), bill), 0, 3);
  dblcehShop = named(new QComboBox(bill), "dblcehShop");
  // The caption is what the operator sees and the id travels as item data; the handler below and
  // the search in ShowBill both go by the id.
  for (const auto& [caption, id] : TInputCheckOutRules::ShopItems(FRules.ShopText)) dblcehShop->addItem(caption, id);
  g->addWidget(dblcehShop, 0, 4, 1, 2);
  cbTicket = named(new QCheckBox(Q16(u"消费券"), bill), "cbTicket");
  dbeTicket = named(new QLineEdit(bill), "dbeTicket");
  dbeTicket->setAlignment(Qt::AlignRight);
  GuardMoneyEdit(dbeTicket, false);
  bbtnTicket = named(new QPushButton(Q16(u"券"), bill), "bbtnTicket");
  bbtnTicket->setMaximumWidth(40);
  lblRebate = new QLabel(Q16(u"券折扣"), bill);
  edtRebate = named(new QLineEdit(bill), "edtRebate");
  edtRebate->setEnabled(false);
  edtRebate->setMaximumWidth(60);
  g->addWidget(cbTicket, 1, 0);
  g->addWidget(dbeTicket, 1, 1);
  g->addWidget(bbtnTicket, 1, 2);
  g->addWidget(lblRebate, 1, 3);
  g->addWidget(edtRebate, 1, 4);
  cbHandWorkID = named(new QCheckBox(Q16(u"手工单号"), bill), "cbHandWorkID");
  dbeHandWorkId = named(new QLineEdit(bill), "dbeHandWorkId");
  cbRemark = named(new QCheckBox(Q16(u"备  注"), bill), "cbRemark");
  dbeRemark = named(new QLineEdit(bill), "dbeRemark");
  g->addWidget(cbHandWorkID, 2, 0);
  g->addWidget(dbeHandWorkId, 2, 1, 1, 2);
  g->addWidget(cbRemark, 3, 0);
  g->addWidget(dbeRemark, 3, 1, 1, 5);
  aGrid->addWidget(bill, aRow, 0, 1, 6);

  // Fetched once and captured by the lambdas below, so the session has to keep this same dataset
  // alive for as long as the dialog exists.
  TClientDataSet* co = FRules.Bill().cdsCheckOut;
  const std::pair<QLineEdit*, const char*> texts[] = {{dbeHandWorkId, "F_HANDWORKID"}, {dbeRemark, "F_REMARK"}, {dbeTicket, "F_TICKET"}};
  for (const auto& [edit, field] : texts)
    connect(edit, &QLineEdit::textEdited, this, [co, f = field](const QString& t) { TInputCheckOutRules::WriteCheckOutField(co, f, t); });
  connect(dbeTicket, &QLineEdit::editingFinished, this, [this] {
    // Leaving the ticket box counts only if the operator could type in it. With the focus gone to
    // the cancel button the bill is being given up, and the ticket is not processed any more.
    if (FSyncing || !FRules.dbeTicketWritable || QApplication::focusWidget() == bbtnCancel) return;
    TakeEdits();
    {
      // act lives for the rules' call alone: the braces end it before Sync shows the result.
      TBillFollower::TAction act(*FFollow);
      FRules.dbeTicketExit();
    }
    Sync();
  });
  connect(cxdbDataDateEHCheckoutDate, &QDateTimeEdit::dateTimeChanged, this, [this, co](const QDateTime& t) {
    // dateTimeChanged fires for changes made by the program too. Without the test, ShowBill
    // blanking the field would write the date 1899-12-30 into the bill.
    if (!FShowingBill) TInputCheckOutRules::WriteCheckOutField(co, "F_DATETIME", t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  });
  connect(dblcehShop, &QComboBox::currentIndexChanged, this, [this, co] {
    if (FShowingBill) return;
    // Kept in FRules as well as in the row, because ShowBill falls back on ShopText while the row
    // has no F_SHOPID.
    FRules.ShopText = dblcehShop->currentData().toString();
    TInputCheckOutRules::WriteCheckOutField(co, "F_SHOPID", FRules.ShopText);
  });
  connect(bbtnTicket, &QPushButton::clicked, this, &TReadCardForm::bbtnTicketClick);
  // Pointers to members let one loop serve the three check boxes. A toggle stores its flag and
  // calls Sync, which adjusts the focus policy of the field beside the box.
  const std::pair<QCheckBox*, bool TReadCardRules::*> boxes[] = {
      {cbTicket, &TReadCardRules::cbTicket}, {cbHandWorkID, &TReadCardRules::cbHandWorkID}, {cbRemark, &TReadCardRules::cbRemark}};
  for (const auto& [box, flag] : boxes) {
    box->setChecked(FRules.*flag);
    connect(box, &QCheckBox::toggled, this, [this, f = flag](bool on) {
      FRules.*f = on;
      Sync();
    });
  }
}

// Copies the checkout row into the bill fields. With no row the texts are emptied, the time is
// blank and the shop is the one in FRules. FShowingBill holds back the date and shop handlers and
// the follower meanwhile, so showing the row does not write to it.
void TReadCardForm::ShowBill() {
  FShowingBill = true;
  TClientDataSet* co = FRules.Bill().cdsCheckOut;
  const bool row = checkout::HasRow(co);
  auto text = [&](QLineEdit* aEdit, const char* aField) {
    const TField* f = row ? co->FindField(QString::fromLatin1(aField)) : nullptr;
    const QString t = f ? f->AsString() : QString();
    if (aEdit->text() == t) return;
    const QSignalBlocker block(aEdit);
    aEdit->setText(t);
  };
  text(dbeTicket, "F_TICKET");
  text(dbeHandWorkId, "F_HANDWORKID");
  text(dbeRemark, "F_REMARK");
  const TField* at = row ? co->FindField(QStringLiteral("F_DATETIME")) : nullptr;
  cxdbDataDateEHCheckoutDate->setDateTime(at && !at->IsNull() ? at->AsDateTime().toQDateTime()
                                                              : cxdbDataDateEHCheckoutDate->minimumDateTime());
  const QString shop = row && !checkout::Str(co, QStringLiteral("F_SHOPID")).isEmpty() ? checkout::Str(co, QStringLiteral("F_SHOPID"))
                                                                                       : FRules.ShopText;
  // An id missing from the list gives -1 and leaves the current choice as it is.
  if (const int i = dblcehShop->findData(shop); i >= 0) dblcehShop->setCurrentIndex(i);
  FShowingBill = false;
}

// Tells the rules where the focus went when the number box was left, so it has to be called after
// the focus has moved. Qt sets the new focus widget before it sends FocusOut, so calling it from
// eventFilter works. If Return leaves the focus in the number box itself, the answer is Other.
TReadCardRules::TExitTarget TReadCardForm::ExitTarget() const {
  using T = TReadCardRules::TExitTarget;
  const QWidget* w = QApplication::focusWidget();
  if (!w) return T::Other;
  if (w == bbtnCancel) return T::Cancel;
  // A compound widget can hand the focus to a part of itself, such as the line edit inside a date
  // edit, hence the isAncestorOf tests here and below.
  if (w == dblcehClientName || dblcehClientName->isAncestorOf(w)) return T::PickList;
  if (w == bbtnReadICard) return T::ReadICard;
  if (w == bbtnTicket) return T::TicketButton;
  if (w == rbHouMiQRCode || w == rbCheckCheckoutCode) return T::CodeChoice;
  if (w == btnSlashCode) return T::SlashCode;
  if (w == cbTicket || w == cbHandWorkID || w == cbRemark || w == dblcehShop || dblcehShop->isAncestorOf(w) ||
      w == cxdbDataDateEHCheckoutDate || cxdbDataDateEHCheckoutDate->isAncestorOf(w))
    return T::OptionBox;
  if (w == dbeTicket || w == dbeHandWorkId || w == dbeRemark) return T::OptionField;
  return T::Other;
}

void TReadCardForm::bbtnTicketClick() {
  TakeEdits();
  {
    TBillFollower::TAction act(*FFollow);
    FRules.bbtnTicketClick();
  }
  Sync();
}

// To be called once, after construction and before exec. It moves the request into FRules, lets
// the rules open with it, shows the outcome, and then starts what may run on its own: the order
// poll, the member code and the prompt to the customer.
void TReadCardForm::Setup(const TReadCardRequest& aRequest) {
  FRules.IsCheckOut = aRequest.IsCheckOut;
  FRules.IsVIPCard = aRequest.IsVIPCard;
  FRules.IsCheckOutRequestPassWord = aRequest.IsCheckOutRequestPassWord;
  FRules.SetShowType(aRequest.ShowType);
  FRules.SetIsOnlyPriorCheckout(aRequest.IsOnlyPriorCheckout);
  chkIsRoomCheckout->setVisible(aRequest.RoomBoxVisible);
  // Empty request fields are skipped, so they do not wipe what FRules already holds.
  if (!aRequest.CardContent.isEmpty()) FRules.ICardContentItems = QStringList{aRequest.CardContent};
  if (!aRequest.ClientID.isEmpty()) FRules.SetClientID(aRequest.ClientID);
  if (!aRequest.Password.isEmpty()) FRules.edtPassword = aRequest.Password;
  FRules.PayOrderID = aRequest.PayOrderID;
  // Lets the rules have the operator pick among several cards without knowing a window. Two ids A1
  // and B2 go to the form as A1,B2. Holding this is sound because FRules is a member of the
  // dialog.
  FRules.ChooseCardID = [this](const QStringList& aIDs) { return ChooseCardID(aIDs.join(u','), this); };
  FRules.InitCodeChoice();
  if (FRules.tmrPayOrderEnabled) tmrPayOrder->start();
  // Runs once the request, the card chooser and the code choice are in place, and before Sync,
  // which shows what it leaves in FRules.
  FRules.FormShow();
  Sync();
  // A delay of zero waits for the event loop, so Setup can return and the dialog can open first.
  // With this as context, Qt drops the call if the dialog is destroyed before then.
  if (!ShopParameter.IsClientCashWeChatCode) QTimer::singleShot(0, this, [this] { CreateQRCodeInBackground(); });
  CameraRecord::TakeOne();
  // The customer is asked for a password only at a checkout, and not with show type 1.
  if (TClientCashScreen* screen = ClientCashScreen(); screen && FRules.IsCheckOut && FRules.ShowType() != 1)
    screen->ShowAndHide(QStringLiteral(u"请您输入密码"));
}

// Draws in the calling thread, so the dialog waits until the code is ready. The choice buttons use
// it; the opening of the dialog goes through CreateQRCodeInBackground.
void TReadCardForm::CreateQRCode() {
  TakeEdits();
  QImage bitmap;
  if (CreateMemberQRCode(FRules, bitmap)) ShowCode(bitmap);
}

void TReadCardForm::ShowCode(const QImage& aBitmap) {
  imgMember->setPixmap(QPixmap::fromImage(aBitmap));
  imgMember->show();
  // A flag counts only while its button is visible, so a choice left set behind a hidden button
  // does not bring the code to the customer's screen.
  const bool chosen = (FRules.rbHouMiQRCodeVisible && FRules.rbHouMiQRCode) ||
                      (FRules.rbCheckCheckoutCodeVisible && FRules.rbCheckCheckoutCode);
  if (chosen && ClientCashScreen() && !ShopParameter.IsClientCashWeChatCode) ClientCashScreen()->ShowQRCode(aBitmap, QString());
}

// Splits the work: the job is prepared here, where FRules and the bill may be read, and only the
// drawing of a member code goes to a task. Any other kind of job draws nothing.
void TReadCardForm::CreateQRCodeInBackground() {
  TakeEdits();
  const TReadCardRules::TCodeJob job = FRules.PrepareQRCode();
  if (job.Kind == TReadCardRules::TCodeJob::HouMi) {
    CreateQRCode();  // the outside platform's code reads the bill's datasets
    return;
  }
  if (job.Kind != TReadCardRules::TCodeJob::Member) return;
  enum { Drawn = 1, Missing = 2 };
  // job is captured by value, so the task works on its own copy and uses neither FRules nor the
  // widgets. It produces a QImage, which may be used outside the GUI thread; the conversion to a
  // QPixmap is left to ShowCode.
  TBackgroundTask* task = TBackgroundTask::Run(this, QStringLiteral("ReadCardQRCode"), [job](TTaskContext& aContext) {
    QImage bitmap;
    bool missing = false;
    const bool drawn = DrawMemberCode(job, bitmap, missing);
    if (missing) aContext.Comm(Missing);
    else if (drawn) aContext.Comm(Drawn, QVariant::fromValue(bitmap));
  });
  // With this as context the handler runs in the dialog's thread, where a message box and a pixmap
  // are allowed, and it is not called once the dialog is gone.
  connect(task, &TBackgroundTask::Message, this, [this](int aID, const QVariant& aValue) {
    if (aID == Missing) AppInfo(WexoPayMissingText);
    if (aID == Drawn) ShowCode(aValue.value<QImage>());
  });
  // The task is freed on either outcome. deleteLater puts this off until the task's own signal has
  // been dealt with.
  connect(task, &TBackgroundTask::Finished, task, &QObject::deleteLater);
  connect(task, &TBackgroundTask::Failed, task, &QObject::deleteLater);
}

// Polls once per tick. The timer is stopped first and started again only at the end, so a poll
// that takes longer than the four seconds cannot be overlapped by the next.
void TReadCardForm::tmrPayOrderTimer() {
  tmrPayOrder->stop();
  // A box or window open over the dialog belongs to a step still running
  // (a card read, a payment): its fields are not shown yet, so taking the
  // boxes' texts now would undo them. The poll waits for the next tick.
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    tmrPayOrder->start();
    return;
  }
  TakeEdits();
  FRules.IsShowing = isVisible();
  FRules.tmrPayOrderTimer();
  Sync();
  // Asked after the call, because the poll itself may have ended the waiting for the order.
  if (FRules.tmrPayOrderEnabled) tmrPayOrder->start();
}

// Gives the caller the result of an accepted dialog; FillReadCardWindow calls it in that case
// only. Most values come from FRules, so they are as of the last TakeEdits or rules call, while
// the room box is read directly.
void TReadCardForm::Answer(TReadCardAnswer& oAnswer) const {
  oAnswer.ClientID = FRules.edtID;
  oAnswer.IsStrokeCard = FRules.FIsStrokeCard;
  oAnswer.RoomChecked = chkIsRoomCheckout->isChecked();
  oAnswer.PriorCheckout = FRules.cbPriorCheckout;
  oAnswer.IsReadICCard = FRules.IsReadICCard;
}

// Brings the typed texts into FRules before a rules call. It must not run between such a call and
// its Sync, since the boxes still hold the old texts then and would undo the new values. Date,
// shop, ticket, hand-work number and remark are missing here because their handlers write to the
// bill.
void TReadCardForm::TakeEdits() {
  FRules.edtID = edtID->text();
  FRules.edtPassword = edtPassword->text();
  FRules.edtCash = edtCash->text();
  FRules.edtBank = edtBank->text();
  FRules.edtOther1 = edtOther1->text();
  FRules.edtPresentMoney = edtPresentMoney->text();
  FRules.cbOther1 = cbOther1->currentText();
}

// Reads the bill's member row and not FRules. When the row is gone the labels are emptied, so no
// former member's name or balance stays on view.
void TReadCardForm::ShowMember() {
  TClientDataSet* client = FRules.Bill().cdsClient;
  const bool member = checkout::HasRow(client);
  lblName->setText(member ? checkout::Str(client, QStringLiteral("F_NAME")) : QString());
  lblMoveTel->setText(member ? checkout::Str(client, QStringLiteral("F_MOVETEL")) : QString());
  lblCanCostMoney->setText(member ? checkout::Money(client, QStringLiteral("F_CANCOSTMONEY")).toString() : QString());
}

// Writes the state of FRules into the widgets, and is the last step of nearly every handler.
// FSyncing makes the handlers that test it ignore the signals this raises. A value not yet in
// FRules is overwritten here, which is why TakeEdits comes first.
void TReadCardForm::Sync() {
  FSyncing = true;
  const TReadCardRules& r = FRules;
  setWindowTitle(r.CardCaption.isEmpty() ? r.Caption : r.CardCaption);
  // Written only when different, because setText moves the cursor to the end and drops the
  // selection even for an equal text.
  if (edtID->text() != r.edtID) edtID->setText(r.edtID);
  edtID->setEnabled(r.edtIDEnabled);
  rbHouMiQRCode->setVisible(r.rbHouMiQRCodeVisible);
  rbHouMiQRCode->setChecked(r.rbHouMiQRCode);
  rbCheckCheckoutCode->setVisible(r.rbCheckCheckoutCodeVisible);
  rbCheckCheckoutCode->setChecked(r.rbCheckCheckoutCode);
  lblIDCount->setText(QString::number(r.edtID.size()));
  if (edtPassword->text() != r.edtPassword) edtPassword->setText(r.edtPassword);
  edtPassword->setEnabled(r.edtPasswordEnabled);
  lblPasswordCount->setText(QString::number(r.edtPassword.size()));
  btnPWD->setText(r.btnPWDCaption);
  btnSendVCode->setText(r.btnSendVCodeCaption);
  btnSendVCode->setVisible(r.btnSendVCodeVisible);
  btnSendVCode->setEnabled(r.btnSendVCodeEnabled);
  bbtnReadICard->setVisible(r.bbtnReadICardVisible);
  bbtnReadICard->setEnabled(r.bbtnReadICardEnabled);
  // A tab stop only while the number cannot be typed.
  bbtnReadICard->setFocusPolicy(r.edtIDEnabled ? Qt::ClickFocus : Qt::StrongFocus);
  edtVIP->setText(r.edtVIP);
  edtVIP->setEnabled(r.edtVIPEnabled);
  edtCash->setText(r.edtCash);
  edtCash->setEnabled(r.edtCashEnabled);
  edtBank->setText(r.edtBank);
  edtBank->setEnabled(r.edtBankEnabled);
  // The blank first entry stands for no other pay type, so three types make four entries. The list
  // is rebuilt when its count does not fit.
  if (cbOther1->count() != r.OtherPayTypes.size() + 1) {
    cbOther1->clear();
    cbOther1->addItem(QString());
    cbOther1->addItems(r.OtherPayTypes);
  }
  // On a combo box that is not editable this selects the matching entry, so it has to follow the
  // refill above.
  cbOther1->setCurrentText(r.cbOther1);
  cbOther1->setEnabled(r.cbOther1Enabled);
  edtOther1->setText(r.edtOther1);
  edtOther1->setEnabled(!r.cbOther1.isEmpty() && r.cbOther1Enabled);
  edtPresentMoney->setText(r.edtPresentMoney);
  grpPresentMoney->setVisible(r.grpPresentMoneyVisible);
  grpPresentMoney->setEnabled(r.grpPresentMoneyEnabled);
  lblBuXian->setText(r.lblBuXian);
  lblBuXian->setVisible(r.lblBuXianVisible);
  lblInfo->setVisible(r.lblInfoVisible);
  bbtnOK->setEnabled(r.bbtnOKEnabled);
  bbtnPriorCheckout->setVisible(r.bbtnPriorCheckoutVisible);
  bbtnSupplement->setEnabled(r.bbtnSupplementEnabled);
  bbtnChangCard->setVisible(r.bbtnChangCardVisible);
  bbtnChangePassword->setEnabled(r.bbtnChangePasswordEnabled);
  cxdbDataDateEHCheckoutDate->setEnabled(r.CheckoutTimeEnabled);
  dblcehShop->setEnabled(r.ShopEnabled);
  dbeTicket->setReadOnly(!r.dbeTicketWritable);
  dbeTicket->setEnabled(r.dbeTicketEnabled);
  bbtnTicket->setVisible(r.bbtnTicketVisible);
  bbtnTicket->setEnabled(r.bbtnTicketEnabled);
  lblRebate->setVisible(r.bbtnTicketVisible);
  edtRebate->setVisible(r.bbtnTicketVisible);
  edtRebate->setText(r.edtRebate);
  dbeHandWorkId->setEnabled(r.dbeHandWorkIdEnabled);
  dbeRemark->setEnabled(r.dbeRemarkEnabled);
  // Enter stops at a bill field only while its box is checked.
  const std::pair<QWidget*, bool> stops[] = {{dbeTicket, r.cbTicket}, {dbeHandWorkId, r.cbHandWorkID}, {dbeRemark, r.cbRemark}};
  for (const auto& [field, stop] : stops) field->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  for (const auto& [box, on] : {std::pair{cbTicket, r.cbTicket}, {cbHandWorkID, r.cbHandWorkID}, {cbRemark, r.cbRemark}}) {
    // The toggled handler of these boxes does not test FSyncing and calls Sync itself, so the
    // signal has to be blocked or Sync would start again inside itself.
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  ShowBill();
  if (r.PickListVisible && r.cdsPick) {
    // The serial tells one search result from the next. The list is placed and its first row
    // marked once per result, and later calls leave the row the operator has moved to.
    if (FPickSerial != r.PickSerial) ShowPickList(r.cdsPick.get());
  } else {
    dblcehClientName->hide();
  }
  // After a member lookup the box shows the member's photo, or nothing.
  if (FPhotoSerial != r.PhotoSerial) {
    // The picture box is shared with the drawn code. Touching it only when the serial changes
    // keeps an ordinary Sync from wiping a code that has just been shown.
    FPhotoSerial = r.PhotoSerial;
    QPixmap photo;
    if (!r.PhotoFile.isEmpty() && QFile::exists(r.PhotoFile) && photo.load(r.PhotoFile)) {
      imgMember->setPixmap(photo);
      imgMember->show();
    } else {
      imgMember->clear();
      imgMember->hide();
    }
  }
  // Cleared before ApplyFocus, so that a box losing the focus there is handled as left and not
  // passed over as part of this writing.
  FSyncing = false;
  ApplyFocus();
}

// A search's members in the pick list, the first marked.
void TReadCardForm::ShowPickList(TClientDataSet* aRows) {
  FPickSerial = FRules.PickSerial;
  // Model and columns are made on the first search and kept, which relies on later calls passing
  // the same dataset.
  if (!FPickModel) {
    FPickModel = std::make_unique<TDataSetModel>(aRows);
    FPickModel->SetColumns({{QStringLiteral("F_ID"), Q16(u"编号")},
                            {QStringLiteral("F_NAME"), Q16(u"姓名")},
                            {QStringLiteral("F_CANCOSTMONEY"), Q16(u"余额")},
                            {QStringLiteral("F_CardTypeName"), Q16(u"卡类型")},
                            {QStringLiteral("F_MOVETEL"), Q16(u"手机")},
                            {QStringLiteral("F_TELEPHONE"), Q16(u"联系电话")},
                            {QStringLiteral("F_SHOPID"), Q16(u"店号")}});
    dblcehClientName->setModel(FPickModel.get());
  }
  // Has to follow setModel, since the height is worked out from the model's row count.
  PlacePickList();
  dblcehClientName->show();
  // The first member is marked: Enter takes it, the arrows step on.
  dblcehClientName->setCurrentIndex(FPickModel->index(0, 0));
}

// Ten rows at most, as wide as the dialog's fields, from under the number
// box down.
void TReadCardForm::PlacePickList() {
  QTableView* list = dblcehClientName;
  list->resizeColumnsToContents();
  const int rows = std::min(10, list->model() ? list->model()->rowCount() : 0);
  // Example: 25 members count as 10 rows. With rows of 24 pixels, a header of 26, a frame of 1 on
  // each side and a scroll bar of 14, the height is 26 + 240 + 2 + 14 = 282.
  const int height = list->horizontalHeader()->sizeHint().height() +
                     rows * list->verticalHeader()->defaultSectionSize() + 2 * list->frameWidth() +
                     list->horizontalScrollBar()->sizeHint().height();
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  const int top = edtID->mapTo(this, QPoint(0, edtID->height())).y() + 2;
  // The height is cut to what the dialog has left below the number box. In a dialog 460 high, with
  // top at 40 and a bottom margin of 9, that is 411, so a list of 282 keeps its full size.
  list->setGeometry(m.left(), top, width() - m.left() - m.right(), std::min(height, this->height() - top - m.bottom()));
  // The list is in no layout and shares its area with the fields below the number box, so it has
  // to be lifted above them to be seen.
  list->raise();
}

// Carries out the focus wish that a rules call left in FRules.Focus. A wish for a disabled widget,
// or one made while the dialog is not visible, is dropped and not kept for later.
void TReadCardForm::ApplyFocus() {
  QWidget* target = nullptr;
  switch (FRules.Focus) {
    case TReadCardRules::TFocus::ID: target = edtID; break;
    case TReadCardRules::TFocus::Password: target = edtPassword; break;
    case TReadCardRules::TFocus::OK: target = bbtnOK; break;
    case TReadCardRules::TFocus::PriorCheckout: target = bbtnPriorCheckout; break;
    case TReadCardRules::TFocus::Cash: target = edtCash; break;
    case TReadCardRules::TFocus::Bank: target = edtBank; break;
    case TReadCardRules::TFocus::Other: target = edtOther1; break;
    case TReadCardRules::TFocus::Present: target = edtPresentMoney; break;
    case TReadCardRules::TFocus::PickList: target = dblcehClientName; break;
    case TReadCardRules::TFocus::Ticket: target = dbeTicket; break;
    case TReadCardRules::TFocus::None: break;
  }
  // Cleared before setFocus, because the focus change can run a handler that calls Sync and gets
  // here again; the old wish would otherwise be carried out a second time.
  FRules.Focus = TReadCardRules::TFocus::None;
  if (target && target->isEnabled() && isVisible()) target->setFocus();
}

// Serves the number and password boxes. Returning true uses the key up; other events go on to the
// base form and then to the box.
bool TReadCardForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // F12 in the card or password field reads the card even while the dialog
  // is not the active window (its shortcut serves the other controls).
  if ((aWatched == edtID || aWatched == edtPassword) && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_F12) {
    // The key is used up even when the button is hidden or disabled and no card is read.
    if (bbtnReadICard->isVisible() && bbtnReadICard->isEnabled()) bbtnReadICardClick();
    return true;
  }
  // Coming back into the box begins a new visit, so leaving it with the same text as last time is
  // looked at again by LeaveID.
  if (aWatched == edtID && aEvent->type() == QEvent::FocusIn) FIDLeft = false;
  // The operator leaving the box, edited or not (Qt finishes an unedited
  // box on Return only).
  if (aWatched == edtID && aEvent->type() == QEvent::FocusOut) {
    // Only Tab, Shift+Tab and the mouse count. The focus also goes out when another window becomes
    // active, when a popup opens or when ApplyFocus moves it, and in those cases the operator has
    // not finished with the number.
    const Qt::FocusReason why = static_cast<QFocusEvent*>(aEvent)->reason();
    if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) LeaveID();
  }
  if (aWatched == edtID && aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    if (IsEnterPress(key)) {
      // No entry starts with Enter: leaving the box took the number.
    } else if (key->matches(QKeySequence::Paste)) {
      FRules.edtIDPaste();
    } else {
      // The filter runs before the box gets the key, so this is the text without the new
      // character.
      FRules.edtID = edtID->text();
      // The second argument is true when the key begins a new entry, with the box empty or wholly
      // selected. With 1234 in the box it is true if all four digits are marked, and false if the
      // cursor merely stands behind them.
      FRules.edtIDKeyDown(false, edtID->text().isEmpty() || edtID->selectedText() == edtID->text());
    }
  }
  if (aWatched == edtPassword && aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      TakeEdits();
      FRules.edtPasswordEnter();
      // FRules decides whether Enter confirms: a ModalResult of 1 closes the dialog as accepted,
      // and otherwise it stays open with the new state shown. The key is used up either way, so
      // Enter does not also move the focus on.
      if (FRules.ModalResult == 1) accept();
      Sync();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}


// Reached from eventFilter and from editingFinished, so one Tab out of an edited box calls it
// twice, the filter's call first. FIDLeft and FIDLeftText let the second call pass without effect.
void TReadCardForm::LeaveID() {
  if (FSyncing) return;
  // Once for one leaving: its finishing after it, or the Return that
  // follows a refusal, changes nothing.
  if (FIDLeft && edtID->text() == FIDLeftText) return;
  // A number that is already the bill's member is not looked up again. An empty box does go on, so
  // that the rules learn that the number was removed.
  if (!edtID->text().isEmpty() && edtID->text() == checkout::Str(FRules.Bill().cdsClient, QStringLiteral("F_ID"))) return;
  edtIDExit(ExitTarget());
  FIDLeft = true;
  // Taken after edtIDExit, because its Sync may have replaced the text. If a typed phone number
  // was turned into member 1001, 1001 is remembered, and the editingFinished that follows finds it
  // unchanged.
  FIDLeftText = edtID->text();
}

void TReadCardForm::edtIDExit(TReadCardRules::TExitTarget aTarget) {
  TakeEdits();
  FRules.edtIDExit(true, aTarget);
  Sync();
}

void TReadCardForm::PickChosen(const QString& aClientID) {
  TakeEdits();
  FRules.PickListExit(aClientID);
  Sync();
}

// Runs when an amount box is finished. TakeEdits brings in all the typed amounts, and aEdit tells
// SplitPayment which of them the operator has just changed.
void TReadCardForm::AmountChanged(TReadCardRules::TAmount aEdit) {
  if (FSyncing) return;
  TakeEdits();
  FRules.SplitPayment(aEdit);
  Sync();
}

void TReadCardForm::bbtnOKClick() {
  TakeEdits();
  // accept hides the dialog and ends exec, but the form itself is still there, so the Sync after
  // it is valid. As the dialog is no longer visible by then, ApplyFocus moves nothing.
  if (FRules.bbtnOKClick()) accept();
  Sync();
}

void TReadCardForm::bbtnPriorCheckoutClick() {
  TakeEdits();
  if (FRules.bbtnPriorCheckoutClick()) accept();
  Sync();
}

void TReadCardForm::bbtnReadICardClick() {
  TakeEdits();
  FRules.ReadICCard();
  // A card read can end with the rules giving the dialog up: 2 closes it as rejected, without
  // showing the state any more, just as 1 after Enter in the password box accepts it.
  if (FRules.ModalResult == 2) {
    reject();
    return;
  }
  Sync();
}

void TReadCardForm::btnSendVCodeClick() {
  TakeEdits();
  FRules.btnSendVCodeClick();
  // The timer follows the countdown and not the click: if the call began none, nothing ticks.
  if (FRules.CountdownRunning()) Timer2->start();
  Sync();
}

void TReadCardForm::bbtnChangCardClick() {
  // An operator without right 117 can go on only through a successful temporary login. That login
  // is asked for only when the first test fails, because && stops at the first false.
  if (!HasPopedom(117) && !IsSuccessfulTempLogin(117, Q16(u"转卡"), Q16(u"操作员:") + LoginUserName, true)) return;
  TakeEdits();
  if (FRules.edtID.isEmpty()) {
    AppInfo(TReadCardRules::NoCardText);
    FRules.Focus = TReadCardRules::TFocus::ID;
    Sync();
    return;
  }
  if (const TCardChangeWindow* w = ServiceOrNotice<TCardChangeWindow>()) {
    TCardChangeWindow::TOpen open;
    open.Caption = Q16(u"转卡");
    open.ClientID = FRules.edtID;
    w->Show(open, this);
    // Setting the same number again has the rules take up the member anew, so the dialog does not
    // go on with what it held before the card window.
    FRules.SetClientID(FRules.edtID);
  }
  Sync();
}

// Works on the member loaded in the bill and not on the number typed in the box. With no member
// the id is empty.
void TReadCardForm::bbtnChangePasswordClick() {
  const QString id = checkout::HasRow(FRules.Bill().cdsClient) ? checkout::Str(FRules.Bill().cdsClient, QStringLiteral("F_ID"))
                                                            : QString();
  // The order of the two tests matters: the password window is opened even without a member, and
  // an empty id only keeps the member from being set again afterwards.
  if (ShowChangeClientPassword(id) && !id.isEmpty()) FRules.SetClientID(id);
  FRules.Focus = TReadCardRules::TFocus::Password;
  Sync();
}

void TReadCardForm::bbtnSupplementClick() {
  const QString id = checkout::HasRow(FRules.Bill().cdsClient) ? checkout::Str(FRules.Bill().cdsClient, QStringLiteral("F_ID"))
                                                            : QString();
  auto* windows = ServiceOrNotice<TCardDialogStoredValue>();
  // The service may be present without a Recharge function, so both are tested before the call.
  if (!windows || !windows->Recharge) return;
  windows->Recharge(id);
  // Takes the member up again, since a recharge changes the balance that the rules and the labels
  // work with.
  if (!id.isEmpty()) FRules.SetClientID(id);
  Sync();
}

// Uses no widget, no dataset and no rules object, only the job, so it can run in a task as well as
// in the GUI thread. When the pay library is not loaded it returns false and sets oLibraryMissing;
// telling the operator is left to the caller, as a task must not open a message box.
bool DrawMemberCode(const TReadCardRules::TCodeJob& aJob, QImage& oBitmap, bool& oLibraryMissing) {
  oLibraryMissing = false;
  oBitmap = QImage(240, 240, QImage::Format_RGB32);
  oBitmap.fill(Qt::white);
  TWexoPaySession pay;
  if (!pay.Loaded()) {
    oLibraryMissing = true;
    return false;
  }
  // Starts as the bare template, which is what gets drawn if the library offers no function to
  // fill it in.
  QString url = aJob.Template;
  // Each function of the library is tested on its own before use. The five marks and aJob.Values
  // are parallel lists, so a change in the order of one has to be made in the other.
  if (pay.Exports().WexoPayCreateUrl)
    pay.Exports().WexoPayCreateUrl(url, aJob.Template,
                                   {QStringLiteral("[BASEURI]"), QStringLiteral("[ShopID]"), QStringLiteral("[OrderID]"),
                                    QStringLiteral("[money]"), QStringLiteral("[CrmID]")},
                                   aJob.Values);
  if (pay.Exports().WexoPayCreateBitmap) pay.Exports().WexoPayCreateBitmap(nullptr, url, nullptr, oBitmap);
  return true;
}

// Returns whether oBitmap holds a code to show. For a job of neither kind it returns false and
// leaves oBitmap untouched. It can open a message box, so it belongs in the GUI thread.
bool CreateMemberQRCode(TReadCardRules& aRules, QImage& oBitmap) {
  const TReadCardRules::TCodeJob job = aRules.PrepareQRCode();
  if (job.Kind == TReadCardRules::TCodeJob::HouMi) {
    oBitmap = QImage(240, 240, QImage::Format_RGB32);
    oBitmap.fill(Qt::white);
    aRules.Bill().Assist().GetHouMiQRCodeImage(oBitmap);
    return true;
  }
  if (job.Kind != TReadCardRules::TCodeJob::Member) return false;
  bool missing = false;
  const bool drawn = DrawMemberCode(job, oBitmap, missing);
  if (missing) AppInfo(WexoPayMissingText);
  return drawn;
}

// Fills two registry entries with functions that build the form on the stack and run it modally. A
// caller passes plain data and has its answer when the call returns.
void FillReadCardWindow(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TReadCardWindow>().Show = [](TBillSession& aBill, const TReadCardRequest& aRequest,
                                              TReadCardAnswer& oAnswer) {
    TReadCardForm form(aBill);
    form.Setup(aRequest);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok) form.Answer(oAnswer);
    // On a cancel the member dataset is closed, so the bill does not carry on with a member who
    // was merely looked up. oAnswer is then left as the caller passed it.
    if (!ok) aBill.cdsClient->Close();
    return ok;
  };
  aRegistry.Fill<TMemberFingerCheck>().Verify = [](const QString& aClientID, QString& oPassword) {
    TClientFingerVerifyForm form(QApplication::activeWindow());
    form.SetClientID(aClientID);
    // The count is asked after SetClientID, as it concerns that member. With no finger stored the
    // window is not shown, and oPassword stays as it was.
    if (form.FingerCount() == 0) return TMemberFingerCheck::NoFinger;
    // The form gets a pointer to this and fills it while it runs, so it has to live until exec has
    // returned.
    TReturnPassword answer;
    form.SetReturnPassword(&answer);
    form.setWindowTitle(Q16(u"会员指纹认证 - 请使用已录入指纹的手指进行验证"));
    const int result = form.exec();
    // Copied whatever the result was, so the caller has to look at the returned code before it
    // uses the password.
    oPassword = answer.rtnPwd;
    return result;
  };
}
