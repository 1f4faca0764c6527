// The module registry: commands with their right tests and refusals, the
// notice for what no module offers yet, jobs, ordered entries, the checks
// on registration and the modal step of a command.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "tests/support/dialog_answerer.h"

namespace {

// UserPopedom is a global string of rights. FPopedom copies it when the fixture is constructed,
// before SetUp overwrites it, and TearDown puts the copy back so that later tests do not inherit
// these rights.
class ModuleRegistryTest : public ::testing::Test {
 protected:
  // Grants rights 1 to 20: right n is the character at index n - 1, and "6" means granted.
  void SetUp() override { UserPopedom = QString(20, QLatin1Char('6')); }
  void TearDown() override { UserPopedom = FPopedom; }

  TModuleRegistry Registry;
  TDialogAnswerer Answers;
  QString FPopedom = UserPopedom;
};

TEST_F(ModuleRegistryTest, CommandsTestTheirRightAndRefuseOrOpenWithTheOwner) {
  QStringList opened;
  QWidget owner;
  // Builds an action that records its own name and checks that the owner given to RunCommand
  // arrives. It captures opened and owner by reference, so both must outlive the registered
  // commands' use.
  const auto open = [&](const char* aName) {
    return [&, aName](QWidget* aOwner) {
      EXPECT_EQ(aOwner, &owner);
      opened << QString::fromLatin1(aName);
    };
  };
  // Right number 0 stands for a command without a right test; there is no character at index -1 to
  // read.
  Registry.AddMenuCommand({QStringLiteral("mmiFree")}, {0, {}, open("free")});
  // Both names lead to one command with one right. The empty refusal text means the default one,
  // which the cases below expect to see.
  Registry.AddMenuCommand({QStringLiteral("mmiDepot"), QStringLiteral("pmmiDepot")}, {11, {}, open("depot")});
  Registry.AddMenuCommand({QStringLiteral("pmmiDiscount")},
                          {12, QStringLiteral(u"对不起，您没有该权限！"), open("discount")});
  Registry.AddButtonCommand(QStringLiteral("sbbtnOwn"), {0, {}, open("button")});
  Registry.AddMenuCommand({QStringLiteral("mmiShared")}, {0, {}, open("shared")});
  UserPopedom[11] = QLatin1Char('0');  // right 12
  UserPopedom[10] = QLatin1Char('5');  // right 11: only "6" grants

  struct Case {
    QStringList names;
    bool runs;
    const char* opened;    // nullptr: nothing
    const char16_t* box;   // nullptr: no box
  };
  const Case cases[] = {
      {{QStringLiteral("mmiFree")}, true, "free", nullptr},
      {{QStringLiteral("mmiDepot")}, false, nullptr, u"对不起，您没有该权限！"},
      {{QStringLiteral("pmmiDepot")}, false, nullptr, u"对不起，您没有该权限！"},
      {{QStringLiteral("pmmiDiscount")}, false, nullptr, u"对不起，您没有该权限！"},
      {{QStringLiteral("mmiNobody")}, false, nullptr, u"该功能暂未开放!"},
      // A button runs its own command before the item it shares.
      {{QStringLiteral("sbbtnOwn"), QStringLiteral("mmiShared")}, true, "button", nullptr},
      {{QStringLiteral("sbbtnOther"), QStringLiteral("mmiShared")}, true, "shared", nullptr},
      {{QStringLiteral("sbbtnOther"), QStringLiteral("mmiNobody")}, false, nullptr, u"该功能暂未开放!"},
  };
  for (const Case& c : cases) {
    const std::string label = c.names.join(QLatin1Char(',')).toStdString();
    // The recorder and the answers are shared by the cases, so each case starts from empty ones.
    opened.clear();
    Answers.Clear();
    // An answer is prepared only where a box is expected; elsewhere the test requires that no box
    // was asked for.
    if (c.box) Answers.Answer(ID::OK);
    // A non-empty start value shows whether RunCommand really writes the refusal.
    QString refusal = QStringLiteral("old");
    EXPECT_EQ(Registry.RunCommand(c.names, &owner, refusal), c.runs) << label;
    EXPECT_EQ(opened, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList()) << label;
    if (c.box) {
      // Stops here when no box came up, since Last() below needs a recorded call.
      ASSERT_EQ(Answers.Calls().size(), 1u) << label;
      EXPECT_EQ(Answers.Last().text, QString::fromUtf16(c.box)) << label;
      EXPECT_EQ(Answers.Last().caption, AppCaption);
      EXPECT_EQ(Answers.Last().flags, unsigned(MB::ICONINFORMATION));
    } else {
      EXPECT_TRUE(Answers.Calls().empty()) << label;
    }
    // The refusal of a right test stays for the window to read.
    if (c.box && QString::fromUtf16(c.box) != NotAvailableText) {
      // Checked for right refusals only; the loop makes no demand on this text when the
      // not-available notice was shown.
      EXPECT_EQ(refusal, QString::fromUtf16(c.box)) << label;
    }
  }
  // A granted right clears the last refusal.
  UserPopedom[10] = QLatin1Char('6');
  QString refusal = QStringLiteral("old");
  // Right 11 is back to "6", so the command runs and must empty the "old" text.
  EXPECT_TRUE(Registry.RunCommand({QStringLiteral("mmiDepot")}, &owner, refusal));
  EXPECT_TRUE(refusal.isEmpty());
}

TEST_F(ModuleRegistryTest, RegistrationRefusesTwiceTheSameNameAndEntriesWithoutAction) {
  const auto open = [](QWidget*) {};
  // The one valid command; the duplicates below collide with it.
  Registry.AddMenuCommand({QStringLiteral("mmiA")}, {0, {}, open});
  EXPECT_THROW(Registry.AddMenuCommand({QStringLiteral("mmiA")}, {0, {}, open}), std::logic_error);
  // Menu and button commands share one set of names, so a button cannot take a menu item's name
  // either.
  EXPECT_THROW(Registry.AddButtonCommand(QStringLiteral("mmiA"), {0, {}, open}), std::logic_error);
  // The default command has no action, which is refused although the name is still free.
  EXPECT_THROW(Registry.AddMenuCommand({QStringLiteral("mmiB")}, {}), std::logic_error);
  // An empty name is refused even with a valid action.
  EXPECT_THROW(Registry.AddMenuCommand({QString()}, {0, {}, open}), std::logic_error);
  const TMainFormJob tick = [](TMainFormContext&) {};
  Registry.AddTimer({QStringLiteral("tmrA"), 1000, false, tick});
  EXPECT_THROW(Registry.AddTimer({QStringLiteral("tmrA"), 500, false, tick}), std::logic_error);
  // An interval of 0 is refused although the name is new.
  EXPECT_THROW(Registry.AddTimer({QStringLiteral("tmrB"), 0, false, tick}), std::logic_error);
  Registry.AddReminder({QStringLiteral("lblA"), 1, [] { return QString(); }});
  // The label alone decides: a different order number does not make it a new reminder.
  EXPECT_THROW(Registry.AddReminder({QStringLiteral("lblA"), 2, [] { return QString(); }}), std::logic_error);
  // Jobs, background jobs and loaders are refused here because their function is empty.
  EXPECT_THROW(Registry.AddJob(TMainFormPoint::CloudLogin, {}), std::logic_error);
  EXPECT_THROW(Registry.AddBackgroundJob({QStringLiteral("job"), 1, 30, {}, {}}), std::logic_error);
  EXPECT_THROW(Registry.AddBaseDataLoader({QStringLiteral("x"), {}}), std::logic_error);
  // What was refused left the entries as they were.
  EXPECT_TRUE(Registry.HasCommand(QStringLiteral("mmiA")));
  EXPECT_FALSE(Registry.HasCommand(QStringLiteral("mmiB")));
  // Only the first tmrA remains; neither its duplicate nor the timer with interval 0 was kept.
  EXPECT_EQ(Registry.Timers().size(), 1u);
  Registry.Clear();
  EXPECT_FALSE(Registry.HasCommand(QStringLiteral("mmiA")));
  EXPECT_TRUE(Registry.Timers().empty());
}

TEST_F(ModuleRegistryTest, JobsOfAPointRunInTheOrderRegisteredAndAnswer) {
  QStringList ran;
  Registry.AddJob(TMainFormPoint::RemoteServiceAvailable, [&](TMainFormContext& c) {
    ran << QStringLiteral("first");
    // Answer starts as false and the job registered first runs first, so the second job's true
    // must not be visible yet.
    EXPECT_FALSE(c.Answer);
  });
  Registry.AddJob(TMainFormPoint::RemoteServiceAvailable, [&](TMainFormContext& c) {
    ran << QStringLiteral("second");
    c.Answer = true;
  });
  TMainFormContext ask;
  // One context passes through both jobs, and the caller reads the result from it afterwards.
  Registry.RunJobs(TMainFormPoint::RemoteServiceAvailable, ask);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
  EXPECT_TRUE(ask.Answer);
  EXPECT_TRUE(Registry.HasJobs(TMainFormPoint::RemoteServiceAvailable));
  EXPECT_FALSE(Registry.HasJobs(TMainFormPoint::CloudLogin));
  Registry.RunJobs(TMainFormPoint::CloudLogin, nullptr);  // nothing registered: nothing runs
  EXPECT_EQ(ran.size(), 2);
}

TEST_F(ModuleRegistryTest, RemindersAndBackgroundJobsComeByTheirOrder) {
  const auto text = [] { return QString(); };
  // Registered as C, A, B with orders 3, 1, 1. Sorting by order gives A, B, C, and the tie between
  // A and B keeps the order of registration.
  Registry.AddReminder({QStringLiteral("lblC"), 3, text});
  Registry.AddReminder({QStringLiteral("lblA"), 1, text});
  Registry.AddReminder({QStringLiteral("lblB"), 1, text});  // same order: as registered
  QStringList labels;
  for (const TReminderCount& r : Registry.Reminders()) labels << r.Label;
  EXPECT_EQ(labels, (QStringList{QStringLiteral("lblA"), QStringLiteral("lblB"), QStringLiteral("lblC")}));

  const auto run = [] {};
  // Order 90 is registered before order 10, so the expected list can only come from sorting.
  Registry.AddBackgroundJob({QStringLiteral("SMSFee"), 90, 86400, {}, run});
  Registry.AddBackgroundJob({QStringLiteral("ChangedWorker"), 10, 30, {}, run});
  QStringList jobs;
  for (const TBackgroundServiceJob& j : Registry.BackgroundJobs()) jobs << j.Name;
  EXPECT_EQ(jobs, (QStringList{QStringLiteral("ChangedWorker"), QStringLiteral("SMSFee")}));
}

class TProbeDialog : public QDialog {
 public:
  explicit TProbeDialog(QWidget* aOwner) : QDialog(aOwner) {}
};
// Stands for a form variable: ShowModalForm points it at the window while that exists and must
// leave it null afterwards.
TProbeDialog* ProbeDialog = nullptr;

TEST_F(ModuleRegistryTest, ModalStepKeepsTheWindowInItsVariableWhileShownOnly) {
  QWidget owner;
  // QPointer turns null when its object is destroyed, so the test can see that the window was
  // freed without touching a dangling pointer.
  QPointer<TProbeDialog> shown;
  // The callback is the set-up step. It runs before the window is shown, yet the variable must
  // already point at the form.
  const int result = ShowModalForm(ProbeDialog, &owner, [&](TProbeDialog& aForm) {
    EXPECT_EQ(ProbeDialog, &aForm);
    EXPECT_EQ(aForm.parentWidget(), &owner);
    shown = &aForm;
    // The timer is queued now but fires only inside the dialog's own event loop. Without it the
    // modal call would wait for a user and never return.
    QTimer::singleShot(0, &aForm, [&aForm] {
      EXPECT_EQ(ProbeDialog, &aForm);  // while shown
      aForm.accept();
    });
  });
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(ProbeDialog, nullptr);
  EXPECT_TRUE(shown.isNull());  // freed

  // Here set-up throws before anything is shown. The exception must reach the caller, and the
  // variable and the form must still be cleaned up; with no owner, no parent could free the form
  // later.
  EXPECT_THROW(ShowModalForm(ProbeDialog, nullptr,
                             [&](TProbeDialog& aForm) {
                               shown = &aForm;
                               throw std::runtime_error("set-up failed");
                             }),
               std::runtime_error);
  EXPECT_EQ(ProbeDialog, nullptr);
  EXPECT_TRUE(shown.isNull());
}

}  // namespace
