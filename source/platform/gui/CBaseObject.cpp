/*
 * Carries out the reference count and the dependant list. forget deletes the object once the count
 * falls to zero or below, and changed passes a message to each dependant's notify.
 */
#include "platform/gui/CBaseObject.h"

#include <algorithm>

namespace VSTGUI {

CBaseObject::~CBaseObject() = default;

void CBaseObject::forget() {
    if (--refCount <= 0) delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, IdStringPtr) { return kMessageUnknown; }

void CBaseObject::addDependent(CBaseObject* d) {
    // Null and already present dependants are not added, so each one is told only once.
    if (d && std::find(dependents.begin(), dependents.end(), d) == dependents.end()) dependents.push_back(d);
}

void CBaseObject::removeDependent(CBaseObject* d) {
    dependents.erase(std::remove(dependents.begin(), dependents.end(), d), dependents.end());
}

void CBaseObject::changed(IdStringPtr message) {
    // A dependant may remove itself while being told: work on a copy.
    const std::vector<CBaseObject*> copy = dependents;
    for (CBaseObject* d : copy) d->notify(this, message);
}

}  // namespace VSTGUI
