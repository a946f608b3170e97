/*
 * Copies SQLite's default VFS, swaps in entry points of its own and registers the copy as the new
 * default. Opening a file builds a small wrapper with the real file stored right behind it, and
 * the wrapper's method table hands each call on to that real file. Writes and syncs first pass a
 * counter shared by all files opened this way, and the call that reaches the chosen number returns
 * an error instead of touching the disk. SQLite passes its callbacks only raw pointers, so they
 * find the object through the VFS's application pointer or the wrapper's owner field.
 */
#pragma once

#include <sqlite3.h>

#include <cstring>

// A SQLite file layer over the default one that fails one chosen write or sync, counted from
// its installation, the way a disk that is full or failing for a moment does; everything
// else passes through. While it lives it is the default, so every connection opened meanwhile
// goes through it: close them all before it goes.
class FaultInjectingVfs {
public:
    // Only calls of the chosen kind are counted; the other kind passes through uncounted.
    enum class Operation {
        Write,
        Sync
    };

    FaultInjectingVfs(Operation operation, int which) : _operation(operation), _which(which) {
        _real = sqlite3_vfs_find(nullptr);
        // Copying first keeps the entries not replaced below, so the registered VFS is complete.
        _vfs = *_real;
        _vfs.zName = "fault-injecting";
        // SQLite allocates this many bytes per open file. With 8-byte pointers the wrapper takes
        // 24, and the real VFS's own size is added for the file behind it.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        // The real functions may keep data of their own in this field, so the forwarders hand them
        // the real VFS and not this copy.
        _vfs.pAppData = this;
        _vfs.xOpen = &FaultInjectingVfs::open;
        _vfs.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
            return under(vfs)->xDelete(under(vfs), name, syncDir);
        };
        _vfs.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* out) {
            return under(vfs)->xAccess(under(vfs), name, flags, out);
        };
        _vfs.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
            return under(vfs)->xFullPathname(under(vfs), name, size, out);
        };
        fillMethods();
        // The 1 makes it the default. SQLite keeps this address until the VFS is unregistered,
        // which is why the object can't be copied.
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultInjectingVfs() {
        sqlite3_vfs_unregister(&_vfs);
        // Registering the real VFS again with 1 makes it the default once more, whatever else is
        // in the list.
        sqlite3_vfs_register(_real, 1);
    }
    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    // With `which` 3 this turns true at the third matching call and stays true, while the fourth
    // and later ones succeed again. A `which` of 0 reads as fired from the start and fails
    // nothing.
    bool fired() const { return _count >= _which; }

private:
    // `base` must stay first: SQLite knows only a sqlite3_file pointer, and self() casts it back
    // to the wrapper.
    struct File {
        sqlite3_file base;
        FaultInjectingVfs* owner;
        sqlite3_file* real;
    };

    static sqlite3_vfs* under(sqlite3_vfs* vfs) { return static_cast<FaultInjectingVfs*>(vfs->pAppData)->_real; }
    static File* self(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return self(file)->real; }

    // True when this call is the one to fail.
    bool failsNow(Operation operation) { return operation == _operation && ++_count == _which; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* owner = static_cast<FaultInjectingVfs*>(vfs->pAppData);
        File* wrapper = self(file);
        std::memset(wrapper, 0, sizeof(File));
        wrapper->owner = owner;
        // One past the wrapper is where the extra bytes reserved in szOsFile begin.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int result = owner->_real->xOpen(owner->_real, name, wrapper->real, flags, outFlags);
        // The file's methods are what closes it; without any, SQLite closes nothing.
        wrapper->base.pMethods = wrapper->real->pMethods ? &owner->_methods : nullptr;
        return result;
    }

    void fillMethods() {
        // Version 3 promises shared memory and mapping methods for all files, so those forwarders
        // must check the real file's version before calling.
        _methods.iVersion = 3;
        _methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        _methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), data, amount, offset);
        };
        _methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            // Returns before the real write, so none of the data reaches the file.
            if (self(f)->owner->failsNow(Operation::Write)) return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), data, amount, offset);
        };
        _methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        _methods.xSync = [](sqlite3_file* f, int flags) {
            if (self(f)->owner->failsNow(Operation::Sync)) return SQLITE_IOERR_FSYNC;
            return real(f)->pMethods->xSync(real(f), flags);
        };
        _methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        _methods.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        _methods.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        _methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        _methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        _methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        _methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // Files of an older method version (temporary files) have no shared memory or
        // mapping; SQLite asks those only of the database file itself.
        _methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            if (real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        _methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            if (real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        _methods.xShmBarrier = [](sqlite3_file* f) {
            // A barrier has no result to report, so an older file just skips it.
            if (real(f)->pMethods->iVersion >= 2) real(f)->pMethods->xShmBarrier(real(f));
        };
        _methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            if (real(f)->pMethods->iVersion < 2) return SQLITE_OK;
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        };
        _methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            // A null page with SQLITE_OK tells SQLite that nothing is mapped, and it reads through
            // xRead instead.
            if (real(f)->pMethods->iVersion < 3) {
                *out = nullptr;
                return SQLITE_OK;
            }
            return real(f)->pMethods->xFetch(real(f), offset, amount, out);
        };
        _methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            if (real(f)->pMethods->iVersion < 3) return SQLITE_OK;
            return real(f)->pMethods->xUnfetch(real(f), offset, page);
        };
    }

    Operation _operation;
    int _which;
    // Counts matching calls across all files together, so a journal write and a database write
    // both move it.
    int _count = 0;
    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    // One table serves all the wrappers, which point into this object.
    sqlite3_io_methods _methods{};
};
