/*
 * Describes two journal reports as data and adds grouping to the first. The definitions name the
 * columns, footers and the server read that the shared report window runs.
 * TCheckoutTicketDetailForm puts a group box before the refresh button and a label below the grid;
 * choosing a column or finishing a load both lead to GroupBy, which sorts the rows and writes the
 * groups' summaries into the label. The box holds the chosen field, and GroupText reads it from
 * there.
 */
#include "reports/ticket_detail_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "reports/engines/service_figures.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

TReportDefinition TicketDetailDefinition() {
  TDef d = ReportDefinition("CheckoutTicketDetailForm", u"消费券使用明细", "cdsMain", "GridIni/CheckoutTicketDetailForm.ini");
  d.columns = report_grid::ColumnList({{"F_DATETIME", u"结账时间"}, {"F_CHECKOUTID", u"结账编号"}, {"F_SHOPID", u"店号"},
                                       {"F_SNID", u"券号"}, {"F_SENDSHOPID", u"所属店"}, {"F_MONEY", u"抵用金额"},
                                       {"F_OLDMONEY", u"原金额"}, {"T_TYPENAME", u"券类型"}, {"F_USERID", u"操作员"},
                                       {"F_GOODSID", u"项目编号"}, {"F_GOODSNAME", u"项目"}, {"F_IsECoupon", u"团购券"},
                                       {"F_BUYERPAYMONEY", u"支付金额"}});
  // The vouchers are counted by number, and the other figures are sums. F_IsECoupon can be summed
  // because it is an integer: with marks 1, 0, 1 the footer gives 2.
  d.footer = {{TKind::Count, QStringLiteral("F_SNID"), QStringLiteral("数量:")},
              {TKind::Sum, QStringLiteral("F_MONEY"), QStringLiteral("抵用金额:")},
              {TKind::Sum, QStringLiteral("F_OLDMONEY"), QStringLiteral("原金额:")},
              {TKind::Sum, QStringLiteral("F_IsECoupon"), QStringLiteral("团购券:")},
              {TKind::Sum, QStringLiteral("F_BUYERPAYMONEY"), QStringLiteral("支付金额:")}};
  d.exportName = QStringLiteral("消费券使用明细.xls");
  d.exportCaption = QStringLiteral("导出&Excel");
  d.quickPeriods = true;
  // The texts go as they stand; the server reads an empty one as open.
  d.openStart.clear();
  d.openEnd.clear();
  d.printCaption = QStringLiteral("打印(&P)");
  d.report = QStringLiteral("Report/CheckoutTicket.fr3");
  d.design = true;
  d.maximized = true;
  // Only the shown text becomes a check mark. The field keeps its integer, which the footer sums.
  d.prepare = [](TClientDataSet* ds) {
    if (TField* f = ds->FindField(QStringLiteral("F_IsECoupon")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = service_figures::CheckMark(aSender->AsInteger()); };
  };
  d.read = [](const TReportArgs& a) { return TTicketRuleClient().GetCheckoutTicketDetail(a.start, a.end, a.shops); };
  return d;
}

}  // namespace

TCheckoutTicketDetailForm::TCheckoutTicketDetailForm(QWidget* aOwner) : TReportWindow(TicketDetailDefinition(), aOwner) {
  cbbGroup = new QComboBox(this);
  // The first entry carries an empty field name, which GroupBy takes as no grouping.
  cbbGroup->addItem(QStringLiteral("不分组"), QString());
  // The caption is what the user sees; the field name travels as the item's data.
  for (const auto& [field, caption] : Definition().columns) cbbGroup->addItem(caption, field);
  // The button's place is asked for anew at each insert. With the button at 4, the label takes 4,
  // the button moves to 5, and the box then goes in at 5, between the two.
  Bar()->insertWidget(Bar()->indexOf(bbtnRefresh), new QLabel(QStringLiteral("分组"), this));
  Bar()->insertWidget(Bar()->indexOf(bbtnRefresh), cbbGroup);
  FGroups = new QLabel(this);
  Body()->addWidget(FGroups);
  // The activated signal comes from the user's choice alone, so setCurrentIndex in GroupBy does
  // not call back into it.
  connect(cbbGroup, qOverload<int>(&QComboBox::activated), this,
          [this](int aIndex) { GroupBy(cbbGroup->itemData(aIndex).toString()); });
}

// Freshly read rows are sorted and summed again by the column still chosen in the box.
void TCheckoutTicketDetailForm::AfterLoad() { GroupBy(cbbGroup->currentData().toString()); }

// Can be called from code as well as from the box, so it first brings the box in line with aField.
// That must happen before GroupText, which takes the field from the box.
void TCheckoutTicketDetailForm::GroupBy(const QString& aField) {
  const int at = cbbGroup->findData(aField);
  if (at >= 0) cbbGroup->setCurrentIndex(at);
  // The old summaries go first, so that no grouping or a closed dataset leaves the label blank.
  FGroups->clear();
  TClientDataSet* d = DataSet();
  if (aField.isEmpty() || !d->Active()) return;
  report_grid::AddSortIndex(d, aField, QString());
  FGroups->setText(GroupText());
}

// Builds the text afresh from the dataset at each call and keeps nothing. Three of the footer's
// five figures are repeated for a group; two groups give two lines, with no line break after the
// last.
QString TCheckoutTicketDetailForm::GroupText() const {
  const QString field = cbbGroup->currentData().toString();
  if (field.isEmpty() || !DataSet()->Active()) return QString();
  QStringList lines;
  for (const auto& [group, text] :
       footer_summary::GroupSummaries(DataSet(), field,
                                      {{TKind::Count, QStringLiteral("F_SNID"), QStringLiteral("数量:")},
                                       {TKind::Sum, QStringLiteral("F_MONEY"), QStringLiteral("抵用金额:")},
                                       {TKind::Sum, QStringLiteral("F_OLDMONEY"), QStringLiteral("原金额:")}}))
    lines << group + QStringLiteral(": ") + text;
  return lines.join(u'\n');
}

// Stands outside the unnamed namespace because the header offers it to other files. It needs no
// window class, as the definition holds all that differs from other reports.
TReportDefinition RoomCheckLogDefinition() {
  TDef d = ReportDefinition("RoomCheckTypeReportForm", u"房间记录日志", "cdsRoomCheckTypeLog",
                            "GridIni/RoomCheckTypeReportForm.ini");
  d.columns = report_grid::ColumnList({{"F_WORKERSHOWID", u"工号"}, {"F_WORKERNAME", u"姓名"}, {"F_ROOMSHOWID", u"房间"},
                                       {"F_TYPE", u"回访类型"}, {"F_STARTDATETIME", u"回访时间"}, {"F_SHOPID", u"店号"}});
  d.footer = {{TKind::Count, QStringLiteral("F_WORKERSHOWID"), QStringLiteral("合计:")}};
  d.exportName = QStringLiteral("房间记录日志.xls");
  // The period follows the shop's rotation rather than a custom default.
  d.day = TDef::TDay::Rotation;
  d.read = [](const TReportArgs& a) { return TRoomRuleClient().GetAllRoomCheckLog(a.start, a.end, a.shops); };
  return d;
}
