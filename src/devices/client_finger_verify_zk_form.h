// TClientFingerVerifyZKForm: the process-wide member-fingerprint window of
// the ZKTeco engine. It keeps a template cache of every member's prints
// (rebuilt in a background task) and serves one request at a time: a
// background member search, a modal member search, a modal verification of
// one member, or a background search in a cache another window built (its
// handle handed in; the other window turns the found record number back
// into its row).
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class TClientDataSet;
class TZKFingerEngine;

// The answer of a request (the engine's identification record).
struct TFingerVerifyResult {
  QString rtnClientID;
  // The member's stored (enciphered) password, after a re-read only.
  QString rtnPwd;
  bool rtnEngineValid = false;
  // 0 nothing yet, 1 identified, 2 cancelled, 8 ended by the program.
  int rtnModal = 0;
  bool rtnIfNoFP = false;
  // The record number found in the caller's own cache, -1 for none.
  int rtnIndex = -1;
};
using TFingerReturn = TFingerVerifyResult;
using TFingerFoundCallback = std::function<void(bool aFound, const TFingerVerifyResult& aResult)>;

inline const QString ClientFingerVerifyCaption = QStringLiteral(u"会员指纹认证");

enum class TFingerStatus { Offline, Online, Scanning, Verified, Failed };

class TClientFingerVerifyZKForm : public TBaseForm {
  Q_OBJECT

 public:
  // The instance, created on first use.
  static TClientFingerVerifyZKForm* GetInstance();
  // The instance when one exists, else nullptr.
  static TClientFingerVerifyZKForm* Instance();
  static void FreeInstance();

  // (Re)initialises the engine; pvForce cancels capture and ends the engine
  // first. Failure: caption "会员指纹认证  指纹仪连接失败" and false.
  bool LoadFingerEngine(bool pvForce);
  void EndFingerEngine();
  // Rebuilds the member cache in the background (nothing while a build
  // runs). The new cache and its template list are installed together.
  void UpdateMem();

  // Member requests, while the shop uses member fingerprints. The background
  // search answers whether this call armed it (not when the shop keeps no
  // member fingerprints or a search is armed already): only a window that
  // armed it ends it.
  static bool FindClientBackGround(TFingerFoundCallback aCallback);
  static void FindClientWith(TFingerFoundCallback aCallback, TFingerFoundCallback aCallbackOnCancel);
  static void VerifyClient(TFingerFoundCallback aCallback, const QString& pvClientID,
                           TFingerFoundCallback aCallbackOnCancel);
  // Searches the cache pvOtherFPCHandle (0: the caller failed to build it)
  // in the background on every captured finger, until ended.
  static void FindOtherBackGround(int pvOtherFPCHandle, TFingerFoundCallback aCallback);
  // When a request is armed: ends it (rtnModal 8) without its cancel call.
  static void EndFingerVerify();

  bool GetClientFingerEngineValid() const;
  bool GetFingerEngineValid() const;
  bool CheckClientHasFP() const;

  bool NotClose() const { return FNotClose; }
  bool IsLoading() const { return FIsLoading; }
  bool IfModal() const { return FIfModal; }
  bool CanCapture() const { return FCanCapture; }
  const TFingerReturn& Return() const { return FReturn; }
  unsigned FpcHandle() const { return FFpcHandle; }
  TClientDataSet* FingerPrints() const { return cdsFingerPrints.get(); }
  TFingerStatus Status() const { return FStatus; }
  TZKFingerEngine* Engine() const { return FEngine; }

 protected:
  void FormCloseQuery(bool& CanClose) override;
  void closeEvent(QCloseEvent* event) override;
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  explicit TClientFingerVerifyZKForm(QWidget* aOwner = nullptr);
  ~TClientFingerVerifyZKForm() override;
  void Captured(const QString& aFeatures);
  void IdentifyOther(const QString& aFeatures);
  void IdentifyMember(const QString& aFeatures);
  void SetStatus(TFingerStatus aStatus);
  void ShowMember();
  void Closing();
  void CancelLink();

  TZKFingerEngine* FEngine;
  TFingerReturn FReturn;
  QString FClientID;
  bool FIsLoading = false;
  bool FIfModal = true;
  bool FNotClose = false;
  bool FIsVerifying = false;
  bool FIsCheckClientTwice = true;
  bool FCanCapture = false;
  qint64 FOtherFPCHandle = 0;
  unsigned FFpcHandle = 0;
  TFingerFoundCallback FOnFind;
  TFingerFoundCallback FOnCancel;
  std::unique_ptr<TClientDataSet> cdsFingerPrints;
  std::unique_ptr<TClientDataSet> cdsClient;
  TFingerStatus FStatus = TFingerStatus::Offline;
  QLabel* lblStatus;
  QLabel* lblMember;
};
