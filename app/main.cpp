/*
 * Runs Varn, with the application object created before CVarnApp and outliving it.
 */
#include "CVarnApp.h"

#include "system/Application.h"

int main(int argc, char** argv) {
    auto application = host::system::createApplication(argc, argv);
    CVarnApp app;
    return app.Run(argc, argv);
}
