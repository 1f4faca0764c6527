/*
 * Shows pending and processed online reservations on two tabs, each with a grid, a goods tab below
 * it and a total. The form keeps no reservation data itself: the buttons, menu and code box act on
 * FBook, and Reload then brings display texts, goods filter and totals in line with its datasets.
 * PageChanged switches the book's mode and loads the page shown. Typing in the code box changes
 * only the goods tabs; a search by code starts on Enter or a change of page.
 */
#include "reception/online_destine_form.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/field.h"
#include "reception/reception_grid.h"

namespace {

// The pickers are filled by parsing the book's period texts with this format and written back with
// it. It must match the texts the book produces, since fromString gives an invalid time for any
// other form.
const char* const OnlineTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The state column's words, the times as "MM-DD hh:nn".
void OnlineColumns(TClientDataSet& ds) {
  // For example, -1 is shown as 作废, while a number other than 0, 1 and -1 shows nothing. The
  // stored value stays a number; only the displayed text changes.
  if (TField* f = ds.FindField(QStringLiteral("state")))
    f->OnGetText = [](TField* sender, QString& text, bool) {
      if (sender->IsNull()) return;
      const int v = sender->AsInteger();
      text = v == 0 ? QStringLiteral(u"待处理") : v == 1 ? QStringLiteral(u"完成") : v == -1 ? QStringLiteral(u"作废") : QString();
    };
  for (const char* name : {"datetime", "destinetime"})
    if (TField* f = ds.FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        // Half past six in the evening of 5 March shows as 03-05 18:30; a null time shows as an
        // empty cell.
        text = sender->IsNull() ? QString() : sender->AsDateTime().toQDateTime().toString(QStringLiteral("MM-dd hh:mm"));
      };
}

// Both pages use these pairs of field name and heading, so a column added here appears in the
// pending and the processed grid alike. The list is built once, at the first call.
const std::vector<std::pair<QString, QString>>& OnlineRowColumns() {
  static const std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral("datetime"), QStringLiteral(u"下单时间")},   {QStringLiteral("clientID"), QStringLiteral(u"会员卡号")},
      {QStringLiteral("clientName"), QStringLiteral(u"会员姓名")}, {QStringLiteral("moveTel"), QStringLiteral(u"电话")},
      {QStringLiteral("destinetime"), QStringLiteral(u"预约时间")}, {QStringLiteral("remark"), QStringLiteral(u"备注")},
      {QStringLiteral("state"), QStringLiteral(u"状态")},          {QStringLiteral("paymentType"), QStringLiteral(u"付费方式")},
      {QStringLiteral("payMoney"), QStringLiteral(u"预付金额")},   {QStringLiteral("reduceMoney"), QStringLiteral(u"减免金额")},
      {QStringLiteral("shopId"), QStringLiteral(u"店号")}};
  return columns;
}

const std::vector<std::pair<QString, QString>>& OnlineGoodsColumns() {
  static const std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral("goodsId"), QStringLiteral(u"项目编号")},
      {QStringLiteral("goodsName"), QStringLiteral(u"项目名称")},
      {QStringLiteral("goodsAmount"), QStringLiteral(u"数量")}};
  return columns;
}

}  // namespace

TOnlineDestineForm::TOnlineDestineForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("OnlineDestineForm"));
  setWindowTitle(QStringLiteral(u"在线预约处理"));
  SetOriginCaption(windowTitle());
  resize(980, 620);
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral(u"预约码"), this));
  edtCode = new QLineEdit(this);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  edtCode->setPlaceholderText(QStringLiteral(u"查询预约码/手机号"));
  bar->addWidget(edtCode, 1);
  btnHandle = new QPushButton(QStringLiteral(u"处理预约"), this);
  btnHandle->setObjectName(QStringLiteral("btnHandle"));
  btnClose = new QPushButton(QStringLiteral(u"关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  bar->addWidget(btnHandle);
  bar->addWidget(btnClose);
  root->addLayout(bar);

  pgcPages = new QTabWidget(this);
  pgcPages->setObjectName(QStringLiteral("pgcPages"));
  // Builds either page. The grid, tab and label pointers are reference parameters, so the call
  // itself fills the form's members; they have no value before it. The last argument is an
  // optional row placed above the grid, used for the period of the processed page.
  const auto page = [this](TClientDataSet& rows, TClientDataSet& goods, const char* name, TReceptionGrid*& grid,
                           TReceptionGrid*& goodsGrid, QTabWidget*& detail, QLabel*& total, QWidget* top) {
    auto* w = new QWidget(pgcPages);
    auto* layout = new QVBoxLayout(w);
    if (top) layout->addWidget(top);
    auto* split = new QSplitter(Qt::Vertical, w);
    grid = new TReceptionGrid(QString::fromLatin1(name), &rows, split);
    grid->Model()->SetColumns(OnlineRowColumns());
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    detail = new QTabWidget(split);
    goodsGrid = new TReceptionGrid(QString::fromLatin1(name) + QStringLiteral("Goods"), &goods, detail);
    goodsGrid->Model()->SetColumns(OnlineGoodsColumns());
    detail->addTab(goodsGrid, QStringLiteral(u"项目"));
    layout->addWidget(split, 1);
    total = new QLabel(QStringLiteral(u"合计:0"), w);
    layout->addWidget(total);
    return w;
  };
  pgcPages->addTab(page(FBook.cdsPending, FBook.cdsPendingGoods, "grdPending", grdPending, grdPendingGoods,
                        tabPendingGoods, lblPendingTotal, nullptr),
                   QStringLiteral(u"待处理"));
  // The period row is created with the form as parent and moves into the second page when the
  // layout there takes it in.
  auto* range = new QWidget(this);
  auto* rangeLayout = new QHBoxLayout(range);
  rangeLayout->setContentsMargins(0, 0, 0, 0);
  dtpStart = new QDateTimeEdit(range);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateTimeEdit(range);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* e : {dtpStart, dtpEnd}) e->setDisplayFormat(QString::fromLatin1(OnlineTimeFormat));
  btnQuery = new QPushButton(QStringLiteral(u"查询"), range);
  btnQuery->setObjectName(QStringLiteral("btnQuery"));
  rangeLayout->addWidget(dtpStart);
  rangeLayout->addWidget(new QLabel(QStringLiteral("-->"), range));
  rangeLayout->addWidget(dtpEnd);
  rangeLayout->addWidget(btnQuery);
  rangeLayout->addStretch();
  pgcPages->addTab(page(FBook.cdsDone, FBook.cdsDoneGoods, "grdDone", grdDone, grdDoneGoods, tabDoneGoods,
                        lblDoneTotal, range),
                   QStringLiteral(u"已处理"));
  root->addWidget(pgcPages, 1);

  pmOnline = new QMenu(this);
  mniHandle = pmOnline->addAction(QStringLiteral(u"处理预约"));
  mniVoid = pmOnline->addAction(QStringLiteral(u"预约作废"));
  // Both grids share one menu. On the processed page its actions are hidden and it does not open
  // at all, so neither action can reach a row that is already done. The position arrives in
  // viewport coordinates and is mapped from there.
  for (TReceptionGrid* g : {grdPending, grdDone})
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
      const bool pending = pgcPages->currentIndex() == 0;
      mniHandle->setVisible(pending);
      mniVoid->setVisible(pending);
      if (pending) pmOnline->popup(g->viewport()->mapToGlobal(p));
    });
  connect(mniHandle, &QAction::triggered, this, [this] {
    // ProcessCurrent has emptied the book's Code by now, and clearing the box keeps the two equal.
    // A refused or cancelled run leaves the typed code in place.
    if (FBook.ProcessCurrent(true)) edtCode->clear();
    Reload();
  });
  connect(mniVoid, &QAction::triggered, this, [this] {
    // The typed code stays here, so after a voiding the book loads with the same search as before.
    FBook.VoidCurrent();
    Reload();
  });
  connect(btnHandle, &QPushButton::clicked, this, [this] {
    if (FBook.ProcessCurrent(false)) edtCode->clear();
    Reload();
  });
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(edtCode, &QLineEdit::returnPressed, this, [this] {
    FBook.Code = edtCode->text().trimmed();
    FBook.LoadOnlineDestine();
    Reload();
  });
  connect(edtCode, &QLineEdit::textChanged, this, [this] { FilterGoods(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] {
    // The query button goes by the period alone: QueryDone does not look at the code.
    FBook.DoneStart = dtpStart->dateTime().toString(QString::fromLatin1(OnlineTimeFormat));
    FBook.DoneEnd = dtpEnd->dateTime().toString(QString::fromLatin1(OnlineTimeFormat));
    FBook.QueryDone();
    Reload();
  });
  // Connected after both pages are built. Adding the first tab to an empty QTabWidget already
  // emits currentChanged, and PageChanged would then use pickers and labels that do not exist yet.
  connect(pgcPages, &QTabWidget::currentChanged, this, &TOnlineDestineForm::PageChanged);
  for (TReceptionGrid* g : {grdPending, grdDone})
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FilterGoods(); });
}

// FBook is a member and is destroyed right after this body, whereas child widgets left alone would
// live until the QWidget base destructor. Deleting the tab widget here removes all four grids in
// time.
TOnlineDestineForm::~TOnlineDestineForm() {
  // The grids go before the datasets they show.
  delete pgcPages;
}

void TOnlineDestineForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  edtCode->setFocus();
  FBook.Mode = QStringLiteral(u"正常");
  // Called directly because showing the form does not change the tab, so no signal would start the
  // first load. It also sets Mode again from the tab actually shown.
  PageChanged(pgcPages->currentIndex());
}

void TOnlineDestineForm::PageChanged(int aIndex) {
  FBook.Mode = aIndex == 1 ? QStringLiteral(u"完成") : QStringLiteral(u"正常");
  btnHandle->setEnabled(true);
  // Each switch to the processed page sets the period back to the current business day, so a range
  // picked earlier is not kept.
  if (aIndex == 1) {
    FBook.SetDefaultDateRange(RoutineNow());
    dtpStart->setDateTime(QDateTime::fromString(FBook.DoneStart, QString::fromLatin1(OnlineTimeFormat)));
    dtpEnd->setDateTime(QDateTime::fromString(FBook.DoneEnd, QString::fromLatin1(OnlineTimeFormat)));
  }
  FBook.Code = edtCode->text().trimmed();
  FBook.LoadOnlineDestine();
  Reload();
}

void TOnlineDestineForm::Reload() {
  // The grids follow the loads; the display texts are set before they draw.
  for (TClientDataSet* ds : {&FBook.cdsPending, &FBook.cdsDone}) OnlineColumns(*ds);
  FilterGoods();
  ShowTotals();
}

void TOnlineDestineForm::ShowTotals() {
  // The total is a count of reservations, not an amount; a dataset that was never loaded counts as
  // 0.
  lblPendingTotal->setText(QStringLiteral(u"合计:%1").arg(FBook.cdsPending.Active() ? FBook.cdsPending.RecordCount() : 0));
  lblDoneTotal->setText(QStringLiteral(u"合计:%1").arg(FBook.cdsDone.Active() ? FBook.cdsDone.RecordCount() : 0));
}

// The goods of the current row, shown while the code box is not empty.
void TOnlineDestineForm::FilterGoods() {
  // The text in the box decides, not whether a search was made: the first character typed shows
  // the goods tabs and emptying the box hides them.
  const bool shown = !edtCode->text().trimmed().isEmpty();
  tabPendingGoods->setVisible(shown);
  tabDoneGoods->setVisible(shown);
  const std::pair<TClientDataSet*, TClientDataSet*> pairs[] = {{&FBook.cdsPending, &FBook.cdsPendingGoods},
                                                               {&FBook.cdsDone, &FBook.cdsDoneGoods}};
  for (const auto& [rows, goods] : pairs) {
    if (!goods->Active()) continue;
    const QString trade = rows->Active() && !rows->IsEmpty() ? rows->FieldByName(QStringLiteral("tradeNo"))->AsString() : QString();
    // The filter is off while its text changes, so the new condition takes effect in one step when
    // it is switched on again.
    goods->SetFiltered(false);
    // Quotes in the trade number are doubled to keep the expression valid: A'1 becomes tradeNo =
    // 'A''1'.
    goods->SetFilter(QStringLiteral("tradeNo = '%1'").arg(QString(trade).replace(u'\'', QStringLiteral("''"))));
    goods->SetFiltered(true);
  }
}

// Runs modally and returns once the window is closed. The form lives on the stack, so each opening
// starts with a fresh book and no code.
void OpenOnlineDestineForm(QWidget* aOwner) {
  TOnlineDestineForm form(aOwner);
  form.exec();
}
