#pragma once

#include "files/Status.h"

namespace host::burn {

// libburn and libisofs, started by their first user and finished by their
// last: a look for writers, a run and a reading of an image may overlap.
Status acquireBurnLibrary();
void releaseBurnLibrary();

} // namespace host::burn
