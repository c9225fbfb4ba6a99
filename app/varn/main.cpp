#include "CVarnApp.h"
#include "devices/VolumeWatcher.h"
#include "system/Application.h"
#include "system/Instances.h"

int main(int argc, char** argv) {
    auto application = host::system::createApplication(argc, argv);
    // The uninstaller can then tell that Varn runs: its file cannot be deleted.
    host::system::holdOwnExecutable();
    host::devices::VolumeWatcher::instance().start();
    CVarnApp app;
    return app.Run(argc, argv);
}
