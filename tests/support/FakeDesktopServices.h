#pragma once
// A desktop with fixed answers: a documents folder of the test's own, a chosen language, a given
// desktop rectangle and command line.

#include "platform/DesktopServices.h"

class FakeDesktopServices final : public IDesktopServices {
public:
    FakeDesktopServices();   // installs itself
    ~FakeDesktopServices() override;

    QString Documents;
    QString Language = QStringLiteral("en-US");
    QString ExeFolder;
    QString Version = QStringLiteral("2.20.0");
    QRectF Desktop = QRectF(0, 0, 1920, 1080);
    QStringList Arguments;
    QStringList OpenedDocuments;

    bool OpenDocument(const QString& Path) override {
        OpenedDocuments.append(Path);
        return true;
    }
    QString DocumentsFolder() override { return Documents; }
    QString PreferredLanguage() override { return Language; }
    QString ExecutableFolder() override { return ExeFolder; }
    QString ApplicationVersion() override { return Version; }
    QRectF DesktopRect() override { return Desktop; }
    QStringList CommandLineArguments() override { return Arguments; }

private:
    IDesktopServices* FPrevious = nullptr;
};
