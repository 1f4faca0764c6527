#include "admin/admin_module.h"

#include "admin/account_forms.h"
#include "admin/base_info_form.h"
#include "admin/card_type_forms.h"
#include "admin/file_forms.h"
#include "admin/goods_add_clock_rule_forms.h"
#include "admin/goods_custom_type_forms.h"
#include "admin/goods_packet_forms.h"
#include "admin/goods_scheme_forms.h"
#include "admin/hand_brand_forms.h"
#include "admin/history_forms.h"
#include "admin/office_forms.h"
#include "admin/place_forms.h"
#include "admin/print_config_forms.h"
#include "admin/print_template_forms.h"
#include "admin/promotion_forms.h"
#include "admin/room_forms.h"
#include "admin/showcase_forms.h"
#include "admin/temp_login_form.h"
#include "admin/therapy_forms.h"
#include "admin/user_form.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "rights/temp_accredit.h"

void FillAdminApprovals(TModuleRegistry& aRegistry) {
  TTempAccreditService& approvals = aRegistry.Fill<TTempAccreditService>();
  approvals.Grant = [](int aPopedom, const QString& aFromForm, const QString& aSummary, QString& oGrantedUser) {
    if (!TTempLoginForm::Run(aPopedom, aFromForm, aSummary)) return false;
    oGrantedUser = TempAccreditUserName();
    return true;
  };
  approvals.Delegate = [](int aPopedom, const QString& aFromForm, const QString& aSummary) {
    return TAccreditWorkerForm::IsSuccessfulDelegating(aPopedom, aFromForm, aSummary, false);
  };
}

namespace {

template <class TForm>
TMenuCommand Modal(int aRight) {
  return {aRight, QString(), [](QWidget* aOwner) {
            try {
              TForm form(aOwner);
              form.exec();
            } catch (const std::exception& e) {
              RaiseApplicationException(e);
            }
          }};
}

// A showcase window opens only when its categories are set up.
template <class TForm>
TMenuCommand Showcase(int aRight) {
  return {aRight, QString(), [](QWidget* aOwner) {
            RunShowingFailure([aOwner] {
              TForm form(aOwner);
              if (form.Ready()) form.exec();
            });
          }};
}

TMenuCommand Base(int aRight, TBaseInfoType aType, const char16_t* aCaption) {
  return {aRight, QString(), [aType, caption = QString::fromUtf16(aCaption)](QWidget* aOwner) {
            TBaseInfoForm::Run(aOwner, aType, caption);
          }};
}

// The shop's places: shops and groups, floors, areas, room types, rooms.
void AddPlaceCommands(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiShop")}, Modal<TShopForm>(20));
  aRegistry.AddMenuCommand({QStringLiteral("mmiShopGroup")}, Modal<TShopGroupForm>(20));
  aRegistry.AddMenuCommand({QStringLiteral("mmiFloor")}, Modal<TFloorForm>(27));
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomArea")}, Modal<TRoomAreaForm>(0));
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoom")}, Modal<TRoomBrowseForm>(27));
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomType")}, {11, QString(), [](QWidget* aOwner) {
                             if (SystemParameter.IsRoomCost)
                               Modal<TRoomTypeEdiTForm>(11).Open(aOwner);
                             else
                               TBaseInfoForm::Run(aOwner, TBaseInfoType::T_ROOMTYPE, QStringLiteral(u"房间类型"));
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiHandBrand")}, Modal<THandBrandForm>(253));
  aRegistry.AddMenuCommand({QStringLiteral("N96")}, Modal<THandBrandTypeEdiTForm>(11));
  aRegistry.AddMenuCommand({QStringLiteral("mmiCabinetBrowse")}, Modal<TCabinetBrowseForm>(6));
}

void AddBaseInfoCommands(TModuleRegistry& aRegistry) {
  using T = TBaseInfoType;
  const struct {
    const char* item;
    int right;
    T type;
    const char16_t* caption;
  } items[] = {
      {"mmiGoodsType", 11, T::T_GOODSTYPE, u"消费类别"},
      {"mmiUnit", 11, T::T_UNIT, u"计量单位"},
      {"mmiEffect", 11, T::T_EFFECT, u"反馈意见"},
      {"mmiSource", 7, T::T_SOURCE, u"会员来源"},
      {"mmiArea", 7, T::T_AREA, u"会员地区"},
      {"mmiGoodsRemark", 11, T::T_GOODSREMARK, u"产品说明"},
      {"mmiDimissionType", 11, T::T_DIMISSIONTYPE, u"离职类型"},
      {"mmiStockInType", 11, T::T_STOCKINTYPE, u"出入库类型"},
      {"mmiHeadShipLevel", 11, T::T_LEVEL, u"职务级别"},
      {"N83", 11, T::T_EXPENSESTYPE, u"入职费用类型"},
      {"N84", 11, T::T_TALKTYPE, u"谈话类型"},
      {"mmiShowGoodsType", 11, T::T_SHOWGOODSTYPE, u"展示项目类型"},
      {"mmiShowWorkerType", 11, T::T_SHOWWORKERTYPE, u"展示员工类型"},
      {"mmiFlowwayType", 7, T::T_FLOWAWAYTYPE, u"客户流失类型"},
      {"mmiRoomCheckType", 11, T::T_ROOMCHECKTYPE, u"房间记录类型"},
      {"mmiHortativeType", 38, T::T_HORTATIVETYPE, u"奖罚类型"},
      {"mmiMusicList", 7, T::T_MUSICLIST, u"智能语音播放列表"},
      {"mmiBodyparts", 11, T::T_BODYPARTS, u"部位管理"},
      {"mmiMeridian", 11, T::T_MERIDIAN, u"经络管理"},
      {"mmiHealthsoups", 11, T::T_HEALTHSOUPS, u"养生汤管理"},
      {"mmiAcupuncturePoint", 11, T::T_ACUPUNCTUREPOINT, u"穴道管理"},
      {"mmiConsumeCaseVoice", 11, T::T_CONSUMECASEVOICE, u"调理语音管理"},
      {"mmTeam", 11, T::T_TEAM, u"队名管理"},
      {"pmiRoomState", 11, T::T_RoomState, u"房间状态管理"},
      {"pmmiTicketTypeStyle", 11, T::T_TICKETTYPESTYLE, u"消费券类型分类"},
  };
  for (const auto& i : items) aRegistry.AddMenuCommand({QString::fromLatin1(i.item)}, Base(i.right, i.type, i.caption));
}

}  // namespace

void RegisterAdminModule(TModuleRegistry& aRegistry) {
  FillAdminApprovals(aRegistry);
  AddPlaceCommands(aRegistry);
  AddBaseInfoCommands(aRegistry);
  aRegistry.AddMenuCommand({QStringLiteral("mmiCardType")}, Modal<TCardTypeBrowseForm>(21));
  aRegistry.AddMenuCommand({QStringLiteral("pmGoodsPacket")}, Modal<TGoodsPakcetBrowseForm>(25));
  aRegistry.AddMenuCommand({QStringLiteral("pmmiGoodsCustomType")}, {0, QString(), [](QWidget* aOwner) {
                             try {
                               TGoodsCustomTypeForm form(aOwner);
                               form.LoadDataSource();
                               form.exec();
                             } catch (const std::exception& e) {
                               RaiseApplicationException(e);
                             }
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiReportUseGoodsType1")}, Modal<TReportUseGoodsType1EditForm>(0));
  aRegistry.AddMenuCommand({QStringLiteral("pmmiGoodsAddClockRule")}, Modal<TGoodsAddClockRuleSettingForm>(0));
  aRegistry.AddMenuCommand({QStringLiteral("N49")}, {0, QString(), [](QWidget* aOwner) {
                             try {
                               TGoodsSchemeForm form(aOwner);
                               form.LoadData();
                               form.exec();
                             } catch (const std::exception& e) {
                               RaiseApplicationException(e);
                             }
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiPoint")}, Modal<TPointBrowseForm>(94));
  aRegistry.AddMenuCommand({QStringLiteral("mmiCaseHistory")}, Modal<TCaseHistoryfrom>(94));
  aRegistry.AddMenuCommand({QStringLiteral("mmiPromotionBrowse")}, Modal<TPromotionBrowseForm>(85));
  aRegistry.AddMenuCommand({QStringLiteral("mmiManJianBrowse")}, Modal<TManJianHouDongBrowseForm>(85));
  aRegistry.AddMenuCommand({QStringLiteral("mmiPromotionEdit")}, {84, QString(), [](QWidget*) {
                             RunShowingFailure([] {
                               TPromotionEdiTForm form;
                               form.SetAutoID(NewOfferID);
                               form.exec();
                             });
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiManJianEdit")}, {84, QString(), [](QWidget*) {
                             RunShowingFailure([] {
                               TManJianEditForm form;
                               form.SetID(NewOfferID);
                               form.exec();
                             });
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("miIntegralProject")}, Modal<TIntegralProjecTForm>(20));
  aRegistry.AddMenuCommand({QStringLiteral("mmiPrinterBrowse")}, Modal<TPrinterBrowseForm>(11));
  aRegistry.AddMenuCommand({QStringLiteral("mmiPrintEdit")}, Modal<TPrintParameterEdiTForm>(20));
  aRegistry.AddMenuCommand({QStringLiteral("mmiUser")}, {12, QString(), [](QWidget* aOwner) {
                             TUserForm form(aOwner);
                             form.showMaximized();
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiRemindScheme")}, Modal<TRemindSchemeBrowseForm>(11));
  aRegistry.AddMenuCommand({QStringLiteral("mmiNotice")}, Modal<TNoticeBrowseForm>(134));
  aRegistry.AddMenuCommand({QStringLiteral("mmiAbout")}, Modal<TAbouTForm>(0));
  aRegistry.AddMenuCommand({QStringLiteral("mmiAccountType")}, Modal<TAccountTypeForm>(69));
  aRegistry.AddMenuCommand({QStringLiteral("mmiAccountEdit")}, {70, QString(), [](QWidget* aOwner) {
                             RunShowingFailure([aOwner] {
                               TAccountDetailEdiTForm form(aOwner);
                               form.SetAutoID(-1);
                               form.exec();
                             });
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAccountBrowse")}, Modal<TAccountDetailBrowseForm>(72));
  aRegistry.AddMenuCommand({QStringLiteral("mmiClearData")}, Modal<TClearHistoryDataForm>(14));
  aRegistry.AddMenuCommand({QStringLiteral("mmiFiles"), QStringLiteral("pmmiFile")}, Modal<TFileEdiTForm>(180));
  aRegistry.AddMenuCommand({QStringLiteral("pmmiImprest")}, Modal<TImprestEdiTForm>(0));
  aRegistry.AddJob(TMainFormPoint::ShowImprest, [](TMainFormContext& aContext) {
    RunShowingFailure([&aContext] {
      TImprestEdiTForm form(aContext.Owner);
      form.exec();
    });
  });
  aRegistry.AddMenuCommand({QStringLiteral("mmiShowGoods")}, Showcase<TShowGoodsForm>(226));
  aRegistry.AddMenuCommand({QStringLiteral("mmiShowWorker")}, Showcase<TShowWorkerForm>(227));
  aRegistry.AddMenuCommand({QStringLiteral("mmiCheckoutRebate")}, {12, QString(), [](QWidget* aOwner) {
                             TCheckoutRebateForm form(aOwner);
                             form.exec();
                           }});
}
