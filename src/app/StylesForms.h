#pragma once
#include <QObject>

// The three forms that hold the style books; never shown.
class TStylesForm : public QObject {
    Q_OBJECT
public:
    TStylesForm() { setObjectName(QStringLiteral("StylesForm")); }
};

class TStylesPremiumForm : public QObject {
    Q_OBJECT
public:
    TStylesPremiumForm() { setObjectName(QStringLiteral("StylesPremiumForm")); }
};

class TStylesMoreForm : public QObject {
    Q_OBJECT
public:
    TStylesMoreForm() { setObjectName(QStringLiteral("StylesMoreForm")); }
};
