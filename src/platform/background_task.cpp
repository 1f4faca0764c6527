/*
 * Runs a piece of work on its own thread and reports messages, success or failure as signals of
 * the task object. The work sees only a context, whose calls are queued to the thread the task
 * lives in, so that thread needs a running event loop. Stopping is cooperative through a shared
 * flag.
 */
#include "platform/background_task.h"

#include <QThread>
#include <exception>

class TBackgroundTask::Context : public TTaskContext {
 public:
  Context(TBackgroundTask* task, QString name, std::shared_ptr<std::atomic<bool>> terminated)
      : FTask(task), FName(std::move(name)), FTerminated(std::move(terminated)) {}

  // The task outlives its thread (its destructor waits), and posted calls
  // that it has not delivered die with it.
  void Comm(int msgId, const QVariant& value) override {
    TBackgroundTask* t = FTask;
    QMetaObject::invokeMethod(
        t, [t, msgId, value] { Q_EMIT t->Message(msgId, value); }, Qt::QueuedConnection);
  }
  bool Terminated() const override { return FTerminated->load(); }
  QString Name() const override { return FName; }

  void Finish() {
    TBackgroundTask* t = FTask;
    // Set before the signal is queued, so a handler of Finished already sees Running() as false.
    t->FEnded.store(true);
    QMetaObject::invokeMethod(
        t, [t] { Q_EMIT t->Finished(); }, Qt::QueuedConnection);
  }
  void Fail(const QString& text) {
    TBackgroundTask* t = FTask;
    t->FEnded.store(true);
    QMetaObject::invokeMethod(
        t, [t, text] { Q_EMIT t->Failed(text); }, Qt::QueuedConnection);
  }

 private:
  TBackgroundTask* const FTask;
  const QString FName;
  const std::shared_ptr<std::atomic<bool>> FTerminated;
};

TBackgroundTask::TBackgroundTask(QObject* owner, const QString& name)
    : QObject(owner), FName(name), FTerminated(std::make_shared<std::atomic<bool>>(false)) {
  setObjectName(name);
}

TBackgroundTask* TBackgroundTask::Run(QObject* owner, const QString& name, Work work) {
  auto* task = new TBackgroundTask(owner, name);
  auto context = std::make_shared<Context>(task, name, task->FTerminated);
  // The lambda shares ownership of the context, which therefore lives as long as the work uses it.
  task->FThread = QThread::create([context, work = std::move(work)] {
    try {
      work(*context);
      context->Finish();
    } catch (const std::exception& e) {
      context->Fail(QString::fromUtf8(e.what()));
    } catch (...) {
      context->Fail(QStringLiteral("未知异常"));
    }
  });
  task->FThread->setObjectName(name);  // the thread's name in a debugger
  task->FThread->start();
  return task;
}

TBackgroundTask::~TBackgroundTask() {
  if (!FThread) return;
  // Only raises the flag: work that does not poll Terminated() holds up this destructor until it
  // returns. The wait must precede the delete, since a QThread may not be destroyed while running.
  Terminate();
  FThread->wait();
  delete FThread;
}

// The work always ends in Finish or Fail, which set FEnded.
bool TBackgroundTask::Running() const { return FThread && !FEnded.load(); }

void TBackgroundTask::Terminate() { FTerminated->store(true); }

// Waits without asking the work to stop; false means the time ran out first.
bool TBackgroundTask::WaitFor(int msecs) { return !FThread || FThread->wait(QDeadlineTimer(msecs)); }
