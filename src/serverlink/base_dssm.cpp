/*
 * Creates the shared base datasets and gives each its persistent columns, all driven by one table
 * in the constructor. A row ties together the public member to fill, the name FindDataSet searches
 * for and the column list. After construction the members point to datasets that have fields but
 * have been given no rows here.
 */
#include "serverlink/base_dssm.h"

#include "platform/client_data_set.h"
#include "serverlink/dssm_fields.h"

TBaseDSSM* BaseDSSM = nullptr;

// The typed lookup lists; a few carry one or two columns more.
#define LIST_FIELDS "F_ID:s;F_NAME:s;F_ORDERINDEX:i;F_AVAILABLE:i"
// These lists are macros because adjacent string literals join at compile time: LIST_FIELDS
// ";F_SHOPID:s" becomes one list. An appended part has to bring its own leading semicolon.
#define ID_NAME_FIELDS "F_ID:s;F_NAME:s"
#define FINGERPRINT_FIELDS "F_ID:s;F_TYPE:s;F_IDENTITYID:s;F_FINGER:s;F_FINGERPRINT:t;F_ADDTIME:d;F_SHOPID:s"

// A new dataset needs both a member in the class and a row here; a member without a row stays
// null. Keep the rows in the order of the member declarations, since DataSets() promises that
// order. Each row's name repeats the member's name, so a lookup by name and direct access reach
// the same dataset.
TBaseDSSM::TBaseDSSM() {
  const struct {
    TClientDataSet** slot;
    const char16_t* name;
    const char* fields;
  } sets[] = {
      {&cdsT_DEPOT, u"cdsT_DEPOT", LIST_FIELDS},
      {&cdsT_GOODSTYPE, u"cdsT_GOODSTYPE", LIST_FIELDS ";F_GoodsShowCaption:s"},
      {&cdsT_HEADSHIP, u"cdsT_HEADSHIP", "F_ID:s;F_NAME:s;F_ISQUEUE:i;F_ATTENDANCE:i;F_ISNAMEDPRIOR:i;F_ISNAMEDSTOP:i;F_ISOVERTIMESTOP:i;F_TYPE:i;"
       "F_IsOverTimeForEarlyWork:i;F_ORDERINDEX:i;F_AVAILABLE:i;F_ISCHANGEMODEL:i"},
      {&cdsT_UNIT, u"cdsT_UNIT", LIST_FIELDS},
      {&cdsT_ROOMTYPE, u"cdsT_ROOMTYPE", LIST_FIELDS ";F_SHOPID:s"},
      {&cdsT_EFFECT, u"cdsT_EFFECT", LIST_FIELDS},
      {&cdsT_DESTINETYPE, u"cdsT_DESTINETYPE", ID_NAME_FIELDS},
      {&cdsT_SOURCE, u"cdsT_SOURCE", LIST_FIELDS},
      {&cdsT_AREA, u"cdsT_AREA", LIST_FIELDS},
      {&cdsT_GOODSREMARK, u"cdsT_GOODSREMARK", LIST_FIELDS},
      {&cdsT_CHECKOUTTYPE, u"cdsT_CHECKOUTTYPE", "F_ID:s;F_IsStop:i;F_IsCheckout:i;F_IsSupplent:i;F_IsNeedAuthorize:i;F_NAME:s"},
      {&cdsT_POINT, u"cdsT_POINT", ID_NAME_FIELDS},
      {&cdsHarimass, u"cdsHarimass", "F_NAME:s"},
      {&cdsAnaphylaxis, u"cdsAnaphylaxis", "F_NAME:s"},
      {&cdsT_DIMISSIONTYPE, u"cdsT_DIMISSIONTYPE", LIST_FIELDS},
      {&cdsT_STOCKINTYPE, u"cdsT_STOCKINTYPE", LIST_FIELDS},
      {&cdsT_LEVEL, u"cdsT_LEVEL", LIST_FIELDS},
      {&cdsT_TICKETTYPE, u"cdsT_TICKETTYPE", "F_ID:s;F_NAME:s;F_ISCHECKSHOPID:i;F_MONEY:m;F_COSTTYPE:s;F_FACTORTYPE:i;F_CONSUMETYPE:i;"
       "F_ISMONEYCANREBATE:i;F_ISGIFTVOUCHER:i;F_GoodsType1ID:s;F_MONEYREBATETYPE:i;F_Remark:s;F_IsStop:i;"
       "F_ShopID:s;F_UseDayCount:i;F_AskForEndDate:d;F_AskForStartDate:d;F_UseEndDate:d;F_UseStartDate:d;"
       "F_LimitedCount:i;F_GivingCount:i;F_OnceMore:i;F_SelfApply:i;F_FollowAdd:i;F_IsVirtualCard:i"},
      {&cdsT_ExpensesType, u"cdsT_ExpensesType", LIST_FIELDS},
      {&cdsT_TALKTYPE, u"cdsT_TALKTYPE", LIST_FIELDS},
      {&cdsT_CONTACTTYPE, u"cdsT_CONTACTTYPE", ID_NAME_FIELDS},
      {&cdsT_SHOWGOODSTYPE, u"cdsT_SHOWGOODSTYPE", LIST_FIELDS},
      {&cdsT_SHOWWORKERTYPE, u"cdsT_SHOWWORKERTYPE", LIST_FIELDS},
      {&cdsT_FLOWAWAYTYPE, u"cdsT_FLOWAWAYTYPE", LIST_FIELDS},
      {&cdsT_ROOMCHECKTYPE, u"cdsT_ROOMCHECKTYPE", LIST_FIELDS},
      {&cdsT_HORTATIVETYPE, u"cdsT_HORTATIVETYPE", LIST_FIELDS},
      {&cdsT_MUSICLIST, u"cdsT_MUSICLIST", LIST_FIELDS},
      {&cdsT_MERIDIAN, u"cdsT_MERIDIAN", LIST_FIELDS},
      {&cdsT_BODYPARTS, u"cdsT_BODYPARTS", LIST_FIELDS},
      {&cdsT_HEALTHSOUPS, u"cdsT_HEALTHSOUPS", LIST_FIELDS},
      {&cdsT_ACUPUNCTUREPOINT, u"cdsT_ACUPUNCTUREPOINT", LIST_FIELDS},
      {&cdsT_CONSUMECASEVOICE, u"cdsT_CONSUMECASEVOICE", LIST_FIELDS},
      {&cdsT_TEAM, u"cdsT_TEAM", LIST_FIELDS},
      {&cdsT_RoomState, u"cdsT_RoomState", LIST_FIELDS},
      {&cdsFingerPrintsWorker, u"cdsFingerPrintsWorker", FINGERPRINT_FIELDS},
      {&cdsFingerPrintsUser, u"cdsFingerPrintsUser", FINGERPRINT_FIELDS},
      {&cdsT_TicketTypeStyle, u"cdsT_TicketTypeStyle", LIST_FIELDS},
  };
  // The slot is the address of a member, so the assignment fills the member itself. It has to come
  // before AddDataFields, which reads the new pointer back through the same slot.
  for (const auto& s : sets) {
    *s.slot = FDataSets.Add(QString::fromUtf16(s.name));
    AddDataFields(*s.slot, s.fields);
  }
}
