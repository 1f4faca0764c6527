// The satisfaction-card commission rules as their window keeps them: one
// rule by number, the checked save and the delete.
#include <QSqlQuery>
#include <map>
#include <set>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/satisfy_card_rule.h"

Variant srv::TSatisfyCardRule::GetByID(const QString& aID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_SATISFYCARD WHERE F_ID = ?"), QStringLiteral("T_SATISFYCARD"),
                   QString(), {Variant(aID.trimmed())});
}

const TDeltaTables SatisfyCardSaveDeltaTables({u"TSatisfyCardRule.Save"}, {u"T_SATISFYCARD"});

// An item belongs to at most one rule of a shop and feedback text.
void srv::TSatisfyCardRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    const TDataPacket delta = TDataPacket::Parse(aDelta.toBytes());
    // A typed number already in use is told in words.
    const int idColumn = delta.FieldIndex(QStringLiteral("F_ID"));
    for (const TPacketRow& row : delta.Rows)
      if (row.State == TPacketRowState::Inserted && idColumn >= 0 && size_t(idColumn) < row.Values.size()) {
        const QString id = TextOf(row.Values[size_t(idColumn)]).trimmed();
        if (Db().Exec(QStringLiteral("SELECT 1 FROM T_SATISFYCARD WHERE F_ID = ?"), {id}).next())
          throw ESaveRefusal(1, QStringLiteral(u"编号[%1]已存在!").arg(id));
      }
    // The rules this save writes: only their items are checked, so an old
    // duplicate elsewhere blocks no save.
    std::set<QString> saved;
    for (const TPacketRow& row : delta.Rows)
      if (row.State != TPacketRowState::Deleted && idColumn >= 0) {
        const QString id = PacketRowText(delta, row, "F_ID").trimmed();
        const QString before =
            size_t(idColumn) < row.Original.size() ? TextOf(row.Original[size_t(idColumn)]).trimmed() : QString();
        saved.insert(id.isEmpty() ? before : id);
      }
    Packets().ApplyDelta(QStringLiteral("T_SATISFYCARD"), delta);
    std::map<QString, QStringList> owners;  // shop, feedback and item -> rules
    QSqlQuery rules = Db().Exec(
        QStringLiteral("SELECT F_ID, F_SHOPID, F_EFFECT, F_CONTACTITEM FROM T_SATISFYCARD ORDER BY F_ID"), QVariantList());
    while (rules.next()) {
      const QString id = rules.value(0).toString().trimmed();
      for (const QString& item : rules.value(3).toString().split(u'&', Qt::SkipEmptyParts)) {
        const QString key = rules.value(1).toString().trimmed() + u'\x1f' + rules.value(2).toString().trimmed() + u'\x1f' +
                            item.trimmed();
        QStringList& ids = owners[key];
        if (!ids.contains(id)) ids << id;
      }
    }
    for (const auto& [key, ids] : owners) {
      if (ids.size() < 2) continue;
      for (const QString& id : ids) {
        if (!saved.count(id)) continue;
        const QString other = ids.first() == id ? ids.at(1) : ids.first();
        throw ESaveRefusal(1, QStringLiteral(u"项目[%1]已在满意卡规则[%2]中!").arg(key.section(u'\x1f', 2), other));
      }
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TSatisfyCardRule::DeleteByID(const QString& aID, QString& oMessage) {
  return DeleteByKey(Db(), QStringLiteral("DELETE FROM T_SATISFYCARD WHERE F_ID = ?"), aID,
                     QStringLiteral(u"满意卡规则不存在!"), oMessage);
}
