/*
 * Previews a wall screen inside a maximized dialog. FormShow has to run first, because it loads
 * the display numbers and fills the choice list. Picking an entry then sets FMonitorName and
 * FMonitorIndex, the pair that both size buttons work from. Each button passes CheckDisplay before
 * ShowChosen builds or reuses the screen and puts it into FArea. Closing the dialog goes through
 * CloseScreens, which takes the previews down first.
 */
#include "monitors/forms/set_monitor_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "monitors/forms/room_state_for_monitor_form.h"
#include "monitors/forms/tea_state_for_monitor_form.h"
#include "monitors/monitor_rules.h"

TSetMonitorForm* SetMonitorForm = nullptr;

TSetMonitorForm::TSetMonitorForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("SetMonitorForm"));
  setWindowTitle(QStringLiteral(u"扩展屏设置界面"));
  auto* top = new QHBoxLayout;
  auto* kind = new QGroupBox(QStringLiteral(u"需要调整的扩展屏"), this);
  auto* kindRow = new QHBoxLayout(kind);
  cbMonitorType = new QComboBox(kind);
  cbMonitorType->setObjectName(QStringLiteral("cbMonitorType"));
  cbMonitorType->setMinimumWidth(220);
  kindRow->addWidget(cbMonitorType);
  auto* autoButton = new QPushButton(QStringLiteral(u"自动获取"), kind);
  autoButton->setObjectName(QStringLiteral("btnAuto"));
  auto* selfButton = new QPushButton(QStringLiteral(u"自定义"), kind);
  selfButton->setObjectName(QStringLiteral("btnSelf"));
  kindRow->addWidget(autoButton);
  kindRow->addWidget(selfButton);
  top->addWidget(kind);

  gbSize = new QGroupBox(QStringLiteral(u"屏幕分辨率设置"), this);
  gbSize->setObjectName(QStringLiteral("gbSize"));
  auto* sizeRow = new QHBoxLayout(gbSize);
  edtWidth = new QLineEdit(QStringLiteral("0"), gbSize);
  edtWidth->setObjectName(QStringLiteral("edtWidth"));
  edtHeight = new QLineEdit(QStringLiteral("0"), gbSize);
  edtHeight->setObjectName(QStringLiteral("edtHeight"));
  // At most five digits fit, so the toInt() calls in btnEditClick cannot overflow. The validator
  // does not stop a box from being left empty, so that is tested there.
  for (QLineEdit* e : {edtWidth, edtHeight}) e->setValidator(new QIntValidator(0, 99999, e));  // digits only
  sizeRow->addWidget(new QLabel(QStringLiteral(u"宽度"), gbSize));
  sizeRow->addWidget(edtWidth);
  sizeRow->addWidget(new QLabel(QStringLiteral(u"长度"), gbSize));
  sizeRow->addWidget(edtHeight);
  auto* editButton = new QPushButton(QStringLiteral(u"确定"), gbSize);
  editButton->setObjectName(QStringLiteral("btnEdit"));
  sizeRow->addWidget(editButton);
  gbSize->hide();
  top->addWidget(gbSize);

  lblResolutionCaption = new QLabel(QStringLiteral(u"分辨率"), this);
  lblResolution = new QLabel(this);
  lblResolution->setObjectName(QStringLiteral("lblResolution"));
  lblResolutionCaption->hide();
  lblResolution->hide();
  top->addWidget(lblResolutionCaption);
  top->addWidget(lblResolution);
  top->addStretch();
  auto* saveButton = new QPushButton(QStringLiteral(u"保存设置"), this);
  saveButton->setObjectName(QStringLiteral("btnSave"));
  saveButton->setAutoDefault(false);
  top->addWidget(saveButton);

  // The container the previewed screens are shown in, as child windows.
  FArea = new QWidget(this);
  FArea->setObjectName(QStringLiteral("pnlScreens"));
  FArea->setMinimumSize(640, 360);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(FArea, 1);

  // QDialog makes its push buttons auto-default, and a focused one would then take Enter as a
  // click. Switched off, Enter reaches keyPressEvent and moves the focus on.
  for (QPushButton* b : {autoButton, selfButton, editButton}) b->setAutoDefault(false);
  connect(cbMonitorType, &QComboBox::currentIndexChanged, this, [this] { cbMonitorTypeChange(); });
  connect(autoButton, &QPushButton::clicked, this, [this] { btnAutoClick(); });
  connect(selfButton, &QPushButton::clicked, this, [this] { btnSelfClick(); });
  connect(editButton, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

// Covers a dialog destroyed without being closed. FArea still exists here, since child widgets are
// deleted later, in the base destructor.
TSetMonitorForm::~TSetMonitorForm() { CloseScreens(); }

void TSetMonitorForm::FormShow() {
  setWindowState(windowState() | Qt::WindowMaximized);
  const TAppInfo info;
  using K = TAppInfoKey;
  IsShowMonitorByRoomState = info.ReadFlag(K::IsShowMonitorByRoomState);
  IsShowMonitorByRoomState1 = info.ReadFlag(K::IsShowMonitorByRoomState1);
  IsShowMonitorByTeaState = info.ReadFlag(K::IsShowMonitorByTeaState);
  IsShowMonitorByTeaState1 = info.ReadFlag(K::IsShowMonitorByTeaState1);
  MonitorByRoomStateIndex = info.ReadInteger(K::MonitorByRoomState);
  MonitorByRoomStateIndex1 = info.ReadInteger(K::MonitorByRoomState1);
  MonitorByTeaStateIndex = info.ReadInteger(K::MonitorByTeaState);
  MonitorByTeaStateIndex1 = info.ReadInteger(K::MonitorByTeaState1);
  // With the monitor manager in use all four screens are offered, whatever their own switches say.
  const bool all = ShopParameter.IsUseMonitorManager;
  // Clearing and filling the list would otherwise fire cbMonitorTypeChange halfway through. The
  // handler stays silent for the reset too, hence the explicit clearing of FMonitorName at the
  // end.
  const QSignalBlocker block(cbMonitorType);
  cbMonitorType->clear();
  if (all || IsShowMonitorByRoomState) cbMonitorType->addItem(RoomMonitorCaption(2));
  if (all || IsShowMonitorByRoomState1) cbMonitorType->addItem(RoomMonitorCaption(3));
  if (all || IsShowMonitorByTeaState) cbMonitorType->addItem(TeaMonitorCaption(2));
  if (all || IsShowMonitorByTeaState1) cbMonitorType->addItem(TeaMonitorCaption(3));
  // A combo box selects its first entry by itself when filled. Going back to -1 makes picking that
  // first entry count as a change.
  cbMonitorType->setCurrentIndex(-1);
  FMonitorName.clear();
}

// Goes by caption, not by row, because rows shift with the switches: if only the two tea screens
// are enabled, row 0 is TeaMonitorCaption(2).
void TSetMonitorForm::cbMonitorTypeChange() {
  const QString name = cbMonitorType->currentText();
  if (ShopParameter.IsUseMonitorManager)
    FMonitorIndex = 0;
  else if (name == RoomMonitorCaption(2))
    FMonitorIndex = MonitorByRoomStateIndex;
  else if (name == RoomMonitorCaption(3))
    FMonitorIndex = MonitorByRoomStateIndex1;
  else if (name == TeaMonitorCaption(2))
    FMonitorIndex = MonitorByTeaStateIndex;
  else if (name == TeaMonitorCaption(3))
    FMonitorIndex = MonitorByTeaStateIndex1;
  FMonitorName = name;
}

bool TSetMonitorForm::CheckDisplay() {
  // Display numbers count from 0: with two displays 0 and 1 pass, while 2 brings up the message.
  if (FMonitorIndex >= int(TMonitorForm::Displays().size())) {
    AppMessageBox(QStringLiteral(u"扩展屏不存在，或未打开！请检查！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}

void TSetMonitorForm::ShowChosen(const QSize& aSize, bool aMoveLeft) {
  TMonitorForm* screen = nullptr;
  const bool room2 = FMonitorName == RoomMonitorCaption(2), room3 = FMonitorName == RoomMonitorCaption(3);
  if (room2 || room3) {
    // A reference to the global pointer itself, so the new screen lands in the slot. Whatever room
    // screen the slot held is destroyed first; a tea screen, in contrast, is reused if there is
    // one.
    TRoomStateForMonitorForm*& slot = room2 ? RoomStateForMonitorForm2 : RoomStateForMonitorForm3;
    delete slot;
    slot = new TRoomStateForMonitorForm(this);
    if (!ShopParameter.IsUseMonitorManager) slot->SetMonitorIndex(room2 ? MonitorByRoomStateIndex : MonitorByRoomStateIndex1);
    screen = slot;
  } else {
    const bool tea2 = FMonitorName == TeaMonitorCaption(2);
    if (!tea2 && FMonitorName != TeaMonitorCaption(3)) return;
    TTeaStateForMonitorForm* tea = tea2 ? TeaStateForMonitorForm2 : TeaStateForMonitorForm3;
    if (!tea) tea = new TTeaStateForMonitorForm(this);
    if (!ShopParameter.IsUseMonitorManager) tea->SetMonitorIndex(tea2 ? MonitorByTeaStateIndex : MonitorByTeaStateIndex1);
    screen = tea;
  }
  screen->setWindowTitle(FMonitorName);
  // Child-window style: shown inside the preview instead of on the desktop.
  screen->setParent(FArea, Qt::Widget);
  // setParent() hides a widget, so show() has to come after it.
  screen->show();
  // Drops a maximized or full-screen state before sizing, so that the size set next takes effect.
  screen->setWindowState(Qt::WindowNoState);
  screen->resize(aSize);
  if (aMoveLeft) screen->move(0, 0);
  // Previews of other screens may still be in FArea; the chosen one goes on top of them.
  screen->raise();
  FShown = screen;
}

bool TSetMonitorForm::btnAutoClick() {
  // The name is tested first, so pressing the button with nothing chosen brings up no display
  // message.
  if (FMonitorName.isEmpty() || !CheckDisplay()) return false;
  const QRect display = TMonitorForm::DisplayRect(FMonitorIndex);
  ShowChosen(display.size(), true);
  lblResolutionCaption->show();
  lblResolution->setText(QStringLiteral("%1x%2").arg(display.width()).arg(display.height()));
  lblResolution->show();
  return true;
}

void TSetMonitorForm::btnSelfClick() {
  gbSize->show();
  edtWidth->setFocus();
  edtWidth->selectAll();
}

bool TSetMonitorForm::btnEditClick() {
  if (FMonitorName.isEmpty() || !CheckDisplay()) return false;
  // An empty box leaves the preview as it is. The label below gives the display's size, not the
  // typed one: 800 by 600 typed for a 1920 by 1080 display shows "1920x1080".
  if (!edtWidth->text().isEmpty() && !edtHeight->text().isEmpty())
    ShowChosen(QSize(edtWidth->text().toInt(), edtHeight->text().toInt()), false);
  const QRect display = TMonitorForm::DisplayRect(FMonitorIndex);
  lblResolutionCaption->show();
  lblResolution->setText(QStringLiteral("%1x%2").arg(display.width()).arg(display.height()));
  lblResolution->show();
  return true;
}

void TSetMonitorForm::btnSaveClick() {
  AppMessageBox(QStringLiteral(u"保存扩展屏设置成功，需退出程序重新登录！"), AppCaption, MB::ICONINFORMATION);
  close();
}

// Every previewed screen closed, last first (they free themselves), and
// their deletion let through.
void TSetMonitorForm::CloseScreens() {
  // One closing can arrive here several times, through closeEvent, done and the destructor; only
  // the first pass does the work.
  if (FClosed) return;
  FClosed = true;
  const QList<TMonitorForm*> screens = FArea->findChildren<TMonitorForm*>(Qt::FindDirectChildrenOnly);
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) (*it)->close();
  // Deletion on close is only queued, so the pointers in the list stay valid throughout the loop.
  // This call then carries out the queued deletions at once, for all objects and not just the
  // screens.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FShown = nullptr;
}

void TSetMonitorForm::closeEvent(QCloseEvent* aEvent) {
  CloseScreens();
  QDialog::closeEvent(aEvent);
}

// Escape and other rejections end the dialog here without a close event, so the screens are closed
// on this path as well.
void TSetMonitorForm::done(int aResult) {
  CloseScreens();
  QDialog::done(aResult);
}

void TSetMonitorForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    // Enter acts like Tab, so a typed size is not applied until its button is pressed. Other keys,
    // Escape among them, keep their usual dialog meaning.
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}
