#pragma once
// The rules of the patch bay on a patch's routing record: a cord joins an
// output socket to an input socket, is stored as (output, input), exists
// once, and an input takes one cord only; an output may feed any number.
//
// The editor edits the live routing while the audio thread reads it, so a
// new pair is written before the count grows, and on removal the later
// pairs move down before the count shrinks: a reader sees the old cords,
// the new ones or (during a removal) one later cord twice, never garbage.

#include "tarvon2/patch/TarvonRouting.h"

class PatchCords {
public:
    PatchCords(TarvonRouting& routing, const SocketKinds& kinds) : routing(routing), kinds(kinds) {}

    bool ValidConnection(int a, int b) const;
    bool MakeConnection(int a, int b);
    int RemoveConnection(int a, int b);

    int SocketConnected(int input) const;
    bool isSocketConnected(int s) const;
    int getSocketConnectedTo(int s) const;

private:
    int kindOf(int s) const;
    int count() const { return routing.getNumConnections(); }
    connection_s cord(int i) const;

    TarvonRouting& routing;
    const SocketKinds& kinds;
};
