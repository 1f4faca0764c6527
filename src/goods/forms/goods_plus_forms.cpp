/*
 * Lists a shop's add-on rows in one window and edits the rows of one goods item in another. The
 * list window opens the editor modally, hands it a goods id or an empty string through SetID, and
 * loads its own rows again once the editor closes. In the editor the combo boxes and the current
 * row of FRows mirror one another: ShowRow fills the boxes from the row, WriteRow puts the user's
 * choice back. Edits stay in FRows until Save sends its change log to the server. SetID has to run
 * before the editor is used, since it opens FRows.
 */
#include "goods/forms/goods_plus_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// The name of a row of aList whose aKey field holds aValue.
QString NameOf(TClientDataSet* aList, const QString& aKey, const QString& aValue) {
  // A missing or closed list gives an empty name, so callers can pass a lookup table without
  // testing it first.
  if (!aList || !aList->Active()) return QString();
  // The loop walks a cloned cursor, which has its own position, so the shared list keeps its
  // current row for whoever else is using it.
  TClientDataSet view;
  view.CloneCursor(aList);
  for (view.First(); !view.Eof(); view.Next())
    if (view.FieldByName(aKey)->AsString() == aValue) return view.FieldByName(S("F_NAME"))->AsString();
  // No row matched. WriteRow turns this empty text into a null field.
  return QString();
}

// Used by the grids of both forms. The name and price columns are ordinary fields of the rows,
// which is why WriteRow has to fill them along with the ids.
const std::vector<std::pair<QString, QString>> PlusColumns = {
    {S("F_GOODSID"), QStringLiteral(u"项目编号")},       {S("F_GOODSNAME"), QStringLiteral(u"项目名称")},
    {S("F_HEADSHIPNAME"), QStringLiteral(u"职务")},     {S("F_LEVELNAME"), QStringLiteral(u"等级")},
    {S("F_GOODSPLUSID"), QStringLiteral(u"附加项目编号")}, {S("F_GOODSPLUSNAME"), QStringLiteral(u"附加项目名称")},
    {S("F_GoodsPLUSPRICE"), QStringLiteral(u"单价")},   {S("F_SHOPID"), QStringLiteral(u"店号")}};
}  // namespace

// Builds the boxes and the grid but loads no rows. The add-on list is made for the current shop at
// the end, and SetID makes it again when the rows belong to a shop of their own.
TGoodsPlusEditForm::TGoodsPlusEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsGoodsPlus"))),
      FCandidates(std::make_unique<TClientDataSet>(S("cdsPlusGoods"))) {
  setObjectName(S("GoodsPlusEditForm"));
  setWindowTitle(QStringLiteral(u"项目等级附加编辑"));
  resize(860, 520);
  cbbGoods = new QComboBox(this);
  cbbHeadShip = new QComboBox(this);
  cbbLevel = new QComboBox(this);
  cbbPlus = new QComboBox(this);
  // Without an open goods list the box stays empty, and Save then refuses because no item can be
  // chosen. The label joins the shown id and the name, while the item data carries F_ID, which is
  // what the rows store.
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; goods && goods->Active()) {
    TClientDataSet view;
    view.CloneCursor(goods);
    for (view.First(); !view.Eof(); view.Next())
      cbbGoods->addItem(view.FieldByName(S("F_ShowID"))->AsString() + S("  ") + view.FieldByName(S("F_NAME"))->AsString(),
                        view.FieldByName(S("F_ID"))->AsString());
  }
  // Level ids are kept as integers, unlike the string ids in the other three boxes. ShowRow looks
  // them up and WriteRow reads them back as integers, so the three places must change together.
  if (TClientDataSet* levels = CdsDSSM ? CdsDSSM->cdsHeadShipTrait() : nullptr; levels && levels->Active()) {
    TClientDataSet view;
    view.CloneCursor(levels);
    for (view.First(); !view.Eof(); view.Next())
      cbbLevel->addItem(view.FieldByName(S("F_NAME"))->AsString(), view.FieldByName(S("F_ID"))->AsInteger());
  }
  grdPlus = new QTableView(this);
  FModel = new TDataSetModel(FRows.get(), grdPlus);
  FModel->SetReadOnly(true);
  FModel->SetColumns(PlusColumns);
  grdPlus->setModel(FModel);
  grdPlus->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grdPlus, FModel);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral(u"项目名称"), cbbGoods);
  form->addRow(QStringLiteral(u"职务"), cbbHeadShip);
  form->addRow(QStringLiteral(u"等级"), cbbLevel);
  form->addRow(QStringLiteral(u"附加项目"), cbbPlus);
  pnlHint = NewSavedHint(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* body = new QHBoxLayout;
  body->addWidget(grdPlus, 2);
  body->addLayout(form, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(body, 1);
  all->addLayout(buttons);

  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowRow(); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so ShowRow
  // can set the boxes without the values being written straight back.
  for (QComboBox* box : {cbbGoods, cbbHeadShip, cbbLevel, cbbPlus})
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box] {
      // The title box is rebuilt before the row is written. That leaves it with no selection, so
      // WriteRow clears the title of the former item instead of keeping one the new item may not
      // have.
      if (box == cbbGoods) BuildHeadShips(cbbGoods->currentData().toString());
      WriteRow();
    });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { NewRow(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    // The row goes from FRows alone; the server hears of it when Save sends the change log.
    if (FRows->Active() && !FRows->IsEmpty()) FRows->Delete();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  FNextKey = -10000;
  BuildCandidates(CurrentShopID);
}

// FRows is a member and is destroyed before the base class deletes the child widgets, the model
// among them. Detaching the model first keeps it from reaching a dataset that is gone.
TGoodsPlusEditForm::~TGoodsPlusEditForm() { FModel->SetDataSet(nullptr); }

// The items sold directly of every shop or of this one.
void TGoodsPlusEditForm::BuildCandidates(const QString& aShopID) {
  // The method can run twice for one form, from the constructor and from SetID. Closing the
  // dataset and clearing the definitions keeps the second run from adding the same fields again.
  FCandidates->Close();
  FCandidates->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_ShowID", "F_UNITID", "F_GOODSTYPEID", "F_NAME", "F_REMARK", "F_NAMEABC"})
    FCandidates->FieldDefs().Add(QString::fromLatin1(f), ftString, 100);
  FCandidates->FieldDefs().Add(S("F_PRICE"), ftCurrency);
  FCandidates->FieldDefs().Add(S("F_CANREBATE"), ftInteger);
  FCandidates->CreateDataSet();
  cbbPlus->clear();
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  if (!goods || !goods->Active()) return;
  TClientDataSet view;
  view.CloneCursor(goods);
  for (view.First(); !view.Eof(); view.Next()) {
    const QString shop = view.FieldByName(S("F_SHOPID"))->AsString();
    // An item passes when F_ISSALE is 1 and its shop is null or equal to aShopID. For shop "01",
    // rows with a null shop or "01" are taken and a row of shop "02" is skipped.
    if (view.FieldByName(S("F_ISSALE"))->AsInteger() != 1 || !(view.FieldByName(S("F_SHOPID"))->IsNull() || shop == aShopID))
      continue;
    FCandidates->Append();
    // Values are copied by field name, so the order of fields in the goods list does not matter,
    // and a field missing there stays null in the copy.
    for (int i = 0; i < FCandidates->FieldCount(); ++i)
      if (TField* from = view.FindField(FCandidates->Fields(i)->FieldName()))
        FCandidates->Fields(i)->SetAsVariant(from->AsVariant());
    FCandidates->Post();
    // The same row goes into the box and into FCandidates. WriteRow later uses the id held by the
    // box to find the name and price in FCandidates.
    cbbPlus->addItem(view.FieldByName(S("F_ShowID"))->AsString() + S("  ") + view.FieldByName(S("F_NAME"))->AsString() + S("  ") +
                         view.FieldByName(S("F_PRICE"))->AsCurrency().toString(),
                     view.FieldByName(S("F_ID"))->AsString());
  }
  // Adding the first item to an empty box selects it, so the selection is taken away again;
  // otherwise the first add-on would look chosen.
  cbbPlus->setCurrentIndex(-1);
}

// Reads the title box, so the answer reflects the goods id last given to BuildHeadShips.
QStringList TGoodsPlusEditForm::HeadShipIDs() const {
  QStringList ids;
  for (int i = 0; i < cbbHeadShip->count(); ++i) ids << cbbHeadShip->itemData(i).toString();
  return ids;
}

// Asks the server for the item's deduction rows and offers the distinct job titles found in them.
// An empty goods id leaves the box empty without a call.
void TGoodsPlusEditForm::BuildHeadShips(const QString& aGoodsID) {
  cbbHeadShip->clear();
  if (aGoodsID.isEmpty()) return;
  TClientDataSet deducts;
  deducts.SetData(TGoodsRuleClient().GetGoodsDeductDetailByGoodsID(aGoodsID));
  TClientDataSet* titles = BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr;
  // Names come from cdsHeadShip when it is open, otherwise from the base title table. The type
  // test below uses the base table in both cases.
  TClientDataSet* names = CdsDSSM && CdsDSSM->cdsHeadShip() && CdsDSSM->cdsHeadShip()->Active() ? CdsDSSM->cdsHeadShip() : titles;
  for (deducts.First(); !deducts.Eof(); deducts.Next()) {
    const QString id = deducts.FieldByName(S("F_HEADSHIPID"))->AsString();
    // Several deduction rows can name one title. With title ids 3, 3 and 5 the second 3 is already
    // in the box and is skipped, leaving two entries.
    if (id.isEmpty() || cbbHeadShip->findData(id) >= 0) continue;
    // A title is dropped just when its type is found to be 1. If the table is closed, the title is
    // absent or there is no F_TYPE field, it stays on offer.
    bool typeOne = false;
    if (titles && titles->Active()) {
      TClientDataSet view;
      view.CloneCursor(titles);
      if (view.Locate(S("F_ID"), Variant(id)) && view.FindField(S("F_TYPE"))) typeOne = view.FieldByName(S("F_TYPE"))->AsInteger() == 1;
    }
    if (!typeOne) cbbHeadShip->addItem(NameOf(names, S("F_ID"), id), id);
  }
  cbbHeadShip->setCurrentIndex(-1);
}

// Chooses between the two modes of the editor. With an id the goods box is locked and the item's
// rows are loaded; with an empty one the form starts on a single new row. Either way the former
// content of FRows is replaced.
void TGoodsPlusEditForm::SetID(const QString& aID) {
  FID = aID;
  cbbGoods->setEnabled(aID.isEmpty());
  if (aID.isEmpty()) {
    // This request is made for the field layout, which Append needs. EmptyDataSet then removes
    // whatever rows came with it, so NewRow starts from nothing.
    FRows->SetData(TGoodsRuleClient().GetGoodsPlusByGoodsID(S("-1")));
    FRows->EmptyDataSet();
    NewRow();
    return;
  }
  FRows->SetData(TGoodsRuleClient().GetGoodsPlusByGoodsID(aID));
  // The constructor offered add-ons for the current shop. If the loaded row names a shop, the list
  // is made again for that one, so that its add-on can be found in the box.
  if (!FRows->IsEmpty() && !FRows->FieldByName(S("F_SHOPID"))->AsString().isEmpty())
    BuildCandidates(FRows->FieldByName(S("F_SHOPID"))->AsString());
  BuildHeadShips(aID);
  // Comes last because it selects by findData, which needs the add-on and title boxes already
  // filled.
  ShowRow();
}

// Adds a row that is posted at once, so it shows in the grid and WriteRow can edit it like any
// other. Does nothing until SetID has opened FRows.
void TGoodsPlusEditForm::NewRow() {
  if (!FRows->Active()) return;
  if (FRows->State() == dsEdit || FRows->State() == dsInsert) FRows->Post();
  // The item being edited wins; otherwise the item of the last written row is used again, which
  // spares choosing it for a series of add-ons. If both are empty, the goods field stays null and
  // the user must choose.
  const QString goods = !FID.isEmpty() ? FID : FLastGoods;
  FRows->Append();
  // A provisional key that keeps new rows apart: the first gets -10000, the next -9999. Save runs
  // AssignAutoIDsByShop over the rows before sending them.
  FRows->FieldByName(S("F_ID"))->SetAsString(QString::number(FNextKey++));
  FRows->FieldByName(S("F_SHOPID"))->SetAsString(CurrentShopID);
  if (!goods.isEmpty()) {
    FRows->FieldByName(S("F_GOODSID"))->SetAsString(goods);
    if (TField* f = FRows->FindField(S("F_GOODSNAME"))) f->SetAsString(NameOf(CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr, S("F_ID"), goods));
  }
  FRows->Post();
  ShowRow();
}

// Fills the boxes from the current row, or clears them if there is none. FShowing stops a nested
// call and keeps WriteRow from storing boxes that are half filled.
void TGoodsPlusEditForm::ShowRow() {
  if (FShowing) return;
  FShowing = true;
  const bool any = FRows->Active() && !FRows->IsEmpty();
  const QString goods = any ? FRows->FieldByName(S("F_GOODSID"))->AsString() : QString();
  cbbGoods->setCurrentIndex(cbbGoods->findData(goods));
  // With no fixed item, rows may belong to different goods, so the titles are fetched again for
  // the row shown. With a fixed item SetID has already loaded them, and a server call per row
  // change is avoided.
  if (FID.isEmpty()) BuildHeadShips(goods);
  cbbHeadShip->setCurrentIndex(any ? cbbHeadShip->findData(FRows->FieldByName(S("F_HEADSHIPID"))->AsString()) : -1);
  cbbLevel->setCurrentIndex(any && !FRows->FieldByName(S("F_LEVELID"))->IsNull()
                                ? cbbLevel->findData(FRows->FieldByName(S("F_LEVELID"))->AsInteger())
                                : -1);
  cbbPlus->setCurrentIndex(any ? cbbPlus->findData(FRows->FieldByName(S("F_GOODSPLUSID"))->AsString()) : -1);
  FShowing = false;
}

// The boxes into the current row, with the names the list shows.
void TGoodsPlusEditForm::WriteRow() {
  if (FShowing || !FRows->Active() || FRows->IsEmpty()) return;
  // All four boxes are written whichever one changed, so the ids, the names and the price in the
  // row agree with what the boxes show.
  FRows->Edit();
  auto put = [&](const char* aField, const QString& aValue) {
    // A field the server did not send is passed over. An empty value is stored as null, not as
    // empty text.
    if (TField* f = FRows->FindField(QString::fromLatin1(aField))) {
      if (aValue.isEmpty())
        f->Clear();
      else
        f->SetAsString(aValue);
    }
  };
  if (cbbGoods->currentIndex() >= 0) {
    put("F_GOODSID", cbbGoods->currentData().toString());
    put("F_GOODSNAME", NameOf(CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr, S("F_ID"), cbbGoods->currentData().toString()));
  }
  put("F_HEADSHIPID", cbbHeadShip->currentIndex() < 0 ? QString() : cbbHeadShip->currentData().toString());
  put("F_HEADSHIPNAME", cbbHeadShip->currentIndex() < 0 ? QString() : cbbHeadShip->currentText());
  if (cbbLevel->currentIndex() < 0) {
    FRows->FieldByName(S("F_LEVELID"))->Clear();
    put("F_LEVELNAME", QString());
  } else {
    FRows->FieldByName(S("F_LEVELID"))->SetAsInteger(cbbLevel->currentData().toInt());
    put("F_LEVELNAME", cbbLevel->currentText());
  }
  const QString plus = cbbPlus->currentIndex() < 0 ? QString() : cbbPlus->currentData().toString();
  put("F_GOODSPLUSID", plus);
  put("F_GOODSPLUSNAME", NameOf(FCandidates.get(), S("F_ID"), plus));
  // The price follows the chosen add-on and is set anew on each write. An add-on priced 30 in
  // FCandidates gives 30 here; no add-on, or one not in the list, gives null.
  if (TField* price = FRows->FindField(S("F_GoodsPLUSPRICE"))) {
    if (!plus.isEmpty() && FCandidates->Locate(S("F_ID"), Variant(plus)))
      price->SetAsCurrency(FCandidates->FieldByName(S("F_PRICE"))->AsCurrency());
    else
      price->Clear();
  }
  FRows->Post();
  // Remembered for NewRow, and it outlives the reload after a save because SetID leaves it alone.
  FLastGoods = FRows->FieldByName(S("F_GOODSID"))->AsString();
}

// Sends the pending changes and loads the rows again. Returns true without calling the server when
// nothing changed, and false when the goods box is empty or the save is refused.
bool TGoodsPlusEditForm::Save() {
  if (cbbGoods->currentIndex() < 0) {
    AppError(QStringLiteral(u"项目名称不能为空！"));
    cbbGoods->setFocus();
    return false;
  }
  // An open edit must be posted first, and the ids assigned before Delta is taken, so that both
  // are part of what is sent.
  if (FRows->State() == dsEdit || FRows->State() == dsInsert) FRows->Post();
  AssignAutoIDsByShop(FRows.get(), 162, 2, CurrentShopID);
  if (FRows->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveGoodsPlus(FRows->Delta(), errors, message);
  // On refusal FRows keeps its change log, so the user can correct the rows and save again.
  if (!SaveAccepted(errors, message)) return false;
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  // The provisional keys can start over because SetID replaces all rows next. With an empty FID
  // this leaves one new row for the last used item.
  FNextKey = -10000;
  SetID(FID);
  return true;
}

// Shows the rows of the current shop, read-only. The shop box has that one entry and is filled
// before LoadData, which takes the shop from its text.
TGoodsPlusForm::TGoodsPlusForm(QWidget* aOwner) : TBaseForm(aOwner), FList(std::make_unique<TClientDataSet>(S("cdsGoodsPlus"))) {
  setObjectName(S("GoodsPlusForm"));
  setWindowTitle(QStringLiteral(u"项目等级附加管理"));
  resize(900, 560);
  cbbShop = new QComboBox(this);
  cbbShop->addItem(CurrentShopID);
  cbbShop->setEnabled(!CurrentShopID.isEmpty());
  grdList = new QTableView(this);
  FModel = new TDataSetModel(FList.get(), grdList);
  FModel->SetReadOnly(true);
  FModel->SetColumns(PlusColumns);
  grdList->setModel(FModel);
  grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grdList, FModel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  buttons->addWidget(cbbShop);
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnEdit = AddGoodsButton(buttons, QStringLiteral(u"修改(&E)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grdList, 1);
  all->addLayout(buttons);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { OpenEditor(QString()); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] {
    if (!FList->IsEmpty()) OpenEditor(FList->FieldByName(S("F_GOODSID"))->AsString());
  });
  connect(grdList, &QTableView::doubleClicked, this, [this] {
    if (!FList->IsEmpty()) OpenEditor(FList->FieldByName(S("F_GOODSID"))->AsString());
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  LoadData();
}

TGoodsPlusForm::~TGoodsPlusForm() { FModel->SetDataSet(nullptr); }

void TGoodsPlusForm::LoadData() { FList->SetData(TGoodsRuleClient().GetGoodsPlusByShopID(cbbShop->currentText())); }

// The editor's result is ignored: its save button leaves it open and its close button rejects, so
// the result does not tell whether anything was stored. The list is loaded again in any case.
void TGoodsPlusForm::OpenEditor(const QString& aGoodsID) {
  TGoodsPlusEditForm editor(this);
  editor.SetID(aGoodsID);
  editor.exec();
  LoadData();
}

// Unlike the editor's delete button, this one goes to the server at once after the user agrees.
// The row leaves the list when the server has accepted.
void TGoodsPlusForm::Delete() {
  if (FList->IsEmpty()) return;
  if (!AppAsk(QStringLiteral(u"您真的要删除【") + FList->FieldByName(S("F_GOODSNAME"))->AsString() + QStringLiteral(u"】[") +
                  FList->FieldByName(S("F_LEVELNAME"))->AsString() + QStringLiteral(u"]吗？"),
              true))
    return;
  QString message;
  if (TGoodsRuleClient().DeleteGoodsPlusByID(FList->FieldByName(S("F_ID"))->AsString(), message)) {
    FList->Delete();
    // The server has already deleted the row, so the change log is merged to keep the deletion
    // from standing as a pending change.
    FList->MergeChangeLog();
  } else {
    AppError(QStringLiteral(u"删除失败！") + message);
  }
}
