#pragma once
// The audio player: the output devices, the choice of one, and the one open audio stream.
// A component of the main window that is never shown.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include "lyrics/AudioDevices.h"

class TAudioPlayer : public QObject {
    Q_OBJECT
public:
    TAudioPlayer();
    ~TAudioPlayer() override;

    void FormCreate();
    void FormDestroy();

    QTimer* SetupTimer = nullptr;
    int AudioOutDevID = 0;
    QVector<TDeviceList> AudioOutDevList;
    int AudioOutDevListElm = 0;
    bool BASSIsOK = false;
    bool FileLoaded = false;
    bool Playing = false;
    qint64 SongBytes = 0;
    int SongLength = 0;
    quint32 StreamHandle = 0;
    int TimePosition = 0;

    void InitializeBASS();
    void FreeBASS();
    bool OpenFile(const QString& Audio_FileName);
    void CloseFile();
    void Play();
    void Pause();
    void Stop();
    void DisplayBassError();

public slots:
    void SetupTimerTimer();
};
