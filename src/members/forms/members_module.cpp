#include "members/forms/members_module.h"

#include <QApplication>

#include "admin/grid_editor_form.h"
#include "cashier/cash_check_out_commands.h"
#include "devices/device_services.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/daily_sms_sources.h"
#include "foundation/reminder_count_service.h"
#include "members/awoke_process.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "admin/member_checks.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/birthday_form.h"
#include "members/forms/card_change_form.h"
#include "members/forms/card_password_forms.h"
#include "members/forms/card_stock_forms.h"
#include "members/forms/client_browse_form.h"
#include "members/forms/client_consume_by_shop_form.h"
#include "members/forms/client_visit_forms.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/client_used_stat_form.h"
#include "members/forms/integral_change_forms.h"
#include "members/forms/member_amply_form.h"
#include "members/forms/case_history_photo_form.h"
#include "members/forms/client_finger_prints_form.h"
#include "members/forms/commemorate_form.h"
#include "members/forms/consume_case_history_form.h"
#include "members/forms/data_card_forms.h"
#include "members/forms/destine_warn_form.h"
#include "members/forms/card_upgrade_form.h"
#include "members/forms/client_import_form.h"
#include "members/forms/member_batch_form.h"
#include "members/forms/flow_away_forms.h"
#include "members/forms/member_idea_forms.h"
#include "members/forms/verification_renewal_form.h"
#include "members/forms/member_reminder_forms.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_menu.h"
#include "members/forms/promotion_forms.h"
#include "members/forms/timed_card_forms.h"
#include "reports/client_analysis_form.h"
#include "reports/member_course_forms.h"

void OpenClientAdd(QWidget* aOwner) {
  TClientEdiTForm form(aOwner);
  form.SetCanChangeID(false);
  form.SetID(QString());
  form.exec();
}

void OpenClientFind(QWidget* aOwner) {
  TClientBrowseForm* browse = ShowClientBrowseForm(aOwner, QStringLiteral("-1"));
  TClientFindForm find(browse);
  if (find.exec() == QDialog::Accepted) browse->SetFindValue(find.edtID->text().trimmed());
}

void RegisterMembersModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientBrowse"), QStringLiteral("pmmiClientBrowse")},
                           {167, QString(), [](QWidget* aOwner) { ShowClientBrowseList(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientFind"), QStringLiteral("pmmiClientFind"), QStringLiteral("bbtnClientFind")},
                           {6, QString(), [](QWidget* aOwner) { OpenClientFind(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientAdd"), QStringLiteral("pmmiClientAdd"), QStringLiteral("pmiClientBrowse")},
                           {7, QString(), [](QWidget* aOwner) { OpenClientAdd(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmAddClientVisit")}, {123, QString(), [](QWidget* aOwner) {
                             TClientVisitEdiTForm form(aOwner);
                             form.SetAutoID(-1);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmClientVisitBrowse")}, {122, QString(), [](QWidget* aOwner) {
                             ShowClientVisitBrowseForm(aOwner, QString());
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientUsedStat")}, {20, QString(), [](QWidget* aOwner) {
                             TClientUsedStaTForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMembermply"), QStringLiteral("pmmiMemberAmply"),
                            QStringLiteral("pmiMemberAmply")},
                           {6, QString(), [](QWidget* aOwner) { ShowMemberAmply(aOwner, QString()); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiBirthDay"), QStringLiteral("lblBirthday")},
                           {167, QString(), [](QWidget* aOwner) { ShowBirthdayForm(aOwner, BirthdayList::TFormType::Birthday); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiNotComeDays"), QStringLiteral("lblNotComeDays")},
                           {167, QString(), [](QWidget* aOwner) { ShowBirthdayForm(aOwner, BirthdayList::TFormType::NotComeDays); }});
  TMemberSmsSources& sms = aRegistry.Fill<TMemberSmsSources>();
  // The members of the day, then the data cards of the list unseen: its
  // birthday box ticked and its end date aDataCardEnd.
  sms.BirthdayNumbers = [](const TDateTime& aDate, const TDateTime& aDataCardEnd) {
    QStringList numbers = BirthdayList::BirthdayNumbers(aDate.toQDate());
    TDyeBurnBrowseForm cards(QApplication::activeWindow());
    cards.cbOnlyBirthday->setChecked(true);
    cards.dtpEndDate->setDate(aDataCardEnd.toQDate());
    cards.bbtnSearch->click();
    numbers << DataCard::Mobiles(cards.Cards(), true);
    return numbers;
  };
  sms.NotComeNumbers = [](const TDateTime& aSince) { return BirthdayList::NotComeNumbers(aSince.toQDate()); };
  sms.ExpiringMembers = [](const TDateTime& aDate) {
    TClientDataSet list;
    BirthdayList::MatureMembers(aDate.toQDate(), list);
    std::vector<TExpiringMember> members;
    for (list.First(); !list.Eof(); list.Next()) {
      const TField* end = list.FieldByName(QStringLiteral("F_ENDDATE"));
      members.push_back({list.FieldByName(QStringLiteral("F_MOVETEL"))->AsString(),
                         list.FieldByName(QStringLiteral("F_ID"))->AsString(),
                         end->IsNull() ? QString() : end->AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd"))});
    }
    return members;
  };
  // Either right of a change (117 transfer, 118 replacement) opens the log.
  aRegistry.AddMenuCommand({QStringLiteral("mmiCardChange")}, {0, QString(), [](QWidget* aOwner) {
                             if (!HasPopedomIn(UserPopedom, 117) && !HasPopedomIn(UserPopedom, 118)) {
                               AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
                               return;
                             }
                             TCardChangeForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiCardManger")}, {0, QString(), [](QWidget* aOwner) {
                             TCardMangerForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCardPassWord")}, {0, QString(), [](QWidget* aOwner) {
                             TCardPassWordForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiIntegral")}, {30, QString(), [](QWidget* aOwner) {
                             TIntegralChangeBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientPromotionEdit")}, {11, QString(), [](QWidget* aOwner) {
                             TClientPromotionEditForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientPromotionProcess"), QStringLiteral("lblClinetPromotionProcess")},
                           {264, QString(), [](QWidget* aOwner) {
                             TClientPromotionProcessForm form(aOwner);
                             form.exec();
                           }});
  // The room board's "录入理疗": the selected room's open bill.
  aRegistry.AddMenuCommand({QStringLiteral("pmmiCaseHistory")}, {0, QString(), [](QWidget* aOwner) {
                             auto* board = qobject_cast<TRoomBoardForm*>(aOwner);
                             if (!board || !board->RoomMenu || board->RoomMenu->Args.TileID.isEmpty()) return;
                             ShowConsumeCaseHistory(board, board->RoomMenu->Args.TileID);
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMemberIdea")}, {59, QString(), [](QWidget* aOwner) {
                             TMemberIdeaBrowseForm form(aOwner);
                             form.exec();
                           }});
  // The reminder label opens the complaints without a reply.
  aRegistry.AddMenuCommand({QStringLiteral("lblMemberIdea")}, {59, QString(), [](QWidget* aOwner) {
                             TMemberIdeaBrowseForm form(aOwner);
                             form.chkNotReplied->setChecked(true);
                             form.ApplyFilter();
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiDyeBurnAdd")}, {75, QString(), [](QWidget* aOwner) {
                             TDyeBurnEdiTForm form(aOwner);
                             form.SetAutoID(-1);
                             form.exec();
                           }});
  // The dye-burn list's right holds for its menu item and its reminder.
  constexpr int DyeBurnRight = 78;
  aRegistry.AddMenuCommand({QStringLiteral("mmiDyeBurnBrowse")}, {DyeBurnRight, QString(), [](QWidget* aOwner) {
                             TDyeBurnBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("lblDyeBurn")}, {DyeBurnRight, QString(), [](QWidget* aOwner) {
                             TDyeBurnBrowseForm form(aOwner);
                             form.cbOnlyBirthday->setChecked(true);
                             form.ApplyBirthdayFilter();
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientAnalysisReport"), QStringLiteral("pmmiClientAnalysisReport")},
                           {150, QString(), [](QWidget* aOwner) {
                             TClientConsumeByShopForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mnis1"), QStringLiteral("lblCommemorate")}, {167, QString(), [](QWidget* aOwner) {
                             TCommemorateAlerTForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mniClientMature"), QStringLiteral("lblClientMature")},
                           {167, QString(), [](QWidget* aOwner) {
                             TClientMatureForm form(aOwner);
                             form.exec();
                           }});
  // Rights 7 and 9 both.
  aRegistry.AddMenuCommand({QStringLiteral("mmiBatchMemberSupplement")}, {7, QString(), [](QWidget* aOwner) {
                             QString refusal;
                             if (!CheckPopedom(UserPopedom, 9, refusal)) {
                               AppInfo(refusal);
                               return;
                             }
                             TBatchMemberSupplemenTForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmReadxls")}, {271, QString(), [](QWidget* aOwner) {
                             TAddClientByReadxlsForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiPromoteClient")}, {289, QString(), [](QWidget* aOwner) {
                             TPromoteClientForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("N102")}, {240, QString(), [](QWidget* aOwner) {
                             TFlowAwayBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("N103")}, {240, QString(), [](QWidget* aOwner) {
                             TFlowAwayReporTForm form(aOwner);
                             form.exec();
                           }});
  // The hidden "次卡管理" items.
  aRegistry.AddMenuCommand({QStringLiteral("mmiSupplementAmount")}, {96, QString(), [](QWidget* aOwner) {
                             TSupplementAmountEdiTForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiSupplementAmountBrowse")}, {98, QString(), [](QWidget* aOwner) {
                             TSupplementAmountBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMemberCost")}, {41, QString(), [](QWidget* aOwner) {
                             TMemberCostEdiTForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMemberCostBrowse")}, {43, QString(), [](QWidget* aOwner) {
                             TMemberCostBrowseForm form(aOwner);
                             form.exec();
                           }});
  // The main window tests the shop parameter first.
  aRegistry.AddMenuCommand({QStringLiteral("mmiCompelVerificationClinetCanMoneySet")}, {269, QString(), [](QWidget* aOwner) {
                             TCompelVerificationClinetCanMoneySetForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddJob(TMainFormPoint::ToggleDestineWarning, [](TMainFormContext&) { TDestineWarnFrom::ToggleDestineWarnForm(); });
  TMemberCaseWindows& cases = aRegistry.Fill<TMemberCaseWindows>();
  // One viewer beside the editor: the editor closes the last one first.
  cases.ShowCasePhotos = [](QWidget* aOwner, const QString& aClientID) -> QWidget* {
    auto* photos = new TCaseHistoryPhotoForm(aOwner);
    photos->setAttribute(Qt::WA_DeleteOnClose);
    photos->SetClientID(aClientID);
    photos->show();
    return photos;
  };
  // After a new member's save: only while the member has no fingerprint.
  aRegistry.Fill<TMemberFingerPrintEnrol>().Enrol = [](QWidget* aOwner, const QString& aClientID) {
    TClientFingerPrintsForm form(aOwner);
    form.SetClientID(aClientID);
    if (form.FingerPrints().IsEmpty()) form.exec();
  };
  cases.ShowImportantDates = [](QWidget* aOwner, const QString& aClientID) {
    TCommemorateForm form(aOwner);
    form.SetClientId(aClientID);
    form.exec();
  };
  aRegistry.Fill<TChangePrimaryKeyService>().Show = [](QWidget* aOwner, const QString& aTableName,
                                                      const QString& aPrimaryName, const QString& aOldKey,
                                                      const QString& aFormName) {
    TChangePrimaryKeyForm form(aOwner);
    form.SetTableName(aTableName);
    form.SetPrimaryName(aPrimaryName);
    form.SetOldKey(aOldKey);
    form.SetFormName(aFormName);
    form.exec();
  };
  // A kind whose server query is not served yet keeps its label empty.
  aRegistry.Fill<TReminderCountService>().Count = [](const QString& aKey) {
    return Awoke::ServedKinds().contains(aKey) ? Awoke::GetAwokeCount(aKey) : 0;
  };
  TCallerMemberWindows& caller = aRegistry.Fill<TCallerMemberWindows>();
  caller.OpenMemberInfo = [](QWidget* aOwner, const QString& aPhone) {
    TClientBrowseForm* browse = ShowClientBrowseForm(aOwner, QStringLiteral("-1"));
    TClientFindForm find(browse);
    find.edtID->setText(aPhone);
    if (find.exec() == QDialog::Accepted) browse->SetFindValue(find.edtID->text().trimmed());
  };
  caller.ShowMemberHistory = [](QWidget* aOwner, const QString& aClientID) { ShowMemberAmply(aOwner, aClientID); };
  aRegistry.Fill<TMemberHistoryWindow>().Show = [](QWidget* aOwner, const QString& aClientID, const QString& aStart,
                                                   const QString& aEnd) { ShowMemberAmply(aOwner, aClientID, aStart, aEnd); };
  TClientVisitWindows& visits = aRegistry.Fill<TClientVisitWindows>();
  visits.Add = [](QWidget* aOwner, const QString& aClientID) {
    TClientVisitEdiTForm form(aOwner);
    form.SetAutoID(-1);
    if (!aClientID.isEmpty()) form.SetClientID(aClientID);
    form.exec();
  };
  visits.Browse = [](QWidget* aOwner, const QString& aFindValue) { ShowClientVisitBrowseForm(aOwner, aFindValue); };
  TCashierMemberWindows& cashier = aRegistry.Fill<TCashierMemberWindows>();
  cashier.Edit = [] { OpenClientAdd(QApplication::activeWindow()); };
  cashier.Find = [] { OpenClientFind(QApplication::activeWindow()); };
  cashier.Overview = [] { ShowMemberAmply(QApplication::activeWindow(), QString()); };
}
