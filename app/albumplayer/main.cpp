/*
 * Starts the album player; the application object comes first, since the arguments are read
 * through it, and outlives the player.
 */
#include "CAlbumPlayerApp.h"
#include "system/Application.h"
#include "system/Instances.h"

int main(int argc, char** argv) {
    auto application = host::system::createApplication(argc, argv);
    host::system::endEventLoopsOnTerminationSignals();
    CAlbumPlayerApp app;
    return app.Run(QCoreApplication::arguments());
}
