#include "reports/operation_log_forms.h"

#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/login_log_rule_client.h"
#include "proxies/members/promote_plan_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "proxies/staff/temp_accredit_rule_client.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

TDef::TPeriod const DateTime = TDef::TPeriod::DateTime;

}  // namespace

TReportDefinition LoginLogDefinition() {
  TDef d = ReportDefinition("LoginLogBrowseForm", u"登录日志", "cdsLoginLog");
  d.columns = report_grid::ColumnList(
      {{"F_USERNAME", u"操作员"}, {"F_OPERATION", u"操作"}, {"F_DATETIME", u"时间"}, {"F_SHOPID", u"店号"}, {"F_REMARK", u"备注"}});
  d.period = DateTime;
  d.day = TDef::TDay::Custom;
  // Three months back at the same time (the month's end when shorter) to now.
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    const QDateTime now = QDateTime::currentDateTime();
    aStart->setDateTime(now.addMonths(-3));
    aEnd->setDateTime(now);
  };
  d.openEnd = QStringLiteral("2300-12-12 23:59:59");
  d.printCaption.clear();
  d.enterMovesOn = true;
  d.read = [](const TReportArgs& a) { return TLoginLogRuleClient().GetAllByTime(a.start, a.end, a.shops); };
  return d;
}

TReportDefinition ConsumeChangeLogDefinition() {
  TDef d = ReportDefinition("ConsumeChangeLogBrowseForm", u"项目拆单转单日志", "cdsConsumeChangeLog");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_SHOPID", u"店号"}, {"F_DATETIME", u"日期"},
                                       {"F_CONSUMEID", u"项目编号"}, {"F_OLDRECEIVEID", u"旧接待单"},
                                       {"F_NEWRECEIVEID", u"新接待单"}, {"F_TYPE", u"类型"}, {"F_USERNAME", u"操作员"},
                                       {"F_REMARK", u"备注"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")}};
  d.shops = TDef::TShops::Shown;
  d.day = TDef::TDay::Custom;
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    const QDateTime now = QDateTime::currentDateTime();
    aStart->setDateTime(now.addSecs(-24 * 3600));
    aEnd->setDateTime(now.addSecs(24 * 3600));
  };
  d.openStart = d.openEnd = QString();
  d.printCaption.clear();
  // The edits' dates only.
  d.read = [](const TReportArgs& a) {
    return TConsumeRuleClient().GetConsumeChangeLog(a.shops, a.start.left(10), a.end.left(10));
  };
  return d;
}

TReportDefinition PromoteClientLogDefinition() {
  TDef d = ReportDefinition("PromoteClientLogForm", u"卡类型升级日志", "cdsPromoteClientLog");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_CLIENTID", u"会员卡号"}, {"F_NAME", u"姓名"},
                                       {"F_MOVETEL", u"手机"}, {"F_DATETIME", u"升级时间"}, {"F_SHOPID", u"店号"},
                                       {"F_OLDCARDID", u"原卡类型"}, {"F_NEWCARDID", u"新卡类型"},
                                       {"F_USERID", u"操作员"}, {"F_ISAUTO", u"自动升级"}, {"F_REMARK", u"备注"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合:")}};
  d.shops = TDef::TShops::Shown;
  d.day = TDef::TDay::Custom;
  // Yesterday 00:00:00 to tomorrow 00:00:00.
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    const QDate today = QDate::currentDate();
    aStart->setDateTime(QDateTime(today.addDays(-1), QTime(0, 0)));
    aEnd->setDateTime(QDateTime(today.addDays(1), QTime(0, 0)));
  };
  d.openStart = d.openEnd = QString();
  d.refreshCaption = QStringLiteral("刷 新");
  d.printCaption.clear();
  d.read = [](const TReportArgs& a) { return TPromotePlanRuleClient().GetPromoteClientLogData(a.shops, a.start, a.end); };
  return d;
}

namespace {

TReportDefinition TempLoginDefinition() {
  TDef d = ReportDefinition("TempLoginReporTForm", u"临时授权日志", "cdsTempAccredit", "GridIni/cxgrdTempLoginReporTForm.ini");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_SHOPID", u"店号"}, {"F_DATETIME", u"日期"},
                                       {"F_ACCREDITTYPE", u"类型"}, {"F_USERID", u"被授权用户"}, {"F_USERNAME", u"授权用户"},
                                       {"F_WORKERID", u"授权管理"}, {"F_POPEDOMNAME", u"授权权限"}, {"F_FORM", u"来自窗体"},
                                       {"F_SUMMARY", u"操作摘要"}, {"F_REMARK", u"备注"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")}};
  d.refreshCaption = QStringLiteral("查询(&F)");
  d.read = [](const TReportArgs& a) { return TTempAccreditRuleClient().GetDataByBetweenDate(a.start, a.end, a.shops); };
  return d;
}

TReportDefinition ReportPrintLogDefinition() {
  TDef d = ReportDefinition("ReportPrintLogForm", u"报表打印日志", "cdsReportPrintMaster", "GridIni/ReportPrintLogFormMaster.Ini");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_CONSUMEID", u"项目编号"}, {"F_ReceiveID", u"接待单号"},
                                       {"F_ConsumeWorkerID", u"提成编号"}, {"F_CheckOutID", u"结帐单号"},
                                       {"F_SupplentID", u"充值编号"}, {"F_Count", u"打印次数"}, {"F_ShopID", u"店号"},
                                       {"F_DATE", u"最后打印时间"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")}};
  d.shops = TDef::TShops::Shown;
  d.period = TDef::TPeriod::Date;
  d.day = TDef::TDay::Custom;
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    aStart->setDate(QDate::currentDate());
    aEnd->setDate(QDate::currentDate());
  };
  d.refreshCaption = QStringLiteral("刷新(&R)");
  d.printCaption.clear();
  d.readAtOpen = false;
  return d;
}

// The end date included: the day after it is sent.
QString DayAfter(const QString& aDate) {
  return QDate::fromString(aDate.left(10), QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

TTempLoginReporTForm::TTempLoginReporTForm(QWidget* aOwner) : TReportWindow(TempLoginDefinition(), aOwner) {
  bbtnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
  Bar()->insertWidget(Bar()->indexOf(bbtnReturn), bbtnDelete);
  connect(bbtnDelete, &QPushButton::clicked, this, &TTempLoginReporTForm::DeleteData);
}

void TTempLoginReporTForm::DeleteData() {
  if (!HasPopedomIn(UserPopedom, 193)) {
    AppMessageBox(QStringLiteral("对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
  } else if (AppMessageBox(QStringLiteral("数据删除后不能恢复,确定要删除日志吗？"), AppCaption,
                           MB::ICONQUESTION | MB::YESNO) == ID::YES) {
    const TReportArgs a = Args();
    const bool done = TTempAccreditRuleClient().DelDataByDate(a.start, a.end, a.shops);
    AppMessageBox(done ? QStringLiteral("删除成功!") : QStringLiteral("删除失败!"), AppCaption, MB::ICONINFORMATION);
  }
  LoadReport();
}

TReportPrintLogForm::TReportPrintLogForm(QWidget* aOwner) : TReportWindow(ReportPrintLogDefinition(), aOwner) {
  edtAnyID = new QLineEdit(this);
  Bar()->insertWidget(2, new QLabel(QStringLiteral("查询编号"), this));
  Bar()->insertWidget(3, edtAnyID);
  // The documents above, their prints below.
  auto* split = new QSplitter(Qt::Vertical, this);
  delete Body()->replaceWidget(cxGrid, split);
  auto* master = new QWidget(split);
  auto* masterLayout = new QVBoxLayout(master);
  masterLayout->addWidget(new QLabel(QStringLiteral("报表编号"), master));
  masterLayout->addWidget(cxGrid);
  FDetail = new TReportGridPane(
      QStringLiteral("cdsReportPrintDetail"), QStringLiteral("打印时间明细"),
      report_grid::ColumnList({{"F_ID", u"编号"}, {"F_PrintLogID", u"报表编号"}, {"F_DateTime", u"打印时间"},
                               {"F_UserID", u"打印帐号"}, {"F_ShopID", u"店号"}}),
      {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")}}, QStringLiteral("GridIni/ReportPrintLogFormDetail.Ini"),
      split);
  cxGridDetail = FDetail->Grid();
  connect(cxGrid, &QTableView::clicked, this, [this](const QModelIndex& aAt) { ShowPrintsOf(aAt.row()); });
  // Both reads through one proxy: the documents, then their prints.
  SetRead([this](const TReportArgs& a) {
    TReportPrintRuleClient rule;
    const QString any = edtAnyID->text().trimmed(), end = DayAfter(a.end);
    const Variant master = rule.GetDataByAnyID(a.shops, any, a.start, end);
    FDetailPacket = rule.GetDetailDataByAnyID(a.shops, any, a.start, end);
    return master;
  });
}

void TReportPrintLogForm::AfterLoad() {
  // First the prints of every listed document.
  FDetail->Load(FDetailPacket);
  FDetailPacket = Variant();
}

void TReportPrintLogForm::ShowPrintsOf(int aRow) {
  TClientDataSet* master = DataSet();
  TClientDataSet* prints = FDetail->DataSet();
  if (!master->Active() || master->RecordCount() == 0 || !prints->Active() || aRow < 0) return;
  Model()->SetCurrentRow(aRow);
  const QString id = master->FieldByName(QStringLiteral("F_ID"))->AsString();
  prints->SetFiltered(false);
  prints->SetFilter(QStringLiteral("F_PrintLogID = '") + QString(id).replace(u'\'', QStringLiteral("''")) + u'\'');
  prints->SetFiltered(true);
  FDetail->Refresh();
}

TClientDataSet* TReportPrintLogForm::cdsReportPrintDetail() const { return FDetail->DataSet(); }
QString TReportPrintLogForm::DetailFooterText() const { return FDetail->FooterText(); }

// ---- the log viewer's download ----

QString LogViewerDownloadUrl(const QString& aServer) {
  QString server = aServer.trimmed();
  if (!server.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) return QString();
  while (server.endsWith(u'/')) server.chop(1);
  const QUrl url(server + QStringLiteral("/") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("常用工具包"))) +
                 QStringLiteral("/") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("日志查看器.exe"))));
  return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() ? url.toString(QUrl::FullyEncoded) : QString();
}

TDownloadLogViewerForm::TDownloadLogViewerForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("DownloadLogViewerForm"));
  setWindowTitle(QStringLiteral("下载日志查看器"));
  auto* root = new QVBoxLayout(this);
  lblHint = new QLabel(QStringLiteral("当前没有可以使用的日志查看器, 请点击以下链接下载,  下载完成后放到软件根目录"), this);
  lblHint->setWordWrap(true);
  lblLink = new QLabel(QStringLiteral("<a href=\"#\">日志查看器.exe</a>"), this);
  lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(lblLink, &QLabel::linkActivated, this, &TDownloadLogViewerForm::OpenLink);
  root->addWidget(lblHint);
  root->addWidget(lblLink);
}

void TDownloadLogViewerForm::OpenLink() {
  const QString url = LogViewerDownloadUrl(TAppInfo::GetSystemIniNodeValue(QStringLiteral("Download"), QStringLiteral("Server")));
  if (url.isEmpty()) {
    AppMessageBox(QStringLiteral("未设置下载服务器地址(System.ini [Download] Server, https)!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The browser downloads; this program runs nothing it downloads.
  QDesktopServices::openUrl(QUrl(url));
}
