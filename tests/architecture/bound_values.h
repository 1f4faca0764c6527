// Statements of the server's rules that append to one list of bound values
// from two operands of one expression: C++ evaluates the operands of a +
// (or the arguments of a call) in no set order, so the values may come out
// in another order than the marks of the text they bind.
#pragma once
#include <QString>
#include <QStringList>

// Every such statement under root (its .cpp files), as "file:line".
QStringList TwiceBoundStatements(const QString& root);
