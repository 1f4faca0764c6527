// One HTTP GET of an http or https address, for small downloads, and one
// POST of a small body.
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

// Posts body with the content type; the answer's body in *answer (may be
// null). False on the same failures as HttpGet.
bool HttpPost(const QString& address, const QByteArray& body, const QByteArray& contentType, QByteArray* answer,
              int connectSeconds = 10, int readSeconds = 30);
