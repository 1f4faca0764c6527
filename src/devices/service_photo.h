// TServicePhoto: the camera service that leaves a trail of snapshots behind
// the money operations. Business windows call its operations unconditionally;
// each does nothing (a refusal line in the log when MainLog is on) unless
// the service is switched on (IPCamera.ini [Device] Enable, no companion
// file missing) and the camera is online. The library's calls run on one
// worker thread in the order posted; a poll thread asks the camera's state
// every PollMilliseconds and the answer is handled on the user-interface
// thread.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/date_time.h"

class TIPCameraLibrary;

class TServicePhoto : public QObject {
  Q_OBJECT

 public:
  // Start-up: reads IPCamera.ini beside the program, checks the companion
  // files, probes the camera and creates the service when switched on.
  static void Startup();
  // Program end: frees the service and clears the server settings.
  static void Shutdown();
  static TServicePhoto* Instance();

  static bool IsEnabled();
  static bool IsOnLine();
  static bool LogEnabled();
  static void SetLogEnabled(bool aValue);
  static QString JPGDir();
  static QString Address();
  static QString Port2();
  // Saving the settings sets the three at once.
  static void SetServerSettings(const QString& aJPGDir, const QString& aAddress, const QString& aPort2);
  // "[IPCamera] <name> 未找到" for each companion file missing beside the
  // program, in checking order (the library's own list; the maker's when no
  // library can be loaded).
  static QStringList CheckCameraFiles();

  static void SendTakeOne();
  static void SendSetKeyID(const QString& aKeyID, const QString& aType);
  // The logged-in operator (LoginUserName) and CurrentShopID.
  static void SendSetUserShopID();
  static void SendEndNew(int aFlag);
  static void SendSyncFiles();
  static bool SetPreSetLocation();

  // The state poll's answer (true: reachable), on the user-interface thread.
  void StateChanged(bool aReachable);
  static int PollMilliseconds;
  // When the camera went offline (zero: not yet).
  static TDateTime OfflineSince();
  static void SetOfflineSinceForTest(TDateTime aValue);

  ~TServicePhoto() override;

 private:
  TServicePhoto();
  void Post(int aId, const QStringList& aTexts, int aValue);
  void SendStartGetState();
  void OutageAlert();
  struct TWorker;
  struct TPoll;
  std::shared_ptr<TIPCameraLibrary> FLibrary;
  std::shared_ptr<TWorker> FWorker;
  std::shared_ptr<TPoll> FPoll;
  int FAlertMinutes = 20;
};
