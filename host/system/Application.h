#pragma once

#include <QApplication>
#include <memory>

namespace host::system {

// Creates the process's application object the way every program and test
// of the project needs it: the font aliases for the Windows face names, the
// web view's shared GL contexts, and its sandbox off only when running as root.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

} // namespace host::system
