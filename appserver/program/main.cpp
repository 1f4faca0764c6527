// wexo-appserver: the application server of the workstations. Runs in the
// foreground until it receives SIGINT or SIGTERM.
#include <spdlog/spdlog.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>

#include "appserver/app_server.h"
#include "appserver/program/demo_shop.h"

// Parses the command line, then either makes the demo shop and exits, or loads the settings, sets
// up the log and runs the server until a stop signal. A std::exception on either path becomes one
// line on stderr and exit code 1.
int main(int argc, char** argv) {
  // Block the stop signals before any thread starts, so that only the
  // main thread's sigwait receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A signal that arrives during startup stays pending until sigwait takes it, so it still leads
  // to an orderly Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("wexo-appserver"));
  QCoreApplication::setApplicationVersion(QStringLiteral(WEXO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("岚舟管理系统 application server"));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption config(QStringList{QStringLiteral("c"), QStringLiteral("config")},
                            QStringLiteral("The settings file (default: wexo-appserver.ini beside the program)."),
                            QStringLiteral("file"));
  parser.addOption(config);
  QCommandLineOption initDemo(QStringLiteral("init-demo"),
                              QStringLiteral("Creates the demo shop in the database of the settings, then exits."));
  parser.addOption(initDemo);
  // Ends the process itself for --help, --version or an unknown option.
  parser.process(app);
  const QString iniPath = parser.isSet(config)
                              ? parser.value(config)
                              : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wexo-appserver.ini"));

  if (parser.isSet(initDemo)) {
    try {
      // The created flag does not affect the exit code: a database that already has shops prints
      // its message and returns 0.
      const TDemoShopResult r = InitDemoShopFromSettings(iniPath);
      std::printf("%s\n", r.message.toUtf8().constData());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "wexo-appserver: %s\n", e.what());
      return 1;
    }
  }

  try {
    const TAppServerSettings settings = TAppServerSettings::Load(iniPath);
    std::shared_ptr<spdlog::logger> log = CreateServerLogger(settings);
    // spdlog matches level names in lower case, so "INFO" works too; an unknown name turns logging
    // off.
    log->set_level(spdlog::level::from_str(settings.logLevel.toLower().toStdString()));
    log->flush_on(spdlog::level::warn);

    TAppServer server(settings, log);
    server.Start();
    int sig = 0;
    // The main thread sleeps here and runs no Qt event loop, so timers or queued slots living on
    // it would not fire.
    sigwait(&stopSignals, &sig);
    log->info("signal {}: stopping", sig);
    server.Stop();
    // Info lines do not trigger the automatic flush, which starts at warn.
    log->flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wexo-appserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
