/*
 * Lets workers clock in by card or typed number and lists the attendance of the day. Enter in the
 * card field, the save button and SetIDAndSave all lead to DoAttendance, which tells a card from
 * typing, passes the number to TClockIn and shows the worker with either a refusal or a success
 * panel. The clocking rules sit in TClockIn; the form gives it the day start, the date and the
 * chosen shift, and its Saved callback reloads the list. ShowSingle keeps one window for the
 * program, tracked by a pointer that the destructor clears.
 */
#include "staff/forms/clock_in_form.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/keyboard_wedge_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/attendance_rule_client.h"
#include "staff/attendance/clock_in.h"
#include "staff/worker_edit.h"

namespace {

// The window opened by ShowSingle, or null. It deletes itself on closing, so its destructor has to
// reset this pointer, or the next ShowSingle would use a freed window.
TAttendanceForm* ClockSingleForm = nullptr;
const QString ClockStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

TAttendanceForm::TAttendanceForm(QWidget* aOwner)
    : TBaseForm(aOwner), FClock(std::make_unique<TClockIn>()), FDay(std::make_unique<TClientDataSet>(QStringLiteral("cdsDay"))) {
  setObjectName(QStringLiteral("AttendanceForm"));
  setWindowTitle(QStringLiteral("考勤"));
  resize(820, 600);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  imgMember = new QLabel(this);
  imgMember->setObjectName(QStringLiteral("imgMember"));
  imgMember->setFixedSize(120, 150);
  imgMember->setScaledContents(true);
  imgMember->hide();
  top->addWidget(imgMember);
  auto* fields = new QGridLayout;
  top->addLayout(fields, 1);
  lbNowTime = new QLabel(this);
  lbNowTime->setObjectName(QStringLiteral("lbNowTime"));
  QFont big = lbNowTime->font();
  big.setPixelSize(22);
  lbNowTime->setFont(big);
  fields->addWidget(new QLabel(QStringLiteral("当前时间:"), this), 0, 0);
  fields->addWidget(lbNowTime, 0, 1);
  edtCardID = new QLineEdit(this);
  edtCardID->setObjectName(QStringLiteral("edtCardID"));
  // The number is masked on screen while it is scanned or typed.
  edtCardID->setEchoMode(QLineEdit::Password);
  edtCardID->setFont(big);
  fields->addWidget(new QLabel(QStringLiteral("请刷卡:"), this), 1, 0);
  fields->addWidget(edtCardID, 1, 1);
  dblcbehSchedule = new QComboBox(this);
  dblcbehSchedule->setObjectName(QStringLiteral("dblcbehSchedule"));
  auto* shiftCaption = new QLabel(QStringLiteral("班次:"), this);
  lblSchedule = new QLabel(this);
  lblSchedule->setObjectName(QStringLiteral("lblSchedule"));
  fields->addWidget(shiftCaption, 2, 0);
  fields->addWidget(dblcbehSchedule, 2, 1);
  fields->addWidget(lblSchedule, 3, 1);
  lblName = new QLabel(this);
  lblName->setObjectName(QStringLiteral("lblName"));
  lblName->setFont(big);
  fields->addWidget(new QLabel(QStringLiteral("姓名:"), this), 4, 0);
  fields->addWidget(lblName, 4, 1);
  lbTime = new QLabel(this);
  lbTime->setObjectName(QStringLiteral("lbTime"));
  fields->addWidget(new QLabel(QStringLiteral("考勤时间:"), this), 5, 0);
  fields->addWidget(lbTime, 5, 1);
  auto* buttons = new QVBoxLayout;
  top->addLayout(buttons);
  bbtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
  bbtnClose = new QPushButton(QStringLiteral("返回(&R)"), this);
  bbtnClose->setObjectName(QStringLiteral("bbtnClose"));
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnClose);
  buttons->addStretch();
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  pnlAWoke->setFrameShape(QFrame::Box);
  lblAWoke = new QLabel(QStringLiteral("恭喜,保存成功"), pnlAWoke);
  lblAWoke->setStyleSheet(QStringLiteral("color: red;"));
  lblAWoke->setFont(big);
  (new QHBoxLayout(pnlAWoke))->addWidget(lblAWoke);
  pnlAWoke->hide();
  root->addWidget(pnlAWoke);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->horizontalHeader()->setDefaultSectionSize(112);
  FModel = new TDataSetModel(FDay.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_WORKERNAME"), QStringLiteral("姓名")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral("考勤时间")},
                      {QStringLiteral("F_SCHEDULENAME"), QStringLiteral("班次")},
                      {QStringLiteral("F_SCHEDULETYPE"), QStringLiteral("类型")},
                      {QStringLiteral("F_ONTIME"), QStringLiteral("准时时间")},
                      {QStringLiteral("F_STATE"), QStringLiteral("状态")},
                      {QStringLiteral("F_REMARK"), QStringLiteral("备注")}});
  grid->setModel(FModel);
  KeepGridColumns(grid, FModel);
  root->addWidget(grid, 1);

  FWatch = new TKeyboardWedgeWatch(edtCardID, SystemParameter.ReadCardWaitMillisecond);
  edtCardID->installEventFilter(this);
  // The window sees Enter first; the card field then clocks the number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtCardID);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { DoAttendance(false); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::close);
  TimerNow = new QTimer(this);
  TimerNow->setInterval(1000);
  // Shows the time of FClock's own clock when one is set, so that the display and a replaced clock
  // agree, and the routine time otherwise.
  auto tick = [this] {
    const QDateTime now = FClock->Clock ? FClock->Clock() : RoutineNow().toQDateTime();
    lbNowTime->setText(now.toString(ClockStampFormat));
  };
  connect(TimerNow, &QTimer::timeout, this, tick);
  TimerNow->start();
  // Called once by hand, since the timer's first tick comes a second later and the label would be
  // blank until then.
  tick();

  FClock->DayStart = QTime::fromString(WorkerQueueStartTime(), QStringLiteral("HH:mm:ss"));
  // The callback captures this form, which is sound because the form owns FClock and the callback
  // goes with it.
  FClock->Saved = [this] { LoadDayList(); };
  // Must be set before LoadDayList runs, which queries the list by this date.
  FClock->AttendanceDate = RoutineNow().toQDateTime().date();
  // In roster mode the label with the worker's shift replaces the box for choosing one. The box is
  // still filled when hidden, and its current ID is still handed to FClock before each swipe.
  const bool roster = ShopParameter.AttendanceMode;
  lblSchedule->setVisible(roster);
  dblcbehSchedule->setVisible(!roster);
  shiftCaption->setVisible(!roster);
  FClock->LoadBaseLists();
  // The caption joins ID and name, while the bare ID is stored as the entry's data: shift 01 named
  // Early shows "01  Early" and yields "01" as ChosenShiftID.
  for (const TShift& s : FClock->Shifts) dblcbehSchedule->addItem(s.ID + QStringLiteral("  ") + s.Name, s.ID);
  if (dblcbehSchedule->count() > 0) dblcbehSchedule->setCurrentIndex(0);
  LoadDayList();
}

// The model is a child object and outlives the FDay member, so it lets go of the dataset first.
// The comparison keeps a form made without ShowSingle from clearing the pointer of the shared
// window.
TAttendanceForm::~TAttendanceForm() {
  FModel->SetDataSet(nullptr);
  if (ClockSingleForm == this) ClockSingleForm = nullptr;
}

// Creates the window on the first call and after each closing; further calls bring the open one to
// the front, with its input untouched.
TAttendanceForm* TAttendanceForm::ShowSingle() {
  if (!ClockSingleForm) {
    // Top-level with its own taskbar button, owned by no window.
    ClockSingleForm = new TAttendanceForm(nullptr);
    ClockSingleForm->setWindowFlag(Qt::Window);
    ClockSingleForm->setAttribute(Qt::WA_DeleteOnClose);
    ClockSingleForm->setModal(false);
  }
  ClockSingleForm->show();
  ClockSingleForm->raise();
  ClockSingleForm->activateWindow();
  return ClockSingleForm;
}

TAttendanceForm* TAttendanceForm::Single() { return ClockSingleForm; }

// The shop ID is passed in quotes, so shop 01 goes out as '01'. The date is FClock's attendance
// date, not the current day read anew.
void TAttendanceForm::LoadDayList() {
  FDay->SetData(TAttendanceRuleClient().GetVByDate(FClock->AttendanceDate.toString(QStringLiteral("yyyy-MM-dd")),
                                                   QLatin1Char('\'') + CurrentShopID + QLatin1Char('\'')));
  FModel->Refresh();
}

// Takes the same way as Enter in the card field, so the test for typed numbers and right 68
// applies here too.
void TAttendanceForm::SetIDAndSave(const QString& aWokerID) {
  edtCardID->setText(aWokerID);
  DoAttendance(true);
}

// Clocks a worker for calling code, without the card field and its test of right 68. The message
// goes back through oMessage and no box is shown, but the window displays the worker whether or
// not the clocking succeeded.
bool TAttendanceForm::UpdateExByWorkerId(const QString& aWorkerId, QString& oMessage, int aAttType,
                                         const QDateTime& aDateTime, const QDate& aDate) {
  FClock->ChosenShiftID = dblcbehSchedule->currentData().toString();
  const bool ok = FClock->UpdateExByWorkerId(aWorkerId, oMessage, aAttType, aDateTime, aDate);
  ShowWorker();
  return ok;
}

// Both Enter keys clock the number. Returning true ends the event here, so the field itself
// doesn't handle the key as well.
bool TAttendanceForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    if (aWatched == edtCardID && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      DoAttendance(true);
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void TAttendanceForm::DoAttendance(bool aFromCard) {
  Q_UNUSED(aFromCard);
  // A number typed by hand needs right 68; a card reader types fast.
  const bool typed = !FWatch->Judge();
  const bool mayType = HasPopedomIn(UserPopedom, 68);
  if (typed && !mayType) {
    ShowAutoCloseBox(QStringLiteral("对不起！您没有手工输入卡号的权限，请刷卡！"));
    edtCardID->setFocus();
    edtCardID->selectAll();
    return;
  }
  FClock->ChosenShiftID = dblcbehSchedule->currentData().toString();
  QString message;
  // With right 68 a worker number counts however fast it was typed.
  const bool ok = FClock->Swipe(edtCardID->text(), typed || mayType, message);
  // Comes before the result is looked at, so a refusal also shows whom the clock recognized.
  ShowWorker();
  // A refused swipe leaves its time on display; the successful path clears the label further down.
  if (FClock->SwipeTime.isValid() && !ok) lbTime->setText(FClock->SwipeTime.toString(ClockStampFormat));
  if (!ok) {
    if (!FClock->Worker.ArchivesID.isEmpty() || message != QStringLiteral("没有选择班次!")) Refused(message);
    else {
      dblcbehSchedule->setFocus();
      Refused(message);
    }
    return;
  }
  lbTime->clear();
  edtCardID->clear();
  if (edtCardID->isEnabled()) edtCardID->setFocus();
  // Last on purpose: the panel waits for a while, and by then the field is already empty and
  // focused for the next card.
  ShowSavedPanel(message);
}

// Shows what FClock holds after a swipe or update. The picture is hidden when there is no path, no
// file or no readable image, so the photo of the previous worker can't remain beside a new name.
void TAttendanceForm::ShowWorker() {
  lblName->setText(FClock->Worker.Name);
  if (ShopParameter.AttendanceMode) lblSchedule->setText(FClock->ScheduleLabel);
  const QString path = FClock->Worker.PhotoPath.isEmpty() ? QString() : TWorkerEdit::PhotoFolder() + FClock->Worker.PhotoPath;
  QPixmap photo;
  if (!path.isEmpty() && QFile::exists(path) && photo.load(path)) {
    imgMember->setPixmap(photo);
    imgMember->show();
  } else {
    imgMember->hide();
  }
}

void TAttendanceForm::Refused(const QString& aMessage) {
  AppMessageBox(aMessage, AppCaption, MB::ICONINFORMATION);
  // The number is selected after the box closes, so the next card overwrites it instead of being
  // appended. A hidden window or a disabled field is left alone.
  if (isVisible() && edtCardID->isEnabled()) {
    edtCardID->setFocus();
    edtCardID->selectAll();
  }
}

// Our own box: it closes itself after 5 s.
void TAttendanceForm::ShowAutoCloseBox(const QString& aText) {
  // Lives on the stack: when the user closes the box earlier, the timer ends with this method and
  // can't close a later box.
  QTimer timer;
  timer.setSingleShot(true);
  // The box is recognized by its title, as there is no pointer to it here. It must therefore be
  // opened with AppCaption, and this form is left out of the search.
  connect(&timer, &QTimer::timeout, this, [this] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && w->windowTitle() == AppCaption) w->close();
  });
  timer.start(5000);
  AppMessageBox(aText + QStringLiteral("\r\r5秒后自动关闭"), AppCaption, MB::ICONINFORMATION);
}

// Waits in steps of 100 ms until HintMilliseconds are used up; 250 would take three steps, 0 none.
// Closing the window hides it, which ends the wait at the next step instead of after the full
// time.
void TAttendanceForm::ShowSavedPanel(const QString& aText) {
  lblAWoke->setText(aText);
  pnlAWoke->show();
  // The message loop runs meanwhile, so the clock keeps ticking.
  for (int waited = 0; waited < HintMilliseconds && isVisible(); waited += 100) {
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
  }
  pnlAWoke->hide();
}
