#include "devices/forms/ip_camera_setting_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "devices/ip_camera.h"
#include "devices/member_photos.h"
#include "devices/service_photo.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"

namespace {

const QString Device = QStringLiteral("Device");
const QString Server = QStringLiteral("Server");

QString IniName() { return WexoAppPath() + QStringLiteral("IPCamera.ini"); }

// The workstation's camera settings (System.ini [IPCamera]): the two access
// codes and the camera's default account.
QString StationSetting(const char* aKey) {
  return TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
      .ReadString(QStringLiteral("IPCamera"), QLatin1String(aKey), QString());
}

QPushButton* SettingButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* SettingEdit(QWidget* aOwner, const char* aName) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  return e;
}

// An address or a host name: letters, digits, dots and dashes only.
bool IsHostText(const QString& aText) {
  static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,252})$"));
  return host.match(aText).hasMatch();
}

}  // namespace

std::function<void(const QUrl&)> TIPCameraSettingFrm::OpenPage = [](const QUrl& aUrl) {
  QDesktopServices::openUrl(aUrl);
};

int TIPCameraSettingFrm::AccessCodeIndex(const QString& aCode) {
  if (aCode.isEmpty()) return 0;
  if (aCode == StationSetting("ManageCode1")) return 1;
  if (aCode == StationSetting("ManageCode2")) return 2;
  return 0;
}

TIPCameraSettingFrm::TIPCameraSettingFrm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("IPCameraSettingFrm"));
  setWindowTitle(QStringLiteral(u"栖鹭守望配置"));
  resize(960, 640);
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;

  auto* basic = new QGroupBox(QStringLiteral(u"基本设置(修改后需要重新启动软件)"), this);
  auto* basicForm = new QGridLayout(basic);
  edtIP = SettingEdit(basic, "edtIP");
  edtPort = SettingEdit(basic, "edtPort");
  edtUser = SettingEdit(basic, "edtUser");
  edtUser->setEchoMode(QLineEdit::Password);
  edtPassword = SettingEdit(basic, "edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  cbMoveMode = new QComboBox(basic);
  cbMoveMode->setObjectName(QStringLiteral("cbMoveMode"));
  cbMoveMode->addItems({QStringLiteral(u"连续"), QStringLiteral(u"单步")});
  seMoveSpeed = new QSpinBox(basic);
  seMoveSpeed->setObjectName(QStringLiteral("seMoveSpeed"));
  seMoveSpeed->setRange(0, 63);
  seMoveSpeed->setSingleStep(2);
  edtJPGDir = SettingEdit(basic, "edtJPGDir");
  btnBrowse = SettingButton(basic, "btnBrowse", QStringLiteral(u"浏览"));
  cbDeviceType = new QComboBox(basic);
  cbDeviceType->setObjectName(QStringLiteral("cbDeviceType"));
  cbDeviceType->addItems({QStringLiteral(u"栖鹭守望1.0"), QStringLiteral(u"栖鹭守望2.0")});
  chkMainLog = new QCheckBox(QStringLiteral(u"主程序日志"), basic);
  chkMainLog->setObjectName(QStringLiteral("chkMainLog"));
  chkDllLog = new QCheckBox(QStringLiteral(u"模块日志"), basic);
  chkDllLog->setObjectName(QStringLiteral("chkDllLog"));
  chkEnable = new QCheckBox(QStringLiteral(u"功能启用"), basic);
  chkEnable->setObjectName(QStringLiteral("chkEnable"));
  int row = 0;
  const auto add = [&](const QString& aCaption, QWidget* aEdit, int aColumn) {
    basicForm->addWidget(new QLabel(aCaption, basic), row, aColumn * 2);
    basicForm->addWidget(aEdit, row, aColumn * 2 + 1);
  };
  add(QStringLiteral("IP"), edtIP, 0);
  add(QStringLiteral(u"端口"), edtPort, 1);
  ++row;
  add(QStringLiteral(u"用户名"), edtUser, 0);
  add(QStringLiteral(u"密码"), edtPassword, 1);
  ++row;
  add(QStringLiteral(u"移动模式"), cbMoveMode, 0);
  add(QStringLiteral(u"移动速度"), seMoveSpeed, 1);
  ++row;
  add(QStringLiteral(u"保存目录"), edtJPGDir, 0);
  basicForm->addWidget(btnBrowse, row, 2);
  ++row;
  add(QStringLiteral(u"设备类型"), cbDeviceType, 0);
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkMainLog);
  checks->addWidget(chkDllLog);
  checks->addWidget(chkEnable);
  basicForm->addLayout(checks, row, 2, 1, 2);
  left->addWidget(basic);

  pnlAdvanced = new QWidget(this);
  auto* advanced = new QGridLayout(pnlAdvanced);
  advanced->setContentsMargins(0, 0, 0, 0);
  edtFileNameFormat = SettingEdit(pnlAdvanced, "edtFileNameFormat");
  edtDateTimeFormat = SettingEdit(pnlAdvanced, "edtDateTimeFormat");
  cbFileFormat = new QComboBox(pnlAdvanced);
  cbFileFormat->setObjectName(QStringLiteral("cbFileFormat"));
  cbFileFormat->addItems({QStringLiteral("JPG"), QStringLiteral("BMP")});
  cbFileFormat->setToolTip(QStringLiteral(u"注意BMP格式容量较大,慎重选择"));
  seDaysExpire = new QSpinBox(pnlAdvanced);
  seDaysExpire->setObjectName(QStringLiteral("seDaysExpire"));
  seDaysExpire->setRange(90, 360);
  btnLog = SettingButton(pnlAdvanced, "btnLog", QStringLiteral(u"日志分析"));
  advanced->addWidget(new QLabel(QStringLiteral(u"文件名格式"), pnlAdvanced), 0, 0);
  advanced->addWidget(edtFileNameFormat, 0, 1);
  advanced->addWidget(new QLabel(QStringLiteral(u"时间格式"), pnlAdvanced), 0, 2);
  advanced->addWidget(edtDateTimeFormat, 0, 3);
  advanced->addWidget(new QLabel(QStringLiteral(u"文件类型"), pnlAdvanced), 1, 0);
  advanced->addWidget(cbFileFormat, 1, 1);
  advanced->addWidget(new QLabel(QStringLiteral(u"抓拍过期"), pnlAdvanced), 1, 2);
  auto* days = new QHBoxLayout;
  days->addWidget(seDaysExpire);
  days->addWidget(new QLabel(QStringLiteral(u"天"), pnlAdvanced));
  advanced->addLayout(days, 1, 3);
  advanced->addWidget(btnLog, 2, 3);
  pnlAdvanced->hide();
  left->addWidget(pnlAdvanced);

  auto* server = new QGroupBox(QStringLiteral(u"图片服务器"), this);
  auto* serverForm = new QHBoxLayout(server);
  edtServerIP = SettingEdit(server, "edtServerIP");
  edtPort1 = SettingEdit(server, "edtPort1");
  edtPort2 = SettingEdit(server, "edtPort2");
  serverForm->addWidget(new QLabel(QStringLiteral("IP"), server));
  serverForm->addWidget(edtServerIP, 2);
  serverForm->addWidget(new QLabel(QStringLiteral(u"上传端口"), server));
  serverForm->addWidget(edtPort1, 1);
  serverForm->addWidget(new QLabel(QStringLiteral(u"浏览端口"), server));
  serverForm->addWidget(edtPort2, 1);
  left->addWidget(server);

  auto* push = new QGroupBox(QStringLiteral(u"微信异常消息推送"), this);
  auto* pushForm = new QFormLayout(push);
  chkQlswSend = new QCheckBox(QStringLiteral(u"网络断开推送微信消息"), push);
  chkQlswSend->setObjectName(QStringLiteral("chkQlswSend"));
  seOffLineMinutes = new QSpinBox(push);
  seOffLineMinutes->setObjectName(QStringLiteral("seOffLineMinutes"));
  seOffLineMinutes->setRange(1, 120);
  // Changed only with the arrows.
  seOffLineMinutes->findChild<QLineEdit*>()->setReadOnly(true);
  edtTitle = SettingEdit(push, "edtTitle");
  edtShopName = SettingEdit(push, "edtShopName");
  edtDeviceID = SettingEdit(push, "edtDeviceID");
  edtExceptionDes = SettingEdit(push, "edtExceptionDes");
  edtRemark = SettingEdit(push, "edtRemark");
  edtOpenIDs = SettingEdit(push, "edtOpenIDs");
  pushForm->addRow(chkQlswSend);
  pushForm->addRow(QStringLiteral(u"故障持续时间"), seOffLineMinutes);
  pushForm->addRow(QStringLiteral(u"消息标题"), edtTitle);
  pushForm->addRow(QStringLiteral(u"门店"), edtShopName);
  pushForm->addRow(QStringLiteral(u"客户端ID"), edtDeviceID);
  pushForm->addRow(QStringLiteral(u"异常描述"), edtExceptionDes);
  pushForm->addRow(QStringLiteral(u"备注"), edtRemark);
  pushForm->addRow(QStringLiteral(u"OPENID(以;分隔)"), edtOpenIDs);
  left->addWidget(push);

  auto* buttons = new QHBoxLayout;
  btnRead = SettingButton(this, "btnRead", QStringLiteral(u"读取配置"));
  btnSave = SettingButton(this, "btnSave", QStringLiteral(u"保存配置"));
  btnClose = SettingButton(this, "btnClose", QStringLiteral(u"关闭"));
  buttons->addStretch(1);
  buttons->addWidget(btnRead);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnClose);
  left->addLayout(buttons);
  top->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  pnlPreview = new QFrame(this);
  pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
  pnlPreview->setFrameShape(QFrame::Box);
  pnlPreview->setMinimumSize(320, 180);
  pnlPreview->setStyleSheet(QStringLiteral("background: black;"));
  right->addWidget(pnlPreview, 1);
  auto* preview = new QHBoxLayout;
  btnPreview = SettingButton(this, "btnPreview", QStringLiteral(u"开启预览"));
  btnStopPreview = SettingButton(this, "btnStopPreview", QStringLiteral(u"关闭预览"));
  btnTest = SettingButton(this, "btnTest", QStringLiteral(u"测试抓拍"));
  btnDevice = SettingButton(this, "btnDevice", QStringLiteral(u"设备设置"));
  for (QPushButton* b : {btnPreview, btnStopPreview, btnTest, btnDevice}) preview->addWidget(b);
  right->addLayout(preview);
  gbControl = new QGroupBox(QStringLiteral(u"控制"), this);
  gbControl->setObjectName(QStringLiteral("gbControl"));
  auto* control = new QGridLayout(gbControl);
  const std::tuple<const char*, const char16_t*, int, int, int> moves[] = {
      {"btnUp", u"↑", IPCameraMove::Up, 0, 1},       {"btnLeft", u"←", IPCameraMove::Left, 1, 0},
      {"btnStop", u"■", IPCameraMove::Stop, 1, 1},   {"btnRight", u"→", IPCameraMove::Right, 1, 2},
      {"btnDown", u"↓", IPCameraMove::Down, 2, 1}};
  for (const auto& [name, text, code, r, c] : moves) {
    QPushButton* b = SettingButton(gbControl, name, QString::fromUtf16(text));
    b->setFixedSize(48, 36);
    control->addWidget(b, r, c);
    connect(b, &QPushButton::clicked, this, [this, code = code] { MoveCamera(code); });
  }
  right->addWidget(gbControl);
  top->addLayout(right, 2);

  connect(btnRead, &QPushButton::clicked, this, [this] { ReadSettings(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveSettings(); });
  connect(btnPreview, &QPushButton::clicked, this, [this] { StartPreview(); });
  connect(btnStopPreview, &QPushButton::clicked, this, [this] { StopPreview(); });
  connect(btnTest, &QPushButton::clicked, this, [this] { TestCapture(); });
  connect(btnDevice, &QPushButton::clicked, this, [this] { OpenDeviceWebPage(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString folder =
        TMessageBoxHost::Current().ExistingDirectory(this, QStringLiteral(u"选择照片保存文件夹"), edtJPGDir->text());
    if (!folder.isEmpty()) edtJPGDir->setText(folder);
  });
  connect(btnLog, &QPushButton::clicked, this, [] {
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
    OpenInViewer()(WexoAppFile(QStringLiteral("Logs/") + day));
    OpenInViewer()(WexoAppFile(QStringLiteral("Capture-Logs/") + day));
  });
  ReadSettings();
}

TIPCameraSettingFrm::~TIPCameraSettingFrm() {
  if (FPreview) StopPreview();
}

void TIPCameraSettingFrm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  if (FShownLogged) return;
  FShownLogged = true;
  const int index = AccessCodeIndex(Password);
  LogInfo(index == 1   ? QStringLiteral(u"栖鹭守望配置: 以第一个管理密码打开")
          : index == 2 ? QStringLiteral(u"栖鹭守望配置: 以第二个管理密码打开")
                       : QStringLiteral(u"栖鹭守望配置: 未以管理密码打开"));
}

void TIPCameraSettingFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 && (event->modifiers() & Qt::ControlModifier)) {
    ShowAdvanced();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

void TIPCameraSettingFrm::ShowAdvanced() { pnlAdvanced->show(); }

void TIPCameraSettingFrm::ReadSettings() {
  const TIniFile ini(IniName());
  edtIP->setText(ini.ReadString(Device, QStringLiteral("IPAddress"), QStringLiteral("192.168.1.199")));
  edtPort->setText(ini.ReadString(Device, QStringLiteral("Port"), QStringLiteral("80")));
  edtUser->setText(ini.ReadString(Device, QStringLiteral("User"), StationSetting("CameraUser")));
  edtPassword->setText(ini.ReadString(Device, QStringLiteral("Password"), StationSetting("CameraPassword")));
  cbMoveMode->setCurrentIndex(std::clamp(ini.ReadInteger(Device, QStringLiteral("MoveMode"), 1), 0, 1));
  seMoveSpeed->setValue(ini.ReadInteger(Device, QStringLiteral("MoveSpeed"), 63));
  edtJPGDir->setText(ini.ReadString(Device, QStringLiteral("JPGDir"), WexoAppPath() + QStringLiteral("Capture")));
  edtFileNameFormat->setText(ini.ReadString(Device, QStringLiteral("FileNameFormat"), QStringLiteral("%ACTION%-%DATETIME%")));
  edtDateTimeFormat->setText(ini.ReadString(Device, QStringLiteral("DateTimeFormat"), QStringLiteral("yyyyMMddHHmmss")));
  cbFileFormat->setCurrentIndex(std::clamp(ini.ReadInteger(Device, QStringLiteral("FileFormat"), 0), 0, 1));
  seDaysExpire->setValue(ini.ReadInteger(Device, QStringLiteral("DaysExpire"), 180));
  edtServerIP->setText(ini.ReadString(Server, QStringLiteral("Address"), QStringLiteral("127.0.0.1")));
  edtPort1->setText(ini.ReadString(Server, QStringLiteral("Port1"), QStringLiteral("9983")));
  edtPort2->setText(ini.ReadString(Server, QStringLiteral("Port2"), QStringLiteral("12138")));
  chkMainLog->setChecked(ini.ReadBool(Device, QStringLiteral("MainLog"), false));
  chkDllLog->setChecked(ini.ReadBool(Device, QStringLiteral("DllLog"), false));
  chkEnable->setChecked(ini.ReadBool(Device, QStringLiteral("Enable"), false));
  cbDeviceType->setCurrentIndex(std::clamp(ini.ReadInteger(Device, QStringLiteral("DeviceVersion"), 1) - 1, 0, 1));
  gbControl->setEnabled(cbDeviceType->currentIndex() != 1);
  const QString tpl = QStringLiteral("QLSWTemplate");
  chkQlswSend->setChecked(TQlswPushSettings::IsQlswSend());
  seOffLineMinutes->setValue(TQlswPushSettings::QlswOffLineSendMsg());
  edtTitle->setText(TQlswPushSettings::Text(tpl, QStringLiteral("Title"), QStringLiteral(u"您好,尊敬的栖鹭守望客户")));
  edtShopName->setText(TQlswPushSettings::Text(tpl, QStringLiteral("ShopName"), QStringLiteral(u"001店")));
  edtDeviceID->setText(TQlswPushSettings::Text(tpl, QStringLiteral("DeviceID"), QStringLiteral(u"收银客户端")));
  edtExceptionDes->setText(
      TQlswPushSettings::Text(tpl, QStringLiteral("Exception"), QStringLiteral(u"客户端无法正常访问栖鹭守望")));
  edtRemark->setText(TQlswPushSettings::Text(tpl, QStringLiteral("Remark"), QStringLiteral(u"请及时检查设备和网络状况")));
  edtOpenIDs->setText(TQlswPushSettings::QlswWorkerIDs());
}

void TIPCameraSettingFrm::SaveSettings() {
  TIniFile ini(IniName());
  ini.WriteString(Device, QStringLiteral("IPAddress"), edtIP->text().trimmed());
  int port = 0;
  if (!TIniFile::ParseInteger(edtPort->text().trimmed(), &port)) {
    // Nothing after the address is written.
    AppMessageBox(QStringLiteral(u"'%1' is not a valid integer value").arg(edtPort->text()), AppCaption, MB::ICONERROR);
    return;
  }
  ini.WriteInteger(Device, QStringLiteral("Port"), port);
  ini.WriteString(Device, QStringLiteral("User"), edtUser->text().trimmed());
  ini.WriteString(Device, QStringLiteral("Password"), edtPassword->text().trimmed());
  ini.WriteInteger(Device, QStringLiteral("MoveMode"), cbMoveMode->currentIndex());
  ini.WriteInteger(Device, QStringLiteral("MoveSpeed"), seMoveSpeed->value());
  ini.WriteString(Device, QStringLiteral("JPGDir"), edtJPGDir->text().trimmed());
  ini.WriteString(Device, QStringLiteral("FileNameFormat"), edtFileNameFormat->text().trimmed());
  ini.WriteString(Device, QStringLiteral("DateTimeFormat"), edtDateTimeFormat->text().trimmed());
  ini.WriteInteger(Device, QStringLiteral("FileFormat"), cbFileFormat->currentIndex());
  ini.WriteInteger(Device, QStringLiteral("DaysExpire"), seDaysExpire->value());
  ini.WriteString(Server, QStringLiteral("Address"), edtServerIP->text().trimmed());
  ini.WriteString(Server, QStringLiteral("Port1"), edtPort1->text().trimmed());
  ini.WriteString(Server, QStringLiteral("Port2"), edtPort2->text().trimmed());
  const auto flag = [&ini](const char* aKey, bool aOn) {
    if (aOn) ini.WriteBool(Device, QLatin1String(aKey), true);
    else ini.DeleteKey(Device, QLatin1String(aKey));
  };
  flag("MainLog", chkMainLog->isChecked());
  flag("DllLog", chkDllLog->isChecked());
  flag("Enable", chkEnable->isChecked());
  ini.WriteInteger(Device, QStringLiteral("DeviceVersion"), cbDeviceType->currentIndex() == 1 ? 2 : 1);
  TServicePhoto::SetServerSettings(edtJPGDir->text().trimmed(), edtServerIP->text().trimmed(), edtPort2->text().trimmed());
  const QString tpl = QStringLiteral("QLSWTemplate");
  TQlswPushSettings::SetIsQlswSend(chkQlswSend->isChecked());
  TQlswPushSettings::SetQlswOffLineSendMsg(seOffLineMinutes->value());
  TQlswPushSettings::SetText(tpl, QStringLiteral("Title"), edtTitle->text());
  TQlswPushSettings::SetText(tpl, QStringLiteral("ShopName"), edtShopName->text());
  TQlswPushSettings::SetText(tpl, QStringLiteral("DeviceID"), edtDeviceID->text());
  TQlswPushSettings::SetText(tpl, QStringLiteral("Exception"), edtExceptionDes->text());
  TQlswPushSettings::SetText(tpl, QStringLiteral("Remark"), edtRemark->text());
  TQlswPushSettings::SetQlswWorkerIDs(edtOpenIDs->text());
  if (cbDeviceType->currentIndex() == 1) {
    AppMessageBox(QStringLiteral(u"保存成功"), AppCaption, MB::ICONQUESTION | MB::TOPMOST);
    return;
  }
  if (AppMessageBox(QStringLiteral(u"保存成功!是否固定栖鹭守望位置?"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
    return;
  if (TServicePhoto::SetPreSetLocation()) AppMessageBox(QStringLiteral(u"已固定位置"), AppCaption, MB::ICONINFORMATION);
}

void TIPCameraSettingFrm::StartPreview() {
  const QStringList missing = TServicePhoto::CheckCameraFiles();
  if (!missing.isEmpty()) {
    AppMessageBox(missing.join(u'\n'), QString(), MB::OK);
    return;
  }
  if (!FLibrary) FLibrary = LoadIPCameraLibrary();
  if (!FLibrary || !FLibrary->Has(QStringLiteral("IPCamera_RealPlay"))) return;
  FPreview = FLibrary->RealPlay(quintptr(pnlPreview->winId())) == 0;
}

void TIPCameraSettingFrm::StopPreview() {
  if (FLibrary && FLibrary->Has(QStringLiteral("IPCamera_StopRealPlay"))) FLibrary->StopRealPlay();
  pnlPreview->update();
  FPreview = false;
}

void TIPCameraSettingFrm::MoveCamera(int aDirection) {
  if (FPreview) {
    if (FLibrary->Has(QStringLiteral("IPCamera_MoveAfterLogin"))) FLibrary->MoveAfterLogin(aDirection);
    return;
  }
  const QStringList missing = TServicePhoto::CheckCameraFiles();
  if (!missing.isEmpty()) {
    AppMessageBox(missing.join(u'\n'), QString(), MB::OK);
    return;
  }
  const std::shared_ptr<TIPCameraLibrary> library = LoadIPCameraLibrary();
  if (library && library->Has(QStringLiteral("IPCamera_Move"))) library->Move(aDirection);
}

void TIPCameraSettingFrm::TestCapture() {
  QString file;
  if (FPreview) {
    if (FLibrary->Has(QStringLiteral("IPCamera_Capture_AfterLogin"))) file = FLibrary->CaptureAfterLogin(QStringLiteral(u"测试"));
  } else {
    const QStringList missing = TServicePhoto::CheckCameraFiles();
    if (!missing.isEmpty()) {
      AppMessageBox(missing.join(u'\n'), QString(), MB::OK);
      return;
    }
    const std::shared_ptr<TIPCameraLibrary> library = LoadIPCameraLibrary();
    if (!library) {
      AppMessageBox(QStringLiteral(u"WexoIPCamera.dll加载失败"), QString(), MB::OK);
      return;
    }
    if (library->Has(QStringLiteral("IPCamera_Capture_Test"))) file = library->CaptureTest(QStringLiteral(u"测试"));
  }
  if (!file.isEmpty()) OpenInViewer()(file);
}

// The camera's own page, for an address or a host name only.
void TIPCameraSettingFrm::OpenDeviceWebPage() {
  const QString host = edtIP->text().trimmed();
  if (!IsHostText(host)) return;
  OpenPage(QUrl(QStringLiteral("http://") + host));
}
