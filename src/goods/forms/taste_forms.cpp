/*
 * Two dialogs over TGoodsTastes, which holds the data while the widgets display it and pass clicks
 * on. The browser form edits the tastes through a table model bound to the Tastes() data set; the
 * goods form moves taste names between two lists and redraws the chosen one after each move.
 * Neither form constructor loads anything, so LoadData has to run before the dialog is shown. Both
 * Save methods take a non-empty string from TGoodsTastes as a refusal, show it and return false.
 */
#include "goods/forms/taste_forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/goods_tastes.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/staff/goods_rule_client.h"

namespace {
using S = QString;

// Gives the selected texts from top to bottom, whatever order they were clicked in, and an empty
// list when nothing is selected. The text itself identifies a taste here, because the items carry
// no other data.
QStringList SelectedTexts(const QListWidget* aList) {
  QStringList out;
  for (int i = 0; i < aList->count(); ++i)
    if (aList->item(i)->isSelected()) out << aList->item(i)->text();
  return out;
}
}  // namespace

TTasteBrowserForm::TTasteBrowserForm(QWidget* aOwner) : QDialog(aOwner), FTastes(std::make_unique<TGoodsTastes>()) {
  setObjectName(S("TasteBrowserForm"));
  setWindowTitle(QStringLiteral(u"口味设置"));
  resize(420, 480);
  grdTaste = new QTableView(this);
  // The model is a child of the grid while its data set belongs to FTastes, so the two are
  // destroyed at different times; the destructor deals with that.
  FModel = new TDataSetModel(FTastes->Tastes(), grdTaste);
  FModel->SetColumns({{S("F_ID"), QStringLiteral(u"编号")}, {S("F_NAME"), QStringLiteral(u"名称")}});
  grdTaste->setModel(FModel);
  new TDataSetSelectionSync(grdTaste, FModel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回"), this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grdTaste, 1);
  all->addLayout(buttons);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  // Removes the data set's current row without asking. The test covers a set that is not open and
  // one with no rows left.
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    TClientDataSet* t = FTastes->Tastes();
    if (t->Active() && !t->IsEmpty()) t->Delete();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Members are destroyed before QWidget deletes its children, so FModel outlives FTastes. Detaching
// it here keeps it from reaching into a data set that is already gone.
TTasteBrowserForm::~TTasteBrowserForm() { FModel->SetDataSet(nullptr); }

void TTasteBrowserForm::LoadData() {
  FTastes->LoadTastes();
  FModel->SetDataSet(FTastes->Tastes());
}

// A cancelled prompt leaves the tastes untouched. The name goes to AddTaste exactly as it was
// typed.
void TTasteBrowserForm::Add() {
  QString name;
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral(u"请输入口味名称"), QStringLiteral(u"口味"), &name)) return;
  FTastes->AddTaste(name);
}

bool TTasteBrowserForm::Save() {
  const QString refused = FTastes->SaveTastes();
  if (!refused.isEmpty()) {
    AppInfo(refused);
    return false;
  }
  AppInfo(QStringLiteral(u"保存成功！"));
  // Bound again after the save so that the grid shows the set as SaveTastes left it.
  FModel->SetDataSet(FTastes->Tastes());
  return true;
}

TGoodsTasteForm::TGoodsTasteForm(QWidget* aOwner) : QDialog(aOwner), FTastes(std::make_unique<TGoodsTastes>()) {
  setObjectName(S("GoodsTasteForm"));
  setWindowTitle(QStringLiteral(u"口味设置"));
  resize(560, 460);
  lblID = new QLabel(this);
  lblName = new QLabel(this);
  lstAvailable = new QListWidget(this);
  lstChosen = new QListWidget(this);
  for (QListWidget* l : {lstAvailable, lstChosen}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral(u"编号"), this));
  head->addWidget(lblID);
  head->addSpacing(24);
  head->addWidget(new QLabel(QStringLiteral(u"名称"), this));
  head->addWidget(lblName, 1);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  bbtnAdd = AddGoodsButton(moves, S(">"), this);
  bbtnRemove = AddGoodsButton(moves, S("<"), this);
  bbtnAddAll = AddGoodsButton(moves, S(">>"), this);
  bbtnClear = AddGoodsButton(moves, S("<<"), this);
  moves->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral(u"可用口味"), this));
  left->addWidget(lstAvailable, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral(u"已选口味"), this));
  right->addWidget(lstChosen, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(moves);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnTastes = AddGoodsButton(buttons, QStringLiteral(u"口味设置"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addLayout(body, 1);
  all->addLayout(buttons);
  // No item is moved between the widgets. TGoodsTastes keeps the choice and ShowChosen redraws the
  // right list from it; the left list stays as loaded, so a chosen taste is still listed there.
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    FTastes->Choose(SelectedTexts(lstAvailable));
    ShowChosen();
  });
  connect(bbtnRemove, &QPushButton::clicked, this, [this] {
    FTastes->Unchoose(SelectedTexts(lstChosen));
    ShowChosen();
  });
  connect(bbtnAddAll, &QPushButton::clicked, this, [this] {
    FTastes->ChooseAll();
    ShowChosen();
  });
  connect(bbtnClear, &QPushButton::clicked, this, [this] {
    FTastes->ClearChosen();
    ShowChosen();
  });
  // The nested dialog has a TGoodsTastes of its own and lives on the stack, so it is destroyed as
  // soon as exec has returned and the click is handled.
  connect(bbtnTastes, &QPushButton::clicked, this, [this] {
    TTasteBrowserForm tastes(this);
    tastes.LoadData();
    tastes.exec();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header merely forward-declares TGoodsTastes, and unique_ptr needs the
// complete type to delete it.
TGoodsTasteForm::~TGoodsTasteForm() = default;

bool TGoodsTasteForm::LoadData(const QString& aGoodsID) {
  FGoodsID = aGoodsID;
  TClientDataSet goods;
  goods.SetData(TGoodsRuleClient().GetByID(aGoodsID));
  lblID->setText(aGoodsID);
  // An id without a goods row gives an empty name instead of reading a field from an empty set.
  lblName->setText(goods.IsEmpty() ? QString() : goods.FieldByName(S("F_NAME"))->AsString());
  lstAvailable->clear();
  if (!FTastes->LoadGoods(aGoodsID)) {
    AppInfo(QStringLiteral(u"未设置任何口味, 请检查!"));
    return false;
  }
  lstAvailable->addItems(FTastes->Available());
  ShowChosen();
  return true;
}

void TGoodsTasteForm::ShowChosen() {
  lstChosen->clear();
  lstChosen->addItems(FTastes->Chosen());
}

bool TGoodsTasteForm::Save() {
  QString message;
  const QString refused = FTastes->SaveGoodsTaste(message);
  if (!refused.isEmpty()) {
    AppInfo(refused);
    return false;
  }
  // SaveGoodsTaste can succeed and still have something to tell; that text is appended to the
  // success notice.
  AppInfo(QStringLiteral(u"保存成功！") + message);
  ShowChosen();
  return true;
}
