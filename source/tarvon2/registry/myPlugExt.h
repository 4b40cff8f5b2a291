#pragma once
// The in-house library's second registry variant: rows with a default and
// two further values, and paths made from the plug-in folder. Nothing in
// the instrument uses it.

#include <cstddef>

struct plug_ext_row_t {
    static constexpr int kTextSize = 80;

    int controlId;
    void* pointer1;
    void* pointer2;
    float defaultValue;
    float a;
    float b;
    char name[kTextSize];
    char text1[kTextSize];
    char text2[kTextSize];
};

class myPlugExt {
public:
    static constexpr int kCapacity = 1024;
    static constexpr int kPathSize = 1024;

    myPlugExt();
    virtual ~myPlugExt() = default;
    myPlugExt(const myPlugExt&) = delete;
    myPlugExt& operator=(const myPlugExt&) = delete;

    // Appends a row and returns the new count; a full table keeps its count.
    int addParameter(int controlId, const char* name, float defaultValue);
    int addParameter(int controlId, const char* name, float a, float b, float defaultValue);
    int getCount() const { return count; }
    const plug_ext_row_t* row(int index) const;

    void setPlugDir(const char* folder);
    // Copies the folder into dst when given (kPathSize bytes); returns the folder.
    const char* getPlugDir(char* dst = nullptr) const;
    // Folder + name with slashes for backslashes into dst (dstSize bytes); returns dst.
    char* makeLocalPath(char* dst, size_t dstSize, const char* name) const;
    // The same into the object's own path buffer.
    const char* makeLocalPath(const char* name);

private:
    char plugDir[kPathSize];
    char path[kPathSize];
    int count;
    plug_ext_row_t rows[kCapacity];
};
