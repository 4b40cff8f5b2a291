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
    // The kind of any number: None for one outside the table.
    int kindOf(int socket) const { return (socket >= 0 && socket < getNumSockets()) ? getSocketKind(socket) : None; }
};

// The cords of a patch: a count and room for 128 pairs; cords 0..count-1 are valid.
struct TarvonRouting {
    static constexpr int kMaxConnections = 128;

    int32_t count;
    connection_s connection[kMaxConnections];

    TarvonRouting() { initialize(); }

    void initialize();
    int getNumConnections() const;

    // The patch bay's rule, which a new cord (the editor's) and a stored one
    // (a patch file's, a chunk's) alike must keep: the cord joins an output
    // socket to another socket that is an input, and that input takes no
    // other cord among the first `among` here, so no cord is there twice.
    // An output may feed any number of inputs.
    bool allows(connection_s cord, const SocketKinds& kinds, int among) const;

    // Keeps, in order, only the cords the rule allows (each against the
    // ones kept before it); the count is brought into 0..128 first. Stored cords come from
    // files and project data that may be damaged or hostile, and the render
    // loop indexes its socket table with them. True when anything changed.
    bool sanitize(const SocketKinds& kinds);
};

static_assert(sizeof(connection_s) == 8, "cord is two int32");
static_assert(sizeof(TarvonRouting) == 1028, "routing block is 1028 bytes");
