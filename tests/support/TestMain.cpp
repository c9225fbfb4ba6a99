#include "FakePageView.h"
#include "system/Application.h"

#include <gtest/gtest.h>

// Every test runs with an application object, so widgets, pictures and fonts
// behave as in the program (on the offscreen platform under CTest), and with
// the page view chosen for the test: no browser engine unless it asks for one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto app = host::system::createApplication(argc, argv);
    choosePageViewForTests();
    return RUN_ALL_TESTS();
}
