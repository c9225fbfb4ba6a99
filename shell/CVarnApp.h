#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The application object: the start-up sequence that prepares everything the
// rest of the program takes for granted, then the main window's modal run.
class CVarnApp {
public:
    CVarnApp();

    // Runs start-up with the program's arguments and returns the exit code.
    int Run(int argc, char** argv);
    int Run(const QStringList& arguments);

    bool InitInstance();
    int ExitInstance();

    bool DetectWindowsVersion();
    bool CheckDisplay();
    bool RunControlPanel(const QString& applet);
    void SetBrowserFontSize();
    void WriteDefaultTextOptions();
    bool IsSetUpDone(const QString& folder);
    void RegisterUninstall();
    void RegisterJpgAssociation();
    void CreateShortcuts();
    bool ShowHtmlMessage(const QString& text);

    QString windowsVersionName() const { return windowsVersionName_; }
    QString startupFolder() const { return startupFolder_; }
    QString commandLine() const { return commandLine_; }
    // Arguments as the platform's command-line text: Linux paths become
    // their Windows form, texts already in Windows form stay.
    static QString CommandLineFromArguments(const QStringList& arguments);

    // When set, takes the place of the main window's modal run, so tests
    // can observe the hand-off (the Windows version name and the start file).
    std::function<void(const QString& windowsVersionName, const QString& startFile)> runMainWindow;

private:
    QString windowsVersionName_;
    QString startupFolder_;
    QString commandLine_;
};
