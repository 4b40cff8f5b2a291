#pragma once
// Reference-counted base of every toolkit object, with dependants that are
// told about changes through notify.
#include <vector>

namespace VSTGUI {

using IdStringPtr = const char*;
enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { ++refCount; }
    void forget();   // deletes the object at the last reference
    int getNbReference() const { return refCount; }

    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

    void addDependent(CBaseObject* d);
    void removeDependent(CBaseObject* d);
    // Sends the message to every dependant.
    void changed(IdStringPtr message);

private:
    int refCount = 1;
    std::vector<CBaseObject*> dependents;
};

}  // namespace VSTGUI
