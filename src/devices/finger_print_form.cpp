#include "devices/finger_print_form.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

#include "devices/dp_finger_print_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/data_set_swap.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"
#include "proxies/members/finger_plate_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

constexpr int FingerPlateIDKind = 148;

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}


void FillChoice(QComboBox* aBox, TClientDataSet* aRows, const char* aKey, const QStringList& aShown) {
  const QString keep = aBox->currentData().toString();
  aBox->clear();
  if (!aRows->Active()) return;
  for (aRows->First(); !aRows->Eof(); aRows->Next()) {
    QStringList parts;
    for (const QString& f : aShown) parts << FieldText(aRows, f.toLatin1().constData());
    aBox->addItem(parts.join(QStringLiteral("  ")), FieldText(aRows, aKey));
  }
  aBox->setCurrentIndex(std::max(0, aBox->findData(keep)));
}

}  // namespace

void TFingerPrinTForm::LoadFingerPrintsData() {
  if (BaseDSSM == nullptr) return;
  SwapThrough<TFingerPlateRuleClient>([](TFingerPlateRuleClient& client, TDataSetSwap& swap) {
    swap.Set(BaseDSSM->cdsFingerPrintsWorker, client.GetLocalAll(FingerKindWorker, CurrentShopID));
    swap.Set(BaseDSSM->cdsFingerPrintsUser, client.GetLocalAll(FingerKindUser, CurrentShopID));
  });
}

TFingerPrinTForm::TFingerPrinTForm(QWidget* aOwner) : TFingerPrinTForm(aOwner, true) {}

TFingerPrinTForm::TFingerPrinTForm(QWidget* aOwner, bool aWithReader)
    : TBaseForm(aOwner),
      cdsFingerPrint(std::make_unique<TClientDataSet>(QStringLiteral("cdsFingerPrint"))),
      cdsUser(std::make_unique<TClientDataSet>(QStringLiteral("cdsUser"))),
      cdsWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {
  setObjectName(QStringLiteral("FingerPrinTForm"));
  setWindowTitle(FingerPrintCaption);
  SetOriginCaption(FingerPrintCaption);
  resize(900, 600);
  // The operator's name and the worker's number and name of each row,
  // beside its type.
  cdsFingerPrint->AddField(QStringLiteral("F_TYPE"), ftString, 10);
  cdsFingerPrint->AddLookupField(QStringLiteral("F_UserID"), ftString, 20, QStringLiteral("F_IDENTITYID"), cdsUser.get(),
                                 QStringLiteral("F_USERNAME"), QStringLiteral("F_USERNAME"));
  cdsFingerPrint->AddLookupField(QStringLiteral("F_WORKERID"), ftString, 20, QStringLiteral("F_IDENTITYID"),
                                 cdsWorker.get(), QStringLiteral("F_ARCHIVESID"), QStringLiteral("F_ID"));
  cdsFingerPrint->AddLookupField(QStringLiteral("F_WORKERNAME"), ftString, 50, QStringLiteral("F_IDENTITYID"),
                                 cdsWorker.get(), QStringLiteral("F_ARCHIVESID"), QStringLiteral("F_NAME"));
  FingerModel = new TDataSetModel(cdsFingerPrint.get(), this);
  FingerModel->SetReadOnly(true);

  auto* top = new QVBoxLayout(this);
  auto* choices = new QGridLayout;
  cbType = new QComboBox(this);
  cbType->setObjectName(QStringLiteral("cbType"));
  cbType->addItems({FingerKindUser, QStringLiteral(u"员工授权")});
  cbUser = new QComboBox(this);
  cbUser->setObjectName(QStringLiteral("cbUser"));
  cbWorker = new QComboBox(this);
  cbWorker->setObjectName(QStringLiteral("cbWorker"));
  cbWorker->setEnabled(false);
  cbShop = new QComboBox(this);
  cbShop->setObjectName(QStringLiteral("cbShop"));
  choices->addWidget(new QLabel(QStringLiteral(u"类型"), this), 0, 0);
  choices->addWidget(cbType, 0, 1);
  choices->addWidget(new QLabel(QStringLiteral(u"操作员"), this), 0, 2);
  choices->addWidget(cbUser, 0, 3);
  choices->addWidget(new QLabel(QStringLiteral(u"员工"), this), 1, 0);
  choices->addWidget(cbWorker, 1, 1);
  choices->addWidget(new QLabel(QStringLiteral(u"店号(设置为空所有店可用)"), this), 1, 2);
  choices->addWidget(cbShop, 1, 3);
  top->addLayout(choices);
  auto* buttons = new QHBoxLayout;
  btnEnroll = Button("btnEnroll", QStringLiteral(u"录入指纹"), this);
  btnDelete = Button("btnDelete", QStringLiteral(u"删除指纹"), this);
  btnSave = Button("btnSave", QStringLiteral(u"保存"), this);
  btnRefresh = Button("btnRefresh", QStringLiteral(u"刷新"), this);
  btnDownload = Button("btnDownload", QStringLiteral(u"下载数据"), this);
  btnClose = Button("btnClose", QStringLiteral(u"关闭"), this);
  for (QPushButton* b : {btnEnroll, btnDelete, btnSave, btnRefresh, btnDownload, btnClose}) buttons->addWidget(b);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  buttons->addWidget(lblStatus, 1);
  top->addLayout(buttons);
  gridFinger = new QTableView(this);
  gridFinger->setObjectName(QStringLiteral("gridFinger"));
  gridFinger->setModel(FingerModel);
  gridFinger->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(gridFinger, FingerModel);
  top->addWidget(gridFinger, 1);
  pbCompare = new QProgressBar(this);
  pbCompare->setObjectName(QStringLiteral("pbCompare"));
  pbCompare->setValue(0);
  top->addWidget(pbCompare);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setMaximumHeight(120);
  top->addWidget(memLog);

  connect(btnEnroll, &QPushButton::clicked, this, [this] { Enrol(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(btnSave, &QPushButton::clicked, this, [this] {
    QString reason;
    if (SaveData(reason))
      AppMessageBox(QStringLiteral(u"保存成功"), AppCaption, MB::ICONINFORMATION);
    else
      AppMessageBox(QStringLiteral(u"保存失败:") + reason, AppCaption, MB::ICONINFORMATION);
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnDownload, &QPushButton::clicked, this, [this] { Download(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(cbType, &QComboBox::activated, this, [this] { TypeChanged(); });

  // Opening: the window data, then the reader (a window of its own engine
  // opens its data once the engine has started).
  if (!aWithReader) return;
  if (!OpenWindowData()) return;
  try {
    FReader = new TDPFingerPrintReader(this);
    FReader->OnCaptured = [this](const TFingerComparer& finger) { Captured(finger); };
    FReader->OnFingerTouch = [this] { lblStatus->setText(QStringLiteral(u"正在扫描...")); };
    FReader->OnFingerGone = [this] { lblStatus->setText(QStringLiteral(u"指纹仪已连接")); };
    FReader->StopCapture();
    FReader->StartCapture();
    lblStatus->setText(QStringLiteral(u"指纹仪已连接"));
    setWindowTitle(FingerPrintCaption + QStringLiteral(u"  指纹仪已连接"));
    FDeviceAvailable = true;
  } catch (const std::exception& e) {
    delete FReader;
    FReader = nullptr;
    setWindowTitle(FingerPrintCaption + FingerReaderFailureSuffix(e));
    lblStatus->setText(QStringLiteral(u"指纹仪未连接"));
  }
  FEnroll = new TDPFingerPrintEnroll(this);
  FEnroll->OnFingerEnroll = [this](TDPFingerPrintEnroll*, TFinger f, const QString&) { Log(FingerNameToText(f)); };
  FEnroll->AfterExecute = [this](TDPFingerPrintEnroll*, const TFingerPrints& prints, TFingerSet fingers, bool ok) {
    AfterEnroll(prints, fingers, ok);
  };
}

TFingerPrinTForm::~TFingerPrinTForm() { FingerModel->SetDataSet(nullptr); }

QString TFingerPrinTForm::TypeText() const { return cbType->currentIndex() == 1 ? FingerKindWorker : FingerKindUser; }

void TFingerPrinTForm::Log(const QString& aText) { memLog->appendPlainText(aText); }

QString TFingerPrinTForm::WorkerName(const QString& aArchivesID) const {
  if (!cdsWorker->Active()) return QString();
  const Variant v = cdsWorker->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(aArchivesID), QStringLiteral("F_NAME"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

bool TFingerPrinTForm::OpenWindowData() {
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  cbShop->addItem(QString(), QString());
  if (shops && shops->Active() && shops->Locate(QStringLiteral("F_ID"), Variant(CurrentShopID)))
    cbShop->addItem(CurrentShopID + QStringLiteral("  ") + FieldText(shops, "F_NAME"), CurrentShopID);
  else
    cbShop->addItem(CurrentShopID, CurrentShopID);
  cbShop->setCurrentIndex(1);
  try {
    LoadData();
  } catch (const std::exception& e) {
    if (QString::fromUtf8(e.what()).contains(QStringLiteral("Remote error: Access violation at address"), Qt::CaseInsensitive))
      AppMessageBox(QStringLiteral(u" 远程服务器可能已关闭，\r 或您的网络不通，\r您现在不能获取或者更新远程数据，请联系管理员"),
                    AppCaption, MB::ICONINFORMATION);
    else
      AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONINFORMATION);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSave, btnRefresh, btnEnroll, btnDelete, cbType})
      w->setEnabled(false);
    return false;
  }
  cbUser->setCurrentIndex(std::max(0, cbUser->findData(LoginUserName)));
  return true;
}

void TFingerPrinTForm::LoadData() {
  FillCdsData(cdsUser.get(), TUserRuleClient().GetAll(true));
  FillCdsData(cdsWorker.get(), TWorkerRuleClient().GetByShopID(CurrentShopID));
  FillChoice(cbUser, cdsUser.get(), "F_USERNAME", {QStringLiteral("F_USERNAME"), QStringLiteral("F_SHOPID")});
  FillChoice(cbWorker, cdsWorker.get(), "F_ARCHIVESID",
             {QStringLiteral("F_NAME"), QStringLiteral("F_ARCHIVESID"), QStringLiteral("F_ID"), QStringLiteral("F_SHOPID")});
  FillCdsData(cdsFingerPrint.get(), TFingerPlateRuleClient().GetAll(TypeText(), cbShop->currentData().toString()));
  FShownType = cbType->currentIndex();
  if (cdsFingerPrint->Active()) {
    // The operator column for operators, the worker's number and name for
    // workers.
    const bool worker = WorkerType();
    const std::tuple<const char*, const char16_t*, bool> shown[] = {
        {"F_TYPE", u"类型", true},          {"F_UserID", u"操作员", !worker}, {"F_WORKERID", u"工号", worker},
        {"F_WORKERNAME", u"姓名", worker}, {"F_FINGER", u"手指", true},      {"F_ADDTIME", u"时间", true},
        {"F_SHOPID", u"店号", true},        {"F_IDENTITYID", u"身份", true}};
    for (TField* f : cdsFingerPrint->FieldList()) f->Visible = false;
    for (const auto& [name, label, visible] : shown)
      if (TField* f = cdsFingerPrint->FindField(QLatin1String(name))) {
        f->Visible = visible;
        f->SetDisplayLabel(QString::fromUtf16(label));
      }
  }
  FingerModel->Refresh();
}

bool TFingerPrinTForm::WorkerType() const { return cbType->currentIndex() == 1; }

bool TFingerPrinTForm::CheckOperatorPassword() {
  QString password;
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral(u"请输入操作员密码"), QStringLiteral(u"\r密码"), &password, true))
    return false;
  QString message;
  if (!TFingerPlateRuleClient().CheckOperatorPassword(cbUser->currentData().toString(), password, message)) {
    AppMessageBox(QStringLiteral(u"密码错误!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}

void TFingerPrinTForm::Enrol() {
  if (!FDeviceAvailable) return;
  if (WorkerType()) {
    if (cbWorker->currentData().toString().isEmpty()) {
      AppMessageBox(QStringLiteral(u"请选择一名员工!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
  } else {
    if (cbUser->currentData().toString().isEmpty()) {
      AppMessageBox(QStringLiteral(u"请选择一个操作员!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    if (!CheckOperatorPassword()) return;
  }
  FEnroll->Execute(true);
}

bool TFingerPrinTForm::HasPrint(const QString& aIdentity, const QString& aType, const QString& aLabel) {
  if (!cdsFingerPrint->Active()) return false;
  for (cdsFingerPrint->First(); !cdsFingerPrint->Eof(); cdsFingerPrint->Next())
    if (FieldText(cdsFingerPrint.get(), "F_IDENTITYID") == aIdentity && FieldText(cdsFingerPrint.get(), "F_TYPE") == aType &&
        FieldText(cdsFingerPrint.get(), "F_FINGER") == aLabel)
      return true;
  return false;
}

void TFingerPrinTForm::StorePrint(const QString& aIdentity, const QString& aType, const QString& aLabel, const QString& aPrint) {
  if (HasPrint(aIdentity, aType, aLabel)) {
    const QString question =
        QStringLiteral(u"操作员[%1]已经录入用于[%2]的[%3]的指纹,需要覆盖吗?\r\n\r\n是: 覆盖旧指纹  否:使用原指纹")
            .arg(aIdentity, aType, aLabel);
    if (AppMessageBox(question, AppCaption, MB::YESNO | MB::ICONQUESTION) == ID::YES) {
      cdsFingerPrint->Edit();
      cdsFingerPrint->FieldByName(QStringLiteral("F_FINGERPRINT"))->SetAsString(aPrint);
      cdsFingerPrint->Post();
      Log(QStringLiteral(u"[%1]的用于[%2]的[%3]指纹已更新!").arg(aIdentity, aType, aLabel));
    }
    return;
  }
  cdsFingerPrint->Append();
  cdsFingerPrint->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(FingerPlateIDKind));
  cdsFingerPrint->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(aType);
  cdsFingerPrint->FieldByName(QStringLiteral("F_IDENTITYID"))->SetAsString(aIdentity);
  cdsFingerPrint->FieldByName(QStringLiteral("F_FINGER"))->SetAsString(aLabel);
  cdsFingerPrint->FieldByName(QStringLiteral("F_FINGERPRINT"))->SetAsString(aPrint);
  cdsFingerPrint->FieldByName(QStringLiteral("F_ADDTIME"))->SetAsDateTime(TDateTime::Now());
  cdsFingerPrint->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  cdsFingerPrint->Post();
  Log(QStringLiteral(u"添加[%1]的用于[%2]的[%3]指纹成功!").arg(aIdentity, aType, aLabel));
}

void TFingerPrinTForm::AfterEnroll(const TFingerPrints& aPrints, TFingerSet aFingers, bool aOk) {
  if (!aOk) return;
  const bool worker = WorkerType();
  const QString type = worker ? FingerKindWorker : FingerKindUser;
  const QString identity = worker ? cbWorker->currentData().toString() : cbUser->currentData().toString();
  if (identity.isEmpty()) {
    Log(QStringLiteral(u"身份ID为空"));
    return;
  }
  for (int i = 0; i < FingerCount; ++i) {
    const TFinger finger = TFinger(i);
    const QString print = aPrints[size_t(i)];
    if ((aFingers & FingerBit(finger)) == 0 || print.isEmpty()) continue;
    StorePrint(identity, type, FingerNameToText(finger), print);
  }
  FingerModel->Refresh();
}

void TFingerPrinTForm::Captured(const TFingerComparer& aFinger) {
  if (!cdsFingerPrint->Active()) return;
  QElapsedTimer clock;
  clock.start();
  const QString type = TypeText();
  pbCompare->setRange(0, std::max(1, cdsFingerPrint->RecordCount()));
  pbCompare->setValue(0);
  QString who;
  bool matched = false;
  int step = 0;
  for (cdsFingerPrint->First(); !cdsFingerPrint->Eof() && !matched; cdsFingerPrint->Next()) {
    if (FieldText(cdsFingerPrint.get(), "F_TYPE") != type) continue;
    pbCompare->setValue(++step);
    if (aFinger.CompareTo(FieldText(cdsFingerPrint.get(), "F_FINGERPRINT"))) {
      matched = true;
      const QString id = FieldText(cdsFingerPrint.get(), "F_IDENTITYID");
      who = type == FingerKindWorker ? WorkerName(id) : id;
    }
  }
  if (matched) {
    lblStatus->setText(QStringLiteral(u"认证成功"));
    Log(QStringLiteral(u"认证成功,耗时:%1ms  您好!  %2").arg(clock.elapsed()).arg(who));
  } else {
    lblStatus->setText(QStringLiteral(u"认证失败"));
    Log(QStringLiteral(u"认证失败"));
  }
  pbCompare->setValue(0);
}

void TFingerPrinTForm::DeleteRow() {
  if (cdsFingerPrint->Active() && !cdsFingerPrint->IsEmpty()) {
    cdsFingerPrint->Delete();
    FingerModel->Refresh();
  }
}

bool TFingerPrinTForm::SaveData(QString& oReason) {
  oReason.clear();
  if (!cdsFingerPrint->Active()) return false;
  if (cdsFingerPrint->State() != dsBrowse) cdsFingerPrint->Post();
  if (cdsFingerPrint->ChangeCount() == 0) return false;
  int errors = 0;
  QString message;
  TFingerPlateRuleClient().Save(cdsFingerPrint->Delta(), errors, message);
  if (errors > 0 || errors == -1) {
    oReason = message;
    return false;
  }
  cdsFingerPrint->MergeChangeLog();
  LoadFingerPrintsData();
  return true;
}

void TFingerPrinTForm::TypeChanged() {
  if (cbType->currentIndex() == FShownType) return;
  if (cdsFingerPrint->Active() && cdsFingerPrint->ChangeCount() > 0 &&
      AppMessageBox(QStringLiteral(u"指纹库发生变化, 切换类型前请先保存数据,\r\n否则会丢失保存的指纹\r\n\r\n是否要保存数据?"),
                    AppCaption, MB::YESNO | MB::ICONWARNING) == ID::YES) {
    QString reason;
    if (!SaveData(reason)) {
      AppMessageBox(QStringLiteral(u"保存失败:") + reason, AppCaption, MB::ICONINFORMATION);
      cbType->setCurrentIndex(FShownType);
      return;
    }
  }
  const bool worker = cbType->currentIndex() == 1;
  cbUser->setEnabled(!worker);
  cbWorker->setEnabled(worker);
  LoadData();
}

void TFingerPrinTForm::Download() {
  int errors = 0;
  QString message;
  TFingerPlateRuleClient().DownloadData(CurrentShopID, errors, message);
  if (errors > 0)
    AppMessageBox(QStringLiteral(u"下载失败") + message, AppCaption, MB::ICONINFORMATION);
  else
    AppMessageBox(QStringLiteral(u"下载成功"), AppCaption, MB::ICONINFORMATION);
}
