/*
 * Two forms that set up goods by area and by shop. In the first, items are moved from the left
 * list to the right one, and the areas ticked beside them are then given to all items on the right
 * in one call; the moves themselves are local and are never saved. In the second, a grid of shop
 * ticks stands for the item-to-shop links of the current item. ApplyMarks turns ticks into link
 * rows and ShowMarks turns link rows into ticks, and they must run in that order when the current
 * item changes.
 */
#include "goods/forms/goods_area_forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// The ticked shops' ids joined by ";".
QString CheckedShopIDs(const TCheckComboBox* aBox) {
  QStringList ids;
  for (int i = 0; i < aBox->ItemCount(); ++i)
    if (aBox->Checked(i)) ids << aBox->ShortDescription(i);
  return ids.join(u';');
}

}  // namespace

TGoodsAreaForm::TGoodsAreaForm(QWidget* aOwner)
    : TBaseForm(aOwner), FLeft(std::make_unique<TClientDataSet>(S("cdsLeft"))),
      FRight(std::make_unique<TClientDataSet>(S("cdsRight"))) {
  setObjectName(S("GoodsAreaForm"));
  setWindowTitle(QStringLiteral(u"项目区域设置"));
  resize(960, 600);
  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  // The shop choice needs right 23. Changing it takes effect on the next LoadData, as nothing
  // reloads when a tick changes.
  ccbShop->setEnabled(HasPopedom(23));
  const std::vector<std::pair<QString, QString>> columns = {{S("F_ShowID"), QStringLiteral(u"项目编号")},
                                                            {S("F_NAME"), QStringLiteral(u"名称")},
                                                            {S("F_SHOPID"), QStringLiteral(u"店号")},
                                                            {S("F_SMTTypeName"), QStringLiteral(u"项目区域")}};
  // Both lists are built alike. The model is handed back through the reference, because the
  // destructor has to detach it later.
  auto grid = [&](TClientDataSet* aRows, TDataSetModel*& aModel) {
    auto* g = new QTableView(this);
    aModel = new TDataSetModel(aRows, g);
    aModel->SetReadOnly(true);
    aModel->SetColumns(columns);
    g->setModel(aModel);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    new TDataSetSelectionSync(g, aModel);
    return g;
  };
  grdLeft = grid(FLeft.get(), FLeftModel);
  grdRight = grid(FRight.get(), FRightModel);
  lstArea = new QListWidget(this);
  lstArea->setMaximumWidth(180);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  bbtnRight = AddGoodsButton(moves, S("->"), this);
  bbtnAllRight = AddGoodsButton(moves, S(">>"), this);
  bbtnLeft = AddGoodsButton(moves, S("<-"), this);
  bbtnAllLeft = AddGoodsButton(moves, S("<<"), this);
  moves->addStretch();
  auto* lists = new QHBoxLayout;
  lists->addWidget(grdLeft, 1);
  lists->addLayout(moves);
  lists->addWidget(grdRight, 1);
  auto* areas = new QVBoxLayout;
  areas->addWidget(new QLabel(QStringLiteral(u"项目区域"), this));
  areas->addWidget(lstArea, 1);
  lists->addLayout(areas);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  buttons->addWidget(ccbShop);
  buttons->addStretch();
  bbtnSet = AddGoodsButton(buttons, QStringLiteral(u"设置所选项目的项目区域"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(lists, 1);
  all->addLayout(buttons);

  connect(bbtnRight, &QPushButton::clicked, this, [this] { MoveRight(false); });
  connect(bbtnAllRight, &QPushButton::clicked, this, [this] { MoveRight(true); });
  connect(bbtnLeft, &QPushButton::clicked, this, [this] { MoveLeft(false); });
  connect(bbtnAllLeft, &QPushButton::clicked, this, [this] { MoveLeft(true); });
  connect(grdLeft, &QTableView::doubleClicked, this, [this] { MoveRight(false); });
  connect(grdRight, &QTableView::doubleClicked, this, [this] { MoveLeft(false); });
  connect(bbtnSet, &QPushButton::clicked, this, [this] { SetArea(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  LoadData();
}

// The models are deleted as child objects after the datasets, so they must drop them here.
TGoodsAreaForm::~TGoodsAreaForm() {
  FLeftModel->SetDataSet(nullptr);
  FRightModel->SetDataSet(nullptr);
}

// Changes how the area is shown while the stored text stays as it is; the raw text is returned
// when the display form is not asked for.
void TGoodsAreaForm::ShowAreas(TClientDataSet* aRows) {
  if (TField* f = aRows->FindField(S("F_SMTTypeName")))
    f->OnGetText = [](TField* aField, QString& aText, bool aDisplay) {
      aText = aDisplay ? Goods::AreaDisplay(aField->AsString()) : aField->AsString();
    };
}

// Starts over: the goods of the ticked shops on the left, an empty right list and no area ticked.
void TGoodsAreaForm::LoadData() {
  const Variant rows = TGoodsRuleClient().GetVByIsSale(CheckedShopIDs(ccbShop), false);
  FLeft->SetData(rows);
  // The right list is loaded with the same rows and then emptied, which gives it the same fields
  // as the left one, so Move can copy by name.
  FRight->SetData(rows);
  FRight->EmptyDataSet();
  FRight->MergeChangeLog();
  FLeft->MergeChangeLog();
  // Set again after each SetData, so that the handler sits on the fields of the freshly loaded
  // data.
  ShowAreas(FLeft.get());
  ShowAreas(FRight.get());
  FLeftModel->Refresh();
  FRightModel->Refresh();
  lstArea->clear();
  if (TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr; types && types->Active()) {
    TClientDataSet view;
    // The room types are shared with the rest of the program. Walking through a clone leaves the
    // shared dataset's current record alone.
    view.CloneCursor(types);
    for (view.First(); !view.Eof(); view.Next()) {
      auto* item = new QListWidgetItem(view.FieldByName(S("F_NAME"))->AsString(), lstArea);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  }
}

// Moves the current row or all rows from one list to the other. F_ID identifies an item, so a row
// already in the target is not added twice, but it still leaves the source.
void TGoodsAreaForm::Move(TClientDataSet* aFrom, TClientDataSet* aTo, bool aAll) {
  if (!aFrom->Active() || aFrom->IsEmpty()) return;
  auto moveOne = [&] {
    const Variant id = aFrom->FieldByName(S("F_ID"))->AsVariant();
    if (!aTo->Locate(S("F_ID"), id)) {
      aTo->Append();
      // Fields are matched by name, and one that the target lacks is skipped.
      for (int i = 0; i < aFrom->FieldCount(); ++i)
        if (TField* to = aTo->FindField(aFrom->Fields(i)->FieldName())) to->SetAsVariant(aFrom->Fields(i)->AsVariant());
      aTo->Post();
    }
    aFrom->Delete();
  };
  // Display updates are held back while many rows move, and switched on again in the reverse
  // order.
  if (aAll) {
    aFrom->DisableControls();
    aTo->DisableControls();
    // There is no Next here, because Delete makes the following row current. With three rows,
    // moveOne runs three times and the list is then empty.
    for (aFrom->First(); !aFrom->IsEmpty();) moveOne();
    aTo->EnableControls();
    aFrom->EnableControls();
  } else {
    moveOne();
  }
}

void TGoodsAreaForm::MoveRight(bool aAll) { Move(FLeft.get(), FRight.get(), aAll); }
void TGoodsAreaForm::MoveLeft(bool aAll) { Move(FRight.get(), FLeft.get(), aAll); }

// Gives the ticked areas to the items in the right list. False means there were no items or the
// server refused; in both cases the lists and ticks stay as they were.
bool TGoodsAreaForm::SetArea() {
  if (!FRight->Active() || FRight->IsEmpty()) return false;
  QStringList ids, names;
  // A clone is walked so that the right grid keeps its current row.
  TClientDataSet view;
  view.CloneCursor(FRight.get());
  for (view.First(); !view.Eof(); view.Next()) ids << u'\'' + view.FieldByName(S("F_ID"))->AsString() + u'\'';
  for (int i = 0; i < lstArea->count(); ++i)
    if (lstArea->item(i)->checkState() == Qt::Checked) names << lstArea->item(i)->text();
  if (!TGoodsRuleClient().SetGoodsArea(ids.join(u','), Goods::AreaText(names))) {
    AppInfo(QStringLiteral(u"修改失败!"));
    return false;
  }
  // Reloading shows the new areas, empties the right list and clears the ticks, ready for the next
  // group.
  LoadData();
  return true;
}

TGoodsShopEditForm::TGoodsShopEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>(S("cdsGoods"))),
      FShopGoods(std::make_unique<TClientDataSet>(S("cdsShopGoods"))), FMarks(std::make_unique<TClientDataSet>(S("cdsShopMark"))) {
  setObjectName(S("GoodsShopEditForm"));
  setWindowTitle(QStringLiteral(u"项目分店设置"));
  resize(800, 560);
  grdGoods = new QTableView(this);
  FGoodsModel = new TDataSetModel(FGoods.get(), grdGoods);
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetColumns({{S("F_ShowID"), QStringLiteral(u"项目编号")},
                           {S("F_NAME"), QStringLiteral(u"名称")},
                           {S("F_PRICE"), QStringLiteral(u"单价")}});
  grdGoods->setModel(FGoodsModel);
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  // The tick list exists in memory only: one row per shop with a 0 or 1 mark. It has no server
  // table of its own.
  FMarks->FieldDefs().Add(S("F_SHOPID"), ftString, 10);
  FMarks->FieldDefs().Add(S("F_ISCHECK"), ftInteger);
  FMarks->CreateDataSet();
  grdMarks = new QTableView(this);
  FMarksModel = new TDataSetModel(FMarks.get(), grdMarks);
  FMarksModel->SetCheckBoxFields({S("F_ISCHECK")});
  FMarksModel->SetColumns({{S("F_SHOPID"), QStringLiteral(u"分店号")}, {S("F_ISCHECK"), QStringLiteral(u"使用")}});
  grdMarks->setModel(FMarksModel);
  new TDataSetSelectionSync(grdMarks, FMarksModel);
  auto* lists = new QHBoxLayout;
  lists->addWidget(grdGoods, 2);
  lists->addWidget(grdMarks, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保 存"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷 新"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返 回"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(lists, 1);
  all->addLayout(buttons);
  // Order matters: the ticks still belong to the item being left, so they are stored under
  // FShownGoods before ShowMarks overwrites them with those of the new item.
  connect(FGoodsModel, &TDataSetModel::currentRowChanged, this, [this] {
    ApplyMarks();
    ShowMarks();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  LoadData();
}

TGoodsShopEditForm::~TGoodsShopEditForm() {
  FGoodsModel->SetDataSet(nullptr);
  FMarksModel->SetDataSet(nullptr);
}

// Reloads links, goods and shops. Link changes that have not been saved are lost.
void TGoodsShopEditForm::LoadData() {
  // With no shown item ApplyMarks returns at once, so a row change raised while the goods load
  // does not write the old ticks into the newly loaded links.
  FShownGoods.clear();
  TGoodsRuleClient rule;
  FShopGoods->SetData(rule.GetAllShopGoodsData());
  FGoods->SetData(rule.GetVAll(true, true));
  FMarks->EmptyDataSet();
  if (TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; shops && shops->Active()) {
    TClientDataSet view;
    // Cloned because the shop list is shared and its current record must not move.
    view.CloneCursor(shops);
    for (view.First(); !view.Eof(); view.Next()) {
      FMarks->Append();
      FMarks->FieldByName(S("F_SHOPID"))->SetAsString(view.FieldByName(S("F_ID"))->AsString());
      FMarks->FieldByName(S("F_ISCHECK"))->SetAsInteger(0);
      FMarks->Post();
    }
  }
  // The rows just built are no operator changes, so they are taken out of the change log.
  FMarks->MergeChangeLog();
  FGoods->First();
  ShowMarks();
}

// Sets each shop's tick from the link rows of the current item and remembers that item in
// FShownGoods, the key under which ApplyMarks will store the ticks.
void TGoodsShopEditForm::ShowMarks() {
  FShownGoods = FGoods->Active() && !FGoods->IsEmpty() ? FGoods->FieldByName(S("F_ID"))->AsString() : QString();
  TClientDataSet links;
  links.CloneCursor(FShopGoods.get());
  FMarks->DisableControls();
  for (FMarks->First(); !FMarks->Eof(); FMarks->Next()) {
    bool linked = false;
    // Stops at the first link that joins this item and this shop. The links are read through a
    // clone, so FShopGoods keeps its position.
    for (links.First(); !links.Eof() && !linked; links.Next())
      linked = links.FieldByName(S("F_GOODSID"))->AsString() == FShownGoods &&
               links.FieldByName(S("F_SHOPID"))->AsString() == FMarks->FieldByName(S("F_SHOPID"))->AsString();
    FMarks->Edit();
    FMarks->FieldByName(S("F_ISCHECK"))->SetAsInteger(linked ? 1 : 0);
    FMarks->Post();
  }
  FMarks->MergeChangeLog();
  FMarks->First();
  FMarks->EnableControls();
}

// A ticked shop without a row gets one (numbered by the workstation's own
// shop), an unticked shop loses its row.
void TGoodsShopEditForm::ApplyMarks() {
  if (FShownGoods.isEmpty()) return;
  // A tick just clicked may still be in an open edit, and the clone below would not see it until
  // it is posted.
  if (FMarks->State() == dsEdit || FMarks->State() == dsInsert) FMarks->Post();
  TClientDataSet marks;
  marks.CloneCursor(FMarks.get());
  for (marks.First(); !marks.Eof(); marks.Next()) {
    const QString shop = marks.FieldByName(S("F_SHOPID"))->AsString();
    const bool ticked = marks.FieldByName(S("F_ISCHECK"))->AsInteger() == 1;
    bool found = false;
    // The whole table is searched, so an unticked shop loses every row it has for this item,
    // duplicates included.
    for (FShopGoods->First(); !FShopGoods->Eof();) {
      if (FShopGoods->FieldByName(S("F_GOODSID"))->AsString() == FShownGoods &&
          FShopGoods->FieldByName(S("F_SHOPID"))->AsString() == shop) {
        found = true;
        if (!ticked) {
          FShopGoods->Delete();
          // Delete has already moved to the following row; calling Next as well would skip it.
          continue;
        }
      }
      FShopGoods->Next();
    }
    if (ticked && !found) {
      FShopGoods->Append();
      // The id is fetched when the row is added, not when it is saved, so each new link costs one
      // call here.
      FShopGoods->FieldByName(S("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(139, CurrentShopID));
      FShopGoods->FieldByName(S("F_GOODSID"))->SetAsString(FShownGoods);
      FShopGoods->FieldByName(S("F_SHOPID"))->SetAsString(shop);
      FShopGoods->Post();
    }
  }
}

// Sends the link changes of all items visited since the last load or save, not just those of the
// current one.
bool TGoodsShopEditForm::Save() {
  // Must come before Next, so that the current item's ticks are in the link rows before another
  // item is shown. The row change raised by Next applies them once more, without effect.
  ApplyMarks();
  FGoods->Next();  // shows the next item's marks
  // Nothing to send counts as success, and no message appears.
  if (FShopGoods->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveShopGoodsMode(FShopGoods->Delta(), errors, message);
  // The change log is kept after a refusal, so the next Save sends the same changes again.
  if (errors != 0) {
    AppInfo(QStringLiteral(u"保存失败:") + message);
    return false;
  }
  AppInfo(QStringLiteral(u"保存成功!"));
  // Without this the saved rows would still count as changes and be sent again next time.
  FShopGoods->MergeChangeLog();
  return true;
}
