#pragma once
#include <QObject>

// The audio player: a component that is never shown.
class TAudioPlayer : public QObject {
    Q_OBJECT
public:
    TAudioPlayer() { setObjectName(QStringLiteral("AudioPlayer")); }
    void FormCreate() {}
};
