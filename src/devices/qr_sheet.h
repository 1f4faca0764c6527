// The room and hand-tag QR codes: the three address templates (WeChat web
// authorisation requests) and the addresses made from them.
#pragma once
#include <QString>

enum class TQrSheetKind { Room, HandBrand, Call };

// The template a new workstation starts with; [appid] and [originalid] are
// typed into it, the other placeholders are filled per room or tag.
QString DefaultQrTemplate(TQrSheetKind aKind);
// The template with [房间号] or [手牌号] and [店号] replaced (each value
// URL-encoded, as it stands inside the encoded redirect address).
QString QrAddress(const QString& aTemplate, TQrSheetKind aKind, const QString& aNumber, const QString& aShopID);
QString QrKindCaption(TQrSheetKind aKind);  // "房间", "手牌", "呼叫"
