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

  // The displays screens are placed on (Qt's screens); tests replace it.
  static std::vector<QRect> Displays();
  static void SetDisplayList(std::function<std::vector<QRect>()> aList);
  // The rectangle of display aIndex, display 0's when there is none.
  static QRect DisplayRect(int aIndex);

 protected:
  // Every task message; the base logs 999.
  virtual void OmniEventMonitorTaskMessage(int aMsgId, const QVariant& aValue);
  // Starts the load task (the previous one, finished, is released).
  void StartTask(const QString& aName, TBackgroundTask::Work aWork);
  void Place(const QRect& aRect);

 private:
  QString FBusinessStartTime, FBusinessEndTime, FWorkerQueueStartTime, FWorkerQueueEndTime;
  QPointer<TBackgroundTask> FBaseTask;
};
