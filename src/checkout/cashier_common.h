// What the cashier's files share: the message boxes, all under the
// program's caption, and the names of the pay types.
#pragma once
#include <QString>

#include "foundation/app_message_box.h"

namespace cashier {

inline void Info(const QString& aText) { AppInfo(aText); }
inline void Error(const QString& aText) { AppError(aText); }
// A yes/no question; true for 是. aNoByDefault makes 否 the default button.
inline bool Ask(const QString& aText, bool aNoByDefault = false) { return AppAsk(aText, aNoByDefault); }

inline const QString Cash = QStringLiteral(u"现金");
inline const QString StoredValue = QStringLiteral(u"储值卡");

}  // namespace cashier
