/*
 * Runs two windows over card money records: a dialog that recharges or refunds one card, and a
 * list that filters, reprints and corrects past records. In the dialog the boxes are a view:
 * ReadAmounts copies them into FEditor, the editor calculates or saves, and ShowCard and
 * ShowAmounts write the result back. Both tabs share that one editor, so its type has to follow
 * the tab, and Tab() picks which set of boxes is read. The list opens the dialog modally and
 * reloads once it has closed. Receipts go through TReport, after which the working directory is
 * set back.
 */
#include "storedvalue/expensecards/forms/expense_supplement_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/key_preview.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/expense_supplement_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/change_checkout_type_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/expensecards/expense_card_manage.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "storedvalue/expensecards/forms/receipt_print_boxes.h"

using namespace cardfields;
using namespace expensecards;

namespace {

// The same path goes to MakeReceiptPrintBoxes on opening and SaveReceiptPrintBoxes on closing.
// Changing the text would leave print choices already stored under it behind.
const QString SettingsFile = QStringLiteral("GridIni/ExpenseSuppement.ini");

// The shared pay types a combo offers: open, checkout types, without the
// four fixed ones.
QStringList OtherPayTypes() {
  // Stays empty while BaseDSSM is missing or its table is closed; the combos then hold just their
  // blank entry.
  QStringList names;
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_CHECKOUTTYPE : nullptr;
  if (!types || !types->Active()) return names;
  TClientDataSet walk;
  // The clone has its own position over the same records, so the walk does not move the shared
  // table under its other users.
  walk.CloneCursor(types, true);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    if (Text(&walk, "F_IsStop") == QStringLiteral("1") || Text(&walk, "F_IsCheckout") != QStringLiteral("1")) continue;
    const QString name = Text(&walk, "F_NAME");
    // 现金 and 银行卡 have boxes of their own in the dialog, so offering them here would give two
    // places for one payment. A name that occurs twice in the table is listed once.
    if (name == S(u"现金") || name == S(u"挂帐") || name == S(u"储值卡") || name == S(u"银行卡") || names.contains(name)) continue;
    names << name;
  }
  return names;
}

// Takes every name unfiltered, unlike OtherPayTypes: the list window shows past records, and those
// may have been paid with a type that has since been stopped.
QStringList AllPayTypes() {
  QStringList names;
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_CHECKOUTTYPE : nullptr;
  if (!types || !types->Active()) return names;
  TClientDataSet walk;
  walk.CloneCursor(types, true);
  for (walk.First(); !walk.Eof(); walk.Next()) names << Text(&walk, "F_NAME");
  return names;
}

}  // namespace

// The boxes' signals and filters end with the window, before its children go.
void QuietChildren(QObject* aWindow) {
  // Qt deletes the child widgets in the base destructor, after the form's own members are gone. A
  // focus loss or editingFinished raised at that point would reach handlers that use FEditor, so
  // the edits are cut off first.
  for (QLineEdit* e : aWindow->findChildren<QLineEdit*>()) {
    e->blockSignals(true);
    e->removeEventFilter(aWindow);
  }
}

namespace {

// A blank box counts as zero. Other text goes to Currency::parse, which may throw, so ReadAmounts
// is run through AmountsGuarded.
Currency Amount(const QLineEdit* aBox) {
  const QString t = aBox->text().trimmed();
  return t.isEmpty() ? Currency() : Currency::parse(t);
}

// Runs a step over the typed amounts; a text that is no number shows the
// conversion error and stops the step.
bool AmountsGuarded(const std::function<void()>& aStep) {
  // False tells the caller to leave without using the amounts. ReadAmounts assigns box by box, so
  // after a bad bank text the editor already has the new Cash but still the previous Bank.
  try {
    aStep();
    return true;
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace

// Only builds the window and sets the starting tab; the card in aCardID is kept until showEvent,
// when there is a visible window to take the focus. FEditor is created first because the
// consumption model is built on its dataset.
TExpenseSupplementForm::TExpenseSupplementForm(QWidget* aOwner, const QString& aType, const QString& aCardID)
    : QDialog(aOwner), FEditor(std::make_unique<TExpenseSupplementEditor>()), FCardID(aCardID) {
  setObjectName(QStringLiteral("ExpenseSupplementForm"));
  setWindowTitle(QStringLiteral(u"消费卡充值退款"));
  auto* root = new QVBoxLayout(this);
  auto* card = new QGridLayout;
  edtCardID = new QLineEdit(this);
  edtCardID->setObjectName(QStringLiteral("edtCardID"));
  edtName = new QLineEdit(this);
  edtMoveTel = new QLineEdit(this);
  lblType = new QLabel(this);
  lblUsed = new QLabel(this);
  lblCanCost = new QLabel(this);
  lblTotalSupplement = new QLabel(this);
  lblMoneyIn = new QLabel(this);
  lblMoneyOut = new QLabel(this);
  const std::pair<const char16_t*, QWidget*> cells[] = {
      {u"卡号", edtCardID},       {u"姓名", edtName},          {u"手机", edtMoveTel},  {u"类型", lblType},
      {u"消费金额", lblUsed},     {u"可用余额", lblCanCost},   {u"充值累计", lblTotalSupplement},
      {u"转入金额", lblMoneyIn}, {u"转出金额", lblMoneyOut}};
  int i = 0;
  for (const auto& [caption, w] : cells) {
    // Three caption and widget pairs share a row. For i = 4 (消费金额) the caption lands in row 1,
    // column 2 and its value in row 1, column 3.
    card->addWidget(new QLabel(S(caption), this), i / 3, (i % 3) * 2);
    card->addWidget(w, i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  root->addLayout(card);

  tabs = new QTabWidget(this);
  const QStringList others = OtherPayTypes();
  for (int t = 0; t < 2; ++t) {
    auto* page = new QWidget(tabs);
    auto* g = new QGridLayout(page);
    edtPay[t][0] = new QLineEdit(QStringLiteral("0"), page);
    edtPay[t][1] = new QLineEdit(QStringLiteral("0"), page);
    g->addWidget(new QLabel(S(u"现    金"), page), 0, 0);
    g->addWidget(edtPay[t][0], 0, 1);
    g->addWidget(new QLabel(S(u"银 行 卡"), page), 1, 0);
    g->addWidget(edtPay[t][1], 1, 1);
    for (int k = 0; k < 2; ++k) {
      cbPayType[t][k] = new QComboBox(page);
      // The blank entry at index 0 means that no other pay type is used; the handler below and
      // ReadAmounts both test for an index above 0, so it must stay first.
      cbPayType[t][k]->addItem(QString());
      cbPayType[t][k]->addItems(others);
      // Click focus keeps the combos out of the tab chain, so Enter, which calls focusNextChild,
      // steps over them.
      cbPayType[t][k]->setFocusPolicy(Qt::ClickFocus);
      edtPay[t][2 + k] = new QLineEdit(QStringLiteral("0"), page);
      edtPay[t][2 + k]->setEnabled(false);
      g->addWidget(cbPayType[t][k], 2 + k, 0);
      g->addWidget(edtPay[t][2 + k], 2 + k, 1);
      // t and k are captured by value because the slot runs long after the loops have ended. Going
      // back to the blank entry disables the box but leaves its text, which ReadAmounts then
      // ignores.
      connect(cbPayType[t][k], &QComboBox::currentIndexChanged, this, [this, t, k](int aIndex) {
        edtPay[t][2 + k]->setEnabled(aIndex > 0);
        if (aIndex > 0) edtPay[t][2 + k]->setFocus();
      });
    }
    for (QLineEdit* e : edtPay[t]) {
      e->setMaxLength(15);
      // Recharge boxes accept digits only, so neither a sign nor a decimal point can be typed.
      // Refund boxes take free text, and a bad number there comes to light when it is parsed.
      if (t == 0) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), e));
      e->installEventFilter(this);
    }
    lblTotal[t] = new QLabel(QStringLiteral("0"), page);
    g->addWidget(new QLabel(t == 0 ? S(u"充值合计") : S(u"退款合计"), page), 4, 0);
    g->addWidget(lblTotal[t], 4, 1);
    if (t == 1) {
      lblRemain = new QLabel(QStringLiteral("0"), page);
      g->addWidget(new QLabel(S(u"还需退款："), page), 5, 0);
      g->addWidget(lblRemain, 5, 1);
    }
    tabs->addTab(page, t == 0 ? S(u"充值") : S(u"退款"));
  }
  // textEdited reports typing and not setText, so writing the 0 does not call this slot again.
  // Clearing a box gives a selected 0, and the next key replaces it: typing 5 yields 5 and not 05.
  for (QLineEdit* e : edtPay[0])
    connect(e, &QLineEdit::textEdited, this, [this] {
      for (QLineEdit* box : edtPay[0])
        if (box->text().trimmed().isEmpty() || box->text().trimmed().startsWith(u'-')) {
          box->setText(QStringLiteral("0"));
          box->selectAll();
        }
    });
  connect(edtPay[1][0], &QLineEdit::textEdited, this, [this] { RefundCashChanged(); });
  root->addWidget(tabs);

  grdConsume = new QTableView(this);
  // The model reads the editor's own dataset, which is refilled in place, so ShowCard needs only a
  // Refresh to show another card's rows.
  FConsumeModel = std::make_unique<TDataSetModel>(FEditor->cdsConsume.get());
  FConsumeModel->SetReadOnly(true);
  FConsumeModel->SetColumns({{QStringLiteral("F_EXPENSECARDID"), S(u"消费卡")},
                             {QStringLiteral("F_GOODSNAME"), S(u"项目")},
                             {QStringLiteral("F_AMOUNT"), S(u"数量")},
                             {QStringLiteral("F_OLDSUM"), S(u"金额")},
                             {QStringLiteral("F_WORKERDEDUCT"), S(u"技师")},
                             {QStringLiteral("F_HANDBRANDSHOW"), S(u"手牌")},
                             {QStringLiteral("F_ROOMSHOW"), S(u"房间")},
                             {QStringLiteral("F_PRICE"), S(u"单价")},
                             {QStringLiteral("F_RECEIVABLESUM"), S(u"应收")},
                             {QStringLiteral("F_EXPENSECARDCODE"), S(u"唯一码")},
                             {QStringLiteral("F_RECEIVEID"), S(u"接待单号")}});
  grdConsume->setModel(FConsumeModel.get());
  root->addWidget(grdConsume, 1);
  lblConsumeFooter = new QLabel(S(u"合计:0"), this);
  root->addWidget(lblConsumeFooter);

  auto* bottom = new QHBoxLayout;
  const TReceiptPrintBoxes print = MakeReceiptPrintBoxes(this, SettingsFile, true);
  chkAutoPrint = print.autoPrint;
  edtCopies = print.copies;
  pnlHint = new QLabel(S(u"恭喜,保存成功"), this);
  pnlHint->setVisible(false);
  btnSave = new QPushButton(S(u"保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  btnPreview = new QPushButton(S(u"打印预览(&P)"), this);
  bottom->addWidget(chkAutoPrint);
  bottom->addWidget(edtCopies);
  bottom->addWidget(pnlHint);
  bottom->addStretch();
  for (QPushButton* b : {btnPreview, btnSave, btnReturn}) {
    // QDialog would otherwise let Enter press one of these buttons, while in this window Enter is
    // used to move between boxes.
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);
  for (QLineEdit* e : {edtCardID, edtName, edtMoveTel}) e->installEventFilter(this);

  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnPreview, &QPushButton::clicked, this, [this] { PrintPreviewClick(); });
  // Enter is swallowed by eventFilter, which moves the focus on, so this arrives through the focus
  // loss. Comparing with the loaded F_CARDID avoids loading the same card again each time the box
  // is left, which would also let CardExit move the focus.
  connect(edtCardID, &QLineEdit::editingFinished, this, [this] {
    if (!edtCardID->text().trimmed().isEmpty() && edtCardID->text() != Text(FEditor->cdsExpenseCard.get(), "F_CARDID"))
      CardExit();
  });
  // The type is set first because the calls below show what the editor holds. The consumption rows
  // of the card loaded before are replaced, and since Tab() already gives the new tab, ShowAmounts
  // fills that tab's boxes.
  connect(tabs, &QTabWidget::currentChanged, this, [this] {
    FEditor->SetType(Tab() == 1 ? QStringLiteral("Refund") : QStringLiteral("Supplement"));
    FEditor->cdsConsume->SetData(TConsumeRuleClient().GetInExpenseCardID(QStringLiteral("-1")));
    ApplyTab();
    ShowCard();
    ShowAmounts();
  });
  {
    // Without the blocker, starting on the refund tab would run the slot above and its server call
    // during construction. Starting on tab 0 sends no signal at all, so SetType and ApplyTab are
    // called directly below for both cases.
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(aType == QStringLiteral("Refund") ? 1 : 0);
  }
  FEditor->SetType(aType);
  ApplyTab();
}

TExpenseSupplementForm::~TExpenseSupplementForm() {
  // Silence the edits before anything else goes. The print boxes can still be read on the next
  // line, as child widgets live until the base destructor.
  QuietChildren(this);
  SaveReceiptPrintBoxes({chkAutoPrint, edtCopies}, SettingsFile);
}

// Any index but 1, even the -1 of an empty tab widget, counts as recharge, so the result always
// fits the first dimension of edtPay, cbPayType and lblTotal.
int TExpenseSupplementForm::Tab() const { return tabs->currentIndex() == 1 ? 1 : 0; }

void TExpenseSupplementForm::ApplyTab() {
  const bool refund = Tab() == 1;
  grdConsume->setVisible(refund);
  lblConsumeFooter->setVisible(refund);
  btnPreview->setVisible(refund);
  resize(refund ? 1010 : 730, height());
}

void TExpenseSupplementForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // A window can be shown more than once in its life. The flag keeps a later show from beginning a
  // new record and loading the first card over what has been typed.
  if (FShown) return;
  FShown = true;
  // The record is begun before the card is loaded, so that the load fills the new record.
  FEditor->BeginRecord();
  if (FCardID.isEmpty()) {
    edtCardID->setFocus();
  } else {
    edtCardID->setText(FCardID);
    CardExit(true);
  }
}

// Name and phone are overwritten with the editor's copies, so text typed there survives only if
// ReadAmounts ran before, as it does in SaveClick.
void TExpenseSupplementForm::ShowCard() {
  TClientDataSet* c = FEditor->cdsExpenseCard.get();
  edtCardID->setText(FEditor->edtCardID);
  edtName->setText(FEditor->edtName);
  edtMoveTel->setText(FEditor->edtMoveTel);
  lblType->setText(Text(c, "F_TYPE"));
  lblUsed->setText(MoneyText(Money(c, "F_CURRENTUSEDMONEY")));
  lblCanCost->setText(MoneyText(Money(c, "F_CANCOSTMONEY")));
  lblTotalSupplement->setText(MoneyText(Money(c, "F_SUPPLEMENTTOTALMONEY")));
  lblMoneyIn->setText(MoneyText(Money(c, "F_MoneyIn")));
  lblMoneyOut->setText(MoneyText(Money(c, "F_MoneyOut")));
  FConsumeModel->Refresh();
  // Keeps the part of the footer before the first space: a text "a b c" shows as "a".
  lblConsumeFooter->setText(ConsumeFooterText(FEditor->cdsConsume.get()).section(u' ', 0, 0));
}

void TExpenseSupplementForm::ReadAmounts() {
  const int t = Tab();
  TPayAmounts& a = FEditor->Amounts;
  a.Cash = Amount(edtPay[t][0]);
  a.Bank = Amount(edtPay[t][1]);
  // The amount counts only with a pay type chosen. A box still showing 50 beside a blank combo
  // gives 0, so money without a type never reaches the editor.
  a.Other1 = cbPayType[t][0]->currentIndex() > 0 ? Amount(edtPay[t][2]) : Currency();
  a.Other2 = cbPayType[t][1]->currentIndex() > 0 ? Amount(edtPay[t][3]) : Currency();
  a.Other1Name = cbPayType[t][0]->currentText();
  a.Other2Name = cbPayType[t][1]->currentText();
  FEditor->edtName = edtName->text();
  FEditor->edtMoveTel = edtMoveTel->text();
}

// Writes only the current tab's boxes and leaves the pay type combos as they are. setText does not
// raise textEdited, so this can run inside RefundCashChanged without calling it again.
void TExpenseSupplementForm::ShowAmounts() {
  const int t = Tab();
  const TPayAmounts& a = FEditor->Amounts;
  const Currency values[] = {a.Cash, a.Bank, a.Other1, a.Other2};
  for (int k = 0; k < 4; ++k) edtPay[t][k]->setText(MoneyText(values[k]));
  lblTotal[t]->setText(FEditor->lblTotal.isEmpty() ? QStringLiteral("0") : FEditor->lblTotal);
  lblRemain->setText(FEditor->lblRemain.isEmpty() ? QStringLiteral("0") : FEditor->lblRemain);
}

// Loads the card typed in the box, then puts the focus where the editor asks for it; any other
// Focus value leaves it alone. aByNumber is passed on to LoadCard, and showEvent sets it for a
// card given by the caller.
void TExpenseSupplementForm::CardExit(bool aByNumber) {
  FEditor->edtCardID = edtCardID->text();
  FEditor->LoadCard(aByNumber);
  ShowCard();
  // For a refund, loading a ready card also brings the editor's amounts to the screen. On the
  // recharge tab the boxes keep what was typed.
  if (FEditor->CardReady() && FEditor->IsRefund()) ShowAmounts();
  switch (FEditor->Focus) {
    case TExpenseSupplementEditor::TFocus::Card:
      edtCardID->setFocus();
      edtCardID->selectAll();
      break;
    case TExpenseSupplementEditor::TFocus::Cash:
      edtPay[Tab()][0]->setFocus();
      edtPay[Tab()][0]->selectAll();
      break;
    case TExpenseSupplementEditor::TFocus::Name:
      edtName->setFocus();
      break;
    default:
      break;
  }
}

// Runs on each edit of the refund cash: the boxes go into the editor, it recalculates, and all
// four amounts are shown again.
void TExpenseSupplementForm::RefundCashChanged() {
  if (!AmountsGuarded([this] { ReadAmounts(); })) return;
  FEditor->RefundCashChanged();
  const QString typed = edtPay[1][0]->text();
  ShowAmounts();
  Currency kept;
  // ShowAmounts has just rewritten the box in MoneyText's form, which would disturb someone still
  // typing. If 12.0 was typed and the editor still has 12, the typed text is put back; if the
  // editor changed the cash to another value, that value stays.
  if (Currency::tryParse(typed, &kept) && kept == FEditor->Amounts.Cash) edtPay[1][0]->setText(typed);
}

bool TExpenseSupplementForm::SaveClick() {
  if (!AmountsGuarded([this] { ReadAmounts(); })) return false;
  // With a card loaded, the editor keeps its own number, whatever now stands in the box. With none
  // loaded, the typed text is handed over for Save to judge.
  FEditor->edtCardID = Text(FEditor->cdsExpenseCard.get(), "F_CARDID").isEmpty() ? edtCardID->text()
                                                                                  : FEditor->edtCardID;
  // An emptied box wins over a loaded card: the number is cleared, so the save does not go to a
  // card that is no longer on screen.
  if (edtCardID->text().trimmed().isEmpty()) FEditor->edtCardID.clear();
  const bool refund = FEditor->IsRefund();
  const bool saved = FEditor->Save();
  if (saved) {
    ShowPanelHint(pnlHint, Qt::red, 1000);
    // Empty or non-numeric text converts to 0, which qMax raises to one copy. Printing has to come
    // before the Close below, because a refund receipt is bound to cdsConsume.
    if (chkAutoPrint->isChecked()) PrintReceipt(qMax(1, edtCopies->text().toInt()));
    FEditor->cdsConsume->Close();
  }
  (void)refund;
  ShowCard();
  ShowAmounts();
  // After a success the cursor returns to the card number, ready for the next card. It also goes
  // there when the editor blames the card for a failed save.
  if (saved || FEditor->Focus == TExpenseSupplementEditor::TFocus::Card) edtCardID->setFocus();
  return saved;
}

// Called after the record is saved, so a print error is logged and shown but not passed on;
// SaveClick still returns true.
void TExpenseSupplementForm::PrintReceipt(int aCopies) {
  try {
    TReport report;
    TClientDataSet record;
    // The record is read back by its id, and its stored F_TYPE, not the current tab, selects the
    // template.
    record.SetData(TExpenseSupplementRuleClient().GetByID(FEditor->LastRecordID));
    if (Text(&record, "F_TYPE") == S(u"退款")) {
      report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ExpenseCardConsume.frf"));
      BindRefundReceipt(report);
      report.SetVariable(S(u"操作员"), Variant(Text(&record, "F_USERID")));
      report.SetVariable(S(u"充值总额"), Variant(FEditor->FSupplementTotalMoney));
      report.SetVariable(S(u"退款金额"), Variant(Money(&record, "F_Money")));
    } else {
      report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ExpenseSupplement.frf"));
      report.BindDataSet(QStringLiteral("cdsExpenseSupplement"), &record);
    }
    SetReportShopInfo(report);
    report.Print(aCopies);
  } catch (const std::exception& e) {
    qWarning("expense receipt: %s", e.what());
    AppInfo(S(u"打印消费卡充值退款出错，请检查打印机是否正确！"));
  }
  // Reached after success and failure alike, so the working directory is the application path
  // again whatever the report code did to it.
  QDir::setCurrent(WexoAppPath());
}

void TExpenseSupplementForm::BindRefundReceipt(TReport& aReport) {
  // Works on the editor's own datasets, so it must run before they are bound below. The two lookup
  // tables are passed as null when their modules are not there.
  PrepareRefundReceipt(FEditor->cdsConsume.get(), FEditor->cdsConsumeWorker.get(), BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr,
                       CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr);
  aReport.BindDataSet(QStringLiteral("cdsConsume"), FEditor->cdsConsume.get());
  aReport.BindDataSet(QStringLiteral("cdsConsumeWorker"), FEditor->cdsConsumeWorker.get());
  // Links the worker rows to the consumption rows: a consumption with F_ID 7 goes with the workers
  // whose F_CONSUMEID is 7.
  aReport.SetMasterDetail(QStringLiteral("cdsConsumeWorker"), QStringLiteral("cdsConsume"), QStringLiteral("F_ID"),
                          QStringLiteral("F_CONSUMEID"));
}

void TExpenseSupplementForm::PrintPreviewClick() {
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ExpenseCardConsume.frf"));
    BindRefundReceipt(report);
    // Nothing has been saved at this point, so the operator is the logged-in user and both totals
    // are zero, where PrintReceipt takes them from the record and the editor.
    report.SetVariable(S(u"操作员"), Variant(LoginUserName));
    report.SetVariable(S(u"充值总额"), Variant(Currency()));
    report.SetVariable(S(u"退款金额"), Variant(Currency()));
    SetReportShopInfo(report);
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(S(u"打印消费卡充值退款出错，请检查打印机是否正确！"));
  }
  QDir::setCurrent(WexoAppPath());
}

bool TExpenseSupplementForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter acts like Tab in the filtered boxes. Returning true stops the key there, so neither the
  // edit nor the dialog handles it a second time.
  if (IsEnterPress(aEvent)) {
    focusNextChild();
    return true;
  }
  // Leaving an amount box of the current tab brings the totals up to date. On a bad number the
  // totals stay as they were, and the event still goes on to the base class so that the edit
  // finishes its own focus handling.
  if (aEvent->type() == QEvent::FocusOut) {
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 4; ++k)
        if (aWatched == edtPay[t][k] && t == Tab()) {
          if (!AmountsGuarded([this] { ReadAmounts(); })) return QDialog::eventFilter(aWatched, aEvent);
          FEditor->BuildPayTypeText();
          lblTotal[t]->setText(FEditor->lblTotal);
          if (t == 1) lblRemain->setText(FEditor->lblRemain);
          // The bank card box is the last one in the usual round, so leaving it leads to Save; the
          // two other boxes get the focus when their pay type is picked.
          if (k == 1) btnSave->setFocus();
        }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

// ---- TExpenseSupplementBrowseForm ---------------------------------------------

TExpenseSupplementBrowseForm::TExpenseSupplementBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FList(std::make_unique<TExpenseSupplementList>()) {
  setObjectName(QStringLiteral("ExpenseSupplementBrowseForm"));
  setWindowTitle(S(u"消费卡充值/退卡浏览"));
  auto* root = new QVBoxLayout(this);
  tabType = new QTabWidget(this);
  tabType->addTab(new QWidget(tabType), S(u"充值"));
  tabType->addTab(new QWidget(tabType), S(u"退卡"));
  // The pages are empty and the height is cut to the tab bar, since one grid below serves both
  // tabs.
  tabType->setMaximumHeight(30);
  root->addWidget(tabType);
  auto* top = new QHBoxLayout;
  clcbShop = new TCheckComboBox(this);
  FillShopCheckCombo(clcbShop);
  cbPreset = new QComboBox(this);
  const QStringList presets = QuickReportPeriodChoices(UserPopedom);
  cbPreset->addItems(presets);
  // A user with no periods to choose from gets a disabled combo, and the dates come from the two
  // boxes alone.
  cbPreset->setEnabled(!presets.isEmpty());
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  // The whole date and time stays readable in each box.
  for (QLineEdit* e : {edtStart, edtEnd})
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:000")) + 12);
  btnRefresh = new QPushButton(S(u"刷新(&F)"), this);
  top->addWidget(new QLabel(S(u"店号"), this));
  top->addWidget(clcbShop);
  top->addWidget(cbPreset);
  top->addWidget(new QLabel(S(u"从"), this));
  top->addWidget(edtStart);
  top->addWidget(new QLabel(S(u"到"), this));
  top->addWidget(edtEnd);
  top->addWidget(btnRefresh);
  root->addLayout(top);

  // Must come before the columns are built, because PayTypeColumns depends on the names given
  // here.
  FList->SetPayTypes(AllPayTypes());
  grdList = new QTableView(this);
  grdList->setObjectName(QStringLiteral("grdExpenseSupplement"));
  FModel = std::make_unique<TDataSetModel>(FList->Rows());
  FModel->SetReadOnly(true);
  std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral("F_ID"), S(u"编号")},          {QStringLiteral("F_ExpenseCardID"), S(u"消费卡")},
      {QStringLiteral("F_TYPE"), S(u"类型")},        {QStringLiteral("F_MONEY"), S(u"金额")},
      {QStringLiteral("F_PAYTYPE"), S(u"付款方式")}, {QStringLiteral("F_DATETIME"), S(u"操作时间")},
      {QStringLiteral("F_USERID"), S(u"操作员")},    {QStringLiteral("F_SHOPID"), S(u"店号")},
      {QStringLiteral("F_REMARK"), S(u"备注")}};
  // Nine fixed columns come first, so the pay types start at index 9; with two of them, columns 9
  // and 10 get the width of 70 below.
  const int firstPayType = int(columns.size());
  for (const QString& t : FList->PayTypeColumns()) columns.emplace_back(t, t);
  FModel->SetColumns(columns);
  grdList->setModel(FModel.get());
  for (int c = firstPayType; c < int(columns.size()); ++c) grdList->setColumnWidth(c, 70);
  grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Reprint and ChangePayType work on the current record of Rows(), so the row selected in the
  // grid has to become the dataset's current one.
  new TDataSetSelectionSync(grdList, FModel.get());
  FMenu = new TcxGridMenuPool(grdList, true, true, this);
  root->addWidget(grdList, 1);
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  actChangePayType = menu->addAction(S(u"修改付款方式"), this, [this] { ChangePayType(); });
  actChangePayType->setVisible(HasPopedom(207));
  actReprintSupplement = menu->addAction(S(u"充值补打"), this, [this] { Reprint(); });
  actReprintRefund = menu->addAction(S(u"退款补打"), this, [this] { Reprint(); });
  // Matches the starting tab 0. Both reprint actions call the same Reprint, which picks its
  // template by tab, so only their visibility has to follow the tab.
  actReprintRefund->setVisible(false);

  auto* bottom = new QHBoxLayout;
  lblFooter = new QLabel(this);
  btnAdd = new QPushButton(S(u"新增充值(&A)"), this);
  btnRefund = new QPushButton(S(u"退卡(&E)"), this);
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  bottom->addWidget(lblFooter);
  bottom->addStretch();
  for (QPushButton* b : {btnAdd, btnRefund, btnReturn}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);
  resize(1000, 600);
  setWindowState(windowState() | Qt::WindowMaximized);

  // Fills the dates before the signals are connected, so that opening the window loads the list
  // once, at the end of the constructor, and not twice.
  PresetChanged(0);
  connect(cbPreset, &QComboBox::currentIndexChanged, this, [this](int i) {
    PresetChanged(i);
    LoadData();
  });
  connect(tabType, &QTabWidget::currentChanged, this, [this](int i) {
    actReprintSupplement->setVisible(i == 0);
    actReprintRefund->setVisible(i == 1);
    LoadData();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* b : {btnAdd, btnRefund})
    connect(b, &QPushButton::clicked, this, [this, b] {
      {
        // The inner block ends the dialog's life, and with it the saving of its print settings,
        // before the list is loaded again. The reload happens whatever the dialog's result, since
        // several records may have been saved in one visit.
        TExpenseSupplementForm form(this, b == btnAdd ? QStringLiteral("Supplement") : QStringLiteral("Refund"));
        form.exec();
      }
      LoadData();
    });
  LoadData();
}

TExpenseSupplementBrowseForm::~TExpenseSupplementBrowseForm() = default;

// Only writes the two boxes. LoadData reads their text, so a period can be adjusted by hand after
// a preset was chosen.
void TExpenseSupplementBrowseForm::PresetChanged(int aIndex) {
  const TQuickPeriod p =
      QuickReportPeriod(aIndex, SystemParameter.BusinessStartTime, SystemParameter.BusinessEndTime, TDateTime::Now());
  edtStart->setText(p.Start.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")));
  edtEnd->setText(p.End.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")));
}

void TExpenseSupplementBrowseForm::LoadData() {
  // The second tab is captioned 退卡 while its records are asked for as 退款, so the caption cannot
  // serve as the filter.
  FList->Load(edtStart->text().trimmed(), edtEnd->text().trimmed(), tabType->currentIndex() == 1 ? S(u"退款") : S(u"充值"),
              TAppInfo::GetShopID(clcbShop));
  FModel->Refresh();
  Currency sum;
  const QStringList types = FList->PayTypeColumns();
  std::vector<Currency> byType(size_t(types.size()));
  int n = 0;
  TClientDataSet walk;
  // The totals are counted on a clone, which leaves the current record of the grid's dataset where
  // it is.
  walk.CloneCursor(FList->Rows(), true);
  for (walk.First(); !walk.Eof(); walk.Next(), ++n) {
    sum += Currency::fromDouble(walk.FieldByName(QStringLiteral("F_MONEY"))->AsFloat());
    // A pay type without a field in the rows adds nothing and shows zero. Rows of 100 and 50 paid
    // by two different types give a count of 2, a sum of 150, and 100 and 50 under their types.
    for (qsizetype i = 0; i < types.size(); ++i)
      if (const TField* f = walk.FindField(types[i])) byType[size_t(i)] += Currency::fromDouble(f->AsFloat());
  }
  QString footer = S(u"数量：") + QString::number(n) + S(u"  金额:") + MoneyText(sum);
  for (qsizetype i = 0; i < types.size(); ++i) footer += S(u"  ") + types[i] + u':' + MoneyText(byType[size_t(i)]);
  lblFooter->setText(footer);
}

void TExpenseSupplementBrowseForm::Reprint() {
  // With no current record there is nothing to reprint, and the method ends silently.
  if (!Row(FList->Rows())) return;
  const QString id = Text(FList->Rows(), "F_ID");
  try {
    TClientDataSet record;
    record.SetData(TExpenseSupplementRuleClient().GetByID(id));
    TReport report;
    report.LoadFromFile(WexoAppPath() + (tabType->currentIndex() == 1 ? QStringLiteral("Report/ExpenseRefund.frf")
                                                                       : QStringLiteral("Report/ExpenseSupplement.frf")));
    report.BindDataSet(QStringLiteral("cdsExpenseSupplement"), &record);
    SetReportShopInfo(report);
    if (ShopParameter.IsUseReportPrintCount) {
      // The log call comes before the preview opens, and its return value is the print count. A
      // result of 2 puts 第2次打印 on the receipt; at 1, or in a template without that memo, nothing
      // is added.
      const int n = TReportPrintRuleClient().AddPrintLog(CurrentShopID, QStringLiteral("SupplentID"), QString(), id, LoginUserName);
      if (n > 1 && report.HasMemo(QStringLiteral("PrintCount")))
        report.SetMemoText(QStringLiteral("PrintCount"), S(u"第") + QString::number(n) + S(u"次打印"));
    }
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(S(u"打印消费卡充值退款出错，请检查打印机是否正确！"));
  }
  QDir::setCurrent(WexoAppPath());
}

void TExpenseSupplementBrowseForm::ChangePayType() {
  TClientDataSet* r = FList->Rows();
  if (!Row(r)) return;
  // More than one [ means that several pay types share the record, and a single new type could not
  // replace them. 现金[100]银行卡[50] is refused, 现金[100] goes through.
  if (Text(r, "F_PAYTYPE").count(u'[') > 1) {
    AppInfo(S(u"不允许修改多种付款方式的记录！"));
    return;
  }
  const QString chosen = ShowChangeCheckoutType(this, S(u"消费卡:") + Text(r, "F_ExpenseCardID"),
                                                QString::number(r->FieldByName(QStringLiteral("F_MONEY"))->AsFloat()),
                                                Text(r, "F_PAYTYPE"));
  // An empty answer means that no type was chosen, and the record stays untouched.
  if (chosen.isEmpty()) return;
  FList->ChangePayType(chosen);
  FModel->Refresh();
}
