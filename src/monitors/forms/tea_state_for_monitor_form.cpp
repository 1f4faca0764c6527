/*
 * Paints a shop's rooms as a grid of tiles beside two tea order tables, waiting and finished, and
 * keeps both current. LoadDataSource snapshots the rooms and starts a background task; its message
 * arrives in OmniEventMonitorTaskMessage, which applies the data to FData, lays out the tiles in
 * DrawRoomGrid and refills the tables in ShowLists. Two pop-up panels edit the look:
 * SettingsToControls and ControlsToSettings copy between the widgets and FData.Settings, while two
 * ini stores keep the result. Those copies find widgets by name in shared maps, so both panels
 * must be built before the first copy runs.
 */
#include "monitors/forms/tea_state_for_monitor_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "monitors/forms/monitor_legend_panel.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "foundation/board_fields.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"

// The destructor empties whichever of these three slots holds the dying form, so a slot can be
// tested for null before use.
TTeaStateForMonitorForm* TeaStateForMonitorForm = nullptr;
TTeaStateForMonitorForm* TeaStateForMonitorForm2 = nullptr;
TTeaStateForMonitorForm* TeaStateForMonitorForm3 = nullptr;

namespace {

using TS = TTeaMonitorSettings;

// Builds a display-only table: no editing, focus or selection, so a click on a row leaves no mark
// on an unattended screen.
QTableWidget* TeaList(QWidget* parent, const QString& name, const QStringList& headers) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(name);
  t->setColumnCount(int(headers.size()));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setFocusPolicy(Qt::NoFocus);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  t->horizontalHeader()->setStretchLastSection(true);
  // Starting widths in column order. The waiting table has five columns and takes the first five,
  // the finished table takes all six; the last column stretches, so its width here gives way to
  // the space left.
  const int widths[] = {60, 110, 50, 120, 100, 80};
  for (int c = 0; c < t->columnCount() && c < 6; ++c) t->setColumnWidth(c, widths[c]);
  return t;
}

// The tea list samples: (shape, label) of the waiting list's bands, the
// delivered list's bands and the overdue wait.
const char* const kTeaListSamples[][2] = {{"shpTTeaBack", "lblTTeaFont"},
                                          {"shpOTTeaBack", "lblOTTeaFont"},
                                          {"shpDTeaBack", "lblDTeaFont"},
                                          {"shpODTeaBack", "lblODTeaFont"},
                                          {"shpNBack", "lblNTeaFont"}};

// The samples as "默认" sets them.
void TeaListDefaults(TMonitorLegend& l) {
  // Both lists share the same pair of band colours, so a row's colour tells its band and not which
  // list it is in.
  const QColor first(153, 217, 234), second(239, 228, 176);
  l.SetShape(QStringLiteral("shpTTeaBack"), first);
  l.SetShape(QStringLiteral("shpOTTeaBack"), second);
  l.SetShape(QStringLiteral("shpDTeaBack"), first);
  l.SetShape(QStringLiteral("shpODTeaBack"), second);
  l.SetShape(QStringLiteral("shpNBack"), Qt::white);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(13);
  for (const auto& s : kTeaListSamples) {
    const QString label = QString::fromLatin1(s[1]);
    l.SetLabel(label, f);
    // The overdue wait is told apart by red text; the four band labels are black.
    l.SetLabelColour(label, label == u"lblNTeaFont" ? QColor(Qt::red) : QColor(Qt::black));
  }
}

// Reads a positive number from typed text, otherwise def. " 15 " gives 15, while "", "0", "abc"
// and a number too large for an int give def.
int PositiveOr(const QString& t, int def) {
  bool ok = false;
  const int n = t.trimmed().toInt(&ok);
  return ok && n > 0 ? n : def;
}

void SetPen(QPainter& p, const TMonitorLegend& l, const QString& aLabel) { p.setPen(l.LabelColour(aLabel)); }

// The label of a room state and kind as the tea screen paints (the free
// row's for a state without one).
QString RoomLabel(int kind, const QString& shown) {
  // Indexed by kind, so the order is part of the callers' contract: 0 the room name, 1 the amount,
  // 2 the worker text, 3 the minutes.
  static const char* const kinds[] = {"RoomID", "Amount", "State", "Awoke"};
  // A state that matches none of the tests below keeps this stem and is painted like a free room.
  QString stem = QStringLiteral("Free");
  if (shown == u"占用" || shown == u"使用中") stem = QStringLiteral("CheckIn");
  else if (shown == u"未点单") stem = QStringLiteral("Do");
  else if (shown == u"已结账") stem = QStringLiteral("Checkout");
  else if (shown == u"已完成") stem = QStringLiteral("Finish");
  else if (shown == u"空闲占用") stem = QStringLiteral("Take");
  // For kind 2 just two stems have a sample of their own. "占用" gives lblCheckInState, but "未点单"
  // gives lblFreeRoomID instead of a name built from its stem.
  if (kind == 2 && stem != u"CheckIn" && stem != u"Finish") return QStringLiteral("lblFreeRoomID");
  return QStringLiteral("lbl") + stem + QString::fromLatin1(kinds[kind]);
}

}  // namespace

// Order matters here: the list samples and the room view come first because the panels are built
// on them, and SettingsToControls comes last because it needs the widgets of both panels.
TTeaStateForMonitorForm::TTeaStateForMonitorForm(QWidget* aOwner) : TMonitorForm(aOwner) {
  setObjectName(QStringLiteral("TeaStateForMonitorForm"));
  setWindowTitle(TeaMonitorCaption(1));
  resize(1280, 720);
  FData.ShopId = CurrentShopID;
  FData.ChargeTeaTypeIDs = ShopParameter.ChargeTeaPrintGoodsTypeIDs;
  FData.WorkerQueueStartTime = WorkerQueueStartTime();
  FData.WorkerQueueEndTime = WorkerQueueEndTime();
  // Must precede BuildListSetupPanel, which hands this legend to its sample panel.
  TeaListDefaults(FTeaListLegend);
  // The flashing starts from the first call colour; tmrRoomCallColorTimer steps on from whatever
  // is held here.
  FRoomCallColor = FLegend.Shape(QStringLiteral("lblRoomcallColor1"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  spl3 = new QSplitter(Qt::Horizontal, this);
  spl3->setObjectName(QStringLiteral("spl3"));
  spl3->setChildrenCollapsible(false);
  row->addWidget(spl3);
  // The view owns no room data: it calls back into PaintRooms, so pnlRoom->update() is enough to
  // show changed tiles or colours.
  pnlRoom = new TMonitorView(spl3, [this](QPainter& p, const QRect& r) { PaintRooms(p, r); });
  pnlRoom->setObjectName(QStringLiteral("pnlRoom"));
  pnlMessage = new QWidget(spl3);
  pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
  auto* lists = new QVBoxLayout(pnlMessage);
  lists->setContentsMargins(2, 2, 2, 2);
  spl4 = new QSplitter(Qt::Vertical, pnlMessage);
  spl4->setObjectName(QStringLiteral("spl4"));
  spl4->setChildrenCollapsible(false);
  lists->addWidget(spl4);
  // Makes one captioned half of the right side. The grid is passed by reference, so the call
  // itself fills grdWait or grdFinish.
  const auto part = [this](const char* name, const char16_t* caption, QTableWidget*& grid, const char* gridName,
                           const QStringList& headers) {
    auto* w = new QWidget(spl4);
    w->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QString::fromUtf16(caption), w));
    grid = TeaList(w, QString::fromLatin1(gridName), headers);
    v->addWidget(grid, 1);
    spl4->addWidget(w);
    return w;
  };
  pnl4 = part("pnl4", u"待处理", grdWait, "grdWait",
              {QStringLiteral(u"房间"), QStringLiteral(u"项目名称"), QStringLiteral(u"数量"), QStringLiteral(u"点茶时间"),
               QStringLiteral(u"等待时间")});
  pnl5 = part("pnl5", u"处理完成", grdFinish, "grdFinish",
              {QStringLiteral(u"房间"), QStringLiteral(u"项目名称"), QStringLiteral(u"数量"), QStringLiteral(u"送达时间"),
               QStringLiteral(u"用时"), QStringLiteral(u"员工编号")});
  // Rooms at index 0 and lists at index 1. The stretch factors and the saved sizes below and in
  // the display store rely on that order.
  spl3->addWidget(pnlRoom);
  spl3->addWidget(pnlMessage);
  // The rooms take what the lists leave.
  spl3->setStretchFactor(0, 1);
  // With factor 0 the lists keep their width when the window grows, and the rooms take the gain.
  spl3->setStretchFactor(1, 0);
  // At the 1280 pixels set above this gives the rooms 760 and the lists 520.
  spl3->setSizes({width() - 520, 520});
  // Moving the splitter lays the rooms out again.
  connect(spl3, &QSplitter::splitterMoved, this, [this] { LoadDataSource(); });

  // Needs pnlRoom to exist already, since the sample panel's change signal is connected to it.
  BuildSetupPanel();
  BuildListSetupPanel();
  TypedWhileShown(pnlSetup);
  TypedWhileShown(pnlListSetup);
  pmFunction = new QMenu(this);
  pmFunction->addAction(QStringLiteral(u"显示设置"), this, &TTeaStateForMonitorForm::pmiSetupClick);
  pmFunction->addAction(QStringLiteral(u"列表显示设置"), this, &TTeaStateForMonitorForm::pmiListSetupClick);

  // Has no interval and is not started here; UpdateTimer does both once the refresh seconds are
  // known.
  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, &TTeaStateForMonitorForm::Timer1Timer);
  tmrRoomCallColor = new QTimer(this);
  // Runs for the form's whole life. The handler decides at each tick whether there is something to
  // flash, so a changed setting needs no start or stop.
  tmrRoomCallColor->setInterval(750);
  connect(tmrRoomCallColor, &QTimer::timeout, this, &TTeaStateForMonitorForm::tmrRoomCallColorTimer);
  tmrRoomCallColor->start();
  SettingsToControls();
}

// Clears the global slot that points here, so no dangling pointer to this form stays behind in it.
TTeaStateForMonitorForm::~TTeaStateForMonitorForm() {
  for (TTeaStateForMonitorForm** slot : {&TeaStateForMonitorForm, &TeaStateForMonitorForm2, &TeaStateForMonitorForm3})
    if (*slot == this) *slot = nullptr;
}

// ---- Panels ----------------------------------------------------------------

namespace {

// Makes a hidden overlay that no layout places; the menu handlers position it. It must fill its
// own background, or the rooms under it would show through.
QFrame* Panel(QWidget* owner, const char* name) {
  auto* f = new QFrame(owner);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::Box);
  f->setAutoFillBackground(true);
  f->hide();
  return f;
}

// A text box that takes digits only; 0 or nothing on leaving puts aDefault back.
QLineEdit* DigitsEdit(QWidget* parent, const char* name, const QString& aDefault, bool aZeroToDefault) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  // The pattern also accepts an empty box, so the user can clear it before typing. The edit is the
  // validator's parent and deletes it.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  // The edit is also the connection's context object, so the handler goes away together with it.
  if (aZeroToDefault)
    QObject::connect(e, &QLineEdit::editingFinished, e, [e, aDefault] {
      bool ok = false;
      // A number too large for an int fails to parse and is replaced as well; "007" parses as 7
      // and stays as typed.
      if (e->text().toInt(&ok) == 0 || !ok) e->setText(aDefault);
    });
  return e;
}

}  // namespace

void TTeaStateForMonitorForm::BuildSetupPanel() {
  pnlSetup = Panel(this, "pnlSetup");
  auto* outer = new QHBoxLayout(pnlSetup);
  auto* options = new QWidget(pnlSetup);
  auto* grid = new QGridLayout(options);
  grid->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(options);
  // The current grid row, shared by both lambdas through capture by reference. edit moves to the
  // next row itself, check does not, so that two boxes can share a row and the caller steps on.
  int r = 0;
  // Registers the box under its object name, which is how the settings copy finds it. A box in
  // column 0 spans two columns, so its neighbour goes into column 2.
  const auto check = [&](const char* name, const char16_t* caption, int col) {
    auto* box = new QCheckBox(QString::fromUtf16(caption), options);
    box->setObjectName(QString::fromLatin1(name));
    box->setFocusPolicy(Qt::NoFocus);
    FChecks[box->objectName()] = box;
    grid->addWidget(box, r, col, 1, col == 0 ? 2 : 1);
    return box;
  };
  const auto edit = [&](QLineEdit* e, const char16_t* caption, const char16_t* unit) {
    grid->addWidget(new QLabel(QString::fromUtf16(caption), options), r, 0);
    grid->addWidget(e, r, 1);
    if (unit) grid->addWidget(new QLabel(QString::fromUtf16(unit), options), r, 2);
    FEdits[e->objectName()] = e;
    ++r;
  };
  // Shown ticked and locked. It has no entry in kTeaChecks, so the settings copy does not touch
  // it; AutoRefresh is set in showEvent.
  QCheckBox* refresh = check("chkRefresh", u"自动刷新", 0);
  refresh->setChecked(true);
  refresh->setEnabled(false);
  ++r;
  edit(DigitsEdit(options, "edtSecond", QStringLiteral("30"), false), u"自动刷新", u"秒");
  // textEdited fires for typing but not for setText, so filling the box from the settings does not
  // restart the timer.
  connect(FEdits[QStringLiteral("edtSecond")], &QLineEdit::textEdited, this, [this](const QString& t) {
    // A box cleared in the middle of typing keeps the previous interval.
    if (t.isEmpty()) return;
    FData.Settings.Seconds = t;
    UpdateTimer();
  });
  // Both buttons have the same parent, so Qt makes them exclusive and no button group is needed.
  for (const auto& [name, caption] : {std::pair{"rbRoomID", u"按房间号"}, {"rbAmount", u"按座位数"}}) {
    auto* b = new QRadioButton(QString::fromUtf16(caption), options);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    FRadios[b->objectName()] = b;
    // The third letter picks the column: 'R' of rbRoomID gives 0, 'A' of rbAmount gives 1.
    // Renaming a button can therefore move it.
    grid->addWidget(b, r, name[2] == 'R' ? 0 : 1);
  }
  ++r;
  // This edit and the next restore their default on leaving the box; the seconds and the workers
  // per line stay as typed and are interpreted where they are used.
  edit(DigitsEdit(options, "edtWarningMinute", QStringLiteral("10"), true), u"茶水未处理预警时间", u"分钟");
  edit(DigitsEdit(options, "edtReflash", QStringLiteral("10"), true), u"茶水信息表自动刷新时间", u"秒");
  edit(DigitsEdit(options, "edtOneRowAmount", QStringLiteral("3"), false), u"每行显示员工数", nullptr);
  check("cbRoomCall", u"房间呼叫颜色替换", 0);
  ++r;
  check("chkNoShowAddClock", u"不显示加钟提醒", 0);
  check("chkWarming", u"只显示房间呼叫", 2);
  ++r;
  check("cbShowPrepayState", u"显示预付状态", 0);
  check("chkShowWorker", u"显示技师", 2);
  ++r;
  // The check lists; a list the shop has fewer than two rows for is hidden.
  struct TListItem {
    const char* name;
    const char16_t* caption;
    std::optional<std::vector<TFilterItem>> items;
  };
  TListItem lists[] = {
      {"cbbFloor", u"楼层过滤", FloorFilterItems(CdsDSSM ? CdsDSSM->cdsFloor() : nullptr, CurrentShopID)},
      {"cbbGoodType1", u"小类过滤",
       GoodsType1FilterItems(CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr,
                             ShopParameter.DefaultTeaType + QLatin1Char(',') + ShopParameter.ChargeTeaPrintGoodsTypeIDs)},
      {"cbbRoomArea", u"区域过滤", RoomAreaFilterItems(CdsDSSM ? CdsDSSM->cdsRoomArea() : nullptr)},
  };
  for (TListItem& l : lists) {
    auto* label = new QLabel(QString::fromUtf16(l.caption), options);
    auto* list = new QListWidget(options);
    list->setObjectName(QString::fromLatin1(l.name));
    list->setMaximumHeight(80);
    list->setFocusPolicy(Qt::NoFocus);
    for (const TFilterItem& item : l.items.value_or(std::vector<TFilterItem>{})) {
      auto* i = new QListWidgetItem(item.Text, list);
      // The key, not the visible text, is what the settings store, so a renamed floor or area
      // keeps its tick.
      i->setData(Qt::UserRole, item.Key);
      i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
      // An item shows a check box only once it has a check state, so it is set even for unticked
      // rows. The change signal is connected further down, so this filling does not trigger a
      // refilter.
      i->setCheckState(Qt::Unchecked);
    }
    // A hidden list is still built and registered, so the settings copy can look it up by name
    // like the others.
    label->setVisible(l.items.has_value());
    list->setVisible(l.items.has_value());
    grid->addWidget(label, r, 0);
    grid->addWidget(list, r, 1, 1, 2);
    FLists[list->objectName()] = list;
    ++r;
    // Floors and areas refilter the rooms at once; subtypes apply at the next load.
    if (qstrcmp(l.name, "cbbGoodType1") != 0)
      connect(list, &QListWidget::itemChanged, this, [this] {
        // Reads all controls of both panels, not just this list, so other edits not yet confirmed
        // take effect along with the filter.
        ControlsToSettings();
        FData.FilterRooms();
        DrawRoomGrid();
      });
  }
  auto* ok = new QPushButton(QStringLiteral(u"确定(&S)"), options);
  ok->setObjectName(QStringLiteral("bbtnOKSave"));
  auto* close = new QPushButton(QStringLiteral(u"关闭(&R)"), options);
  close->setObjectName(QStringLiteral("bbtnCloseSetup"));
  grid->addWidget(ok, r, 1);
  grid->addWidget(close, r, 2);
  connect(ok, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnOKClick);
  connect(close, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnCloseClick);
  // An empty stretching row below the buttons takes up spare height and keeps the rows above close
  // together.
  grid->setRowStretch(r + 1, 1);

  // The room samples, the state boxes beside their rows.
  std::vector<TMonitorLegendPanel::TRow> rows = RoomLegendRows();
  // Must happen before the panel is built from these rows: the name put in Check is the one by
  // which the box is fetched below.
  for (TMonitorLegendPanel::TRow& row : rows) {
    if (row.Shape == u"shpCheckIn") row.Check = QStringLiteral("cbCheckIn");
    else if (row.Shape == u"shpDo") row.Check = QStringLiteral("cbDo");
    else if (row.Shape == u"shpCheckout") row.Check = QStringLiteral("cbCheckOut");
    else if (row.Shape == u"shpFinish") row.Check = QStringLiteral("cbFinish");
    else if (row.Shape == u"shpTake") row.Check = QStringLiteral("cbTake");
  }
  // The panel works on FLegend itself, so a changed sample is in effect at the next repaint,
  // before it is saved.
  pnlTop = new TMonitorLegendPanel(FLegend, rows, pnlSetup);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  outer->addWidget(pnlTop);
  connect(pnlTop, &TMonitorLegendPanel::Changed, pnlRoom, qOverload<>(&QWidget::update));
  for (const char* n : {"cbCheckIn", "cbDo", "cbCheckOut", "cbFinish", "cbTake"}) {
    // The box is used at once, so RoomLegendRows has to supply the shape that belongs to each of
    // these five names.
    QCheckBox* box = pnlTop->CheckBox(QString::fromLatin1(n));
    FChecks[box->objectName()] = box;
    // Fires for clicks; SettingsToControls blocks the signal while it fills the boxes.
    connect(box, &QCheckBox::toggled, this, [this] {
      ControlsToSettings();
      pnlRoom->update();
    });
  }
  pnlSetup->adjustSize();
}

void TTeaStateForMonitorForm::BuildListSetupPanel() {
  pnlListSetup = Panel(this, "pnlListSetup");
  auto* grid = new QGridLayout(pnlListSetup);
  int r = 0;
  for (const auto& [name, caption] : {std::pair{"cbCross", u"颜色交替"}, {"cbFontAll", u"字体同步设置"}}) {
    auto* box = new QCheckBox(QString::fromUtf16(caption), pnlListSetup);
    box->setObjectName(QString::fromLatin1(name));
    box->setFocusPolicy(Qt::NoFocus);
    box->setChecked(true);
    FChecks[box->objectName()] = box;
    // As with the radio buttons, the third letter decides the column: 'C' goes left, 'F' goes
    // right.
    grid->addWidget(box, r, name[2] == 'C' ? 0 : 1);
  }
  ++r;
  // Because of the false, 13 is not put back on leaving. An empty or zero box stays so, and
  // LoadDataSource then leaves the tables' fonts alone.
  QLineEdit* font = DigitsEdit(pnlListSetup, "edtMsgFont", QStringLiteral("13"), false);
  FEdits[font->objectName()] = font;
  grid->addWidget(new QLabel(QStringLiteral(u"表头字体 / 表格高度:"), pnlListSetup), r, 0);
  grid->addWidget(font, r, 1);
  lblMSG = new QLabel(QStringLiteral(u"茶水"), pnlListSetup);
  lblMSG->setObjectName(QStringLiteral("lblMSG"));
  grid->addWidget(lblMSG, r, 2);
  ++r;
  // The sample takes the size at once; a click selects the whole number.
  connect(font, &QLineEdit::textChanged, this, [this](const QString& t) {
    QFont f = lblMSG->font();
    // While the box is empty or zero the sample keeps its present size instead of jumping.
    f.setPointSize(PositiveOr(t, f.pointSize()));
    lblMSG->setFont(f);
  });
  // Sends the box's events through eventFilter, where the click is caught.
  font->installEventFilter(this);
  const auto choice = [&](const char* name, const char16_t* caption, std::initializer_list<const char16_t*> items) {
    auto* c = new QComboBox(pnlListSetup);
    c->setObjectName(QString::fromLatin1(name));
    c->setFocusPolicy(Qt::NoFocus);
    for (const char16_t* i : items) c->addItem(QString::fromUtf16(i));
    grid->addWidget(new QLabel(QString::fromUtf16(caption), pnlListSetup), r, 0);
    grid->addWidget(c, r, 1, 1, 2);
    FChoices[c->objectName()] = c;
    ++r;
  };
  // The index of an entry is the value kept in TimeFormat, WaitOrder or ArrivalOrder. Reordering
  // the entries of these three boxes would change what existing settings mean; new entries belong
  // at the end.
  choice("cbTimeType", u"茶水信息时间格式：", {u"MM-DD hh:nn", u"hh:nn"});
  choice("rgNotArrivalSort", u"待处理排序", {u"点茶时间升序(默认)", u"点茶时间降序"});
  choice("rgArrivalSort", u"已处理排序", {u"送达时间升序", u"送达时间降序(默认)"});
  // Shape and label names must match kTeaListSamples, because defaults and font syncing go through
  // that table and the panel goes through these rows.
  const std::vector<TMonitorLegendPanel::TRow> rows = {
      {QStringLiteral(u"待处理"), QStringLiteral("shpTTeaBack"), {{QStringLiteral("lblTTeaFont"), QStringLiteral(u"白开水")}}, {}},
      {QString(), QStringLiteral("shpOTTeaBack"), {{QStringLiteral("lblOTTeaFont"), QStringLiteral(u"白开水")}}, {}},
      {QStringLiteral(u"已处理"), QStringLiteral("shpDTeaBack"), {{QStringLiteral("lblDTeaFont"), QStringLiteral(u"白开水")}}, {}},
      {QString(), QStringLiteral("shpODTeaBack"), {{QStringLiteral("lblODTeaFont"), QStringLiteral(u"白开水")}}, {}},
      {QStringLiteral(u"未送达预警"), QStringLiteral("shpNBack"), {{QStringLiteral("lblNTeaFont"), QStringLiteral(u"白开水")}}, {}},
  };
  pnlListSamples = new TMonitorLegendPanel(FTeaListLegend, rows, pnlListSetup);
  pnlListSamples->setObjectName(QStringLiteral("pnlListSamples"));
  grid->addWidget(pnlListSamples, r++, 0, 1, 3);
  // Lets a font change in one sample spread to the others when "cbFontAll" is ticked.
  connect(pnlListSamples, &TMonitorLegendPanel::LabelChanged, this, &TTeaStateForMonitorForm::SyncTeaListFonts);
  auto* buttons = new QWidget(pnlListSetup);
  auto* h = new QHBoxLayout(buttons);
  for (const auto& [name, caption] : {std::pair{"btnOK", u"确定(&S)"}, {"btnClose", u"关闭(&R)"}, {"btnDefault", u"默认"}}) {
    auto* b = new QPushButton(QString::fromUtf16(caption), buttons);
    b->setObjectName(QString::fromLatin1(name));
    h->addWidget(b);
    if (qstrcmp(name, "btnOK") == 0) connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnOKClick);
    else if (qstrcmp(name, "btnClose") == 0) connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnCloseClick);
    else connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnDefaultClick);
  }
  grid->addWidget(buttons, r, 0, 1, 3);
  pnlListSetup->adjustSize();
}

QWidget* TTeaStateForMonitorForm::SetupPanel() const { return pnlSetup; }
QWidget* TTeaStateForMonitorForm::ListSetupPanel() const { return pnlListSetup; }

namespace {
// Looks up without inserting and gives null for an unknown name. The const accessors below need
// this, since operator[] would add an empty entry.
template <class TMap>
auto TeaControl(const TMap& m, const QString& n) -> typename TMap::mapped_type {
  const auto it = m.find(n);
  return it == m.end() ? nullptr : it->second;
}
}  // namespace
QLineEdit* TTeaStateForMonitorForm::Edit(const QString& n) const { return TeaControl(FEdits, n); }
QCheckBox* TTeaStateForMonitorForm::Check(const QString& n) const { return TeaControl(FChecks, n); }
QRadioButton* TTeaStateForMonitorForm::Radio(const QString& n) const { return TeaControl(FRadios, n); }
QComboBox* TTeaStateForMonitorForm::Choice(const QString& n) const { return TeaControl(FChoices, n); }
QListWidget* TTeaStateForMonitorForm::CheckList(const QString& n) const { return TeaControl(FLists, n); }

namespace {
// The check boxes of the display settings and their fields.
const std::pair<const char*, bool TS::*> kTeaChecks[] = {
    {"cbRoomCall", &TS::RoomCall},       {"cbCheckIn", &TS::CheckIn},
    {"cbCheckOut", &TS::CheckOut},       {"cbDo", &TS::Do},
    {"cbFinish", &TS::Finish},           {"cbTake", &TS::Take},
    {"cbShowPrepayState", &TS::ShowPrepay}, {"chkNoShowAddClock", &TS::NoShowAddClock},
    {"chkWarming", &TS::OnlyRoomCall},   {"chkShowWorker", &TS::ShowWorker}};
// These settings keep the text as typed. The number is taken at use, for example by PositiveOr for
// Seconds and MsgFont.
const std::pair<const char*, QString TS::*> kTeaEdits[] = {{"edtSecond", &TS::Seconds},
                                                           {"edtWarningMinute", &TS::WarningMinute},
                                                           {"edtReflash", &TS::Reflash},
                                                           {"edtOneRowAmount", &TS::OneRowAmount},
                                                           {"edtMsgFont", &TS::MsgFont}};
// Both copy directions walk these tables, so a new control needs an entry here and a widget built
// under exactly the same name.
const std::pair<const char*, QStringList TS::*> kTeaLists[] = {
    {"cbbFloor", &TS::Floors}, {"cbbRoomArea", &TS::Areas}, {"cbbGoodType1", &TS::GoodsTypes1}};
}  // namespace

// Fills both panels from the running settings. Edits in the widgets that were not yet copied to
// the settings are overwritten.
void TTeaStateForMonitorForm::SettingsToControls() {
  const TS& s = FData.Settings;
  for (const auto& [n, f] : kTeaChecks) {
    QCheckBox* box = FChecks[QString::fromLatin1(n)];
    // Without the blocker, setting a state box would emit toggled, whose handler calls
    // ControlsToSettings. That would read the widgets still waiting to be filled and overwrite the
    // very settings being copied.
    const QSignalBlocker block(box);
    box->setChecked(s.*f);
  }
  // setText still emits textChanged, so the font sample in the list panel follows the new size.
  for (const auto& [n, f] : kTeaEdits) FEdits[QString::fromLatin1(n)]->setText(s.*f);
  for (const auto& [n, f] : kTeaLists) {
    QListWidget* list = FLists[QString::fromLatin1(n)];
    // Same reason as for the boxes: an itemChanged in mid-fill would write half-filled lists back
    // and refilter the rooms.
    const QSignalBlocker block(list);
    for (int r = 0; r < list->count(); ++r)
      list->item(r)->setCheckState((s.*f).contains(list->item(r)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  }
  // Any order other than 0 counts as by amount, so one of the two buttons ends up checked.
  FRadios[QStringLiteral("rbRoomID")]->setChecked(s.RoomOrder == 0);
  FRadios[QStringLiteral("rbAmount")]->setChecked(s.RoomOrder != 0);
  FChoices[QStringLiteral("rgNotArrivalSort")]->setCurrentIndex(s.WaitOrder);
  FChoices[QStringLiteral("rgArrivalSort")]->setCurrentIndex(s.ArrivalOrder);
  FChoices[QStringLiteral("cbTimeType")]->setCurrentIndex(s.TimeFormat);
  // These two flags are members of the form, not of the settings, and are kept in the tea list
  // store.
  FChecks[QStringLiteral("cbCross")]->setChecked(FCross);
  FChecks[QStringLiteral("cbFontAll")]->setChecked(FFontAll);
}

// The reverse of SettingsToControls. It changes the running settings but saves nothing;
// AutoRefresh has no control that feeds it and is left as it is.
void TTeaStateForMonitorForm::ControlsToSettings() {
  TS& s = FData.Settings;
  for (const auto& [n, f] : kTeaChecks) s.*f = FChecks[QString::fromLatin1(n)]->isChecked();
  for (const auto& [n, f] : kTeaEdits) s.*f = FEdits[QString::fromLatin1(n)]->text();
  for (const auto& [n, f] : kTeaLists) {
    QListWidget* list = FLists[QString::fromLatin1(n)];
    // Built from the rows present, so a stored key without a row in the list drops out here. No
    // tick gives an empty list.
    QStringList ticked;
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->checkState() == Qt::Checked) ticked << list->item(r)->data(Qt::UserRole).toString();
    s.*f = ticked;
  }
  s.RoomOrder = FRadios[QStringLiteral("rbRoomID")]->isChecked() ? 0 : 1;
  s.WaitOrder = FChoices[QStringLiteral("rgNotArrivalSort")]->currentIndex();
  s.ArrivalOrder = FChoices[QStringLiteral("rgArrivalSort")]->currentIndex();
  s.TimeFormat = FChoices[QStringLiteral("cbTimeType")]->currentIndex();
  FCross = FChecks[QStringLiteral("cbCross")]->isChecked();
  FFontAll = FChecks[QStringLiteral("cbFontAll")]->isChecked();
}

// ---- Stores ------------------------------------------------------------------

void TTeaStateForMonitorForm::ReadDisplayStore() {
  // FStoreFile must be set by now; showEvent does that just before calling this.
  const QString file = WexoAppPath() + FStoreFile;
  FData.Settings.Read(file);
  FLegend.Read(file);
  const TIniFile ini(file);
  const QString s = QStringLiteral("Layout");
  const int message = ini.ReadInteger(s, QStringLiteral("pnlMessage.Width"), 0);
  // 0 means nothing saved and keeps the current split. With a splitter of 1280 and a saved 400 the
  // rooms get 880; a saved width beyond the splitter still leaves them 1.
  if (message > 0) spl3->setSizes({std::max(1, spl3->width() - message), message});
  const int wait = ini.ReadInteger(s, QStringLiteral("pnl4.Height"), 0), finish = ini.ReadInteger(s, QStringLiteral("pnl5.Height"), 0);
  // Applied only as a pair, since one height alone does not say how to divide the splitter.
  if (wait > 0 && finish > 0) spl4->setSizes({wait, finish});
  for (QTableWidget* t : {grdWait, grdFinish})
    for (int c = 0; c < t->columnCount(); ++c) {
      // Keys look like grdWait.Col0, so renaming a table would lose its saved widths. A width of 0
      // or a missing key keeps the built-in one.
      const int w = ini.ReadInteger(s, t->objectName() + QStringLiteral(".Col") + QString::number(c), 0);
      if (w > 0) t->setColumnWidth(c, w);
    }
  pnlTop->Refresh();
  // Comes after the settings are read, so the controls show what the file holds.
  SettingsToControls();
}

void TTeaStateForMonitorForm::WriteDisplayStore() {
  // FStoreFile is empty until the form has been shown once; the name is then built from the title
  // in the same way as in showEvent.
  const QString file = WexoAppPath() + (FStoreFile.isEmpty() ? MonitorLayoutFile(windowTitle()) : FStoreFile);
  // Has to come before the three writers below, which all add to the same file. Keys that none of
  // them writes do not survive a save.
  QFile::remove(file);  // written anew
  FData.Settings.Write(file);
  FLegend.Write(file);
  TIniWriteBatch b(file);
  const QString s = QStringLiteral("Layout");
  // value() gives 0 for a missing part, which the reader takes as not saved.
  b.WriteInteger(s, QStringLiteral("pnlMessage.Width"), spl3->sizes().value(1));
  b.WriteInteger(s, QStringLiteral("pnl4.Height"), spl4->sizes().value(0));
  b.WriteInteger(s, QStringLiteral("pnl5.Height"), spl4->sizes().value(1));
  for (QTableWidget* t : {grdWait, grdFinish})
    for (int c = 0; c < t->columnCount(); ++c)
      b.WriteInteger(s, t->objectName() + QStringLiteral(".Col") + QString::number(c), t->columnWidth(c));
  b.Commit();
}

void TTeaStateForMonitorForm::ReadTeaListStore() {
  const QString file = WexoAppPath() + TeaListStoreFile;
  // Starts from the defaults, so that sample edits made since the last save do not linger beneath
  // what the file supplies.
  TeaListDefaults(FTeaListLegend);
  FTeaListLegend.Read(file);
  const TIniFile ini(file);
  const QString s = QStringLiteral("TeaList");
  FCross = ini.ReadBool(s, QStringLiteral("cbCross"), true);
  FFontAll = ini.ReadBool(s, QStringLiteral("cbFontAll"), true);
  // Falls back to the size already in the settings. showEvent reads this store after the display
  // store, so a size found here wins.
  FData.Settings.MsgFont = ini.ReadString(s, QStringLiteral("edtMsgFont"), FData.Settings.MsgFont);
  pnlListSamples->Refresh();
  // Refills the controls of both panels, not just those of the list panel.
  SettingsToControls();
}

void TTeaStateForMonitorForm::WriteTeaListStore() {
  const QString file = WexoAppPath() + TeaListStoreFile;
  // The file is not removed first, unlike the display store; the legend and the batch are written
  // over what is there.
  FTeaListLegend.Write(file);
  TIniWriteBatch b(file);
  const QString s = QStringLiteral("TeaList");
  b.WriteBool(s, QStringLiteral("cbCross"), FCross);
  b.WriteBool(s, QStringLiteral("cbFontAll"), FFontAll);
  b.WriteString(s, QStringLiteral("edtMsgFont"), FData.Settings.MsgFont);
  b.Commit();
}

// ---- Placement and loads -----------------------------------------------------

void TTeaStateForMonitorForm::SetMonitorIndex(int aIndex) {
  // When no display is chosen the form stays where it is. Otherwise its width leaves out the
  // lists: a display 1920 wide with lists of 520 gives 1400.
  if (const auto geometry = ChooseDisplay(aIndex, QStringLiteral("TeaStateForMonitorForm")))
    Place(geometry->adjusted(0, 0, -pnlMessage->width(), 0));
  UpdateTimer();
}

void TTeaStateForMonitorForm::UpdateTimer() {
  if (!FData.Settings.AutoRefresh) {
    Timer1->stop();
    return;
  }
  // The setting is in seconds and the timer in milliseconds: "15" gives 15000, an empty or zero
  // text gives 30000. Starting a running timer begins its countdown anew.
  Timer1->setInterval(PositiveOr(FData.Settings.Seconds, 30) * 1000);
  Timer1->start();
}

void TTeaStateForMonitorForm::showEvent(QShowEvent* aEvent) {
  TMonitorForm::showEvent(aEvent);
  if (FShownOnce) return;
  // Set before the work, so a failed first show is not repeated at the next one.
  FShownOnce = true;
  try {
    // Room data is fetched before LoadDataSource takes its snapshot, the same order as in
    // Timer1Timer.
    TWexoBackgroundWorker::GetJsonRoomData();
    LoadDataSource();
    // The file name comes from the window title, so the title must be final before the first show.
    // Screens with different titles can keep separate layouts.
    FStoreFile = MonitorLayoutFile(windowTitle());
    // Must run before ReadDisplayStore, so that a default layout can be in place when the file is
    // read.
    EnsureFileFromDefault(MonitorDefaultFolder, MonitorLayoutFolder, windowTitle() + QStringLiteral(".ini"));
    if (!ShopParameter.IsUseMonitorManager) Place(DisplayRect(FMonitorIndex));
    ReadDisplayStore();
    ReadTeaListStore();
    // Set after the store is read, so it overrides the value found there and agrees with the
    // locked "chkRefresh" box.
    FData.Settings.AutoRefresh = true;
    UpdateTimer();
    // Loads a second time because font size and filters have only now been read.
    LoadDataSource();
  } catch (const std::exception& e) {
    // A failure is logged and the window stays open, but the steps after the one that threw are
    // skipped.
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.FormShow: ") + QString::fromUtf8(e.what()));
  }
}

bool TTeaStateForMonitorForm::event(QEvent* aEvent) {
  if (aEvent->type() == TWexoWindowMessage::EventType()) {
    // Other messages of this event type are consumed too, without any effect.
    if (static_cast<TWexoWindowMessage*>(aEvent)->Msg == WM_ROOMSTATE_REFRESH) LoadDataSource();
    return true;
  }
  return TMonitorForm::event(aEvent);
}

// The selection waits for a zero timer, so that it runs after the box has handled the click
// itself, which would otherwise place the cursor and undo it.
bool TTeaStateForMonitorForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // A click on the list font's box selects its whole number.
  if (aWatched == FEdits[QStringLiteral("edtMsgFont")] && aEvent->type() == QEvent::MouseButtonRelease)
    QTimer::singleShot(0, FEdits[QStringLiteral("edtMsgFont")], &QLineEdit::selectAll);
  return TMonitorForm::eventFilter(aWatched, aEvent);
}

void TTeaStateForMonitorForm::contextMenuEvent(QContextMenuEvent* aEvent) { pmFunction->popup(aEvent->globalPos()); }

// The common way to refresh, used by the timer, the window message, the splitter, the first show
// and the OK buttons. It returns at once; the tea data follows as a task message.
void TTeaStateForMonitorForm::LoadDataSource() {
  // 0 serves as "no usable size" here and leaves the table fonts unchanged.
  const int size = PositiveOr(FData.Settings.MsgFont, 0);
  if (size > 0)
    for (QTableWidget* t : {grdWait, grdFinish}) {
      QFont f = t->font();
      f.setPointSize(size);
      t->setFont(f);
    }
  // Taken before the reconnect test, so the room snapshot is renewed even when no task can start.
  FData.TakeRoomSnapshot();
  if (ReconnectCount.load() != 0) return;
  // The task gets its own copy of the shop and does not capture the form, so it reads neither the
  // global nor a member while running.
  const QString shop = CurrentShopID;
  // Stays false until the data message of a load arrives.
  FGotData = false;
  StartTask(QStringLiteral("RunRefreshData"), [shop](TTaskContext& task) { RunTeaMonitorLoad(task, shop); });
}

void TTeaStateForMonitorForm::Timer1Timer() {
  // Returns before the timer is stopped, so the next tick tries again while the connection is
  // being restored.
  if (ReconnectCount.load() != 0) return;
  try {
    // Stopped for the length of the load, so that slow loads do not pile up.
    // OmniEventMonitorTaskMessage starts it again when message 2 or 997 comes in.
    Timer1->stop();
    TWexoBackgroundWorker::GetJsonRoomData();
    LoadDataSource();
    NotifyGenerateRoom(CurrentShopID);
  } catch (...) {
  }
}

void TTeaStateForMonitorForm::OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) {
  TMonitorForm::OmniEventMonitorTaskMessage(aMsgId, aValue);
  if (aMsgId == 2) {
    FGotData = true;
    // When ApplyData reports false, tiles and tables stay as they are and just the timer is seen
    // to.
    if (FData.ApplyData(aValue, RoutineNow())) {
      if (pnlRoom->isVisible()) DrawRoomGrid();
      ShowLists();
    }
    // The load may have come from the splitter or a window message while the timer was running.
    // Starting it again would restart its countdown and put off the next refresh.
    if (FData.Settings.AutoRefresh && !Timer1->isActive()) Timer1->start();
  } else if (aMsgId == 997 && FData.Settings.AutoRefresh && !Timer1->isActive()) {
    // A load without its data message (tea bills unreadable) must not leave
    // an unattended screen without its refresh.
    Timer1->start();
  }
}

// ---- The room grid -------------------------------------------------------------

void TTeaStateForMonitorForm::DrawRoomGrid() {
  // Columns over the display's width less the lists'.
  const int free = DisplayRect(FMonitorIndex).width() - pnlMessage->width();
  // Fixes each tile's column and row. PaintRooms merely multiplies them by the tile size, so a
  // changed filter needs this call, not a plain update().
  FTiles = FData.RoomTiles(TileColumns(free, FLegend.RoomTile().width()));
  pnlRoom->update();
}

// Picks the background by rank: an extra state text first, then a call or tea bill in the flashing
// colour, then the colour of the room state.
QColor TTeaStateForMonitorForm::TileColour(const TRoomTile& t) const {
  if (!t.Room.StatePlus.isEmpty()) return FLegend.Shape(QStringLiteral("shpRoomStatePlus"));
  const QString shown = ShownState(t.ColourState);
  if (t.HasCall || !t.Room.TeaBill.isEmpty()) {
    // When add-clock calls (type 3) are switched off in the settings, the tile keeps its state
    // colour, even if it also has a tea bill.
    if (FData.Settings.NoShowAddClock && t.HasCall && t.CallType == 3) return FLegend.RoomStateColor(shown);
    return FRoomCallColor;
  }
  return FLegend.RoomStateColor(shown);
}

// Draws the tiles laid out by DrawRoomGrid and changes no member, so it can run at any repaint.
// Texts that stand alone on a tile end its turn early with continue.
void TTeaStateForMonitorForm::PaintRooms(QPainter& p, const QRect& area) const {
  p.fillRect(area, QColor(64, 64, 64));
  const QSize tile = FLegend.RoomTile();
  const int H = tile.height(), W = tile.width();
  const TTeaMonitorSettings& s = FData.Settings;
  const TDateTime now = RoutineNow();
  // Stays at now if the refresh time cannot be parsed, which makes the time since the refresh 0.
  TDateTime fresh = now;
  if (const QDateTime f = QDateTime::fromString(RoomStateFreshTime, QStringLiteral("yyyy-MM-dd HH:mm:ss")); f.isValid())
    fresh = TDateTime::fromQDateTime(f);
  // Added to the waiting minutes below, so that they go on counting between loads: 12 minutes at
  // the refresh and 3 since then show as 15. Held at 0 or above.
  const int sinceFresh = int(std::max<int64_t>(0, TDateTime::MinutesBetween(fresh, now)));
  const QString tea = QStringLiteral("lblTeaAndService");
  for (const TRoomTile& t : FTiles) {
    // Column 2 with tiles 120 wide starts 240 pixels from the left edge of the area.
    const QRect cell(area.left() + t.Col * W, area.top() + t.Row * H, W, H);
    if (!cell.intersects(area)) continue;
    // The inset of one pixel on each side lets the dark background through as grid lines.
    const QRect in = cell.adjusted(1, 1, -1, -1);
    p.fillRect(in, TileColour(t));
    // The room name and background follow ColourState, while the other texts follow DrawState; the
    // two may differ for the same tile.
    const QString colourShown = ShownState(t.ColourState);
    p.setFont(FLegend.Label(RoomLabel(0, colourShown)));
    SetPen(p, FLegend, RoomLabel(0, colourShown));
    DrawAt(p, in.left() + 2, in.top() + 1, t.Room.ShowId);
    // Line height of the room name's font. The worker lines and the marks further down are spaced
    // by it, though they are drawn in other fonts.
    const int th = QFontMetrics(p.font()).height();
    if (!t.Room.StatePlus.isEmpty()) {
      // The extra state text replaces everything except the room name.
      DrawCentred(p, in, in.top() + H / 2, t.Room.StatePlus);
      continue;
    }
    QString call;
    // Stays empty for an add-clock call that the settings hide. A shown one gets a fixed text
    // instead of its own message.
    if (t.HasCall && !(s.NoShowAddClock && t.CallType == 3)) call = t.CallType == 3 ? QStringLiteral(u"技师加钟") : t.CallMsg;
    // In this mode a tile with a call or tea bill shows just that text, the call message before
    // the bill. Tiles with neither are drawn in full.
    if (s.OnlyRoomCall && (t.HasCall || !t.Room.TeaBill.isEmpty())) {
      p.setFont(FLegend.Label(tea));
      SetPen(p, FLegend, tea);
      DrawCentred(p, in, in.top() + H / 2, !t.CallMsg.isEmpty() ? t.CallMsg : t.Room.TeaBill);
      continue;
    }
    const QString state = t.DrawState;
    const QString shown = ShownState(state);
    // Call and tea bill texts appear in these four states only; in the others a call is seen by
    // the tile's colour alone.
    const bool busy = state == u"占用" || state == u"未点单" || state == u"使用中" || state == u"已完成";
    if (busy) {
      p.setFont(FLegend.Label(tea));
      SetPen(p, FLegend, tea);
      const int h = QFontMetrics(p.font()).height();
      if (!call.isEmpty() && !t.Room.TeaBill.isEmpty()) {
        // Two lines, the call above the bill. With H 100 and a text height of 20 they start 55 and
        // 75 below the top.
        DrawRight(p, in.right() - 5, in.top() + H - 2 * h - 5, call);
        DrawRight(p, in.right() - 5, in.top() + H - h - 5, t.Room.TeaBill);
      } else if (!(call + t.Room.TeaBill).isEmpty()) {
        // At most one of the two is filled here, so joining them just picks that one.
        DrawRight(p, in.right() - 5, in.top() + H - h - 5, call + t.Room.TeaBill);
      }
    }
    if (!t.Room.Amount.isEmpty()) {
      p.setFont(FLegend.Label(RoomLabel(1, shown)));
      SetPen(p, FLegend, RoomLabel(1, shown));
      DrawRight(p, in.left() + W - 10, in.top() + 5, t.Room.Amount);
    }
    // Used below as a modulus and a divisor, so it must be at least 1.
    const int n = WorkersPerLine(s.OneRowAmount);
    // Splitting an empty string yields one empty entry, which would count as a worker; hence the
    // separate empty case.
    const QStringList items = t.Room.WorkerStr.isEmpty() ? QStringList() : t.Room.WorkerStr.split(QLatin1Char(','));
    if (s.ShowWorker && !items.isEmpty()) {
      p.setFont(FLegend.Label(RoomLabel(2, shown)));
      // Filling starts on the bottom line and grows upwards. With three per line, workers 1 to 3
      // stand at the bottom and the fourth begins the line above.
      int x = in.left() + 5, y = in.top() + H - th - 5;
      for (int i = 1; i <= items.size(); ++i) {
        const TRoomWorkerItem item = RoomWorkerItem(items[i - 1], ShopParameter.WorkerIDDefaultLength);
        // An entry without text draws nothing but still takes its place in the count per line.
        if (!item.Text.isEmpty()) {
          // Set anew for each worker, because the pen may still hold the other colour from the one
          // before.
          if (item.NotStarted) p.setPen(FLegend.Shape(QStringLiteral("shpWorkerNoWorker")));
          else SetPen(p, FLegend, RoomLabel(2, shown));
          DrawAt(p, x, y, item.Text);
        }
        if (i % n != 0) {
          x += QFontMetrics(p.font()).horizontalAdvance(item.Text) + 5;
        } else {
          y -= th + 1;
          x = in.left() + 5;
        }
      }
    }
    if (s.ShowWorker && !t.Room.WorkerVacancy.isEmpty()) {
      p.setFont(FLegend.Label(RoomLabel(2, shown)));
      SetPen(p, FLegend, RoomLabel(2, shown));
      const int k = int(items.size());
      // Sits above the worker lines, whose number is rounded up: 4 workers at 3 per line give (4 +
      // 2) / 3 = 2 lines, so it moves up by 2 * th + 5. Without workers it takes the bottom line.
      DrawAt(p, in.left() + 5, in.top() + H - th - 5 - (k > 0 ? (k + n - 1) / n * th + 5 : 0), t.Room.WorkerVacancy);
    }
    // No value means that this room and state have no minutes to show.
    if (const auto minutes = RoomTileMinutes(t.Room, state, fresh, now)) {
      p.setFont(FLegend.Label(RoomLabel(3, shown)));
      SetPen(p, FLegend, RoomLabel(3, shown));
      DrawRight(p, in.right() - 10, in.top() + 20, QString::number(*minutes));
    }
    if (s.ShowWorker && t.Room.NoDoMinutes) {
      p.setFont(FLegend.Label(RoomLabel(3, shown)));
      p.setPen(Qt::red);
      DrawRight(p, in.right() - 10, in.top() + th + 14, QStringLiteral(u"(等") + QString::number(*t.Room.NoDoMinutes + sinceFresh) + QLatin1Char(')'));
    }
    if (s.ShowWorker && t.Room.RemindStop) {
      QFont f = font();
      f.setPointSize(10);
      p.setFont(f);
      p.setPen(Qt::red);
      DrawAt(p, in.right() - 15, in.top() + H - th - 5, QStringLiteral(u"停"));
    }
    if (s.ShowPrepay && (t.Room.PrepayState == 1 || t.Room.PrepayState == 2)) {
      // The prepayment marks: a corner in gold (state 1) or in red (state 2).
      const QColor mark = t.Room.PrepayState == 1 ? QColor(255, 200, 0) : QColor(220, 40, 40);
      const QPoint corner = in.topRight();
      // Without a pen the triangle is pure fill. It runs from the tile's top right corner 14
      // pixels left and 14 down.
      p.setPen(Qt::NoPen);
      p.setBrush(mark);
      p.drawPolygon(QPolygon({corner, corner - QPoint(14, 0), corner + QPoint(0, 14)}));
      // Reset so that the brush does not leak into the next tiles; the pen is set again before
      // each text.
      p.setBrush(Qt::NoBrush);
    }
  }
  p.setFont(font());
}

void TTeaStateForMonitorForm::tmrRoomCallColorTimer() {
  try {
    // With flashing switched off or nothing to signal, the colour stays at its last step and no
    // repaint is spent.
    if (!FData.Settings.RoomCall || !FData.HasCallsOrTea()) return;
    // TileColour reads this member, so one step changes all calling tiles together.
    FRoomCallColor = FLegend.NextCallColor(FRoomCallColor);
    pnlRoom->update();
  } catch (...) {
  }
}

// ---- The tea lists ---------------------------------------------------------------

void TTeaStateForMonitorForm::ShowLists() {
  // One time for the whole fill, so that the rows' waits are measured from the same moment.
  const TDateTime now = RoutineNow();
  const int format = FData.Settings.TimeFormat;
  const auto fill = [&](QTableWidget* t, const std::vector<TTeaOrder>& orders, bool waiting, std::vector<int>& bands) {
    // Drops surplus rows; the rows kept get new items in every column below.
    t->setRowCount(int(orders.size()));
    QStringList rooms;
    for (int r = 0; r < int(orders.size()); ++r) {
      const TTeaOrder& o = orders[size_t(r)];
      rooms << o.RoomShowId;
      const int minutes = waiting ? o.WaitMinutes(now) : o.UsedMinutes();
      QStringList cells = {o.RoomShowId, o.GoodsName, QString::number(o.Amount),
                           TeaTimeText(waiting ? o.Start : o.End, format, now), TeaMinutesText(minutes, !waiting)};
      // The finished table has a sixth column for the worker number, the waiting table does not.
      if (!waiting) cells << o.MinisterId;
      for (int c = 0; c < int(cells.size()); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // The number behind the text, kept so that ListCellLook can test for overdue without
        // parsing the display text.
        item->setData(Qt::UserRole, minutes);
        // The table takes ownership and deletes the item that was in the cell.
        t->setItem(r, c, item);
      }
    }
    // Worked out from the room names in row order, so it has to be redone whenever the order of
    // the rows changes.
    bands = TeaListBands(rooms);
  };
  fill(grdWait, FData.Waiting, true, FWaitBands);
  fill(grdFinish, FData.Finished, false, FFinishBands);
  // The new items carry no colours or fonts yet, and the look depends on both band lists, so this
  // comes last.
  PaintLists();
}

// Gives the look of one cell from its row's band, the alternation flag and, in the waiting list,
// the overdue test. It changes nothing.
TTeaStateForMonitorForm::TCellLook TTeaStateForMonitorForm::ListCellLook(bool aWaiting, int aRow, int aColumn) const {
  const std::vector<int>& bands = aWaiting ? FWaitBands : FFinishBands;
  // A row without a band counts as band 1.
  const int count = aRow >= 0 && size_t(aRow) < bands.size() ? bands[size_t(aRow)] : 1;
  // Alternating: an odd band takes the second ("O") sample.
  const bool second = FCross && count % 2 == 1;
  // With alternation on, band 3 of the waiting list takes shpOTTeaBack and band 2 takes
  // shpTTeaBack; with it off, all rows use the first sample.
  const QString shape = aWaiting ? (second ? QStringLiteral("shpOTTeaBack") : QStringLiteral("shpTTeaBack"))
                                 : (second ? QStringLiteral("shpODTeaBack") : QStringLiteral("shpDTeaBack"));
  QString label = aWaiting ? (second ? QStringLiteral("lblOTTeaFont") : QStringLiteral("lblTTeaFont"))
                           : (second ? QStringLiteral("lblODTeaFont") : QStringLiteral("lblDTeaFont"));
  // Column 4 holds the waiting minutes. An overdue wait changes the font and text colour of that
  // cell alone; its background stays that of the band.
  if (aWaiting && aColumn == 4) {
    const QTableWidgetItem* item = grdWait->item(aRow, aColumn);
    if (item && TeaOverdue(item->data(Qt::UserRole).toInt(), FData.OverdueMinutes())) label = QStringLiteral("lblNTeaFont");
  }
  return {FTeaListLegend.Shape(shape), FTeaListLegend.Label(label), FTeaListLegend.LabelColour(label)};
}

// Restyles the items already in the tables without touching their text, so new samples show
// without a load.
void TTeaStateForMonitorForm::PaintLists() {
  for (const bool waiting : {true, false}) {
    QTableWidget* t = waiting ? grdWait : grdFinish;
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* item = t->item(r, c)) {
          const TCellLook look = ListCellLook(waiting, r, c);
          item->setBackground(look.Back);
          item->setFont(look.Font);
          item->setForeground(look.Text);
        }
  }
}

// ---- Settings panels ---------------------------------------------------------------

void TTeaStateForMonitorForm::pmiSetupClick() {
  // Size, place and font sample are set on opening only; when the panel is visible, the click just
  // hides it.
  if (!pnlSetup->isVisible()) {
    pnlSetup->adjustSize();
    pnlSetup->resize(std::min(pnlSetup->width(), width()), pnlSetup->height());
    // Centred, and kept from starting left of the form: a form of 1280 and a panel of 600 give
    // 340.
    pnlSetup->move(std::max(0, width() / 2 - pnlSetup->width() / 2), 50);
    // The list's font into the sample, its size into the box.
    lblMSG->setFont(grdWait->font());
    FEdits[QStringLiteral("edtMsgFont")]->setText(QString::number(grdWait->font().pointSize()));
  }
  pnlSetup->setVisible(!pnlSetup->isVisible());
  pnlSetup->raise();
}

void TTeaStateForMonitorForm::pmiListSetupClick() {
  if (!pnlListSetup->isVisible()) {
    ReadTeaListStore();  // unsaved edits are dropped
    pnlListSetup->adjustSize();
    pnlListSetup->move(std::max(0, width() / 2 - pnlListSetup->width() / 2), 50);
  }
  pnlListSetup->setVisible(!pnlListSetup->isVisible());
  pnlListSetup->raise();
}

void TTeaStateForMonitorForm::bbtnOKClick() {
  // Each panel's OK saves its own store.
  const bool display = pnlSetup->isVisible() || !pnlListSetup->isVisible();
  // Both flags are taken before the panels are hidden, because hiding would lose which one was
  // confirmed. With neither visible, the display store is the one saved.
  const bool list = pnlListSetup->isVisible();
  pnlSetup->hide();
  pnlListSetup->hide();
  // Must come before the timer, the load and the stores, which all take their values from the
  // members it fills.
  ControlsToSettings();
  UpdateTimer();
  LoadDataSource();
  try {
    if (display) WriteDisplayStore();
    if (list) WriteTeaListStore();
  } catch (const std::exception& e) {
    // The new settings are already in use at this point, so a failed save loses them only for the
    // next start.
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.bbtnOKSaveClick: ") + QString::fromUtf8(e.what()));
    AppMessageBox(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读") + QString::fromUtf8(e.what()), AppCaption,
                  MB::ICONINFORMATION);
  }
  // Shows the new samples at once on the rows present, without waiting for the load started above.
  PaintLists();
}

void TTeaStateForMonitorForm::bbtnCloseClick() {
  // Closing keeps the edits for the running session and just does not save them.
  ControlsToSettings();
  pnlSetup->hide();
  pnlListSetup->hide();
  // The sort order may have changed, so the lists are sorted before ShowLists rebuilds the rows
  // and their bands.
  FData.SortLists();
  ShowLists();
  pnlRoom->update();
}

// Resets the samples and the two sort boxes. The sort orders reach the settings when OK or Close
// copies the controls, and the file is written on OK.
void TTeaStateForMonitorForm::bbtnDefaultClick() {
  TeaListDefaults(FTeaListLegend);
  pnlListSamples->Refresh();
  // 0 and 1 are the entries marked as default in the two sort boxes.
  FChoices[QStringLiteral("rgNotArrivalSort")]->setCurrentIndex(0);
  FChoices[QStringLiteral("rgArrivalSort")]->setCurrentIndex(1);
}

void TTeaStateForMonitorForm::SyncTeaListFonts(const QString& aLabel) {
  // Asks the box itself, since FFontAll is updated only when the controls are copied and may lag
  // behind a fresh click.
  if (!FChecks[QStringLiteral("cbFontAll")]->isChecked()) return;
  const QFont from = FTeaListLegend.Label(aLabel);
  // Copies just the size to a label and leaves its family and style alone.
  const auto sized = [&](const QString& n) {
    QFont f = FTeaListLegend.Label(n);
    // Qt gives -1 for the measure a font was not set in. A font sized in pixels therefore keeps
    // the target's point size here and has its pixel size copied on the next line.
    f.setPointSizeF(from.pointSizeF() > 0 ? from.pointSizeF() : f.pointSizeF());
    if (from.pixelSize() > 0) f.setPixelSize(from.pixelSize());
    FTeaListLegend.SetLabel(n, f);
  };
  for (const auto& s : kTeaListSamples) {
    const QString n = QString::fromLatin1(s[1]);
    if (n == aLabel) continue;
    // The overdue label trades nothing but its size with the others, in both directions. Making a
    // band label 16 point bold gives the other bands the whole font, but the overdue label just
    // the 16.
    if (aLabel == u"lblNTeaFont" || n == u"lblNTeaFont") sized(n);
    else FTeaListLegend.SetLabel(n, from);
  }
  // The other samples were changed in the legend directly, so the panel has to be told to show
  // them.
  pnlListSamples->Refresh();
}
