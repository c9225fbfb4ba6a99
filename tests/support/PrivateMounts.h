#pragma once

#include <QString>

// Mounts a test makes for itself: the test's thread enters a mount namespace
// of its own first, so nothing it mounts is seen outside the test or stays
// mounted after it, even when the test dies. Each answer is empty when it
// worked, else why not, for the test to skip with.

// Needs root; the mounts it then makes propagate nowhere.
QString EnterPrivateMountNamespace();
// A tmpfs of that size ("2m") on the folder, which must exist.
QString MountTmpfs(const QString& folder, const char* size);
