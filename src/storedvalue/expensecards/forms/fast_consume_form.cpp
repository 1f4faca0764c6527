/*
 * Sells one preset item per swipe of a card or hand tag. SetGoods fixes the item, its price and
 * the sum; releasing Enter in the card box then runs eventFilter, CardEnter, Sell and HandleCard
 * in that order, and a successful sale ends in PrintConsumeReceipt. FGoodsId, FGoodsPrice and
 * FGatheringSum carry the choice between swipes, while FExpenseCard, FTicket and FBilling belong
 * to the swipe in hand. Sell has to load FTicket before HandleCard works out the deduction from
 * it. After a sale the amount goes back to one and the item stays chosen.
 */
#include "storedvalue/expensecards/forms/fast_consume_form.h"

#include "storedvalue/expensecards/forms/band_hand_brand_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reportengine/report.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"

namespace {

QString U(const char* a) { return QString::fromUtf8(a); }
QString Field(TClientDataSet* ds, const char* f) { return ds->FieldByName(QString::fromLatin1(f))->AsString(); }

}  // namespace

// The order of the last steps matters: the ticket types and FGoods are filled first, then the
// settings are read, and SetGoods comes at the end because it looks the saved item up in FGoods.
TFastConsumeForm::TFastConsumeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FGoods(std::make_unique<TClientDataSet>()),
      FExpenseCard(std::make_unique<TClientDataSet>()),
      FTicket(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("FastConsumeForm"));
  setWindowTitle(U("快速消费"));
  auto* g = new QGridLayout(this);
  // Puts the caption at col and an empty value label at col + 1, so two pairs fit in a row when
  // they start at columns 0 and 2.
  auto label = [&](const char* caption, int row, int col) {
    g->addWidget(new QLabel(U(caption), this), row, col);
    auto* value = new QLabel(this);
    g->addWidget(value, row, col + 1);
    return value;
  };
  g->addWidget(new QLabel(U("输入项目编号/拼音首字母"), this), 0, 0);
  edtGoodsSearch = new QLineEdit(this);
  // The search box and the amount start locked until btnModify unlocks both, so the item stays the
  // same from one swipe to the next.
  edtGoodsSearch->setEnabled(false);
  g->addWidget(edtGoodsSearch, 0, 1);
  btnModify = new QPushButton(U("修改"), this);
  btnConfirm = new QPushButton(U("确认"), this);
  btnConfirm->hide();
  g->addWidget(btnModify, 0, 2);
  g->addWidget(btnConfirm, 0, 3);
  lstGoods = new QListWidget(this);
  lstGoods->hide();
  g->addWidget(lstGoods, 1, 0, 1, 4);
  g->addWidget(new QLabel(U("数量"), this), 2, 0);
  seAmount = new QSpinBox(this);
  // Negative amounts stand for returns; AmountChanged decides whether a typed one is accepted.
  seAmount->setRange(-9999, 100000);
  seAmount->setValue(1);
  seAmount->setEnabled(false);
  g->addWidget(seAmount, 2, 1);
  lblGoodsName = label("项目名称", 3, 0);
  lblGoodsPrice = label("项目价格", 3, 2);
  lblGoodsAmount = label("项目数量", 4, 0);
  g->addWidget(new QLabel(U("券类型"), this), 4, 2);
  cbbTicketType = new QComboBox(this);
  g->addWidget(cbbTicketType, 4, 3);
  auto* clear = new QPushButton(U("清空"), this);
  g->addWidget(clear, 4, 4);
  g->addWidget(new QLabel(U("请刷卡或手牌"), this), 5, 0);
  edtCardId = new QLineEdit(this);
  g->addWidget(edtCardId, 5, 1, 1, 3);
  g->addWidget(new QLabel(U("消费卡信息"), this), 6, 0);
  lblCardID = label("卡号", 7, 0);
  lblName = label("姓名", 7, 2);
  lblMoveTel = label("手机号", 8, 0);
  lblType = label("类型", 8, 2);
  lblBefore = label("消费前余额", 9, 0);
  lblAfter = label("消费后余额", 9, 2);
  lblUsed = label("已消费", 10, 0);
  lblTotal = label("总充值", 10, 2);
  lblState = label("状态", 11, 0);
  lblTicket = label("消费券", 11, 2);
  chkAutoPrint = new QCheckBox(U("自动打印"), this);
  chkAutoPrint->setChecked(true);
  g->addWidget(chkAutoPrint, 12, 0);
  g->addWidget(new QLabel(U("打印份数"), this), 12, 2);
  edtCopies = new QLineEdit(QStringLiteral("1"), this);
  g->addWidget(edtCopies, 12, 3);
  pnlHint = new QFrame(this);
  auto* hl = new QGridLayout(pnlHint);
  lblHint = new QLabel(U("消费成功"), pnlHint);
  hl->addWidget(lblHint, 0, 0);
  pnlHint->hide();
  g->addWidget(pnlHint, 13, 0, 1, 4);

  // eventFilter gives Enter its meaning in these controls: a sale in the card box, a pick or a
  // step to the next control in the others.
  for (QWidget* w : std::initializer_list<QWidget*>{edtCardId, edtGoodsSearch, seAmount, edtCopies, cbbTicketType, chkAutoPrint})
    w->installEventFilter(this);
  // Enter belongs to the boxes (a card reader ends its number with it), never
  // to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(btnModify, &QPushButton::clicked, this, [this] {
    edtGoodsSearch->setEnabled(true);
    seAmount->setEnabled(true);
    edtGoodsSearch->setFocus();
    btnModify->hide();
    btnConfirm->show();
  });
  // A highlighted row in the open list wins over the item chosen before. If the last search found
  // nothing, FGoodsId is empty, SetGoods returns at once and Sell refuses until an item is picked.
  // The focus ends in the card box, ready for the next swipe.
  connect(btnConfirm, &QPushButton::clicked, this, [this] {
    edtGoodsSearch->setEnabled(false);
    if (lstGoods->isVisible() && lstGoods->currentItem()) FGoodsId = lstGoods->currentItem()->data(Qt::UserRole).toString();
    SetGoods(FGoodsId, seAmount->value());
    edtCardId->setFocus();
    btnModify->show();
    btnConfirm->hide();
  });
  connect(clear, &QPushButton::clicked, this, [this] { cbbTicketType->setCurrentIndex(-1); });
  // textEdited reports typing but not setText, so the number SetGoods writes into the box doesn't
  // start a new search.
  connect(edtGoodsSearch, &QLineEdit::textEdited, this, [this](const QString& t) { FilterGoods(t); });
  connect(lstGoods, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* i) { SetGoods(i->data(Qt::UserRole).toString(), seAmount->value()); });
  // valueChanged also fires when code calls setValue. FUpdating marks those calls, so that
  // AmountChanged handles just what the operator enters.
  connect(seAmount, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating) AmountChanged(v);
  });

  for (const auto& [id, name] : ShopTicketTypes()) cbbTicketType->addItem(name, id);
  // A combo box selects its first entry when it is filled, so the selection is taken off again;
  // index -1 means no ticket.
  cbbTicketType->setCurrentIndex(-1);
  // While FGoods is inactive SetGoods returns without choosing anything.
  if (CdsDSSM->cdsVGoodsIsSale() && CdsDSSM->cdsVGoodsIsSale()->Active()) FGoods->SetData(CdsDSSM->cdsVGoodsIsSale()->Data());
  FBilling.Clear();
  const TCardSaleSettings settings = ReadCardSaleSettings(QStringLiteral("FastConsume.ini"));
  chkAutoPrint->setChecked(settings.autoPrint);
  edtCopies->setText(settings.copies);
  // Text that is no whole number counts as 1, and a saved 0 is turned into 1 by SetGoods.
  bool number = false;
  const int amount = settings.goodsAmount.toInt(&number);
  SetGoods(settings.goodsID, number ? amount : 1);
}

// The values are handed over by position, so their order must follow the fields of the settings
// type. The boxes can still be read here because Qt deletes child widgets later, in the base class
// destructor.
TFastConsumeForm::~TFastConsumeForm() {
  WriteCardSaleSettings(QStringLiteral("FastConsume.ini"), {chkAutoPrint->isChecked(), edtCopies->text(), FGoodsId, QString::number(FGoodsAmount)});
}

// The one place that assigns FGoodsAmount, so each change leaves a line in the log. SetGathering
// does the same for the sum.
void TFastConsumeForm::SetAmount(int aValue) {
  FGoodsAmount = aValue;
  LogInfo(U("FastConsume-GoodsAmount change to:") + QString::number(aValue));
}

void TFastConsumeForm::SetGathering(Currency aValue) {
  FGatheringSum = aValue;
  LogInfo(U("FastConsume-GatheringSum change to:") + aValue.toString());
}

// A search without a match forgets the chosen item, which makes Sell refuse rather than sell the
// item chosen earlier.
void TFastConsumeForm::FilterGoods(const QString& aText) {
  const bool found = FillGoodsPicker(lstGoods, edtGoodsSearch, FGoods.get(), aText);
  lstGoods->setVisible(found);
  if (!found) FGoodsId.clear();
}

// Makes an item the current one and brings the amount, sum, labels and search box into line with
// it. An empty or unknown id changes nothing. At a price of 12.50 and an amount of 3 the sum
// becomes 37.50.
void TFastConsumeForm::SetGoods(const QString& aGoodsID, int aAmount) {
  LogInfo(U("in SetGoods:p1:") + aGoodsID);
  // Locate also moves FGoods to the item's row, and the price, name and number below are read from
  // that row.
  if (aGoodsID.trimmed().isEmpty() || !FGoods->Active() || !FGoods->Locate(QStringLiteral("F_ID"), Variant(aGoodsID)))
    return;
  LogInfo(U("SetGoods:p1:") + aGoodsID);
  // Without the flag setValue would run AmountChanged while FGoodsId and FGoodsPrice still belong
  // to the previous item.
  FUpdating = true;
  seAmount->setValue(aAmount == 0 ? 1 : aAmount);
  FUpdating = false;
  // Read back from the box because it clamps to its range: 200000 passed in gives 100000 here.
  SetAmount(seAmount->value());
  lblGoodsAmount->setText(QString::number(FGoodsAmount));
  FGoodsId = aGoodsID;
  FGoodsPrice = FGoods->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency();
  SetGathering(FGoodsPrice * FGoodsAmount);
  lblGoodsName->setText(Field(FGoods.get(), "F_NAME"));
  lblGoodsPrice->setText(FGoodsPrice.toFixed(2));
  edtGoodsSearch->setText(Field(FGoods.get(), "F_ShowID"));
  lstGoods->hide();
}

// Resets box, label, FGoodsAmount and sum together, since a sale takes its quantity from the label
// and its limit check from the sum. For one item the sum is simply the price.
void TFastConsumeForm::BackToOne() {
  FUpdating = true;
  seAmount->setValue(1);
  FUpdating = false;
  SetAmount(1);
  lblGoodsAmount->setText(QStringLiteral("1"));
  SetGathering(FGoodsPrice);
}

// Checks an amount the operator entered, then either takes it over or falls back to one. The
// rights are collected first and CheckFastConsumeQuantity judges them along with the price and the
// package flag.
void TFastConsumeForm::AmountChanged(int aValue) {
  const bool isPackage = FGoods->Active() && !FGoodsId.isEmpty() &&
                         FGoods->Lookup(QStringLiteral("F_ID"), Variant(FGoodsId), QStringLiteral("F_ISPACKAGE")).toString() == u"1";
  TQuantityRights rights;
  // The temporary login is asked for only when the user lacks the right. An amount of 3 needs
  // neither right, -1 asks for 166, and -3 asks for 166 and, once that is granted, for 295.
  if (aValue < 0)
    rights.canReturn = HasPopedomIn(UserPopedom, 166) || TryTempLogin(166, U("开速消费"), U("退消费操作"));
  if (aValue < -1 && rights.canReturn)
    rights.canReturnSeveral = HasPopedomIn(UserPopedom, 295) || TryTempLogin(295, U("可改负数量"), U("退消费操作"));
  const QString refusal = CheckFastConsumeQuantity(aValue, FGoodsPrice, isPackage, rights);
  // An empty text means that the quantity is accepted.
  if (!refusal.isEmpty()) {
    AppInfo(refusal);
    BackToOne();
    return;
  }
  SetAmount(aValue);
  lblGoodsAmount->setText(QString::number(aValue));
  SetGathering(FGoodsPrice * aValue);
}

// Without a selection the result is a default value, which callers tell apart through Chosen().
TTicketTypeChoice TFastConsumeForm::ChosenTicketType() const {
  if (cbbTicketType->currentIndex() < 0) return {};
  return TicketTypeOf(cbbTicketType->currentData().toString(), cbbTicketType->currentText());
}

void TFastConsumeForm::ShowMessageAndLog(const QString& aText) {
  LogInfo(U("FastConsume:") + aText);
  AppInfo(aText);
}

// Fills the card labels from FExpenseCard, or blanks them when it is closed or empty, so the
// previous customer's data doesn't stay on screen. FCurrGatheringSum must be set beforehand: a
// balance of 100.00 and a sum of 37.50 show 62.50 as the balance after.
void TFastConsumeForm::ShowCard() {
  const bool open = FExpenseCard->Active() && !FExpenseCard->IsEmpty();
  auto t = [&](const char* f) { return open ? Field(FExpenseCard.get(), f) : QString(); };
  lblCardID->setText(t("F_CARDID"));
  lblName->setText(t("F_NAME"));
  lblMoveTel->setText(t("F_MOVETEL"));
  lblType->setText(t("F_TYPE"));
  lblState->setText(t("F_STATE"));
  const Currency before = open ? FExpenseCard->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency() : Currency();
  lblBefore->setText(open ? before.toFixed(2) : QString());
  lblUsed->setText(open ? FExpenseCard->FieldByName(QStringLiteral("F_CURRENTUSEDMONEY"))->AsCurrency().toFixed(2) : QString());
  lblTotal->setText(open ? FExpenseCard->FieldByName(QStringLiteral("F_SUPPLEMENTTOTALMONEY"))->AsCurrency().toFixed(2) : QString());
  lblAfter->setText(open ? (before - FCurrGatheringSum).toFixed(2) : QString());
}

void TFastConsumeForm::CardEnter() {
  if (!Sell()) return;
  lblHint->setText(U("消费成功"));
  ShowPanelHint(pnlHint, Qt::red, 3000);
}

// Resolves the swiped number to a card, shows the card and its tickets, books the sale through
// HandleCard and prints. Refusals before the booking return without saving anything.
bool TFastConsumeForm::Sell() {
  const QString number = edtCardId->text().trimmed();
  if (number.isEmpty()) return false;
  if (FGoodsId.trimmed().isEmpty()) {
    ShowMessageAndLog(U("失败:请重新选择项目"));
    edtCardId->clear();
    return false;
  }
  // SetGoods sets a sum without going through AmountChanged, so the limit is tested here as well,
  // before the server is asked.
  if (FGatheringSum < ReturnLimit) {
    AppInfo(QString::fromUtf16(ReturnLimitText));
    BackToOne();
    return false;
  }
  const TTicketTypeChoice type = ChosenTicketType();
  // A first figure for the display: 37.50 with a chosen ticket of 10.00 gives 27.50. HandleCard
  // replaces it with the sum of the billed line.
  FCurrGatheringSum = FGatheringSum - (type.Chosen() ? type.money : Currency());
  TClientDataSet tag;
  tag.SetData(THandBrandRuleClient().GetByShowID(number, CurrentShopID));
  // Clears the box and returns the focus, so that the next swipe starts with an empty number.
  auto fail = [&](const QString& message) {
    ShowMessageAndLog(message);
    edtCardId->clear();
    edtCardId->setFocus();
    return false;
  };
  if (tag.IsEmpty()) return fail(U("非法消费卡,不能进行消费操作"));
  QString card, tagID;
  // With F_ISHIDE at 1 the row's own F_SHOWID is used as the card number and tagID stays empty.
  // Otherwise the row is a hand tag: the bound card pays, and the tag's id is kept for HandleCard
  // to bill under.
  if (tag.FieldByName(QStringLiteral("F_ISHIDE"))->AsInteger() == 1) {
    card = Field(&tag, "F_SHOWID");
  } else {
    card = Field(&tag, "F_BindExpenseCardID");
    tagID = Field(&tag, "F_ID");
    if (card.isEmpty()) return fail(U("手牌未绑定消费卡,不能进行消费操作"));
  }
  FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
  // Fetched for this tag and this item. HandleCard takes the deduction from these rows and sends
  // them along with the bill.
  FTicket->SetData(TExpenseCardRuleClient().GetPackageTicketByCardId(CurrentShopID, Field(&tag, "F_ID"), FGoodsId));
  if (!FExpenseCard->IsEmpty()) {
    const TShownCard shown = ShownCardBalance(card, FExpenseCard.get(), Currency());
    lblName->setText(shown.name);
    ShowCard();
    // ShowCard has just filled the labels from the card's own row, so the name and both balances
    // are written again from ShownCardBalance, which may differ for a sub card.
    lblName->setText(shown.name);
    lblBefore->setText(shown.balance.toFixed(2));
    lblAfter->setText((shown.balance - FCurrGatheringSum).toFixed(2));
  }
  // Kept in a local because HandleCard sets the label back to 1 after a sale, while the receipt
  // still needs the amount sold.
  const int shownAmount = lblGoodsAmount->text().toInt();
  if (FTicket->IsEmpty()) {
    lblTicket->setText(type.Chosen() ? cbbTicketType->currentText() : QString());
  } else {
    // Tickets found on the card take precedence over a type picked by hand. Taking the selection
    // off makes ChosenTicketType return no choice from here on, in HandleCard too.
    cbbTicketType->setCurrentIndex(-1);
    const int n = shownAmount == 0 ? 1 : shownAmount;
    const int i = cbbTicketType->findData(Field(FTicket.get(), "F_TYPE"));
    // No more tickets are shown than there are items or ticket rows: 3 items and 2 rows give " *
    // 2".
    if (i >= 0) lblTicket->setText(cbbTicketType->itemText(i) + U(" * ") + QString::number(std::min(n, FTicket->RecordCount())));
  }
  LogInfo(U("FastConsume-edtCardIdKeyUp:GoodsId:") + FGoodsId);
  LogInfo(U("FastConsume-edtCardIdKeyUp:GoodsId:") + FGoodsId);
  const QString name = lblGoodsName->text(), price = FGoodsPrice.toString();
  LogInfo(U("FastConsume-edtCardIdKeyUp:TempConsumeAmount:") + QString::number(shownAmount));
  LogInfo(U("FastConsume-edtCardIdKeyUp:TempGoodsName:") + name);
  LogInfo(U("FastConsume-edtCardIdKeyUp:TempGoodsPrice:") + price);
  // Read after the selection may have been taken off above, so the receipt names a hand-picked
  // ticket just when one still applies.
  const TTicketTypeChoice chosen = ChosenTicketType();
  QString message;
  // message has two uses: the error text after a failure, and the checkout number for the receipt
  // after a sale.
  const bool ok = HandleCard(FGoodsId, tagID, shownAmount, card, message);
  FBilling.Clear();
  edtCardId->clear();
  edtCardId->setFocus();
  if (!ok) {
    ShowMessageAndLog(U("失败:") + message);
    // After a lost answer the card is read again, so the operator sees
    // whether the sale was booked before swiping once more.
    FExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
    ShowCard();
    // A sub card shows its master's balance as at the swipe; nothing was
    // sold, so the balance after is the balance.
    if (!FExpenseCard->IsEmpty()) {
      const TShownCard shown = ShownCardBalance(card, FExpenseCard.get(), Currency());
      lblName->setText(shown.name);
      lblBefore->setText(shown.balance.toFixed(2));
      lblAfter->setText(shown.balance.toFixed(2));
    }
    return false;
  }
  if (chkAutoPrint->isChecked()) PrintConsumeReceipt(name, QString::number(shownAmount), message, chosen, price);
  return true;
}

// Builds the one-line bill and has the server save it. The result is true only if the server
// reports 0 errors.
bool TFastConsumeForm::HandleCard(const QString& aGoodsID, const QString& aHandBrandID, int aAmount,
                                  const QString& aCardID, QString& aMessage) {
  if (!FBilling.Open()) {
    ShowMessageAndLog(U("数据初始化异常, 请重新打开界面!"));
    aMessage.clear();
    return false;
  }
  LogInfo(U("FastConsume-HandleCard:pvGoodsId:") + aGoodsID + U(" pvHandBrandID:") + aHandBrandID +
          U(" pvGoodsAmount:") + QString::number(aAmount) + U(" pvCardId:") + aCardID);
  // Emptied before the line is added, so that rows of an earlier attempt can't get into this bill.
  FBilling.Clear();
  // The rows of the sale.
  LogInfo(U("FastConsume-PrepareData:pvGoodsId:") + aGoodsID);
  // Moves FGoods back to the item and takes its price afresh; if the item isn't found, the price
  // from SetGoods stands.
  if (FGoods->Locate(QStringLiteral("F_ID"), Variant(aGoodsID))) FGoodsPrice = FGoods->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency();
  SetGathering(FGoodsPrice * aAmount);
  const TTicketTypeChoice type = ChosenTicketType();
  TCardBillLine line{aGoodsID, aAmount, FGoodsPrice};
  // The deduction goes in before Sum() is called and before the line is appended, so both see the
  // finished line.
  line.deduction = FastConsumeTicketDeduction(aAmount, FGoodsPrice, TicketValues(FTicket.get()), type);
  FCurrGatheringSum = line.Sum();
  LogInfo(U("FastConsume-PrepareData:GatheringSum:") + FGatheringSum.toString());
  // A sale by hand tag is entered under the tag's id, one by card under the card number.
  FBilling.Append(line, aHandBrandID.isEmpty() ? aCardID : aHandBrandID, type.id);
  LogInfo(U("FastConsume-HandleCard:CdsDSSM.cdsConsumption.RecordCount:") +
          QString::number(FBilling.Consumption()->RecordCount()));
  // Starts at -1 and returns to -1 on an exception, so a call that never got its answer can't pass
  // for a sale.
  int errors = -1;
  try {
    TExpenseCardRuleClient().SaveDirectOrderByExpenseCard(
        aCardID, FBilling.Consumption()->Data(), FBilling.UserInfo()->Data(),
        FTicket->Active() ? FTicket->Data() : Variant(), errors, aMessage);
  } catch (const std::exception& e) {
    aMessage = QString::fromUtf8(e.what());
    errors = -1;
  }
  if (errors != 0) {
    // Closed so that nothing of the failed attempt is reused; Sell then reads the card again.
    FExpenseCard->Close();
    FTicket->Close();
    return false;
  }
  // The next customer starts at one item. FExpenseCard stays open because PrintConsumeReceipt
  // binds it to the report.
  BackToOne();
  FTicket->Close();
  return true;
}

// Takes the sale as arguments instead of reading the form, whose amount is already back at one by
// now.
void TFastConsumeForm::PrintConsumeReceipt(const QString& aName, const QString& aAmount, const QString& aCheckout,
                                           const TTicketTypeChoice& aType, const QString& aPrice) {
  TReport report;
  report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/FastConsume.frf"));
  report.SetVariable(U("项目"), Variant(aName));
  report.SetVariable(U("数量"), Variant(aAmount));
  report.SetVariable(U("金额"), Variant(aPrice));
  report.SetVariable(U("操作员"), Variant(LoginUserName));
  report.SetVariable(U("单号"), Variant(U("结账单号[") + aCheckout + u']'));
  report.SetVariable(U("消费券金额"), Variant(aType.Chosen() ? aType.money.toString() : QString()));
  report.SetVariable(U("消费券名称"), Variant(aType.Chosen() ? aType.name : QString()));
  report.BindDataSet(QStringLiteral("cdsExpenseCard"), FExpenseCard.get());
  bool ok = false;
  const int copies = edtCopies->text().trimmed().toInt(&ok);
  // An empty box, text that is no number, 0 or a negative number prints one copy.
  report.Print(ok && copies > 0 ? copies : 1);
  // Makes the program folder the working directory again, whatever loading and printing have done
  // to it.
  QDir::setCurrent(WexoAppPath());
}

// The card box acts on the release of Enter, the search box on key presses. Returning true ends an
// event here; the others go on to the base class.
bool TFastConsumeForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == edtCardId && aEvent->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) CardEnter();
  } else if (aWatched == edtGoodsSearch && aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    // Keys that PickerKey uses for the list must not reach the edit box as well.
    if (PickerKey(lstGoods, key)) return true;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lstGoods->isVisible() && lstGoods->currentItem()) {
      SetGoods(lstGoods->currentItem()->data(Qt::UserRole).toString(), seAmount->value());
      return true;
    }
    if (key == Qt::Key_Escape && lstGoods->isVisible()) {
      // Takes just the id; name, price and sum follow when btnConfirm passes FGoodsId to SetGoods.
      // Swallowing the key makes Escape close the list and nothing else.
      if (lstGoods->currentItem()) FGoodsId = lstGoods->currentItem()->data(Qt::UserRole).toString();
      lstGoods->hide();
      return true;
    }
  } else if (aWatched == edtGoodsSearch && aEvent->type() == QEvent::FocusOut) {
    // Leaving the box can also pick the highlighted row. The event isn't swallowed, since the edit
    // box has to handle its own loss of focus.
    if (PickerLeft(lstGoods, static_cast<QFocusEvent*>(aEvent)))
      SetGoods(lstGoods->currentItem()->data(Qt::UserRole).toString(), seAmount->value());
  }
  // Enter in the other controls moves on to the next one.
  if (aEvent->type() == QEvent::KeyPress && aWatched != edtCardId) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void ShowFastConsumeForm(QWidget* aOwner) {
  // exec blocks until the window closes; the destructor then saves the settings as the function
  // returns.
  TFastConsumeForm form(aOwner);
  form.exec();
}
