/*
 * Paints the rooms and technicians of a shop as two boards of coloured tiles on an extra screen,
 * with setup and filter panels over them. LoadDataSource starts a task; its results come back
 * through OmniEventMonitorTaskMessage, which applies them to FData, rebuilds the tile lists and
 * asks for a repaint. The paint methods read those lists and load nothing. FData.Settings and
 * FLegend are shared by the controls, the tile builders and the painters, and are stored together
 * in one layout file. The first showEvent must open the load gate before anything loads. Spoken
 * texts replace the boards until their deadline passes.
 */
#include "monitors/forms/room_state_for_monitor_form.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/affiche_form.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/app_info.h"
#include "foundation/wexo_logger.h"
#include "monitors/forms/monitor_legend_panel.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "foundation/board_fields.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "serverlink/notice_bus.h"

// The destructor nulls whichever of these three still points at the form being destroyed, so a
// test against nullptr stays meaningful after a screen is closed.
TRoomStateForMonitorForm* RoomStateForMonitorForm = nullptr;
TRoomStateForMonitorForm* RoomStateForMonitorForm2 = nullptr;
TRoomStateForMonitorForm* RoomStateForMonitorForm3 = nullptr;

namespace {

using S = TRoomMonitorSettings;

// One tick box bound to one bool of the settings. The member pointer lets the same table build the
// boxes, load them and read them back, so a new option needs a single row in kChecks.
struct TCheckItem {
  const char* name;
  const char16_t* caption;
  bool S::*field;
};
// The row order is also the layout: entry i lands in grid row i / 3, column i % 3. The names are
// the keys of FChecks, and the toggled handler compares some of them literally, so renaming one
// here means changing it there too.
const TCheckItem kChecks[] = {
    {"cbRefresh", u"自动刷新", &S::AutoRefresh},
    {"chkRoomCall", u"房间呼叫颜色替换", &S::RoomCall},
    {"chkNoShowAddClock", u"不显示加钟提醒", &S::NoShowAddClock},
    {"chkWarming", u"只显示房间呼叫", &S::OnlyRoomCall},
    {"cbShowPrepayState", u"显示预付状态", &S::ShowPrepay},
    {"cbShowOtherStatePlus", u"附加状态同时显示其他信息", &S::ShowOtherStatePlus},
    {"chkIsShowRoomType", u"显示房间类型", &S::ShowRoomType},
    {"chkShowRoomVacancy", u"显示将要空闲房间顺序", &S::ShowVacancy},
    {"chkHideRoom", u"隐藏房间", &S::HideRoom},
    {"chkHideWorker", u"隐藏员工", &S::HideWorker},
    {"cbShowWorkerTools", u"显示工具条", &S::ShowWorkerTools},
    {"chkSex", u"按性别", &S::Sex},
    {"chkShowWithHeadShip", u"根据职务分开显示", &S::ShowWithHeadShip},
    {"chkFilterSmallGoods", u"过滤小项目数量", &S::FilterSmallGoods},
    {"cbViewTRUNTIMES", u"显示轮数", &S::ViewTurns},
    {"chkShowAmerceAmount", u"显示罚钟数量", &S::ShowAmerce},
    {"cbViewSex", u"男技师标识", &S::ViewSex},
    {"chkWorkerStartTime", u"显示起钟时间", &S::WorkerStartTime},
    {"chkWorkerEndTime", u"显示下钟时间", &S::WorkerEndTime},
    {"chkShowSchedule", u"显示班次", &S::ShowSchedule},
    {"chkHideRest", u"不显示休息员工", &S::HideRest},
    {"cbShowTopCuiWorker", u"显示", &S::ShowTopCui},
    {"chkAfficheView", u"显示公告", &S::AfficheView},
    {"chkDepurate", u"清扫信息", &S::Depurate},
    {"chkDepurateByWorker", u"包括职员", &S::DepurateByWorker},
    {"chkNotStartWorker", u"是否显示", &S::NotStartWorker},
};
// The text counterpart of TCheckItem. The settings keep the raw text as typed; numbers such as the
// seconds are parsed where they are used.
struct TEditItem {
  const char* name;
  const char16_t* caption;
  QString S::*field;
};
const TEditItem kEdits[] = {
    {"edtSecond", u"自动刷新(秒)", &S::Seconds},
    {"edtOneRowAmount", u"每行显示员工数", &S::OneRowAmount},
    {"edtShowCuiWorkerAmount", u"个催钟技师", &S::CuiCount},
    {"edtWorkerRoom", u"职员生日", &S::WorkerRoomGreeting},
    {"edtReceive", u"贵宾生日", &S::ReceiveGreeting},
    {"edtWokerMark", u"技师标识", &S::WorkerMark},
    {"edtMark", u"分隔符", &S::Mark},
    {"edtDepurateByWorker", u"清扫(含职员)", &S::DepurateByWorkerText},
    {"edtDepurate", u"清扫", &S::DepurateText},
    {"edtNotStartWorker", u"未上钟技师", &S::NotStartWorkerText},
    {"edtViewSpeakTimeSingle", u"单个时间", &S::SpeakSingle},
    {"edtViewSpeakTimeSum", u"总时间", &S::SpeakSum},
};

// The choices of the panel: the room order, the technician order and where
// the screen stands (技师房 / 接待厅), each its buttons in value order.
struct TRadioGroup {
  // Used as the row caption in the setup grid. A button's position in names and captions is the
  // value stored for it, and a nullptr name ends a group with fewer than three buttons.
  const char16_t* caption;
  const char* names[3];
  const char16_t* captions[3];
};
// The group index has a meaning in code: RadioValue maps 0 to RoomOrder, 1 to WorkerOrder and 2 to
// Reception, so the groups cannot be reordered here alone.
const TRadioGroup kRadioGroups[] = {
    {u"房间排序", {"rbRoomID", "rbFloor", "rbAmount"}, {u"按房间号", u"按楼层", u"按座位数"}},
    {u"员工排序", {"rbWorker", "rbCurIndex", "rbOldIndex"}, {u"工号", u"当前顺序", u"原始顺序"}},
    {u"显示位置", {"rbWorkerRoom", "rbReceive", nullptr}, {u"技师房", u"接待厅", nullptr}},
};
// Gives one int reference for every group. Reception is a bool, so group 2 returns the caller's
// own variable, preset to 0 or 1; a write to it does not reach the settings and the caller has to
// copy it back.
int& RadioValue(S& s, int group, int& reception) {
  reception = s.Reception ? 1 : 0;
  return group == 0 ? s.RoomOrder : group == 1 ? s.WorkerOrder : reception;
}

// Blanks around the number are accepted, and text that is no integer gives the default: " 45 "
// with default 30 gives 45, while "" or "4x" gives 30. The result is not limited to a range.
int IntOf(const QString& t, int def) {
  bool ok = false;
  const int n = t.trimmed().toInt(&ok);
  return ok ? n : def;
}


}  // namespace

// Order matters here: the shop parameters and head ships go into FData first, then the boards and
// the splitter are made, then BuildSetupPanel, whose handlers use both, and last
// SettingsToControls, which needs the control maps filled. No data is loaded before the form is
// shown.
TRoomStateForMonitorForm::TRoomStateForMonitorForm(QWidget* aOwner) : TMonitorForm(aOwner) {
  setObjectName(QStringLiteral("RoomStateForMonitorForm"));
  setWindowTitle(MonitorProductTitle);
  resize(1280, 720);
  FData.IsUseWorkerQueue = ShopParameter.IsUseWorkerQueue;
  FData.IsDestineCombineWorkerQueue = ShopParameter.IsDestineCombineWorkerQueue;
  FData.ConsumeAwokeTime = ShopParameter.ConsumeAwokeTime;
  FData.WorkerIDDefaultLength = ShopParameter.WorkerIDDefaultLength;
  FData.NamedClockWithAddClockUseType = SystemParameter.NamedClockWithAddClockUseType;
  FRoomCallColor = FLegend.Shape(QStringLiteral("lblRoomcallColor1"));
  // A failed load is logged and the form still opens. This comes before BuildSetupPanel because
  // the cbbHeadShip filter list is built from FData.HeadShips.
  try {
    FData.HeadShips = LoadQueueHeadShips();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomStateForMonitorForm.FormCreate: ") + QString::fromUtf8(e.what()));
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnlMain = new QWidget(this);
  auto* main = new QVBoxLayout(pnlMain);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(2);
  // The view calls the lambda when it has to paint, so a board is changed by rebuilding its tiles
  // and calling update(), not by drawing directly.
  pnlRoom = new TMonitorView(pnlMain, [this](QPainter& p, const QRect& r) { PaintRoomBoard(p, r); });
  pnlRoom->setObjectName(QStringLiteral("pnlRoom"));
  pnlRoomVacancyOrder = new TMonitorView(pnlMain, [this](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(240, 240, 240));
    // The + 1 keeps the divisor above zero and the cells slightly under 40 pixels: a width of 1280
    // gives 33 columns of 38 pixels. Entries beyond the last column are not drawn.
    const int cols = r.width() / 40 + 1;
    const int w = std::max(1, r.width() / cols);
    for (int c = 0; c < cols && size_t(c) < FData.Vacancy.size(); ++c) {
      const TVacancyEntry& e = FData.Vacancy[size_t(c)];
      const QRect cell(r.left() + c * w, r.top(), w, r.height());
      QFont f = font();
      f.setBold(true);
      f.setPixelSize(13);
      p.setFont(f);
      p.setPen(Qt::black);
      DrawAt(p, cell.left() + 2, cell.top() + 2, e.ShowId);
      f.setBold(false);
      f.setPixelSize(10);
      p.setFont(f);
      p.setPen(QColor(0, 128, 128));
      DrawRight(p, cell.right() - 2, cell.center().y() - 1, VacancyCellText(e, RoutineNow()));
    }
  });
  pnlRoomVacancyOrder->setFixedHeight(40);
  pnlWorker = new TMonitorView(pnlMain, [this](QPainter& p, const QRect& r) { PaintWorkerBoard(p, r); });
  pnlWorker->setObjectName(QStringLiteral("pnlWorker"));
  pnlTopCuiWorker = new TMonitorView(pnlMain, [this](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    // At least ten places are reserved, so a small configured count does not stretch the cells.
    // With a width of 1280 and ten places, each cell is (1280 - 50) / 10 = 123 pixels wide.
    const int n = std::max(10, CuiStripCount(FData.Settings.CuiCount));
    const int w = std::max(1, (r.width() - 50) / n);
    p.setPen(Qt::black);
    DrawAt(p, 4, 2, QStringLiteral(u"女"));
    DrawAt(p, 4, 27, QStringLiteral(u"男"));
    // Men and women fill their rows independently, so each has its own column counter; the order
    // within a row is that of CuiStrip.
    int men = 0, women = 0;
    for (const TCuiEntry& e : FData.CuiStrip) {
      const bool man = e.Sex == u"男";
      int& col = man ? men : women;
      // Skips instead of leaving the loop: one row being full says nothing about the other, and
      // later entries may still belong there.
      if (col >= n) continue;
      const QRect cell(40 + col * w, man ? 25 : 0, w, 25);
      ++col;
      // The strip can name a technician whom FindWorker does not know; such an entry is coloured
      // as 上钟 rather than dropped.
      const TMonitorWorker* wk = FData.FindWorker(e.WorkerId);
      const QString name = wk ? WorkerStateNames(*wk, FData.ConsumeAwokeTime, FData.IsDestineCombineWorkerQueue).Colour
                              : QStringLiteral(u"上钟");
      p.fillRect(cell.adjusted(1, 1, -1, -1), FLegend.WorkerStateColor(name));
      FLegend.Use(p, FLegend.WorkerStateLabel(0, name));
      DrawAt(p, cell.left() + 3, cell.top() + 2, GetWorkerIDByArchivesID(e.WorkerId));
      FLegend.Use(p, FLegend.WorkerStateLabel(5, name));
      DrawRight(p, cell.right() - 5, cell.top() + 5, QString::number(e.LeavingMinute));
    }
  });
  pnlTopCuiWorker->setFixedHeight(50);
  pnlWorkerBottom = new QWidget(pnlMain);
  auto* bottom = new QHBoxLayout(pnlWorkerBottom);
  bottom->setContentsMargins(6, 2, 6, 2);
  // The object names double as keys of FCounters. The fill methods and the task handler look the
  // labels up with operator[], so each name used there has to be in this list.
  for (const char* n : {"lblRoomUse", "lblRoomFree", "lblCuiRoom", "lblWorkerDo", "lblWorkerFree", "lblCuiWorker",
                        "lblNoWorker", "lblDestine"}) {
    auto* l = new QLabel(pnlWorkerBottom);
    l->setObjectName(QString::fromLatin1(n));
    QFont f = l->font();
    f.setPixelSize(16);
    f.setBold(true);
    l->setFont(f);
    bottom->addWidget(l);
    FCounters[QString::fromLatin1(n)] = l;
  }
  bottom->addStretch();
  FCounters[QStringLiteral("lblDestine")]->setVisible(FData.IsDestineCombineWorkerQueue);
  // The room board and the technician board share the height by a splitter.
  spl = new QSplitter(Qt::Vertical, pnlMain);
  spl->setObjectName(QStringLiteral("spl"));
  // Neither board can be dragged down to nothing; hiding one is done through the HideRoom and
  // HideWorker settings.
  spl->setChildrenCollapsible(false);
  auto* top = new QWidget(spl);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(2);
  topLayout->addWidget(pnlRoom, 1);
  topLayout->addWidget(pnlRoomVacancyOrder);
  pnlWorkerArea = new QWidget(spl);
  auto* lower = new QVBoxLayout(pnlWorkerArea);
  lower->setContentsMargins(0, 0, 0, 0);
  lower->setSpacing(2);
  lower->addWidget(pnlWorker, 1);
  lower->addWidget(pnlTopCuiWorker);
  // The order of these two calls fixes the indexes: 0 is the room side and 1 the technician side.
  // ReadLayout, WritePanels and the chkHideWorker handler all rely on it.
  spl->addWidget(top);
  spl->addWidget(pnlWorkerArea);
  // The room board keeps its height; the technician board takes the rest.
  spl->setStretchFactor(0, 0);
  spl->setStretchFactor(1, 1);
  main->addWidget(spl, 1);
  main->addWidget(pnlWorkerBottom);
  layout->addWidget(pnlMain);
  // A sibling of pnlMain in the same layout, not a child, so it can take the whole screen.
  // tmrViewSpeakInfoTimer shows one and hides the other.
  pnlViewSpeakInfo = new TMonitorView(this, [this](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    const QString list = QStringLiteral("grdViewSpeakInfo");
    // The row height follows the chosen font plus 16 pixels of space. FSpeak holds the newest text
    // first, so when the rows outgrow the screen it is the oldest that fall off the bottom.
    const int h = QFontMetrics(FLegend.Label(list)).height() + 16;
    for (size_t i = 0; i < FSpeak.size(); ++i) {
      const QRect row(r.left(), r.top() + int(i) * h, r.width(), h);
      p.fillRect(row, i % 2 == 0 ? QColor(166, 202, 240) : QColor(Qt::white));
      FLegend.Use(p, list);
      p.drawText(row.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, FSpeak[i].second);
    }
  });
  pnlViewSpeakInfo->setObjectName(QStringLiteral("pnlViewSpeakInfo"));
  pnlViewSpeakInfo->hide();
  layout->addWidget(pnlViewSpeakInfo);

  BuildSetupPanel();
  pmFunction = new QMenu(this);
  pmFunction->addAction(QStringLiteral(u"显示设置"), this, &TRoomStateForMonitorForm::pmiSetupClick)->setObjectName(QStringLiteral("pmiSetup"));
  pmFunction->addAction(QStringLiteral(u"预定"))->setVisible(false);
  QAction* lookUp = pmFunction->addAction(QStringLiteral(u"过滤功能"), this, &TRoomStateForMonitorForm::mniRoomLookUpClick);
  lookUp->setObjectName(QStringLiteral("mniRoomLookUp"));
  lookUp->setCheckable(true);

  // Has no interval yet and is not started with the others below; UpdateRefreshTimer sets its
  // interval from the settings.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &TRoomStateForMonitorForm::Timer1Timer);
  tmrRoomCallColor = new QTimer(this);
  tmrRoomCallColor->setObjectName(QStringLiteral("tmrRoomCallColor"));
  tmrRoomCallColor->setInterval(750);
  connect(tmrRoomCallColor, &QTimer::timeout, this, &TRoomStateForMonitorForm::tmrRoomCallColorTimer);
  tmrNotice = new QTimer(this);
  tmrNotice->setInterval(10000);
  connect(tmrNotice, &QTimer::timeout, this, &TRoomStateForMonitorForm::tmrNoticeTimer);
  tmrViewSpeakInfo = new QTimer(this);
  tmrViewSpeakInfo->setInterval(1000);
  connect(tmrViewSpeakInfo, &QTimer::timeout, this, &TRoomStateForMonitorForm::tmrViewSpeakInfoTimer);
  tmrRoomCallColor->start();
  tmrNotice->start();
  tmrViewSpeakInfo->start();
  SettingsToControls();
}

// The bus holds a callback that captures this form, so the registration has to end before the form
// is gone.
TRoomStateForMonitorForm::~TRoomStateForMonitorForm() {
  TNoticeBus::Instance().Unregister(this);
  for (TRoomStateForMonitorForm** slot : {&RoomStateForMonitorForm, &RoomStateForMonitorForm2, &RoomStateForMonitorForm3})
    if (*slot == this) *slot = nullptr;
}

// Builds the setup panel and the filter panel from the tables above and leaves both hidden. The
// handlers write straight into FData.Settings, so a change works at once; the OK button is what
// stores it in the file.
void TRoomStateForMonitorForm::BuildSetupPanel() {
  pnlSetup = new QFrame(this);
  pnlSetup->setObjectName(QStringLiteral("pnlSetup"));
  pnlSetup->setFrameShape(QFrame::Box);
  pnlSetup->setAutoFillBackground(true);
  auto* outer = new QHBoxLayout(pnlSetup);
  auto* options = new QWidget(pnlSetup);
  auto* grid = new QGridLayout(options);
  grid->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(options, 1);
  // The legend samples, rooms above technicians.
  splSetup = new QSplitter(Qt::Vertical, pnlSetup);
  splSetup->setObjectName(QStringLiteral("splSetup"));
  // These two samples also keep their text and size with the layout.
  FLegend.SetCaption(QStringLiteral("lblCheckInState"), QStringLiteral("012"));
  FLegend.SetShapeSize(QStringLiteral("shpFinish"), QSize(46, 22));
  pnlTop = new TMonitorLegendPanel(FLegend, RoomLegendRows(), splSetup);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  std::vector<TMonitorLegendPanel::TRow> workerRows = WorkerLegendRows();
  // Without combined bookings the 预约 state has no legend sample, just as the lblDestine counter is
  // hidden in the constructor.
  if (!FData.IsDestineCombineWorkerQueue)
    std::erase_if(workerRows, [](const TMonitorLegendPanel::TRow& r) { return r.Shape == u"shpDestine"; });
  pnlWorkerSetupTop = new TMonitorLegendPanel(FLegend, workerRows, splSetup);
  pnlWorkerSetupTop->setObjectName(QStringLiteral("pnlWorkerSetupTop"));
  splSetup->addWidget(pnlTop);
  splSetup->addWidget(pnlWorkerSetupTop);
  splSetup->setStretchFactor(0, 0);
  splSetup->setStretchFactor(1, 1);
  outer->addWidget(splSetup);
  // Both panels work on this form's FLegend. A changed colour or font needs only a repaint,
  // because the painters ask FLegend for their styles each time.
  for (TMonitorLegendPanel* legend : {pnlTop, pnlWorkerSetupTop})
    connect(legend, &TMonitorLegendPanel::Changed, this, [this] {
      pnlRoom->update();
      pnlWorker->update();
      pnlTopCuiWorker->update();
    });
  int i = 0;
  for (const TCheckItem& c : kChecks) {
    auto* box = new QCheckBox(QString::fromUtf16(c.caption), pnlSetup);
    box->setObjectName(QString::fromLatin1(c.name));
    // The options do not take the keyboard focus when clicked, so it stays where it was, for
    // instance in one of the text boxes.
    box->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(box, i / 3, i % 3);
    FChecks[box->objectName()] = box;
    // A local copy, so that the lambda captures the member pointer by value and does not depend on
    // the loop variable.
    bool S::*field = c.field;
    // Runs for a change by the operator. SettingsToControls blocks the signals while it loads the
    // boxes, so reading a layout does not start timers, show notices or move the splitter.
    connect(box, &QCheckBox::toggled, this, [this, field, name = box->objectName()](bool on) {
      FData.Settings.*field = on;
      if (name == u"cbRefresh") UpdateRefreshTimer(false);
      // These four decide whether notices appear or what they contain, so the text is composed
      // again at once instead of at the next notice timer tick.
      if (name == u"chkAfficheView" || name == u"chkDepurate" || name == u"chkDepurateByWorker" || name == u"chkNotStartWorker") {
        if (FData.Settings.AfficheView) ShowNotices();
        else if (FAfficheForm) FAfficheForm->hide();
      }
      ApplyVisibility();
      // Leaving out resting technicians changes which tiles exist, so a repaint is not enough and
      // the list is built again.
      if (name == u"chkHideRest") FillWorkerGrid();
      // Shown again, the technician board takes the lower half.
      if (name == u"chkHideWorker" && !on) spl->setSizes({height() / 2, height() - height() / 2});
    });
    ++i;
  }
  // Rounds up to whole rows of three: 26 boxes give (26 + 2) / 3 = 9, so the boxes use rows 0 to 8
  // and the radio groups start at row 9.
  int gridRow = (i + 2) / 3;
  for (int g = 0; g < 3; ++g, ++gridRow) {
    const TRadioGroup& group = kRadioGroups[g];
    grid->addWidget(new QLabel(QString::fromUtf16(group.caption), pnlSetup), gridRow, 0);
    // Each group gets its own parent widget. Qt makes radio buttons exclusive among siblings, so
    // with a common parent choosing a room order would clear the technician order.
    auto* box = new QWidget(pnlSetup);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    for (int v = 0; v < 3 && group.names[v]; ++v) {
      auto* b = new QRadioButton(QString::fromUtf16(group.captions[v]), box);
      b->setObjectName(QString::fromLatin1(group.names[v]));
      b->setFocusPolicy(Qt::NoFocus);
      h->addWidget(b);
      FRadios[b->objectName()] = b;
      // Uses clicked rather than toggled: toggled would also fire for the button that goes off,
      // and for changes made by code.
      connect(b, &QRadioButton::clicked, this, [this, g, v] {
        // For the third group the value lands in this local, so the line after the assignment
        // turns it into the Reception flag: v is 1 for 接待厅.
        int reception = 0;
        RadioValue(FData.Settings, g, reception) = v;
        if (g == 2) FData.Settings.Reception = v == 1;
        // A technician order loads again; the others apply at the next load.
        if (g == 1) LoadDataSource();
      });
    }
    h->addStretch();
    grid->addWidget(box, gridRow, 1, 1, 2);
  }
  // From here i counts half rows: i / 2 is the grid row and i % 2 the left or right pair. After
  // radio rows 9 to 11 gridRow is 12, so i starts at 24.
  i = gridRow * 2;  // the texts below, two a row
  for (const TEditItem& e : kEdits) {
    auto* label = new QLabel(QString::fromUtf16(e.caption), pnlSetup);
    auto* edit = new QLineEdit(pnlSetup);
    edit->setObjectName(QString::fromLatin1(e.name));
    // The caption goes in column 0 or 2 and its box one to the right. For example i = 25 gives row
    // 12, columns 2 and 3.
    grid->addWidget(label, i / 2, (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    FEdits[edit->objectName()] = edit;
    QString S::*field = e.field;
    // textEdited fires for typing, not for setText, so only the operator's own changes arrive
    // here.
    connect(edit, &QLineEdit::textEdited, this, [this, field, name = edit->objectName()](const QString& t) {
      FData.Settings.*field = t;
      // An empty box is a moment in retyping the number, so the timer keeps its previous interval
      // until a character is there.
      if (name == u"edtSecond" && !t.isEmpty()) UpdateRefreshTimer(false);
    });
    ++i;
  }
  // "字体设置": the spoken texts' font.
  auto* speakFont = new QPushButton(QStringLiteral(u"字体设置"), pnlSetup);
  speakFont->setObjectName(QStringLiteral("bbtnWorkerClockFont"));
  speakFont->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(speakFont, i / 2, (i % 2) * 2 + 1);
  ++i;
  connect(speakFont, &QPushButton::clicked, this, [this] {
    const QString list = QStringLiteral("grdViewSpeakInfo");
    // The chooser gives no value when nothing was chosen, and the font and colour then stay as
    // they are.
    if (const auto chosen = TMonitorLegendPanel::ChooseFont()(FLegend.Label(list), FLegend.LabelColour(list))) {
      FLegend.SetLabel(list, chosen->first);
      FLegend.SetLabelColour(list, chosen->second);
      pnlViewSpeakInfo->update();
    }
  });
  // The filter check lists; a floor or technician-room list of fewer than
  // two rows is hidden with its caption.
  struct TListItem {
    const char* name;
    const char16_t* caption;
    // Both no value and an empty list hide the filter and its caption; the widget is still
    // created, so FLists has all three names.
    std::optional<std::vector<TFilterItem>> items;
    QStringList S::*field;
  };
  TListItem lists[] = {
      {"cbbFloor", u"显示楼层", FloorFilterItems(CdsDSSM ? CdsDSSM->cdsFloor() : nullptr, CurrentShopID), &S::Floors},
      {"cbbWorkerRoom", u"显示技师房", WorkerRoomFilterItems(CdsDSSM ? CdsDSSM->cdsWorkerRoom() : nullptr), &S::WorkerRooms},
      {"cbbHeadShip", u"跟排钟职务过滤显示", HeadShipFilterItems(FData.HeadShips), &S::HeadShips},
  };
  // Rounds up to an even number so the lists begin in the left column of a new row: after the
  // twelve texts and the font button i is 37 and becomes 38, which is row 19.
  i = (i + 1) / 2 * 2;
  for (TListItem& l : lists) {
    auto* label = new QLabel(QString::fromUtf16(l.caption), pnlSetup);
    auto* list = new QListWidget(pnlSetup);
    list->setObjectName(QString::fromLatin1(l.name));
    list->setMaximumHeight(66);
    list->setFocusPolicy(Qt::NoFocus);
    for (const TFilterItem& item : l.items.value_or(std::vector<TFilterItem>{})) {
      auto* row = new QListWidgetItem(item.Text, list);
      // The key, not the visible text, is what the settings store and compare, so a stored filter
      // does not depend on the wording of the row.
      row->setData(Qt::UserRole, item.Key);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(Qt::Unchecked);
    }
    if (!l.items || l.items->empty()) {
      label->hide();
      list->hide();
    }
    grid->addWidget(label, i / 2, (i % 2) * 2);
    grid->addWidget(list, i / 2, (i % 2) * 2 + 1);
    FLists[list->objectName()] = list;
    QStringList S::*field = l.field;
    // Connected after the rows are filled, so setting their first check state does not trigger it.
    // Each change gathers all ticked keys again in list order and replaces the stored list.
    connect(list, &QListWidget::itemChanged, this, [this, list, field] {
      QStringList ticked;
      for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->checkState() == Qt::Checked) ticked << list->item(r)->data(Qt::UserRole).toString();
      FData.Settings.*field = ticked;
      // The floor filter concerns the room tiles; the other two lists concern the technicians.
      // Only the affected board is built again.
      if (field == &S::Floors)
        FillRoomGrid();
      else
        FillWorkerGrid();
    });
    ++i;
  }
  auto* ok = new QPushButton(QStringLiteral(u"确定(&S)"), pnlSetup);
  ok->setObjectName(QStringLiteral("bbtnOKSave"));
  auto* close = new QPushButton(QStringLiteral(u"关闭(&R)"), pnlSetup);
  close->setObjectName(QStringLiteral("bbtnCloseSetup"));
  grid->addWidget(ok, i / 2 + 1, 2);
  grid->addWidget(close, i / 2 + 1, 3);
  // The empty row below the buttons takes the spare height, so the options stay together at the
  // top when the panel is taller than its content.
  grid->setRowStretch(i / 2 + 2, 1);
  connect(ok, &QPushButton::clicked, this, &TRoomStateForMonitorForm::bbtnOKSaveClick);
  connect(close, &QPushButton::clicked, this, &TRoomStateForMonitorForm::bbtnCloseSetupClick);
  pnlSetup->adjustSize();
  pnlSetup->hide();
  TypedWhileShown(pnlSetup);

  pnlLookUp = new QFrame(this);
  pnlLookUp->setObjectName(QStringLiteral("pnlLookUp"));
  pnlLookUp->setFrameShape(QFrame::Box);
  pnlLookUp->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(pnlLookUp);
  // clbRoomState: the ticks are stored with the layout and restrict nothing.
  for (const char16_t* s : {u"空闲", u"使用", u"已完成", u"未点单", u"已结账"}) {
    auto* box = new QCheckBox(QString::fromUtf16(s), pnlLookUp);
    box->setObjectName(QStringLiteral("clbRoomState.") + box->text());
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(80);
    connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
      QStringList& states = FData.Settings.RoomStates;
      // Removing the text before adding it keeps each state in the list once, however often the
      // box is clicked.
      states.removeAll(box->text());
      if (on) states << box->text();
      FillRoomGrid();
      LoadDataSource();
    });
    FRoomStateBoxes << box;
    row->addWidget(box);
  }
  // rgManState: one choice, "全部".
  auto* all = new QRadioButton(QStringLiteral(u"全部"), pnlLookUp);
  all->setObjectName(QStringLiteral("rgManState"));
  all->setChecked(true);
  all->setFocusPolicy(Qt::NoFocus);
  all->setMinimumWidth(70);
  connect(all, &QRadioButton::clicked, this, &TRoomStateForMonitorForm::LoadDataSource);
  row->addWidget(all);
  pnlLookUp->adjustSize();
  pnlLookUp->hide();
}

// Copies the settings into every control with signals blocked. Without the blockers the handlers
// would run in the middle of loading and act on settings whose controls are only half restored.
void TRoomStateForMonitorForm::SettingsToControls() {
  for (const TCheckItem& c : kChecks) {
    QCheckBox* box = FChecks[QString::fromLatin1(c.name)];
    const QSignalBlocker block(box);
    box->setChecked(FData.Settings.*c.field);
  }
  for (const TEditItem& e : kEdits) {
    QLineEdit* edit = FEdits[QString::fromLatin1(e.name)];
    const QSignalBlocker block(edit);
    edit->setText(FData.Settings.*e.field);
  }
  for (const auto& [name, field] : {std::pair{QStringLiteral("cbbFloor"), &S::Floors},
                                     std::pair{QStringLiteral("cbbWorkerRoom"), &S::WorkerRooms},
                                     std::pair{QStringLiteral("cbbHeadShip"), &S::HeadShips}}) {
    QListWidget* list = FLists[name];
    // Needed most here: itemChanged fires per row and its handler rebuilds the stored list from
    // the ticks. With floors 1 and 3 stored, ticking floor 1 would write back only floor 1 and
    // lose 3 before its row was reached.
    const QSignalBlocker block(list);
    for (int r = 0; r < list->count(); ++r)
      list->item(r)->setCheckState((FData.Settings.*field).contains(list->item(r)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                                                  : Qt::Unchecked);
  }
  for (int g = 0; g < 3; ++g) {
    int reception = 0;
    const int value = RadioValue(FData.Settings, g, reception);
    for (int v = 0; v < 3 && kRadioGroups[g].names[v]; ++v) {
      QRadioButton* b = FRadios[QString::fromLatin1(kRadioGroups[g].names[v])];
      const QSignalBlocker block(b);
      // Qt does not let the checked button of an exclusive set be unchecked directly. The old
      // button goes off when its chosen sibling is checked, so the order of the loop does not
      // matter.
      b->setChecked(v == value);
    }
  }
  for (QCheckBox* box : FRoomStateBoxes) {
    const QSignalBlocker block(box);
    box->setChecked(FData.Settings.RoomStates.contains(box->text()));
  }
  // The blocked handlers would have done this, so the visibility is applied once for all settings
  // here.
  ApplyVisibility();
}

// Unknown names give nullptr, and find does not add an entry as operator[] would. Radio, Check,
// Edit and CounterLabel follow the same rule, so callers test the result.
QListWidget* TRoomStateForMonitorForm::CheckList(const QString& aName) const {
  const auto it = FLists.find(aName);
  return it == FLists.end() ? nullptr : it->second;
}

// Covers only the tick boxes and texts. The radio choices, filter lists and room states are
// already in the settings, written by their own handlers on each click.
void TRoomStateForMonitorForm::ControlsToSettings() {
  for (const TCheckItem& c : kChecks) FData.Settings.*c.field = FChecks[QString::fromLatin1(c.name)]->isChecked();
  for (const TEditItem& e : kEdits) FData.Settings.*e.field = FEdits[QString::fromLatin1(e.name)]->text();
}

// Derives the visibility from the settings and changes no data, so it can be called at any time
// after the constructor has made the panels.
void TRoomStateForMonitorForm::ApplyVisibility() {
  const S& s = FData.Settings;
  pnlRoom->setVisible(!s.HideRoom);
  pnlWorkerArea->setVisible(!s.HideWorker);
  // The strip sits inside pnlWorkerArea, so it takes part only while that area is shown.
  pnlTopCuiWorker->setVisible(s.ShowTopCui && !s.HideWorker);
  pnlWorkerBottom->setVisible(s.ShowWorkerTools);
  // An empty vacancy list hides the strip even when the option is on. That is why the task handler
  // calls this method again when a load reports efVacancy.
  pnlRoomVacancyOrder->setVisible(s.ShowVacancy && !FData.Vacancy.empty());
}

QRadioButton* TRoomStateForMonitorForm::Radio(const QString& aName) const {
  const auto it = FRadios.find(aName);
  return it == FRadios.end() ? nullptr : it->second;
}

QCheckBox* TRoomStateForMonitorForm::Check(const QString& aName) const {
  const auto it = FChecks.find(aName);
  return it == FChecks.end() ? nullptr : it->second;
}
QLineEdit* TRoomStateForMonitorForm::Edit(const QString& aName) const {
  const auto it = FEdits.find(aName);
  return it == FEdits.end() ? nullptr : it->second;
}
QWidget* TRoomStateForMonitorForm::SetupPanel() const { return pnlSetup; }
QWidget* TRoomStateForMonitorForm::FilterPanel() const { return pnlLookUp; }

QLabel* TRoomStateForMonitorForm::CounterLabel(const QString& aName) const {
  const auto it = FCounters.find(aName);
  return it == FCounters.end() ? nullptr : it->second;
}

// ---- Placement and layout ------------------------------------------------

void TRoomStateForMonitorForm::SetMonitorIndex(int aIndex) {
  // Without a geometry the window stays where it is, but the layout is still read again and the
  // refresh timer set from it.
  if (const auto geometry = ChooseDisplay(aIndex, QStringLiteral("RoomStateForMonitorForm"))) Place(*geometry);
  ReadLayout(WexoAppPath() + FStoreFile);
  UpdateRefreshTimer(false);
}

// Sets the interval from the settings and restarts the countdown, or stops the timer when
// automatic refresh is off. The first show passes true to take the seconds through
// RefreshSecondsOfBox; the other callers pass false.
void TRoomStateForMonitorForm::UpdateRefreshTimer(bool aBounded) {
  if (!FData.Settings.AutoRefresh) {
    Timer1->stop();
    return;
  }
  // Unbounded, "45" gives 45 seconds and unreadable text gives 30. The max below turns "0" or a
  // negative number into one second, so the timer cannot fire without pause.
  const int seconds = aBounded ? RefreshSecondsOfBox(FData.Settings.Seconds) : IntOf(FData.Settings.Seconds, 30);
  Timer1->setInterval(std::max(1, seconds) * 1000);
  Timer1->start();
}

void TRoomStateForMonitorForm::RegisterSlot() {
  const int slot = MonitorSlotOfCaption(windowTitle());
  // Slot 0 means the window title belongs to no numbered screen; the form then works without
  // spoken texts.
  if (slot == 0) return;
  // Spoken texts reach the screen only through the process's notice bus.
  TNoticeBus::Instance().RegisterMonitorScreen(slot, this, [this](const QByteArray& ansi) { SetViewSpeak(Gbk::decode(ansi)); });
}

// The start-up work runs at the first show only. FShownOnce is set before it, so hiding and
// showing the form again neither repeats the steps nor registers a second time.
void TRoomStateForMonitorForm::showEvent(QShowEvent* aEvent) {
  TMonitorForm::showEvent(aEvent);
  if (FShownOnce) return;
  FShownOnce = true;
  try {
    // Opens the gate that LoadDataSource tests; without it the call two lines below would return
    // before starting a task.
    FData.IsCanLoadDataSource = true;
    TWexoBackgroundWorker::GetJsonRoomData();
    LoadDataSource();
    RegisterSlot();
    // Keeps the file name for later: SetMonitorIndex reads the layout from it and the OK button
    // writes to it.
    FStoreFile = MonitorLayoutFile(windowTitle());
    EnsureFileFromDefault(MonitorDefaultFolder, MonitorLayoutFolder, windowTitle() + QStringLiteral(".ini"));
    ReadLayout(WexoAppPath() + FStoreFile);
    UpdateRefreshTimer(true);
    // With the monitor manager in use the form does not place itself here.
    if (!ShopParameter.IsUseMonitorManager) Place(DisplayRect(FMonitorIndex));
    ShowNotices();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomStateForMonitorForm.FormShow: ") + QString::fromUtf8(e.what()));
  }
}

void TRoomStateForMonitorForm::resizeEvent(QResizeEvent* aEvent) {
  TMonitorForm::resizeEvent(aEvent);
  // A hidden form skips the rebuild, so resizing during construction or while hidden costs
  // nothing.
  if (!isVisible()) return;
  FillRoomGrid();
  FillWorkerGrid();
}

void TRoomStateForMonitorForm::contextMenuEvent(QContextMenuEvent* aEvent) { pmFunction->popup(aEvent->globalPos()); }

// Handles the application's own window messages. Only WM_ROOMSTATE_REFRESH starts a load; others
// of this event type count as handled and do not reach the base class.
bool TRoomStateForMonitorForm::event(QEvent* aEvent) {
  if (aEvent->type() == TWexoWindowMessage::EventType()) {
    if (static_cast<TWexoWindowMessage*>(aEvent)->Msg == WM_ROOMSTATE_REFRESH) LoadDataSource();
    return true;
  }
  return TMonitorForm::event(aEvent);
}

void TRoomStateForMonitorForm::pmiSetupClick() {
  // Size and place are worked out only when opening. A form 1280 wide with a panel of 1000 puts it
  // at x = 140; the 25 pixels taken from the height match the top offset.
  if (!pnlSetup->isVisible()) {
    // No wider than the screen: the text boxes give way first.
    pnlSetup->resize(std::min(pnlSetup->sizeHint().width(), width()), std::min(pnlSetup->sizeHint().height(), height() - 25));
    pnlSetup->move(std::max(0, (width() - pnlSetup->width()) / 2), 25);
  }
  pnlSetup->setVisible(!pnlSetup->isVisible());
  pnlSetup->raise();
}

// Takes over the controls and starts a load before touching the file, so the new settings are in
// use even when saving fails and the operator gets the message.
void TRoomStateForMonitorForm::bbtnOKSaveClick() {
  pnlSetup->hide();
  ControlsToSettings();
  LoadDataSource();
  // FStoreFile is filled at the first show; before that the name is derived from the window title
  // in the same way.
  const QString file = WexoAppPath() + (FStoreFile.isEmpty() ? MonitorLayoutFile(windowTitle()) : FStoreFile);
  try {
    QFile::remove(file);  // the file is written anew
    // The settings, legend and panel heights go to the same file one after another. The removal
    // has to stay before the first of them, or it would delete what was just written.
    FData.Settings.Write(file);
    FLegend.Write(file);
    WritePanels(file);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomStateForMonitorForm.bbtnOKSaveClick: ") + QString::fromUtf8(e.what()));
    AppMessageBox(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读") + QString::fromUtf8(e.what()), AppCaption,
                  MB::ICONINFORMATION);
  }
}

// Loads settings and legend first, then the panel heights, then refreshes everything that displays
// them. SettingsToControls comes last because it copies from the settings just read.
void TRoomStateForMonitorForm::ReadLayout(const QString& aFile) {
  FData.Settings.Read(aFile);
  FLegend.Read(aFile);
  const TIniFile ini(aFile);
  const QString s = QStringLiteral("Layout");
  // 0 stands for no stored height and leads to the equal split below.
  const int room = ini.ReadInteger(s, QStringLiteral("pnlRoom.Height"), 0);
  if (room > 0) {
    // Keeps the second size at 1 or more. With a splitter of 700, a stored 300 gives {300, 400}; a
    // stored 900 gives {900, 1}. Before the splitter has a height the form's own is used.
    const int total = std::max(room + 1, spl->height() > 0 ? spl->height() : height());
    spl->setSizes({room, total - room});
  } else {
    // No stored height: the boards share the height once the screen is placed.
    QTimer::singleShot(0, this, [this] { spl->setSizes({spl->height() / 2, spl->height() - spl->height() / 2}); });
  }
  const int top = ini.ReadInteger(s, QStringLiteral("pnlTop.Height"), 0);
  const int worker = ini.ReadInteger(s, QStringLiteral("pnlWorkerSetupTop.Height"), 0);
  // Applied only as a pair, since a single height does not say how to divide the splitter.
  if (top > 0 && worker > 0) splSetup->setSizes({top, worker});
  // The legend panels show samples of FLegend, which has just been read, so they have to be
  // refreshed to match.
  pnlTop->Refresh();
  pnlWorkerSetupTop->Refresh();
  SettingsToControls();
}

// The keys are the ones ReadLayout looks for. value(n) gives 0 when the splitter has no such part,
// and ReadLayout treats 0 as not stored.
void TRoomStateForMonitorForm::WritePanels(const QString& aFile) const {
  TIniWriteBatch b(aFile);
  const QString s = QStringLiteral("Layout");
  b.WriteInteger(s, QStringLiteral("pnlRoom.Height"), spl->sizes().value(0));
  b.WriteInteger(s, QStringLiteral("pnlTop.Height"), splSetup->sizes().value(0));
  b.WriteInteger(s, QStringLiteral("pnlWorkerSetupTop.Height"), splSetup->sizes().value(1));
  b.Commit();
}

// Closing keeps the changes for this run, applies them and rebuilds both boards, but writes no
// file; that is left to the OK button.
void TRoomStateForMonitorForm::bbtnCloseSetupClick() {
  ControlsToSettings();
  pnlSetup->hide();
  ApplyVisibility();
  FillRoomGrid();
  FillWorkerGrid();
}

void TRoomStateForMonitorForm::mniRoomLookUpClick() {
  pnlLookUp->setVisible(!pnlLookUp->isVisible());
  if (pnlLookUp->isVisible()) {
    // The room board starts at the form's top left corner, as the layouts around it have no
    // margins, so its bottom edge is also valid in the form's coordinates.
    pnlLookUp->move(0, pnlRoom->geometry().bottom());
    pnlLookUp->raise();
  }
}

// ---- Loads ----------------------------------------------------------------

void TRoomStateForMonitorForm::LoadDataSource() {
  // While a reconnect is counted nothing happens at all, not even the room snapshot.
  if (ReconnectCount.load() != 0) return;
  // Taken before the gate is tested, so the room snapshot is renewed even when a load is already
  // under way and no new task starts.
  FData.TakeRoomSnapshot();
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  if (!FData.IsCanLoadDataSource) return;
  // Closes the gate so that timer ticks, refresh messages and clicks cannot start a second load on
  // top of this one. Calls return at the test above until the flag is true again.
  FData.IsCanLoadDataSource = false;
  // The task gets a copy of plain values and does not capture the form. Settings changed after the
  // start therefore count from the next load on.
  TRoomMonitorLoadInput in;
  in.StartDate = start;
  in.EndDate = end;
  in.ShopId = CurrentShopID;
  in.IsShowWithHeadShip = FData.Settings.ShowWithHeadShip;
  in.IsFilterSmallGoods = FData.Settings.FilterSmallGoods;
  in.IsUseWorkerQueue = FData.IsUseWorkerQueue;
  in.IsDestineCombineWorkerQueue = FData.IsDestineCombineWorkerQueue;
  in.IsUseTeaBill = ShopParameter.IsUseTeaBill;
  in.MinisterHeadShipID = MonitorMinisterHeadShipIDs();
  StartTask(QStringLiteral("LoadDataSource"), [in](TTaskContext& task) { RunRoomMonitorLoad(task, in); });
  if (!Timer1->isActive()) Timer1->start();
}

// Errors are swallowed so that one failed refresh does not escape from the timer event; the next
// tick tries again.
void TRoomStateForMonitorForm::Timer1Timer() {
  try {
    TWexoBackgroundWorker::GetJsonRoomData();
    LoadDataSource();
  } catch (...) {
  }
}

// Receives the task's results piece by piece. Apply stores each one and returns bit flags saying
// what changed, so messages without visible effect cause no rebuild.
void TRoomStateForMonitorForm::OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) {
  TMonitorForm::OmniEventMonitorTaskMessage(aMsgId, aValue);
  const unsigned effects = FData.Apply(aMsgId, aValue, isVisible(), RoutineNow());
  // These two counts come with the technician data itself; the other counters are worked out while
  // the tiles are built and are set by the fill methods.
  if (aMsgId == RoomMonitorMsg::Workers) {
    FCounters[QStringLiteral("lblWorkerFree")]->setText(QStringLiteral(u"空闲:") + FData.FreeCount);
    if (FData.IsDestineCombineWorkerQueue)
      FCounters[QStringLiteral("lblDestine")]->setText(QStringLiteral(u"预约:") + FData.DestineCount);
  }
  // Comes before the redraw, so the vacancy strip is already shown or hidden when the boards are
  // rebuilt.
  if (effects & TRoomMonitorData::efVacancy) ApplyVisibility();
  if (effects & TRoomMonitorData::efRedraw) {
    FillRoomGrid();
    FillWorkerGrid();
    pnlTopCuiWorker->update();
  }
}

// ---- Boards ---------------------------------------------------------------

int TRoomStateForMonitorForm::BoardColumns(int aTileWidth) const {
  // The columns come from the width of the display, not from the widget's current width.
  return TileColumns(DisplayRect(FMonitorIndex).width(), aTileWidth);
}

// Builds the tile list and, in the same pass, the counters, which are returned through the second
// argument. Any change to room data, filters or tile size has to come through here; a mere repaint
// would draw the old tiles.
void TRoomStateForMonitorForm::FillRoomGrid() {
  FRoomTiles = FData.RoomTiles(BoardColumns(FLegend.RoomTile().width()), FRoomCounters);
  FCounters[QStringLiteral("lblRoomUse")]->setText(FRoomCounters.UseText());
  FCounters[QStringLiteral("lblRoomFree")]->setText(FRoomCounters.FreeText());
  FCounters[QStringLiteral("lblCuiRoom")]->setText(FRoomCounters.CuiText());
  pnlRoom->update();
  pnlRoomVacancyOrder->update();
}

// Works like FillRoomGrid for the technicians. The working count takes FData.WorkCount as an input
// as well, so it belongs after the data was applied.
void TRoomStateForMonitorForm::FillWorkerGrid() {
  FWorkerTiles = FData.WorkerTiles(BoardColumns(FLegend.WorkerTile().width()), FWorkerCounters);
  FCounters[QStringLiteral("lblWorkerDo")]->setText(FWorkerCounters.WorkText(FData.WorkCount));
  FCounters[QStringLiteral("lblCuiWorker")]->setText(FWorkerCounters.CuiText());
  FCounters[QStringLiteral("lblNoWorker")]->setText(FWorkerCounters.NoWorkerText());
  pnlWorker->update();
}

// Chooses the background by priority: an additional status first, then a call or tea bill in the
// current call colour, then the room state.
QColor TRoomStateForMonitorForm::TileColour(const TRoomTile& t) const {
  if (!t.Room.StatePlus.isEmpty()) return FLegend.Shape(QStringLiteral("shpRoomStatePlus"));
  if (FData.CallsLoaded() && (t.HasCall || !t.Room.TeaBill.isEmpty())) {
    // With the add-clock hint turned off, a call of type 3 leaves the tile in its normal state
    // colour, so it does not blink.
    if (FData.Settings.NoShowAddClock && t.HasCall && t.CallType == 3) return FLegend.RoomStateColor(t.ColourState);
    return FRoomCallColor;
  }
  return FLegend.RoomStateColor(t.ColourState);
}

// Draws each tile in layers, from background and room number to minutes and warnings. The early
// continue statements decide how much of a tile appears, so the order of the blocks matters. It
// changes nothing in the form.
void TRoomStateForMonitorForm::PaintRoomBoard(QPainter& p, const QRect& area) const {
  p.fillRect(area, QColor(64, 64, 64));
  const QSize tile = FLegend.RoomTile();
  const TDateTime now = RoutineNow();
  // The time the room states date from. Minutes since then are added to the loaded values so they
  // keep counting between loads; when the text cannot be parsed it equals now and nothing is
  // added.
  TDateTime fresh = now;
  if (const QDateTime f = QDateTime::fromString(RoomStateFreshTime, QStringLiteral("yyyy-MM-dd HH:mm:ss")); f.isValid())
    fresh = TDateTime::fromQDateTime(f);
  const int perLine = WorkersPerLine(FData.Settings.OneRowAmount);
  for (const TRoomTile& t : FRoomTiles) {
    const QRect cell(area.left() + t.Col * tile.width(), area.top() + t.Row * tile.height(), tile.width(), tile.height());
    if (!cell.intersects(area)) continue;
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    p.fillRect(inner, TileColour(t));
    // Two states are in play: ColourState gives the background and the room number's style, while
    // DrawState selects the content and the fonts of the rest.
    const QString state = t.DrawState;
    FLegend.Use(p, FLegend.RoomStateLabel(0, t.ColourState));
    DrawAt(p, inner.left() + 2, inner.top() + 1, t.Room.ShowId);
    const int th = QFontMetrics(FLegend.RoomStateFont(2, state)).height();
    if (!t.Room.StatePlus.isEmpty()) {
      DrawCentred(p, inner, inner.top() + inner.height() / 2, t.Room.StatePlus);
      // The additional status stands alone on the tile unless the option asks for the other
      // details too.
      if (!FData.Settings.ShowOtherStatePlus) continue;
    }
    // Until the calls are loaded a tile shows only its colour, number and additional status.
    if (!FData.CallsLoaded()) continue;
    QString callText;
    if (t.HasCall)
      callText = FData.Settings.NoShowAddClock && t.CallType == 3
                     ? QStringLiteral(u"技师加钟")
                     : t.CallMsg + QLatin1Char(':') +
                           QString::number(t.CallTime ? std::max<int64_t>(0, TDateTime::MinutesBetween(*t.CallTime, now)) : 0);
    // In the calls-only mode the message, or the tea bill when the message is empty, fills the
    // middle and the remaining details are skipped.
    if (FData.Settings.OnlyRoomCall && (t.HasCall || !t.Room.TeaBill.isEmpty())) {
      p.setFont(FLegend.Label(QStringLiteral("lblFreeRoomID")));
      DrawCentred(p, inner, inner.top() + inner.height() / 2, !t.CallMsg.isEmpty() ? t.CallMsg : t.Room.TeaBill);
      continue;
    }
    if (state == u"占用" || state == u"未点单" || state == u"使用中" || state == u"已完成") {
      p.setFont(FLegend.Label(QStringLiteral("lblTeaAndService")));
      p.setPen(Qt::black);
      const int h = QFontMetrics(p.font()).height();
      // Two texts take two lines, the call above the tea bill. In the branch below at most one is
      // filled, so joining them simply picks that one.
      if (!callText.isEmpty() && !t.Room.TeaBill.isEmpty()) {
        DrawRight(p, inner.right() - 5, inner.top() + tile.height() - 2 * h - 5, callText);
        DrawRight(p, inner.right() - 5, inner.top() + tile.height() - h - 5, t.Room.TeaBill);
      } else if (!(callText + t.Room.TeaBill).isEmpty()) {
        DrawRight(p, inner.right() - 5, inner.top() + tile.height() - h - 5, callText + t.Room.TeaBill);
      }
    } else if (!callText.isEmpty()) {
      p.setFont(FLegend.Label(QStringLiteral("lblTeaAndService")));
      DrawRight(p, inner.right() - 5, inner.top() + tile.height() - th - 5, callText);
    }
    if (!t.Room.DestineInfo.isEmpty()) {
      p.setFont(FLegend.Label(QStringLiteral("lblFreeWorkerID")));
      const QFontMetrics m(p.font());
      // Measured with a fixed sample text, so the booking times begin at the same place on every
      // tile whatever their digits.
      DrawAt(p, inner.right() - m.horizontalAdvance(QStringLiteral(u"约00:00")) - 2, inner.bottom() - m.height() - 2,
             QStringLiteral(u"约") + t.Room.DestineInfo);
    }
    if (!t.Room.Amount.isEmpty()) {
      FLegend.Use(p, FLegend.RoomStateLabel(1, state));
      DrawRight(p, inner.left() + tile.width() - 10, inner.top() + 5, t.Room.Amount);
    }
    if (FData.Settings.ShowRoomType && !t.Room.RoomTypeName.isEmpty()) {
      FLegend.Use(p, FLegend.RoomStateLabel(0, state));
      DrawAt(p, inner.left() + tile.width() / 2, inner.top(), t.Room.RoomTypeName);
    }
    // Splitting an empty string would give a list with one empty item, which would count as a
    // technician in the height worked out for WorkerVacancy.
    const QStringList items = t.Room.WorkerStr.isEmpty() ? QStringList() : t.Room.WorkerStr.split(QLatin1Char(','));
    if (!items.isEmpty()) {
      FLegend.Use(p, FLegend.RoomStateLabel(2, state));
      // Lines are filled from the bottom up. With three per line, items 1 to 3 stand on the lowest
      // line and item 4 starts at the left of the line above.
      int x = inner.left() + 5, y = inner.top() + tile.height() - th - 5;
      for (int i = 1; i <= items.size(); ++i) {
        const TRoomWorkerItem item = RoomWorkerItem(items[i - 1], FData.WorkerIDDefaultLength);
        if (!item.Text.isEmpty()) {
          // Set for every item, because the colour of a technician who has not started would
          // otherwise carry over to the next one.
          p.setPen(item.NotStarted ? FLegend.Shape(QStringLiteral("shpWorkerNoWorker")) : FLegend.LabelColour(FLegend.RoomStateLabel(2, state)));
          DrawAt(p, x, y, item.Text);
        }
        // i counts from 1, so the remainder is 0 exactly at the last item of a line: with three
        // per line, after items 3, 6 and so on.
        if (i % perLine != 0) {
          x += QFontMetrics(p.font()).horizontalAdvance(item.Text) + 5;
        } else {
          y -= th + 1;
          x = inner.left() + 5;
        }
      }
    }
    if (!t.Room.WorkerVacancy.isEmpty()) {
      FLegend.Use(p, FLegend.RoomStateLabel(2, state));
      const int k = int(items.size());
      // Rounds the item count up to lines and places the text above them. Five items at three per
      // line make (5 + 2) / 3 = 2 lines; without items the text takes the bottom line.
      const int y = inner.top() + tile.height() - th - 5 - (k > 0 ? (k + perLine - 1) / perLine * th + 5 : 0);
      DrawAt(p, inner.left() + 5, y, t.Room.WorkerVacancy);
    }
    if (const auto minutes = RoomTileMinutes(t.Room, state, fresh, now)) {
      FLegend.Use(p, FLegend.RoomStateLabel(3, state));
      DrawRight(p, inner.right() - 10, inner.top() + 20, QString::number(*minutes));
    }
    if (t.Room.NoDoMinutes) {
      FLegend.Use(p, FLegend.RoomStateLabel(3, state));
      p.setPen(Qt::red);
      // Loaded 6 minutes with data that is 4 minutes old gives (等10). The max keeps a data time
      // later than the clock from shortening the wait.
      const int waited = *t.Room.NoDoMinutes + std::max<int64_t>(0, TDateTime::MinutesBetween(fresh, now));
      DrawRight(p, inner.right() - 10, inner.top() + th + 14, QStringLiteral(u"(等") + QString::number(waited) + QLatin1Char(')'));
    }
    if (t.Room.RemindStop) {
      QFont f = font();
      f.setPointSize(10);
      p.setFont(f);
      p.setPen(Qt::red);
      DrawAt(p, inner.right() - 15, inner.top() + tile.height() - th - 5, QStringLiteral(u"停"));
    }
  }
  // Gives the painter the form's font back after the different label fonts used above.
  p.setFont(font());
}

// Draws the prepared FWorkerTiles without changing them. The tile's Names carry two state names
// that may differ: Colour for background and number, Text for the other labels and the conditions.
void TRoomStateForMonitorForm::PaintWorkerBoard(QPainter& p, const QRect& area) const {
  p.fillRect(area, QColor(48, 48, 48));
  const QSize tile = FLegend.WorkerTile();
  for (const TWorkerTile& t : FWorkerTiles) {
    const QRect cell(area.left() + t.Col * tile.width(), area.top() + t.Row * tile.height(), tile.width(), tile.height());
    if (!cell.intersects(area)) continue;
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    // A tile with a title is a heading within the grid, not a technician, so the worker fields are
    // not read for it.
    if (!t.Title.isEmpty()) {
      p.fillRect(inner, QColor(255, 255, 225));
      QFont f = FLegend.Label(QStringLiteral("lblFreeWorkerID"));
      f.setPixelSize(30);
      f.setBold(true);
      p.setFont(f);
      p.setPen(FLegend.LabelColour(QStringLiteral("lblFreeWorkerID")));
      p.drawText(inner, Qt::AlignCenter, t.Title);
      continue;
    }
    const QString name = t.Names.Colour;
    const QString text = t.Names.Text;
    p.fillRect(inner, FLegend.WorkerStateColor(name));
    FLegend.Use(p, FLegend.WorkerStateLabel(0, name));
    DrawAt(p, inner.left() + 2, inner.top() + 1, t.Worker.ShowId);
    // Measured outside the condition because the end time further down uses the same height, also
    // when no turns are shown.
    const int th1 = QFontMetrics(FLegend.WorkerStateFont(6, text)).height();
    if (!t.Turns.isEmpty()) {
      FLegend.Use(p, FLegend.WorkerStateLabel(6, text));
      DrawAt(p, inner.left() + 2, inner.top() + tile.height() / 2 - th1 / 2, t.Turns);
    }
    if (FData.Settings.WorkerStartTime && (text == u"上钟" || text == u"催钟" || text == u"待钟")) {
      // For 待钟 the end time is shown in this place; 上钟 and 催钟 show the start. A missing time
      // leaves it empty.
      const auto at = text == u"待钟" ? t.Worker.EndDateTime : t.Worker.StartDateTime;
      if (at) {
        FLegend.Use(p, FLegend.WorkerStateLabel(5, text));
        DrawAt(p, inner.left() + tile.width() / 2 - 10, inner.top() + 2, at->FormatDateTime(QStringLiteral("hh:nn")));
      }
    }
    // The room, the booking and the head ship share this height, so the three texts stand on one
    // line at the bottom even with different fonts.
    const int th0 = QFontMetrics(FLegend.WorkerStateFont(4, text)).height();
    if (!t.RoomText.isEmpty()) {
      FLegend.Use(p, FLegend.WorkerStateLabel(4, text));
      DrawAt(p, inner.left() + 2, inner.bottom() - th0 - 2, t.RoomText);
    }
    if (!t.Worker.DestineTime.isEmpty()) {
      FLegend.Use(p, FLegend.WorkerStateLabel(2, text));
      const int w = QFontMetrics(p.font()).horizontalAdvance(QStringLiteral(u"约00:00"));
      DrawAt(p, inner.left() + tile.width() / 2 - w / 2, inner.bottom() - th0 - 2, QStringLiteral(u"约") + t.Worker.DestineTime);
    }
    if (!t.Worker.HeadShipName.isEmpty()) {
      FLegend.Use(p, FLegend.WorkerStateLabel(1, text));
      DrawRight(p, inner.right() - 2, inner.bottom() - th0 - 2, t.Worker.HeadShipName);
    }
    FLegend.Use(p, FLegend.WorkerStateLabel(3, text));
    // The top right corner holds one number: the remaining minutes for a technician at work,
    // otherwise the Awoke value. Either is left out when it has no value.
    if (text != u"上钟") {
      if (t.Worker.Awoke) {
        p.setPen(text == u"未起钟" && t.Worker.IsWorker == u"2" ? QColor(Qt::red) : FLegend.LabelColour(FLegend.WorkerStateLabel(3, text)));
        DrawRight(p, inner.right() - 2, inner.top() + 2, QString::number(*t.Worker.Awoke));
      }
    } else {
      p.setPen(FLegend.LabelColour(FLegend.WorkerStateLabel(3, text)));
      if (t.RemainMinutes) DrawRight(p, inner.right() - 2, inner.top() + 2, QString::number(*t.RemainMinutes));
      if (FData.Settings.WorkerEndTime && t.Worker.CurEndDateTime) {
        FLegend.Use(p, FLegend.WorkerStateLabel(7, text));
        DrawAt(p, inner.left() + tile.width() / 2 - 10, inner.top() + tile.height() / 2 - th1 / 2,
               t.Worker.CurEndDateTime->FormatDateTime(QStringLiteral("hh:nn")));
      }
    }
    if (!t.ScheduleText.isEmpty()) {
      p.setFont(FLegend.Label(QStringLiteral("lblSchedule")));
      p.setPen(FLegend.LabelColour(QStringLiteral("lblSchedule")));
      const int th = QFontMetrics(p.font()).height();
      DrawRight(p, inner.right() - 2, inner.top() + tile.height() / 2 - th / 2, t.ScheduleText);
    }
  }
  p.setFont(font());
}

// ---- Calls, notices and spoken texts --------------------------------------

void TRoomStateForMonitorForm::tmrRoomCallColorTimer() {
  try {
    // Without the option or any call the colour stays at its last value and the board is not
    // repainted, which spares a full redraw every 750 ms.
    if (!FData.Settings.RoomCall || !FData.HasCallsOrTea()) return;
    // Each step is derived from the current colour, so the blinking continues from where it
    // stopped.
    FRoomCallColor = FLegend.NextCallColor(FRoomCallColor);
    pnlRoom->update();
  } catch (...) {
  }
}

void TRoomStateForMonitorForm::LoadNoticesFromServer(TDateTime now) {
  FNotices.Load(CurrentShopID, now, FData.Settings.Reception, FData.Settings.WorkerMark, FData.Settings.Mark);
}

void TRoomStateForMonitorForm::ShowNotices() {
  try {
    // Does nothing while the form is hidden, so the work and the queries are spared until it is
    // visible.
    if (!isVisible() || !FData.Settings.AfficheView) return;
    // Created on first need and kept. The form is its parent, so Qt deletes it together with this
    // form.
    if (!FAfficheForm) {
      FAfficheForm = new TAfficheForm(this);
      FAfficheForm->SetIniFileName(windowTitle() + QStringLiteral("_Affiche.Ini"));
      FAfficheForm->SetOwnerF(this);
    }
    const TDateTime now = RoutineNow();
    // Notices and birthdays come from the server only when due; in between the text is composed
    // from the copy in FNotices, so a changed option shows without a new query.
    if (NoticesDue(FNotices.LastLoad, now)) LoadNoticesFromServer(now);
    TNoticeInput in;
    const S& s = FData.Settings;
    in.Reception = s.Reception;
    in.NoticesMain = FNotices.Main;
    in.NoticesDeputy = FNotices.Deputy;
    in.WorkerBirthDay = FNotices.WorkerBirthDay;
    in.ClientBirthDay = FNotices.ClientBirthDay;
    in.WorkerGreeting = s.WorkerRoomGreeting;
    in.ClientGreeting = s.ReceiveGreeting;
    in.ShowDepurate = s.Depurate;
    in.DepurateByWorker = s.DepurateByWorker;
    in.DepurateByWorkerText = s.DepurateByWorkerText;
    in.DepurateText = s.DepurateText;
    in.Cleanings = FData.Cleanings();
    in.ShowNotStarted = s.NotStartWorker;
    in.NotStartedText = s.NotStartWorkerText;
    // Queried each time the text is composed, and therefore only when the option is on.
    if (s.NotStartWorker) in.NotStarted = NotStartedWorkerNumbers(CurrentShopID, MonitorMinisterHeadShipIDs());
    FNoticeText = NoticeText(in);
    FAfficheForm->SetNoties(FNoticeText);
    // An empty text hides the window instead of leaving an empty strip; docking happens only when
    // there is something to show.
    FAfficheForm->setVisible(!FNoticeText.isEmpty());
    if (!FNoticeText.isEmpty()) FAfficheForm->Dock();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomStateForMonitorForm.ShowNotices: ") + QString::fromUtf8(e.what()));
  }
}

// Only stores the text, cut to 200 characters, at the front. The one-second timer brings up the
// panel, so a new text appears with that small delay.
void TRoomStateForMonitorForm::SetViewSpeak(const QString& aText) {
  FSpeak.insert(FSpeak.begin(), {RoutineNow(), aText.left(200)});
  if (pnlViewSpeakInfo->isVisible()) pnlViewSpeakInfo->update();
}

bool TRoomStateForMonitorForm::SpeakShown() const { return pnlViewSpeakInfo->isVisible(); }

// Switches between the boards and the spoken texts. The timer is stopped during the work and
// started at the end, so ticks do not overlap; the catch makes sure that restart is reached after
// an error.
void TRoomStateForMonitorForm::tmrViewSpeakInfoTimer() {
  tmrViewSpeakInfo->stop();
  try {
    if (!FSpeak.empty()) {
      // Counted from the newest text, which is at the front, and from the number of texts waiting.
      // Unreadable settings give 10 for a single text and 30 for the total.
      const TDateTime deadline = SpeakDeadline(int(FSpeak.size()), FSpeak.front().first, IntOf(FData.Settings.SpeakSingle, 10),
                                               IntOf(FData.Settings.SpeakSum, 30));
      if (RoutineNow() > deadline) {
        pnlViewSpeakInfo->hide();
        pnlMain->show();
        // The whole list is dropped at once. Refreshing was paused while the texts were up, so the
        // boards are loaded immediately afterwards instead of at the next interval.
        FSpeak.clear();
        Timer1Timer();
        Timer1->start();
      } else if (!pnlViewSpeakInfo->isVisible()) {
        pnlMain->hide();
        // The boards are hidden now, so their periodic refresh pauses until the texts are done.
        Timer1->stop();
        pnlViewSpeakInfo->show();
        pnlViewSpeakInfo->update();
      }
    }
  } catch (...) {
  }
  tmrViewSpeakInfo->start();
}
