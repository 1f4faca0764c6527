// TClientFingerVerifyZKForm: the process-wide member-fingerprint window of
// the ZKTeco engine. Whichever window needs it first creates it; the program
// entry frees it at exit. Other windows let it search their template cache
// in the background (FindOtherBackGround) while it is held open.
#pragma once
#include <QString>
#include <functional>

#include "foundation/base_form.h"

class TZKFingerEngine;

// One identification: rtnIndex is the matched record number of the
// searched cache, -1 for none.
struct TFingerVerifyResult {
  int rtnIndex = -1;
};
using TFingerFoundCallback = std::function<void(bool aFound, const TFingerVerifyResult& aResult)>;

inline const QString ClientFingerVerifyCaption = QStringLiteral(u"会员指纹认证");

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

  // When the window exists and is not held open: searches the cache
  // pvOtherFPCHandle (0: none) in the background on every captured finger,
  // holds itself open, and alerts whether the engine is ready.
  static void FindOtherBackGround(int pvOtherFPCHandle, TFingerFoundCallback aCallback);
  // When held open: ends the background search and closes the window.
  static void EndFingerVerify();

  bool NotClose() const { return FNotClose; }
  TZKFingerEngine* Engine() const { return FEngine; }

 protected:
  void FormCloseQuery(bool& CanClose) override;

 private:
  explicit TClientFingerVerifyZKForm(QWidget* aOwner = nullptr);
  ~TClientFingerVerifyZKForm() override;
  void Identify(const QString& aFeatures);

  TZKFingerEngine* FEngine;
  bool FNotClose = false;
  int FOtherFPCHandle = 0;
  TFingerFoundCallback FCallback;
};
