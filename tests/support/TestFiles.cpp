/*
 * Whole-file read and write helpers for tests: a failed open or a short write records a non-fatal
 * gtest failure, and the test goes on, a failed read getting an empty array.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

QByteArray ReadFileBytes(const QString& Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << Path.toStdString();
        return {};
    }
    return f.readAll();
}

void WriteFileBytes(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        ADD_FAILURE() << "cannot write " << Path.toStdString();
}
