/*
 * Presents the bill's checkout record for entry and hands the changes to TInputCheckOutRules,
 * which holds the amounts, pay types and control states. Refresh copies record and rules back into
 * the widgets, with FRefreshing set so that the boxes it fills do not write back. It is run by
 * TBillFollower when the record changes, and rule calls that alter the bill are wrapped in a
 * TBillFollower::TAction. The confirm buttons first finish a pending amount, then ask the rules;
 * only InputCheckOutOK closes the window, otherwise the focus goes to the field the rules name.
 */
#include "cashier/input_check_out_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

#include "checkout/bill_follower.h"
#include "checkout/bill_session.h"
#include "checkout/input_check_out_rules.h"
#include "foundation/key_preview.h"
#include "foundation/money_edit.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

using TFocus = TInputCheckOutRules::TFocus;
using TAmountEdit = TInputCheckOutRules::TAmountEdit;

// An equal text is left untouched because setText would move the cursor to the end while someone
// is typing. When the text differs, blocked signals keep the refill from looking like a change to
// those listening.
void SetTextQuiet(QLineEdit* aEdit, const QString& aText) {
  if (aEdit->text() == aText) return;
  const QSignalBlocker block(aEdit);
  aEdit->setText(aText);
}
// An amount edit; aNegative: the amount may be below 0.
QLineEdit* MoneyEdit(QWidget* aParent, const char* aName, bool aNegative, int aMaxLength = 15) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QString::fromLatin1(aName));
  e->setMaxLength(aMaxLength);
  e->setAlignment(Qt::AlignRight);
  GuardMoneyEdit(e, aNegative);
  return e;
}

}  // namespace

TInputCheckOuTForm::TInputCheckOuTForm(TInputCheckOutRules& aRules, QWidget* aOwner)
    : TBaseForm(aOwner),
      FRules(aRules),
      // The checkout record shows as the bill changes it; the window's own
      // edits show once posted.
      FFollow(new TBillFollower(
          aRules.Bill(),
          [this](TClientDataSet* aDataSet) {
            // FRefreshing stops a notice raised during Refresh from starting a second one.
            return !FRefreshing && aDataSet == FRules.Bill().cdsCheckOut && aDataSet->State() == dsBrowse;
          },
          [this] { Refresh(); }, this)) {
  setObjectName(QStringLiteral("InputCheckOuTForm"));
  setWindowTitle(FRules.PayType.isEmpty() ? QStringLiteral(u"请输入结账信息") : FRules.PayType);
  // Build has to come first, since Refresh writes to the widgets it creates.
  Build();
  Refresh();
  // F4 and F5 from every field, a list box's own F4 included.
  InstallKeyPreview(this, [this](QKeyEvent* e) {
    // Keys with a modifier are passed on, so Alt+F4 is not mistaken for F4.
    if (e->type() != QEvent::KeyPress || e->modifiers() != Qt::NoModifier) return false;
    if (e->key() == Qt::Key_F4) {
      TBillFollower::TAction act(*FFollow);
      FRules.UnlockRebate();
    } else if (e->key() == Qt::Key_F5) {
      TBillFollower::TAction act(*FFollow);
      FRules.UnlockOddment();
    } else {
      return false;
    }
    return true;
  });
}

TInputCheckOuTForm::~TInputCheckOuTForm() = default;

// Creates the widgets and fills the lists before it connects their signals, so the starting values
// are not written to the record. Ticks and pay types come from FRules, which must be loaded by
// then. The record's own values are not set here but by the Refresh that follows in the
// constructor.
void TInputCheckOuTForm::Build() {
  auto* root = new QHBoxLayout(this);
  auto* main = new QWidget(this);
  auto* grid = new QGridLayout(main);
  root->addWidget(main);
  int row = 0;
  auto label = [&](const QString& aText, int aRow, int aCol) {
    auto* l = new QLabel(aText, main);
    grid->addWidget(l, aRow, aCol);
    return l;
  };
  auto box = [&](const char* aName, const QString& aText, bool aChecked) {
    auto* b = new QCheckBox(aText, main);
    b->setObjectName(QString::fromLatin1(aName));
    b->setChecked(aChecked);
    return b;
  };

  label(QStringLiteral(u"总消费"), row, 0);
  // The true allows an amount below 0, as it does for the oddment and the coupon amount; the money
  // received and the discount take none.
  dbeConsume = MoneyEdit(main, "dbeConsume", true);
  grid->addWidget(dbeConsume, row, 1);
  label(QStringLiteral(u"应 收"), row, 2);
  DBText1 = new QLabel(main);
  DBText1->setObjectName(QStringLiteral("DBText1"));
  DBText1->setStyleSheet(QStringLiteral("font-size: 18pt; color: #c00000;"));
  // The post-increment in a row's last cell starts the next row, so a control added after it lands
  // one row lower.
  grid->addWidget(DBText1, row++, 3);

  QLabel* gatheringLabel = label(QStringLiteral(u"收 款(&S)"), row, 0);
  edtGathering = MoneyEdit(main, "edtGathering", false);
  // The buddy makes Alt+S in the label's caption jump to this edit.
  gatheringLabel->setBuddy(edtGathering);
  edtGathering->setStyleSheet(QStringLiteral("font-size: 16pt;"));
  grid->addWidget(edtGathering, row, 1);
  label(QStringLiteral(u"找 零"), row, 2);
  lblChange = new QLabel(QStringLiteral("0"), main);
  lblChange->setObjectName(QStringLiteral("lblChange"));
  lblChange->setStyleSheet(QStringLiteral("font-size: 18pt; color: #0000c0;"));
  grid->addWidget(lblChange, row++, 3);

  cbRebate = box("cbRebate", QStringLiteral(u"折    扣(&K)"), FRules.cbRebate);
  grid->addWidget(cbRebate, row, 0);
  // Seven characters at most, against the default of 15 for the other amounts.
  dbeRebate = MoneyEdit(main, "dbeRebate", false, 7);
  grid->addWidget(dbeRebate, row, 1);
  cbOddment = box("cbOddment", QStringLiteral(u"零    头"), FRules.cbOddment);
  grid->addWidget(cbOddment, row, 2);
  dbeOddment = MoneyEdit(main, "dbeOddment", true);
  grid->addWidget(dbeOddment, row++, 3);

  cbTicket = box("cbTicket", QStringLiteral(u"消费券(&X)"), FRules.cbTicket);
  grid->addWidget(cbTicket, row, 0);
  auto* ticketRow = new QHBoxLayout();
  dbeTicket = MoneyEdit(main, "dbeTicket", true);
  bbtnTicket = new QPushButton(QStringLiteral(u"券"), main);
  bbtnTicket->setObjectName(QStringLiteral("bbtnTicket"));
  ticketRow->addWidget(dbeTicket);
  ticketRow->addWidget(bbtnTicket);
  grid->addLayout(ticketRow, row, 1);
  lblTicketRebate = label(QStringLiteral(u"券折扣"), row, 2);
  edtRebate = MoneyEdit(main, "edtRebate", false);
  // Display only: Refresh fills it from TicketRebateText and shows it together with the coupon
  // button.
  edtRebate->setEnabled(false);
  grid->addWidget(edtRebate, row++, 3);

  cbCheckOutType = box("cbCheckOutType", QStringLiteral(u"结账类型"), FRules.cbCheckOutType);
  grid->addWidget(cbCheckOutType, row, 0);
  auto* typeRow = new QHBoxLayout();
  dblcehCheckOutType = new QComboBox(main);
  dblcehCheckOutType->setObjectName(QStringLiteral("dblcehCheckOutType"));
  // Shares the cell with the list box. Refresh shows or hides the two by separate flags of the
  // rules.
  edtCheckoutType = new QLineEdit(main);
  edtCheckoutType->setObjectName(QStringLiteral("edtCheckoutType"));
  typeRow->addWidget(dblcehCheckOutType);
  typeRow->addWidget(edtCheckoutType);
  grid->addLayout(typeRow, row, 1);
  label(QStringLiteral(u"店    号"), row, 2);
  dblcehShop = new QComboBox(main);
  dblcehShop->setObjectName(QStringLiteral("dblcehShop"));
  grid->addWidget(dblcehShop, row++, 3);

  cbEffect = box("cbEffect", QStringLiteral(u"反馈意见"), FRules.cbEffect);
  grid->addWidget(cbEffect, row, 0);
  dblcehEffect = new QComboBox(main);
  dblcehEffect->setObjectName(QStringLiteral("dblcehEffect"));
  grid->addWidget(dblcehEffect, row, 1);
  cbOtherInfo = box("cbOtherInfo", QStringLiteral(u"其它信息"), FRules.cbOtherInfo);
  grid->addWidget(cbOtherInfo, row, 2);
  dblcehOtherInfo = new QComboBox(main);
  dblcehOtherInfo->setObjectName(QStringLiteral("dblcehOtherInfo"));
  // Typing a text outside the list is possible, and Refresh can show a stored one that the list
  // lacks. As the text changes, currentTextChanged writes it to the record, not just when the box
  // is left.
  dblcehOtherInfo->setEditable(true);
  grid->addWidget(dblcehOtherInfo, row++, 3);

  cbRemark = box("cbRemark", QStringLiteral(u"备    注"), FRules.cbRemark);
  grid->addWidget(cbRemark, row, 0);
  dbeRemark = new QLineEdit(main);
  dbeRemark->setObjectName(QStringLiteral("dbeRemark"));
  grid->addWidget(dbeRemark, row, 1);
  cbHandWorkID = box("cbHandWorkID", QStringLiteral(u"手工单号"), FRules.cbHandWorkID);
  grid->addWidget(cbHandWorkID, row, 2);
  dbeHandWorkId = new QLineEdit(main);
  dbeHandWorkId->setObjectName(QStringLiteral("dbeHandWorkId"));
  grid->addWidget(dbeHandWorkId, row++, 3);

  label(QStringLiteral(u"结账时间"), row, 0);
  cxdbDataDateEHCheckoutDate = new QDateTimeEdit(main);
  cxdbDataDateEHCheckoutDate->setObjectName(QStringLiteral("cxdbDataDateEHCheckoutDate"));
  cxdbDataDateEHCheckoutDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  grid->addWidget(cxdbDataDateEHCheckoutDate, row, 1);
  chkIsRoomCheckout = box("chkIsRoomCheckout", QStringLiteral(u"房间置空"), FRules.chkIsRoomCheckout);
  grid->addWidget(chkIsRoomCheckout, row, 2);
  cbDispatchCleanWorker = box("cbDispatchCleanWorker", QStringLiteral(u"安排清洁"), FRules.cbDispatchCleanWorker);
  grid->addWidget(cbDispatchCleanWorker, row++, 3);

  auto* buttons = new QHBoxLayout();
  chkCheckOutPrint = box("chkCheckOutPrint", QStringLiteral(u"打印"), FRules.chkCheckOutPrint);
  edtPrintPages = new QLineEdit(main);
  edtPrintPages->setObjectName(QStringLiteral("edtPrintPages"));
  edtPrintPages->setToolTip(QStringLiteral(u"帐单打印数量"));
  // Up to three digits: "120" fits and "1000" does not. Empty is valid as well, so clearing the
  // box still ends in editingFinished and reaches SetPrintPages.
  edtPrintPages->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtPrintPages));
  edtPrintPages->setMaximumWidth(40);
  cbPriorCheckout = box("cbPriorCheckout", QStringLiteral(u"预结账"), FRules.cbPriorCheckout);
  // Hidden for good in this window; Refresh still keeps its tick equal to the rules' value.
  cbPriorCheckout->setVisible(false);
  bbtnCheckoutType = new QPushButton(QStringLiteral("+"), main);
  bbtnCheckoutType->setObjectName(QStringLiteral("bbtnCheckoutType"));
  // Clicked only: Enter walking on to 结账 would press it and open the split.
  bbtnCheckoutType->setFocusPolicy(Qt::ClickFocus);
  bbtnOK = new QPushButton(QStringLiteral(u"结账(&O)"), main);
  bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
  bbtnPriorCheckout = new QPushButton(QStringLiteral(u"预结帐(&P)"), main);
  bbtnPriorCheckout->setObjectName(QStringLiteral("bbtnPriorCheckout"));
  bbtnReturn = new QPushButton(QStringLiteral(u"取消(&C)"), main);
  bbtnReturn->setObjectName(QStringLiteral("bbtnReturn"));
  buttons->addWidget(chkCheckOutPrint);
  buttons->addWidget(edtPrintPages);
  buttons->addWidget(cbPriorCheckout);
  buttons->addStretch();
  buttons->addWidget(bbtnCheckoutType);
  buttons->addWidget(bbtnOK);
  buttons->addWidget(bbtnPriorCheckout);
  buttons->addWidget(bbtnReturn);
  grid->addLayout(buttons, row++, 0, 1, 4);

  // The split panel: one edit per pay type, hidden until "+".
  pnlPayType = new QWidget(this);
  pnlPayType->setObjectName(QStringLiteral("pnlPayType"));
  auto* split = new QGridLayout(pnlPayType);
  int r = 0;
  for (const TPayTypeRec& rec : FRules.PayTypeDict) {
    // Three pay types get a fixed suffix for the object names and the rest use their own text: 储值卡
    // gives lblVIP and edtVIP.
    const QString suffix = rec.PayType == u"现金" ? QStringLiteral("Cash")
                           : rec.PayType == u"储值卡" ? QStringLiteral("VIP")
                           : rec.PayType == u"银行卡" ? QStringLiteral("Bank")
                                                      : rec.PayType;
    auto* l = new QLabel(rec.PayType, pnlPayType);
    l->setObjectName(QStringLiteral("lbl") + suffix);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = MoneyEdit(pnlPayType, "", false);
    e->setObjectName(QStringLiteral("edt") + suffix);
    split->addWidget(l, r, 0);
    split->addWidget(e, r++, 1);
    // Refresh and ApplyFocus find the edits through this map, keyed by the pay type's text.
    PayTypeEdits[rec.PayType] = e;
    // The copy is captured by value, so the handler does not depend on the loop's reference after
    // Build has returned.
    const QString type = rec.PayType;
    // textEdited fires for typing but not for setText, so amounts filled in by Refresh are not
    // sent back to the rules.
    connect(e, &QLineEdit::textEdited, this, [this, e, type] {
      TBillFollower::TAction act(*FFollow);
      FRules.SetPayTypeText(type, e->text());
    });
  }
  // The empty last row takes up the spare height and keeps the edits together at the top.
  split->setRowStretch(r, 1);
  pnlPayType->setVisible(false);
  root->addWidget(pnlPayType);

  Fill(dblcehEffect, TInputCheckOutRules::ColumnTexts(BaseDSSM ? BaseDSSM->cdsT_EFFECT : nullptr, "F_NAME"));
  Fill(dblcehOtherInfo, TInputCheckOutRules::ColumnTexts(BaseDSSM ? BaseDSSM->cdsT_GOODSREMARK : nullptr, "F_NAME"));
  Fill(dblcehCheckOutType, FRules.CheckoutTypeNames);
  // The list shows the caption, while the id kept as item data is what goes into ShopText and
  // F_SHOPID.
  for (const auto& [caption, id] : TInputCheckOutRules::ShopItems(FRules.ShopText)) dblcehShop->addItem(caption, id);

  // Every leaving runs the box's exit, Enter's move on too (Qt's
  // editingFinished skips a leaving after the box was refilled, which left a
  // refused discount unrecalculated).
  for (QLineEdit* e : {dbeConsume, dbeRebate, dbeOddment, dbeTicket}) {
    connect(e, &QLineEdit::textEdited, this, [this, e] { AmountEdited(e); });
    e->installEventFilter(this);
  }
  // Money received goes to the rules alone, not into a record field; the change to give back is
  // read from ChangeText in Refresh.
  connect(edtGathering, &QLineEdit::textEdited, this, [this] {
    TBillFollower::TAction act(*FFollow);
    FRules.SetGatheringText(edtGathering->text());
  });
  connect(dbeRemark, &QLineEdit::editingFinished, this, [this] { WriteField("F_REMARK", dbeRemark->text()); });
  connect(dbeHandWorkId, &QLineEdit::editingFinished, this, [this] {
    WriteField("F_HANDWORKID", dbeHandWorkId->text());
    // The number is already written when it is checked. Moving to the cancel button skips the
    // check, so a refused number cannot keep the cashier in the window; otherwise a refusal brings
    // the focus back.
    if (QApplication::focusWidget() != bbtnReturn && !FRules.HandWorkIdExit(dbeHandWorkId->text()))
      dbeHandWorkId->setFocus();
  });
  connect(dblcehEffect, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!FRefreshing) WriteField("F_EFFECT", t);
  });
  connect(dblcehOtherInfo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!FRefreshing) WriteField("F_OTHERINFO", t);
  });
  connect(dblcehCheckOutType, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    // An empty text means no type is selected and must not overwrite F_TYPE.
    if (FRefreshing || t.isEmpty()) return;
    TBillFollower::TAction act(*FFollow);
    WriteField("F_TYPE", t);
    FRules.PayType = t;
    // Without the split the whole amount due goes to the chosen type: with 120 due, picking a type
    // sets 120 for it. With the split open, the amounts typed per type are left alone.
    if (!FRules.Controls.SplitShown) FRules.SetPayTypeMoney(t, FRules.Due());
  });
  connect(dblcehShop, &QComboBox::currentIndexChanged, this, [this] {
    if (FRefreshing) return;
    // Set before the write, because a Refresh caused by the write selects the shop by ShopText and
    // would otherwise put the old one back.
    FRules.ShopText = dblcehShop->currentData().toString();
    WriteField("F_SHOPID", FRules.ShopText);
  });
  connect(cxdbDataDateEHCheckoutDate, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
    if (!FRefreshing) WriteField("F_DATETIME", t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  });
  connect(chkIsRoomCheckout, &QCheckBox::toggled, this, [this](bool on) { FRules.chkIsRoomCheckout = on; });
  connect(cbDispatchCleanWorker, &QCheckBox::toggled, this, [this](bool on) {
    TBillFollower::TAction act(*FFollow);
    FRules.SetDispatchCleanWorker(on);
  });
  connect(chkCheckOutPrint, &QCheckBox::toggled, this, [this](bool on) { FRules.SetCheckOutPrint(on); });
  connect(edtPrintPages, &QLineEdit::editingFinished, this, [this] { FRules.SetPrintPages(edtPrintPages->text()); });
  // The eight boxes choose the fields Enter walks through; they are clicked,
  // not walked through themselves.
  for (QCheckBox* b : {cbCheckOutType, cbRebate, cbOddment, cbTicket, cbEffect, cbOtherInfo, cbRemark, cbHandWorkID}) {
    b->setFocusPolicy(Qt::ClickFocus);
    connect(b, &QCheckBox::toggled, this, [this] { SetInputTabStops(); });
  }
  connect(bbtnOK, &QPushButton::clicked, this, [this] { bbtnOKClick(); });
  connect(bbtnPriorCheckout, &QPushButton::clicked, this, [this] { bbtnPriorCheckoutClick(); });
  connect(bbtnReturn, &QPushButton::clicked, this, [this] { bbtnReturnClick(); });
  connect(bbtnCheckoutType, &QPushButton::clicked, this, [this] { bbtnCheckoutTypeClick(); });
  connect(bbtnTicket, &QPushButton::clicked, this, [this] { bbtnTicketClick(); });
  // The boxes were ticked before their signals were connected, so the first pass has to be made by
  // hand.
  SetInputTabStops();
}

void TInputCheckOuTForm::Fill(QComboBox* aBox, const QStringList& aItems) {
  // Adding to an empty box selects its first item, which would otherwise be reported as a choice.
  const QSignalBlocker block(aBox);
  aBox->clear();
  aBox->addItems(aItems);
}

// Copies in one direction, from the record and the rules to the widgets. Line edits are filled
// with their signals blocked; the list boxes and the time edit still signal, and their handlers
// return or skip the write while FRefreshing is set. A new handler that writes on change needs
// that same test, or showing a bill would modify it.
void TInputCheckOuTForm::Refresh() {
  FRefreshing = true;
  const TInputCheckOutRules::TControls& c = FRules.Controls;
  SetTextQuiet(dbeConsume, FRules.CheckOutText("F_CONSUME"));
  DBText1->setText(FRules.CheckOutText("F_Gatheringed"));
  SetTextQuiet(dbeRebate, FRules.CheckOutText("F_REBATE"));
  SetTextQuiet(dbeOddment, FRules.CheckOutText("F_ODDMENT"));
  SetTextQuiet(dbeTicket, FRules.CheckOutText("F_TICKET"));
  SetTextQuiet(edtRebate, FRules.TicketRebateText);
  SetTextQuiet(dbeRemark, FRules.CheckOutText("F_REMARK"));
  SetTextQuiet(dbeHandWorkId, FRules.CheckOutText("F_HANDWORKID"));
  SetTextQuiet(edtCheckoutType, FRules.PayType);
  SetTextQuiet(edtGathering, FRules.GatheringText);
  SetTextQuiet(edtPrintPages, FRules.edtPrintPages);
  lblChange->setText(FRules.ChangeText);
  dblcehEffect->setCurrentText(FRules.CheckOutText("F_EFFECT"));
  dblcehOtherInfo->setCurrentText(FRules.CheckOutText("F_OTHERINFO"));
  dblcehCheckOutType->setCurrentText(FRules.CheckOutText("F_TYPE"));
  // A shop id missing from the list leaves the current selection as it is.
  if (const int i = dblcehShop->findData(FRules.ShopText); i >= 0) dblcehShop->setCurrentIndex(i);
  // With no stored time the edit keeps what it shows; a null value is not turned into a date.
  if (TField* f = FRules.CheckOutField("F_DATETIME"); f && !f->IsNull())
    cxdbDataDateEHCheckoutDate->setDateTime(f->AsDateTime().toQDateTime());
  // A type the rules no longer know is skipped, and its edit keeps its last text and state.
  for (auto& [type, edit] : PayTypeEdits)
    if (TPayTypeRec* r = FRules.FindPayType(type)) {
      SetTextQuiet(edit, r->EditText);
      edit->setEnabled(r->EditEnabled);
    }

  dbeConsume->setEnabled(c.ConsumeEnabled);
  cxdbDataDateEHCheckoutDate->setEnabled(c.CheckoutTimeEnabled);
  edtPrintPages->setEnabled(c.PrintPagesEnabled);
  bbtnTicket->setEnabled(c.TicketButtonEnabled);
  bbtnTicket->setVisible(c.TicketButtonVisible);
  edtRebate->setVisible(c.TicketButtonVisible);
  lblTicketRebate->setVisible(c.TicketButtonVisible);
  // Read-only and disabled differ here: a read-only edit can still take the focus and be copied
  // from, while ApplyFocus passes over a disabled one.
  dbeTicket->setReadOnly(!c.TicketWritable);
  dbeTicket->setEnabled(c.TicketEnabled);
  dblcehShop->setEnabled(c.ShopEnabled);
  dblcehCheckOutType->setVisible(c.CheckoutTypeListVisible);
  dblcehCheckOutType->setEnabled(c.CheckoutTypeListEnabled);
  edtCheckoutType->setVisible(c.PayTypeEditVisible);
  edtCheckoutType->setEnabled(c.PayTypeEditEnabled);
  edtGathering->setEnabled(c.GatheringEnabled);
  // The lock and its hint are read from Controls on each pass, so an unlock by F4 shows at the
  // next Refresh.
  dbeRebate->setReadOnly(c.RebateReadOnly);
  dbeRebate->setToolTip(c.RebateHint ? QStringLiteral(u"获取修改权限请按F4") : QString());
  dbeOddment->setReadOnly(c.OddmentReadOnly);
  dbeOddment->setToolTip(c.OddmentHint ? QStringLiteral(u"获取修改权限请按F5") : QString());
  bbtnCheckoutType->setEnabled(c.SplitButtonEnabled);
  bbtnCheckoutType->setText(c.SplitShown ? QStringLiteral("-") : QStringLiteral("+"));
  bbtnPriorCheckout->setVisible(c.PriorButtonVisible);
  cbDispatchCleanWorker->setVisible(c.DispatchCleanVisible);
  dblcehEffect->setEnabled(c.EffectEnabled);
  bbtnOK->setEnabled(c.OkEnabled);
  chkIsRoomCheckout->setVisible(FRules.chkIsRoomCheckoutVisible);
  {
    // The ticks come from the rules, so their toggled signals are held back while they are set.
    const QSignalBlocker b1(chkIsRoomCheckout), b2(cbPriorCheckout);
    chkIsRoomCheckout->setChecked(FRules.chkIsRoomCheckout);
    cbPriorCheckout->setChecked(FRules.cbPriorCheckout);
  }
  FRefreshing = false;
}

// Decides what Enter stops at. StrongFocus takes part in the tab order, while ClickFocus is
// reached by mouse alone: with cbRebate unticked, Enter walks past dbeRebate but a click still
// opens it. Both pay type controls follow the same box, whichever of them is visible.
void TInputCheckOuTForm::SetInputTabStops() {
  auto stop = [](QWidget* w, bool on) { w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); };
  stop(dblcehCheckOutType, cbCheckOutType->isChecked());
  stop(edtCheckoutType, cbCheckOutType->isChecked());
  stop(dbeRebate, cbRebate->isChecked());
  stop(dbeOddment, cbOddment->isChecked());
  stop(dbeTicket, cbTicket->isChecked());
  stop(dblcehEffect, cbEffect->isChecked());
  stop(dblcehOtherInfo, cbOtherInfo->isChecked());
  stop(dbeRemark, cbRemark->isChecked());
  stop(dbeHandWorkId, cbHandWorkID->isChecked());
  // The ticks are copied to the rules at once, which is where SaveCheckBoxes finds them when the
  // window closes.
  FRules.cbCheckOutType = cbCheckOutType->isChecked();
  FRules.cbRebate = cbRebate->isChecked();
  FRules.cbOddment = cbOddment->isChecked();
  FRules.cbTicket = cbTicket->isChecked();
  FRules.cbEffect = cbEffect->isChecked();
  FRules.cbOtherInfo = cbOtherInfo->isChecked();
  FRules.cbRemark = cbRemark->isChecked();
  FRules.cbHandWorkID = cbHandWorkID->isChecked();
}

void TInputCheckOuTForm::WriteField(const char* aField, const QString& aText) {
  TInputCheckOutRules::WriteCheckOutField(FRules.Bill().cdsCheckOut, aField, aText);
}

void TInputCheckOuTForm::AmountEdited(QLineEdit* aEdit) {
  // Remembered so that a confirm button can finish this amount even if its exit has not been
  // accepted yet.
  FAmountEdited = aEdit;
  const char* field = aEdit == dbeConsume ? "F_CONSUME" : aEdit == dbeRebate ? "F_REBATE"
                      : aEdit == dbeOddment ? "F_ODDMENT" : "F_TICKET";
  // The field is written before the rules are told, so AmountEditChanged works with the new text
  // in the record.
  WriteField(field, aEdit->text());
  FRules.AmountEditChanged(aEdit == dbeConsume ? TAmountEdit::Consume : aEdit == dbeRebate ? TAmountEdit::Rebate
                           : aEdit == dbeOddment ? TAmountEdit::Oddment : TAmountEdit::Ticket);
  // The amount due is redrawn here directly, because the follower's filter holds Refresh back
  // while the record is still being edited.
  DBText1->setText(FRules.CheckOutText("F_Gatheringed"));
}

// Runs the rules' exit check for one amount and returns whether the amount was accepted. A refusal
// puts the focus back into the edit. On the way to the cancel button the check is skipped and
// counts as accepted, so a wrong amount does not block leaving.
bool TInputCheckOuTForm::AmountLeft(QLineEdit* aEdit) {
  // FLeaving catches the focus changes that AmountEditExit itself may cause, for instance by
  // opening a message; without it the check would start again inside itself.
  if (FLeaving || QApplication::focusWidget() == bbtnReturn) return true;
  const TAmountEdit which = aEdit == dbeConsume ? TAmountEdit::Consume : aEdit == dbeRebate ? TAmountEdit::Rebate
                            : aEdit == dbeOddment ? TAmountEdit::Oddment : TAmountEdit::Ticket;
  bool ok = false;
  {
    // The rollback resets the flag even if the rules throw, so later exits are still checked.
    const QScopedValueRollback<bool> leaving(FLeaving, true);
    TBillFollower::TAction act(*FFollow);
    ok = FRules.AmountEditExit(which);
  }
  if (!ok) aEdit->setFocus();
  return ok;
}

// True when there is nothing left to check: the rules report no change, or no amount has been
// typed in this window. Otherwise the last typed amount goes through its exit check, and false
// makes the confirm buttons stop.
bool TInputCheckOuTForm::PendingAmountLeft() {
  return !FRules.IsChanged || !FAmountEdited || AmountLeft(FAmountEdited);
}

bool TInputCheckOuTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Leaving for another control; not a box or menu opening over the window.
  if (aEvent->type() == QEvent::FocusOut) {
    // The cast further down needs a QLineEdit, so this filter may be installed on line edits only.
    // AmountLeft's result can be ignored here because it returns the focus itself, and the event
    // is still passed on.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      AmountLeft(static_cast<QLineEdit*>(aWatched));
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void TInputCheckOuTForm::ApplyFocus(int aFocus) {
  QWidget* target = nullptr;
  switch (TFocus(aFocus)) {
    case TFocus::Gathering: target = edtGathering; break;
    // The count test matters: indexing the map with a missing key would add a null edit, which
    // Refresh would later meet in its loop. Without a cash type the focus just stays where it is.
    case TFocus::Cash: target = PayTypeEdits.count(QStringLiteral(u"现金")) ? PayTypeEdits[QStringLiteral(u"现金")] : nullptr; break;
    case TFocus::Rebate: target = dbeRebate; break;
    case TFocus::Oddment: target = dbeOddment; break;
    case TFocus::Ticket: target = dbeTicket; break;
    case TFocus::HandWorkId: target = dbeHandWorkId; break;
    case TFocus::None: break;
  }
  // setFocus on a disabled control would not give it the cursor, so a target the rules have
  // disabled is skipped.
  if (target && target->isEnabled()) target->setFocus();
}

void TInputCheckOuTForm::bbtnOKClick() {
  // A refused amount has already taken the focus back, so nothing more is done here.
  if (!PendingAmountLeft()) return;
  TFocus focus = TFocus::None;
  int result = InputCheckOutNone;
  {
    TBillFollower::TAction act(*FFollow);
    // ConfirmCheckOut reports the field to correct through focus. The action's block ends before
    // the result is used, so it is no longer active when the window closes or ApplyFocus looks at
    // which controls are enabled.
    result = FRules.ConfirmCheckOut(focus);
  }
  if (result == InputCheckOutOK) {
    done(InputCheckOutOK);
    return;
  }
  ApplyFocus(int(focus));
}

void TInputCheckOuTForm::bbtnPriorCheckoutClick() {
  if (!PendingAmountLeft()) return;
  TFocus focus = TFocus::None;
  int result = InputCheckOutNone;
  {
    TBillFollower::TAction act(*FFollow);
    result = FRules.ConfirmPriorCheckout(focus);
  }
  // Both confirm buttons end with the same code, so the dialog result alone does not tell the
  // caller which one was pressed.
  if (result == InputCheckOutOK) {
    done(InputCheckOutOK);
    return;
  }
  ApplyFocus(int(focus));
}

// The rules choose the dialog's result on cancelling, and no pending amount is checked first.
void TInputCheckOuTForm::bbtnReturnClick() { done(FRules.Cancel()); }

void TInputCheckOuTForm::bbtnCheckoutTypeClick() {
  // The window grows by the panel's width plus 10 and shrinks by the same sum: a hint of 150 adds
  // 160 on opening and takes 160 off on closing.
  const int grow = pnlPayType->sizeHint().width() + 10;
  {
    TBillFollower::TAction act(*FFollow);
    FRules.ToggleSplit();
    pnlPayType->setVisible(FRules.Controls.SplitShown);
    resize(width() + (FRules.Controls.SplitShown ? grow : -grow), height());
  }
  // The cash edit can take the cursor only once the panel is visible.
  if (FRules.Controls.SplitShown) ApplyFocus(int(TFocus::Cash));
}

void TInputCheckOuTForm::bbtnTicketClick() {
  {
    TBillFollower::TAction act(*FFollow);
    FRules.TicketClick();
  }
  dbeTicket->setFocus();
}

void TInputCheckOuTForm::keyPressEvent(QKeyEvent* aEvent) {
  switch (aEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On these three buttons Enter goes to the base class instead of walking on. Elsewhere it
      // acts like Tab and follows the stops set by SetInputTabStops.
      if (focusWidget() == bbtnOK || focusWidget() == bbtnPriorCheckout || focusWidget() == bbtnReturn) break;
      focusNextChild();
      return;
    default:
      break;
  }
  TBaseForm::keyPressEvent(aEvent);
}

void TInputCheckOuTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  // The ticks are stored only when the base class lets the window close, so a refused close saves
  // nothing.
  if (CanClose) FRules.SaveCheckBoxes();
}

// Runs the dialog modally and returns the code given to done(). With a cashier window it is
// centred across that window and kept on its screen; without one the placement is left to Qt.
int ShowInputCheckOutForm(TInputCheckOutRules& aRules, QWidget* aCashForm, QWidget* aDetailGrid) {
  TInputCheckOuTForm form(aRules, aCashForm);
  // The size must be settled first, because the placement below uses the form's width and height.
  form.adjustSize();
  if (aCashForm) {
    const QRect cash = aCashForm->frameGeometry();
    int top = cash.top() + (cash.height() - form.height()) / 2;
    // Over the detail grid's foot while the cashier window shows it; a
    // checkout begun on the room board has it hidden.
    if (aDetailGrid && aDetailGrid->isVisible())
      top = aDetailGrid->mapToGlobal(QPoint(0, aDetailGrid->height())).y() - form.height();
    QPoint at(cash.left() + (cash.width() - form.width()) / 2, top);
    if (const QScreen* screen = aCashForm->screen()) {
      const QRect room = screen->availableGeometry();
      // QRect's right() is left plus width minus 1, hence the + 1: on a screen from 0 to 1919 a
      // form 800 wide may start at 1120 at most. The max keeps the bounds in order for a form
      // wider than the screen, which is then held at the left edge.
      at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - form.width())));
      at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - form.height())));
    }
    form.move(at);
  }
  return form.exec();
}
