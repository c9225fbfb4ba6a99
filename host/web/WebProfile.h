#pragma once

class QWebEngineProfile;

namespace host::web {

// Registers the drive-letter URL schemes with the web engine. Must run
// before the application object exists.
void registerSchemes();

// The one profile every page view of the program uses: off the record, its
// drive schemes served through host::files, every other address refused,
// the page scripts installed. Made on first use; needs the application object.
QWebEngineProfile* programProfile();

} // namespace host::web
