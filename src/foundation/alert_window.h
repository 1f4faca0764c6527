// The alert popups: short red notices that slide down from the top of the
// screen without taking the focus, and close by themselves or on a right
// click. One shared manager, Alert(), created on first use.
#pragma once
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPropertyAnimation;
class QTimer;
class TAlertWindowManager;

class TAlertWindow : public QWidget {
  Q_OBJECT

 public:
  TAlertWindow(TAlertWindowManager* aManager, const QString& aCaption, const QString& aText,
               const QPixmap& aImage);
  ~TAlertWindow() override;

  QString Caption() const { return FCaption; }
  QString Text() const { return FText; }
  bool DoubleBuffered = false;

  // Slides in; the display timer starts when the window is in place.
  void Popup();
  // Slides out and deletes itself.
  void Close();

  QPropertyAnimation* ShowingAnimation() const { return FShowing; }
  QPropertyAnimation* HidingAnimation() const { return FHiding; }
  QTimer* DisplayTimer() const { return FDisplayTimer; }

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void enterEvent(QEnterEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;

 private:
  TAlertWindowManager* FManager;
  QString FCaption;
  QString FText;
  QPixmap FImage;
  QPropertyAnimation* FShowing = nullptr;
  QPropertyAnimation* FHiding = nullptr;
  QPropertyAnimation* FFade = nullptr;
  QTimer* FDisplayTimer = nullptr;
  bool FClosing = false;
};

using TAlertEvent = std::function<void(QObject* aSender, TAlertWindow* aAlertWindow)>;

class TAlertWindowManager : public QObject {
  Q_OBJECT

 public:
  explicit TAlertWindowManager(QObject* aOwner = nullptr);
  ~TAlertWindowManager() override;

  // Shows a notice; answers its window (owned by the manager).
  TAlertWindow* Show(const QString& aCaption, const QString& aText, const QPixmap& aImage = QPixmap());
  QList<TAlertWindow*> Windows() const;

  // Settings, applied by Alert() when it makes the shared manager.
  int Alpha = 255;
  int HotAlpha = 100;
  int ShowingTime = 500;
  int HidingTime = 200;
  int FadeOutTime = 500;
  int DisplayTime = 2000;
  bool CloseOnRightClick = true;
  int Width = 600;
  QFont CaptionFont;
  QColor CaptionColor;
  QFont TextFont;
  QColor TextColor;
  QFont NavigationFont;
  TAlertEvent OnBeforeShow;

 private:
  QList<TAlertWindow*> FWindows;
};

// Adapts a function to an alert event; owned by aOwner.
class TNotifyEventWrapper : public QObject {
  Q_OBJECT

 public:
  TNotifyEventWrapper(QObject* aOwner, TAlertEvent aProc);
  void Event(QObject* aSender, TAlertWindow* aAlertWindow);

 private:
  TAlertEvent FProc;
};

// Makes a wrapper owned by aOwner and answers its Event.
TAlertEvent ProcToNotifyEvent(QObject* aOwner, TAlertEvent aProc);

// The shared alert manager, made and set up on first use.
TAlertWindowManager* Alert();
// Frees the shared manager and its notices (program exit).
void FreeAlert();
