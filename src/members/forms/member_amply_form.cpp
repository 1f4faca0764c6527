/*
 * Drives the dialog that shows one member's header, photo and histories for a chosen period. A
 * text typed in the id box is first resolved to a single member, through a drop-down when several
 * match, and then the overview is loaded from the server or from the cloud. Both sources end in
 * FillHistory, where one message number picks the data set, the model and the grid that belong
 * together. The server's histories arrive as messages of a background task, and FLoading blocks a
 * second load until its finish message. The header record is loaded before the rest, because the
 * photo, the card note and the member id used by the later queries come from it.
 */
#include "members/forms/member_amply_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "members/forms/card_change_form.h"
#include "members/forms/integral_change_forms.h"
#include "members/member_amply.h"
#include "members/primary_key.h"
#include "online/clients_query.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "devices/client_finger_verify_zk_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/sms_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"

namespace {

// Captions are UTF-16 literals because they hold Chinese text; field names go through F below,
// which reads Latin-1 and so suits plain ASCII names.
inline QString Wide(const char16_t* s) { return QString::fromUtf16(s); }
using TColumns = std::vector<std::pair<QString, QString>>;
QString F(const char* a) { return QString::fromLatin1(a); }
// A template of the program's Report folder; a missing one is said.
bool LoadTemplate(TReport& aReport, const QString& aName) {
  // No separator is put before "Report/", so the program path has to end in one.
  const QString file = WexoAppPath() + QStringLiteral("Report/") + aName;
  if (!QFile::exists(file)) {
    AppInfo(QStringLiteral(u"报表文件不存在, Report\\") + aName);
    return false;
  }
  aReport.LoadFromFile(file);
  return true;
}

// An empty or null answer becomes an empty byte array, which FillHistory takes as "no data" and
// leaves the history closed. Text is passed on as UTF-8, other types as their raw bytes.
QByteArray PacketOf(const Variant& aData) {
  if (aData.isEmptyOrNull()) return {};
  return aData.type() == TVarType::String ? aData.toString().toUtf8() : aData.toBytes();
}

// One rebate label of the header. Name is the configured caption and Default replaces it when it
// is blank; the table in the constructor fills the fields by position, so their order matters.
struct SystemParameterRebates {
  const char* Field;
  bool Shown;
  QString Name;
  const char16_t* Default;
};

// Auto-default is switched off because a dialog would otherwise click one of these buttons on
// Enter, while this form uses Enter to move the focus.
QPushButton* AmplyButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

// The balance log's model: a negative "借" cell on red.
class TMoneyLogModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  // The sign is read from the displayed text, not from the number: "-50" turns red, "50" falls
  // through to the base model. A display format that puts the minus anywhere but in front would
  // lose the colour.
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole == Qt::BackgroundRole) {
      TField* f = FieldAt(aIndex.column());
      if (f && f->FieldName().compare(QStringLiteral("F_IN"), Qt::CaseInsensitive) == 0) {
        const QString text = TDataSetModel::data(aIndex, Qt::DisplayRole).toString();
        if (text.startsWith(u'-')) return QColor(Qt::red);
      }
    }
    return TDataSetModel::data(aIndex, aRole);
  }
};

// The order here is the order on the screen. Each field name is also the key of its label in
// Header, by which ShowHeader finds the value in the member's record, so a name must match the
// record's field.
const std::pair<const char*, const char16_t*> HeaderFields[] = {
    {"F_ID", u"编号"},           {"F_NAME", u"姓名"},          {"F_SEX", u"性别"},
    {"F_MOVETEL", u"手机"},      {"F_TELEPHONE", u"电话"},     {"F_STATE", u"状态"},
    {"F_CARDTYPENAME", u"卡类型"}, {"F_INTEGRAL", u"积分"},      {"F_CANCOSTMONEY", u"余额"},
    {"F_REBATE", u"折扣"},       {"F_DATE", u"加入"},          {"F_LASTDATE", u"最后消费"},
    {"F_SUPPLEMENTTOTALMONEY", u"总充值"}, {"F_CONSUMETOTALMONEY", u"总消费"}, {"F_CREDITMONEY", u"挂账金额"},
    {"F_CANDEBTMONEY", u"信用额度"}, {"F_LASTSUPPLEMENTDATETIME", u"最后充值时间"}, {"F_HAIRMASS", u"发质"},
    {"F_ANAPHYLAXIS", u"过敏"},   {"F_ADDRESS", u"地址"},       {"F_REMARK", u"备注"}};

}  // namespace

// Builds the window in code. Data sets come first because the balance log's fields are added to
// one of them, the pages come before the menus that use their grids, and the signals are connected
// last so that building the controls triggers no loading.
TMemberAmplyForm::TMemberAmplyForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVClient(std::make_unique<TClientDataSet>()),
      cdsConsume(std::make_unique<TClientDataSet>()),
      cdsConsumeWorker(std::make_unique<TClientDataSet>()),
      cdsClient(std::make_unique<TClientDataSet>()) {
  using namespace MemberAmply;
  setObjectName(QStringLiteral("MemberAmplyForm"));
  setWindowTitle(Wide(u"会员消费综合历程 - 日期默认为六个月,如有需要请自行修改日期"));
  // The message numbers from MsgConsume to MsgStateLog are used as one unbroken range, here and in
  // the handlers. A history added outside that range would get no data set and its messages would
  // be ignored.
  for (int msg = MsgConsume; msg <= MsgStateLog; ++msg) FData[msg] = std::make_unique<TClientDataSet>();
  auto* root = new QVBoxLayout(this);
  // Header: the member's data, its photo, the period and the commands.
  auto* head = new QHBoxLayout;
  auto* data = new QGridLayout;
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  edtID->setMaxLength(20);
  data->addWidget(new QLabel(Wide(u"会员编号"), this), 0, 0);
  data->addWidget(edtID, 0, 1);
  // The drop-down: the member id in the box, the list's columns below it.
  dblcehClientName = new QComboBox(this);
  dblcehClientName->setObjectName(QStringLiteral("dblcehClientName"));
  dblcehClientName->setMaxVisibleItems(10);
  FPickModel = std::make_unique<TDataSetModel>();
  // Column 0 has to stay the member id, since setModelColumn(0) below makes it the text of the
  // closed box. The last column has no caption and is set to zero width in ShowPickList.
  FPickModel->SetColumns({{F("F_ID"), Wide(u"编号")}, {F("F_NAME"), Wide(u"姓名")}, {F("F_CANCOSTMONEY"), Wide(u"余额")},
                          {F("F_CardTypeName"), Wide(u"卡类型")}, {F("F_MOVETEL"), Wide(u"手机")},
                          {F("F_TELEPHONE"), Wide(u"电话")}, {F("F_SHOPID"), Wide(u"分店")}, {F("F_NAMEABC"), F("")}});
  FPickModel->SetReadOnly(true);
  auto* pickView = new QTableView(dblcehClientName);
  pickView->setSelectionBehavior(QAbstractItemView::SelectRows);
  pickView->verticalHeader()->hide();
  pickView->setMinimumWidth(560);
  dblcehClientName->setModel(FPickModel.get());
  dblcehClientName->setView(pickView);
  dblcehClientName->setModelColumn(0);
  // The filter watches for the focus leaving the drop-down, which activated does not report. The
  // destructor takes it off again.
  dblcehClientName->installEventFilter(this);
  // Stays hidden until a search finds several members; edtIDExit reads its visibility to tell a
  // pending choice from a failed search.
  dblcehClientName->hide();
  data->addWidget(dblcehClientName, 0, 2, 1, 4);
  // Counts label slots, five pairs to a row. The id box fills slot 0 and the drop-down slots 1 and
  // 2, so the first label is slot 3: row 3 / 5 = 0, columns 6 and 7. Slot 5 then starts row 1 at
  // column 0.
  int i = 3;
  // Decides whether the allergy field appears and which caption F_HAIRMASS gets.
  const bool hair = QApplication::applicationName().contains(Wide(u"美发")) || windowTitle().contains(Wide(u"美发"));
  // The rebates of the item types in use, under the types' names.
  const SystemParameterRebates rebates[] = {
      {"F_GOODSREBATE", true, SystemParameter.GTGoods, u"商品折扣"},
      {"F_GOODSREBATE1", SystemParameter.ShowGTGoods1, SystemParameter.GTGoods1, u"商品折扣1"},
      {"F_SERVEREBATE", SystemParameter.ShowGTServe, SystemParameter.GTServe, u"服务折扣"},
      {"F_SERVEREBATE1", SystemParameter.ShowGTServe1, SystemParameter.GTServe1, u"服务折扣1"},
      {"F_SERVEREBATE2", SystemParameter.ShowGTServe2, SystemParameter.GTServe2, u"服务折扣2"},
      {"F_SERVEREBATE3", SystemParameter.ShowGTServe3, SystemParameter.GTServe3, u"服务折扣3"}};
  // Adds one caption and its value label at the next free slot. The counter is captured by
  // reference, so each call moves it on and the rebates can be inserted in the middle of the list
  // without fixed positions.
  const auto add = [&](const QString& aName, const QString& aLabel) {
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("lbl") + aName);
    value->setMinimumWidth(80);
    Header[aName] = value;
    data->addWidget(new QLabel(aLabel, this), i / 5, (i % 5) * 2);
    data->addWidget(value, i / 5, (i % 5) * 2 + 1);
    ++i;
  };
  for (const auto& [field, caption] : HeaderFields) {
    const QString name = F(field);
    // Fields that do not apply are skipped before add is called, so they take no slot and leave no
    // gap in the header.
    if (name == u"F_ANAPHYLAXIS" && !hair) continue;
    if (name == u"F_CANDEBTMONEY" && !SystemParameter.IsUseCredit) continue;
    add(name, name == u"F_HAIRMASS" && !hair ? Wide(u"习惯手法") : QString::fromUtf16(caption));
    // The item type rebates follow the general rebate directly. A configured name of only blanks
    // counts as missing and gives way to the default caption.
    if (name == u"F_REBATE")
      for (const SystemParameterRebates& r : rebates)
        if (r.Shown) add(F(r.Field), r.Name.trimmed().isEmpty() ? QString::fromUtf16(r.Default) : r.Name.trimmed());
  }
  head->addLayout(data, 1);
  imgMember = new QLabel(this);
  imgMember->setObjectName(QStringLiteral("imgMember"));
  imgMember->setFixedSize(96, 120);
  imgMember->setScaledContents(true);
  imgMember->setFrameShape(QFrame::Box);
  head->addWidget(imgMember);
  root->addLayout(head);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setStyleSheet(QStringLiteral("color: red;"));
  lblInfo->hide();
  root->addWidget(lblInfo);
  auto* bar = new QHBoxLayout;
  cbStart = new QCheckBox(Wide(u"从"), this);
  cbStart->setChecked(true);
  cbEnd = new QCheckBox(Wide(u"到"), this);
  cbEnd->setChecked(true);
  const auto date = [this](const char* aName, const QDate& aDate) {
    auto* d = new QDateEdit(aDate, this);
    d->setObjectName(QLatin1String(aName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
  };
  // Six months back is the period the window title promises, and PageChanged restores the same
  // one; a change here has to be made in all three places.
  dtpStart = date("dtpStart", QDate::currentDate().addMonths(-6));
  dtpEnd = date("dtpEnd", QDate::currentDate());
  bbtnRefresh = AmplyButton(this, "bbtnRefresh", Wide(u"刷新(&F)"));
  bbntPrint = AmplyButton(this, "bbntPrint", Wide(u"打印(&P)"));
  btnExport = AmplyButton(this, "btnExport", Wide(u"导出Excel"));
  bbtnReturn = AmplyButton(this, "bbtnReturn", Wide(u"返回(&R)"));
  for (QWidget* w : std::initializer_list<QWidget*>{cbStart, dtpStart, cbEnd, dtpEnd}) bar->addWidget(w);
  bar->addStretch();
  for (QPushButton* b : {bbtnRefresh, bbntPrint, btnExport, bbtnReturn}) bar->addWidget(b);
  root->addLayout(bar);

  // The pages.
  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  // The layout is created with the page because AddGrid and the footers add to aPage->layout()
  // without checking it.
  const auto page = [this](const char16_t* aTitle) {
    auto* w = new QWidget(pgcMain);
    new QVBoxLayout(w);
    pgcMain->addTab(w, QString::fromUtf16(aTitle));
    return w;
  };
  QWidget* consume = page(u"充值消费");
  AddGrid(consume, MsgCheckOut, "grdCheckOut",
          {{F("F_ID"), Wide(u"结账单号")}, {F("F_DATETIME"), Wide(u"结账时间")}, {F("F_CONSUME"), Wide(u"消费金额")},
           {F("F_REBATEMONEY"), Wide(u"折扣金额")}, {F("F_TICKET"), Wide(u"券")}, {F("F_GATHERING"), Wide(u"实收")},
           {F("F_GATHERINGSUM"), Wide(u"应收")}, {F("F_CLIENTCANCOSTMONEY"), Wide(u"会员余额")}, {F("F_INTEGRAL"), Wide(u"积分")},
           {F("F_REMARK"), Wide(u"备注")}, {F("F_SHOPID"), Wide(u"分店")}, {F("F_USERID"), Wide(u"操作员")}});
  AddGrid(consume, MsgConsume, "grdConsume",
          {{F("F_CheckoutID"), Wide(u"结账单号")}, {F("F_GOODSNAME"), Wide(u"项目")}, {F("F_PRICE"), Wide(u"单价")},
           {F("F_AMOUNT"), Wide(u"数量")}, {F("F_SUM"), Wide(u"金额")}, {F("F_WORKERDEDUCT"), Wide(u"技师")},
           {F("F_ROOMID"), Wide(u"房间")}, {F("F_HANDBRANDID"), Wide(u"手牌")}, {F("F_DATETIME"), Wide(u"时间")},
           {F("F_USERID"), Wide(u"操作员")}});
  AddGrid(consume, MsgSupplement, "grdSupplement",
          {{F("F_ID"), Wide(u"充值单号")}, {F("F_DATETIME"), Wide(u"充值时间")}, {F("F_MONEY"), Wide(u"充值金额")},
           {F("F_CANCOSTMONEY"), Wide(u"到账金额")}, {F("F_CARDTYPENAME"), Wide(u"卡类型")}, {F("F_REMARK"), Wide(u"备注")},
           {F("F_SHOPID"), Wide(u"分店")}, {F("F_USERID"), Wide(u"操作员")}});
  // The consumption detail exists only in this mode. It has its own data set and model instead of
  // a message number, so FillHistory does not touch it; LoadConsumeDetail fills it, and code
  // elsewhere checks tabConsume or FConsumeModel before using the page.
  if (ShopParameter.IsUseRURMode) {
    tabConsume = page(u"消费明细");
    // The paid amount is calculated on the client from each row: 100 due with a ticket of 30 gives
    // 70. The field is added before any data is loaded, and the footer totals read it like a
    // stored one. If the answer lacks either source field, it stays unset.
    cdsConsume->AddField(QStringLiteral("F_PayMoney"), ftCurrency, 0, fkCalculated);
    cdsConsume->OnCalcFields = [](TClientDataSet* d) {
      const TField* due = d->FindField(QStringLiteral("F_RECEIVABLESUM"));
      const TField* ticket = d->FindField(QStringLiteral("F_TICKETMONEY"));
      if (due && ticket) d->FieldByName(QStringLiteral("F_PayMoney"))->SetAsCurrency(due->AsCurrency() - ticket->AsCurrency());
    };
    FConsumeModel = std::make_unique<TDataSetModel>();
    FConsumeModel->SetColumns({{F("F_ExpenseCardID"), Wide(u"消费卡")},     {F("F_GoodsName"), Wide(u"项目")},
                               {F("F_AMOUNT"), Wide(u"数量")},             {F("F_GATHERINGSUM"), Wide(u"金额")},
                               {F("F_WORKERDEDUCT"), Wide(u"技师")},       {F("F_HANDBRANDSHOWID"), Wide(u"手牌")},
                               {F("F_ROOMSHOWID"), Wide(u"房间")},         {F("F_PRICE"), Wide(u"单价")},
                               {F("F_REBATE"), Wide(u"折扣")},             {F("F_RECEIVABLESUM"), Wide(u"应收金额")},
                               {F("F_TICKETMONEY"), Wide(u"券金额")},      {F("F_PayMoney"), Wide(u"实收金额")},
                               {F("F_ENTERDATETIME"), Wide(u"时间")},      {F("F_CHECKOUTID"), Wide(u"结账单号")}});
    FConsumeModel->SetReadOnly(true);
    auto* grid = new QTableView(tabConsume);
    grid->setObjectName(QStringLiteral("grdExpenseCardConsume"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setModel(FConsumeModel.get());
    new TDataSetSelectionSync(grid, FConsumeModel.get());
    tabConsume->layout()->addWidget(grid);
    Menus.push_back(new TcxGridMenuPool(grid, false, false, this));
    lblConsumeFooter = new QLabel(tabConsume);
    lblConsumeFooter->setObjectName(QStringLiteral("lblConsumeFooter"));
    tabConsume->layout()->addWidget(lblConsumeFooter);
  }
  QWidget* card = page(u"卡记录");
  AddGrid(card, MsgArrearage, "grdArrearage",
          {{F("F_TYPE"), Wide(u"类型")}, {F("F_DATE"), Wide(u"日期")}, {F("F_MONEY"), Wide(u"金额")}, {F("F_SHOPID"), Wide(u"分店")},
           {F("F_USERNAME"), Wide(u"操作员")}, {F("F_REMARK"), Wide(u"备注")}});
  AddGrid(card, MsgMemberByTime, "grdMemberByTime",
          {{F("F_GOODSNAME"), Wide(u"项目")}, {F("F_PRICE"), Wide(u"单价")}, {F("F_AMOUNT"), Wide(u"剩余次数")},
           {F("F_REMARK"), Wide(u"备注")}});
  AddGrid(card, MsgSupplementByTime, "grdSupplementByTime",
          {{F("F_SUPPLEMENTID"), Wide(u"充值单号")}, {F("F_GOODSNAME"), Wide(u"项目")}, {F("F_PRICE"), Wide(u"单价")},
           {F("F_AMOUNT"), Wide(u"次数")}});
  AddGrid(card, MsgCardChange, "grdCardChangeLog",
          {{F("F_DATETIME"), Wide(u"时间")}, {F("F_TYPE"), Wide(u"类型")}, {F("F_CLIENTID"), Wide(u"原卡号")},
           {F("F_NEWCLIENTID"), Wide(u"新卡号")}, {F("F_MONEY"), Wide(u"金额")}, {F("F_USERID"), Wide(u"操作员")},
           {F("F_REMARK"), Wide(u"备注")}});
  AddGrid(card, MsgStateLog, "grdClientStateChangeLog",
          {{F("F_DATETIME"), Wide(u"时间")}, {F("F_USERID"), Wide(u"操作员")}, {F("F_CONTENT"), Wide(u"内容")},
           {F("F_SHOPID"), Wide(u"分店")}});
  AddGrid(page(u"理疗历程"), MsgCaseHistory, "grdCaseHistory",
          {{F("F_DATETIME"), Wide(u"时间")}, {F("F_GOODNAME"), Wide(u"项目")}, {F("F_WORKERDEDUCT"), Wide(u"技师")},
           {F("F_HEALTHSOUPS"), Wide(u"养生汤")}, {F("F_MASTERPOINT"), Wide(u"主穴")}, {F("F_COSTARPOINT"), Wide(u"配穴")},
           {F("F_ADJUSTPOINT"), Wide(u"调理穴")}, {F("F_MERIDIAN"), Wide(u"经络")}, {F("F_BODYPARTS"), Wide(u"部位")},
           {F("F_USERNAME"), Wide(u"操作员")}});
  QWidget* other = page(u"其他");
  AddGrid(other, MsgIntegral, "grdIntegralChange",
          {{F("F_CHANGEMODE"), Wide(u"兑换方式")}, {F("F_AUTOID"), Wide(u"序号")}, {F("F_DATE"), Wide(u"日期")},
           {F("F_INTEGRAL"), Wide(u"积分")}, {F("F_CHANGEMONEY"), Wide(u"金额")}, {F("F_REMARK"), Wide(u"备注")},
           {F("F_USERNAME"), Wide(u"操作员")}});
  AddGrid(other, MsgSMSFee, "grdSMSMonthFee",
          {{F("F_DATETIME"), Wide(u"时间")}, {F("F_FEE"), Wide(u"月费")}, {F("F_CANCOSTMONEY"), Wide(u"余额")},
           {F("F_SHOPID"), Wide(u"分店")}, {F("F_USERID"), Wide(u"操作员")}, {F("F_REMARK"), Wide(u"备注")}});
  QWidget* log = page(u"余额日志");
  // Also before the first load: the extra fields have to be part of the data set when FillHistory
  // puts the rows in.
  MemberAmply::AddMoneyLogFields(*FData[MsgMoneyLog]);
  // Put in its slot before AddGrid runs, because AddGrid creates a plain model only for an empty
  // slot. After that call it would leave the grid with a pointer to a destroyed model.
  FModels[MsgMoneyLog] = std::make_unique<TMoneyLogModel>();
  grdMoneyLog = AddGrid(log, MsgMoneyLog, "grdMoneyLog",
                        {{F("F_DATETIME"), Wide(u"时间")}, {F("F_ACTION"), Wide(u"事件")}, {F("F_OLDMONEY"), Wide(u"期初")},
                         {F("F_IN"), Wide(u"借")}, {F("F_OUT"), Wide(u"贷")}, {F("F_CURMONEY"), Wide(u"余额")},
                         {F("F_KEYID"), Wide(u"单号")}, {F("F_UNSUPPLEMENTID"), Wide(u"单号2")}, {F("F_REMARK"), Wide(u"备注")}});
  grdMoneyLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lblMoneyLogFooter = new QLabel(log);
  lblMoneyLogFooter->setObjectName(QStringLiteral("lblMoneyLogFooter"));
  log->layout()->addWidget(lblMoneyLogFooter);
  AddGrid(page(u"挂账和还账"), MsgCredit, "grdCredit",
          {{F("F_CHECKOUTID"), Wide(u"结账单号")}, {F("F_CREDITMONEY"), Wide(u"挂账金额")}, {F("F_CREDITDATE"), Wide(u"挂账日期")},
           {F("F_CLEARCREDITDATE"), Wide(u"还账日期")}, {F("F_USERID"), Wide(u"操作员")}, {F("F_SHOPID"), Wide(u"分店")},
           {F("F_TYPE"), Wide(u"类型")}});
  root->addWidget(pgcMain, 1);

  // The balance log's popup: the record behind the row and its snapshots.
  pmJump = new QMenu(grdMoneyLog);
  pmJump->addAction(Wide(u"查看明细"), this, &TMemberAmplyForm::ShowDetail);
  QAction* camera = pmJump->addAction(Wide(u"栖鹭守望"), this, &TMemberAmplyForm::ShowCamera);
  camera->setObjectName(QStringLiteral("N3"));
  // The right is read once, when the window is built. ShowCamera makes its own check for the
  // action of the row.
  camera->setEnabled(HasPopedomIn(UserPopedom, 273));
  grdMoneyLog->setContextMenuPolicy(Qt::CustomContextMenu);
  // The camera entry depends on the row's action, so its caption and visibility are set just
  // before the menu opens. With no row the action is an empty text, and an empty caption hides the
  // entry. The position arrives in the coordinates of the grid's viewport, hence the mapping
  // through it.
  connect(grdMoneyLog, &QWidget::customContextMenuRequested, this, [this, camera](const QPoint& aAt) {
    TClientDataSet& rows = *FData[MemberAmply::MsgMoneyLog];
    const TField* action = rows.Active() && !rows.IsEmpty() ? rows.FindField(QStringLiteral("F_ACTION")) : nullptr;
    const MemberAmply::TCamera c = MemberAmply::CameraOf(action ? action->AsString() : QString());
    camera->setText(c.Caption);
    camera->setVisible(!c.Caption.isEmpty());
    pmJump->popup(grdMoneyLog->viewport()->mapToGlobal(aAt));
  });

  connect(edtID, &QLineEdit::editingFinished, this, &TMemberAmplyForm::edtIDExit);
  connect(dblcehClientName, &QComboBox::activated, this, &TMemberAmplyForm::PickListChosen);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TMemberAmplyForm::bbtnRefreshClick);
  connect(bbntPrint, &QPushButton::clicked, this, &TMemberAmplyForm::Print);
  connect(btnExport, &QPushButton::clicked, this, &TMemberAmplyForm::ExportMoneyLog);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the pages were added: the first added tab becomes current and sends this
  // signal, which would run PageChanged in a half-built form.
  connect(pgcMain, &QTabWidget::currentChanged, this, &TMemberAmplyForm::PageChanged);
  for (int msg : {MsgSupplement, MsgSMSFee})
    connect(FGrids[msg], &QTableView::clicked, this, &TMemberAmplyForm::FilterSupplementByTime);
  resize(1000, 700);
}

// Leaving the box while the window goes away is no exit.
TMemberAmplyForm::~TMemberAmplyForm() {
  // The child widgets are destroyed by the base class, after this class's own members are gone. A
  // focus change at that point must no longer reach edtIDExit or eventFilter.
  disconnect(edtID, nullptr, this, nullptr);
  dblcehClientName->removeEventFilter(this);
  // Only a wait that this form started is ended here.
  if (FFingerArmed) TClientFingerVerifyZKForm::EndFingerVerify();
}

// Without a member the member's finger on the reader opens its overview.
void TMemberAmplyForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A window can be shown more than once; the flag keeps the reader from being armed a second
  // time.
  if (!edtID->text().trimmed().isEmpty() || FFingerArmed) return;
  edtID->setFocus();
  QPointer<TMemberAmplyForm> self(this);
  // The answer can come long after this call. The guarded pointer covers a form that has been
  // destroyed meanwhile, and an id entered in the meantime wins over the finger. The id found goes
  // straight to the refresh, without the search that edtIDExit makes.
  FFingerArmed = TClientFingerVerifyZKForm::FindClientBackGround([self](bool aFound, const TFingerVerifyResult& aResult) {
    if (!self || !aFound || !self->edtID->text().trimmed().isEmpty()) return;
    self->edtID->setText(aResult.rtnClientID);
    self->bbtnRefreshClick();
  });
}

// Ties a new grid to the model kept under aMsg and puts it on the page, which must already have a
// layout. The model has no data set yet; FillHistory attaches one when rows arrive. The returned
// pointer is also kept in FGrids, so most callers can ignore it.
QTableView* TMemberAmplyForm::AddGrid(QWidget* aPage, int aMsg, const char* aName, const TColumns& aColumns) {
  auto* grid = new QTableView(aPage);
  grid->setObjectName(QLatin1String(aName));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A reference to the slot itself: a model placed there earlier is kept, an empty slot is filled.
  std::unique_ptr<TDataSetModel>& model = FModels[aMsg];
  if (!model) model = std::make_unique<TDataSetModel>();
  model->SetColumns(aColumns);
  model->SetReadOnly(true);
  grid->setModel(model.get());
  // ShowDetail, ShowCamera and FilterSupplementByTime read the data set's current record and not
  // the grid's selection, so the two have to move together.
  new TDataSetSelectionSync(grid, model.get());
  aPage->layout()->addWidget(grid);
  FGrids[aMsg] = grid;
  if (aMsg != MemberAmply::MsgMoneyLog) Menus.push_back(new TcxGridMenuPool(grid, false, false, this));
  return grid;
}

// True from the start of a server load until its finish message. The cloud load does its work
// before it returns and does not set the flag.
bool TMemberAmplyForm::Loading() const { return FLoading; }

// The timed items of the current recharge only; a refresh shows all again.
void TMemberAmplyForm::FilterSupplementByTime() {
  TClientDataSet& recharges = *FData[MemberAmply::MsgSupplement];
  TClientDataSet& items = *FData[MemberAmply::MsgSupplementByTime];
  if (!recharges.Active() || recharges.IsEmpty() || !items.Active()) return;
  const QString id = recharges.FieldByName(QStringLiteral("F_ID"))->AsString();
  // Quotes in the id are doubled to keep the filter one valid text: A'1 becomes F_SUPPLEMENTID =
  // 'A''1'.
  items.SetFilter(QStringLiteral("F_SUPPLEMENTID = '%1'").arg(QString(id).replace(u'\'', QStringLiteral("''"))));
  items.SetFiltered(true);
  // The filter works in the data set below the model, which has to be told that its rows have
  // changed.
  FModels[MemberAmply::MsgSupplementByTime]->Refresh();
}

// Enter moves on; Esc goes back to the member box.
void TMemberAmplyForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  // A dialog closes on Esc by default. Returning here without calling the base keeps the window
  // open, and the return button is the way out.
  if (aEvent->key() == Qt::Key_Escape) {
    edtID->setFocus();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// Goes straight to the load without the search by name or phone, so no drop-down is offered for a
// text that is not a member's id.
void TMemberAmplyForm::SetClientID(const QString& aID) {
  edtID->setText(aID);
  bbtnRefreshClick();
}

void TMemberAmplyForm::bbtnRefreshClick() {
  // A filter left from one recharge would go on hiding rows after the reload, since FillHistory
  // replaces the data but leaves the filter as it is.
  for (int msg : {MemberAmply::MsgConsume, MemberAmply::MsgSupplementByTime})
    if (FData[msg]->Active()) {
      FData[msg]->SetFiltered(false);
      FModels[msg]->Refresh();
    }
  if (ShopParameter.EnableOnlineMemberService) LoadMemberOverviewOnline();
  else LoadMemberOverview();
}

void TMemberAmplyForm::edtIDExit() {
  // Going to the return button must not start a lookup, or an unknown id would bring up a message
  // on the way out. The editing signal comes on Enter as well as on leaving the box, and FLoading
  // stops the second one from loading again.
  if (edtID->text().trimmed().isEmpty() || bbtnReturn->hasFocus() || FLoading) return;
  const bool online = ShopParameter.EnableOnlineMemberService;
  if (!(online ? LoadClientOnline() : LoadClient())) {
    // False can also mean that several members matched and the drop-down now waits for a choice;
    // pulling the focus back to the id box would then take it away from the list.
    if (!dblcehClientName->isVisible()) edtID->setFocus();
  } else if (online) LoadMemberOverviewOnline();
  else LoadMemberOverview();
}

// The cloud's member by id, else by a search of the upper-cased text.
bool TMemberAmplyForm::LoadClientOnline() {
  TQuornaClient cloud;
  const QString text = edtID->text().trimmed();
  const TJsonResult byID = cloud.GetClientByID(text);
  if (byID && byID->IsArray() && byID->Count() == 1) return true;
  // Several members under one id are refused without a search. An id call that fails or finds
  // nothing goes on to the search below.
  if (byID && byID->IsArray() && byID->Count() > 1) return false;
  const TJsonResult found = cloud.GetClientFuzzy(text.toUpper());
  if (!found || !found->IsArray()) return false;
  if (found->Count() == 1) {
    const TJsonValue* id = found->At(0).Find(QStringLiteral("id"));
    // A match without an id empties the box and counts as not found.
    edtID->setText(id ? id->Text() : QString());
    return !edtID->text().isEmpty();
  }
  if (found->Count() == 0) {
    AppInfo(Wide(u"您输入的会员不存在，请检查后再试！"));
    return false;
  }
  TClientDataSet matches;
  // The cloud's rows are plain JSON, so the data set gets its fields from a prepared structure
  // before they are read in.
  matches.SetDataPacket(MemberAmply::CloudStructure(MemberAmply::MsgPickList));
  LoadDataSetFromJSONArray(&matches, &*found);
  ShowPickList(matches);
  return false;
}

// One call of the cloud fills the histories it keeps; SMS fees and the
// treatment history still come from the server.
void TMemberAmplyForm::LoadMemberOverviewOnline() {
  using namespace MemberAmply;
  const QString id = edtID->text().trimmed();
  // The checked boxes and dates are turned into the range below once, and that range serves the
  // whole load; FStartDateTime and FEndDateTime keep it for the printout.
  if (id.isEmpty() || FLoading) return;
  const TRange range = Range(cbStart->isChecked(), dtpStart->date(), cbEnd->isChecked(), dtpEnd->date(), QDate::currentDate());
  FStartDateTime = range.Start;
  FEndDateTime = range.End;
  TQuornaClient cloud;
  // Setting the bare structure also drops the previous member's record. A failed call therefore
  // leaves the set empty and takes the same way out as an unknown id.
  cdsVClient->SetDataPacket(CloudStructure(0));
  if (const TJsonResult member = cloud.GetVClientByID(id); member && member->IsArray())
    LoadDataSetFromJSONArray(cdsVClient.get(), &*member);
  if (cdsVClient->IsEmpty()) {
    AppInfo(Wide(u"您输入的会员不存在，请检查！"));
    edtID->setFocus();
    return;
  }
  cdsVClient->First();
  const QString memberID = cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString();
  // The box takes the id as stored in the record, which may differ from what was typed.
  if (memberID != id) edtID->setText(memberID);
  ShowHeader();
  edtID->setEnabled(false);
  bbtnRefresh->setEnabled(false);
  ShowDataWating();
  // An exception is reported and ends here, so that the lines after the block still remove the
  // waiting notice and enable the controls again.
  try {
    ClientsQuery query = ClientsQuery::BuildQuery(memberID, TWexoList(QStringList{CurrentShopID}), range.Start, range.End, false, false);
    if (const TJsonResult amply = cloud.GetMemberAmply(query); amply && amply->IsObject())
      for (int msg = MsgConsume; msg <= MsgStateLog; ++msg) {
        const QString name = CloudArrayName(msg);
        // A history without an array name, or one that the answer does not hold as an array, is
        // passed over. The structure packet goes along with the rows because FillHistory reads
        // them only into an open data set.
        const TJsonValue* rows = name.isEmpty() ? nullptr : amply->Find(name);
        if (rows && rows->IsArray()) FillHistory(msg, CloudStructure(msg), rows);
      }
    FillHistory(MsgSMSFee, PacketOf(TSMSRuleClient().GetVMonthFeeByClientID(range.Start, range.End, memberID)));
    FillHistory(MsgCaseHistory, PacketOf(TConsumeRuleClient().GetVConsumeCaseHistory(
                                    QStringLiteral("F_CLIENTID"), memberID, CurrentShopID, QStringLiteral("1000"))));
  } catch (const std::exception& e) {
    AppInfo(QString::fromUtf8(e.what()));
  }
  HideDataWating();
  edtID->setEnabled(true);
  bbtnRefresh->setEnabled(true);
}

// The member by id, else by name, phone or spell code: one found puts its
// id into the box.
bool TMemberAmplyForm::LoadClient() {
  TClientRuleClient rule;
  TClientDataSet found;
  found.SetData(rule.GetByID(edtID->text().trimmed()));
  if (found.RecordCount() == 1) return true;
  // Several hits on the id itself are not resolved by searching further, and while the box is
  // disabled by a running load no search is started.
  if (found.RecordCount() > 1 || !edtID->isEnabled()) return false;
  TClientDataSet matches;
  matches.SetData(rule.GetByNamePhoneMoveTelNameABC(edtID->text().trimmed().toUpper()));
  if (matches.RecordCount() == 1) {
    edtID->setText(matches.FieldByName(QStringLiteral("F_ID"))->AsString());
    return true;
  }
  if (matches.RecordCount() == 0) {
    AppInfo(Wide(u"您输入的会员不存在，请检查后再试！"));
    return false;
  }
  ShowPickList(matches);
  return false;
}

// Fills the drop-down from the search result and opens it. The caller returns false after this;
// the lookup goes on in PickListChosen once a member is picked.
void TMemberAmplyForm::ShowPickList(TClientDataSet& aMatches) {
  // The model lets go of the data set while its content is replaced, so the view does not read
  // rows that are being rewritten. It is attached again when the list is complete.
  FPickModel->SetDataSet(nullptr);
  MemberAmply::PickList(aMatches, CdsDSSM ? CdsDSSM->cdsCardType() : nullptr, *cdsClient);
  FPickModel->SetDataSet(cdsClient.get());
  if (auto* view = qobject_cast<QTableView*>(dblcehClientName->view())) {
    view->resizeColumnsToContents();
    // The spell code stays in the model but takes no room in the list.
    view->setColumnWidth(FPickModel->ColumnOf(QStringLiteral("F_NAMEABC")), 0);
  }
  // No row is preselected. Leaving the drop-down without a choice then finds index -1 in
  // eventFilter and loads nobody.
  dblcehClientName->setCurrentIndex(-1);
  dblcehClientName->show();
  dblcehClientName->setFocus();
  // The box is prepared in any case, but its list can only drop down from a window that is on the
  // screen.
  if (isVisible()) dblcehClientName->showPopup();
}

// The member chosen: its id into the box, then as if the box was left.
void TMemberAmplyForm::PickListChosen(int aRow) {
  if (aRow < 0 || aRow >= cdsClient->RecordCount()) return;
  // Rows count from 0 and records from 1, so row 0 is record 1.
  cdsClient->SetRecNo(aRow + 1);
  const QString id = cdsClient->FieldByName(QStringLiteral("F_ID"))->AsString();
  dblcehClientName->hidePopup();
  // Hidden before the lookup goes on: eventFilter ignores the focus change of a hidden box, and
  // edtIDExit would take a visible one for a choice still pending.
  dblcehClientName->hide();
  edtID->setText(id);
  edtIDExit();
}

// Leaving the drop-down with a member chosen loads that member.
bool TMemberAmplyForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Opening the list also takes the focus from the box. A visible view means just that, so only a
  // focus loss with the list closed counts as leaving.
  if (aWatched == dblcehClientName && aEvent->type() == QEvent::FocusOut && dblcehClientName->isVisible() &&
      !dblcehClientName->view()->isVisible()) {
    const int row = dblcehClientName->currentIndex();
    // Queued because PickListChosen hides the very widget whose focus event is being handled. With
    // the form as context the call is dropped if the form goes away first.
    if (row >= 0) QMetaObject::invokeMethod(this, [this, row] { PickListChosen(row); }, Qt::QueuedConnection);
    else dblcehClientName->hide();
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// Loads the header record at once and the histories in a background task, whose messages come back
// to OmniEventMonitorTaskMessage. An unknown id returns before anything is locked, so another one
// can be typed directly.
void TMemberAmplyForm::LoadMemberOverview() {
  const QString id = edtID->text().trimmed();
  if (id.isEmpty() || FLoading) return;
  const MemberAmply::TRange range =
      MemberAmply::Range(cbStart->isChecked(), dtpStart->date(), cbEnd->isChecked(), dtpEnd->date(), QDate::currentDate());
  FStartDateTime = range.Start;
  FEndDateTime = range.End;
  cdsVClient->SetData(TClientRuleClient().GetVByID(id));
  if (cdsVClient->RecordCount() == 0) {
    AppInfo(Wide(u"您输入的会员不存在，请检查！"));
    edtID->setFocus();
    return;
  }
  const QString memberID = cdsVClient->FieldByName(QStringLiteral("F_ID"))->AsString();
  if (memberID != id) edtID->setText(memberID);
  ShowHeader();
  if (ShopParameter.IsUseRURMode) ShowExpenseCardNote();
  // Set before the box is disabled: disabling a focused box moves the focus away, which can report
  // the end of editing, and edtIDExit has to find the flag already set.
  FLoading = true;
  edtID->setEnabled(false);
  bbtnRefresh->setEnabled(false);
  // The task works on copies and does not touch the form. The period fields may change while it
  // runs, for example when PageChanged loads the last day.
  const QString start = FStartDateTime, end = FEndDateTime, shop = CurrentShopID;
  RunBaseTask(QStringLiteral("LoadDataSource"), [start, end, memberID, shop](TTaskContext& aTask) {
    MemberAmply::LoadMemberHistory(aTask, start, end, memberID, shop);
  });
  // Runs here and not in the task, with the same period, and fills the page directly.
  if (ShopParameter.IsUseRURMode) LoadConsumeDetail(memberID, FStartDateTime, FEndDateTime);
  const TField* photo = cdsVClient->FindField(QStringLiteral("F_PHOTOPATH"));
  LoadMemberPhoto(memberID, photo ? photo->AsString() : QString());
}

// The member's consumption card: a balance apart from the member's is shown
// as the sub-card's rest or as the amount held back.
void TMemberAmplyForm::ShowExpenseCardNote() {
  // Hidden first, so that the early returns below do not leave the note of the previous member.
  lblInfo->hide();
  TClientDataSet card;
  card.SetData(TExpenseCardRuleClient().GetExpenseCardInfoByCardID(edtID->text().trimmed()));
  if (!card.Active() || card.IsEmpty()) return;
  const Currency rest = card.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency();
  const Currency member = cdsVClient->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency();
  if (rest == member) return;
  const TField* nameField = card.FindField(QStringLiteral("F_NAME"));
  const QString name = nameField ? nameField->AsString() : QString();
  lblInfo->setText(name.contains(Wide(u"子卡"))
                       ? name + Wide(u" - 剩余[") + rest.toString() + Wide(u"]元")
                       : Wide(u"预扣款[") + (member - rest).toString() + Wide(u"]元") + QChar(u'\r') + Wide(u"剩余[") +
                             rest.toString() + Wide(u"]元"));
  lblInfo->show();
}

// Fetches the rows and adds up the footer in one pass. Without a model the page does not exist and
// the call does nothing. If no data set comes back, the grid stays detached and the totals are
// zero.
void TMemberAmplyForm::LoadConsumeDetail(const QString& aID, const QString& aStart, const QString& aEnd) {
  if (!FConsumeModel) return;
  FConsumeModel->SetDataSet(nullptr);
  TConsumeRuleClient rule;
  cdsConsume->SetData(rule.GetInExpenseCardIDByDate(aID, aStart, aEnd));
  cdsConsumeWorker->SetData(rule.GetConsumeWorkerByExpenseCardIDAndDate(aID, aStart, aEnd));
  Currency sum, ticket, paid;
  if (cdsConsume->Active()) {
    for (cdsConsume->First(); !cdsConsume->Eof(); cdsConsume->Next()) {
      sum += cdsConsume->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency();
      ticket += cdsConsume->FieldByName(QStringLiteral("F_TICKETMONEY"))->AsCurrency();
      // This is the calculated field, so the total is the amount due less the tickets, added row
      // by row.
      paid += cdsConsume->FieldByName(QStringLiteral("F_PayMoney"))->AsCurrency();
    }
    cdsConsume->First();
    FConsumeModel->SetDataSet(cdsConsume.get());
  }
  // The three texts are filled in by a single call, which replaces the places together and does
  // not search text already inserted for further ones.
  lblConsumeFooter->setText(Wide(u"合计:%1    券金额: %2    实收金额: %3").arg(sum.toString(), ticket.toString(), paid.toString()));
}

// The consumption card's page loads the last day; the others go back to
// six months without a reload.
void TMemberAmplyForm::PageChanged() {
  // The period is set by the page shown. Only the consumption page loads at once; on the others
  // the grids keep the period they were loaded with until the next refresh.
  const QDate today = QDate::currentDate();
  if (tabConsume && pgcMain->currentWidget() == tabConsume) {
    // Without a member there is nothing to load, and the dates are left as they are.
    if (edtID->text().trimmed().isEmpty()) return;
    dtpStart->setDate(today.addDays(-1));
    dtpEnd->setDate(today);
    const MemberAmply::TRange range = MemberAmply::Range(cbStart->isChecked(), dtpStart->date(), cbEnd->isChecked(), dtpEnd->date(), today);
    FStartDateTime = range.Start;
    FEndDateTime = range.End;
    LoadConsumeDetail(edtID->text().trimmed(), range.Start, range.End);
    return;
  }
  // Going back by months keeps the day where it can: from the 31st to a month of 30 days it gives
  // the 30th.
  dtpStart->setDate(today.addMonths(-6));
  dtpEnd->setDate(today);
}

void TMemberAmplyForm::PrintConsumeDetail() {
  TReport report;
  if (!LoadTemplate(report, QStringLiteral("ExpenseClientCardConsume.frf"))) return;
  // The period of the last load is printed and not the pickers, which may have been changed since,
  // so the heading fits the rows.
  report.SetVariable(Wide(u"开始日期"), Variant(FStartDateTime));
  report.SetVariable(Wide(u"结束日期"), Variant(FEndDateTime));
  report.BindDataSet(QStringLiteral("cdsConsume"), cdsConsume.get());
  TReportPreviewForm::ShowReport(report, this);
  // Puts the working directory back to the program's folder, so that relative paths used after the
  // preview start from there.
  QDir::setCurrent(WexoAppPath());
}

// Labels are matched to the record by field name. A field that is null or not in the record
// empties its label, so the previous member's value does not stay.
void TMemberAmplyForm::ShowHeader() {
  for (auto& [name, label] : Header) {
    const TField* f = cdsVClient->FindField(name);
    label->setText(f && !f->IsNull() ? f->DisplayText() : QString());
  }
}

void TMemberAmplyForm::LoadMemberPhoto(const QString& aID, const QString& aPhotoPath) {
  if (aPhotoPath.trimmed().isEmpty()) return;
  // Cleared before the search, so that a missing or unreadable file leaves an empty frame and not
  // another picture.
  imgMember->clear();
  const QString folder = LocalPhotoFolder();
  QString file = MemberAmply::PhotoFile(folder, aPhotoPath);
  // The database is asked only when photos are kept there and the local file is not found. The
  // fetched copy gets a name built from the member's id and name, and it replaces the path only if
  // the fetch succeeded.
  if (SystemParameter.SaveImageToDB && (file.isEmpty() || !QFile::exists(file))) {
    const TField* name = cdsVClient->FindField(QStringLiteral("F_NAME"));
    const QString fetched =
        QDir(folder).filePath(MemberFileName(aID, name ? name->AsString() : QString(), QStringLiteral(".jpg")));
    if (MemberAmply::FetchPhoto(aID, fetched)) file = fetched;
  }
  QPixmap picture;
  if (!file.isEmpty() && QFile::exists(file) && picture.load(file)) imgMember->setPixmap(picture);
}

// The message number doubles as the index of the history, so a new history within the range needs
// no case here. Null data becomes an empty packet, which clears the grid. The finish message is
// what ends FLoading and unlocks the controls, so the task has to send it for another load to
// start.
void TMemberAmplyForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  using namespace MemberAmply;
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID >= MsgConsume && aMsgID <= MsgStateLog) {
    FillHistory(aMsgID, aData.isNull() ? QByteArray() : aData.toByteArray());
  } else if (aMsgID == MsgFinish) {
    FLoading = false;
    edtID->setEnabled(true);
    bbtnRefresh->setEnabled(true);
  }
}

// Replaces the content of one history. A server packet brings structure and rows together; from
// the cloud aPacket is the bare structure and aCloudRows the rows. An empty packet leaves the data
// set closed and the grid without data.
void TMemberAmplyForm::FillHistory(int aMsgID, const QByteArray& aPacket, const TJsonValue* aCloudRows) {
  using namespace MemberAmply;
  {
    TClientDataSet& d = *FData[aMsgID];
    TDataSetModel& model = *FModels[aMsgID];
    // Detached while the data set is closed and refilled, for the same reason as in ShowPickList.
    model.SetDataSet(nullptr);
    d.Close();
    if (!aPacket.isEmpty()) d.SetDataPacket(aPacket);
    if (aCloudRows && d.Active()) LoadDataSetFromJSONArray(&d, aCloudRows);
    if (d.Active()) d.First();
    if (aMsgID == MsgMoneyLog && d.Active() && !d.IsEmpty()) {
      // The latest balance is taken from the last record, which requires the log to be ordered
      // from the oldest entry to the newest.
      d.Last();
      FLatestBalance = d.FieldByName(QStringLiteral("F_CURMONEY"))->AsString();
      d.First();
    }
    model.SetDataSet(d.Active() ? &d : nullptr);
    if (QTableView* grid = FGrids[aMsgID]) grid->resizeColumnsToContents();
    if (aMsgID == MsgMoneyLog) UpdateMoneyLogFooter();
  }
}

// Adds up the log with its signs: two rows with 100 and -20 in F_IN and a single 30 in F_OUT give
// a count of 2, 80 and 30. FillHistory sets FLatestBalance before this call. The cursor goes back
// to the first row because the popup works on the current one.
void TMemberAmplyForm::UpdateMoneyLogFooter() {
  TClientDataSet& d = *FData[MemberAmply::MsgMoneyLog];
  Currency in, out;
  int count = 0;
  if (d.Active())
    for (d.First(); !d.Eof(); d.Next()) {
      ++count;
      in += d.FieldByName(QStringLiteral("F_IN"))->AsCurrency();
      out += d.FieldByName(QStringLiteral("F_OUT"))->AsCurrency();
    }
  if (d.Active()) d.First();
  // The count takes %1, and the three texts then fill the remaining places in order.
  lblMoneyLogFooter->setText(Wide(u"合计：%1    借: %2    贷: %3    最新余额:%4")
                                 .arg(count)
                                 .arg(in.toString(), out.toString(), FLatestBalance));
}

// Opens the record behind the current log row. DetailJump turns the row into a kind of target with
// its period, filter and rights; this method checks the rights and opens the window. A row without
// a target does nothing.
void TMemberAmplyForm::ShowDetail() {
  TClientDataSet& log = *FData[MemberAmply::MsgMoneyLog];
  if (!log.Active() || log.IsEmpty()) return;
  const MemberAmply::TJump j = MemberAmply::DetailJump(log);
  if (j.Kind == MemberAmply::TJump::None) return;
  QString refusal;
  // Either right is enough. OrRight is asked only when it is not zero, and the refusal text
  // belongs to the first check.
  if (!CheckPopedom(UserPopedom, j.Right, refusal) && !(j.OrRight && HasPopedomIn(UserPopedom, j.OrRight))) {
    AppInfo(refusal);
    return;
  }
  const QString id = log.FieldByName(QStringLiteral("F_KEYID"))->AsString().trimmed();
  switch (j.Kind) {
    case MemberAmply::TJump::IntegralChange: {
      TIntegralChangeBrowseForm list(this);
      list.ShowRecords(j.From, j.To, j.Filter);
      // The list is filled before it is shown, so a deleted exchange can be noticed in time. The
      // user is then told and, with right 90, taken to the update log of the member instead of an
      // empty list.
      if (list.List().RecordCount() == 0) {
        AppInfo(Wide(u"未找到相应的积分兑换记录") + id + Wide(u"，可能已被删除，点击确定将跳转至更新日志查看当前会员的相关记录"));
        if (HasPopedomIn(UserPopedom, 90))
          if (const TMemberJournalWindows* w = ServiceOrNotice<TMemberJournalWindows>(); w && w->UploadLog)
            w->UploadLog(this, QStringLiteral("F_KEYID = '%1'").arg(log.FieldByName(QStringLiteral("F_MEMBERID"))->AsString()));
        return;
      }
      list.exec();
      return;
    }
    case MemberAmply::TJump::Supplement:
      // These windows are reached through a registered service. The service and each of its
      // functions may be absent, so both are tested before the call.
      if (const TMemberJournalWindows* w = ServiceOrNotice<TMemberJournalWindows>(); w && w->Supplements)
        w->Supplements(this, j.From, j.To, j.Filter);
      return;
    case MemberAmply::TJump::UploadLog:
      if (const TMemberJournalWindows* w = ServiceOrNotice<TMemberJournalWindows>(); w && w->UploadLog) w->UploadLog(this, j.Filter);
      return;
    case MemberAmply::TJump::Takings:
      if (const TMemberJournalWindows* w = ServiceOrNotice<TMemberJournalWindows>(); w && w->Takings)
        if (!w->Takings(this, j.From, j.To, j.Filter)) {
          AppInfo(Wide(u"未找到相应的结账单号") + id + Wide(u"，可能被改单或已删除，点击确定将跳转至更新日志查看"));
          if (HasPopedomIn(UserPopedom, 90) && w->UploadLog) w->UploadLog(this, QStringLiteral("F_KEYID = '%1'").arg(id));
        }
      return;
    case MemberAmply::TJump::Credit:
      if (const TMemberCreditWindow* w = ServiceOrNotice<TMemberCreditWindow>(); w && w->Show) w->Show(this, j.Filter);
      return;
    case MemberAmply::TJump::CardChange: {
      TCardChangeForm list(this);
      list.ShowRecords(j.From, j.To, j.Filter);
      list.exec();
      return;
    }
    default:
      return;
  }
}

// Hands the balance log to the capture viewer, narrowed to the actions that belong with the
// current row's. An action type of 0 means that the row has no snapshots.
void TMemberAmplyForm::ShowCamera() {
  TClientDataSet& log = *FData[MemberAmply::MsgMoneyLog];
  if (!log.Active() || log.IsEmpty()) return;
  const MemberAmply::TCamera c = MemberAmply::CameraOf(log.FieldByName(QStringLiteral("F_ACTION"))->AsString());
  if (c.ActionType == 0) return;
  QString refusal;
  if (!CheckPopedom(UserPopedom, c.Right, refusal) && !(c.OrRight && HasPopedomIn(UserPopedom, c.OrRight))) {
    AppInfo(refusal);
    return;
  }
  const TCaptureViewer* centre = ServiceOrNotice<TCaptureViewer>();
  if (!centre || !centre->SetData) return;
  QStringList filter;
  for (const QString& a : c.Actions) filter << QStringLiteral("F_ACTION = '%1'").arg(a);
  // Two actions A and B give F_ACTION = 'A' or F_ACTION = 'B'.
  log.SetFilter(filter.join(QStringLiteral(" or ")));
  log.SetFiltered(true);
  centre->SetData(this, &log, QStringLiteral("F_KEYID"), c.ActionType);
  // The filter lasts only for the call, so the grid shows the full log again and the viewer sees
  // the narrowed one only while SetData runs.
  log.SetFiltered(false);
}

// The consumption page has its own report and prints nothing until its data is loaded. The other
// pages share one report on the whole member, whichever of them is open.
void TMemberAmplyForm::Print() {
  using namespace MemberAmply;
  if (tabConsume && pgcMain->currentWidget() == tabConsume) {
    if (cdsConsume->Active()) PrintConsumeDetail();
    return;
  }
  TReport report;
  if (!LoadTemplate(report, QStringLiteral("MemberAmply.fr3"))) return;
  report.BindDataSet(QStringLiteral("frxVClient"), cdsVClient.get());
  const std::pair<const char*, int> sets[] = {{"frxVSupplement", MsgSupplement},   {"frxVMemberByTime", MsgMemberByTime},
                                              {"frxVSupplementByTime", MsgSupplementByTime}, {"frxArrearrage", MsgArrearage},
                                              {"frxCardChangeLog", MsgCardChange},  {"frxCheckOut", MsgCheckOut},
                                              {"frxVConsume", MsgConsume}};
  // Owns the empty sets made below. The report is given plain pointers, so this list has to live
  // until the preview has closed.
  std::vector<std::unique_ptr<TClientDataSet>> empty;
  for (const auto& [name, msg] : sets) {
    TClientDataSet* d = FData[msg].get();
    // A history without data is replaced by an empty set with the common field names, so that the
    // template still finds a data set and these fields under the name it expects.
    if (!d->Active()) {
      empty.push_back(std::make_unique<TClientDataSet>());
      for (const char* f : {"F_ID", "F_TYPE", "F_DATE", "F_GOODSNAME"})
        empty.back()->FieldDefs().Add(QLatin1String(f), ftString, 20);
      for (const char* f : {"F_MONEY", "F_AMOUNT"}) empty.back()->FieldDefs().Add(QLatin1String(f), ftCurrency);
      empty.back()->CreateDataSet();
      // The pointer stays valid when the list grows, since the list moves the owning pointers and
      // not the data sets.
      d = empty.back().get();
    }
    report.BindDataSet(QLatin1String(name), d);
  }
  TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}

// Does nothing until the log has been loaded, and an empty file name means that the save dialog
// was cancelled.
void TMemberAmplyForm::ExportMoneyLog() {
  TClientDataSet& log = *FData[MemberAmply::MsgMoneyLog];
  if (!log.Active()) return;
  const QString file = TMessageBoxHost::Current().SaveFileName(this, Wide(u"导出Excel"),
                                                               Wide(u"余额日志-") + edtID->text().trimmed() + QStringLiteral(".xlsx"),
                                                               Wide(u"Excel文件(*.xlsx)|*.xlsx"));
  if (file.isEmpty()) return;
  // The balance log has no grid menu of its own to export with, so one is made for this call only.
  TcxGridMenuPool pool(grdMoneyLog, false, false);
  pool.DropIni();
  QString error;
  if (!pool.ExportXlsx(file, &error)) AppInfo(error);
  QDir::setCurrent(WexoAppPath());
}

// Opens the overview as a modal window. With a blank id it starts without a member, and showEvent
// then waits for a finger on the reader.
void ShowMemberAmply(QWidget* aOwner, const QString& aClientID, const QString& aStart, const QString& aEnd) {
  TMemberAmplyForm form(aOwner);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  const auto setDate = [](QCheckBox* aBox, QDateEdit* aEdit, const QString& aText) {
    // Only the first ten characters are read, so a time after the date does no harm. A text that
    // is no date leaves the box and the default period untouched.
    const QDate d = QDate::fromString(aText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return;
    aBox->setChecked(true);
    aEdit->setDate(d);
  };
  setDate(form.cbStart, form.dtpStart, aStart);
  setDate(form.cbEnd, form.dtpEnd, aEnd);
  // Comes after the dates because it loads at once, with the period then in the pickers.
  if (!aClientID.trimmed().isEmpty()) form.SetClientID(aClientID.trimmed());
  form.exec();
}
