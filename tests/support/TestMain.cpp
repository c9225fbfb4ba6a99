#include "system/Application.h"

#include <gtest/gtest.h>

// Every test runs with an application object, so widgets, pictures and fonts
// behave as in the program (on the offscreen platform under CTest).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto app = host::system::createApplication(argc, argv);
    return RUN_ALL_TESTS();
}
