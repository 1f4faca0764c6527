#include "devices/smart_switches.h"

#include <QStringList>
#include <algorithm>

QString SwitchBitString(const std::vector<int>& on) {
  QString bits = QStringLiteral("1111");
  for (int position = 4; position >= 1; --position)
    bits += std::find(on.begin(), on.end(), position) != on.end() ? u'1' : u'0';
  return bits;
}

QString SwitchPositionsText(const std::vector<int>& on) {
  QStringList items;
  for (int p : on) items << QString::number(p);
  return items.join(u',');
}

std::vector<TSpecialSwitchEntry> SpecialSwitchEntries(const std::vector<std::pair<int, QString>>& switches) {
  std::vector<TSpecialSwitchEntry> entries{{0, QStringLiteral("0:不开启")}};
  for (int n = 1; n <= int(switches.size()); ++n)
    for (const auto& [position, name] : switches)
      if (position == n) {
        entries.push_back({n, QString::number(n) + u':' + name});
        break;
      }
  return entries;
}

int SpecialSwitchEntryIndex(const std::vector<TSpecialSwitchEntry>& entries, const QString& id) {
  bool ok = false;
  const int position = id.trimmed().toInt(&ok);
  if (!ok) return 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Position == position) return int(i);
  return 0;
}
