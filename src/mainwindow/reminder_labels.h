// The reminder labels of the main window: which count each label shows, its
// text, the right it needs and what its click runs. Widget-free: the window
// lays the labels out and shows the refusals.
#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/reminder_count_service.h"
#include "foundation/service_slot.h"

// When a row's right is tested: before the count (without it the count is
// not asked for) or after it (asked, and the label stays empty).
enum class TReminderRightTest { None, BeforeCount, AfterCount };

struct TReminderRow {
  QString Key;    // empty: only a module's own provider fills the label
  QString Label;
  QString Text;   // %s = the count
  int Right = 0;
  TReminderRightTest RightTest = TReminderRightTest::None;
};

struct TReminderClick {
  QString Label;
  int Right = 0;      // 0: none
  int OrRight = 0;    // either right suffices; the refusal is Right's
  bool NeedsText = false;
  bool RightAfterText = false;
  QString Command{};  // the registry command that opens the list
};

// The rows in the order their counts are asked for.
const std::vector<TReminderRow>& ReminderRows();
// The click of each label, also of the labels no refresh fills.
const std::vector<TReminderClick>& ReminderClicks();
const TReminderClick* FindReminderClick(const QString& aLabel);

// The row's text for the rights aPopedom: empty when nothing is pending,
// the right is refused or no count answers (aCount gives nullopt).
QString ReminderRowText(const TReminderRow& aRow, const QString& aPopedom,
                        const std::function<std::optional<int>(const QString& aKey)>& aCount);

// What a click on aLabel runs: the command, or empty when nothing happens;
// aRefusal holds the refusal when a right is missing.
QString ReminderClickCommand(const QString& aLabel, bool aHasText, const QString& aPopedom, QString& aRefusal);
