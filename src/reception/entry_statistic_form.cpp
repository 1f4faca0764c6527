/*
 * Asks the server for the guest entries of a period in the chosen shops and shows them in a grid
 * with six counters and a total. The constructor restores the two filter boxes, sets the period
 * and runs Query once; later queries come from the button and, while the form is visible, from the
 * boxes. Query loads FRows, hands it to FModel for the grid, fills the counters and ends in
 * ApplyFilter, which narrows the rows and writes the total. PrintHandBrands works on the same
 * FRows and changes its sort order while the report is open.
 */
#include "reception/entry_statistic_form.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/entry_statistic_rules.h"
#include "reception/reception_day.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {

// One text form for the period: the edits show it, the server calls get it and the row filter is
// built from it, so a change here reaches all three.
const char* const DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString SettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/EntryStatisticForm.ini"); }

// The parent owns the edit, so callers keep a plain pointer. It reads "0" until a query has
// written a count.
QLineEdit* Counter(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(QStringLiteral("0"), aParent);
  e->setObjectName(QString::fromLatin1(aName));
  e->setReadOnly(true);
  e->setMaximumWidth(70);
  return e;
}

}  // namespace

TEntryStatisticForm::TEntryStatisticForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsEntryStatistic"))) {
  setObjectName(QStringLiteral("EntryStatisticForm"));
  setWindowTitle(QStringLiteral(u"客户流量统计表"));
  SetOriginCaption(windowTitle());
  resize(900, 600);

  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  dtpStart = new QDateTimeEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateTimeEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  // Without right 109 both edits stay disabled, and the user works with the period that the
  // constructor computes below.
  for (QDateTimeEdit* e : {dtpStart, dtpEnd}) {
    e->setDisplayFormat(QString::fromLatin1(DateTimeFormat));
    e->setEnabled(HasPopedomIn(UserPopedom, 109));
  }
  ccbShop = new TCheckComboBox(this);
  ccbShop->setObjectName(QStringLiteral("ccbShop"));
  FillShopCheckCombo(ccbShop);
  ccbShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  top->addWidget(new QLabel(QStringLiteral(u"开始时间"), this), 0, 0);
  top->addWidget(dtpStart, 0, 1);
  top->addWidget(new QLabel(QStringLiteral(u"结束时间"), this), 0, 2);
  top->addWidget(dtpEnd, 0, 3);
  top->addWidget(new QLabel(QStringLiteral(u"店名"), this), 0, 4);
  top->addWidget(ccbShop, 0, 5);

  edtEnterSum = Counter(this, "edtEnterSum");
  edtEnterMan = Counter(this, "edtEnterMan");
  edtEnterWomen = Counter(this, "edtEnterWomen");
  edtStaySum = Counter(this, "edtStaySum");
  edtStayMan = Counter(this, "edtStayMan");
  edtStayWomen = Counter(this, "edtStayWomen");
  const std::vector<std::pair<QString, QLineEdit*>> counters = {
      {QStringLiteral(u"进场人数"), edtEnterSum}, {QStringLiteral(u"男宾"), edtEnterMan},
      {QStringLiteral(u"女宾"), edtEnterWomen},   {QStringLiteral(u"在场人数"), edtStaySum},
      {QStringLiteral(u"男宾"), edtStayMan},      {QStringLiteral(u"女宾"), edtStayWomen}};
  // Three label and edit pairs to a row, below the period in row 0. Index 4 gives row 1 + 4 / 3 =
  // 2, label column 4 % 3 * 2 = 2 and edit column 3.
  for (size_t i = 0; i < counters.size(); ++i) {
    top->addWidget(new QLabel(counters[i].first, this), 1 + int(i / 3), int(i % 3) * 2);
    top->addWidget(counters[i].second, 1 + int(i / 3), int(i % 3) * 2 + 1);
  }
  root->addLayout(top);

  auto* bar = new QHBoxLayout;
  auto* filter = new QGroupBox(QStringLiteral(u"手牌过滤"), this);
  auto* filterLayout = new QHBoxLayout(filter);
  cbEnter = new QCheckBox(QStringLiteral(u"进场手牌"), filter);
  cbEnter->setObjectName(QStringLiteral("cbEnter"));
  cbOnScene = new QCheckBox(QStringLiteral(u"在场手牌"), filter);
  cbOnScene->setObjectName(QStringLiteral("cbOnScene"));
  filterLayout->addWidget(cbEnter);
  filterLayout->addWidget(cbOnScene);
  bar->addWidget(filter);
  btnQuery = new QPushButton(QStringLiteral(u"查询"), this);
  btnQuery->setObjectName(QStringLiteral("btnQuery"));
  btnPrint = new QPushButton(QStringLiteral(u"打印手牌(&P)"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnExit = new QPushButton(QStringLiteral(u"退出"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  bar->addStretch();
  bar->addWidget(btnQuery);
  bar->addWidget(btnPrint);
  bar->addWidget(btnExit);
  root->addLayout(bar);

  grdEntry = new QTableView(this);
  grdEntry->setObjectName(QStringLiteral("grdEntry"));
  grdEntry->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(grdEntry, 1);
  lblTotal = new QLabel(QStringLiteral(u"合计:0"), this);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  root->addWidget(lblTotal);

  {
    const TIniFile ini(SettingsFile());
    // The boxes get their saved state before their toggled signal is connected, so restoring them
    // starts no query. A missing entry reads as unchecked.
    cbEnter->setChecked(ini.ReadBool(QStringLiteral("EntryStatisticForm"), QStringLiteral("cbEnter"), false));
    cbOnScene->setChecked(ini.ReadBool(QStringLiteral("EntryStatisticForm"), QStringLiteral("cbOnScene"), false));
  }
  // The period depends on the business hours, the shop's EntryStatisticType and the current time.
  // It must be in the edits before the first Query, which reads it from there.
  const TReceptionDayRange period = TReceptionDay(BusinessStartTime(), BusinessEndTime())
                                        .EntryStatisticPeriod(ShopParameter.EntryStatisticType, RoutineNow());
  dtpStart->setDateTime(period.Start.toQDateTime());
  dtpEnd->setDateTime(period.End.toQDateTime());

  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  grdEntry->setModel(FModel);

  connect(btnQuery, &QPushButton::clicked, this, [this] {
    if (isVisible()) Query();
  });
  connect(btnPrint, &QPushButton::clicked, this, &TEntryStatisticForm::PrintHandBrands);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // A box queries again, with the period in the boxes, and filters.
  for (QCheckBox* box : {cbEnter, cbOnScene})
    connect(box, &QCheckBox::toggled, this, [this] {
      // A box toggled while the form is hidden does not go to the server; it just filters the rows
      // already loaded.
      if (isVisible())
        Query();
      else
        ApplyFilter();
    });
  // Comes last because Query needs the model, the period, the shop box and the counters to exist.
  Query();
}

TEntryStatisticForm::~TEntryStatisticForm() {
  // FRows is a member and is destroyed before the base class deletes the child objects, FModel
  // among them. Detaching first keeps the model from pointing at a destroyed data set.
  FModel->SetDataSet(nullptr);
  // A settings file that cannot be written keeps its old values.
  try {
    // Stays inside the try block because an exception must not leave a destructor. The boxes are
    // still alive here, as child widgets go later, in the base destructor.
    TAppInfo::CheckConfigureFile(QStringLiteral("GridIni"));
    TIniFile ini(SettingsFile());
    ini.WriteBool(QStringLiteral("EntryStatisticForm"), QStringLiteral("cbEnter"), cbEnter->isChecked());
    ini.WriteBool(QStringLiteral("EntryStatisticForm"), QStringLiteral("cbOnScene"), cbOnScene->isChecked());
  } catch (const std::exception&) {
  }
}

void TEntryStatisticForm::Query() {
  const QString shops = TAppInfo::GetShopID(ccbShop);
  const QString start = dtpStart->dateTime().toString(QString::fromLatin1(DateTimeFormat));
  const QString end = dtpEnd->dateTime().toString(QString::fromLatin1(DateTimeFormat));
  TReceiveRuleClient client;
  // The model lets go of FRows before its data is replaced, so the grid does not read rows that
  // are changing.
  FModel->SetDataSet(nullptr);
  FRows->SetData(client.GetEntryStatisticData(shops, start, end));
  // A result without this field counts as no usable answer: the grid stays without a data set, and
  // the counters and the total keep their earlier values.
  if (!FRows->FindField(QStringLiteral("F_HandbrandShowID"))) return;
  const std::vector<std::pair<const char*, const char16_t*>> labels = {
      {"F_ReceiveID", u"单号"},   {"F_HandbrandShowID", u"手牌"}, {"F_SEX", u"性别"},  {"F_EnterTime", u"入场时间"},
      {"F_LeaveTime", u"离场时间"}, {"F_USERID", u"操作员"},       {"F_SHOPID", u"店号"}};
  // A field that the result lacks is skipped, so it gets no label and causes no error.
  for (const auto& [name, label] : labels)
    if (TField* f = FRows->FindField(QString::fromLatin1(name))) f->SetDisplayLabel(QString::fromUtf16(label));
  FModel->SetDataSet(FRows.get());
  int counts[6] = {0, 0, 0, 0, 0, 0};
  client.GetEntryStatisticCount(shops, start, end, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
  // The order must match the arguments of GetEntryStatisticCount: entered sum, men and women
  // first, then the same three for those staying.
  QLineEdit* edits[6] = {edtEnterSum, edtEnterMan, edtEnterWomen, edtStaySum, edtStayMan, edtStayWomen};
  for (int i = 0; i < 6; ++i) edits[i]->setText(QString::number(counts[i]));
  ApplyFilter();
}

void TEntryStatisticForm::ApplyFilter() {
  // With no data loaded there is nothing to filter, and the total keeps its text.
  if (!FRows->Active()) return;
  const QString filter =
      TEntryStatisticRules::RowFilter(cbEnter->isChecked(), cbOnScene->isChecked(),
                                      dtpStart->dateTime().toString(QString::fromLatin1(DateTimeFormat)),
                                      dtpEnd->dateTime().toString(QString::fromLatin1(DateTimeFormat)));
  FRows->SetFilter(filter);
  // An empty filter text means that neither box is checked; filtering is then switched off and the
  // loaded rows show in full.
  FRows->SetFiltered(!filter.isEmpty());
  lblTotal->setText(QStringLiteral(u"合计:") + QString::number(FRows->RecordCount()));
}

void TEntryStatisticForm::PrintHandBrands() {
  if (!FRows->Active()) return;
  const QString index = FRows->IndexFieldNames();
  // The report lists the tags in the order of their shown number. The former index is kept above
  // and set again below, so the grid gets its own order back.
  FRows->SetIndexFieldNames(QStringLiteral("F_HandbrandShowID"));
  // A report file that cannot be loaded or shown ends in a message box, and the code below still
  // restores the index.
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/HandBrandOnSceneReport.frf"));
    report.BindDataSet(QStringLiteral("cdsEntryStatistic"), FRows.get());
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
  }
  FRows->SetIndexFieldNames(index);
  // The current directory belongs to the whole process. Setting it to the application folder makes
  // later relative paths start there, whatever happened during the preview.
  QDir::setCurrent(WexoAppPath());
}

void OpenEntryStatisticForm(QWidget* aOwner) {
  // The pointer is static, so each opening passes the same variable to ShowModalForm.
  static TEntryStatisticForm* instance = nullptr;
  ShowModalForm(instance, aOwner);
}
