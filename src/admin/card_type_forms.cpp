/*
 * Lists member card types, edits one with its timed items, and pushes its discounts to members.
 * TCardTypeEdiTForm binds the datasets FType and FItems to controls and leaves loading and saving
 * to FRecord, which works on the same two datasets. From there Push opens TCardTypeRebateSyncForm,
 * which reads the discount straight from the editor's row. TCardTypeBrowseForm hands its reading,
 * formatting, editing and deleting to TListEditForm as callbacks, and filters the item grid to the
 * current type. Editor handlers that touch data run through Guard, so a failure is reported in one
 * way.
 */
#include "admin/card_type_forms.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

// The flags of a card type, each a check box storing 1 or 0.
const std::pair<const char*, const char16_t*> CardTypeFlags[] = {
    {"F_ISTIME", u"是否为次卡"},
    {"F_ISVIPPRICE", u"储值卡结账享受会员价"},
    {"F_ISVIPPRICEBYNOCASH", u"非储值卡结账享受会员价"},
    {"F_ISGENERAL", u"各店通用"},
    {"F_STATE", u"是否停用"},
    {"F_ISFIXED", u"固定卡类型"},
    {"F_CANCHANGEMONEY", u"充值时允许更改金额和次数"},
    {"F_ISROOMCOSTFREE", u"不收房费"},
    {"F_ISLEASTMONEY", u"是否启用最低充值"},
    {"F_ISCOPYMONEY", u"是否启用同步充值金额到可消费金额(可消费金额无法修改)"},
    {"F_ISCOPYMONEYWITHSCALE", u"是否启用按比例同步充值金额到可消费金额(可消费金额无法修改)"},
    {"F_ISHUNDRED", u"充值金额限制100的倍数"},
    {"F_IsSpecialCard", u"是否特殊卡"}};

// The text shows number and name while the item data holds the bare id, so callers must look up
// and read the data, not the text. The first entry is blank with empty data and stands for no
// shop; it is the sole entry while the shop list is absent or closed.
void CardShopItems(QComboBox* aBox) {
  aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  for (shops->First(); !shops->Eof(); shops->Next()) {
    const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
    aBox->addItem(id + u' ' + shops->FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
}

// Changes the displayed text and leaves the value alone: a stored 85 reads as 85%. Null is
// accepted because callers pass FindField results straight in.
void Percent(TField* aField) {
  if (aField) aField->OnGetText = [](TField* f, QString& text, bool) { text = f->AsCurrency().toString() + u'%'; };
}

// Unreadable text gives zero, the same as a typed 0, so a caller that must tell the two apart
// passes aOk.
Currency Money(const QString& aText, bool* aOk = nullptr) {
  Currency value;
  const bool ok = Currency::tryParse(aText.trimmed(), &value);
  if (aOk) *aOk = ok;
  return ok ? value : Currency();
}

}  // namespace

// ---- TCardTypeEdiTForm ----

TCardTypeEdiTForm::TCardTypeEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FType(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardTypeByTime"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))), FRecord(FType.get(), FItems.get()),
      FItemModel(new TDataSetModel(FItems.get(), this)) {
  setObjectName(QStringLiteral("CardTypeEdiTForm"));
  setWindowTitle(QStringLiteral(u"卡类型编辑"));
  pgCardType = new QTabWidget(this);
  auto* base = new QWidget(pgCardType);
  auto* items = new QWidget(pgCardType);
  auto* sync = new QWidget(pgCardType);
  pgCardType->addTab(base, QStringLiteral(u"卡类型"));
  pgCardType->addTab(items, QStringLiteral(u"按次项目"));
  pgCardType->addTab(sync, QStringLiteral(u"卡类型折扣批量同步"));
  auto* baseLayout = new QHBoxLayout(base);
  // The group receives Guard as its wrapper for writes, so an exception raised while a field is
  // written is handled like one from a button.
  gbEdit = new TEditGroup(FType.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, base);
  edtID = gbEdit->BindEdit("edtID", QStringLiteral(u"编号*"), QStringLiteral("F_ID"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名称*"), QStringLiteral("F_NAME"));
  QComboBox* shop = gbEdit->BindCombo("dblcbShop", QStringLiteral(u"店号"), QStringLiteral("f_shopid"));
  CardShopItems(shop);
  // The row is hidden rather than left out, so the binding to f_shopid exists either way.
  gbEdit->SetRowVisible(shop, !CurrentShopID.isEmpty());
  QLineEdit* price = gbEdit->BindEdit("edtPrice", QStringLiteral(u"单价"), QStringLiteral("F_PRICE"));
  gbEdit->BindEdit("edtCanCostMoney", QStringLiteral(u"可消费金额"), QStringLiteral("F_CANCOSTMONEY"));
  // The index i means the same goods type in CardGoodsTypes, CardGoodsTypeName, CardGoodsTypeInUse
  // and cbKinds; reordering one of them alone would mix up captions and fields.
  for (size_t i = 0; i < CardGoodsTypes().size(); ++i) {
    const TCardGoodsType& t = CardGoodsTypes()[i];
    QLineEdit* rebate = gbEdit->BindEdit(t.RebateField, CardGoodsTypeName(int(i)) + QStringLiteral(u"折扣(%)"),
                                         QString::fromLatin1(t.RebateField));
    gbEdit->SetRowVisible(rebate, CardGoodsTypeInUse(int(i)));
  }
  gbEdit->BindEdit("edtDeduct", QStringLiteral(u"提成(%)"), QStringLiteral("F_DEDUCT"));
  // This box has no field behind it. It shows the deduct as an amount of money, while F_DEDUCT
  // stores it as a percentage; ShowDeductAmount and MoneyLeft convert between the two.
  edtMoney = new QLineEdit(QStringLiteral("0"), this);
  edtMoney->setObjectName(QStringLiteral("edtMoney"));
  gbEdit->AddControl(QStringLiteral(u"提成(元)"), edtMoney);
  for (const auto& [field, caption] : CardTypeFlags) {
    QCheckBox* box = gbEdit->BindCheck(field, QString::fromUtf16(caption), QString::fromLatin1(field));
    // qstrcmp compares the characters; comparing the two pointers would not be reliable.
    if (qstrcmp(field, "F_IsSpecialCard") == 0) gbEdit->SetRowVisible(box, ShopParameter.IsUseRURMode);
  }
  QLineEdit* least = gbEdit->BindEdit("edtLeastMoney", QStringLiteral(u"最低充值"), QStringLiteral("F_LEASTMONEY"));
  QLineEdit* limit = gbEdit->BindEdit("edtFirstLimitMoney", QStringLiteral(u"当日限额"), QStringLiteral("F_FIRSTLIMITMONEY"));
  gbEdit->BindEdit("edtStartPeriod", QStringLiteral(u"开始时段"), QStringLiteral("F_STARTPERIODTIME"));
  gbEdit->BindEdit("edtEndPeriod", QStringLiteral(u"结束时段"), QStringLiteral("F_ENDPERIODTIME"));
  gbEdit->BindEdit("edtClientPrefix", QStringLiteral(u"卡类型前缀"), QStringLiteral("F_CLIENTPREFIX"));
  QLineEdit* integral = gbEdit->BindEdit("edtIntegral", QStringLiteral(u"充值积分"), QStringLiteral("F_INTEGRAL"));
  QComboBox* integralType = gbEdit->BindCombo("cbbIntegralType", QStringLiteral(u"积分方案"), QStringLiteral("F_INTEGRALTYPE"));
  // The second argument is the value stored in F_INTEGRALTYPE; IntegralLeft selects the second
  // entry by writing 1.
  integralType->addItem(QStringLiteral(u"按积分规则"), QStringLiteral("0"));
  integralType->addItem(QStringLiteral(u"按卡积分"), QStringLiteral("1"));
  gbEdit->SetRowVisible(gbEdit->BindEdit("edtCreditMoney", QStringLiteral(u"信用额度"), QStringLiteral("F_CREDITMONEY")),
                        SystemParameter.IsUseCredit);
  gbEdit->BindEdit("edtStartDateTime", QStringLiteral(u"开始时间"), QStringLiteral("F_STARTDATETIME"));
  gbEdit->BindEdit("edtEndDateTime", QStringLiteral(u"结束时间"), QStringLiteral("F_ENDDATETIME"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备    注"), QStringLiteral("F_REMARK"));
  // The rows scroll where the screen is lower than they are.
  auto* rows = new QScrollArea(base);
  rows->setObjectName(QStringLiteral("sbEdit"));
  rows->setFrameShape(QFrame::NoFrame);
  rows->setWidgetResizable(true);
  rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setWidget(gbEdit);
  // The horizontal scroll bar is off, so the width must allow for the vertical bar too, or the
  // rows would be cut at the right edge.
  rows->setMinimumWidth(gbEdit->sizeHint().width() + rows->verticalScrollBar()->sizeHint().width());
  // As many rows as a 1024x768 screen holds beside the commands and tabs.
  rows->setMinimumHeight(std::min(gbEdit->sizeHint().height(), 560));
  baseLayout->addWidget(rows, 1);
  // The consumable kinds, each captioned with its type's name.
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(new QLabel(QStringLiteral(u"可消费类型"), base));
  for (size_t i = 0; i < cbKinds.size(); ++i) {
    cbKinds[i] = new QCheckBox(CardGoodsTypeName(int(i)), base);
    cbKinds[i]->setObjectName(QString::fromLatin1(CardGoodsTypes()[i].Box));
    // Kinds not in use are hidden, not omitted, so that cbKinds keeps its index match with
    // CardGoodsTypes.
    cbKinds[i]->setVisible(CardGoodsTypeInUse(int(i)));
    kinds->addWidget(cbKinds[i]);
  }
  kinds->addStretch();
  baseLayout->addLayout(kinds);
  // The timed items: insert and delete only.
  auto* itemLayout = new QVBoxLayout(items);
  auto* navigator = new QHBoxLayout;
  QPushButton* addItem = CommandButton(items, navigator, "btnAddItem", QStringLiteral("+"));
  QPushButton* deleteItem = CommandButton(items, navigator, "btnDeleteItem", QStringLiteral("-"));
  navigator->addStretch();
  gridItems = EditorGrid(items, FItemModel, QStringLiteral("gridItems"));
  itemLayout->addLayout(navigator);
  itemLayout->addWidget(gridItems);
  connect(addItem, &QPushButton::clicked, this, [this] { Guard([this] { FItems->Append(); }); });
  connect(deleteItem, &QPushButton::clicked, this, [this] {
    Guard([this] {
      // The button stays enabled with no items, so the empty case is handled here.
      if (FItems->Active() && !FItems->IsEmpty()) FItems->Delete();
    });
  });
  // The push rows: each discount with its button.
  auto* syncLayout = new QVBoxLayout(sync);
  for (size_t i = 0; i < RebatePushes().size(); ++i) {
    const TRebatePush& push = RebatePushes()[i];
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(QString::fromUtf16(push.Name), sync);
    row->addWidget(name);
    QPushButton* b = CommandButton(sync, row, push.Button, QStringLiteral(u"同步至会员"));
    // i is captured by value because the click comes long after the loop has ended; it is the
    // index into RebatePushes that SetRebateType expects.
    connect(b, &QPushButton::clicked, this, [this, i] { Guard([this, i] { Push(int(i)); }); });
    // A push has no goods type index of its own, so it is matched by its rebate field. If that
    // type is not in use, button and label are both hidden; a push that matches no type stays
    // visible.
    for (size_t t = 0; t < CardGoodsTypes().size(); ++t)
      if (qstrcmp(CardGoodsTypes()[t].RebateField, push.Field) == 0 && !CardGoodsTypeInUse(int(t))) {
        b->setVisible(false);
        name->setVisible(false);
      }
    syncLayout->addLayout(row);
  }
  syncLayout->addStretch();
  // The tab is added last, so removing it leaves the other indexes alone, and SaveCardType can go
  // on testing for index 0. removeTab does not delete the page, which its parent still owns.
  if (!HasPopedomIn(UserPopedom, 280)) pgCardType->removeTab(pgCardType->indexOf(sync));
  QHBoxLayout* buttons = SaveReturnRow(this, bbtnSave, bbtnClose);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(pnlAWoke);
  top->addWidget(pgCardType, 1);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Guard([this] { SaveCardType(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtMoney, &QLineEdit::editingFinished, this, [this] { Guard([this] { MoneyLeft(); }); });
  // textEdited fires for typing but not for setText, so the amounts written by the program do not
  // come back into MoneyTyped.
  connect(edtMoney, &QLineEdit::textEdited, this, [this] { Guard([this] { MoneyTyped(); }); });
  connect(price, &QLineEdit::editingFinished, this, [this] { Guard([this] { PriceLeft(); }); });
  connect(limit, &QLineEdit::editingFinished, this, [this] { Guard([this] { DailyLimitLeft(); }); });
  connect(integral, &QLineEdit::editingFinished, this, [this] { Guard([this] { IntegralLeft(); }); });
  // A negative minimum is replaced by the price; zero and above are kept as typed.
  connect(least, &QLineEdit::editingFinished, this, [this] {
    Guard([this] {
      if (FType->FieldByName(QStringLiteral("F_LEASTMONEY"))->AsCurrency() < Currency()) PriceLeft();
    });
  });
  Guard([this] {
    FGoods->SetData(TGoodsRuleClient().GetVAll(false, false));
    // The lookup finds a goods name in FGoods by F_GOODSID. It is what fills the F_GOODSNAME
    // column that SetID adds to the grid.
    FItems->AddLookupField(QStringLiteral("F_GOODSNAME"), ftString, 100, QStringLiteral("F_GOODSID"), FGoods.get(),
                           QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  });
  // Enter moves on, except in the timed items; Esc goes back to the number.
  SetEnterMovesOn({gridItems});
  SetEscapeFocuses(edtID);
}

TCardTypeEdiTForm::~TCardTypeEdiTForm() {
  // The model is a child of the form and outlives the members, so it must let go of FItems before
  // that dataset is destroyed.
  FItemModel->SetDataSet(nullptr);
  // Deleted by hand because the group works on FType and holds a lambda that calls Guard; as a
  // child widget it would otherwise go after the members.
  delete gbEdit;
}

void TCardTypeEdiTForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
}

// Loads a card type, or prepares a blank one when aID is empty. The catch block exists so that
// EnableControls matches DisableControls on the failing path too; otherwise the bound views would
// stay frozen.
void TCardTypeEdiTForm::SetID(const QString& aID) {
  FType->DisableControls();
  try {
    FRecord.SetID(aID);
  } catch (...) {
    FType->EnableControls();
    throw;
  }
  FType->EnableControls();
  // Looked up anew after each load. Picking a goods number lets FRecord complete the item from
  // FGoods, and a changed percentage refreshes the amount box.
  if (TField* goods = FItems->FindField(QStringLiteral("F_GOODSID")))
    goods->OnChange = [this](TField*) { FRecord.GoodsPicked(FGoods.get()); };
  if (TField* deduct = FType->FindField(QStringLiteral("F_DEDUCT")))
    deduct->OnChange = [this](TField*) { ShowDeductAmount(); };
  const QString kinds = FType->FieldByName(QStringLiteral("F_CANGOODSTYPE"))->AsString();
  // A new type starts with each kind in use ticked. For an existing one, a box is ticked when its
  // id occurs in the F_CANGOODSTYPE text.
  for (size_t i = 0; i < cbKinds.size(); ++i)
    cbKinds[i]->setChecked(aID.isEmpty() ? CardGoodsTypeInUse(int(i))
                                         : kinds.contains(QString::fromLatin1(CardGoodsTypes()[i].Id)));
  FItemModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"消费项目编号")},
                          {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"消费项目名称")},
                          {QStringLiteral("F_PRICE"), QStringLiteral(u"价格")},
                          {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")},
                          {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  gbEdit->ShowRow();
  // A separate step because edtMoney is not bound to a field, so the group's ShowRow does not fill
  // it.
  ShowDeductAmount();
}

void TCardTypeEdiTForm::ShowDeductAmount() {
  // MoneyLeft sets the flag while it writes F_DEDUCT. The field's OnChange leads here, and without
  // this test the typed amount would be replaced by one worked out from the percentage.
  if (FShowingAmount || FType->IsEmpty()) return;
  FShowingAmount = true;
  edtMoney->setText(AmountOfDeduct(FType->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(),
                                   FType->FieldByName(QStringLiteral("F_DEDUCT"))->AsCurrency())
                        .toString());
  FShowingAmount = false;
}

void TCardTypeEdiTForm::MoneyLeft() {
  bool ok = false;
  const Currency amount = Money(edtMoney->text(), &ok);
  // Unreadable, zero or negative input resets the box and leaves the stored percentage as it is.
  if (!ok || amount <= Currency()) {
    edtMoney->setText(QStringLiteral("0"));
    return;
  }
  // Edit is called from browse state alone, so a row already being inserted or edited goes on as
  // it was.
  if (FType->State() == dsBrowse) FType->Edit();
  const Currency price = FType->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency();
  FShowingAmount = true;  // the percent written does not rewrite the box
  FType->FieldByName(QStringLiteral("F_DEDUCT"))->SetAsCurrency(DeductOfAmount(amount, price));
  FShowingAmount = false;
  // With a price that rounds to zero or less, such as 0.3, an amount cannot be expressed as a
  // share of the price, so the box returns to 0.
  if (price.round() <= 0) edtMoney->setText(QStringLiteral("0"));
  FType->Post();
  gbEdit->ShowRow();
}

void TCardTypeEdiTForm::MoneyTyped() {
  const QString text = edtMoney->text();
  bool ok = false;
  Money(text, &ok);
  // Runs at each keystroke. Empty text is let through so that the operator can clear the box and
  // type a new amount.
  if (text.trimmed().isEmpty() || ok) return;
  AppMessageBox(QStringLiteral(u"金额输入错误！"), AppCaption, MB::ICONINFORMATION);
  // The rejected text is replaced by the amount that follows from the row: price 200 with a deduct
  // of 15 gives 200 * 15 / 100 = 30.
  const Currency shown = FType->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency() *
                         FType->FieldByName(QStringLiteral("F_DEDUCT"))->AsCurrency() / 100;
  edtMoney->setText(shown.format(QStringLiteral("0")));
}

// Makes the minimum recharge follow the price: leaving the price box at 500 also sets F_LEASTMONEY
// to 500. The handler of the minimum box calls it too, for negative input. The row is left in
// editing, not posted.
void TCardTypeEdiTForm::PriceLeft() {
  if (FType->IsEmpty()) return;
  if (FType->State() == dsBrowse) FType->Edit();
  FType->FieldByName(QStringLiteral("F_LEASTMONEY"))->SetAsCurrency(FType->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency());
  gbEdit->ShowRow();
}

void TCardTypeEdiTForm::DailyLimitLeft() {
  if (FType->IsEmpty()) return;
  TField* limit = FType->FieldByName(QStringLiteral("F_FIRSTLIMITMONEY"));
  // The leading :: selects the free function; inside this method the plain name would find the
  // method itself.
  const Currency left = ::DailyLimitLeft(limit->AsCurrency(), FType->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency());
  // A null limit reads as zero and would look equal to a result of zero, so it is tested
  // separately to get a real value stored. An unchanged limit is not written, which keeps the row
  // out of editing.
  if (limit->IsNull() || left != limit->AsCurrency()) {
    if (FType->State() == dsBrowse) FType->Edit();
    limit->SetAsCurrency(left);
    FType->Post();
  }
  gbEdit->ShowRow();
}

void TCardTypeEdiTForm::IntegralLeft() {
  if (FType->IsEmpty()) return;
  const Currency points = FType->FieldByName(QStringLiteral("F_INTEGRAL"))->AsCurrency();
  // A positive whole number switches the scheme to points by card. 10 equals its truncated value
  // and qualifies; 10.5 truncates to 10 and does not, and zero or less leaves the scheme alone.
  if (points > Currency() && points == Currency::fromInt64(points.trunc())) {
    if (FType->State() == dsBrowse) FType->Edit();
    FType->FieldByName(QStringLiteral("F_INTEGRALTYPE"))->SetAsInteger(1);
    gbEdit->ShowRow();
  }
}

QString TCardTypeEdiTForm::CheckedKinds() const {
  // Six places, one for each kind, so cbKinds must not grow beyond six without these arrays.
  std::array<bool, 6> ticked{}, visible{};
  for (size_t i = 0; i < cbKinds.size(); ++i) {
    ticked[i] = cbKinds[i]->isChecked();
    // Use is asked of CardGoodsTypeInUse rather than the widget, because isVisible answers false
    // for a box on a tab that is not in front, as when saving from the items tab.
    visible[i] = CardGoodsTypeInUse(int(i));
  }
  return CanGoodsTypeText(ticked, visible);
}

bool TCardTypeEdiTForm::SaveCardType() {
  QString text;
  const TCardTypeRecord::TResult result = FRecord.Save(CheckedKinds(), text);
  if (result == TCardTypeRecord::TResult::Refused) {
    AppMessageBox(text, AppCaption, MB::ICONERROR);
    // The focus depends on the exact wording of the refusal, so this text must stay the same as
    // the one FRecord.Save returns.
    if (text == QStringLiteral(u"编号不能为空！")) edtID->setFocus();
    gbEdit->ShowRow();
    return false;
  }
  // Nothing to save ends quietly, without hint or message, and counts as not saved.
  if (result == TCardTypeRecord::TResult::Nothing) return false;
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // The list sets FCanChangeID to false for a new type, so after saving one the editor is cleared
  // for the next. An existing type stays on screen.
  if (!FCanChangeID) SetID(QString());
  gbEdit->ShowRow();
  // edtID sits on the first tab, so it takes the focus when that tab is the current one.
  if (pgCardType->currentIndex() == 0) edtID->setFocus();
  return true;
}

void TCardTypeEdiTForm::Push(int aIndex) {
  // An empty text means that the push may go ahead; otherwise the text is the reason to show.
  const QString refusal = FRecord.PushRefusal();
  if (!refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The dialog borrows FType instead of copying it. That holds because the dialog is local to this
  // call and ends before the editor does.
  TCardTypeRebateSyncForm dialog(FType.get(), this);
  dialog.SetRebateType(aIndex);
  // RunPush, when set, replaces the modal exec, so the dialog can be driven without waiting for an
  // operator.
  if (RunPush)
    RunPush(dialog);
  else
    dialog.exec();
}

// ---- TCardTypeRebateSyncForm ----

TCardTypeRebateSyncForm::TCardTypeRebateSyncForm(TClientDataSet* aType, QWidget* aOwner)
    : TBaseForm(aOwner), FType(aType) {
  setWindowTitle(QStringLiteral(u"卡类型折扣批量同步"));
  auto* row = new QHBoxLayout(this);
  lblText = new QLabel(this);
  lblText->setObjectName(QStringLiteral("lblText"));
  ccbShop = new TCheckComboBox(this);
  ccbShop->setObjectName(QStringLiteral("ccbShop"));
  row->addWidget(lblText);
  row->addWidget(ccbShop);
  row->addWidget(new QLabel(QStringLiteral(u"店的会员"), this));
  QPushButton* sync = CommandButton(this, row, "btnSync", QStringLiteral(u"同步"));
  QPushButton* close = CommandButton(this, row, "btnClose", QStringLiteral(u"返回"));
  connect(sync, &QPushButton::clicked, this, [this] {
    // Exceptions must not pass out of a slot into Qt's event loop, so they are caught here and
    // handed on.
    try {
      Sync();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TCardTypeRebateSyncForm::SetRebateType(int aType) {
  // An index outside the table moves to the nearest end, so -1 becomes 0 and the lookups here and
  // in Sync stay within range.
  FRebateType = std::clamp(aType, 0, int(RebatePushes().size()) - 1);
  const TRebatePush& push = RebatePushes()[size_t(FRebateType)];
  // The arg overload with several texts replaces the markers in one pass, so a card name that
  // itself contains %2 is not expanded. In the last part, %3 is the value and the % after it is a
  // literal sign.
  lblText->setText(QStringLiteral(u"卡类型:%1 折扣类型:%2 的折扣值 %3%至")
                       .arg(FType->FieldByName(QStringLiteral("F_NAME"))->AsString(), QString::fromUtf16(push.Name),
                            FType->FieldByName(QString::fromLatin1(push.Field))->AsCurrency().toString()));
  FillShopCheckCombo(ccbShop);
}

// Joins the short descriptions of the ticked shops with semicolons, for example 01;03. With
// nothing ticked the result is an empty text.
QString TCardTypeRebateSyncForm::ShopList() const {
  QStringList shops;
  for (int i = 0; i < ccbShop->ItemCount(); ++i)
    if (ccbShop->Checked(i)) shops << ccbShop->ShortDescription(i);
  return shops.join(u';');
}

void TCardTypeRebateSyncForm::Sync() {
  // Closing the question or answering No both end here, since anything other than Yes returns.
  if (AppMessageBox(QStringLiteral(u"是否确认?"), AppCaption, MB::YESNO | MB::ICONINFORMATION) != ID::YES) return;
  const TRebatePush& push = RebatePushes()[size_t(FRebateType)];
  const QString field = QString::fromLatin1(push.Field);
  QString message;
  // Discount and card type id are read from the row at this moment, and the field name tells the
  // server which discount to change. The answer comes back in message and is shown whatever it
  // says.
  TClientRuleClient().ModifyClientRebateByCardTypeAndRebateFieldName(
      FType->FieldByName(QStringLiteral("F_ID"))->AsString(), field, FType->FieldByName(field)->AsCurrency(), ShopList(),
      message);
  AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
}

// ---- TCardTypeBrowseForm ----

TCardTypeBrowseForm::TCardTypeBrowseForm(QWidget* aOwner)
    : TListEditForm(new TClientDataSet(QStringLiteral("cdsVCardType")), QStringLiteral("F_ID"), aOwner),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardTypeByTime"))),
      FItemModel(new TDataSetModel(FItems.get(), this)) {
  OwnDataSet();
  setObjectName(QStringLiteral("CardTypeBrowseForm"));
  setWindowTitle(QStringLiteral(u"会员卡类型浏览"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  dblcehShop = new QComboBox(this);
  dblcehShop->setObjectName(QStringLiteral("dblcehShop"));
  CardShopItems(dblcehShop);
  row->addWidget(dblcehShop);
  chkNormal = new QCheckBox(QStringLiteral(u"正常"), this);
  chkStop = new QCheckBox(QStringLiteral(u"停用"), this);
  row->addWidget(chkNormal);
  row->addWidget(chkStop);
  bbtnPrint = CommandButton(this, row, "bbtnPrint", QStringLiteral(u"打印(&P)"));
  row->addStretch();
  // Relies on TListEditForm having installed a vertical box layout. Index 0 puts the filter row
  // above what the base has built, while the item grid and the count are added below it.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  gridItems = EditorGrid(this, FItemModel, QStringLiteral("gridItems"));
  layout()->addWidget(gridItems);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  dblcehShop->setEnabled(HasPopedomIn(UserPopedom, 151) && !CurrentShopID.isEmpty());
  // findData gives -1 for a shop that is not listed, and max turns that into index 0, the blank
  // entry.
  if (!CurrentShopID.isEmpty()) dblcehShop->setCurrentIndex(std::max(0, dblcehShop->findData(CurrentShopID)));
  GridMenu = new TcxGridMenuPool(grid, false, false, this);
  GridMenu->SetIniName(QStringLiteral("CardTypeBrowse"));
  ItemsMenu = new TcxGridMenuPool(gridItems, false, false, this);
  // The two grids use different names so that their menu settings are kept apart.
  ItemsMenu->SetIniName(QStringLiteral("CardTypeBrowse1"));
  Read = [] { return TCardTypeRuleClient().GetVAll(true); };
  // Prepares a freshly read list: display texts, columns, shop filter, then the timed items. The
  // text handlers change what the grid shows, and the fields keep their numbers.
  Loaded = [this](TClientDataSet* aTypes) {
    // A flag of 1 shows as a check mark and other values as blank. Fields that the dataset does
    // not have are passed over.
    for (const char* flag : {"F_CANCHANGEMONEY", "F_ISFIXED", "F_ISGENERAL", "F_ISLEASTMONEY", "F_ISROOMCOSTFREE",
                             "F_ISTIME", "F_ISVIPPRICE"})
      if (TField* f = aTypes->FindField(QString::fromLatin1(flag)))
        f->OnGetText = [](TField* aFlag, QString& aText, bool) { aText = aFlag->AsInteger() == 1 ? CheckMark : QString(); };
    Percent(aTypes->FindField(QStringLiteral("F_REBATE")));
    Percent(aTypes->FindField(QStringLiteral("F_DEDUCT")));
    for (const TCardGoodsType& t : CardGoodsTypes()) Percent(aTypes->FindField(QString::fromLatin1(t.RebateField)));
    if (TField* state = aTypes->FindField(QStringLiteral("F_STATE")))
      state->OnGetText = [](TField* f, QString& aText, bool) {
        aText = f->AsInteger() == 1 ? QStringLiteral(u"停用") : QStringLiteral(u"正常");
      };
    std::vector<std::pair<QString, QString>> columns = {{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                                        {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                                                        {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")},
                                                        {QStringLiteral("F_CANCOSTMONEY"), QStringLiteral(u"可消费金额")}};
    if (SystemParameter.IsUseCredit) columns.push_back({QStringLiteral("F_CREDITMONEY"), QStringLiteral(u"信用额度")});
    columns.push_back({QStringLiteral("F_REBATE"), QStringLiteral(u"实际折扣")});
    // The numbers are indexes into CardGoodsTypes in the order wanted on screen, so the table
    // needs at least six entries.
    for (int type : {1, 5, 0, 2, 3, 4})
      columns.push_back({QString::fromLatin1(CardGoodsTypes()[size_t(type)].RebateField),
                         CardGoodsTypeName(type) + QStringLiteral(u"折扣")});
    const std::pair<const char*, const char16_t*> rest[] = {
        {"F_DEDUCT", u"提成"},          {"F_CANCHANGEMONEY", u"充值可改金额"}, {"F_ISVIPPRICE", u"会员价"},
        {"F_REMARK", u"备注"},          {"F_STARTPERIODTIME", u"开始时段"},  {"F_ENDPERIODTIME", u"结束时段"},
        {"f_shopid", u"店号"},          {"F_ISTIME", u"是否为次卡"},         {"F_STATE", u"状态"},
        {"F_ISFIXED", u"固定卡类型"},   {"F_INTEGRAL", u"积分"},             {"F_ISGENERAL", u"各店通用"},
        {"F_FIRSTLIMITMONEY", u"首次消费限制金额"}, {"F_LEASTMONEY", u"最低充值"}, {"F_ISLEASTMONEY", u"是否启用最低充值"},
        {"F_CLIENTPREFIX", u"卡类型前缀"}, {"F_ISROOMCOSTFREE", u"不收房费"}};
    for (const auto& [field, caption] : rest) columns.push_back({QString::fromLatin1(field), QString::fromUtf16(caption)});
    Model()->SetColumns(columns);
    // The chosen shop's types, with the shared ones when its card types are general.
    const QString shop = dblcehShop->currentData().toString();
    if (!shop.isEmpty()) {
      TClientDataSet* shops = CdsDSSM->cdsShop();
      // A closed shop list yields an empty Variant, which counts as not general. For shop 01 with
      // F_GENERALCARDTYPE 1, the filter takes the rows of 01 and those whose f_shopid is null;
      // without the flag it takes just the rows of 01.
      const Variant flag =
          shops->Active() ? shops->Lookup(QStringLiteral("F_ID"), Variant(shop), QStringLiteral("F_GENERALCARDTYPE")) : Variant();
      const bool general = !flag.isEmptyOrNull() && flag.toInt() == 1;
      aTypes->SetFilter(QStringLiteral("f_shopid = ") + QuotedFilterText(shop) +
                        (general ? QStringLiteral(" or f_shopid is null") : QString()));
      aTypes->SetFiltered(true);
    }
    FItems->Close();
    // The items of the card types are fetched together, so moving through the list changes a local
    // filter in ShowItems and needs no further call to the server.
    FItems->SetData(TCardTypeRuleClient().GetVCardTypeByTimeAll(true));
    FItemModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"消费项目编号")},
                            {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"消费项目名称")},
                            {QStringLiteral("F_PRICE"), QStringLiteral(u"价格")},
                            {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")},
                            {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
    if (TField* goods = FItems->FindField(QStringLiteral("F_GOODSID")))
      goods->OnGetText = [](TField* f, QString& aText, bool) {
        // Goods without a separate display number fall back to the stored id, so the cell is not
        // left blank.
        const QString shown = GetGoodsShowID(f->AsString());
        aText = shown.isEmpty() ? f->AsString() : shown;
      };
    ShowItems();
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TCardTypeEdiTForm editor(aOwner);
    // Must be set before the window runs, because SaveCardType reads it to decide whether to clear
    // the form. An empty key means a new type.
    editor.FCanChangeID = !aKey.isEmpty();
    editor.SetID(aKey);
    RunOrExec(RunEditor, editor);
  };
  QuestionText = [this] {
    return QStringLiteral(u"您真的要删除【%1】该卡类型吗？").arg(DataSet()->FieldByName(QStringLiteral("F_NAME"))->AsString());
  };
  Remove = [](const QString& aKey, QString& oMessage) { return TCardTypeRuleClient().DeleteByID(aKey, oMessage); };
  connect(Model(), &TDataSetModel::currentRowChanged, this, [this] { ShowItems(); });
  connect(chkNormal, &QCheckBox::clicked, this, [this] { StateFilter(); });
  connect(chkStop, &QCheckBox::clicked, this, [this] { StateFilter(); });
  connect(bbtnPrint, &QPushButton::clicked, GridMenu, &TcxGridMenuPool::DoPrintGrid);
  try {
    // Comes last because Loaded uses the columns' model, the item grid and lblCount, and the
    // callbacks must be assigned by the time the list is read.
    LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

TCardTypeBrowseForm::~TCardTypeBrowseForm() {
  // The base class and its model are destroyed after FItems. A late currentRowChanged would
  // otherwise run ShowItems on a dataset that is gone, and FItemModel needs the same release.
  disconnect(Model(), nullptr, this, nullptr);
  FItemModel->SetDataSet(nullptr);
}

void TCardTypeBrowseForm::ShowItems() {
  TClientDataSet* types = DataSet();
  lblCount->setText(QStringLiteral(u"共:%1").arg(types->Active() ? types->RecordCount() : 0));
  // The current row can change before the items have been loaded; the count is then updated and
  // the filter is left for later.
  if (!FItems->Active()) return;
  // With no current type the id is empty, so the grid does not go on showing the items of the type
  // shown before.
  const QString id = types->Active() && !types->IsEmpty() ? types->FieldByName(QStringLiteral("F_ID"))->AsString() : QString();
  FItems->SetFilter(QStringLiteral("F_CARDTYPEID = ") + QuotedFilterText(id));
  FItems->SetFiltered(true);
}

void TCardTypeBrowseForm::StateFilter() {
  TClientDataSet* types = DataSet();
  types->SetFiltered(false);
  // Ticking both boxes or neither asks for no particular state, so the filter stays off. Exactly
  // one ticked box selects state 0 for normal or 1 for stopped.
  if (chkNormal->isChecked() != chkStop->isChecked()) {
    types->SetFilter(chkNormal->isChecked() ? QStringLiteral("f_state = 0") : QStringLiteral("f_state = 1"));
    types->SetFiltered(true);
  }
  ShowItems();
}

void TCardTypeBrowseForm::done(int aResult) {
  // QDialog sends accept, reject and closing through done, so the push happens however the window
  // is left. It is wrapped so that a failing push does not keep the base class from closing the
  // window.
  RunShowingFailure([] { TSharedMemoryDataRule::PushCardType(); });
  TListEditForm::done(aResult);
}
