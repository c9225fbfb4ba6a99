#include "CInstallerApp.h"
#include "system/Application.h"
#include "system/Instances.h"

int main(int argc, char** argv) {
    auto application = host::system::createApplication(argc, argv);
    // Ended from outside (a terminal, a session), its window closes as if by hand.
    host::system::endEventLoopsOnTerminationSignals();
    CInstallerApp app;
    return app.Run();
}
