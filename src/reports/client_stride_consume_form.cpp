/*
 * Hands the line report base a setup with names, columns and a read function, and adds two
 * direction buttons to its filter bar. The direction travels through a shared atomic number:
 * MayLoad stores it from the buttons and the read function takes it from there, so the read
 * touches no widget. The print title comes from the buttons and the checked shops.
 */
#include "reports/client_stride_consume_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_grid.h"

namespace {

std::vector<std::pair<QString, QString>> StrideColumns() {
  return report_grid::ColumnList({
      {"F_DATETIME", u"日期"},          {"F_TYPE", u"类型"},         {"F_CLIENTID", u"会员卡号"},
      {"F_NAME", u"会员姓名"},          {"F_CLIENTSHOPID", u"会员店号"}, {"F_CLIENTSHOPNAME", u"会员店名"},
      {"F_MONEY", u"实际金额"},         {"F_CANCOSTMONEY", u"刷卡金额"}, {"F_USERID", u"操作员"},
      {"F_SHOPID", u"消费店号"},        {"F_SHOPNAME", u"消费店名"},  {"F_ID", u"单号"},
      {"F_REBATE", u"实际折扣"},        {"F_CLIENTCANCOSTMONEY", u"余额"}, {"F_ADDSUPPLEMENTMONEY", u"补充金额"},
      {"F_ADDFACTSUPPLEMENTMONEY", u"补充实际金额"}});
}

// The read function keeps its own copy of the shared pointer, so the number lives as long as the
// function does, even if the form goes first.
TLineReportForm::TSetup StrideSetup(std::shared_ptr<std::atomic<int>> aSearchType) {
  TLineReportForm::TSetup s;
  s.name = QStringLiteral("ClientStrideConsume");
  s.caption = QStringLiteral("会员跨店消费查询");
  s.dataSet = QStringLiteral("cdsVClientConsume");
  s.report = QStringLiteral("Report/ClientStrideConsume.frf");
  s.exportName = QStringLiteral("会员跨店消费.xls");
  s.columns = StrideColumns();
  s.read = [aSearchType](const QString& aStart, const QString& aEnd, const QString& aShops, const QString&) {
    // Taken once, so the call made and the name in the error text agree even if the number changes
    // during the read.
    const bool own = aSearchType->load() == 0;
    try {
      TClientRuleClient rule;
      return own ? rule.GetVClientConsumeIsShopID(aStart, aEnd, aShops) : rule.GetVClientConsumeNotShopID(aStart, aEnd, aShops);
    } catch (const std::exception& e) {
      throw std::runtime_error((own ? std::string("TClientStrideConsumeForm.ClientRule.GetVClientConsumeIsShopID - ")
                                    : std::string("TClientStrideConsumeForm.ClientRule.GetVClientConsumeNotShopID - ")) +
                               e.what());
    }
  };
  return s;
}

}  // namespace

// The number is created before the base class is built, because the setup passed to the base
// already needs it.
TClientStrideConsumeForm::TClientStrideConsumeForm(QWidget* aOwner)
    : TClientStrideConsumeForm(std::make_shared<std::atomic<int>>(0), aOwner) {}

// The base is initialised first and its setup copies the pointer; the later move into the member
// leaves both sharing one number.
TClientStrideConsumeForm::TClientStrideConsumeForm(std::shared_ptr<std::atomic<int>> aSearchType, QWidget* aOwner)
    : TLineReportForm(StrideSetup(aSearchType), aOwner), FSearchType(std::move(aSearchType)) {
  // No closed business days and no quick periods here.
  for (QWidget* w : std::initializer_list<QWidget*>{rbBusiness, rbDayReport, cbbDate, cbYestDateTime}) w->hide();
  rbBusiness->setChecked(true);
  rbOwnMembers = new QRadioButton(QStringLiteral("当前店会员在外消费"), this);
  rbOtherMembers = new QRadioButton(QStringLiteral("外来会员在当前店消费"), this);
  rbOwnMembers->setChecked(true);
  FilterBar()->addWidget(rbOwnMembers);
  FilterBar()->addWidget(rbOtherMembers);
  bbtnSearch->setText(QStringLiteral("查询(&F)"));
  // Drops the connections made from this button so far, so that a click runs PrintStride alone.
  bbtnPrint->disconnect();
  connect(bbtnPrint, &QPushButton::clicked, this, &TClientStrideConsumeForm::PrintStride);
  // Every operator sees every row: the read has no operator.
  IsCanSeeAllUserReport = true;
}

int TClientStrideConsumeForm::SearchType() const { return rbOtherMembers->isChecked() ? 1 : 0; }

// Refuses nothing; its work is the store, which fixes the direction for the read function.
bool TClientStrideConsumeForm::MayLoad() const {
  FSearchType->store(SearchType());
  return true;
}

QStringList TClientStrideConsumeForm::FooterParts() const {
  QStringList parts{QStringLiteral("合计:") + QString::number(DataSet()->RecordCount())};
  const std::pair<const char*, const char16_t*> sums[] = {{"F_MONEY", u"实际金额"},
                                                          {"F_CANCOSTMONEY", u"刷卡金额"},
                                                          {"F_CLIENTCANCOSTMONEY", u"余额"},
                                                          {"F_ADDSUPPLEMENTMONEY", u"补充金额"},
                                                          {"F_ADDFACTSUPPLEMENTMONEY", u"补充实际金额"}};
  // A sum whose field is absent from the data is left out; the others show two decimals, as in
  // "实际金额:12.50".
  for (const auto& [field, caption] : sums)
    if (DataSet()->FindField(QString::fromLatin1(field)))
      parts << QString::fromUtf16(caption) + u':' + Sum(field).toFixed(2);
  return parts;
}

void TClientStrideConsumeForm::PrepareFields() {
  // Uses the list that also gives the grid its columns, so the captions of both agree.
  for (const auto& [field, caption] : StrideColumns())
    if (TField* f = DataSet()->FindField(field)) f->SetDisplayLabel(caption);
}

QString TClientStrideConsumeForm::TitleText() const {
  const QString shops = cxccbShop->CheckedText();
  // With "001" as the checked text, direction 1 gives "外来会员在001消费" and direction 0 gives
  // "001会员在外消费".
  if (SearchType() == 1)
    return shops.isEmpty() ? QStringLiteral("会员在外消费") : QStringLiteral("外来会员在") + shops + QStringLiteral("消费");
  return shops + QStringLiteral("会员在外消费");
}

void TClientStrideConsumeForm::PrintStride() {
  if (!DataSet()->Active() || DataSet()->RecordCount() == 0) return;
  BuildReport();
  // Set after BuildReport, on the finished report; a template without one of these memos still
  // prints.
  for (const auto& [memo, text] : {std::pair{"Memo4", dbdtehEnd->text()}, std::pair{"mmTitle", TitleText()}})
    if (Report()->HasMemo(QString::fromLatin1(memo))) Report()->SetMemoFirstLine(QString::fromLatin1(memo), text);
  TReportPreviewForm::ShowReport(*Report(), this);
  QDir::setCurrent(WexoAppPath());
}
