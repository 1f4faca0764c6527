#include "monitors/forms/tea_state_for_monitor_form.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "roomboard/board_fields.h"
#include "serverlink/ds_connection.h"

TTeaStateForMonitorForm* TeaStateForMonitorForm = nullptr;
TTeaStateForMonitorForm* TeaStateForMonitorForm2 = nullptr;
TTeaStateForMonitorForm* TeaStateForMonitorForm3 = nullptr;

namespace {

QTableWidget* TeaList(QWidget* parent, const QString& name, const QStringList& headers) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(name);
  t->setColumnCount(int(headers.size()));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setFocusPolicy(Qt::NoFocus);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return t;
}

}  // namespace

TTeaStateForMonitorForm::TTeaStateForMonitorForm(QWidget* aOwner) : TMonitorForm(aOwner) {
  setObjectName(QStringLiteral("TeaStateForMonitorForm"));
  setWindowTitle(TeaMonitorCaption(1));
  resize(1280, 720);
  FRoomCallColor = FLegend.Shape(QStringLiteral("lblRoomcallColor1"));
  FData.ShopId = CurrentShopID;
  FData.ChargeTeaTypeIDs = ShopParameter.ChargeTeaPrintGoodsTypeIDs;
  FData.WorkerQueueStartTime = WorkerQueueStartTime();
  FData.WorkerQueueEndTime = WorkerQueueEndTime();

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  pnlRoom = new TMonitorView(this, [this](QPainter& p, const QRect& r) { PaintRooms(p, r); });
  row->addWidget(pnlRoom, 1);
  pnlMessage = new QWidget(this);
  pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
  pnlMessage->setFixedWidth(520);
  auto* lists = new QVBoxLayout(pnlMessage);
  lists->setContentsMargins(2, 2, 2, 2);
  lists->addWidget(new QLabel(QStringLiteral(u"待处理"), pnlMessage));
  grdWait = TeaList(pnlMessage, QStringLiteral("grdWait"),
                    {QStringLiteral(u"房间"), QStringLiteral(u"项目名称"), QStringLiteral(u"数量"), QStringLiteral(u"点茶时间"),
                     QStringLiteral(u"等待时间")});
  lists->addWidget(grdWait, 1);
  lists->addWidget(new QLabel(QStringLiteral(u"处理完成"), pnlMessage));
  grdFinish = TeaList(pnlMessage, QStringLiteral("grdFinish"),
                      {QStringLiteral(u"房间"), QStringLiteral(u"项目名称"), QStringLiteral(u"数量"), QStringLiteral(u"送达时间"),
                       QStringLiteral(u"用时"), QStringLiteral(u"员工编号")});
  lists->addWidget(grdFinish, 1);
  row->addWidget(pnlMessage);

  const auto panel = [this](const char* name) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
  };
  const auto edit = [this](QFormLayout* form, QWidget* parent, const char* name, const char16_t* caption) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    form->addRow(QString::fromUtf16(caption), e);
    FEdits[e->objectName()] = e;
    return e;
  };
  const auto choice = [this](QFormLayout* form, QWidget* parent, const char* name, const char16_t* caption,
                             std::initializer_list<const char16_t*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFocusPolicy(Qt::NoFocus);
    for (const char16_t* i : items) c->addItem(QString::fromUtf16(i));
    form->addRow(QString::fromUtf16(caption), c);
    FChoices[c->objectName()] = c;
  };
  const auto buttons = [this](QFormLayout* form, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    for (const auto& [name, caption] : {std::pair{"bbtnOK", u"确定(&S)"}, {"bbtnClose", u"关闭(&R)"}, {"bbtnDefault", u"默认"}}) {
      auto* b = new QPushButton(QString::fromUtf16(caption), box);
      b->setObjectName(QString::fromLatin1(name));
      h->addWidget(b);
      if (qstrcmp(name, "bbtnOK") == 0) connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnOKClick);
      else if (qstrcmp(name, "bbtnClose") == 0) connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnCloseClick);
      else connect(b, &QPushButton::clicked, this, &TTeaStateForMonitorForm::bbtnDefaultClick);
    }
    form->addRow(box);
  };
  pnlSetup = panel("pnlSetup");
  auto* setup = new QFormLayout(pnlSetup);
  edit(setup, pnlSetup, "edtSecond", u"自动刷新");
  choice(setup, pnlSetup, "rbRoomID", u"排序", {u"按房间号", u"按座位数"});
  edit(setup, pnlSetup, "cbbFloor", u"楼层过滤");
  edit(setup, pnlSetup, "cbbRoomArea", u"区域过滤");
  edit(setup, pnlSetup, "cbbGoodType1", u"小类过滤");
  choice(setup, pnlSetup, "cbRoomCall", u"房间呼叫颜色替换", {u"否", u"是"});
  buttons(setup, pnlSetup);
  pnlListSetup = panel("pnlListSetup");
  auto* list = new QFormLayout(pnlListSetup);
  edit(list, pnlListSetup, "edtWarningMinute", u"茶水未处理预警时间");
  choice(list, pnlListSetup, "rgNotArrivalSort", u"待处理排序", {u"点茶时间升序(默认)", u"点茶时间降序"});
  choice(list, pnlListSetup, "rgArrivalSort", u"已处理排序", {u"送达时间升序", u"送达时间降序(默认)"});
  choice(list, pnlListSetup, "cbTimeType", u"茶水信息时间格式：", {u"MM-DD hh:nn", u"hh:nn"});
  edit(list, pnlListSetup, "edtMsgFont", u"表头字体 / 表格高度:");
  buttons(list, pnlListSetup);
  // Leaving the warning minutes at 0, or typing a non-digit, puts 10 back.
  connect(FEdits[QStringLiteral("edtWarningMinute")], &QLineEdit::editingFinished, this, [this] {
    QLineEdit* e = FEdits[QStringLiteral("edtWarningMinute")];
    bool ok = false;
    if (e->text().toInt(&ok) == 0 || !ok) e->setText(QStringLiteral("10"));
  });

  pmFunction = new QMenu(this);
  pmFunction->addAction(QStringLiteral(u"显示设置"), this, &TTeaStateForMonitorForm::pmiSetupClick);
  pmFunction->addAction(QStringLiteral(u"列表显示设置"), this, &TTeaStateForMonitorForm::pmiListSetupClick);

  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, &TTeaStateForMonitorForm::Timer1Timer);
  tmrRoomCallColor = new QTimer(this);
  tmrRoomCallColor->setInterval(750);
  connect(tmrRoomCallColor, &QTimer::timeout, this, &TTeaStateForMonitorForm::tmrRoomCallColorTimer);
  tmrRoomCallColor->start();
  SettingsToControls();
}

TTeaStateForMonitorForm::~TTeaStateForMonitorForm() {
  for (TTeaStateForMonitorForm** slot : {&TeaStateForMonitorForm, &TeaStateForMonitorForm2, &TeaStateForMonitorForm3})
    if (*slot == this) *slot = nullptr;
}

QWidget* TTeaStateForMonitorForm::SetupPanel() const { return pnlSetup; }
QWidget* TTeaStateForMonitorForm::ListSetupPanel() const { return pnlListSetup; }
QLineEdit* TTeaStateForMonitorForm::Edit(const QString& n) const {
  const auto it = FEdits.find(n);
  return it == FEdits.end() ? nullptr : it->second;
}
QComboBox* TTeaStateForMonitorForm::Choice(const QString& n) const {
  const auto it = FChoices.find(n);
  return it == FChoices.end() ? nullptr : it->second;
}

void TTeaStateForMonitorForm::SettingsToControls() {
  const TTeaMonitorSettings& s = FData.Settings;
  FEdits[QStringLiteral("edtSecond")]->setText(s.Seconds);
  FEdits[QStringLiteral("edtWarningMinute")]->setText(s.WarningMinute);
  FEdits[QStringLiteral("edtMsgFont")]->setText(s.MsgFont);
  FEdits[QStringLiteral("cbbFloor")]->setText(s.Floors.join(QLatin1Char(',')));
  FEdits[QStringLiteral("cbbRoomArea")]->setText(s.Areas.join(QLatin1Char(',')));
  FEdits[QStringLiteral("cbbGoodType1")]->setText(s.GoodsTypes1.join(QLatin1Char(',')));
  FChoices[QStringLiteral("rbRoomID")]->setCurrentIndex(s.RoomOrder);
  FChoices[QStringLiteral("cbRoomCall")]->setCurrentIndex(s.RoomCall ? 1 : 0);
  FChoices[QStringLiteral("rgNotArrivalSort")]->setCurrentIndex(s.WaitOrder);
  FChoices[QStringLiteral("rgArrivalSort")]->setCurrentIndex(s.ArrivalOrder);
  FChoices[QStringLiteral("cbTimeType")]->setCurrentIndex(s.TimeFormat);
}

void TTeaStateForMonitorForm::ControlsToSettings() {
  TTeaMonitorSettings& s = FData.Settings;
  const auto list = [&](const char* n) {
    return FEdits[QString::fromLatin1(n)]->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
  };
  s.Seconds = FEdits[QStringLiteral("edtSecond")]->text();
  s.WarningMinute = FEdits[QStringLiteral("edtWarningMinute")]->text();
  s.MsgFont = FEdits[QStringLiteral("edtMsgFont")]->text();
  s.Floors = list("cbbFloor");
  s.Areas = list("cbbRoomArea");
  s.GoodsTypes1 = list("cbbGoodType1");
  s.RoomOrder = FChoices[QStringLiteral("rbRoomID")]->currentIndex();
  s.RoomCall = FChoices[QStringLiteral("cbRoomCall")]->currentIndex() == 1;
  s.WaitOrder = FChoices[QStringLiteral("rgNotArrivalSort")]->currentIndex();
  s.ArrivalOrder = FChoices[QStringLiteral("rgArrivalSort")]->currentIndex();
  s.TimeFormat = FChoices[QStringLiteral("cbTimeType")]->currentIndex();
}

void TTeaStateForMonitorForm::SetMonitorIndex(int aIndex) {
  if (const auto geometry = ChooseDisplay(aIndex, QStringLiteral("TeaStateForMonitorForm")))
    Place(geometry->adjusted(0, 0, -pnlMessage->width(), 0));
  UpdateTimer();
}

void TTeaStateForMonitorForm::UpdateTimer() {
  if (!FData.Settings.AutoRefresh) {
    Timer1->stop();
    return;
  }
  bool ok = false;
  const int seconds = FData.Settings.Seconds.toInt(&ok);
  Timer1->setInterval((ok && seconds > 0 ? seconds : 30) * 1000);
  Timer1->start();
}

void TTeaStateForMonitorForm::showEvent(QShowEvent* aEvent) {
  TMonitorForm::showEvent(aEvent);
  if (FShownOnce) return;
  FShownOnce = true;
  try {
    TWexoBackgroundWorker::GetJsonRoomData();
    LoadDataSource();
    FStoreFile = MonitorLayoutFile(windowTitle());
    EnsureFileFromDefault(MonitorDefaultFolder, MonitorLayoutFolder, windowTitle() + QStringLiteral(".ini"));
    FData.Settings.Read(WexoAppPath() + FStoreFile);
    FLegend.Read(WexoAppPath() + FStoreFile);
    SettingsToControls();
    FData.Settings.AutoRefresh = true;
    UpdateTimer();
    if (!ShopParameter.IsUseMonitorManager) Place(DisplayRect(FMonitorIndex));
    LoadDataSource();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TTeaStateForMonitorForm.FormShow: ") + QString::fromUtf8(e.what()));
  }
}

bool TTeaStateForMonitorForm::event(QEvent* aEvent) {
  if (aEvent->type() == TWexoWindowMessage::EventType()) {
    if (static_cast<TWexoWindowMessage*>(aEvent)->Msg == WM_ROOMSTATE_REFRESH) LoadDataSource();
    return true;
  }
  return TMonitorForm::event(aEvent);
}

void TTeaStateForMonitorForm::contextMenuEvent(QContextMenuEvent* aEvent) { pmFunction->popup(aEvent->globalPos()); }

void TTeaStateForMonitorForm::LoadDataSource() {
  bool ok = false;
  const int size = FData.Settings.MsgFont.toInt(&ok);
  if (ok && size > 0)
    for (QTableWidget* t : {grdWait, grdFinish}) {
      QFont f = t->font();
      f.setPixelSize(size + 4);
      t->setFont(f);
    }
  FData.TakeRoomSnapshot();
  if (ReconnectCount.load() != 0) return;
  const QString shop = CurrentShopID;
  FGotData = false;
  StartTask(QStringLiteral("RunRefreshData"), [shop](TTaskContext& task) { RunTeaMonitorLoad(task, shop); });
}

void TTeaStateForMonitorForm::Timer1Timer() {
  if (ReconnectCount.load() != 0) return;
  try {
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
    if (FData.ApplyData(aValue, RoutineNow())) {
      DrawRoomGrid();
      ShowLists();
    }
    if (FData.Settings.AutoRefresh && !Timer1->isActive()) Timer1->start();
  } else if (aMsgId == 997 && FData.Settings.AutoRefresh && !Timer1->isActive()) {
    // A load without its data message (tea bills unreadable) must not leave
    // an unattended screen without its refresh.
    Timer1->start();
  }
}

void TTeaStateForMonitorForm::DrawRoomGrid() {
  FTiles.clear();
  TClientDataSet* ds = FData.cdsJsonRoom.get();
  if (!BoardFields::IsOpen(ds)) return;
  std::map<QString, QString> calls;
  TClientDataSet* rc = FData.cdsVRoomCall.get();
  BoardFields::EachRow(rc, [&] { calls.emplace(BoardFields::Text(rc, QStringLiteral("F_SHOWID")), BoardFields::Text(rc, QStringLiteral("F_MSG"))); });
  const int columns = TileColumns(std::max(1, pnlRoom->width()), FLegend.RoomTile().width());
  int col = 0, row = 0;
  BoardFields::EachRow(ds, [&] {
    TRoomTile t;
    t.Room.ShowId = BoardFields::Text(ds, QStringLiteral("F_ROOMSHOWID"));
    t.Room.State = BoardFields::Text(ds, QStringLiteral("F_State"));
    t.Room.WorkerStr = BoardFields::Text(ds, QStringLiteral("F_WORKERSTR"));
    t.Room.TeaBill = BoardFields::Text(ds, QStringLiteral("F_TEABILLSTR"));
    t.Room.CheckIn = BoardFields::Int(ds, QStringLiteral("F_CheckIn"));
    t.Room.OverAmount = BoardFields::Int(ds, QStringLiteral("F_OVERAMOUNT"));
    t.Room.NoDoAmount = BoardFields::Int(ds, QStringLiteral("F_NODOAMOUNT"));
    t.ColourState = RoomColourState(t.Room);
    if (const auto it = calls.find(t.Room.ShowId); it != calls.end()) {
      t.HasCall = true;
      t.CallMsg = it->second;
    }
    t.Col = col;
    t.Row = row;
    FTiles.push_back(std::move(t));
    if (++col == columns) {
      col = 0;
      ++row;
    }
  });
  pnlRoom->update();
}

void TTeaStateForMonitorForm::PaintRooms(QPainter& p, const QRect& area) const {
  p.fillRect(area, QColor(64, 64, 64));
  const QSize tile = FLegend.RoomTile();
  for (const TRoomTile& t : FTiles) {
    const QRect cell(area.left() + t.Col * tile.width(), area.top() + t.Row * tile.height(), tile.width(), tile.height());
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const bool calling = t.HasCall || !t.Room.TeaBill.isEmpty();
    p.fillRect(inner, calling ? FRoomCallColor : FLegend.RoomStateColor(t.ColourState));
    p.setFont(FLegend.RoomStateFont(0, t.ColourState));
    p.setPen(Qt::black);
    p.drawText(inner.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, t.Room.ShowId);
    p.setFont(FLegend.RoomStateFont(2, t.ColourState));
    QString lower = t.Room.WorkerStr;
    lower.remove(QLatin1Char('@'));
    if (t.HasCall) lower = t.CallMsg;
    p.drawText(inner.adjusted(3, 2, -3, -4), Qt::AlignLeft | Qt::AlignBottom, lower);
  }
}

void TTeaStateForMonitorForm::ShowLists() {
  const TDateTime now = RoutineNow();
  const int warn = FData.OverdueMinutes();
  const int format = FData.Settings.TimeFormat;
  const auto fill = [&](QTableWidget* t, const std::vector<TTeaOrder>& orders, bool waiting) {
    t->setRowCount(int(orders.size()));
    for (int r = 0; r < int(orders.size()); ++r) {
      const TTeaOrder& o = orders[size_t(r)];
      const int minutes = waiting ? o.WaitMinutes(now) : o.UsedMinutes();
      QStringList cells = {o.RoomShowId, o.GoodsName, QString::number(o.Amount),
                           TeaTimeText(waiting ? o.Start : o.End, format, now), TeaMinutesText(minutes, !waiting)};
      if (!waiting) cells << o.MinisterId;
      for (int c = 0; c < int(cells.size()); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Bands: alternate rows; waiting orders past the warning time in red.
        item->setBackground(r % 2 == 0 ? QColor(166, 202, 240) : QColor(Qt::white));
        if (waiting && minutes >= warn) item->setForeground(Qt::red);
        t->setItem(r, c, item);
      }
    }
  };
  fill(grdWait, FData.Waiting, true);
  fill(grdFinish, FData.Finished, false);
}

void TTeaStateForMonitorForm::tmrRoomCallColorTimer() {
  if (!FData.Settings.RoomCall || !FData.HasCallsOrTea()) return;
  const QColor first = FLegend.Shape(QStringLiteral("lblRoomcallColor1"));
  FRoomCallColor = FRoomCallColor == first ? FLegend.Shape(QStringLiteral("lblRoomcallColor2")) : first;
  pnlRoom->update();
}

void TTeaStateForMonitorForm::pmiSetupClick() {
  pnlSetup->adjustSize();
  pnlSetup->move((width() - pnlSetup->width()) / 2, 25);
  pnlSetup->setVisible(!pnlSetup->isVisible());
  pnlSetup->raise();
}

void TTeaStateForMonitorForm::pmiListSetupClick() {
  pnlListSetup->adjustSize();
  pnlListSetup->move((width() - pnlListSetup->width()) / 2, 25);
  pnlListSetup->setVisible(!pnlListSetup->isVisible());
  pnlListSetup->raise();
}

void TTeaStateForMonitorForm::bbtnOKClick() {
  pnlSetup->hide();
  pnlListSetup->hide();
  ControlsToSettings();
  UpdateTimer();
  LoadDataSource();
  const QString file = WexoAppPath() + (FStoreFile.isEmpty() ? MonitorLayoutFile(windowTitle()) : FStoreFile);
  QFile::remove(file);
  FData.Settings.Write(file);
  FLegend.Write(file);
}

void TTeaStateForMonitorForm::bbtnCloseClick() {
  ControlsToSettings();
  pnlSetup->hide();
  pnlListSetup->hide();
  FData.SortLists();
  ShowLists();
}

void TTeaStateForMonitorForm::bbtnDefaultClick() {
  FData.Settings = TTeaMonitorSettings();
  FLegend = TMonitorLegend();
  SettingsToControls();
}
