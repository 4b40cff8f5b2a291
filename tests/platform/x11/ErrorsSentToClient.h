#pragma once
// The errors the X server sends to one client, from the server's own
// record (the RECORD extension): what an editor's connection was told
// failed, whatever the editor or the process's handlers did with it.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <string>

namespace x11test {

class ErrorsSentToClient {
public:
    // Records from now on the errors sent to the client that made
    // `resource` (an editor's window: the editor's connection).
    ErrorsSentToClient(const std::string& display, unsigned long resource);
    ~ErrorsSentToClient();
    ErrorsSentToClient(const ErrorsSentToClient&) = delete;
    ErrorsSentToClient& operator=(const ErrorsSentToClient&) = delete;

    // Ends the record and returns the number of errors in it; -1 when the
    // server could not record (no RECORD extension, or the record did not end).
    int count();

private:
    static void onData(char* self, XRecordInterceptData* data);

    Display* control = nullptr;
    Display* data = nullptr;
    unsigned long context = 0;
    bool recording = false;
    bool ended = false;
    int errors = 0;
};

}  // namespace x11test
