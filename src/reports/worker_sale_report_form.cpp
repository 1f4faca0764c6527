#include "reports/worker_sale_report_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/program_end.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reports/hand_over.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/client_report_rule.h"
#include "reports/engines/worker_report_rule.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString Caption = QStringLiteral("岚舟软件提示");
const QString DateTimeDisplay = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct TKindInfo {
  const char16_t* caption;
  const char* layout;  // grid layout file, or empty
  const char16_t* templ;
};

// The kinds in TPrintModal order.
const TKindInfo Kinds[] = {
    {u"业绩报表(按员工)", "", u"Report/WorkerSaleByWorker.frf"},
    {u"业绩报表(按日期)", "", u"Report/WorkerSaleByDate.frf"},
    {u"业绩汇总报表", "GridIni/WorkerSaleTotalReport.ini", u"Report/WorkerSaleTotal.frf"},
    {u"营业收入报表", "", u"Report/TakingReport.frf"},
    {u"净利分析报表", "", u"Report/ProfitAnalysisReport.frf"},
    {u"收银员交班报表", "", u"Report/HandOverReport.frf"},
    {u"预约每日统计报表", "", u"Report/DestineDailyReport.frf"},
    {u"员工业绩明细报表", "GridIni/WorkerSaleReportDetial.ini", u"Report/WorkerDetail.frf"},
    {u"员工工资统计报表", "", u"Report/WorkerPay.frf"},
    {u"会员来访分析报表", "GridIni/ClientCallInReport.ini", u"Report/ClientCallIn.frf"},
    {u"会员每日消费报表", "GridIni/ClientOnDayConsumReport.ini", u"Report/ClientOnDayConsume.frf"},
    {u"会员消费对比报表", "", u"Report/ClientPercentage.frf"},
    {u"员工业绩排行", "GridIni/WorkerSaleOrder.ini", u"Report/WorkerSaleOrder.frf"},
    {u"员工产品业绩排行", "", u"Report/WorkerSaleOrderGood.frf"},
    {u"员工客点业绩排行", "", u"Report/WorkerSaleOrderService.frf"},
    {u"员工轮牌业绩排行", "", u"Report/WorkerSaleOrderNoService.frf"},
    {u"员工售卡业绩排行", "", u"Report/WorkerSaleOrderSupplement.frf"},
    {u"分店结算", "", u"Report/ShopCheckOut.frf"},
    {u"收银员汇总报表", "", u"Report/HandOverTotal.frf"},
    {u"营业综合报表", "", u"Report/TakingDaily.frf"},
    {u"员工核对报表", "", u"Report/WorkerCheck.frf"},
    {u"大类统计报表", "", u"Report/ReportByGoodsType.frf"},
    {u"小类统计报表", "", u"Report/ReportByGoodsType1.frf"},
    {u"业绩汇总报表(按员工)", "", u"Report/业绩汇总/WorkerCrossReport.fr3"},
    {u"收银综合报表", "", u"Report/TakingDailyByUserID.frf"},
};

QString Quoted(const QString& s) { return QuotedId(s); }

std::vector<TFooterFieldsItem> Footer(std::initializer_list<const char*> aSums, const char* aCount) {
  std::vector<TFooterFieldsItem> items{{4, QStringLiteral("合计:0"), QString::fromLatin1(aCount)}};
  for (const char* f : aSums) items.push_back({1, QString(), QString::fromLatin1(f)});
  return items;
}

std::vector<TFooterFieldsItem> WorkerFooter() {
  return Footer({"f_GoodAmount", "f_GoodMONEY", "f_GoodDeduct", "F_SERVENAMETIMES", "f_serverMONEY", "F_SERVENAMEDEDUCT",
                 "F_SERVETIMES", "f_NOserverMONEY", "F_SERVEDEDUCT", "F_SUPPLEMENT", "F_SUPPLEMENTDEDUCT", "F_TotalDUCT"},
                "F_ShopId");
}

bool IsTaskKind(TPrintModal k) {
  switch (k) {
    case cTakingReport: case cProfitAnalysisReport: case cHandOverReport: case cDestineDailyReport:
    case cShopCheckOut: case cHandOverTotalReport: case cTakingDaily: case cReportByGoodsType:
    case cReportByGoodsType1: case cTakingDailyByUserID:
      return true;
    default:
      return false;
  }
}

}  // namespace

TWorkerSaleReporTForm::TWorkerSaleReporTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("WorkerSaleReporTForm"));
  setWindowTitle(QStringLiteral("员工销售/营业报表"));
  auto make = [](const char* name) { return std::make_unique<TClientDataSet>(QString::fromLatin1(name)); };
  FMain = make("cdsMain");
  FWorker = make("cdsWorker");
  FHeadship = make("cdsHeadship");
  FTaking = make("cdsTaking");
  FConsume = make("cdsConsume");
  FCheckOut = make("cdsCheckOut");
  FStorage = make("cdsStorage");
  FCardChangeAnalyse = make("cdsCardChangeAnalyse");
  FVSupplement = make("cdsVSupplement");
  FVSupplementTotal = make("cdsVSupplementTotal");
  FGoodsSaleStat = make("cdsGoodsSaleStat");
  FConsumeWorker = make("cdsConsumeWorker");
  FConsumeGoods = make("cdsConsumeGoods");
  FConsumeTicket = make("cdsConsumeTicket");
  FTicketDetail = make("cdsTicketDetail");
  FSupplementCardType = make("cdsSupplementCardType");
  FReport = std::make_unique<TReport>();
  BuildControls();
  resize(1000, 700);  // a 1024x768 screen, whatever the bar's width
  FormCreate();
}

TWorkerSaleReporTForm::~TWorkerSaleReporTForm() {
  if (IsSaveGridIni) StoreGridLayout();
  if (frprvw1) frprvw1->SetReport(nullptr);
  if (frxprvw4) frxprvw4->SetReport(nullptr);
  if (FModel) FModel->SetDataSet(nullptr);
}

QString TWorkerSaleReporTForm::KindCaption(TPrintModal aKind) { return QString::fromUtf16(Kinds[aKind].caption); }

void TWorkerSaleReporTForm::FitBarHeight() {
  sbxMain->setFixedHeight(pnlMain->maximumHeight() + sbxMain->horizontalScrollBar()->sizeHint().height());
}

void TWorkerSaleReporTForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  pnlMain = new QWidget(this);
  pnlMain->setObjectName(QStringLiteral("pnlMain"));
  pnlMain->setFixedHeight(89);
  auto* top = new QHBoxLayout(pnlMain);
  grpAfter = new QGroupBox(QStringLiteral("日期"), pnlMain);
  auto* ga = new QHBoxLayout(grpAfter);
  ga->setContentsMargins(4, 2, 4, 2);
  auto editor = [&](QWidget* parent, const char* name) {
    auto* e = new QDateTimeEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(DateTimeDisplay);
    return e;
  };
  dbdtehStart = editor(grpAfter, "dbdtehStart");
  dbdtehEnd = editor(grpAfter, "dbdtehEnd");
  ga->addWidget(dbdtehStart);
  ga->addWidget(dbdtehEnd);
  top->addWidget(grpAfter);
  grpBefor = new QGroupBox(QStringLiteral("上期"), pnlMain);
  auto* gb = new QHBoxLayout(grpBefor);
  gb->setContentsMargins(4, 2, 4, 2);
  dbTimeBeforSatrtDate = editor(grpBefor, "dbTimeBeforSatrtDate");
  dbTimeBeforEndDate = editor(grpBefor, "dbTimeBeforEndDate");
  gb->addWidget(dbTimeBeforSatrtDate);
  gb->addWidget(dbTimeBeforEndDate);
  grpBefor->hide();
  top->addWidget(grpBefor);
  cbYestDateTime = new QComboBox(pnlMain);
  cbYestDateTime->setObjectName(QStringLiteral("cbYestDateTime"));
  top->addWidget(cbYestDateTime);
  auto* col = new QGridLayout();
  lblShop = new QLabel(QStringLiteral("店号"), pnlMain);
  cxccbShop = new TCheckComboBox(pnlMain);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  lblTitle = new QLabel(QStringLiteral("工号"), pnlMain);
  edtWorkerID = new QLineEdit(pnlMain);
  edtWorkerID->setObjectName(QStringLiteral("edtWorkerID"));
  dblcehUser = new QComboBox(pnlMain);
  dblcehUser->setObjectName(QStringLiteral("dblcehUser"));
  dblcehUser->setEditable(true);
  cbbUsers = new TCheckComboBox(pnlMain);
  cbbUsers->setObjectName(QStringLiteral("cbbUsers"));
  lblHeadShip = new QLabel(QStringLiteral("职务"), pnlMain);
  chkHeadShip = new TCheckComboBox(pnlMain);
  chkHeadShip->setObjectName(QStringLiteral("chkHeadShip"));
  lblClientId = new QLabel(QStringLiteral("卡号"), pnlMain);
  edtClientId = new QLineEdit(pnlMain);
  edtClientId->setObjectName(QStringLiteral("edtClientId"));
  col->addWidget(lblShop, 0, 0);
  col->addWidget(cxccbShop, 0, 1);
  col->addWidget(lblTitle, 1, 0);
  col->addWidget(edtWorkerID, 1, 1);
  // The operator boxes of the cashier kinds stand where the technician's id
  // does in the others, right of their caption.
  col->addWidget(dblcehUser, 1, 1);
  col->addWidget(cbbUsers, 1, 1);
  col->addWidget(lblHeadShip, 0, 2);
  col->addWidget(chkHeadShip, 0, 3);
  col->addWidget(lblClientId, 0, 4);
  col->addWidget(edtClientId, 0, 5);
  top->addLayout(col);
  grpWorker = new QGroupBox(pnlMain);
  grpWorker->setObjectName(QStringLiteral("grpWorker"));
  auto* gw = new QVBoxLayout(grpWorker);
  rbWorkerShopid = new QRadioButton(QStringLiteral("当前店员工在所有店业绩"), grpWorker);
  rbWorkerShopid->setToolTip(QStringLiteral("显示当前店的员工在本店及其它店的所有业绩,不包含其它店在当前店有业绩的员工"));
  rbCheckOutShopId = new QRadioButton(QStringLiteral("其他店员工在当前店业绩"), grpWorker);
  rbCheckOutShopId->setToolTip(QStringLiteral("显示当前店所有员工及其它店在当前店有业绩的员工,不包含当前店员工在其它店的业绩"));
  rbWorkerShopid->setChecked(true);
  gw->addWidget(rbWorkerShopid);
  gw->addWidget(rbCheckOutShopId);
  top->addWidget(grpWorker);
  lblReportFile = new QLabel(QStringLiteral("报表样式"), pnlMain);
  cbReportFile = new QComboBox(pnlMain);
  cbReportFile->setObjectName(QStringLiteral("cbReportFile"));
  top->addWidget(lblReportFile);
  top->addWidget(cbReportFile);
  lblWorkerDetialText = new QLabel(QStringLiteral("【项目+表示为加班项目】【类型+ 表示是加钟】"), pnlMain);
  top->addWidget(lblWorkerDetialText);
  top->addStretch();
  // The commands stay in view on a row of their own: the bar above scrolls.
  // The options sit at its left, in view on a 1024-pixel screen too.
  auto* commands = new QHBoxLayout;
  chkDimission = new QCheckBox(QStringLiteral("显示离职员工"), this);
  chkNoYeji = new QCheckBox(QStringLiteral("显示业绩为零的员工"), this);
  cbIsShowZero = new QCheckBox(QStringLiteral("不显示结算金额为零"), this);
  auto* rank = new QWidget(this);
  auto* rl = new QHBoxLayout(rank);
  rl->setContentsMargins(0, 0, 0, 0);
  rbMoney = new QRadioButton(QStringLiteral("按业绩排行"), rank);
  rbDuct = new QRadioButton(QStringLiteral("按提成排行"), rank);
  rbDuct->setChecked(true);
  rl->addWidget(rbMoney);
  rl->addWidget(rbDuct);
  for (QWidget* w : std::initializer_list<QWidget*>{chkDimission, chkNoYeji, cbIsShowZero, rank}) commands->addWidget(w);
  commands->addStretch();
  auto button = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    commands->addWidget(b);
    return b;
  };
  bbtnRefsh = button(QStringLiteral("刷新(&F)"), "bbtnRefsh");
  bbtnPrinter = button(QStringLiteral("打印(&P)"), "bbtnPrinter");
  bbtnDesign = button(QStringLiteral("设计报表&D"), "bbtnDesign");
  bbtnReportAssistant = button(QStringLiteral("报表助手"), "bbtnReportAssistant");
  bbtnReturn = button(QStringLiteral("返回(&R)"), "bbtnReturn");
  // The bar is wider than a 1024-pixel screen: it scrolls, the window fits.
  sbxMain = new QScrollArea(this);
  sbxMain->setObjectName(QStringLiteral("sbxMain"));
  sbxMain->setFrameShape(QFrame::NoFrame);
  sbxMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxMain->setWidgetResizable(true);
  sbxMain->setWidget(pnlMain);
  FitBarHeight();
  root->addWidget(sbxMain);
  root->addLayout(commands);

  cxgrd1 = new QTableView(this);
  cxgrd1->setObjectName(QStringLiteral("cxgrd1"));
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  cxgrd1->setModel(FModel);
  cxgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrd1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrd1->setSortingEnabled(false);
  FFooter = new QLabel(this);
  FFooter->setObjectName(QStringLiteral("lblFooter"));
  // A day with every column summed makes a long line: it wraps rather
  // than widen the window past the screen.
  FFooter->setWordWrap(true);
  frprvw1 = new TReportPreview(this);
  frprvw1->setObjectName(QStringLiteral("frprvw1"));
  frxprvw4 = new TReportPreview(this);
  frxprvw4->setObjectName(QStringLiteral("frxprvw4"));
  root->addWidget(cxgrd1, 1);
  root->addWidget(FFooter);
  root->addWidget(frprvw1, 1);
  root->addWidget(frxprvw4, 1);
  cxgrd1->hide();
  FFooter->hide();
  frxprvw4->hide();

  pmMain = new QMenu(cxgrd1);
  pmMain->addAction(QStringLiteral("导出Excel"), this, &TWorkerSaleReporTForm::ExportToExcel);
  pmMain->addAction(QStringLiteral("全选"), this, &TWorkerSaleReporTForm::SelectAllRows);
  pmMain->addAction(QStringLiteral("复制"), this, &TWorkerSaleReporTForm::CopyRows);
  pmMain->addAction(QStringLiteral("设置"), this, &TWorkerSaleReporTForm::ShowColumnSetup);
  pmMain->addAction(QStringLiteral("还原表格"), this, &TWorkerSaleReporTForm::RestoreGrid);
  // The column chooser: the grid's columns, ticked when visible.
  auto* chooser = new report_grid::TColumnChooser(cxgrd1, this);
  pnlSetup = chooser;
  clbSetup = chooser->clbSetup;
  btnSetupOk = chooser->btnSetupOk;
  btnSetupCancel = chooser->btnSetupCancel;
  root->addWidget(pnlSetup);
  cxgrd1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxgrd1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMain->popup(cxgrd1->viewport()->mapToGlobal(p)); });
  // The grid's sort order goes into the dataset, so the printed report follows it.
  report_grid::SortByHeader(cxgrd1, FModel);
  connect(bbtnRefsh, &QPushButton::clicked, this, [this] {
    IsSelectDB = true;
    LoadReportData(FPrintModal);
  });
  connect(bbtnDesign, &QPushButton::clicked, this, [this] { PrintReport(FPrintModal, true); });
  connect(bbtnPrinter, &QPushButton::clicked, this, [this] {
    if (!frprvw1->isVisible() && !frxprvw4->isVisible()) PrintReport(FPrintModal, false);
    (frxprvw4->isVisible() ? frxprvw4 : frprvw1)->PrintReport();
  });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(bbtnReportAssistant, &QPushButton::clicked, this, &TWorkerSaleReporTForm::OpenReportAssistant);
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] {
    IsSelectDB = true;
    LoadReportData(FPrintModal);
  });
  connect(chkHeadShip, &TCheckComboBox::CheckedChanged, this, [this] { ApplyHeadShipFilter(); });
  connect(cbYestDateTime, QOverload<int>::of(&QComboBox::activated), this,
          [this](int i) { ApplyQuickPeriod(i, TDateTime::Now()); });
  auto limit = [this](bool startChanged) {
    const int days = ShopParameter.ReportLimitDay;
    if (days > 0) LimitDateRange(dbdtehStart, dbdtehEnd, days, startChanged);
  };
  connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this, [limit] { limit(true); });
  connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this, [limit] { limit(false); });
  for (QRadioButton* rb : {rbWorkerShopid, rbCheckOutShopId})
    connect(rb, &QRadioButton::clicked, this, [this] {
      if (FPrintModal == cWorkerDetail || FPrintModal == cWorkerCheckReport) LoadWorkerList();
      IsSelectDB = true;
      LoadReportData(FPrintModal);
    });
  for (QWidget* w : std::initializer_list<QWidget*>{lblShop, cxccbShop, lblTitle, edtWorkerID, dblcehUser, cbbUsers,
                                                    lblClientId, edtClientId, grpWorker, chkDimission, chkNoYeji,
                                                    cbIsShowZero, rbMoney, rbDuct, lblReportFile, cbReportFile,
                                                    lblWorkerDetialText})
    w->hide();
  rank->setVisible(true);
}

void TWorkerSaleReporTForm::FormCreate() {
  IsSelectDB = true;
  IsSaveGridIni = true;
  cxccbShop->setEnabled(HasPopedom(23));
  dbdtehStart->setEnabled(HasPopedom(109));
  dbdtehEnd->setEnabled(HasPopedom(109));
  dblcehUser->setEnabled(HasPopedom(18));
  if (CdsDSSM && CdsDSSM->cdsUser() && CdsDSSM->cdsUser()->Active())
    for (int r = 0; r < CdsDSSM->cdsUser()->RecordCount(); ++r) {
      const QString name =
          CdsDSSM->cdsUser()->ValueAt(r, CdsDSSM->cdsUser()->FieldByName(QStringLiteral("F_USERNAME"))->Index()).toString();
      dblcehUser->addItem(name);
      cbbUsers->AddItem(name, name);
    }
  dblcehUser->setEditText(LoginUserName);
  try {
    TBaseInfoRuleClient info;
    FHeadship->SetData(info.GetAll(2, false, false));
    for (int r = 0; r < FHeadship->RecordCount(); ++r) {
      const QString name = FHeadship->ValueAt(r, FHeadship->FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
      chkHeadShip->AddItem(name, name);
    }
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWorkerSaleReporTForm.LoadHeadShips - ") + QString::fromUtf8(e.what()));
  }
  if (HasPopedom(109))
    cbYestDateTime->addItems({QStringLiteral("当日"), QStringLiteral("昨日"), QStringLiteral("本月")});
  else if (HasPopedom(222))
    cbYestDateTime->addItems({QStringLiteral("当日"), QStringLiteral("昨日")});
  else
    cbYestDateTime->setEnabled(false);
  cbYestDateTime->setCurrentIndex(0);
  report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  FillShopCheckCombo(cxccbShop);
  // The shop shows whole: the bar scrolls rather than cut it.
  cxccbShop->setMinimumWidth(cxccbShop->sizeHint().width());
  GridIniFile.clear();
}

void TWorkerSaleReporTForm::ApplyQuickPeriod(int aIndex, TDateTime aNow) {
  report_period::Apply(dbdtehStart, dbdtehEnd, aIndex, BusinessStartTime(), BusinessEndTime(), aNow);
}

void TWorkerSaleReporTForm::ShowWorkerOptions() {
  grpWorker->setVisible(HasPopedom(23));
  if (grpWorker->isHidden()) {
    if (SystemParameter.WorkerBalanceType != 0)
      rbCheckOutShopId->setChecked(true);
    else
      rbWorkerShopid->setChecked(true);
  }
  chkDimission->show();
  chkNoYeji->show();
  if (CurrentShopID.isEmpty()) grpWorker->hide();
}

void TWorkerSaleReporTForm::SetPrintModal(TPrintModal aValue) {
  FPrintModal = aValue;
  const TPrintModal k = aValue;
  setWindowTitle(KindCaption(k));
  const bool t = k == cReportByWorker || k == cReportByDate || k == cTotalReport || k == cWorkerDetail ||
                 k == cWorkerPayReport || (k >= cWorkerOrder && k <= cWorkerOrderSupplement) ||
                 k == cWorkerCheckReport || k == cWorkerCrossReport;
  const bool w = t && !(k >= cWorkerOrder && k <= cWorkerOrderSupplement);
  const bool s = !w && k != cHandOverReport && k != cHandOverTotalReport && k != cTakingDailyByUserID;
  const bool j = k == cReportByWorker || k == cReportByDate || (k >= cTakingReport && k <= cDestineDailyReport) ||
                 k == cClientCallIn || k == cClientOnDayConsume || k == cClientPercentage || k == cShopCheckOut ||
                 k == cHandOverTotalReport || k == cTakingDaily || k == cReportByGoodsType ||
                 k == cReportByGoodsType1 || k == cWorkerCrossReport || k == cTakingDailyByUserID;
  const bool h = (k >= cTakingReport && k <= cDestineDailyReport) || k == cClientCallIn || k == cClientOnDayConsume ||
                 k == cHandOverTotalReport || k == cTakingDaily || k == cReportByGoodsType || k == cReportByGoodsType1 ||
                 k == cTakingDailyByUserID;
  if (t) ShowWorkerOptions();
  if (w) {
    edtWorkerID->show();
    lblTitle->show();
    lblTitle->setText(QStringLiteral("工 号"));
  }
  if (w || s) {
    lblShop->show();
    cxccbShop->show();
  }
  lblHeadShip->setVisible(!j);
  chkHeadShip->setVisible(!j);
  const TDateTime today = TDateTime::Date();
  auto setText = [](QDateTimeEdit* e, TDateTime day, const char* time) {
    e->setDateTime(TDateTime::StrToDateTime(day.toDateString() + u' ' + QString::fromLatin1(time)).toQDateTime());
  };
  switch (k) {
    case cHandOverReport:
    case cTakingDailyByUserID:
      lblTitle->show();
      lblTitle->setText(QStringLiteral("操作员"));
      dblcehUser->show();
      if (k == cHandOverReport) cxccbShop->show();
      break;
    case cHandOverTotalReport:
      lblTitle->show();
      lblTitle->setText(QStringLiteral("操作员"));
      cbbUsers->show();
      break;
    case cWorkerDetail:
    case cWorkerCheckReport:
      lblWorkerDetialText->show();
      LoadWorkerList();
      break;
    case cClientCallIn:
      lblClientId->show();
      edtClientId->show();
      lblTitle->clear();
      setText(dbdtehStart, today.IncDay(-15), "00:00:00");
      setText(dbdtehEnd, today, "23:59:59");
      break;
    case cClientOnDayConsume:
      lblClientId->show();
      edtClientId->show();
      break;
    case cClientPercentage:
      grpBefor->show();
      setText(dbTimeBeforSatrtDate, today.IncDay(-13), "00:00:00");
      setText(dbTimeBeforEndDate, today.IncDay(-7), "23:59:59");
      setText(dbdtehStart, today.IncDay(-6), "00:00:00");
      setText(dbdtehEnd, today, "23:59:59");
      grpAfter->setTitle(QStringLiteral("本期"));
      break;
    case cWorkerOrder:
      lblTitle->show();
      lblTitle->clear();
      break;
    case cWorkerOrderGood:
    case cWorkerOrderService:
    case cWorkerOrderNoService:
    case cWorkerOrderSupplement:
      rbMoney->show();
      rbDuct->show();
      lblTitle->show();
      lblTitle->clear();
      break;
    case cShopCheckOut:
      cbIsShowZero->show();
      break;
    case cReportByGoodsType:
    case cReportByGoodsType1:
      IsCanSeeAllUserReport = HasPopedom(18);
      break;
    case cWorkerCrossReport: {
      lblReportFile->show();
      cbReportFile->show();
      const QDir dir(WexoAppFile(QStringLiteral("Report/业绩汇总")));
      QStringList files = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
      files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
      files.sort();
      cbReportFile->addItems(files);
      cbReportFile->setCurrentIndex(files.isEmpty() ? -1 : 0);
      break;
    }
    default:
      break;
  }
  // The designed height, or what the kind's controls need when more: none
  // is squeezed. The layouts still hold the sizes from before the kind's
  // controls were shown and hidden.
  for (QLayout* l : pnlMain->findChildren<QLayout*>()) l->invalidate();
  pnlMain->setFixedHeight(std::max(h ? 89 / 2 + 20 : 89, pnlMain->layout()->minimumSize().height()));
  FitBarHeight();
  if (*Kinds[k].layout) GridIniFile = WexoAppFile(QString::fromLatin1(Kinds[k].layout));
  UpdateCaption();
  setWindowTitle(KindCaption(k) + windowTitle().mid(windowTitle().indexOf(KindCaption(k)) + KindCaption(k).size()));
  LoadReportData(k);
}

QString TWorkerSaleReporTForm::ShopList() const { return TAppInfo::GetShopID(cxccbShop); }

int TWorkerSaleReporTForm::ShopCount() const {
  int n = 0;
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) ++n;
  return n;
}

QString TWorkerSaleReporTForm::GetShopCaption() const {
  QStringList names;
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) names << cxccbShop->Description(i);
  return names.isEmpty() ? QStringLiteral("全部店") : names.join(u',') + QStringLiteral("店");
}

bool TWorkerSaleReporTForm::SelectModel() const {
  return !CurrentShopID.isEmpty() && ShopCount() == 1 ? rbWorkerShopid->isChecked() : true;
}

QString TWorkerSaleReporTForm::SkipNum() const {
  return HasPopedom(108) ? QString() : QString::number(ShopParameter.SkipNum);
}

void TWorkerSaleReporTForm::LoadWorkerList() {
  FWorker->Close();
  TWorkerRuleClient workers;
  FWorker->SetData(workers.GetByShopID(rbWorkerShopid->isChecked() ? ShopList() : QString()));
}

QString TWorkerSaleReporTForm::GetWorkerIds() {
  if (!edtWorkerID->text().isEmpty()) return edtWorkerID->text();
  if (!FWorker->Active()) return QString();
  if (!chkDimission->isChecked())
    FWorker->SetFilter(QStringLiteral("F_STATE <> ") + Quoted(QStringLiteral("离职")));
  FWorker->SetFiltered(!chkDimission->isChecked());
  const QString ids = TWorkerReportRule::GetWorkerIdList(FWorker.get());
  FWorker->SetFiltered(false);
  return ids;
}

void TWorkerSaleReporTForm::AddSortIndex(TClientDataSet* aDataSet, const QString& aFields, const QString& aDescFields) {
  report_grid::AddSortIndex(aDataSet, aFields, aDescFields);
}

void TWorkerSaleReporTForm::LoadReportData(TPrintModal aKind) {
  IsSelectDB = true;
  FScaled = false;
  const TDateTime start = TDateTime::fromQDateTime(dbdtehStart->dateTime());
  const TDateTime end = TDateTime::fromQDateTime(dbdtehEnd->dateTime());
  const QString startText = dbdtehStart->text(), endText = dbdtehEnd->text();
  const QString shops = ShopList();
  const bool attendance = ShopParameter.AttendanceMode;
  const bool dimission = chkDimission->isChecked(), noYeji = chkNoYeji->isChecked();
  TClientDataSet* m = FMain.get();
  // A job-title filter of the last load must not narrow this one's rows.
  m->SetFiltered(false);
  m->SetFilter(QString());
  FLoadFilter.clear();
  if (IsTaskKind(aKind)) {
    const QString bs = BusinessStartTime(), be = BusinessEndTime();
    const QString user = aKind == cTakingDailyByUserID || aKind == cHandOverReport
                             ? (FHandOverUser.isEmpty() ? dblcehUser->currentText() : FHandOverUser)
                             : QString();
    const bool one = ShopCount() == 1;
    const QString skip = SkipNum();
    const bool bank = ShopParameter.IsFilteredBankBusinessData;
    switch (aKind) {
      case cHandOverReport: {
        // The counts go to a block the window and the task share, so a
        // window closed while the task runs is not written to.
        FCounts = std::make_shared<THandOverCounts>();
        const std::shared_ptr<THandOverCounts> counts = FCounts;
        StartTask(QStringLiteral("LoadHandOverDataSource"), [=](TTaskContext& t) {
          const QString oneUser = one ? user : QString();
          {
            TBusinessReportRuleClient client;
            const Variant data = one ? client.GetBusinessReport(start, end, bs, be, shops, user, skip, true, false, bank)
                                     : client.GetBusinessReport(start, end, bs, be, shops, QString(), QString(), true, true, false);
            t.Comm(121, data.toBytes());
            t.Comm(122, client.GetConsumeAnalyse(start, end, bs, be, shops, oneUser, true, true).toBytes());
          }
          {
            TSupplementRuleClient client;
            t.Comm(123, client.GetSupplementAnalyse(startText, endText, shops, oneUser).toBytes());
            t.Comm(124, client.GetCardChangeAnalyse(startText, endText, shops, oneUser).toBytes());
          }
          {
            TStorageRuleClient client;
            t.Comm(125, client.GetStorageAnalyse(start.FormatDateTime(QStringLiteral("yyyy-mm-dd")),
                                                 end.FormatDateTime(QStringLiteral("yyyy-mm-dd")), shops)
                            .toBytes());
          }
          {
            TReceiveRuleClient client;
            t.Comm(126, client.GetRecByCheckOut(startText, endText, shops).toBytes());
          }
          {
            TSupplementRuleClient client;
            t.Comm(127, client.GetVByModifyByDate(startText, endText, shops).toBytes());
            counts->UnSupplement = client.GetUnSupplementCount(startText, endText, shops);
            t.Comm(136, client.GetVSupplementByDateAndUserId(startText, endText, shops, user).toBytes());
          }
          {
            TCheckOutRuleClient client;
            counts->ReCheckout = client.GetReCheckoutCount(startText, endText, shops);
            counts->DelCheckout = client.GetDeleteCheckoutCount(startText, endText, shops);
          }
          {
            TConsumeRuleClient client;
            t.Comm(153, client.GetGoodsSaleStatByUserId(startText, endText, shops, user).toBytes());
            t.Comm(154, client.GetConsumeTicketByUserId(startText, endText, shops, user).toBytes());
          }
          t.Comm(128, QStringLiteral("MSG_WorkerSale_HandOver_Finish"));
        });
        break;
      }
      case cTakingReport:
      case cProfitAnalysisReport:
      case cDestineDailyReport:
        StartTask(QStringLiteral("LoadTakingDataSource"), [=](TTaskContext& t) {
          TBusinessReportRuleClient client;
          const Variant data = one ? client.GetBusinessReport(start, end, bs, be, shops, user, skip, true, false, bank)
                                   : client.GetBusinessReport(start, end, bs, be, shops, QString(), QString(), true, true, false);
          t.Comm(120, data.toBytes());
        });
        break;
      case cShopCheckOut:
        StartTask(QStringLiteral("LoadShopCheckOutDataSource"), [=](TTaskContext& t) {
          TBusinessReportRuleClient client;
          t.Comm(132, client.GetShopCheckOutReport(startText, endText).toBytes());
        });
        break;
      case cHandOverTotalReport: {
        // Empty pieces of the operator list are skipped: an empty operator
        // would ask for every operator's takings once more.
        QStringList users;
        for (int i = 0; i < cbbUsers->ItemCount(); ++i)
          if (cbbUsers->Checked(i) && !cbbUsers->ShortDescription(i).trimmed().isEmpty()) users << cbbUsers->ShortDescription(i);
        StartTask(QStringLiteral("LoadHandOverToTalDataSource"), [=](TTaskContext& t) {
          t.Comm(131, QStringLiteral("MSG_WorkerSale_HandOverToTalData_Start"));
          TBusinessReportRuleClient client;
          for (const QString& u : users)
            t.Comm(129, client.GetBusinessReport(start, end, bs, be, shops, u, QString(), true, true, false).toBytes());
          t.Comm(130, QStringLiteral("MSG_WorkerSale_HandOverToTalData_Finish"));
        });
        break;
      }
      case cReportByGoodsType:
      case cReportByGoodsType1: {
        const bool all = IsCanSeeAllUserReport;
        const QString login = LoginUserName;
        StartTask(QStringLiteral("LoadReportByGoodsDataSource"), [=](TTaskContext& t) {
          TBusinessReportRuleClient client;
          t.Comm(143, client.GetReportForGoodsType(startText, endText, shops, login, all).toBytes());
        });
        break;
      }
      case cTakingDaily: {
        const bool byCheckout = ShopParameter.IsGoodsSaleReportUseCheckOutTime;
        StartTask(QStringLiteral("LoadTakingDailyDataSource"), [=](TTaskContext& t) {
          TWexoLogger::Info(QStringLiteral("RunRefeshTakingDailyData start"));
          {
            TBusinessReportRuleClient client;
            t.Comm(133, client.GetBusinessReport(start, end, bs, be, shops, QString(), QString(), true, true, false).toBytes());
            t.Comm(134, client.GetConsumeAnalyse(start, end, bs, be, shops, QString(), true, true).toBytes());
          }
          {
            TConsumeRuleClient client;
            const QString s1 = start.toString(), e1 = end.toString();
            t.Comm(135, (byCheckout ? client.GetGoodsSaleStatA(s1, e1, shops, 0) : client.GetGoodsSaleStat(s1, e1, shops, false, 0))
                            .toBytes());
          }
          {
            TSupplementRuleClient client;
            t.Comm(136, client.GetVSupplementByDate(startText, endText, shops).toBytes());
            t.Comm(137, client.GetSupplementAnalyse(startText, endText, shops, QString()).toBytes());
            t.Comm(138, client.GetCardChangeAnalyse(startText, endText, shops, QString()).toBytes());
            t.Comm(141, client.GetVByModifyByDate(startText, endText, shops).toBytes());
            t.Comm(160, client.GetSupplementCardType(startText, endText, shops, QString()).toBytes());
          }
          {
            TStorageRuleClient client;
            t.Comm(139, client.GetStorageAnalyse(start.FormatDateTime(QStringLiteral("yyyy-mm-dd")),
                                                 end.FormatDateTime(QStringLiteral("yyyy-mm-dd")), shops)
                            .toBytes());
          }
          {
            TReceiveRuleClient client;
            t.Comm(140, client.GetRecByCheckOut(startText, endText, shops).toBytes());
          }
          {
            TTicketRuleClient client;
            t.Comm(157, client.GetCheckoutTicketDetailReport(startText, endText, shops, QString()).toBytes());
          }
          TWexoLogger::Info(QStringLiteral("RunRefeshTakingDailyData end"));
          t.Comm(142, QStringLiteral("MSG_WorkerSale_TakingDailyData_Finish"));
        });
        break;
      }
      default:
      {
        // Kind 24.
        const int clockCheck = ShopParameter.JiShiChaZhongShiJian;
        StartTask(QStringLiteral("LoadTakingDailyByUserIDDataSource"), [=](TTaskContext& t) {
          {
            TBusinessReportRuleClient client;
            t.Comm(144, client.GetBusinessReport(start, end, bs, be, shops, user, QString(), true, false, false).toBytes());
            t.Comm(145, client.GetConsumeAnalyse(start, end, bs, be, shops, user, true, true).toBytes());
            t.Comm(146, client.GetWorkerDeductReport(startText, endText, bs, be, shops, QString(), true, true, attendance,
                                                     user, clockCheck, false, false, true)
                            .toBytes());
          }
          {
            TSupplementRuleClient client;
            t.Comm(147, client.GetSupplementAnalyse(startText, endText, shops, user).toBytes());
            t.Comm(148, client.GetCardChangeAnalyse(startText, endText, shops, user).toBytes());
          }
          t.Comm(149, QStringLiteral("MSG_WorkerSale_TakingDailyByUserIDData_Finish"));
        });
        break;
      }
    }
    return;
  }
  const QString bs = BusinessStartTime(), be = BusinessEndTime();
  switch (aKind) {
    case cReportByWorker:
    case cReportByDate:
      TWorkerReportRule::GetWorkerSale(start, end, bs, be, shops, edtWorkerID->text(), attendance, m,
                                       aKind == cReportByWorker ? QStringLiteral("F_WORKERID;F_DATE")
                                                                : QStringLiteral("F_DATE;F_WORKERID"),
                                       dimission, noYeji, SelectModel(), IsSelectDB);
      break;
    case cWorkerCrossReport:
      TWorkerReportRule::GetWorkerSaleForCrossReport(start, end, bs, be, shops, edtWorkerID->text(), attendance, m,
                                                     QStringLiteral("F_WORKERID;F_DATE"), dimission, noYeji,
                                                     SelectModel(), IsSelectDB);
      break;
    case cTotalReport:
    case cWorkerOrder:
    case cWorkerOrderGood:
    case cWorkerOrderService:
    case cWorkerOrderNoService:
    case cWorkerOrderSupplement:
      TWorkerReportRule::GetWorkerSaleTotal(dimission, noYeji, startText, endText, bs, be, shops,
                                            aKind == cTotalReport ? edtWorkerID->text() : QString(), m, QString(),
                                            SelectModel(), IsSelectDB);
      if (aKind >= cWorkerOrderGood) {
        static const char* perf[] = {"f_GoodMONEY", "f_serverMONEY", "f_NOserverMONEY", "F_SUPPLEMENT"};
        static const char* duct[] = {"f_GoodDeduct", "F_SERVENAMEDEDUCT", "F_SERVEDEDUCT", "F_SUPPLEMENTDEDUCT"};
        const int i = aKind - cWorkerOrderGood;
        const QString fields = QStringLiteral("F_HEADSHIPNAME;") + QString::fromLatin1(rbMoney->isChecked() ? perf[i] : duct[i]);
        AddSortIndex(m, fields, fields);
      }
      break;
    case cWorkerPayReport:
      TWorkerReportRule::GetWorkerSalePay(startText, endText, bs, be, shops, edtWorkerID->text(), attendance, m,
                                          QStringLiteral("F_WORKERID"), dimission, noYeji, SelectModel(), IsSelectDB);
      break;
    case cWorkerDetail:
    case cWorkerCheckReport:
      TWorkerReportRule::GetWorkerDetail(startText, endText, bs, be, shops, GetWorkerIds(), m, noYeji,
                                         rbWorkerShopid->isChecked(), IsSelectDB);
      AddSortIndex(m, QStringLiteral("F_WORKERID;F_type;f_isnamed"),
                   aKind == cWorkerCheckReport ? QStringLiteral("F_WORKERID;F_type;f_isnamed") : QString());
      break;
    case cClientCallIn:
    case cClientPercentage:
      if (startText.isEmpty() || endText.isEmpty() ||
          (aKind == cClientPercentage && (dbTimeBeforSatrtDate->text().isEmpty() || dbTimeBeforEndDate->text().isEmpty()))) {
        AppMessageBox(aKind == cClientCallIn ? QStringLiteral("开始时间！结束时间要输入") : QStringLiteral("原时间和对比时间不能为空"),
                      Caption, MB::OK | MB::ICONINFORMATION);
        return;
      }
      if (aKind == cClientCallIn)
        TClientReportRule::GetClientCallIn(startText, endText, shops, edtClientId->text(), m);
      else
        TClientReportRule::GetClientSupplePercentage(dbTimeBeforSatrtDate->text(), dbTimeBeforEndDate->text(), startText,
                                                     endText, shops, m);
      break;
    case cClientOnDayConsume:
      TClientReportRule::GetClientOnDayConsume(startText, endText, edtClientId->text(), shops, m);
      break;
    default:
      break;
  }
  // The technicians and the performance the engines chose; the job titles
  // narrow it further.
  FLoadFilter = m->Filtered() ? m->Filter() : QString();
  Present();
}

void TWorkerSaleReporTForm::Present() {
  switch (FPrintModal) {
    case cTotalReport:
    case cWorkerOrder:
      ShowGridData(WorkerFooter());
      break;
    case cWorkerDetail:
      ShowGridData(Footer({"F_MONEY", "F_DEDUCT", "F_AMOUNT"}, "F_id"));
      break;
    case cClientCallIn:
      ShowGridData(Footer({"F_SUMCONSUME", "F_SUMREBATEMONEY", "F_SUMODDMENT", "F_SUMGATHERING", "F_SUMTICKET"}, "F_CLIENTID"));
      break;
    case cClientOnDayConsume:
      ShowGridData(Footer({"f_money", "f_reayMoney", "F_ADDSUPPLEMENTMONEY", "F_ADDFACTSUPPLEMENTMONEY"}, "f_datetime"));
      break;
    default:
      ShowReportData(FPrintModal);
      break;
  }
  ApplyHeadShipFilter();
}

void TWorkerSaleReporTForm::ShowGridData(const std::vector<TFooterFieldsItem>& aFooter) {
  frprvw1->hide();
  frxprvw4->hide();
  cxgrd1->show();
  FFooter->show();
  FFooterItems = aFooter;
  FModel->SetDataSet(FMain.get());
  RestoreGridLayout();
  // Columns the layout leaves at the standard width show their texts whole.
  report_grid::FitColumns(cxgrd1, FModel);
  UpdateFooter();
}

QString TWorkerSaleReporTForm::FooterText(const QString& aFieldName) const {
  if (!FMain->Active() || !FMain->FindField(aFieldName)) return QString();
  for (const TFooterFieldsItem& item : FFooterItems) {
    if (item.FFieldName.compare(aFieldName, Qt::CaseInsensitive) != 0) continue;
    if (item.FKindType == 4) return Currency(FMain->RecordCount()).format(item.FFormatStr);
    const Variant v = FMain->Aggregate(QStringLiteral("SUM(%1)").arg(item.FFieldName));
    if (v.isEmptyOrNull()) return QString();
    if (v.type() == TVarType::Int64 || v.type() == TVarType::Integer) return QString::number(v.toInt64());
    return item.FFormatStr.isEmpty() ? v.toCurrency().toFixed(2) : v.toCurrency().format(item.FFormatStr);
  }
  return QString();
}

void TWorkerSaleReporTForm::UpdateFooter() {
  QStringList parts;
  for (const TFooterFieldsItem& item : FFooterItems) {
    const QString text = FooterText(item.FFieldName);
    if (text.isEmpty()) continue;
    TField* f = FMain->FindField(item.FFieldName);
    parts << (item.FKindType == 4 ? text : f->DisplayLabel() + u' ' + text);
  }
  FFooter->setText(parts.join(QStringLiteral("    ")));
}

void TWorkerSaleReporTForm::ShowReportData(TPrintModal aKind) {
  cxgrd1->hide();
  FFooter->hide();
  const bool newer = aKind == cWorkerCrossReport ||
                     (aKind == cWorkerCheckReport && QFile::exists(WexoAppFile(QStringLiteral("Report/WorkerCheck.fr3"))));
  frprvw1->setVisible(!newer);
  frxprvw4->setVisible(newer);
  PrintReport(aKind, false);
}

void TWorkerSaleReporTForm::ApplyTakingsScaling() {
  // Once per load: a second build or the designer must not scale again.
  if (FScaled || !FMain->Active()) return;
  FScaled = true;
  const Currency f = Currency(ShopParameter.BusinessPercentage) / 100;
  if (f == Currency(1)) return;
  const char* fields[] = {"F_SERVESUM", "F_GOODSSUM", "F_CONSUME", "F_NORMAL", "F_OtherCheckOut", "F_TICKET", "F_ODDMENT", "F_REBATEMONEY"};
  for (FMain->First(); !FMain->Eof(); FMain->Next()) {
    FMain->Edit();
    for (const char* name : fields)
      if (TField* fld = FMain->FindField(QString::fromLatin1(name)); fld && !fld->IsNull())
        fld->SetAsCurrency(fld->AsCurrency() * f);
    FMain->Post();
  }
}

QString TWorkerSaleReporTForm::TemplateFile() const {
  const TPrintModal k = FPrintModal;
  if (k == cTakingReport) {
    if (ShopCount() != 1 && !CurrentShopID.isEmpty()) return QStringLiteral("Report/TakingReportAll.frf");
    return HasPopedom(108) ? QStringLiteral("Report/TakingReport.frf") : QStringLiteral("Report/TakingReportByPercentage.frf");
  }
  if (k == cWorkerCheckReport && QFile::exists(WexoAppFile(QStringLiteral("Report/WorkerCheck.fr3"))))
    return QStringLiteral("Report/WorkerCheck.fr3");
  if (k == cWorkerCrossReport)
    return QStringLiteral("Report/业绩汇总/") +
           (cbReportFile->currentText().isEmpty() ? QStringLiteral("WorkerCrossReport.fr3") : cbReportFile->currentText());
  return QString::fromUtf16(Kinds[k].templ);
}

void TWorkerSaleReporTForm::PrintReport(TPrintModal aKind, bool aDesign) {
  const QString file = TemplateFile();
  if (aKind == cTakingReport && file.endsWith(QStringLiteral("ByPercentage.frf"))) ApplyTakingsScaling();
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(file));
  const bool newer = file.endsWith(QStringLiteral(".fr3"));
  // The daily kinds print the takings (cdsTaking, messages 133 and 144) as
  // their main data; cdsMain holds their recharges by pay type.
  const bool daily = aKind == cTakingDaily || aKind == cTakingDailyByUserID;
  FReport->BindDataSet(newer ? (aKind == cWorkerCheckReport ? QStringLiteral("cdsMain") : QStringLiteral("frxDBDataset1"))
                             : QStringLiteral("frDBDataSet1"),
                       daily && FTaking->Active() ? FTaking.get() : FMain.get());
  if (daily) FReport->BindDataSet(QStringLiteral("frDBDataSetMain"), FMain.get());
  const std::pair<const char*, TClientDataSet*> others[] = {
      {"frDBDataSet2", FVSupplement.get()}, {"frDBDataSetSupplementTotal", FVSupplementTotal.get()},
      {"frDBDataSetGoodsSaleStat", FGoodsSaleStat.get()}, {"frDBDataSetcdsConsumeGoods", FConsumeGoods.get()},
      {"frDBDataSetConsumeTicket", FConsumeTicket.get()}, {"frDBDataSetTicketDetail", FTicketDetail.get()},
      {"frDBDataSetcdsSupplementCardType", FSupplementCardType.get()}};
  for (const auto& [name, ds] : others)
    if (ds->Active()) FReport->BindDataSet(QString::fromLatin1(name), ds);
  auto fill = [&](const char* object, const QString& value) {
    const QString name = QString::fromLatin1(object);
    if (FReport->HasMemo(name)) FReport->SetMemoFirstLine(name, value);
  };
  const QString s = dbdtehStart->text(), e = dbdtehEnd->text();
  switch (aKind) {
    case cTotalReport: fill("MemoBetweenDate", s + u'~' + e); break;
    case cTakingReport:
      fill("StartDate", s);
      fill("EndDate", e);
      if (!cxccbShop->CheckedText().isEmpty()) fill("ShopID", GetShopCaption());
      break;
    case cHandOverReport:
      fill("mmUserID", dblcehUser->currentText());
      fill("ImprestMoney", HandOverPettyCash().toFixed(2));
      fill("StartDate", s);
      fill("EndDate", e);
      break;
    case cWorkerPayReport:
      fill("MemoBetweenDate", s + u'~' + e);
      if (!cxccbShop->CheckedText().isEmpty()) fill("ShopID", GetShopCaption());
      break;
    case cClientPercentage:
      fill("BeforStartDate", dbTimeBeforSatrtDate->text());
      fill("beforEndDate", dbTimeBeforEndDate->text());
      [[fallthrough]];
    case cClientCallIn:
    case cClientOnDayConsume:
    case cTakingDaily:
      fill("StartDate", s);
      fill("EndDate", e);
      fill("ShopId", GetShopCaption());
      break;
    case cWorkerOrder: case cWorkerOrderGood: case cWorkerOrderService: case cWorkerOrderNoService:
    case cWorkerOrderSupplement:
      fill("MemoBetweenDate", s + u'~' + e);
      fill("ShopId", GetShopCaption());
      break;
    case cTakingDailyByUserID:
      fill("mmUserID", dblcehUser->currentText());
      [[fallthrough]];
    case cWorkerDetail: case cShopCheckOut: case cHandOverTotalReport: case cWorkerCheckReport: case cWorkerCrossReport:
      fill("StartDate", s);
      fill("EndDate", e);
      break;
    default:
      break;
  }
  TWexoLogger::Info(QStringLiteral("TWorkerSaleReporTForm.PrintReport ") + file);
  if (aDesign) {
    TReportDesignerForm::Design(*FReport, this);
  } else {
    TReportPreview* preview = file.endsWith(QStringLiteral(".fr3")) ? frxprvw4 : frprvw1;
    preview->SetReport(FReport.get());
    preview->PrepareAndShow();
  }
  QDir::setCurrent(WexoAppPath());
}

void TWorkerSaleReporTForm::ApplyHeadShipFilter() {
  if (!FMain->Active()) return;
  const QString text = chkHeadShip->CheckedText();
  QString headship;
  if (FMain->FindField(QStringLiteral("F_HeadshipName")) && !text.isEmpty()) {
    const QStringList pieces = text.split(u';');
    if (pieces.size() == 1) {
      headship = QStringLiteral("F_HeadshipName = ") + Quoted(text);
    } else {
      for (const QString& p : pieces) {
        if (p.trimmed().isEmpty()) continue;
        if (!headship.isEmpty()) headship += QStringLiteral(" OR ");
        headship += QStringLiteral("(F_HeadshipName = ") + Quoted(p.trimmed()) + u')';
      }
    }
  }
  QString filter = FLoadFilter;
  if (!headship.isEmpty())
    filter = filter.isEmpty() ? headship : u'(' + filter + QStringLiteral(") AND (") + headship + u')';
  const bool changed = filter != (FMain->Filtered() ? FMain->Filter() : QString());
  FMain->SetFiltered(false);
  FMain->SetFilter(filter);
  FMain->SetFiltered(!filter.isEmpty());
  if (!cxgrd1->isHidden())
    UpdateFooter();
  else if (changed)
    ShowReportData(FPrintModal);
}

void TWorkerSaleReporTForm::RestoreGridLayout() { report_grid::RestoreLayout(GridIniFile, cxgrd1, FModel, true); }

void TWorkerSaleReporTForm::StoreGridLayout() {
  if (!FModel || cxgrd1->isHidden()) return;
  report_grid::StoreLayout(GridIniFile, cxgrd1, FModel, true);
}

void TWorkerSaleReporTForm::ShowColumnSetup() { static_cast<report_grid::TColumnChooser*>(pnlSetup)->ShowColumns(); }

void TWorkerSaleReporTForm::OpenReportAssistant() {
  const bool created = TReportAssistantForm::Existing() == nullptr;
  TReportAssistantForm* a = TReportAssistantForm::Instance(this);
  if (created) {
    const std::pair<const char*, TClientDataSet*> sets[] = {
        {"cdsMain", FMain.get()}, {"cdsCheckOut", FCheckOut.get()}, {"cdsTaking", FTaking.get()},
        {"cdsConsume", FConsume.get()}, {"cdsGoodsSaleStat", FGoodsSaleStat.get()},
        {"cdsVSupplementTotal", FVSupplementTotal.get()}, {"cdsStorage", FStorage.get()},
        {"cdsCardChangeAnalyse", FCardChangeAnalyse.get()}, {"cdsVSupplement", FVSupplement.get()},
        {"cdsConsumeWorker", FConsumeWorker.get()}};
    for (const auto& [name, ds] : sets)
      if (ds->Active()) a->AddCds(ds, QString::fromLatin1(name));
  }
  a->show();
}

void TWorkerSaleReporTForm::RestoreGrid() {
  if (!report_grid::AskRestore(GridIniFile)) return;
  IsSaveGridIni = false;
  close();
}

void TWorkerSaleReporTForm::SelectAllRows() { cxgrd1->selectAll(); }

void TWorkerSaleReporTForm::CopyRows() { report_grid::CopyRows(cxgrd1, FModel); }

void TWorkerSaleReporTForm::ExportToExcel() {
  report_grid::ExportToExcel(this, cxgrd1, FModel, windowTitle() + QStringLiteral(".xls"));
}

void TWorkerSaleReporTForm::LoadDataSet(TClientDataSet* aDataSet, const QVariant& aData) {
  aDataSet->DisableControls();
  aDataSet->Close();
  aDataSet->SetData(Variant(aData.toByteArray()));
  aDataSet->EnableControls();
}

TClientDataSet* TWorkerSaleReporTForm::TaskDataSet(int aMsgID) const {
  switch (aMsgID) {
    case 120: case 121: case 128: case 132: case 137: case 147: return FMain.get();
    case 122: case 134: case 145: return FConsume.get();
    case 123: case 133: case 144: return FTaking.get();
    case 124: case 138: case 148: return FCardChangeAnalyse.get();
    case 125: case 139: return FStorage.get();
    case 126: case 140: return FCheckOut.get();
    case 127: case 141: return FVSupplement.get();
    case 136: return FVSupplementTotal.get();
    case 146: return FConsumeWorker.get();
    case 153: return FConsumeGoods.get();
    case 154: return FConsumeTicket.get();
    case 157: return FTicketDetail.get();
    case 160: return FSupplementCardType.get();
    default: return nullptr;
  }
}

void TWorkerSaleReporTForm::StartTask(const QString& aName, std::function<void(TTaskContext&)> aBody) {
  bbtnRefsh->setEnabled(false);
  DataLoadShow();
  const QString name = aName;
  RunBaseTask(aName, [aBody = std::move(aBody), name](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      aBody(t);
    } catch (const std::exception& e) {
      t.Comm(999, QStringLiteral("TWorkerSaleReporTForm.") + name + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TWorkerSaleReporTForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  const QString byShop = ShopCount() != 1 && !CurrentShopID.isEmpty() ? QStringLiteral("F_SHOPID;F_DATE") : QStringLiteral("F_DATE");
  switch (aMsgID) {
    case 997: bbtnRefsh->setEnabled(true); DataLoadHide(); return;
    case 998: bbtnRefsh->setEnabled(false); return;
    case 999: return;
    case 120:
      LoadDataSet(FMain.get(), aData);
      if (FMain->FindField(QStringLiteral("F_DATE"))) FMain->SetIndexFieldNames(byShop);
      if (!FIsAutoSendSMS) {
        Present();
      } else {
        // The daily job: the SMS without asking, then the window closes.
        HandOverSMS(true);
        close();
      }
      return;
    case 128:
      if (FMain->FindField(QStringLiteral("F_DATE"))) FMain->SetIndexFieldNames(byShop);
      Present();
      if (FHandOverPending) {
        // HandOver: the window closes once the report is shown; its closing
        // steps offer the SMS and ask whether to exit.
        FHandOverPending = false;
        close();
      }
      return;
    case 129:
      if (!FMain->Active()) {
        LoadDataSet(FMain.get(), aData);
      } else {
        TClientDataSet more;
        more.SetData(Variant(aData.toByteArray()));
        for (more.First(); !more.Eof(); more.Next()) {
          FMain->Append();
          for (TField* f : more.FieldList())
            if (TField* to = FMain->FindField(f->FieldName())) to->SetAsVariant(f->AsVariant());
          FMain->Post();
        }
      }
      return;
    case 130: Present(); return;
    case 131: FMain->Close(); return;
    case 132: {
      LoadDataSet(FMain.get(), aData);
      if (HasPopedom(23)) {
        const QString list = ShopList();
        if (!list.isEmpty()) {
          FMain->SetFilter(QStringLiteral("not 店号 in (") + list + u')');
          FMain->SetFiltered(true);
          while (!FMain->IsEmpty()) {
            FMain->First();
            FMain->Delete();
          }
          FMain->SetFiltered(false);
          FMain->SetFilter(QString());
        }
      } else if (FMain->FindField(QStringLiteral("店号"))) {
        for (FMain->First(); !FMain->Eof();)
          if (FMain->FieldByName(QStringLiteral("店号"))->AsString() != CurrentShopID) FMain->Delete();
          else FMain->Next();
      }
      if (cbIsShowZero->isChecked())
        for (FMain->First(); !FMain->Eof();) {
          bool zero = true;
          for (TField* f : FMain->FieldList())
            if ((f->DataType() == ftBCD || f->DataType() == ftCurrency) && !f->IsNull() && !f->AsCurrency().isZero())
              zero = false;
          if (zero) FMain->Delete();
          else FMain->Next();
        }
      Present();
      return;
    }
    case 135: LoadDataSet(FGoodsSaleStat.get(), aData); return;
    case 142: case 149: Present(); return;
    case 143:
      LoadDataSet(FMain.get(), aData);
      AddSortIndex(FMain.get(), FPrintModal == cReportByGoodsType ? QStringLiteral("F_GOODSTYPENAME") : QStringLiteral("F_GOODSTYPE1NAME"),
                   FPrintModal == cReportByGoodsType ? QStringLiteral("F_GOODSTYPENAME") : QStringLiteral("F_GOODSTYPE1NAME"));
      Present();
      return;
    default:
      if (TClientDataSet* ds = TaskDataSet(aMsgID)) LoadDataSet(ds, aData);
      return;
  }
}

void TWorkerSaleReporTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  // The closing steps only when the window does close: a busy window that
  // stays open offers no SMS and asks nothing.
  if (!CanClose) return;
  if (FPrintModal == cTakingReport) {
    if (isVisible()) HandOverSMS(false);
  } else if (FPrintModal == cHandOverReport) {
    HandOverSMS(false);
    PushUnusualCashierMsg();
    AskExit();
  }
}

int TWorkerSaleReporTForm::ReCheckoutCount() const { return FCounts ? FCounts->ReCheckout.load() : 0; }
int TWorkerSaleReporTForm::DelCheckoutCount() const { return FCounts ? FCounts->DelCheckout.load() : 0; }
int TWorkerSaleReporTForm::UnSupplementCount() const { return FCounts ? FCounts->UnSupplement.load() : 0; }

void TWorkerSaleReporTForm::AskExit() {
  if (AppMessageBox(QStringLiteral("交班完成，退出系统吗？"), QStringLiteral("岚舟软件提示"),
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  if (TProgramEnd* end = ServiceOrNotice<TProgramEnd>()) end->End();
}

void TWorkerSaleReporTForm::HandOver() {
  // The report is shown, and the window closed, once the operator's
  // hand-over data have arrived (message 128), not before.
  FHandOverUser = LoginUserName;
  FHandOverPending = true;
  if (FPrintModal != cHandOverReport)
    SetPrintModal(cHandOverReport);
  else
    LoadReportData(cHandOverReport);
}

void TWorkerSaleReporTForm::HandOverSMS(bool aIsAutoSend) {
  TAppInfo info;
  if (!aIsAutoSend) {
    if (!info.IsHandOverSend()) return;
    if (AppMessageBox(QStringLiteral("要将报表内容自动发送短信吗？"), QStringLiteral("岚舟软件提示"),
                      MB::YESNO | MB::ICONQUESTION) != ID::YES)
      return;
  }
  QString sms, message;
  const bool all = info.IsSendAllUser();
  if (info.IsCustomMsgByHandOver()) {
    try {
      TBusinessReportRuleClient client;
      LoadDataSet(FConsume.get(),
                  client
                      .GetConsumeAnalyse(TDateTime::fromQDateTime(dbdtehStart->dateTime()),
                                         TDateTime::fromQDateTime(dbdtehEnd->dateTime()), BusinessStartTime(),
                                         BusinessEndTime(), ShopList(), all ? QString() : LoginUserName, true, true)
                      .toBytes());
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("TWorkerSaleReporTForm.HandOverSMS GetConsumeAnalyse - ") + QString::fromUtf8(e.what()));
    }
    // The script of the script host; while that is not built, or when the
    // script fails, the message stays empty and the template is used.
    if (const TMsgFunctionScript* script = FindService<TMsgFunctionScript>(); script && script->Run) {
      QString error;
      try {
        script->Run(FMain.get(), FConsume.get(), error, message);
      } catch (const std::exception& e) {
        message.clear();
        TWexoLogger::Error(QStringLiteral("TWorkerSaleReporTForm.HandOverSMS RunMsgFunctionScript - ") + QString::fromUtf8(e.what()));
      }
    }
    if (!message.isEmpty()) {
      if (!all) message += QStringLiteral(",收银员") + LoginUserName;
      message = Gbk::decode(Gbk::encode(message));
      sms += u';' + message;
    }
  }
  if (message.isEmpty())
    sms = HandOverTemplateText(FMain.get(), info.HandOverMsg(), all, LoginUserName, HandOverPettyCash());
  info.SetHandOverSendDate(TDateTime::Now().toDateString());
  SendSMSByFile(info.HandOverBossMoveTel(), sms, 1);
}

void TWorkerSaleReporTForm::PushUnusualCashierMsg() {
  const QString ids = ShopParameter.WeChatPushUnusualCashierOpenIDs;
  if (!IsValidReceiverOpenID(ids)) {
    TWexoLogger::Info(QStringLiteral("[PushUnusualCashierMsg] param WeChatPushUnusualCashierOpenIDs Empty"));
    return;
  }
  for (const QString& receiver : ids.split(u',')) {
    TUnusualCashierMsgNew m;
    m.UserOpenId = receiver;
    m.Title = QStringLiteral("收银异常相关数据如下:");
    m.ReCheckoutCount = ReCheckoutCount();
    m.DelCheckoutCount = DelCheckoutCount();
    m.UnSupplementCount = UnSupplementCount();
    m.Remark = QStringLiteral("详细内容请查阅程序更新日志.");
    const QString text = UnusualCashierMsgText(m);
    if (ShopParameter.IsPushWeChatByTable) {
      QStringList errors;
      SaveWeChatPushLog(text, errors);
    } else if (const TReportTemplateMessage* push = FindService<TReportTemplateMessage>(); push && push->PushMessage) {
      push->PushMessage(text);
    } else {
      TWexoLogger::Info(QStringLiteral("[PushUnusualCashierMsg] template-message service not available: ") + text);
    }
  }
}
