/*
 * Turns report rows into capture records and keeps the user's choice of which fields a capture
 * shows. The record types are Chinese names that select both a label table and, for some of them,
 * a choice file under GridIni. TCaptureFieldChoices loads those files into memory when
 * constructed, answers and changes choices there, and writes them back on Save. Choices are stored
 * by label and not by field name, so the label tables are part of the file format: changing a
 * label detaches the choices saved under the old one.
 */
#include "devices/capture_records.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"

namespace {

using TLabels = std::map<QString, QString>;

// Keys are matched with exact case later on. If a field were listed twice, emplace would keep the
// first label.
TLabels MakeLabels(std::initializer_list<std::pair<const char*, const char16_t*>> aEntries) {
  TLabels labels;
  for (const auto& [field, label] : aEntries) labels.emplace(QString::fromLatin1(field), QString::fromUtf16(label));
  return labels;
}

// Several fields share a label here, such as F_ID and F_CHECKOUTID with "结账单号". As choices are
// kept by label, such fields are shown and hidden together.
const TLabels& TakingReportLabels() {
  static const TLabels labels = MakeLabels({
      {"F_ROOMID", u"房间"}, {"F_HANDBRANDID", u"手牌"}, {"F_CLIENTCANCOSTMONEY", u"会员余额"},
      {"F_GATHERINGSUM", u"应收"}, {"F_SUPPLEMENTMONEY", u"补充金额"}, {"F_RECEIVEID", u"接待单号"},
      {"F_ID", u"结账单号"}, {"F_DATETIME", u"结账时间"}, {"F_CONSUME", u"总消费"}, {"F_EARNEST", u"定金"},
      {"F_REBATE", u"折扣"}, {"F_CLIENTREBATE", u"实际折扣"}, {"F_REBATEMONEY", u"折扣金额"}, {"F_ODDMENT", u"零头"},
      {"F_TICKET", u"消费券"}, {"F_GATHERING", u"实收"}, {"F_CLIENTID", u"卡号"}, {"F_TYPE", u"结账类型"},
      {"F_INTEGRAL", u"积分"}, {"F_INTRODUCERID", u"推荐人"}, {"F_INTRODUCERINTEGRAL", u"推荐人积分"},
      {"F_EFFECT", u"反馈意见"}, {"F_REMARK", u"备注"}, {"F_OTHERINFO", u"其他信息"}, {"F_SHOPID", u"店号"},
      {"F_USERID", u"操作员"}, {"F_MONTH", u"月份"}, {"F_SUPPLEMENTAUTOID", u"充值编号"},
      {"F_HANDWORKID", u"手工单号"}, {"F_CLIENTSHOPID", u"会员店号"}, {"F_PRACTICESUM", u"实刷"},
      {"F_ISSTROKECARD", u"带卡消费"}, {"F_ISPACKAGE", u"是否套票"}, {"F_RECEIVEDATETIME", u"接待时间"},
      {"F_SHOPNAME", u"店名"}, {"F_CHECKOUTID", u"结账单号"}, {"F_CREDITDATE", u"挂账时间"},
      {"F_CLEARCREDITDATE", u"还账时间"}, {"F_CREDITMONEY", u"挂账金额"},
      // The checkout's own time column on this server.
      {"F_CHECKOUTDATETIME", u"结账时间"},
  });
  return labels;
}

// F_AUTOID and F_ID share "编号", and F_TYPE and F_SUPPLEMENTTYPE share "充值类型", so each pair follows
// one choice.
const TLabels& SupplementLabels() {
  static const TLabels labels = MakeLabels({
      {"F_AUTOID", u"编号"}, {"F_ID", u"编号"}, {"F_CLIENTID", u"会员卡号"}, {"F_NAME", u"会员姓名"},
      {"F_CARDTYPENAME", u"卡类型"}, {"F_DATETIME", u"充值时间"}, {"F_TYPE", u"充值类型"}, {"F_MONEY", u"充值金额"},
      {"F_CANCOSTMONEY", u"可消费金额"}, {"F_CLIENTCANCOSTMONEY", u"充值后余额"}, {"F_WORKERDEDUCT", u"销售人员"},
      {"F_DEDUCT", u"提成"}, {"F_REMARK", u"备注"}, {"F_SHOPID", u"店号"}, {"F_USERID", u"操作员"},
      {"F_SUPPLEMENTTYPE", u"充值类型"}, {"F_CREDITMONEY", u"信用额度"}, {"F_CLIENTSHOPID", u"会员店号"},
      {"F_CARDMONEY", u"卡单价"}, {"F_CARDCANCOSTMONEY", u"卡可消费金额"}, {"F_UNSUPPLEMENTID", u"反充值"},
      {"F_UNSUPPLEMENTIID", u"反充值ID"}, {"F_TRADENO", u"订单号"}, {"F_WORKERID", u"销售人员工号"},
      {"F_CARDTYPEID", u"卡类型编号"}, {"F_INTEGRAL", u"积分"}, {"F_FACTMONEY", u"实充金额"},
      {"F_NOTCANCOSTMONEY", u"不可消费余额"}, {"F_MOVETEL", u"会员手机"},
  });
  return labels;
}

// F_NotComeDays is in mixed case, unlike its neighbours, and a lookup has to spell it the same way
// to find the label.
const TLabels& CardChangeLabels() {
  static const TLabels labels = MakeLabels({
      {"F_AUTOID", u"序号"}, {"F_CURSHOPID", u"店号"}, {"F_CLIENTID", u"卡号"}, {"F_OLDNAME", u"原持卡人姓名"},
      {"F_NEWCLIENTID", u"新卡号"}, {"F_NEWNAME", u"新持卡人姓名"}, {"F_DATETIME", u"时间"}, {"F_TYPE", u"操作"},
      {"F_MONEY", u"金额"}, {"F_OLDCANCOSTMONEY", u"原卡原余额"}, {"F_NOLDCANCOSTMONEY", u"原卡转后余额"},
      {"F_PNEWCANCOSTMONEY", u"新卡原余额"}, {"F_CLIENTCANCOSTMONEY", u"新卡转后余额"},
      {"F_ISSTOPFLAG", u"原卡是否停用"}, {"F_USERID", u"操作员"}, {"F_NotComeDays", u"未到天数"},
      {"F_EXPENSE", u"手续费"}, {"F_REMARK", u"备注"},
  });
  return labels;
}

const TLabels& IntegralChangeLabels() {
  static const TLabels labels = MakeLabels({
      {"F_AUTOID", u"序号"}, {"F_DATE", u"日期"}, {"F_CLIENTID", u"卡号"}, {"F_CLIENTNAME", u"姓名"},
      {"F_CHANGEMODE", u"兑换方式"}, {"F_INTEGRAL", u"积分"}, {"F_CHANGEMONEY", u"金额"}, {"F_REMARK", u"备注"},
      {"F_USERNAME", u"操作员"}, {"F_SHOPID", u"分店"},
  });
  return labels;
}

// Both log types use one table; the member-edit variant is a copy in which F_KEYID reads "卡号"
// instead of "单号". The copy is made from the first static, which therefore has to be initialised
// before it.
const TLabels& LogLabels(bool aEditClient) {
  static const TLabels deleteChange = MakeLabels({
      {"F_TABLENAME", u"表名"}, {"F_KEYID", u"单号"}, {"F_OPERATION", u"操作类型"}, {"F_DATETIME", u"时间"},
      {"F_USERNAME", u"操作员"}, {"F_SHOPID", u"店号"}, {"F_REMARK", u"备注"}, {"F_RECEIVEID", u"接待单号"},
      {"F_CHECKOUTID", u"结帐单号"}, {"F_HANDBRANDID", u"手牌号"}, {"F_ROOMID", u"房间号"}, {"F_WORKERID", u"员工工号"},
  });
  static const TLabels editClient = [] {
    TLabels l = deleteChange;
    l[QStringLiteral("F_KEYID")] = QStringLiteral(u"卡号");
    return l;
  }();
  return aEditClient ? editClient : deleteChange;
}

// Maps a type and its variants to one table, for example "转卡" and "换卡" to the card-change labels.
// An unknown type gives nullptr, which GetFieldLabel turns into an empty label.
const TLabels* LabelsOf(const QString& aType) {
  if (aType == u"结账" || aType == u"挂账") return &TakingReportLabels();
  if (aType == u"充值" || aType == u"反充值" || aType == u"退卡返现") return &SupplementLabels();
  if (aType == u"转换卡" || aType == u"转卡" || aType == u"换卡") return &CardChangeLabels();
  if (aType == u"积分兑换" || aType == u"兑换礼品" || aType == u"兑换充值") return &IntegralChangeLabels();
  if (aType == u"改单删单") return &LogLabels(false);
  if (aType == u"修改会员") return &LogLabels(true);
  return nullptr;
}

// Only these exact names have a choice file. A type such as "挂账" has labels but no entry here, so
// its fields count as shown and SetFieldShown ignores it.
const std::pair<const char16_t*, const char*> ChoiceFiles[] = {
    {u"结账", "FieldConf_TakingReport.conf"},     {u"充值", "FieldConf_Supplement.conf"},
    {u"转换卡", "FieldConf_CardChange.conf"},     {u"积分兑换", "FieldConf_IntegralChange.conf"},
    {u"改单删单", "FieldConf_DeleteChange.conf"}, {u"修改会员", "FieldConf_EditClient.conf"},
};

QString ChoicePath(const QString& aFile) { return WexoAppFile(QStringLiteral("GridIni/") + aFile); }


// A missing column gives a default TDateTime instead of an error.
TDateTime CaptureRowTime(TClientDataSet& aRows, const QString& aField) {
  TField* f = aRows.FindField(aField);
  return f ? f->AsDateTime() : TDateTime();
}

}  // namespace

TCaptureFieldChoices::TCaptureFieldChoices() {
  for (const auto& [type, file] : ChoiceFiles) {
    // Creates the list before the file is opened, so every file of ChoiceFiles has an entry even
    // when it is missing on disk. IsFieldShown depends on this, because it reads with at().
    QStringList& lines = FLists[QString::fromLatin1(file)];
    QFile in(ChoicePath(QString::fromLatin1(file)));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    QTextStream s(&in);
    while (!s.atEnd()) {
      const QString line = s.readLine().trimmed();
      // Lines without "=" are not kept, so they disappear from the file at the next Save.
      if (line.contains(u'=')) lines << line;
    }
  }
}

void TCaptureFieldChoices::Save() const {
  // QSaveFile does not create folders, so without this every open below would fail on a machine
  // that has no GridIni yet.
  QDir().mkpath(WexoAppFile(QStringLiteral("GridIni")));
  for (const auto& [file, lines] : FLists) {
    QSaveFile out(ChoicePath(file));
    // A file that cannot be opened is passed over and the remaining ones are still written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) continue;
    // Each line ends with a newline, the last one included, while an empty list writes an empty
    // file.
    out.write((lines.join(u'\n') + (lines.isEmpty() ? QString() : QStringLiteral("\n"))).toUtf8());
    // The old file is replaced at this point; until the commit the new text sits in a temporary
    // file, so an interrupted save leaves the old choices intact.
    out.commit();
  }
}

// Has three outcomes: an empty string for an unknown type, the field name itself for a field
// without a label, otherwise the label. A field without a label can thus still have a choice, kept
// under its own name.
QString TCaptureFieldChoices::GetFieldLabel(const QString& aField, const QString& aType) {
  const TLabels* labels = LabelsOf(aType);
  if (labels == nullptr) return QString();
  const auto it = labels->find(aField);
  return it == labels->end() ? aField : it->second;
}

QString TCaptureFieldChoices::FileOf(const QString& aType) {
  for (const auto& [type, file] : ChoiceFiles)
    if (aType == QString::fromUtf16(type)) return QString::fromLatin1(file);
  return QString();
}

// Shown is the default: a type without a file, or a label without a line, gives true.
bool TCaptureFieldChoices::IsFieldShown(const QString& aField, const QString& aType) const {
  const QString file = FileOf(aType);
  if (file.isEmpty()) return true;
  const QString label = GetFieldLabel(aField, aType);
  // The first line with the label decides, and only the value "False", in any case, hides the
  // field. For F_ROOMID of type "结账", the line "房间=false" hides it, while "房间=0" leaves it shown.
  for (const QString& line : FLists.at(file))
    if (line.section(u'=', 0, 0) == label) return line.section(u'=', 1).compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0;
  return true;
}

// Expects the label, not the field name that IsFieldShown takes. The change stays in memory until
// Save is called.
void TCaptureFieldChoices::SetFieldShown(const QString& aLabel, const QString& aType, bool aShown) {
  const QString file = FileOf(aType);
  if (file.isEmpty()) return;
  QStringList& lines = FLists[file];
  const QString line = aLabel + u'=' + (aShown ? QStringLiteral("True") : QStringLiteral("False"));
  // Replaces the first line with this label in place, which keeps the file's order and is the same
  // line IsFieldShown reads. A label not yet listed is added at the end.
  for (QString& l : lines)
    if (l.section(u'=', 0, 0) == aLabel) {
      l = line;
      return;
    }
  lines << line;
}

bool TCaptureFieldChoices::IsInternalField(const QString& aField) {
  static const QStringList internal = {
      QStringLiteral("F_TRANSMITGROUP"), QStringLiteral("F_LASTDATE"),     QStringLiteral("F_ISCHECKED"),
      QStringLiteral("F_ISDATAUPLOAD"),  QStringLiteral("F_CONSUMEID"),    QStringLiteral("F_CONSUMEWORKERID"),
      QStringLiteral("F_IsUpload"),      QStringLiteral("F_PLATFORMTYPE"), QStringLiteral("F_OLDROOMID"),
      QStringLiteral("F_OLDRECEIVEID"),  QStringLiteral("F_TABLENAME"),    QStringLiteral("F_AUTOID")};
  // Ignores case, unlike the label tables, so "f_autoid" is recognised too.
  return internal.contains(aField, Qt::CaseInsensitive);
}

// A kind without a text of its own, such as 8 or 9, gives an empty string.
QString CaptureSourceText(int aKind) {
  switch (aKind) {
    case 1: return QStringLiteral(u"来源:营业流水报表");
    case 2: return QStringLiteral(u"来源:转卡换卡");
    case 3: return QStringLiteral(u"来源:充值管理");
    case 4: return QStringLiteral(u"来源:挂账");
    case 5: return QStringLiteral(u"来源:积分兑换");
    case 6: return QStringLiteral(u"来源:改单删单");
    case 7: return QStringLiteral(u"来源:会员修改");
    case 10: return QStringLiteral(u"日结模式");
    default: return QString();
  }
}

// Walks the rows with the caller's own cursor and leaves it at the end. A closed dataset gives an
// empty list.
std::vector<TCaptureRecord> BuildCaptureRecords(TClientDataSet& aRows, const QString& aKeyField, int aKind) {
  std::vector<TCaptureRecord> records;
  if (!aRows.Active()) return records;
  const bool hasType = aRows.FindField(QStringLiteral("F_Type")) != nullptr;
  const bool hasOperation = aRows.FindField(QStringLiteral("F_OPERATION")) != nullptr;
  const bool hasDate = aRows.FindField(QStringLiteral("F_Date")) != nullptr;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    TCaptureRecord r;
    // Read before the switch because each case rebuilds the whole record. The new value is put
    // together from r.KeyID before it is assigned, so the key survives.
    r.KeyID = FieldText(aRows, aKeyField);
    switch (aKind) {
      case 1:
        // Credit rows are left to kind 4. The continue belongs to the for loop, so it moves to the
        // next row and no record is added. Without an F_Type column no row is left out.
        if (hasType && FieldText(aRows, QStringLiteral("F_Type")) == u"挂账") continue;
        r = {CaptureRowTime(aRows, QStringLiteral("F_DateTime")), QStringLiteral(u"结账"), r.KeyID};
        break;
      case 2: r = {CaptureRowTime(aRows, QStringLiteral("F_DateTime")), QStringLiteral(u"转换卡"), r.KeyID}; break;
      case 3: r = {CaptureRowTime(aRows, QStringLiteral("F_DateTime")), QStringLiteral(u"充值"), r.KeyID}; break;
      // Uses the time the credit was given, from its own column, and not the F_DateTime of the
      // other kinds.
      case 4: r = {CaptureRowTime(aRows, QStringLiteral("F_CREDITDATE")), QStringLiteral(u"挂账"), r.KeyID}; break;
      case 5:
        // The rows may carry the date under either name; F_Date is preferred when both are
        // present.
        r = {CaptureRowTime(aRows, hasDate ? QStringLiteral("F_Date") : QStringLiteral("F_DATETIME")), QStringLiteral(u"积分兑换"),
             r.KeyID};
        break;
      case 6: {
        const QString op = FieldText(aRows, QStringLiteral("F_OPERATION"));
        // When the operation column exists, only "改单" and "删单" rows pass; without it every row is
        // taken.
        if (hasOperation && op != u"改单" && op != u"删单") continue;
        r = {CaptureRowTime(aRows, QStringLiteral("F_DATETIME")), QStringLiteral(u"改单删单"), r.KeyID};
        break;
      }
      case 7:
        if (FieldText(aRows, QStringLiteral("F_OPERATION")) != u"修改会员资料") continue;
        r = {CaptureRowTime(aRows, QStringLiteral("F_DATETIME")), QStringLiteral(u"修改会员"), r.KeyID};
        break;
      // Any other kind yields no records, including 10, although CaptureSourceText has a text for
      // it.
      default: continue;
    }
    records.push_back(r);
  }
  return records;
}
