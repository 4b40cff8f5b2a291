#pragma once
#include <cstdint>

// One patch cord: from an output socket to an input socket.
struct connection_s {
    int32_t output;
    int32_t input;

    bool operator==(const connection_s& other) const {
        return output == other.output && input == other.input;
    }
};

// What a cord check needs to know about the socket table.
class SocketKinds {
public:
    enum Kind { None = 0, Input = 1, Output = 2 };
    virtual ~SocketKinds() = default;
    virtual int getNumSockets() const = 0;
    // 1 input, 2 output (bitwise as in the socket table); anything else: no socket.
    virtual int getSocketKind(int socket) const = 0;
};

// The cords of a patch: a count and room for 128 pairs; cords 0..count-1 are valid.
struct TarvonRouting {
    static constexpr int kMaxConnections = 128;

    int32_t count;
    connection_s connection[kMaxConnections];

    TarvonRouting() { initialize(); }

    void initialize();
    int getNumConnections() const;

    // Keeps, in order, only the cords that join an existing output socket to
    // an existing input socket, without duplicates and with at most one cord
    // per input; the count is brought into 0..128 first. Stored cords come from
    // files and project data that may be damaged or hostile, and the render
    // loop indexes its socket table with them. True when anything changed.
    bool sanitize(const SocketKinds& kinds);
};

static_assert(sizeof(connection_s) == 8, "cord is two int32");
static_assert(sizeof(TarvonRouting) == 1028, "routing block is 1028 bytes");
