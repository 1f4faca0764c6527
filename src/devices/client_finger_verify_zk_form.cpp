#include "devices/client_finger_verify_zk_form.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <mutex>

#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/finger_plate_rule_client.h"

namespace {

TClientFingerVerifyZKForm* TheInstance = nullptr;

void Notice(const QString& aText) { Alert()->Show(ClientFingerVerifyCaption, aText); }

// A cache build's result: the new cache and the list it was built from,
// handed over together.
struct TMemberCache {
  std::mutex Lock;
  int Handle = 0;
  Variant Packet;
};

QString StatusText(TFingerStatus aStatus) {
  switch (aStatus) {
    case TFingerStatus::Offline: return QStringLiteral(u"指纹仪未连接");
    case TFingerStatus::Online: return QStringLiteral(u"请按手指");
    case TFingerStatus::Scanning: return QStringLiteral(u"正在扫描...");
    case TFingerStatus::Verified: return QStringLiteral(u"认证成功");
    case TFingerStatus::Failed: return QStringLiteral(u"认证失败");
  }
  return QString();
}

// The status picture: a finger's print in the state's colour, with a tick
// once verified and a cross once refused; grey and struck through offline.
QPixmap StatusPicture(TFingerStatus aStatus) {
  QColor colour;
  switch (aStatus) {
    case TFingerStatus::Offline: colour = QColor(0x90, 0x90, 0x90); break;
    case TFingerStatus::Online: colour = QColor(0x1e, 0x6f, 0xc8); break;
    case TFingerStatus::Scanning: colour = QColor(0xe0, 0x8a, 0x00); break;
    case TFingerStatus::Verified: colour = QColor(0x1f, 0x9d, 0x3a); break;
    case TFingerStatus::Failed: colour = QColor(0xd0, 0x24, 0x24); break;
  }
  QPixmap picture(96, 96);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The ridges: nested arcs opening downwards.
  for (int i = 0; i < 5; ++i) {
    const int r = 8 + i * 7;
    const QRectF box(48 - r, 44 - r, 2 * r, 2 * r * 1.25);
    p.drawArc(box, 0, 180 * 16);
    p.drawLine(QPointF(48 - r, 44 - r + r * 1.25), QPointF(48 - r, 44 - r + r * 1.25 + i * 4));
    p.drawLine(QPointF(48 + r, 44 - r + r * 1.25), QPointF(48 + r, 44 - r + r * 1.25 + i * 3));
  }
  if (aStatus == TFingerStatus::Scanning) {
    p.setPen(QPen(colour, 3));
    p.drawLine(8, 58, 88, 58);
  } else if (aStatus == TFingerStatus::Verified || aStatus == TFingerStatus::Failed ||
             aStatus == TFingerStatus::Offline) {
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(aStatus == TFingerStatus::Offline ? QColor(0x60, 0x60, 0x60) : colour);
    p.drawEllipse(QRectF(58, 58, 34, 34));
    if (aStatus == TFingerStatus::Verified) {
      p.drawPolyline(QPolygonF({QPointF(66, 75), QPointF(73, 83), QPointF(85, 67)}));
    } else {
      p.drawLine(QPointF(67, 67), QPointF(83, 83));
      p.drawLine(QPointF(83, 67), QPointF(67, 83));
    }
  }
  return picture;
}


}  // namespace

TClientFingerVerifyZKForm* TClientFingerVerifyZKForm::GetInstance() {
  if (TheInstance == nullptr) TheInstance = new TClientFingerVerifyZKForm();
  return TheInstance;
}

TClientFingerVerifyZKForm* TClientFingerVerifyZKForm::Instance() { return TheInstance; }

void TClientFingerVerifyZKForm::FreeInstance() { delete TheInstance; }

TClientFingerVerifyZKForm::TClientFingerVerifyZKForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FEngine(new TZKFingerEngine(this)),
      cdsFingerPrints(std::make_unique<TClientDataSet>(QStringLiteral("cdsFingerPrints"))),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))) {
  setObjectName(QStringLiteral("ClientFingerVerifyZKForm"));
  setWindowTitle(ClientFingerVerifyCaption);
  resize(420, 300);
  auto* layout = new QVBoxLayout(this);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->setMinimumHeight(120);
  lblMember = new QLabel(this);
  lblMember->setObjectName(QStringLiteral("lblMember"));
  auto* cancel = new QLabel(QStringLiteral(u"<a href=\"#\">取消</a>"), this);
  cancel->setObjectName(QStringLiteral("lblCancel"));
  cancel->setAlignment(Qt::AlignRight);
  layout->addWidget(lblStatus, 1);
  layout->addWidget(lblMember);
  layout->addWidget(cancel);
  connect(cancel, &QLabel::linkActivated, this, [this] { CancelLink(); });
  connect(FEngine, &TZKFingerEngine::Captured, this, &TClientFingerVerifyZKForm::Captured);
  connect(FEngine, &TZKFingerEngine::FingerTouching, this, [this] { SetStatus(TFingerStatus::Scanning); });
  connect(FEngine, &TZKFingerEngine::FingerLeaving, this, [this] { SetStatus(TFingerStatus::Online); });
  SetStatus(TFingerStatus::Offline);
  ShowMember();
  UpdateMem();
}

TClientFingerVerifyZKForm::~TClientFingerVerifyZKForm() {
  // A build still running is waited for; its cache is then dropped.
  if (TBackgroundTask* task = BaseTask()) delete task;
  EndFingerEngine();
  if (FFpcHandle != 0) TZKFingerEngine::FreeFPCacheDB(int(FFpcHandle));
  if (TheInstance == this) TheInstance = nullptr;
}

void TClientFingerVerifyZKForm::SetStatus(TFingerStatus aStatus) {
  FStatus = aStatus;
  lblStatus->setPixmap(StatusPicture(aStatus));
  lblStatus->setToolTip(StatusText(aStatus));
  lblStatus->setAccessibleDescription(StatusText(aStatus));
}

void TClientFingerVerifyZKForm::ShowMember() {
  const bool any = cdsClient->Active() && !cdsClient->IsEmpty();
  auto value = [&](const char* field) { return any ? FieldText(cdsClient.get(), field) : QString(); };
  lblMember->setText(QStringLiteral(u"卡号: %1\n姓名: %2\n性别: %3\n店号: %4\n卡类型: %5\n可消费金额: %6")
                         .arg(value("F_ID"), value("F_NAME"), value("F_SEX"), value("F_SHOPID"),
                              value("F_CardTypeName"), value("F_CANCOSTMONEY")));
}

bool TClientFingerVerifyZKForm::LoadFingerEngine(bool pvForce) {
  if (pvForce) {
    Notice(QStringLiteral(u"正在重新初始化指纹引擎..."));
    FEngine->CancelCapture();
    FEngine->EndEngine();
  }
  FReturn.rtnModal = 0;
  if (!FEngine->Active() && !FEngine->InitEngine()) {
    FEngine->EndEngine();
    setWindowTitle(ClientFingerVerifyCaption + QStringLiteral(u"  指纹仪连接失败"));
    SetStatus(TFingerStatus::Offline);
    return false;
  }
  setWindowTitle(ClientFingerVerifyCaption + QStringLiteral(u"  指纹仪已连接 SensorNum:") + FEngine->SensorSN());
  FEngine->BeginCapture();
  SetStatus(TFingerStatus::Online);
  return true;
}

void TClientFingerVerifyZKForm::EndFingerEngine() {
  FEngine->CancelCapture();
  FEngine->EndEngine();
}

void TClientFingerVerifyZKForm::UpdateMem() {
  if (FIsLoading) return;
  if (BaseTask() != nullptr) {
    // The last load has installed its cache and is only ending: the
    // rebuild asked for now starts once it has ended, instead of being lost.
    QTimer::singleShot(10, this, [this] { UpdateMem(); });
    return;
  }
  Notice(QStringLiteral(u"正在缓存指纹..."));
  auto result = std::make_shared<TMemberCache>();
  TBackgroundTask* task = TBackgroundTask::Run(this, QStringLiteral("LoadToMem"), [result](TTaskContext& aTask) {
    aTask.Comm(998, QStringLiteral("START"));
    try {
      const Variant packet = TFingerPlateRuleClient().GetClientFingerData(QString());
      TClientDataSet rows(QStringLiteral("cdsLoad"));
      FillCdsData(&rows, packet);
      const int handle = TZKFingerEngine::CreateFPCacheDB();
      int recNo = 0;
      for (rows.First(); !rows.Eof(); rows.Next())
        TZKFingerEngine::AddRegTemplateStrToFPCacheDB(handle, ++recNo, FieldText(&rows, "F_FINGERPRINT"));
      {
        std::lock_guard g(result->Lock);
        result->Handle = handle;
        result->Packet = packet;
      }
      aTask.Comm(155, QVariant::fromValue(std::shared_ptr<void>(result)));
    } catch (const std::exception& e) {
      aTask.Comm(999, QStringLiteral("TClientFingerVerifyZKForm.LoadToMem EXCEPTION:") + QString::fromUtf8(e.what()));
    }
  });
  connect(task, &TBackgroundTask::Finished, task, &QObject::deleteLater);
  connect(task, &TBackgroundTask::Failed, task, &QObject::deleteLater);
  SetBaseTask(task);
}

void TClientFingerVerifyZKForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID == 998) {
    FIsLoading = true;
    Notice(QStringLiteral(u"正在加载会员指纹数据......"));
  } else if (aMsgID == 155) {
    // The cache and its list change together; the old cache goes only now,
    // on this thread, where every search runs.
    auto result = std::static_pointer_cast<TMemberCache>(aData.value<std::shared_ptr<void>>());
    std::lock_guard g(result->Lock);
    const unsigned old = FFpcHandle;
    FFpcHandle = unsigned(result->Handle);
    FillCdsData(cdsFingerPrints.get(), result->Packet);
    FIsLoading = false;
    if (old != 0 && old != FFpcHandle) TZKFingerEngine::FreeFPCacheDB(int(old));
    Notice(QStringLiteral(u"会员指纹缓存完毕"));
  } else if (aMsgID == 999) {
    // Logged by the base; the old cache and list stay in use.
    FIsLoading = false;
  }
}

bool TClientFingerVerifyZKForm::GetClientFingerEngineValid() const {
  return FFpcHandle != 0 && cdsFingerPrints->Active() && FEngine->EngineValid();
}

bool TClientFingerVerifyZKForm::GetFingerEngineValid() const { return FEngine->EngineValid(); }

bool TClientFingerVerifyZKForm::CheckClientHasFP() const {
  if (!cdsFingerPrints->Active() || cdsFingerPrints->IsEmpty()) return false;
  const int keep = cdsFingerPrints->RecNo();
  bool found = false;
  for (cdsFingerPrints->First(); !cdsFingerPrints->Eof() && !found; cdsFingerPrints->Next())
    found = FieldText(cdsFingerPrints.get(), "F_CLIENTID") == FClientID;
  cdsFingerPrints->SetRecNo(keep);
  return found;
}

bool TClientFingerVerifyZKForm::FindClientBackGround(TFingerFoundCallback aCallback) {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || !ShopParameter.IsUseClientFingerPrints || form->FNotClose) return false;
  form->FReturn.rtnModal = 0;
  form->FIfModal = false;
  form->FCanCapture = true;
  form->FOnFind = std::move(aCallback);
  form->FIsCheckClientTwice = false;
  form->FNotClose = true;
  if (form->GetClientFingerEngineValid()) Notice(QStringLiteral(u"您可以按会员指纹查找会员哟O(∩_∩)O~"));
  return true;
}

void TClientFingerVerifyZKForm::FindClientWith(TFingerFoundCallback aCallback, TFingerFoundCallback aCallbackOnCancel) {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || !ShopParameter.IsUseClientFingerPrints || form->FNotClose) return;
  form->FReturn.rtnModal = 0;
  form->FNotClose = true;
  form->FOnCancel = std::move(aCallbackOnCancel);
  form->FIsCheckClientTwice = false;
  form->FIfModal = false;
  form->FCanCapture = true;
  form->FOnFind = aCallback;
  if (form->GetClientFingerEngineValid()) {
    Notice(QStringLiteral(u"您可以按会员指纹查找会员哟O(∩_∩)O~"));
    if (form->exec() == QDialog::Accepted && aCallback) aCallback(true, form->FReturn);
    return;
  }
  TFingerReturn none;
  if (aCallback) aCallback(false, none);
  EndFingerVerify();
  Notice(QStringLiteral(u"初始化指纹引擎失败"));
}

void TClientFingerVerifyZKForm::VerifyClient(TFingerFoundCallback aCallback, const QString& pvClientID,
                                             TFingerFoundCallback aCallbackOnCancel) {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || !ShopParameter.IsUseClientFingerPrints) return;
  form->FClientID = pvClientID;
  if (!form->CheckClientHasFP()) {
    TFingerReturn none;
    none.rtnClientID = pvClientID;
    none.rtnIfNoFP = true;
    form->FClientID.clear();
    if (aCallback) aCallback(false, none);
    return;
  }
  // A new request starts unanswered (an earlier success would hide its cancel).
  form->FReturn.rtnModal = 0;
  form->FCanCapture = true;
  form->FNotClose = true;
  form->FOnCancel = std::move(aCallbackOnCancel);
  if (form->GetClientFingerEngineValid()) {
    if (form->exec() == QDialog::Accepted && aCallback) aCallback(true, form->FReturn);
    return;
  }
  form->FNotClose = false;
  form->FCanCapture = false;
  form->FClientID.clear();
  form->FOnCancel = nullptr;
  if (aCallback) aCallback(false, TFingerReturn());
}

void TClientFingerVerifyZKForm::FindOtherBackGround(int pvOtherFPCHandle, TFingerFoundCallback aCallback) {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || form->FNotClose) return;
  if (!form->GetFingerEngineValid()) {
    Notice(QStringLiteral(u"初始化指纹引擎失败"));
    return;
  }
  form->FReturn.rtnModal = 0;
  form->FOtherFPCHandle = pvOtherFPCHandle == 0 ? -1 : pvOtherFPCHandle;
  form->FCanCapture = true;
  form->FNotClose = true;
  form->FIfModal = false;
  form->FOnFind = std::move(aCallback);
  form->FEngine->BeginCapture();
  Notice(QStringLiteral(u"您可以按指纹咯O(∩_∩)O~"));
}

void TClientFingerVerifyZKForm::EndFingerVerify() {
  TClientFingerVerifyZKForm* form = TheInstance;
  if (form == nullptr || !form->FNotClose) return;
  form->FReturn.rtnModal = 8;
  form->FNotClose = false;
  form->close();
}

void TClientFingerVerifyZKForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  // A background search stays until it ends.
  if (FNotClose && !isVisible()) CanClose = false;
  if (CanClose) Closing();
}

void TClientFingerVerifyZKForm::closeEvent(QCloseEvent* event) {
  if (!isVisible()) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
      event->ignore();
      return;
    }
  }
  TBaseForm::closeEvent(event);
}

void TClientFingerVerifyZKForm::Closing() {
  if (FReturn.rtnModal == 0) {
    Notice(QStringLiteral(u"取消了指纹认证"));
    FCanCapture = false;
    FNotClose = false;
    FReturn.rtnModal = 2;
    if (FOnCancel) {
      const TFingerFoundCallback cancel = FOnCancel;
      FOnCancel = nullptr;
      cancel(true, FReturn);
    }
  }
  FIsCheckClientTwice = true;
  FNotClose = false;
  FIfModal = true;
  FClientID.clear();
  FOtherFPCHandle = 0;
  FOnCancel = nullptr;
  FOnFind = nullptr;
  FCanCapture = false;
  cdsClient->Close();
  ShowMember();
}

void TClientFingerVerifyZKForm::CancelLink() {
  FReturn.rtnModal = 2;
  Notice(QStringLiteral(u"取消了指纹认证"));
  if (FOnCancel) {
    const TFingerFoundCallback cancel = FOnCancel;
    FOnCancel = nullptr;
    cancel(true, FReturn);
  }
  FNotClose = false;
  reject();
}

void TClientFingerVerifyZKForm::Captured(const QString& aFeatures) {
  if (!FCanCapture || FIsLoading || FIsVerifying) return;
  FIsVerifying = true;
  FReturn.rtnClientID.clear();
  FReturn.rtnPwd.clear();
  FReturn.rtnEngineValid = GetClientFingerEngineValid();
  FReturn.rtnIndex = -1;
  if (FOtherFPCHandle == -1)
    Notice(QStringLiteral(u"指纹缓存失败"));
  else if (!aFeatures.isEmpty() && FOtherFPCHandle > 0)
    IdentifyOther(aFeatures);
  else if (!aFeatures.isEmpty() && cdsFingerPrints->Active() && !cdsFingerPrints->IsEmpty())
    IdentifyMember(aFeatures);
  FIsVerifying = false;
}

void TClientFingerVerifyZKForm::IdentifyOther(const QString& aFeatures) {
  QElapsedTimer clock;
  clock.start();
  const int id = TZKFingerEngine::IdentificationInFPCacheDB(int(FOtherFPCHandle), aFeatures);
  const TFingerFoundCallback find = FOnFind;
  if (id < 0) {
    Notice(QStringLiteral(u"指纹认证失败"));
    if (find) find(false, FReturn);
    return;
  }
  FReturn.rtnEngineValid = GetFingerEngineValid();
  FReturn.rtnModal = 1;
  FReturn.rtnIndex = id;
  Notice(QStringLiteral(u"指纹认证成功 本次耗时:%1毫秒").arg(clock.elapsed()));
  if (find) find(true, FReturn);
}

void TClientFingerVerifyZKForm::IdentifyMember(const QString& aFeatures) {
  if (FFpcHandle == 0) {
    AppMessageBox(QStringLiteral(u"高速匹配缓冲未完成建立或创建失败, 请重启后重试!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const bool modal = FIfModal;
  if (!modal) Notice(QStringLiteral(u"正在认证指纹...."));
  QElapsedTimer clock;
  clock.start();
  const int id = TZKFingerEngine::IdentificationInFPCacheDB(int(FFpcHandle), aFeatures);
  QString member;
  if (id > 0 && id <= cdsFingerPrints->RecordCount()) {
    cdsFingerPrints->SetRecNo(id);
    member = FieldText(cdsFingerPrints.get(), "F_CLIENTID");
  }
  const qint64 elapsed = clock.elapsed();
  if (member.isEmpty() || (!FClientID.isEmpty() && FClientID != member)) {
    if (modal) {
      SetStatus(TFingerStatus::Failed);
    } else {
      Notice(QStringLiteral(u"指纹认证失败"));
      if (const TFingerFoundCallback find = FOnFind) find(false, FReturn);
    }
    return;
  }
  if (FIsCheckClientTwice) {
    FillCdsData(cdsClient.get(), TClientRuleClient().GetByID(member));
    if (cdsClient->Active() && cdsClient->RecordCount() == 1) FReturn.rtnPwd = FieldText(cdsClient.get(), "F_PASSWORD");
    ShowMember();
  }
  if (modal) SetStatus(TFingerStatus::Verified);
  FReturn.rtnClientID = member;
  FReturn.rtnEngineValid = GetClientFingerEngineValid();
  FReturn.rtnModal = 1;
  Notice(QStringLiteral(u"指纹认证成功 本次耗时:%1毫秒").arg(elapsed));
  if (modal) {
    accept();
    return;
  }
  const TFingerFoundCallback find = FOnFind;
  if (find) find(true, FReturn);
  FNotClose = false;
  close();
}
