/*
 * Keeps a frameless screen from taking the focus, and lifts that only while something on it needs
 * the keyboard. A layout design, a panel given to TypedWhileShown and a click on a field given to
 * TypedOnClick can each ask for the focus. They all end in UpdateFocusTaking, which works out the
 * answer afresh and alters the window only when it differs. Loads run apart from this: StartTask
 * joins a task's messages and its failure into OmniEventMonitorTaskMessage, and the destructor
 * terminates the task still held.
 */
#include "monitors/forms/monitor_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "monitors/design/design_hook_utils.h"
#include "monitors/monitor_rules.h"

namespace {
// One list shared by all screens, empty until SetDisplayList fills it; setting an empty function
// brings Qt's own screens back.
std::function<std::vector<QRect>()>& DisplayList() {
  static std::function<std::vector<QRect>()> list;
  return list;
}
}  // namespace

TMonitorForm::TMonitorForm(QWidget* aOwner) : QWidget(nullptr) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  // Without a Qt parent the screen needs this link to go with aOwner. Having the screen as context
  // drops the link if it is freed first, as closing it does.
  if (aOwner) connect(aOwner, &QObject::destroyed, this, [this] { delete this; });
  if (ShopParameter.IsUserWorkerQueueTime) {
    FWorkerQueueStartTime = ShopParameter.WorkerQueueStartTime;
    FWorkerQueueEndTime = ShopParameter.WorkerQueueEndTime;
  } else {
    FWorkerQueueStartTime = SystemParameter.BusinessStartTime;
    FWorkerQueueEndTime = SystemParameter.BusinessEndTime;
  }
}

TMonitorForm::~TMonitorForm() {
  if (FBaseTask) {
    FBaseTask->Terminate();
    FBaseTask->WaitFor(10);
    delete FBaseTask.data();
  }
}

std::vector<QRect> TMonitorForm::Displays() {
  if (DisplayList()) return DisplayList()();
  std::vector<QRect> out;
  for (QScreen* s : QGuiApplication::screens()) out.push_back(s->geometry());
  return out;
}

void TMonitorForm::SetDisplayList(std::function<std::vector<QRect>()> aList) { DisplayList() = std::move(aList); }

// With two displays, index 1 gives the second, while 2 and -1 both give the first; an empty list
// gives 1024 x 768 at the origin.
QRect TMonitorForm::DisplayRect(int aIndex) {
  const std::vector<QRect> d = Displays();
  if (aIndex >= 0 && size_t(aIndex) < d.size()) return d[size_t(aIndex)];
  return d.empty() ? QRect(0, 0, 1024, 768) : d.front();
}

void TMonitorForm::BeginLayoutDesign(QWidget* aRoot) {
  BeginDesign(this, aRoot);
  // Comes after BeginDesign because LayoutDesigning looks for the hook that call makes.
  UpdateFocusTaking();
}

void TMonitorForm::EndLayoutDesign() {
  EndDesign(this);
  UpdateFocusTaking();
}

bool TMonitorForm::LayoutDesigning() const { return DesignerOf(this) != nullptr; }

void TMonitorForm::TypedWhileShown(QWidget* aPanel) {
  FTypedPanels.emplace_back(aPanel);
  aPanel->installEventFilter(this);
  UpdateFocusTaking();
}

void TMonitorForm::TypedOnClick(QWidget* aField) {
  aField->setProperty("wexoTypedOnClick", true);
  aField->installEventFilter(this);
}

bool TMonitorForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::ShowToParent || aEvent->type() == QEvent::HideToParent) UpdateFocusTaking();
  // The attribute is still set only while the screen refuses the focus, so later clicks skip this.
  // The window flags have to change before activateWindow, and the press still travels on to the
  // field.
  if (aEvent->type() == QEvent::MouseButtonPress && aWatched->property("wexoTypedOnClick").toBool() &&
      testAttribute(Qt::WA_ShowWithoutActivating)) {
    FTypingAfterClick = true;
    UpdateFocusTaking();
    activateWindow();
    static_cast<QWidget*>(aWatched)->setFocus(Qt::MouseFocusReason);
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

bool TMonitorForm::event(QEvent* aEvent) {
  // Changing window flags can itself deactivate the window; without the FSwitchingFocus test that
  // would end the typing just begun.
  if (aEvent->type() == QEvent::WindowDeactivate && FTypingAfterClick && !FSwitchingFocus) {
    FTypingAfterClick = false;
    UpdateFocusTaking();
  }
  return QWidget::event(aEvent);
}

void TMonitorForm::UpdateFocusTaking() {
  if (FSwitchingFocus) return;
  bool take = LayoutDesigning() || FTypingAfterClick;
  // A panel counts as soon as it is not hidden itself, even while the screen is not visible; a
  // freed panel reads as null and is passed over.
  for (const QPointer<QWidget>& p : FTypedPanels) take = take || (p && !p->isHidden());
  // The attribute doubles as the record of the current state: set means the focus is refused.
  if (take == !testAttribute(Qt::WA_ShowWithoutActivating)) return;
  FSwitchingFocus = true;
  // Changing a window flag hides the window, so visibility is noted first and restored last, when
  // the attribute already has its new value.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, !take);
  setAttribute(Qt::WA_ShowWithoutActivating, !take);
  setFocusPolicy(take ? Qt::StrongFocus : Qt::NoFocus);
  if (shown) show();
  FSwitchingFocus = false;
}

void TMonitorForm::OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue) {
  if (aMsgId != 999) return;
  TWexoLogger::Error(QStringLiteral("TMonitorForm.OmniEventMonitorTaskMessage FormName:%1 ThreadName:%2 EMsg:%3")
                         .arg(objectName(), FBaseTask ? FBaseTask->Name() : QString(), aValue.toString()));
}

void TMonitorForm::StartTask(const QString& aName, TBackgroundTask::Work aWork) {
  // Only a finished task is deleted here; the QPointer is null when there was none.
  if (FBaseTask && !FBaseTask->Running()) delete FBaseTask.data();
  TBackgroundTask* task = TBackgroundTask::Run(this, aName, std::move(aWork));
  connect(task, &TBackgroundTask::Message, this, [this](int id, const QVariant& v) { OmniEventMonitorTaskMessage(id, v); });
  connect(task, &TBackgroundTask::Failed, this, [this](const QString& e) { OmniEventMonitorTaskMessage(999, e); });
  FBaseTask = task;
}

void TMonitorForm::Place(const QRect& aRect) { setGeometry(aRect); }

std::optional<QRect> TMonitorForm::ChooseDisplay(int aIndex, const QString& aStem) {
  const TMonitorPlacement p = PlaceOnDisplay(aIndex, Displays(), aStem);
  // Index and file are taken even when no rectangle comes back; moving the window is left to the
  // caller.
  FMonitorIndex = p.MonitorIndex;
  FStoreFile = p.StoreFile;
  return p.Geometry;
}

void DrawRight(QPainter& p, int right, int y, const QString& text) {
  // drawText wants the baseline, so the ascent is added to the top edge. A text 60 wide with right
  // at 200 starts at 140.
  const QFontMetrics m(p.font());
  p.drawText(right - m.horizontalAdvance(text), y + m.ascent(), text);
}
void DrawAt(QPainter& p, int x, int y, const QString& text) { p.drawText(x, y + QFontMetrics(p.font()).ascent(), text); }
void DrawCentred(QPainter& p, const QRect& cell, int y, const QString& text) {
  const QFontMetrics m(p.font());
  // In a cell at 100 that is 80 wide, a text 50 wide starts at 115; one 100 wide starts at 90 and
  // sticks out equally on both sides.
  p.drawText(cell.left() + (cell.width() - m.horizontalAdvance(text)) / 2, y + m.ascent(), text);
}

TMonitorView::TMonitorView(QWidget* aParent, TPaint aPaint) : QWidget(aParent), FPaint(std::move(aPaint)) {
  setFocusPolicy(Qt::NoFocus);
}

void TMonitorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  FPaint(p, rect());
}
