/*
 * Edits the composition rows of one goods item in a grid, with a box above it that picks the unit
 * row of a component. SetGoodsID must run first: it loads the unit list and the item's rows, and
 * until then the other commands find no active data set and do nothing. The grid's current row is
 * the shared state: the box shows that row's unit, and choosing another unit overwrites that row.
 * Changes collect in FRows until Save computes the amounts and sends the delta in one call.
 */
#include "goods/forms/goods_detail_edit_form.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"

namespace {
using S = QString;
}  // namespace

TGoodsDetailEdiTForm::TGoodsDetailEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsGoodsDetail"))),
      FUnits(std::make_unique<TClientDataSet>(S("cdsGoodUnit"))) {
  setObjectName(S("GoodsDetailEdiTForm"));
  setWindowTitle(QStringLiteral(u"产品明细"));
  resize(820, 520);
  cbbUnit = new QComboBox(this);
  cbbUnit->setEditable(true);
  // The box is editable so that text can be typed into it, but typed text must not become an item:
  // an item without a unit key as its data would give ChooseUnit the key 0.
  cbbUnit->setInsertPolicy(QComboBox::NoInsert);
  cbbUnit->setMinimumWidth(360);
  grdDetail = new QTableView(this);
  grdDetail->setObjectName(S("cxgrdbtvGoodsDetailEdit"));
  FModel = new TDataSetModel(FRows.get(), grdDetail);
  FModel->SetColumns({{S("F_GOODSDetailID"), QStringLiteral(u"产品编号")},
                      {S("F_GOODSNAME"), QStringLiteral(u"消费项目")},
                      {S("F_GOODSUNITNAME"), QStringLiteral(u"单位")},
                      {S("F_UNITAMOUNT"), QStringLiteral(u"数量")},
                      {S("F_REMARK"), QStringLiteral(u"备注")}});
  grdDetail->setModel(FModel);
  grdDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Delete and ChooseUnit act on the current record of FRows, so the row selected in the grid and
  // that record have to move together.
  new TDataSetSelectionSync(grdDetail, FModel);
  FLayout = new TcxGridMenuPool(grdDetail, false, false, this);
  FLayout->SetIniName(S("cxgrdbtvGoodsDetailEdit"));
  auto* reset = FLayout->GridMenu()->addAction(QStringLiteral(u"还原表格"));
  connect(reset, &QAction::triggered, this, [this] { ResetLayout(); });
  pnlHint = NewSavedHint(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral(u"产品"), this));
  top->addWidget(cbbUnit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(grdDetail, 1);
  all->addLayout(buttons);

  connect(bbtnAdd, &QPushButton::clicked, this, [this] { NewRow(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    // The deletion stays in the change log and reaches the server only with the next Save.
    if (FRows->Active() && !FRows->IsEmpty()) FRows->Delete();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowCurrentUnit(); });
  // The activated signal comes from the user's choice alone. ShowCurrentUnit moves the index on
  // each row change, and with currentIndexChanged that would write the unit back into the row.
  connect(cbbUnit, QOverload<int>::of(&QComboBox::activated), this, [this](int aIndex) {
    if (aIndex >= 0) ChooseUnit(cbbUnit->itemData(aIndex).toInt());
  });
  // Enter moves on, except in the grid.
  SetEnterMovesOn({grdDetail});
}

// FRows is a member and is destroyed right after this body, while the model belongs to the grid
// and lives until the base class deletes its children. Without the detachment the model would hold
// a dead data set in between.
TGoodsDetailEdiTForm::~TGoodsDetailEdiTForm() {
  delete FLayout;  // stores the layout while the grid stands
  FModel->SetDataSet(nullptr);
}

void TGoodsDetailEdiTForm::SetGoodsID(const QString& aID) {
  FGoodsID = aID;
  // Temporary keys start over with each load, since the rows they were given to are replaced
  // below.
  FNextKey = -10000;
  TGoodsRuleClient rule;
  FUnits->SetData(rule.GetVAllGoodUnit(CurrentShopID, false));
  cbbUnit->clear();
  // Each entry reads number, name, unit and price, and carries the unit row's F_AUTOID as its
  // data. ChooseUnit and ShowCurrentUnit work with that key and not with the text.
  for (FUnits->First(); !FUnits->Eof(); FUnits->Next())
    cbbUnit->addItem(FUnits->FieldByName(S("F_GOODID"))->AsString() + S("  ") + FUnits->FieldByName(S("F_GOODNAME"))->AsString() +
                         S("  ") + FUnits->FieldByName(S("F_UNITNAME"))->AsString() + S("  ") +
                         FUnits->FieldByName(S("F_UNITPRICE"))->AsCurrency().toString(),
                     FUnits->FieldByName(S("F_AUTOID"))->AsInteger());
  // Filling an empty combo box selects its first entry, which would show a unit that no row has.
  cbbUnit->setCurrentIndex(-1);
  FRows->SetData(rule.GetDetailByGoodsID(aID));
  // These columns follow from the chosen unit, so the grid must not let them be typed. ChooseUnit
  // therefore has to write them through WriteLockedField. A column absent from the result is
  // passed over.
  for (const char* f : {"F_GOODSDetailID", "F_GOODSNAME", "F_GOODSUNITNAME"})
    if (TField* field = FRows->FindField(QString::fromLatin1(f))) field->ReadOnly = true;
  if (FRows->IsEmpty()) NewRow();
  ShowCurrentUnit();
}

void TGoodsDetailEdiTForm::NewRow() {
  if (!FRows->Active()) return;
  // A row still being typed in is posted first, so its values are kept before the cursor leaves
  // it.
  if (FRows->State() == dsInsert || FRows->State() == dsEdit) FRows->Post();
  FRows->Append();
  // Gives each new row its own key, -10000, then -9999 and so on, because Save finds its way back
  // to the current row by F_AUTOID.
  FRows->FieldByName(S("F_AUTOID"))->SetAsInteger(FNextKey++);
  FRows->FieldByName(S("F_GOODSID"))->SetAsString(FGoodsID);
  FRows->FieldByName(S("F_UNITAMOUNT"))->SetAsInteger(1);
  FRows->FieldByName(S("F_AMOUNT"))->SetAsInteger(1);
  FRows->Post();
  ShowCurrentUnit();
}

// Does nothing without a current row or when the key isn't in the unit list. The Locate in the
// condition also puts FUnits on the chosen row, and all the copies below read from there.
void TGoodsDetailEdiTForm::ChooseUnit(int aUnitAutoID) {
  if (!FRows->Active() || FRows->IsEmpty() || !FUnits->Locate(S("F_AUTOID"), Variant(aUnitAutoID))) return;
  if (FRows->State() != dsInsert && FRows->State() != dsEdit) FRows->Edit();
  FRows->FieldByName(S("F_GOODUNITAUTOID"))->SetAsInteger(aUnitAutoID);
  WriteLockedField(FRows->FieldByName(S("F_GOODSDetailID")), FUnits->FieldByName(S("F_GOODID"))->AsVariant());
  // Pairs of target field in the composition row and source field in the unit row. F_GOODUNITRATE
  // matters beyond display: Save computes F_AMOUNT from it. Targets missing from the rows are
  // skipped.
  const std::pair<const char*, const char*> looked[] = {{"F_GOODSNAME", "F_GOODNAME"},
                                                        {"F_GOODSUNITNAME", "F_UNITNAME"},
                                                        {"F_UNITPRICE", "F_UNITPRICE"},
                                                        {"F_GOODUNIT", "F_UNITID"},
                                                        {"F_GOODUNITRATE", "F_RATE"},
                                                        {"F_GOODUNITGOODID", "F_GOODID"}};
  for (const auto& [to, from] : looked)
    if (TField* f = FRows->FindField(QString::fromLatin1(to)))
      WriteLockedField(f, FUnits->FieldByName(QString::fromLatin1(from))->AsVariant());
  FRows->Post();
}

// A row without a unit gives 0, which findData doesn't find unless a unit has that key; the index
// is then -1 and the box goes blank.
void TGoodsDetailEdiTForm::ShowCurrentUnit() {
  const int unit = FRows->Active() && !FRows->IsEmpty() ? FRows->FieldByName(S("F_GOODUNITAUTOID"))->AsInteger() : 0;
  cbbUnit->setCurrentIndex(cbbUnit->findData(unit));
}

bool TGoodsDetailEdiTForm::Save() {
  if (!FRows->Active()) return false;
  bbtnSave->setEnabled(false);
  // The destructor enables the button again on every way out, including the early returns below.
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{bbtnSave};
  if (FRows->State() == dsInsert || FRows->State() == dsEdit) FRows->Post();
  // Every new or changed row: its amount in main units from the rate.
  const Variant at = FRows->FieldByName(S("F_AUTOID"))->AsVariant();
  for (FRows->First(); !FRows->Eof(); FRows->Next()) {
    // Untouched rows are skipped, because editing them would put them into the delta and make
    // ChangeCount report changes the user didn't make.
    if (FRows->UpdateStatus() == usUnmodified) continue;
    FRows->Edit();
    // A row with no unit chosen has no rate and counts as being in main units, with rate 1.
    const Currency rate = FRows->FieldByName(S("F_GOODUNITRATE"))->IsNull() ? Currency(1)
                                                                            : FRows->FieldByName(S("F_GOODUNITRATE"))->AsCurrency();
    FRows->FieldByName(S("F_AMOUNT"))
        ->SetAsCurrency(Goods::CompositionAmount(FRows->FieldByName(S("F_UNITAMOUNT"))->AsCurrency(), rate));
    FRows->Post();
  }
  FRows->Locate(S("F_AUTOID"), at);
  // Comes after the Locate, which still searches by the key read before the loop, and before the
  // delta is taken.
  AssignAutoIDs(FRows.get(), 26, 1);
  if (FRows->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveDetail(FRows->Delta(), errors, message);
  // Both a positive count and -1 mean failure. The change log isn't merged then, so the rows stay
  // changed and the next Save sends them again.
  if (errors > 0 || errors == -1) {
    AppInfo(QStringLiteral(u"有错误产生，请检查！") + message);
    return false;
  }
  // Makes the saved state the new baseline; otherwise the next Save would send the same changes
  // once more.
  FRows->MergeChangeLog();
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  return true;
}

void TGoodsDetailEdiTForm::ResetLayout() {
  if (!AppAsk(QStringLiteral(u"你真的要还原表格吗？") + S("\r") + QStringLiteral(u"还原后窗体会自动关闭!"), true)) return;
  FLayout->DropIni();
  close();
}
