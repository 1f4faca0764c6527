/*
 * Collects coupons on five tabs and leaves the decisions to TFastInputTicket. The constructor
 * fills the controls from the rules and the remembered tab, the first showEvent applies the rules'
 * ShowState, and btnSaveClick passes the active tab's input to one of three rule calls. The
 * returned TResult decides whether the window closes, stays, or stays with the number cleared.
 * FSaving spans a save, because a focus change during it can trigger another.
 */
#include "cashier/fast_input_ticket_form.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/key_preview.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"

using namespace checkout;

namespace {

// Hands the new edit back through oEdit; the page owns it by parentage, so the caller must not
// delete it.
QWidget* NumberPage(QWidget* aParent, const QString& aCaption, QLineEdit*& oEdit) {
  auto* page = new QWidget(aParent);
  auto* form = new QFormLayout(page);
  oEdit = new QLineEdit(page);
  form->addRow(aCaption, oEdit);
  return page;
}

}  // namespace

TFastInputTicketForm::TFastInputTicketForm(TBillSession& aBill, int& aTicketAutoId, const QString& aReceiveID,
                                           QWidget* aOwner)
    : QDialog(aOwner), FRules(std::make_unique<TFastInputTicket>(aBill, aTicketAutoId, aReceiveID)) {
  setObjectName(QStringLiteral("FastInputTicketForm"));
  setWindowTitle(QStringLiteral(u"录入消费券"));
  auto* v = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblGoodsID = new QLabel(this);
  lblPrice = new QLabel(this);
  lblAmount = new QLabel(this);
  for (QLabel* l : {lblGoodsID, lblPrice, lblAmount}) head->addWidget(l);
  v->addLayout(head);
  if (TClientDataSet* line = aBill.cdsConsume; HasRow(line)) {
    lblGoodsID->setText(Str(line, QStringLiteral("F_GOODSID")));
    lblPrice->setText(QStringLiteral(u"单价:") + Str(line, QStringLiteral("F_PRICE")));
    lblAmount->setText(QStringLiteral(u"数量:") + Str(line, QStringLiteral("F_AMOUNT")));
  }

  pgcMain = new QTabWidget(this);
  tsBase = new QWidget(pgcMain);
  auto* base = new QFormLayout(tsBase);
  cbbTicketType = new QComboBox(tsBase);
  edtCount = new QLineEdit(QStringLiteral("1"), tsBase);
  base->addRow(QStringLiteral(u"券类型"), cbbTicketType);
  base->addRow(QStringLiteral(u"券数量"), edtCount);
  tsWexoSnId = NumberPage(pgcMain, QStringLiteral(u"券  号"), edtWexoSnId);
  tsKouBei = NumberPage(pgcMain, QStringLiteral(u"口碑券号"), edtKouBei);
  tsDZ = NumberPage(pgcMain, QStringLiteral(u"美团券号"), edtDZ);
  tsWexoTicket = NumberPage(pgcMain, QStringLiteral(u"岚舟券号"), edtWexoTicket);
  // The order of these addTab calls is the mapping between TTicketTab and tab index: TabPage,
  // SetTab and Tab cast straight from one to the other. A new tab has to take the same place in
  // both.
  pgcMain->addTab(tsBase, QStringLiteral(u"系统券"));
  pgcMain->addTab(tsWexoSnId, QStringLiteral(u"系统核券"));
  pgcMain->addTab(tsKouBei, QStringLiteral(u"口碑券"));
  pgcMain->addTab(tsDZ, QStringLiteral(u"美团"));
  pgcMain->addTab(tsWexoTicket, QStringLiteral(u"岚舟券"));
  v->addWidget(pgcMain);

  auto* buttons = new QHBoxLayout();
  btnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消(&R)"), this);
  for (QPushButton* b : {btnSave, btnCancel}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);
  setFixedSize(420, 260);

  // A hidden tab keeps its index, so the casts between TTicketTab and index still hold.
  for (TTicketTab t : {TTicketTab::KouBei, TTicketTab::MeiTuan, TTicketTab::WexoTicket})
    pgcMain->setTabVisible(int(t), FRules->TabVisible(t));
  TClientDataSet* types = FRules->Types();
  // The id travels as item data: saving sends it to the rules, and findData below selects an
  // earlier type by it.
  for (types->First(); !types->Eof(); types->Next())
    cbbTicketType->addItem(Str(types, QStringLiteral("F_NAME")), Str(types, QStringLiteral("F_ID")));
  TClientDataSet* tickets = FRules->Tickets();
  // Shows the coupons already entered. If the old type is no longer in the list, findData gives -1
  // and the box is left without a choice.
  if (tickets->State() != dsInsert && tickets->RecordCount() > 0) {
    edtCount->setText(QString::number(FRules->OldAmount()));
    cbbTicketType->setCurrentIndex(cbbTicketType->findData(FRules->OldTicketType()));
  }
  // The remembered index is used only if that tab still exists and is visible; 0 needs no switch.
  // This happens before currentChanged is connected, so restoring a tab cannot raise a refusal
  // message.
  const int kept = TIniFile(SettingsFile()).ReadInteger(QStringLiteral("FastInputTicketForm"), QStringLiteral("ActivePage"), 0);
  if (kept > 0 && kept < pgcMain->count() && pgcMain->isTabVisible(kept)) pgcMain->setCurrentIndex(kept);
  FLastTab = pgcMain->currentIndex();

  connect(pgcMain, &QTabWidget::currentChanged, this, [this] { pgcMainChange(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  for (QLineEdit* e : {edtCount, edtWexoSnId, edtKouBei, edtDZ, edtWexoTicket}) e->installEventFilter(this);
  cbbTicketType->installEventFilter(this);
  // Leaving a number edit saves, as 保存 does.
  for (QLineEdit* e : {edtWexoSnId, edtKouBei, edtDZ, edtWexoTicket})
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      // editingFinished comes from more than leaving the edit. FShown rules out the set-up phase,
      // FSaving a save in progress, isVisible a window that is closing, and hasFocus an edit that
      // still has the cursor.
      if (FShown && !FSaving && isVisible() && !e->hasFocus()) btnSaveClick();
    });
}

TFastInputTicketForm::~TFastInputTicketForm() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  // An exception must not leave a destructor, as that would end the program.
  try {
    TIniFile(SettingsFile()).WriteInteger(QStringLiteral("FastInputTicketForm"), QStringLiteral("ActivePage"),
                                          pgcMain->currentIndex());
  } catch (const std::exception&) {
    // A read-only program folder only loses the remembered tab.
  }
}

QString TFastInputTicketForm::SettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/FastInputTicketForm.ini"); }

QWidget* TFastInputTicketForm::TabPage(TTicketTab aTab) const { return pgcMain->widget(int(aTab)); }

// On the Base tab the "number" is the coupon count. The last return covers WexoTicket, so the
// result is never null.
QLineEdit* TFastInputTicketForm::NumberEdit(TTicketTab aTab) const {
  switch (aTab) {
    case TTicketTab::Base:
      return edtCount;
    case TTicketTab::WexoSnId:
      return edtWexoSnId;
    case TTicketTab::KouBei:
      return edtKouBei;
    case TTicketTab::MeiTuan:
      return edtDZ;
    case TTicketTab::WexoTicket:
      break;
  }
  return edtWexoTicket;
}

void TFastInputTicketForm::SetTab(TTicketTab aTab) { pgcMain->setCurrentIndex(int(aTab)); }

TTicketTab TFastInputTicketForm::Tab() const { return TTicketTab(pgcMain->currentIndex()); }

void TFastInputTicketForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // The state is applied once; hiding and showing the window again keeps what was typed.
  if (FShown) return;
  const TFastInputTicket::TShowState s = FRules->ShowState();
  if (s.Locked || s.OnlyNumber) {
    // The constructor may have hidden this tab, so it is made visible before being selected.
    pgcMain->setTabVisible(int(s.Tab), true);
    SetTab(s.Tab);
    NumberEdit(s.Tab)->setText(s.Number);
  }
  if (s.Locked) {
    // Disabling the tab widget disables its pages too, but the save button stays usable. On an
    // e-coupon tab btnSaveClick then sees the disabled edit and closes without verifying again.
    pgcMain->setEnabled(false);
    NumberEdit(s.Tab)->setEnabled(false);
  } else if (s.OnlyNumber) {
    // Leaves the WexoSnId tab as the only one to choose.
    for (TTicketTab t : {TTicketTab::Base, TTicketTab::KouBei, TTicketTab::MeiTuan, TTicketTab::WexoTicket})
      pgcMain->setTabVisible(int(t), false);
  }
  FLastTab = pgcMain->currentIndex();
  if (QLineEdit* e = NumberEdit(Tab()); e->isEnabled()) e->setFocus();
  // Set last, so the focus and text changes above cannot start a save.
  FShown = true;
}

bool TFastInputTicketForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter is consumed and moves the focus on. In one of the four number edits that departure
  // raises editingFinished, so Enter there also saves.
  if (IsEnterPress(aEvent)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TFastInputTicketForm::pgcMainChange() {
  const TTicketTab tab = Tab();
  if (const QString refusal = FRules->TabRefusal(tab); !refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::OK | MB::ICONINFORMATION);
    // Without the blocker, going back to the first tab would run this method again. The page still
    // switches, because only the tab widget's own signals are held back.
    const QSignalBlocker block(pgcMain);
    SetTab(TTicketTab::Base);
  }
  FLastTab = pgcMain->currentIndex();
}

void TFastInputTicketForm::btnSaveClick() {
  if (FSaving) return;
  FSaving = true;
  using R = TFastInputTicket::TResult;
  R result = R::Stay;
  const TTicketTab tab = Tab();
  switch (tab) {
    case TTicketTab::Base: {
      // count is passed as a variable and written back afterwards, so the edit shows whatever text
      // the call leaves in it.
      QString count = edtCount->text();
      result = FRules->SaveSystemTickets(cbbTicketType->currentData().toString(), count);
      edtCount->setText(count);
      // A stay with no type chosen puts the cursor where the choice is missing.
      if (result == R::Stay && cbbTicketType->currentIndex() < 0) cbbTicketType->setFocus();
      break;
    }
    case TTicketTab::WexoSnId:
      result = FRules->SaveLocalTicket(edtWexoSnId->text());
      break;
    default:
      // A disabled edit belongs to a locked entry: nothing is sent for verification and the window
      // just closes.
      result = NumberEdit(tab)->isEnabled() ? FRules->VerifyECoupon(tab, NumberEdit(tab)->text()) : R::Close;
      break;
  }
  if (result == R::StayClearNumber) {
    NumberEdit(tab)->clear();
    NumberEdit(tab)->setFocus();
  }
  // A closed window saves no more (leaving a number edit while it hides).
  if (result == R::Close)
    accept();
  else
    FSaving = false;
}

void ExecFastInputTicketForm(TBillSession& aBill, QWidget* aOwner, int& aTicketAutoId, const QString& aReceiveID) {
  TFastInputTicketForm form(aBill, aTicketAutoId, aReceiveID, aOwner);
  form.exec();
}
