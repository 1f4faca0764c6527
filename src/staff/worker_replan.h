// Re-planning workers' month from a template without the window: the
// worker's data, the template's items, the plan from a start item, days
// left and start day (the preview), and the save worker by worker.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TClientDataSet;

class TWorkerReplan {
 public:
  TWorkerReplan();
  ~TWorkerReplan();

  QString ShopID;
  QString Month;  // the first day of the month, "yyyy-MM-dd"

  // Loads the worker (worker number); raises EWexoException without a month.
  void SetWorker(const QString& aWorkerID);
  void LoadWorkerData(const QString& aArchivesID);

  // The template's items as shift name and days ("1" for an item without
  // ":"); items of unknown shifts are left out.
  std::vector<std::pair<QString, QString>> ItemsOf(const QString& aTemplateName) const;
  // The worker's template name ("" none).
  QString WorkerTemplateName() const;

  struct TChoice {
    QString TemplateName;
    QString Item;      // 1-based item number, "" none
    QString Days;      // days left of the item
    QString StartDay;  // day of the month
  };
  // Plans the loaded worker's row (the preview); "" or the check's message.
  // A number that is not one raises EConvertError.
  QString Apply(const TChoice& aChoice);
  // 确 定: each worker of the list in turn, loaded, planned and saved; stops
  // at the first failure, whose message it answers (workers before it stay
  // saved).
  QString Confirm(const QStringList& aWorkerIDs, const TChoice& aChoice);

  TClientDataSet& Roster() { return *FDispose; }
  TClientDataSet& Worker() { return *FWorker; }
  TClientDataSet& Templates() { return *FDisposeOption; }
  TClientDataSet& Shifts() { return *FSchedule; }

 private:
  QString FArchivesID;
  std::unique_ptr<TClientDataSet> FDispose, FDisposeOption, FSchedule, FWorker;
};
