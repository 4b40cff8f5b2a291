#pragma once
// The patch bay's cords on a patch's routing record: made, removed and
// looked up as the editor asks. A cord is stored as (output, input),
// whichever end was named first; which cords may be made is the routing's
// rule (TarvonRouting::allows), the one stored patches are checked by too.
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
    // The cord between sockets a and b as it is stored: (output, input).
    connection_s stored(int a, int b) const;
    int count() const { return routing.getNumConnections(); }
    connection_s cord(int i) const;

    TarvonRouting& routing;
    const SocketKinds& kinds;
};
