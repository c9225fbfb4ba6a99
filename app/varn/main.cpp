#include "CVarnApp.h"
#include "devices/VolumeWatcher.h"
#include "system/Application.h"

int main(int argc, char** argv) {
    auto application = host::system::createApplication(argc, argv);
    host::devices::VolumeWatcher::instance().start();
    CVarnApp app;
    return app.Run(argc, argv);
}
