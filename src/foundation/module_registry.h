// TModuleRegistry: what the modules add to the main window. Each module
// registers its entries once at start-up, from one registration function;
// the main window, the background service and the base-data download run
// them and know no module. The registry holds entries only, no business
// rules; it lives on the user-interface thread.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/service_slot.h"
#include "platform/date_time.h"
#include "platform/variant.h"

class QWidget;

// A command of a menu item, big button or reminder label, by its object
// name. Running it tests the right first (when Right is set) and refuses in
// the message box; then Open opens the command's window, given the main
// window as the owner it may use.
struct TMenuCommand {
  int Right = 0;        // the operator right tested; 0: none
  QString Refusal;      // a fixed refusal in place of the rights list's text
  std::function<void(QWidget* aOwner)> Open;
};

// The named points in the main window's life at which modules run jobs. The
// main window decides when each point is reached (its conditions on the
// parameters stay in the window); every job of the point runs, in the order
// registered.
enum class TMainFormPoint {
  Open2DCodeReader,          // creation, satisfaction cards on: the 2D-code reader
  Free2DCodeReader,          // destruction, likewise
  CreateNoticeTicker,        // creation, after the set-up
  RefreshNoticeTicker,       // the end of every heartbeat
  PaymentTerminalCheckIn,    // creation, on a checkout computer
  ApplyMenuPopedom,          // creation, menus by operator rights switched on
  CloudLogin,                // the end of the creation
  ShowImprest,               // set-up, petty cash on
  AutoDisposeSchedule,       // set-up: the automatic roster of Context.Day
  CreateBackgroundService,   // set-up: the background service window
  StartDataUpLoadLog,        // set-up, data upload on
  OpenExtensionScreens,      // set-up (Context.Reload: set up again)
  SetHQDataBaseFileName,     // set-up, upload to the head office
  StartRoomCallHint,         // set-up, room call hints on (Context.Seconds)
  CreateAwokeCheckout,       // set-up, checkout reminders on
  ToggleDestineWarning,      // set-up, reservations share the queue
  StartWeiXinDestine,        // set-up, online reservations on (Context.Seconds)
  RemoteServiceAvailable,    // set-up asks: a job sets Context.Answer
  StartCallerID,             // first shown, caller ID started automatically
  CloseCallerID,             // quitting
  EjectVisualCard,           // Ctrl+Backspace
  OpenLocalParameterDialog,  // set-up, the default depot is wrong
  // The daily jobs of the heartbeat, each when it is due.
  ClientBirthdayJob,
  WorkerBirthdayJob,
  NotComeDaysJob,
  HandOverJob,
  ClientMatureJob,
  ComplaintMessages,         // heartbeat, complaint notices on
  ReconnectStatus,           // heartbeat while the server link is lost: Context.Seconds
                             // is the attempt (1, 2, ...), 0 once the link is back
};

// What a job is told, and what an asking point answers.
struct TMainFormContext {
  QWidget* Owner = nullptr;  // the main window
  bool Reload = false;
  int Seconds = 0;
  TDateTime Day;
  bool Answer = false;
};
using TMainFormJob = std::function<void(TMainFormContext& aContext)>;

// A timer of the main window: made with the window (object name Name,
// parent the window), started with it when AutoStart, otherwise by the
// module's own jobs; each timeout runs Tick.
struct TMainFormTimer {
  QString Name;
  int Interval = 1000;  // milliseconds
  bool AutoStart = false;
  TMainFormJob Tick;
};

// A reminder label of the main window: Text answers the label's text now
// (the module asks for the count and tests the rights), empty when nothing
// is pending. The refresh goes by Order, lowest first; a label the window
// lacks is added to its column.
struct TReminderCount {
  QString Label;
  int Order = 0;
  std::function<QString()> Text;
};

// Copies of the shared lists a background pass looks names up in, made on
// the user-interface thread before the pass: display numbers of rooms and
// hand tags (also by card id), technicians' numbers by archive id, and the
// shifts.
struct TBackgroundLookups {
  std::map<QString, QString> RoomShowID, HandBrandShowID, WorkerID;
  Variant Shifts;
};

// What a job of the background service is given: its log line, the
// service's option switches by control name and the pass's time.
struct TBackgroundJobContext {
  std::function<void(const QString& aJob, const QString& aMessage)> Log;
  std::function<bool(const QString& aOption)> Option;
  TDateTime Now;
  // Counts the service's configurations ("更新服务"): a job reloads the
  // lists it keeps when it changes.
  int Configuration = 0;
  // Set while the pass runs off the user-interface thread: the job looks
  // names up here and touches no shared dataset.
  std::shared_ptr<const TBackgroundLookups> Lookups = {};
};

// A timed job of the background service, run on its pass by Order when its
// switch is on and Interval seconds have passed since it last ran. A job
// named as one of the service's own jobs ("自动退钟", "自动预结完成转结账",
// ...) takes that job's switch, interval and place in the pass, and runs
// Work when set.
struct TBackgroundServiceJob {
  QString Name;
  int Order = 0;
  int Interval = 60;             // seconds
  std::function<bool()> Enabled;  // null: always on
  std::function<void()> Run;
  std::function<void(TBackgroundJobContext& aContext)> Work = {};
};

// A step of the base-data download, after its own steps: Progress is shown
// before Load runs. A step that raises stops the download.
struct TBaseDataLoader {
  QString Progress;
  std::function<void()> Load;
};

inline const QString NotAvailableText = QStringLiteral(u"该功能暂未开放!");

// A filled service slot: its name, the module whose registration filled it
// and the service.
struct TServiceSlotEntry {
  QString Name;
  QString Filler;
  std::type_index Type = typeid(void);
  std::shared_ptr<void> Service;
};

class TModuleRegistry {
 public:
  // One command under one or more names (an item and its popup twin). A name
  // registered twice raises std::logic_error.
  void AddMenuCommand(const QStringList& aItems, TMenuCommand aCommand);
  void AddButtonCommand(const QString& aButton, TMenuCommand aCommand);
  void AddJob(TMainFormPoint aPoint, TMainFormJob aJob);
  void AddTimer(TMainFormTimer aTimer);
  void AddReminder(TReminderCount aReminder);
  void AddBackgroundJob(TBackgroundServiceJob aJob);
  void AddBaseDataLoader(TBaseDataLoader aLoader);

  // Fills slot TService (declared with WEXO_SERVICE_SLOT) with a service
  // made empty and answers it for the filler to set up; the slot remembers
  // the module being registered. A slot filled twice raises std::logic_error.
  template <class TService>
  TService& Fill() {
    auto service = std::make_shared<TService>();
    TService& ref = *service;
    FillSlot(TServiceSlotInfo<TService>::Name, typeid(TService), std::move(service));
    return ref;
  }
  template <class TService>
  TService& Fill(TService aService) {
    return Fill<TService>() = std::move(aService);
  }
  // Fills slot TService, an interface, with an object the filler keeps
  // alive (a static object of the module, a test's member).
  template <class TService>
  TService& Fill(TService* aService) {
    FillSlot(TServiceSlotInfo<TService>::Name, typeid(TService), std::shared_ptr<void>(std::shared_ptr<void>(), aService));
    return *aService;
  }
  // Fills the slot again, whoever filled it (tests).
  template <class TService>
  TService& Refill() {
    Empty<TService>();
    return Fill<TService>();
  }
  template <class TService>
  TService& Refill(TService* aService) {
    Empty<TService>();
    return Fill<TService>(aService);
  }
  template <class TService>
  void Empty() {
    FSlots.erase(QString::fromLatin1(TServiceSlotInfo<TService>::Name));
  }
  // The service of the slot, null while the slot is empty.
  template <class TService>
  TService* Find() const {
    return static_cast<TService*>(FindSlot(TServiceSlotInfo<TService>::Name, typeid(TService)));
  }
  // Every filled slot, by name.
  std::vector<TServiceSlotEntry> Slots() const;

  // Registration functions run through here, so that the slots they fill
  // know their module.
  void Register(const QString& aModule, void (*aRegistration)(TModuleRegistry&));

  bool HasCommand(const QString& aName) const;
  // Runs the command of the first of aNames that has one: the right test
  // (its refusal left in aRefusal and shown), then Open with aOwner. With no
  // command at all the operator is told NotAvailableText. False when nothing
  // was opened.
  bool RunCommand(const QStringList& aNames, QWidget* aOwner, QString& aRefusal) const;
  bool RunCommand(const QString& aName, QWidget* aOwner) const;
  // The right test and the action of one command (what RunCommand runs).
  static bool Run(const TMenuCommand& aCommand, QWidget* aOwner, QString& aRefusal);

  bool HasJobs(TMainFormPoint aPoint) const;
  void RunJobs(TMainFormPoint aPoint, TMainFormContext& aContext) const;
  void RunJobs(TMainFormPoint aPoint, QWidget* aOwner) const;

  const std::vector<TMainFormTimer>& Timers() const { return FTimers; }
  std::vector<TReminderCount> Reminders() const;            // by Order
  std::vector<TBackgroundServiceJob> BackgroundJobs() const;  // by Order
  const std::vector<TBaseDataLoader>& BaseDataLoaders() const { return FLoaders; }

  // Forgets every entry (tests).
  void Clear();

 private:
  void AddCommand(const QString& aName, TMenuCommand aCommand);
  void FillSlot(const char* aName, std::type_index aType, std::shared_ptr<void> aService);
  void* FindSlot(const char* aName, std::type_index aType) const;

  std::map<QString, TMenuCommand> FCommands;
  std::map<TMainFormPoint, std::vector<TMainFormJob>> FJobs;
  std::vector<TMainFormTimer> FTimers;
  std::vector<TReminderCount> FReminders;
  std::vector<TBackgroundServiceJob> FBackgroundJobs;
  std::vector<TBaseDataLoader> FLoaders;
  std::map<QString, TServiceSlotEntry> FSlots;
  QString FRegistering;
};

// The process-wide registry.
TModuleRegistry& ModuleRegistry();

// A module's registration function.
using TModuleRegistration = void (*)(TModuleRegistry& aRegistry);

// Tells the operator NotAvailableText: the one answer of an empty slot.
void ShowNotAvailable();
// Raises EWexoException with NotAvailableText (engine code, whose caller
// shows errors).
[[noreturn]] void RaiseNotAvailable();

// The service of slot TService in the process-wide registry, or null.
template <class TService>
TService* FindService() {
  return ModuleRegistry().Find<TService>();
}
// The service, or null after telling the operator NotAvailableText.
template <class TService>
TService* ServiceOrNotice() {
  TService* service = ModuleRegistry().Find<TService>();
  if (!service) ShowNotAvailable();
  return service;
}
// The service; an empty slot raises EWexoException(NotAvailableText).
template <class TService>
TService& RequireService() {
  TService* service = ModuleRegistry().Find<TService>();
  if (!service) RaiseNotAvailable();
  return *service;
}

// The modal step of a command: the window is made with aOwner, kept in its
// instance variable, set up and shown modally, then freed and the variable
// emptied, also when the show raises. Answers the modal result.
template <class TForm, class TSetUp>
int ShowModalForm(TForm*& aInstance, QWidget* aOwner, TSetUp&& aSetUp) {
  std::unique_ptr<TForm> form(new TForm(aOwner));
  struct TEmpty {
    TForm*& Instance;
    ~TEmpty() { Instance = nullptr; }
  } empty{aInstance};
  aInstance = form.get();
  aSetUp(*form);
  return form->exec();
}
template <class TForm>
int ShowModalForm(TForm*& aInstance, QWidget* aOwner) {
  return ShowModalForm(aInstance, aOwner, [](TForm&) {});
}
