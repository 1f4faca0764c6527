/*
 * Shows the bill's checkout record in a grid of edits and carries what the cashier enters back
 * into it, leaving each decision about amounts and permissions to TInputCheckOutRules. Input goes
 * from a widget's signal through WriteField into cdsCheckOut, and for the amount boxes on to the
 * rules. Refresh runs the other way, from record and rules to the widgets, and must not set off
 * the input handlers while it does. The rules and the follower are held by reference, so both have
 * to outlive the panel.
 */
#include "cashier/micro_pay_bill_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <exception>

#include "checkout/bill_follower.h"
#include "checkout/bill_session.h"
#include "checkout/input_check_out_rules.h"
#include "foundation/base_form.h"
#include "foundation/money_edit.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

using TAmountEdit = TInputCheckOutRules::TAmountEdit;

// Leaves an equal text alone, because setText would move the cursor to the end and drop the
// selection and the undo history of a box being typed in.
void SetQuiet(QLineEdit* aEdit, const QString& aText) {
  if (aEdit->text() == aText) return;
  const QSignalBlocker block(aEdit);
  aEdit->setText(aText);
}

}  // namespace

// The widgets take their starting state from the rules before any signal is connected, so building
// the panel writes nothing to the record. The tab stops and the first Refresh come last because
// they touch nearly all the widgets created above.
TMicroPayBillPanel::TMicroPayBillPanel(TInputCheckOutRules& aRules, TBillFollower& aFollow, QWidget* aParent)
    : QWidget(aParent), FRules(aRules), FFollow(aFollow) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  auto named = [](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  auto box = [&](const char* name, bool on) {
    auto* b = named(new QCheckBox(this), name);
    b->setChecked(on);
    return b;
  };
  int row = 0;
  // Adds one grid row: caption, field and, if given, the check box that decides whether Tab stops
  // at the field.
  auto line = [&](const QString& caption, QWidget* field, QCheckBox* stop) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(field, row, 1);
    if (stop) grid->addWidget(stop, row, 2);
    ++row;
  };
  lblConsume = named(new QLabel(this), "lblConsume");
  lblGathering = named(new QLabel(this), "lblGathering");
  QFont big = PointsLarger(lblGathering->font(), 4);
  big.setBold(true);
  lblGathering->setFont(big);
  line(QStringLiteral(u"总消费"), lblConsume, nullptr);
  line(QStringLiteral(u"应  收"), lblGathering, nullptr);

  auto* ticketRow = new QWidget(this);
  auto* t = new QHBoxLayout(ticketRow);
  t->setContentsMargins(0, 0, 0, 0);
  dbeTicket = named(new QLineEdit(ticketRow), "dbeTicket");
  dbeTicket->setReadOnly(true);
  dbeTicket->setAlignment(Qt::AlignRight);
  GuardMoneyEdit(dbeTicket, false);
  bbtnTicket = named(new QPushButton(QStringLiteral(u"券"), ticketRow), "bbtnTicket");
  bbtnTicket->setAutoDefault(false);
  bbtnTicket->setMaximumWidth(40);
  lblTicketRebate = new QLabel(QStringLiteral(u"券折扣"), ticketRow);
  edtRebate = named(new QLineEdit(QStringLiteral("100"), ticketRow), "edtRebate");
  edtRebate->setEnabled(false);
  edtRebate->setMaximumWidth(50);
  t->addWidget(dbeTicket, 1);
  t->addWidget(bbtnTicket);
  t->addWidget(lblTicketRebate);
  t->addWidget(edtRebate);
  cbTicket = box("cbTicket", FRules.cbTicket);
  line(QStringLiteral(u"消费券&X"), ticketRow, cbTicket);

  dblcehShop = named(new QComboBox(this), "dblcehShop");
  line(QStringLiteral(u"店    号"), dblcehShop, nullptr);
  cxdbDataDateEHCheckoutDate = named(new QDateTimeEdit(this), "cxdbDataDateEHCheckoutDate");
  cxdbDataDateEHCheckoutDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  line(QStringLiteral(u"结账时间"), cxdbDataDateEHCheckoutDate, nullptr);
  dbeRebate = named(new QLineEdit(this), "dbeRebate");
  dbeRebate->setMaxLength(7);
  dbeRebate->setAlignment(Qt::AlignRight);
  // Digits only, at most seven, and an empty box is accepted too; no sign or decimal point can be
  // typed.
  dbeRebate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), dbeRebate));
  cbRebate = box("cbRebate", FRules.cbRebate);
  line(QStringLiteral(u"折    扣&K"), dbeRebate, cbRebate);
  dbeOddment = named(new QLineEdit(this), "dbeOddment");
  dbeOddment->setAlignment(Qt::AlignRight);
  GuardMoneyEdit(dbeOddment, true);
  cbOddment = box("cbOddment", FRules.cbOddment);
  line(QStringLiteral(u"零    头"), dbeOddment, cbOddment);
  dbeHandWorkId = named(new QLineEdit(this), "dbeHandWorkId");
  cbHandWorkID = box("cbHandWorkID", FRules.cbHandWorkID);
  line(QStringLiteral(u"手工单号"), dbeHandWorkId, cbHandWorkID);
  dbeRemark = named(new QLineEdit(this), "dbeRemark");
  cbRemark = box("cbRemark", FRules.cbRemark);
  line(QStringLiteral(u"备    注"), dbeRemark, cbRemark);
  dblcehEffect = named(new QComboBox(this), "dblcehEffect");
  cbEffect = box("cbEffect", FRules.cbEffect);
  line(QStringLiteral(u"反馈意见"), dblcehEffect, cbEffect);

  pnlOptions = new QWidget(this);
  auto* o = new QHBoxLayout(pnlOptions);
  o->setContentsMargins(0, 0, 0, 0);
  chkCheckOutPrint = named(new QCheckBox(QStringLiteral(u"打印"), pnlOptions), "chkCheckOutPrint");
  chkCheckOutPrint->setChecked(FRules.chkCheckOutPrint);
  edtPrintPages = named(new QLineEdit(FRules.edtPrintPages, pnlOptions), "edtPrintPages");
  edtPrintPages->setToolTip(QStringLiteral(u"帐单打印数量"));
  edtPrintPages->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edtPrintPages));
  edtPrintPages->setMaximumWidth(40);
  cbDispatchCleanWorker = named(new QCheckBox(QStringLiteral(u"安排清洁"), pnlOptions), "cbDispatchCleanWorker");
  chkIsRoomCheckout = named(new QCheckBox(QStringLiteral(u"房间置空"), pnlOptions), "chkIsRoomCheckout");
  cbPriorCheckout = named(new QCheckBox(QStringLiteral(u"预结账"), pnlOptions), "cbPriorCheckout");
  cbPriorCheckout->hide();
  for (QWidget* w : {static_cast<QWidget*>(chkCheckOutPrint), static_cast<QWidget*>(edtPrintPages),
                     static_cast<QWidget*>(cbDispatchCleanWorker), static_cast<QWidget*>(chkIsRoomCheckout),
                     static_cast<QWidget*>(cbPriorCheckout)})
    o->addWidget(w);

  {
    // Adding to an empty combo box selects its first item and signals a change. Blocked here, and
    // connected only further down, the fill cannot overwrite F_EFFECT.
    const QSignalBlocker block(dblcehEffect);
    dblcehEffect->addItems(TInputCheckOutRules::ColumnTexts(BaseDSSM ? BaseDSSM->cdsT_EFFECT : nullptr, "F_NAME"));
  }
  {
    const QSignalBlocker block(dblcehShop);
    // The shop id travels as item data behind the caption; Refresh finds the item by it and the
    // change handler reads it back.
    for (const auto& [caption, id] : TInputCheckOutRules::ShopItems(FRules.ShopText)) dblcehShop->addItem(caption, id);
  }

  // textEdited fires for typing only, not for setText, so a redraw cannot come back through here.
  // Each keystroke is written to the record first and then reported to the rules; the exit check
  // waits until the box is left or Enter is pressed.
  for (QLineEdit* e : {dbeRebate, dbeOddment, dbeTicket}) {
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      const char* field = e == dbeRebate ? "F_REBATE" : e == dbeOddment ? "F_ODDMENT" : "F_TICKET";
      WriteField(field, e->text());
      FRules.AmountEditChanged(e == dbeRebate ? TAmountEdit::Rebate : e == dbeOddment ? TAmountEdit::Oddment
                                                                                       : TAmountEdit::Ticket);
    });
    connect(e, &QLineEdit::editingFinished, this, [this, e] { AmountLeft(e); });
  }
  connect(dbeRemark, &QLineEdit::editingFinished, this, [this] { WriteField("F_REMARK", dbeRemark->text()); });
  // The text is written in either case, but the check is skipped when the focus has gone to
  // CancelButton, so a number the rules refuse does not keep the cashier from cancelling.
  connect(dbeHandWorkId, &QLineEdit::editingFinished, this, [this] {
    WriteField("F_HANDWORKID", dbeHandWorkId->text());
    if (QApplication::focusWidget() != CancelButton && !FRules.HandWorkIdExit(dbeHandWorkId->text()))
      dbeHandWorkId->setFocus();
  });
  // Refresh sets this box without blocking its signals, so FRefreshing is what keeps a redraw from
  // being written back as input. The shop and time handlers below rely on it in the same way.
  connect(dblcehEffect, &QComboBox::currentTextChanged, this, [this](const QString& s) {
    if (!FRefreshing) WriteField("F_EFFECT", s);
  });
  // The rules' ShopText and the record's F_SHOPID get the same id, the item's data and not its
  // caption.
  connect(dblcehShop, &QComboBox::currentIndexChanged, this, [this] {
    if (FRefreshing) return;
    FRules.ShopText = dblcehShop->currentData().toString();
    WriteField("F_SHOPID", FRules.ShopText);
  });
  connect(cxdbDataDateEHCheckoutDate, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) {
    if (!FRefreshing) WriteField("F_DATETIME", when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  });
  connect(chkIsRoomCheckout, &QCheckBox::toggled, this, [this](bool on) { FRules.chkIsRoomCheckout = on; });
  connect(chkCheckOutPrint, &QCheckBox::toggled, this, [this](bool on) { FRules.SetCheckOutPrint(on); });
  connect(edtPrintPages, &QLineEdit::editingFinished, this, [this] { FRules.SetPrintPages(edtPrintPages->text()); });
  connect(bbtnTicket, &QPushButton::clicked, this, [this] { bbtnTicketClick(); });
  for (QCheckBox* b : {cbTicket, cbRebate, cbOddment, cbEffect, cbRemark, cbHandWorkID})
    connect(b, &QCheckBox::toggled, this, [this] { SetInputTabStops(); });
  SetInputTabStops();
  Refresh();
}

// Redraws all from the record and the rules. Three means keep it from looking like input: SetQuiet
// for the line edits, FRefreshing for the combo boxes and the time, signal blockers for the check
// boxes. A widget added here needs one of them if its signal writes to the record or the rules.
void TMicroPayBillPanel::Refresh() {
  FRefreshing = true;
  const TInputCheckOutRules::TControls& c = FRules.Controls;
  lblConsume->setText(FRules.CheckOutText("F_CONSUME"));
  lblGathering->setText(FRules.CheckOutText("F_Gatheringed"));
  SetQuiet(dbeTicket, FRules.CheckOutText("F_TICKET"));
  SetQuiet(edtRebate, FRules.TicketRebateText);
  SetQuiet(dbeRebate, FRules.CheckOutText("F_REBATE"));
  SetQuiet(dbeOddment, FRules.CheckOutText("F_ODDMENT"));
  SetQuiet(dbeHandWorkId, FRules.CheckOutText("F_HANDWORKID"));
  SetQuiet(dbeRemark, FRules.CheckOutText("F_REMARK"));
  SetQuiet(edtPrintPages, FRules.edtPrintPages);
  // The combo box is not editable, so this can only select an existing item; a text missing from
  // the list leaves the selection unchanged.
  dblcehEffect->setCurrentText(FRules.CheckOutText("F_EFFECT"));
  // An id not among the items gives -1 and leaves the selection as it is.
  if (const int i = dblcehShop->findData(FRules.ShopText); i >= 0) dblcehShop->setCurrentIndex(i);
  // With no date in the record the box keeps the time it already shows.
  if (TField* f = FRules.CheckOutField("F_DATETIME"); f && !f->IsNull())
    cxdbDataDateEHCheckoutDate->setDateTime(f->AsDateTime().toQDateTime());
  // FLocked is combined with the rules' own switches and can only narrow them: a field the rules
  // have closed stays closed whether or not the panel is locked.
  cxdbDataDateEHCheckoutDate->setEnabled(c.CheckoutTimeEnabled && !FLocked);
  edtPrintPages->setEnabled(c.PrintPagesEnabled);
  bbtnTicket->setEnabled(c.TicketButtonEnabled && !FLocked);
  bbtnTicket->setVisible(c.TicketButtonVisible);
  edtRebate->setVisible(c.TicketButtonVisible);
  lblTicketRebate->setVisible(c.TicketButtonVisible);
  // Read-only and enabled are separate switches here. With TicketWritable true the box accepts
  // typing until Lock, after which !true || true makes it read-only while TicketEnabled still
  // decides whether it is greyed.
  dbeTicket->setReadOnly(!c.TicketWritable || FLocked);
  dbeTicket->setEnabled(c.TicketEnabled);
  dblcehShop->setEnabled(c.ShopEnabled && !FLocked);
  dbeRebate->setReadOnly(c.RebateReadOnly || FLocked);
  dbeRebate->setToolTip(c.RebateHint ? QStringLiteral(u"获取修改权限请按F4") : QString());
  dbeOddment->setReadOnly(c.OddmentReadOnly || FLocked);
  dbeOddment->setToolTip(c.OddmentHint ? QStringLiteral(u"获取修改权限请按F5") : QString());
  dbeHandWorkId->setEnabled(!FLocked);
  dbeRemark->setEnabled(!FLocked);
  dblcehEffect->setEnabled(c.EffectEnabled && !FLocked);
  cbDispatchCleanWorker->setVisible(c.DispatchCleanVisible);
  chkIsRoomCheckout->setVisible(FRules.chkIsRoomCheckoutVisible);
  {
    // Without the blockers, setChecked would fire the toggled handlers and a mere redraw would
    // call SetCheckOutPrint on the rules.
    const QSignalBlocker b1(chkIsRoomCheckout), b2(cbPriorCheckout), b3(cbDispatchCleanWorker), b4(chkCheckOutPrint);
    chkIsRoomCheckout->setChecked(FRules.chkIsRoomCheckout);
    cbPriorCheckout->setChecked(FRules.cbPriorCheckout);
    cbDispatchCleanWorker->setChecked(FRules.cbDispatchCleanWorker);
    chkCheckOutPrint->setChecked(FRules.chkCheckOutPrint);
  }
  FRefreshing = false;
}

// The lock is kept in FLocked and not just in the widgets, so every later Refresh applies it
// again. The print box, the page count and the room check box do not depend on it and stay as the
// rules have them.
void TMicroPayBillPanel::Lock() {
  FLocked = true;
  Refresh();
}

// The inner braces end the follower's action before the focus moves, so whatever it does on
// closing an action is done by the time dbeTicket is focused.
void TMicroPayBillPanel::bbtnTicketClick() {
  {
    TBillFollower::TAction act(FFollow);
    FRules.TicketClick();
  }
  dbeTicket->setFocus();
}

// Values reach the record as text, which is why the time handler formats its value before calling
// this.
void TMicroPayBillPanel::WriteField(const char* aField, const QString& aText) {
  TInputCheckOutRules::WriteCheckOutField(FRules.Bill().cdsCheckOut, aField, aText);
}

// Runs the rules' exit check for the box just left, or confirmed with Enter, inside one follower
// action. A refusal puts the focus back, and only after that action has ended, which is why ok is
// declared outside the braces.
void TMicroPayBillPanel::AmountLeft(QLineEdit* aEdit) {
  // Leaving for CancelButton skips the check, so a refused amount cannot trap the cashier. The
  // null test matters when no widget has the focus: two null pointers would compare equal and the
  // check would be lost.
  if (CancelButton && QApplication::focusWidget() == CancelButton) return;
  const TAmountEdit which = aEdit == dbeRebate ? TAmountEdit::Rebate : aEdit == dbeOddment ? TAmountEdit::Oddment
                                                                                           : TAmountEdit::Ticket;
  bool ok = false;
  {
    TBillFollower::TAction act(FFollow);
    ok = FRules.AmountEditExit(which);
  }
  if (!ok) aEdit->setFocus();
}

// An unticked box takes its field out of the Tab order only: ClickFocus still lets the mouse reach
// it, while StrongFocus accepts both. Any toggle sets all six again.
void TMicroPayBillPanel::SetInputTabStops() {
  auto stop = [](QWidget* w, bool on) { w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); };
  stop(dbeRebate, cbRebate->isChecked());
  stop(dbeOddment, cbOddment->isChecked());
  stop(dbeTicket, cbTicket->isChecked());
  stop(dblcehEffect, cbEffect->isChecked());
  stop(dbeRemark, cbRemark->isChecked());
  stop(dbeHandWorkId, cbHandWorkID->isChecked());
  // The choices are stored in the rules, where the constructor reads them for the next panel built
  // over the same rules. The first call, made while constructing, puts back the values the boxes
  // were created with.
  FRules.cbRebate = cbRebate->isChecked();
  FRules.cbOddment = cbOddment->isChecked();
  FRules.cbTicket = cbTicket->isChecked();
  FRules.cbEffect = cbEffect->isChecked();
  FRules.cbRemark = cbRemark->isChecked();
  FRules.cbHandWorkID = cbHandWorkID->isChecked();
}
