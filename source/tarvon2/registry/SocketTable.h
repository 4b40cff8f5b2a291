#pragma once
// The socket registry: one row per patch-bay socket. A row points at the
// engine's buffer-pointer variable the socket stands for; cords copy an
// output's buffer pointer into an input's variable.

#include <cstdint>

struct socket_row_t {
    static constexpr int kNameSize = 80;
    enum Kind : int64_t { None = 0, Input = 1, Output = 2 };

    float** target;
    char name[kNameSize];
    int64_t kind;  // tested bitwise: 1 input, 2 output
};

class SocketTable {
public:
    static constexpr int kCapacity = 128;

    SocketTable() { reset(); }
    SocketTable(const SocketTable&) = delete;
    SocketTable& operator=(const SocketTable&) = delete;

    void reset();
    int getCount() const { return count; }

    // Appends a row; false when the table is full.
    bool addSocket(float** target, const char* name, int kind);

    // text (at least socket_row_t::kNameSize bytes) becomes "N/A", then the
    // socket's name when index is registered.
    void getSocketName(int index, char* text) const;
    // The row of s for 0 <= s < 128 (rows past the count are empty, kind 0); else null.
    socket_row_t* getSocketPtr(int s);
    const socket_row_t* getSocketPtr(int s) const;
    // Kind of a registered socket, 0 for any other index.
    int getKind(int s) const;

private:
    int count;
    socket_row_t rows[kCapacity];
};
