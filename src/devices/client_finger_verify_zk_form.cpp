#include "devices/client_finger_verify_zk_form.h"

#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"

namespace {
TClientFingerVerifyZKForm* TheInstance = nullptr;
}  // namespace

TClientFingerVerifyZKForm* TClientFingerVerifyZKForm::GetInstance() {
  if (TheInstance == nullptr) TheInstance = new TClientFingerVerifyZKForm();
  return TheInstance;
}

TClientFingerVerifyZKForm* TClientFingerVerifyZKForm::Instance() { return TheInstance; }

void TClientFingerVerifyZKForm::FreeInstance() { delete TheInstance; }

TClientFingerVerifyZKForm::TClientFingerVerifyZKForm(QWidget* aOwner)
    : TBaseForm(aOwner), FEngine(new TZKFingerEngine(this)) {
  setObjectName(QStringLiteral("ClientFingerVerifyZKForm"));
  setWindowTitle(ClientFingerVerifyCaption);
  connect(FEngine, &TZKFingerEngine::Captured, this, &TClientFingerVerifyZKForm::Identify);
}

TClientFingerVerifyZKForm::~TClientFingerVerifyZKForm() {
  FEngine->EndEngine();
  if (TheInstance == this) TheInstance = nullptr;
}

bool TClientFingerVerifyZKForm::LoadFingerEngine(bool pvForce) {
  if (pvForce) FEngine->EndEngine();
  if (!FEngine->Active() && !FEngine->InitEngine()) {
    setWindowTitle(ClientFingerVerifyCaption + QStringLiteral(u"  指纹仪连接失败"));
    return false;
  }
  setWindowTitle(ClientFingerVerifyCaption +
                 QStringLiteral(u"  已连接指纹仪:%1").arg(FEngine->SensorCount()));
  FEngine->BeginCapture();
  return true;
}

void TClientFingerVerifyZKForm::FindOtherBackGround(int pvOtherFPCHandle, TFingerFoundCallback aCallback) {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || form->FNotClose) return;
  if (!form->FEngine->Active()) {
    Alert()->Show(ClientFingerVerifyCaption, QStringLiteral(u"初始化指纹引擎失败"));
    return;
  }
  form->FOtherFPCHandle = pvOtherFPCHandle;
  form->FCallback = std::move(aCallback);
  form->FNotClose = true;
  form->FEngine->BeginCapture();
  Alert()->Show(ClientFingerVerifyCaption, QStringLiteral(u"您可以按指纹咯O(∩_∩)O~"));
}

void TClientFingerVerifyZKForm::EndFingerVerify() {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || !form->FNotClose) return;
  form->FNotClose = false;
  form->FOtherFPCHandle = 0;
  form->FCallback = nullptr;
  form->close();
}

void TClientFingerVerifyZKForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (FNotClose) CanClose = false;
}

void TClientFingerVerifyZKForm::Identify(const QString& aFeatures) {
  if (!FNotClose || !FCallback) return;
  TFingerVerifyResult result;
  if (FOtherFPCHandle != 0)
    result.rtnIndex = TZKFingerEngine::IdentificationInFPCacheDB(FOtherFPCHandle, aFeatures);
  // The callback may end the search; it runs on a copy.
  const TFingerFoundCallback callback = FCallback;
  callback(result.rtnIndex >= 0, result);
}
