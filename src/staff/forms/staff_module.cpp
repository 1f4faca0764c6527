/*
 * Ties the names of menu items and reminder labels to the staff windows they open.
 * RegisterStaffModule hands the registry one command after another, each with a right number and a
 * callback that runs later, when the command is used. A callback typically passes one of the
 * file-level form pointers to ShowModalForm, and some reminder labels add a second lambda that
 * presets the same window the menu opens. The function also lets sibling registration functions
 * add their own commands, stores the birthday phone lookup for the SMS code and adds the roster
 * job.
 */
#include "staff/forms/staff_module.h"

#include <QCheckBox>
#include <QDateEdit>

#include "foundation/module_registry.h"
#include "foundation/daily_sms_sources.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/attendance_forms.h"
#include "staff/forms/attendance_setup_forms.h"
#include "staff/forms/clock_in_form.h"
#include "staff/forms/worker_deduct_detail_form.h"
#include "staff/forms/worker_expend_goods_form.h"
#include "staff/forms/dispose_form.h"
#include "staff/forms/dispose_option_edit_form.h"
#include "staff/forms/head_ship_forms.h"
#include "staff/forms/minister_head_ship_forms.h"
#include "staff/forms/pk_for_monitor_form.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/forms/staff_event_forms.h"
#include "staff/forms/talk_forms.h"
#include "staff/forms/worker_card_change_forms.h"
#include "staff/forms/day_clock_statistics_form.h"
#include "staff/forms/worker_redeploy_forms.h"
#include "staff/forms/worker_browse_form.h"
#include "staff/forms/worker_commemorate_form.h"
#include "staff/forms/worker_dimission_form.h"
#include "staff/forms/worker_select_all_form.h"
#include "staff/forms/staff_setting_commands.h"

namespace {

// These pointers start null, and the type of each tells ShowModalForm which window is meant. They
// stand at namespace scope so that the callbacks below can name them without a capture; a local
// variable would not outlive the registration. Commands for the same window share one pointer:
// WorkerBrowseForm serves mmiWorker, lblWorkerBirthday and lblWorkerYear.
TDisposeForm* DisposeForm = nullptr;
TDisposeOptionEdiTForm* DisposeOptionEdiTForm = nullptr;
TWorkerDimissionForm* WorkerDimissionForm = nullptr;
TWorkerBrowseForm* WorkerBrowseForm = nullptr;
TWorkerCommemorateAlerTForm* WorkerCommemorateAlerTForm = nullptr;
TWorkerSelectAllForm* WorkerSelectAllForm = nullptr;
THeadShipBrowseForm* HeadShipBrowseForm = nullptr;
THeadShipTraiTForm* HeadShipTraiTForm = nullptr;
THeadShipPlusForm* HeadShipPlusForm = nullptr;
TMinisterHeadShipBrowseForm* MinisterHeadShipBrowseForm = nullptr;
THortativeBrowseForm* HortativeBrowseForm = nullptr;
TAttendanceCompositeForm* AttendanceCompositeForm = nullptr;
TAttendanceSumForm* AttendanceSumForm = nullptr;
TAttendanceLookForm* AttendanceLookForm = nullptr;
TDayClockStatisticsForm* DayClockStatisticsForm = nullptr;
TATTLogForm* ATTLogForm = nullptr;
TWorkerStudyBrowseForm* WorkerStudyBrowseForm = nullptr;
TExpensesBrowseForm* ExpensesBrowseForm = nullptr;
TWorkerRedeployForm* WorkerRedeployForm = nullptr;
TTalkBrowseForm* TalkBrowseForm = nullptr;
TWorkerCardChangeForm* WorkerCardChangeForm = nullptr;
TWorkerCardChangeBrowseForm* WorkerCardChangeBrowseForm = nullptr;
TTalkTemplateEdiTForm* TalkTemplateEdiTForm = nullptr;
TGoodsScoreRuleBrowseForm* GoodsScoreRuleBrowseForm = nullptr;

// The phone numbers of the technicians born on aDate: the staff list, not
// shown, filtered by that day.
QStringList WorkerBirthdayNumbers(const TDateTime& aDate) {
  // The form has no owner and lives on the stack, so it and its rows are gone on return. That is
  // why the numbers are copied out as strings.
  TWorkerBrowseForm form;
  form.chkBirthday->setChecked(true);
  // Both ends get the same day, which narrows the range to it: for 3 May the list runs from 3 May
  // to 3 May. InitBirthdayDate takes no argument, so the box and the dates must be set before it
  // is called.
  form.dtStart->setDate(aDate.toQDate());
  form.dtEnd->setDate(aDate.toQDate());
  form.InitBirthdayDate();
  QStringList out;
  // A reference into the form's own dataset, valid only while the form exists.
  TClientDataSet& rows = form.Rows();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Trimming comes before the empty test, so a number made of blanks is left out as well. Equal
    // numbers are not merged: two technicians sharing a phone put it in the list twice.
    const QString phone = rows.FieldByName(QStringLiteral("F_TELEPHONE"))->AsString().trimmed();
    if (!phone.isEmpty()) out << phone;
  }
  return out;
}

// The staff browser's right, tested by every way into it (the menu and the
// two reminders).
constexpr int WorkerBrowseRight = 10;

}  // namespace

// Nothing opens here; the calls only store callbacks. The lambdas written in this function capture
// nothing, so none of them holds on to aRegistry after the return. The names must match those of
// the main window's items and labels, since a name is the only link between an item and its
// callback.
void RegisterStaffModule(TModuleRegistry& aRegistry) {
  // The first braces hold the names that lead to the command, the second the right, a string left
  // empty throughout this function, and the callback.
  aRegistry.AddMenuCommand({QStringLiteral("mmiDispose")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(DisposeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiDisposeOptionEdiTForm")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(DisposeOptionEdiTForm, aOwner); }});
  // Two names share this command, so the menu item and the reminder label open the same window
  // under the same right, 107.
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerDimission"), QStringLiteral("lblWorkerDimission")},
                           {107, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerDimissionForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorker")},
                           {WorkerBrowseRight, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerBrowseForm, aOwner); }});
  // The literal 10 equals WorkerBrowseRight but does not follow it: a change of the constant moves
  // the staff browser's entries and leaves this one at 10.
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerSelectAll")},
                           {10, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerSelectAllForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("lblWorkerBirthday")}, {WorkerBrowseRight, QString(), [](QWidget* aOwner) {
                                                                     // The third argument is a lambda that receives the
                                                                     // form itself by reference, which lets a label open
                                                                     // the menu's window with a different starting
                                                                     // choice.
                                                                     ShowModalForm(WorkerBrowseForm, aOwner, [](TWorkerBrowseForm& f) {
                                                                       // setChecked emits toggled when the state changes
                                                                       // but never clicked, so only code listening to
                                                                       // toggled, or reading the box later, notices this
                                                                       // preset.
                                                                       f.chkBirthday->setChecked(true);
                                                                     });
                                                                   }});
  aRegistry.AddMenuCommand({QStringLiteral("lblWorkerYear")}, {WorkerBrowseRight, QString(), [](QWidget* aOwner) {
                                                                 // The same window as for birthdays, with the year
                                                                 // box checked instead.
                                                                 ShowModalForm(WorkerBrowseForm, aOwner, [](TWorkerBrowseForm& f) {
                                                                   f.chkYear->setChecked(true);
                                                                 });
                                                               }});
  aRegistry.AddMenuCommand({QStringLiteral("lblWorkerCommemorate")},
                           {0, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerCommemorateAlerTForm, aOwner); }});
  // The main menu's rights table tests 11 or 10 for the title lists.
  aRegistry.AddMenuCommand({QStringLiteral("mmiHeadship")},
                           {0, QString(), [](QWidget* aOwner) { ShowModalForm(HeadShipBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMinisterHeadship")},
                           {0, QString(), [](QWidget* aOwner) { ShowModalForm(MinisterHeadShipBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceComposite")},
                           {16, QString(), [](QWidget* aOwner) { ShowModalForm(AttendanceCompositeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceLook")},
                           {16, QString(), [](QWidget* aOwner) { ShowModalForm(AttendanceLookForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceSum")},
                           {16, QString(), [](QWidget* aOwner) { ShowModalForm(AttendanceSumForm, aOwner); }});
  // The reminder: the summary of the workers who have not clocked lately.
  aRegistry.AddMenuCommand({QStringLiteral("lblWorkerNotAttendanceDays")},
                           {0, QString(), [](QWidget* aOwner) {
                              // The flag tells the form that the reminder opened it;
                              // mmiAttendanceSum opens the same form without touching the flag.
                              // The two entries also carry separate rights, 16 for the menu and 0
                              // here, so a change to one does not reach the other.
                              ShowModalForm(AttendanceSumForm, aOwner, [](TAttendanceSumForm& f) { f.IsAWokeShow = true; });
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiDayClockStatistics")},
                           {140, QString(), [](QWidget* aOwner) { ShowModalForm(DayClockStatisticsForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiExLog")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(ATTLogForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiHortativeBrowse")},
                           {38, QString(), [](QWidget* aOwner) { ShowModalForm(HortativeBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerStudy")},
                           {56, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerStudyBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerRedeploy")},
                           {104, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerRedeployForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("N86")},
                           {203, QString(), [](QWidget* aOwner) { ShowModalForm(TalkBrowseForm, aOwner); }});
  // Shares its window and right 203 with N86 and differs only in choosing the reminder button
  // first. Keep the two numbers equal if the right changes.
  aRegistry.AddMenuCommand({QStringLiteral("lblTalk")}, {203, QString(), [](QWidget* aOwner) {
                                                           ShowModalForm(TalkBrowseForm, aOwner, [](TTalkBrowseForm& f) {
                                                             f.rbByReminder->setChecked(true);
                                                           });
                                                         }});
  // The talk editor opens this window too, without going through the registry, and tests right 11
  // itself in TTalkEdiTForm::SetTemplates. A new right has to be entered in both places.
  aRegistry.AddMenuCommand({QStringLiteral("N87")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(TalkTemplateEdiTForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerCardChangeAdd")},
                           {246, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerCardChangeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerCardChangeBrowse")},
                           {249, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerCardChangeBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("N85")},
                           {199, QString(), [](QWidget* aOwner) { ShowModalForm(ExpensesBrowseForm, aOwner); }});
  // The expenses pair follows the talk pair: N85 opens the window plainly, this label with the
  // reminder button chosen, both under 199.
  aRegistry.AddMenuCommand({QStringLiteral("lblExpenses")}, {199, QString(), [](QWidget* aOwner) {
                                                               ShowModalForm(ExpensesBrowseForm, aOwner, [](TExpensesBrowseForm& f) {
                                                                 f.rbByReminder->setChecked(true);
                                                               });
                                                             }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiHeadShipTrait")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(HeadShipTraiTForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiHeadShipPlus")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(HeadShipPlusForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmPKRule")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(GoodsScoreRuleBrowseForm, aOwner); }});
  // This call and the next hand the same registry on, so the commands they add end up beside the
  // ones above.
  RegisterPkBoard(aRegistry);
  RegisterStaffSettingCommands(aRegistry);
  // The owner is left unnamed because it is not used: this window is opened through its own static
  // ShowSingle instead of ShowModalForm and a file-level pointer.
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendance")},
                           {15, QString(), [](QWidget*) { TAttendanceForm::ShowSingle(); }});
  RegisterAttendanceSetup(aRegistry);
  RegisterWorkerDeductDetail(aRegistry);
  RegisterWorkerExpendGoods(aRegistry);
  // Stores the function itself, not its result. The hidden staff list is therefore built on each
  // call, for the day the caller passes, and not at registration.
  aRegistry.Fill<TStaffSmsSources>().BirthdayNumbers = WorkerBirthdayNumbers;
  // The main window picks the dates (this month, and the next in its last
  // ten days) and ignores what the roster answers.
  aRegistry.AddJob(TMainFormPoint::AutoDisposeSchedule,
                   [](TMainFormContext& aContext) { ProcessWorkerDisposeByDate(aContext.Day); });
}
