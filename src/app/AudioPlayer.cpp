#include "app/AudioPlayer.h"

// Placeholder until the audio layer lands: no device, every open fails without a message.

TAudioPlayer::TAudioPlayer() {
    setObjectName(QStringLiteral("AudioPlayer"));
    SetupTimer = new QTimer(this);
    SetupTimer->setObjectName(QStringLiteral("SetupTimer"));
    SetupTimer->setInterval(100);
    SetupTimer->setSingleShot(true);
    connect(SetupTimer, &QTimer::timeout, this, &TAudioPlayer::SetupTimerTimer);
}

TAudioPlayer::~TAudioPlayer() { FormDestroy(); }

void TAudioPlayer::FormCreate() {
    FileLoaded = false;
    Playing = false;
    StreamHandle = 0;
    SetupTimer->start();
}

void TAudioPlayer::FormDestroy() { FreeBASS(); }
void TAudioPlayer::SetupTimerTimer() { SetupTimer->stop(); }
void TAudioPlayer::InitializeBASS() { BASSIsOK = false; }
void TAudioPlayer::FreeBASS() {}

bool TAudioPlayer::OpenFile(const QString&) {
    CloseFile();
    return false;
}

void TAudioPlayer::CloseFile() {
    FileLoaded = false;
    StreamHandle = 0;
}

void TAudioPlayer::Play() {}
void TAudioPlayer::Pause() {}
void TAudioPlayer::Stop() {}
void TAudioPlayer::DisplayBassError() {}
