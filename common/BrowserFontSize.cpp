/*
 * Tries two registry keys of the current user in order and stops at the first that exists, whether
 * or not the value could be written.
 */
#include "BrowserFontSize.h"

#include "registry/Registry.h"

#include <QByteArray>
#include <QString>

namespace registry = host::registry;
using registry::Hive;

void SetWebControlFontSize() {
    const QString keys[] = {
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3"),
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\1252"),
    };
    for (const QString& key : keys) {
        if (!registry::keyExists(Hive::CurrentUser, key))
            continue;
        if (registry::createKey(Hive::CurrentUser, key).ok()) {
            // The length is given because the bytes hold zeros, and without it the array would end
            // after the first byte.
            registry::setValue(Hive::CurrentUser, key, QStringLiteral("IEFontSize"),
                               registry::REG_BINARY, QByteArray("\x02\x00\x00\x00", 4))
                .ignore(host::Because::BestEffort);
        }
        return;
    }
}
