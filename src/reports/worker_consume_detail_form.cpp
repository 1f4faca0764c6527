#include "reports/worker_consume_detail_form.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/business_report_rule_client.h"
#include "reports/report_bars.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {

const QString ConsumeCheckFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const char* const ConsumeCheckViews[3] = {"dbtvWorkers", "dbtvGoods", "dbtvGoodsDetail"};

}  // namespace

TWorkerConsumeDetailForm::TWorkerConsumeDetailForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("WorkerConsumeDetailForm"));
  setWindowTitle(QStringLiteral("技师项目核对报表"));
  FData[0] = std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkers"));
  FData[1] = std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"));
  FData[2] = std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsDetail"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cxccbShop = new TCheckComboBox(this);
  report_bars::LayPeriod(this, bar, cxccbShop, ConsumeCheckFormat, dbdtehStart, dbdtehEnd);
  bar->addStretch();
  bbtnSearch = new QPushButton(QStringLiteral("刷新(&F)"), this);
  btnExport = new QPushButton(QStringLiteral("导出(&E)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnSearch, btnExport, bbtnReturn}) bar->addWidget(b);

  const std::vector<std::pair<QString, QString>> columns[3] = {
      report_grid::ColumnList({{"F_ID", u"工号"}, {"F_NAME", u"姓名"}, {"F_Amount", u"钟数"}, {"F_Money", u"业绩"},
                               {"F_Deduct", u"提成"}}),
      report_grid::ColumnList({{"F_ID", u"工号"}, {"F_NAME", u"姓名"}, {"F_GOODSID", u"项目编号"},
                               {"F_GOODSNAME", u"项目名称"}, {"F_Amount", u"钟数"}, {"F_Money", u"业绩"},
                               {"F_Deduct", u"提成"}}),
      report_grid::ColumnList({{"F_NAME", u"姓名"}, {"F_GOODSNAME", u"项目名称"}, {"f_checkoutid", u"结账单号"},
                               {"f_receiveid", u"接待单号"}, {"F_SHOWROOMID", u"房间号"}, {"F_SHOWHANDBRANDID", u"手牌号"},
                               {"F_AMOUNT", u"钟数"}, {"f_money", u"业绩"}, {"F_DEDUCT", u"提成"}, {"F_ISNAMED", u"点钟"},
                               {"F_ISADDCLOCK", u"加钟"}, {"F_ENTERDATETIME", u"响应时间"},
                               {"F_STARTDATETIME", u"开始时间"}, {"f_enddatetime", u"结束时间"}})};
  auto* vertical = new QSplitter(Qt::Vertical, this);
  auto* top = new QSplitter(Qt::Horizontal, vertical);
  for (int i = 0; i < 3; ++i) {
    auto* box = new QWidget(i < 2 ? static_cast<QWidget*>(top) : vertical);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrid[i] = new QTableView(box);
    FGrid[i]->setObjectName(QString::fromLatin1(ConsumeCheckViews[i]));
    FModel[i] = new TDataSetModel(this);
    FModel[i]->SetReadOnly(true);
    FModel[i]->SetColumns(columns[i]);
    FGrid[i]->setModel(FModel[i]);
    FGrid[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_grid::SortByHeader(FGrid[i], FModel[i]);
    connect(FilterGridByColumns(FGrid[i]), &TGridColumnFilter::FilterChanged, this,
            [this, i] { FFooter[i]->setText(FooterText(i)); });
    FFooter[i] = new QLabel(box);
    layout->addWidget(FGrid[i], 1);
    layout->addWidget(FFooter[i]);
  }
  dbtwWorkers = FGrid[0];
  dbtvGoods = FGrid[1];
  dbtvGoodsDetail = FGrid[2];
  root->addWidget(vertical, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TWorkerConsumeDetailForm::bbtnSearchClick);
  connect(btnExport, &QPushButton::clicked, this, &TWorkerConsumeDetailForm::btnExportClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(dbtwWorkers, &QTableView::clicked, this, [this](const QModelIndex& i) { dbtwWorkersCellClick(i.row()); });
  connect(dbtvGoods, &QTableView::clicked, this, [this](const QModelIndex& i) { dbtvGoodsCellClick(i.row()); });

  cxccbShop->setEnabled(HasPopedom(23));
  FillShopCheckCombo(cxccbShop);
  report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  UpdateCaption();
  LoadWorkerConsumeLevels(0);
}

TWorkerConsumeDetailForm::~TWorkerConsumeDetailForm() {
  for (int i = 0; i < 3; ++i) {
    if (FData[i]->Active()) report_grid::StoreLayout(LayoutFile(i), FGrid[i], FModel[i], false);
    FModel[i]->SetDataSet(nullptr);
  }
}

QString TWorkerConsumeDetailForm::LayoutFile(int aLevel) const {
  return WexoAppFile(QStringLiteral("GridIni/WorkerConsumeDetail") + QString::fromLatin1(ConsumeCheckViews[aLevel]) +
                     QStringLiteral(".ini"));
}

void TWorkerConsumeDetailForm::Period(QString& aStart, QString& aEnd) const {
  // Sent as they stand, reversed or not.
  aStart = dbdtehStart->text().trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : dbdtehStart->text();
  aEnd = dbdtehEnd->text().trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : dbdtehEnd->text();
}

void TWorkerConsumeDetailForm::Show(int aLevel, const Variant& aRows) {
  TClientDataSet* d = FData[aLevel].get();
  const bool first = !d->Active();
  d->DisableControls();
  FModel[aLevel]->SetDataSet(nullptr);
  d->Close();
  d->SetIndexFieldNames(QString());
  d->SetData(aRows);
  if (aLevel == 2)
    for (const char* name : {"F_ISNAMED", "F_ISADDCLOCK"})
      if (TField* f = d->FindField(QString::fromLatin1(name)))
        f->OnGetText = [](TField* aSender, QString& aText, bool) {
          aText = !aSender->IsNull() && aSender->AsInteger() == 1 ? QStringLiteral("√") : QString();
        };
  d->First();
  d->EnableControls();
  FModel[aLevel]->SetDataSet(d);
  if (first) report_grid::RestoreLayout(LayoutFile(aLevel), FGrid[aLevel], FModel[aLevel], false);
  FFooter[aLevel]->setText(FooterText(aLevel));
}

void TWorkerConsumeDetailForm::LoadWorkerConsumeLevels(int aLevel) {
  QString start, end;
  Period(start, end);
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  auto emptyFrom = [this](int aFrom) {
    for (int i = aFrom; i < 3; ++i)
      if (FData[i]->Active()) {
        FData[i]->EmptyDataSet();
        FFooter[i]->setText(FooterText(i));
      }
  };
  try {
    TBusinessReportRuleClient rule;
    if (aLevel == 0) Show(0, rule.GetWorkerConsumesStata(start, end, shops));
    if (aLevel <= 1) {
      if (FData[0]->RecordCount() <= 0) {
        emptyFrom(1);
        return;
      }
      Show(1, rule.GetWorkerConsumesGoodsStata(start, end, shops, FData[0]->FieldByName(QStringLiteral("F_WORKERID"))->AsString()));
    }
    if (FData[1]->RecordCount() <= 0) {
      emptyFrom(2);
      return;
    }
    Show(2, rule.GetWorkerConsumesGoodsDetailStata(start, end, shops,
                                                   FData[1]->FieldByName(QStringLiteral("F_GOODSID"))->AsString(),
                                                   FData[0]->FieldByName(QStringLiteral("F_WORKERID"))->AsString()));
  } catch (const std::exception& e) {
    // The levels read before the failure stay.
    AppError(QString::fromUtf8(e.what()));
  }
}

void TWorkerConsumeDetailForm::dbtwWorkersCellClick(int aRow) {
  if (!FData[0]->Active() || aRow < 0) return;
  FData[0]->SetRecNo(aRow + 1);
  LoadWorkerConsumeLevels(1);
}

void TWorkerConsumeDetailForm::dbtvGoodsCellClick(int aRow) {
  if (!FData[1]->Active() || aRow < 0) return;
  FData[1]->SetRecNo(aRow + 1);
  LoadWorkerConsumeLevels(2);
}

QString TWorkerConsumeDetailForm::FooterText(int aLevel) const {
  const int rows = FData[aLevel]->Active() ? FData[aLevel]->RecordCount() : 0;
  return (aLevel < 2 ? QStringLiteral("合计：%1") : QStringLiteral("合计:%1")).arg(rows);
}

void TWorkerConsumeDetailForm::btnExportClick() {
  QString start, end;
  Period(start, end);
  const QString name = FData[1]->Active() && FData[1]->RecordCount() > 0
                           ? FData[1]->FieldByName(QStringLiteral("F_NAME"))->AsString()
                           : QString();
  auto shortDate = [](const QString& aText) { return aText.left(10); };
  report_grid::ExportToExcel(this, dbtvGoods, FModel[1],
                             name + u'_' + shortDate(start) + u'_' + shortDate(end) + QStringLiteral("钟数.xls"));
}
