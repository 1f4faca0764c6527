// wexo-appserver: the application server of the workstations.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Name and version are set before parsing because the version option prints them.
  QCoreApplication::setApplicationName(QStringLiteral("wexo-appserver"));
  QCoreApplication::setApplicationVersion(QStringLiteral(WEXO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("岚舟管理系统 application server"));
  parser.addHelpOption();
  parser.addVersionOption();
  // Ends the process itself for help, version or an unknown option, so the lines below run only on
  // a plain start.
  parser.process(app);

  std::fputs("wexo-appserver: no rule classes are built yet.\n", stderr);
  return 0;
}
