/*
 * Runs a three-page dialog that binds tags to a consumption card, unbinds them, and swaps one tag
 * for another. Work hangs on focus: eventFilter turns Enter into a move to the next control, and
 * leaving a number box runs its lookup, which fills the data sets that the buttons rely on. The
 * two grids share the one set FBound, so a page change empties it together with the boxes. Binding
 * bills the selected goods on the tag, prints if asked, writes the log and lists the tag, and only
 * then clears the tag box, because the receipt reads it.
 */
#include "storedvalue/expensecards/forms/band_hand_brand_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {

QString Utf8(const char* a) { return QString::fromUtf8(a); }
QString RowText(TClientDataSet* ds, const char* f) { return ds->FieldByName(QString::fromLatin1(f))->AsString(); }

// The label goes in column 0 and the box in column 1 of the given row. The parent widget owns
// both, so callers keep the returned pointer without deleting it.
QLineEdit* Edit(QWidget* parent, QGridLayout* grid, int row, const char* label) {
  grid->addWidget(new QLabel(Utf8(label), parent), row, 0);
  auto* e = new QLineEdit(parent);
  grid->addWidget(e, row, 1);
  return e;
}

// Column order matters: PageChanged hides columns 1 and 2 by index, and ShowBound fills 0 and 1.
// Editing is off, so a double click opens no cell editor and can serve as the delete gesture.
QTableWidget* Grid(QWidget* parent) {
  auto* g = new QTableWidget(0, 3, parent);
  g->setHorizontalHeaderLabels({Utf8("手牌号"), Utf8("绑定卡号"), Utf8("双击删除")});
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

// The tag list in its group, under its caption.
QGroupBox* Framed(QTableWidget* aGrid, const char* aCaption, QWidget* aParent) {
  auto* box = new QGroupBox(Utf8(aCaption), aParent);
  (new QVBoxLayout(box))->addWidget(aGrid);
  return box;
}

}  // namespace

// Builds the pages and wires the signals first, then loads the goods and the saved settings, and
// resets last. The goods must be loaded before SetGoods runs, because it looks the saved id up in
// FGoods and does nothing when the set is closed.
TBandHandBrandForm::TBandHandBrandForm(QWidget* aOwner)
    : QDialog(aOwner),
      FHandBrand(std::make_unique<TClientDataSet>()),
      FExpenseCard(std::make_unique<TClientDataSet>()),
      FBound(std::make_unique<TClientDataSet>()),
      FGoods(std::make_unique<TClientDataSet>()),
      FTicket(std::make_unique<TClientDataSet>()),
      FOldTag(std::make_unique<TClientDataSet>()),
      FNewTag(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("BandHandBrandForm"));
  setWindowTitle(Utf8("绑定手牌"));
  auto* layout = new QVBoxLayout(this);
  pcMain = new QTabWidget(this);
  layout->addWidget(pcMain);

  auto* bind = new QWidget(pcMain);
  auto* g = new QGridLayout(bind);
  edtCardID = Edit(bind, g, 0, "消费卡");
  edtHandBrand = Edit(bind, g, 1, "手牌号");
  g->addWidget(new QLabel(Utf8("券类型"), bind), 2, 0);
  cbbTicketType = new QComboBox(bind);
  g->addWidget(cbbTicketType, 2, 1);
  auto* clear = new QPushButton(Utf8("清空"), bind);
  g->addWidget(clear, 2, 2);
  lblGoods = new QLabel(Utf8("默认项目"), bind);
  g->addWidget(lblGoods, 3, 1);
  btnSet = new QPushButton(Utf8("设置"), bind);
  g->addWidget(btnSet, 3, 2);
  pnlPicker = new QWidget(bind);
  auto* pg = new QVBoxLayout(pnlPicker);
  edtGoodsSearch = new QLineEdit(pnlPicker);
  lstGoods = new QListWidget(pnlPicker);
  auto* ok = new QPushButton(Utf8("确认"), pnlPicker);
  auto* cancel = new QPushButton(Utf8("取消"), pnlPicker);
  for (QWidget* w : std::initializer_list<QWidget*>{edtGoodsSearch, lstGoods, ok, cancel}) pg->addWidget(w);
  pnlPicker->hide();
  g->addWidget(pnlPicker, 4, 0, 1, 3);
  chkAutoPrint = new QCheckBox(Utf8("自动打印"), bind);
  chkAutoPrint->setChecked(true);
  g->addWidget(chkAutoPrint, 5, 0);
  edtCopies = Edit(bind, g, 6, "打印份数");
  edtCopies->setText(QStringLiteral("1"));
  btnBind = new QPushButton(Utf8("绑定(&B)"), bind);
  g->addWidget(btnBind, 7, 1);
  auto* back1 = new QPushButton(Utf8("返回(&R)"), bind);
  g->addWidget(back1, 7, 2);
  grdBind = Grid(bind);
  g->addWidget(Framed(grdBind, "手牌号", bind), 8, 0, 1, 3);
  pcMain->addTab(bind, Utf8("绑定手牌"));

  auto* unbind = new QWidget(pcMain);
  auto* u = new QGridLayout(unbind);
  edtUnbindHandBrand = Edit(unbind, u, 0, "手牌号");
  // Hidden carrier between two steps: UnbindTagExit stores here the card the tag is bound to, and
  // UnbindHandBrand reads it for the log.
  edtUnbindCardID = new QLineEdit(unbind);
  edtUnbindCardID->hide();
  btnUnbind = new QPushButton(Utf8("解绑(&R)"), unbind);
  u->addWidget(btnUnbind, 1, 1);
  auto* back2 = new QPushButton(Utf8("返回(&R)"), unbind);
  u->addWidget(back2, 1, 2);
  grdUnbind = Grid(unbind);
  u->addWidget(Framed(grdUnbind, "消费卡未解绑的手牌", unbind), 2, 0, 1, 3);
  pcMain->addTab(unbind, Utf8("解绑手牌"));

  auto* change = new QWidget(pcMain);
  auto* c = new QGridLayout(change);
  edtOldHandBrand = Edit(change, c, 0, "原牌号");
  edtNewHandBrand = Edit(change, c, 1, "新牌号");
  btnChange = new QPushButton(Utf8("换手牌(&H)"), change);
  c->addWidget(btnChange, 2, 1);
  auto* back3 = new QPushButton(Utf8("返回(&R)"), change);
  c->addWidget(back3, 2, 2);
  pcMain->addTab(change, Utf8("换手牌"));

  pnlHint = new QFrame(this);
  auto* hl = new QVBoxLayout(pnlHint);
  lblHint = new QLabel(Utf8("恭喜,保存成功"), pnlHint);
  hl->addWidget(lblHint);
  pnlHint->hide();
  layout->addWidget(pnlHint);

  // These controls send their events through eventFilter first. A number box left out of this list
  // would get no lookup on leaving.
  for (QWidget* e : std::initializer_list<QWidget*>{edtCardID, edtHandBrand, edtUnbindHandBrand, edtOldHandBrand, edtNewHandBrand,
                                                   edtGoodsSearch, edtCopies, cbbTicketType, chkAutoPrint})
    e->installEventFilter(this);
  connect(btnBind, &QPushButton::clicked, this, [this] { BindHandBrand(); });
  connect(btnUnbind, &QPushButton::clicked, this, [this] { UnbindHandBrand(); });
  connect(btnChange, &QPushButton::clicked, this, [this] { ChangeHandBrand(); });
  connect(clear, &QPushButton::clicked, this, [this] { cbbTicketType->setCurrentIndex(-1); });
  connect(btnSet, &QPushButton::clicked, this, [this] {
    pnlPicker->show();
    // Escape in the search box hides the list alone, so showing the panel would not bring it back.
    lstGoods->show();
    edtGoodsSearch->setFocus();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    if (lstGoods->currentItem()) SetGoods(lstGoods->currentItem()->data(Qt::UserRole).toString(), FGoodsAmount);
    pnlPicker->hide();
  });
  connect(cancel, &QPushButton::clicked, pnlPicker, &QWidget::hide);
  // textEdited reports typing only. SetGoods writes into this box itself, and with textChanged
  // that write would filter the list again.
  connect(edtGoodsSearch, &QLineEdit::textEdited, this, [this](const QString& t) { FilterGoods(t); });
  connect(lstGoods, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    SetGoods(i->data(Qt::UserRole).toString(), FGoodsAmount);
    pnlPicker->hide();
  });
  // Takes the row out of the local set and redraws; this handler makes no server call. The row is
  // found by the shown tag number in column 0, not by its position.
  connect(grdBind, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (FBound->Locate(QStringLiteral("F_SHOWID"), Variant(grdBind->item(row, 0)->text()))) FBound->Delete();
    ShowBound(grdBind);
  });
  for (QPushButton* b : {back1, back2, back3}) connect(b, &QPushButton::clicked, this, &QDialog::close);
  // Connected after the tabs are added, because the first addTab already emits currentChanged, at
  // a time when not every grid and box exists. The constructor therefore calls PageChanged(0)
  // itself at its end.
  connect(pcMain, &QTabWidget::currentChanged, this, [this](int p) { PageChanged(p); });
  // Enter belongs to the boxes (a card reader ends its number with it), never
  // to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  // The goods on sale and the voucher types of this shop.
  if (CdsDSSM->cdsVGoodsIsSale() && CdsDSSM->cdsVGoodsIsSale()->Active()) FGoods->SetData(CdsDSSM->cdsVGoodsIsSale()->Data());
  FBilling.Clear();
  for (const auto& [id, name] : ShopTicketTypes()) cbbTicketType->addItem(name, id);
  cbbTicketType->setCurrentIndex(-1);
  const TCardSaleSettings settings = ReadCardSaleSettings(QStringLiteral("BandHandBrandForm.ini"));
  chkAutoPrint->setChecked(settings.autoPrint);
  edtCopies->setText(settings.copies);
  // A saved amount that is not a number becomes 1; SetGoods then limits the range, so a saved "25"
  // ends up as 10.
  bool number = false;
  const int amount = settings.goodsAmount.toInt(&number);
  SetGoods(settings.goodsID, number ? amount : 1);
  ResetInputs(true);
  PageChanged(0);
}

TBandHandBrandForm::~TBandHandBrandForm() {
  // Saved whenever the window object is destroyed, whether or not a tag was bound. The copies text
  // is stored as typed, since PrintBindReceipt checks it at the time of use.
  WriteCardSaleSettings(QStringLiteral("BandHandBrandForm.ini"), {chkAutoPrint->isChecked(), edtCopies->text(), FGoodsId, QString::number(FGoodsAmount)});
}

// Refills the list with the goods matching the text and selects the first. With no match it
// returns false and selects the search text, so the next key typed replaces it.
bool FillGoodsPicker(QListWidget* aList, QLineEdit* aSearch, TClientDataSet* aGoods, const QString& aText) {
  aList->clear();
  // The row shows the label, while the goods id travels in UserRole; the handlers that take a
  // goods item read it from there.
  for (const auto& [id, label] : PickGoods(aGoods, aText)) (new QListWidgetItem(label, aList))->setData(Qt::UserRole, id);
  if (aList->count() == 0) {
    aSearch->setFocus();
    aSearch->selectAll();
    return false;
  }
  aList->setCurrentRow(0);
  return true;
}

// With no match the goods id is cleared, so the id of the earlier goods is not kept under a search
// text that finds nothing.
void TBandHandBrandForm::FilterGoods(const QString& aText) {
  if (!FillGoodsPicker(lstGoods, edtGoodsSearch, FGoods.get(), aText)) FGoodsId.clear();
  else lstGoods->show();
}

// Makes the goods current: amount, label, id, price and search text change together. An empty or
// unknown id, or a closed goods set, returns before the first change, so the former choice stays
// whole.
void TBandHandBrandForm::SetGoods(const QString& aGoodsID, int aAmount) {
  if (aGoodsID.isEmpty() || !FGoods->Active() || !FGoods->Locate(QStringLiteral("F_ID"), Variant(aGoodsID))) return;
  // The amount is kept within 1 to 10: 0 gives 1, -3 gives 1, 4 stays 4 and 25 gives 10.
  FGoodsAmount = std::clamp(aAmount == 0 ? 1 : aAmount, 1, 10);
  lblGoods->setText(RowText(FGoods.get(), "F_NAME"));
  FGoodsId = aGoodsID;
  FGoodsPrice = FGoods->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency();
  edtGoodsSearch->setText(RowText(FGoods.get(), "F_ShowID"));
}

// Index -1 means no voucher type is chosen and yields a default choice. The clear button,
// ResetInputs and BillHandBrand rely on this by setting the index to -1.
TTicketTypeChoice TBandHandBrandForm::ChosenTicketType() const {
  if (cbbTicketType->currentIndex() < 0) return {};
  return TicketTypeOf(cbbTicketType->currentData().toString(), cbbTicketType->currentText());
}

void TBandHandBrandForm::LoadShopHandBrands() { FHandBrand->SetData(THandBrandRuleClient().GetByShopIDForShow(CurrentShopID)); }

// Asks the server for the tag and merges the answer into FHandBrand, leaving the cursor on that
// tag's row. Callers depend on this: after a non-empty result they read F_BindExpenseCardID from
// the current row. Empty text, an unknown tag or a hidden one returns an empty string and leaves
// FHandBrand alone.
QString TBandHandBrandForm::FindHandBrand(const QString& aText) {
  if (aText.isEmpty()) return QString();
  TClientDataSet found;
  found.SetData(THandBrandRuleClient().GetByShowID(aText, CurrentShopID));
  if (found.IsEmpty() || found.FieldByName(QStringLiteral("F_ISHIDE"))->AsInteger() != 0) return QString();
  const QString bound = RowText(&found, "F_BindExpenseCardID");
  // A tag already in the shop's list only has its bound card refreshed, since another binding may
  // have changed it after the list was loaded.
  if (FHandBrand->Active() && FHandBrand->Locate(QStringLiteral("F_ID"), Variant(RowText(&found, "F_ID")))) {
    FHandBrand->Edit();
    FHandBrand->FieldByName(QStringLiteral("F_BindExpenseCardID"))->SetAsString(bound);
    FHandBrand->Post();
  } else if (!FHandBrand->Active()) {
    FHandBrand->SetData(found.Data());
  } else {
    FHandBrand->Append();
    for (const char* f : {"F_ID", "F_SHOWID", "F_SHOPID", "F_ISHIDE", "F_BindExpenseCardID"})
      FHandBrand->FieldByName(QString::fromLatin1(f))->SetAsVariant(found.FieldByName(QString::fromLatin1(f))->AsVariant());
    FHandBrand->Post();
  }
  return RowText(&found, "F_SHOWID");
}

// Turns the text in the box into a card number and loads the card with its tags. A text that
// yields no card clears the box and takes the focus back; an empty box replaces the loaded card
// but leaves FBound as it is.
void TBandHandBrandForm::CardExit() {
  const QString text = edtCardID->text().trimmed();
  // Left again after the swipe: the box already holds the loaded card's number.
  if (!text.isEmpty() && FExpenseCard->Active() && !FExpenseCard->IsEmpty() && RowText(FExpenseCard.get(), "F_CARDID") == text)
    return;
  const QString card = text.isEmpty() ? QString() : GetExpenseCardIDByInternalID(text);
  if (!card.isEmpty()) {
    edtCardID->setText(card);
    FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
    if (!FExpenseCard->IsEmpty()) LoadTagsOfCard(card);
  } else if (!text.isEmpty()) {
    edtCardID->clear();
    edtCardID->setFocus();
  } else {
    FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(QString()));
  }
}

void TBandHandBrandForm::LoadTagsOfCard(const QString& aCardID) {
  FBound->SetData(THandBrandRuleClient().GetBandByBindExpenseCardID(aCardID));
  ShowBound(grdBind);
}

// Redraws a grid from FBound; a closed set just leaves the grid empty. The loop moves the cursor
// to the end, so code that needs a certain row afterwards must locate it again.
void TBandHandBrandForm::ShowBound(QTableWidget* aGrid) {
  aGrid->setRowCount(0);
  if (!FBound->Active()) return;
  for (FBound->First(); !FBound->Eof(); FBound->Next()) {
    const int r = aGrid->rowCount();
    aGrid->insertRow(r);
    aGrid->setItem(r, 0, new QTableWidgetItem(RowText(FBound.get(), "F_SHOWID")));
    aGrid->setItem(r, 1, new QTableWidgetItem(RowText(FBound.get(), "F_BindExpenseCardID")));
  }
}

// Accepts a tag for binding only if it exists and has no card yet. A refusal clears the box, which
// also stops BindHandBrand at its check for an empty tag.
void TBandHandBrandForm::HandBrandExit() {
  const QString text = edtHandBrand->text().trimmed();
  const QString show = FindHandBrand(text);
  if (show.isEmpty()) {
    if (!text.isEmpty()) {
      edtHandBrand->clear();
      edtHandBrand->setFocus();
    }
    return;
  }
  edtHandBrand->setText(show);
  const QString card = RowText(FHandBrand.get(), "F_BindExpenseCardID");
  if (!card.isEmpty()) {
    AppInfo(Utf8("手牌已经和消费卡[") + card + Utf8("]绑定,") + u'\r' + Utf8("不能重复绑定"));
    edtHandBrand->clear();
    edtHandBrand->setFocus();
  } else if (!FHandBrand->Locate(QStringLiteral("F_SHOWID"), Variant(show))) {
    edtHandBrand->clear();
    edtHandBrand->setFocus();
  }
}

// Prices one goods line for the tag and bills it to the card. Returns true only when the server
// reports error 0; aMessage then goes on to the receipt as the bill number, and otherwise carries
// the reason for the failure.
bool TBandHandBrandForm::BillHandBrand(const QString& aCardID, const QString& aTag, QString& aMessage) {
  if (!FBilling.Open()) {
    aMessage = Utf8("数据初始化异常, 请重新打开界面!");
    return false;
  }
  // The operator works with the shown number, while the ticket query and the billing call take the
  // tag's id.
  const QString tagID = GetHandBrandIDByShowID(aTag);
  FTicket->SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(CurrentShopID, tagID, FGoodsId));
  const std::vector<Currency> tickets = TicketValues(FTicket.get());
  // Tickets found for the tag take the place of a hand-picked voucher type. The box must be
  // emptied before ChosenTicketType is read, or the picked type would go into the deduction along
  // with them.
  if (!tickets.empty()) cbbTicketType->setCurrentIndex(-1);
  FBilling.Clear();
  const TTicketTypeChoice type = ChosenTicketType();
  TCardBillLine line{FGoodsId, FGoodsAmount, FGoodsPrice};
  line.deduction = BindTicketDeduction(line.Gathering(), tickets, type);
  if (!tickets.empty()) {
    // Set only after the deduction is worked out, so that the receipt can name the ticket's type.
    // If the type is not in the box, findData gives -1 and nothing is selected.
    const int i = cbbTicketType->findData(RowText(FTicket.get(), "F_TYPE"));
    cbbTicketType->setCurrentIndex(i);
  }
  // The voucher type id is passed only when the operator's own choice counts; with tickets it
  // stays empty.
  FBilling.Append(line, aTag, tickets.empty() ? type.id : QString());
  // Starts as a failure, so a call that returns without setting it is not taken for success.
  int errors = -1;
  try {
    TExpenseCardRuleClient().BillingByHandBrandId(
        aCardID, tagID, FBilling.Consumption()->Data(), FBilling.UserInfo()->Data(),
        FTicket->Active() ? FTicket->Data() : Variant(), errors, aMessage);
  } catch (const std::exception& e) {
    // The answer was lost: the card and its tags are read again, so the
    // operator sees whether the tag was bound before trying once more.
    aMessage = QString::fromUtf8(e.what());
    FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(aCardID));
    LoadTagsOfCard(aCardID);
    return false;
  }
  if (errors != 0) {
    // With the card closed, CardExit no longer skips its lookup for the same number, and
    // BindHandBrand loads the card afresh after a later success.
    FExpenseCard->Close();
    return false;
  }
  return true;
}

// Checks the boxes, bills, and then does the follow-up work. On a failed billing it returns with
// the boxes still filled, so the operator can try again.
void TBandHandBrandForm::BindHandBrand() {
  const QString card = edtCardID->text().trimmed(), tag = edtHandBrand->text().trimmed();
  if (card.isEmpty()) {
    AppInfo(Utf8("消费卡不能为空!"));
    edtCardID->setFocus();
    return;
  }
  if (tag.isEmpty()) {
    AppInfo(Utf8("手牌不能为空!"));
    edtHandBrand->setFocus();
    return;
  }
  QString list = Utf8("手牌列表:");
  if (FBound->Active())
    for (FBound->First(); !FBound->Eof(); FBound->Next()) list += u'[' + RowText(FBound.get(), "F_SHOWID") + u']';
  QString message;
  if (!BillHandBrand(card, tag, message)) {
    AppInfo(Utf8("手牌绑定消费卡失败!") + message);
    return;
  }
  ShowPanelHint(pnlHint, Qt::red, 1000);
  // A refused binding before closed the card: read again for the receipt
  // and the log.
  if (!FExpenseCard->Active() || FExpenseCard->IsEmpty()) FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
  // Must come before ResetInputs, which empties the tag box that the receipt prints. The message
  // is the bill number here.
  if (chkAutoPrint->isChecked()) PrintBindReceipt(message);
  QString code;
  if (FExpenseCard->Active() && FExpenseCard->Locate(QStringLiteral("F_CARDID"), Variant(card)))
    code = RowText(FExpenseCard.get(), "F_UniqueCode");
  QStringList errors;
  SaveExpenseCardLog(card, code, Utf8("【手牌绑定】操作员[") + LoginUserName + Utf8("] ") + list, errors);
  // Without a loaded tag list there is no set to append to, so one is built in memory with the
  // three fields filled below.
  if (!FBound->Active()) {
    FBound->FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_SHOWID", "F_BindExpenseCardID"}) FBound->FieldDefs().Add(QString::fromLatin1(f), ftString, 50);
    FBound->CreateDataSet();
  }
  FBound->Append();
  FBound->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetHandBrandIDByShowID(tag));
  FBound->FieldByName(QStringLiteral("F_SHOWID"))->SetAsString(tag);
  FBound->FieldByName(QStringLiteral("F_BindExpenseCardID"))->SetAsString(card);
  FBound->Post();
  ShowBound(grdBind);
  // On the binding page this clears the tag but keeps the card, so several tags can be bound to
  // one card in a row.
  ResetInputs(false);
}

// Writes the balance, used amount and name to be shown into the local card row, because the report
// prints them from the bound data set. It needs a loaded card and the tag still in its box.
void TBandHandBrandForm::PrintBindReceipt(const QString& aBill) {
  const TShownCard shown = ShownCardBalance(edtCardID->text().trimmed(), FExpenseCard.get(), GatheringSum());
  FExpenseCard->Edit();
  FExpenseCard->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->SetAsCurrency(shown.balance);
  FExpenseCard->FieldByName(QStringLiteral("F_CURRENTUSEDMONEY"))->SetAsCurrency(shown.used);
  FExpenseCard->FieldByName(QStringLiteral("F_NAME"))->SetAsString(shown.name);
  FExpenseCard->Post();
  const TTicketTypeChoice type = ChosenTicketType();
  TReport report;
  report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/BandHandBrand.frf"));
  report.SetVariable(Utf8("项目"), Variant(lblGoods->text()));
  report.SetVariable(Utf8("数量"), Variant(FGoodsAmount));
  report.SetVariable(Utf8("金额"), Variant(FGoodsPrice));
  report.SetVariable(Utf8("手牌号"), Variant(edtHandBrand->text()));
  report.SetVariable(Utf8("操作员"), Variant(LoginUserName));
  report.SetVariable(Utf8("单号"), Variant(Utf8("接待单[") + aBill + u']'));
  report.SetVariable(Utf8("消费券金额"), Variant(type.Chosen() ? type.money.toString() : QString()));
  report.SetVariable(Utf8("消费券名称"), Variant(type.Chosen() ? type.name : QString()));
  report.BindDataSet(QStringLiteral("cdsExpenseCard"), FExpenseCard.get());
  bool ok = false;
  // Text that is no positive number prints one copy: "3" gives 3, while "", "abc", "0" and "-2"
  // give 1.
  const int copies = edtCopies->text().trimmed().toInt(&ok);
  report.Print(ok && copies > 0 ? copies : 1);
  QDir::setCurrent(WexoAppPath());
}

// Accepts only a tag that is bound, the reverse of HandBrandExit. It stores the card in the hidden
// box and fills FBound with the rows the server returns for this tag.
void TBandHandBrandForm::UnbindTagExit() {
  const QString text = edtUnbindHandBrand->text().trimmed();
  const QString show = FindHandBrand(text);
  if (show.isEmpty()) {
    if (!text.isEmpty()) {
      edtUnbindHandBrand->clear();
      edtUnbindHandBrand->setFocus();
    }
    return;
  }
  const QString card = RowText(FHandBrand.get(), "F_BindExpenseCardID");
  if (card.isEmpty()) {
    AppInfo(Utf8("手牌未和任何消费卡绑定,不需要解绑"));
    edtUnbindHandBrand->clear();
    edtUnbindHandBrand->setFocus();
    return;
  }
  edtUnbindHandBrand->setText(show);
  edtUnbindCardID->setText(card);
  FBound->SetData(THandBrandRuleClient().GetBandByHandBrand(show));
  ShowBound(grdUnbind);
}

// Sends one user row as a delta to check the tag out, then logs and tidies the list. In that row
// the tag is the shown number, while the call itself gets the tag's id.
void TBandHandBrandForm::UnbindHandBrand() {
  const QString tag = edtUnbindHandBrand->text().trimmed();
  if (tag.isEmpty()) {
    edtUnbindHandBrand->setFocus();
    edtUnbindHandBrand->selectAll();
    return;
  }
  TClientDataSet* user = FBilling.UserInfo();
  FBilling.Clear();
  user->Append();
  user->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  user->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  user->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(tag);
  user->FieldByName(QStringLiteral("F_DEPARTMENT"))->SetAsString(QString());
  user->Post();
  int errors = -1;
  QString message;
  TExpenseCardRuleClient().CheckOutByHandBrandId(GetHandBrandIDByShowID(tag), user->Delta(), errors, message);
  // -1 is the starting value, so a call that never set it counts as failed.
  if (errors > 0 || errors == -1) {
    AppError(Utf8("保存信息时有错误产生，请检查！") + message);
    return;
  }
  ShowPanelHint(pnlHint, Qt::red, 1000);
  const QString card = edtUnbindCardID->text();
  QString code;
  // The unique code comes from the loaded card when it is the right one; otherwise the server is
  // asked for it.
  if (FExpenseCard->Active() && FExpenseCard->Locate(QStringLiteral("F_CARDID"), Variant(card)))
    code = RowText(FExpenseCard.get(), "F_UniqueCode");
  else
    code = GetExpenseCardUniqueCode(card);
  QStringList logErrors;
  SaveExpenseCardLog(card, code, Utf8("【手牌解绑】操作员[") + LoginUserName + Utf8("] 手牌[") + tag + u']', logErrors);
  // On this page the call empties the boxes but leaves FBound open, so the row can still be
  // deleted below. The tag and card were copied to locals before, and ResetInputs sets no focus
  // here.
  ResetInputs(false);
  edtUnbindHandBrand->setFocus();
  if (FBound->Active() && FBound->Locate(QStringLiteral("F_SHOWID"), Variant(tag))) FBound->Delete();
  ShowBound(grdUnbind);
}

// Checks one side of a swap: the old tag must be bound, the new one must be free, and neither may
// be hidden. An accepted tag leaves its data set open, which ChangeHandBrand takes as the sign
// that the check passed.
void TBandHandBrandForm::CheckChangeHandBrand(bool aOld) {
  QLineEdit* box = aOld ? edtOldHandBrand : edtNewHandBrand;
  TClientDataSet* ds = aOld ? FOldTag.get() : FNewTag.get();
  const QString text = box->text().trimmed();
  if (text.isEmpty()) return;
  ds->SetData(THandBrandRuleClient().GetByShowID(text, CurrentShopID));
  // Closing the set matters as much as clearing the box, because ChangeHandBrand reads the ids
  // from the sets and not from the text.
  auto refuse = [&](const QString& message) {
    if (!message.isEmpty()) AppInfo(message);
    ds->Close();
    box->clear();
    box->setFocus();
  };
  if (ds->IsEmpty()) return refuse(QString());
  const bool hidden = ds->FieldByName(QStringLiteral("F_ISHIDE"))->AsString() == QStringLiteral("1");
  const QString card = RowText(ds, "F_BindExpenseCardID");
  if (aOld && hidden) return refuse(Utf8("原手牌是非法浴场手牌, 不能换手牌操作"));
  if (aOld && card.isEmpty()) return refuse(Utf8("原手牌未绑定, 不能换手牌操作"));
  if (!aOld && hidden) return refuse(Utf8("新手牌非法浴场手牌, 不能换手牌操作"));
  if (!aOld && !card.isEmpty()) return refuse(Utf8("新手牌未解绑, 不能换手牌操作"));
  box->setText(RowText(ds, "F_SHOWID"));
}

void TBandHandBrandForm::ChangeHandBrand() {
  // Both tests are needed: CheckChangeHandBrand returns early on an empty box, so an emptied box
  // can still have an open set from the tag before.
  if (edtOldHandBrand->text().trimmed().isEmpty() || !FOldTag->Active()) {
    AppInfo(Utf8("原手牌不能为空!"));
    edtOldHandBrand->setFocus();
    return;
  }
  if (edtNewHandBrand->text().trimmed().isEmpty() || !FNewTag->Active()) {
    AppInfo(Utf8("新手牌不能为空!"));
    edtNewHandBrand->setFocus();
    return;
  }
  int errors = -1;
  QString message;
  TExpenseCardRuleClient().ChangeHandBrand(RowText(FOldTag.get(), "F_ID"), RowText(FNewTag.get(), "F_ID"), errors, message);
  // On a refusal the boxes and sets stay as they are, so the swap can be repeated or corrected.
  if (errors != 0) {
    AppInfo(message);
    return;
  }
  ShowPanelHint(pnlHint, Qt::red, 1000);
  edtOldHandBrand->clear();
  edtNewHandBrand->clear();
  FOldTag->Close();
  FNewTag->Close();
}

// Page 0 shows the tag and delete columns, page 1 the tag and card columns. The full reset keeps
// rows loaded for one page from appearing on the next, and the focus is set after it.
void TBandHandBrandForm::PageChanged(int aPage) {
  const bool bindPage = aPage == 0;
  for (QTableWidget* g : {grdBind, grdUnbind}) {
    g->setColumnHidden(1, aPage != 1);
    g->setColumnWidth(0, aPage == 1 ? 95 : 210);
    g->setColumnHidden(2, !bindPage);
  }
  ResetInputs(true);
  if (aPage == 0) edtCardID->setFocus();
  else if (aPage == 1) edtUnbindHandBrand->setFocus();
  else edtOldHandBrand->setFocus();
}

// Works at three depths. With aAll the data sets, grids and boxes are emptied; without it, pages 1
// and 2 lose only their box texts and the voucher choice, while page 0 keeps card, goods and
// voucher type and waits for the next tag.
void TBandHandBrandForm::ResetInputs(bool aAll) {
  if (aAll || pcMain->currentIndex() != 0) {
    if (aAll) {
      FBound->Close();
      grdBind->setRowCount(0);
      grdUnbind->setRowCount(0);
      FExpenseCard->Close();
      FOldTag->Close();
      FNewTag->Close();
    }
    for (QLineEdit* e : {edtCardID, edtHandBrand, edtUnbindHandBrand, edtUnbindCardID, edtOldHandBrand, edtNewHandBrand})
      e->clear();
    cbbTicketType->setCurrentIndex(-1);
  } else {
    edtHandBrand->clear();
    edtUnbindHandBrand->clear();
    edtUnbindCardID->clear();
    edtHandBrand->setFocus();
  }
  // Read again after each reset, so that the local list follows the bindings just made or removed.
  LoadShopHandBrands();
}

// Only a tag left in the binding box counts as unsaved; text on the other pages closes without a
// question. Any answer but yes keeps the window open.
void TBandHandBrandForm::closeEvent(QCloseEvent* aEvent) {
  if (!edtHandBrand->text().trimmed().isEmpty() &&
      AppMessageBox(Utf8("有数据还未保存,确认退出吗？"), Utf8("岚舟软件提示"), MB::YESNO | MB::ICONQUESTION) != ID::YES) {
    aEvent->ignore();
    return;
  }
  QDialog::closeEvent(aEvent);
}

// Lets the arrow keys move the list's row while the focus stays in the search box. Returns true
// when the key was used. The row stops at the ends: up from row 0 stays at 0, and down with no row
// selected (-1) goes to 0.
bool PickerKey(QListWidget* aList, int aKey) {
  if (!aList->isVisible() || aList->count() == 0) return false;
  if (aKey == Qt::Key_Up || aKey == Qt::Key_Down) {
    const int row = std::clamp(aList->currentRow() + (aKey == Qt::Key_Up ? -1 : 1), 0, aList->count() - 1);
    aList->setCurrentRow(row);
    return true;
  }
  return false;
}

// Tells whether leaving the search box should take the current row. It should not when the window
// merely loses activation or a popup opens, nor when the focus went to the list, where the
// operator is still choosing.
bool PickerLeft(QListWidget* aList, const QFocusEvent* aEvent) {
  if (aEvent->reason() == Qt::ActiveWindowFocusReason || aEvent->reason() == Qt::PopupFocusReason) return false;
  return aList->isVisible() && aList->currentItem() && QApplication::focusWidget() != aList;
}

// The goods box's keys are tested before the general Enter rule; otherwise Enter there would move
// on without taking the row. Returning true ends the event, so the control does not see that key.
bool TBandHandBrandForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (aWatched == edtGoodsSearch && PickerKey(lstGoods, key)) return true;
    if (aWatched == edtGoodsSearch && (key == Qt::Key_Return || key == Qt::Key_Enter) && lstGoods->currentItem()) {
      SetGoods(lstGoods->currentItem()->data(Qt::UserRole).toString(), FGoodsAmount);
      return true;
    }
    // Escape hides the list and keeps its row without taking its price.
    if (aWatched == edtGoodsSearch && key == Qt::Key_Escape && lstGoods->isVisible()) {
      if (lstGoods->currentItem()) FGoodsId = lstGoods->currentItem()->data(Qt::UserRole).toString();
      lstGoods->hide();
      return true;
    }
    // Enter moves on to the next control.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Moving the focus sends FocusOut to the box being left, and that runs its lookup below. A
      // card reader's closing Enter thus loads the card without a click.
      focusNextChild();
      return true;
    }
  } else if (aEvent->type() == QEvent::FocusOut) {
    // The lookups may clear the box and pull the focus back to it, so a refused number leaves the
    // operator where it was entered.
    if (aWatched == edtCardID) CardExit();
    else if (aWatched == edtHandBrand) HandBrandExit();
    else if (aWatched == edtUnbindHandBrand) UnbindTagExit();
    else if (aWatched == edtOldHandBrand) CheckChangeHandBrand(true);
    else if (aWatched == edtNewHandBrand) CheckChangeHandBrand(false);
    else if (aWatched == edtGoodsSearch && PickerLeft(lstGoods, static_cast<QFocusEvent*>(aEvent)))
      SetGoods(lstGoods->currentItem()->data(Qt::UserRole).toString(), FGoodsAmount);
  } else if (aEvent->type() == QEvent::MouseButtonRelease) {
    // Selecting on release, after the press has placed the cursor, lets the next typed or swiped
    // number replace the old one. The cast leaves out the combo box and the check box.
    if (auto* e = qobject_cast<QLineEdit*>(aWatched)) e->selectAll();
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

// Blocks until the dialog is closed; the form then goes out of scope, and its destructor saves the
// settings.
void ShowBandHandBrandForm(QWidget* aOwner) {
  TBandHandBrandForm form(aOwner);
  form.exec();
}
