/*
 * Runs the goods list window for one of two kinds of goods, service items or stock, chosen through
 * SetShowType. SetShowType fixes the captions, rights and columns and ends in Refresh, which loads
 * the items, their commission lines and their compositions. ApplyTab then filters the items by
 * tab, and ShowLevels filters the two lower grids to the current item, without asking the server
 * again. The add, edit and parameter actions come back through Refresh, so the quoted default and
 * satisfaction-card lists, the shop's goods set and the grids stay in step. Callers set the show
 * type before the window is used.
 */
#include "goods/forms/goods_browse_form.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "goods/forms/duct_model_forms.h"
#include "goods/forms/goods_area_forms.h"
#include "goods/forms/goods_detail_edit_form.h"
#include "goods/forms/goods_edit_form.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/taste_forms.h"
#include "goods/forms/touch_goods_setting_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"

namespace {
using S = QString;

// The constructor reads the two level switches from this file and StoreChecks writes them back, so
// both must go through the same path, section and keys.
QString ChecksFile() { return WexoAppFile(QStringLiteral("GridIni/GoodsBrowse.Ini")); }

// The rows of the current shop's goods white, the others grey, stopped
// ones red (the text stays black).
class TGoodsRowsModel : public TDataSetModel {
 public:
  // The model keeps a pointer to the form's set, not a copy. Refresh clears and refills that same
  // set, so the colours follow without the model being told, and the set has to outlive the
  // model's use of it.
  TGoodsRowsModel(TClientDataSet* aRows, const QSet<QString>* aShopGoods, QObject* aParent)
      : TDataSetModel(aRows, aParent), FShopGoods(aShopGoods) {}
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    // Only the background of a valid cell in an open data set is decided here; other roles, and a
    // grid without data, go to the base model.
    if (aRole != Qt::BackgroundRole || !aIndex.isValid() || !DataSet() || !DataSet()->Active())
      return TDataSetModel::data(aIndex, aRole);
    // Stopped is tested first and wins over the shop colour: an item with F_AVAILABLE 0 is red
    // even when the current shop offers it. A null or empty value doesn't count as stopped.
    TField* available = DataSet()->FindField(S("F_AVAILABLE"));
    if (available) {
      const Variant stopped = DataSet()->ValueAt(aIndex.row(), available->Index());
      if (!stopped.isEmptyOrNull() && stopped.toInt(true) == 0) return QColor(Qt::red);
    }
    // With no goods known for the shop there is nothing to tell apart, so the cells keep the
    // view's own background instead of turning grey throughout.
    if (FShopGoods->isEmpty()) return QVariant();
    TField* id = DataSet()->FindField(S("F_ID"));
    const bool own = id && FShopGoods->contains(DataSet()->ValueAt(aIndex.row(), id->Index()).toString(true));
    return own ? QColor(Qt::white) : QColor(0xD4, 0xD0, 0xC8);
  }

 private:
  const QSet<QString>* FShopGoods;
};
}  // namespace

// Builds the window without loading goods; that waits for SetShowType. Stored or initial states
// are set before the signals are connected, so filling the shop box or ticking the switches from
// the ini file neither reloads the list nor writes the file again.
TGoodsBrowseForm::TGoodsBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>(S("cdsVGoods"))),
      FDeducts(std::make_unique<TClientDataSet>(S("cdsGoodsDeductDetail"))),
      FDetails(std::make_unique<TClientDataSet>(S("cdsVGoodsDetail"))) {
  setObjectName(S("GoodsBrowseForm"));
  resize(1000, 700);
  // The type caption isn't in the loaded rows. It is worked out per row from F_GOODSTYPEID, and
  // stays unset if the loaded data has no such column.
  FGoods->AddField(S("F_GoodsShowCaption"), ftString, 20, fkCalculated);
  FGoods->OnCalcFields = [](TClientDataSet* d) {
    if (TField* type = d->FindField(S("F_GOODSTYPEID")))
      d->FieldByName(S("F_GoodsShowCaption"))->SetAsString(GoodsTypeCaption(type->AsString()));
  };
  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  ccbShop->setEnabled(HasPopedom(23));
  tabGoods = new QTabBar(this);
  // The order matters: ApplyTab casts the tab index to TGoodsTab, and the toggles and PrepareMenu
  // take 1 as the default items and 2 as the satisfaction-card items.
  for (const char16_t* t : {u"正常消费项目", u"默认消费项目", u"满意卡消费项目"}) tabGoods->addTab(QString::fromUtf16(t));
  grdGoods = new QTableView(this);
  grdGoods->setObjectName(S("btvVGoods"));
  FGoodsModel = new TGoodsRowsModel(FGoods.get(), &FShopGoods, grdGoods);
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetCheckBoxFields({QStringLiteral("F_ISOVERTIME")});
  grdGoods->setModel(FGoodsModel);
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGoods->setSelectionMode(QAbstractItemView::ExtendedSelection);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  FLayout = new TcxGridMenuPool(grdGoods, false, false, this);
  FLayout->SetIniName(S("GoodsBrowsebtvVGoods"));
  QMenu* menu = FLayout->GridMenu();
  menu->addSeparator();
  actReset = menu->addAction(QStringLiteral(u"还原表格"));
  actExport = menu->addAction(QStringLiteral(u"导出Excel"));
  actExpand = menu->addAction(QStringLiteral(u"展开明细提成"));
  actExpand->setCheckable(true);
  connect(actExpand, &QAction::toggled, this, [this] { ShowLevels(); });
  actDefault = menu->addAction(QStringLiteral(u"设置为默认项目(&Z)"));
  actSatisfy = menu->addAction(QStringLiteral(u"设置为满意卡项目"));
  // The captions and visibility of the two toggles depend on the tab, so they are worked out each
  // time the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this] { PrepareMenu(); });
  connect(actReset, &QAction::triggered, this, [this] { ResetLayout(); });
  connect(actExport, &QAction::triggered, this, [this] { ExportExcel(); });
  connect(actDefault, &QAction::triggered, this, [this] { ToggleDefaultItem(); });
  connect(actSatisfy, &QAction::triggered, this, [this] { ToggleSatisfactionItem(); });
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
  // ShowLevels addresses these pages by number, commissions as 0 and compositions as 1, so they
  // must be added in this order.
  pgcLevels->addTab(grdDeduct, QStringLiteral(u"提成"));
  pgcLevels->addTab(grdDetail, QStringLiteral(u"明细"));
  chkShowDeduct = new QCheckBox(QStringLiteral(u"显示提成"), this);
  chkShowDetail = new QCheckBox(QStringLiteral(u"显示明细"), this);
  {
    // With no stored value both levels are shown. The block closes the ini object before the form
    // goes on.
    TIniFile ini(ChecksFile());
    chkShowDeduct->setChecked(ini.ReadBool(S("GoodsBrowse"), S("ShowDeduct"), true));
    chkShowDetail->setChecked(ini.ReadBool(S("GoodsBrowse"), S("ShowDetail"), true));
  }
  chkShowStopped = new QCheckBox(QStringLiteral(u"显示停用"), this);
  // Two rows of buttons, so that the window fits a 1024-pixel screen.
  auto* buttons = new QGridLayout;
  int at = 0;
  // Places the buttons in call order, seven to a row: bbtnClose is number 6 and ends row 0, while
  // bbtnArea is number 8 and lands in row 8 / 7 = 1, column 8 % 7 = 1. Inserting a button shifts
  // those after it. Auto-default is off so that Enter in another field doesn't press one of them.
  auto button = [&](const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    buttons->addWidget(b, at / 7, at % 7);
    ++at;
    return b;
  };
  bbtnAdd = button(QStringLiteral(u"新增(&A)"));
  bbtnEdit = button(QStringLiteral(u"修改(&E)"));
  bbtnDelete = button(QStringLiteral(u"删除(&D)"));
  bbtnRefresh = button(QStringLiteral(u"刷新(&F)"));
  bbtnDetail = button(QStringLiteral(u"明细(&S)"));
  bbtnPrint = button(QStringLiteral(u"打印(&P)"));
  bbtnClose = button(QStringLiteral(u"返回(&R)"));
  bbtnTemplate = button(QStringLiteral(u"提成模板"));
  bbtnArea = button(QStringLiteral(u"项目区域"));
  bbtnShopGoods = button(QStringLiteral(u"项目分店设置"));
  bbtnTouch = button(QStringLiteral(u"K5项目设置"));
  bbtnTaste = button(QStringLiteral(u"口味"));
  bbtnTasteSetting = button(QStringLiteral(u"口味设置"));
  for (QPushButton* b : {bbtnTaste, bbtnTasteSetting}) b->setVisible(ShopParameter.IsUseRURMode);
  auto* checks = new QHBoxLayout;
  checks->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  checks->addWidget(ccbShop);
  for (QCheckBox* c : {chkShowDeduct, chkShowDetail, chkShowStopped}) checks->addWidget(c);
  checks->addStretch();
  // 在结果中查: the stored conditions of the goods view over the list.
  frmSearch = new TSearchFrame(this);
  FSearched = FGoods.get();
  frmSearch->SetTable(S("V_GOODS"), FSearched);
  auto* all = new QVBoxLayout(this);
  all->addWidget(frmSearch);
  all->addWidget(tabGoods);
  all->addWidget(grdGoods, 3);
  all->addWidget(pgcLevels, 2);
  all->addLayout(checks);
  all->addLayout(buttons);

  // A tab change only changes the filter on rows already loaded, whereas the shop box and the
  // stopped switch below change what the server is asked for and need a full Refresh.
  connect(tabGoods, &QTabBar::currentChanged, this, [this] { ApplyTab(); });
  connect(FGoodsModel, &TDataSetModel::currentRowChanged, this, [this] { ShowLevels(); });
  connect(chkShowDeduct, &QCheckBox::toggled, this, [this] {
    StoreChecks();
    ShowLevels();
  });
  connect(chkShowDetail, &QCheckBox::toggled, this, [this] {
    StoreChecks();
    ShowLevels();
  });
  connect(chkShowStopped, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(ccbShop, &TCheckComboBox::CheckedChanged, this, [this] {
    // Until SetShowType has run there is no kind to load, so ticks changed before that are
    // ignored.
    if (!FShowType.isEmpty()) Refresh();
  });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // An empty ID opens the editor for a new item. The list is reloaded whatever the dialog returns,
  // and the cursor then goes to the last row.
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
  // A double click doesn't pass through the button, which is why Edit itself checks whether
  // bbtnEdit is enabled.
  connect(grdGoods, &QTableView::doubleClicked, this, [this] { Edit(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnTemplate, &QPushButton::clicked, this, [this] {
    TDuctModelBrowseoForm list(this);
    list.exec();
  });
  connect(bbtnShopGoods, &QPushButton::clicked, this, [this] {
    if (!HasPopedom(293)) return AppInfo(QStringLiteral(u"你没有权限[消费项目编辑(所有店)]"));
    TGoodsShopEditForm shops(this);
    shops.exec();
    Refresh();
  });
  connect(bbtnArea, &QPushButton::clicked, this, [this] {
    TGoodsAreaForm areas(this);
    areas.exec();
  });
  connect(bbtnDetail, &QPushButton::clicked, this, [this] {
    if (!FGoods->Active() || FGoods->IsEmpty()) return;
    // The ID is taken before the dialog, because Refresh replaces the rows; afterwards it is used
    // to find the same item again.
    const QString id = FGoods->FieldByName(S("F_ID"))->AsString();
    TGoodsDetailEdiTForm detail(this);
    detail.SetGoodsID(id);
    detail.exec();
    Refresh();
    FGoods->Locate(S("F_ID"), Variant(id));
  });
  connect(bbtnTouch, &QPushButton::clicked, this, [this] {
    TTouchGoodsSettingForm layout(this);
    layout.exec();
  });
  connect(bbtnTaste, &QPushButton::clicked, this, [this] {
    if (!FGoods->Active() || FGoods->IsEmpty()) return;
    const QString type = FGoods->FieldByName(S("F_GOODSTYPEID"))->AsString();
    // Tastes open only for items of type 2 or 6; for other types the click does nothing.
    if (type != QLatin1String("2") && type != QLatin1String("6")) return;
    TGoodsTasteForm taste(this);
    if (taste.LoadData(FGoods->FieldByName(S("F_ID"))->AsString())) taste.exec();
  });
  connect(bbtnTasteSetting, &QPushButton::clicked, this, [this] {
    TTasteBrowserForm tastes(this);
    tastes.LoadData();
    tastes.exec();
  });
}

TGoodsBrowseForm::~TGoodsBrowseForm() {
  delete FLayout;  // stores the layout while the grid stands
  // The models belong to grids that Qt deletes in the base destructor, after the data set members
  // are gone. Detaching them here keeps them from reaching freed data sets.
  for (TDataSetModel* m : {FGoodsModel, FDeductModel, FDetailModel}) m->SetDataSet(nullptr);
}

TClientDataSet* TGoodsBrowseForm::cdsVGoods() const { return FGoods.get(); }
TClientDataSet* TGoodsBrowseForm::cdsGoodsDeductDetail() const { return FDeducts.get(); }
TClientDataSet* TGoodsBrowseForm::cdsVGoodsDetail() const { return FDetails.get(); }

// Gives the shops that the loads, the parameter writes and the report work on: the ticked IDs
// joined by semicolons, such as "01;03", or the current shop when none is ticked.
QString TGoodsBrowseForm::ShopText() const {
  QStringList ids;
  for (int i = 0; i < ccbShop->ItemCount(); ++i)
    if (ccbShop->Checked(i)) ids << ccbShop->ShortDescription(i);
  return ids.isEmpty() ? CurrentShopID : ids.join(u';');
}

void TGoodsBrowseForm::StoreChecks() {
  TIniFile ini(ChecksFile());
  ini.WriteBool(S("GoodsBrowse"), S("ShowDeduct"), chkShowDeduct->isChecked());
  ini.WriteBool(S("GoodsBrowse"), S("ShowDetail"), chkShowDetail->isChecked());
}

// Must run before the list is of use. The kind is stored first because Refresh, ApplyTab and
// ShowLevels all branch on it, and the columns are set before the Refresh at the end fills them.
void TGoodsBrowseForm::SetShowType(const QString& aKind) {
  FShowType = aKind;
  const bool service = aKind == Goods::ServiceKind;
  setWindowTitle(aKind + QStringLiteral(u"管理"));
  // Tabs, level switches and commission templates apply to service items only. ShowLevels and
  // ApplyTab therefore ignore the state of these hidden controls for other kinds.
  tabGoods->setVisible(service);
  for (QWidget* w : {static_cast<QWidget*>(chkShowDeduct), static_cast<QWidget*>(chkShowDetail),
                     static_cast<QWidget*>(bbtnTemplate)})
    w->setVisible(service);
  // Each kind has its own right numbers for adding, editing and deleting, so the buttons are set
  // again whenever the kind changes.
  bbtnAdd->setEnabled(HasPopedom(service ? 24 : 172));
  bbtnEdit->setEnabled(HasPopedom(service ? 181 : 183));
  bbtnDelete->setEnabled(HasPopedom(service ? 182 : 184));
  // The columns of the other show type are left out.
  std::vector<std::pair<QString, QString>> columns = {
      {S("F_GoodsShowCaption"), QStringLiteral(u"类别")}, {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}, {S("F_ShowID"), QStringLiteral(u"项目编号")},
      {S("F_NAME"), QStringLiteral(u"名称")},          {S("F_UNITNAME"), QStringLiteral(u"单位")},       {S("F_PRICE"), QStringLiteral(u"单价")}};
  if (service)
    columns.insert(columns.end(), {{S("F_VIPPRICE"), QStringLiteral(u"会员价")}, {S("F_CANREBATE"), QStringLiteral(u"可打折")}});
  else
    columns.insert(columns.end(), {{S("F_COST"), QStringLiteral(u"成本")}, {S("F_SAFEAMOUNT"), QStringLiteral(u"安全库存")}});
  columns.insert(columns.end(), {{S("F_AVAILABLE"), QStringLiteral(u"是否停用")}, {S("F_REMARK"), QStringLiteral(u"备注")},
                                 {S("F_ISSMALL"), QStringLiteral(u"小项目")},     {S("F_ISOVERTIME"), QStringLiteral(u"计算加班")},
                                 {S("F_HUMANAMOUNT"), QStringLiteral(u"人数")},   {S("F_HEADSHIPFLAG"), QStringLiteral(u"职务标记")},
                                 {S("F_STARTTIMES"), QStringLiteral(u"项目时间")}, {S("F_ISCLEANWATER"), QStringLiteral(u"清水")},
                                 {S("F_TIMEKEEPING"), QStringLiteral(u"不计费时间")}, {S("F_ID"), QStringLiteral(u"系统编号")},
                                 {S("F_SMTTypeName"), QStringLiteral(u"项目区域")}});
  if (service)
    columns.insert(columns.end(), {{S("F_FALLTIME"), QStringLiteral(u"轮数")}, {S("F_ISINPUTDEDUCT"), QStringLiteral(u"手工提成")}});
  else
    columns.insert(columns.end(), {{S("F_COSTTYPE"), QStringLiteral(u"成本类型")}});
  FGoodsModel->SetColumns(columns);
  Refresh();
}

// Reloads everything the window shows. The parameter lists and the shop's goods set are read
// before the items, since the tab filter and the row colours are built from them.
void TGoodsBrowseForm::Refresh() {
  FDefaultQueueGoodsId = QuoteCommaList(ShopParameter.DefaultQueueGoodsId);
  FSatisfyCardGoodsID = QuoteCommaList(ShopParameter.SatisfyCardGoodsID);
  TGoodsRuleClient rule;
  TClientDataSet links;
  // The colours compare with the current shop, even when other shops are ticked: ticking only shop
  // 02 while working in shop 01 still shows in white what shop 01 offers.
  links.SetData(rule.GetShopGoodsData(CurrentShopID));
  FShopGoods.clear();
  for (links.First(); !links.Eof(); links.Next()) FShopGoods.insert(links.FieldByName(S("F_GOODSID"))->AsString());
  // The compositions of all items come in one load, and ShowLevels later picks out the current
  // item's lines with a filter, so moving through the list costs no server call.
  FDetails->SetData(rule.GetVDetailAll(true));
  const bool all = chkShowStopped->isChecked();
  const QString shops = ShopText();
  FGoods->SetData(FShowType == Goods::StockKind ? rule.GetVByIsStorage(shops, all) : rule.GetVByIsSale(shops, all));
  // Only the displayed text is converted; code that reads the field's edit text still gets the
  // stored value. FindField is used because the column may be absent.
  if (TField* area = FGoods->FindField(S("F_SMTTypeName")))
    area->OnGetText = [](TField* f, QString& aText, bool aDisplay) {
      aText = aDisplay ? Goods::AreaDisplay(f->AsString()) : f->AsString();
    };
  // "√" marks a stopped goods and the switches that are on.
  for (const auto& [name, on] : {std::pair{"F_AVAILABLE", 0}, {"F_CANREBATE", 1}, {"F_ISCLEANWATER", 1}, {"F_ISINPUTDEDUCT", 1},
                                 {"F_ISSHOW", 1}, {"F_ISSMALL", 1}})
    if (TField* f = FGoods->FindField(QString::fromLatin1(name)))
      f->OnGetText = [marked = on](TField* aField, QString& aText, bool aDisplay) {
        if (!aDisplay)
          aText = aField->AsString();
        else
          aText = !aField->IsNull() && aField->AsInteger() == marked ? QStringLiteral(u"√") : QString();
      };
  // Stock prices and costs only with right 175.
  if (FShowType == Goods::StockKind && !HasPopedom(175))
    for (const char* name : {"F_PRICE", "F_COST"})
      if (TField* f = FGoods->FindField(QString::fromLatin1(name)))
        f->OnGetText = [](TField* aField, QString& aText, bool aDisplay) { aText = aDisplay ? S("***") : aField->AsString(); };
  FGoodsModel->Refresh();
  ApplyTab();
  // ApplyTab has already called ShowLevels, but the commission rows arrive only now, so the call
  // below is needed again to filter them to the current item.
  if (FShowType == Goods::ServiceKind) FDeducts->SetData(rule.GetGoodsDeductDetailByShopID(shops));
  ShowLevels();
}

// Kinds other than service have no visible tabs and take the Normal filter, whatever index the
// hidden tab bar holds. The filter can change the current row, so the levels are brought up to
// date at the end.
void TGoodsBrowseForm::ApplyTab() {
  if (!FGoods->Active()) return;
  const Goods::TGoodsTab tab = FShowType == Goods::ServiceKind ? Goods::TGoodsTab(tabGoods->currentIndex()) : Goods::TGoodsTab::Normal;
  FGoods->SetFilter(Goods::GoodsTabFilter(tab, FDefaultQueueGoodsId, FSatisfyCardGoodsID));
  FGoods->SetFiltered(true);
  ShowLevels();
}

// Decides which level pages show and which lines they hold. It runs on every row change as well as
// after loads, filters and switches, so it works only on data already here.
void TGoodsBrowseForm::ShowLevels() {
  const bool service = FShowType == Goods::ServiceKind;
  const bool deduct = service && chkShowDeduct->isChecked();
  // Compositions always show for kinds other than service, because their switch is hidden there
  // and couldn't be turned back on.
  const bool detail = !service || chkShowDetail->isChecked();
  pgcLevels->setTabVisible(0, deduct);
  pgcLevels->setTabVisible(1, detail);
  pgcLevels->setVisible(deduct || detail);
  // With a single page left there is nothing to choose, so its tab is hidden.
  pgcLevels->tabBar()->setVisible(deduct && detail);
  const QString id = FGoods->Active() && !FGoods->IsEmpty() ? FGoods->FieldByName(S("F_ID"))->AsString() : QString();
  for (TClientDataSet* ds : {FDeducts.get(), FDetails.get()}) {
    if (!ds->Active()) continue;
    // Expanded: the lines of every item.
    if (actExpand->isChecked()) {
      ds->SetFiltered(false);
      continue;
    }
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
  // An item that other shops also offer may be edited only with right 293. For example, an item
  // linked to shops 01 and 02 doesn't open in shop 01 without that right, and the method returns
  // without a message.
  for (shops.First(); !shops.Eof(); shops.Next())
    if (shops.FieldByName(S("F_SHOPID"))->AsString() != CurrentShopID && !HasPopedom(293)) return;
  TGoodsEdiTForm editor(this);
  editor.SetShowType(FShowType);
  editor.SetID(id);
  editor.SetCanChangeID(true);
  editor.exec();
  Refresh();
  // The reload loses the position, so the edited item is looked up again, except when the levels
  // are expanded.
  if (!actExpand->isChecked()) FGoods->Locate(S("F_ID"), Variant(id));
}

void TGoodsBrowseForm::Delete() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  const QString id = FGoods->FieldByName(S("F_ID"))->AsString();
  const QString text = QStringLiteral(u"您真的要删除项目[") + id + FGoods->FieldByName(S("F_NAME"))->AsString() + QStringLiteral(u"]吗？") +
                       S("\r\r") + QStringLiteral(u"如果该项目开单结帐过,则不能进行删除,您只能进行修改!") + S("\r\r") +
                       QStringLiteral(u"如果您真的要删除该项目的话,需要到[营业流水报表]中删除跟该项目所有有关的记录!");
  if (!AppAsk(text, true)) return;
  QString message;
  // After the server has deleted the item, the row is taken out locally instead of reloading the
  // list. MergeChangeLog then makes that removal part of the base data, so it isn't kept as a
  // pending change. On failure the list stays as it was and the server's message is shown.
  if (TGoodsRuleClient().DeleteByID(id, message))
    FGoods->Delete(), FGoods->MergeChangeLog();
  else
    AppError(QStringLiteral(u"删除失败！") + message);
}

// Writes one queue parameter for the shops in ShopText and brings the window up to date. Both
// toggle methods end here.
void TGoodsBrowseForm::SaveQueueParameter(const QString& aID, const QString& aValue) {
  TWorkerQueueParameterRuleClient rule;
  rule.UpdateValueByID(aID, aValue, ShopText());
  // Refresh takes the default and satisfaction-card lists from ShopParameter, so the current
  // shop's parameters must be loaded again before it runs, or the tabs would filter by the old
  // lists.
  if (!CurrentShopID.isEmpty()) {
    rule.InitWorkerQueueByShopID(CurrentShopID);
    LoadShopParameter(CurrentShopID);
  }
  Refresh();
}

void TGoodsBrowseForm::ToggleDefaultItem() {
  if (!FGoods->Active() || FGoods->IsEmpty() || FShowType != Goods::ServiceKind) return;
  // The first tab adds the current item to the default list; from the default tab the same action
  // takes it out. PrepareMenu hides the action on the third tab.
  const bool add = tabGoods->currentIndex() == 0;
  SaveQueueParameter(S("DefaultQueueGoodsId"),
                     Goods::DefaultListValue(FDefaultQueueGoodsId, FGoods->FieldByName(S("F_ID"))->AsString(), add));
}

void TGoodsBrowseForm::ToggleSatisfactionItem() {
  if (!FGoods->Active() || FGoods->IsEmpty() || FShowType != Goods::ServiceKind) return;
  // Only one satisfaction-card item is allowed. Its own tab clears the parameter by saving an
  // empty value, and elsewhere a new item is refused while one is set, so changing it takes two
  // steps: clear, then set.
  if (tabGoods->currentIndex() == 2) return SaveQueueParameter(S("SatisfyCardGoodsID"), QString());
  if (!FSatisfyCardGoodsID.isEmpty()) return AppInfo(QStringLiteral(u"已经有满意卡项目了,无法继续添加!"));
  SaveQueueParameter(S("SatisfyCardGoodsID"), FGoods->FieldByName(S("F_ID"))->AsString());
}

// Keeps the menu in line with what the toggles do on each tab: the first offers both settings, the
// second only cancelling a default item, the third only cancelling the satisfaction-card item.
void TGoodsBrowseForm::PrepareMenu() {
  const bool service = FShowType == Goods::ServiceKind;
  const int tab = tabGoods->currentIndex();
  actDefault->setVisible(service && tab != 2);
  actDefault->setText(tab == 1 ? QStringLiteral(u"取消默认项目(&Z)") : QStringLiteral(u"设置为默认项目(&Z)"));
  actSatisfy->setVisible(service && tab != 1);
  actSatisfy->setText(tab == 2 ? QStringLiteral(u"取消满意卡项目") : QStringLiteral(u"设置为满意卡项目"));
}

// The list's rows as shown, each followed by its level lines (commissions,
// compositions) as the levels show them.
bool TGoodsBrowseForm::ExportExcel() {
  // Builds a flat table of item rows and level rows and hands it to a temporary grid for writing.
  // Cancelling the file dialog returns false with no message; a failed write shows its error and
  // also returns false.
  const QString file = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出Excel"), FShowType + S(".xlsx"),
                                                              QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
  if (file.isEmpty()) return false;
  const bool deduct = FShowType == Goods::ServiceKind && chkShowDeduct->isChecked();
  const bool detail = FShowType != Goods::ServiceKind || chkShowDetail->isChecked();
  TClientDataSet flat;
  std::vector<std::pair<QString, QString>> columns;
  const int masterColumns = FGoodsModel->columnCount();
  for (int c = 0; c < masterColumns; ++c) {
    if (grdGoods->isColumnHidden(c)) continue;
    // Names follow the model's column number, so hidden columns leave gaps: with column 1 hidden
    // the fields are M0, M2 and so on. The row loop below uses the same numbers and the same
    // hidden test.
    const QString name = S("M%1").arg(c);
    flat.FieldDefs().Add(name, ftString, 250);
    columns.emplace_back(name, FGoodsModel->headerData(c, Qt::Horizontal).toString());
  }
  const std::pair<const char*, const char16_t*> levelColumns[] = {
      {"L0", u"层次"}, {"L1", u"职务/产品"}, {"L2", u"提成/数量"}, {"L3", u"类型/单位"}, {"L4", u"指定"}, {"L5", u"加钟"}};
  for (const auto& [name, caption] : levelColumns) {
    flat.FieldDefs().Add(QString::fromLatin1(name), ftString, 100);
    columns.emplace_back(QString::fromLatin1(name), QString::fromUtf16(caption));
  }
  flat.CreateDataSet();
  // Appends one level's lines for one item. L0 takes the kind and field i goes to L(i + 1), so
  // F_DEDUCT, second in its list, fills L2. Compositions have three fields and leave L4 and L5
  // empty.
  auto lines = [&](TClientDataSet* aLevel, const QString& aID, const QString& aKind, const std::vector<const char*>& aFields) {
    if (!aLevel->Active()) return;
    TClientDataSet view;
    // The clone has its own cursor and filter. The level's filter normally admits just the current
    // item, so it is lifted on the clone, while the grid on screen keeps its position and lines.
    view.CloneCursor(aLevel);
    view.SetFiltered(false);
    for (view.First(); !view.Eof(); view.Next()) {
      if (view.FieldByName(S("F_GOODSID"))->AsString() != aID) continue;
      flat.Append();
      flat.FieldByName(S("L0"))->SetAsString(aKind);
      for (int i = 0; i < int(aFields.size()); ++i)
        if (TField* f = view.FindField(QString::fromLatin1(aFields[size_t(i)])))
          flat.FieldByName(S("L%1").arg(i + 1))->SetAsString(f->DisplayText());
      flat.Post();
    }
  };
  TField* idField = FGoods->FindField(S("F_ID"));
  // Goes through the rows the model shows, so the tab filter applies. Item IDs are read by row
  // number with ValueAt, which leaves the list's current row where it is.
  for (int r = 0; r < FGoodsModel->rowCount(); ++r) {
    flat.Append();
    for (int c = 0; c < masterColumns; ++c)
      if (!grdGoods->isColumnHidden(c))
        flat.FieldByName(S("M%1").arg(c))->SetAsString(FGoodsModel->index(r, c).data().toString());
    flat.Post();
    const QString id = idField ? FGoods->ValueAt(r, idField->Index()).toString(true) : QString();
    if (deduct)
      lines(FDeducts.get(), id, QStringLiteral(u"提成"),
            {"F_HEADSHIPNAME", "F_DEDUCT", "F_DEDUCTTYPE", "F_NAMEDEDUCT", "F_ADDDEDUCT"});
    if (detail) lines(FDetails.get(), id, QStringLiteral(u"明细"), {"F_NAME", "F_GOODUNITAMOUNT", "F_GOODUNITNAME"});
  }
  QTableView sheet;
  sheet.setObjectName(S("btvVGoodsExport"));
  auto* model = new TDataSetModel(&flat, &sheet);
  model->SetReadOnly(true);
  model->SetColumns(columns);
  sheet.setModel(model);
  QString error;
  bool done = false;
  {
    // The writer lives in its own block, so it is gone before the model loses its data set.
    TcxGridMenuPool writer(&sheet, false, false);
    writer.DropIni();  // a passing grid keeps no layout
    done = writer.ExportXlsx(file, &error);
  }
  model->SetDataSet(nullptr);
  // Puts the working directory back to the application's folder, so relative paths don't depend on
  // where the file dialog went.
  QDir::setCurrent(WexoAppPath());
  if (!done) AppError(error);
  return done;
}

void TGoodsBrowseForm::Print() {
  const bool stock = FShowType == Goods::StockKind;
  TReport report;
  // A report that can't be loaded ends the method here, before any filter has been touched.
  if (!LoadGoodsReport(report, stock ? S("Report/GoodsStocks.fr3") : S("Report/GoodsDeduct.fr3"))) return;
  // The commission lines of every listed item, linked while printing.
  const QString filter = FDeducts->Filter();
  const bool filtered = FDeducts->Filtered();
  if (stock) {
    // Stock prints from the shared goods data set when there is one and falls back on the list in
    // this window.
    report.BindDataSet(S("frxDBDatasetStocks"), CdsDSSM && CdsDSSM->cdsVGoods() ? CdsDSSM->cdsVGoods() : FGoods.get());
  } else {
    // On screen the commissions are narrowed to the current item. With that filter left on, the
    // other items would print without lines; the master-detail link on F_ID and F_GOODSID picks
    // each item's own lines instead.
    FDeducts->SetFiltered(false);
    report.BindDataSet(S("frxDBDataset1"), FGoods.get());
    report.BindDataSet(S("frxDBDatasetDetail"), FDeducts.get());
    report.SetMasterDetail(S("frxDBDatasetDetail"), S("frxDBDataset1"), S("F_ID"), S("F_GOODSID"));
  }
  const QString shop = ShopText();
  report.SetMemoText(S("MemoShopID"), shop);
  if (!shop.isEmpty() && CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet shops;
    shops.CloneCursor(CdsDSSM->cdsShop());
    // The name is filled in when the text is a single known shop ID. A joined text such as "01;03"
    // finds no such row and leaves the name memo as the report has it.
    if (shops.Locate(S("F_ID"), Variant(shop))) report.SetMemoText(S("MemoShopName"), shops.FieldByName(S("F_NAME"))->AsString());
  }
  ShowGoodsReport(report, ShowPrint, this);
  // Restored only after the report has been shown, since it reads the commission rows until then.
  // For stock this puts back the same values.
  FDeducts->SetFilter(filter);
  FDeducts->SetFiltered(filtered);
}

void TGoodsBrowseForm::ResetLayout() {
  ResetGridLayout(FLayout, this);
}

// Other windows see the changed goods.
void TGoodsBrowseForm::done(int aResult) {
  // Closing by button, Esc or the window frame ends in done, so the push happens on each of these
  // ways out, before the base class finishes the dialog.
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  TBaseForm::done(aResult);
}
