/*
 * Moves money from one consumption card to another and lists the transfers already made. The
 * transfer dialog holds no rules itself: it copies typed text into its editor object, lets the
 * editor load cards, check the amount and save, then redraws from the editor and puts the focus
 * where the editor asks. The list window asks the server for rows by time range and shop, totals
 * them in a footer, and opens the transfer dialog, reloading when it closes. Both print through
 * the same report template, the dialog straight after a save and the list as a preview.
 */
#include "storedvalue/expensecards/forms/expense_card_money_change_form.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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
#include "platform/message_box_host.h"
#include "proxies/members/expense_card_money_change_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "storedvalue/expensecards/expense_card_texts.h"
#include "storedvalue/expensecards/forms/expense_supplement_form.h"
#include "storedvalue/expensecards/forms/receipt_print_boxes.h"

using namespace cardfields;
using namespace expensecards;

namespace {
// The constructor reads the print options from this path and the destructor writes them back, so
// both must use the same one.
const QString ChangeSettings = QStringLiteral("GridIni/ExpenseCardChangeForm.Ini");
// Same order as the captions in the constructor and as lblOut and lblIn. Index 3 is the money
// field, which ShowCards formats differently, so a reordering has to be made in all of these
// places.
const char* const CardValues[] = {"F_NAME", "F_MOVETEL", "F_TYPE", "F_CANCOSTMONEY", "F_STATE"};
}  // namespace

// Builds the widgets first, then resets the editor and draws from it, so the first display comes
// from the editor's state and not from the texts given to the boxes here.
TExpenseCardMoneyChangeForm::TExpenseCardMoneyChangeForm(QWidget* aOwner)
    : QDialog(aOwner), FEditor(std::make_unique<TExpenseCardMoneyChangeEditor>()) {
  setObjectName(QStringLiteral("ExpenseCardMoneyChangeForm"));
  setWindowTitle(S(u"消费卡转卡"));
  auto* root = new QVBoxLayout(this);
  const char16_t* captions[] = {u"姓名", u"手机", u"类型", u"可用金额", u"状态"};
  // Side 0 is the card that pays and side 1 the card that receives; the two boxes differ just in
  // captions, names and the members they fill.
  for (int side = 0; side < 2; ++side) {
    auto* box = new QGroupBox(side == 0 ? S(u"转出卡信息") : S(u"转入卡信息"), this);
    auto* g = new QGridLayout(box);
    QLineEdit* edit = new QLineEdit(box);
    (side == 0 ? edtOutCardID : edtInCardID) = edit;
    edit->setObjectName(side == 0 ? QStringLiteral("edtOutCardID") : QStringLiteral("edtInCardID"));
    g->addWidget(new QLabel(side == 0 ? S(u"转出卡号") : S(u"转入卡号"), box), 0, 0);
    g->addWidget(edit, 0, 1);
    for (int k = 0; k < 5; ++k) {
      // A reference to the array slot itself, so the assignment below stores the new label in
      // lblOut or lblIn and not in a local copy.
      QLabel*& value = side == 0 ? lblOut[k] : lblIn[k];
      value = new QLabel(box);
      g->addWidget(new QLabel(S(captions[k]), box), 1 + k, 0);
      g->addWidget(value, 1 + k, 1);
    }
    root->addWidget(box);
  }
  auto* money = new QGridLayout;
  edtMoney = new QLineEdit(QStringLiteral("0"), this);
  edtRemark = new QLineEdit(this);
  money->addWidget(new QLabel(S(u"转入金额"), this), 0, 0);
  money->addWidget(edtMoney, 0, 1);
  money->addWidget(new QLabel(S(u"备注"), this), 1, 0);
  money->addWidget(edtRemark, 1, 1);
  root->addLayout(money);
  auto* bottom = new QHBoxLayout;
  const TReceiptPrintBoxes print = MakeReceiptPrintBoxes(this, ChangeSettings, false);
  chkAutoPrint = print.autoPrint;
  edtCopies = print.copies;
  pnlHint = new QLabel(S(u"恭喜,保存成功"), this);
  pnlHint->setVisible(false);
  btnSave = new QPushButton(S(u"保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  bottom->addWidget(chkAutoPrint);
  bottom->addWidget(edtCopies);
  bottom->addWidget(pnlHint);
  bottom->addStretch();
  for (QPushButton* b : {btnSave, btnReturn}) {
    // In a QDialog push buttons are auto-default, so Enter could press one of them. Enter is used
    // here to step through the inputs.
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);
  // All four inputs share one filter. The remark box needs it just for the Enter key, as it has no
  // check on leaving.
  for (QLineEdit* e : {edtOutCardID, edtInCardID, edtMoney, edtRemark}) e->installEventFilter(this);
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  FEditor->Reset();
  ShowCards();
}

// The child widgets still exist while this body runs, since Qt deletes them later in the base
// destructor; that is why the print boxes can still be read here.
TExpenseCardMoneyChangeForm::~TExpenseCardMoneyChangeForm() {
  QuietChildren(this);
  SaveReceiptPrintBoxes({chkAutoPrint, edtCopies}, ChangeSettings);
}

// Redraws both cards and the four inputs from the editor. The inputs are overwritten too, so
// SaveClick hands over all four before it can get here.
void TExpenseCardMoneyChangeForm::ShowCards() {
  for (int k = 0; k < 5; ++k) {
    // Row 3 is F_CANCOSTMONEY, read as money and formatted by MoneyText; the other four rows are
    // plain text.
    const bool money = k == 3;
    lblOut[k]->setText(money ? MoneyText(Money(FEditor->cdsOutCard.get(), CardValues[k])) : Text(FEditor->cdsOutCard.get(), CardValues[k]));
    lblIn[k]->setText(money ? MoneyText(Money(FEditor->cdsInCard.get(), CardValues[k])) : Text(FEditor->cdsInCard.get(), CardValues[k]));
  }
  edtOutCardID->setText(FEditor->edtOutCardID);
  edtInCardID->setText(FEditor->edtInCardID);
  edtMoney->setText(FEditor->edtMoney);
  edtRemark->setText(FEditor->edtRemark);
}

// Turns the editor's Focus value into a widget. For a value other than the three tested, the focus
// stays where it is.
void TExpenseCardMoneyChangeForm::ApplyFocus() {
  using F = TExpenseCardMoneyChangeEditor::TFocus;
  QLineEdit* target = FEditor->Focus == F::OutCard ? edtOutCardID
                      : FEditor->Focus == F::InCard ? edtInCardID
                      : FEditor->Focus == F::Money  ? edtMoney
                                                    : nullptr;
  if (target) {
    target->setFocus();
    // Selected so that the next keystroke replaces the refused entry.
    target->selectAll();
  }
}

// Runs when the box loses focus. The text goes to the editor first, because LoadOutCard takes no
// argument and works from the editor's own copy.
void TExpenseCardMoneyChangeForm::OutCardExit() {
  FEditor->edtOutCardID = edtOutCardID->text();
  // A blank or all-space box is let go without a lookup, so the user can pass through it freely.
  if (FEditor->edtOutCardID.trimmed().isEmpty()) return;
  const bool ok = FEditor->LoadOutCard();
  // Has to come before ApplyFocus: setText drops a selection, so redrawing afterwards would undo
  // the selectAll.
  ShowCards();
  if (!ok) ApplyFocus();
}

// The receiving card's counterpart of OutCardExit, with the same order of steps.
void TExpenseCardMoneyChangeForm::InCardExit() {
  FEditor->edtInCardID = edtInCardID->text();
  if (FEditor->edtInCardID.trimmed().isEmpty()) return;
  const bool ok = FEditor->LoadInCard();
  ShowCards();
  if (!ok) ApplyFocus();
}

// The editor judges the amount. When it refuses, its own version of the text is put back in the
// box before the focus returns there; when it accepts, the box is left as typed.
void TExpenseCardMoneyChangeForm::MoneyExit() {
  FEditor->edtMoney = edtMoney->text();
  if (!FEditor->MoneyExit()) {
    edtMoney->setText(FEditor->edtMoney);
    ApplyFocus();
  }
}

// Returns true once the transfer is saved, even if printing then fails. A refused save leaves the
// dialog on the entry the editor points to.
bool TExpenseCardMoneyChangeForm::SaveClick() {
  FEditor->edtOutCardID = edtOutCardID->text();
  FEditor->edtInCardID = edtInCardID->text();
  FEditor->edtMoney = edtMoney->text();
  // The exit handlers don't cover the remark, so this is where it reaches the editor. The other
  // three are taken again because a save can start without the focus leaving a box, for example
  // through the button's shortcut.
  FEditor->edtRemark = edtRemark->text();
  if (!FEditor->Save()) {
    ShowCards();
    ApplyFocus();
    return false;
  }
  ShowPanelHint(pnlHint, Qt::red, 1000);
  if (chkAutoPrint->isChecked()) {
    try {
      TReport report;
      report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ExpenseCardMoneyChange.frf"));
      // The report reads the editor's own dataset, so FEditor->Reset() has to wait until printing
      // is over.
      report.BindDataSet(QStringLiteral("cdsExpenseCardMoneyChange"), FEditor->cdsExpenseCardMoneyChange.get());
      SetReportShopInfo(report);
      // Text that isn't a number converts to 0, and qMax lifts it to one copy: an empty box prints
      // 1, "3" prints 3.
      report.Print(qMax(1, edtCopies->text().toInt()));
    } catch (const std::exception&) {
      // The transfer is already saved at this point, so the failure is just reported and the
      // dialog goes on to the next entry.
      AppInfo(S(u"打印消费卡转卡出错，请检查打印机是否正确！"));
    }
    // Placed after the catch, so the process-wide working directory is the program folder again
    // whether or not printing worked.
    QDir::setCurrent(WexoAppPath());
  }
  FEditor->Reset();
  ShowCards();
  // Comes after the reset and redraw: moving the focus can fire an exit handler, which then picks
  // up the reset text and not that of the transfer just saved.
  edtOutCardID->setFocus();
  return true;
}

// Enter moves to the next widget and is swallowed, so neither the box nor the dialog acts on it. A
// loss of focus runs the matching exit handler.
bool TExpenseCardMoneyChangeForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (IsEnterPress(aEvent)) {
    focusNextChild();
    return true;
  }
  if (aEvent->type() == QEvent::FocusOut) {
    if (aWatched == edtOutCardID) OutCardExit();
    else if (aWatched == edtInCardID) InCardExit();
    else if (aWatched == edtMoney) MoneyExit();
  }
  // Focus events are still passed on, because the line edit has its own work to do when it loses
  // the focus.
  return QDialog::eventFilter(aWatched, aEvent);
}

// ---- TExpenseCardMoneyChangeBrowseForm -------------------------------------------

TExpenseCardMoneyChangeBrowseForm::TExpenseCardMoneyChangeBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardMoneyChange"))) {
  setObjectName(QStringLiteral("ExpenseCardMoneyChangeBrowseForm"));
  setWindowTitle(S(u"消费卡转卡浏览"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  clcbShop = new TCheckComboBox(this);
  FillShopCheckCombo(clcbShop);
  // Without right 23 the shop choice stays as FillShopCheckCombo left it, and LoadData queries
  // with that.
  clcbShop->setEnabled(HasPopedom(23));
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  // The whole date and time stays readable in each box.
  for (QLineEdit* e : {edtStart, edtEnd})
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:000")) + 12);
  btnChange = new QPushButton(S(u"转卡(&M)"), this);
  btnChange->setEnabled(HasPopedom(117));
  btnRefresh = new QPushButton(S(u"刷新(&F)"), this);
  btnSetup = new QPushButton(S(u"设置(&S)"), this);
  btnExport = new QPushButton(S(u"导出&Excel"), this);
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  top->addWidget(new QLabel(S(u"店号"), this));
  top->addWidget(clcbShop);
  top->addWidget(new QLabel(S(u"从"), this));
  top->addWidget(edtStart);
  top->addWidget(new QLabel(S(u"到"), this));
  top->addWidget(edtEnd);
  top->addStretch();
  // The buttons on a row of their own: the whole bar fits a 1024-wide screen.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {btnChange, btnRefresh, btnSetup, btnExport, btnReturn}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  root->addLayout(top);
  root->addLayout(buttons);
  grdList = new QTableView(this);
  grdList->setObjectName(QStringLiteral("grdExpenseCardMoneyChange"));
  FModel = std::make_unique<TDataSetModel>(FRows.get());
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), S(u"编号")},
                      {QStringLiteral("F_OUTCARDID"), S(u"转出消费卡号")},
                      {QStringLiteral("F_INCARDID"), S(u"转入消费卡号")},
                      {QStringLiteral("F_MONEY"), S(u"转卡金额")},
                      {QStringLiteral("F_DATETIME"), S(u"操作时间")},
                      {QStringLiteral("F_USERID"), S(u"操作员")},
                      {QStringLiteral("F_OUTCANCOSTMONEY"), S(u"转出卡转出前可用金额")},
                      {QStringLiteral("F_INCANCOSTMONEY"), S(u"转入卡转入前可用金额")},
                      {QStringLiteral("F_SHOPID"), S(u"店号")},
                      {QStringLiteral("F_REMARK"), S(u"备注")}});
  grdList->setModel(FModel.get());
  grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grdList, FModel.get());
  // Parented to the form, so it needs no delete. ExportExcel also writes the file through it.
  FMenu = new TcxGridMenuPool(grdList, true, true, this);
  FMenu->SetIniName(QStringLiteral("ExpenseCardMoneyChangeBrowseForm"));
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  menu->addAction(S(u"导出Excel"), this, [this] { ExportExcel(); });
  menu->addAction(S(u"单据补打"), this, [this] { Reprint(); });
  menu->addAction(S(u"设置"));
  root->addWidget(grdList, 1);
  lblFooter = new QLabel(S(u"合计:0"), this);
  root->addWidget(lblFooter);
  resize(1000, 600);

  // One month before the business date to its end.
  const QString s = SystemParameter.BusinessStartTime, e = SystemParameter.BusinessEndTime;
  // The range is built from the business day, which need not be the calendar date when business
  // hours run past midnight.
  const TDateTime day = BusinessDayDate(s, e, TDateTime::Now());
  const QString startTime = s.isEmpty() ? QStringLiteral("00:00:00") : s;
  const QString endTime = e.isEmpty() ? QStringLiteral("23:59:59") : e;
  edtStart->setText(day.IncMonth(-1).FormatDateTime(QStringLiteral("yyyy-mm-dd")) + u' ' + startTime);
  // When the hours cross midnight, the closing time belongs to the following day. With hours
  // 08:00:00 to 02:00:00 the range ends at 02:00:00 on the day after the business day; without a
  // crossing it ends on the business day itself.
  edtEnd->setText((BusinessDayCrossing(s, e) ? day.IncDay(1) : day).FormatDateTime(QStringLiteral("yyyy-mm-dd")) + u' ' +
                  endTime);
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { ExportExcel(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnChange, &QPushButton::clicked, this, [this] {
    {
      // The inner block destroys the dialog before the reload, so its print options are written
      // back first. The result of exec() is ignored because the dialog stays open after each save
      // and is closed by reject, even when transfers were made.
      TExpenseCardMoneyChangeForm form(this);
      form.exec();
    }
    LoadData();
  });
  connect(btnSetup, &QPushButton::clicked, this, [this] { ChooseColumns(); });
  // Last, because it reads the time range and shop boxes filled above.
  LoadData();
}

TExpenseCardMoneyChangeBrowseForm::~TExpenseCardMoneyChangeBrowseForm() = default;

// Replaces the rows with those in the chosen range and recounts the footer. The times go to the
// server as typed, apart from trimming; nothing here checks their format.
void TExpenseCardMoneyChangeBrowseForm::LoadData() {
  FRows->SetData(TExpenseCardMoneyChangeRuleClient().GetBetweenDate(edtStart->text().trimmed(), edtEnd->text().trimmed(),
                                                                   TAppInfo::GetShopID(clcbShop)));
  FModel->Refresh();
  Currency sum;
  int n = 0;
  TClientDataSet walk;
  // A cloned cursor shares the rows but has its own position, so adding up doesn't move the
  // current row of FRows, which Reprint depends on.
  walk.CloneCursor(FRows.get(), true);
  // The count rises with each step of the cursor, so an empty result gives 0.
  for (walk.First(); !walk.Eof(); walk.Next(), ++n) sum += Money(&walk, "F_Money");
  lblFooter->setText(S(u"合计:") + QString::number(n) + S(u"  转卡金额:") + MoneyText(sum));
}

// Offers one tick box per grid column, set from what is visible now, and applies the choice on OK
// alone.
void TExpenseCardMoneyChangeBrowseForm::ChooseColumns() {
  QDialog panel(this);
  panel.setObjectName(QStringLiteral("pnlColumns"));
  panel.setWindowTitle(S(u"请选择要查看/打印的列"));
  auto* v = new QVBoxLayout(&panel);
  v->addWidget(new QLabel(S(u"请选择要查看/打印的列"), &panel));
  auto* g = new QGridLayout;
  std::vector<QCheckBox*> boxes;
  const int columns = grdList->model()->columnCount();
  for (int c = 0; c < columns; ++c) {
    auto* box = new QCheckBox(grdList->model()->headerData(c, Qt::Horizontal).toString(), &panel);
    box->setChecked(!grdList->isColumnHidden(c));
    // Three boxes to a row: column 7 lands in row 2, position 1, both counted from 0, and ten
    // columns fill four rows.
    g->addWidget(box, c / 3, c % 3);
    // Kept in column order, so the index of a box is also its column number when the choice is
    // applied.
    boxes.push_back(box);
  }
  v->addLayout(g);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(S(u"确定"), &panel);
  auto* cancel = new QPushButton(S(u"取消"), &panel);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
  connect(ok, &QPushButton::clicked, &panel, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &panel, &QDialog::reject);
  // Cancel or closing the panel leaves the grid as it was.
  if (panel.exec() != QDialog::Accepted) return;
  // The boxes belong to the panel, which lives until this function returns, so they can still be
  // read after exec().
  for (int c = 0; c < columns; ++c) grdList->setColumnHidden(c, !boxes[size_t(c)]->isChecked());
}

void TExpenseCardMoneyChangeBrowseForm::ExportExcel() {
  const QString file = TMessageBoxHost::Current().SaveFileName(this, S(u"导出Excel"), S(u"转换卡.xls"),
                                                               S(u"Excel文件(*.xls)|*.xls"));
  // An empty name means no file was chosen, so nothing is written and no message appears.
  if (!file.isEmpty()) {
    QString error;
    if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
  }
  // Done after a cancel as well, since a file dialog can change the working directory by itself.
  QDir::setCurrent(WexoAppPath());
}

void TExpenseCardMoneyChangeBrowseForm::Reprint() {
  // With no current row, as in an empty list, there is nothing to print.
  if (!Row(FRows.get())) return;
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ExpenseCardMoneyChange.frf"));
    // The template is the one SaveClick prints, so the dataset must be bound under the same name
    // there and here.
    report.BindDataSet(QStringLiteral("cdsExpenseCardMoneyChange"), FRows.get());
    SetReportShopInfo(report);
    // The report is a local object, so it exists just until this block ends; the preview must be
    // finished with it by then.
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(S(u"打印消费卡转卡出错，请检查打印机是否正确！"));
  }
  QDir::setCurrent(WexoAppPath());
}
