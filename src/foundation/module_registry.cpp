/*
 * Collects what modules contribute to the main window: commands, jobs, timers, reminders,
 * background jobs, loaders and services. The Add methods check an entry and throw std::logic_error
 * on a bad one; Register runs a module's registration function and notes its name, which FillSlot
 * stores with each service. Commands run only after their right is checked, and lists are handed
 * out or run as copies, so the registry may change meanwhile.
 */
#include "foundation/module_registry.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/wexo_errors.h"

TModuleRegistry& ModuleRegistry() {
  // Built on the first call, so code that runs during static initialisation in another source file
  // can already use it.
  static TModuleRegistry registry;
  return registry;
}

void TModuleRegistry::AddCommand(const QString& aName, TMenuCommand aCommand) {
  if (aName.isEmpty() || !aCommand.Open)
    throw std::logic_error("a main-window command needs a name and an action");
  // emplace leaves an existing entry alone, so the first registration stands when the second
  // throws.
  if (!FCommands.emplace(aName, std::move(aCommand)).second)
    throw std::logic_error("main-window command registered twice: " + aName.toStdString());
}

void TModuleRegistry::AddMenuCommand(const QStringList& aItems, TMenuCommand aCommand) {
  // Each item gets its own copy of the command. If a later item throws as a duplicate, the items
  // before it stay registered.
  for (const QString& item : aItems) AddCommand(item, aCommand);
}

void TModuleRegistry::AddButtonCommand(const QString& aButton, TMenuCommand aCommand) {
  AddCommand(aButton, std::move(aCommand));
}

void TModuleRegistry::AddJob(TMainFormPoint aPoint, TMainFormJob aJob) {
  if (!aJob) throw std::logic_error("a main-window job needs an action");
  FJobs[aPoint].push_back(std::move(aJob));
}

void TModuleRegistry::AddTimer(TMainFormTimer aTimer) {
  if (aTimer.Name.isEmpty() || !aTimer.Tick || aTimer.Interval <= 0)
    throw std::logic_error("a main-window timer needs a name, an interval and an action");
  for (const TMainFormTimer& t : FTimers)
    if (t.Name == aTimer.Name) throw std::logic_error("main-window timer registered twice: " + aTimer.Name.toStdString());
  FTimers.push_back(std::move(aTimer));
}

void TModuleRegistry::AddReminder(TReminderCount aReminder) {
  if (aReminder.Label.isEmpty() || !aReminder.Text) throw std::logic_error("a reminder needs a label and a text");
  for (const TReminderCount& r : FReminders)
    if (r.Label == aReminder.Label)
      throw std::logic_error("reminder label registered twice: " + aReminder.Label.toStdString());
  FReminders.push_back(std::move(aReminder));
}

void TModuleRegistry::AddBackgroundJob(TBackgroundServiceJob aJob) {
  // Either Run or Work is enough, and an interval of 0 is accepted here, while a timer's must be
  // above 0.
  if (aJob.Name.isEmpty() || (!aJob.Run && !aJob.Work) || aJob.Interval < 0)
    throw std::logic_error("a background-service job needs a name, an interval and an action");
  FBackgroundJobs.push_back(std::move(aJob));
}

void TModuleRegistry::AddBaseDataLoader(TBaseDataLoader aLoader) {
  if (!aLoader.Load) throw std::logic_error("a base-data loader needs an action");
  FLoaders.push_back(std::move(aLoader));
}

bool TModuleRegistry::HasCommand(const QString& aName) const { return FCommands.count(aName) != 0; }

bool TModuleRegistry::RunCommand(const QStringList& aNames, QWidget* aOwner, QString& aRefusal) const {
  for (const QString& name : aNames) {
    const auto it = FCommands.find(name);
    // The first registered name decides: if its command is refused, the names after it are not
    // tried.
    if (it != FCommands.end()) return Run(it->second, aOwner, aRefusal);
  }
  ShowNotAvailable();
  return false;
}

bool TModuleRegistry::Run(const TMenuCommand& aCommand, QWidget* aOwner, QString& aRefusal) {
  // A Right of 0 or less means the command is open to everyone; aRefusal then keeps whatever the
  // caller had in it.
  if (aCommand.Right > 0) {
    aRefusal.clear();
    bool granted;
    // Without a refusal text of its own the command leaves the wording to CheckPopedom, which is
    // handed aRefusal; otherwise only the right is tested and the command's own text is used.
    if (aCommand.Refusal.isEmpty()) {
      granted = CheckPopedom(UserPopedom, aCommand.Right, aRefusal);
    } else {
      granted = HasPopedomIn(UserPopedom, aCommand.Right);
      if (!granted) aRefusal = aCommand.Refusal;
    }
    if (!granted) {
      AppMessageBox(aRefusal, AppCaption, MB::ICONINFORMATION);
      return false;
    }
  }
  // A copy: the action may register or clear entries while it runs.
  const auto open = aCommand.Open;
  open(aOwner);
  // True says that the action was started, not that it achieved anything; an exception from it
  // goes on to the caller.
  return true;
}

bool TModuleRegistry::RunCommand(const QString& aName, QWidget* aOwner) const {
  // The text is dropped here, as Run has already shown it to the user.
  QString refusal;
  return RunCommand(QStringList{aName}, aOwner, refusal);
}

bool TModuleRegistry::HasJobs(TMainFormPoint aPoint) const {
  const auto it = FJobs.find(aPoint);
  return it != FJobs.end() && !it->second.empty();
}

void TModuleRegistry::RunJobs(TMainFormPoint aPoint, TMainFormContext& aContext) const {
  const auto it = FJobs.find(aPoint);
  if (it == FJobs.end()) return;
  const std::vector<TMainFormJob> jobs = it->second;  // a job may change the registry
  // The jobs run in the order they were added and share one context, so a later job sees what an
  // earlier one changed in it. An exception skips the rest.
  for (const TMainFormJob& job : jobs) job(aContext);
}

void TModuleRegistry::RunJobs(TMainFormPoint aPoint, QWidget* aOwner) const {
  TMainFormContext context;
  context.Owner = aOwner;
  RunJobs(aPoint, context);
}

std::vector<TReminderCount> TModuleRegistry::Reminders() const {
  std::vector<TReminderCount> list = FReminders;
  // The stable sort keeps entries of equal Order as they were added: A (2), B (1), C (2) become B,
  // A, C.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Order < b.Order; });
  return list;
}

std::vector<TBackgroundServiceJob> TModuleRegistry::BackgroundJobs() const {
  std::vector<TBackgroundServiceJob> list = FBackgroundJobs;
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Order < b.Order; });
  return list;
}

void TModuleRegistry::FillSlot(const char* aName, std::type_index aType, std::shared_ptr<void> aService) {
  const QString name = QString::fromLatin1(aName);
  TServiceSlotEntry& entry = FSlots[name];
  // A slot counts as filled by its service, not by its entry: the lookup above creates an empty
  // entry for a new name.
  if (entry.Service) throw std::logic_error("service slot filled twice: " + name.toStdString());
  entry = TServiceSlotEntry{name, FRegistering, aType, std::move(aService)};
}

void* TModuleRegistry::FindSlot(const char* aName, std::type_index aType) const {
  const auto it = FSlots.find(QString::fromLatin1(aName));
  if (it == FSlots.end()) return nullptr;
  // The service is kept as a void pointer, so the recorded type is the only guard against casting
  // it to the wrong class. An unfilled name gives null instead of throwing.
  if (it->second.Type != aType) throw std::logic_error(std::string("service slot of another type: ") + aName);
  // The registry keeps its share of the ownership; the caller must not delete the pointer or count
  // on it after Clear.
  return it->second.Service.get();
}

std::vector<TServiceSlotEntry> TModuleRegistry::Slots() const {
  std::vector<TServiceSlotEntry> list;
  for (const auto& [name, entry] : FSlots) list.push_back(entry);
  return list;
}

void TModuleRegistry::Register(const QString& aModule, void (*aRegistration)(TModuleRegistry&)) {
  // Restored on return and on an exception alike, so registrations may nest: if A registers B,
  // slots filled after B returns are again noted under A.
  const QString before = FRegistering;
  FRegistering = aModule;
  try {
    aRegistration(*this);
  } catch (...) {
    FRegistering = before;
    throw;
  }
  FRegistering = before;
}

// Drops the registry's hold on its services too, and the slots can then be filled anew.
void TModuleRegistry::Clear() { *this = TModuleRegistry(); }

void ShowNotAvailable() { AppMessageBox(NotAvailableText, AppCaption, MB::ICONINFORMATION); }

// For callers that must not carry on: it throws, where ShowNotAvailable shows the same text and
// returns.
void RaiseNotAvailable() { throw EWexoException(NotAvailableText); }
