// One HTTP GET of an http or https address, for small downloads.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The body of the answer in *body. False on any failure: an address that is
// no http(s) address, no connection within connectSeconds, no whole answer
// within readSeconds, or an answer that is not 2xx.
bool HttpGet(const QString& address, QByteArray* body, const THttpHeaders& headers = {}, int connectSeconds = 10,
             int readSeconds = 30);
