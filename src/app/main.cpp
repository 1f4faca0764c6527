// wexo: the workstation program.
#include <QCommandLineParser>

#include "app/modules.h"
#include "cards/demo_cards.h"
#include "checkout/bill_session.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_exception.h"
#include "mainwindow/program_entry.h"
#include "reportengine/report.h"

// Sets up the application object, the command line, the open bill and the module registry, in that
// order, and leaves the rest to RunWexoProgram. openBill is declared after app, so it is destroyed
// before it.
int main(int argc, char** argv) {
  TWexoApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("wexo"));
  QApplication::setApplicationVersion(QStringLiteral(WEXO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("岚舟管理系统"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("update"),
                               QStringLiteral("report the program version to the server"));
  parser.addPositionalArgument(QStringLiteral("version"), QStringLiteral("the version to report (optional)"),
                               QStringLiteral("[version]"));
  const QCommandLineOption demoCards(
      QStringLiteral("demo-cards"),
      QStringLiteral("write the demo shop's simulated member cards and reader settings"));
  parser.addOption(demoCards);
  // Ends the program itself for --help, --version or an unknown option. The positional arguments
  // are only declared here, for the help text; main does not read them.
  parser.process(app);
  // Writing the demo cards is a run of its own: it ends before any module is registered.
  if (parser.isSet(demoCards)) {
    WriteDemoCards();
    return 0;
  }

  // Without a printer, receipts and reports become PDFs beside the program.
  SetNoPrinterPdfFolder(WexoAppPath() + QStringLiteral(u"打印"));
  // The open bill the windows and engines work on, for the program's life.
  TBillSession openBill;
  RegisterWexoModules(ModuleRegistry());
  return RunWexoProgram(app);
}
