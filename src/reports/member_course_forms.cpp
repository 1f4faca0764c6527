#include "reports/member_course_forms.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/log4wexo.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "reports/engines/service_figures.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

TReportDefinition ClientCourseDefinition() {
  TDef d = ReportDefinition("ClientCourseForm", u"会员消费历程", "cdsVClientCourse");
  d.searchTable = QStringLiteral("V_ClientCourse");
  d.columns = report_grid::ColumnList(
      {{"F_CHECKOUTDATETIME", u"结帐时间"}, {"F_CLIENTID", u"卡号"}, {"F_CLIENTNAME", u"姓名"}, {"F_CARDTYPENAME", u"卡类型"},
       {"F_CLIENTMOVETEL", u"手机"}, {"F_CLIENTTELEPHONE", u"联系电话"}, {"F_NAME", u"消费项目"}, {"F_SUM", u"金额"},
       {"F_EFFECT", u"反馈意见"}, {"F_OTHERINFO", u"其它信息"}, {"F_REMARK", u"备注"}, {"F_ISPRESENT", u"是否赠送"},
       {"F_CHECKOUTID", u"结帐单号"}, {"F_RECEIVEID", u"接待单号"}, {"F_STATE", u"状态"}, {"F_SHOPID", u"分店"}});
  d.footer = {{TKind::WholeSum, QStringLiteral("F_SUM"), QStringLiteral("金额:")}};
  d.exportName = QStringLiteral("会员消费历程.xls");
  d.shops = TDef::TShops::None;
  d.day = TDef::TDay::Custom;
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    aStart->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    aEnd->setDateTime(QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
  };
  d.printCaption = QStringLiteral("打印(&P)");
  d.background = true;
  d.taskName = QStringLiteral("RunReFreshData");
  d.failure = QStringLiteral("ClientRule.GetVCourseByCheckDate - ");
  d.prepare = [](TClientDataSet* ds) {
    if (TField* f = ds->FindField(QStringLiteral("F_ISPRESENT")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = service_figures::PresentMark(aSender->AsInteger()); };
  };
  d.read = [](const TReportArgs& a) { return TClientRuleClient().GetVCourseByCheckDate(a.start, a.end, QString()); };
  // The lines come in checkout order: a long period shows its first day
  // with the footer of the whole, then the whole.
  d.head = true;
  d.sums = [](const TReportArgs& a) { return TClientRuleClient().GetVCourseByCheckDateSums(a.start, a.end, QString()); };
  return d;
}

QString CurrentText(TClientDataSet* d, const char* aField) {
  return d->Active() && d->RecordCount() > 0 ? d->FieldByName(QString::fromLatin1(aField))->AsString().trimmed() : QString();
}

bool Granted(int aRight) {
  if (HasPopedomIn(UserPopedom, aRight)) return true;
  AppMessageBox(QStringLiteral("对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
  return false;
}

}  // namespace

TClientCourseForm::TClientCourseForm(QWidget* aOwner) : TReportWindow(ClientCourseDefinition(), aOwner) {
  bbtnSMS = new QPushButton(QStringLiteral("短信(&S)"), this);
  Bar()->insertWidget(Bar()->indexOf(bbtnReturn), bbtnSMS);
  connect(bbtnSMS, &QPushButton::clicked, this, &TClientCourseForm::SendSMS);
  QAction* add = new QAction(QStringLiteral("新增回访记录"), this);
  QAction* browse = new QAction(QStringLiteral("查看回访记录"), this);
  pmGrid->insertAction(pmGrid->actions().value(0), add);
  pmGrid->insertAction(pmGrid->actions().value(1), browse);
  connect(add, &QAction::triggered, this, &TClientCourseForm::AddVisit);
  connect(browse, &QAction::triggered, this, &TClientCourseForm::BrowseVisits);
}

// The numbers of the listed members wait for the whole.
void TClientCourseForm::EnableWholeCommands(bool aOn) {
  TReportWindow::EnableWholeCommands(aOn);
  if (bbtnSMS) bbtnSMS->setEnabled(aOn);
}

void TClientCourseForm::SendSMS() {
  QStringList shown;
  for (int row = 0; row < Model()->rowCount(); ++row) shown << Shown(row, QStringLiteral("F_CLIENTMOVETEL"));
  SendSMSByFile(service_figures::SmsNumbers(shown), QString(), 2);
}

void TClientCourseForm::AddVisit() {
  if (!Granted(123)) return;
  const QString card = CurrentText(DataSet(), "F_CLIENTID");
  // A row without a card number opens nothing.
  if (DataSet()->Active() && DataSet()->RecordCount() > 0 && card.isEmpty()) return;
  if (const auto* visits = ServiceOrNotice<TClientVisitWindows>(); visits && visits->Add) visits->Add(this, card);
}

void TClientCourseForm::BrowseVisits() {
  if (!Granted(122)) return;
  const QString card = CurrentText(DataSet(), "F_CLIENTID");
  if (DataSet()->Active() && DataSet()->RecordCount() > 0 && card.isEmpty()) return;
  if (const auto* visits = ServiceOrNotice<TClientVisitWindows>(); visits && visits->Browse) visits->Browse(this, card);
}

namespace {

TReportDefinition MenberByTimeDefinition() {
  TDef d = ReportDefinition("MenberByTimeBrowseForm", u"会员次卡剩余次数浏览", "cdsVMemberByTime", "GridIni/MenberByTimeBrowseForm1.ini");
  d.searchTable = QStringLiteral("V_MenberByTime");
  d.columns = report_grid::ColumnList(
      {{"F_SHOPID", u"店号"}, {"F_CLIENTID", u"卡号"}, {"F_STATE", u"状态"}, {"F_CLIENTNAME", u"姓名"}, {"F_TELEPHONE", u"电话"},
       {"F_MOVETEL", u"手机"}, {"F_GOODSNAME", u"项目"}, {"F_PRICE", u"价格"}, {"F_AMOUNT", u"数量"},
       {"F_CARDTYPENAME", u"卡类型"}, {"F_CALMONEY", u"金额"}});
  d.footer = {{TKind::Count, QStringLiteral("F_SHOPID"), QStringLiteral("共:")},
              {TKind::Sum, QStringLiteral("F_CALMONEY"), QStringLiteral("金额:")}};
  d.period = TDef::TPeriod::None;
  d.printCaption = QStringLiteral("打印(&P)");
  d.readAtOpen = false;
  d.enterMovesOn = true;
  d.define = [](TClientDataSet* ds) {
    TField* money = ds->AddField(QStringLiteral("F_CALMONEY"), ftCurrency, 0, fkCalculated);
    money->DisplayFormat = QStringLiteral("0.00");
    ds->OnCalcFields = [](TClientDataSet* r) {
      r->FieldByName(QStringLiteral("F_CALMONEY"))
          ->SetAsCurrency(service_figures::TimedValue(r->FieldByName(QStringLiteral("F_AMOUNT"))->AsFloat(),
                                                      r->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency()));
    };
  };
  return d;
}

const QString ClientBrowseIni = QStringLiteral("GridIni/ClientBrowse.ini");

}  // namespace

TMenberByTimeBrowseForm::TMenberByTimeBrowseForm(QWidget* aOwner) : TReportWindow(MenberByTimeDefinition(), aOwner) {
  chkAll = new QCheckBox(QStringLiteral("包括数量小于1的项目"), this);
  chkAll->setChecked(TIniFile(WexoAppFile(ClientBrowseIni)).ReadBool(objectName(), QStringLiteral("chkAll"), false));
  Bar()->insertWidget(Bar()->indexOf(bbtnRefresh), chkAll);
  SetRead([this](const TReportArgs& a) { return TClientRuleClient().GetVMenberByTimeDataByShopID(a.shops, chkAll->isChecked()); });
  LoadReport();
}

TMenberByTimeBrowseForm::~TMenberByTimeBrowseForm() {
  const QString file = WexoAppFile(ClientBrowseIni);
  QDir().mkpath(QFileInfo(file).path());
  try {
    TIniFile(file).WriteBool(objectName(), QStringLiteral("chkAll"), chkAll->isChecked());
  } catch (const std::exception& e) {
    // A closing window only logs what it could not keep.
    LogInfo(QString::fromUtf8(e.what()));
  }
}

TReportDefinition MemberAmountDefinition() {
  TDef d = ReportDefinition("MemberAmounTForm", u"会员次卡查询", "cdsVMemberAmount");
  d.searchTable = QStringLiteral("V_MemberAmount");
  d.columns = report_grid::ColumnList({{"F_MEMBERID", u"卡号"}, {"F_NAME", u"姓名"}, {"F_GOODSNAME", u"消费项目"},
                                       {"F_AMOUNT", u"数量"}, {"F_WORKERID", u"工号"}, {"F_WORKERNAME", u"职员"},
                                       {"F_REMARK", u"备注"}});
  d.footer = {{TKind::Count, QStringLiteral("F_MEMBERID"), QStringLiteral("合计:")}};
  d.shops = TDef::TShops::None;
  d.period = TDef::TPeriod::None;
  d.printCaption = QStringLiteral("打印(&P)");
  d.read = [](const TReportArgs&) { return TClientRuleClient().GetVMemberAmount(); };
  return d;
}
