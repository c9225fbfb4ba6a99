#pragma once

#include <QString>
#include <QStringList>

// The album player's application: decides from its command line whether it
// runs an album, a screensaver or a screensaver's settings or preview.
class CAlbumPlayerApp {
public:
    enum Mode { PlainRun = 0, Settings = 1, PasswordChange = 2, Preview = 3, ScreensaverRun = 4 };

    struct CommandLine {
        Mode mode = PlainRun;
        quint64 parent = 0;            // window handle given after the switch
        bool foregroundParent = false; // /c without a handle
        friend bool operator==(const CommandLine&, const CommandLine&) = default;
    };
    // The switch after the program's name in a Windows command line.
    static CommandLine GetScreensaverMode(const QString& commandLine);
    // The Windows command line of this process's arguments.
    static QString WindowsCommandLine(const QStringList& arguments);

    // Runs the program; returns its exit code.
    int Run(const QStringList& arguments);
    // The container a plain run opens; the program's own file unless set.
    void SetContainerPath(const QString& path) { containerPath_ = path; }

    bool InitInstance(const QStringList& arguments, int* exitCode);
    void ExitInstance();

    QString versionName;
    int screensaverFlag = 0;

private:
    bool CheckSingleInstance();
    int RunPreview(quint64 parent);

    QString containerPath_;
};
