#pragma once

#include <QApplication>
#include <memory>

namespace host::system {

// Creates the process's application object the way every program and test
// of the project needs it: the font aliases for the Windows face names, the
// web view's shared GL contexts, and its sandbox off only when running as root.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

// The web engine's report of how it set itself up (graphics, its switches,
// the sandbox), some thirty lines at info level on every start, and the two
// warnings of a start that draws in software (no OpenGL context, no graphics
// interface for the engine) are left out of stderr unless ORVANE_WEB_LOG is
// set; createApplication applies it, and QT_LOGGING_RULES still overrides
// the report's rules. Every other message goes where it went before.
void applyWebEngineLogging();

} // namespace host::system
