/*
 * Shows the satisfaction commissions of a period beside the day's log, and routes scanned cards to
 * a browser. Each form owns one TSatisfyCardAward whose rows feed the grid and whose OnLog
 * callback feeds the log list. Constructed forms enter a shared list and leave it on destruction,
 * and a scan takes the newest entry or creates a hidden form when the list is empty. Refresh
 * passes the chosen period, shops and operator right to the award object, then rebuilds the log
 * list from the file.
 */
#include "reception/show_satisfy_card_form.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "reception/reception_day.h"
#include "reception/reception_grid.h"
#include "serverlink/wexo_service.h"

namespace {

// The live browsers, the newest last: a scan goes to the newest.
std::vector<TShowSatisfyCardForm*>& SatisfyBrowsers() {
  // The list holds plain pointers and owns none of the forms; the constructor adds an entry and
  // the destructor takes it out.
  static std::vector<TShowSatisfyCardForm*> browsers;
  return browsers;
}

// Year first and zero-padded, because Load puts the two times in order by comparing them as text.
const char* const SatisfyTimeFormat = "yyyy-MM-dd HH:mm:ss";

}  // namespace

TShowSatisfyCardForm::TShowSatisfyCardForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("ShowSatisfyCardForm"));
  setWindowTitle(QStringLiteral(u"满意卡提成浏览"));
  SetOriginCaption(windowTitle());
  resize(960, 600);
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  dtpStart = new QDateTimeEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateTimeEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* e : {dtpStart, dtpEnd}) e->setDisplayFormat(QString::fromLatin1(SatisfyTimeFormat));
  ccbShop = new TCheckComboBox(this);
  ccbShop->setObjectName(QStringLiteral("ccbShop"));
  FillShopCheckCombo(ccbShop);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&S)"), this);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  btnClose = new QPushButton(QStringLiteral(u"关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  bar->addWidget(new QLabel(QStringLiteral(u"开始时间"), this));
  bar->addWidget(dtpStart);
  bar->addWidget(new QLabel(QStringLiteral(u"结束时间"), this));
  bar->addWidget(dtpEnd);
  bar->addWidget(new QLabel(QStringLiteral(u"店名"), this));
  bar->addWidget(ccbShop);
  bar->addStretch();
  bar->addWidget(btnRefresh);
  bar->addWidget(btnClose);
  root->addLayout(bar);

  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  grdSatisfy = new TReceptionGrid(QStringLiteral("grdSatisfy"), &FAward.cdsSatisfy, pgcMain);
  grdSatisfy->Model()->SetColumns({{QStringLiteral("F_DATETIME"), QStringLiteral(u"日期")},
                                   {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                                   {QStringLiteral("F_RECEIVEID"), QStringLiteral(u"接待单号")},
                                   {QStringLiteral("F_ROOMSHOWID"), QStringLiteral(u"房号")},
                                   {QStringLiteral("F_GOODNAME"), QStringLiteral(u"项目名称")},
                                   {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                                   {QStringLiteral("F_SATISFIEDMONEY"), QStringLiteral(u"满意提成")},
                                   {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                                   {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"员工工号")},
                                   {QStringLiteral("F_HEADSHIPNAME"), QStringLiteral(u"职务")},
                                   {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                                   {QStringLiteral("F_CONSUMEWORKERID"), QStringLiteral(u"员工提成编号")}});
  pgcMain->addTab(grdSatisfy, QStringLiteral(u"满意卡展示"));
  lvLog = new QTreeWidget(pgcMain);
  lvLog->setObjectName(QStringLiteral("lvLog"));
  lvLog->setRootIsDecorated(false);
  lvLog->setHeaderLabels({QStringLiteral(u"时间"), QStringLiteral(u"信息")});
  lvLog->header()->setStretchLastSection(true);
  pgcMain->addTab(lvLog, QStringLiteral(u"日志"));
  root->addWidget(pgcMain, 1);

  // The period opens three days before the current business day. If that day starts at 2024-05-10
  // 08:00, the start box shows 2024-05-07 08:00, while the end box keeps the day's own end.
  const TReceptionDayRange day = TReceptionDay(BusinessStartTime(), BusinessEndTime()).Day(RoutineNow());
  dtpStart->setDateTime(day.Start.IncDay(-3).toQDateTime());
  dtpEnd->setDateTime(day.End.toQDateTime());

  // Capturing this is sound because FAward is a member and its callback goes with the form.
  // Processing events lets the new line appear while the award is still running, but it also lets
  // other pending input run in the middle of it.
  FAward.OnLog = [this](const QString& aTime, const QString& aMessage) {
    auto* item = new QTreeWidgetItem(lvLog, {aTime, aMessage});
    lvLog->scrollToItem(item);
    QApplication::processEvents();
  };
  connect(btnRefresh, &QPushButton::clicked, this, &TShowSatisfyCardForm::Refresh);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  SatisfyBrowsers().push_back(this);
  // Refresh reads the period boxes and fills the log list, so it has to follow their setup.
  Refresh();
}

// Members are destroyed before the base class deletes child widgets. Left to Qt, the grid would
// outlive FAward.cdsSatisfy, which it points to.
TShowSatisfyCardForm::~TShowSatisfyCardForm() {
  std::erase(SatisfyBrowsers(), this);
  // The grid goes before the rows it shows.
  delete pgcMain;
}

void TShowSatisfyCardForm::Refresh() {
  FAward.Load(dtpStart->dateTime().toString(QString::fromLatin1(SatisfyTimeFormat)),
              dtpEnd->dateTime().toString(QString::fromLatin1(SatisfyTimeFormat)),
              TAppInfo::GetShopID(ccbShop), HasPopedomIn(UserPopedom, 18));
  LoadLogList();
}

void TShowSatisfyCardForm::LoadLogList() {
  // Lines that OnLog added live are also in the file, so without clearing they would appear twice.
  lvLog->clear();
  for (const TSatisfyLogLine& line : FAward.ReadLog()) {
    QStringList columns{line.Time};
    columns << line.Columns;
    new QTreeWidgetItem(lvLog, columns);
  }
}

TShowSatisfyCardForm* SatisfyCardBrowser() { return SatisfyBrowsers().empty() ? nullptr : SatisfyBrowsers().back(); }

// The command is checked here as well as in HandleCode, so that a foreign code does not create a
// hidden browser.
void ShowSatisfyCardByCode(const QString& aText) {
  const TI2CodeData data = TWexoService::I2CodeToData(aText);
  if (data.Command != QStringLiteral("SatisfyCard")) return;
  // The new pointer is not kept because the constructor registers the form, and the next line
  // finds it through SatisfyCardBrowser.
  if (!SatisfyCardBrowser()) new TShowSatisfyCardForm(nullptr);  // hidden, kept to the end
  SatisfyCardBrowser()->Award().HandleCode(aText);
}

void OpenShowSatisfyCardForm(QWidget* aOwner) {
  // While exec runs, this form is the newest in the list and receives the scans. Leaving the
  // function destroys it, and an older hidden browser, if there is one, takes over again.
  TShowSatisfyCardForm form(aOwner);
  form.exec();
}
