#pragma once
// Small file helpers for tests.

#include <QByteArray>
#include <QString>

QByteArray ReadFileBytes(const QString& Path);
void WriteFileBytes(const QString& Path, const QByteArray& Bytes);
