/*
 * Runs the program from start to end: installs the services that the forms and the server link
 * rely on, shows the welcome window while its Init starts things up, then opens the main window
 * and enters the message loop. Whichever way that ends, by a normal exit, a refused start-up or an
 * exception, control falls through to the same clean-up, which closes the session and releases the
 * global objects in a fixed order.
 */
#include "mainwindow/program_entry.h"

#include <QApplication>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/service_photo.h"
#include "foundation/alert_window.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/base_form_source.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/qt_translations.h"
#include "foundation/wexo_exception.h"
#include "foundation/wexo_logger.h"
#include "mainwindow/client_callback_channel.h"
#include "mainwindow/main_form.h"
#include "foundation/start_up_values.h"
#include "mainwindow/welcome_form.h"
#include "platform/dbx_connection.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/data_base_file.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"
#include "serverlink/server_link_state.h"

namespace {

// The operator leaves: the server ends the session.
void EndOperatorSession() {
  if (OperatorSession().isEmpty() || !GlobalConnectionPool) return;
  // A failed logout is only logged, so the rest of the clean-up still runs.
  try {
    TUserRuleClient().Logout();
  } catch (const std::exception& e) {
    TWexoLogger::LogException(e);
  }
  SetOperatorSession(QString());
}

void CleanUp() {
  // The logout goes through the connection pool, so it comes before the pool is deleted.
  EndOperatorSession();
  TClientCallBackChannel::Release();
  TWexoBackgroundWorker::CleanBackgroundWork();
  delete GlobalConnectionPool;
  GlobalConnectionPool = nullptr;
  TUserConnection::ReleaseInstance();
  FreeAlert();
  TClientFingerVerifyZKForm::FreeInstance();
  delete CdsDSSM;
  CdsDSSM = nullptr;
  delete BaseDSSM;
  BaseDSSM = nullptr;
  // Last, because the steps above may still write to the log.
  TWexoLogger::Shutdown();
}

}  // namespace

int RunWexoProgram(QApplication& app) {
  QApplication::setApplicationDisplayName(QStringLiteral("岚舟管理系统"));
  InstallQtTranslations();
  TWexoException::CreateInstance();
  InstallBaseFormSource();
  InstallDSLinkState();
  InstallDataBaseFileResolver();
  TWexoBackgroundWorker::InitBackgroundWork();
  TClientCallBackChannel::Instance();
  TServicePhoto::Startup();

  int exitCode = 0;
  TMainForm* mainForm = nullptr;
  try {
    WelcomeForm = new TWelcomeForm(nullptr);
    WelcomeForm->show();
    // When Init answers false no main window is made and the exit code stays 0.
    if (WelcomeForm->Init()) {
      mainForm = new TMainForm(nullptr);
      MainForm = mainForm;
      delete WelcomeForm;
      mainForm->show();
      exitCode = app.exec();
    }
  } catch (const std::exception& e) {
    TWexoLogger::LogException(e);
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    exitCode = 1;
  }
  delete WelcomeForm;  // clears WelcomeForm
  // Cleared before the delete, so that code looking up the global during destruction finds no
  // half-destroyed window.
  MainForm = nullptr;
  delete mainForm;
  TServicePhoto::Shutdown();
  CleanUp();
  return exitCode;
}
