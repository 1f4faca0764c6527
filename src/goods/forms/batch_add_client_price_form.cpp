/*
 * Sets member prices for many goods at once, for one shop, one card type and an optional time
 * slot. Goods move from the list on the left, backed by FGoods, into the price grid, backed by
 * FGrid, and leave the list so that they are not picked twice. Goods that already have a price for
 * the same combination stay behind. Save checks every price before it builds any row, sends all
 * new rows in one call and then empties the form for the next batch.
 */
#include "goods/forms/batch_add_client_price_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_price_rule_client.h"
#include "proxies/members/time_quan_tum_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

namespace {
using S = QString;

}  // namespace

// Creates the price grid's data set in memory, lays out the form and loads the card types.
// SetShopID comes last, since it fills the time slots and the goods.
TBatchAddClientPriceForm::TBatchAddClientPriceForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>(S("cdsGoods"))),
      FGrid(std::make_unique<TClientDataSet>(S("cdsBatchPrice"))), FCardTypes(std::make_unique<TClientDataSet>()),
      FSlots(std::make_unique<TClientDataSet>()) {
  setObjectName(S("BatchAddClientPriceForm"));
  setWindowTitle(QStringLiteral(u"批量新增会员价"));
  resize(820, 560);
  cbbShop = new QComboBox(this);
  cbbShop->addItem(CurrentShopID);
  cbbCardType = new QComboBox(this);
  cbbTimeQuantum = new QComboBox(this);
  lstGoods = new QListWidget(this);
  FGrid->FieldDefs().Add(S("F_GOODSID"), ftString, 30);
  FGrid->FieldDefs().Add(S("F_GOODSNAME"), ftString, 100);
  // The price is held as text, so Save can tell an empty cell from a price of 0 and can name the
  // row that does not parse.
  FGrid->FieldDefs().Add(S("F_VIPPRICE"), ftString, 20);
  FGrid->CreateDataSet();
  // The operator can edit the price but not the name. Code that fills in the name has to go
  // through WriteLockedField, as Choose does.
  FGrid->FieldByName(S("F_GOODSNAME"))->ReadOnly = true;
  grdPrice = new QTableView(this);
  FModel = new TDataSetModel(FGrid.get(), grdPrice);
  FModel->SetColumns({{S("F_GOODSNAME"), QStringLiteral(u"项目名称")}, {S("F_VIPPRICE"), QStringLiteral(u"会员价")}});
  grdPrice->setModel(FModel);
  new TDataSetSelectionSync(grdPrice, FModel);
  pnlHint = NewSavedHint(this);

  auto button = [this](const QString& aText) {
    auto* b = new QPushButton(aText, this);
    // Without this, Enter in the dialog could press one of the buttons while prices are being
    // typed.
    b->setAutoDefault(false);
    return b;
  };
  bbtnChoose = button(QStringLiteral(u"选择 >"));
  bbtnChooseAll = button(QStringLiteral(u"全选>>"));
  bbtnClear = button(QStringLiteral(u"<<清空"));
  bbtnDelete = button(QStringLiteral(u"删除"));
  bbtnSave = button(QStringLiteral(u"保存"));
  bbtnClose = button(QStringLiteral(u"返回"));
  auto* head = new QHBoxLayout;
  for (auto [label, box] : {std::pair{u"店号", cbbShop}, std::pair{u"卡类型", cbbCardType}, std::pair{u"时段", cbbTimeQuantum}}) {
    head->addWidget(new QLabel(QString::fromUtf16(label), this));
    head->addWidget(box, 1);
  }
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral(u"请勾选项目"), this));
  left->addWidget(lstGoods, 1);
  auto* note = new QLabel(QStringLiteral(u"若项目对应的卡类型已存在会员时段价则无法选择"), this);
  note->setWordWrap(true);
  left->addWidget(note);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {bbtnChoose, bbtnChooseAll, bbtnClear}) middle->addWidget(b);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral(u"请编辑项目对应的会员价"), this));
  right->addWidget(grdPrice, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(middle);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  for (QPushButton* b : {bbtnDelete, bbtnSave, bbtnClose}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addLayout(body, 1);
  all->addLayout(buttons);

  FCardTypes->SetData(TCardTypeRuleClient().GetByState(0));
  FillNameBox(cbbCardType, FCardTypes.get(), "F_ID");
  connect(bbtnChoose, &QPushButton::clicked, this, [this] { Choose(false); });
  connect(bbtnChooseAll, &QPushButton::clicked, this, [this] { Choose(true); });
  connect(bbtnClear, &QPushButton::clicked, this, [this] { Clear(); });
  // Takes the current row out of the price grid and returns its goods to the list on the left.
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    if (FGrid->IsEmpty()) return;
    // The id and name are copied first, because the row is no longer there to read once it is
    // deleted.
    const QString id = FGrid->FieldByName(S("F_GOODSID"))->AsString();
    const QString name = FGrid->FieldByName(S("F_GOODSNAME"))->AsString();
    FGrid->Delete();
    // The goods are added only if the list does not hold them already, so a reload in between
    // cannot lead to a double entry.
    if (!FGoods->Locate(S("F_ID"), Variant(id))) {
      FGoods->Append();
      FGoods->FieldByName(S("F_ID"))->SetAsString(id);
      FGoods->FieldByName(S("F_NAME"))->SetAsString(name);
      FGoods->Post();
    }
    FillTicks();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  SetShopID(CurrentShopID);
}

// The model is deleted with the widgets, after FGrid has been freed, so it has to be detached
// here.
TBatchAddClientPriceForm::~TBatchAddClientPriceForm() { FModel->SetDataSet(nullptr); }

// Fixes the form to one shop. The box is filled before LoadGoods runs, because LoadGoods and the
// later steps read the shop from its text.
void TBatchAddClientPriceForm::SetShopID(const QString& aShopID) {
  cbbShop->clear();
  cbbShop->addItem(aShopID);
  cbbShop->setEnabled(false);
  FSlots->SetData(TTimeQuanTumRuleClient().GetAll(aShopID));
  FillNameBox(cbbTimeQuantum, FSlots.get(), "F_AUTOID");
  LoadGoods();
}

// Loads the shop's goods afresh, so anything Choose had taken out of FGoods comes back. Clear
// relies on this.
void TBatchAddClientPriceForm::LoadGoods() {
  FGoods->SetData(TGoodsRuleClient().GetVByIsSale(cbbShop->currentText(), false));
  FillTicks();
}

// Rebuilds the list from FGoods with every box unticked, so ticks made earlier are lost. An item
// holds just the name, which is why Choose has to look the goods up by name.
void TBatchAddClientPriceForm::FillTicks() {
  lstGoods->clear();
  TClientDataSet view;
  // Walking a clone leaves the current row of FGoods where it was.
  view.CloneCursor(FGoods.get());
  for (view.First(); !view.Eof(); view.Next()) {
    auto* item = new QListWidgetItem(view.FieldByName(S("F_NAME"))->AsString(), lstGoods);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

// Empty means no time slot was chosen. Save then leaves the slot field null instead of writing a
// number.
QString TBatchAddClientPriceForm::SlotID() const {
  return cbbTimeQuantum->currentIndex() < 0 ? QString() : cbbTimeQuantum->currentData().toString();
}

// Moves the ticked goods, or all listed ones, into the price grid with an empty price. The card
// type must be chosen first, because the check for existing prices depends on it.
void TBatchAddClientPriceForm::Choose(bool aAll) {
  if (cbbCardType->currentIndex() < 0) {
    AppInfo(QStringLiteral(u"请选择卡类型！"));
    cbbCardType->setFocus();
    return;
  }
  if (aAll) FGrid->EmptyDataSet();
  QStringList names;
  for (int i = 0; i < lstGoods->count(); ++i)
    if (aAll || lstGoods->item(i)->checkState() == Qt::Checked) names << lstGoods->item(i)->text();
  TClientPriceRuleClient prices;
  for (const QString& name : names) {
    // The first item of that name.
    if (!FGoods->Locate(S("F_NAME"), Variant(name))) continue;
    const QString id = FGoods->FieldByName(S("F_ID"))->AsString();
    // Goods already priced for this shop, card type and slot are skipped without a message and
    // remain in the list.
    if (prices.CheckExist(cbbShop->currentText(), id, cbbCardType->currentData().toString(), SlotID())) continue;
    FGrid->Append();
    FGrid->FieldByName(S("F_GOODSID"))->SetAsString(id);
    WriteLockedField(FGrid->FieldByName(S("F_GOODSNAME")), Variant(name));
    FGrid->Post();
    // Locate left FGoods on this row, so Delete removes exactly the goods just copied. They cannot
    // be chosen again until they are returned or the list is reloaded.
    FGoods->Delete();
  }
  FillTicks();
  grdPrice->setFocus();
}

// Reloading the goods brings the chosen ones back without moving rows one by one.
void TBatchAddClientPriceForm::Clear() {
  FGrid->EmptyDataSet();
  LoadGoods();
}

// Stores one price row for each row of the grid. It returns false when the card type is missing, a
// price is not valid, the grid is empty or the server reports an error; the grid then keeps its
// rows.
bool TBatchAddClientPriceForm::Save() {
  if (cbbCardType->currentIndex() < 0) {
    AppInfo(QStringLiteral(u"卡类型不能为空！"));
    cbbCardType->setFocus();
    return false;
  }
  bbtnSave->setEnabled(false);
  // Turns the button on again on every return below, and also if an exception passes through.
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{bbtnSave};
  // A price still being typed is posted first, so that the clone below sees it.
  if (FGrid->State() == dsEdit || FGrid->State() == dsInsert) FGrid->Post();
  TClientDataSet grid;
  grid.CloneCursor(FGrid.get());
  // Every row priced, or nothing goes.
  auto priced = [](const QString& aText) {
    if (aText.isEmpty()) return false;
    try {
      Currency::parse(aText);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  // All rows are checked before any is built, so one bad price among ten means that none of the
  // ten is sent. The message names the first such goods.
  for (grid.First(); !grid.Eof(); grid.Next())
    if (!priced(grid.FieldByName(S("F_VIPPRICE"))->AsString().trimmed())) {
      AppInfo(u'[' + grid.FieldByName(S("F_GOODSNAME"))->AsString() + u']' + QStringLiteral(u"会员价未填写,请检查！"));
      return false;
    }
  if (grid.IsEmpty()) return false;
  TClientPriceRuleClient prices;
  TClientDataSet rows;
  // This load gives the set its columns. Save sends just the Delta, so what goes out is the rows
  // appended below.
  rows.SetData(prices.GetClientPriceByID(S("-1")));
  TAutoIDRuleClient ids;
  const QString shop = cbbShop->currentText(), slot = SlotID();
  for (grid.First(); !grid.Eof(); grid.Next()) {
    rows.Append();
    // Every row fetches its own new id, so a grid of ten rows makes ten calls.
    rows.FieldByName(S("F_AUTOID"))->SetAsInteger(ids.GetNewAutoID(101, 1));
    rows.FieldByName(S("F_VIPPRICE"))->SetAsCurrency(Currency::parse(grid.FieldByName(S("F_VIPPRICE"))->AsString().trimmed()));
    // An empty shop leaves the field null instead of storing an empty text.
    if (!shop.isEmpty()) rows.FieldByName(S("F_SHOPID"))->SetAsString(shop);
    rows.FieldByName(S("F_CARDTYPEID"))->SetAsString(cbbCardType->currentData().toString());
    if (!slot.isEmpty()) rows.FieldByName(S("F_TIMEQUANTUMAUTOID"))->SetAsInteger(slot.toInt());
    rows.FieldByName(S("F_GOODSID"))->SetAsString(grid.FieldByName(S("F_GOODSID"))->AsString());
    rows.Post();
  }
  int errors = 0;
  QString message;
  prices.Save(rows.Delta(), errors, message);
  // Both a positive count and -1 mean failure. The form is not reset in that case, so the prices
  // need not be typed again.
  if (errors > 0 || errors == -1) {
    AppInfo(QStringLiteral(u"有错误产生，请检查！") + message);
    return false;
  }
  // With no card type selected, both Choose and Save refuse to go on, so the next batch has to
  // begin with a deliberate choice.
  cbbCardType->setCurrentIndex(-1);
  cbbTimeQuantum->setCurrentIndex(-1);
  FGrid->EmptyDataSet();
  // The goods just priced return to the list, and the check in Choose keeps them from being priced
  // twice for the same combination.
  LoadGoods();
  cbbCardType->setFocus();
  // The callback is optional and runs after the form has been reset, so it no longer finds the
  // saved rows in the grid.
  if (OnSaved) OnSaved();
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  return true;
}
