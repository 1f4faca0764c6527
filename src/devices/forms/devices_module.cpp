#include "devices/forms/devices_module.h"

#include <QCoreApplication>

#include "devices/device_control.h"
#include "devices/finger_print_form.h"
#include "devices/forms/call_setup_forms.h"
#include "devices/forms/capture_form.h"
#include "devices/forms/ip_camera_setting_form.h"
#include "devices/picture_server.h"
#include "devices/forms/caller_id_forms.h"
#include "devices/device_services.h"
#include "devices/service_photo.h"
#include "devices/forms/photo_forms.h"
#include "devices/forms/door_lock_rooms_form.h"
#include "devices/forms/external_voice_form.h"
#include "devices/forms/sound_browse_form.h"
#include "devices/forms/glance_desk_qr_code_form.h"
#include "devices/forms/pop_room_call_form.h"
#include "devices/forms/room_qr_code_form.h"
#include "devices/forms/smart_setup_forms.h"
#include "devices/forms/touch_card_forms.h"
#include "devices/forms/wexo_switch_form.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/module_registry.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "storedvalue/recharge/supplement_logic.h"

namespace {

// The demo's picture server (System.ini [IPCamera] PictureServer=1): on
// loopback with the ports of IPCamera.ini [Server], pictures kept in the
// program folder's "PictureServer".
void StartDemoPictureServer() {
  const TIniFile station(WexoAppPath() + QStringLiteral("System.ini"));
  if (!station.ReadBool(QStringLiteral("IPCamera"), QStringLiteral("PictureServer"), false)) return;
  static TPictureServer server;
  const TIniFile camera(WexoAppPath() + QStringLiteral("IPCamera.ini"));
  server.Start(WexoAppFile(QStringLiteral("PictureServer")), QStringLiteral("127.0.0.1"),
               camera.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port1"), 9983),
               camera.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port2"), 12138));
}

void OpenCaptureForm(QWidget* aOwner, int aMode) {
  TCaptureForm form(aOwner);
  form.SetMode(aMode);
  if (aMode == 2) form.BuildDBText(10);
  form.exec();
}

}  // namespace

void RegisterDevicesModule(TModuleRegistry& aRegistry) {
  // The simulated devices' control socket, when set.
  if (const quint16 port = DeviceControlPort(); port != 0 && QCoreApplication::instance() != nullptr) {
    auto* control = new TDeviceControl(QCoreApplication::instance());
    if (!control->Listen(port)) delete control;
  }
  if (QCoreApplication::instance() != nullptr) StartDemoPictureServer();
  aRegistry.AddMenuCommand({QStringLiteral("mmiPhotoView")}, {273, QString(), [](QWidget* aOwner) { OpenCaptureForm(aOwner, 1); }});
  aRegistry.AddMenuCommand({QStringLiteral("N115")}, {273, QString(), [](QWidget* aOwner) { OpenCaptureForm(aOwner, 2); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiPhotoSetting")}, {272, QString(), [](QWidget* aOwner) {
                             QString code;
                             if (!TMessageBoxHost::Current().InputQuery(aOwner, QStringLiteral(u"请输入管理密码"),
                                                                        QStringLiteral(u"\r管理密码"), &code, true))
                               return;
                             if (TIPCameraSettingFrm::AccessCodeIndex(code) == 0) return;
                             TIPCameraSettingFrm form(aOwner);
                             form.Password = code;
                             form.exec();
                           }});
  TCameraRecordKey& camera = aRegistry.Fill<TCameraRecordKey>();
  camera.SetKeyID = [](const QString& aKeyID, const QString& aAction) { TServicePhoto::SendSetKeyID(aKeyID, aAction); };
  camera.TakeOne = [] { TServicePhoto::SendTakeOne(); };
  camera.EndNew = [](bool aSaved) { TServicePhoto::SendEndNew(aSaved ? 1 : 0); };
  aRegistry.Fill<TCaptureViewer>().SetData = [](QWidget* aOwner, TClientDataSet* aRows, const QString& aKey, int aType) {
    TCaptureForm form(aOwner);
    form.SetData(aRows, aKey, aType);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("NFingerPrint")}, {277, QString(), [](QWidget* aOwner) {
                                                                TFingerPrinTForm form(aOwner);
                                                                form.exec();
                                                              }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiDoorLock")}, {27, QString(), [](QWidget* aOwner) {
                                                               TBangWeiFangHaoDuiYingForm form(aOwner);
                                                               form.exec();
                                                             }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomCheckoutQRCode")}, {11, QString(), [](QWidget* aOwner) {
                                                                         TRoomCheckoutQRCodeForm form(aOwner);
                                                                         form.exec();
                                                                       }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiSmartSetUp")}, {20, QString(), [](QWidget* aOwner) {
                                                                  TSmartSetUpForm form(aOwner);
                                                                  form.exec();
                                                                }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCANSetUp")}, {20, QString(), [](QWidget* aOwner) {
                                                               TCanSetUpForm form(aOwner);
                                                               form.exec();
                                                             }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCall")}, {20, QString(), [](QWidget* aOwner) {
                                                           TCallSetUpForm form(aOwner);
                                                           form.exec();
                                                         }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiXunLing")}, {20, QString(), [](QWidget* aOwner) {
                                                              TXunLingSetUpForm form(aOwner);
                                                              form.exec();
                                                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWexoSwitch")}, {11, QString(), [](QWidget* aOwner) {
                                                                 TWexoSwitchForm form(aOwner);
                                                                 form.exec();
                                                               }});
  aRegistry.AddMenuCommand({QStringLiteral("mmGlanceDeskCardTypeSetting")}, {0, QString(), [](QWidget* aOwner) {
                                                                               TTouchCardSettingForm form(aOwner);
                                                                               form.exec();
                                                                             }});
  aRegistry.AddMenuCommand({QStringLiteral("NK5QrCode")}, {0, QString(), [](QWidget* aOwner) {
                                                             TGlanceDeskQrCodeForm form(aOwner);
                                                             form.exec();
                                                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiExternalVoiceBrowse")}, {11, QString(), [](QWidget* aOwner) {
                                                                          TExternalVoiceForm form(aOwner);
                                                                          form.exec();
                                                                        }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiSoundSetUp")}, {11, QString(), [](QWidget* aOwner) {
                                                                  TSoundBrowseForm form(aOwner);
                                                                  form.exec();
                                                                }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientPhoto")}, {6, QString(), [](QWidget* aOwner) {
                                                                 TClientPhotoForm form(aOwner);
                                                                 form.exec();
                                                               }});
  aRegistry.Fill<TWebcamPhotoService>().TakePhoto = TakeWebcamPhoto;
  aRegistry.AddMenuCommand({QStringLiteral("mmiLDTSetup")}, {0, QString(), [](QWidget*) {
                                                              TLDTMainForm* form = TLDTMainForm::Instance();
                                                              form->showNormal();
                                                              form->raise();
                                                              form->activateWindow();
                                                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiPhoneLog")}, {82, QString(), [](QWidget*) {
                                                              TPhoneLogBrowseForm* form = TPhoneLogBrowseForm::Instance();
                                                              form->show();
                                                              form->raise();
                                                              // Takes the keys at once, Esc among them.
                                                              form->activateWindow();
                                                            }});
  // The caller-ID box starts with the main window when so set.
  aRegistry.AddJob(TMainFormPoint::StartCallerID, [](TMainFormContext&) {
    TLDTMainForm* box = TLDTMainForm::Instance();
    box->showMinimized();
    box->hide();
    box->BeginTel();
    TPhoneLogBrowseForm* log = TPhoneLogBrowseForm::Instance();
    log->show();
    log->hide();
  });
  aRegistry.AddJob(TMainFormPoint::CloseCallerID, [](TMainFormContext&) {
    TLDTMainForm::Free();
    TPhoneLogBrowseForm::Free();
  });
  aRegistry.AddJob(TMainFormPoint::StartRoomCallHint,
                   [](TMainFormContext& aContext) { PopRoomCallForm(aContext.Owner)->CheckRoomcall(aContext.Seconds); });
}
