// The SMS settings of "SMSSetup.ini" [SMS] as the settings window edits
// them: one row per control (its tab, name, caption, key and kind), the
// values by control name, loading with the keys' defaults, saving by the
// storage rules, the switches' dependent boxes and the hand-over template
// switch. No widgets: the window builds its controls from the rows.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <span>

#include "foundation/app_info.h"

namespace online {

enum class TSMSSetupKind {
  Switch,        // 1 or 0
  TimeSwitch,    // ticked when its time box holds a time; not stored itself
  AutoSend,      // a time switch whose tick is also stored (IsHandOverAutoSend)
  SendTime,      // the time box's text; empty: off
  Template,      // a one-line text
  Memo,          // a text of several lines in the window
  Whole,         // an integer; a text that is no integer fails the save
  CardDigits,    // an integer; a text that is no integer is saved as 4
  Trimmed,       // a text saved trimmed (the not-come days)
  Minutes,       // a text; empty is saved as "0"
  Text,          // a plain text (date format, form of address, mobile numbers)
  AllUser,       // the hand-over choice: "1" all takings, "0" the current cashier
};

struct TSMSSetupRow {
  const char* Tab;
  const char* Control;
  const char* Caption;  // the box's caption or its label
  TAppInfoKey Key;
  TSMSSetupKind Kind;
  const char* Hint = nullptr;
};

std::span<const TSMSSetupRow> SMSSetupRows();
// In tab order; the window opens on "会员提醒".
QStringList SMSSetupTabs();
const TSMSSetupRow* FindSMSSetupRow(const QString& aControl);

// A switch and the boxes it enables; unticking clears the time boxes.
struct TSMSSetupLink {
  const char* Switch;
  QStringList Dependents;
  const char* TimeBox;  // cleared when unticked, or nullptr
};
std::span<const TSMSSetupLink> SMSSetupLinks();
// Whether aControl is enabled with the switches' values in aValues.
bool IsSMSSetupBoxEnabled(const std::map<QString, QString>& aValues, const QString& aControl, bool aOpening);
// The five day and minute boxes that take digits only.
QStringList SMSSetupNumberBoxes();

// The gift-ticket pair, loaded and saved only with the ticket list on.
bool IsGiftTicketControl(const QString& aControl);

// Control name -> value: "1"/"0" for switches, the text otherwise.
using TSMSSetupValues = std::map<QString, QString>;
TSMSSetupValues LoadSMSSetup(bool aWithGiftTicket);
// Writes every row in order; false at the first failure (a whole number
// box that is no integer, a file that cannot be written); the keys written
// before it stay written.
bool SaveSMSSetup(const TSMSSetupValues& aValues, bool aWithGiftTicket);

// "全部营业额" (aAllUser) drops "收银员[收银员]," from the hand-over template;
// "当前收银员" puts it back. Letter case is ignored.
QString SwitchHandOverTemplate(const QString& aTemplate, bool aAllUser);

}  // namespace online
