/*
 * Builds the consumption journal on TLineReportForm: DetailSetup hands the base its columns, names
 * and two server readers, the constructor adds calculated fields and filter controls, and the
 * overrides supply filter text, footer and field display. A search must pass MayLoad before the
 * base loads. Other windows enter through the same controls a user has, so period, shops and bill
 * must be set before the refresh, the order ShowBill keeps. ShowWorkerDetail repeats that pattern
 * towards the staff journal.
 */
#include "reports/consume_detail_report_form.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

#include "foundation/check_combo_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "reports/consume_worker_report_form.h"
#include "reports/report_grid.h"
#include "reports/engines/report_lines.h"

namespace {

// The grid's columns: the fixed band, then the main band (field, caption).
std::vector<std::pair<QString, QString>> DetailColumns() {
  // Serves twice, as the grid's columns and in PrepareFields as display labels. F_GoodsCost,
  // F_REALYMinutes and F_GlomMinutes must match the calculated fields the constructor adds.
  // F_GOODSID and F_GOODSSHOWID share a caption because the first is shown blank.
  return report_grid::ColumnList({
      {"F_CHECKOUTID", u"结帐单号"}, {"F_CARDNAME", u"卡类型"}, {"F_DATETIME", u"日期"}, {"F_HANDWORKID", u"手工单号"},
      {"F_RECEIVEID", u"接待单号"}, {"F_ID", u"消费序号"}, {"F_GOODSID", u"项目编号"}, {"F_GOODSNAME", u"消费项目"},
      {"F_OLDPRICE", u"原价"}, {"F_PRICE", u"单价"}, {"F_AMOUNT", u"数量"}, {"F_SUM", u"金额"}, {"F_REBATE", u"折扣"},
      {"F_GATHERINGSUM", u"实收"}, {"F_GoodsCost", u"成本"}, {"F_CLIENTREBATE", u"实际折扣"}, {"F_ISTIME", u"按次"},
      {"F_WORKERDEDUCT", u"职员"}, {"F_ISNAMED", u"指定"}, {"F_ISADDCLOCK", u"加钟"}, {"F_TIMEMEMBERID", u"按次会员"},
      {"F_HANDBRANDSHOWID", u"手牌号"}, {"F_CANREBATE", u"可打折"}, {"F_ISPRESENT", u"赠送"}, {"F_REMARK", u"备注"},
      {"F_USERID", u"操作员"}, {"F_SHOPID", u"店号"}, {"F_STARTDATETIME", u"开始时间"}, {"F_ENDDATETIME", u"结束时间"},
      {"F_CLIENTID", u"结帐卡号"}, {"F_UNITNAME", u"单位"}, {"F_GOODSTYPE1NAME", u"小类"}, {"f_turnremark", u"转单记录"},
      {"F_STARTTIMES", u"钟长(分)"}, {"F_REALYMinutes", u"上钟(分)"}, {"F_GlomMinutes", u"偷钟(分)"},
      {"F_PRACTICESUM", u"实刷"}, {"F_GOODSTYPEID", u"大类"}, {"F_TICKETMONEY", u"券金额"}, {"F_ALLAMOUNT", u"浴资人数"},
      {"F_ManJianAmount", u"满减人数"}, {"F_GiveAmount", u"赠送人数"}, {"F_ROOMSHOWID", u"房间号"},
      {"F_GOODSSHOWID", u"项目编号"}, {"F_MINISTERSHOWID", u"领班"}});
}

TLineReportForm::TSetup DetailSetup() {
  TLineReportForm::TSetup s;
  s.name = QStringLiteral("ConsumeDetailReporTForm");
  s.caption = QStringLiteral("消费明细报表");
  s.dataSet = QStringLiteral("cdsConsume");
  s.report = QStringLiteral("Report/ConsumeDetailReport.frf");
  s.exportName = QStringLiteral("消费明细报表.xls");
  s.columns = DetailColumns();
  s.read = [](const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aUser) {
    // Worked out before the try so that the handler can name the call that failed: an empty aUser
    // gives a prefix ending in "GetVByDate - ", a chosen one "GetVByDateUserID - ".
    const QString method = aUser.isEmpty() ? QStringLiteral("GetVByDate") : QStringLiteral("GetVByDateUserID");
    try {
      TConsumeRuleClient rule;
      return aUser.isEmpty() ? rule.GetVByDate(aStart, aEnd, aShops) : rule.GetVByDateUserID(aStart, aEnd, aShops, aUser);
    } catch (const std::exception& e) {
      throw std::runtime_error(
          (QStringLiteral("TConsumeDetailReporTForm.ConsumeRule.") + method + QStringLiteral(" - ")).toStdString() + e.what());
    }
  };
  // One server method covers both cases here: aUser is passed on even when empty, unlike in the
  // row reader above.
  s.sums = [](const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aUser) {
    try {
      return TConsumeRuleClient().GetVByDateSums(aStart, aEnd, aShops, aUser);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("TConsumeDetailReporTForm.ConsumeRule.GetVByDateSums - ") + e.what());
    }
  };
  return s;
}


}  // namespace

TConsumeDetailReporTForm::TConsumeDetailReporTForm(QWidget* aOwner) : TLineReportForm(DetailSetup(), aOwner) {
  TClientDataSet* d = DataSet();
  // These three do not come from the server. They are declared as calculated before the first
  // load, and CalcConsumeLine fills them row by row through OnCalcFields; without that handler the
  // columns would stay empty.
  d->AddField(QStringLiteral("F_GoodsCost"), ftCurrency, 0, fkCalculated)->SetDisplayLabel(QStringLiteral("成本"));
  d->AddField(QStringLiteral("F_REALYMinutes"), ftInteger, 0, fkCalculated)->SetDisplayLabel(QStringLiteral("上钟(分)"));
  d->AddField(QStringLiteral("F_GlomMinutes"), ftInteger, 0, fkCalculated)->SetDisplayLabel(QStringLiteral("偷钟(分)"));
  d->OnCalcFields = [](TClientDataSet* aLines) { report_lines::CalcConsumeLine(aLines); };

  FilterBar()->addWidget(new QLabel(QStringLiteral("结帐单号"), this));
  edtCheckOutID = new QLineEdit(this);
  // A whole checkout id shows.
  edtCheckOutID->setMinimumWidth(WidthToShow(edtCheckOutID, QStringLiteral("DHC00000000")));
  FilterBar()->addWidget(edtCheckOutID);
  cbPriceChange = new QCheckBox(QStringLiteral("只显示价格已变动"), this);
  FilterBar()->addWidget(cbPriceChange);
  bbtnDetail = new QPushButton(QStringLiteral("明细(&M)"), this);
  FilterBar()->addWidget(bbtnDetail);
  // Ticking the box refilters the rows at once. Typing in edtCheckOutID is not connected here, so
  // a bill number takes effect with the next filter run or search.
  connect(cbPriceChange, &QCheckBox::toggled, this, &TLineReportForm::ApplyClientFilter);
  connect(bbtnDetail, &QPushButton::clicked, this, &TConsumeDetailReporTForm::ShowWorkerDetail);
}

bool TConsumeDetailReporTForm::MayLoad() const {
  // Without right 108 the lines of a whole period stay hidden: only one
  // bill's lines load, also at show and from the quick periods.
  return HasPopedom(108) || !edtCheckOutID->text().trimmed().isEmpty();
}

void TConsumeDetailReporTForm::bbtnSearchClick() {
  // Gives up without a message and leaves the rows already on screen as they are.
  if (!MayLoad()) return;
  TLineReportForm::bbtnSearchClick();
}

QString TConsumeDetailReporTForm::ClientFilterText() const {
  // The reader receives period, shops and user; the bill number and the price mark work through
  // this text on the loaded rows. Trimming matches MayLoad, so a box holding only blanks counts as
  // empty in both.
  return report_lines::ConsumeDetailFilter(edtCheckOutID->text().trimmed(), cbPriceChange->isChecked());
}

QStringList TConsumeDetailReporTForm::FooterParts() const {
  QStringList parts{QStringLiteral("合计:") + QString::number(Count())};
  const std::pair<const char*, const char16_t*> sums[] = {
      {"F_SUM", u"金额"},        {"F_GoodsCost", u"成本"}, {"F_GATHERINGSUM", u"实收"}, {"F_PRACTICESUM", u"实刷"},
      {"F_AMOUNT", u"数量"},     {"F_TICKETMONEY", u"券金额"}, {"F_OLDPRICE", u"原价"}, {"F_PRICE", u"单价"}};
  // A field the loaded data lacks is left out instead of failing. Two decimals are fixed: a F_SUM
  // total of 128.5 shows as "金额:128.50".
  for (const auto& [field, caption] : sums)
    if (DataSet()->FindField(QString::fromLatin1(field)))
      parts << QString::fromUtf16(caption) + QStringLiteral(":") + Sum(field).toFixed(2);
  return parts;
}

void TConsumeDetailReporTForm::PrepareFields() {
  TClientDataSet* d = DataSet();
  for (const auto& [field, caption] : DetailColumns())
    if (TField* f = d->FindField(field)) f->SetDisplayLabel(caption);
  for (const char* name : {"F_ISPRESENT", "F_CANREBATE", "F_ISNAMED", "F_ISADDCLOCK"})
    if (TField* f = d->FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        // Only a stored 1 is marked; 0 and null both show blank. The handler changes the displayed
        // text, while the field keeps its number.
        text = !sender->IsNull() && sender->AsInteger() == 1 ? QStringLiteral("√") : QString();
      };
  if (TField* f = d->FindField(QStringLiteral("F_ISTIME")))
    f->OnGetText = [](TField* sender, QString& text, bool) {
      text = !sender->IsNull() && sender->AsInteger() == 1 ? QStringLiteral("是") : QString();
    };
  if (TField* f = d->FindField(QStringLiteral("F_GOODSTYPEID")))
    f->OnGetText = [](TField* sender, QString& text, bool) { text = goods_sale::SystemTypeCaption(sender->AsString()); };
  // Internal ids stay in the data set but show nothing; the grid has display-number columns for
  // item, hand tag, room and foreman.
  for (const char* name : {"F_GOODSID", "F_HANDBRANDID", "F_ROOMID", "f_ministerid"})
    if (TField* f = d->FindField(QString::fromLatin1(name))) f->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  // A Delphi-style mask, where "nn" is minutes and "mm" the month, unlike the Qt formats used with
  // QDateTime.
  if (TField* f = d->FindField(QStringLiteral("F_DATETIME"))) f->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn");
}

void TConsumeDetailReporTForm::ShowBill(const QDateTime& aStart, const QDateTime& aEnd, const QStringList& aShopIDs,
                                        const QString& aCheckOutID) {
  rbBusiness->setChecked(true);
  dbdtehStart->setDateTime(aStart);
  dbdtehEnd->setDateTime(aEnd);
  // With ids given, every shop is set, not only added: {"02"} checks 02 and clears the rest. A
  // disabled shop box keeps its own choice.
  if (!aShopIDs.isEmpty() && cxccbShop->isEnabled())
    for (int i = 0; i < cxccbShop->ItemCount(); ++i) cxccbShop->SetChecked(i, aShopIDs.contains(cxccbShop->ShortDescription(i)));
  edtCheckOutID->setText(aCheckOutID);
  bbtnSearchClick();
}

void TConsumeDetailReporTForm::ShowWorkerDetail() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->RecordCount() == 0) return;
  TConsumeWorkerReporTForm form(this);
  form.UsePeriodOf(*this);
  // Shops are copied by position, which relies on both forms listing them in the same order; the
  // double bound covers lists of different length.
  for (int i = 0; i < cxccbShop->ItemCount() && i < form.cxccbShop->ItemCount(); ++i)
    form.cxccbShop->SetChecked(i, cxccbShop->Checked(i));
  // Setting the text already runs the other form's filter, and the search then loads the rows.
  // Both come before exec, which blocks until the window closes, so the form can live on the
  // stack.
  form.edtConsumeAutoID->setText(d->FieldByName(QStringLiteral("F_ID"))->AsString());
  form.bbtnSearchClick();
  form.exec();
}
