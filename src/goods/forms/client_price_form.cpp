/*
 * Maintains member prices one record at a time: a read-only list on the left, an edit panel on the
 * right. The list (FList) and the record being edited (FRow) are separate datasets, so nothing
 * typed reaches the list until the server has accepted it and the list is loaded again. New or a
 * double click on the list fills FRow and puts it in insert or edit state, and Save acts in those
 * two states alone. FGoodsID decides whether the list covers the shop or one item.
 */
#include "goods/forms/client_price_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "goods/forms/batch_add_client_price_form.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_price_rule_client.h"
#include "proxies/members/time_quan_tum_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

namespace {
using S = QString;

}  // namespace

TClientPriceForm::TClientPriceForm(QWidget* aOwner)
    : TBaseForm(aOwner), FList(std::make_unique<TClientDataSet>(S("cdsClientPrice"))), FRow(std::make_unique<TClientDataSet>()),
      FGoods(std::make_unique<TClientDataSet>()), FCardTypes(std::make_unique<TClientDataSet>()),
      FSlots(std::make_unique<TClientDataSet>()) {
  setObjectName(S("ClientPriceForm"));
  setWindowTitle(QStringLiteral(u"会员时段价管理"));
  resize(1000, 600);
  cbbShop = new QComboBox(this);
  cbbShop->addItem(CurrentShopID);
  cbbShop->setEnabled(!CurrentShopID.isEmpty());
  grdList = new QTableView(this);
  FModel = new TDataSetModel(FList.get(), grdList);
  // The grid is for choosing a record; changes go through the panel and FRow.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_GOODSID"), QStringLiteral(u"项目编号")},     {S("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                      {S("F_CARDTYPEID"), QStringLiteral(u"卡类型编号")}, {S("F_CARDTYPENAME"), QStringLiteral(u"卡类型")},
                      {S("F_TIMEQUANTUMNAME"), QStringLiteral(u"时段")},  {S("F_STARTTIME"), QStringLiteral(u"开始时间")},
                      {S("F_ENDTIME"), QStringLiteral(u"结束时间")},      {S("F_VIPPRICE"), QStringLiteral(u"价格")},
                      {S("F_SHOPID"), QStringLiteral(u"店号")},           {S("F_REMARK"), QStringLiteral(u"备注")}});
  grdList->setModel(FModel);
  // Delete and double click read FList's current record, not the view's selection, so they rely on
  // this link between the two.
  new TDataSetSelectionSync(grdList, FModel);
  pnlEdit = new QFrame(this);
  auto* form = new QFormLayout(pnlEdit);
  cbbGoods = new QComboBox(pnlEdit);
  cbbCardType = new QComboBox(pnlEdit);
  cbbTimeQuantum = new QComboBox(pnlEdit);
  edtPrice = new QLineEdit(pnlEdit);
  edtRemark = new QLineEdit(pnlEdit);
  form->addRow(QStringLiteral(u"项目"), cbbGoods);
  form->addRow(QStringLiteral(u"卡类型"), cbbCardType);
  form->addRow(QStringLiteral(u"时段"), cbbTimeQuantum);
  form->addRow(QStringLiteral(u"价格"), edtPrice);
  form->addRow(QStringLiteral(u"备注"), edtRemark);
  // The panel stays closed until New or a double click gives FRow a record to edit.
  pnlEdit->setEnabled(false);
  pnlHint = new QFrame(this);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlHint);
  hint->setStyleSheet(S("color: red"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  buttons->addWidget(cbbShop);
  buttons->addStretch();
  buttons->addWidget(pnlHint);
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnCancel = AddGoodsButton(buttons, QStringLiteral(u"取消(&C)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnBatch = AddGoodsButton(buttons, QStringLiteral(u"批量新增"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* body = new QHBoxLayout;
  body->addWidget(grdList, 3);
  body->addWidget(pnlEdit, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(body, 1);
  all->addLayout(buttons);

  // The card types in use.
  FCardTypes->SetData(TCardTypeRuleClient().GetByState(0));
  FillNameBox(cbbCardType, FCardTypes.get());
  FSlots->SetData(TTimeQuanTumRuleClient().GetAll(CurrentShopID));
  // The slot box carries F_AUTOID as its item data, because a price row refers to its slot by
  // F_TIMEQUANTUMAUTOID and the double click looks it up by that value.
  FillNameBox(cbbTimeQuantum, FSlots.get(), "F_AUTOID");
  FGoods->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  FillNameBox(cbbGoods, FGoods.get());

  connect(bbtnAdd, &QPushButton::clicked, this, [this] { New(); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  // A row still being inserted is dropped. FList never held it, so the list needs no undoing.
  connect(bbtnCancel, &QPushButton::clicked, this, [this] {
    if (FRow->Active() && FRow->State() == dsInsert) FRow->Cancel();
    ClearBoxes();
    pnlEdit->setEnabled(false);
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    if (FList->IsEmpty() || !AppAsk(QStringLiteral(u"您真的要删除该记录吗？"), true)) return;
    QString message;
    if (TClientPriceRuleClient().DeleteByID(FList->FieldByName(S("F_AUTOID"))->AsString(), message))
      LoadDataSource();
    else
      AppError(QStringLiteral(u"删除失败！") + message);
  });
  // Forgetting the item widens the list again from one item to the whole shop.
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] {
    FGoodsID.clear();
    LoadDataSource();
  });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The batch dialog lives on the stack and exec blocks until it closes, so the callback cannot
  // outlive this form. It reloads the list behind the dialog after a batch save.
  connect(bbtnBatch, &QPushButton::clicked, this, [this] {
    TBatchAddClientPriceForm batch(this);
    batch.SetShopID(cbbShop->currentText());
    batch.OnSaved = [this] { LoadDataSource(); };
    batch.exec();
  });
  connect(grdList, &QTableView::doubleClicked, this, [this] {
    if (FList->IsEmpty()) return;
    pnlEdit->setEnabled(true);
    // FRow gets its own copy of the record by id, while the boxes are filled from the list row.
    FRow->SetData(TClientPriceRuleClient().GetClientPriceByID(FList->FieldByName(S("F_AUTOID"))->AsString()));
    // findData gives -1 for an id the box does not hold, which leaves the box blank. A price whose
    // card type is no longer in use therefore shows no card type, and Save asks for one. A blank
    // slot is allowed and means the price has none.
    cbbGoods->setCurrentIndex(cbbGoods->findData(FList->FieldByName(S("F_GOODSID"))->AsString()));
    cbbCardType->setCurrentIndex(cbbCardType->findData(FList->FieldByName(S("F_CARDTYPEID"))->AsString()));
    cbbTimeQuantum->setCurrentIndex(cbbTimeQuantum->findData(FList->FieldByName(S("F_TIMEQUANTUMAUTOID"))->AsString()));
    edtPrice->setText(FList->FieldByName(S("F_VIPPRICE"))->AsString());
    // Edit state must follow SetData, since loading replaces the dataset's content; without it
    // Save would return at once.
    FRow->Edit();
    cbbGoods->setFocus();
  });
  LoadDataSource();
  SetEnterMovesOn();
}

// The model is a child widget object and is deleted after the unique_ptr members, so it has to let
// go of FList before FList is freed.
TClientPriceForm::~TClientPriceForm() { FModel->SetDataSet(nullptr); }

// An empty id goes back to the shop's list.
void TClientPriceForm::SetGoodsID(const QString& aID) {
  FGoodsID = aID;
  LoadDataSource();
}

void TClientPriceForm::LoadDataSource() {
  TClientPriceRuleClient rule;
  FList->SetData(FGoodsID.isEmpty() ? rule.GetVClientPrice(cbbShop->currentText()) : rule.GetVClientPriceByGoodsID(FGoodsID));
}

// Index -1 means nothing chosen, which is what the required-field checks in Save test for.
void TClientPriceForm::ClearBoxes() {
  for (QComboBox* c : {cbbGoods, cbbCardType}) c->setCurrentIndex(-1);
  edtPrice->clear();
  edtRemark->clear();
}

// Opens a blank record in the panel. Save calls it again after storing a new one, so several
// prices can be entered in a row.
void TClientPriceForm::New() {
  pnlEdit->setEnabled(true);
  ClearBoxes();
  // This load gives FRow its columns; Append and the field assignments below need them.
  FRow->SetData(TClientPriceRuleClient().GetClientPriceByID(S("-1")));
  FRow->Append();
  FRow->FieldByName(S("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(101, 1));
  if (!cbbShop->currentText().isEmpty()) FRow->FieldByName(S("F_SHOPID"))->SetAsString(cbbShop->currentText());
  cbbGoods->setFocus();
}

// Checks the boxes, copies them into FRow, posts and sends the delta. Each refusal leaves the
// panel open with what was typed.
void TClientPriceForm::Save() {
  // FRow is inactive before the first New or double click, and in browse state after a finished
  // save; a click on Save does nothing in either case.
  if (!FRow->Active() || (FRow->State() != dsInsert && FRow->State() != dsEdit)) return;
  // The comma expression shows the message first and then puts the cursor in the box that needs
  // filling.
  if (cbbGoods->currentIndex() < 0) return AppError(QStringLiteral(u"项目不能为空！")), cbbGoods->setFocus();
  if (cbbCardType->currentIndex() < 0) return AppError(QStringLiteral(u"卡类型不能为空！")), cbbCardType->setFocus();
  if (edtPrice->text().trimmed().isEmpty()) return AppError(QStringLiteral(u"价格不能为空！")), edtPrice->setFocus();
  // Read before Post, which returns FRow to browse state and loses the difference between new and
  // changed.
  const bool isNew = FRow->State() == dsInsert;
  const QString slot = cbbTimeQuantum->currentIndex() < 0 ? QString() : cbbTimeQuantum->currentData().toString();
  // The shop, item, card type and slot together identify a price here. An edited row skips the
  // check, as it would find itself.
  if (isNew && TClientPriceRuleClient().CheckExist(cbbShop->currentText(), cbbGoods->currentData().toString(),
                                                  cbbCardType->currentData().toString(), slot))
    return AppInfo(Goods::ClientPriceExistsText(cbbShop->currentText(), cbbGoods->currentText(), cbbCardType->currentText(),
                                                cbbTimeQuantum->currentText()));
  FRow->FieldByName(S("F_GOODSID"))->SetAsString(cbbGoods->currentData().toString());
  FRow->FieldByName(S("F_CARDTYPEID"))->SetAsString(cbbCardType->currentData().toString());
  FRow->FieldByName(S("F_VIPPRICE"))->SetAsCurrency(Currency::parse(edtPrice->text().trimmed()));
  // No slot is stored as null. Without this branch the empty string would go through toInt and be
  // stored as slot 0.
  if (slot.isEmpty())
    FRow->FieldByName(S("F_TIMEQUANTUMAUTOID"))->SetAsVariant(Variant());
  else
    FRow->FieldByName(S("F_TIMEQUANTUMAUTOID"))->SetAsInteger(slot.toInt());
  FRow->Post();
  int errors = 0;
  QString message;
  TClientPriceRuleClient().Save(FRow->Delta(), errors, message);
  // Both -1 and a positive count mean the server refused.
  if (errors > 0 || errors == -1) {
    // Post has left FRow in browse state, so it is reopened; otherwise the state check at the top
    // would turn the next click on Save into nothing.
    FRow->Edit();
    return AppInfo(QStringLiteral(u"有错误产生，请检查！") + message);
  }
  // The saved values become the baseline, so the row no longer counts as a pending change.
  FRow->MergeChangeLog();
  LoadDataSource();
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  if (isNew)
    New();
  else
    pnlEdit->setEnabled(false);
}
