/*
 * Shows a stock ledger for a range of months in a read-only grid. The public properties
 * StartMonth, EndMonth, ShopID, DepotID and GoodsID are the shared state: the constructor seeds
 * all but GoodsID, Refresh copies the controls into them, and Build writes them back into the
 * controls before it queries. Build fetches movements, stock rows, months, goods and depots
 * through the rule clients, hands them to BuildStockLedger and copies the resulting rows into the
 * in-memory FRows, which feeds the grid. The constructor fills the boxes but loads no ledger, so
 * the grid stays empty until Build or Refresh runs.
 */
#include "goods/forms/storage_detail_form.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/common_routines.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/stock_views.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/storage_rule_client.h"

namespace {
using S = QString;

// Walks the set from its first record to the end and leaves the cursor there. The result keeps the
// record order and any duplicates; an empty set gives an empty list.
std::vector<TLedgerName> Names(TClientDataSet& aRows) {
  std::vector<TLedgerName> out;
  for (aRows.First(); !aRows.Eof(); aRows.Next())
    out.push_back({aRows.FieldByName(S("F_ID"))->AsString(), aRows.FieldByName(S("F_NAME"))->AsString()});
  return out;
}


// A missing field and a null one both count as a zero amount, so callers can use the result
// without checking first.
Currency Amount(TClientDataSet& aRows, const char* aName) {
  TField* f = aRows.FindField(S::fromLatin1(aName));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
}  // namespace

TStorageDetailForm::TStorageDetailForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsDetail"))) {
  setObjectName(S("StorageDetailForm"));
  setWindowTitle(QStringLiteral(u"库存明细"));
  resize(1000, 650);
  setWindowState(windowState() | Qt::WindowMaximized);  // shown maximised
  // The fields are declared by hand because Build makes the rows itself instead of receiving them
  // from a proxy. They have to be there before CreateDataSet.
  FRows->AddField(S("F_RULETYPE"), ftWideString, 50);
  FRows->AddField(S("F_DATE"), ftWideString, 50);
  FRows->AddField(S("F_AUTOID"), ftInteger);
  FRows->AddField(S("F_ID"), ftWideString, 50);
  FRows->AddField(S("F_UNITNAME"), ftWideString, 20);
  FRows->AddField(S("F_SHOPID"), ftWideString, 10);
  FRows->AddField(S("F_DEPOTNAME"), ftWideString, 20);
  for (const char* f : {"F_STOCKINAMOUNT", "F_TAKEOUTAMOUNT", "F_BALANCE"}) FRows->AddField(S::fromLatin1(f), ftCurrency);
  FRows->CreateDataSet();
  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  cbbStartMonth = new QComboBox(this);
  cbbEndMonth = new QComboBox(this);
  cbbDepot = new QComboBox(this);
  cbbGoods = new QComboBox(this);
  grdDetail = new QTableView(this);
  FModel = new TDataSetModel(FRows.get(), grdDetail);
  FModel->SetReadOnly(true);
  // ShowWholeTexts relies on this order: 操作 must stay column 0 and 日期 column 1.
  FModel->SetColumns({{S("F_RULETYPE"), QStringLiteral(u"操作")},       {S("F_DATE"), QStringLiteral(u"日期")},
                      {S("F_UNITNAME"), QStringLiteral(u"单位")},       {S("F_STOCKINAMOUNT"), QStringLiteral(u"入库数量")},
                      {S("F_TAKEOUTAMOUNT"), QStringLiteral(u"出库数量")}, {S("F_BALANCE"), QStringLiteral(u"结存")},
                      {S("F_SHOPID"), QStringLiteral(u"店号")},         {S("F_DEPOTNAME"), QStringLiteral(u"仓库")},
                      {S("F_AUTOID"), QStringLiteral(u"序号")},         {S("F_ID"), QStringLiteral(u"单号")}});
  grdDetail->setModel(FModel);
  FLayout = new TcxGridMenuPool(grdDetail, false, false, this);
  FLayout->SetIniName(S("StorageDetailbtvDetail"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  bbtnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  auto* filters = new QHBoxLayout;
  for (auto [label, box] : {std::pair<const char16_t*, QWidget*>{u"店号", ccbShop}, {u"月份", cbbStartMonth}, {u"至", cbbEndMonth},
                            {u"仓库", cbbDepot}, {u"产品", cbbGoods}}) {
    filters->addWidget(new QLabel(QString::fromUtf16(label), this));
    filters->addWidget(box);
  }
  filters->addStretch();
  filters->addWidget(bbtnRefresh);
  filters->addWidget(bbtnClose);
  auto* all = new QVBoxLayout(this);
  all->addLayout(filters);
  all->addWidget(grdDetail, 1);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(S("lblFooter"));
  all->addWidget(lblFooter);
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });

  StartMonth = EndMonth = CurrentMonth;
  ShopID = CurrentShopID;
  TClientDataSet months;
  months.SetData(TMonthRuleClient().GetAll());
  // One set serves both boxes, so it is rewound for the second.
  for (QComboBox* box : {cbbStartMonth, cbbEndMonth})
    for (months.First(); !months.Eof(); months.Next()) box->addItem(months.FieldByName(S("F_NAME"))->AsString());
  TClientDataSet depots;
  depots.SetData(TDepotRuleClient().GetAllByShopID(TAppInfo::GetShopID(ShopID)));
  for (const TLedgerName& d : Names(depots)) cbbDepot->addItem(d.ID + u' ' + d.Name, d.ID);
  // The first depot is the default. With no depots DepotID stays empty, which Build takes as no
  // restriction.
  if (cbbDepot->count() > 0) DepotID = cbbDepot->itemData(0).toString();
  TClientDataSet goods;
  goods.SetData(TGoodsRuleClient().GetVByIsStorage(TAppInfo::GetShopID(ShopID), false));
  // The blank first item stands for no chosen goods: its empty id leaves GoodsID empty, and Build
  // then keeps the whole goods list.
  cbbGoods->addItem(QString(), QString());
  for (const TLedgerName& g : Names(goods)) cbbGoods->addItem(g.Name, g.ID);
}

TStorageDetailForm::~TStorageDetailForm() {
  delete FLayout;  // stores the layout while the grid stands
  // FRows is a member and is destroyed before the base class deletes the child widgets, so the
  // model has to let go of it here.
  FModel->SetDataSet(nullptr);
}

bool TStorageDetailForm::ExportExcel() { return ExportGridXlsx(this, FLayout, QStringLiteral(u"库存.xlsx")); }

// Makes the controls match the properties, so a caller may set the properties and call Build
// directly. Shops other than ShopID lose their tick.
void TStorageDetailForm::ShowProperties() {
  for (int i = 0; i < ccbShop->ItemCount(); ++i) ccbShop->SetChecked(i, ccbShop->ShortDescription(i) == ShopID);
  // On a box that is not editable, setCurrentText selects an existing item and otherwise does
  // nothing, so a month the list lacks is added first.
  for (QComboBox* box : {cbbStartMonth, cbbEndMonth})
    if (box->findText(box == cbbStartMonth ? StartMonth : EndMonth) < 0)
      box->addItem(box == cbbStartMonth ? StartMonth : EndMonth);
  cbbStartMonth->setCurrentText(StartMonth);
  cbbEndMonth->setCurrentText(EndMonth);
  cbbDepot->setCurrentIndex(cbbDepot->findData(DepotID));
  // For an unknown goods id findData returns -1, which max turns into 0, the blank item. The depot
  // box has no blank item, so an unknown depot leaves it without a selection.
  cbbGoods->setCurrentIndex(std::max(0, cbbGoods->findData(GoodsID)));
}

void TStorageDetailForm::Refresh() {
  // The first ticked shop.
  const QString shops = TAppInfo::GetShopID(ccbShop);
  // The ids come quoted and separated by commas: '01','02' is cut at the first comma to '01' and
  // stripped to 01. With no shop ticked ShopID keeps its former value.
  if (!shops.isEmpty()) ShopID = shops.section(u',', 0, 0).remove(u'\'');
  StartMonth = cbbStartMonth->currentText();
  EndMonth = cbbEndMonth->currentText();
  DepotID = cbbDepot->currentData().toString();
  GoodsID = cbbGoods->currentData().toString();
  Build();
}

void TStorageDetailForm::Build() {
  ShowProperties();
  TStorageRuleClient storage;
  // ShopID holds the bare id. The queries take the form that GetShopID makes of it, while
  // BuildStockLedger gets the bare one.
  const QString shop = TAppInfo::GetShopID(ShopID);
  TClientDataSet moves, rows, months, goods, depots;
  moves.SetData(storage.GetVStorageDetailByBetweenMonth(StartMonth, EndMonth, shop, DepotID, GoodsID));
  rows.SetData(storage.GetVStorageByBetweenMonth(StartMonth, EndMonth, shop, DepotID, GoodsID));
  months.SetData(TMonthRuleClient().GetMonthByBetweenMonth(StartMonth, EndMonth));
  goods.SetData(TGoodsRuleClient().GetVByIsStorage(shop, false));
  depots.SetData(TDepotRuleClient().GetAllByShopID(shop));
  std::vector<TLedgerMove> lines;
  for (moves.First(); !moves.Eof(); moves.Next()) {
    TLedgerMove m;
    m.Month = FieldText(moves, "F_MONTH");
    m.DepotID = FieldText(moves, "F_DEPOTID");
    m.GoodsID = FieldText(moves, "F_GOODSID");
    m.RuleType = FieldText(moves, "F_RULETYPE");
    m.Date = FieldText(moves, "F_DATE");
    m.ID = FieldText(moves, "F_ID");
    m.UnitName = FieldText(moves, "F_UNITNAME");
    m.ShopID = FieldText(moves, "F_SHOPID");
    m.DepotName = FieldText(moves, "F_DEPOTNAME");
    m.AutoID = moves.FieldByName(S("F_AUTOID"))->AsInteger();
    m.In = Amount(moves, "F_STOCKINAMOUNT");
    m.Out = Amount(moves, "F_TAKEOUTAMOUNT");
    lines.push_back(m);
  }
  std::vector<TLedgerStock> stock;
  for (rows.First(); !rows.Eof(); rows.Next())
    stock.push_back({FieldText(rows, "F_MONTH"), FieldText(rows, "F_DEPOTID"), FieldText(rows, "F_GOODSID"), Amount(rows, "F_INITIAL"),
                     Amount(rows, "F_AMOUNT")});
  QStringList monthNames;
  for (months.First(); !months.Eof(); months.Next()) monthNames << FieldText(months, "F_NAME");
  std::vector<TLedgerName> depotList = Names(depots), goodsList = Names(goods);
  // The goods and depot queries are not told the chosen ids, so their lists are cut down here. An
  // empty id leaves its list whole.
  if (!DepotID.isEmpty())
    std::erase_if(depotList, [this](const TLedgerName& d) { return d.ID != DepotID; });
  if (!GoodsID.isEmpty()) std::erase_if(goodsList, [this](const TLedgerName& g) { return g.ID != GoodsID; });
  const std::vector<TLedgerRow> ledger = BuildStockLedger(ShopID, monthNames, depotList, goodsList, lines, stock);
  FRows->EmptyDataSet();
  Currency in, out;  // the footer's sums
  for (const TLedgerRow& r : ledger) {
    FRows->Append();
    FRows->FieldByName(S("F_RULETYPE"))->SetAsString(r.RuleType);
    FRows->FieldByName(S("F_DATE"))->SetAsString(r.Date);
    // AutoID, In, Out and Balance are optional. Where a row lacks one, its field stays null, so
    // that "no value" remains distinct from a real 0.
    if (r.AutoID) FRows->FieldByName(S("F_AUTOID"))->SetAsInteger(*r.AutoID);
    FRows->FieldByName(S("F_ID"))->SetAsString(r.ID);
    FRows->FieldByName(S("F_UNITNAME"))->SetAsString(r.UnitName);
    FRows->FieldByName(S("F_SHOPID"))->SetAsString(r.ShopID);
    FRows->FieldByName(S("F_DEPOTNAME"))->SetAsString(r.DepotName);
    if (r.In) {
      FRows->FieldByName(S("F_STOCKINAMOUNT"))->SetAsCurrency(*r.In);
      in += *r.In;
    }
    if (r.Out) {
      FRows->FieldByName(S("F_TAKEOUTAMOUNT"))->SetAsCurrency(*r.Out);
      out += *r.Out;
    }
    if (r.Balance) FRows->FieldByName(S("F_BALANCE"))->SetAsCurrency(*r.Balance);
    FRows->Post();
  }
  // The appended rows exist for display, so they are merged into the base data and do not linger
  // as pending changes.
  FRows->MergeChangeLog();
  FRows->First();
  FModel->Refresh();
  // Comes after the model refresh because the spans refer to the rows the grid now has.
  ShowWholeTexts(ledger);
  lblFooter->setText(QString::fromUtf16(u"入库数量:") + in.toString() + QStringLiteral("    ") +
                     QString::fromUtf16(u"出库数量:") + out.toString());
}

// Index i of aLedger is taken as grid row i, which holds because Build appends the rows in ledger
// order.
void TStorageDetailForm::ShowWholeTexts(const std::vector<TLedgerRow>& aLedger) {
  // A month and depot heading spans the ledger, a goods name all but 操作;
  // 操作 and 日期 widen to the longest of the other texts.
  grdDetail->clearSpans();
  const int columns = FModel->columnCount();
  const QFontMetrics metrics(grdDetail->font());
  int operation = 0, date = 0;
  for (int row = 0; row < int(aLedger.size()); ++row) {
    const TLedgerRow& r = aLedger[size_t(row)];
    // The kind of a row is read off its filled fields. Balance is tested for presence, not value:
    // a row with a RuleType, no Date and a Balance of 0 is therefore no heading and keeps its
    // separate cells.
    const bool heading = !r.RuleType.isEmpty() && r.Date.isEmpty() && !r.Balance;
    const bool goods = !r.Date.isEmpty() && !r.AutoID && !r.In && !r.Out && !r.Balance;
    if (heading) {
      grdDetail->setSpan(row, 0, 1, columns);
      continue;
    }
    // Headings have been skipped by now, so their spanning text does not widen the first column.
    // Goods names are likewise left out of the date width.
    operation = std::max(operation, metrics.horizontalAdvance(r.RuleType));
    if (goods)
      grdDetail->setSpan(row, 1, 1, columns - 1);
    else
      date = std::max(date, metrics.horizontalAdvance(r.Date));
  }
  // The focus margin on both sides plus 12 pixels: a margin of 3 gives 2 * 3 + 12 = 18.
  const int padding = 2 * grdDetail->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdDetail) + 12;
  // Columns grow but do not shrink. With a padding of 18, a text of 90 in a column of 100 gives
  // 108, while a text of 60 gives 78 and leaves the column at 100.
  for (const auto& [column, width] : {std::pair{0, operation}, {1, date}})
    if (width > 0) grdDetail->setColumnWidth(column, std::max(grdDetail->columnWidth(column), width + padding));
}

QString TStorageDetailForm::FooterText() const { return lblFooter->text(); }
