/*
 * Runs the editor for a goods package with its item lines, and the list of packages that opens it.
 * The editor fills its goods choice by shop, binds the package row to edits and leaves the saving
 * to FRecord. The list builds on TListEditForm by assigning the functions for reading, showing,
 * editing and removing, then loads its rows at the end of the constructor. Closing the list also
 * pushes the goods to shared memory.
 */
#include "admin/goods_packet_forms.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "foundation/popedom.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// The data of an entry is the shop ID either way; aNames only decides whether the name or the ID
// is shown. The blank first entry stands for no shop and is there even when the shop list is
// closed.
void PacketShops(QComboBox* aBox, bool aNames) {
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  aBox->addItem(QString(), QString());
  if (!shops || !shops->Active()) return;
  for (shops->First(); !shops->Eof(); shops->Next()) {
    const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
    aBox->addItem(aNames ? shops->FieldByName(QStringLiteral("F_NAME"))->AsString() : id, id);
  }
}

}  // namespace

// ---- TGoodsPacketEditForm ----

TGoodsPacketEditForm::TGoodsPacketEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FPacket(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsPacket"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsPacketDetail"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))),
      FRecord(FPacket.get(), FItems.get(), FGoods.get()), FItemModel(new TDataSetModel(FItems.get(), this)) {
  setWindowTitle(QStringLiteral(u"项目套餐编辑"));
  gbEdit = new TEditGroup(FPacket.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  edtName = gbEdit->BindEdit("edtName", QStringLiteral(u"套餐名称"), QStringLiteral("F_NAME"));
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"套餐店号"), QStringLiteral("F_SHOPID"));
  PacketShops(cbbShop, true);
  QComboBox* stopped = gbEdit->BindCombo("chkDisable", QStringLiteral(u"此套餐停用"), QStringLiteral("F_ISDISABLE"));
  // F_ISDISABLE is edited as a two-entry combo: "1" is stored for the check mark and "0" for the
  // blank entry.
  stopped->addItem(CheckMark, QStringLiteral("1"));
  stopped->addItem(QString(), QStringLiteral("0"));
  auto* navigator = new QHBoxLayout;
  QPushButton* add = CommandButton(this, navigator, "btnAddItem", QStringLiteral("+"));
  QPushButton* remove = CommandButton(this, navigator, "btnDeleteItem", QStringLiteral("-"));
  navigator->addStretch();
  gridItems = EditorGrid(this, FItemModel, QStringLiteral("gridItems"));
  // The item picked among the shop's goods on sale by number, name and price.
  gridItems->setItemDelegateForColumn(
      0, new TGoodsChoiceDelegate([this] { return FGoods.get(); },
                                  {QStringLiteral("F_ShowID"), QStringLiteral("F_NAME"), QStringLiteral("F_PRICE")},
                                  QString(), gridItems));
  QHBoxLayout* buttons = SaveReturnRow(this, bbtnSave, bbtnClose);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addLayout(navigator);
  top->addWidget(gridItems, 1);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  // Only adds an empty line; the goods are then picked in its first column.
  connect(add, &QPushButton::clicked, this, [this] { Guard([this] { FItems->Append(); }); });
  connect(remove, &QPushButton::clicked, this, [this] {
    Guard([this] {
      if (FItems->Active() && !FItems->IsEmpty()) FItems->Delete();
    });
  });
  // Qt sends activated only for a choice made by the user, so filling the combo from the row in
  // ShowRow does not refill the goods.
  connect(cbbShop, qOverload<int>(&QComboBox::activated), this, [this] { Guard([this] { ShopChosen(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Guard([this] { SavePacket(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  Guard([this] {
    // The goods on offer start with the workstation's shop and change when another one is picked
    // in cbbShop.
    FillPacketGoods(FGoods.get(), CurrentShopID);
    TClientDataSet* goods = CdsDSSM->cdsVGoods();
    // Name and price are looked up in the shared goods list and not in FGoods, whose rows are
    // replaced with each choice of shop; lines picked earlier do not depend on that choice.
    FItems->AddLookupField(QStringLiteral("F_GOODSNAME"), ftString, 100, QStringLiteral("F_GOODSID"), goods,
                           QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
    FItems->AddLookupField(QStringLiteral("F_GOODSPRICE"), ftCurrency, 0, QStringLiteral("F_GOODSID"), goods,
                           QStringLiteral("F_ID"), QStringLiteral("F_PRICE"));
  });
  // Enter moves on, in the lines too.
  SetEnterMovesOn();
}

// The model is a child and outlives the data set members, so it is detached first; gbEdit works on
// FPacket and has to go while that still exists.
TGoodsPacketEditForm::~TGoodsPacketEditForm() {
  FItemModel->SetDataSet(nullptr);
  delete gbEdit;
}

void TGoodsPacketEditForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
}

void TGoodsPacketEditForm::SetID(const QString& aID) {
  // The record is loaded before the columns are set and the edits filled, since both show its
  // rows.
  FRecord.SetID(aID);
  FItemModel->SetColumns({{QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                          {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"消费项目名称")},
                          {QStringLiteral("F_GOODSPRICE"), QStringLiteral(u"项目单价")},
                          {QStringLiteral("F_PREFERENTIAL"), QStringLiteral(u"优惠金额")}});
  gbEdit->ShowRow();
}

// Changes the goods offered from now on; the lines already in the package stay.
void TGoodsPacketEditForm::ShopChosen() { FillPacketGoods(FGoods.get(), cbbShop->currentData().toString()); }

// True only when something was stored. A refusal shows its text and fills the edits again; having
// nothing to save ends silently with false. The window stays open after a successful save.
bool TGoodsPacketEditForm::SavePacket() {
  QString text;
  const TGoodsPacketRecord::TResult result = FRecord.Save(text);
  if (result == TGoodsPacketRecord::TResult::Refused) {
    AppMessageBox(text, AppCaption, MB::ICONERROR);
    // Looks at the edit itself to decide whether the missing name should get the focus.
    if (edtName->text().trimmed().isEmpty()) edtName->setFocus();
    gbEdit->ShowRow();
    return false;
  }
  if (result == TGoodsPacketRecord::TResult::Nothing) return false;
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  gbEdit->ShowRow();
  return true;
}

// ---- TGoodsPakcetBrowseForm ----

TGoodsPakcetBrowseForm::TGoodsPakcetBrowseForm(QWidget* aOwner)
    : TListEditForm(new TClientDataSet(QStringLiteral("cdsVGoodsPacket")), QStringLiteral("F_PACKETID"), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"项目套餐浏览"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  dblcehShop = new QComboBox(this);
  dblcehShop->setObjectName(QStringLiteral("dblcehShop"));
  PacketShops(dblcehShop, false);
  row->addWidget(dblcehShop);
  chkHideStopped = new QCheckBox(QStringLiteral(u"隐藏停用套餐"), this);
  chkHideStopped->setChecked(true);
  row->addWidget(chkHideStopped);
  row->addStretch();
  // Puts the shop row above what the base form has laid out. The cast relies on that layout being
  // a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  // findData gives -1 for a shop that is not in the list; max turns this into 0, the blank entry.
  if (CurrentShopID.isEmpty())
    dblcehShop->setEnabled(false);
  else
    dblcehShop->setCurrentIndex(std::max(0, dblcehShop->findData(CurrentShopID)));
  // Without this permission the combo stays on the entry preselected above.
  if (!HasPopedomIn(UserPopedom, 151)) dblcehShop->setEnabled(false);
  bbtnAdd->setEnabled(HasPopedomIn(UserPopedom, 172));
  bbtnEdit->setEnabled(HasPopedomIn(UserPopedom, 183));
  bbtnDelete->setEnabled(HasPopedomIn(UserPopedom, 184));
  // The combo is read at each call, so a reload follows the shop chosen at that time.
  Read = [this] { return TGoodsRuleClient().GetPacketDetailByShopID(dblcehShop->currentData().toString()); };
  Loaded = [this](TClientDataSet* aRows) {
    // Stopped packages leave the local list only.
    if (chkHideStopped->isChecked()) {
      // With logging off the deletions leave no trace in the change log and cannot reach the
      // server as changes. The former setting is put back once the filter is lifted.
      const bool logging = aRows->LogChanges;
      aRows->LogChanges = false;
      // Only the stopped packages are visible now, so deleting until the set looks empty removes
      // exactly those: of ten rows with three stopped, seven are left when the filter is lifted.
      aRows->SetFilter(QStringLiteral("F_ISDISABLE = 1"));
      aRows->SetFiltered(true);
      while (!aRows->IsEmpty()) aRows->Delete();
      aRows->SetFiltered(false);
      aRows->LogChanges = logging;
      aRows->First();
    }
    Model()->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_PACKETNAME"), QStringLiteral(u"套餐名称")},
                         {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                         {QStringLiteral("F_PREFERENTIAL"), QStringLiteral(u"优惠金额")},
                         {QStringLiteral("F_GOODSPRICE"), QStringLiteral(u"项目原价")}});
    // Counted after the removal, so hidden packages are not included.
    lblCount->setText(QStringLiteral(u"共:%1").arg(aRows->RecordCount()));
  };
  // A fresh editor is built for each call and loaded before it runs; aKey is the package ID, the
  // key field given to the base form.
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TGoodsPacketEditForm editor(aOwner);
    editor.SetID(aKey);
    RunOrExec(RunEditor, editor);
  };
  QuestionText = [this] {
    return QStringLiteral(u"您真的要删除【%1】该套餐吗？").arg(DataSet()->FieldByName(QStringLiteral("F_PACKETNAME"))->AsString());
  };
  Remove = [](const QString& aKey, QString& oMessage) { return TGoodsRuleClient().DeleteGoodsPacketByID(aKey, oMessage); };
  // Comes last because loading needs the functions assigned above.
  try {
    LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

// Accepting and rejecting a QDialog both end in done, so the push happens however the window is
// closed. It goes through RunShowingFailure, ahead of the base call that closes the window.
void TGoodsPakcetBrowseForm::done(int aResult) {
  RunShowingFailure([] { TSharedMemoryDataRule::PushGoodsToMemoryData(); });
  TListEditForm::done(aResult);
}
