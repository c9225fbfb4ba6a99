#pragma once

class QWebEngineProfile;

namespace host::web {

// Registers the drive-letter URL schemes with the web engine. Must run
// before the application object exists.
void registerSchemes();

// The one profile every page view of the program uses: off the record, its
// drive schemes served through host::files, every other address refused,
// the page scripts installed. Made on first use; needs the application object.
// Making it also starts the engine's rendering process, with a blank page
// that lives until a page of the program's has loaded (pageShown).
QWebEngineProfile* programProfile();
void pageShown();

} // namespace host::web
