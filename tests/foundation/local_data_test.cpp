// The base-data download against the in-process server with two small shops
// in its database: every step in order with its progress text, the group
// swap when a read fails, the edge cases of shops, parameters, job titles,
// shop links and teas, the JSON conversions, and the window itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>
#include <mutex>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/notice_texts.h"
#include "foundation/shared/data_set_swap.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/json_db.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/server_method_wire.h"
#include "proxies/members/base_info_type.h"
#include "serverlink/base_dssm.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/screenshot.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Wraps the rule methods of an in-process server so that their calls are logged, runs the download
// through TGetLocalDataForm or TSharedMemoryDataRule, and compares log, progress texts and client
// datasets with fixed expectations. RegisterStubs installs the wrappers and ShopSql fills the
// database once for the suite, while SetUp gives each test its shop, no forced failure and an
// empty log. Tests of failures first put a marker row into datasets, so that kept and replaced
// data can be told apart afterwards. JSONDBTest at the end needs no server and converts between
// JSON text and small datasets built in memory.
inline void PrintLocalDataText(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The server methods that the download calls, each call recorded with its
// plain arguments; the method named by FailAt fails instead.
struct TCallLog {
  // Guards both Calls and FailAt, because a wrapped method may run on another thread than the test
  // that reads the log or sets the failure.
  std::mutex Lock;
  // Entries look like "TRoomRule.GetRoomArea(01)" and stand in the order of the calls. A call that
  // is made to fail is in the list too.
  QStringList Calls;
  // Compared whole with the recorded "Rule.Method" name, without arguments. An empty name matches
  // no recorded method, so nothing fails.
  QString FailAt;
};
// A function static, built on first use and shared by the wrappers and the tests. It is handed out
// by reference, since the mutex inside cannot be copied.
TCallLog& CallLog() {
  static TCallLog log;
  return log;
}
// Swaps the log out instead of copying it, so the next call starts from an empty one. That lets
// SetUp use it just to clear the log, and lets a loop over several downloads look at each one's
// calls alone.
QStringList TakeCalls() {
  std::lock_guard<std::mutex> lock(CallLog().Lock);
  QStringList calls;
  calls.swap(CallLog().Calls);
  return calls;
}
// The choice stays in force until it is set again: every later call of that method fails, not just
// the next one. Passing an empty name ends it.
void FailAt(const QString& name) {
  std::lock_guard<std::mutex> lock(CallLog().Lock);
  CallLog().FailAt = name;
}

// Puts a logging wrapper in front of a method the registry already has. The name is split at its
// first dot, so "TRoomRule.GetRoomArea" is looked up as rule "TRoomRule" and method "GetRoomArea".
// A name the registry lacks throws at once, so a misspelt entry in the expected calls stops the
// setup.
void Record(TRuleRegistry& r, const QString& name) {
  const qsizetype dot = name.indexOf(u'.');
  const TRuleMethod* real = r.Find(name.left(dot), name.mid(dot + 1));
  if (!real) throw std::logic_error("no server method " + name.toStdString());
  // Starts from a copy of the real method, so that everything but the invoke function stays as
  // registered, including the parameter list by which values are passed.
  TRuleMethod m = *real;
  // The original invoke function and the parameters are captured by copy. The wrapper must not
  // reach through the pointer later, because adding the new method to the registry can change what
  // it points at.
  m.invoke = [name, inner = real->invoke, params = real->params](TRuleContext& ctx,
                                                                 std::vector<TDBXValue>& values) {
    QStringList args;
    for (std::size_t i = 0; i < params.size(); ++i) {
      // Output parameters, and input parameters of kinds other than text, integer and boolean,
      // leave no trace in the entry, not even an empty place between commas. An entry can
      // therefore show fewer arguments than the method takes.
      if (params[i].mode != TRuleParamMode::In) continue;
      if (params[i].kind == TDBXKind::Text) args << values[i].GetWideString();
      if (params[i].kind == TDBXKind::Int32) args << QString::number(values[i].GetInt32());
      if (params[i].kind == TDBXKind::Bool)
        args << QString::fromLatin1(values[i].GetBoolean() ? "true" : "false");
    }
    {
      // The lock covers just this block and is released before the real method runs. A rule method
      // that calls another wrapped one would otherwise wait for a mutex its own thread already
      // holds.
      std::lock_guard<std::mutex> lock(CallLog().Lock);
      CallLog().Calls << name + u'(' + args.join(u',') + u')';
      // Thrown after the entry is written, so the failing call is the last one in the log, and
      // before the real method runs, so that method changes nothing in the database.
      if (CallLog().FailAt == name) throw std::runtime_error("the read failed");
    }
    inner(ctx, values);
  };
  r.Add(std::move(m));
}

QStringList ExpectedCalls();

// Every method of a whole download is recorded.
void RegisterStubs(TRuleRegistry& r) {
  // Each name is wrapped once although some occur several times in the expected list, as
  // TAutoIDRule.GetNewStringIDByShop does three times. Wrapping a method again would put a wrapper
  // around the wrapper and log every call twice.
  QStringList names;
  for (const QString& call : ExpectedCalls()) {
    const QString name = call.left(call.indexOf(u'('));
    if (!names.contains(name)) names << name;
  }
  for (const QString& name : names) Record(r, name);
}

// The server calls of a whole download for shop 01 with day reports on and
// three items without their link to the shop ("NOW": the current time).
QStringList ExpectedCalls() {
  QStringList calls{u"TNoticeRule.GetAwokeShowData(01,NOW,前台通知)"_s,
                    u"TNoticeRule.GetAwokeShowData(01,NOW,客户广告)"_s};
  // The order of this table is part of the expectation, because the whole list is compared. The
  // flag becomes the third argument of the read; it is true for the ticket types and the pay types
  // alone.
  const struct {
    TBaseInfoType kind;
    bool ifAll;
  } base[] = {{TBaseInfoType::T_EFFECT, false},
              {TBaseInfoType::T_GOODSTYPE, false},
              {TBaseInfoType::T_AREA, false},
              {TBaseInfoType::T_SOURCE, false},
              {TBaseInfoType::T_HEADSHIP, false},
              {TBaseInfoType::T_TICKETTYPE, true},
              {TBaseInfoType::T_EXPENSESTYPE, false},
              {TBaseInfoType::T_TALKTYPE, false},
              {TBaseInfoType::T_FLOWAWAYTYPE, false},
              {TBaseInfoType::T_SHOWGOODSTYPE, false},
              {TBaseInfoType::T_SHOWWORKERTYPE, false},
              {TBaseInfoType::T_ROOMTYPE, false},
              {TBaseInfoType::T_CHECKOUTTYPE, true},
              {TBaseInfoType::T_GOODSREMARK, false},
              {TBaseInfoType::T_DIMISSIONTYPE, false},
              {TBaseInfoType::T_POINT, false},
              {TBaseInfoType::T_MERIDIAN, false},
              {TBaseInfoType::T_BODYPARTS, false},
              {TBaseInfoType::T_HEALTHSOUPS, false},
              {TBaseInfoType::T_ACUPUNCTUREPOINT, false},
              {TBaseInfoType::T_CONSUMECASEVOICE, false},
              {TBaseInfoType::T_UNIT, false},
              {TBaseInfoType::T_TICKETTYPESTYLE, false},
              {TBaseInfoType::T_TEAM, false},
              {TBaseInfoType::T_RoomState, false}};
  for (const auto& b : base) {
    const QString flag = b.ifAll ? u"true"_s : u"false"_s;
    // The room types are read by shop, through another method with the shop as a fourth argument.
    // The first arg() fills %1 with the number of the kind, and the second fills the lowest marker
    // left, %2, with the flag.
    calls << (b.kind == TBaseInfoType::T_ROOMTYPE
                  ? u"TBaseInfoRule.GetAllByShopID(%1,true,%2,01)"_s.arg(int(b.kind)).arg(flag)
                  : u"TBaseInfoRule.GetAll(%1,true,%2)"_s.arg(int(b.kind)).arg(flag));
  }
  // The three new ids are for T0, T5 and T9: they belong to shop 01 and ShopSql gives them no
  // link, while G1 and G2 have one and K7 belongs to shop 02. Methods that appear twice, such as
  // TWorkerRule.GetAllNatural, are expected twice and at these places.
  calls << u"TCardTypeRule.GetVAll(true)"_s << u"TCardTypeRule.GetVCardTypeByTimeAll(true)"_s
        << u"TSystemRule.GetOperations()"_s << u"TCheckOutTypeRule.GetSupplentCheckoutType()"_s
        << u"TCheckOutTypeRule.GetCheckoutCheckoutType()"_s << u"TRoomRule.GetRoomArea(01)"_s
        << u"TClientRule.GetAllCabinetByShopId(01)"_s << u"TUserRule.GetAll(true)"_s
        << u"TGoodsRule.GetGoodsDataByShopGoodsMode(01)"_s << u"TAutoIDRule.GetNewStringIDByShop(139,01)"_s
        << u"TAutoIDRule.GetNewStringIDByShop(139,01)"_s << u"TAutoIDRule.GetNewStringIDByShop(139,01)"_s
        << u"TGoodsRule.SaveShopGoodsMode()"_s << u"TGoodsRule.GetVAllDeduct(true)"_s
        << u"TGoodsRule.GetAllGoodsTime(true)"_s << u"TGoodsRule.GetVAll(true,false)"_s
        << u"TGoodsRule.GetVByShop(01,true)"_s << u"TGoodsRule.GetGoodsPlusByShopID(01)"_s
        << u"TGoodsRule.GetVByIsSale(01,false)"_s << u"TGoodsRule.GetVGoodsDeductDetailByIsSale(01)"_s
        << u"TGoodsRule.GetVByIsStorage(01,false)"_s << u"TGoodsRule.GetVTeaByIsSale(01,false)"_s
        << u"TGoodsRule.GetNormalPacketDetailByShopID(01)"_s << u"TGoodsRule.GetGoodsPlusByShopID(01)"_s
        << u"TClientPriceRule.GetVClientPrice(01)"_s << u"TGoodsType1Rule.GetAll(true,false)"_s
        << u"THandBrandTypeRule.GetByShopID(01)"_s << u"TWorkerRoomRule.GetWorkerRoomData(01)"_s
        << u"TPromotionRule.GetByShopID(01)"_s << u"TWorkerQueueParameterRule.InitWorkerQueueByShopID(01)"_s
        << u"TDayLockRule.GetWorkablenessDateTime(01)"_s << u"TDayLockRule.GetDayLockDateTime(01)"_s
        << u"TShopRule.GetByShopID('01','02')"_s << u"THandBrandRule.GetByShopIDForSearch()"_s
        << u"THandBrandRule.GetByShopIDForShow()"_s << u"THandBrandRule.GetByShopIDForSearch(01)"_s
        << u"TRoomRule.GetByShopID()"_s << u"TRoomRule.GetByShopID(01)"_s
        << u"TRoomRule.GetRoomCostType(01)"_s << u"TRoomRule.GetAllCall(01)"_s
        << u"TWorkerRule.GetAllNatural(true)"_s << u"TWorkerRule.GetVNaturalByShopID(01)"_s
        << u"TWorkerRule.GetNaturalByShopID(01)"_s << u"TWorkerRule.GetWorkerList(true)"_s
        << u"TWorkerRule.GetAllNatural(true)"_s << u"TWorkerRule.GetVAllNatural(true)"_s
        << u"TScheduleRule.GetAllTime(01)"_s << u"TScheduleRule.GetAll(01)"_s
        << u"TRemindSchemeRule.GetByShopID(01)"_s << u"THeadShipRule.GetTraitAll(true)"_s
        << u"THeadShipRule.GetHeadShipMixedAll(01)"_s << u"THeadShipRule.GetAllMinisterHeadShip(01)"_s
        << u"THeadShipRule.GetPlusAll(01)"_s << u"THeadShipRule.GetByQueue(true,false)"_s
        << u"TSoundRule.GetAll(01)"_s << u"TSoundRule.GetAllPlaySound(01)"_s << u"TPrinterRule.GetAll(01)"_s
        << u"TPrinterRule.GetAllPrinterSetUp(01)"_s << u"TFloorRule.GetByShopID(01)"_s
        << u"TShopGroupRule.GetAll(true)"_s << u"TShopGroupRule.GetAllDetail(true)"_s
        << u"TSearchConditionRule.GetAll(true)"_s << u"TDepotRule.GetAll()"_s << u"TPopedom.GetAll(true)"_s
        << u"TPopedom.GetAllByWorker(true)"_s << u"TSmartListRule.GetAll(01)"_s
        << u"TSatisfyCardRule.GetByShopID(01)"_s << u"TSwitchRule.GetAllPlaySwitch(01)"_s
        << u"TSwitchRule.GetAll(01)"_s << u"TSwitchRule.GetAllSwitchState(01)"_s
        << u"TExpenseCardRule.GetAll(01)"_s << u"TMasterSlaveRelationRule.GetAll(01)"_s;
  return calls;
}

// The calls with the current time in "yyyy-MM-dd hh:mm:ss" as "NOW".
QStringList WithNow(QStringList calls) {
  // Works on the list passed by value, so the caller's log text is unchanged. Without this
  // replacement the two notice calls would differ from the fixed list on every run, as they carry
  // the time of the download.
  static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
  for (QString& c : calls) c.replace(stamp, QStringLiteral("NOW"));
  return calls;
}

// Two shops: 01 keeps its own goods, 02 shares all goods.
const char* const ShopSql = R"(
INSERT INTO T_SHOP (F_ID, F_NAME, F_CANVIP, F_CANREBATE, F_GENERALGOODS) VALUES ('01', '总店', 1, 1, 0);
INSERT INTO T_SHOP (F_ID, F_NAME, F_CANVIP, F_CANREBATE, F_GENERALGOODS) VALUES ('02', '分店', 1, 1, 1);
INSERT INTO T_EFFECT (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('1', '放松', 2, 1);
INSERT INTO T_EFFECT (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('2', '停用的', 1, 0);
INSERT INTO T_EFFECT (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('3', '排前', 0, 1);
INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX, F_AVAILABLE) VALUES ('01', '技师', 1, 1, 1, 1);
INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX, F_AVAILABLE) VALUES ('02', '收银', 0, 0, 2, 1);
INSERT INTO T_ROOMTYPE (F_ID, F_NAME, F_SHOPID, F_AVAILABLE) VALUES ('R1', '大包', '01', 1);
INSERT INTO T_ROOMTYPE (F_ID, F_NAME, F_SHOPID, F_AVAILABLE) VALUES ('R2', '小包', '02', 1);
INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_IsStop, F_IsCheckout, F_IsSupplent) VALUES ('1', '现金', 0, 1, 1);
INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_IsStop, F_IsCheckout, F_IsSupplent) VALUES ('2', '停用卡', 1, 1, 0);
INSERT INTO T_POINT (F_ID, F_NAME) VALUES ('P1', '足三里');
INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_PRICE, F_CANCOSTMONEY) VALUES ('C1', '金卡', 1000, 1200);
INSERT INTO T_UNIT (F_ID, F_NAME) VALUES ('U1', '位');
INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE, F_ISSTORAGE, F_ISTEA) VALUES ('S1', '足浴', 1, 0, 0);
INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE, F_ISSTORAGE, F_ISTEA) VALUES ('T1', '茶水', 1, 0, 1);
INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE, F_ISSTORAGE, F_ISTEA) VALUES ('K1', '库存', 0, 1, 0);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_UNITID, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('G1', '101', '泡脚', 'U1', 98, 'S1', '01', 1);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_UNITID, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('G2', '102', '停售', 'U1', 50, 'S1', '01', 0);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('T0', '201', '白开水', 0, 'T1', '01', 1);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('T5', '202', '柠檬水', 0.5, 'T1', '01', 1);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('T9', '203', '普洱', 12.5, 'T1', '01', 1);
INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_GOODSTYPE1ID, F_SHOPID, F_AVAILABLE) VALUES ('K7', '301', '毛巾', 3, 'K1', '02', 1);
INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES ('01-L1', '01', 'G1');
INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES ('01-L2', '01', 'G2');
INSERT INTO T_FLOOR (F_AUTOID, F_NAME, F_SHOPID) VALUES (1, '一楼', '01');
INSERT INTO T_FLOOR (F_AUTOID, F_NAME, F_SHOPID) VALUES (2, '二楼', '02');
INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_CHECKINAMOUNT, F_SHOPID, F_FLOORAUTOID, F_ISCHARGE, F_ISTAKE, F_ISLEAST, F_LEAST, F_ISAUDIOMUTING, F_ISAUTOTEAREMIND, F_ISCHECKOUTALL) VALUES ('01-1', '8801', 'R1', '空闲', 2, 0, '01', 1, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_CHECKINAMOUNT, F_SHOPID, F_FLOORAUTOID, F_ISCHARGE, F_ISTAKE, F_ISLEAST, F_LEAST, F_ISAUDIOMUTING, F_ISAUTOTEAREMIND, F_ISCHECKOUTALL) VALUES ('02-1', '9901', 'R2', '空闲', 2, 0, '02', 2, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO T_CALL (F_AUTOID, F_NAME, F_SHOWNAME, F_SHOPID) VALUES (1, '加水', '加水', '01');
INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_ISHIDE) VALUES ('01-H1', 'A01', '01', '空闲', 0);
INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_ISHIDE) VALUES ('02-H1', 'B01', '02', '空闲', 1);
INSERT INTO T_WORKERROOM (F_ID, F_SHOPID, F_NAME) VALUES ('W1', '01', '一号房');
INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID, F_PASSWORD, F_DEDUCTQUOTIETY, F_NAMEDEDUCTQUOTIETY, F_ISDEDUCTENABLE, F_SALARY, F_INDEX, F_INDEXTYPE, F_ISARCHIVES, F_ISCONTRACT, F_ISMARRY, F_HEADSHIPTRAIT) VALUES ('A1', '008', '小红', '在职', '01', '01', 'secret', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID, F_DEDUCTQUOTIETY, F_NAMEDEDUCTQUOTIETY, F_ISDEDUCTENABLE, F_SALARY, F_INDEX, F_INDEXTYPE, F_ISARCHIVES, F_ISCONTRACT, F_ISMARRY, F_HEADSHIPTRAIT) VALUES ('A2', '009', '小兰', '在职', '02', '01', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_SHOPID) VALUES ('1', 'admin', 'hashed', '01');
INSERT INTO T_SOUND (F_AUTOID, F_NAME, F_SOUNDNAME, F_SHOPID) VALUES (1, '大厅', 'Speakers', '01');
INSERT INTO T_PLAYSOUND (F_AUTOID, F_TYPE, F_SOUNDS, F_SHOPID) VALUES (1, '报钟', '1', '01');
INSERT INTO T_PRINTER (F_AUTOID, F_NAME, F_PRINTERNAME, F_SHOPID) VALUES (1, '吧台', 'POS58', '01');
INSERT INTO T_PRINTERSETUP (F_AUTOID, F_TYPE, F_PRINTERS, F_SHOPID) VALUES (1, '茶水', '1', '01');
INSERT INTO T_SHOPGROUP (F_AUTOID, F_NAME, F_UNIVERSALLYTYPE) VALUES (1, '连锁', 0);
INSERT INTO T_SHOPGROUPDETAIL (F_AUTOID, F_SHOPGROUPAUTOID, F_SHOPID) VALUES (1, 1, '01');
INSERT INTO T_DEPOT (F_ID, F_NAME, F_SHOPID) VALUES ('D1', '总仓', '01');
DELETE FROM T_POPEDOM;
INSERT INTO T_POPEDOM (F_ID, F_NAME) VALUES (1, '前台收银');
INSERT INTO T_OPERATIONS (F_ID, F_OWERFORM, F_COMPONENTNAME, F_OPERATION) VALUES (1, 'TMainForm', 'mmiCheckout', '结账');
INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) VALUES (1, '2024-03-01 08:00:00', '2024-03-02 08:00:00', 1, '01');
INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) VALUES (2, '2024-03-02 08:00:00', '2024-03-03 08:00:00', 0, '01');
INSERT INTO T_NOTICE (F_AUTOID, F_TITLE, F_CONTENT, F_BEGINTIME, F_ENDTIME, F_USERNAME, F_ISSHOW, F_TYPE, F_SHOPID) VALUES (1, '通知', '今日特价', '2000-01-01 00:00:00', '2999-01-01 00:00:00', 'admin', 1, 2, '01');
INSERT INTO T_NOTICE (F_AUTOID, F_TITLE, F_CONTENT, F_BEGINTIME, F_ENDTIME, F_USERNAME, F_ISSHOW, F_TYPE, F_SHOPID) VALUES (2, '通知', '别店的', '2000-01-01 00:00:00', '2999-01-01 00:00:00', 'admin', 1, 2, '02');
INSERT INTO T_NOTICE (F_AUTOID, F_TITLE, F_CONTENT, F_BEGINTIME, F_ENDTIME, F_USERNAME, F_ISSHOW, F_TYPE, F_SHOPID) VALUES (3, '广告', '欢迎光临', '2000-01-01 00:00:00', '2999-01-01 00:00:00', 'admin', 1, 0, '');
INSERT INTO T_NOTICE (F_AUTOID, F_TITLE, F_CONTENT, F_BEGINTIME, F_ENDTIME, F_USERNAME, F_ISSHOW, F_TYPE, F_SHOPID) VALUES (4, '广告', '过期了', '2000-01-01 00:00:00', '2001-01-01 00:00:00', 'admin', 1, 0, '');
INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsUseDayReport', '01', '1');
)";

// Compared whole, so both wording and order count. The last entry is the closing text; the texts
// of module loaders are expected just before it, which is why that test cuts the list there.
const QStringList StepTexts = {
    u"正在获取公告!"_s,       u"正在下载基础信息!"_s,         u"正在下载卡类型!"_s,
    u"正在下载系统参数!"_s,   u"正在下载结账方式!"_s,         u"正在下载房间区域!"_s,
    u"正在下载储物柜资料!"_s, u"正在下载用户信息!"_s,         u"正在下载产品查询信息!"_s,
    u"正在下载会员价信息!"_s, u"正在下载产品类型!"_s,         u"正在下载手牌类型!"_s,
    u"正在下载技师房信息!"_s, u"正在下载促销信息!"_s,         u"正在下载排班信息!"_s,
    u"正在下载分店资料!"_s,   u"正在下载手牌资料!"_s,         u"正在下载房间数据!"_s,
    u"正在下载员工资料!"_s,   u"正在下载班次信息!"_s,         u"正在下载提醒模板!"_s,
    u"正在下载职务信息!"_s,   u"正在下载声卡信息!"_s,         u"正在下载打印机信息!"_s,
    u"正在下载楼层信息!"_s,   u"正在下载群组信息!"_s,         u"正在下载查询条件信息!"_s,
    u"正在下载仓库信息!"_s,   u"正在下载权限信息!"_s,         u"正在下载沐铃匣设备列表信息!"_s,
    u"正在下载满意卡信息!"_s, u"正在下载满意提成设置信息!"_s, u"正在下载消费卡信息!"_s,
    u"数据下载完毕!"_s};

// The values of one column of every row, "|" joined.
QString Column(TClientDataSet* ds, const char* field) {
  // Keeps a closed dataset apart from an open one without rows, which gives an empty text. A
  // comparison with QString() therefore also proves that the dataset was opened.
  if (!ds->Active()) return QStringLiteral("<closed>");
  QStringList out;
  // Walks the dataset itself, so its cursor stands behind the last row afterwards. A null value
  // adds an empty part: three rows with the last one null read as "old|abc|".
  for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QString::fromUtf8(field))->AsString();
  return out.join(u'|');
}

// A marker row that tells whether a dataset kept its old data.
// (the dataset's persistent fields are kept: closing leaves only them).
void Mark(TClientDataSet* ds) {
  // Must come before the field list is read, since an open dataset also lists the fields that came
  // with its data.
  ds->Close();
  TClientDataSet marked;
  // The marker packet needs the persistent data fields of the target as well, because a packet
  // that lacks one of them does not load, as the test of TDataSetSwap below shows. Fields of other
  // kinds hold no data in a packet and are left out.
  for (TField* f : ds->FieldList())
    if (f->FieldKind() == fkData) marked.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
  marked.FieldDefs().Add(QStringLiteral("F_MARK"), ftWideString, 10);
  marked.CreateDataSet();
  marked.Append();
  marked.FieldByName(QStringLiteral("F_MARK"))->SetAsString(QStringLiteral("old"));
  marked.Post();
  // Makes the marker row plain data instead of a pending insert, so the target gets it like rows
  // that were read from the server.
  marked.MergeChangeLog();
  ds->SetData(marked.Data());
}
// Looks for the marker column and not for the value in it. Data read from the server has no
// F_MARK, so the column is gone as soon as a dataset is replaced. A closed dataset counts as
// unmarked.
bool Marked(TClientDataSet* ds) { return ds->Active() && ds->FindField(QStringLiteral("F_MARK")) != nullptr; }

// Shares one server and one database among its tests. A test that alters rows or tables which
// others rely on has to put them back, or remove the leftovers at its own start as the tests of
// the shop links do.
class LocalDataTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() {
    // The server has to run before the SQL, which goes into its database. RegisterStubs is handed
    // over here, so the methods are wrapped before any test makes a call.
    StartServer(RegisterStubs);
    Sql(QString::fromUtf8(ShopSql));
  }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("01");
    DefaultShopList = QStringLiteral("'01','02'");
    // Both lines clear what an earlier test or the base class's own setup may have left, so a test
    // sees just its own calls and the failure it asks for itself.
    FailAt(QString());
    TakeCalls();
  }
  void TearDown() override {
    CloseLocalDataLists();
    TRoutineServerTest::TearDown();
  }

  // Runs the download in the window and returns its progress texts.
  static QStringList Download() {
    // An exception from GetData passes through and the texts gathered so far are lost with it.
    // Tests that expect a failure and want those texts therefore build the form themselves.
    TGetLocalDataForm form;
    QStringList texts;
    form.OnProgress = [&](const QString& t) { texts << t; };
    form.GetData();
    return texts;
  }

  // A member is built before SetUp runs, so it is given these globals as they were before the
  // fixture assigns its shop values.
  TKeptValues FKept{CurrentShopID, DefaultShopList, FrontDeskNotice, CustomerAdvert, TechnicianHeadshipIDs, ShopParameter};
};

TEST_F(LocalDataTest, DownloadFillsEveryDatasetInOrder) {
  // Removes the links made by earlier downloads and keeps those of ShopSql, whose ids contain
  // "-L". The three missing links, and with them the three id calls in the expected list, then do
  // not depend on which tests ran before.
  Sql(QStringLiteral("DELETE FROM T_SHOPGOODS WHERE F_ID NOT LIKE '%-L%'"));
  const QStringList texts = Download();
  EXPECT_EQ(texts, StepTexts);
  EXPECT_EQ(WithNow(TakeCalls()), ExpectedCalls());
  TBaseDSSM& b = *BaseDSSM;
  TCdsDSSM& c = *CdsDSSM;

  // Of the four notices two are left. The second belongs to shop 02 and the fourth ended in 2001;
  // the third has an empty shop id and is still shown to shop 01.
  EXPECT_EQ(FrontDeskNotice, u"今日特价"_s);
  EXPECT_EQ(CustomerAdvert, u"欢迎光临"_s);
  // Base tables by kind: rows in use, in display order; room types by shop.
  EXPECT_EQ(Column(b.cdsT_EFFECT, "F_ID"), u"3|1"_s);
  EXPECT_EQ(Column(b.cdsT_ROOMTYPE, "F_ID"), u"R1"_s);
  EXPECT_EQ(Column(b.cdsT_CHECKOUTTYPE, "F_ID"), u"1|2"_s);  // all pay types
  EXPECT_EQ(Column(c.cdsPoint(), "F_NAME"), u"足三里"_s);
  EXPECT_EQ(Column(c.cdsVCardType(), "F_ID"), u"C1"_s);
  EXPECT_EQ(Column(c.cdsOperations(), "F_COMPONENTNAME"), u"mmiCheckout"_s);
  EXPECT_EQ(Column(c.cdsCheckoutTypeSuplent(), "F_ID"), u"1"_s);
  // Pay type 2 is marked for checkout in ShopSql but also as stopped, so it is missing here
  // although the full list of pay types above contains it.
  EXPECT_EQ(Column(c.cdsCheckoutTypeCheckout(), "F_ID"), u"1"_s);
  // Operators, never with their passwords (checked on the server only).
  EXPECT_EQ(Column(c.cdsUser(), "F_USERNAME"), u"admin"_s);
  EXPECT_EQ(c.cdsUser()->FindField(u"F_PASSWORD"_s), nullptr);
  // Goods: every item in use; the shop's items; the speak option's copy.
  EXPECT_EQ(Column(c.cdsVGoods(), "F_ID"), u"G1|T0|T5|T9|K7"_s);
  EXPECT_EQ(Column(c.cdsVGoodsFilter(), "F_ID"), u"G1|T0|T5|T9|K7"_s);
  EXPECT_EQ(Column(SpeakOption.cdsVGoods, "F_ID"), u"G1|T0|T5|T9|K7"_s);
  // Follows the links of the shop and not whether an item is in use: G2 is out of use but linked,
  // so it appears. K7 belongs to shop 02 and has no link to this one.
  EXPECT_EQ(Column(c.cdsVGoodsList(), "F_ID"), u"G1|G2|T0|T5|T9"_s);
  EXPECT_EQ(Column(c.cdsVGoodsIsSale(), "F_ID"), u"G1|T0|T5|T9"_s);
  // The one item of a storage type is K7 of shop 02, so shop 01 gets an open dataset without rows.
  // A closed one would read "<closed>" and fail.
  EXPECT_EQ(Column(c.cdsVGoodsIsStorage(), "F_ID"), QString());
  EXPECT_EQ(Column(c.cdsVGoodsIsSale(), "F_GOODSTYPE1NAME"), u"足浴|茶水|茶水|茶水"_s);
  EXPECT_EQ(Column(c.cdsShopGoods(), "F_ID"), QString());  // left empty
  // The rest of the steps.
  EXPECT_EQ(Column(c.cdsWorkerRoom(), "F_NAME"), u"一号房"_s);
  EXPECT_EQ(Column(SpeakOption.cdsWorkerRoom, "F_NAME"), u"一号房"_s);
  // The shop's rotation-queue parameters were made from the defaults.
  EXPECT_NE(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '01'")), u"1"_s);
  EXPECT_TRUE(ShopParameter.IsUseDayReport);
  // The split follows F_ISLOCKED: day 2 is unlocked and goes to the free times, day 1 is locked
  // and goes to the used ones. Both are read because the shop's day-report parameter is '1'.
  EXPECT_EQ(Column(c.cdsDayLockFreeTimes(), "F_AUTOID"), u"2"_s);
  EXPECT_EQ(Column(c.cdsDayLockUsedTimes(), "F_AUTOID"), u"1"_s);
  EXPECT_EQ(Column(c.cdsShop(), "F_ID"), u"01|02"_s);
  EXPECT_EQ(Column(c.cdsHandBrand(), "F_ID"), u"01-H1|02-H1"_s);
  // The hand brand of shop 02 is stored with F_ISHIDE 1, which keeps it out of this list but not
  // out of the search list above.
  EXPECT_EQ(Column(c.cdsHandBrandForShow(), "F_ID"), u"01-H1"_s);
  EXPECT_EQ(Column(c.cdsHandBrandByShop(), "F_ID"), u"01-H1"_s);
  EXPECT_EQ(Column(c.cdsRoom(), "F_SHOWID"), u"8801|9901"_s);
  EXPECT_EQ(Column(c.cdsRoomByShop(), "F_SHOWID"), u"8801"_s);
  EXPECT_EQ(Column(SpeakOption.cdsRoom, "F_SHOWID"), u"8801"_s);
  EXPECT_EQ(Column(c.cdsCall(), "F_SHOWNAME"), u"加水"_s);
  EXPECT_EQ(Column(c.cdsWorker(), "F_ID"), u"008|009"_s);
  EXPECT_EQ(Column(c.cdsWorkerNatural(), "F_ID"), u"008"_s);
  EXPECT_EQ(Column(c.cdsVWorkerNatural(), "F_HEADSHIPNAME"), u"技师"_s);
  EXPECT_EQ(Column(c.cdsSelectWorker(), "F_ID"), u"008|009"_s);
  EXPECT_EQ(Column(SpeakOption.cdsWorkerNameList, "F_ARCHIVESID"), u"A1|A2"_s);
  EXPECT_EQ(Column(c.cdsHeadShip(), "F_ID"), u"01"_s);  // queue titles
  EXPECT_EQ(Column(ServiceSoundList, "F_SOUNDNAME"), u"Speakers"_s);
  EXPECT_EQ(Column(c.cdsSound(), "F_SOUNDNAME"), u"Speakers"_s);
  EXPECT_EQ(Column(c.cdsSoundSetUp(), "F_TYPE"), u"报钟"_s);
  EXPECT_EQ(Column(ServicePrinterList, "F_PRINTERNAME"), u"POS58"_s);
  EXPECT_EQ(Column(c.cdsPrinterSetUp(), "F_TYPE"), u"茶水"_s);
  // The ids come quoted, in the same form as DefaultShopList. Title '01' alone has F_TYPE 1 in
  // ShopSql; '02' has 0 and is left out.
  EXPECT_EQ(TechnicianHeadshipIDs, u"'01'"_s);
  EXPECT_EQ(Column(c.cdsFloor(), "F_NAME"), u"一楼"_s);
  EXPECT_EQ(Column(SpeakOption.cdsFloor, "F_NAME"), u"一楼"_s);
  EXPECT_EQ(Column(c.cdsShopGroupDetail(), "F_SHOPID"), u"01"_s);
  EXPECT_EQ(Column(c.cdsDepot(), "F_NAME"), u"总仓"_s);
  EXPECT_EQ(Column(c.cdsPopedom(), "F_NAME"), u"前台收银"_s);
  // For these datasets being open is the whole check; their rows are not looked at. The name in
  // the message tells which one of the loop failed.
  for (TClientDataSet* ds :
       {c.cdsSearchCondition(), c.cdsSmartList(), c.cdsSatisfyCard(), c.cdsSwitch(), c.cdsSwitchSetUp(),
        c.cdsSwitchState(), c.cdsExpenseCard(), c.cdsMasterSlaveRelation(), c.cdsWorkerPopedom()})
    EXPECT_TRUE(ds->Active()) << ds->Name.toStdString();
}

TEST_F(LocalDataTest, ShopLinksAreMadeOnceWithTheirOwnIds) {
  // Starts from the links of ShopSql alone, so that the first push below finds three items to link
  // whatever ran before.
  Sql(QStringLiteral("DELETE FROM T_SHOPGOODS WHERE F_ID NOT LIKE '%-L%'"));
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  // Shop 01 links its own items that lacked a link, each with a new id of
  // numbering kind 139; the item of shop 02 is not linked to it.
  QSqlQuery q = FFixture->Server().Database().Prepare(
      QStringLiteral("SELECT F_ID, F_GOODSID FROM T_SHOPGOODS WHERE F_SHOPID = '01' AND F_ID NOT LIKE '%-L%' "
                     "ORDER BY F_GOODSID"));
  TDatabase::Exec(q);
  QStringList ids;
  QStringList goods;
  while (q.next()) {
    ids << q.value(0).toString();
    goods << q.value(1).toString();
  }
  EXPECT_EQ(goods, (QStringList{u"T0"_s, u"T5"_s, u"T9"_s}));
  // Stops the test here if the number is wrong, since the checks of the ids below say nothing
  // about a shorter list. The set in the next line then proves that no id was given twice.
  ASSERT_EQ(ids.size(), 3);
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
  for (const QString& id : ids) EXPECT_TRUE(id.startsWith(u"01-"_s)) << id.toStdString();
  const QString counter =
      One(QStringLiteral("SELECT F_LASTID FROM T_AUTOID WHERE F_COUNTER = '139' AND F_SHOPID = '01'"));
  // The dataset that carries the new links to the server is empty again after the save, so the
  // next push does not send them a second time.
  EXPECT_EQ(CdsDSSM->cdsShopGoods()->RecordCount(), 0);

  // Nothing missing: no new id is taken and nothing is saved.
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  // The last id handed out is unchanged after the second push, which shows that no number was
  // taken and thrown away.
  EXPECT_EQ(One(QStringLiteral("SELECT F_LASTID FROM T_AUTOID WHERE F_COUNTER = '139' AND F_SHOPID = '01'")),
            counter);
  // Two links from ShopSql and the three made by the first push.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SHOPGOODS")), u"5"_s);
}

// Checks the split first on the teas in the database, then directly through SplitTea with prices
// around the limit of 1.
TEST_F(LocalDataTest, TeasPricedBelowOneAreFree) {
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  TCdsDSSM& c = *CdsDSSM;
  EXPECT_EQ(Column(c.cdsVGoodsTeaIsSale(), "F_ID"), u"T0|T5|T9"_s);
  // 0.50 is below 1: a free tea, its price kept as money.
  EXPECT_EQ(Column(c.cdsVGoodsTea(), "F_ID"), u"T9"_s);
  EXPECT_EQ(Column(c.cdsVGoodsTea(), "F_PRICE"), u"12.5"_s);
  EXPECT_EQ(Column(c.cdsVGoodsTeaFree(), "F_ID"), u"T0|T5"_s);
  EXPECT_EQ(Column(c.cdsVGoodsTeaFree(), "F_PRICE"), u"0|0.5"_s);
  EXPECT_EQ(Column(c.cdsVGoodsTea(), "F_ShowID"), u"203"_s);
  // The field type has to survive the split, and the rows must arrive without pending changes, as
  // if they had been read from the server.
  EXPECT_EQ(c.cdsVGoodsTea()->FieldByName(QStringLiteral("F_PRICE"))->DataType(), ftCurrency);
  EXPECT_EQ(c.cdsVGoodsTea()->ChangeCount(), 0);

  // The split alone, at its edges.
  TClientDataSet rows;
  rows.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 10);
  rows.FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
  rows.CreateDataSet();
  // Each price text serves as the id of its row too, so the result names the prices that went each
  // way. "1" and "1.00" are the same amount under two ids, and both must land among the paid teas;
  // a negative price counts as free.
  for (const char* p : {"-1", "0", "0.5", "0.99", "1", "1.00", "12.5"})
    rows.AppendRecord({Variant(QString::fromUtf8(p)), Variant(Currency::parse(QString::fromUtf8(p)))});
  Variant paid;
  Variant free;
  TSharedMemoryDataRule::SplitTea(rows.Data(), paid, free);
  TClientDataSet a;
  a.SetData(paid);
  TClientDataSet f;
  f.SetData(free);
  EXPECT_EQ(Column(&a, "F_ID"), u"1|1.00|12.5"_s);
  EXPECT_EQ(Column(&f, "F_ID"), u"-1|0|0.5|0.99"_s);
}

// Fails a read through the database itself rather than through FailAt: with T_CALL renamed, the
// query for the call kinds raises on the server and the error has to come back to the window.
TEST_F(LocalDataTest, FailingStepKeepsItsGroupAndTheFollowingOnesOld) {
  TCdsDSSM& c = *CdsDSSM;
  // Marked before the table is renamed and the download starts. The list spans the step before the
  // failing one, the failing group and later steps, so the checks below can tell where replacing
  // stopped.
  for (TClientDataSet* ds :
       {c.cdsHandBrand(), c.cdsRoom(), c.cdsRoomByShop(), c.cdsRoomCostType(), c.cdsWorker(), c.cdsFloor()})
    Mark(ds);
  Mark(SpeakOption.cdsRoom);
  Sql(QStringLiteral("ALTER TABLE T_CALL RENAME TO T_CALL_AWAY"));
  QStringList texts;
  {
    TGetLocalDataForm form;
    form.OnProgress = [&](const QString& t) { texts << t; };
    // An EXPECT and not an ASSERT, so the test goes on to rename the table back even if nothing
    // was thrown. The tests that follow use the same database.
    EXPECT_ANY_THROW(form.GetData());
  }
  Sql(QStringLiteral("ALTER TABLE T_CALL_AWAY RENAME TO T_CALL"));
  // A step shows its text before it reads, so the last text names the step that failed.
  EXPECT_EQ(texts.last(), u"正在下载房间数据!"_s);
  // The step before has its new data.
  EXPECT_EQ(Column(c.cdsHandBrand(), "F_ID"), u"01-H1|02-H1"_s);
  // The failing group read its rooms before the call kinds failed: none of
  // them replaced, nor the speak option's copy, nor any later step.
  for (TClientDataSet* ds :
       {c.cdsRoom(), c.cdsRoomByShop(), c.cdsRoomCostType(), SpeakOption.cdsRoom, c.cdsWorker(), c.cdsFloor()})
    EXPECT_TRUE(Marked(ds)) << ds->Name.toStdString();

  // The same group loads whole once the table is back.
  TSharedMemoryDataRule::PushRoomToMemoryData();
  EXPECT_EQ(Column(c.cdsRoomByShop(), "F_SHOWID"), u"8801"_s);
  EXPECT_EQ(Column(c.cdsCall(), "F_SHOWNAME"), u"加水"_s);
}

TEST_F(LocalDataTest, FailingReadKeepsItsWholeGroupAndStopsTheDownload) {
  TBaseDSSM& b = *BaseDSSM;
  TCdsDSSM& c = *CdsDSSM;
  // Each case fails one read in the middle of a group. With the tea read failing, for instance,
  // cdsVGoods was already read from the server but must still hold its old rows, because a group
  // is put in place as a whole. cdsVClientPrice stands for the step after it, which must not
  // start.
  const struct {
    const char* failAt;
    std::vector<TClientDataSet*> before;  // loaded anew
    std::vector<TClientDataSet*> kept;    // the failing group and a later step
  } cases[] = {
      {"TBaseInfoRule.GetAllByShopID",
       {},
       {b.cdsT_EFFECT, b.cdsT_SHOWWORKERTYPE, b.cdsT_ROOMTYPE, c.cdsPoint(), b.cdsT_RoomState, c.cdsVCardType()}},
      {"TGoodsRule.GetVTeaByIsSale",
       {c.cdsUser(), c.cdsVCardType()},
       {c.cdsVGoodsDeductAll(), c.cdsVGoods(), c.cdsVGoodsFilter(), SpeakOption.cdsVGoods, c.cdsVGoodsIsSale(),
        c.cdsVGoodsTeaIsSale(), c.cdsVGoodsTea(), c.cdsVGoodsTeaFree(), c.cdsVGoodsPacket(), c.cdsGoodsPlus(),
        c.cdsVClientPrice()}},
      {"TWorkerRule.GetVAllNatural",
       {c.cdsRoom(), SpeakOption.cdsRoom},
       {c.cdsWorker(), c.cdsWorkerNameList(), c.cdsSelectWorker(), SpeakOption.cdsWorkerNameList,
        c.cdsScheduleTime()}},
      {"TPrinterRule.GetAllPrinterSetUp",
       {c.cdsSound(), ServiceSoundList},
       {ServicePrinterList, c.cdsPrinter(), ServicePrinterSetUpList, c.cdsPrinterSetUp(), c.cdsFloor()}},
      {"TMasterSlaveRelationRule.GetAll",
       {c.cdsSwitch(), c.cdsSatisfyCard()},
       {c.cdsExpenseCard(), c.cdsMasterSlaveRelation()}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.failAt);
    for (TClientDataSet* ds : k.before) Mark(ds);
    for (TClientDataSet* ds : k.kept) Mark(ds);
    // Both globals get a known old value in each round, since the round before may have set them.
    // The notice is read in the first step and so is new in every case.
    FrontDeskNotice = QStringLiteral("old");
    TechnicianHeadshipIDs = QStringLiteral("old");
    FailAt(QString::fromLatin1(k.failAt));
    {
      TGetLocalDataForm form;
      EXPECT_THROW(form.GetData(), std::exception);
    }
    FailAt(QString());
    // The download stopped at the failing read.
    const QStringList calls = TakeCalls();
    // Needed before last(), which must not be called on an empty list.
    ASSERT_FALSE(calls.isEmpty());
    // The bracket ends the method name, so that "TBaseInfoRule.GetAll" could not be taken for
    // "TBaseInfoRule.GetAllByShopID".
    EXPECT_TRUE(calls.last().startsWith(QString::fromLatin1(k.failAt) + u'(')) << calls.last().toStdString();
    EXPECT_EQ(FrontDeskNotice, u"今日特价"_s);
    for (TClientDataSet* ds : k.before) EXPECT_FALSE(Marked(ds)) << ds->Name.toStdString();
    for (TClientDataSet* ds : k.kept) EXPECT_TRUE(Marked(ds)) << ds->Name.toStdString();
    // Just the last of the five cases gets past the printers. The case that fails in the printer
    // setup still expects the old value, although the job titles were read two steps earlier: the
    // ids are set after the printer reads have succeeded.
    const bool printersRead = QString::fromLatin1(k.failAt).startsWith(u"TMasterSlave"_s);
    EXPECT_EQ(TechnicianHeadshipIDs, printersRead ? u"'01'"_s : u"old"_s);
  }
}

TEST_F(LocalDataTest, PacketThatDoesNotLoadLeavesTheWholeGroup) {
  TClientDataSet first;
  TClientDataSet second;
  Mark(&first);
  Mark(&second);
  TClientDataSet source;
  source.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 10);
  source.CreateDataSet();
  source.AppendRecord({Variant(QStringLiteral("new"))});
  TDataSetSwap swap;
  swap.Set(&first, source.Data());
  // The first packet is good and the second is not. Set raises nothing for either; the error comes
  // from Commit, and the target with the good packet must keep its marker too.
  swap.Set(&second, Variant(QByteArray("{not a packet")));
  EXPECT_ANY_THROW(swap.Commit());
  EXPECT_TRUE(Marked(&first));
  EXPECT_TRUE(Marked(&second));

  // A packet that lacks a persistent field of its target: the targets
  // replaced before it get their old data back, and so does that one.
  TClientDataSet typed;
  // AddField makes a persistent field, which stays when the dataset closes and which each packet
  // must supply. Mark puts it into the marker packet for that reason, whereas the packet of source
  // has F_ID alone.
  typed.AddField(QStringLiteral("F_NAME"), ftWideString, 20);
  Mark(&typed);
  TDataSetSwap lacking;
  lacking.Set(&first, source.Data());
  lacking.Set(&typed, source.Data());
  EXPECT_ANY_THROW(lacking.Commit());
  EXPECT_TRUE(Marked(&first));
  EXPECT_TRUE(Marked(&typed));
  // Putting the old data back must not cost the target its persistent field.
  EXPECT_NE(typed.FindField(QStringLiteral("F_NAME")), nullptr);

  // A copy in the group takes the source's new data; a null packet closes.
  TDataSetSwap again;
  again.Set(&first, source.Data());
  // The copy is carried out within Commit, after the first target has its new rows. Taken at this
  // line it would bring the marker row of the first dataset instead of "new".
  again.Copy(&second, &first);
  // The packet for the first target was taken from source two lines above, so closing source in
  // the same group does not empty it.
  again.Set(&source, Variant());
  again.Commit();
  EXPECT_EQ(Column(&second, "F_ID"), u"new"_s);
  EXPECT_FALSE(source.Active());
}

// An empty shop id means no filter in the reads checked here: rooms, room types and floors of both
// shops arrive. Writing per shop is different, as neither queue parameters nor links are made for
// it.
TEST_F(LocalDataTest, EmptyShopSkipsQueueInitAndReadsEveryShop) {
  CurrentShopID.clear();
  DefaultShopList.clear();
  Download();
  TCdsDSSM& c = *CdsDSSM;
  EXPECT_TRUE(TakeCalls().filter(u"InitWorkerQueueByShopID"_s).isEmpty());
  EXPECT_FALSE(ShopParameter.IsUseDayReport);  // the empty shop has no parameters
  EXPECT_EQ(Column(c.cdsRoomByShop(), "F_SHOWID"), u"8801|9901"_s);
  EXPECT_EQ(Column(BaseDSSM->cdsT_ROOMTYPE, "F_ID"), u"R1|R2"_s);
  EXPECT_EQ(Column(c.cdsShop(), "F_ID"), u"01|02"_s);
  EXPECT_EQ(Column(c.cdsFloor(), "F_NAME"), u"一楼|二楼"_s);
  // No shop links for a workstation without a shop.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SHOPGOODS WHERE F_SHOPID = ''")), u"0"_s);
}

TEST_F(LocalDataTest, DayReportOffKeepsDayLocksAndFailingQueueInitGoesOn) {
  CurrentShopID = QStringLiteral("02");
  // The one failure the download is expected to survive. The full list of step texts below shows
  // that it carried on, unlike after the failing reads in the tests above.
  FailAt(u"TWorkerQueueParameterRule.InitWorkerQueueByShopID"_s);
  Mark(CdsDSSM->cdsDayLockFreeTimes());
  Mark(CdsDSSM->cdsDayLockUsedTimes());
  const QStringList texts = Download();
  EXPECT_EQ(texts, StepTexts);
  EXPECT_EQ(TakeCalls().filter(u"InitWorkerQueueByShopID"_s),
            QStringList{u"TWorkerQueueParameterRule.InitWorkerQueueByShopID(02)"_s});
  // The wrapper throws before the real method runs, so no defaults were written. Without a
  // parameter row for shop 02 the day report is off and the day locks are not read, which leaves
  // both markers in place.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '02'")), u"0"_s);
  EXPECT_FALSE(ShopParameter.IsUseDayReport);
  EXPECT_TRUE(Marked(CdsDSSM->cdsDayLockFreeTimes()));
  EXPECT_TRUE(Marked(CdsDSSM->cdsDayLockUsedTimes()));
  // Shop 02 shares all goods: every item got a link to it.
  EXPECT_EQ(Column(CdsDSSM->cdsVGoodsList(), "F_ID"), u"G1|G2|T0|T5|T9|K7"_s);
  // Notice 2 is the one written for shop 02; shop 01 never gets it.
  EXPECT_EQ(FrontDeskNotice, u"别店的"_s);
  EXPECT_EQ(Column(CdsDSSM->cdsVGoodsIsStorage(), "F_ID"), u"K7"_s);
}

TEST_F(LocalDataTest, NoTechnicianTitleGivesTheDefaultId) {
  Sql(QStringLiteral("UPDATE T_HEADSHIP SET F_TYPE = 0"));
  Download();
  // Puts the shared table back before the check, so a failed expectation cannot affect other
  // tests. Title '01' is enough, as '02' had type 0 from the start.
  Sql(QStringLiteral("UPDATE T_HEADSHIP SET F_TYPE = 1 WHERE F_ID = '01'"));
  EXPECT_EQ(TechnicianHeadshipIDs, u"'$defaultheadshipid$'"_s);
}

TEST_F(LocalDataTest, ModuleLoadersRunLastEachAfterItsProgressAndAFailureStops) {
  struct TClearModules {
    // The registry outlives the test and its loaders refer to local variables here. Clearing it in
    // a destructor does so on every way out, also when an exception leaves the test, so a later
    // download does not run them.
    ~TClearModules() { ModuleRegistry().Clear(); }
  } clear;
  QStringList order;
  // The loaders write into the same list as the progress texts. One comparison then proves both
  // that a text comes before its loader runs and that the loaders come after the built-in steps.
  ModuleRegistry().AddBaseDataLoader({u"正在下载房态设置!"_s, [&] { order << u"board"_s; }});
  ModuleRegistry().AddBaseDataLoader({QString(), [&] { order << u"quiet"_s; }});
  {
    TGetLocalDataForm form;
    form.OnProgress = [&](const QString& t) { order << t; };
    form.GetData();
  }
  // A loader without a progress text shows none.
  const QStringList expected = StepTexts.mid(0, StepTexts.size() - 1) +
                               QStringList{u"正在下载房态设置!"_s, u"board"_s, u"quiet"_s, StepTexts.last()};
  EXPECT_EQ(order, expected);

  // Takes out the two loaders from above, so that the failing one is the only loader in the second
  // download.
  ModuleRegistry().Clear();
  ModuleRegistry().AddBaseDataLoader({u"正在下载房态设置!"_s, [] { throw std::runtime_error("board down"); }});
  QStringList texts;
  TGetLocalDataForm form;
  form.OnProgress = [&](const QString& t) { texts << t; };
  // The exception arrives with its own type, not wrapped in another. The last text is that of the
  // loader, so the closing text was not shown after the failure.
  EXPECT_THROW(form.GetData(), std::runtime_error);
  EXPECT_EQ(texts.last(), u"正在下载房态设置!"_s);
}

TEST_F(LocalDataTest, WindowShowsItsProgressAndClosesAtTheEnd) {
  TGetLocalDataForm form;
  EXPECT_EQ(form.windowTitle(), u"下载数据"_s);
  EXPECT_EQ(form.lblInfo->text(), u"请操作!!"_s);
  EXPECT_EQ(form.lblInfo->font().pixelSize(), 21);
  // Minimum and maximum of 0 make a QProgressBar show a busy indicator instead of a percentage.
  EXPECT_EQ(form.pbMain->maximum(), 0);  // marquee
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  form.show();
  EXPECT_EQ(form.size(), QSize(437, 146));
  EXPECT_FALSE(form.bbtnGetData->isVisible());
  EXPECT_FALSE(form.bbtnReturn->isVisible());
  EXPECT_EQ(form.bbtnReturn->text(), u"返回(&R)"_s);
  QImage shot;
  // Takes the picture from inside the download, at the staff step, while the window is still open.
  // After GetData it would be too late, because the window has closed itself by then.
  form.OnProgress = [&](const QString& t) {
    if (t == u"正在下载员工资料!"_s) shot = form.grab().toImage();
  };
  form.GetData();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.lblInfo->text(), u"数据下载完毕!"_s);
  // A null image means that the staff step never reported its text, so there would be nothing to
  // save.
  ASSERT_FALSE(shot.isNull());
  const QString dir = TestOutputFolder() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("get_local_data_form.png"))));
}

// ---- JSON conversions --------------------------------------------------

class JSONDBTest : public ::testing::Test {
 protected:
  // One column for each way the zero-data format treats a type: text and decimal columns are
  // carried, the integer column is passed over.
  void SetUp() override {
    FData.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
    FData.FieldDefs().Add(QStringLiteral("F_PRICE"), ftBCD, 4);
    FData.FieldDefs().Add(QStringLiteral("F_COUNT"), ftInteger);
    FData.CreateDataSet();
  }
  TClientDataSet FData{QStringLiteral("cdsData")};
};

TEST_F(JSONDBTest, ZeroDataAppendsRowsOfTextAndDecimalColumns) {
  FData.AppendRecord(
      {Variant(QStringLiteral("old")), Variant(Currency::parse(QStringLiteral("1"))), Variant(1)});
  // The second object has no F_NAME, which leaves that column of its row empty rather than taking
  // over "abc" from the row before.
  EXPECT_TRUE(TJSONDB::ZeroDataToCds(
      QStringLiteral(R"({"data":[{"F_NAME":"abc","F_PRICE":"12.5","F_COUNT":"7"},{"F_PRICE":"0.25"}]})"),
      &FData));
  EXPECT_EQ(Column(&FData, "F_NAME"), u"old|abc|"_s);
  EXPECT_EQ(Column(&FData, "F_PRICE"), u"1|12.5|0.25"_s);
  EXPECT_EQ(Column(&FData, "F_COUNT"), u"1||"_s);  // integer columns are ignored
  // An empty array is valid input: the answer is true and the three rows, one old and two
  // appended, stay as they are.
  EXPECT_TRUE(TJSONDB::ZeroDataToCds(QStringLiteral(R"({"data":[]})"), &FData));
  EXPECT_EQ(FData.RecordCount(), 3);
}

TEST_F(JSONDBTest, ZeroDataRejectsBadInput) {
  // Not a zero-data text: nothing appended.
  for (const char* text : {"", "[1]", R"({"rows":[]})", R"({"data":{}})", R"({"data":[1]})"})
    EXPECT_THROW(TJSONDB::ZeroDataToCds(QString::fromUtf8(text), &FData), EJSONDBError) << text;
  // Also holds for the array with a number in place of an object: the error comes before a row is
  // begun.
  EXPECT_EQ(FData.RecordCount(), 0);
  // An unknown column and a bad decimal raise, the row left being appended.
  EXPECT_ANY_THROW(TJSONDB::ZeroDataToCds(QStringLiteral(R"({"data":[{"F_NOPE":"x"}]})"), &FData));
  // The dataset is still in insert mode after the error, so the caller has to cancel the
  // unfinished row. The test does so before each further use.
  EXPECT_EQ(FData.State(), dsInsert);
  FData.Cancel();
  EXPECT_ANY_THROW(TJSONDB::ZeroDataToCds(QStringLiteral(R"({"data":[{"F_PRICE":"abc"}]})"), &FData));
  EXPECT_EQ(FData.State(), dsInsert);
  FData.Cancel();
}

TEST_F(JSONDBTest, ZeroDataWriterRoundTrips) {
  FData.AppendRecord(
      {Variant(QStringLiteral("abc")), Variant(Currency::parse(QStringLiteral("12.5"))), Variant(3)});
  // Empty text and a zero price are both skipped, and the integer 4 does not count, so the row
  // yields no object at all. The next row has a negative price, which is not zero, and is written
  // with that member alone.
  FData.AppendRecord({Variant(QString()), Variant(Currency()), Variant(4)});  // nothing to write
  FData.AppendRecord({Variant(QString()), Variant(Currency::parse(QStringLiteral("-0.5"))), Variant(5)});
  const QString text = TJSONDB::FilterValuesIsZeroData(&FData);
  EXPECT_EQ(text, uR"({"data":[{"F_NAME":"abc","F_PRICE":"12.5"},{"F_PRICE":"-0.5"}]})"_s);
  TClientDataSet copy;
  copy.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
  copy.FieldDefs().Add(QStringLiteral("F_PRICE"), ftBCD, 4);
  copy.CreateDataSet();
  EXPECT_TRUE(TJSONDB::ZeroDataToCds(text, &copy));
  EXPECT_EQ(Column(&copy, "F_PRICE"), u"12.5|-0.5"_s);
  TClientDataSet empty;
  empty.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
  empty.CreateDataSet();
  empty.AppendRecord({Variant(QString())});
  // With nothing to write the result is an empty text and not an object with an empty array. A
  // caller must check for it before passing it on, as ZeroDataToCds raises EJSONDBError on an
  // empty text.
  EXPECT_EQ(TJSONDB::FilterValuesIsZeroData(&empty), QString());
}

TEST_F(JSONDBTest, JsonRowsIntoDatasets) {
  // "[]" leaves the dataset untouched, and JsonToCDS answers false.
  TClientDataSet none;
  TJSONDB::JsonToClientDataSet(QStringLiteral("[]"), &none);
  EXPECT_EQ(none.FieldCount(), 0);
  EXPECT_FALSE(TJSONDB::JsonToCDS(QStringLiteral("[]"), &none));

  // A dataset without columns: one text column of width 100 per member.
  TClientDataSet fresh;
  TJSONDB::JsonToClientDataSet(QStringLiteral(R"([{"F_ID":"1","F_N":2},{"F_ID":"2","F_X":true}])"), &fresh);
  // The columns are taken from the first object alone. F_X appears first in the second object and
  // is dropped, and the F_N missing there reads as empty.
  ASSERT_EQ(fresh.FieldCount(), 2);
  for (TField* f : fresh.FieldList()) {
    EXPECT_EQ(f->DataType(), ftString);
    EXPECT_EQ(f->Size(), 100);
  }
  EXPECT_EQ(Column(&fresh, "F_ID"), u"1|2"_s);
  EXPECT_EQ(Column(&fresh, "F_N"), u"2|"_s);

  // Typed columns: the rows already there stay; values take the column's
  // type; a number that is no integer gives 0; null clears a date.
  TClientDataSet typed;
  typed.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 10);
  typed.FieldDefs().Add(QStringLiteral("F_COUNT"), ftInteger);
  typed.FieldDefs().Add(QStringLiteral("F_OK"), ftBoolean);
  typed.FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  typed.FieldDefs().Add(QStringLiteral("F_DAY"), ftDateTime);
  typed.CreateDataSet();
  typed.AppendRecord({Variant(QStringLiteral("kept"))});
  // The member F_Z has no column in the dataset and is ignored, whereas ZeroDataToCds raises on an
  // unknown column.
  EXPECT_TRUE(TJSONDB::JsonToCDS(
      QStringLiteral(
          R"([{"F_ID":"a","F_COUNT":5,"F_OK":true,"F_MONEY":"12.34","F_DAY":"2024-03-20 09:30:00","F_Z":1},)"
          R"({"F_ID":"b","F_COUNT":"x","F_OK":false,"F_MONEY":0.5,"F_DAY":null}])"),
      &typed));
  EXPECT_EQ(Column(&typed, "F_ID"), u"kept|a|b"_s);
  EXPECT_EQ(Column(&typed, "F_COUNT"), u"|5|0"_s);
  EXPECT_EQ(Column(&typed, "F_MONEY"), u"|12.34|0.5"_s);
  // The last row is "b" with the null date; one step back is "a", whose date and boolean are
  // checked next.
  typed.Last();
  EXPECT_TRUE(typed.FieldByName(QStringLiteral("F_DAY"))->IsNull());
  typed.Prior();
  EXPECT_EQ(typed.FieldByName(QStringLiteral("F_DAY"))->AsDateTime(),
            TDateTime::EncodeDateTime(2024, 3, 20, 9, 30, 0));
  EXPECT_TRUE(typed.FieldByName(QStringLiteral("F_OK"))->AsBoolean());

  // Parse failures reach the caller of JsonToClientDataSet; JsonToCDS swallows them.
  EXPECT_ANY_THROW(TJSONDB::JsonToClientDataSet(QStringLiteral("[{"), &typed));
  // "abc" cannot become a money value. The count below still gives the three rows from before, so
  // the row begun for it does not remain.
  EXPECT_FALSE(TJSONDB::JsonToCDS(QStringLiteral(R"([{"F_MONEY":"abc"}])"), &typed));
  EXPECT_EQ(typed.RecordCount(), 3);
}

TEST_F(JSONDBTest, RowsToJsonKeepColumnOrder) {
  FData.AppendRecord(
      {Variant(QStringLiteral("a\"b")), Variant(Currency::parse(QStringLiteral("2"))), Variant(9)});
  FData.AppendRecord({Variant(QStringLiteral("中")), Variant(), Variant(1)});
  // Appending leaves the cursor on the last row, and ClientDataSetCurrentToJSON writes the row the
  // cursor is on. Without this step the result would be the second row.
  FData.First();
  EXPECT_EQ(TJSONDB::ClientDataSetCurrentToJSON(&FData),
            QByteArray(R"({"F_NAME":"a\"b","F_PRICE":"2","F_COUNT":"9"})"));
  // Unlike the zero-data text, this form writes every column of every row: integers appear as
  // quoted text and a null price as an empty one.
  EXPECT_EQ(
      QString::fromUtf8(TJSONDB::ClientDataSetToJSON(&FData)),
      uR"([{"F_NAME":"a\"b","F_PRICE":"2","F_COUNT":"9"},{"F_NAME":"中","F_PRICE":"","F_COUNT":"1"}])"_s);
}

}  // namespace
