#pragma once

// Sets the web-browser control's font size ("IEFontSize", the medium size)
// in the registry key that holds it: the first of the script key and the
// Western code page's key that exists; nothing when neither does.
void SetWebControlFontSize();
