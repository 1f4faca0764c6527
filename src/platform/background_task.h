// Background tasks: work that runs on a Qt worker thread and reaches its
// owner only through queued task messages on the owner's (user-interface)
// thread, in the order sent, then its end or its failure.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// What the running work sees of its task.
class TTaskContext {
 public:
  virtual ~TTaskContext() = default;
  // Sends a numbered message with a value to the owner (queued).
  virtual void Comm(int msgId, const QVariant& value = QVariant()) = 0;
  // True once the owner asked the task to stop; the work should return soon.
  virtual bool Terminated() const = 0;
  virtual QString Name() const = 0;
};

class TBackgroundTask : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<void(TTaskContext&)>;

  // Starts work on a thread of its own. The task belongs to owner (deleted
  // with it; owner lives on the calling thread) and delivers its signals on
  // owner's thread: Message in the order sent, then Finished or Failed. An
  // exception thrown by work becomes Failed(what()) and ends the task. No
  // signal arrives after the task is destroyed; delete it from its own
  // handlers with deleteLater().
  static TBackgroundTask* Run(QObject* owner, const QString& name, Work work);
  // Asks the work to stop and waits for it to return (work that waits on
  // the user-interface thread must not run into this).
  ~TBackgroundTask() override;

  QString Name() const { return FName; }
  bool Running() const;
  // Asks the work to stop (Terminated() becomes true).
  void Terminate();
  // Waits at most msecs for the work to return; true when it has. Signals
  // still queued arrive later through the event loop.
  bool WaitFor(int msecs);

 Q_SIGNALS:
  void Message(int msgId, const QVariant& value);
  void Finished();                        // the work returned
  void Failed(const QString& errorText);  // the work threw

 private:
  TBackgroundTask(QObject* owner, const QString& name);
  class Context;
  QString FName;
  QThread* FThread = nullptr;
  std::shared_ptr<std::atomic<bool>> FTerminated;
  // Set by the thread before its end is posted, so that the owner that
  // hears the end never sees the task running.
  std::atomic<bool> FEnded{false};
};
