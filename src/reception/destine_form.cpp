/*
 * Runs the reservation window: an entry panel on the left, the room and worker boards with the
 * reservation list on the right. The data lives in FBook, and the boxes are a view of its current
 * row: TakeEntries copies the boxes into the row, a method of the book works on it, and
 * ShowDestine paints the row back, so what was typed is lost unless TakeEntries runs first. List
 * commands work on the current row of cdsOneDayDestine, and RefreshList filters and counts that
 * set. The boards are filled by a task started in RefreshBoards, whose messages are stored in
 * FBoards and drawn when the closing message arrives. The Open functions at the end build the
 * window, call SetID and then run it modally.
 */
#include "reception/destine_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/boss_rest_rule_client.h"
#include "reception/destine_board_grid.h"
#include "reception/reception_grid.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"

namespace {

// Used both to write the arrival box and to read it back: TakeTypedStart compares the box with
// text in this format to tell whether anything was typed, so both sides must use the same
// constant.
const QString DestineTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm");
const QString ListTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString DestineSettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/DestinepgcClient.ini"); }

// A missing field, a closed set and an empty set all give an empty string, so callers can fill
// boxes without checking the set first. They cannot tell these cases from a field that is really
// empty.
QString FormField(TClientDataSet& ds, const char* name) {
  TField* f = ds.FindField(QString::fromLatin1(name));
  return f && ds.Active() && !ds.IsEmpty() ? f->AsString() : QString();
}
// Works like FormField, and a null field also gives the default TDateTime here.
TDateTime FormTime(TClientDataSet& ds, const char* name) {
  TField* f = ds.FindField(QString::fromLatin1(name));
  return f && ds.Active() && !ds.IsEmpty() && !f->IsNull() ? f->AsDateTime() : TDateTime();
}
QLineEdit* FormEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}
QPushButton* FormButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// The arrival box opens the time panel on a click.
class TClickFilter : public QObject {
 public:
  // The parent is the watched box itself, so the filter lives exactly as long as the box does.
  TClickFilter(QObject* parent, std::function<void()> click) : QObject(parent), FClick(std::move(click)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // Focus counts as well as the mouse, so reaching the box with the keyboard also runs the
    // callback. One click can bring both events, so the callback must bear being called twice in a
    // row.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn) FClick();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> FClick;
};

}  // namespace

// The book as a child of the window, deleted after the grids over its rows.
class TDestineBookHolder : public QObject {
 public:
  // The form's FBook, FBoards and FWorkerStates point straight at these members, and the grids are
  // given pointers to their data sets. All of them are valid just as long as the holder is.
  TDestineBook Book;
  TDestineBoards Boards;
  TClientDataSet WorkerStates{QStringLiteral("cdsWorkerState")};
};

// Builds the widgets first, then connects the signals, then restores the stored settings and loads
// the list. The order matters: a value set before its connection runs no handler, while one set
// after it does.
TDestineForm::TDestineForm(QWidget* aOwner) : TBaseForm(aOwner) {
  auto* holder = new TDestineBookHolder;
  FBook = &holder->Book;
  FBoards = &holder->Boards;
  FWorkerStates = &holder->WorkerStates;
  FBoards->LoadParameters();
  setObjectName(QStringLiteral("DestineForm"));
  setWindowTitle(QStringLiteral(u"预约管理"));
  SetOriginCaption(windowTitle());
  resize(1000, 700);
  {
    // Read before the check box exists, because the box takes its first state from the book. The
    // destructor writes the same key back.
    TIniFile ini(DestineSettingsFile());
    FBook->SmsToOffDutyWorkers = ini.ReadBool(QStringLiteral("DestineForm"), QStringLiteral("chkSms"), false);
  }

  auto* root = new QHBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  root->addWidget(split);

  // The entry panel and the history.
  pgcEntry = new QTabWidget(split);
  pgcEntry->setObjectName(QStringLiteral("pgcEntry"));
  auto* entry = new QWidget(pgcEntry);
  auto* form = new QFormLayout(entry);
  // Each caption beside its box, the rows no taller than their boxes.
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  edtTelephone = FormEdit(entry, "edtTelephone");
  lblTelCount = new QLabel(QStringLiteral("0"), entry);
  auto* telRow = new QHBoxLayout;
  telRow->addWidget(edtTelephone);
  telRow->addWidget(lblTelCount);
  form->addRow(QStringLiteral(u"来电号码"), telRow);
  edtSureTel = FormEdit(entry, "edtSureTel");
  lblSureTelCount = new QLabel(QStringLiteral("0"), entry);
  for (QLabel* count : {lblTelCount, lblSureTelCount}) count->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* sureRow = new QHBoxLayout;
  sureRow->addWidget(edtSureTel);
  sureRow->addWidget(lblSureTelCount);
  form->addRow(QStringLiteral(u"确认号码"), sureRow);
  cbMember = new QComboBox(entry);
  cbMember->setObjectName(QStringLiteral("cbMember"));
  cbMember->setEditable(true);
  form->addRow(QStringLiteral(u"卡号"), cbMember);
  edtName = FormEdit(entry, "edtName");
  form->addRow(QStringLiteral(u"姓    名"), edtName);
  edtWorker = FormEdit(entry, "edtWorker");
  form->addRow(QStringLiteral(u"员    工"), edtWorker);
  cbRoom = new QComboBox(entry);
  cbRoom->setObjectName(QStringLiteral("cbRoom"));
  form->addRow(QStringLiteral(u"房    间"), cbRoom);
  edtStart = FormEdit(entry, "edtStart");
  form->addRow(QStringLiteral(u"到店时间"), edtStart);
  edtEnd = FormEdit(entry, "edtEnd");
  // Shown from F_ENDDATETIME and never read back from the box, hence read-only.
  edtEnd->setReadOnly(true);
  form->addRow(QStringLiteral(u"保留时间"), edtEnd);
  mmoRemark = new QPlainTextEdit(entry);
  mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
  mmoRemark->setMaximumHeight(60);
  form->addRow(QStringLiteral(u"备    注"), mmoRemark);
  chkSms = new QCheckBox(QStringLiteral(u"短信通知(挂/停)技师"), entry);
  chkSms->setObjectName(QStringLiteral("chkSms"));
  chkSms->setChecked(FBook->SmsToOffDutyWorkers);
  form->addRow(chkSms);
  // The time panel: date, hour and minute, its buttons on a row of their
  // own so that the panel fits the entry's width.
  pnlTime = new QWidget(entry);
  pnlTime->setObjectName(QStringLiteral("pnlTime"));
  auto* panel = new QVBoxLayout(pnlTime);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* time = new QHBoxLayout;
  auto* timeButtons = new QHBoxLayout;
  panel->addLayout(time);
  panel->addLayout(timeButtons);
  dtpTimeDate = new QDateEdit(pnlTime);
  dtpTimeDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cbHour = new QComboBox(pnlTime);
  cbHour->setEditable(true);
  // The hours start at 10 and run past midnight: h = 23 gives "23", h = 24 gives "00" and h = 33
  // gives "09", so each hour appears once. Picking "02" does not move the date; that comes from
  // dtpTimeDate alone.
  for (int h = 10; h < 34; ++h) cbHour->addItem(QStringLiteral("%1").arg(h % 24, 2, 10, QLatin1Char('0')));
  cbMinute = new QComboBox(pnlTime);
  cbMinute->setEditable(true);
  // The steps of five are just suggestions: the box is editable, so 07 can be typed, and
  // ConfirmTimePanel brings the number into range.
  for (int m = 0; m < 60; m += 5) cbMinute->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  btnTimeOk = FormButton(pnlTime, "btnTimeOk", QStringLiteral(u"确定"));
  btnTimeCancel = FormButton(pnlTime, "btnTimeCancel", QStringLiteral(u"取消"));
  time->addWidget(new QLabel(QStringLiteral(u"日期:"), pnlTime));
  time->addWidget(dtpTimeDate);
  time->addWidget(new QLabel(QStringLiteral(u"时:"), pnlTime));
  time->addWidget(cbHour);
  time->addWidget(new QLabel(QStringLiteral(u"分:"), pnlTime));
  time->addWidget(cbMinute);
  timeButtons->addStretch();
  timeButtons->addWidget(btnTimeOk);
  timeButtons->addWidget(btnTimeCancel);
  pnlTime->hide();
  form->addRow(pnlTime);
  auto* buttons = new QHBoxLayout;
  btnSave = FormButton(entry, "btnSave", QStringLiteral(u"保存(&S)"));
  btnReset = FormButton(entry, "btnReset", QStringLiteral(u"重置(&R)"));
  btnClose = FormButton(entry, "btnClose", QStringLiteral(u"返回(&C)"));
  buttons->addWidget(btnSave);
  buttons->addWidget(btnReset);
  buttons->addWidget(btnClose);
  form->addRow(buttons);
  lblHint = new QLabel(entry);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setStyleSheet(QStringLiteral("color: red;"));
  // A long hint wraps; it never widens the window.
  lblHint->setWordWrap(true);
  lblHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  form->addRow(lblHint);
  pgcEntry->addTab(entry, QStringLiteral(u"预约录入"));
  grdHistory = new TReceptionGrid(QStringLiteral("grdHistory"), &FBook->cdsHistory, pgcEntry);
  pgcEntry->addTab(grdHistory, FBook->HistoryCaption());

  // The boards above the list.
  auto* right = new QSplitter(Qt::Vertical, split);
  pgcBoards = new QTabWidget(right);
  pgcBoards->setObjectName(QStringLiteral("pgcBoards"));
  {
    auto* image = new QWidget(pgcBoards);
    auto* iv = new QVBoxLayout(image);
    auto* bar = new QHBoxLayout;
    dtpBoard = new QDateEdit(image);
    dtpBoard->setObjectName(QStringLiteral("dtpBoard"));
    dtpBoard->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpBoard->setDate(QDate::currentDate());
    btnPrevDay = FormButton(image, "btnPrevDay", QStringLiteral(u"前一天"));
    btnToday = FormButton(image, "btnToday", QStringLiteral(u"今天"));
    btnNextDay = FormButton(image, "btnNextDay", QStringLiteral(u"后一天"));
    btnRefresh = FormButton(image, "btnRefresh", QStringLiteral(u"刷新(&F)"));
    btnBoardClose = FormButton(image, "btnBoardClose", QStringLiteral(u"返回(&C)"));
    bar->addWidget(dtpBoard);
    for (QPushButton* b : {btnPrevDay, btnToday, btnNextDay, btnRefresh, btnBoardClose}) bar->addWidget(b);
    bar->addStretch();
    iv->addLayout(bar);
    splBoards = new QSplitter(Qt::Vertical, image);
    splBoards->setObjectName(QStringLiteral("splBoards"));
    // The loop goes over the addresses of the two members so that it can assign them. The room
    // board is created first and so takes the upper pane; the stored splitter sizes belong to this
    // order.
    for (TDestineBoardGrid** g : {&grdRoom, &grdWorker}) {
      auto* scroll = new QScrollArea(splBoards);
      scroll->setWidgetResizable(true);
      *g = new TDestineBoardGrid(scroll);
      scroll->setWidget(*g);
    }
    grdRoom->setObjectName(QStringLiteral("grdRoom"));
    grdWorker->setObjectName(QStringLiteral("grdWorker"));
    iv->addWidget(splBoards, 1);
    pgcBoards->addTab(image, QStringLiteral(u"图像"));
    auto* table = new QWidget(pgcBoards);
    auto* tv = new QVBoxLayout(table);
    btnStateRefresh = FormButton(table, "btnStateRefresh", QStringLiteral(u"刷新(&F)"));
    auto* tbar = new QHBoxLayout;
    tbar->addWidget(btnStateRefresh);
    tbar->addStretch();
    tv->addLayout(tbar);
    grdWorkerState = new TReceptionGrid(QStringLiteral("grdWorkerState"), FWorkerStates, table);
    grdWorkerState->Model()->SetColumns({{QStringLiteral("F_ShowWORKERID"), QStringLiteral(u"工号")},
                                         {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"姓名")},
                                         {QStringLiteral("F_HEADSHIPNAME"), QStringLiteral(u"职务")},
                                         {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
                                         {QStringLiteral("F_WORKERSTATE"), QStringLiteral(u"状态")},
                                         {QStringLiteral("F_SCHEDULEID"), QStringLiteral(u"班次")},
                                         {QStringLiteral("F_ROOMSHOWID"), QStringLiteral(u"房间")},
                                         {QStringLiteral("F_REMAINSECOND"), QStringLiteral(u"剩余时间")},
                                         {QStringLiteral("F_CURENDDATETIME"), QStringLiteral(u"结束时间")},
                                         {QStringLiteral("F_CURRENTINDEX"), QStringLiteral(u"顺序")}});
    tv->addWidget(grdWorkerState, 1);
    lblWorkerTotal = new QLabel(QStringLiteral(u"合计:0"), table);
    lblWorkerTotal->setObjectName(QStringLiteral("lblWorkerTotal"));
    tv->addWidget(lblWorkerTotal);
    pgcBoards->addTab(table, QStringLiteral(u"表格"));
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Thirty seconds between reloads of the worker table. The timer is started when that tab is
  // shown, not here.
  Timer1->setInterval(30000);

  // The list.
  auto* list = new QWidget(right);
  auto* lv = new QVBoxLayout(list);
  auto* dates = new QHBoxLayout;
  dtpListStart = new QDateTimeEdit(list);
  dtpListStart->setObjectName(QStringLiteral("dtpListStart"));
  dtpListStart->setDisplayFormat(ListTimeFormat);
  dtpListEnd = new QDateTimeEdit(list);
  dtpListEnd->setObjectName(QStringLiteral("dtpListEnd"));
  dtpListEnd->setDisplayFormat(ListTimeFormat);
  // The pickers take their first values from the book, so they match the window that the first
  // LoadDestineList below works with.
  dtpListStart->setDateTime(FBook->ListWindow.Start.toQDateTime());
  dtpListEnd->setDateTime(FBook->ListWindow.End.toQDateTime());
  btnQuery = FormButton(list, "btnQuery", QStringLiteral(u"查询"));
  dates->addWidget(dtpListStart);
  dates->addWidget(new QLabel(QStringLiteral("-->"), list));
  dates->addWidget(dtpListEnd);
  dates->addWidget(btnQuery);
  dates->addStretch();
  lv->addLayout(dates);
  tabPages = new QTabBar(list);
  tabPages->setObjectName(QStringLiteral("tabPages"));
  // Tab order as shown; each tab's data is its page type.
  for (Destine::TPage p : {Destine::TPage::All, Destine::TPage::Normal, Destine::TPage::Done, Destine::TPage::Cancelled,
                           Destine::TPage::Due, Destine::TPage::Overdue})
    tabPages->setTabData(tabPages->addTab(Destine::PageCaption(p)), int(p));
  // Index 1 is the Normal page. The tab handler is connected further down, so this call neither
  // sets FBook->Page nor filters the list.
  tabPages->setCurrentIndex(1);
  lv->addWidget(tabPages);
  grdList = new TReceptionGrid(QStringLiteral("grdList"), &FBook->cdsOneDayDestine, list);
  // Without this policy the grid would not send customContextMenuRequested, and pmList would never
  // open.
  grdList->setContextMenuPolicy(Qt::CustomContextMenu);
  lv->addWidget(grdList);
  lblTotal = new QLabel(QStringLiteral(u"合计:0"), list);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  lv->addWidget(lblTotal);
  pmList = new QMenu(this);
  mniDelay = pmList->addAction(QStringLiteral(u"延时"));
  mniCancel = pmList->addAction(QStringLiteral(u"取消"));
  mniComplete = pmList->addAction(QStringLiteral(u"完成预约"));
  mniPrint = pmList->addAction(QStringLiteral(u"打印报表"));
  split->setStretchFactor(1, 2);
  right->setStretchFactor(1, 1);

  // Rooms that may be reserved: the drop-down lists each with its state;
  // the box shows the room, its data is the room's id.
  {
    auto* model = new QStandardItemModel(0, 2, cbRoom);
    model->setHorizontalHeaderLabels({QStringLiteral(u"房间"), QStringLiteral(u"状态")});
    const auto addRoom = [model](const QString& shown, const QString& id, const QString& state) {
      auto* room = new QStandardItem(shown);
      // The id is kept under Qt::UserRole because findData and currentData look there by default;
      // the other methods find and read rooms through those two calls.
      room->setData(id, Qt::UserRole);
      model->appendRow({room, new QStandardItem(state)});
    };
    // The blank first entry stands for no room. ShowDestine falls back to index 0, and TakeEntries
    // turns the empty id into a null F_ROOMID, so this row must stay first.
    addRoom(QString(), QString(), QString());
    TClientDataSet& rooms = FBook->cdsDestineRoom;
    // The state column is optional: without F_STATE the rooms are still listed, with a blank
    // state. A closed room set leaves just the blank entry.
    TField* state = rooms.Active() ? rooms.FindField(QStringLiteral("F_STATE")) : nullptr;
    for (int r = 0; rooms.Active() && r < rooms.RecordCount(); ++r)
      addRoom(rooms.ValueAt(r, rooms.FieldByName(QStringLiteral("F_SHOWID"))->Index()).toString(),
              rooms.ValueAt(r, rooms.FieldByName(QStringLiteral("F_ID"))->Index()).toString(),
              state ? rooms.ValueAt(r, state->Index()).toString() : QString());
    auto* view = new QTableView(cbRoom);
    view->setObjectName(QStringLiteral("cbRoomView"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    cbRoom->setModel(model);
    cbRoom->setView(view);
    cbRoom->setModelColumn(0);
    view->setMinimumWidth(160);
  }

  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReset, &QPushButton::clicked, this, [this] { Reset(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] { LoadList(); });
  // The page is taken from the tab's data and not from its index, so the tabs may be reordered
  // without touching this handler. Changing the page filters the rows already loaded and does not
  // load them again.
  connect(tabPages, &QTabBar::currentChanged, this, [this](int i) {
    FBook->Page = Destine::TPage(tabPages->tabData(i).toInt());
    RefreshList();
  });
  connect(btnTimeOk, &QPushButton::clicked, this, [this] { ConfirmTimePanel(); });
  // Also undoes what OpenTimePanel did for a delay: the tabs are unlocked and FDelay is dropped,
  // so the next confirmation sets the arrival of the edited reservation again.
  connect(btnTimeCancel, &QPushButton::clicked, this, [this] {
    pnlTime->hide();
    tabPages->setEnabled(true);
    FDelay = false;
  });
  connect(chkSms, &QCheckBox::toggled, this, [this](bool on) { FBook->SmsToOffDutyWorkers = on; });
  connect(edtTelephone, &QLineEdit::textChanged, this, [this](const QString& t) { lblTelCount->setNum(int(t.size())); });
  connect(edtSureTel, &QLineEdit::textChanged, this, [this](const QString& t) { lblSureTelCount->setNum(int(t.size())); });
  connect(edtTelephone, &QLineEdit::editingFinished, this, [this] {
    // The boxes go into the row before the search, because the search may write to that row and
    // ShowDestine at the end repaints everything from it.
    TakeEntries();
    const bool member = FBook->FindMemberByPhone(edtTelephone->text().trimmed()) && !FBook->cdsMember.IsEmpty();
    // A guest who is no member takes the name of the number's last
    // reservation, which the search wrote into the row.
    if (FBook->IsEditing()) edtName->setText(FormField(FBook->cdsDestine, "F_NAME"));
    // Comes after the name from the row so that a member's own name wins over the one used in the
    // last reservation.
    if (member) edtName->setText(FormField(FBook->cdsMember, "F_NAME"));
    // The telephone is the number to confirm; both go into the row before
    // the boxes are shown from it again.
    if (FBook->IsEditing()) edtSureTel->setText(edtTelephone->text().trimmed());
    TakeEntries();
    ShowDestine();
  });
  // The panel opens beside the box; what is typed into the box stays there
  // and becomes the arrival when the box is left or Enter is pressed.
  edtStart->installEventFilter(new TClickFilter(edtStart, [this] {
    // The visibility check absorbs the second event of a click. It also keeps a panel opened for a
    // delay as it is: opening it again from here would reset FDelay and release the tabs.
    if (!pnlTime->isVisible()) OpenTimePanel(false, false);
  }));
  connect(edtStart, &QLineEdit::editingFinished, this, [this] { TakeTypedStart(); });
  connect(grdList, &QTableView::doubleClicked, this, [this] { RowDoubleClicked(); });
  connect(grdList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PrepareListMenu();
    pmList->popup(grdList->viewport()->mapToGlobal(p));
  });
  connect(mniDelay, &QAction::triggered, this, [this] { OpenTimePanel(true); });
  connect(mniCancel, &QAction::triggered, this, [this] {
    // The id is noted before the call because cancelling can leave the book on another
    // reservation. Comparing the two afterwards tells whether the entry panel has to be repainted
    // or can keep what is being typed.
    const QString edited = FBook->ID();
    if (!FBook->CancelCurrent()) return;
    if (FBook->ID() != edited) {
      // The reservation in the panel was the one cancelled.
      edtWorker->clear();
      ShowDestine();
    }
    RefreshList();
    RefreshBoards();
  });
  connect(mniComplete, &QAction::triggered, this, [this] {
    // The window closes just on success; otherwise it stays open with the list and the entries as
    // they were.
    if (FBook->CompleteCurrent()) close();
  });
  connect(mniPrint, &QAction::triggered, this, [this] {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/DestineBrowse.frf"));
    report.SetMemoFirstLine(QStringLiteral("StartDate"), dtpListStart->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.SetMemoFirstLine(QStringLiteral("EndDate"), dtpListEnd->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.BindDataSet(QStringLiteral("cdsOneDayDestine"), &FBook->cdsOneDayDestine);
    TReportPreviewForm::ShowReport(report, this);
    // The working directory belongs to the whole process, so it is set to the program's folder
    // once the preview returns, whatever it was during the preview.
    QDir::setCurrent(WexoAppPath());
  });

  connect(btnPrevDay, &QPushButton::clicked, this, [this] {
    // Setting the date loads nothing by itself, as no handler listens to dtpBoard. For the same
    // reason a date typed into the picker takes effect at the next refresh.
    dtpBoard->setDate(dtpBoard->date().addDays(-1));
    RefreshBoards();
  });
  connect(btnNextDay, &QPushButton::clicked, this, [this] {
    dtpBoard->setDate(dtpBoard->date().addDays(1));
    RefreshBoards();
  });
  connect(btnToday, &QPushButton::clicked, this, [this] {
    dtpBoard->setDate(QDate::currentDate());
    RefreshBoards();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshBoards(); });
  // The button sits on the table tab, so RefreshBoards finds index 1 current and reloads the
  // worker table along with the boards.
  connect(btnStateRefresh, &QPushButton::clicked, this, [this] { RefreshBoards(); });
  connect(btnBoardClose, &QPushButton::clicked, this, [this] { close(); });
  connect(Timer1, &QTimer::timeout, this, [this] {
    // Stopped during the reload and started again after it, so the thirty seconds count from the
    // end of one load and a slow answer cannot pile up ticks. It is not restarted when the table
    // tab is no longer current.
    Timer1->stop();
    ReloadWorkerStates();
    if (pgcBoards->currentIndex() == 1) Timer1->start();
  });
  connect(pgcBoards, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) {
      ReloadWorkerStates();
      Timer1->start();
    } else {
      Timer1->stop();
    }
  });
  grdRoom->OnDoubleClick = [this](int i) {
    // The board can show a room that the drop-down does not offer. Then findData gives -1, and the
    // double click changes nothing and shows no hint.
    const int room = cbRoom->findData(grdRoom->RoomCells()[size_t(i)].ID);
    if (room < 0) return;
    cbRoom->setCurrentIndex(room);
    Hint(QStringLiteral(u"添加房间成功"));
  };
  grdWorker->OnDoubleClick = [this](int i) {
    edtWorker->setText(Destine::AddWorkerNumber(edtWorker->text().trimmed(), grdWorker->WorkerCells()[size_t(i)].Text));
    Hint(QStringLiteral(u"添加员工成功"));
  };
  {
    const TIniFile ini(DestineSettingsFile());
    // Any stored value other than 1 opens the image tab. The tab handler is already connected, so
    // a stored 1 loads the worker table at once and starts the timer.
    pgcBoards->setCurrentIndex(ini.ReadInteger(QStringLiteral("DestineForm"), QStringLiteral("pgcBoards"), 0) == 1 ? 1 : 0);
    // The splitter state is binary, so it is kept in the ini file as Base64 text. With nothing
    // stored the splitter keeps its default sizes.
    const QByteArray state = QByteArray::fromBase64(
        ini.ReadString(QStringLiteral("DestineForm"), QStringLiteral("splBoards"), QString()).toLatin1());
    if (!state.isEmpty()) splBoards->restoreState(state);
  }
  FListLayout.Read(WexoAppPath() + QStringLiteral("GridIni/DestineFromView.Ini"));
  FStateLayout.Read(WexoAppPath() + QStringLiteral("GridIni/DestineWorkerQueue.Ini"));

  // Qt deletes children in the order in which they were added. Taking the holder in after all the
  // grids makes it go after them, so no grid is left with a pointer to a deleted data set; keep
  // this line below their creation.
  holder->setParent(this);
  FBook->LoadDestineList();
  RefreshList();
  // A stored layout keeps its places and the widths it gave, but no column
  // narrower than its contents: the times and numbers read whole.
  FListLayout.Apply(grdList, grdList->Model());
  // RefreshList has fitted the columns once, but applying the stored layout sets the widths anew,
  // so the fitting has to be repeated after it.
  FitListColumns();
  // Without the worker queue the boards are hidden and the list has the right side to itself.
  pgcBoards->setVisible(FBoards->IsUseWorkerQueue);
  // Enter moves on; Esc goes back to the telephone box.
  SetEnterMovesOn();
  SetEscapeFocuses(edtTelephone);
}

void TDestineForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A window can get further show events, for instance when it is restored after being minimised.
  // Just the first one starts the boards and sets the focus, so a restore does not pull the cursor
  // out of a half-filled box.
  if (FShownOnce) return;
  FShownOnce = true;
  RefreshBoards();
  edtTelephone->setFocus();
}

// The button's enabled state doubles as the flag for a running refresh: RefreshBoards disables it
// and message 997 enables it. Code that disables the button for another reason would change this
// answer too.
bool TDestineForm::BoardsRefreshing() const { return !btnRefresh->isEnabled(); }

void TDestineForm::RefreshBoards() {
  QString start, end;
  WorkerQueueDayTimes(start, end);
  // The picker gives a date without a time, so noon is added to make a moment within that day.
  const Destine::TWindow window = Destine::DayWindow(TDateTime::fromQDateTime(QDateTime(dtpBoard->date(), QTime(12, 0))),
                                                     FBook->Now(), start, end);
  btnRefresh->setEnabled(false);
  // The task gets copies of everything it needs, and the lambda calls a static function, so it
  // touches neither the form nor FBoards while it runs. Its results come back through
  // OmniEventMonitorTaskMessage.
  const bool queue = FBoards->IsUseWorkerQueue;
  const QString tea = FBoards->TeaTypes, goods = FBoards->QueueGoods;
  const QString from = window.StartText(), to = window.EndText();
  RunBaseTask(QStringLiteral("RunRefreshData"), [=](TTaskContext& task) {
    TDestineBoards::RunRefreshData(task, from, to, queue, tea, goods);
  });
  // The worker table is not part of the task: it is loaded here directly, and just while its tab
  // is in front.
  if (pgcBoards->currentIndex() == 1) ReloadWorkerStates();
}

// Receives the progress of the board task. 71 to 73 carry data, which FBoards stores without any
// drawing; 997 draws both boards in one go, so they are not painted from a half-replaced set. The
// base class sees each message first.
void TDestineForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  switch (aMsgID) {
    case 998:
      btnRefresh->setEnabled(false);
      break;
    case 71:
    case 72:
    case 73:
      FBoards->Take(aMsgID, aData);
      break;
    case 997:
      if (FBoards->IsUseWorkerQueue && isVisible()) DrawBoards();
      // Runs even when nothing was drawn, because the window is hidden or the queue is not in use.
      // Otherwise BoardsRefreshing would stay true and the button dead.
      btnRefresh->setEnabled(true);
      break;
    default:
      break;
  }
}

void TDestineForm::DrawBoards() {
  // One moment serves both boards, so rooms and workers are worked out for the same time.
  const TDateTime now = TDateTime::Now();
  grdRoom->SetRooms(FBoards->RoomCells(now));
  grdWorker->SetWorkers(FBoards->WorkerCells(now));
}

// Fetches the worker states and replaces the table's contents. The call to the server is made
// right here, so the window waits for the answer. The fields keep their raw values; the handlers
// set below change just the text shown.
void TDestineForm::ReloadWorkerStates() {
  TClientDataSet& ds = *FWorkerStates;
  const bool first = grdWorkerState->Model()->columnCount() == 0;
  {
    // Loaded with its display texts while the controls are off: the grid is
    // built once.
    const checkout::TControlsOff quiet(&ds);
    ds.Close();
    ds.SetData(TBossRestRuleClient().GetWorkerState(CurrentShopID, false));
    ds.MergeChangeLog();
    if (TField* f = ds.FindField(QStringLiteral("F_WORKERSTATE")))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        text = Destine::WorkerStateLabel(sender->AsInteger());
      };
    if (TField* f = ds.FindField(QStringLiteral("F_REMAINSECOND")))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        // Whole minutes are shown, rounded down: 125 seconds give "2" and 45 seconds give "0".
        // Exactly 0 seconds gives a blank, so "0" means that less than a minute is left.
        const int s = sender->AsInteger();
        text = s == 0 ? QString() : QString::number(s / 60);
      };
    if (TField* f = ds.FindField(QStringLiteral("F_SCHEDULEID")))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        // The text is blank from the start, so a missing schedule set, an empty id or an id
        // without a match shows nothing instead of the raw id.
        text.clear();
        TClientDataSet* schedules = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
        if (!schedules || !schedules->Active() || sender->AsString().isEmpty()) return;
        const Variant name =
            schedules->Lookup(QStringLiteral("F_ID"), Variant(sender->AsString()), QStringLiteral("F_NAME"));
        if (!name.isEmptyOrNull()) text = name.toString();
      };
  }
  // Applied just on the load that found the grid without columns; later reloads, such as those of
  // the timer, leave the columns as the user has arranged them.
  if (first) FStateLayout.Apply(grdWorkerState, grdWorkerState->Model());
  lblWorkerTotal->setText(QStringLiteral(u"合计:%1").arg(ds.RecordCount()));
}

TDestineForm::~TDestineForm() {
  // The telephone box loses its focus while the children go: no entry then.
  edtTelephone->disconnect(this);
  // The child widgets are still alive in this body, so their states can be read. An exception
  // leaving a destructor would end the program, which is why it is caught here; the first failing
  // write also skips the ones after it.
  try {
    QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
    TIniFile ini(DestineSettingsFile());
    ini.WriteBool(QStringLiteral("DestineForm"), QStringLiteral("chkSms"), chkSms->isChecked());
    ini.WriteInteger(QStringLiteral("DestineForm"), QStringLiteral("pgcBoards"), pgcBoards->currentIndex());
    ini.WriteString(QStringLiteral("DestineForm"), QStringLiteral("splBoards"),
                    QString::fromLatin1(splBoards->saveState().toBase64()));
    FListLayout.Take(grdList, grdList->Model());
    FListLayout.Write(WexoAppPath() + QStringLiteral("GridIni/DestineFromView.Ini"));
    // A grid that never got columns has no layout to keep. Skipping it leaves the stored file as
    // it was instead of overwriting it with an empty one.
    if (grdWorkerState->Model()->columnCount() > 0) {
      FStateLayout.Take(grdWorkerState, grdWorkerState->Model());
      FStateLayout.Write(WexoAppPath() + QStringLiteral("GridIni/DestineWorkerQueue.Ini"));
    }
  } catch (const std::exception&) {
    // The setting is not kept; the window still closes.
  }
}

// Shows the reservation with this id, or starts a new one when the id is empty. The preset room
// goes to the book before the id, so aRoomId has to be set before this call. Workers are not part
// of the row and are fetched separately; for an empty id their box is left alone.
void TDestineForm::SetID(const QString& aID) {
  FBook->RoomPreset = aRoomId;
  FBook->SetID(aID);
  ShowDestine();
  if (!aID.isEmpty()) edtWorker->setText(FBook->GetDestineWorkerText(aID));
}

// Fills in a known guest. It needs a row that is being edited, so it belongs after SetID, and
// without one it does nothing. An empty client id leaves the field as it is, while an empty name
// or telephone overwrites what was there.
void TDestineForm::Preset(const QString& aClientID, const QString& aName, const QString& aTelephone) {
  TClientDataSet& d = FBook->cdsDestine;
  if (!FBook->IsEditing()) return;
  d.Edit();
  if (!aClientID.isEmpty()) d.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(aClientID);
  d.FieldByName(QStringLiteral("F_NAME"))->SetAsString(aName);
  d.FieldByName(QStringLiteral("F_TELEPHONE"))->SetAsString(aTelephone);
  d.Post();
  ShowDestine();
}

void TDestineForm::SetDestinePageType(int aType) {
  for (int i = 0; i < tabPages->count(); ++i)
    if (tabPages->tabData(i).toInt() == aType) tabPages->setCurrentIndex(i);
  // Selecting the tab already sets the page through the tab handler, but Qt sends no signal when
  // the tab is current already, and none is selected when no tab carries this type. Setting the
  // page and filtering here covers both cases.
  FBook->SetDestinePageType(aType);
  RefreshList();
}

// Paints the entry boxes from the current row and overwrites whatever they hold. The workers' box
// is not touched, since the row has no text for it; callers set or clear it themselves.
void TDestineForm::ShowDestine() {
  TClientDataSet& d = FBook->cdsDestine;
  edtTelephone->setText(FormField(d, "F_TELEPHONE"));
  edtSureTel->setText(FormField(d, "F_SureTel"));
  edtName->setText(FormField(d, "F_NAME"));
  mmoRemark->setPlainText(FormField(d, "F_REMARK"));
  // A row without a room matches the blank first entry; a room that is not on the list is shown as
  // that entry too.
  const int room = cbRoom->findData(FormField(d, "F_ROOMID"));
  cbRoom->setCurrentIndex(room < 0 ? 0 : room);
  edtStart->setText(FormTime(d, "F_STARTDATETIME").toQDateTime().toString(DestineTimeFormat));
  edtEnd->setText(FormTime(d, "F_ENDDATETIME").toQDateTime().toString(DestineTimeFormat));
  cbMember->clear();
  for (int r = 0; FBook->cdsMembers.Active() && r < FBook->cdsMembers.RecordCount(); ++r)
    cbMember->addItem(FBook->cdsMembers.ValueAt(r, FBook->cdsMembers.FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  // Set last, because clear() and the first added item both change the shown text. The box is
  // editable, so a card number that is not among the members listed is shown as well.
  cbMember->setCurrentText(FormField(d, "F_CLIENTID"));
  pgcEntry->setTabText(1, FBook->HistoryCaption());
}

// Copies the boxes into the row in memory; nothing is sent to the server here. The arrival is left
// out because it goes through FBook->SetStart, and the workers because they are handed to Save as
// an argument.
void TDestineForm::TakeEntries() {
  TClientDataSet& d = FBook->cdsDestine;
  if (!FBook->IsEditing()) return;
  d.Edit();
  d.FieldByName(QStringLiteral("F_TELEPHONE"))->SetAsString(edtTelephone->text().trimmed());
  d.FieldByName(QStringLiteral("F_SureTel"))->SetAsString(edtSureTel->text().trimmed());
  d.FieldByName(QStringLiteral("F_NAME"))->SetAsString(edtName->text().trimmed());
  d.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(mmoRemark->toPlainText());
  const QString room = cbRoom->currentData().toString();
  // No room is stored as null, not as an empty string.
  if (room.isEmpty())
    d.FieldByName(QStringLiteral("F_ROOMID"))->Clear();
  else
    d.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(room);
  d.Post();
}

// Stores the reservation. The button is off while the book works, so a second click cannot start
// another save. The book hands back its own text for the workers, which replaces what was typed.
void TDestineForm::Save() {
  btnSave->setEnabled(false);
  TakeEntries();
  QString workers;
  const bool saved = FBook->Save(edtWorker->text().trimmed(), workers);
  btnSave->setEnabled(true);
  // After a refusal the button is on again and the boxes are untouched, so the entries can be
  // corrected and saved once more.
  if (!saved) return;
  edtWorker->setText(workers);
  ShowDestine();
  RefreshList();
  RefreshBoards();
  Hint(QStringLiteral(u"恭喜,保存成功"));
}

void TDestineForm::Reset() {
  edtWorker->clear();
  FBook->cdsMembers.Close();
  FBook->RoomPreset.clear();
  // Calls the book directly and not the form's SetID, which would copy aRoomId into RoomPreset
  // again and undo the clearing above. The member set is closed first so that ShowDestine leaves
  // the card list empty.
  FBook->SetID(QString());
  ShowDestine();
  edtTelephone->setFocus();
}

// The pickers take effect just here, so changing them has no result until the query button is
// pressed. This loads the rows anew, whereas RefreshList by itself works on the rows already
// there.
void TDestineForm::LoadList() {
  FBook->ListWindow = {TDateTime::fromQDateTime(dtpListStart->dateTime()), TDateTime::fromQDateTime(dtpListEnd->dateTime())};
  FBook->LoadDestineList();
  RefreshList();
}

void TDestineForm::FitListColumns() { WidenColumnsToContents(grdList); }

// Filters the loaded rows for the current page first, then fits the widths and counts, so both
// follow the new filter. A closed set counts as 0.
void TDestineForm::RefreshList() {
  FBook->FilterDestineList();
  FitListColumns();
  lblTotal->setText(QStringLiteral(u"合计:%1").arg(FBook->cdsOneDayDestine.Active() ? FBook->cdsOneDayDestine.RecordCount() : 0));
}

void TDestineForm::TakeTypedStart() {
  TClientDataSet& d = FBook->cdsDestine;
  const QString shown = FormTime(d, "F_STARTDATETIME").toQDateTime().toString(DestineTimeFormat);
  const QString text = edtStart->text().trimmed();
  // Leaving the box without a change does nothing, so an arrival already set is not set again each
  // time the focus passes through.
  if (text == shown || !FBook->IsEditing()) return;
  QDateTime at = QDateTime::fromString(text, DestineTimeFormat);
  // Both "2030/03/08 18:30" and "2030-03-08 18:30" are taken. A bare "18:30" fits neither form: a
  // hint is shown and the box goes back to the stored arrival.
  if (!at.isValid()) at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!at.isValid()) {
    Hint(QStringLiteral(u"到店时间格式应为YYYY/MM/DD HH:NN"));
    edtStart->setText(shown);
    return;
  }
  TakeEntries();
  FBook->SetStart(TDateTime::fromQDateTime(at));
  ShowDestine();
  // A panel opened for a delay belongs to a row of the list, not to this box, so it stays open.
  if (!FDelay) pnlTime->hide();
}

// Opens the panel for one of two uses, which FDelay remembers for ConfirmTimePanel: a new arrival
// for the edited reservation, or a delay for the current row of the list. During a delay the tabs
// are locked, so the page cannot be switched under the pending row.
void TDestineForm::OpenTimePanel(bool aForDelay, bool aFocusPanel) {
  TClientDataSet& source = aForDelay ? FBook->cdsOneDayDestine : FBook->cdsDestine;
  // Checked before anything is changed, so a refused row leaves FDelay, the tabs and the panel as
  // they were.
  if (aForDelay && FormField(source, "F_STATE") != Destine::StateNormal) return;
  FDelay = aForDelay;
  tabPages->setEnabled(!aForDelay);
  const TDateTime start = FormTime(source, "F_STARTDATETIME");
  // The date starts at today whatever the reservation's own day is; the hour and minute come from
  // the reservation.
  dtpTimeDate->setDate(QDate::currentDate());
  cbHour->setCurrentText(start.FormatDateTime(QStringLiteral("hh")));
  cbMinute->setCurrentText(start.FormatDateTime(QStringLiteral("nn")));
  pnlTime->show();
  // When the panel was opened from the arrival box the focus stays there, so that typing can go
  // on.
  if (!aFocusPanel) return;
  cbHour->setFocus();
  if (cbHour->lineEdit()) cbHour->lineEdit()->selectAll();
}

void TDestineForm::ConfirmTimePanel() {
  bool hourOk = false, minuteOk = false;
  int hour = cbHour->currentText().trimmed().toInt(&hourOk);
  int minute = cbMinute->currentText().trimmed().toInt(&minuteOk);
  // Text that is no number ends the call with the panel still open and nothing changed.
  if (!hourOk || !minuteOk) return;
  // Numbers out of range are pulled to the nearest limit: 25 hours become 23 and 75 minutes become
  // 59, so the encoding below gets a valid time.
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  const QDate d = dtpTimeDate->date();
  const TDateTime start = TDateTime::EncodeDateTime(d.year(), d.month(), d.day(), hour, minute, 0, 0);
  if (FDelay) {
    TakeEntries();
    // If the book refuses, the panel stays open with FDelay set and the tabs locked, so another
    // time can be tried or the delay cancelled.
    if (!FBook->DelayCurrent(start)) return;
    FDelay = false;
    tabPages->setEnabled(true);
    pnlTime->hide();
    ShowDestine();
    RefreshList();
    RefreshBoards();
    return;
  }
  // The boxes go into the row first, because ShowDestine repaints all of them after the new
  // arrival is set.
  TakeEntries();
  FBook->SetStart(start);
  ShowDestine();
  pnlTime->hide();
  mmoRemark->setFocus();
}

void TDestineForm::RowDoubleClicked() {
  TClientDataSet& list = FBook->cdsOneDayDestine;
  if (FormField(list, "F_STATE") != Destine::StateNormal) return;
  // A room preset from an earlier opening is meant for a new reservation. It is cleared before
  // SetID, which would otherwise hand it to the book along with the one being loaded.
  aRoomId.clear();
  SetID(FormField(list, "F_ID"));
  Hint(QStringLiteral(u"修改预约"));
}

// Sets the menu up afresh before each opening, since the page and the current row may have
// changed. Delay, cancel and complete appear or vanish together; printing does not depend on a
// row.
void TDestineForm::PrepareListMenu() {
  const bool shown = Destine::CommandsShown(FBook->Page, FormField(FBook->cdsOneDayDestine, "F_STATE"));
  mniDelay->setVisible(shown);
  mniCancel->setVisible(shown);
  mniComplete->setVisible(shown);
  mniPrint->setVisible(true);
}

void TDestineForm::Hint(const QString& aText) {
  lblHint->setText(aText);
  // The text is compared so that an old timer cannot wipe a newer hint: with A shown at 0 ms and B
  // at 600 ms, A's timer finds B at 1000 ms and leaves it until 1600 ms. With the label as
  // context, the call is dropped if the label is gone.
  QTimer::singleShot(1000, lblHint, [label = lblHint, aText] {
    if (label->text() == aText) label->clear();
  });
}

void OpenDestineForm(QWidget* aOwner) {
  TDestineForm form(aOwner);
  form.SetID(QString());
  form.setWindowState(Qt::WindowMaximized);
  // Returns when the window is closed; the form lives on the stack, so its destructor stores the
  // settings right after that.
  form.exec();
}

void OpenDestineFormForRoom(QWidget* aOwner, const QString& aRoomID) {
  TDestineForm form(aOwner);
  // Must come before SetID, which passes the room on to the book as the preset for the new
  // reservation.
  form.aRoomId = aRoomID;
  form.SetID(QString());
  form.exec();
}

void OpenDestineFormForWorker(QWidget* aOwner, const QString& aWorkerNumber) {
  TDestineForm form(aOwner);
  form.SetID(QString());
  // Goes into the box alone; the book gets the number when Save passes it the box's text.
  form.edtWorker->setText(aWorkerNumber);
  form.exec();
}
