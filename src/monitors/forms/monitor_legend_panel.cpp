/*
 * Builds the legend grid of a settings panel and lets the operator change each sample where it
 * stands. Every widget that reacts to the mouse carries its sample name in a dynamic property. The
 * event filter reads that name and passes it to the click handlers. A handler asks one of the
 * replaceable dialog functions, writes the answer into the shared TMonitorLegend, repaints from
 * there and then emits Changed. The legend holds the values and the widgets merely show them, so a
 * change made to the legend elsewhere appears only after Refresh. The two row functions at the end
 * supply the names, which must match those the legend uses.
 */
#include "monitors/forms/monitor_legend_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "monitors/forms/monitor_legend.h"

namespace {

// The samples' own labels stay apart from the label samples.
const char* const kSampleProperty = "legendSample";

// An object without the property yields an invalid variant and so an empty string, which
// eventFilter takes as "not a sample".
QString SampleOf(const QObject* o) { return o ? o->property(kSampleProperty).toString() : QString(); }

}  // namespace

// Returns a reference to a function-local static, so assigning to it replaces the dialog for every
// panel in the process. An empty optional means cancelled, which callers must keep apart from a
// chosen colour.
TMonitorLegendPanel::TChooseColour& TMonitorLegendPanel::ChooseColour() {
  static TChooseColour choose = [](const QColor& aColour) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(aColour);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  return choose;
}

TMonitorLegendPanel::TChooseFont& TMonitorLegendPanel::ChooseFont() {
  static TChooseFont choose = [](const QFont& aFont, const QColor& aColour) -> std::optional<std::pair<QFont, QColor>> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, aFont);
    if (!ok) return std::nullopt;
    // The font's colour follows in its own dialog; cancelled, it stays.
    const QColor c = QColorDialog::getColor(aColour);
    // Cancelling the colour dialog still accepts the font: the result is then the new font with
    // the old colour. Only cancelling the font dialog drops both.
    return std::pair{f, c.isValid() ? c : aColour};
  };
  return choose;
}

TMonitorLegendPanel::TMonitorLegendPanel(TMonitorLegend& aLegend, const std::vector<TRow>& aRows, QWidget* aParent)
    : QWidget(aParent), FLegend(aLegend) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  int r = 0;
  for (const TRow& row : aRows) {
    // Columns are fixed: check box 0, shape 1, caption 2, labels from 3. The counter moves on even
    // when a row has no check box or shape, so captions stay aligned.
    int c = 0;
    if (!row.Check.isEmpty()) {
      auto* box = new QCheckBox(this);
      box->setObjectName(row.Check);
      box->setFocusPolicy(Qt::NoFocus);
      FChecks[row.Check] = box;
      grid->addWidget(box, r, c);
    }
    ++c;
    if (!row.Shape.isEmpty()) {
      auto* shape = new QWidget(this);
      shape->setObjectName(row.Shape);
      shape->setProperty(kSampleProperty, row.Shape);
      // Size for a shape without a stored one; PaintSample replaces it when the legend holds a
      // valid size.
      shape->setFixedSize(46, 22);
      // A plain child widget does not fill its background by itself; without this the Window
      // colour set in PaintSample would not show.
      shape->setAutoFillBackground(true);
      shape->installEventFilter(this);
      FShapes[row.Shape] = shape;
      grid->addWidget(shape, r, c);
    }
    ++c;
    // A caption takes the sample menu too, and synchronises nothing.
    auto* caption = new QLabel(row.Caption, this);
    // The prefix keeps the name out of FShapes and FLabels, so lblDblClick ignores a caption.
    // Pressing one still replaces FCurFont, so the label pressed before is no longer the source of
    // the menu. Equal captions, as in the two room call rows, do no harm because captions are not
    // kept in a map.
    caption->setProperty(kSampleProperty, QStringLiteral("caption.") + row.Caption);
    caption->installEventFilter(this);
    grid->addWidget(caption, r, c++);
    for (const auto& [name, text] : row.Labels) {
      auto* label = new QLabel(text, this);
      label->setObjectName(name);
      label->setProperty(kSampleProperty, name);
      label->installEventFilter(this);
      // Sample names have to be unique within a panel: a second label of the same name would take
      // this entry and the first would no longer be repainted.
      FLabels[name] = label;
      grid->addWidget(label, r, c++);
    }
    ++r;
  }
  pmSetFont = new QMenu(this);
  pmSetFont->setObjectName(QStringLiteral("pmSetFont"));
  pmSetFont->addAction(QStringLiteral(u"同步设置字体大小"), this, &TMonitorLegendPanel::pmmiFontSizeClick)
      ->setObjectName(QStringLiteral("pmmiFontSize"));
  pmSetFont->addAction(QStringLiteral(u"同步设置字体颜色"), this, &TMonitorLegendPanel::pmmiFontColorClick)
      ->setObjectName(QStringLiteral("pmmiFontColor"));
  // Comes last because it walks the maps filled above and gives the samples their stored look.
  Refresh();
}

QCheckBox* TMonitorLegendPanel::CheckBox(const QString& aName) const {
  const auto it = FChecks.find(aName);
  return it == FChecks.end() ? nullptr : it->second;
}

QWidget* TMonitorLegendPanel::Sample(const QString& aName) const {
  if (const auto it = FShapes.find(aName); it != FShapes.end()) return it->second;
  if (const auto it = FLabels.find(aName); it != FLabels.end()) return it->second;
  return nullptr;
}

// Brings one sample in line with the legend. An invalid stored size or an empty stored caption
// leaves the widget's present size or text alone, while colours and fonts are always set.
void TMonitorLegendPanel::PaintSample(const QString& aName) {
  if (const auto it = FShapes.find(aName); it != FShapes.end()) {
    if (const QSize size = FLegend.ShapeSize(aName); size.isValid()) it->second->setFixedSize(size);
    QPalette p = it->second->palette();
    p.setColor(QPalette::Window, FLegend.Shape(aName));
    it->second->setPalette(p);
  }
  if (const auto it = FLabels.find(aName); it != FLabels.end()) {
    QLabel* l = it->second;
    if (const QString text = FLegend.Caption(aName); !text.isEmpty()) l->setText(text);
    l->setFont(FLegend.Label(aName));
    // The palette is copied and one role changed, so the label's other colours stay as they were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, FLegend.LabelColour(aName));
    l->setPalette(p);
  }
}

void TMonitorLegendPanel::Refresh() {
  for (const auto& [name, w] : FShapes) PaintSample(name);
  for (const auto& [name, l] : FLabels) PaintSample(name);
}

void TMonitorLegendPanel::shpMouseUp(const QString& aShape) {
  if (!FShapes.count(aShape)) return;
  const std::optional<QColor> c = ChooseColour()(FLegend.Shape(aShape));
  if (!c) return;
  // The legend is written before painting, since PaintSample reads the colour back from it.
  FLegend.SetShape(aShape, *c);
  PaintSample(aShape);
  emit Changed();
}

void TMonitorLegendPanel::lblDblClick(const QString& aLabel) {
  if (!FLabels.count(aLabel)) return;
  const auto chosen = ChooseFont()(FLegend.Label(aLabel), FLegend.LabelColour(aLabel));
  if (!chosen) return;
  FLegend.SetLabel(aLabel, chosen->first);
  FLegend.SetLabelColour(aLabel, chosen->second);
  PaintSample(aLabel);
  // Goes out before Changed, so a listener can handle the one label before the general notice.
  // Synchronising a group emits Changed alone.
  emit LabelChanged(aLabel);
  emit Changed();
}

void TMonitorLegendPanel::pmmiFontSizeClick() {
  // Does nothing, not even a signal, when no label was pressed yet or the pressed name has no
  // group.
  if (FCurFont.isEmpty() || !FLegend.SyncGroup(FCurFont, false)) return;
  // Repaints all samples, because SyncGroup does not report which labels it changed.
  Refresh();
  emit Changed();
}

void TMonitorLegendPanel::pmmiFontColorClick() {
  if (FCurFont.isEmpty() || !FLegend.SyncGroup(FCurFont, true)) return;
  Refresh();
  emit Changed();
}

// Shapes react to the release of the left button, labels to press, double click and context menu.
// Handled events return true and stop here; the rest go on to the base class.
bool TMonitorLegendPanel::eventFilter(QObject* aWatched, QEvent* aEvent) {
  const QString name = SampleOf(aWatched);
  if (name.isEmpty()) return QWidget::eventFilter(aWatched, aEvent);
  const bool shape = FShapes.count(name) > 0;
  switch (aEvent->type()) {
    case QEvent::MouseButtonRelease:
      if (shape && static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
        shpMouseUp(name);
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
      // Taken for any button and not consumed. The right press thus stores the label in FCurFont
      // before the context menu opens, and the menu's actions rely on that.
      if (!shape) lblMouseDown(name);
      break;
    case QEvent::MouseButtonDblClick:
      if (!shape) {
        lblDblClick(name);
        return true;
      }
      break;
    case QEvent::ContextMenu:
      if (!shape) {
        // popup returns at once; the chosen action runs later and finds its label through
        // FCurFont.
        pmSetFont->popup(static_cast<QContextMenuEvent*>(aEvent)->globalPos());
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

std::vector<TMonitorLegendPanel::TRow> RoomLegendRows() {
  // Builds label names from the stem: "CheckIn" with staff gives lblCheckInRoomID,
  // lblCheckInAmount, lblCheckInState and lblCheckInAwoke. "Free" without staff leaves out
  // lblFreeState, so its lblFreeAwoke moves one column to the left.
  const auto row = [](const char16_t* caption, const char* shape, const char* stem, bool staff) {
    TMonitorLegendPanel::TRow r{QString::fromUtf16(caption), QString::fromLatin1(shape), {}};
    const QString s = QString::fromLatin1(stem);
    r.Labels.emplace_back(QStringLiteral("lbl") + s + QStringLiteral("RoomID"), QStringLiteral("101"));
    r.Labels.emplace_back(QStringLiteral("lbl") + s + QStringLiteral("Amount"), QStringLiteral(u"2人"));
    if (staff) r.Labels.emplace_back(QStringLiteral("lbl") + s + QStringLiteral("State"), QStringLiteral("012"));
    r.Labels.emplace_back(QStringLiteral("lbl") + s + QStringLiteral("Awoke"), QStringLiteral("45"));
    return r;
  };
  std::vector<TMonitorLegendPanel::TRow> rows = {
      row(u"空闲", "shpFree", "Free", false),         row(u"使用", "shpCheckIn", "CheckIn", true),
      row(u"未点单", "shpDo", "Do", true),            row(u"已结账", "shpCheckout", "Checkout", false),
      row(u"已完成", "shpFinish", "Finish", true),    row(u"已占用", "shpTake", "Take", false),
  };
  rows.push_back({QStringLiteral(u"房间附加状态"), QStringLiteral("shpRoomStatePlus"), {}});
  // Despite its lbl prefix this name is passed as a shape, so a click opens the colour dialog and
  // the value is read with Shape, not Label.
  rows.push_back({QStringLiteral(u"房间呼叫"), QStringLiteral("lblRoomcallColor1"), {}});
  rows.push_back({QStringLiteral(u"房间呼叫"), QStringLiteral("lblRoomcallColor2"), {}});
  rows.push_back({QStringLiteral(u"未起钟员工"), QStringLiteral("shpWorkerNoWorker"),
                  {{QStringLiteral("lblTeaAndService"), QStringLiteral(u"茶水:0\n服务:0")}}});
  return rows;
}

std::vector<TMonitorLegendPanel::TRow> WorkerLegendRows() {
  // Labels in the kinds' order: number, job title, reservation, minutes,
  // room, start time, turns, end time.
  const auto row = [](const char16_t* caption, const char* shape, std::initializer_list<const char*> labels) {
    static const char16_t* const samples[] = {u"012", u"技师", u"约10:30", u"45", u"101", u"10:30", u"①+1", u"11:30"};
    TMonitorLegendPanel::TRow r{QString::fromUtf16(caption), QString::fromLatin1(shape), {}};
    int kind = 0;
    for (const char* l : labels) {
      // A null entry makes no label but still counts as a kind, which keeps the sample texts
      // matched. In the shpRest row entries 4 and 5 are null, so lblTruntimesRest is entry 6 and
      // shows "①+1". A list may hold at most eight entries, the length of samples.
      if (l) r.Labels.emplace_back(QString::fromLatin1(l), QString::fromUtf16(samples[kind]));
      ++kind;
    }
    return r;
  };
  return {
      row(u"待钟", "shpWorkerFree",
          {"lblFreeWorkerID", "lblFreeHeadShip", "lblFreeDestine", "lblFreeWAwoke", "lblWorkerFreeRoomID",
           "lblWorkerFreeStartTime", "lblTruntimesWorkerFree", nullptr}),
      row(u"上钟", "shpWorker",
          {"lblWorkerWorkerID", "lblWorkerHeadShip", "lblWorkerDestine", "lblWorkerAwoke", "lblWorkerRoomID",
           "lblWorkerStartTime", "lblTruntimesWorker", "lblWorkerEndTime"}),
      row(u"挂牌", "shpRest",
          {"lblRestWorkerID", "lblRestHeadShip", "lblRestDestine", "lblRestAwoke", nullptr, nullptr, "lblTruntimesRest",
           nullptr}),
      row(u"停牌颜色", "shpStop", {}),
      row(u"催钟", "shpCui",
          {"lblCuiWorkerID", "lblCuiHeadShip", "lblCuiDestine", "lblCuiAwoke", "lblCuiWorkerRoomID", "lblCuiStartTime",
           "lblTruntimesCui", nullptr}),
      row(u"未起钟", "shpNoWorker",
          {"lblNoWorkerWorkerID", "lblNoWorkerHeadShip", "lblNoWorkerDestine", "lblNoWorkerAwoke",
           "lblNoWorkerWorkerRoomID", "lblNoWorkerStartTime", "lblTruntimesNoWorker", nullptr}),
      row(u"预约颜色", "shpDestine", {}),
      {QStringLiteral(u"班次"), QString(), {{QStringLiteral("lblSchedule"), QStringLiteral(u"早班:值")}}},
  };
}
