// The workstation's member fingerprint engine over the simulated reader,
// with the shop's member fingerprints on, for as long as the object lives;
// Ready() once the engine has built its member cache.
#pragma once
#include <QTest>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "foundation/alert_window.h"
#include "foundation/system_parameter.h"

struct MemberFingerEngine {
  MemberFingerEngine() : FFingers(ShopParameter.IsUseClientFingerPrints) {
    ShopParameter.IsUseClientFingerPrints = true;
    SimulatedFingerReader()->Attach();
    TClientFingerVerifyZKForm::FreeInstance();
    Engine = TClientFingerVerifyZKForm::GetInstance();
  }
  ~MemberFingerEngine() {
    TClientFingerVerifyZKForm::FreeInstance();
    SimulatedFingerReader()->Detach();
    FreeAlert();
    ShopParameter.IsUseClientFingerPrints = FFingers;
  }
  bool Ready() {
    TClientFingerVerifyZKForm* zk = Engine;
    return zk->LoadFingerEngine(false) &&
           QTest::qWaitFor([zk] { return zk->FpcHandle() != 0 && !zk->IsLoading(); }, 20000);
  }
  TClientFingerVerifyZKForm* Engine;

 private:
  bool FFingers;
};
