#pragma once
// Reference-counted base of every toolkit object, with dependants that are
// told about changes through notify.
#include <cstring>
#include <vector>

namespace VSTGUI {

using IdStringPtr = const char*;
enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject();
    CBaseObject& operator=(const CBaseObject&) = delete;

    // The class's own name, whether it is (or derives from) the named
    // class, and a copy made by its copy constructor (null for classes
    // that cannot be copied).
    virtual IdStringPtr getClassName() const { return "CBaseObject"; }
    virtual bool isTypeOf(IdStringPtr name) const { return isClassName(name, "CBaseObject"); }
    virtual CBaseObject* newCopy() const { return nullptr; }
    static bool isClassName(IdStringPtr name, IdStringPtr own) { return name && std::strcmp(name, own) == 0; }

    void remember() { ++refCount; }
    void forget();   // deletes the object at the last reference
    int getNbReference() const { return refCount; }

    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

    void addDependent(CBaseObject* d);
    void removeDependent(CBaseObject* d);
    // Sends the message to every dependant.
    void changed(IdStringPtr message);

protected:
    // A copy is a new object: one reference, no dependants. Classes that
    // own what a copy must not share delete their copy constructor.
    CBaseObject(const CBaseObject&) : refCount(1) {}

private:
    int refCount = 1;
    std::vector<CBaseObject*> dependents;
};

}  // namespace VSTGUI

// Declares a class's name, its type test along the base chain and its
// copy. CLASS_METHODS_NOCOPY is for classes whose copy would share what
// they own (their children, their entries).
#define CLASS_METHODS(name, parent)                                                                    \
    VSTGUI::IdStringPtr getClassName() const override { return #name; }                                \
    bool isTypeOf(VSTGUI::IdStringPtr n) const override { return isClassName(n, #name) || parent::isTypeOf(n); } \
    name* newCopy() const override { return new name(*this); }

#define CLASS_METHODS_NOCOPY(name, parent)                                                             \
    VSTGUI::IdStringPtr getClassName() const override { return #name; }                                \
    bool isTypeOf(VSTGUI::IdStringPtr n) const override { return isClassName(n, #name) || parent::isTypeOf(n); } \
    name* newCopy() const override { return nullptr; }
