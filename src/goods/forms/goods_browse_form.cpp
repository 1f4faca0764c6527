#include "goods/forms/goods_browse_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "goods/forms/duct_model_forms.h"
#include "goods/forms/goods_edit_form.h"
#include "goods/forms/touch_goods_setting_form.h"
#include "platform/client_data_set.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"

namespace {
using S = QString;
}  // namespace

TGoodsBrowseForm::TGoodsBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>(S("cdsVGoods"))),
      FDeducts(std::make_unique<TClientDataSet>(S("cdsGoodsDeductDetail"))),
      FDetails(std::make_unique<TClientDataSet>(S("cdsVGoodsDetail"))) {
  setObjectName(S("GoodsBrowseForm"));
  resize(1200, 720);
  tabGoods = new QTabBar(this);
  for (const char16_t* t : {u"正常消费项目", u"默认消费项目", u"满意卡消费项目"}) tabGoods->addTab(QString::fromUtf16(t));
  grdGoods = new QTableView(this);
  FGoodsModel = new TDataSetModel(FGoods.get(), grdGoods);
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetCheckBoxFields({QStringLiteral("F_CANREBATE"), QStringLiteral("F_ISINPUTDEDUCT")});
  grdGoods->setModel(FGoodsModel);
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGoods->setSelectionMode(QAbstractItemView::ExtendedSelection);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  pgcLevels = new QTabWidget(this);
  grdDeduct = new QTableView(pgcLevels);
  FDeductModel = new TDataSetModel(FDeducts.get(), grdDeduct);
  FDeductModel->SetReadOnly(true);
  FDeductModel->SetColumns({{S("F_HEADSHIPNAME"), QStringLiteral(u"职务")}, {S("F_MONEYFACTOR"), QStringLiteral(u"比例(%)")},
                            {S("F_DEDUCT"), QStringLiteral(u"提成")}, {S("F_DEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_NAMEDEDUCT"), QStringLiteral(u"指定")}, {S("F_NAMEDEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_ADDDEDUCT"), QStringLiteral(u"加钟")}, {S("F_ADDDEDUCTTYPE"), QStringLiteral(u"类型")}});
  grdDeduct->setModel(FDeductModel);
  grdDetail = new QTableView(pgcLevels);
  FDetailModel = new TDataSetModel(FDetails.get(), grdDetail);
  FDetailModel->SetReadOnly(true);
  FDetailModel->SetColumns({{S("F_GOODSDETAILID"), QStringLiteral(u"产品编号")}, {S("F_NAME"), QStringLiteral(u"名称")},
                            {S("F_GOODUNITNAME"), QStringLiteral(u"单位")}, {S("F_GOODUNITAMOUNT"), QStringLiteral(u"数量")},
                            {S("F_AMOUNT"), QStringLiteral(u"主单位数量")}, {S("F_GOODUNITPRICE"), QStringLiteral(u"单价")}});
  grdDetail->setModel(FDetailModel);
  pgcLevels->addTab(grdDeduct, QStringLiteral(u"提成"));
  pgcLevels->addTab(grdDetail, QStringLiteral(u"明细"));
  chkShowDeduct = new QCheckBox(QStringLiteral(u"显示提成"), this);
  chkShowDeduct->setChecked(true);
  chkShowDetail = new QCheckBox(QStringLiteral(u"显示明细"), this);
  chkShowDetail->setChecked(true);
  chkShowStopped = new QCheckBox(QStringLiteral(u"显示停用"), this);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  bbtnAdd = button(QStringLiteral(u"新增(&A)"));
  bbtnEdit = button(QStringLiteral(u"修改(&E)"));
  bbtnDelete = button(QStringLiteral(u"删除(&D)"));
  bbtnRefresh = button(QStringLiteral(u"刷新(&F)"));
  bbtnDetail = button(QStringLiteral(u"明细(&S)"));
  bbtnTemplate = button(QStringLiteral(u"提成模板"));
  bbtnArea = button(QStringLiteral(u"项目区域"));
  bbtnShopGoods = button(QStringLiteral(u"项目分店设置"));
  bbtnTouch = button(QStringLiteral(u"K5项目设置"));
  bbtnClose = button(QStringLiteral(u"返回(&R)"));
  auto* checks = new QHBoxLayout;
  for (QCheckBox* c : {chkShowDeduct, chkShowDetail, chkShowStopped}) checks->addWidget(c);
  checks->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addWidget(tabGoods);
  all->addWidget(grdGoods, 3);
  all->addWidget(pgcLevels, 2);
  all->addLayout(checks);
  all->addLayout(buttons);

  connect(tabGoods, &QTabBar::currentChanged, this, [this] { ApplyTab(); });
  connect(FGoodsModel, &TDataSetModel::currentRowChanged, this, [this] { ShowLevels(); });
  connect(chkShowDeduct, &QCheckBox::toggled, this, [this] { ShowLevels(); });
  connect(chkShowDetail, &QCheckBox::toggled, this, [this] { ShowLevels(); });
  connect(chkShowStopped, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    TGoodsEdiTForm editor(this);
    editor.SetShowType(FShowType);
    editor.SetID(QString());
    editor.SetCanChangeID(false);
    editor.exec();
    Refresh();
    FGoods->Last();
  });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { Edit(); });
  connect(grdGoods, &QTableView::doubleClicked, this, [this] { Edit(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnTemplate, &QPushButton::clicked, this, [this] {
    TDuctModelBrowseoForm list(this);
    list.exec();
  });
  connect(bbtnShopGoods, &QPushButton::clicked, this, [] {
    if (!HasPopedom(293)) return AppInfo(QStringLiteral(u"你没有权限[消费项目编辑(所有店)]"));
    AppInfo(QStringLiteral(u"该功能暂未开放!"));
  });
  connect(bbtnArea, &QPushButton::clicked, this, [] { AppInfo(QStringLiteral(u"该功能暂未开放!")); });
  connect(bbtnDetail, &QPushButton::clicked, this, [] { AppInfo(QStringLiteral(u"该功能暂未开放!")); });
  connect(bbtnTouch, &QPushButton::clicked, this, [this] {
    TTouchGoodsSettingForm layout(this);
    layout.exec();
  });
}

TGoodsBrowseForm::~TGoodsBrowseForm() {
  for (TDataSetModel* m : {FGoodsModel, FDeductModel, FDetailModel}) m->SetDataSet(nullptr);
}

TClientDataSet* TGoodsBrowseForm::cdsVGoods() const { return FGoods.get(); }
TClientDataSet* TGoodsBrowseForm::cdsGoodsDeductDetail() const { return FDeducts.get(); }
TClientDataSet* TGoodsBrowseForm::cdsVGoodsDetail() const { return FDetails.get(); }

void TGoodsBrowseForm::SetShowType(const QString& aKind) {
  FShowType = aKind;
  const bool service = aKind == Goods::ServiceKind;
  setWindowTitle(aKind + QStringLiteral(u"管理"));
  tabGoods->setVisible(service);
  for (QWidget* w : {static_cast<QWidget*>(chkShowDeduct), static_cast<QWidget*>(chkShowDetail),
                     static_cast<QWidget*>(bbtnTemplate)})
    w->setVisible(service);
  bbtnAdd->setEnabled(HasPopedom(service ? 24 : 172));
  bbtnEdit->setEnabled(HasPopedom(service ? 181 : 183));
  bbtnDelete->setEnabled(HasPopedom(service ? 182 : 184));
  std::vector<std::pair<QString, QString>> columns = {
      {S("F_GOODSTYPENAME"), QStringLiteral(u"类别")}, {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}, {S("F_ShowID"), QStringLiteral(u"项目编号")},
      {S("F_NAME"), QStringLiteral(u"名称")},          {S("F_UNITNAME"), QStringLiteral(u"单位")},       {S("F_PRICE"), QStringLiteral(u"单价")}};
  if (service)
    columns.insert(columns.end(), {{S("F_VIPPRICE"), QStringLiteral(u"会员价")}, {S("F_CANREBATE"), QStringLiteral(u"可打折")},
                                   {S("F_FALLTIME"), QStringLiteral(u"轮数")}, {S("F_ISINPUTDEDUCT"), QStringLiteral(u"手工提成")}});
  else
    columns.insert(columns.end(), {{S("F_COST"), QStringLiteral(u"成本")}, {S("F_COSTTYPE"), QStringLiteral(u"成本类型")},
                                   {S("F_SAFEAMOUNT"), QStringLiteral(u"安全库存")}});
  columns.insert(columns.end(), {{S("F_HEADSHIPFLAG"), QStringLiteral(u"职务标记")}, {S("F_STARTTIMES"), QStringLiteral(u"项目时间")},
                                 {S("F_TIMEKEEPING"), QStringLiteral(u"不计费时间")}, {S("F_ID"), QStringLiteral(u"系统编号")},
                                 {S("F_SMTTypeName"), QStringLiteral(u"项目区域")}, {S("F_REMARK"), QStringLiteral(u"备注")}});
  FGoodsModel->SetColumns(columns);
  Refresh();
}

void TGoodsBrowseForm::Refresh() {
  FDefaultQueueGoodsId = QuoteCommaList(ShopParameter.DefaultQueueGoodsId);
  FSatisfyCardGoodsID = QuoteCommaList(ShopParameter.SatisfyCardGoodsID);
  TGoodsRuleClient rule;
  FDetails->SetData(rule.GetVDetailAll(true));
  const bool all = chkShowStopped->isChecked();
  FGoods->SetData(FShowType == Goods::StockKind ? rule.GetVByIsStorage(CurrentShopID, all) : rule.GetVByIsSale(CurrentShopID, all));
  ApplyTab();
  if (FShowType == Goods::ServiceKind) FDeducts->SetData(rule.GetGoodsDeductDetailByShopID(CurrentShopID));
  ShowLevels();
}

void TGoodsBrowseForm::ApplyTab() {
  if (!FGoods->Active()) return;
  const Goods::TGoodsTab tab = FShowType == Goods::ServiceKind ? Goods::TGoodsTab(tabGoods->currentIndex()) : Goods::TGoodsTab::Normal;
  FGoods->SetFilter(Goods::GoodsTabFilter(tab, FDefaultQueueGoodsId, FSatisfyCardGoodsID));
  FGoods->SetFiltered(true);
  ShowLevels();
}

void TGoodsBrowseForm::ShowLevels() {
  const bool service = FShowType == Goods::ServiceKind;
  const bool deduct = service && chkShowDeduct->isChecked();
  const bool detail = !service || chkShowDetail->isChecked();
  pgcLevels->setTabVisible(0, deduct);
  pgcLevels->setTabVisible(1, detail);
  pgcLevels->setVisible(deduct || detail);
  pgcLevels->tabBar()->setVisible(deduct && detail);
  const QString id = FGoods->Active() && !FGoods->IsEmpty() ? FGoods->FieldByName(S("F_ID"))->AsString() : QString();
  for (TClientDataSet* ds : {FDeducts.get(), FDetails.get()}) {
    if (!ds->Active()) continue;
    ds->SetFilter(S("F_GOODSID = ") + QuoteCommaList(id.isEmpty() ? S("-") : id));
    ds->SetFiltered(true);
  }
}

void TGoodsBrowseForm::Edit() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  if (!bbtnEdit->isEnabled()) return AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
  const QString id = FGoods->FieldByName(S("F_ID"))->AsString();
  TClientDataSet shops;
  shops.SetData(TGoodsRuleClient().GetShopGoodsByGoodsID(id));
  for (shops.First(); !shops.Eof(); shops.Next())
    if (shops.FieldByName(S("F_SHOPID"))->AsString() != CurrentShopID && !HasPopedom(293)) return;
  TGoodsEdiTForm editor(this);
  editor.SetShowType(FShowType);
  editor.SetID(id);
  editor.SetCanChangeID(true);
  editor.exec();
  Refresh();
  FGoods->Locate(S("F_ID"), Variant(id));
}

void TGoodsBrowseForm::Delete() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  const QString id = FGoods->FieldByName(S("F_ID"))->AsString();
  const QString text = QStringLiteral(u"您真的要删除项目[") + id + FGoods->FieldByName(S("F_NAME"))->AsString() + QStringLiteral(u"]吗？") +
                       S("\r\r") + QStringLiteral(u"如果该项目开单结帐过,则不能进行删除,您只能进行修改!") + S("\r\r") +
                       QStringLiteral(u"如果您真的要删除该项目的话,需要到[营业流水报表]中删除跟该项目所有有关的记录!");
  if (!AppAsk(text, true)) return;
  QString message;
  if (TGoodsRuleClient().DeleteByID(id, message))
    FGoods->Delete(), FGoods->MergeChangeLog();
  else
    AppError(QStringLiteral(u"删除失败！") + message);
}

void TGoodsBrowseForm::ToggleDefaultItem() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  const bool add = tabGoods->currentIndex() == 0;
  const QString value = Goods::DefaultListValue(FDefaultQueueGoodsId, FGoods->FieldByName(S("F_ID"))->AsString(), add);
  TWorkerQueueParameterRuleClient().UpdateValueByID(S("DefaultQueueGoodsId"), value, CurrentShopID);
  ShopParameter.DefaultQueueGoodsId = value;
  Refresh();
}

// Other windows see the changed goods.
void TGoodsBrowseForm::done(int aResult) {
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  TBaseForm::done(aResult);
}
