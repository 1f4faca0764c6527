// The reminder labels' table: texts, rights around the counts, and clicks.
#include <QLabel>
#include <QTest>
#include <map>

#include "mainwindow/reminder_labels.h"
#include "tests/mainwindow/main_form_fixture.h"

namespace {

// Builds a string of 300 rights, '6' for a granted one and '0' for the rest. Rights are numbered
// from 1 and the string from 0, so right 264 lands at index 263. A number has to lie in 1 to 300,
// since 0 or 301 would index outside the string.
QString Rights(std::initializer_list<int> aGranted) {
  QString popedom(300, QLatin1Char('0'));
  for (int r : aGranted) popedom[r - 1] = QLatin1Char('6');
  return popedom;
}

// Finds a row by its label. An unknown label throws with its name, so a mistyped label in a case
// fails there instead of being compared with some other row.
const TReminderRow& Row(const QString& aLabel) {
  for (const TReminderRow& r : ReminderRows())
    if (r.Label == aLabel) return r;
  throw std::logic_error("no row " + aLabel.toStdString());
}

}  // namespace

TEST(ReminderLabels, TextsFollowTheCountsAndTheRightsAroundThem) {
  struct TCase {
    const char* Label;
    QString Popedom;
    std::optional<int> Count;
    QString Text;
    // Whether the count callback has to run at all. lblExpenses without right 199 is still asked
    // and then stays empty, while lblClinetPromotionProcess without right 264 is not asked.
    bool Asked;
  };
  const TCase cases[] = {
      {"lblBirthday", Rights({}), 3, QStringLiteral(u"您最近有3会员生日快到了!"), true},
      {"lblBirthday", Rights({}), 0, QString(), true},
      {"lblBirthday", Rights({}), std::nullopt, QString(), true},  // nobody counts yet
      {"lblClinetPromotionProcess", Rights({}), 1, QString(), false},
      {"lblClinetPromotionProcess", Rights({264}), 1, QStringLiteral(u"今天有充值促销待完成!"), true},
      {"lblExpenses", Rights({}), 2, QString(), true},
      {"lblExpenses", Rights({199}), 2, QStringLiteral(u"您有2条员工费用需要处理!"), true},
      {"lblContact", Rights({122}), 12, QStringLiteral(u"您有需要回访的记录12条!"), true},
      {"lblWorkerLeaveAwoke", Rights({}), 4, QString(), false},
      {"lblChangeReplaceCard", Rights({101}), 5, QStringLiteral(u"您最近有5个老会员转卡/换卡了!"), true},
      {"lblReceive", Rights({}), 9, QString(), false},  // counted by its own module only
  };
  for (const TCase& c : cases) {
    QStringList asked;
    // Answers the case's count for whatever key it gets and notes the key, so an empty text from a
    // missing right can be told from an empty text from a count of 0.
    const QString text = ReminderRowText(Row(QString::fromLatin1(c.Label)), c.Popedom, [&](const QString& aKey) {
      asked << aKey;
      return c.Count;
    });
    EXPECT_EQ(text, c.Text) << c.Label;
    EXPECT_EQ(!asked.isEmpty(), c.Asked) << c.Label;
  }
  // The visit count is asked for by two labels.
  EXPECT_EQ(Row(QStringLiteral("lblConnectDate")).Key, Row(QStringLiteral("lblContact")).Key);
}

TEST(ReminderLabels, ClicksTestTheirRightAndText) {
  struct TCase {
    const char* Label;
    // Whether the label shows a text when clicked. It matters with the right: without the right,
    // an empty lblBirthday is refused, but an empty lblStorage does nothing.
    bool HasText;
    QString Popedom;
    // The command the click returns; empty when nothing is to be opened. It need not be the
    // label's own name: lblPromoteClient gives mmiPromoteClient.
    QString Command;
    bool Refused;
  };
  const TCase cases[] = {
      {"lblBirthday", false, Rights({167}), QString(), false},
      {"lblBirthday", false, Rights({}), QString(), true},
      {"lblBirthday", true, Rights({167}), QStringLiteral("lblBirthday"), false},
      {"lblStorage", false, Rights({}), QString(), false},  // right tested after the text
      {"lblStorage", true, Rights({}), QString(), true},
      {"lblClinetPromotionProcess", false, Rights({}), QStringLiteral("lblClinetPromotionProcess"), false},
      {"lblChangeReplaceCard", false, Rights({117}), QStringLiteral("lblChangeReplaceCard"), false},
      {"lblChangeReplaceCard", false, Rights({118}), QStringLiteral("lblChangeReplaceCard"), false},
      {"lblChangeReplaceCard", false, Rights({}), QString(), true},
      {"lblPromoteClient", false, Rights({}), QStringLiteral("mmiPromoteClient"), false},
  };
  for (const TCase& c : cases) {
    // Declared inside the loop so that a refusal from one case cannot count for the next.
    QString refusal;
    EXPECT_EQ(ReminderClickCommand(QString::fromLatin1(c.Label), c.HasText, c.Popedom, refusal), c.Command) << c.Label;
    EXPECT_EQ(!refusal.isEmpty(), c.Refused) << c.Label;
  }
  // Either card right suffices; the refusal is that of 118.
  QString refusal, expected;
  ReminderClickCommand(QStringLiteral("lblChangeReplaceCard"), true, Rights({}), refusal);
  // The expected text comes from CheckPopedom itself, so the comparison holds whatever the wording
  // of the refusal is.
  CheckPopedom(Rights({}), 118, expected);
  EXPECT_EQ(refusal, expected);
}

class ReminderLabelsFormTest : public MainFormTest {};

TEST_F(ReminderLabelsFormTest, TheTableAsksTheCountServiceAndAClickWithoutTheRightIsRefused) {
  std::map<QString, int> counts = {{QStringLiteral("AworkClientBirthday"), 3}, {QStringLiteral("AworkExpensesData"), 2}};
  // The service reads the map by reference at each call, so changing counts later changes what the
  // form is told. A key missing from the map counts as 0.
  ModuleRegistry().Refill<TReminderCountService>().Count = [&](const QString& aKey) {
    const auto it = counts.find(aKey);
    return it == counts.end() ? 0 : it->second;
  };
  // With no right granted, the birthday label still shows its count of 3, while the expenses label
  // stays empty despite its count of 2.
  UserPopedom = Rights({});
  TMainForm form;
  form.show();
  form.RefreshReminderLabels();
  QLabel* birthday = form.ReminderLabels.value(QStringLiteral("lblBirthday"));
  EXPECT_EQ(birthday->text(), QStringLiteral(u"您最近有3会员生日快到了!"));
  EXPECT_TRUE(birthday->isVisible());
  EXPECT_TRUE(form.ReminderLabels.value(QStringLiteral("lblExpenses"))->text().isEmpty());  // no right 199
  EXPECT_TRUE(form.imgAwoke->isVisible());

  // Queued before the click, because the refusal box opens while the click is being handled.
  Answers.Answer(ID::OK);
  QTest::mouseClick(birthday, Qt::LeftButton);
  QString refusal;
  CheckPopedom(UserPopedom, 167, refusal);
  EXPECT_EQ(Answers.Last().text, refusal);

  // A count that drops to 0 empties its label.
  counts.clear();
  form.RefreshReminderLabels();
  EXPECT_TRUE(birthday->text().isEmpty());
  EXPECT_FALSE(form.imgAwoke->isVisible());
}
