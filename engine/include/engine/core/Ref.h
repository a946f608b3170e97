#pragma once
// Intrusive reference counting. Objects start with one reference owned by their creator;
// autorelease() hands that reference to the current frame's pool, which releases it at the
// end of the frame unless someone else retained the object meanwhile.

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
};

// Two-phase construction used by every factory: allocate, init, autorelease; null when
// init fails (the half-built object is deleted).
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The end of every factory: autoreleases an initialised object, deletes a failed one.
template <typename T>
T* autoreleaseOrDelete(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Retains for the lifetime of the holder; handy for members that own a Ref.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = _p;
        _p = o._p;
        o._p = t;
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }

private:
    T* _p = nullptr;
};

}  // namespace engine
