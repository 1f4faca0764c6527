// TMonitorForm: the base of every wall-screen window. A tool window that
// never takes the focus, has no task-bar button and does not follow the
// main window (no parent window); it runs one background load at a time,
// hands its messages to one handler and logs a load's failure.
#pragma once
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/background_task.h"

class TMonitorForm : public QWidget {
  Q_OBJECT
 public:
  // aOwner frees the screen with itself; it is not the screen's parent.
  explicit TMonitorForm(QWidget* aOwner = nullptr);
  ~TMonitorForm() override;

  QString WorkerQueueStartTime() const { return FWorkerQueueStartTime; }
  QString WorkerQueueEndTime() const { return FWorkerQueueEndTime; }
  QString BusinessStartTime() const { return FBusinessStartTime; }
  QString BusinessEndTime() const { return FBusinessEndTime; }
  TBackgroundTask* BaseTask() const { return FBaseTask; }
  int MonitorIndex() const { return FMonitorIndex; }
  QString StoreFile() const { return FStoreFile; }

  // The displays screens are placed on (Qt's screens); tests replace it.
  static std::vector<QRect> Displays();
  static void SetDisplayList(std::function<std::vector<QRect>()> aList);
  // The rectangle of display aIndex, display 0's when there is none.
  static QRect DisplayRect(int aIndex);

  // Run-time layout design of aRoot, a panel of the screen (the designer of
  // design_hook_utils.h); the screen takes the focus while it designs, so
  // that the keys reach the designer. Keeping the layout is the caller's.
  void BeginLayoutDesign(QWidget* aRoot);
  void EndLayoutDesign();
  bool LayoutDesigning() const;
  // A settings panel with fields to type in: the screen takes the focus
  // while the panel is shown, so that the keys reach its fields.
  void TypedWhileShown(QWidget* aPanel);
  // A field always shown: a click on it gives the screen the focus until
  // another window takes it.
  void TypedOnClick(QWidget* aField);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  bool event(QEvent* aEvent) override;

 protected:
  // Every task message; the base logs 999.
  virtual void OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue);
  // Starts the load task (the previous one, finished, is released).
  void StartTask(const QString& aName, TBackgroundTask::Work aWork);
  void Place(const QRect& aRect);
  // The screen put on display aIndex (its layout file named after aStem):
  // the display and the file taken, the display's rectangle answered when
  // the screen moves there.
  std::optional<QRect> ChooseDisplay(int aIndex, const QString& aStem);

  int FMonitorIndex = 0;
  QString FStoreFile;

 private:
  QString FBusinessStartTime, FBusinessEndTime, FWorkerQueueStartTime, FWorkerQueueEndTime;
  QPointer<TBackgroundTask> FBaseTask;
  std::vector<QPointer<QWidget>> FTypedPanels;
  bool FSwitchingFocus = false, FTypingAfterClick = false;
  // Takes the focus exactly while the screen designs or a typed panel shows.
  void UpdateFocusTaking();
};

// Texts drawn at a top edge y: from x, ending at right, centred in a cell.
void DrawAt(class QPainter& p, int x, int y, const QString& text);
void DrawRight(QPainter& p, int right, int y, const QString& text);
void DrawCentred(QPainter& p, const QRect& cell, int y, const QString& text);

// An area of a screen painted by its window.
class TMonitorView : public QWidget {
 public:
  using TPaint = std::function<void(class QPainter&, const QRect&)>;
  TMonitorView(QWidget* aParent, TPaint aPaint);

 protected:
  void paintEvent(class QPaintEvent*) override;

 private:
  TPaint FPaint;
};
