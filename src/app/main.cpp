// wexo: the workstation program.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("wexo"));
  QApplication::setApplicationVersion(QStringLiteral(WEXO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("岚舟管理系统"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("update"), QStringLiteral("report the program version to the server"));
  parser.process(app);

  std::fputs("wexo: the start-up sequence is not built yet.\n", stderr);
  return 0;
}
