/*
 * Shows a team contest on an extension screen: a podium or a bar chart on the left and the list of
 * scoring events on the right. Showing the window restores its layout file, sets the default
 * period, fills the shops and loads the teams, events and totals; a timer then repeats the loads
 * except for shops and teams. Chart and podium both draw from FTotals, so they are rebuilt after
 * each load of it. A layout mode lets the user move the podium labels and change their fonts.
 * Registration adds a menu command and up to two boards opened at start-up.
 */
#include "staff/forms/pk_for_monitor_form.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "monitors/forms/monitor_legend_panel.h"
#include "monitors/monitor_rules.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/pk_rules.h"

// QPointer turns null when its window is destroyed, so a slot can be tested before use. The first
// belongs to the menu command, the other two to the boards opened at start-up.
QPointer<TPKForMonitorForm> PKForMonitorForm;
QPointer<TPKForMonitorForm> PKForMonitorForm2;
QPointer<TPKForMonitorForm> PKForMonitorForm3;

// The event list over the events dataset, each row shaded by its team.
class TPkDetailModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  // One colour per dataset row, in row order. A row beyond the end keeps the background the base
  // model gives it, so the vector is replaced together with the data.
  std::vector<QColor> Shades;
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole == Qt::BackgroundRole && aIndex.isValid() && size_t(aIndex.row()) < Shades.size())
      return Shades[size_t(aIndex.row())];
    return TDataSetModel::data(aIndex, aRole);
  }
};

// The podium: three steps stretched over the area, first in the middle,
// second on the left, third on the right; the six labels lie on it.
class TPkPodium : public QWidget {
 public:
  // The menu callback receives global coordinates and runs only when a context menu is asked for,
  // so it may refer to a menu that is created later.
  TPkPodium(QWidget* aParent, std::function<void(QPoint)> aMenu) : QWidget(aParent), FMenu(std::move(aMenu)) {
    setFocusPolicy(Qt::NoFocus);
  }
  bool PictureShown = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 32, 84));
    sky.setColorAt(1, QColor(60, 90, 170));
    p.fillRect(rect(), sky);
    if (!PictureShown) return;
    // Integer arithmetic on the current size. For an area of 400 by 300 the step width is 100 and
    // the base is at 270; the left edges are 150, 50 and 250 and the tops 135, 174 and 204 for
    // places 1, 2 and 3. DefaultLabelPlaces repeats these fractions, so the two must change
    // together.
    const int w = width(), h = height(), stepWidth = w / 4, base = h * 9 / 10;
    const struct {
      int left, top;
      QColor colour;
      const char* place;
    } steps[] = {{w / 2 - stepWidth / 2, h * 45 / 100, QColor(230, 180, 40), "1"},
                 {w / 2 - stepWidth * 3 / 2, h * 58 / 100, QColor(190, 190, 200), "2"},
                 {w / 2 + stepWidth / 2, h * 68 / 100, QColor(190, 120, 60), "3"}};
    QFont f = font();
    // A tenth of the height, but at least 12 pixels, keeps the place numbers readable on a small
    // area.
    f.setPixelSize(std::max(12, h / 10));
    f.setBold(true);
    p.setFont(f);
    for (const auto& s : steps) {
      const QRect r(s.left, s.top, stepWidth, base - s.top);
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, s.colour.lighter(125));
      g.setColorAt(1, s.colour.darker(130));
      p.setPen(QPen(s.colour.darker(160), 2));
      p.setBrush(g);
      p.drawRect(r);
      p.setPen(Qt::white);
      p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(s.place));
    }
  }
  void contextMenuEvent(QContextMenuEvent* aEvent) override { FMenu(aEvent->globalPos()); }
  void resizeEvent(QResizeEvent*) override {
    if (OnResize) OnResize();
  }

 public:
  // Set by the form after construction, so it is tested before the call: resizing can happen
  // without it.
  std::function<void()> OnResize;

 private:
  std::function<void(QPoint)> FMenu;
};

namespace {

// Matches the input mask of the two date fields, whose text is passed to the server calls as it
// stands.
const QString PkDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString PkBars = QStringLiteral(u"柱形"), PkRanking = QStringLiteral(u"排行榜");

// Accepts hours with one or two digits: "08:30:00" fits the first format, "8:30:00" the second.
// Text that fits neither becomes midnight.
QTime PkTime(const QString& aText) {
  QTime t = QTime::fromString(aText.trimmed(), QStringLiteral("HH:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(aText.trimmed(), QStringLiteral("H:mm:ss"));
  return t.isValid() ? t : QTime(0, 0);
}

// The label of the layout file's section for a control.
QString PkSection(const QWidget* aControl) { return aControl->objectName(); }

// Packs the style into bits for the layout file: bold 1, italic 2, underline 4, strikeout 8. Bold
// with underline is stored as 5. PkSetFontStyle is the inverse and has to use the same bits.
int PkFontStyle(const QFont& f) {
  return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}

void PkSetFontStyle(QFont& f, int aStyle) {
  f.setBold(aStyle & 1);
  f.setItalic(aStyle & 2);
  f.setUnderline(aStyle & 4);
  f.setStrikeOut(aStyle & 8);
}

// A podium label at least as large as its text, its place kept.
void FitLabel(QLabel* aLabel) {
  // It can only grow the label, so a shorter text later does not shrink it again.
  const QSize hint = aLabel->sizeHint();
  aLabel->resize(std::max(aLabel->width(), hint.width()), std::max(aLabel->height(), hint.height()));
}

// Slots run their work through this, so that a std::exception goes to RaiseApplicationException at
// this point instead of travelling up through Qt's event dispatch.
template <class TCall>
void PkReport(TCall aCall) {
  try {
    aCall();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

}  // namespace

TPKForMonitorForm::TPKForMonitorForm(QWidget* aOwner)
    : TMonitorForm(aOwner),
      FTeams(std::make_unique<TClientDataSet>(QStringLiteral("cdsTeam"))),
      FTotals(std::make_unique<TClientDataSet>(QStringLiteral("cdsTeamTotalScore"))),
      FDetails(std::make_unique<TClientDataSet>(QStringLiteral("cdsScoreDetail"))) {
  setObjectName(QStringLiteral("PKForMonitorForm"));
  setWindowTitle(QStringLiteral(u"PK扩展屏"));
  resize(1024, 768);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);

  auto* top = new QWidget(this);
  auto* bar = new QHBoxLayout(top);
  bar->setContentsMargins(6, 4, 6, 4);
  bar->addWidget(new QLabel(QStringLiteral(u"日期"), top));
  edtStart = new QLineEdit(top);
  edtEnd = new QLineEdit(top);
  for (QLineEdit* e : {edtStart, edtEnd}) {
    // The space after the semicolon is the character the mask shows for positions not yet filled.
    e->setInputMask(QStringLiteral("9999-99-99 99:99:99; "));
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:000")) + 12);
    bar->addWidget(e);
  }
  edtStart->setObjectName(QStringLiteral("edtStart"));
  edtEnd->setObjectName(QStringLiteral("edtEnd"));
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), top));
  cbbShop = new QComboBox(top);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  bar->addWidget(cbbShop);
  bar->addWidget(new QLabel(QStringLiteral(u"显示"), top));
  cbbShowType = new QComboBox(top);
  cbbShowType->setObjectName(QStringLiteral("cbbShowType"));
  cbbShowType->addItems({PkBars, PkRanking});
  bar->addWidget(cbbShowType);
  bar->addWidget(new QLabel(QStringLiteral(u"刷新时间"), top));
  edtRefresh = new QLineEdit(QStringLiteral("5"), top);
  for (QLineEdit* e : {edtStart, edtEnd, edtRefresh}) TypedOnClick(e);
  edtRefresh->setObjectName(QStringLiteral("edtRefresh"));
  // Up to six digits or nothing at all; StartTimer reads an empty field as 0 and stops the timer.
  edtRefresh->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtRefresh));
  edtRefresh->setMaximumWidth(60);
  bar->addWidget(edtRefresh);
  bar->addWidget(new QLabel(QStringLiteral(u"分钟"), top));
  btnRecalc = new QPushButton(QStringLiteral(u"重新计算"), top);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), top);
  btnSaveSetup = new QPushButton(QStringLiteral(u"保存设置"), top);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), top);
  for (QPushButton* b : {btnRecalc, btnRefresh, btnSaveSetup, btnReturn}) {
    // The buttons take no focus, so clicking one leaves it where it was.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
  }
  bar->addStretch();
  main->addWidget(top);

  spl = new QSplitter(Qt::Horizontal, this);
  spl->setObjectName(QStringLiteral("Splitter1"));
  auto* left = new QWidget(spl);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  FPodium = new TPkPodium(left, [this](QPoint at) { pmPodium->popup(at); });
  pnlRanking = FPodium;
  pnlRanking->setObjectName(QStringLiteral("pnlRanking"));
  pnlRanking->setMinimumSize(400, 300);
  leftLayout->addWidget(pnlRanking);
  for (int k = 0; k < 3; ++k) {
    lblScore[k] = new QLabel(pnlRanking);
    // The object names double as section names in the layout file. Renaming a control would cut it
    // off from the settings already stored.
    lblScore[k]->setObjectName(QStringLiteral("lblScore%1").arg(k + 1));
    lblTeam[k] = new QLabel(pnlRanking);
    lblTeam[k]->setObjectName(QStringLiteral("lblTeam%1").arg(k + 1));
  }
  for (QLabel* l : PodiumLabels()) {
    QFont f = l->font();
    f.setPointSize(20);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::yellow);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAlignment(Qt::AlignCenter);
    // The form watches the labels itself; eventFilter handles their clicks, double clicks and
    // context menus.
    l->installEventFilter(this);
  }
  auto* chart = new QChart();
  chartView = new QChartView(chart, left);
  chartView->setObjectName(QStringLiteral("chartView"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumSize(400, 300);
  leftLayout->addWidget(chartView);

  auto* right = new QWidget(spl);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral(u"PK实时得分榜"), right);
  title->setAlignment(Qt::AlignCenter);
  QFont tf = title->font();
  tf.setPointSize(16);
  tf.setBold(true);
  title->setFont(tf);
  rightLayout->addWidget(title);
  grdDetail = new QTableView(right);
  grdDetail->setObjectName(QStringLiteral("grdDetail"));
  FDetailModel = new TPkDetailModel(FDetails.get(), grdDetail);
  FDetailModel->SetReadOnly(true);
  FDetailModel->SetColumns({{QStringLiteral("F_DateTime"), QStringLiteral(u"时间")},
                            {QStringLiteral("F_TeamName"), QStringLiteral(u"队伍")},
                            {QStringLiteral("F_Score"), QStringLiteral(u"得分")},
                            {QStringLiteral("F_WorkerSHowID"), QStringLiteral(u"工号")},
                            {QStringLiteral("F_WorkerName"), QStringLiteral(u"姓名")},
                            {QStringLiteral("F_Type"), QStringLiteral(u"类型")},
                            {QStringLiteral("F_Content"), QStringLiteral(u"内容")}});
  grdDetail->setModel(FDetailModel);
  grdDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDetail->setSelectionMode(QAbstractItemView::NoSelection);
  grdDetail->setFocusPolicy(Qt::NoFocus);
  grdDetail->verticalHeader()->hide();
  grdDetail->horizontalHeader()->setStretchLastSection(true);
  rightLayout->addWidget(grdDetail);
  spl->addWidget(left);
  spl->addWidget(right);
  spl->setStretchFactor(0, 3);
  spl->setStretchFactor(1, 2);
  main->addWidget(spl, 1);

  // The small layout panel over the podium, outside the designed area.
  pnlLayout = new QFrame(this);
  pnlLayout->setObjectName(QStringLiteral("pnlLayout"));
  pnlLayout->setFrameShape(QFrame::Box);
  pnlLayout->setAutoFillBackground(true);
  auto* panel = new QHBoxLayout(pnlLayout);
  btnBeginSet = new QPushButton(QStringLiteral(u"开始设置"), pnlLayout);
  btnEndSet = new QPushButton(QStringLiteral(u"保存设置"), pnlLayout);
  btnFont = new QPushButton(QStringLiteral(u"修改字体"), pnlLayout);
  for (QPushButton* b : {btnBeginSet, btnEndSet, btnFont}) {
    b->setFocusPolicy(Qt::NoFocus);
    panel->addWidget(b);
  }
  // The panel belongs to no layout, so it has to be given its size by hand.
  pnlLayout->adjustSize();
  pnlLayout->hide();

  pmPodium = new QMenu(this);
  connect(pmPodium->addAction(QStringLiteral(u"设置")), &QAction::triggered, this, [this] { ShowLayoutPanel(); });
  pmLabel = new QMenu(this);
  connect(pmLabel->addAction(QStringLiteral(u"同步字体大小")), &QAction::triggered, this, [this] { SyncFontSize(); });

  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(btnRecalc, &QPushButton::clicked, this, [this] { RecalcClick(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { PkReport([this] { LoadScoreDetail(); }); });
  connect(btnSaveSetup, &QPushButton::clicked, this, [this] { SaveSetupClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // A choice made while the window is hidden is not applied here, because showEvent calls
  // ApplyShowType anyway.
  connect(cbbShowType, &QComboBox::currentTextChanged, this, [this] {
    if (isVisible()) PkReport([this] { ApplyShowType(); });
  });
  connect(btnBeginSet, &QPushButton::clicked, this, [this] { SetLayoutMode(TLayoutStep::BeginSet); });
  connect(btnEndSet, &QPushButton::clicked, this, [this] { SetLayoutMode(TLayoutStep::EndSet); });
  connect(btnFont, &QPushButton::clicked, this, [this] {
    // The button's caption serves as the state: the change-font caption starts font mode and any
    // other ends it. SetLayoutMode sets the same text, so the caption must be altered in all of
    // these places.
    SetLayoutMode(btnFont->text() == QStringLiteral(u"修改字体") ? TLayoutStep::ChangeFont : TLayoutStep::FontDone);
  });
  chartView->hide();
  // Until the labels have been placed by the user or by a layout file, they follow the podium as
  // it is resized.
  FPodium->OnResize = [this] {
    if (!FLabelsPlaced) DefaultLabelPlaces();
  };
}

TPKForMonitorForm::~TPKForMonitorForm() {
  // Keeps showEvent from reloading the board if ending the design shows the window again.
  FReshowing = true;
  if (LayoutDesigning()) EndLayoutDesign();
  // The datasets are members and are destroyed before the child widgets, so the model must not
  // point at them any longer.
  FDetailModel->SetDataSet(nullptr);
  if (QChart* c = Chart()) c->removeAllSeries();
}

QChart* TPKForMonitorForm::Chart() const { return chartView->chart(); }

QList<QLabel*> TPKForMonitorForm::PodiumLabels() const {
  return {lblScore[0], lblScore[1], lblScore[2], lblTeam[0], lblTeam[1], lblTeam[2]};
}

// The file depends on the window title. Boards with different titles therefore keep separate
// layouts, and the title has to be final before the window is shown.
QString TPKForMonitorForm::LayoutFile() const { return WexoAppPath() + MonitorLayoutFile(windowTitle()); }

QString TPKForMonitorForm::ShopText() const { return PkShopOf(cbbShop); }

// Zero, an empty field or unreadable text switches the automatic refresh off. Starting a running
// timer restarts its interval.
void TPKForMonitorForm::StartTimer() {
  const int minutes = edtRefresh->text().toInt();
  if (minutes <= 0) {
    Timer1->stop();
    return;
  }
  // The product is computed in 64 bits and capped, because the timer takes an int of milliseconds:
  // 5 minutes give 300000, while 999999 minutes would give 59999940000 and are cut to the largest
  // int.
  Timer1->start(int(std::min<qint64>(qint64(minutes) * 60000, std::numeric_limits<int>::max())));
}

// A negative index leaves the window where it is. An index beyond the connected displays falls
// back to the first: with two displays, 2 becomes 0.
void TPKForMonitorForm::SetMonitorIndex(int aIndex) {
  FMonitorIndex = aIndex;
  const std::vector<QRect> displays = Displays();
  if (aIndex >= 0) {
    if (size_t(aIndex) >= displays.size()) FMonitorIndex = 0;
    Place(DisplayRect(FMonitorIndex));
  }
  StartTimer();
}

// The order matters: the default file is provided before ReadLayout, ReadLayout restores the
// interval before StartTimer uses it, and the period and shop are set before the loads that send
// them. An exception skips the remaining steps and is logged rather than shown.
void TPKForMonitorForm::showEvent(QShowEvent* aEvent) {
  TMonitorForm::showEvent(aEvent);
  if (FReshowing) return;  // the designer's change of window flags
  try {
    FStoreFile = MonitorLayoutFile(windowTitle());
    EnsureFileFromDefault(MonitorDefaultFolder, MonitorLayoutFolder, windowTitle() + QStringLiteral(".Ini"));
    const QTime s = PkTime(WorkerQueueStartTime()), e = PkTime(WorkerQueueEndTime());
    const auto [from, to] = PkDefaultPeriod(RoutineNow().toQDateTime(), s, e);
    edtStart->setText(from.toString(PkDateFormat));
    edtEnd->setText(to.toString(PkDateFormat));
    if (FMonitorIndex >= 0) Place(DisplayRect(FMonitorIndex));
    ReadLayout();
    StartTimer();
    ClearRanking();
    InitShop();
    LoadTeams();
    // In bar mode this draws from the totals of an earlier showing, if there are any; the later
    // BuildChart brings in the fresh ones.
    ApplyShowType();
    LoadScoreDetail();
    LoadTeamTotalScore();
    BuildChart();
    ShowRanking();
  } catch (const std::exception& ex) {
    TWexoLogger::Error(QStringLiteral("TPKForMonitorForm.FormShow: ") + QString::fromUtf8(ex.what()));
  }
}

void TPKForMonitorForm::InitShop() {
  PkShops(cbbShop);
}

// The teams are not loaded again here, so a team added meanwhile is picked up the next time the
// window is shown. Chart and podium are both refreshed, whichever is visible.
void TPKForMonitorForm::Timer1Timer() {
  PkReport([this] {
    LoadScoreDetail();
    LoadTeamTotalScore();
    BuildChart();
    ShowRanking();
  });
}

void TPKForMonitorForm::LoadTeams() { FTeams->SetData(TBaseInfoRuleClient().GetAll(29, false, false)); }

void TPKForMonitorForm::LoadTeamTotalScore() {
  FTotals->SetData(TPKScoreRuleClient().GetTeamTotalScore(edtStart->text(), edtEnd->text(), ShopText()));
}

void TPKForMonitorForm::LoadScoreDetail() {
  FDetails->SetData(TPKScoreRuleClient().GetPKScoreDetailData(edtStart->text(), edtEnd->text(), ShopText()));
  // Set after the data has arrived, since the field is looked up in the loaded dataset, and
  // repeated with each load.
  if (TField* f = FDetails->FindField(QStringLiteral("F_DateTime"))) f->DisplayFormat = QStringLiteral("yy-mm-dd");
  std::vector<QColor> shades;
  if (TField* team = FDetails->FindField(QStringLiteral("F_TeamName"))) {
    // One shading object serves the whole load and is asked row by row from the top, so a new load
    // starts from its initial state.
    TPkShading shading;
    shades.reserve(size_t(FDetails->RecordCount()));
    for (int r = 0; r < FDetails->RecordCount(); ++r)
      shades.emplace_back(QRgb(shading.Rgb(FDetails->ValueAt(r, team->Index()).toString())));
  }
  // The colours are handed over before Refresh, so the view does not repaint new rows with the old
  // shades.
  FDetailModel->Shades = std::move(shades);
  FDetailModel->Refresh();
}

// Asks the model rather than the vector, so it returns what the view paints.
QColor TPKForMonitorForm::DetailShade(int aRow) const {
  return FDetailModel->data(FDetailModel->index(aRow, 0), Qt::BackgroundRole).value<QColor>();
}

void TPKForMonitorForm::BuildChart() {
  QChart* chart = Chart();
  // removeAllSeries deletes the series, but removeAxis hands the axis back to the caller, hence
  // the explicit delete. Without it the old axes would pile up with each refresh.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  // Holds one small dataset of dates and scores per team, rebuilt along with the chart.
  FChartData.clear();
  // Without teams or totals, or in ranking mode, the chart is left empty.
  if (FTeams->Active() && FTotals->Active() && !FTeams->IsEmpty() && !FTotals->IsEmpty() &&
      cbbShowType->currentText() == PkBars) {
    auto* series = new QBarSeries();
    QStringList dates;
    for (const TPkChartSeries& team : PkChartSeries(*FTeams, *FTotals)) {
      auto data = std::make_unique<TClientDataSet>();
      data->AddField(QStringLiteral(u"日期"), ftDate);
      TField* score = data->AddField(QStringLiteral(u"分数"), ftBCD);
      data->SetFieldPrecision(score, 18, 2);
      data->CreateDataSet();
      auto* set = new QBarSet(team.Team);
      for (const auto& [date, value] : team.Points) {
        data->AppendRecord({Variant(TDateTime::fromQDate(date)), Variant(value)});
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        // Days become categories in the order they first appear. A bar set matches its values to
        // categories by position, so the points of the teams have to cover the same days in the
        // same order.
        if (!dates.contains(day)) dates << day;
        *set << value;
      }
      series->append(set);
      FChartData.push_back(std::move(data));
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis();
    x->append(dates);
    x->setTitleText(QStringLiteral(u"日期"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis();
    y->setTitleText(QStringLiteral(u"分数"));
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached to an axis only after both have been added to the chart.
    series->attachAxis(y);
    series->setLabelsVisible(true);
  }
  chart->update();
}

void TPKForMonitorForm::ClearRanking() {
  for (QLabel* l : PodiumLabels()) l->clear();
}

// Takes the first three rows of FTotals in the order the server delivers them; nothing is sorted
// here. Clearing first means that with two teams the third step stays blank instead of keeping an
// old name.
void TPKForMonitorForm::ShowRanking() {
  ClearRanking();
  if (!FTotals->Active()) return;
  TField* name = FTotals->FindField(QStringLiteral("F_TeamName"));
  TField* sum = FTotals->FindField(QStringLiteral("F_SumScore"));
  if (!name || !sum) return;
  for (int k = 0; k < 3 && k < FTotals->RecordCount(); ++k) {
    lblTeam[k]->setText(FTotals->ValueAt(k, name->Index()).toString());
    lblScore[k]->setText(FTotals->ValueAt(k, sum->Index()).toCurrency().toString());
    FitLabel(lblTeam[k]);
    FitLabel(lblScore[k]);
  }
}

// Bars are rebuilt from the totals already loaded, while the ranking fetches them anew. BuildChart
// checks the same text and leaves the chart empty for the ranking, so the chart must be rebuilt on
// switching back.
void TPKForMonitorForm::ApplyShowType() {
  const QString kind = cbbShowType->currentText();
  if (kind == PkBars) {
    pnlRanking->hide();
    chartView->show();
    BuildChart();
  } else if (kind == PkRanking) {
    chartView->hide();
    pnlRanking->show();
    LoadTeamTotalScore();
    ShowRanking();
  }
}

bool TPKForMonitorForm::RecalcClick() {
  bool done = false;
  PkReport([&] {
    QString message;
    if (RecalcTeamDailyScore(edtStart->text(), edtEnd->text(), ShopText(), *FTeams, PkTime(WorkerQueueStartTime()),
                             PkTime(WorkerQueueEndTime()), message)) {
      // Set before the reload, so the result tells whether the recalculation succeeded, even if
      // fetching the new totals then fails. An exception in the recalculation itself leaves it
      // false.
      done = true;
      LoadTeamTotalScore();
      BuildChart();
      ShowRanking();
    } else {
      AppInfo(QStringLiteral(u"更新失败！"));
    }
  });
  return done;
}

void TPKForMonitorForm::SaveSetupClick() {
  // A changed refresh interval takes effect at once, even if writing the file fails.
  StartTimer();
  PkReport([this] {
    EnsureFileFromDefault(MonitorDefaultFolder, MonitorLayoutFolder, windowTitle() + QStringLiteral(".Ini"));
    WriteLayout();
  });
}

// Gives the six labels a visible text to work on, since places without a team are blank.
void TPKForMonitorForm::ShowSamples() {
  for (int k = 0; k < 3; ++k) {
    lblTeam[k]->setText(QStringLiteral(u"队伍%1").arg(k + 1));
    lblScore[k]->setText(QStringLiteral(u"总分%1").arg(k + 1));
    FitLabel(lblTeam[k]);
    FitLabel(lblScore[k]);
  }
}

void TPKForMonitorForm::ShowLayoutPanel() {
  // The panel is a child of the form, not of the podium, so the podium's corner is translated into
  // form coordinates.
  const QPoint at = pnlRanking->mapTo(this, QPoint(8, 8));
  pnlLayout->move(at);
  pnlLayout->show();
  pnlLayout->raise();
}

// Moves between two exclusive activities: while labels are being placed the font button is
// disabled, and while fonts are being changed the two placing buttons are.
void TPKForMonitorForm::SetLayoutMode(TLayoutStep aStep) {
  switch (aStep) {
    case TLayoutStep::BeginSet: {
      // From now on a resize no longer moves the labels back to their default places.
      FLabelsPlaced = true;
      // The designer changes window flags, which shows the window again. The flag makes showEvent
      // skip its reload, which would overwrite the samples and places, and gets its old value back
      // at the end of the block.
      const QScopedValueRollback quiet(FReshowing, true);
      BeginLayoutDesign(pnlRanking);
      ShowSamples();
      btnFont->setEnabled(false);
      break;
    }
    case TLayoutStep::EndSet:
      if (LayoutDesigning()) {
        const QScopedValueRollback quiet(FReshowing, true);
        EndLayoutDesign();
      }
      FPodium->PictureShown = true;
      FPodium->update();
      pnlLayout->hide();
      PkReport([this] {
        // Fetching the totals replaces the sample texts with the real ranking.
        LoadTeamTotalScore();
        ShowRanking();
      });
      btnFont->setEnabled(true);
      break;
    case TLayoutStep::ChangeFont:
      ShowSamples();
      btnBeginSet->setEnabled(false);
      btnEndSet->setEnabled(false);
      btnFont->setText(QStringLiteral(u"完成修改"));
      break;
    case TLayoutStep::FontDone:
      btnBeginSet->setEnabled(true);
      btnEndSet->setEnabled(true);
      btnFont->setText(QStringLiteral(u"修改字体"));
      break;
  }
}

void TPKForMonitorForm::ChangeLabelFont(QLabel* aLabel) {
  const auto chosen = TMonitorLegendPanel::ChooseFont()(aLabel->font(), aLabel->palette().color(QPalette::WindowText));
  // A cancelled dialog leaves the label as it was.
  if (!chosen) return;
  aLabel->setFont(chosen->first);
  QPalette pal = aLabel->palette();
  pal.setColor(QPalette::WindowText, chosen->second);
  aLabel->setPalette(pal);
  FitLabel(aLabel);
}

// Copies the family, point size and style of the label last pressed or right-clicked to the whole
// podium; colours stay as they are. Without such a label nothing happens.
void TPKForMonitorForm::SyncFontSize() {
  if (!FCurFont || !PodiumLabels().contains(FCurFont.data())) return;
  const QFont source = FCurFont->font();
  for (QLabel* l : PodiumLabels()) {
    QFont f = l->font();
    f.setFamily(source.family());
    f.setPointSizeF(source.pointSizeF());
    PkSetFontStyle(f, PkFontStyle(source));
    l->setFont(f);
    FitLabel(l);
  }
}

// A press is noted but passed on, so other handling of the mouse still works. Double click and
// context menu are consumed; otherwise the podium behind the label could open its own menu as
// well.
bool TPKForMonitorForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  auto* label = qobject_cast<QLabel*>(aWatched);
  if (label && PodiumLabels().contains(label)) {
    switch (aEvent->type()) {
      case QEvent::MouseButtonPress:
        FCurFont = label;
        break;
      case QEvent::MouseButtonDblClick:
        ChangeLabelFont(label);
        return true;
      case QEvent::ContextMenu:
        FCurFont = label;
        pmLabel->popup(static_cast<QContextMenuEvent*>(aEvent)->globalPos());
        return true;
      default:
        break;
    }
  }
  return TMonitorForm::eventFilter(aWatched, aEvent);
}

void TPKForMonitorForm::DefaultLabelPlaces() {
  // The totals above the steps of the podium as painted, the names below.
  const int w = pnlRanking->width(), h = pnlRanking->height(), step = w / 4;
  // Index 0 is the winner in the middle, 1 the left and 2 the right step, as painted. With an area
  // of 400 by 300 and labels 40 high, the first total is placed at x 150, y 91 (135 - 40 - 4).
  const int lefts[3] = {w / 2 - step / 2, w / 2 - step * 3 / 2, w / 2 + step / 2};
  const int tops[3] = {h * 45 / 100, h * 58 / 100, h * 68 / 100};
  for (int k = 0; k < 3; ++k) {
    for (QLabel* l : {lblScore[k], lblTeam[k]}) l->resize(step, l->sizeHint().height());
    lblScore[k]->move(lefts[k], tops[k] - lblScore[k]->height() - 4);
    // The name goes just below the base, but is moved up if it would leave the area: with the same
    // numbers min(274, 260) gives 260.
    lblTeam[k]->move(lefts[k], std::min(h * 90 / 100 + 4, h - lblTeam[k]->height()));
  }
}

// Restores what WriteLayout stored. The current value of a control serves as the default, so a
// missing key changes nothing.
void TPKForMonitorForm::ReadLayout() {
  const TIniFile ini(LayoutFile());
  const QString show = PkSection(cbbShowType);
  const int index = ini.ReadInteger(show, QStringLiteral("ItemIndex"), cbbShowType->currentIndex());
  {
    // Signals are blocked because the window already counts as visible in showEvent; the change
    // would otherwise run ApplyShowType, and with it a server call, too early.
    const QSignalBlocker quiet(cbbShowType);
    if (index >= 0 && index < cbbShowType->count()) cbbShowType->setCurrentIndex(index);
  }
  edtRefresh->setText(ini.ReadString(PkSection(edtRefresh), QStringLiteral("Text"), edtRefresh->text()));
  for (QLabel* l : PodiumLabels()) {
    const QString s = PkSection(l);
    QFont f = l->font();
    f.setFamily(ini.ReadString(s, QStringLiteral("Font.Name"), f.family()));
    const int size = ini.ReadInteger(s, QStringLiteral("Font.Size"), f.pointSize());
    // A font sized in pixels reports a point size of -1, and setPointSize does not accept values
    // of 0 or below.
    if (size > 0) f.setPointSize(size);
    PkSetFontStyle(f, ini.ReadInteger(s, QStringLiteral("Font.Style"), PkFontStyle(f)));
    l->setFont(f);
    QPalette pal = l->palette();
    // A missing or unreadable colour gives an invalid QColor and leaves the palette entry alone.
    if (const QColor c(ini.ReadString(s, QStringLiteral("Font.Color"), QString())); c.isValid()) pal.setColor(QPalette::WindowText, c);
    if (const QColor c(ini.ReadString(s, QStringLiteral("Color"), QString())); c.isValid()) pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
    // A single stored position is enough to switch the default placing off for the whole podium.
    if (ini.ValueExists(s, QStringLiteral("Left"))) {
      FLabelsPlaced = true;
      l->move(ini.ReadInteger(s, QStringLiteral("Left"), l->x()), ini.ReadInteger(s, QStringLiteral("Top"), l->y()));
    }
  }
  // No stored splitter: the podium or chart takes three fifths.
  const int total = std::max(spl->width(), width());
  // For a width of 1024 without a stored value this gives 614, leaving 410 for the event list.
  const int splitLeft = ini.ReadInteger(PkSection(spl), QStringLiteral("Left"), total * 3 / 5);
  // The right side gets at least 1, since a size of 0 would collapse the event list.
  if (splitLeft > 0) spl->setSizes({splitLeft, std::max(1, total - splitLeft)});
}

// Uses the section and key names that ReadLayout looks up. The text of the display choice and the
// splitter's top are written too, but ReadLayout does not use them.
void TPKForMonitorForm::WriteLayout() const {
  TIniWriteBatch b(LayoutFile());
  const QString show = PkSection(cbbShowType);
  b.WriteInteger(show, QStringLiteral("ItemIndex"), cbbShowType->currentIndex());
  b.WriteString(show, QStringLiteral("Text"), cbbShowType->currentText());
  b.WriteString(PkSection(edtRefresh), QStringLiteral("Text"), edtRefresh->text());
  for (QLabel* l : PodiumLabels()) {
    const QString s = PkSection(l);
    b.WriteString(s, QStringLiteral("Color"), l->palette().color(QPalette::Window).name());
    b.WriteString(s, QStringLiteral("Font.Color"), l->palette().color(QPalette::WindowText).name());
    b.WriteString(s, QStringLiteral("Font.Name"), l->font().family());
    b.WriteInteger(s, QStringLiteral("Font.Size"), l->font().pointSize());
    b.WriteInteger(s, QStringLiteral("Font.Style"), PkFontStyle(l->font()));
    b.WriteInteger(s, QStringLiteral("Left"), l->x());
    b.WriteInteger(s, QStringLiteral("Top"), l->y());
  }
  b.WriteInteger(PkSection(spl), QStringLiteral("Left"), spl->sizes().value(0));
  b.WriteInteger(PkSection(spl), QStringLiteral("Top"), 0);
  // The values are gathered in the batch and handed over together here.
  b.Commit();
}

namespace {

// A start-up board of slot 2 or 3 anew on its display (the previous freed).
void OpenPkSlot(QPointer<TPKForMonitorForm>& aSlot, int aSlotNumber, int aDisplay, QWidget* aOwner) {
  // Deleting a null pointer is harmless, so the first opening needs no test.
  delete aSlot.data();
  aSlot = new TPKForMonitorForm(aOwner);
  aSlot->SetMonitorIndex(aDisplay);
  // The title comes before show, because showEvent derives the layout file from it; the slot's
  // suffix gives each board its own file.
  aSlot->setWindowTitle(QStringLiteral(u"PK扩展屏") + MonitorSlotSuffix(aSlotNumber));
  aSlot->show();
}

}  // namespace

void RegisterPkBoard(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmPKForMonitor")}, {0, QString(), [](QWidget*) {
                              // The window is created on first use and reused as long as it
                              // exists; showing it after it was hidden loads it afresh through
                              // showEvent.
                              if (!PKForMonitorForm) PKForMonitorForm = new TPKForMonitorForm();
                              PKForMonitorForm->show();
                            }});
  aRegistry.AddJob(TMainFormPoint::OpenExtensionScreens, [](TMainFormContext& aContext) {
    // With this parameter set, the boards are not opened from here.
    if (ShopParameter.IsUseMonitorManager) return;
    const TAppInfo info;
    using K = TAppInfoKey;
    // The two boards are independent: each has its own flag and its own display number.
    if (info.ReadFlag(K::IsShowMonitorByPKState))
      OpenPkSlot(PKForMonitorForm2, 2, info.ReadInteger(K::MonitorByPKState), aContext.Owner);
    if (info.ReadFlag(K::IsShowMonitorByPKState1))
      OpenPkSlot(PKForMonitorForm3, 3, info.ReadInteger(K::MonitorByPKState1), aContext.Owner);
  });
}
