// TWelcomeForm: the welcome window and the start-up sequence it runs (Init):
// local settings, connection pool, shop and workstation rights, clock,
// version report and updater check, parameters, fingerprints, login, shop
// group and base data.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QLabel;
class QProgressBar;

// What the start-up does outside the program, a slot the main window's
// module fills with the program's own (ProgramWelcomeHooks); tests fill it
// with theirs. While it is empty the start-up does the program's own.
struct TWelcomeHooks {
  // Waits (2000 ms after the pool opens, 500 ms in CopyUpdater).
  std::function<void(int aMsecs)> Pause;
  // Starts a program detached; false when it could not be started.
  std::function<bool(const QString& aProgram, const QStringList& aArguments)> StartProcess;
  // Ends the program at once (after the updater was started).
  std::function<void(int aExitCode)> ExitProgram;
};
WEXO_SERVICE_SLOT(TWelcomeHooks);
// Sleeps, starts the program detached, and ends the process at once after
// the log is shut down.
TWelcomeHooks ProgramWelcomeHooks();

// The version "update" reports for these command-line arguments (the
// program's name first): the second argument when there are exactly two,
// else the file version; each + "." + the subsidiary version. False when
// the first argument is not "update" (any case) or no version is known.
bool UpdateCommandVersion(const QStringList& aArguments, const QString& aFileVersion, int aSubsidiaryVersion,
                          QString& oVersion);

// The first four "."-separated parts of the server's version, empty with
// fewer.
QString NormalizeServerVersion(const QString& aServerVersion);
// True when both have four parts or more and one of the first four differs
// as text.
bool IsVersionDifferent(const QString& aServerVersion, const QString& aFileVersion);
// "WexoUpdate.Ini" [Option] UpdateType is "client" or "middleware".
bool IsUpdateTypeClientOrMiddleware();
// Version.ini [Ver] SystemSVersion / ShopSVersion against the parameters'
// sVersionFileName.
bool IsSystemVersionChanged();
bool IsShopVersionChanged();
// Ends every process of "WexoUpdate.exe" (name or full path, any case).
void KillProcessByExeName(const QString& aExeName);
// Replaces "WexoUpdate.exe" with "WexoUpdate1.exe" when the new copy is there.
void CopyUpdater();
// Starts the updater of that kind (0 program, 1 system data, 2 shop data)
// when it is there and ends the program; nothing when it is missing.
void RunUpdater(int aKind, const QString& aServerVersion);
void CheckForUpdate(const QString& aServerVersion);

// The shop may be used by the operator: DefaultShopList (quoted ids) holds
// it, or is empty.
bool ShopAllowedByShopList(const QString& aShopID, const QString& aShopList);

class TWelcomeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWelcomeForm(QWidget* aOwner = nullptr);
  ~TWelcomeForm() override;

  // The start-up sequence; true when the main window may be created. A
  // false answer has been told to the user (or the login was cancelled).
  bool Init();

  // The command line Init reads (QCoreApplication::arguments() by default).
  QStringList Arguments;
  // Called with each step's caption as it is shown (tests record them).
  std::function<void(const QString&)> OnStep;

  QLabel* imgMain = nullptr;
  QLabel* lblInfo = nullptr;
  QProgressBar* pbMain = nullptr;

 private:
  void ShowStep(const QString& aCaption);
  void Advance();
  bool OpenPool();
  bool CheckShop();
  void CheckUpdate();
  bool Login();
};

extern TWelcomeForm* WelcomeForm;
