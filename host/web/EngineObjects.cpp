#include "EngineObjects.h"

#include <QByteArrayView>
#include <QMetaObject>
#include <QObject>

namespace host::web {

namespace {

bool isEngineClass(const QMetaObject* meta) {
    const QByteArrayView name(meta->className());
    return name.startsWith("QWebEngine") || name.startsWith("QtWebEngineCore::");
}

} // namespace

bool isEngineObject(const QObject* object) {
    if (object && isEngineClass(object->metaObject()))
        return true;
    // A view of the program's own class is still a page view: what lies
    // inside it is the engine's drawing.
    for (const QObject* o = object; o; o = o->parent()) {
        if (o->inherits("QWebEngineView"))
            return true;
    }
    return false;
}

} // namespace host::web
