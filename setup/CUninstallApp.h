#pragma once

// The uninstaller's application object: its window removes the program as
// it opens, then says what is left to do.
class CUninstallApp {
public:
    // Runs the uninstaller and returns the exit code: 1 when Varn could not
    // be removed (it runs), else 0.
    int Run();

    bool InitInstance();

private:
    int exitCode_ = 0;
};
