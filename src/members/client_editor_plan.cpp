// The member editor's treatment plan, duplicate hints, SMS notices and the
// card read (F12).
#include <QDate>
#include <QFile>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "members/client_editor.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "proxies/members/case_history_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString PlainCase = QStringLiteral(u"普通病历");
const QString AdvancedCase = QStringLiteral(u"高级病历");

QString PlanText(const TClientDataSet& ds, const QString& aField) {
  const TField* f = ds.FindField(aField);
  return f && !f->IsNull() ? f->AsString() : QString();
}

void PlanSet(TClientDataSet& ds, const QString& aField, const QString& aValue) {
  if (TField* f = ds.FindField(aField)) {
    if (aValue.isNull())
      f->Clear();
    else
      f->SetAsString(aValue);
  }
}

void PlanEditing(TClientDataSet& ds) {
  if (ds.State() == dsBrowse) ds.Edit();
}

const char* const PointFields[] = {"F_MASTERPOINT", "F_COSTARPOINT", "F_ADJUSTPOINT"};
const char* const TemplateFields[] = {"F_MASTERPOINT", "F_COSTARPOINT",      "F_ADJUSTPOINT",
                                      "F_BODYPARTS",   "F_ACUPUNCTUREPOINT", "F_MERIDIAN"};

TClientDataSet* PointList() { return CdsDSSM ? CdsDSSM->cdsPoint() : nullptr; }

}  // namespace

void TClientEditor::LoadCaseHistory() {
  TClientDataSet& c = *cdsCaseHistory;
  c.Close();
  c.SetData(TCaseHistoryRuleClient().GetAll());
  if (!c.Active()) return;
  if (HasPopedom(93)) {
    c.First();
    c.Insert();
    PlanSet(c, QStringLiteral("F_ID"), QStringLiteral("0"));
    PlanSet(c, QStringLiteral("F_NAME"), PlainCase);
    c.Post();
  }
  if (HasPopedom(94)) {
    c.Last();
    c.Append();
    PlanSet(c, QStringLiteral("F_ID"), QStringLiteral("Z"));
    PlanSet(c, QStringLiteral("F_NAME"), AdvancedCase);
    c.Post();
  }
  c.MergeChangeLog();
  c.First();
}

bool TClientEditor::ChooseCaseHistory(const QString& aName) {
  if (!SystemParameter.IsShowCaseHistory || !cdsClient->Active()) return aName == AdvancedCase;
  if (PlanText(*cdsClient, QStringLiteral("F_ANAPHYLAXIS")) != aName) {
    PlanEditing(*cdsClient);
    PlanSet(*cdsClient, QStringLiteral("F_ANAPHYLAXIS"), aName.isEmpty() ? QString() : aName);
  }
  if (aName != PlainCase && aName != AdvancedCase && HasPopedom(94) && aName != FOld.Anaphylaxis &&
      cdsCaseHistory->Active() && cdsCaseHistory->Locate(QStringLiteral("F_NAME"), Variant(aName))) {
    PlanEditing(*cdsClient);
    for (const char* f : TemplateFields)
      PlanSet(*cdsClient, QLatin1String(f), PlanText(*cdsCaseHistory, QLatin1String(f)));
  }
  return aName == AdvancedCase;
}

TClientDataSet* TClientEditor::PickList(const QString& aField) {
  const QString f = aField.toUpper();
  if (f == u"F_MASTERPOINT" || f == u"F_COSTARPOINT" || f == u"F_ADJUSTPOINT") return PointList();
  if (!BaseDSSM) return nullptr;
  if (f == u"F_ACUPUNCTUREPOINT") return BaseDSSM->cdsT_ACUPUNCTUREPOINT;
  if (f == u"F_BODYPARTS") return BaseDSSM->cdsT_BODYPARTS;
  if (f == u"F_MERIDIAN") return BaseDSSM->cdsT_MERIDIAN;
  if (f == u"F_HEALTHSOUPS") return BaseDSSM->cdsT_HEALTHSOUPS;
  return nullptr;
}

void TClientEditor::SetPicked(const QString& aField, const QString& aAnswer) {
  if (aAnswer == u"null" || !cdsClient->Active()) return;
  if (cdsClient->IsEmpty() && cdsClient->State() == dsBrowse) return;
  PlanEditing(*cdsClient);
  PlanSet(*cdsClient, aField, aAnswer.isEmpty() ? QString() : aAnswer);
}

// Points are kept as a comma list of names (older rows: "."-separated
// ids), so each part is looked up by id and, failing that, by name.
void TClientEditor::BuildPointRows() {
  TClientDataSet& p = *cdsClientPoint;
  p.Close();
  p.FieldDefs().Clear();
  p.FieldDefs().Add(QStringLiteral("F_POINTID"), ftString, 10);
  p.FieldDefs().Add(QStringLiteral("F_POINTNAME"), ftString, 30);
  p.FieldDefs().Add(QStringLiteral("F_POINTMINUTES"), ftString, 100);
  p.CreateDataSet();
  TClientDataSet* points = PointList();
  if (!points || !points->Active() || !cdsClient->Active()) return;
  TClientDataSet look;
  look.SetData(points->Data());
  QStringList seen;
  for (const char* field : PointFields) {
    QString text = PlanText(*cdsClient, QLatin1String(field));
    text.replace(u',', u'.');
    for (QString part : text.split(u'.', Qt::SkipEmptyParts)) {
      part = part.trimmed();
      if (part.isEmpty()) continue;
      if (!look.Locate(QStringLiteral("F_ID"), Variant(part)) && !look.Locate(QStringLiteral("F_NAME"), Variant(part)))
        continue;
      const QString id = PlanText(look, QStringLiteral("F_ID"));
      if (seen.contains(id)) continue;
      seen << id;
      p.Append();
      PlanSet(p, QStringLiteral("F_POINTID"), id);
      PlanSet(p, QStringLiteral("F_POINTNAME"), PlanText(look, QStringLiteral("F_NAME")));
      PlanSet(p, QStringLiteral("F_POINTMINUTES"), PlanText(look, QStringLiteral("F_MINUTES")));
      p.Post();
    }
  }
  p.MergeChangeLog();
  p.First();
}

// Older rows keep their points as "."-separated ids: shown as names.
void TClientEditor::ConvertPoints() {
  TClientDataSet* points = PointList();
  if (!points || !points->Active() || !cdsClient->Active() || cdsClient->IsEmpty()) return;
  TClientDataSet look;
  look.SetData(points->Data());
  cdsClient->Edit();
  for (const char* f : PointFields) ConvertIDListToNames(&look, cdsClient->FindField(QLatin1String(f)));
  cdsClient->Post();
}

void TClientEditor::CheckCardNumber(const QString& aNumber) {
  const QString number = aNumber.trimmed();
  if (CanChangeID || number.isEmpty()) return;
  TClientDataSet found;
  if (Online()) {
    found.SetData(TClientRuleClient().GetByID(QStringLiteral("-1")));
    if (const TJsonResult rows = TQuornaClient().GetClientByID(number)) LoadDataSetFromJSONArray(&found, &*rows);
  } else {
    found.SetData(TClientRuleClient().GetByID(number));
  }
  const auto startNew = [this, &number] {
    const QString inner = FInternalCardId;
    SetID(QString());
    if (!inner.isEmpty()) PlanSet(*cdsClient, QStringLiteral("F_INTERNALCARDID"), inner);
    PlanSet(*cdsClient, QStringLiteral("F_ID"), number);
  };
  if (!found.Active() || found.IsEmpty()) {
    if (Text("F_ID") == number && FID.isEmpty()) return;  // already this new member
    startNew();
    InputInternalCardID(FInternalCardId);
    return;
  }
  if (AppMessageBox(QStringLiteral(u"该编号已存在，要修改该会员的信息吗？"), AppCaption,
                    MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES) {
    if (Focus) Focus(QStringLiteral("dbeID"));
    return;
  }
  if (HasPopedom(95)) {
    SetID(number);
    return;
  }
  AppInfo(QStringLiteral(u"您没有修改会员的权限！"));
  SetID(QString());
  if (Focus) Focus(QStringLiteral("dbeID"));
}

QString TClientEditor::DuplicateHint(int aKind, const QString& aValue) const {
  const QString value = aValue.trimmed();
  if (value.isEmpty()) return QString();
  const QString loaded = aKind == 2 ? FOld.Name : aKind == 3 ? FOld.Phone : FOld.Telephone;
  if (value == loaded) return QString();
  TClientDataSet found;
  if (Online()) {
    found.SetData(TClientRuleClient().GetByID(QStringLiteral("-1")));
    TQuornaClient cloud;
    if (const TJsonResult rows = aKind == 2 ? cloud.GetClientByName(value) : cloud.GetClientByTelephone(value))
      LoadDataSetFromJSONArray(&found, &*rows);
  } else {
    found.SetData(aKind == 2 ? TClientRuleClient().GetVByName(value) : TClientRuleClient().GetVByPhone(value));
  }
  if (!found.Active() || found.IsEmpty()) return QString();
  found.First();
  const QString prefix = aKind == 2   ? QStringLiteral(u"会员姓名重复:")
                         : aKind == 3 ? QStringLiteral(u"会员手机号码重复:")
                                      : QStringLiteral(u"会员联系电话重复:");
  const auto v = [&found](const char* f) { return PlanText(found, QLatin1String(f)); };
  return prefix + QStringLiteral("\r\r") + QStringLiteral(u"卡号:") + v("F_ID") + QStringLiteral(u"\r姓名:") +
         v("F_NAME") + QStringLiteral(u"\r手机:") + v("F_MOVETEL") + QStringLiteral(u"\r电话:") + v("F_TELEPHONE") +
         QStringLiteral(u"\r余额:") + v("F_CANCOSTMONEY") + QStringLiteral(u"\r备注:") + v("F_REMARK") +
         QStringLiteral(u"\r店号:") + v("F_SHOPID") + QStringLiteral("\r\r");
}

bool TClientEditor::IsValidMobile(const QString& aText) {
  const QString t = aText.trimmed();
  if (t.size() != 11) return false;
  const QString file = WexoAppFile(QStringLiteral("SMSHead.Ini"));
  if (!QFile::exists(file)) return true;
  const QString head = TIniFile(file).ReadString(QStringLiteral("SMSHead"), QStringLiteral("Head"), QString());
  return head.isEmpty() || head.contains(t.left(3));
}

QString TClientEditor::NoticeText(QString aTemplate, const QString& aCall, QString& oNumber) const {
  const Qt::CaseSensitivity ci = Qt::CaseInsensitive;
  aTemplate.replace(QStringLiteral(u"[姓名]"), Text("F_NAME"), ci);
  aTemplate.replace(QStringLiteral(u"[日期]"), QDate::currentDate().toString(QStringLiteral(u"yyyy年MM月dd日")), ci);
  aTemplate.replace(QStringLiteral(u"[卡号]"), Text("F_ID"), ci);
  aTemplate.replace(QStringLiteral(u"[称呼]"), aCall, ci);
  oNumber = Text("F_MOVETEL");
  if (aTemplate.contains(QStringLiteral(u"[旧姓名]"), ci)) {
    aTemplate.replace(QStringLiteral(u"[旧姓名]"), FOld.Name, ci);
    aTemplate.replace(QStringLiteral(u"[新姓名]"), Text("F_NAME"), ci);
  }
  if (aTemplate.contains(QStringLiteral(u"[旧号码]"), ci)) {
    aTemplate.replace(QStringLiteral(u"[旧号码]"), FOld.Phone, ci);
    aTemplate.replace(QStringLiteral(u"[新号码]"), Text("F_MOVETEL"), ci);
    if (!TAppInfo().IsNewPhone()) oNumber = FOld.Phone;
  }
  return aTemplate;
}

// Before the server save, while the old name and number are this member's;
// a new member gets the welcome notice only.
void TClientEditor::PrepareNotices(bool aNew) {
  FNotices.clear();
  if (Text("F_ISSMSAWOKE") != u"1" || Text("F_MOVETEL").isEmpty()) return;
  const TAppInfo info;
  const auto add = [this](const QString& aTemplate, const QString& aCall) {
    TNotice n;
    n.text = NoticeText(aTemplate, aCall, n.number);
    if (!n.number.isEmpty()) FNotices.push_back(n);
  };
  if (!aNew) {
    if (info.IsUpdateName() && Text("F_NAME") != FOld.Name) add(info.UpdateName(), QString());
    if (info.IsUpdatePhone() && Text("F_MOVETEL") != FOld.Phone) add(info.UpdatePhone(), QString());
  } else if (info.IsClientAddDaySend() && !info.ClientAddDayMsg().isEmpty()) {
    add(info.ClientAddDayMsg(), Text("F_SEX") != u"男" ? info.CallWoman() : info.CallMan());
  }
}

void TClientEditor::SendNotices() {
  const std::vector<TNotice> notices = std::move(FNotices);
  FNotices.clear();
  for (const TNotice& n : notices) SendSMSByFile(n.number, n.text, 1);
}

bool TClientEditor::ReadMemberCard() {
  TICardReader reader;
  const int mode = SystemParameter.IsMoneySaveCard;
  if (mode == 0) return true;
  QString serial;
  if (ShopParameter.IsUseCardManger != 0) serial = reader.ShowCardSNR();
  if (mode == 1 || mode == 3) {
    QStringList lines;
    bool toWrite = false, fromNumber = false;
    QString message;
    if (!ReadMemberCardContent(reader, lines, toWrite, message, &fromNumber)) {
      AppInfo(message == u"会员不存在,请检查!" ? message : QStringLiteral(u"读卡错误,请检查!"));
      if (ShowReaderWindow) ShowReaderWindow(reader);
      return true;
    }
    if (fromNumber && !ConfirmNumberCardBalance(lines)) return true;
    if (lines.size() != 19) {
      AppInfo(QStringLiteral(u"卡内数据格式错误,请检查!"));
      return true;
    }
    SetID(lines[0]);
    if (!cdsClient->Active()) return true;  // its check value failed: told, nothing taken
    const bool found = cdsClient->Active() && !cdsClient->IsEmpty() && cdsClient->State() != dsInsert;
    if (!found) {
      SetID(QString());
      PlanSet(*cdsClient, QStringLiteral("F_ID"), lines[0]);
    }
    if (!serial.isEmpty()) {
      PlanEditing(*cdsClient);
      PlanSet(*cdsClient, QStringLiteral("F_INTERNALCARDID"), serial);
    }
    if (mode == 1) {
      const int answer = SyncBalance ? SyncBalance(lines, cdsClient.get()) : SyncCardBalance::CardToSystem;
      if (answer == SyncCardBalance::Back) return false;
      if (answer == SyncCardBalance::CardToSystem) {
        PlanEditing(*cdsClient);
        const auto put = [this](const char* f, const QString& v) { PlanSet(*cdsClient, QLatin1String(f), v); };
        put("F_NAME", lines[1]);
        put("F_PASSWORD", TWexoSystem::ZarnEncry(lines[2], SettingsKey()));
        put("F_GOODSREBATE", lines[3]);
        put("F_SERVEREBATE", lines[4]);
        put("F_REBATE", lines[5]);
        put("F_CANCOSTMONEY", lines[6]);
        if (!lines[7].isEmpty()) put("F_LASTDATE", lines[7]);
        QString shop = lines[10];
        if (shop.isEmpty()) {
          TClientDataSet shops;
          if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) shops.SetData(CdsDSSM->cdsShop()->Data());
          if (shops.Active() && !lines[0].isEmpty() &&
              shops.Locate(QStringLiteral("F_CARDIDPREFIX"), Variant(lines[0].left(1))))
            shop = PlanText(shops, QStringLiteral("F_ID"));
          else
            shop = Text("F_SHOPID").isEmpty() ? CurrentShopID : Text("F_SHOPID");
        }
        put("F_SHOPID", shop.isEmpty() ? QString() : shop);
        put("F_GOODSREBATE1", lines[11]);
        put("F_SERVEREBATE1", lines[12]);
        put("F_SERVEREBATE2", lines[13]);
        put("F_SERVEREBATE3", lines[14]);
        put("F_INTEGRAL", lines[18]);
        NameChanged();
        cdsClient->Post();
      }
    }
    if (Focus) Focus(QStringLiteral("dbeName"));
    return true;
  }
  QString text;
  if (!reader.ReadAsciiData(text)) return true;
  text = text.trimmed();
  PlanEditing(*cdsClient);
  bool typeNumber = false;
  if (reader.Settings().IsMFOnlyReadSN) {
    if (FID.isEmpty()) {
      PlanSet(*cdsClient, QStringLiteral("F_INTERNALCARDID"), text);
      FInternalCardId = text;
      typeNumber = Text("F_ID").isEmpty();
    }
  } else {
    PlanSet(*cdsClient, QStringLiteral("F_ID"), text);
    typeNumber = true;
  }
  if (Focus) Focus(typeNumber ? QStringLiteral("dbeID") : QStringLiteral("dbeName"));
  return true;
}
