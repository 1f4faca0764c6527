/*
 * Builds the dialog for creating a batch of member cards with one shared recharge, and moves
 * values between its boxes and FBatch, which holds the input and does the saving. Choosing a card
 * type fills FBatch.Input first, and ShowRecharge then copies it to the boxes and the timed-item
 * table. Saving runs the other way: ReadInput copies the boxes back into FBatch.Input, and
 * FBatch.Save runs only if that succeeds. The card prefix, the length and the numbers to skip
 * outlive the dialog in an ini file, read at the end of the constructor and written by the
 * destructor.
 */
#include "members/forms/member_batch_form.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"

namespace {

// The constructor and StoreSettings both take the path from here, so what one writes the other
// finds. It hangs on the application's folder, not on the current directory.
QString BatchSettingsFile() { return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/cxpsBatch.ini")); }

// The parent widget owns the edit and deletes it, so the form's pointers are never freed by hand.
QLineEdit* BatchEdit(QWidget* aOwner, const QString& aName, const QString& aText = QString()) {
  auto* e = new QLineEdit(aText, aOwner);
  e->setObjectName(aName);
  return e;
}

}  // namespace

TBatchMemberSupplemenTForm::TBatchMemberSupplemenTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("BatchMemberSupplemenTForm"));
  setWindowTitle(QStringLiteral(u"批量新增充值"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  root->addLayout(top);
  edtPrefix = BatchEdit(this, QStringLiteral("edtPrefix"));
  edtLength = BatchEdit(this, QStringLiteral("edtLength"));
  edtStart = BatchEdit(this, QStringLiteral("edtStart"));
  edtAmount = BatchEdit(this, QStringLiteral("edtAmount"));
  int row = 0;
  // Two label-and-edit pairs share a grid row: pair 3 (数量) goes to row 3 / 2 = 1, with its label
  // in column 2 and its edit in column 3.
  for (auto [label, edit] : {std::pair{u"卡号前缀", edtPrefix}, std::pair{u"卡号长度", edtLength},
                             std::pair{u"起始编号", edtStart}, std::pair{u"数量", edtAmount}}) {
    top->addWidget(new QLabel(QString::fromUtf16(label), this), row / 2, (row % 2) * 2);
    top->addWidget(edit, row / 2, (row % 2) * 2 + 1);
    ++row;
  }
  auto* skips = new QHBoxLayout;
  skips->addWidget(new QLabel(QStringLiteral(u"跳过的数字"), this));
  // Object names count from 1 while the vector counts from 0, so edtSkipDigit1 is
  // edtSkipDigits[0]. The ini keys SkipDigit1 to SkipDigit5 use the same numbering.
  for (int i = 0; i < 5; ++i) {
    edtSkipDigits.push_back(BatchEdit(this, QStringLiteral("edtSkipDigit%1").arg(i + 1)));
    skips->addWidget(edtSkipDigits.back());
  }
  top->addLayout(skips, 2, 0, 1, 4);
  auto* endings = new QHBoxLayout;
  endings->addWidget(new QLabel(QStringLiteral(u"跳过的尾数"), this));
  for (int i = 0; i < 5; ++i) {
    edtSkipEndings.push_back(BatchEdit(this, QStringLiteral("edtSkipEnding%1").arg(i + 1)));
    endings->addWidget(edtSkipEndings.back());
  }
  top->addLayout(endings, 3, 0, 1, 4);
  edtName = BatchEdit(this, QStringLiteral("edtName"));
  edtName->setToolTip(QStringLiteral(u"如果姓名不填，则默认以卡号作为姓名"));
  edtRemark = BatchEdit(this, QStringLiteral("edtRemark"));
  top->addWidget(new QLabel(QStringLiteral(u"姓   名"), this), 4, 0);
  top->addWidget(edtName, 4, 1);
  top->addWidget(new QLabel(QStringLiteral(u"如果姓名不填，则默认以卡号作为姓名"), this), 4, 2, 1, 2);
  top->addWidget(new QLabel(QStringLiteral(u"备   注"), this), 5, 0);
  top->addWidget(edtRemark, 5, 1, 1, 3);

  tabs = new QTabWidget(this);
  root->addWidget(tabs, 1);
  auto* recharge = new QWidget(tabs);
  auto* grid = new QGridLayout(recharge);
  edtMoney = BatchEdit(recharge, QStringLiteral("edtMoney"));
  edtCanCostMoney = BatchEdit(recharge, QStringLiteral("edtCanCostMoney"));
  lcbCardType = new QComboBox(recharge);
  lcbCardType->setObjectName(QStringLiteral("lcbCardType"));
  cbbPayType = new QComboBox(recharge);
  cbbPayType->setObjectName(QStringLiteral("cbbPayType"));
  edtStartDate = BatchEdit(recharge, QStringLiteral("edtStartDate"));
  edtEndDate = BatchEdit(recharge, QStringLiteral("edtEndDate"));
  for (QLineEdit* e : {edtStartDate, edtEndDate}) e->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
  edtCreditMoney = BatchEdit(recharge, QStringLiteral("edtCreditMoney"), QStringLiteral("0"));
  edtPresentMoney = BatchEdit(recharge, QStringLiteral("edtPresentMoney"), QStringLiteral("0"));
  grid->addWidget(new QLabel(QStringLiteral(u"充值金额"), recharge), 0, 0);
  grid->addWidget(edtMoney, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"可消费金额"), recharge), 0, 2);
  grid->addWidget(edtCanCostMoney, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"卡 类 型"), recharge), 1, 0);
  grid->addWidget(lcbCardType, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"充值类型"), recharge), 1, 2);
  grid->addWidget(cbbPayType, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"开始日期"), recharge), 2, 0);
  grid->addWidget(edtStartDate, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"结束日期"), recharge), 2, 2);
  grid->addWidget(edtEndDate, 2, 3);
  // The names, the visibility flags and the object names are parallel lists joined by index.
  // ShowRecharge and ReadInput rely on the same order (goods, serve, goods 1, serve 1, 2, 3) when
  // they go through edtRebates, so a change of order has to be made in all of them.
  const QStringList names = TBatchMemberSupplement::RebateNames();
  const bool shown[] = {true,
                        SystemParameter.ShowGTServe,
                        SystemParameter.ShowGTGoods1,
                        SystemParameter.ShowGTServe1,
                        SystemParameter.ShowGTServe2,
                        SystemParameter.ShowGTServe3};
  const char* rebateNames[] = {"edtGoodsRebate",   "edtServeRebate",  "edtGoodsRebate1",
                               "edtServeRebate1", "edtServeRebate2", "edtServeRebate3"};
  // Rebates fill grid rows 3 to 5, two to a row: i = 3 lands in row 4, columns 2 and 3. Row 6 is
  // then free for the credit limit. A hidden rebate still has its edit, starting at 100, and
  // ReadInput reads it like the others.
  for (int i = 0; i < 6; ++i) {
    lblRebates.push_back(new QLabel(names[i] + QStringLiteral(u"折扣(%)"), recharge));
    edtRebates.push_back(BatchEdit(recharge, QLatin1String(rebateNames[i]), QStringLiteral("100")));
    grid->addWidget(lblRebates.back(), 3 + i / 2, (i % 2) * 2);
    grid->addWidget(edtRebates.back(), 3 + i / 2, (i % 2) * 2 + 1);
    lblRebates.back()->setVisible(shown[i]);
    edtRebates.back()->setVisible(shown[i]);
  }
  auto* credit = new QLabel(QStringLiteral(u"信用额度"), recharge);
  grid->addWidget(credit, 6, 0);
  grid->addWidget(edtCreditMoney, 6, 1);
  credit->setVisible(SystemParameter.IsUseCredit);
  edtCreditMoney->setVisible(SystemParameter.IsUseCredit);
  // Without right 159 the limit can be seen but not typed; ShowRecharge still fills it from the
  // card type, because read-only blocks the user and not setText.
  edtCreditMoney->setReadOnly(!HasPopedomIn(UserPopedom, 159));
  grid->addWidget(new QLabel(QStringLiteral(u"赠送金额"), recharge), 6, 2);
  grid->addWidget(edtPresentMoney, 6, 3);
  edtPresentMoney->setEnabled(SystemParameter.EnableClientPresentMoney);
  tabs->addTab(recharge, QStringLiteral(u"充值"));
  // The column order is a contract with ShowRecharge, which fills the six cells in this order, and
  // with ChooseCardType and ReadInput, which address price and quantity as columns 3 and 4.
  grdTimedItems = new QTableWidget(0, 6, tabs);
  grdTimedItems->setObjectName(QStringLiteral("grdTimedItems"));
  grdTimedItems->setHorizontalHeaderLabels({QStringLiteral(u"编号"), QStringLiteral(u"项目编号"), QStringLiteral(u"项目名称"),
                                            QStringLiteral(u"价格"), QStringLiteral(u"数量"), QStringLiteral(u"备注")});
  grdTimedItems->verticalHeader()->hide();
  tabs->addTab(grdTimedItems, QStringLiteral(u"按次项目"));

  auto* bottom = new QHBoxLayout;
  root->addLayout(bottom);
  pnlHint = new QLabel(QStringLiteral(u"恭喜,保存成功"), this);
  pnlHint->setStyleSheet(QStringLiteral("color: red"));
  pnlHint->hide();
  btnSave = MemberFormButton(this, "btnSave", QStringLiteral(u"保存(&S)"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  bottom->addWidget(pnlHint);
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnReturn);

  // Card types as id, a blank and name; pay types.
  lcbCardType->addItem(QString(), QString());
  TClientDataSet& types = FBatch.CardTypes();
  for (types.First(); !types.Eof(); types.Next()) {
    const QString id = types.FieldByName(QStringLiteral("F_ID"))->AsString();
    // The id also goes in as item data, so ChooseCardType gets it without splitting the shown
    // text. The blank first entry carries an empty id, which stands for no card type.
    lcbCardType->addItem(id + QLatin1Char(' ') + types.FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
  cbbPayType->addItems({QStringLiteral(u"现金"), QStringLiteral(u"银行卡")});
  // The module or its dataset may be absent or closed; the list then keeps just the two fixed pay
  // types.
  if (TClientDataSet* pays = CdsDSSM ? CdsDSSM->cdsCheckoutTypeSuplent() : nullptr; pays && pays->Active())
    for (pays->First(); !pays->Eof(); pays->Next()) {
      const QString name = pays->FieldByName(QStringLiteral("F_NAME"))->AsString();
      // findText drops names already listed, so a row called 现金 adds no second entry.
      if (name != QStringLiteral(u"银行卡") && cbbPayType->findText(name) < 0) cbbPayType->addItem(name);
    }
  // Until a card type is chosen, right 73 alone decides; ChooseCardType later adds the type's own
  // rule.
  SetAmountsEditable(HasPopedomIn(UserPopedom, 73));

  // A key not yet in the file gives an empty box through the default passed here. The start number
  // and the quantity aren't kept, as they belong to a single batch.
  const TIniFile ini(BatchSettingsFile());
  edtPrefix->setText(ini.ReadString(QStringLiteral("cxpsBatch"), QStringLiteral("Prefix"), QString()));
  edtLength->setText(ini.ReadString(QStringLiteral("cxpsBatch"), QStringLiteral("Length"), QString()));
  for (int i = 0; i < 5; ++i) {
    edtSkipDigits[size_t(i)]->setText(ini.ReadString(QStringLiteral("cxpsBatch"), QStringLiteral("SkipDigit%1").arg(i + 1), QString()));
    edtSkipEndings[size_t(i)]->setText(ini.ReadString(QStringLiteral("cxpsBatch"), QStringLiteral("SkipEnding%1").arg(i + 1), QString()));
  }

  // activated fires on a user's choice and not on setCurrentIndex, so the setCurrentIndex call
  // inside ChooseCardType doesn't call the slot again.
  connect(lcbCardType, &QComboBox::activated, this, &TBatchMemberSupplemenTForm::ChooseCardType);
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(720, 560);
}

// The edits are still alive here, since Qt deletes child widgets later, in the base class
// destructor; StoreSettings can therefore read them. An exception leaving a destructor would end
// the program, hence the catch.
TBatchMemberSupplemenTForm::~TBatchMemberSupplemenTForm() {
  try {
    StoreSettings();
  } catch (const std::exception&) {
    // A settings file that can't be written is no reason to fail the close.
  }
}

// Runs on every destruction of the form, whether or not a batch was saved. The folder is made
// first, because writing an ini file doesn't create missing directories; mkpath also succeeds when
// it already exists.
void TBatchMemberSupplemenTForm::StoreSettings() const {
  QDir().mkpath(QDir(WexoAppPath()).filePath(QStringLiteral("GridIni")));
  TIniFile ini(BatchSettingsFile());
  ini.WriteString(QStringLiteral("cxpsBatch"), QStringLiteral("Prefix"), edtPrefix->text());
  ini.WriteString(QStringLiteral("cxpsBatch"), QStringLiteral("Length"), edtLength->text());
  for (int i = 0; i < 5; ++i) {
    ini.WriteString(QStringLiteral("cxpsBatch"), QStringLiteral("SkipDigit%1").arg(i + 1), edtSkipDigits[size_t(i)]->text());
    ini.WriteString(QStringLiteral("cxpsBatch"), QStringLiteral("SkipEnding%1").arg(i + 1), edtSkipEndings[size_t(i)]->text());
  }
}

// Enter steps to the next box. Passed on to the dialog, it would press the default button, and a
// card reader or a quick typist could start a save halfway through the form.
void TBatchMemberSupplemenTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// Covers the rebates and the two recharge amounts. Read-only rather than disabled keeps the text
// selectable, and setText goes on working for ShowRecharge.
void TBatchMemberSupplemenTForm::SetAmountsEditable(bool aEditable) {
  for (QLineEdit* e : edtRebates) e->setReadOnly(!aEditable);
  edtMoney->setReadOnly(!aEditable);
  edtCanCostMoney->setReadOnly(!aEditable);
}

void TBatchMemberSupplemenTForm::ChooseCardType(int aIndex) {
  const QString id = lcbCardType->itemData(aIndex).toString();
  // An empty id or a type that FBatch refuses returns before any box or flag is touched.
  if (id.isEmpty() || !FBatch.ChooseCardType(id)) return;
  lcbCardType->setCurrentIndex(aIndex);
  // Has to come before the flags are set below: it puts new items in the table, and a new
  // QTableWidgetItem is editable by default.
  ShowRecharge();
  const bool right = HasPopedomIn(UserPopedom, 73);
  SetAmountsEditable(right);
  const bool change = FBatch.CanChangeMoney();
  // Narrows what SetAmountsEditable just allowed: the amounts need both the right and a type that
  // permits changes, the rebates only the right. With the right but a fixed-price type, rebates
  // can be typed and both amounts are locked.
  edtMoney->setReadOnly(!(right && change));
  edtCanCostMoney->setReadOnly(!(right && change));
  for (int r = 0; r < grdTimedItems->rowCount(); ++r)
    for (int c = 0; c < grdTimedItems->columnCount(); ++c)
      if (QTableWidgetItem* item = grdTimedItems->item(r, c)) {
        // Price and quantity are the two columns ReadInput takes back; an edit in another column
        // would be lost, so those stay locked.
        const bool editable = change && (c == 3 || c == 4);
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
      }
}

// Overwrites whatever was typed in these boxes with the values in FBatch.Input.
void TBatchMemberSupplemenTForm::ShowRecharge() {
  const TBatchMemberInput& in = FBatch.Input;
  edtMoney->setText(in.Money.toString());
  edtCanCostMoney->setText(in.CanCostMoney.toString());
  edtPresentMoney->setText(in.PresentMoney.toString());
  edtCreditMoney->setText(in.CreditLimit);
  const QString* rebates[] = {&in.GoodsRebate,   &in.ServeRebate,   &in.GoodsRebate1,
                              &in.ServeRebate1, &in.ServeRebate2, &in.ServeRebate3};
  for (int i = 0; i < 6; ++i) edtRebates[size_t(i)]->setText(*rebates[i]);
  // Rows left from a longer list are dropped here, and setItem deletes the item it replaces, so
  // the table owns its cells throughout. Row r always shows TimedItems[r], numbered r + 1, and
  // ReadInput counts on that match.
  grdTimedItems->setRowCount(int(in.TimedItems.size()));
  for (int r = 0; r < int(in.TimedItems.size()); ++r) {
    const TBatchTimedItem& t = in.TimedItems[size_t(r)];
    const QString cells[] = {QString::number(r + 1), t.GoodsID, t.GoodsName, t.Price.toString(), t.Amount.toString(),
                             t.Remark};
    for (int c = 0; c < 6; ++c) grdTimedItems->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

// Copies the plain texts unchecked, then parses the amounts. A false result comes with the message
// in oError, and FBatch.Input may by then be partly updated, which does no harm because Save stops
// there and the next call copies everything again.
bool TBatchMemberSupplemenTForm::ReadInput(QString& oError) {
  TBatchMemberInput& in = FBatch.Input;
  in.Prefix = edtPrefix->text();
  in.Length = edtLength->text();
  in.Start = edtStart->text();
  in.Amount = edtAmount->text();
  for (int i = 0; i < 5; ++i) {
    in.SkipDigits[i] = edtSkipDigits[size_t(i)]->text();
    in.SkipEndings[i] = edtSkipEndings[size_t(i)]->text();
  }
  in.Name = edtName->text();
  in.Remark = edtRemark->text();
  in.StartDate = edtStartDate->text();
  in.EndDate = edtEndDate->text();
  QString* rebates[] = {&in.GoodsRebate,   &in.ServeRebate,   &in.GoodsRebate1,
                        &in.ServeRebate1, &in.ServeRebate2, &in.ServeRebate3};
  for (int i = 0; i < 6; ++i) *rebates[i] = edtRebates[size_t(i)]->text();
  in.CreditLimit = edtCreditMoney->text();
  in.PayType = cbbPayType->currentText();
  // Without a card type there is no recharge to read, so empty amount boxes are no error.
  if (in.CardTypeID.isEmpty()) return true;
  // The first amount that fails to parse ends the check, so the user sees one message at a time,
  // naming that box.
  if (!BatchNumberOf(QStringLiteral(u"充值金额"), edtMoney->text(), in.Money, oError) ||
      !BatchNumberOf(QStringLiteral(u"可消费金额"), edtCanCostMoney->text(), in.CanCostMoney, oError) ||
      !BatchNumberOf(QStringLiteral(u"赠送金额"), edtPresentMoney->text(), in.PresentMoney, oError))
    return false;
  for (int r = 0; r < grdTimedItems->rowCount() && r < int(in.TimedItems.size()); ++r) {
    TBatchTimedItem& t = in.TimedItems[size_t(r)];
    // An emptied cell keeps the card type's value.
    const std::pair<const char16_t*, Currency*> cells[] = {{u"价格", &t.Price}, {u"数量", &t.Amount}};
    for (int c = 0; c < 2; ++c) {
      // c = 0 reads column 3 into Price and c = 1 reads column 4 into Amount. The item is used
      // without a null test because ShowRecharge fills every cell of each row.
      const QString text = grdTimedItems->item(r, 3 + c)->text();
      if (!text.trimmed().isEmpty() &&
          !BatchNumberOf(t.GoodsName + QString::fromUtf16(cells[c].first), text, *cells[c].second, oError))
        return false;
    }
  }
  return true;
}

// Returns true only after FBatch has saved. On either failure the boxes keep their text, so the
// user can correct it and try again.
bool TBatchMemberSupplemenTForm::Save() {
  QString error;
  if (!ReadInput(error)) {
    AppInfo(error);
    return false;
  }
  if (!FBatch.Save()) return false;
  ShowPanelHint(pnlHint, Qt::red, 1000);
  // Empties what changes from batch to batch; the prefix, length, skipped numbers, remark and
  // recharge amounts stay for the next one.
  for (QLineEdit* e : {edtStart, edtName, edtAmount, edtStartDate, edtEndDate, edtRebates[0], edtRebates[1]}) e->clear();
  return true;
}
