// Every way into a window tests the window's right: a reminder line that
// opens the same window as a menu item refuses the operator the menu item
// refuses.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "tests/support/dialog_answerer.h"

TEST(Doors, AReminderIntoAMenuWindowRefusesWhomTheMenuRefuses) {
  TModuleRegistry registry;
  RegisterWexoModules(registry);
  const QString kept = UserPopedom;
  UserPopedom = QString(400, u'0');
  const std::vector<QStringList> doors = {
      {QStringLiteral("mmiWorker"), QStringLiteral("lblWorkerBirthday"), QStringLiteral("lblWorkerYear")},
      {QStringLiteral("mmiReceiveBrowse"), QStringLiteral("lblReceive")},
      {QStringLiteral("mmiDyeBurnBrowse"), QStringLiteral("lblDyeBurn")},
      {QStringLiteral("mmiVCallIn"), QStringLiteral("lblClientVisitiorsAnalysis")},
  };
  for (const QStringList& window : doors) {
    TDialogAnswerer answers;
    for (const QString& door : window) {
      answers.Answer(ID::OK);
      QString refusal;
      EXPECT_FALSE(registry.RunCommand({door}, nullptr, refusal)) << door.toStdString();
    }
    ASSERT_EQ(answers.Texts().size(), window.size());
    for (const QString& text : answers.Texts()) EXPECT_EQ(text, QStringLiteral(u"对不起，您没有该权限！")) << window[0].toStdString();
  }
  UserPopedom = kept;
}
