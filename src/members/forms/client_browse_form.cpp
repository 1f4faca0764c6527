/*
 * Shows the members of the checked shops page by page or in full, with totals, a footer of sums,
 * the current member's timed items and the commands that act on the current row. LoadMembers
 * collects a request from the widgets and starts a background task, whose answers come back
 * through OmniEventMonitorTaskMessage and fill three data sets: members, totals and timed items.
 * The models only view these sets and are detached before a set is closed. One load runs at a
 * time, and the Refresh button's enabled state is the lock. ShowClientBrowseForm and
 * ShowClientBrowseList reuse the one open window.
 */
#include "members/forms/client_browse_form.h"
#include "foundation/popedom.h"
#include "members/forms/member_amply_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/member_checks.h"
#include "cards/card_change.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/key_preview.h"
#include "foundation/module_registry.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/client_browse.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/client_finger_prints_form.h"
#include "members/forms/client_visit_forms.h"
#include "members/forms/excel_file.h"
#include "members/forms/member_form_parts.h"
#include "members/member_state_operations.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "reportengine/report_preview_form.h"
#include "rights/temp_accredit.h"

// The open window or null. The constructor sets it and the destructor clears it, so the functions
// at the end can tell whether a window must be built.
TClientBrowseForm* ClientBrowseForm = nullptr;

namespace {

// autoDefault is switched off so that Enter in a field of this dialog doesn't press one of the
// buttons.
QPushButton* ListButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

QLabel* ListLabel(QWidget* aOwner, const char* aName) {
  auto* l = new QLabel(aOwner);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// The card number and name of a stopped member ("停用") on grey.
class TStoppedMemberDelegate : public QStyledItemDelegate {
 public:
  TStoppedMemberDelegate(TDataSetModel* aModel, QObject* aParent) : QStyledItemDelegate(aParent), FModel(aModel) {}

 protected:
  // Runs for each cell drawn. The base call comes first because it fills the option, background
  // included, and would otherwise overwrite the grey.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString field = FModel->FieldNameAt(index.column()).toUpper();
    if (field != u"F_ID" && field != u"F_NAME") return;
    // The state column is looked up by field name, as its position depends on the settings; with
    // no such column the result is negative and nothing is greyed. The test uses the shown text of
    // the state cell in the same row.
    const int state = FModel->ColumnOf(QStringLiteral("F_STATE"));
    if (state >= 0 && index.sibling(index.row(), state).data().toString() == u"停用")
      option->backgroundBrush = QColor(Qt::gray);
  }

 private:
  TDataSetModel* FModel;
};

}  // namespace

TClientBrowseForm::TClientBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVClient(std::make_unique<TClientDataSet>()),
      cdsVMemberByTime(std::make_unique<TClientDataSet>()),
      cdsTotalData(std::make_unique<TClientDataSet>()),
      FModel(std::make_unique<TDataSetModel>()),
      FTimedModel(std::make_unique<TDataSetModel>()) {
  // Set at the start, so that ShownClientBrowseForm finds the window in the global right after
  // construction.
  ClientBrowseForm = this;
  setObjectName(QStringLiteral("ClientBrowseForm"));
  setWindowTitle(QStringLiteral(u"会员管理 当前取的可能是缓存中的数据，如果您要查看实时数据请按刷新！"));
  // The page size for the life of this window. The request, the page steps and the page count must
  // use this same number, or pages would overlap or leave gaps.
  FTopCount = MemberBrowse::TopCount(ShopParameter.PageTypeTopCount);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  bbtnAdd = ListButton(this, "bbtnAdd", QStringLiteral(u"新增(&A)"));
  bbtnEdit = ListButton(this, "bbtnEdit", QStringLiteral(u"修改(&E)"));
  bbtnDelete = ListButton(this, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  bbtnPassword = ListButton(this, "bbtnPassword", QStringLiteral(u"密码(&M)"));
  bbtnSupplement = ListButton(this, "bbtnSupplement", QStringLiteral(u"充值(&C)"));
  bbtnSMS = ListButton(this, "bbtnSMS", QStringLiteral(u"短信(&S)"));
  bbtnPrint = ListButton(this, "bbtnPrint", QStringLiteral(u"打印(&P)"));
  bbtnRefresh = ListButton(this, "bbtnRefresh", QStringLiteral(u"刷新(&R)"));
  bbtnReturn = ListButton(this, "bbtnReturn", QStringLiteral(u"返回(&X)"));
  btnFingerPrints = ListButton(this, "btnFingerPrints", QStringLiteral(u"修改指纹"));
  btnFingerPrints->setVisible(ShopParameter.IsUseClientFingerPrints);
  chkShowAllClient = new QCheckBox(QStringLiteral(u"显示所有会员"), this);
  cbStopCard = new QCheckBox(QStringLiteral(u"不显示停用卡"), this);
  cbIsShowMonthFee = new QCheckBox(QStringLiteral(u"只显示短信月费会员"), this);
  cbIsShowMonthFee->setObjectName(QStringLiteral("cbIsShowMonthFee"));
  cbIsShowMonthFee->setVisible(ShopParameter.IsOpenSMSMonthFee);
  // Every load reads the server whatever this box says; its state is kept.
  cbNotReGet = new QCheckBox(QStringLiteral(u"打开时只取得缓存数据"), this);
  cbNotReGet->setObjectName(QStringLiteral("cbNotReGet"));
  cbNotReGet->setToolTip(QStringLiteral(u"取缓存数据快速，但有可能不是最新的数据！您可以按刷新取得最新数据！"));
  {
    // Read before the toggled handlers are connected, so restoring the two boxes neither writes
    // the file nor filters the list.
    const TIniFile ini(WexoAppPath() + QStringLiteral("GridIni/ClientBrowse.ini"));
    cbNotReGet->setChecked(ini.ReadBool(QStringLiteral("ClientBrowse"), QStringLiteral("cbNotReGet"), false));
    cbStopCard->setChecked(ini.ReadBool(QStringLiteral("ClientBrowse"), QStringLiteral("cbStopCard"), false));
  }
  for (QCheckBox* box : {cbNotReGet, cbStopCard})
    connect(box, &QCheckBox::toggled, this, [box](bool aOn) {
      // The folder may not exist on a first run, so it is made before the write.
      QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
      // The ini key is the box's object name, read when the box is toggled; that is why cbStopCard
      // may get its name further down. Renaming a box would lose its saved state.
      TIniFile(WexoAppPath() + QStringLiteral("GridIni/ClientBrowse.ini"))
          .WriteBool(QStringLiteral("ClientBrowse"), box->objectName(), aOn);
    });
  chkShowAllClient->setObjectName(QStringLiteral("chkShowAllClient"));
  cbStopCard->setObjectName(QStringLiteral("cbStopCard"));
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  cxccbShop->setMinimumWidth(120);
  FillShopCheckCombo(cxccbShop);
  for (QWidget* w : std::initializer_list<QWidget*>{bbtnAdd, bbtnEdit, bbtnDelete, bbtnSupplement, bbtnPassword, bbtnPrint, bbtnSMS, bbtnRefresh})
    top->addWidget(w);
  top->addWidget(btnFingerPrints);
  top->addStretch();
  top->addWidget(bbtnReturn);
  root->addLayout(top);
  auto* checks = new QHBoxLayout;
  checks->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  checks->addWidget(cxccbShop);
  for (QWidget* w : std::initializer_list<QWidget*>{chkShowAllClient, cbStopCard, cbIsShowMonthFee, cbNotReGet})
    checks->addWidget(w);
  checks->addStretch();
  root->addLayout(checks);
  auto* totals = new QHBoxLayout;
  lblAllCount = ListLabel(this, "lblAllCount");
  lblAllMoney = ListLabel(this, "lblAllMoney");
  lblStopCount = ListLabel(this, "lblStopCount");
  lblStopMoney = ListLabel(this, "lblStopMoney");
  lblAllIntegral = ListLabel(this, "lblAllIntegral");
  lblStopIntegral = ListLabel(this, "lblStopIntegral");
  totals->addWidget(new QLabel(QStringLiteral(u"会员总数:"), this));
  totals->addWidget(lblAllCount);
  totals->addWidget(new QLabel(QStringLiteral(u"总余额:"), this));
  totals->addWidget(lblAllMoney);
  totals->addWidget(new QLabel(QStringLiteral(u"总积分:"), this));
  totals->addWidget(lblAllIntegral);
  totals->addWidget(new QLabel(QStringLiteral(u"停用数:"), this));
  totals->addWidget(lblStopCount);
  totals->addWidget(new QLabel(QStringLiteral(u"停用余额:"), this));
  totals->addWidget(lblStopMoney);
  totals->addWidget(new QLabel(QStringLiteral(u"停用积分:"), this));
  totals->addWidget(lblStopIntegral);
  totals->addStretch();
  btnPrevious = ListButton(this, "btnPrevious", QStringLiteral(u"上一页"));
  // Holds the current page number as well as showing it: NextPage and PreviousPage read it back,
  // so it is read-only.
  edtPage = new QLineEdit(QStringLiteral("1"), this);
  edtPage->setObjectName(QStringLiteral("edtPage"));
  edtPage->setReadOnly(true);
  edtPage->setFixedWidth(50);
  btnNext = ListButton(this, "btnNext", QStringLiteral(u"下一页"));
  lblTotalPage = ListLabel(this, "lblTotalPage");
  totals->addWidget(btnPrevious);
  totals->addWidget(edtPage);
  totals->addWidget(btnNext);
  totals->addWidget(lblTotalPage);
  root->addLayout(totals);
  SearchFrame1 = new TSearchFrame(this);
  SearchFrame1->setObjectName(QStringLiteral("SearchFrame1"));
  // The search frame filters the member set itself, so its filter works on the rows already
  // loaded. FSearchView doesn't own the set.
  FSearchView = cdsVClient.get();
  SearchFrame1->SetTable(QStringLiteral("T_CLIENT"), FSearchView);
  root->addWidget(SearchFrame1);
  grdMember = new QTableView(this);
  grdMember->setObjectName(QStringLiteral("grdMember"));
  grdMember->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdMember->setSelectionMode(HasPopedom(79) ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
  grdMember->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(grdMember, 3);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  root->addWidget(lblFooter);
  // The current member's timed items.
  grdMemberByTime = new QTableView(this);
  grdMemberByTime->setObjectName(QStringLiteral("grdMemberByTime"));
  grdMemberByTime->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTimedModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"序号")},
                           {QStringLiteral("F_MEMBERID"), QStringLiteral(u"会员编号")},
                           {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                           {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                           {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"价格")},
                           {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")}});
  FTimedModel->SetReadOnly(true);
  grdMemberByTime->setModel(FTimedModel.get());
  root->addWidget(grdMemberByTime, 1);
  // Each move to another member narrows the timed items below to that member. The destructor takes
  // this hook off again.
  cdsVClient->AfterScroll = [this](TClientDataSet*) { ShowCurrentTimedItems(); };
  MemberBrowse::AddCalcFields(*cdsVClient);
  std::vector<std::pair<QString, QString>> columns;
  // In this mode the two extra columns go in first, so they stand left of the card number; the
  // common columns are added behind them.
  if (ShopParameter.IsUseRURMode)
    columns = {{QStringLiteral("F_CURRENTUSEDMONEY"), QStringLiteral(u"预扣")},
               {QStringLiteral("F_ISSLAVECARD"), QStringLiteral(u"从卡")}};
  columns.insert(columns.end(), {{QStringLiteral("F_ID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
                      {QStringLiteral("F_MOVETEL"), QStringLiteral(u"手机")},
                      {QStringLiteral("F_CARDTYPENAME"), QStringLiteral(u"卡类型")},
                      {QStringLiteral("F_CANCOSTMONEY"), QStringLiteral(u"余额")},
                      {QStringLiteral("F_INTEGRAL"), QStringLiteral(u"积分")},
                      {QStringLiteral("F_REBATE"), QStringLiteral(u"实际折扣")},
                      {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                      {QStringLiteral("F_ISSMSAWOKE"), QStringLiteral(u"短信")},
                      {QStringLiteral("F_PASSWORD"), QStringLiteral(u"是否设置密码")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_TELEPHONE"), QStringLiteral(u"联系电话")},
                      {QStringLiteral("F_ADDRESS"), QStringLiteral(u"地址")},
                      {QStringLiteral("F_BORNDATE"), QStringLiteral(u"出生日期")},
                      {QStringLiteral("F_LUNARYBORNDATE"), QStringLiteral(u"农历生日")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"加入日期")},
                      {QStringLiteral("F_STARTDATE"), QStringLiteral(u"开始日期")},
                      {QStringLiteral("F_ENDDATE"), QStringLiteral(u"结束日期")},
                      {QStringLiteral("F_FIRSTDATE"), QStringLiteral(u"第一次")},
                      {QStringLiteral("F_LASTDATE"), QStringLiteral(u"上一次")},
                      {QStringLiteral("F_NotComeDays"), QStringLiteral(u"未到天数")},
                      {QStringLiteral("F_Money"), QStringLiteral(u"剩余实际金额")},
                      {QStringLiteral("F_AREANAME"),
                       SystemParameter.IsShowCaseHistory ? QStringLiteral(u"调理类型") : QStringLiteral(u"地区")},
                      {QStringLiteral("F_SOURCENAME"), QStringLiteral(u"来源")},
                      {QStringLiteral("F_INTRODUCERID"), QStringLiteral(u"介绍人")},
                      {QStringLiteral("F_INTRODUCERNAME"), QStringLiteral(u"介绍人姓名")},
                      {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"销售人员")},
                      {QStringLiteral("F_CARID"), QStringLiteral(u"车牌")},
                      {QStringLiteral("F_QQ"), QStringLiteral(u"QQ")},
                      {QStringLiteral("F_GOODSREBATE"), SystemParameter.GTGoods + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_GOODSREBATE1"), SystemParameter.GTGoods1 + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_SERVEREBATE"), SystemParameter.GTServe + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_SERVEREBATE1"), SystemParameter.GTServe1 + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_SERVEREBATE2"), SystemParameter.GTServe2 + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_SERVEREBATE3"), SystemParameter.GTServe3 + QStringLiteral(u"折扣")},
                      {QStringLiteral("F_LASTVISITCONNECT"), QStringLiteral(u"回访时间")},
                      {QStringLiteral("F_ARREARAGEMONEY"), QStringLiteral(u"欠款")},
                      {QStringLiteral("F_SUPPLEMENTTOTALMONEY"), QStringLiteral(u"充值总额")},
                      {QStringLiteral("F_SUPPLEMENTTOTALTIME"), QStringLiteral(u"充值次数")},
                      {QStringLiteral("F_CONSUMETOTALMONEY"), QStringLiteral(u"消费总额")},
                      {QStringLiteral("F_CONSUMETOTALTIME"), QStringLiteral(u"消费次数")},
                      {QStringLiteral("F_ISREGFINGER"), QStringLiteral(u"指纹")},
                      {QStringLiteral("F_CREDITMONEY"), QStringLiteral(u"挂账")},
                      {QStringLiteral("F_LIMITMONEY"), QStringLiteral(u"充值当天限制消费金额")},
                      {QStringLiteral("F_LASTSUPPLEMENTDATETIME"), QStringLiteral(u"最后充值时间")},
                      {QStringLiteral("F_ISVIPPRICE"), QStringLiteral(u"会员价")},
                      {QStringLiteral("F_IsAllowWeiXinCheckConsume"), QStringLiteral(u"微信查询消费")}});
  if (SystemParameter.IsUseInternalCard) columns.push_back({QStringLiteral("F_INTERNALCARDID"), QStringLiteral(u"卡内码")});
  if (SystemParameter.EnableClientPresentMoney)
    columns.push_back({QStringLiteral("F_PRESENTMONEY"), QStringLiteral(u"赠送金额")});
  // Columns by the settings: hair and allergy for hair salons (technique and
  // treatment type for foot-bath houses), the plan's points with the case
  // history and right 94, the credit limit and the SMS month fee.
  const QString title = SystemParameter.ProjectCaption;
  // The same two fields are shown under different captions, and the first match wins. A title with
  // 美发 shows F_HAIRMASS as 发(肤)质, one with 保健沐足 shows it as 习惯手法, and other titles get neither
  // column.
  if (title.contains(QStringLiteral(u"美发")))
    columns.insert(columns.end(), {{QStringLiteral("F_HAIRMASS"), QStringLiteral(u"发(肤)质")},
                                   {QStringLiteral("F_ANAPHYLAXIS"), QStringLiteral(u"是否过敏")}});
  else if (title.contains(QStringLiteral(u"保健沐足")))
    columns.insert(columns.end(), {{QStringLiteral("F_HAIRMASS"), QStringLiteral(u"习惯手法")},
                                   {QStringLiteral("F_ANAPHYLAXIS"), QStringLiteral(u"调理类型")}});
  if (SystemParameter.IsShowCaseHistory && HasPopedom(94))
    columns.insert(columns.end(), {{QStringLiteral("F_MASTERPOINT"), QStringLiteral(u"主穴")},
                                   {QStringLiteral("F_COSTARPOINT"), QStringLiteral(u"配穴")},
                                   {QStringLiteral("F_ADJUSTPOINT"), QStringLiteral(u"调整穴")},
                                   {QStringLiteral("F_ADVANCEDPOINT"), QStringLiteral(u"高级调理")}});
  if (SystemParameter.IsUseCredit) columns.push_back({QStringLiteral("F_CANDEBTMONEY"), QStringLiteral(u"信用额度")});
  if (ShopParameter.IsOpenSMSMonthFee)
    columns.push_back({QStringLiteral("F_ISSMSMonthFee"), QStringLiteral(u"开启短信月费")});
  // Set once, after the settings have added their columns. Later code finds a column through
  // ColumnOf and not by a fixed number, since positions differ from shop to shop.
  FModel->SetColumns(columns);
  FModel->SetCheckBoxFields({QStringLiteral("F_ISSLAVECARD")});
  grdMember->setModel(FModel.get());
  grdMember->setItemDelegate(new TStoppedMemberDelegate(FModel.get(), grdMember));
  // A filter that finds rows after one that found none.
  connect(FModel.get(), &QAbstractItemModel::modelReset, this, [this] {
    // A reset fits the columns only until they were once fitted to rows, so later filtering
    // doesn't undo widths the operator has set.
    if (!FColumnsFitted) FitColumns();
  });
  // The clicked row is the member the buttons and the menu act on.
  new TDataSetSelectionSync(grdMember, FModel.get());
  pnlSetup = new TColumnSetupPanel(grdMember, this);
  root->addWidget(pnlSetup);
  // The layout, the grid print and the header menu; the grid's own menu is
  // the member menu below.
  FMenu = new TcxGridMenuPool(grdMember, false, false, this);
  // Each grid has its own ini name, so the two layouts don't overwrite each other. RenewGrid has
  // to drop both.
  FMenu->SetIniName(QStringLiteral("ClientBrowseForm"));
  FTimedMenu = new TcxGridMenuPool(grdMemberByTime, false, false, this);
  FTimedMenu->SetIniName(QStringLiteral("ClientBrowseForm1"));
  // Takes the pool's own popup off the member grid, or a right click would reach two menus. The
  // grid of timed items keeps the pool's menu.
  disconnect(grdMember, &QWidget::customContextMenuRequested, FMenu, nullptr);
  // Several rows and cells are taken only with right 79 (the pool allows them).
  grdMember->setSelectionMode(HasPopedom(79) ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // The footer sums the rows shown, so it is worked out again when a load or filter resets the
  // model and when rows go.
  connect(FModel.get(), &QAbstractItemModel::modelReset, this, [this] { UpdateFooter(); });
  connect(FModel.get(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateFooter(); });

  pmClient = new QMenu(this);
  pmClient->setObjectName(QStringLiteral("pmClient"));
  // aReload: the list is loaded anew after the command did its work; the
  // state commands change the member's row alone, so a found list stays.
  const auto item = [this](const QString& aText, bool aVisible, std::function<bool(TClientDataSet&)> aRun,
                           bool aReload = false) {
    QAction* a = pmClient->addAction(aText);
    // State commands are hidden without their right or setting, while other entries of this menu
    // are greyed or refuse when clicked.
    a->setVisible(aVisible);
    // The command and its flag are copied into the handler, because these parameters are gone long
    // before the menu is used.
    connect(a, &QAction::triggered, this, [this, aRun, aReload] {
      // The number is read before the command runs, since the command works on the same set and
      // may change its current row.
      const QString id = cdsVClient->Active() && !cdsVClient->IsEmpty()
                             ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                             : QString();
      // The list is loaded again only if the command reports success, the entry asked for it and
      // there was a member. The repaint below happens in each case and shows a state changed in
      // the row itself.
      if (aRun(*cdsVClient) && aReload && !id.isEmpty()) UpdateVClient(id);
      grdMember->viewport()->update();
    });
  };
  {
    QAction* amply = pmClient->addAction(QStringLiteral(u"会员综合历程"));
    amply->setObjectName(QStringLiteral("miMemberAmply"));
    connect(amply, &QAction::triggered, this, [this] {
      QString refusal;
      // The right is tested on the click and not when the menu is built, so the operator gets the
      // reason in refusal instead of a greyed entry.
      if (!CheckPopedom(UserPopedom, 6, refusal)) {
        AppInfo(refusal);
        return;
      }
      ShowMemberAmply(this, cdsVClient->Active() && !cdsVClient->IsEmpty()
                                ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                                : QString());
    });
  }
  {
    // Right 292, or another operator's approval for this member.
    const auto fingers = [this] {
      if (!cdsVClient->Active() || cdsVClient->IsEmpty()) return;
      const QString id = cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString();
      // The approval is asked for only when the operator lacks the right. It is tied to this
      // member's number, so the number is read first.
      if (!HasPopedom(292) && !TryTempLogin(292, QStringLiteral(u"会员浏览"), id)) {
        AppInfo(QStringLiteral(u"您没有录入会员指纹的权限"));
        return;
      }
      ShowClientFingerPrints(this, id);
    };
    QAction* menu = pmClient->addAction(QStringLiteral(u"指纹"));
    menu->setObjectName(QStringLiteral("miFingerPrints"));
    menu->setVisible(ShopParameter.IsUseClientFingerPrints);
    // The menu entry and the button share one handler, so the check of the right can't differ
    // between them.
    connect(menu, &QAction::triggered, this, fingers);
    connect(btnFingerPrints, &QPushButton::clicked, this, fingers);
  }
  {
    QAction* archive = pmClient->addAction(QStringLiteral(u"Excel档案"));
    archive->setObjectName(QStringLiteral("miExcelArchive"));
    connect(archive, &QAction::triggered, this, [this] { OpenMemberArchive(*cdsVClient); });
  }
  {
    // Gives the current card number, or an empty text when the list is closed or has no rows. The
    // visit handlers keep a copy of it.
    const auto current = [this] {
      return cdsVClient->Active() && !cdsVClient->IsEmpty() ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                                                            : QString();
    };
    QAction* addVisit = pmClient->addAction(QStringLiteral(u"新增回访记录"));
    connect(addVisit, &QAction::triggered, this, [this, current] {
      if (!HasPopedom(123)) {
        AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
        return;
      }
      TClientVisitEdiTForm form(this);
      form.SetAutoID(-1);
      // Without a current member the form opens with no member set.
      if (!current().isEmpty()) form.SetClientID(current());
      form.exec();
    });
    QAction* visits = pmClient->addAction(QStringLiteral(u"查看回访记录"));
    connect(visits, &QAction::triggered, this, [this, current] {
      if (!HasPopedom(122)) {
        AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
        return;
      }
      ShowClientVisitBrowseForm(this, current());
    });
    QAction* printGrid = pmClient->addAction(QStringLiteral(u"打印表格"));
    printGrid->setObjectName(QStringLiteral("miPrintGrid"));
    // Printing the grid and selecting all rows need right 79, the same right that allows several
    // rows to be selected in the grid.
    printGrid->setEnabled(HasPopedom(79));
    connect(printGrid, &QAction::triggered, FMenu, &TcxGridMenuPool::DoPrintGrid);
    QAction* selectAll = pmClient->addAction(QStringLiteral(u"全选"));
    selectAll->setEnabled(HasPopedom(79));
    connect(selectAll, &QAction::triggered, grdMember, &QTableView::selectAll);
    QAction* copy = pmClient->addAction(QStringLiteral(u"复制"));
    connect(copy, &QAction::triggered, this, [this] {
      QGuiApplication::clipboard()->setText(SelectionText());
      AppInfo(QStringLiteral(u"复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"));
    });
    QAction* viewCard = pmClient->addAction(QStringLiteral(u"打印可视卡"));
    viewCard->setVisible(ShopParameter.IsUseViewCard);
    connect(viewCard, &QAction::triggered, this, &TClientBrowseForm::PrintViewCard);
    QAction* designCard = pmClient->addAction(QStringLiteral(u"设计可视卡样式"));
    designCard->setVisible(ShopParameter.IsUseViewCard);
    connect(designCard, &QAction::triggered, this, &TClientBrowseForm::DesignViewCard);
    QAction* copyMobiles = pmClient->addAction(QStringLiteral(u"复制手机"));
    connect(copyMobiles, &QAction::triggered, this, [this] {
      QStringList mobiles;
      // Takes the shown text of each row in the model, so a filter limits what is copied and a
      // masked number is copied masked. Empty numbers are left out: three rows with one blank give
      // two lines.
      const int column = FModel->ColumnOf(QStringLiteral("F_MOVETEL"));
      for (int row = 0; row < FModel->rowCount(); ++row) {
        const QString text = FModel->index(row, column).data().toString();
        if (!text.isEmpty()) mobiles << text;
      }
      QGuiApplication::clipboard()->setText(mobiles.join(u'\n'));
      AppInfo(QStringLiteral(u"手机号码复制成功,请打开 Excel 或 记事本 进行[粘贴]"));
    });
    QAction* setup = pmClient->addAction(QStringLiteral(u"设置"));
    setup->setObjectName(QStringLiteral("miSetup"));
    connect(setup, &QAction::triggered, pnlSetup, &TColumnSetupPanel::Open);
    QAction* renew = pmClient->addAction(QStringLiteral(u"还原表格"));
    renew->setObjectName(QStringLiteral("miRenewGrid"));
    connect(renew, &QAction::triggered, this, &TClientBrowseForm::RenewGrid);
    QAction* copyId = pmClient->addAction(QStringLiteral(u"复制卡号"));
    connect(copyId, &QAction::triggered, this, [this] {
      if (!cdsVClient->Active() || cdsVClient->IsEmpty()) return;
      QGuiApplication::clipboard()->setText(cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString());
      AppInfo(QStringLiteral(u"会员卡号复制成功,请打开 Excel 或 记事本 进行[粘贴]"));
    });
  }
  {
    // "换卡": the card change window on the member, then the list anew.
    QAction* change = pmClient->addAction(QStringLiteral(u"换卡"));
    change->setObjectName(QStringLiteral("miCardChange"));
    connect(change, &QAction::triggered, this, [this] {
      QString refusal;
      if (!CheckPopedom(UserPopedom, 118, refusal)) {
        AppInfo(refusal);
        return;
      }
      // The service may not be registered, or may have no Show function, so both are tested. The
      // old card number is filled in only when there is a current member.
      if (auto* w = ServiceOrNotice<TCardChangeWindow>(); w && w->Show) {
        TCardChangeWindow::TOpen open;
        open.Caption = QStringLiteral(u"换卡");
        if (cdsVClient->Active() && !cdsVClient->IsEmpty())
          open.OldCardID = cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString();
        w->Show(open, this);
      }
      // Runs whether or not a card was changed, and with an empty search, so a found list gives
      // way to the normal one.
      LoadMembers(QString());
    });
  }
  // Read once and copied into the handlers below: a change of this parameter takes effect only in
  // a window built later. Online, one function does the three jobs by its code, 0 to stop, 1 to
  // restore and 2 to cancel a card; offline each job has its own function.
  const bool online = ShopParameter.EnableOnlineMemberService;
  item(QStringLiteral(u"停卡"), HasPopedom(186),
       [online](TClientDataSet& v) { return online ? MemberState::ChangeCardStateOnline(v, 0) : MemberState::StopCard(v); });
  item(QStringLiteral(u"取消停卡"), HasPopedom(115), [online](TClientDataSet& v) {
    return online ? MemberState::ChangeCardStateOnline(v, 1) : MemberState::RestoreCardState(v);
  });
  item(QStringLiteral(u"注销卡"), HasPopedom(251),
       [online](TClientDataSet& v) { return online ? MemberState::ChangeCardStateOnline(v, 2) : MemberState::CancelCard(v); });
  item(QStringLiteral(u"退卡返现"), HasPopedom(252), [this](TClientDataSet& v) {
    // The check comes first and ends the command on a refusal. The true at the end starts no
    // reload, because this entry doesn't ask for one.
    if (!MemberState::CanReturnCardWithCashBack(v)) return false;
    const QString id = v.Active() && !v.IsEmpty() ? v.FieldByName(QStringLiteral("F_ID"))->AsString() : QString();
    if (auto* w = ServiceOrNotice<TMemberRechargeWindow>(); w && w->ShowCashBack) w->ShowCashBack(this, id);
    return true;
  });
  item(QStringLiteral(u"修改卡内码"), SystemParameter.IsUseInternalCard && HasPopedom(160),
       [](TClientDataSet& v) { return MemberState::RewriteInternalCardId(v); }, true);
  // The function returns a number, and only a result above zero counts as success and loads the
  // list anew.
  item(QStringLiteral(u"开启短信月费"), ShopParameter.IsOpenSMSMonthFee,
       [](TClientDataSet& v) { return MemberState::SwitchOnSMSMonthFee(v) > 0; }, true);
  connect(grdMember, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmClient->popup(grdMember->viewport()->mapToGlobal(p)); });

  bbtnAdd->setEnabled(HasPopedom(7));
  bbtnEdit->setEnabled(HasPopedom(95));
  connect(bbtnPrint, &QPushButton::clicked, this, &TClientBrowseForm::PrintMemberList);
  bbtnDelete->setEnabled(HasPopedom(116));
  // Hidden by the mode, apart from the right: right 116 alone doesn't bring the button back in
  // this mode.
  bbtnDelete->setVisible(!ShopParameter.IsUseRURMode);
  bbtnPassword->setEnabled(HasPopedom(7));
  bbtnSupplement->setEnabled(HasPopedom(9));
  // "短信(&S)": the shown mobiles of the list to the SMS program.
  connect(bbtnSMS, &QPushButton::clicked, this, [this] {
    QStringList mobiles;
    // A negative column ends the loop before its first row. The shown texts are sent, joined by
    // semicolons, so three rows become one text with two separators.
    const int column = FModel->ColumnOf(QStringLiteral("F_MOVETEL"));
    for (int row = 0; column >= 0 && row < FModel->rowCount(); ++row)
      mobiles << FModel->index(row, column).data().toString();
    SendSMSByFile(mobiles.join(u';'), QString(), 2);
  });
  connect(bbtnSupplement, &QPushButton::clicked, this, [this] {
    const QString id = cdsVClient->Active() && !cdsVClient->IsEmpty()
                           ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                           : QString();
    if (auto* w = ServiceOrNotice<TMemberRechargeWindow>(); w && w->Show) w->Show(this, id, false);
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    // Works on the current row of the set. The list isn't loaded again here; the repaint and the
    // footer's rowsRemoved hook bring the window up to date.
    MemberState::DeleteMember(*cdsVClient);
    grdMember->viewport()->update();
  });
  connect(bbtnPassword, &QPushButton::clicked, this, [this] {
    TChangeClientPassWordForm form(this);
    if (cdsVClient->Active() && !cdsVClient->IsEmpty())
      form.edtID->setText(cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString());
    form.exec();
  });
  connect(bbtnAdd, &QPushButton::clicked, this, &TClientBrowseForm::AddMember);
  connect(bbtnEdit, &QPushButton::clicked, this, &TClientBrowseForm::EditMember);
  connect(grdMember, &QTableView::doubleClicked, this, [this] {
    // A double click must respect right 95 too, so it follows the Edit button's state and doesn't
    // test the right a second time.
    if (bbtnEdit->isEnabled()) EditMember();
  });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadMembers(QString()); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(btnNext, &QPushButton::clicked, this, &TClientBrowseForm::NextPage);
  connect(btnPrevious, &QPushButton::clicked, this, &TClientBrowseForm::PreviousPage);
  // A search over a page would miss the members of the other pages: the
  // frame's filter stays on the list, which then loads every member.
  connect(SearchFrame1->bbtnFilter, &QPushButton::clicked, this, [this] {
    // Acts only when a filter is on, the box is still off and the current request would be
    // answered by the page method. Checking the box fires its own handler, which hides the page
    // buttons and starts the full load.
    if (FSearchView && FSearchView->Filtered() && !chkShowAllClient->isChecked() &&
        MemberBrowse::ListMethod(PagedRequest()) == u"GetVPageByShopID")
      chkShowAllClient->setChecked(true);
  });
  // Paging has no meaning for a full list, so the step buttons go with the box. The load comes
  // last, because it reads the new state of the box.
  connect(chkShowAllClient, &QCheckBox::toggled, this, [this] {
    btnNext->setVisible(!chkShowAllClient->isChecked());
    btnPrevious->setVisible(!chkShowAllClient->isChecked());
    LoadMembers(QString());
  });
  connect(cbIsShowMonthFee, &QCheckBox::toggled, this, [this](bool aOn) {
    // The condition 1 = 1 holds for each row, so it stands for showing everything again.
    SetLocalFilter(aOn ? QStringLiteral("F_IsSMSMonthFee = 1") : QStringLiteral("1 = 1"));
  });
  connect(cbStopCard, &QCheckBox::toggled, this, [this](bool aOn) {
    // With the full list loaded the stopped cards are in the set already, and a local filter is
    // enough. In paged mode a filter would only thin out the page, so the box goes into the next
    // request as IsOnlyNormal.
    if (chkShowAllClient->isChecked()) {
      SetLocalFilter(aOn ? QStringLiteral(u"F_State = '正常'") : QStringLiteral("1 = 1"));
      return;
    }
    // Paged: the page count follows; the list at the next step or refresh.
    if (cdsTotalData->Active() && !cdsTotalData->IsEmpty()) {
      // Uses the counts of the last totals packet, so the page count changes at once without
      // asking the server. The totals message does the same sum, and the two calls must stay
      // alike.
      FMaxPage = MemberBrowse::Pages(cdsTotalData->FieldByName(QStringLiteral("F_AllCount"))->AsInteger(),
                                     cdsTotalData->FieldByName(QStringLiteral("F_StopCount"))->AsInteger(), FTopCount,
                                     aOn);
      lblTotalPage->setText(QStringLiteral(u"共 %1 页").arg(FMaxPage));
    }
  });
  InstallKeyPreview(this, [this](QKeyEvent* e) {
    // Only plain key presses count: Ctrl+F5 is passed on. F5 keeps members whose rebate isn't
    // zero, F6 those with zero, and F7 shows them all again; a true result marks the key as used.
    if (e->type() != QEvent::KeyPress || e->modifiers() != Qt::NoModifier) return false;
    if (e->key() == Qt::Key_F5) SetLocalFilter(QStringLiteral("F_Rebate <> 0"));
    else if (e->key() == Qt::Key_F6) SetLocalFilter(QStringLiteral("F_Rebate = 0"));
    else if (e->key() == Qt::Key_F7) SetLocalFilter(QStringLiteral("1=1"));
    else return false;
    return true;
  });
  SetEnterMovesOn();
  // Stands until the first totals packet brings the real page count.
  lblTotalPage->setText(QStringLiteral(u"共 1 页"));
}

// The scroll hook and both models reach into the sets, so they are cut off before the members are
// destroyed. The global is cleared only if it still points to this window.
TClientBrowseForm::~TClientBrowseForm() {
  if (ClientBrowseForm == this) ClientBrowseForm = nullptr;
  cdsVClient->AfterScroll = nullptr;
  FModel->SetDataSet(nullptr);
  FTimedModel->SetDataSet(nullptr);
}

// The timed items of the member the list is on.
void TClientBrowseForm::ShowCurrentTimedItems() {
  // Runs on each scroll and after both the member and the timed packet, so it must do nothing
  // while the timed set isn't open.
  if (!cdsVMemberByTime->Active()) return;
  QString id = cdsVClient->Active() && !cdsVClient->IsEmpty() ? cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                                                              : QString();
  // A quote in the number is doubled so that it stays inside the filter's text: A'1 becomes
  // 'A''1'.
  id.replace(u'\'', QStringLiteral("''"));
  // The filter is off while its text changes and on again afterwards, so the new condition is
  // applied to the whole set.
  cdsVMemberByTime->SetFiltered(false);
  cdsVMemberByTime->SetFilter(QStringLiteral("F_MEMBERID = '%1'").arg(id));
  cdsVMemberByTime->SetFiltered(true);
  // Hooked only when CdsDSSM exists, because the handler calls it directly. The grid then shows
  // the goods number as that module words it, while the stored value stays.
  if (TField* goods = cdsVMemberByTime->FindField(QStringLiteral("F_GOODSID")); goods && CdsDSSM)
    goods->OnGetText = [](TField* aField, QString& aText, bool aDisplay) { CdsDSSM->GoodsShowIDGetText(aField, aText, aDisplay); };
  // Binds only when the model isn't on this set yet; otherwise each scroll of the member list
  // would bind it again.
  if (FTimedModel->DataSet() != cdsVMemberByTime.get()) FTimedModel->SetDataSet(cdsVMemberByTime.get());
}

// "还原表格": after a yes the layout file goes and the window closes.
void TClientBrowseForm::RenewGrid() {
  // No is the default button, so pressing Enter by habit doesn't discard the layout.
  if (AppMessageBox(QStringLiteral(u"你真的要还原表格吗？\r还原后窗体会自动关闭!"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  FMenu->DropIni();
  FTimedMenu->DropIni();
  close();
}

// Under the list: the number of members (right 108) and the sums of the
// money columns of the rows shown; the balance and arrears sums need
// right 108 too.
void TClientBrowseForm::UpdateFooter() {
  TClientDataSet& d = *cdsVClient;
  const bool open = d.Active();
  const bool right108 = HasPopedom(108);
  // A closed set counts as no rows, so the footer then shows zero sums and nothing is read.
  const int rows = open ? d.RecordCount() : 0;
  QStringList parts;
  if (right108) parts << QStringLiteral(u"数量:%1").arg(rows);
  const std::pair<const char*, const char16_t*> sums[] = {{"F_CANCOSTMONEY", u"余额"},
                                                          {"F_Money", u"剩余实际金额"},
                                                          {"F_ARREARAGEMONEY", u"欠款"},
                                                          {"F_SUPPLEMENTTOTALMONEY", u"充值总额"},
                                                          {"F_CONSUMETOTALMONEY", u"消费总额"},
                                                          {"F_INTEGRAL", u"积分"}};
  for (const auto& [name, caption] : sums) {
    const QString field = QLatin1String(name);
    // Without right 108 the entry is left out altogether, caption included, so the footer doesn't
    // show that a figure is held back.
    if (!right108 && (field == u"F_CANCOSTMONEY" || field == u"F_ARREARAGEMONEY")) continue;
    const TField* f = open ? d.FindField(field) : nullptr;
    Currency sum;
    // Reads the values by row number and leaves the current record alone; stepping through the set
    // would fire AfterScroll and filter the timed items for each row. A field the set lacks leaves
    // its sum at zero.
    for (int row = 0; f && row < rows; ++row) sum += d.ValueAt(row, f->Index()).toCurrency(true);
    parts << QString::fromUtf16(caption) + u':' + sum.toString();
  }
  lblFooter->setText(parts.join(QStringLiteral("    ")));
}

void TClientBrowseForm::FitColumns() {
  grdMember->resizeColumnsToContents();
  // Fitting an empty grid only measures the headings, so it doesn't count, and the next reset with
  // rows fits again.
  FColumnsFitted = FModel->rowCount() > 0;
}

// The button's enabled state is the only mark of a running load: LoadMembers switches it off and
// the finish message switches it on. Code that enables or disables this button for another reason
// would break the lock.
bool TClientBrowseForm::Loading() const { return !bbtnRefresh->isEnabled(); }

void TClientBrowseForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  grdMember->setFocus();
}

void TClientBrowseForm::SetFindValue(const QString& aValue) {
  FFindValue = aValue;
  // The value -1 opens the window empty: both models let go first, then the sets are closed, and
  // no load starts. Other values, an empty one too, go on to a load.
  if (aValue == u"-1") {
    FModel->SetDataSet(nullptr);
    FTimedModel->SetDataSet(nullptr);
    cdsVClient->Close();
    cdsVMemberByTime->Close();
    return;
  }
  // A found list shows the largest balance first, for this and later loads.
  const QString byBalance = QStringLiteral("ByBalance");
  const auto& indexes = cdsVClient->IndexDefs();
  // The window is reused for later searches, so the index may exist already and is added only
  // once.
  if (std::none_of(indexes.begin(), indexes.end(), [&](const TIndexDef& d) { return d.Name == byBalance; }))
    cdsVClient->AddIndex(byBalance, QStringLiteral("F_CANCOSTMONEY"), ixDescending);
  // Chosen before the load, so the rows appear in this order as soon as they arrive.
  cdsVClient->SetIndexName(byBalance);
  // Only makes the header arrow match the index; the sorting itself is done by the set.
  if (const int column = FModel->ColumnOf(QStringLiteral("F_CANCOSTMONEY")); column >= 0) {
    grdMember->horizontalHeader()->setSortIndicatorShown(true);
    grdMember->horizontalHeader()->setSortIndicator(column, Qt::DescendingOrder);
  }
  LoadMembers(aValue);
}

void TClientBrowseForm::LoadMembers(const QString& aSearch) {
  // A call during a load is dropped and not queued, so its search value is lost as well.
  if (Loading()) return;
  // Cloud mode: the cloud service, but every member through the server.
  if (ShopParameter.EnableOnlineMemberService && (!chkShowAllClient->isChecked() || !aSearch.trimmed().isEmpty())) {
    // Reached in cloud mode for a page or for a search. With the box for all members checked and a
    // blank search the code goes on to the server below.
    LoadMembersOnline(aSearch);
    return;
  }
  // Locks before the task starts, so a second click or a page step can't start another load. The
  // finish message unlocks.
  bbtnRefresh->setEnabled(false);
  // The widgets are read here and the request is copied into the task, so the background work
  // doesn't touch the window.
  MemberBrowse::TRequest r = PagedRequest();
  r.SearchValue = aSearch.trimmed();
  RunBaseTask(QStringLiteral("LoadDataSource"), [r](TTaskContext& task) { MemberBrowse::LoadMembersTask(task, r); });
}

// Collects what a load depends on, except the search value, which LoadMembers adds. The filter
// button also calls it, just to learn which method the request would use, so it must not change
// anything.
MemberBrowse::TRequest TClientBrowseForm::PagedRequest() const {
  MemberBrowse::TRequest r;
  r.IsShowAllClient = chkShowAllClient->isChecked();
  r.TopCount = FTopCount;
  // The number of members before the wanted page, not a page number; the page steps set it.
  r.NextPageCount = FNextPageCount;
  r.IsOnlyNormal = cbStopCard->isChecked();
  r.Shops = TAppInfo::GetShopID(cxccbShop);
  r.CurrentShop = CurrentShopID;
  r.Rights = UserPopedom;
  r.ExpenseCards = ShopParameter.IsUseRURMode;
  return r;
}

void TClientBrowseForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  try {
    if (aMsgID == MemberBrowse::MsgMembers) {
      // The order matters: the model lets go, the set is closed and filled, the texts are applied,
      // and only then is the model bound. Bound earlier, the grid could draw figures that rights
      // 91 and 108 are meant to mask. Null data leaves the set closed and the grid empty.
      FModel->SetDataSet(nullptr);
      cdsVClient->Close();
      if (!aData.isNull()) cdsVClient->SetDataPacket(aData.toByteArray());
      if (cdsVClient->Active())
        MemberBrowse::ApplyTexts(*cdsVClient, HasPopedom(91), HasPopedom(108), ShopParameter.BusinessPercentage);
      FModel->SetDataSet(cdsVClient.get());
      // Done on the first load that opens the set, and not again, so columns the operator shows or
      // hides later aren't reset by a refresh.
      if (!FLayoutTaken && cdsVClient->Active()) {
        // The first columns got the saved layout; the rebate columns show
        // for the item types the shop shows, and the hidden ones stay
        // hidden through the loads.
        FLayoutTaken = true;
        for (const auto& [field, shown] : {std::pair{"F_GOODSREBATE1", SystemParameter.ShowGTGoods1},
                                           {"F_SERVEREBATE1", SystemParameter.ShowGTServe1},
                                           {"F_SERVEREBATE2", SystemParameter.ShowGTServe2},
                                           {"F_SERVEREBATE3", SystemParameter.ShowGTServe3}})
          if (const int column = FModel->ColumnOf(QString::fromLatin1(field)); column >= 0)
            grdMember->setColumnHidden(column, !shown);
        pnlSetup->KeepHiddenColumns();
      }
      FitColumns();
      // Called here and in the timed branch, so the member and timed packets may arrive in either
      // order.
      ShowCurrentTimedItems();
    } else if (aMsgID == MemberBrowse::MsgTotals) {
      const bool totals = !aData.isNull();
      const std::initializer_list<QWidget*> figures{lblAllCount, lblAllMoney, lblAllIntegral,
                                                    lblStopCount, lblStopMoney, lblStopIntegral};
      // Null totals hide the six figures and, below, the paging controls; the labels keep their
      // old texts.
      for (QWidget* w : figures) w->setVisible(totals);
      // With totals, the box for all members is always visible, while the page controls show only
      // as long as it is unchecked. The box must stay, or there would be no way back to paging.
      for (QWidget* w : std::initializer_list<QWidget*>{btnNext, btnPrevious, edtPage, lblTotalPage, chkShowAllClient})
        w->setVisible(totals && (!chkShowAllClient->isChecked() || w == chkShowAllClient));
      if (!totals) return;
      cdsTotalData->SetDataPacket(aData.toByteArray());
      const auto text = [this](const char* f) { return cdsTotalData->FieldByName(QLatin1String(f))->AsString(); };
      lblAllCount->setText(text("F_AllCount"));
      lblAllMoney->setText(text("F_AllMoney"));
      lblStopCount->setText(text("F_StopCount"));
      lblStopMoney->setText(text("F_StopMoney"));
      lblAllIntegral->setText(text("F_AllIntegral"));
      lblStopIntegral->setText(text("F_StopIntegral"));
      // The stopped count matters only when stopped cards are left out, so the state of the box
      // goes into the sum along with both counts.
      FMaxPage = MemberBrowse::Pages(cdsTotalData->FieldByName(QStringLiteral("F_AllCount"))->AsInteger(),
                                     cdsTotalData->FieldByName(QStringLiteral("F_StopCount"))->AsInteger(), FTopCount,
                                     cbStopCard->isChecked());
      lblTotalPage->setText(QStringLiteral(u"共 %1 页").arg(FMaxPage));
    } else if (aMsgID == MemberBrowse::MsgTimed) {
      FTimedModel->SetDataSet(nullptr);
      cdsVMemberByTime->Close();
      if (!aData.isNull()) cdsVMemberByTime->SetDataPacket(aData.toByteArray());
      ShowCurrentTimedItems();
    } else if (aMsgID == MemberBrowse::MsgFinish) {
      bbtnRefresh->setEnabled(true);
    }
  } catch (const std::exception&) {
    // An exception doesn't leave this handler. If the finish message itself fails, the button is
    // still enabled, or Loading would stay true and no further load could start. A failure in
    // another message doesn't unlock, since the finish message comes separately.
    if (aMsgID == MemberBrowse::MsgFinish) bbtnRefresh->setEnabled(true);
  }
}

// A page step while a page loads is ignored: the page number moves only
// with a load that runs.
void TClientBrowseForm::NextPage() {
  if (Loading()) return;
  const int p = edtPage->text().toInt();
  if (p >= FMaxPage) return;
  // Set before the load, whose request reads it. On page 2 with 100 members a page, 2 * 100 = 200
  // members are skipped and the field shows 3. On the last page the method has already returned.
  FNextPageCount = p * FTopCount;
  edtPage->setText(QString::number(p + 1));
  LoadMembers(QString());
}

void TClientBrowseForm::PreviousPage() {
  if (Loading()) return;
  const int p = edtPage->text().toInt();
  if (p <= 1) return;
  // Going back from page 3 with 100 members a page skips (3 - 2) * 100 = 100 and shows page 2;
  // from page 2 it skips none. The test for page 1 keeps the number from going below zero.
  FNextPageCount = (p - 2) * FTopCount;
  edtPage->setText(QString::number(p - 1));
  LoadMembers(QString());
}

// Uses the same form as EditMember, but with an empty number and the number locked against changes
// by hand.
void TClientBrowseForm::AddMember() {
  TClientEdiTForm form(this);
  form.SetCanChangeID(false);
  form.SetID(QString());
  form.exec();
}

void TClientBrowseForm::EditMember() {
  // The button and the double click both end here and may come with no member shown, when there is
  // no number to read.
  if (!cdsVClient->Active() || cdsVClient->IsEmpty()) return;
  TClientEdiTForm form(this);
  form.SetCanChangeID(true);
  form.SetID(cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString());
  form.exec();
}

// The number only decides whether to load; the page in use is read again in full. The search is
// empty, so a found list is replaced by the normal one.
void TClientBrowseForm::UpdateVClient(const QString& aID) {
  if (aID.isEmpty()) return;
  LoadMembers(QString());
}

namespace {

// Reuses the open window, in which case aOwner isn't used. The new form isn't assigned here
// because its constructor sets the global. With WA_DeleteOnClose, closing runs the destructor,
// which clears the global, and the next call builds a new window.
TClientBrowseForm* ShownClientBrowseForm(QWidget* aOwner) {
  if (!ClientBrowseForm) {
    auto* form = new TClientBrowseForm(aOwner);
    form->setAttribute(Qt::WA_DeleteOnClose);
  }
  ClientBrowseForm->showMaximized();
  return ClientBrowseForm;
}

}  // namespace

TClientBrowseForm* ShowClientBrowseForm(QWidget* aOwner, const QString& aFindValue) {
  // The window is shown before the search starts, so it is visible while the task still runs and
  // fills when the answers arrive.
  ShownClientBrowseForm(aOwner)->SetFindValue(aFindValue);
  return ClientBrowseForm;
}

TClientBrowseForm* ShowClientBrowseList(QWidget* aOwner) {
  // Unlike a search, this leaves the order alone: a window already sorted by balance through
  // SetFindValue stays so.
  ShownClientBrowseForm(aOwner)->LoadMembers(QString());
  return ClientBrowseForm;
}

// The report reads the fields' shown texts, so masks and scaling hold.
void TClientBrowseForm::PrintMemberList() {
  TReport report;
  report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/Client.frf"));
  // The name must match the one the report template uses for its data. The report gets the live
  // member set, not a copy.
  report.BindDataSet(QStringLiteral("cdsVClient"), cdsVClient.get());
  // The report is a local object, so the preview must be done with it when this call returns.
  TReportPreviewForm::ShowReport(report, this);
  // Puts the working folder back to the program's own after the preview, so relative paths keep
  // their meaning.
  QDir::setCurrent(WexoAppPath());
}
