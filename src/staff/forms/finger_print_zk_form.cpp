#include "staff/forms/finger_print_zk_form.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/zk_finger_engine.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "serverlink/base_dssm.h"
#include "staff/staff_settings.h"

namespace {

QString ZkText(TClientDataSet* aRows, const char* aField) {
  return aRows && aRows->Active() && !aRows->IsEmpty() ? FieldText(aRows, aField) : QString();
}

int RowCount(TClientDataSet* aRows) { return aRows && aRows->Active() ? aRows->RecordCount() : 0; }

}  // namespace

TFingerPrintZKForm::TFingerPrintZKForm(QWidget* aOwner)
    : TFingerPrinTForm(aOwner, false), FEngine(new TZKFingerEngine(this)), FStatus(TFingerStatus::Offline) {
  setObjectName(QStringLiteral("FingerPrintZKForm"));
  cbFinger = new QComboBox(this);
  cbFinger->setObjectName(QStringLiteral("cbFinger"));
  cbFinger->addItems(ZkFingerLabels());
  cbFinger->setCurrentIndex(0);
  if (auto* choices = findChild<QGridLayout*>()) {
    choices->addWidget(new QLabel(QStringLiteral(u"手指"), this), 2, 0);
    choices->addWidget(cbFinger, 2, 1);
  }
  connect(FEngine, &TZKFingerEngine::FeatureInfo, this, [this](int q) { FeatureInfo(q); });
  connect(FEngine, &TZKFingerEngine::Enrolled, this, [this](bool ok) { Enrolled(ok); });
  connect(FEngine, &TZKFingerEngine::Captured, this, [this](const QString& f) { Captured(f); });
  connect(FEngine, &TZKFingerEngine::FingerTouching, this, [this] { SetStatus(TFingerStatus::Scanning); });
  connect(FEngine, &TZKFingerEngine::FingerLeaving, this, [this] { SetStatus(TFingerStatus::Online); });

  // One sensor: the member window lets it go while this window has it.
  if (TClientFingerVerifyZKForm* member = TClientFingerVerifyZKForm::Instance()) member->EndFingerEngine();
  if (!FEngine->InitEngine()) {
    FEngine->EndEngine();
    setWindowTitle(FingerPrintCaption + QStringLiteral(u"  指纹仪连接失败"));
    FDeviceAvailable = false;
    SetStatus(TFingerStatus::Offline);
    return;
  }
  setWindowTitle(FingerPrintCaption + QStringLiteral(u"  指纹仪已连接 SensorNum:") + FEngine->SensorSN());
  FDeviceAvailable = true;
  FEngine->FPEngineVersion = QStringLiteral("9");
  SetStatus(TFingerStatus::Online);
  // The window data once the engine runs (its load rebuilds the caches); a
  // failed load disabled the commands.
  OpenWindowData();
}

TFingerPrintZKForm::~TFingerPrintZKForm() {
  FEngine->CancelEnroll();
  FEngine->CancelCapture();
  FreeCaches();
  FEngine->EndEngine();
  FIsStartedCapture = false;
  if (TClientFingerVerifyZKForm* member = TClientFingerVerifyZKForm::Instance()) member->LoadFingerEngine(true);
}

void TFingerPrintZKForm::SetStatus(TFingerStatus aStatus) {
  FStatus = aStatus;
  switch (aStatus) {
    case TFingerStatus::Offline: lblStatus->setText(QStringLiteral(u"指纹仪未连接")); break;
    case TFingerStatus::Online: lblStatus->setText(QStringLiteral(u"指纹仪已连接")); break;
    case TFingerStatus::Scanning: lblStatus->setText(QStringLiteral(u"正在扫描...")); break;
    case TFingerStatus::Verified: lblStatus->setText(QStringLiteral(u"认证成功")); break;
    case TFingerStatus::Failed: lblStatus->setText(QStringLiteral(u"认证失败")); break;
  }
}

void TFingerPrintZKForm::LoadData() {
  TFingerPrinTForm::LoadData();
  if (FDeviceAvailable) RebuildCaches();
}

void TFingerPrintZKForm::FreeCaches() {
  for (int* handle : {&FUserCache, &FWorkerCache}) {
    if (*handle) TZKFingerEngine::FreeFPCacheDB(*handle);
    *handle = 0;
  }
}

// Operators' and workers' templates under their record numbers in the
// shared datasets.
void TFingerPrintZKForm::RebuildCaches() {
  LoadFingerPrintsData();
  FreeCaches();
  FUserCache = TZKFingerEngine::CreateFPCacheDB();
  FWorkerCache = TZKFingerEngine::CreateFPCacheDB();
  if (BaseDSSM)
    for (auto [rows, handle] : {std::pair{BaseDSSM->cdsFingerPrintsUser, FUserCache}, std::pair{BaseDSSM->cdsFingerPrintsWorker, FWorkerCache}}) {
      if (!rows || !rows->Active()) continue;
      for (rows->First(); !rows->Eof(); rows->Next())
        TZKFingerEngine::AddRegTemplateStrToFPCacheDB(handle, rows->RecNo(), ZkText(rows, "F_FINGERPRINT"));
    }
  if (!FIsStartedCapture) {
    FEngine->CancelCapture();
    FEngine->BeginCapture();
    FIsStartedCapture = true;
  }
}

void TFingerPrintZKForm::Enrol() {
  if (!FDeviceAvailable) return;
  if (btnEnroll->text() == ZkCancelEnrollText) {
    if (FEngine->IsRegister()) FEngine->CancelEnroll();
    Log(QStringLiteral(u"取消注册指纹"));
    btnEnroll->setText(ZkEnrollText);
    return;
  }
  const QString label = cbFinger->currentText().trimmed();
  if (label.isEmpty()) {
    AppMessageBox(QStringLiteral(u"请选择一个手指"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const bool worker = WorkerType();
  const QString identity = worker ? cbWorker->currentData().toString() : cbUser->currentData().toString();
  if (identity.isEmpty()) {
    AppMessageBox(worker ? QStringLiteral(u"请选择一名员工!") : QStringLiteral(u"请选择一个操作员!"), AppCaption,
                  MB::ICONINFORMATION);
    return;
  }
  if (HasPrint(identity, worker ? FingerKindWorker : FingerKindUser, label)) {
    AppMessageBox(QStringLiteral(u"已存在指纹[") + label + u']', AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!worker && !CheckOperatorPassword()) return;
  Log(QStringLiteral(u"开始注册指纹:") + label);
  FEngine->CancelEnroll();
  FEngine->EnrollCount = 3;
  FEngine->BeginEnroll();
  Log(QStringLiteral(u"请按手指:") + label);
  btnEnroll->setText(ZkCancelEnrollText);
}

void TFingerPrintZKForm::FeatureInfo(int aQuality) {
  Log(ZkFeatureText(FEngine->IsRegister(), FEngine->EnrollIndex(), aQuality, FEngine->LastQuality()));
}

void TFingerPrintZKForm::Enrolled(bool aSuccess) {
  if (!aSuccess) return;
  btnEnroll->setText(ZkEnrollText);
  const bool worker = WorkerType();
  const QString identity = worker ? cbWorker->currentData().toString() : cbUser->currentData().toString();
  if (identity.isEmpty()) {
    Log(QStringLiteral(u"身份ID为空"));
    return;
  }
  StorePrint(identity, worker ? FingerKindWorker : FingerKindUser, cbFinger->currentText(), FEngine->GetTemplateAsString());
  FingerModel->Refresh();
}

// The operators' cache first; a worker only when no operator matches.
void TFingerPrintZKForm::Captured(const QString& aFeatures) {
  QElapsedTimer clock;
  clock.start();
  TClientDataSet* users = BaseDSSM ? BaseDSSM->cdsFingerPrintsUser : nullptr;
  TClientDataSet* workers = BaseDSSM ? BaseDSSM->cdsFingerPrintsWorker : nullptr;
  pbCompare->setRange(0, std::max(1, RowCount(users) + RowCount(workers)));
  QString who;
  bool found = false;
  if (const int rec = TZKFingerEngine::IdentificationInFPCacheDB(FUserCache, aFeatures); rec > 0 && RowCount(users) >= rec) {
    users->SetRecNo(rec);
    const QString name = ZkText(users, "F_IDENTITYID");
    if (cdsUser->Active() && cdsUser->Locate(QStringLiteral("F_USERNAME"), Variant(name))) who = ZkText(cdsUser.get(), "F_USERNAME");
    found = true;
  } else if (const int rec2 = TZKFingerEngine::IdentificationInFPCacheDB(FWorkerCache, aFeatures);
             rec2 > 0 && RowCount(workers) >= rec2) {
    workers->SetRecNo(rec2);
    who = WorkerName(ZkText(workers, "F_IDENTITYID"));
    found = true;
  }
  if (found) {
    Log(QStringLiteral(u"认证成功,耗时:%1ms  您好!  %2").arg(clock.elapsed()).arg(who));
    SetStatus(TFingerStatus::Verified);
  } else {
    Log(QStringLiteral(u"认证失败"));
    SetStatus(TFingerStatus::Failed);
  }
  pbCompare->setValue(pbCompare->maximum());
  pbCompare->setValue(pbCompare->minimum());
}
