/*
 * Loads one member into an edit dataset, checks and completes the operator's changes, and saves
 * them to the shop server or the cloud, then to the stored-value card and the photo table. SetID
 * comes first: it loads or appends the row and keeps in FOld the values that the upload remark,
 * the card decision and the state log compare with. SaveClient runs the checks, posts the row and
 * sends it in one call with its upload log, state log and card stock rows. If the card or photo
 * then fails, pending flags let the next SaveClient finish just that step.
 */
#include "members/client_editor.h"

#include <QFile>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/json_converter.h"
#include "foundation/popedom.h"
#include "foundation/spell_code.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "members/member_state_operations.h"
#include "members/primary_key.h"
#include "online/quorna_client.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "platform/message_box_host.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_manger_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/member_image_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString Normal = QStringLiteral(u"正常");
const QString Stopped = QStringLiteral(u"停用");

// A missing field and a NULL both read as a null QString, so callers can test for empty without
// knowing whether the record structure has the field.
QString Field(const TClientDataSet& ds, const char* aField) {
  const TField* f = ds.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Does nothing when the dataset lacks the field. A null QString clears the field to NULL, while an
// empty but non-null string is stored as text, so callers pass QString() to blank a value.
void Set(TClientDataSet& ds, const char* aField, const QString& aValue) {
  if (TField* f = ds.FindField(QLatin1String(aField))) {
    if (aValue.isNull())
      f->Clear();
    else
      f->SetAsString(aValue);
  }
}

// The shortest decimal text of an amount ("95", "87.5").
QString Short(const QString& aMoney) {
  // Makes amounts comparable as text: "95.0000" and "95" both become "95". Empty text and text
  // that is no amount come back unchanged, so an empty rebate still differs from "0".
  if (aMoney.isEmpty()) return aMoney;
  Currency c;
  return Currency::tryParse(aMoney, &c) ? c.toString() : aMoney;
}

// Switches only a browsing dataset to edit. A row being inserted stays in insert state, which
// SettleSMS, BeforePost and SaveClient test later.
void Editing(TClientDataSet& ds) {
  if (ds.State() == dsBrowse) ds.Edit();
}

}  // namespace

TClientEditor::TClientEditor()
    : cdsClient(std::make_unique<TClientDataSet>()),
      cdsCardManger(std::make_unique<TClientDataSet>()),
      cdsClientStateChangeLog(std::make_unique<TClientDataSet>()),
      cdsExpenseCard(std::make_unique<TClientDataSet>()),
      cdsHandBrand(std::make_unique<TClientDataSet>()),
      cdsCaseHistory(std::make_unique<TClientDataSet>()),
      cdsClientPoint(std::make_unique<TClientDataSet>()) {}

TClientEditor::~TClientEditor() = default;

QString TClientEditor::Text(const char* aField) const { return Field(*cdsClient, aField); }

// Compares text, and a null QString equals an empty one, so a field that went from NULL to "" does
// not count as changed.
bool TClientEditor::Changed(const char* aField, const QString& aOld) const {
  return Text(aField) != aOld;
}

void TClientEditor::SetID(const QString& aID) {
  FID = aID.trimmed();
  // Pending writes, old values and notices belong to the previous member and are dropped before
  // anything loads; a leftover flag could write the wrong card or photo.
  FCardPending = FCardAsNew = FPhotoPending = false;
  FOld = TClientOldValues();
  FNotices.clear();
  if (!FID.isEmpty()) {
    LoadClient(FID);
    // LoadClient closes the dataset when the balance check fails; the old values then stay empty.
    if (cdsClient->Active() && !cdsClient->IsEmpty()) {
      FOld.ShopId = Text("F_SHOPID");
      FOld.Rabate = Text("F_REBATE");
      FOld.CandebtMoney = Text("F_CANDEBTMONEY");
      FOld.Name = Text("F_NAME");
      FOld.Phone = Text("F_MOVETEL");
      FOld.CardTypeName = Text("F_CardTypeName");
      FOld.ServeRebate = Text("F_SERVEREBATE");
      FOld.ServeRebate1 = Text("F_SERVEREBATE1");
      FOld.ServeRebate2 = Text("F_SERVEREBATE2");
      FOld.ServeRebate3 = Text("F_SERVEREBATE3");
      FOld.GoodsRebate = Text("F_GOODSREBATE");
      // GoodsRebate2 holds F_GOODSREBATE1, and UploadRemark pairs it with that same field.
      FOld.GoodsRebate2 = Text("F_GOODSREBATE1");
      FOld.MasterPoint = Text("F_MASTERPOINT");
      FOld.CostarPoint = Text("F_COSTARPOINT");
      FOld.AdjustPoint = Text("F_ADJUSTPOINT");
      FOld.HealthSoups = Text("F_HEALTHSOUPS");
      FOld.Anaphylaxis = Text("F_ANAPHYLAXIS");
      FOld.Telephone = Text("F_TELEPHONE");
      FOld.State = Text("F_STATE");
    }
  } else {
    // The load with an empty id opens the dataset with the server's fields, which Append needs.
    LoadClient(QString());
    AppendNewClient();
  }
  IsPhoto = false;
}

void TClientEditor::LoadClient(const QString& aID) {
  cdsClient->Close();
  // The id "-1" is sent for a new member and also on the cloud path, where the answer supplies the
  // fields that the cloud's row is then loaded into.
  cdsClient->SetData(TClientRuleClient().GetByID(aID.isEmpty() || Online() ? QStringLiteral("-1") : aID));
  if (Online() && !aID.isEmpty()) {
    // The cloud's member in the server's record structure.
    const TJsonResult rows = TQuornaClient().GetClientByID(aID);
    if (rows) LoadDataSetFromJSONArray(cdsClient.get(), &*rows);
    // Makes the row just filled in the unchanged baseline. Without it the loaded member would
    // count as an insert, and SaveClient, which relies on UpdateStatus and ChangeCount, would save
    // it as new.
    cdsClient->MergeChangeLog();
    cdsClient->First();
  }
  if (cdsClient->IsEmpty()) return;
  // The stored word must fit the id and the balance. On a mismatch the dataset is closed, so the
  // member is not shown and SaveClient returns false at its first test.
  if (ShopParameter.IsCompelVerificationClinetCanMoney &&
      !CheckVerificationWord(Text("F_ID"), Text("F_CANCOSTMONEY"), Text("F_VerificationWord"), VerificationKey())) {
    cdsClient->Close();
    AppInfo(QStringLiteral(u"会员余额校验出错,请通知管理员!"));
    if (Focus) Focus(QStringLiteral("dbeID"));
    return;
  }
  // Runs before SetID takes its snapshot, so the old values are those this call leaves behind.
  ConvertPoints();
}

// Fills the defaults of a new member and leaves the row in insert state; SaveClient posts it.
// Expects LoadClient to have opened the dataset.
void TClientEditor::AppendNewClient() {
  cdsClient->Append();
  Set(*cdsClient, "F_SEX", QStringLiteral(u"男"));
  cdsClient->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
  for (const char* f : {"F_REBATE", "F_CANCOSTMONEY", "F_INTEGRAL", "F_SUPPLEMENTTOTALMONEY", "F_SUPPLEMENTTOTALTIME",
                        "F_CONSUMETOTALMONEY", "F_CONSUMETOTALTIME", "F_CANDEBTMONEY", "F_LIMITMONEY", "F_PRESENTMONEY"})
    Set(*cdsClient, f, QStringLiteral("0"));
  for (const char* f :
       {"F_GOODSREBATE", "F_GOODSREBATE1", "F_SERVEREBATE", "F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3"})
    Set(*cdsClient, f, QStringLiteral("100"));
  Set(*cdsClient, "F_STATE", Normal);
  Set(*cdsClient, "F_IsAllowWeiXinCheckConsume", QStringLiteral("1"));
  // Without a current shop F_SHOPID stays NULL, which CheckShop accepts.
  if (!CurrentShopID.isEmpty()) Set(*cdsClient, "F_SHOPID", CurrentShopID);
  Set(*cdsClient, "F_ISSMSAWOKE", QStringLiteral("1"));
  Set(*cdsClient, "F_ISSMSMONTHFEE", QStringLiteral("0"));
  Set(*cdsClient, "F_IsNongenericCard", QStringLiteral("0"));
  IsPhoto = false;
  PhotoFile.clear();
}

void TClientEditor::CardTypeChanged() {
  TClientDataSet* types = CdsDSSM ? CdsDSSM->cdsCardType() : nullptr;
  if (!types || !types->Active()) return;
  TClientDataSet look;
  // The search moves the cursor of this local dataset and leaves the shared card type list on its
  // row.
  look.SetData(types->Data());
  // An unknown card type, or one whose F_ISTIME is 1, leaves the member's rebates as they are.
  if (!look.Locate(QStringLiteral("F_ID"), Variant(Text("F_CARDTYPEID"))) || Field(look, "F_ISTIME") == u"1") return;
  // A rebate the card type leaves empty is the full price (100).
  for (const char* f :
       {"F_SERVEREBATE", "F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3", "F_GOODSREBATE", "F_GOODSREBATE1"})
    if (look.FindField(QLatin1String(f))) {
      // A type with F_SERVEREBATE "80" and an empty F_GOODSREBATE gives the member 80 and 100. A
      // rebate column the type list lacks is skipped.
      const QString rebate = Field(look, f).trimmed();
      Set(*cdsClient, f, rebate.isEmpty() ? QStringLiteral("100") : rebate);
    }
}

void TClientEditor::NameChanged() {
  // The code is derived from the name's GBK bytes and replaces whatever F_NAMEABC held, a
  // hand-typed value included.
  Set(*cdsClient, "F_NAMEABC", QString::fromLatin1(GetSpellCode(Gbk::encode(Text("F_NAME")), SpellMode::KeepAll, 50)));
}

// Turns the entered text into the card number of its stock row, or returns it unchanged. The row
// found stays in cdsCardManger, where SettleInternalCard and StockDelta pick it up during the
// save.
QString TClientEditor::LoadCardStock(const QString& aText) {
  const QString text = aText.trimmed();
  if (ShopParameter.IsUseCardManger == 0 || text.isEmpty()) return aText;
  cdsCardManger->Close();
  cdsCardManger->SetData(TCardMangerRuleClient().GetCardDataByID(text));
  QString holder;
  // False means the number clashes with an existing holder; the text is then returned as entered
  // and FInternalCardId is not updated.
  if (!TClientRuleClient().CheckInternalCardID(text, holder)) return aText;
  if (!cdsCardManger->IsEmpty()) {
    FInternalCardId = Field(*cdsCardManger, "F_INTERNALCARDID");
    return Field(*cdsCardManger, "F_ID");
  }
  // Mode 1 requires an issued card and warns; the other non-zero modes let an unknown number pass
  // silently.
  if (ShopParameter.IsUseCardManger == 1) AppInfo(QStringLiteral(u"该卡未进行发卡,请检查！"));
  return aText;
}

// Returns true only after the operator confirmed a number the server accepts. False covers both a
// prompt that does not apply and one that was cancelled, so SettleInternalCard asks its own
// question afterwards.
bool TClientEditor::InputInternalCardID(const QString& aKnown) {
  if (ShopParameter.IsUseCardManger == 1 || (ShopParameter.IsUseCardManger == 2 && !aKnown.isEmpty())) return false;
  // The prompt is for new members that already have a card number; an existing member's inner
  // number is not asked for here.
  if (!FID.isEmpty() || !SystemParameter.IsUseInternalCard || Text("F_ID").isEmpty()) return false;
  QString inner = Text("F_INTERNALCARDID");
  QString prompt = QStringLiteral(u"卡内码");
  // Repeats until the server reports no clash or the operator cancels. A clash empties the input
  // and puts the holder into the next prompt.
  for (;;) {
    NextInputConfirmCancel();
    if (!TMessageBoxHost::Current().InputQuery(nullptr, QStringLiteral(u"请刷卡"), prompt, &inner)) return false;
    QString holder;
    if (TClientRuleClient().CheckInternalCardID(inner, holder)) break;
    inner.clear();
    prompt = QStringLiteral(u"卡内码和卡号【") + holder + QStringLiteral(u"】重复，请重新刷卡");
  }
  Editing(*cdsClient);
  // A blank entry is stored as NULL, not as empty text.
  Set(*cdsClient, "F_INTERNALCARDID", inner.trimmed().isEmpty() ? QString() : inner.trimmed());
  return true;
}

// Joins one part per changed value. A rebate going from 95 to 90 gives "/实际折扣:95修改成90"; with no
// differences the result is empty. It compares with FOld, so it must run before SaveClient
// refreshes those values.
QString TClientEditor::UploadRemark() const {
  QString r;
  const auto part = [&r](const QString& aLabel, const QString& aOld, const QString& aNew) {
    r += QStringLiteral("/") + aLabel + QStringLiteral(":") + aOld + QStringLiteral(u"修改成") + aNew;
  };
  if (Changed("F_SHOPID", FOld.ShopId)) part(QStringLiteral(u"店号"), FOld.ShopId, Text("F_SHOPID"));
  // Compared in short form, so "95.0000" loaded and "95" typed are no change.
  if (Short(Text("F_REBATE")) != Short(FOld.Rabate))
    part(QStringLiteral(u"实际折扣"), Short(FOld.Rabate), Short(Text("F_REBATE")));
  if (Short(Text("F_CANDEBTMONEY")) != Short(FOld.CandebtMoney))
    part(QStringLiteral(u"信用额度"), Short(FOld.CandebtMoney), Short(Text("F_CANDEBTMONEY")));
  if (Changed("F_NAME", FOld.Name)) part(QStringLiteral(u"会员姓名"), FOld.Name, Text("F_NAME"));
  if (Changed("F_MOVETEL", FOld.Phone)) part(QStringLiteral(u"会员手机号"), FOld.Phone, Text("F_MOVETEL"));
  // SetID keeps no old value for this flag, so the field's own OldValue is used. Only a switch to
  // 0 on an existing member is noted.
  const TField* awoke = cdsClient->FindField(QStringLiteral("F_ISSMSAWOKE"));
  if (awoke && !FID.isEmpty() && awoke->OldValue().toString() != awoke->AsString() && awoke->AsString() == u"0")
    r += QStringLiteral(u"/取消接收系统短信");
  if (Changed("F_CardTypeName", FOld.CardTypeName))
    part(QStringLiteral(u"会员卡类型"), FOld.CardTypeName, Text("F_CardTypeName"));
  const struct {
    const char* field;
    const char16_t* label;
    const QString& old;
  } rebates[] = {{"F_SERVEREBATE", u"服务折扣", FOld.ServeRebate},     {"F_SERVEREBATE1", u"服务折扣1", FOld.ServeRebate1},
                 {"F_SERVEREBATE2", u"服务折扣2", FOld.ServeRebate2},  {"F_SERVEREBATE3", u"服务折扣3", FOld.ServeRebate3},
                 {"F_GOODSREBATE", u"产品折扣", FOld.GoodsRebate},     {"F_GOODSREBATE1", u"产品折扣1", FOld.GoodsRebate2}};
  for (const auto& x : rebates)
    if (Short(Text(x.field)) != Short(x.old)) part(QString::fromUtf16(x.label), Short(x.old), Text(x.field));
  return r;
}

// Completes the row just before the post. Both values are derived from other fields or inputs, so
// later changes to the id or the balance would need this step again.
void TClientEditor::BeforePost() {
  if (cdsClient->State() == dsInsert) {
    // A typed password counts only if both entries match, have 6 or more characters and carry no
    // tip; otherwise a new member gets the default one. "abc12" typed twice has 5 characters, so
    // the default is stored. Existing members keep their password.
    const bool typed = !Password1.isEmpty() && !Password2.isEmpty() && Tip1.isEmpty() && Tip2.isEmpty() &&
                       Password1 == Password2 && Password1.size() >= 6;
    Set(*cdsClient, "F_PASSWORD",
        TWexoSystem::ZarnEncry(typed ? Password1 : SystemParameter.DefaultPassWord, SettingsKey()));
  }
  // Computed from the id and the balance as they are about to be posted; LoadClient refuses a
  // member whose word does not fit them.
  if (ShopParameter.IsCompelVerificationClinetCanMoney)
    Set(*cdsClient, "F_VerificationWord",
        MakeVerificationWord(Text("F_ID"), Text("F_CANCOSTMONEY"), VerificationKey()));
}

// Keeps the monthly fee flag and the SMS flag consistent. It must run before the post, while the
// row can still be edited. An existing member whose balance is under the limit ends with the fee
// off, whatever was chosen; a new member is exempt from that limit.
void TClientEditor::SettleSMS() {
  TField* fee = cdsClient->FindField(QStringLiteral("F_ISSMSMONTHFEE"));
  TField* awoke = cdsClient->FindField(QStringLiteral("F_ISSMSAWOKE"));
  if (!fee || !awoke) return;
  const bool inserting = cdsClient->State() == dsInsert;
  // A row being inserted has no old values, so its flags count as newly set.
  const QString oldFee = inserting ? QString() : fee->OldValue().toString();
  const QString oldAwoke = inserting ? QString() : awoke->OldValue().toString();
  // The order decides a conflict: with the fee newly 1 and the SMS flag newly 0, this line sets
  // the SMS flag back to 1, the next test no longer applies, and both end as 1.
  if (fee->AsString() == u"1" && oldFee != u"1") awoke->SetAsString(QStringLiteral("1"));
  if (awoke->AsString() == u"0" && oldAwoke != u"0") fee->SetAsString(QStringLiteral("0"));
  // Stored balance, not a shown text.
  if (!inserting && cdsClient->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency() <
                        Currency(ShopParameter.SMSMonthFeeLimitMoney))
    fee->SetAsString(QStringLiteral("0"));
}

bool TClientEditor::CheckShop() {
  const QString shop = Text("F_SHOPID");
  // An empty shop, the operator's own shop and the shop the member already had need no permission.
  if (shop.isEmpty() || shop == CurrentShopID || shop == FOld.ShopId) return true;
  TClientDataSet shops;
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) shops.SetData(CdsDSSM->cdsShop()->Data());
  // If the shop list is not loaded, another shop cannot be confirmed and is refused like an
  // unknown one.
  if (!shops.Active() || !shops.Locate(QStringLiteral("F_ID"), Variant(shop))) {
    AppInfo(QStringLiteral(u"店号不存在，请检查！"));
    return false;
  }
  // The balance chooses the permission: any balance other than 0 needs the target shop's F_CANVIP,
  // a zero balance needs F_CANREBATE. With F_CANVIP 0 and F_CANREBATE 1, a member holding 12.50 is
  // refused and one holding 0 passes.
  const bool money = cdsClient->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency() != Currency(0);
  const QString allowed = Field(shops, money ? "F_CANVIP" : "F_CANREBATE");
  if (allowed.isEmpty() || allowed == u"0") {
    AppInfo(QStringLiteral(u"店号不能为") + shop + QStringLiteral(u"分店，请检查！"));
    return false;
  }
  return true;
}

// Gives a new member an inner card number or gets consent to go without. False stops the save;
// existing members, and rows that already have the number, pass at once.
bool TClientEditor::SettleInternalCard() {
  if (!SystemParameter.IsUseInternalCard || !FID.isEmpty() || !Text("F_INTERNALCARDID").isEmpty()) return true;
  // With card stock in use, the number comes from the row LoadCardStock left behind and is not
  // asked for.
  if (ShopParameter.IsUseCardManger != 0) {
    if (!cdsCardManger->Active() || cdsCardManger->IsEmpty()) {
      if (ShopParameter.IsUseCardManger == 1) {
        AppInfo(QStringLiteral(u"该卡未进行发卡或已被其他会员使用,请检查！"));
        if (Focus) Focus(QStringLiteral("dbeID"));
        return false;
      }
      // Outside mode 1 a card without a stock row is saved with no inner number.
      return true;
    }
    Editing(*cdsClient);
    Set(*cdsClient, "F_INTERNALCARDID", Field(*cdsCardManger, "F_INTERNALCARDID"));
    return true;
  }
  // A cancelled prompt leads to the question below, and anything but Yes stops the save.
  if (InputInternalCardID(QString())) return true;
  if (AppMessageBox(QStringLiteral(u"您卡内码为空， 是否继续保存？"), AppCaption, MB::YESNO | MB::ICONQUESTION) !=
      ID::YES)
    return false;
  Editing(*cdsClient);
  Set(*cdsClient, "F_INTERNALCARDID", QString());
  return true;
}

// Returns true when a log row was filled. It needs the posted row and the old state: a new member
// counts as inserted, not modified, and so gets no entry.
bool TClientEditor::BuildStateLog() {
  cdsClientStateChangeLog->Close();
  if (cdsClient->UpdateStatus() != usModified || Text("F_STATE") == FOld.State) return false;
  // A new state of 停用 is logged as 停卡, and a change to any other state as 取消停卡. The log number is
  // drawn only here, so saves without a state change use none.
  MemberState::FillStateLog(
      *cdsClientStateChangeLog,
      Online() ? TQuornaClient().GetNewAutoId(QStringLiteral("T_CLIENTSTATECHANGELOG"), CurrentShopID)
               : TAutoIDRuleClient().GetNewAutoID(66, 1),
      Text("F_ID"), Text("F_STATE") == Stopped ? QStringLiteral(u"停卡") : QStringLiteral(u"取消停卡"));
  return true;
}

// Returns the stock row's change for a new member's card, or null when there is none to send. Only
// mode 1 sets oStop, since it does not allow a card without a stock row.
Variant TClientEditor::StockDelta(bool& oStop) {
  oStop = false;
  if (!FID.isEmpty() || ShopParameter.IsUseCardManger == 0) return Variant::Null();
  if (!cdsCardManger->Active() || cdsCardManger->IsEmpty()) {
    if (ShopParameter.IsUseCardManger == 1) {
      AppInfo(QStringLiteral(u"该卡未进行发卡,请检查！"));
      oStop = true;
    }
    return Variant::Null();
  }
  // The post records the new state in the change log, which is what Delta returns. After a
  // successful save the log is merged so the change is not sent twice.
  cdsCardManger->Edit();
  Set(*cdsCardManger, "F_STATE", QStringLiteral(u"使用"));
  cdsCardManger->Post();
  return cdsCardManger->Delta();
}

// Must be asked before SaveClient refreshes FID and FOld, or a changed member would look
// unchanged.
bool TClientEditor::CardWanted() const {
  const int mode = SystemParameter.IsMoneySaveCard;
  if (!(mode == 1 || (mode == 3 && SaveDataInCard))) return false;
  // These are the values WriteMemberCard puts on an existing card: id, name, rebate and shop. A
  // changed phone number alone does not need the card.
  return FID.isEmpty() || Changed("F_ID", FID) || Changed("F_NAME", FOld.Name) ||
         Short(Text("F_REBATE")) != Short(FOld.Rabate) || Changed("F_SHOPID", FOld.ShopId);
}

bool TClientEditor::CheckCardBeforeSave(TICardReader& aReader, bool aNew) {
  if (!aReader.CheckCard()) {
    AppInfo(QStringLiteral(u"检测储值卡错误,保存失败,请检查!"));
    if (ShowReaderWindow) ShowReaderWindow(aReader);
    return false;
  }
  // Only readable member data raises the question, with No as the default button. Content that
  // cannot be read or split as member data is accepted without asking.
  if (aNew) {
    QString content;
    if (aReader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)) &&
        TICardContent::IsReadable(TICardContent::Split(content)) &&
        AppMessageBox(QStringLiteral(u"该卡内已有会员数据，要覆盖吗？"), AppCaption,
                      MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
      return false;
  }
  return true;
}

bool TClientEditor::ConfirmNumberCardBalance(const QStringList& aLines) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::ConfirmNumberCardBalance(aLines);
}

// Writes the member's lines to the card. A new card gets a full set of starting values; for an
// existing one the content is read first and four lines are replaced, so the rest, read from the
// card, is written back unchanged.
bool TClientEditor::WriteMemberCard(TICardReader& aReader, bool aNew) {
  QStringList lines;
  if (aNew) {
    lines = QStringList{Text("F_ID"), Text("F_NAME"), QString(), QStringLiteral("100"), QStringLiteral("100"),
                        QStringLiteral("100"), QStringLiteral("0"), QString(), QString(), QStringLiteral("0"),
                        Text("F_SHOPID"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"),
                        QStringLiteral("100"), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")};
  } else {
    bool toWrite = false, fromNumber = false;
    QString message;
    if (!ReadMemberCardContent(aReader, lines, toWrite, message, &fromNumber)) {
      AppInfo(message);
      if (ShowReaderWindow) ShowReaderWindow(aReader);
      return false;
    }
    if (fromNumber && !ConfirmNumberCardBalance(lines)) return false;
    if (lines.size() != 19) {
      AppInfo(QStringLiteral(u"卡内数据格式错误,请检查!"));
      return false;
    }
    // The card on the reader must carry the loaded member's id; otherwise another member's card
    // would be overwritten.
    if (lines[0] != FID) {
      AppInfo(QStringLiteral(u"不能将其他卡的信息保存到本卡上,请检查!"));
      return false;
    }
    lines[0] = Text("F_ID");
    lines[1] = Text("F_NAME");
    lines[5] = Short(Text("F_REBATE"));
    lines[10] = Text("F_SHOPID");
  }
  if (!aReader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword))) {
    AppInfo(QStringLiteral(u"写储值卡错误,请检查!"));
    if (ShowReaderWindow) ShowReaderWindow(aReader);
    return false;
  }
  return true;
}

void TClientEditor::WriteCardID() {
  TICardReader reader;
  // A failed write is only reported and does not undo or fail the save; the card is ejected either
  // way.
  if (!reader.WriteAsciiData(Text("F_ID"))) AppInfo(QStringLiteral(u"写IC卡号出错,请检查IC卡设备是否正常!"));
  EjectViewCard();
}

// Sends the member and its side rows in one rule call. False leaves the change logs unmerged, so a
// later SaveClient can send them again.
bool TClientEditor::ServerSave(const Variant& aUpload, const Variant& aStateLog, const Variant& aStock) {
  int errors = 0;
  QString message;
  TClientRuleClient rule;
  const bool isNew = cdsClient->UpdateStatus() == usInserted;
  // In this mode a new member also gets a consumption card row and a hand brand row, both sent
  // along with the member.
  if (ShopParameter.IsUseRURMode && isNew) {
    TClientDataSet* cards = CdsDSSM ? CdsDSSM->cdsExpenseCard() : nullptr;
    if (cards && cards->Active()) {
      TClientDataSet look;
      look.SetData(cards->Data());
      // A consumption card with the same number blocks the new member before any ids are drawn for
      // the extra rows.
      if (look.Locate(QStringLiteral("F_CARDID"), Variant(Text("F_ID")))) {
        AppInfo(QStringLiteral(u"已经存在同样卡号的消费卡,不允许新增此会员卡!"));
        return false;
      }
    }
    Variant cardDelta = Variant::Null(), tagDelta = Variant::Null();
    {
      TAutoIDRuleClient ids;
      TClientDataSet& c = *cdsExpenseCard;
      // The dataset is a member of the editor and may still hold fields and a row from an earlier
      // attempt, so it is closed and its definitions cleared before it is built anew.
      c.Close();
      c.FieldDefs().Clear();
      for (const char* f : {"F_ID", "F_CARDID", "F_INTERNALCARDID", "F_MOVETEL", "F_NAME", "F_TYPE", "F_STATE",
                            "F_SHOPID", "F_UniqueCode", "F_UniqueCodeClone"})
        c.FieldDefs().Add(QLatin1String(f), ftString, 50);
      for (const char* f : {"F_CANCOSTMONEY", "F_CURRENTUSEDMONEY", "F_SUPPLEMENTTOTALMONEY", "F_MONEYIN", "F_MONEYOUT"})
        c.FieldDefs().Add(QLatin1String(f), ftCurrency);
      c.FieldDefs().Add(QStringLiteral("F_ISAVALIABLE"), ftInteger);
      c.FieldDefs().Add(QStringLiteral("F_Version"), ftInteger);
      c.CreateDataSet();
      c.Append();
      Set(c, "F_ID", ids.GetNewStringIDByShop(166, CurrentShopID));
      // One number fills both fields, so they start out equal.
      const QString unique = ids.GetNewStringIDByShop(169, CurrentShopID);
      Set(c, "F_UniqueCode", unique);
      Set(c, "F_UniqueCodeClone", unique);
      Set(c, "F_STATE", QStringLiteral(u"可用"));
      Set(c, "F_SHOPID", CurrentShopID);
      Set(c, "F_TYPE", QStringLiteral(u"会员"));
      for (const char* f : {"F_CANCOSTMONEY", "F_CURRENTUSEDMONEY", "F_SUPPLEMENTTOTALMONEY", "F_MONEYIN", "F_MONEYOUT",
                            "F_Version"})
        Set(c, f, QStringLiteral("0"));
      Set(c, "F_ISAVALIABLE", QStringLiteral("1"));
      Set(c, "F_CARDID", Text("F_ID"));
      Set(c, "F_INTERNALCARDID", Text("F_INTERNALCARDID"));
      Set(c, "F_NAME", Text("F_NAME"));
      Set(c, "F_MOVETEL", Text("F_MOVETEL"));
      c.Post();
      cardDelta = c.Delta();
      TClientDataSet& h = *cdsHandBrand;
      h.Close();
      h.FieldDefs().Clear();
      for (const char* f : {"F_SHOPID", "F_ID", "F_STATE", "F_CARDID", "F_SHOWID", "F_TYPE"})
        h.FieldDefs().Add(QLatin1String(f), ftString, 50);
      h.FieldDefs().Add(QStringLiteral("F_ISHIDE"), ftInteger);
      h.CreateDataSet();
      h.Append();
      Set(h, "F_ID", ids.GetNewStringIDByShop(117, CurrentShopID));
      // The member's card number goes to F_SHOWID here, while F_CARDID takes the inner card
      // number; in the consumption card row F_CARDID is the member's card number.
      Set(h, "F_SHOWID", Text("F_ID"));
      Set(h, "F_CARDID", Text("F_INTERNALCARDID"));
      Set(h, "F_STATE", QStringLiteral(u"空闲"));
      Set(h, "F_SHOPID", CurrentShopID);
      Set(h, "F_TYPE", QStringLiteral(u"随意"));
      Set(h, "F_ISHIDE", QStringLiteral("1"));
      h.Post();
      tagDelta = h.Delta();
    }
    rule.SaveByExpenseCard(cdsClient->Delta(), aUpload, aStateLog, aStock, cardDelta, tagDelta, errors, message);
  } else {
    rule.Save(cdsClient->Delta(), aUpload, aStateLog, aStock, errors, message);
  }
  // A positive count and -1 both mean failure.
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"保存信息时有错误产生，请检查！") + message, AppCaption, MB::ICONERROR);
    CameraRecord::EndNew(false);
    return false;
  }
  // The member is saved: merged at once, so a later retry never resends it.
  cdsClient->MergeChangeLog();
  // The stock row was sent with the member, so its change is settled here too.
  if (cdsCardManger->Active()) cdsCardManger->MergeChangeLog();
  return true;
}

bool TClientEditor::Online() { return ShopParameter.EnableOnlineMemberService; }

// The cloud path's one save: the member row, the state log row, the card
// stock row and the upload log row as JSON objects (null when absent).
bool TClientEditor::CloudSave(TClientDataSet* aUpload, TClientDataSet* aStateLog, TClientDataSet* aStock) {
  // An absent or closed dataset gives an empty result, which becomes a null pointer in the call
  // below.
  const auto json = [](TClientDataSet* ds) { return ds && ds->Active() ? DataSetToJSONObject(ds) : TJsonResult(); };
  const TJsonResult client = json(cdsClient.get()), change = json(aStateLog), upload = json(aUpload),
                    stock = json(aStock);
  if (!client) return false;
  const TJsonResult answer = TQuornaClient().EditClient(&*client, change ? &*change : nullptr,
                                                         upload ? &*upload : nullptr, stock ? &*stock : nullptr);
  // Without an answer the change log stays unmerged, so the member still counts as changed and can
  // be sent again.
  if (!answer) {
    CameraRecord::EndNew(false);
    return false;
  }
  cdsClient->MergeChangeLog();
  if (cdsCardManger->Active()) cdsCardManger->MergeChangeLog();
  return true;
}

// Also returns true when there is nothing to store, because database storage is off or no photo
// file is set; false makes SaveClient keep the photo pending.
bool TClientEditor::StorePhoto() {
  if (!SystemParameter.SaveImageToDB || PhotoFile.isEmpty()) return true;
  QFile file(PhotoFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  TClientDataSet image;
  image.SetData(TMemberImageRuleClient().GetByMemberID(Text("F_ID")));
  // An existing image row is replaced and a missing one appended, keyed by the member's id.
  if (image.IsEmpty()) {
    image.Append();
    Set(image, "F_MEMBERID", Text("F_ID"));
  } else {
    image.Edit();
  }
  image.FieldByName(QStringLiteral("F_IMAGE"))->SetAsBytes(file.readAll());
  image.Post();
  int errors = 0;
  QString message;
  TMemberImageRuleClient().Save(image.Delta(), errors, message);
  if (errors > 0 || errors == -1) {
    AppInfo(QStringLiteral(u"保存照片到数据库有错误产生,请检查！") + message);
    return false;
  }
  return true;
}

void TClientEditor::AfterSave(bool aNew) {
  // Copied first, because SetID reloads the dataset the id is read from.
  const QString id = Text("F_ID");
  if (Saved && !Online()) Saved(id);
  (void)aNew;
  // With CanChangeID the saved member is loaded again, which renews the old values; otherwise the
  // editor moves on to an empty new member.
  if (CanChangeID) {
    SetID(id);
  } else {
    FInternalCardId.clear();
    SetID(QString());
  }
  if (Focus) Focus(QStringLiteral("dbeID"));
}

// Returns true when everything was written or nothing had changed. False can also mean the member
// is stored but the card or photo is not; the pending flags tell the two apart on the next call.
bool TClientEditor::SaveClient() {
  if (!cdsClient->Active()) return false;
  // A save that reached the server and failed on the card or the photo:
  // nothing more is sent unless the operator changed the member again.
  if ((FCardPending || FPhotoPending) && cdsClient->State() == dsBrowse && cdsClient->ChangeCount() == 0) {
    if (FCardPending) {
      TICardReader reader;
      // Passing false skips the overwrite question, while FCardAsNew still chooses between a fresh
      // card and an update of the card's content.
      if (!CheckCardBeforeSave(reader, false) || !WriteMemberCard(reader, FCardAsNew)) return false;
      // Cleared as soon as the card is written, so a photo failure after it does not write the
      // card again.
      FCardPending = false;
    }
    if (FPhotoPending) {
      if (!StorePhoto()) return false;
      FPhotoPending = false;
    }
    SendNotices();
    if (Awoke) Awoke(QStringLiteral(u"恭喜,保存成功"));
    CameraRecord::EndNew(true);
    AfterSave(FCardAsNew);
    return true;
  }
  const QString id = Text("F_ID").trimmed();
  if (!Online() && ShopParameter.IsUseRURMode && id.size() > 10) {
    AppInfo(QStringLiteral(u"会员卡长度不能超过10位数!"));
    if (Focus) Focus(QStringLiteral("dbeID"));
    return false;
  }
  CameraRecord::TakeOne();
  // Right 95 is asked only for existing members; adding a new one does not need it here.
  if (!FID.isEmpty() && !HasPopedom(95)) {
    AppInfo(QStringLiteral(u"对不起,您没有修改会员的权限!"));
    return false;
  }
  if (!FID.isEmpty() && Text("F_ID") != FID) {
    AppInfo(QStringLiteral(u"您不能进行直接修改卡号操作, 修改卡号请进行换卡操作!"));
    return false;
  }
  if (Text("F_ID").isEmpty()) {
    AppError(QStringLiteral(u"卡号不能为空！"));
    if (Focus) Focus(QStringLiteral("dbeID"));
    return false;
  }
  if (Text("F_ID") == Text("F_INTRODUCERID")) {
    AppInfo(QStringLiteral(u"推荐人不能和会员相同，请检查！"));
    if (Focus) Focus(QStringLiteral("dbeMemberID"));
    return false;
  }
  // May put the row into edit state to store the inner number, so it has to come before the post.
  if (!SettleInternalCard()) return false;
  if (!CheckShop()) return false;
  const bool inserting = cdsClient->State() == dsInsert;
  if (inserting && Password1 != Password2) {
    if (ShowPasswordPage) ShowPasswordPage();
    Password2.clear();
    Tip1 = QStringLiteral(u"修改密码有错,请重新设置密码!");
    Tip2.clear();
    if (Focus) Focus(QStringLiteral("edtPassword1"));
    return false;
  }
  // For a new member the old values are empty, so any point entered sets the date and the user
  // name.
  if (Changed("F_MASTERPOINT", FOld.MasterPoint) || Changed("F_COSTARPOINT", FOld.CostarPoint) ||
      Changed("F_ADJUSTPOINT", FOld.AdjustPoint) || Changed("F_HEALTHSOUPS", FOld.HealthSoups)) {
    Editing(*cdsClient);
    cdsClient->FieldByName(QStringLiteral("F_POINTLASTMODITYDATE"))->SetAsDateTime(TDateTime::Now());
    Set(*cdsClient, "F_POINTLASTMODITYUSERNAME", LoginUserName);
  }
  if (IsPhoto && !PhotoFile.isEmpty()) {
    Editing(*cdsClient);
    Set(*cdsClient, "F_PHOTOPATH", MemberFileName(Text("F_ID"), Text("F_NAME"), QStringLiteral(".jpg")));
  }
  if (cdsClient->State() == dsEdit || cdsClient->State() == dsInsert) {
    // Both steps change the row, so they must finish before Post.
    SettleSMS();
    BeforePost();
    cdsClient->Post();
  }
  // An unchanged member counts as success: nothing is sent, and the editor goes on as after a
  // save.
  if (cdsClient->ChangeCount() == 0) {
    if (Awoke) Awoke(QStringLiteral(u"您没做任何修改"));
    CameraRecord::EndNew(false);
    AfterSave(false);
    return true;
  }
  // Post has ended the insert state, so whether the member is new is now read from the change log.
  const bool isNew = cdsClient->UpdateStatus() == usInserted;
  Variant upload = Variant::Null();
  TWexoLog log;
  // A new member without F_TRANSMITGROUP gets no upload log; changes to an existing member are
  // logged whenever uploading is on.
  if (SystemParameter.IsDataUpLoad && !(isNew && Text("F_TRANSMITGROUP").isEmpty())) {
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_CLIENT"), Text("F_ID"), QStringLiteral(u"修改会员资料"), UploadRemark(),
                            QString(), QString(), QStringList());
    upload = log.Delta();
  }
  const Variant stateLog = BuildStateLog() ? cdsClientStateChangeLog->Delta() : Variant::Null();
  bool stop = false;
  const Variant stock = StockDelta(stop);
  if (stop) return false;
  const bool card = CardWanted();
  std::unique_ptr<TICardReader> reader;
  if (card) {
    reader = std::make_unique<TICardReader>();
    // The card is checked before the server call, so a missing card or a refused overwrite stops
    // the save while nothing is stored yet.
    if (!CheckCardBeforeSave(*reader, isNew)) return false;
  }
  // The number is drawn after the checks above, so a save they refuse uses none. Editing a row not
  // yet merged leaves it an insert, which ServerSave relies on.
  if (isNew) {
    cdsClient->Edit();
    cdsClient->FieldByName(QStringLiteral("F_AUTOID"))
        ->SetAsInteger(Online() ? TQuornaClient().GetNewAutoId(QStringLiteral("T_CLIENT"), CurrentShopID)
                                : TAutoIDRuleClient().GetNewAutoID(33, 1));
    cdsClient->Post();
  }
  // Prepared while FOld still holds the values from before the save; a failed save drops the
  // notices again.
  PrepareNotices(isNew);
  const bool saved = Online() ? CloudSave(upload.isEmptyOrNull() ? nullptr : &log.Buffer(),
                                          stateLog.isEmptyOrNull() ? nullptr : cdsClientStateChangeLog.get(),
                                          stock.isEmptyOrNull() ? nullptr : cdsCardManger.get())
                              : ServerSave(upload, stateLog, stock);
  if (!saved) {
    FNotices.clear();
    return false;
  }
  // From here the member is on the server: a failure below leaves only the
  // card or the photo to write.
  FID = Text("F_ID");
  // Renewed so that later comparisons use what is now stored.
  FOld.Name = Text("F_NAME");
  FOld.ShopId = Text("F_SHOPID");
  FOld.Rabate = Text("F_REBATE");
  FOld.State = Text("F_STATE");
  if (card) {
    FCardAsNew = isNew;
    if (!WriteMemberCard(*reader, isNew)) {
      FCardPending = true;
      // The photo step was not reached, so it is marked pending along with the card.
      FPhotoPending = IsPhoto && !PhotoFile.isEmpty();
      return false;
    }
  } else if (SystemParameter.IsMoneySaveCard == 2 && isNew && SaveDataInCard) {
    WriteCardID();
  }
  if (Awoke) Awoke(QStringLiteral(u"恭喜,保存成功"));
  CameraRecord::EndNew(true);
  // The success message has already been shown, since the member itself is stored; the notices
  // wait for the retry that stores the photo.
  if (IsPhoto && !Online() && !StorePhoto()) {
    FPhotoPending = true;
    return false;
  }
  // Must precede AfterSave, whose SetID clears the notices.
  SendNotices();
  AfterSave(isNew);
  return true;
}
