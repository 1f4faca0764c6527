/*
 * Lists recharge orders for a period or for one card. The definition fixes the columns, a starting
 * period of one day and the display formats; the constructor then adds the card box, replaces the
 * read with one that looks at that box, and loads. The read checks the box at each refresh, so
 * clearing it brings back the search by period.
 */
#include "reports/trade_no_browse_form.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/trade_no_rule_client.h"
#include "reports/report_grid.h"

namespace {

TReportDefinition TradeNoDefinition() {
  TReportDefinition d = ReportDefinition("TradeNoBrowseForm", u"微信充值订单", "cdsTradeNo", "GridIni/cxgrdbtblvwTradeNo.ini");
  d.columns = report_grid::ColumnList({{"id", u"编号"}, {"cardid", u"会员卡号"}, {"maketime", u"订单时间"}, {"money", u"金额"},
                                       {"state", u"状态"}, {"endtime", u"完成时间"}, {"paytype", u"付款类型"},
                                       {"alipayid", u"支付宝订单号"}, {"openid", u"微信编号"}, {"outtradeno", u"订单编号"},
                                       {"remark", u"备注"}});
  d.shops = TReportDefinition::TShops::None;
  d.period = TReportDefinition::TPeriod::Date;
  d.day = TReportDefinition::TDay::Custom;
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    const QDateTime now = QDateTime::currentDateTime();
    // Opened at 15:30, the window starts with yesterday 15:30 to today 15:30.
    aStart->setDateTime(now.addSecs(-24 * 3600));
    aEnd->setDateTime(now);
  };
  d.prepare = [](TClientDataSet* ds) {
    // A field the server did not send is skipped.
    if (TField* f = ds->FindField(QStringLiteral("money"))) f->DisplayFormat = QStringLiteral("0.00");
    for (const char* name : {"maketime", "endtime"})
      if (TField* f = ds->FindField(QString::fromLatin1(name))) f->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
  };
  d.printCaption = QStringLiteral("打印表格(&P)");
  d.readAtOpen = false;  // the card box comes first
  return d;
}

}  // namespace

TTradeNoBrowseForm::TTradeNoBrowseForm(QWidget* aOwner) : TReportWindow(TradeNoDefinition(), aOwner) {
  edtCardID = new QLineEdit(this);
  edtCardID->setObjectName(QStringLiteral("edtCardID"));
  Bar()->insertWidget(0, new QLabel(QStringLiteral(u"会员卡号"), this));
  Bar()->insertWidget(1, edtCardID);
  Bar()->insertWidget(2, new QLabel(QStringLiteral(u"开始日期"), this));
  // Positions count what was inserted before. After three inserts the bar's former first item
  // stands at 3, so 5 puts this label behind two of the former items.
  Bar()->insertWidget(5, new QLabel(QStringLiteral(u"结束日期"), this));
  connect(edtCardID, &QLineEdit::returnPressed, bbtnRefresh, &QPushButton::click);
  // The read is set here, not in the definition, because it needs this window's card box.
  SetRead([this](const TReportArgs& a) {
    const QString card = edtCardID->text().trimmed();
    TTradeNoRuleClient rule;
    return card.isEmpty() ? rule.GetTradeNoData(a.start, a.end) : rule.GetTradeNoDataByCardId(card);
  });
  // Has to come after SetRead, so that the first load already uses the new read.
  LoadReport();
}
