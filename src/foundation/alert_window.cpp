#include "foundation/alert_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
TAlertWindowManager* GAlert = nullptr;

constexpr int kMargin = 8;

QFont TahomaPixels(int aPixels, bool aBold) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(aPixels);
  f.setBold(aBold);
  return f;
}

QRect TextRect(const QFont& aFont, int aWidth, const QString& aText) {
  return QFontMetrics(aFont).boundingRect(QRect(0, 0, aWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, aText);
}
}  // namespace

TAlertWindow::TAlertWindow(TAlertWindowManager* aManager, const QString& aCaption, const QString& aText,
                           const QPixmap& aImage)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      FManager(aManager),
      FCaption(aCaption),
      FText(aText),
      FImage(aImage) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Automatic height: the caption and the text wrapped to the width.
  const int inner = aManager->Width - 2 * kMargin - (aImage.isNull() ? 0 : aImage.width() + kMargin);
  int height = 2 * kMargin + TextRect(aManager->TextFont, inner, aText).height();
  if (!aCaption.isEmpty()) height += TextRect(aManager->CaptionFont, inner, aCaption).height() + kMargin;
  if (!aImage.isNull()) height = std::max(height, aImage.height() + 2 * kMargin);
  setFixedSize(aManager->Width, height);
  setWindowOpacity(aManager->Alpha / 255.0);

  FShowing = new QPropertyAnimation(this, "pos", this);
  FShowing->setDuration(aManager->ShowingTime);
  FHiding = new QPropertyAnimation(this, "pos", this);
  FHiding->setDuration(aManager->HidingTime);
  FFade = new QPropertyAnimation(this, "windowOpacity", this);
  FFade->setDuration(aManager->FadeOutTime);
  FDisplayTimer = new QTimer(this);
  FDisplayTimer->setSingleShot(true);
  FDisplayTimer->setInterval(aManager->DisplayTime);
  connect(FShowing, &QPropertyAnimation::finished, FDisplayTimer, qOverload<>(&QTimer::start));
  connect(FDisplayTimer, &QTimer::timeout, this, &TAlertWindow::Close);
  connect(FHiding, &QPropertyAnimation::finished, this, [this] {
    hide();
    deleteLater();
  });
}

TAlertWindow::~TAlertWindow() = default;

void TAlertWindow::Popup() {
  // The window slides down into the place the before-show event gave it.
  const QPoint target = pos();
  FShowing->setStartValue(target - QPoint(0, height()));
  FShowing->setEndValue(target);
  move(target - QPoint(0, height()));
  show();
  FShowing->start();
}

void TAlertWindow::Close() {
  if (FClosing) return;
  FClosing = true;
  FShowing->stop();
  FDisplayTimer->stop();
  FHiding->setStartValue(pos());
  FHiding->setEndValue(pos() + QPoint(0, height()));
  FHiding->start();
}

void TAlertWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Office 2003 look: a pale blue gradient in a dark blue frame.
  QLinearGradient back(0, 0, 0, height());
  back.setColorAt(0, QColor(227, 239, 255));
  back.setColorAt(1, QColor(171, 200, 246));
  p.fillRect(rect(), back);
  p.setPen(QColor(0, 45, 150));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  if (!FImage.isNull()) {
    p.drawPixmap(area.topLeft(), FImage);
    area.setLeft(area.left() + FImage.width() + kMargin);
  }
  if (!FCaption.isEmpty()) {
    p.setFont(FManager->CaptionFont);
    p.setPen(FManager->CaptionColor);
    const QRect r = TextRect(FManager->CaptionFont, area.width(), FCaption);
    p.drawText(QRect(area.left(), area.top(), area.width(), r.height()), Qt::AlignLeft | Qt::TextWordWrap, FCaption);
    area.setTop(area.top() + r.height() + kMargin);
  }
  p.setFont(FManager->TextFont);
  p.setPen(FManager->TextColor);
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, FText);
}

void TAlertWindow::mousePressEvent(QMouseEvent* aEvent) {
  if (aEvent->button() == Qt::RightButton && FManager->CloseOnRightClick) {
    Close();
    return;
  }
  QWidget::mousePressEvent(aEvent);
}

void TAlertWindow::enterEvent(QEnterEvent* aEvent) {
  FFade->stop();
  setWindowOpacity(FManager->HotAlpha / 255.0);
  QWidget::enterEvent(aEvent);
}

void TAlertWindow::leaveEvent(QEvent* aEvent) {
  FFade->setStartValue(windowOpacity());
  FFade->setEndValue(FManager->Alpha / 255.0);
  FFade->start();
  QWidget::leaveEvent(aEvent);
}

TAlertWindowManager::TAlertWindowManager(QObject* aOwner)
    : QObject(aOwner),
      CaptionFont(TahomaPixels(19, true)),
      CaptionColor(QApplication::palette().color(QPalette::WindowText)),
      TextFont(TahomaPixels(20, false)),
      TextColor(Qt::red),
      NavigationFont(TahomaPixels(11, false)) {}

TAlertWindowManager::~TAlertWindowManager() { qDeleteAll(Windows()); }

TAlertWindow* TAlertWindowManager::Show(const QString& aCaption, const QString& aText, const QPixmap& aImage) {
  auto* window = new TAlertWindow(this, aCaption, aText, aImage);
  window->setObjectName(QStringLiteral("AlertWindow"));
  FWindows.push_back(window);
  connect(window, &QObject::destroyed, this, [this, window] { FWindows.removeAll(window); });
  if (OnBeforeShow) OnBeforeShow(this, window);
  window->Popup();
  return window;
}

QList<TAlertWindow*> TAlertWindowManager::Windows() const { return FWindows; }

TNotifyEventWrapper::TNotifyEventWrapper(QObject* aOwner, TAlertEvent aProc)
    : QObject(aOwner), FProc(std::move(aProc)) {}

void TNotifyEventWrapper::Event(QObject* aSender, TAlertWindow* aAlertWindow) {
  if (FProc) FProc(aSender, aAlertWindow);
}

TAlertEvent ProcToNotifyEvent(QObject* aOwner, TAlertEvent aProc) {
  QPointer<TNotifyEventWrapper> wrapper = new TNotifyEventWrapper(aOwner, std::move(aProc));
  return [wrapper](QObject* aSender, TAlertWindow* aAlertWindow) {
    if (wrapper) wrapper->Event(aSender, aAlertWindow);
  };
}

TAlertWindowManager* Alert() {
  if (GAlert == nullptr) {
    GAlert = new TAlertWindowManager(qApp);
    // Each notice at the top centre of the screen, sliding down.
    GAlert->OnBeforeShow = ProcToNotifyEvent(GAlert, [](QObject*, TAlertWindow* aAlertWindow) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
      aAlertWindow->move(area.left() + (area.width() - aAlertWindow->width()) / 2, area.top());
      aAlertWindow->DoubleBuffered = true;
    });
  }
  return GAlert;
}

void FreeAlert() {
  delete GAlert;
  GAlert = nullptr;
}
